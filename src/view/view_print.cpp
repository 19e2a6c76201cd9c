// Printing and print preview: a printer-scaled font and a layout for the page
// width while the job runs, the page count, and one page of lines between
// half-inch margins with its number centred at the bottom.
#include <cstdio>

#include "framework/docview/print_info.h"
#include "view/client_wrap.h"
#include "view/vellora_view.h"
#include "view/view_geometry.h"
#include "view/view_text.h"

namespace {
// Lines between the top and bottom margins. When not even one line fits, a
// page still carries one line, so that the page count stays defined.
DWORD LinesPerPage(const CDC* pDC) {
    int lh = LineHeightOf(pDC);
    int nRoom = pDC->GetDeviceCaps(VERTRES) - pDC->GetDeviceCaps(LOGPIXELSY);
    return DWORD(std::max(nRoom / lh, 1));
}
}  // namespace

BOOL CVelloraView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CVelloraView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (m_bHasFont == 1) {
        LOGFONT lf = m_logFont;
        // The screen font's height taken as a size in points.
        lf.lfHeight = -(lf.lfHeight * pDC->GetDeviceCaps(LOGPIXELSY)) / 72;
        m_font.DeleteObject();
        if (!m_font.CreateFontIndirect(&lf))
            m_bHasFont = 0;
    }
    OnPrepareDC(pDC, pInfo);
    // Tab stops on paper are as many widths of "x" in the printer font as
    // on the screen in the screen font; OnEndPrinting measures them again.
    m_nTabWidth = Saturate16(std::int64_t(m_nTabStop) * pDC->GetTextExtent("x", 1).cx);
    int cxPage = pDC->GetDeviceCaps(HORZRES) - pDC->GetDeviceCaps(LOGPIXELSX);
    WrapAll(pDC, Saturate16(cxPage));
    DWORD dwLines = LinesPerPage(pDC);
    CVelloraDoc* pDoc = GetDocument();
    DWORD dwPages = (pDoc->m_dwLineCount - 1) / dwLines + 1;
    if (pInfo)
        pInfo->SetMaxPage(dwPages);
}

void CVelloraView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    OnPrepareDC(pDC, pInfo);
    int dpiX = pDC->GetDeviceCaps(LOGPIXELSX);
    int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    int cxPage = pDC->GetDeviceCaps(HORZRES);
    int cyPage = pDC->GetDeviceCaps(VERTRES);
    int xLeft = dpiX / 2;
    int yTop = dpiY / 2;
    int lh = LineHeightOf(pDC);
    DWORD dwLines = LinesPerPage(pDC);
    UINT nPage = pInfo ? pInfo->m_nCurPage : 1;

    CVelloraDoc* pDoc = GetDocument();
    {
        CTextLock text(pDoc);
        if (const BYTE* lpText = text.get()) {
            DWORD dwFirst = dwLines * (nPage - 1);
            DWORD dwPos = pDoc->m_dwCaret, dwLine = pDoc->m_dwCaretLine;
            SeekLineStart(lpText, dwPos, dwLine, dwFirst);
            const DWORD dwLength = pDoc->m_dwLength;
            const std::uint64_t qwEndLine = std::uint64_t(dwFirst) + dwLines;
            DWORD dwStart = dwPos;
            for (DWORD i = dwPos; dwLine < qwEndLine; ++i) {
                bool bEnd = i >= dwLength;
                if (!bEnd && !IsLineBreak(lpText[i]))
                    continue;
                if (dwLine >= dwFirst) {
                    std::int64_t y = yTop + std::int64_t(dwLine - dwFirst) * lh;
                    LineOut(pDC, Saturate16(xLeft), Saturate16(y), Saturate16(lh), lpText, dwStart,
                            i, 0, 0, LINE_DRAW);
                }
                if (bEnd)
                    break;
                dwStart = i + 1;
                ++dwLine;
            }
        }
    }

    char szPage[16];
    int n = std::snprintf(szPage, sizeof szPage, "-%u-", nPage);
    CSize ext = pDC->GetTextExtent(szPage, n);
    pDC->TextOut((cxPage - ext.cx) / 2, cyPage - dpiY / 4 - ext.cy / 2, szPage, n);
}

void CVelloraView::OnEndPrinting(CDC*, CPrintInfo*) {
    if (m_bHasFont == 1) {
        m_font.DeleteObject();
        if (!m_font.CreateFontIndirect(&m_logFont))
            m_bHasFont = 0;
    }
    UpdateTabWidth();
    if (WrapAllToClient(this))
        RefreshWholeText();
}
