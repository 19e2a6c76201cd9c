// Insert CR/LF and Delete CR/LF: the soft breaks of the wrap layout turned
// into hard breaks for sending, and back. Both work on the whole text, not
// on the selection, and refresh the view themselves (no document hint).
#include <algorithm>

#include "view/client_wrap.h"
#include "view/vellora_view.h"
#include "view/view_text.h"

namespace {
// How many bytes b the text holds: each may become one change of the pass.
std::uint64_t CountOf(const CVelloraDoc* pDoc, BYTE b) {
    CTextLock text(pDoc);
    return text.get() ? std::uint64_t(std::count(text.get(), text.get() + pDoc->m_dwLength, b)) : 0;
}
}  // namespace

void CVelloraView::OnInsertCrlf() {
    CVelloraDoc* pDoc = GetDocument();
    // Each soft break becomes a hard one.
    const std::uint64_t nBreaks = CountOf(pDoc, '\r');
    if (!KeepsUndoOrAsks(2 * nBreaks, nBreaks))
        return;
    {
        // The mode changes within the step, so that Undo sets it back.
        CChangeGroup group(pDoc);
        pDoc->InsertCrlfAll(m_dwAnchor);
        pDoc->SetModifiedFlag();
        // The lines are now fixed as they were shown; with wrap mode off the
        // layout leaves them so.
        m_bWrap = 0;
    }
    RefreshWholeText();
}

void CVelloraView::OnDeleteCrlf() {
    CVelloraDoc* pDoc = GetDocument();
    // At most every hard break goes.
    const std::uint64_t nBreaks = CountOf(pDoc, '\n');
    if (!KeepsUndoOrAsks(nBreaks, nBreaks))
        return;
    {
        CChangeGroup group(pDoc);
        pDoc->DeleteCrlfAll(m_dwAnchor);
        pDoc->SetModifiedFlag();
        m_bWrap = 1;
    }

    // The refresh runs whatever the re-wrap reports: the text changed anyway.
    WrapAllToClient(this);
    RefreshWholeText();
}
