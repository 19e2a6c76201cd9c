/*
 * Runs the whole application inside a test and drives it through its real widgets, with its
 * settings kept in a temporary folder. The constructor redirects the XDG folders, Start brings the
 * window up, and the input helpers send events to the view and end with Idle, so a test can check
 * the result at once. Answers to dialogs are queued and run only when the dialog opens, so they
 * must be given before the command that opens it. The helpers that send input or paint need a
 * successful Start.
 */
#include "qt_app_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <sstream>

#include "framework/base/memory.h"
#include "framework/docview/frame_wnd.h"
#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_view_window.h"
#include "res/resource.h"
#include "view/vellora_view.h"

// The folders are redirected here, before Start creates the application. The optionals stay empty
// for a variable that was not set, so the destructor can tell unset from set but empty.
QtAppTest::QtAppTest() {
    if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
        m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", ConfigFolder().toUtf8());
    if (qEnvironmentVariableIsSet("XDG_STATE_HOME"))
        m_savedStateHome = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", (m_dir.path() + QStringLiteral("/state")).toUtf8());
    QGuiApplication::clipboard();
}

QtAppTest::~QtAppTest() {
    // Finish writes the settings, so it has to run while the variables still point into the
    // temporary folder; they are restored last.
    if (m_app && !m_bFinished)
        Finish();
    m_app.reset();
    QApplication::processEvents();
    if (m_savedConfigHome)
        qputenv("XDG_CONFIG_HOME", *m_savedConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (m_savedStateHome)
        qputenv("XDG_STATE_HOME", *m_savedStateHome);
    else
        qunsetenv("XDG_STATE_HOME");
}

// A failed ASSERT leaves only this method; the calling test goes on unless it checks for the
// failure.
void QtAppTest::Start() {
    m_app = std::make_unique<CVelloraApp>();
    ASSERT_TRUE(m_app->InitApplication(&m_platform));
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    // Qt gives a widget the keyboard focus only in an active window, hence the wait above.
    ViewWidget()->setFocus();
    Idle();
}

void QtAppTest::Idle() {
    QApplication::processEvents();
    m_platform.RunIdle();
}

void QtAppTest::Finish() {
    // Keeps the destructor from finishing again after a test has called this itself.
    m_bFinished = true;
    m_app->CloseAllDocuments();
    m_app->ExitInstance();
    QApplication::processEvents();
}

CQtMainWindow* QtAppTest::Window() const { return m_platform.GetMainWindow(); }
CQtViewWindow* QtAppTest::ViewWindow() const { return Window() ? Window()->GetViewWindow() : nullptr; }
QWidget* QtAppTest::ViewWidget() const { return ViewWindow() ? ViewWindow()->GetClientWidget() : nullptr; }

CVelloraView* QtAppTest::View() const {
    CFrameWnd* pFrame = AfxGetMainWnd();
    return pFrame ? dynamic_cast<CVelloraView*>(pFrame->GetActiveView()) : nullptr;
}

CVelloraDoc* QtAppTest::Doc() const {
    CFrameWnd* pFrame = AfxGetMainWnd();
    return pFrame ? dynamic_cast<CVelloraDoc*>(pFrame->GetActiveDocument()) : nullptr;
}

// The length comes from the document, not from a NUL, so embedded NULs are kept. No document and
// an empty one both give an empty string.
std::string QtAppTest::DocText() const {
    CVelloraDoc* pDoc = Doc();
    if (!pDoc || !pDoc->m_hText)
        return std::string();
    const BYTE* p = GlobalLock(pDoc->m_hText);
    std::string text(reinterpret_cast<const char*>(p), pDoc->m_dwLength);
    GlobalUnlock(pDoc->m_hText);
    return text;
}

QString QtAppTest::Caption() const { return Window() ? Window()->windowTitle() : QString(); }

QString QtAppTest::Pane(int nIndex) const {
    QLabel* pLabel = Window() ? Window()->FindPane(AFX_IDW_STATUS_BAR, nIndex) : nullptr;
    return pLabel ? pLabel->text() : QStringLiteral("<no pane>");
}

QAction* QtAppTest::MenuItem(UINT nID) {
    QAction* pAction = Window() ? Window()->FindMenuAction(nID) : nullptr;
    if (!pAction)
        return nullptr;
    // Opening the popups on the way runs their update handlers.
    std::vector<QMenu*> chain;
    // Walks up from the action while the parents are menus, putting each in front, so the
    // outermost popup comes first.
    for (QObject* o = pAction->parent(); auto* menu = qobject_cast<QMenu*>(o); o = o->parent())
        chain.insert(chain.begin(), menu);
    for (QMenu* menu : chain)
        emit menu->aboutToShow();
    // Closed from the innermost outwards, the reverse of opening.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        emit (*it)->aboutToHide();
    return pAction;
}

void QtAppTest::Menu(UINT nID) {
    QAction* pAction = MenuItem(nID);
    ASSERT_NE(pAction, nullptr) << nID;
    // trigger() does nothing on a disabled action, so without this check the command would be
    // skipped silently.
    ASSERT_TRUE(pAction->isEnabled()) << nID;
    pAction->trigger();
    Idle();
}

void QtAppTest::Key(Qt::Key key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(ViewWidget(), key, mods);
    Idle();
}

void QtAppTest::Type(const QString& text) {
    QTest::keyClicks(ViewWidget(), text);
    Idle();
}

void QtAppTest::Commit(const QString& text) {
    // The preedit text is empty; only the commit string carries characters, which lets a test
    // enter text that has no key.
    QInputMethodEvent e(QString(), {});
    e.setCommitString(text);
    QApplication::sendEvent(ViewWidget(), &e);
    Idle();
}

void QtAppTest::AnswerFilePrompt(const QString& path) {
    // The path is captured by value because the answer runs after this method has returned.
    QtDialogScript::Push([path](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr) << d->windowTitle().toStdString();
        QFileInfo info(path);
        fd->setDirectory(info.absolutePath());
        fd->selectFile(info.fileName());
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(fd, "accept");
    });
}

