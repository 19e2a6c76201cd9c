// Edit > Go To (a display line by its number, as the line pane shows it) and
// the session's zoom: View > Zoom In, Zoom Out, Normal Size and Ctrl with the
// wheel make the screen font larger or smaller than the chosen one. The
// printed page keeps the chosen size, and the zoom lasts for the session.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "framework/docview/app_host.h"
#include "framework/window/wheel.h"
#include "view/goto_dlg.h"
#include "view/vellora_view.h"
#include "view/view_text.h"

namespace {
// Steps of an eighth of the chosen height each, at least a pixel.
constexpr int ZOOM_MIN = -6;
constexpr int ZOOM_MAX = 24;
constexpr int ZOOM_MIN_PIXELS = 4;

BOOL WrapToClient(CVelloraView* pView) {
    CClientDC dc(pView);
    pView->OnPrepareDC(&dc);
    CRect rc;
    pView->GetClientRect(&rc);
    return pView->WrapAll(&dc, Saturate16(rc.Width()));
}
}  // namespace

void CVelloraView::OnEditGoTo() {
    CVelloraDoc* pDoc = GetDocument();
    const DWORD dwLines = std::max<DWORD>(pDoc->m_dwLineCount, 1);
    CGoToDlg dlg(int(std::min<DWORD>(dwLines, INT_MAX)), this);
    dlg.m_nLine = int(std::min<DWORD>(pDoc->m_dwCaretLine, INT_MAX - 1)) + 1;
    if (dlg.DoModal() != IDOK)
        return;
    GoToLine(DWORD(dlg.m_nLine - 1));
}

void CVelloraView::GoToLine(DWORD dwLine) {
    CVelloraDoc* pDoc = GetDocument();
    GetDocument()->GetUndoHistory().EndRun();
    if (m_bSelection)
        ClearSelection();
    {
        CTextLock text(pDoc);
        const BYTE* lpText = text.get();
        if (!lpText)
            return;
        DWORD dwPos = pDoc->m_dwCaret, dwAt = pDoc->m_dwCaretLine;
        SeekLineStart(lpText, dwPos, dwAt, dwLine);
        pDoc->SetCaret(dwPos, dwAt);
    }
    ScrollCaretIntoView();
    PlaceCaret();
}

void CVelloraView::OnPrepareZoomFont() {
    m_zoomFont.DeleteObject();
    m_bHasZoomFont = FALSE;
    if (m_nZoom == 0)
        return;
    LOGFONT lf{};
    int h = 0;
    if (m_bHasFont == 1) {
        lf = m_logFont;
        h = std::abs(lf.lfHeight);
    }
    if (h == 0) {
        // The chosen font's cell, or the screen's default font's.
        CClientDC dc(this);
        CView::OnPrepareDC(&dc, nullptr);
        if (m_bHasFont == 1)
            dc.SelectObject(&m_font);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        h = std::max(tm.tmHeight, ZOOM_MIN_PIXELS);
        if (m_bHasFont != 1)
            lf.lfWeight = FW_NORMAL;
        lf.lfHeight = h;  // a cell height
    }
    const int step = std::max(1, h / 8);
    const int zoomed = std::max(ZOOM_MIN_PIXELS, h + m_nZoom * step);
    lf.lfHeight = lf.lfHeight < 0 ? -zoomed : zoomed;
    m_bHasZoomFont = m_zoomFont.CreateFontIndirect(&lf);
}

void CVelloraView::SetZoom(int nZoom) {
    nZoom = std::clamp(nZoom, ZOOM_MIN, ZOOM_MAX);
    if (nZoom == m_nZoom)
        return;
    m_nZoom = nZoom;
    TakeScreenFont();
    WrapToClient(this);
    UpdateVScrollRange();
    ScrollCaretIntoView();
    InvalidateRect(nullptr, TRUE);
    PlaceCaret();
}

BOOL CVelloraView::ZoomByWheel(short zDelta) {
    m_nZoomWheelRest += zDelta;
    const int notches = m_nZoomWheelRest / WHEEL_DELTA;
    m_nZoomWheelRest -= notches * WHEEL_DELTA;
    // Away from the user: larger.
    if (notches != 0)
        SetZoom(m_nZoom + notches);
    return TRUE;
}
