// Find, Find Next, Find Previous, Replace and Replace All. The search runs
// on the document's bytes (tools/find_text.h); the text typed in the dialogs
// is converted into the document's encoding as typed text is.
//
// Replace changes the selected match through the paste path (remove the
// selection, insert the text, one group of changes), so its paragraph
// re-wraps as after typing. Replace All makes the whole new text in one
// pass, then puts it in place of the old one with one ReplaceRange, one
// change of the document, and re-wraps it.
#include <string>

#include "framework/app.h"
#include "framework/app_host.h"
#include "res/resource.h"
#include "tools/find_text.h"
#include "view/client_wrap.h"
#include "view/find_dlg.h"
#include "view/vellora_view.h"
#include "view/view_text.h"

namespace {

std::string FormatPrompt(UINT nID, const std::string& arg) {
    std::string text = AfxLoadString(nID);
    if (std::string::size_type at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, arg);
    return text;
}

void ReportNotFound(const std::string& strFindWhat) {
    AfxMessageBox(FormatPrompt(IDP_TEXT_NOT_FOUND, strFindWhat), MB_OK | MB_ICONASTERISK);
}

// Moves the caret to dwTarget, a character start, keeping its line number:
// the line breaks between the two offsets are counted.
void SetCaretOffset(CVelloraDoc* pDoc, const BYTE* lpText, DWORD dwTarget) {
    DWORD dwLine = pDoc->m_dwCaretLine;
    if (dwTarget > pDoc->m_dwCaret) {
        for (DWORD i = pDoc->m_dwCaret; i < dwTarget; ++i)
            dwLine += IsLineBreak(lpText[i]);
    } else {
        for (DWORD i = dwTarget; i < pDoc->m_dwCaret; ++i)
            dwLine -= IsLineBreak(lpText[i]);
    }
    pDoc->SetCaret(dwTarget, dwLine);
}

}  // namespace

void CVelloraView::OnEditFind() { RunFindDialog(false); }

void CVelloraView::OnEditReplace() { RunFindDialog(true); }

void CVelloraView::OnEditFindNext() {
    if (m_strFindWhat.empty())
        RunFindDialog(false);
    else
        FindAndSelect(TRUE);
}

void CVelloraView::OnEditFindPrevious() {
    if (m_strFindWhat.empty())
        RunFindDialog(false);
    else
        FindAndSelect(FALSE);
}

void CVelloraView::RunFindDialog(bool bReplace) {
    // The Replace dialog comes back after Find Next and Replace, so that
    // match after match can be looked at and replaced; it goes with Cancel,
    // Replace All, or when nothing more is found.
    for (;;) {
        CFindDlg dlg(bReplace);
        dlg.m_strFindWhat = m_strFindWhat;
        dlg.m_strReplaceWith = m_strReplaceWith;
        dlg.m_bMatchCase = m_bFindMatchCase;
        dlg.m_bWrapAround = m_bFindWrapAround;
        int nResult = dlg.DoModal();
        if (nResult != IDOK && nResult != IDC_REPLACE && nResult != IDC_REPLACE_ALL)
            return;
        m_strFindWhat = dlg.m_strFindWhat;
        m_strReplaceWith = dlg.m_strReplaceWith;
        m_bFindMatchCase = dlg.m_bMatchCase;
        m_bFindWrapAround = dlg.m_bWrapAround;
        if (m_strFindWhat.empty())
            return;
        if (nResult == IDC_REPLACE_ALL) {
            ReplaceAllMatches();
            return;
        }
        BOOL bFound = nResult == IDC_REPLACE ? ReplaceCurrentMatch() : FindAndSelect(TRUE);
        if (!bReplace || !bFound)
            return;
    }
}

BOOL CVelloraView::FindAndSelect(BOOL bForward) {
    CVelloraDoc* pDoc = GetDocument();
    const std::string pattern = EncodeTypedText(m_strFindWhat, pDoc->m_nEncoding);
    if (pattern.empty())
        return FALSE;
    const CFindPattern p{pattern, pDoc->m_nEncoding, m_bFindMatchCase != FALSE};
    const DWORD dwCaret = pDoc->m_dwCaret;
    const DWORD dwSelStart = m_bSelection ? std::min(m_dwAnchor, dwCaret) : dwCaret;
    const DWORD dwSelEnd = m_bSelection ? std::max(m_dwAnchor, dwCaret) : dwCaret;

    bool bFound = false;
    DWORD dwStart = 0, dwEnd = 0;
    {
        CTextLock text(pDoc);
        const BYTE* lpText = text.get();
        const DWORD dwLength = pDoc->m_dwLength;
        if (lpText) {
            // Forward: from behind the selection (a match found before is
            // passed over), then round from the top. Backward: matches that
            // start before the selection, then round from the bottom.
            if (bForward)
                bFound = FindForward(lpText, dwLength, dwSelEnd, dwLength, p, dwStart, dwEnd) ||
                         (m_bFindWrapAround && FindForward(lpText, dwLength, 0, dwSelEnd, p, dwStart, dwEnd));
            else
                bFound = FindBackward(lpText, dwLength, 0, dwSelStart, p, dwStart, dwEnd) ||
                         (m_bFindWrapAround &&
                          FindBackward(lpText, dwLength, dwSelStart, dwLength, p, dwStart, dwEnd));
        }
    }
    if (!bFound) {
        ReportNotFound(m_strFindWhat);
        return FALSE;
    }
    SelectRange(dwStart, dwEnd);
    return TRUE;
}

