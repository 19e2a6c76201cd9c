// Insert CR/LF and Delete CR/LF: the soft breaks of the wrap layout turned
// into hard breaks for sending, and back. Both work on the whole text, not
// on the selection, and refresh the view themselves (no document hint).
#include "view/client_wrap.h"
#include "view/vellora_view.h"

void CVelloraView::OnInsertCrlf() {
    CVelloraDoc* pDoc = GetDocument();
    pDoc->InsertCrlfAll(m_dwAnchor);
    pDoc->SetModifiedFlag();
    // The lines are now fixed as they were shown; with wrap mode off the
    // layout leaves them so.
    m_bWrap = 0;
    RefreshWholeText();
}

void CVelloraView::OnDeleteCrlf() {
    CVelloraDoc* pDoc = GetDocument();
    pDoc->DeleteCrlfAll(m_dwAnchor);
    pDoc->SetModifiedFlag();
    m_bWrap = 1;

    // The refresh runs whatever the re-wrap reports: the text changed anyway.
    WrapAllToClient(this);
    RefreshWholeText();
}
