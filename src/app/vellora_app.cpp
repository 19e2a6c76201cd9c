#include "app/vellora_app.h"

#include <filesystem>

#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "app/recovery.h"
#include "document/vellora_doc.h"
#include "framework/base/afx_ids.h"
#include "framework/docview/doc_template.h"
#include "framework/docview/document.h"
#include "framework/docview/frame_wnd.h"
#include "framework/docview/resources.h"
#include "res/resource.h"
#include "res/resources.h"
#include "view/vellora_view.h"

// The framework's standard ids and the resource header's are one set.
static_assert(afx::ID_FILE_NEW == ID_FILE_NEW && afx::ID_FILE_OPEN == ID_FILE_OPEN &&
              afx::ID_FILE_SAVE == ID_FILE_SAVE && afx::ID_FILE_SAVE_AS == ID_FILE_SAVE_AS &&
              afx::ID_FILE_PRINT_SETUP == ID_FILE_PRINT_SETUP &&
              afx::ID_FILE_MRU_FILE1 == ID_FILE_MRU_FILE1 &&
              afx::ID_FILE_MRU_FILE1 + afx::MRU_FILE_COUNT - 1 == ID_FILE_MRU_FILE4 &&
              afx::ID_APP_ABOUT == ID_APP_ABOUT && afx::ID_APP_EXIT == ID_APP_EXIT &&
              afx::ID_NEXT_PANE == ID_NEXT_PANE && afx::ID_PREV_PANE == ID_PREV_PANE &&
              afx::ID_VIEW_TOOLBAR == ID_VIEW_TOOLBAR && afx::ID_VIEW_STATUS_BAR == ID_VIEW_STATUS_BAR &&
              afx::ID_INDICATOR_CAPS == ID_INDICATOR_CAPS && afx::ID_INDICATOR_NUM == ID_INDICATOR_NUM &&
              afx::ID_INDICATOR_SCRL == ID_INDICATOR_SCRL && afx::AFX_IDW_TOOLBAR == AFX_IDW_TOOLBAR &&
              afx::AFX_IDW_STATUS_BAR == AFX_IDW_STATUS_BAR &&
              afx::AFX_IDS_APP_TITLE == AFX_IDS_APP_TITLE &&
              afx::AFX_IDS_IDLEMESSAGE == AFX_IDS_IDLEMESSAGE &&
              afx::AFX_IDS_OPENFILE == AFX_IDS_OPENFILE && afx::AFX_IDS_SAVEFILE == AFX_IDS_SAVEFILE &&
              afx::AFX_IDS_ALLFILTER == AFX_IDS_ALLFILTER &&
              afx::AFX_IDP_FAILED_TO_CREATE_DOC == AFX_IDP_FAILED_TO_CREATE_DOC);

CVelloraApp::CVelloraApp() : CWinApp(nullptr) {
    // The framework and its backend read the menu, the accelerators, the
    // toolbar, the dialogs, the icon and every text (its own standard ones,
    // the template string, the prompts, the indicators) from the program's
    // resources.
    AfxSetResources(&TheResources());
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
}

BOOL CVelloraApp::InitInstance() {
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVelloraDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CVelloraView)));
    OnFileNew();
    if (!m_strStartupFile.empty())
        OpenStartupFile();
    RecoverUnsavedTexts(this);
    return TRUE;
}

void CVelloraApp::OpenStartupFile() {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(m_strStartupFile, ec);
    if (ec)
        path = m_strStartupFile;
    path = path.lexically_normal();
    // The untitled document is there already; a file that fails to open
    // leaves it. A dangling link is a name that exists: opening it is reported.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        if (CFrameWnd* pFrame = m_pMainWnd) {
            if (CDocument* pDoc = pFrame->GetActiveDocument()) {
                pDoc->SetPathName(path.string());
                pFrame->OnUpdateFrameTitle();
            }
        }
        return;
    }
    OpenDocumentFile(path.string().c_str());
}

void CVelloraApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
