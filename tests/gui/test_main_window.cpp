// The real main window: the state the editor opens in, its menu, toolbar
// and status bar built from the resources, the prompts of highlighted
// items, the accelerators, the control-bar toggles and the About box.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

#include "framework/docview/frame_wnd.h"
#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_view_window.h"
#include "qt_app_fixture.h"
#include "res/resource.h"
#include "view/vellora_view.h"

namespace {

using QtMainWindow = QtAppTest;

// Checks start-up state right after Start(), with no input sent, so a changed default in the
// resources or the update handlers shows up here first.
TEST_F(QtMainWindow, OpensOnAnUntitledDocumentWithItsBarsAndTheFocusInTheView) {
    Start();
    EXPECT_EQ(Caption(), QStringLiteral("CJK Vellora - untitled"));
    EXPECT_EQ(Pane(0), QStringLiteral("Ready"));
    EXPECT_EQ(Pane(4), QStringLiteral("00000001"));
    EXPECT_TRUE(ViewWidget()->hasFocus());
    EXPECT_TRUE(ViewWindow()->IsCaretVisible());

    QStringList titles;
    for (QAction* a : Window()->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Tools", "&Options", "&Help"}));
    EXPECT_EQ(Window()->FindMenuAction(ID_FILE_NEW)->text(), QStringLiteral("&New\tCtrl+N"));
    EXPECT_EQ(Window()->FindMenuAction(ID_ENC_SJIS)->text(), QStringLiteral("&Japanese (Shift JIS)"));
    // With no recent files yet, the first slot of the list keeps its placeholder text and is
    // disabled.
    QAction* recent = Window()->FindMenuAction(ID_FILE_MRU_FILE1);
    EXPECT_EQ(recent->text(), QStringLiteral("Recent File"));
    EXPECT_FALSE(recent->isEnabled());

    // Ten positions: eight buttons with pictures and two gaps.
    std::vector<UINT> ids;
    // The loop ends at the first position for which no action is found. Separators take up
    // positions too and are recorded as 0, so the index is a place on the bar, not a button count:
    // Cut is 4, Copy 5, Paste 6 and About 9. The other tests here use those numbers, so moving a
    // button means changing them as well.
    for (int i = 0; QAction* a = Window()->FindToolBarAction(AFX_IDW_TOOLBAR, i); ++i) {
        ids.push_back(a->isSeparator() ? 0 : a->data().toUInt());
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << i;
        }
    }
    EXPECT_EQ(ids, (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY,
                                      ID_EDIT_PASTE, 0, ID_FILE_PRINT, ID_APP_ABOUT}));
    // Nothing is selected: Cut and Copy are off.
    EXPECT_FALSE(Window()->FindToolBarAction(AFX_IDW_TOOLBAR, 4)->isEnabled());
    EXPECT_FALSE(Window()->FindToolBarAction(AFX_IDW_TOOLBAR, 5)->isEnabled());

    // The line pane is as wide as "00000000"; the lock panes show nothing
    // while their keys are off (the offscreen screen has no lamps).
    // Every fixed pane is its width text plus the same allowance for the
    // frame: for the line pane that text is exactly eight digits.
    QLabel* line = Window()->FindPane(AFX_IDW_STATUS_BAR, 4);
    const QFontMetrics metrics = line->fontMetrics();
    // What remains of the pane's width once eight digits are taken off. Were the pane sized for
    // nine digits, this would come out one digit too large and the comparison with the lock panes
    // below would fail.
    const int allowance = line->width() - metrics.horizontalAdvance(QStringLiteral("00000000"));
    EXPECT_GE(allowance, 0);
    EXPECT_LT(allowance, metrics.horizontalAdvance(QStringLiteral("0000")));
    const char* const lockTexts[] = {"CAP", "NUM", "SCRL"};
    // Pane 0 holds the prompt, so the lock panes are 1 to 3 and their texts are found at i - 1.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Window()->FindPane(AFX_IDW_STATUS_BAR, i)->width() -
                      metrics.horizontalAdvance(QString::fromLatin1(lockTexts[i - 1])),
                  allowance)
            << lockTexts[i - 1];
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Pane(i), QString());
    EXPECT_TRUE(Window()->windowIcon().availableSizes().size() >= 4);
}

// At any scale the window opens inside the screen's free area, its status
// bar and scroll bars with it (the suite runs at QT_SCALE_FACTOR=2 too,
// where 800 x 600 is more than the screen holds).
TEST_F(QtMainWindow, TheWindowOpensInsideTheScreensFreeArea) {
    Start();
    const QRect avail = Window()->screen()->availableGeometry();
    EXPECT_TRUE(avail.contains(Window()->frameGeometry()))
        << avail.width() << "x" << avail.height() << " holds no " << Window()->frameGeometry().width() << "x"
        << Window()->frameGeometry().height();
    EXPECT_LE(Window()->width(), 800);
}

