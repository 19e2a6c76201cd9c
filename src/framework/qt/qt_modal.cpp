#include "framework/qt/qt_modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QPointer>
#include <QTimer>

#include "framework/docview/app.h"
#include "framework/qt/qt_context.h"

namespace {

// Red is in the lowest byte: 0x00C08040 gives red 64, green 128, blue 192.
QColor FromColorRef(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

}  // namespace

QWidget* QtDialogOwner() {
    if (QWidget* pOwner = QtContext().m_owner)
        return pOwner;
    return QApplication::activeWindow();
}

void SetQtDialogOwner(QWidget* pOwner) { QtContext().m_owner = pOwner; }

void ApplyDialogColors(QWidget* pDialog) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    QColor bk = FromColorRef(pApp->GetDialogBkColor());
    QColor text = FromColorRef(pApp->GetDialogTextColor());
    QPalette pal = pDialog->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        pal.setColor(role, bk);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(role, text);
    // The background of entry fields and lists stays white, whatever the dialog's own colour.
    pal.setColor(QPalette::Base, QColor(255, 255, 255));
    pDialog->setPalette(pal);
    pDialog->setAutoFillBackground(true);
}

namespace {
// How long a dialog waits for its owner, just shown, to be placed on the
// screen: the dialog centres on where the owner stands.
constexpr int OWNER_PLACED_MS = 1000;

void WaitForOwnerPlaced(QDialog& dialog) {
    QWidget* pOwner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!pOwner || !pOwner->isVisible() || !pOwner->windowHandle())
        return;
    QElapsedTimer waited;
    waited.start();
    while (!pOwner->windowHandle()->isExposed() && waited.elapsed() < OWNER_PLACED_MS)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}
}  // namespace

int RunModal(QDialog& dialog) {
    ApplyDialogColors(&dialog);
    // A box at start-up comes while the main window is still being placed:
    // centred on it once it stands where the window manager put it, rather
    // than on where it was before.
    WaitForOwnerPlaced(dialog);
    CQtContext& context = QtContext();
    context.m_shown.append(dialog.windowTitle());
    if (!context.m_script.empty()) {
        std::function<void(QDialog*)> action = std::move(context.m_script.front());
        context.m_script.pop_front();
        QPointer<QDialog> target(&dialog);
        QTimer::singleShot(0, &dialog, [target, action] {
            if (target)
                action(target);
        });
    } else if (context.m_bRejectUnscripted) {
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
    }
    int nResult = dialog.exec();
    // The owner takes the keyboard back (and with it the view its focus),
    // also where no window manager hands it back.
    if (QWidget* pOwner = dialog.parentWidget(); pOwner && pOwner->isVisible())
        pOwner->window()->activateWindow();
    return nResult;
}

namespace QtDialogScript {
void Push(std::function<void(QDialog*)> action) { QtContext().m_script.push_back(std::move(action)); }
void Clear() {
    QtContext().m_script.clear();
    QtContext().m_shown.clear();
}
int Pending() { return int(QtContext().m_script.size()); }
void SetRejectUnscripted(bool bOn) { QtContext().m_bRejectUnscripted = bOn; }
const QStringList& Shown() { return QtContext().m_shown; }
}  // namespace QtDialogScript
