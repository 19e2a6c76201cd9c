// Find, Find Next, Find Previous, Replace and Replace All. The search runs
// on the document's bytes (tools/find_text.h); the text typed in the dialogs
// is converted into the document's encoding as typed text is. The dialogs
// are modeless: they stay open, start from the selected text, keep the
// session's earlier texts, and say there what was not found or how many were
// replaced; while one is open every match in the window is marked
// (view_match_highlight.cpp).
//
// Replace changes the selected match through the paste path (remove the
// selection, insert the text, one group of changes), so its paragraph
// re-wraps as after typing. Replace All finds the matches, then replaces
// them all in one pass in the text's own block (ReplaceSpans): one change a
// match, one group, re-wrapped by the document's hints.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/base/format_text.h"
#include "framework/docview/app.h"
#include "framework/docview/app_host.h"
#include "framework/i18n/translation.h"
#include "framework/text/text_decoder.h"
#include "res/resource.h"
#include "tools/find_text.h"
#include "view/client_wrap.h"
#include "view/find_dlg.h"
#include "view/unwritable_names.h"
#include "view/vellora_view.h"
#include "view/view_text.h"

namespace {

std::string FormatPrompt(UINT nID, const std::string& arg) {
    std::string text = AfxLoadString(nID);
    if (std::string::size_type at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, arg);
    return text;
}

}  // namespace

void CVelloraView::OnEditFind() { OpenFindDialog(false); }

void CVelloraView::OnEditReplace() { OpenFindDialog(true); }

void CVelloraView::OnEditFindNext() {
    if (m_strFindWhat.empty())
        OpenFindDialog(false);
    else
        FindAndSelect(TRUE);
}

void CVelloraView::OnEditFindPrevious() {
    if (m_strFindWhat.empty())
        OpenFindDialog(false);
    else
        FindAndSelect(FALSE);
}

namespace {

// The session's earlier texts, newest first, each once.
constexpr size_t FIND_HISTORY_MAX = 16;

void Remember(std::vector<std::string>& history, const std::string& text) {
    if (text.empty())
        return;
    std::erase(history, text);
    history.insert(history.begin(), text);
    if (history.size() > FIND_HISTORY_MAX)
        history.resize(FIND_HISTORY_MAX);
}

// The longest selection a find starts from: longer ones are not a word
// to look for.
constexpr DWORD FIND_SEED_MAX = 256;

}  // namespace

std::string CVelloraView::SelectedSearchText() {
    CVelloraDoc* pDoc = GetDocument();
    if (!m_bSelection || m_dwAnchor == pDoc->m_dwCaret)
        return std::string();
    const DWORD dwStart = std::min(m_dwAnchor, pDoc->m_dwCaret);
    const DWORD dwEnd = std::max(m_dwAnchor, pDoc->m_dwCaret);
    if (dwEnd - dwStart > FIND_SEED_MAX)
        return std::string();
    CTextLock text(pDoc);
    const BYTE* lpText = text.get();
    if (!lpText)
        return std::string();
    // On one line only; a soft break inside it is the wrap's, not the text's.
    std::string bytes;
    for (DWORD i = dwStart; i < dwEnd; ++i) {
        if (lpText[i] == CH_LF)
            return std::string();
        if (!IsLineBreak(lpText[i]))
            bytes.push_back(char(lpText[i]));
    }
    return Utf8FromCodePoints(GetTextDecoder(pDoc->m_nEncoding)
                                  .Decode(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size())));
}

void CVelloraView::OpenFindDialog(bool bReplace) {
    // The selected text, when it is on one line, is what the user looks for.
    if (std::string seed = SelectedSearchText(); !seed.empty())
        m_strFindWhat = seed;
    if (m_pFindDlg && m_pFindDlg->IsOpen() && m_pFindDlg->IsReplace() == bReplace) {
        m_pFindDlg->m_strFindWhat = m_strFindWhat;
        m_pFindDlg->UpdateData(FALSE);
        m_pFindDlg->SetStatus(std::string());
        m_pFindDlg->Create();  // open already: it gets the keyboard
        return;
    }
    CloseFindDialog();
    auto dlg = std::make_unique<CFindDlg>(bReplace);
    dlg->m_strFindWhat = m_strFindWhat;
    dlg->m_strReplaceWith = m_strReplaceWith;
    dlg->m_bMatchCase = m_bFindMatchCase;
    dlg->m_bWrapAround = m_bFindWrapAround;
    dlg->m_onButton = [this](int nButton) { OnFindDialogButton(nButton); };
    dlg->m_onClose = [this] { OnFindDialogClosing(); };
    m_pFindDlg = std::move(dlg);
    if (!m_pFindDlg->Create()) {
        m_pFindDlg.reset();
        return;
    }
    m_pFindDlg->SetDlgItemList(IDC_FIND_WHAT, m_findHistory);
    if (bReplace)
        m_pFindDlg->SetDlgItemList(IDC_REPLACE_WITH, m_replaceHistory);
    SetMatchHighlight(true);
}

