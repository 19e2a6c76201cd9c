// Cut, Copy, Paste and Select All. The clipboard carries the document's own
// bytes as text with CR LF line breaks and a NUL; soft breaks never go out.
// Paste prefers Rich Text, converted to plain text, over plain text.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "document/kept_bytes.h"
#include "document/rtf_to_text.h"
#include "framework/window/clipboard.h"
#include "framework/window/messages.h"
#include "view/vellora_view.h"
#include "view/view_text.h"

namespace {

// What became of the bytes a copy was asked for: on the clipboard, nothing
// to put there (no text, or only soft breaks), or lost on the way (no
// memory, clipboard not to be had). Cut removes its bytes only in the first
// two cases, so a failed clipboard step never loses text.
enum class CopyResult { Copied, Nothing, Failed };

CopyResult CopyRange(CVelloraView* pView, DWORD dwOffset, IClipboard* pClipboard) {
    CVelloraDoc* pDoc = pView->GetDocument();
    DWORD dwStart = std::min(dwOffset, pDoc->m_dwCaret);
    DWORD dwEnd = std::min(std::max(dwOffset, pDoc->m_dwCaret), pDoc->m_dwLength);
    CGlobalBlock block;
    {
        CTextLock text(pDoc);
        if (!text.HasStorage())
            return CopyResult::Nothing;
        const BYTE* p = text.get();
        if (!p)
            return CopyResult::Failed;

        // LF goes out as CR LF, the soft break CR not at all. With at most
        // 2^31 - 1 selected bytes the size plus its NUL fits in 32 bits; a
        // larger text could give more than a block holds, and is refused.
        std::uint64_t size = 0;
        for (DWORD i = dwStart; i < dwEnd; ++i)
            size += (p[i] != CH_CR) + (p[i] == CH_LF);
        if (size == 0)
            return CopyResult::Nothing;
        if (size + 1 > 0xFFFFFFFFu)
            return CopyResult::Failed;
        block.Reset(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(size + 1)));
        CGlobalLock lock(block.get());
        BYTE* out = lock.get();
        if (!out)
            return CopyResult::Failed;
        for (DWORD i = dwStart; i < dwEnd; ++i) {
            if (p[i] == CH_LF)
                *out++ = CH_CR;
            if (p[i] != CH_CR)
                *out++ = p[i];
        }
        *out = 0;
    }

    if (!pClipboard->Open(pView))
        return CopyResult::Failed;
    pClipboard->Empty();
    // The clipboard owns the block from here, whether it kept it or not.
    HGLOBAL hKept = pClipboard->SetData(CF_TEXT, block.Release());
    pClipboard->Close();
    return hKept ? CopyResult::Copied : CopyResult::Failed;
}

bool HasSelectedBytes(const CVelloraView* pView) {
    return pView->m_bSelection && pView->m_dwAnchor != pView->GetDocument()->m_dwCaret;
}

// Pasting over a selection removes the selected bytes and then inserts.
// The growth a paste makes (the block grows by exactly the kept bytes) is
// made before the removal, so that InsertText finds its room and cannot
// fail once the selected bytes are gone. FALSE when the room cannot be had.
bool MakeRoomToPaste(CVelloraDoc* pDoc, DWORD dwSelected, const char* lpszText) {
    return pDoc->AddCapacity(CountKeptBytes(lpszText), dwSelected);
}

// Replaces the selected bytes by the clipboard's text, or by its Rich Text
// converted to text. Everything that needs memory (the converted text, the
// room for it) is had before the selected bytes are removed; without it
// the selection stays as it is.
void ReplaceSelection(CVelloraView* pView, const char* lpsz, bool bRichText) {
    CVelloraDoc* pDoc = pView->GetDocument();
    CGlobalBlock converted(
        bRichText ? GlobalAlloc(GMEM_MOVEABLE, RtfToText(lpsz, nullptr, pDoc->m_nEncoding)) : nullptr);
    CGlobalLock lock(converted.get());
    const char* lpszText = lpsz;
    if (bRichText) {
        LPSTR lpOut = reinterpret_cast<LPSTR>(lock.get());
        if (!lpOut)
            return;
        RtfToText(lpsz, lpOut, pDoc->m_nEncoding);
        lpszText = lpOut;
    }
    const DWORD dwCaret = pDoc->m_dwCaret, dwAnchor = pView->m_dwAnchor;
    const DWORD dwSelected =
        std::min(std::max(dwAnchor, dwCaret), pDoc->m_dwLength) - std::min(dwAnchor, dwCaret);
    if (MakeRoomToPaste(pDoc, dwSelected, lpszText)) {
        CChangeGroup group(pDoc);
        pView->ClearSelection();
        pDoc->DeleteTo(pView->m_dwAnchor, true);
        pDoc->InsertText(lpszText);
    }
}

