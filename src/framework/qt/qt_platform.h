// The Qt backend as a whole: the application object of Qt, the backend's
// fonts, clipboard, dialogs, message boxes, printer and timers installed for the
// framework, main windows for the frames, and the message loop that runs
// the framework's idle work whenever the queue runs empty.
//
//     CQtPlatform platform(argc, argv);
//     return AfxWinMain(theApp, platform);
#pragma once
#include <QObject>
#include <QPointer>
#include <memory>

#include "framework/base/context.h"
#include "framework/docview/frame_host.h"
#include "framework/qt/qt_app_host.h"
#include "framework/qt/qt_clipboard.h"
#include "framework/qt/qt_dialog_host.h"
#include "framework/qt/qt_font.h"
#include "framework/qt/qt_print_host.h"
#include "framework/qt/qt_timer_host.h"

class QApplication;
class CQtMainWindow;

class CQtPlatform : public QObject, public IAppPlatform {
    Q_OBJECT
public:
    // Makes Qt's application object unless one exists already (a test's),
    // and installs the backend for the framework.
    CQtPlatform(int& argc, char** argv);
    ~CQtPlatform() override;

    std::unique_ptr<IFrameHost> CreateFrameHost(CFrameWnd* pFrame) override;
    int GetCmdShow() override;
    int RunMessageLoop(CWinApp* pApp) override;
    void PostQuitMessage(int nExitCode) override;
    BOOL PrintView(CView* pView) override;
    void PrintPreview(CView* pView) override;

    // Runs the idle work now, as the loop does when the queue runs empty.
    void RunIdle();
    // The main window made last (nullptr once it is gone).
    CQtMainWindow* GetMainWindow() const;
    CQtPrintHost& GetPrintHost() { return m_printing; }
    CQtDialogHost& GetDialogHost() { return m_dialogs; }
    CQtClipboard& GetClipboard() { return m_clipboard; }
    CQtClipboard& GetPrimarySelection() { return m_selection; }
    bool IsQuitPosted() const { return m_bQuit; }

protected:
    // Notes user input: the idle work runs once the queue is empty again.
    bool eventFilter(QObject* pWatched, QEvent* e) override;

private:
    void Idle();
    // The hosts it lends the framework (the primary selection where the
    // desktop has one).
    AFX_PLATFORM_HOSTS Hosts(bool bSelection);

    std::unique_ptr<QApplication> m_pOwnApp;
    CQtFontFactory m_fonts;
    CQtClipboard m_clipboard;
    CQtClipboard m_selection{QClipboard::Selection};
    CQtPrintHost m_printing;
    CQtDialogHost m_dialogs;
    CQtAppHost m_appHost;
    CQtTimerHost m_timers;
    QPointer<CQtMainWindow> m_pLastWindow;
    CWinApp* m_pApp = nullptr;
    bool m_bIdlePending = true;
    bool m_bInIdle = false;
    bool m_bInLoop = false;
    bool m_bQuit = false;
    int m_nExitCode = 0;
};