void CVelloraView::CloseFindDialog() {
    if (!m_pFindDlg)
        return;
    m_pFindDlg->m_onClose = nullptr;
    m_pFindDlg->DestroyWindow();
    m_pFindDlg.reset();
    SetMatchHighlight(false);
}

bool CVelloraView::IsFindDialogOpen() const { return m_pFindDlg && m_pFindDlg->IsOpen(); }

void CVelloraView::OnFindDialogClosing() { SetMatchHighlight(false); }

void CVelloraView::OnFindDialogButton(int nButton) {
    CFindDlg& dlg = *m_pFindDlg;
    m_strFindWhat = dlg.m_strFindWhat;
    m_strReplaceWith = dlg.m_strReplaceWith;
    m_bFindMatchCase = dlg.m_bMatchCase;
    m_bFindWrapAround = dlg.m_bWrapAround;
    dlg.SetStatus(std::string());
    SetMatchHighlight(true);
    if (m_strFindWhat.empty())
        return;
    Remember(m_findHistory, m_strFindWhat);
    dlg.SetDlgItemList(IDC_FIND_WHAT, m_findHistory);
    if (dlg.IsReplace()) {
        Remember(m_replaceHistory, m_strReplaceWith);
        dlg.SetDlgItemList(IDC_REPLACE_WITH, m_replaceHistory);
    }
    // The lists do not change what is typed.
    dlg.UpdateData(FALSE);
    if (nButton == IDC_REPLACE_ALL)
        ReplaceAllMatches();
    else if (nButton == IDC_REPLACE)
        ReplaceCurrentMatch();
    else
        FindAndSelect(TRUE);
}

// The search text (or the replacement) holds characters the encoding cannot
// write: they would become '?', and searching for that finds the text's own
// question marks. The user is told, and nothing is searched.
bool CVelloraView::ReportsUnwritable(const std::string& utf8) {
    const int nEncoding = GetDocument()->m_nEncoding;
    const std::string names = NameUnwritable(nEncoding, CodePointsFromUtf8(utf8));
    if (names.empty())
        return false;
    ReportFindResult(FormatText(AfxTr("%1 cannot be written in %2"),
                                {names, AfxLoadString(IDS_ENCODING_NAME + UINT(nEncoding))}),
                     true);
    return true;
}

void CVelloraView::ReportFindResult(const std::string& text, bool bNotFound) {
    if (IsFindDialogOpen()) {
        m_pFindDlg->SetStatus(text);
        return;
    }
    if (bNotFound)
        AfxMessageBox(text, MB_OK | MB_ICONASTERISK);
}

BOOL CVelloraView::FindAndSelect(BOOL bForward) {
    CVelloraDoc* pDoc = GetDocument();
    if (ReportsUnwritable(m_strFindWhat))
        return FALSE;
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
        ReportFindResult(FormatPrompt(IDP_TEXT_NOT_FOUND, m_strFindWhat), true);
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
    if (ReportsUnwritable(m_strFindWhat) || ReportsUnwritable(m_strReplaceWith))
        return FALSE;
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
    if (ReportsUnwritable(m_strFindWhat) || ReportsUnwritable(m_strReplaceWith))
        return;
    const std::string pattern = EncodeTypedText(m_strFindWhat, pDoc->m_nEncoding);
    const std::string replacement = EncodeTypedText(m_strReplaceWith, pDoc->m_nEncoding);
    if (pattern.empty())
        return;
    const CFindPattern p{pattern, pDoc->m_nEncoding, m_bFindMatchCase != FALSE};

    // The matches, then every one replaced in one pass in the text's own
    // block: the cost beyond the text is in proportion to the matches.
    std::vector<CVelloraDoc::TextSpan> spans;
    {
        CTextLock text(pDoc);
        const BYTE* lpText = text.get();
        const DWORD dwLength = pDoc->m_dwLength;
        try {
            DWORD dwStart = 0, dwEnd = 0;
            for (DWORD i = 0; lpText && i < dwLength && FindForward(lpText, dwLength, i, dwLength, p, dwStart, dwEnd);
                 i = dwEnd)
                spans.push_back({dwStart, dwEnd, replacement});
        } catch (const std::bad_alloc&) {
            return;  // no memory for the list: nothing changes
        }
    }
    if (spans.empty()) {
        ReportFindResult(FormatPrompt(IDP_TEXT_NOT_FOUND, m_strFindWhat), true);
        return;
    }
    std::uint64_t qwBytes = 0;
    for (const CVelloraDoc::TextSpan& span : spans)
        qwBytes += (span.dwEnd - span.dwStart) + replacement.size();
    if (!KeepsUndoOrAsks(qwBytes, spans.size()))
        return;
    // The hints of the change re-wrap, repaint and bring the caret into view.
    {
        CChangeGroup group(pDoc);
        if (m_bSelection)
            ClearSelection();
        pDoc->ReplaceSpans(spans);
    }
    ReportFindResult(FormatPrompt(IDP_REPLACED_COUNT, std::to_string(spans.size())), false);
}
