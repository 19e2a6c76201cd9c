// The application object: start-up, the document templates, the framework's
// application commands (New, Open, Print Setup, the recent-file list, Exit),
// the standard settings and the message loop.
//
// Entry point. A backend runs the program with
//
//     int AfxWinMain(CWinApp& app, IAppPlatform& platform);
//
// which binds the application to the platform (framework/docview/frame_host.h),
// names it (from string AFX_IDS_APP_TITLE when constructed without a name),
// calls InitInstance, runs platform.RunMessageLoop while there is a main
// window, and returns ExitInstance's result. The program's main() makes the
// platform and passes it with the one application object; the command line
// is not examined:
//
//     CQtPlatform platform(argc, argv);       // or CHeadlessAppPlatform
//     return AfxWinMain(theApp, platform);
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/base/cmd_target.h"
#include "framework/base/types.h"
#include "framework/files/profile.h"
#include "framework/i18n/string_table.h"  // the string table, read through the application

class CDocTemplate;
class CDocument;
class CFrameWnd;
struct CFilePromptChoice;
class IAppPlatform;

using COLORREF = DWORD;
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}

class CWinApp : public CCmdTarget {
public:
    // Without a name the application takes string AFX_IDS_APP_TITLE when it
    // starts. The newest application object alive is the current one.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up, before InitInstance: the platform, the application name and
    // the settings file (read later by LoadStdProfileSettings).
    virtual BOOL InitApplication(IAppPlatform* pPlatform);
    virtual BOOL InitInstance();
    // The message loop; its exit code.
    virtual int Run();
    // Idle work: the update handlers of the main frame's control bars, its
    // caption and the recent-file menu. FALSE: nothing more to do.
    virtual BOOL OnIdle(long lCount);
    // Writes the standard settings back; the program's exit code.
    virtual int ExitInstance();

    IAppPlatform* GetPlatform() const { return m_pPlatform; }
    const std::string& GetAppName() const { return m_strAppName; }

    // Dialogs and message boxes are drawn in these colours.
    void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192), COLORREF clrCtlText = RGB(0, 0, 0));
    COLORREF GetDialogBkColor() const { return m_clrDialogBk; }
    COLORREF GetDialogTextColor() const { return m_clrDialogText; }

    // Reads the recent-file list (nMaxMRU entries) and the preview page count.
    void LoadStdProfileSettings(int nMaxMRU = 4);
    void SaveStdProfileSettings();
    CProfile& GetProfile() { return m_profile; }
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    // Puts the file first in the recent-file list.
    virtual void AddToRecentFileList(const std::string& strPathName);
    // The recent-file entries as the File menu shows them.
    std::vector<std::string> GetRecentFileMenuTexts() const;

    // The application takes ownership.
    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
    // Opens the file through the template; nullptr when nothing was opened.
    virtual CDocument* OpenDocumentFile(const char* lpszFileName, BOOL* pbCancelled = nullptr);
    BOOL SaveAllModified();
    void CloseAllDocuments();

    // The framework's file prompt: the open or save dialog titled with the
    // string nIDSTitle, listing all files ("All Files (*.*)"), starting on
    // fileName, with pChoice's list under the name when given. TRUE and the
    // full path in fileName on OK.
    BOOL DoPromptFileName(std::string& fileName, UINT nIDSTitle, DWORD lFlags,
                          BOOL bOpenFileDialog, CDocTemplate* pTemplate,
                          CFilePromptChoice* pChoice = nullptr);

    // The application's commands. New: a new document; Open: the file
    // prompt, then the file; Print Setup: the printer dialog; Exit: closes
    // the main frame. An application enters New, Open and Print Setup in
    // its own command table.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    // Opens entry nIndex of the recent-file list; an entry that fails to
    // open leaves the list.
    void OnOpenRecentFile(int nIndex);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    // The main frame; nullptr before it is made and after it closed.
    CFrameWnd* m_pMainWnd = nullptr;
    // Pages print preview shows at once (0 until the user chose: one).
    int m_nNumPreviewPages = 0;
    // How the main frame is first shown (SW_*).
    int m_nCmdShow = 1;  // SW_SHOWNORMAL

private:
    friend int AfxWinMain(CWinApp& app, IAppPlatform& platform);
    void UpdateRecentFileMenu();

    LPCSTR m_pszAppNameGiven;
    std::string m_strAppName;  // empty until InitApplication
    IAppPlatform* m_pPlatform = nullptr;
    CWinApp* m_pPrevApp;
    COLORREF m_clrDialogBk = RGB(255, 255, 255);
    COLORREF m_clrDialogText = RGB(0, 0, 0);
    // Its path is found by InitApplication: a global application object
    // reads neither the environment nor the password database before main.
    CProfile m_profile{std::string()};
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::vector<std::string> m_recentMenuShown;
    const void* m_pRecentMenuHost = nullptr;  // the host that shows m_recentMenuShown
};

// The current application, or nullptr.
CWinApp* AfxGetApp();
// Its main frame, or nullptr.
CFrameWnd* AfxGetMainWnd();

int AfxWinMain(CWinApp& app, IAppPlatform& platform);