void QtAppTest::AnswerMessageBox(int nButton, QString* pText) {
    // pText is written when the box appears, so the caller's string must live until then.
    QtDialogScript::Push([nButton, pText](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr) << d->windowTitle().toStdString();
        if (pText)
            *pText = box->text();
        // Any code other than IDYES, IDNO and IDOK presses Cancel.
        QMessageBox::StandardButton b = nButton == IDYES  ? QMessageBox::Yes
                                        : nButton == IDNO ? QMessageBox::No
                                        : nButton == IDOK ? QMessageBox::Ok
                                                          : QMessageBox::Cancel;
        box->button(b)->click();
    });
}

void QtAppTest::AnswerMessageBoxButton(const QString& button, QString* pText) {
    QtDialogScript::Push([button, pText](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr) << d->windowTitle().toStdString();
        if (pText)
            *pText = box->text();
        for (QAbstractButton* b : box->buttons()) {
            // The whole text must match, with the mnemonic's ampersand, as in "Write as &?".
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        // Without a match the test fails, but the box is still closed so that its modal loop can
        // end.
        ADD_FAILURE() << "no button " << button.toStdString();
        box->reject();
    });
}

void QtAppTest::PaintAll() {
    // Stops after 16 passes at the latest, so a view that keeps invalidating itself cannot hang
    // the test.
    for (int i = 0; i < 16 && ViewWindow()->PaintInvalid(); ++i) {
    }
}

std::string QtAppTest::Path(const std::string& name) const {
    return (m_dir.path() + QLatin1Char('/') + QString::fromStdString(name)).toStdString();
}

QString QtAppTest::ConfigFolder() const { return m_dir.path() + QStringLiteral("/config"); }
QString QtAppTest::IniPath() const { return ConfigFolder() + QStringLiteral("/vellora.ini"); }

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
