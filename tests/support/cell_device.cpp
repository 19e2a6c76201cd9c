#include "support/cell_device.h"

#include "framework/font.h"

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

int CCellDevice::GetCharAdvance(int, const BYTE*, int nLength) const { return nLength; }

int CCellDevice::GetClipBox(RECT* prc) const {
    *prc = RECT{0, 0, m_cxColumns, m_cyRows};
    return SIMPLEREGION;
}
