#include "framework/docview/app.h"

#include <filesystem>

#include "framework/base/afx_ids.h"
#include "framework/base/context.h"
#include "framework/docview/app_host.h"
#include "framework/docview/common_dialogs.h"
#include "framework/docview/dialog_host.h"
#include "framework/docview/doc_template.h"
#include "framework/docview/document.h"
#include "framework/docview/frame_host.h"
#include "framework/docview/frame_wnd.h"
#include "framework/docview/print_info.h"
#include "framework/i18n/translation.h"

namespace {

std::string CurrentFolder() {
    std::error_code ec;
    std::filesystem::path cur = std::filesystem::current_path(ec);
    return ec ? std::string() : cur.string();
}

}  // namespace

CWinApp* AfxGetApp() { return AfxGetContext().m_pApp; }

CFrameWnd* AfxGetMainWnd() {
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppNameGiven(lpszAppName), m_pPrevApp(AfxGetApp()) {
    AfxGetContext().m_pApp = this;
    OnCommand(afx::ID_APP_EXIT, [this] { OnAppExit(); });
    for (int i = 0; i < afx::MRU_FILE_COUNT; i++) {
        OnCommand(afx::ID_FILE_MRU_FILE1 + i, [this, i] { OnOpenRecentFile(i); });
        OnUpdateCommand(afx::ID_FILE_MRU_FILE1 + i, [this](CCmdUI* p) { OnUpdateRecentFileMenu(p); });
    }
}

CWinApp::~CWinApp() {
    // The frames and documents go before the application they belong to
    // (AfxWinMain has let them go already, while the platform was there).
    m_templates.clear();
    if (AfxGetApp() == this)
        AfxGetContext().m_pApp = m_pPrevApp;
}

BOOL CWinApp::InitApplication(IAppPlatform* pPlatform) {
    m_pPlatform = pPlatform;
    m_nCmdShow = pPlatform ? pPlatform->GetCmdShow() : SW_SHOWNORMAL;
    m_strAppName = m_pszAppNameGiven ? m_pszAppNameGiven : AfxLoadString(afx::AFX_IDS_APP_TITLE);
    m_profile = CProfile(GetProfilePath());
    return TRUE;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    if (!m_pPlatform || !m_pMainWnd)
        return 0;
    return m_pPlatform->RunMessageLoop(this);
}

BOOL CWinApp::OnIdle(long lCount) {
    if (lCount == 0 && m_pMainWnd) {
        m_pMainWnd->OnIdleUpdateCmdUI();
        UpdateRecentFileMenu();
    }
    return FALSE;
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return 0;
}

void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText) {
    m_clrDialogBk = clrCtlBk;
    m_clrDialogText = clrCtlText;
}

void CWinApp::LoadStdProfileSettings(int nMaxMRU) {
    m_profile.Load();
    m_pRecentFileList = std::make_unique<CRecentFileList>(nMaxMRU);
    ::LoadStdProfileSettings(m_profile, *m_pRecentFileList, m_nNumPreviewPages);
}

void CWinApp::SaveStdProfileSettings() {
    // Only an application that read the settings writes them back.
    if (!m_pRecentFileList)
        return;
    ::SaveStdProfileSettings(m_profile, *m_pRecentFileList, m_nNumPreviewPages);
    m_profile.Save();
}

void CWinApp::AddToRecentFileList(const std::string& strPathName) {
    if (m_pRecentFileList)
        m_pRecentFileList->Add(strPathName);
}

std::vector<std::string> CWinApp::GetRecentFileMenuTexts() const {
    std::vector<std::string> texts;
    if (!m_pRecentFileList)
        return texts;
    std::string cur = CurrentFolder();
    for (int i = 0; i < m_pRecentFileList->GetCount(); i++)
        texts.push_back(m_pRecentFileList->GetMenuText(i, cur));
    return texts;
}

void CWinApp::UpdateRecentFileMenu() {
    IFrameHost* pHost = m_pMainWnd ? m_pMainWnd->GetFrameHost() : nullptr;
    if (!pHost)
        return;
    std::vector<std::string> texts = GetRecentFileMenuTexts();
    if (pHost == m_pRecentMenuHost && texts == m_recentMenuShown)
        return;
    pHost->SetRecentFileMenu(afx::ID_FILE_MRU_FILE1, texts);
    m_recentMenuShown = std::move(texts);
    m_pRecentMenuHost = pHost;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate)
        m_templates.emplace_back(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName, BOOL* pbCancelled) {
    if (pbCancelled)
        *pbCancelled = FALSE;
    if (m_templates.empty())
        return nullptr;
    return m_templates.front()->OpenDocumentFile(lpszFileName, pbCancelled);
}

BOOL CWinApp::SaveAllModified() {
    for (auto& pTemplate : m_templates)
        if (!pTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments() {
    for (auto& pTemplate : m_templates)
        pTemplate->CloseAllDocuments();
}

BOOL CWinApp::DoPromptFileName(std::string& fileName, UINT nIDSTitle, DWORD lFlags,
                               BOOL bOpenFileDialog, CDocTemplate*, CFilePromptChoice* pChoice) {
    // The one template has no filter of its own: the dialog lists all files.
    return ::DoPromptFileName(fileName, AfxLoadString(nIDSTitle), lFlags, bOpenFileDialog, pChoice);
}

void CWinApp::OnFileNew() {
    if (m_templates.empty())
        return;
    OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    std::string strName;
    if (!DoPromptFileName(strName, afx::AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                          TRUE, nullptr))
        return;
    OpenDocumentFile(strName.c_str());
}

void CWinApp::OnFilePrintSetup() {
    // The print dialog chooses the printer the next print job uses.
    CPrintInfo info;
    info.m_bSetupOnly = TRUE;
    AfxGetDialogHost()->DoPrintDialog(&info);
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd)
        m_pMainWnd->OnClose();
}

void CWinApp::OnOpenRecentFile(int nIndex) {
    if (!m_pRecentFileList || nIndex < 0 || nIndex >= m_pRecentFileList->GetCount())
        return;
    std::string strName = (*m_pRecentFileList)[nIndex];
    BOOL bCancelled = FALSE;
    if (!OpenDocumentFile(strName.c_str(), &bCancelled) && !bCancelled) {
        // The open itself failed (and was reported). The entry may have
        // moved while the document was saved first: remove it by name.
        for (int i = 0; i < m_pRecentFileList->GetCount(); i++) {
            if ((*m_pRecentFileList)[i] == strName) {
                m_pRecentFileList->Remove(i);
                break;
            }
        }
    }
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    int nIndex = int(pCmdUI->m_nID - afx::ID_FILE_MRU_FILE1);
    pCmdUI->Enable(m_pRecentFileList && nIndex < m_pRecentFileList->GetCount());
}

int AfxWinMain(CWinApp& app, IAppPlatform& platform) {
    int nResult = 0;
    if (app.InitApplication(&platform)) {
        // Without a main window (its creation failed) there is no loop to run.
        if (app.InitInstance() && app.m_pMainWnd)
            nResult = app.Run();
    }
    // Whatever is still open closes while the platform that shows it exists.
    app.CloseAllDocuments();
    int nExit = app.ExitInstance();
    // The templates with their frames and documents go now too: a global
    // application object is destroyed only after main, when the platform's
    // windows and fonts are long gone.
    app.m_templates.clear();
    app.m_pPlatform = nullptr;
    return nResult != 0 ? nResult : nExit;
}
