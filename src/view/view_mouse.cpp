// Mouse selection: the left button puts the caret at the point and captures
// the mouse; moves while captured extend the selection from there.
#include "view/vellora_view.h"
#include "view/view_text.h"

void CVelloraView::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
    GetDocument()->GetUndoHistory().EndRun();
    SetCapture();
    if (m_bSelection)
        ClearSelection();
    // Client points travel as 16-bit coordinates; far-off points saturate.
    SetCaretFromPoint(Saturate16(point.x), Saturate16(point.y));
}

void CVelloraView::OnMouseMove(UINT /*nFlags*/, CPoint point) {
    if (GetCapture() != this)
        return;
    CVelloraDoc* pDoc = GetDocument();
    DWORD old = pDoc->m_dwCaret;
    if (!m_bSelection) {
        m_bSelection = TRUE;
        m_dwAnchor = pDoc->m_dwCaret;
    }
    SetCaretFromPoint(Saturate16(point.x), Saturate16(point.y));
    InvertRange(old, pDoc->m_dwCaret);
}

void CVelloraView::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
    if (GetCapture() != this)
        return;
    ReleaseCapture();
    OfferPrimarySelection();
}