// Inserts the clipboard's (or the primary selection's) Rich Text, else its
// text, at the caret. With
// bReplaceSelection an active selection is removed first, but only once
// there is something to paste, so a failed paste keeps the selected bytes.
void PasteClipboard(CVelloraView* pView, bool bReplaceSelection, IClipboard* pClipboard) {
    if (!pClipboard->Open(pView))
        return;
    CVelloraDoc* pDoc = pView->GetDocument();
    HGLOBAL hData = pClipboard->GetData(pView->m_cfRichText);
    bool bRichText = hData != nullptr;
    if (!bRichText)
        hData = pClipboard->GetData(CF_TEXT);

    {
        CGlobalLock data(hData);
        const BYTE* p = data.get();
        const DWORD dwSize = p ? GlobalSize(hData) : 0;
        // Another program's block need not hold the NUL that ends the text;
        // read no further than the block then, through a terminated copy.
        const bool bTerminated = !p || std::memchr(p, 0, dwSize);
        CGlobalBlock copy(!bTerminated && dwSize < 0xFFFFFFFFu
                              ? GlobalAlloc(GMEM_MOVEABLE, dwSize + 1)
                              : nullptr);
        CGlobalLock copyLock(copy.get());
        const char* lpsz = reinterpret_cast<const char*>(p);
        if (!bTerminated) {
            lpsz = nullptr;
            if (BYTE* q = copyLock.get()) {
                std::memcpy(q, p, dwSize);
                q[dwSize] = 0;
                lpsz = reinterpret_cast<const char*>(q);
            }
        }

        // Rich Text with characters the encoding cannot write: the user is
        // told before anything changes (and may have the text converted to
        // UTF-8 first, which the conversion below then writes in).
        if (lpsz && bRichText) {
            std::u32string lacking;
            RtfToText(lpsz, nullptr, pDoc->m_nEncoding, &lacking);
            if (!lacking.empty() && !pView->OnUnwritableText(lacking))
                lpsz = nullptr;
        }
        // An edit Undo could not keep is made only when the user wants it.
        if (lpsz && !pView->KeepsUndoOrAsks(std::uint64_t(std::strlen(lpsz)) +
                                            (bReplaceSelection ? pView->SelectedBytes() : 0)))
            lpsz = nullptr;
        if (lpsz && bReplaceSelection && HasSelectedBytes(pView)) {
            ReplaceSelection(pView, lpsz, bRichText);
        } else if (lpsz) {
            CChangeGroup group(pDoc);
            if (bReplaceSelection && pView->m_bSelection) {
                pView->ClearSelection();
                pDoc->DeleteTo(pView->m_dwAnchor, true);
            }
            if (bRichText)
                pDoc->PasteRichText(lpsz);
            else
                pDoc->InsertText(lpsz);
        }
    }
    pClipboard->Close();
}
}  // namespace

void CVelloraView::OnUpdateEditCut(CCmdUI* pCmdUI) { pCmdUI->Enable(HasSelectedBytes(this)); }

void CVelloraView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(HasSelectedBytes(this)); }

void CVelloraView::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(m_cfRichText));
}

void CVelloraView::OnEditCopy() {
    if (HasSelectedBytes(this))
        CopyRangeToClipboard(m_dwAnchor);
}

void CVelloraView::OnEditCut() {
    if (!HasSelectedBytes(this) || !KeepsUndoOrAsks(SelectedBytes()))
        return;
    // The copy comes first so that the bytes stay, selected, when the
    // clipboard cannot take them.
    if (CopyRange(this, m_dwAnchor, AfxGetClipboard()) == CopyResult::Failed)
        return;
    ClearSelection();
    GetDocument()->DeleteTo(m_dwAnchor);
}

void CVelloraView::OnEditPaste() { PasteClipboard(this, true, AfxGetClipboard()); }

void CVelloraView::OnEditSelectAll() {
    MoveCaret(VK_HOME, FALSE, TRUE);
    MoveCaret(VK_END, TRUE, TRUE);
}

void CVelloraView::CopyRangeToClipboard(DWORD dwOffset) { CopyRange(this, dwOffset, AfxGetClipboard()); }

void CVelloraView::PasteFromClipboard() { PasteClipboard(this, false, AfxGetClipboard()); }

void CVelloraView::OfferPrimarySelection() {
    if (!HasSelectedBytes(this))
        return;
    // Where there is no primary selection, nothing is even allocated.
    IClipboard* pSelection = AfxGetPrimarySelection();
    if (!pSelection->Open(this))
        return;
    pSelection->Close();
    CopyRange(this, m_dwAnchor, pSelection);
}

void CVelloraView::OnMButtonDown(UINT /*nFlags*/, CPoint point) {
    IClipboard* pSelection = AfxGetPrimarySelection();
    if (!pSelection->IsFormatAvailable(CF_TEXT) && !pSelection->IsFormatAvailable(m_cfRichText))
        return;
    // The text goes in at the pointer; a selection in this view ends first
    // (its bytes were offered when it was made, so pasting them still works).
    if (m_bSelection)
        ClearSelection();
    SetCaretFromPoint(Saturate16(point.x), Saturate16(point.y));
    PasteClipboard(this, false, pSelection);
}

void CVelloraView::ReplaceSelectionText(LPCSTR lpszText) {
    if (HasSelectedBytes(this))
        ReplaceSelection(this, lpszText, false);
}
