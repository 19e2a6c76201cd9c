#include "framework/headless/scripted_dialogs.h"

#include "framework/docview/dialog.h"

CScriptedDialogs::Open* CScriptedDialogs::Find(CDialog* pDlg) {
    auto it = m_open.find(pDlg);
    return it == m_open.end() ? nullptr : &it->second;
}

int CScriptedDialogs::RunModalDialog(CDialog* pDlg) {
    m_runs.push_back(CDialogRun{});
    m_runs.back().m_nIDTemplate = pDlg->GetTemplateID();
    Open& open = m_open[pDlg];
    open = Open{};
    open.nRun = m_runs.size() - 1;

    pDlg->OnInitDialog();
    m_runs[open.nRun].m_initialTexts = open.texts;
    m_runs[open.nRun].m_initialChecks = open.checks;
    while (!open.bEnded) {
        if (m_attempts.empty()) {
            m_runs[open.nRun].m_bScriptRanOut = true;
            pDlg->OnCancel();
            break;
        }
        CDialogAttempt attempt = std::move(m_attempts.front());
        m_attempts.pop_front();
        Press(pDlg, open, attempt);
    }

    CDialogRun& run = m_runs[open.nRun];
    run.m_finalTexts = open.texts;
    run.m_finalChecks = open.checks;
    run.m_nResult = open.bEnded ? open.nResult : IDCANCEL;
    int nResult = run.m_nResult;
    m_open.erase(pDlg);
    return nResult;
}

void CScriptedDialogs::EndDialog(CDialog* pDlg, int nResult) {
    if (Open* open = Find(pDlg)) {
        // Only marks the end; RunModalDialog notices once the handler has returned.
        open->bEnded = true;
        open->nResult = nResult;
    }
}

void CScriptedDialogs::SetDlgItemText(CDialog* pDlg, int nIDC, const std::string& text) {
    if (Open* open = Find(pDlg))
        open->texts[nIDC] = text;
}

std::string CScriptedDialogs::GetDlgItemText(CDialog* pDlg, int nIDC) {
    Open* open = Find(pDlg);
    if (!open)
        return std::string();
    auto it = open->texts.find(nIDC);
    return it == open->texts.end() ? std::string() : it->second;
}

void CScriptedDialogs::GotoDlgCtrl(CDialog* pDlg, int nIDC) {
    if (Open* open = Find(pDlg))
        m_runs[open->nRun].m_focused.push_back(nIDC);
}

BOOL CScriptedDialogs::ChooseFont(CHOOSEFONT* pcf) {
    // Copied before the answer overwrites the caller's LOGFONT.
    m_fontCalls.push_back(CFontChooserCall{*pcf, *pcf->lpLogFont});
    if (m_fonts.empty())
        return FALSE;
    std::optional<LOGFONT> answer = m_fonts.front();
    m_fonts.pop_front();
    if (!answer)
        return FALSE;
    *pcf->lpLogFont = *answer;
    return TRUE;
}

BOOL CScriptedDialogs::DoPromptFileName(std::string& fileName, const std::string& title,
                                        DWORD dwFlags, BOOL bOpen, CFilePromptChoice* pChoice) {
    m_fileCalls.push_back(CFilePromptCall{fileName, title, dwFlags, bOpen, std::nullopt});
    if (pChoice)
        m_fileCalls.back().m_choice = *pChoice;
    if (m_files.empty())
        return FALSE;
    std::optional<FileAnswer> answer = m_files.front();
    m_files.pop_front();
    if (!answer)
        return FALSE;
    fileName = answer->path;
    if (pChoice && answer->nChoice >= 0)
        pChoice->nChosen = answer->nChoice;
    return TRUE;
}

BOOL CScriptedDialogs::DoPrintDialog(CPrintInfo* pInfo) {
    ++m_nPrintDialogs;
    if (m_prints.empty())
        return FALSE;
    PrintAnswer answer = m_prints.front();
    m_prints.pop_front();
    if (!answer.bOK)
        return FALSE;
    pInfo->m_nFromPage = answer.nFrom;
    pInfo->m_nToPage = answer.nTo;
    return TRUE;
}

