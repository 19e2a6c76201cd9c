/*
 * Shows message boxes and the wait cursor through Qt. Both kinds of box are built with
 * QtDialogOwner() as parent, run through RunBox(), and turn the clicked button into the caller's
 * result. The wait depth links the two halves: while it is above zero, a box puts an arrow cursor
 * over the wait cursor for as long as it is open.
 */
#include "framework/qt/qt_app_host.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "framework/qt/qt_modal.h"

namespace {

// The lowest four bits of the type choose the buttons and the next four the icon, so the two are
// read apart.
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Room for the caption: QMessageBox sizes itself to its text, and a short
// text under a long caption has the window manager cut the caption. The
// width allows for the title bar's icon and buttons.
constexpr int TITLE_BAR_EXTRA = 140;

void MakeRoomForCaption(QMessageBox& box) {
    QFont title = box.font();
    title.setBold(true);
    const int cx = QFontMetrics(title).horizontalAdvance(box.windowTitle()) + TITLE_BAR_EXTRA;
    // An empty item in a new last row, spanning all columns, sets a least width without adding
    // height. The layout owns the item; a box whose layout is not a grid keeps its own width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(cx, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// While the wait cursor is up the box still shows the arrow.
void RunBox(QMessageBox& box, bool bWaiting) {
    MakeRoomForCaption(box);
    // Override cursors form a stack, so restoring uncovers the wait cursor again. bWaiting is a
    // copy taken before the box opens, so the two calls stay paired even if the depth changes
    // meanwhile.
    if (bWaiting)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    RunModal(box);
    if (bWaiting)
        QApplication::restoreOverrideCursor();
}

}  // namespace

int CQtAppHost::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    struct Choice {
        QMessageBox::StandardButton button;
        int nResult;
    };
    std::vector<Choice> choices;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    default: choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, QtDialogOwner());
    // Otherwise Qt would guess the format and could take a text containing tags for rich text.
    box.setTextFormat(Qt::PlainText);
    for (const Choice& c : choices)
        box.addButton(c.button);
    // The first button is the default one.
    box.setDefaultButton(choices.front().button);
    RunBox(box, m_nWaitDepth > 0);
    QAbstractButton* clicked = box.clickedButton();
    for (const Choice& c : choices)
        if (clicked && box.button(c.button) == clicked)
            return c.nResult;
    // Closed without a button: Cancel where there is one, else the only answer.
    for (const Choice& c : choices)
        if (c.nResult == IDCANCEL)
            return IDCANCEL;
    // Reached with one choice, which gives IDOK, or with Yes and No, where closing counts as No.
    return choices.size() == 1 ? choices.front().nResult : IDNO;
}

// Returns the index of the button clicked, or -1 without showing a box when there are no buttons.
// The first button is the default and the last one answers Escape, so callers should put the
// cancelling choice last.
int CQtAppHost::MessageBoxButtons(const std::string& text, const std::string& caption, UINT type,
                                  const std::vector<std::string>& buttons) {
    if (buttons.empty())
        return -1;
    QMessageBox box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, QtDialogOwner());
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> pushed;
    for (const std::string& label : buttons)
        pushed.push_back(box.addButton(QString::fromStdString(label), QMessageBox::ActionRole));
    box.setDefaultButton(pushed.front());
    box.setEscapeButton(pushed.back());
    RunBox(box, m_nWaitDepth > 0);
    for (size_t i = 0; i < pushed.size(); ++i)
        if (box.clickedButton() == pushed[i])
            return int(i);
    return int(pushed.size()) - 1;
}

void CQtAppHost::BeginWaitCursor() {
    ++m_nWaitDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtAppHost::EndWaitCursor() {
    // An unmatched call is ignored; it would otherwise take off an override cursor set elsewhere.
    if (m_nWaitDepth == 0)
        return;
    --m_nWaitDepth;
    QApplication::restoreOverrideCursor();
}