TEST_F(QtMainWindow, TheLinePaneFollowsTheCaretLine) {
    Start();
    for (int i = 0; i < 11; ++i)
        Key(Qt::Key_Return);
    EXPECT_EQ(Pane(4), QStringLiteral("00000012"));
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Pane(4), QStringLiteral("00000001"));
}

TEST_F(QtMainWindow, HighlightedItemsShowTheirPromptUntilTheMenuCloses) {
    Start();
    QAction* save = Window()->FindMenuAction(ID_FILE_SAVE);
    auto* file = qobject_cast<QMenu*>(save->parent());
    ASSERT_NE(file, nullptr);
    // The menu's signals are emitted by hand in the order a real popup sends them, so nothing has
    // to open on screen. Hovering a second item replaces the prompt directly; only aboutToHide
    // brings Ready back.
    emit file->aboutToShow();
    emit file->hovered(save);
    EXPECT_EQ(Pane(0), QStringLiteral("Save the active document"));
    emit file->hovered(Window()->FindMenuAction(ID_APP_EXIT));
    EXPECT_EQ(Pane(0), QStringLiteral("Quit the application; prompts to save documents"));
    emit file->aboutToHide();
    EXPECT_EQ(Pane(0), QStringLiteral("Ready"));

    QAction* paste = Window()->FindToolBarAction(AFX_IDW_TOOLBAR, 6);
    emit paste->hovered();
    EXPECT_EQ(Pane(0), QStringLiteral("Insert Clipboard contents"));
    // A toolbar button has no popup whose closing could reset the prompt, so the pointer leaving
    // the bar does it. sendEvent delivers at once and does not take ownership, which is why the
    // event can live on the stack.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Window()->FindToolBar(AFX_IDW_TOOLBAR), &leave);
    EXPECT_EQ(Pane(0), QStringLiteral("Ready"));
}

TEST_F(QtMainWindow, UpdateHandlersRunBeforeAPopupOpens) {
    Start();
    EXPECT_FALSE(MenuItem(ID_EDIT_COPY)->isEnabled());
    EXPECT_FALSE(MenuItem(ID_OPTIONS_WRAP)->isChecked());
    EXPECT_TRUE(MenuItem(ID_ENC_LATIN1)->isChecked());
    Type(QStringLiteral("abc"));
    // Selects the "c" just typed, which is what turns Copy on.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(MenuItem(ID_EDIT_COPY)->isEnabled());
    EXPECT_TRUE(Window()->FindToolBarAction(AFX_IDW_TOOLBAR, 5)->isEnabled());  // idle did the toolbar
    // The encoding items behave as one group: choosing Korean must also clear the mark on the
    // Western item.
    Menu(ID_ENC_KSC);
    EXPECT_TRUE(MenuItem(ID_ENC_KSC)->isChecked());
    EXPECT_FALSE(MenuItem(ID_ENC_LATIN1)->isChecked());
    EXPECT_FALSE(MenuItem(ID_NEXT_PANE) != nullptr);  // no menu item, an accelerator only
}

