// The marks of every match in the window while the Find or Replace dialog is
// open: a band along the bottom of each match, inverted as the selection is,
// so that the marks and the selection's inversion can be toggled in any
// order and a fresh paint gives the same pixels. Painting draws them with
// each line; while they show, any change of the text repaints the window,
// since an edit on one line can make or break a match that crosses a soft
// break into the next.
#include <algorithm>

#include "framework/text/text_decoder.h"
#include "framework/text/unwritable_text.h"
#include "tools/find_text.h"
#include "view/vellora_view.h"
#include "view/view_text.h"

void CVelloraView::SetMatchHighlight(bool bOn) {
    CMatchMarks next;
    next.bOn = bOn && !m_strFindWhat.empty();
    if (next.bOn) {
        next.strFindWhat = m_strFindWhat;
        next.bMatchCase = m_bFindMatchCase != FALSE;
    }
    if (next.bOn == m_matchMarks.bOn && next.strFindWhat == m_matchMarks.strFindWhat &&
        next.bMatchCase == m_matchMarks.bMatchCase)
        return;
    m_matchMarks = next;
    InvalidateRect(nullptr, TRUE);
}

void CVelloraView::MarkMatches(CDC* pDC, SHORT x, SHORT y, SHORT height, const BYTE* lpText,
                               DWORD dwStart, DWORD dwEnd) {
    if (!m_matchMarks.bOn || pDC->IsPrinting())
        return;
    CVelloraDoc* pDoc = GetDocument();
    const int nEncoding = pDoc->m_nEncoding;
    if (m_matchMarks.nEncoding != nEncoding || !m_matchMarks.bEncoded) {
        // A text the encoding cannot write has no matches: its '?' would
        // mark the text's own question marks.
        m_matchMarks.pattern = FirstUnwritable(nEncoding, CodePointsFromUtf8(m_matchMarks.strFindWhat))
                                   ? std::string()
                                   : EncodeTypedText(m_matchMarks.strFindWhat, nEncoding);
        m_matchMarks.nEncoding = nEncoding;
        m_matchMarks.bEncoded = true;
    }
    const std::string& pattern = m_matchMarks.pattern;
    if (pattern.empty())
        return;
    const CFindPattern p{pattern, nEncoding, m_matchMarks.bMatchCase};
    const DWORD dwLength = pDoc->m_dwLength;
    // Only what LineOut draws of the line.
    dwEnd = std::min<DWORD>(dwEnd, dwStart + LINE_MAX_BYTES);

    // A match may start on an earlier display line of the paragraph and
    // cross a soft break into this one: the search starts that many bytes
    // back, at a display line's start (a character start).
    DWORD dwFrom = dwStart, dwHave = 0;
    while (dwFrom > 0 && dwHave < pattern.size() && lpText[dwFrom - 1] != CH_LF) {
        DWORD j = dwFrom - 1;
        while (j > 0 && !IsLineBreak(lpText[j - 1]))
            --j;
        dwHave += dwFrom - 1 - j;
        dwFrom = j;
    }

    // x of an offset of the line, measured as LineOut lays the line out;
    // the offsets come in increasing order, so each walk goes on from the
    // last one.
    DWORD dwMeasured = dwStart;
    int wMeasured = 0;
    auto xOf = [&](DWORD dwPos) {
        if (dwPos < dwMeasured) {
            dwMeasured = dwStart;
            wMeasured = 0;
        }
        DWORD i = dwMeasured;
        int w = wMeasured;
        while (i < dwPos) {
            DWORD j = i;
            while (j < dwPos && lpText[j] != '\t')
                ++j;
            if (j > i)
                w += pDC->GetTextExtent(lpText + i, int(j - i)).cx;
            if (j < dwPos) {
                w += TabAdvance(w, m_nTabWidth);
                ++j;
            }
            i = j;
        }
        dwMeasured = dwPos;
        wMeasured = w;
        return w;
    };
    const int band = std::max(2, height / 6);
    DWORD a = 0, b = 0;
    while (dwFrom < dwEnd && FindForward(lpText, dwLength, dwFrom, dwEnd, p, a, b)) {
        if (b > dwStart) {
            const int xa = xOf(std::max(a, dwStart));
            const int xb = xOf(std::min(b, dwEnd));
            if (xb > xa)
                pDC->BitBlt(x + xa, y + height - band, xb - xa, band, nullptr, 0, 0, DSTINVERT);
        }
        dwFrom = b > dwFrom ? b : dwFrom + 1;
    }
}