void CVelloraView::SelectRange(DWORD dwStart, DWORD dwEnd) {
    CVelloraDoc* pDoc = GetDocument();
    if (m_bSelection)
        ClearSelection();
    {
        CTextLock text(pDoc);
        const BYTE* lpText = text.get();
        if (!lpText)
            return;
        SetCaretOffset(pDoc, lpText, dwStart);
        m_bSelection = TRUE;
        m_dwAnchor = dwStart;
        SetCaretOffset(pDoc, lpText, dwEnd);
    }
    // As a Shift+arrow move does: the bytes passed are inverted, then the
    // caret is scrolled into view.
    InvertRange(dwStart, dwEnd);
    ScrollCaretIntoView();
    PlaceCaret();
    OfferPrimarySelection();
}

BOOL CVelloraView::ReplaceCurrentMatch() {
    CVelloraDoc* pDoc = GetDocument();
    const std::string pattern = EncodeTypedText(m_strFindWhat, pDoc->m_nEncoding);
    if (pattern.empty())
        return FALSE;
    const CFindPattern p{pattern, pDoc->m_nEncoding, m_bFindMatchCase != FALSE};
    bool bSelectionMatches = false;
    if (m_bSelection && m_dwAnchor != pDoc->m_dwCaret) {
        const DWORD dwSelStart = std::min(m_dwAnchor, pDoc->m_dwCaret);
        const DWORD dwSelEnd = std::max(m_dwAnchor, pDoc->m_dwCaret);
        CTextLock text(pDoc);
        DWORD dwEnd = 0;
        bSelectionMatches = text.get() && MatchAt(text.get(), pDoc->m_dwLength, dwSelStart, p, dwEnd) &&
                            dwEnd == dwSelEnd;
    }
    // The selected match is replaced; without one, the next match is
    // selected for the next Replace.
    if (bSelectionMatches)
        ReplaceSelectionText(EncodeTypedText(m_strReplaceWith, pDoc->m_nEncoding).c_str());
    return FindAndSelect(TRUE);
}

void CVelloraView::ReplaceAllMatches() {
    CVelloraDoc* pDoc = GetDocument();
    const std::string pattern = EncodeTypedText(m_strFindWhat, pDoc->m_nEncoding);
    const std::string replacement = EncodeTypedText(m_strReplaceWith, pDoc->m_nEncoding);
    if (pattern.empty())
        return;
    const CFindPattern p{pattern, pDoc->m_nEncoding, m_bFindMatchCase != FALSE};

    // The new text is made whole, in a block of its own, before the old one
    // is touched, so that a failed allocation changes nothing.
    CGlobalBlock result;
    DWORD dwNewLength = 0, dwNewCaret = pDoc->m_dwCaret, dwCount = 0;
    {
        CTextLock text(pDoc);
        const BYTE* lpText = text.get();
        if (!lpText) {
            ReportNotFound(m_strFindWhat);
            return;
        }
        std::uint64_t qwLength = 0;
        DWORD dwIgnored = dwNewCaret;
        dwCount = ::ReplaceAllMatches(lpText, pDoc->m_dwLength, p, replacement, nullptr, qwLength, dwIgnored);
        if (dwCount == 0) {
            ReportNotFound(m_strFindWhat);
            return;
        }
        if (qwLength > TEXT_CAPACITY_LIMIT)
            return;  // the text cannot hold it: nothing changes
        result = CGlobalBlock(GlobalAlloc(GMEM_MOVEABLE, qwLength ? DWORD(qwLength) : 1));
        CGlobalLock out(result.get());
        if (!out.get())
            return;
        ::ReplaceAllMatches(lpText, pDoc->m_dwLength, p, replacement, out.get(), qwLength, dwNewCaret);
        dwNewLength = DWORD(qwLength);
    }

    CGlobalLock out(result.get());
    const BYTE* lpOut = out.get();
    if (!pDoc->MakeRoom(dwNewLength, pDoc->m_dwLength))
        return;
    {
        CChangeGroup group(pDoc);
        if (m_bSelection)
            ClearSelection();
        if (!pDoc->ReplaceRange(0, pDoc->m_dwLength, lpOut, dwNewLength, CaretAfterEdit::AtStart))
            return;
        DWORD dwCaretLine = 0;
        for (DWORD i = 0; i < dwNewCaret; ++i)
            dwCaretLine += IsLineBreak(lpOut[i]);
        pDoc->SetCaret(dwNewCaret, dwCaretLine);
        pDoc->SetModifiedFlag();
    }

    if (m_bWrap)
        WrapAllToClient(this);
    RefreshWholeText();
}