void CScriptedDialogs::CheckDlgButton(CDialog* pDlg, int nIDC, UINT nCheck) {
    if (Open* open = Find(pDlg))
        open->checks[nIDC] = nCheck;
}

UINT CScriptedDialogs::IsDlgButtonChecked(CDialog* pDlg, int nIDC) {
    Open* open = Find(pDlg);
    if (!open)
        return 0;
    // A control that was never set reads as unchecked.
    auto it = open->checks.find(nIDC);
    return it == open->checks.end() ? 0 : it->second;
}

void CScriptedDialogs::SetDlgItemList(CDialog* pDlg, int nIDC, const std::vector<std::string>& items) {
    if (Open* open = Find(pDlg))
        open->lists[nIDC] = items;
}

BOOL CScriptedDialogs::CreateModelessDialog(CDialog* pDlg) {
    m_runs.push_back(CDialogRun{});
    m_runs.back().m_nIDTemplate = pDlg->GetTemplateID();
    Open& open = m_open[pDlg];
    open = Open{};
    open.bModeless = true;
    open.nRun = m_runs.size() - 1;
    pDlg->OnInitDialog();
    m_runs[open.nRun].m_initialTexts = open.texts;
    m_runs[open.nRun].m_initialChecks = open.checks;
    return TRUE;
}

void CScriptedDialogs::DestroyModelessDialog(CDialog* pDlg) {
    Open* open = Find(pDlg);
    if (!open || !open->bModeless)
        return;
    CDialogRun& run = m_runs[open->nRun];
    run.m_finalTexts = open->texts;
    run.m_finalChecks = open->checks;
    run.m_nResult = IDCANCEL;
    m_open.erase(pDlg);
}

void CScriptedDialogs::ActivateModelessDialog(CDialog* pDlg) {
    if (Find(pDlg))
        ++m_nModelessActivations;
}

CDialog* CScriptedDialogs::FindModeless(UINT nIDTemplate) const {
    for (const auto& [pDlg, open] : m_open)
        if (open.bModeless && pDlg->GetTemplateID() == nIDTemplate)
            return pDlg;
    return nullptr;
}

void CScriptedDialogs::PressInModeless(UINT nIDTemplate, const CDialogAttempt& attempt) {
    CDialog* pDlg = FindModeless(nIDTemplate);
    if (!pDlg)
        return;
    Press(pDlg, m_open[pDlg], attempt);
}

void CScriptedDialogs::Press(CDialog* pDlg, Open& open, const CDialogAttempt& attempt) {
    ++m_runs[open.nRun].m_nAttempts;
    for (auto& [id, text] : attempt.m_texts)
        open.texts[id] = text;
    for (auto& [id, check] : attempt.m_checks)
        open.checks[id] = check;
    if (attempt.m_nButton == IDOK)
        pDlg->OnOK();
    else if (attempt.m_nButton == IDCANCEL)
        pDlg->OnCancel();
    else
        pDlg->OnCmdMsg(UINT(attempt.m_nButton), nullptr);
}

std::string CScriptedDialogs::ModelessText(UINT nIDTemplate, int nIDC) const {
    CDialog* pDlg = FindModeless(nIDTemplate);
    if (!pDlg)
        return std::string();
    const Open& open = m_open.at(pDlg);
    auto it = open.texts.find(nIDC);
    return it == open.texts.end() ? std::string() : it->second;
}

std::vector<std::string> CScriptedDialogs::ModelessList(UINT nIDTemplate, int nIDC) const {
    CDialog* pDlg = FindModeless(nIDTemplate);
    if (!pDlg)
        return {};
    const Open& open = m_open.at(pDlg);
    auto it = open.lists.find(nIDC);
    return it == open.lists.end() ? std::vector<std::string>() : it->second;
}
