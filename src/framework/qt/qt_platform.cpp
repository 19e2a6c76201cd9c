#include "framework/qt/qt_platform.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QEvent>

#include "framework/base/context.h"
#include "framework/docview/app.h"
#include "framework/qt/qt_frame_host.h"
#include "framework/qt/qt_keys.h"
#include "framework/qt/qt_translation.h"

namespace {
// Qt's application object comes before everything of the backend.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
    // With nullptr the existing application object stays with whoever made it, and this class does
    // not destroy it.
    if (QApplication::instance())
        return nullptr;
    return std::make_unique<QApplication>(argc, argv);
}
}  // namespace

AFX_PLATFORM_HOSTS CQtPlatform::Hosts(bool bSelection) {
    return {.pFonts = &m_fonts,
            .pClipboard = &m_clipboard,
            .pSelection = bSelection ? &m_selection : nullptr,
            .pDialogs = &m_dialogs,
            .pApp = &m_appHost,
            .pTimers = &m_timers};
}

CQtPlatform::CQtPlatform(int& argc, char** argv)
    : m_pOwnApp(MakeApplication(argc, argv)), m_dialogs(&m_printing) {
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("vellora"));
    AfxGetContext().InstallHosts(Hosts(QGuiApplication::clipboard()->supportsSelection()));
    InstallQtTranslations();
    qApp->installEventFilter(this);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { m_bIdlePending = true; });
}

CQtPlatform::~CQtPlatform() {
    qApp->removeEventFilter(this);
    // Windows released by their frames go now, while their hosts' owner is here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AfxGetContext().RemoveHosts(Hosts(true));
    InstallQtTranslations();
}

std::unique_ptr<IFrameHost> CQtPlatform::CreateFrameHost(CFrameWnd* pFrame) {
    auto pHost = std::make_unique<CQtFrameHost>(pFrame);
    // Held in a QPointer, so GetMainWindow gives nullptr once the window is deleted.
    m_pLastWindow = pHost->GetWindow();
    return pHost;
}

CQtMainWindow* CQtPlatform::GetMainWindow() const { return m_pLastWindow; }

int CQtPlatform::GetCmdShow() { return SW_SHOWNORMAL; }

BOOL CQtPlatform::PrintView(CView* pView) { return m_printing.PrintView(pView); }

void CQtPlatform::PrintPreview(CView* pView) { m_printing.PreviewView(pView); }

// The loop says it is about to wait at the start of every pass, before it
// delivers the events posted meanwhile: the paint an input asked for would
// come after the idle work (the update handlers, which ask the X server
// about the clipboard and the lock keys). The paint goes first, so the
// pixels of a key press reach the screen before anything else is done.
void CQtPlatform::Idle() {
    if (!m_bIdlePending || m_bInIdle || !m_pApp || QApplication::activeModalWidget())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    RunIdle();
}

void CQtPlatform::RunIdle() {
    CWinApp* pApp = m_pApp ? m_pApp : AfxGetApp();
    if (!pApp || m_bInIdle)
        return;
    m_bIdlePending = false;
    m_bInIdle = true;
    ForgetLockKeys();
    for (long nCount = 0; pApp->OnIdle(nCount); ++nCount) {
    }
    m_bInIdle = false;
}

int CQtPlatform::RunMessageLoop(CWinApp* pApp) {
    // A quit posted before the loop starts ends it here, without entering Qt's loop. Nothing
    // resets m_bQuit, so later calls return the same code.
    if (m_bQuit)
        return m_nExitCode;
    m_pApp = pApp;
    // The signal comes just before the dispatcher waits for new events, which is when the queue
    // has run empty.
    QMetaObject::Connection idle = connect(QAbstractEventDispatcher::instance(),
                                           &QAbstractEventDispatcher::aboutToBlock, this, [this] { Idle(); });
    // Makes sure the idle work runs once at the start, before any input.
    m_bIdlePending = true;
    m_bInLoop = true;
    int nCode = QApplication::exec();
    m_bInLoop = false;
    disconnect(idle);
    m_pApp = nullptr;
    return m_bQuit ? m_nExitCode : nCode;
}

void CQtPlatform::PostQuitMessage(int nExitCode) {
    m_bQuit = true;
    m_nExitCode = nExitCode;
    // Only the loop itself is ended: Qt keeps a quit asked outside it, and
    // every modal dialog after would close at once.
    if (m_bInLoop)
        QCoreApplication::exit(nExitCode);
}

// Being installed on the application object, it sees events for all objects of the GUI thread. It
// only notes them and passes them on unconsumed; types not listed, such as timers and paints,
// leave the flag alone, so they cause no idle work by themselves.
bool CQtPlatform::eventFilter(QObject* pWatched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::Shortcut:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::Resize:
    case QEvent::Show:
        m_bIdlePending = true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(pWatched, e);
}
