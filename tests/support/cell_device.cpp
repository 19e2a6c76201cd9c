#include "support/cell_device.h"

#include "framework/text/dbcs.h"
#include "framework/text/grapheme_clusters.h"
#include "framework/text/utf8_chars.h"
#include "framework/window/font.h"

int CCellDevice::GetDeviceCaps(int nIndex) const {
    switch (nIndex) {
    case HORZRES: return m_cxColumns;
    case VERTRES: return m_cyRows;
    default: return 1;  // one cell per "inch": nothing here prints
    }
}

void CCellDevice::GetTextMetrics(TEXTMETRIC* ptm) const {
    *ptm = TEXTMETRIC{};
    ptm->tmHeight = 1;
    ptm->tmAscent = 1;
    ptm->tmAveCharWidth = 1;
    ptm->tmMaxCharWidth = 2;
}

int CCellDevice::GetCharAdvance(int nEncoding, const BYTE* pch, int nLength) const {
    if (nEncoding != ENC_UTF8)
        return nLength;
    // A cluster is as wide as its first code point: two cells when it is
    // East Asian Wide or Fullwidth, else one, as a stray byte is.
    const int first = Utf8SequenceLength(pch, 0, DWORD(nLength));
    return first > 1 && IsWideCodePoint(Utf8CodePoint(pch, first)) ? 2 : 1;
}

int CCellDevice::GetClipBox(RECT* prc) const {
    *prc = RECT{0, 0, m_cxColumns, m_cyRows};
    return SIMPLEREGION;
}
