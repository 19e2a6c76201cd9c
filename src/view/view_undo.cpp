// Undo and Redo: the document's history applies a step to the text through
// the edit operations, whose hints re-wrap and repaint what it touches; the
// view then puts the caret and the selection back where the step found (or
// left) them and scrolls the caret into view.
#include <algorithm>

#include "framework/base/cmd_target.h"
#include "framework/docview/app.h"
#include "framework/docview/app_host.h"
#include "res/resource.h"
#include "view/client_wrap.h"
#include "view/vellora_view.h"

namespace {

void Place(CVelloraView* pView, const UndoPlacement& placement) {
    CVelloraDoc* pDoc = pView->GetDocument();
    CUndoHistory& history = pDoc->GetUndoHistory();
    // The Wrap Text mode the step set or found, and the layout it gives,
    // before any offset is turned into the text's.
    if (placement.nWrap >= 0 && placement.nWrap != pView->m_bWrap) {
        pView->m_bWrap = placement.nWrap;
        WrapAllToClient(pView);
        pView->UpdateVScrollRange();
    }
    // The step found or left the caret where an edit had joined the bytes
    // around it into one character: it goes next to that character.
    const DWORD dwCaret = pDoc->CaretStopNear(history.TextOffset(placement.dwCaret));
    const DWORD dwAnchor = pDoc->CaretStopNear(history.TextOffset(placement.dwAnchor));
    pDoc->SetCaret(dwCaret, history.LinesBefore(dwCaret));
    pView->m_dwAnchor = dwAnchor;
    pView->m_bSelection = placement.bSelection && dwAnchor != dwCaret;
    pView->ScrollCaretIntoView();
    // The highlight is drawn by the paint, wherever the step left it.
    pView->InvalidateRect(nullptr, TRUE);
    pView->PlaceCaret();
}

}  // namespace

BOOL CVelloraView::KeepsUndoOrAsks(std::uint64_t qwBytes, std::uint64_t nChanges) {
    if (GetDocument()->GetUndoHistory().CanKeep(qwBytes, nChanges))
        return TRUE;
    return AfxMessageBox(AfxLoadString(IDP_UNDO_TOO_LARGE), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

DWORD CVelloraView::SelectedBytes() const {
    const DWORD dwCaret = GetDocument()->m_dwCaret;
    return m_bSelection ? std::max(m_dwAnchor, dwCaret) - std::min(m_dwAnchor, dwCaret) : 0;
}

void CVelloraView::OnEditUndo() {
    CUndoHistory& history = GetDocument()->GetUndoHistory();
    if (!history.CanUndo())
        return;
    if (m_bSelection)
        ClearSelection();
    UndoPlacement placement;
    if (history.Undo(placement))
        Place(this, placement);
}

void CVelloraView::OnEditRedo() {
    CUndoHistory& history = GetDocument()->GetUndoHistory();
    if (!history.CanRedo())
        return;
    if (m_bSelection)
        ClearSelection();
    UndoPlacement placement;
    if (history.Redo(placement))
        Place(this, placement);
}

void CVelloraView::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->GetUndoHistory().CanUndo());
}

void CVelloraView::OnUpdateEditRedo(CCmdUI* pCmdUI) {
    pCmdUI->Enable(GetDocument()->GetUndoHistory().CanRedo());
}
