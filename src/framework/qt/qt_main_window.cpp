// The main window itself: caption, the view's window, showing, closing and
// the lock keys.
#include "framework/qt/qt_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QLayout>
#include <utility>

#include "framework/docview/frame_wnd.h"
#include "framework/qt/qt_keys.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_view_window.h"
#include "framework/docview/view.h"

namespace {
// The local files among the dropped data's URLs.
std::vector<std::string> DroppedFiles(const QMimeData* pData) {
    std::vector<std::string> files;
    if (!pData || !pData->hasUrls())
        return files;
    for (const QUrl& url : pData->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    return files;
}

// The frame's size before the desktop or the user choose another.
constexpr int DEFAULT_WIDTH = 800;
constexpr int DEFAULT_HEIGHT = 600;
// Of the screen's free area, what the first size may take: the window
// manager's frame and title bar go round it (a few per cent of a small
// screen; an 800 x 600 screen still shows the status prompts whole).
constexpr int FIT_PERCENT = 95;
}  // namespace

CQtMainWindow::CQtMainWindow(CFrameWnd* pFrame) : m_pFrame(pFrame) {
    setObjectName(QStringLiteral("mainWindow"));
    setAcceptDrops(true);
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    SetQtDialogOwner(this);
}

CQtMainWindow::~CQtMainWindow() {
    if (QtDialogOwner() == this)
        SetQtDialogOwner(nullptr);
}

CQtViewWindow* CQtMainWindow::GetViewWindow() const { return m_pViewWindow; }

void CQtMainWindow::Release() {
    m_pFrame = nullptr;
    if (m_pViewWindow)
        m_pViewWindow->DetachView();
    hide();
    if (QtDialogOwner() == this)
        SetQtDialogOwner(nullptr);
    deleteLater();
}

void CQtMainWindow::dragEnterEvent(QDragEnterEvent* e) {
    if (m_pFrame && !DroppedFiles(e->mimeData()).empty())
        e->acceptProposedAction();
}

void CQtMainWindow::dragMoveEvent(QDragMoveEvent* e) {
    if (m_pFrame && !DroppedFiles(e->mimeData()).empty())
        e->acceptProposedAction();
}

void CQtMainWindow::dropEvent(QDropEvent* e) {
    std::vector<std::string> files = DroppedFiles(e->mimeData());
    if (!m_pFrame || files.empty())
        return;
    e->acceptProposedAction();
    // The save prompt and the open's messages are modal: they run after the
    // drag has ended, not inside the drop.
    QPointer<CQtMainWindow> self(this);
    QMetaObject::invokeMethod(this, [self, files] {
        if (self && self->m_pFrame)
            self->m_pFrame->OnDropFiles(files);
    }, Qt::QueuedConnection);
}

void CQtMainWindow::RunCommand(UINT nID) {
    if (m_pFrame)
        m_pFrame->RunCommand(nID);
}

void CQtMainWindow::SetCaption(const std::string& strCaption) {
    setWindowTitle(QString::fromStdString(strCaption));
}

BOOL CQtMainWindow::CreateViewWindow(CView* pView) {
    auto* pWindow = new CQtViewWindow(pView, this);
    if (!pWindow->IsCreated()) {
        delete pWindow;
        return FALSE;
    }
    if (m_pViewWindow)
        m_pViewWindow->deleteLater();
    setCentralWidget(pWindow);
    m_pViewWindow = pWindow;
    // The view learns its size now, as it would when its window is made.
    layout()->activate();
    pWindow->SendSize();
    return TRUE;
}

void CQtMainWindow::FitToScreen() {
    QScreen* pScreen = screen();
    if (!pScreen)
        return;
    const QRect avail = pScreen->availableGeometry();
    const QSize room(avail.width() * FIT_PERCENT / 100, avail.height() * FIT_PERCENT / 100);
    const QSize size = QSize(DEFAULT_WIDTH, DEFAULT_HEIGHT).boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room));
    // Where it goes is the window manager's choice.
    resize(size);
}

void CQtMainWindow::Show(int nCmdShow) {
    // At any scale the status bar and the scroll bars are on the screen.
    if (!m_bShown)
        FitToScreen();
    // A window that is not drawn now (hidden, an icon) has its icon at once.
    if (nCmdShow == SW_HIDE || nCmdShow == SW_SHOWMINIMIZED)
        PutIcon();
    switch (nCmdShow) {
    case SW_HIDE: hide(); return;
    case SW_SHOWMINIMIZED: showMinimized(); break;
    case SW_SHOWMAXIMIZED: showMaximized(); break;
    default: show(); break;
    }
    // A window shown for the first time is new, on top of every other: it
    // is not raised. On X the raise is a change of the stacking the server
    // then reports, and Qt answers the report with three round trips for
    // the frame's margins before the first paint.
    if (!m_bShown) {
        m_bShown = true;
        activateWindow();
        if (m_pViewWindow)
            m_pViewWindow->GetClientWidget()->setFocus(Qt::ActiveWindowFocusReason);
    }
}

bool CQtMainWindow::event(QEvent* e) {
    const bool bResult = QMainWindow::event(e);
    // Once this paint is flushed, the next pass of the loop sends the icon.
    if (e->type() == QEvent::Paint && !m_pendingIcon.isNull())
        QMetaObject::invokeMethod(this, &CQtMainWindow::PutIcon, Qt::QueuedConnection);
    return bResult;
}

void CQtMainWindow::PutIcon() {
    if (m_pendingIcon.isNull())
        return;
    QIcon icon = std::exchange(m_pendingIcon, QIcon());
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

BOOL CQtMainWindow::LockKeyOn(LOCK_KEY key) {
    LockKey k = key == LOCK_CAPS ? LockKey::Caps : key == LOCK_NUM ? LockKey::Num : LockKey::Scroll;
    return IsLockKeyOn(k) ? TRUE : FALSE;
}

// The close button asks the frame, which saves, closes and lets this window
// go, or keeps it when the user cancels.
void CQtMainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_pFrame && isActiveWindow() && !QApplication::activeModalWidget())
            m_pFrame->OnActivate(TRUE);
    });
}

void CQtMainWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (m_pFrame)
        m_pFrame->OnClose();
}