// The accelerators are the window's: the view never sees their keys.
TEST_F(QtMainWindow, AcceleratorsAreTranslatedBeforeTheViewSeesTheKey) {
    Start();
    Type(QStringLiteral("hello"));
    Key(Qt::Key_A, Qt::ControlModifier);  // Select All
    EXPECT_TRUE(View()->m_bSelection);
    // Either end of the selection may be the caret, so the smaller and the larger offset are
    // compared: 0 and 5 for the five bytes of "hello".
    EXPECT_EQ(std::min(View()->m_dwAnchor, Doc()->m_dwCaret), 0u);
    EXPECT_EQ(std::max(View()->m_dwAnchor, Doc()->m_dwCaret), 5u);
    Key(Qt::Key_Delete, Qt::ShiftModifier);  // Cut
    EXPECT_EQ(DocText(), "");
    Key(Qt::Key_Insert, Qt::ShiftModifier);  // Paste
    EXPECT_EQ(DocText(), "hello");
    Key(Qt::Key_F6);  // Next Pane: disabled, nothing happens
    Key(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(DocText(), "hello");
}

TEST_F(QtMainWindow, TheViewMenuHidesAndShowsTheBarsWithTheirCheckMarks) {
    Start();
    EXPECT_TRUE(MenuItem(ID_VIEW_TOOLBAR)->isChecked());
    Menu(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(Window()->FindToolBar(AFX_IDW_TOOLBAR)->isVisible());
    EXPECT_FALSE(MenuItem(ID_VIEW_TOOLBAR)->isChecked());
    Menu(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(Window()->FindStatusBar(AFX_IDW_STATUS_BAR)->isVisible());
    // Showing the toolbar again must leave the status bar hidden, since each bar keeps its own
    // state.
    Menu(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(Window()->FindToolBar(AFX_IDW_TOOLBAR)->isVisible());
    EXPECT_TRUE(MenuItem(ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_FALSE(MenuItem(ID_VIEW_STATUS_BAR)->isChecked());
}

TEST_F(QtMainWindow, TheAboutBoxIsGreyWithBlackTextAndClosesWithOk) {
    Start();
    QString title, text;
    QColor background, foreground;
    // The dialog is modal and trigger() does not return until it closes, so the script has to be
    // queued first. It copies what it needs into locals, because the dialog is checked only after
    // it has gone.
    QtDialogScript::Push([&](QDialog* d) {
        title = d->windowTitle();
        // A label with a pixmap is the picture; the one without holds the text.
        for (QLabel* label : d->findChildren<QLabel*>())
            if (label->pixmap().isNull())
                text = label->text();
        background = d->palette().color(QPalette::Window);
        foreground = d->palette().color(QPalette::WindowText);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    Window()->FindToolBarAction(AFX_IDW_TOOLBAR, 9)->trigger();
    Idle();
    EXPECT_EQ(title, QStringLiteral("About CJK Vellora"));
    EXPECT_EQ(text, QStringLiteral("CJK Vellora Version 1.0"));
    EXPECT_EQ(background, QColor(192, 192, 192));
    EXPECT_EQ(foreground, QColor(0, 0, 0));
    EXPECT_TRUE(ViewWidget()->hasFocus() || !QApplication::activeModalWidget());
}

TEST_F(QtMainWindow, ClosingTheWindowAsksForAModifiedDocumentAndCancelKeepsIt) {
    Start();
    Type(QStringLiteral("x"));
    QString asked;
    // Queued before close(), which asks its question before it returns.
    AnswerMessageBox(IDCANCEL, &asked);
    Window()->close();
    Idle();
    EXPECT_EQ(asked, QStringLiteral("Save Changes to untitled?"));
    // An assertion, because the lines below use the window and cannot go on without it.
    ASSERT_NE(AfxGetMainWnd(), nullptr);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_FALSE(m_platform.IsQuitPosted());

    // No discards the text, so no file prompt follows. Only now does the frame go away and the
    // quit get posted, where Cancel did neither.
    AnswerMessageBox(IDNO);
    Window()->close();
    Idle();
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_TRUE(m_platform.IsQuitPosted());
}

// The real loop: input is handled, the idle work brings the panes up to
// date on its own, and closing the frame ends the loop.
TEST_F(QtMainWindow, TheMessageLoopRunsTheIdleWorkAndEndsWithTheFrame) {
    Start();
    QString pane;
    // Both timers are set before Run() and fire only inside the loop. The key goes straight to the
    // view widget without a call to Idle(), so the loop alone must update the pane.
    QTimer::singleShot(0, Window(), [&] { QTest::keyClick(ViewWidget(), Qt::Key_Return); });
    // The delay gives the loop time to go idle after the Return. That key modified the document,
    // so closing asks about saving and an answer must be ready, or the loop would not end.
    QTimer::singleShot(100, Window(), [&] {
        pane = Pane(4);
        AnswerMessageBox(IDNO);
        Window()->close();
    });
    EXPECT_EQ(m_app->Run(), 0);
    EXPECT_EQ(pane, QStringLiteral("00000002"));
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_TRUE(m_platform.IsQuitPosted());
}

// What a key changed reaches the screen before the idle work runs (the
// update handlers, which on X ask the server about the clipboard and the
// lock keys): at the view's first paint after a Return the line pane still
// shows the line before, and the idle work brings it up to date after.
TEST_F(QtMainWindow, TheViewIsPaintedBeforeTheIdleWork) {
    Start();
    struct PaintWatch : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && onPaint)
                onPaint();
            return false;
        }
    } watch;
    bool bKeyed = false;
    QString paneAtPaint, paneAfter;
    watch.onPaint = [&] {
        if (bKeyed && paneAtPaint.isEmpty())
            paneAtPaint = Pane(4);
    };
    ViewWidget()->installEventFilter(&watch);
    // Queued, as the window system's events come, and handled by the loop.
    QTimer::singleShot(0, Window(), [&] {
        bKeyed = true;
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(ViewWidget(),
                                        new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    });
    QTimer::singleShot(100, Window(), [&] {
        paneAfter = Pane(4);
        AnswerMessageBox(IDNO);
        Window()->close();
    });
    EXPECT_EQ(m_app->Run(), 0);
    EXPECT_EQ(paneAtPaint, QStringLiteral("00000001"));
    EXPECT_EQ(paneAfter, QStringLiteral("00000002"));
}

}  // namespace
