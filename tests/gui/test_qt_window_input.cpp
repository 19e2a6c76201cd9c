// The Qt view window's input and controls: keys as virtual keys and typed
// bytes of the document encoding, input-method text, the mouse with capture,
// the wheel, the scroll bars whose position only the view decides, the
// caret and the focus.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "framework/window/key_state.h"
#include "framework/qt/qt_image_device.h"
#include "framework/qt/qt_view_window.h"
#include "gui_support.h"

namespace {

// A shown, focused view window next to a line edit the focus can go to.
class QtWindowInput : public QtBackendTest {
protected:
    // Both child widgets belong to m_top. Focus moves only in an active window, so the constructor
    // waits for activation, focuses the client and runs the pending events. Showing and focusing
    // can leave entries in the view's log, which is why it is cleared last: each test then starts
    // from an empty log with the focus on the client.
    QtWindowInput() {
        auto* layout = new QVBoxLayout(&m_top);
        m_pWnd = new CQtViewWindow(&m_view, &m_top);
        m_pOther = new QLineEdit(&m_top);
        layout->addWidget(m_pWnd);
        layout->addWidget(m_pOther);
        m_top.resize(300, 200);
        m_top.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_top));
        Client()->setFocus();
        QApplication::processEvents();
        m_view.m_log.clear();
    }
    QWidget* Client() { return m_pWnd->GetClientWidget(); }
    // The view's log from the entry that begins with the prefix on.
    std::vector<std::string> LogOf(const std::string& prefix) {
        // Entries are picked one by one and kept in log order, so two matches with something else
        // between them come out side by side. Tests use this to ignore unrelated messages.
        std::vector<std::string> out;
        for (const std::string& e : m_view.m_log)
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }
    // The event has an empty composition and only a commit string. sendEvent delivers it before
    // returning, so the bytes can be checked right after the call.
    void Commit(const QString& text) {
        QInputMethodEvent e(QString(), {});
        e.setCommitString(text);
        QApplication::sendEvent(Client(), &e);
    }

    // The view is declared before m_top, so it is destroyed after it. m_top deletes the window
    // that was given a pointer to the view, and that pointer must stay good until then.
    CLogView m_view;
    QWidget m_top;
    // Owned by m_top through the Qt parent, as is the line edit; neither is deleted here.
    CQtViewWindow* m_pWnd = nullptr;
    QLineEdit* m_pOther = nullptr;
};

TEST_F(QtWindowInput, KeysBecomeVirtualKeysAndTheCharactersTheyType) {
    // A log entry holds the virtual key, then for a typed character its byte. Left gives "down 37"
    // and no char. Shift+A logs the Shift key first (16), then 65, then 97, because QTest supplies
    // the text as a small "a" even with Shift held.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<std::string> log;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, {"down 37 1"}},
        {Qt::Key_PageDown, Qt::NoModifier, {"down 34 1"}},
        {Qt::Key_Delete, Qt::NoModifier, {"down 46 1"}},  // Delete types nothing
        {Qt::Key_A, Qt::NoModifier, {"down 65 1", "char 97"}},
        {Qt::Key_A, Qt::ShiftModifier, {"down 16 1", "down 65 1", "char 97"}},
        {Qt::Key_Return, Qt::NoModifier, {"down 13 1", "char 13"}},
        {Qt::Key_Enter, Qt::KeypadModifier, {"down 13 1", "char 13"}},
        {Qt::Key_Backspace, Qt::NoModifier, {"down 8 1", "char 8"}},
        {Qt::Key_Tab, Qt::NoModifier, {"down 9 1", "char 9"}},
        {Qt::Key_Escape, Qt::NoModifier, {"down 27 1", "char 27"}},
        {Qt::Key_B, Qt::ControlModifier, {"down 17 1", "down 66 1"}},  // Ctrl types nothing
        {Qt::Key_F6, Qt::NoModifier, {"down 117 1"}},
        {Qt::Key_Left, Qt::AltModifier, {}},  // the menu's keys, not the view's
        {Qt::Key_X, Qt::AltModifier, {}},
    };
    for (const Case& c : cases) {
        m_view.m_log.clear();
        // QTest presses and releases the modifiers around the key itself.
        QTest::keyClick(Client(), c.key, c.mods);
        // The whole log is compared, so an extra message, such as a focus change caused by Tab,
        // fails the case as well as a missing one.
        EXPECT_EQ(m_view.m_log, c.log) << QKeySequence(c.key).toString().toStdString();
        EXPECT_TRUE(Client()->hasFocus()) << "Tab must not move the focus";
    }
}

TEST_F(QtWindowInput, ShiftAndCtrlAreDownWhileTheKeyMessageIsHandled) {
    // The two flags hold what the view saw while it handled its latest key. Three clicks in a row,
    // with Shift, with Ctrl and with neither, show that a modifier is seen as down and also
    // forgotten after its release.
    QTest::keyClick(Client(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(m_view.m_bShiftDownAtKey);
    EXPECT_FALSE(m_view.m_bCtrlDownAtKey);
    QTest::keyClick(Client(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_FALSE(m_view.m_bShiftDownAtKey);
    EXPECT_TRUE(m_view.m_bCtrlDownAtKey);
    QTest::keyClick(Client(), Qt::Key_Home);
    EXPECT_FALSE(m_view.m_bCtrlDownAtKey);
    // GetKeyState returns a negative value while a key is down, so zero or more means up.
    EXPECT_GE(GetKeyState(VK_HOME), 0);  // up again after the release
}

// Typed and committed text reaches the view as bytes of the encoding its
// contexts are prepared with, a pair's lead byte first.
TEST_F(QtWindowInput, CommittedTextArrivesAsBytesOfTheDocumentEncoding) {
    // Worked example: in Big5 the two characters become A4 A4 and A4 E5, four bytes in reading
    // order. Under ENC_LATIN1 the euro sign becomes the single byte 80, and a character without a
    // code becomes one question mark.
    struct Case {
        int nEncoding;
        QString text;
        std::string bytes;
    } cases[] = {
        {ENC_BIG5, QString::fromUtf8("中文"), "\xA4\xA4\xA4\xE5"},
        {ENC_GB, QString::fromUtf8("中文"), "\xD6\xD0\xCE\xC4"},
        {ENC_SJIS, QString::fromUtf8("日本語です"), "\x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x82\xB7"},
        {ENC_KSC, QString::fromUtf8("한글"), "\xC7\xD1\xB1\xDB"},
        {ENC_LATIN1, QString::fromUtf8("né€"), "n\xE9\x80"},
        {ENC_LATIN1, QString::fromUtf8("中"), "?"},  // not in the encoding
        {ENC_BIG5, QString::fromUtf8("a\tb\nc"), "a\tb\rc"},  // Tab and Enter as typed
    };
    for (const Case& c : cases) {
        m_view.m_log.clear();
        // One view and one window serve all the cases, so a changed encoding has to take effect at
        // the next commit without making the window anew.
        m_view.m_nEncoding = c.nEncoding;
        Commit(c.text);
        EXPECT_EQ(Hex(m_view.TypedBytes()), Hex(c.bytes)) << c.text.toStdString();
    }
    // A key's own text goes the same way.
    m_view.m_log.clear();
    m_view.m_nEncoding = ENC_SJIS;
    // Key code 0 names no key, so the bytes can come only from the event's text.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("あ"));
    QApplication::sendEvent(Client(), &press);
    EXPECT_EQ(Hex(m_view.TypedBytes()), Hex("\x82\xA0"));
}

TEST_F(QtWindowInput, TheCompositionShowsAtTheCaretUntilItIsCommitted) {
    // The caret is hidden when made and stays so here. That matters below: a visible caret of 2 x
    // 16 is 32 pixels, enough by itself to pass the count of 20.
    m_pWnd->CreateCaret(2, 16);
    m_pWnd->SetCaretPos(40, 20);
    QInputMethodEvent composing(QString::fromUtf8("にほん"), {});
    QApplication::sendEvent(Client(), &composing);
    EXPECT_TRUE(m_view.TypedBytes().empty());
    // The grab shows the widget with what is drawn over it, while GetImage holds only the view's
    // own painting. The loop compares them in the caret's rows, 20 to 35, and 40 columns from its
    // x.
    QImage shown = Client()->grab().toImage();
    int changed = 0;
    for (int y = 20; y < 36; ++y)
        for (int x = 40; x < 80; ++x)
            changed += Rgb(shown, x, y) != Rgb(m_pWnd->GetImage(), x, y);
    EXPECT_GT(changed, 20) << "the composition is drawn over the image";
    // The input method gave no cursor: it stands at the composition's end.
    const int cxComposition =
        QFontMetrics(ScreenDefaultFont()->GetQFont()).horizontalAdvance(QString::fromUtf8("にほん"));
    // Input methods place their candidate list by this rectangle, so it has to move on with the
    // composition and not stay at the caret's x of 40.
    EXPECT_EQ(Client()->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft(),
              QPoint(40 + cxComposition, 20));
    m_view.m_nEncoding = ENC_SJIS;
    Commit(QString::fromUtf8("日本"));
    EXPECT_EQ(Hex(m_view.TypedBytes()), Hex("\x93\xFA\x96\x7B"));
}

TEST_F(QtWindowInput, TheMouseIsCapturedFromPressToReleaseEvenOutsideTheWindow) {
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    EXPECT_EQ(CWnd::GetCapture(), &m_view);
    // Built by hand because the point lies outside the client on both axes. The logged flags are
    // 5: left button 1 plus Shift 4. The release logs 0, as its button is no longer down.
    QMouseEvent move(QEvent::MouseMove, QPointF(-5, 300), Client()->mapToGlobal(QPointF(-5, 300)),
                     Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(Client(), &move);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    std::vector<std::string> want = {"lbutton down 1 10 12", "move 5 -5 300 captured", "up 0 20 12"};
    std::vector<std::string> got;
    for (const std::string& e : m_view.m_log)
        if (e.rfind("lbutton", 0) == 0 || e.rfind("move", 0) == 0 || e.rfind("up", 0) == 0)
            got.push_back(e);
    EXPECT_EQ(got, want);

    // The second press of a double-click comes as one (whose default is a
    // press, as this view keeps it); other buttons do nothing.
    m_view.m_log.clear();
    // The last argument is the set of buttons held after the event, so a press includes its own
    // button and a release does not.
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(10, 12), Client()->mapToGlobal(QPointF(10, 12)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(Client(), &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(LogOf("lbutton").size(), 2u);
    EXPECT_EQ(LogOf("up").size(), 2u);
}

// The vertical turn reaches the view as it comes, parts of a notch too (the
// view adds them up); a sideways notch takes three horizontal line steps.
TEST_F(QtWindowInput, TheWheelTurnGoesToTheViewAndSidewaysNotchesScrollThreeSteps) {
    // The turn is given as an angle, 120 to a notch, with the pixel delta left empty.
    auto wheel = [&](QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent e(QPointF(10, 12), Client()->mapToGlobal(QPointF(10, 12)), QPoint(), delta,
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Client(), &e);
    };
    wheel(QPoint(0, -120));
    wheel(QPoint(0, 15), Qt::ControlModifier);
    // The second number is the key flags, 8 for Ctrl. The turn of 15 arrives unrounded, and the
    // window makes no vertical scroll messages of its own.
    EXPECT_EQ(LogOf("wheel"), (std::vector<std::string>{"wheel -120 0 10 12", "wheel 15 8 10 12"}));
    EXPECT_TRUE(LogOf("vscroll").empty());

    wheel(QPoint(-120, 0));
    // Three steps right (code 1) are followed by one end-of-scroll (code 8).
    EXPECT_EQ(LogOf("hscroll"), (std::vector<std::string>{"hscroll 1 0", "hscroll 1 0", "hscroll 1 0",
                                                           "hscroll 8 0"}));
    m_view.m_log.clear();
    wheel(QPoint(60, 0));  // half a notch: nothing yet
    EXPECT_TRUE(LogOf("hscroll").empty());
    // The first 60 was kept, so this makes 120, a full notch: three steps left with code 0 and the
    // end message, four entries.
    wheel(QPoint(60, 0));
    EXPECT_EQ(LogOf("hscroll").size(), 4u);
    EXPECT_EQ(LogOf("hscroll").front(), "hscroll 0 0");
}

TEST_F(QtWindowInput, ScrollBarActionsBecomeScrollCodesAndTheBarShowsWhatTheViewSets) {
    m_view.SetScrollRange(SB_VERT, 0, 50);
    m_view.SetScrollPos(SB_VERT, 10);
    QScrollBar* bar = m_pWnd->GetScrollBarWidget(SB_VERT);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 10);

    struct Case {
        QAbstractSlider::SliderAction action;
        UINT code;
    } cases[] = {{QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
                 {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
                 {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
                 {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
                 {QAbstractSlider::SliderToMinimum, SB_TOP},
                 {QAbstractSlider::SliderToMaximum, SB_BOTTOM}};
    for (const Case& c : cases) {
        m_view.m_log.clear();
        bar->triggerAction(c.action);
        ASSERT_FALSE(m_view.m_log.empty());
        // Ten characters cover "vscroll ", a one-digit code and the space after it, so the
        // position that follows is not compared.
        EXPECT_EQ(m_view.m_log.front().substr(0, 10), "vscroll " + std::to_string(c.code) + " ");
        // The view moved nothing, so neither did the bar.
        EXPECT_EQ(bar->value(), 10);
        EXPECT_EQ(m_view.GetScrollPos(SB_VERT), 10);
    }
    // With m_nScrollTo set the view does scroll during the message. The bar must end at the view's
    // 17, not where Qt's own step would put it; value and slider position are checked separately
    // because Qt can let them differ.
    m_view.m_nScrollTo = 17;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 17);
    EXPECT_EQ(bar->sliderPosition(), 17);
}

TEST_F(QtWindowInput, DraggingTheThumbTracksAndMovesOnlyWhenItIsLetGo) {
    m_view.SetScrollRange(SB_HORZ, 0, 200);
    QScrollBar* bar = m_pWnd->GetScrollBarWidget(SB_HORZ);
    // With the slider held down, each new position counts as a drag. The messages carry code 5
    // (tracking) and the thumb's place, while the view's position stays 0.
    bar->setSliderDown(true);
    bar->setSliderPosition(80);
    bar->setSliderPosition(120);
    EXPECT_EQ(LogOf("hscroll"), (std::vector<std::string>{"hscroll 5 80", "hscroll 5 120"}));
    EXPECT_EQ(m_view.GetScrollPos(SB_HORZ), 0);
    m_view.m_log.clear();
    // Set before the release, since the view scrolls while it handles the code 4 message that the
    // release sends.
    m_view.m_nScrollTo = 120;
    bar->setSliderDown(false);
    EXPECT_EQ(LogOf("hscroll"), (std::vector<std::string>{"hscroll 4 120"}));
    EXPECT_EQ(bar->value(), 120);
    EXPECT_EQ(m_view.GetScrollPos(SB_HORZ), 120);
}

TEST_F(QtWindowInput, AnEmptyRangeHidesABarAndARangeBringsItBack) {
    QScrollBar* bar = m_pWnd->GetScrollBarWidget(SB_VERT);
    m_view.SetScrollRange(SB_VERT, 0, 30);
    m_view.SetScrollPos(SB_VERT, 40);  // clamped
    EXPECT_EQ(m_view.GetScrollPos(SB_VERT), 30);
    // Equal ends make the range empty: the bar goes and the position falls from 30 to 0.
    m_view.SetScrollRange(SB_VERT, 0, 0);
    // isVisibleTo asks whether the bar itself is hidden inside the window, whatever the state of
    // the windows around it.
    EXPECT_FALSE(bar->isVisibleTo(m_pWnd));
    EXPECT_EQ(m_view.GetScrollPos(SB_VERT), 0);
    m_view.SetScrollRange(SB_VERT, 0, 5);
    EXPECT_TRUE(bar->isVisibleTo(m_pWnd));
    m_view.ShowScrollBar(SB_BOTH, FALSE);
    m_view.SetScrollRange(SB_VERT, 0, 9);
    EXPECT_FALSE(bar->isVisibleTo(m_pWnd));  // hidden on purpose stays hidden
}

TEST_F(QtWindowInput, TheCaretShowsInvertedOnceEveryHideIsMatchedAndBlinks) {
    m_pWnd->CreateCaret(2, 16);
    m_pWnd->SetCaretPos(30, 10);
    EXPECT_FALSE(m_pWnd->IsCaretVisible());  // hidden when made
    // Hides are counted. The caret starts with one, which this show cancels; two hides and one
    // show then leave one outstanding, so it takes another show to bring it back.
    m_pWnd->ShowCaret();
    EXPECT_TRUE(m_pWnd->IsCaretVisible());
    m_pWnd->HideCaret();
    m_pWnd->HideCaret();
    m_pWnd->ShowCaret();
    EXPECT_FALSE(m_pWnd->IsCaretVisible());
    m_pWnd->ShowCaret();
    ASSERT_TRUE(m_pWnd->IsCaretVisible());
    EXPECT_EQ(m_pWnd->GetCaretRect(), QRect(30, 10, 2, 16));

    QImage shown = Client()->grab().toImage();
    const QImage& image = m_pWnd->GetImage();
    // The caret covers columns 30 and 31, so 31 is its last inverted pixel and 32 the first
    // untouched one. The window's image never contains the caret, which makes it the reference for
    // both.
    EXPECT_EQ(Rgb(shown, 31, 17), Rgb(image, 31, 17) ^ 0xFFFFFFu);
    EXPECT_EQ(Rgb(shown, 32, 17), Rgb(image, 32, 17));
    // A flash time of zero or less means that the system's cursor does not blink, so there is no
    // off phase to wait for.
    if (QApplication::cursorFlashTime() > 0) {
        // Within a blink period the caret goes off and comes back.
        bool off = false;
        // Polls every 50 ms for up to about two seconds and stops at the first grab without the
        // caret.
        for (int i = 0; i < 40 && !off; ++i) {
            QTest::qWait(50);
            off = Rgb(Client()->grab().toImage(), 31, 17) == Rgb(image, 31, 17);
        }
        EXPECT_TRUE(off);
    }
    m_pWnd->DestroyCaret();
    EXPECT_FALSE(m_pWnd->IsCaretVisible());
    EXPECT_EQ(Rgb(Client()->grab().toImage(), 31, 17), Rgb(image, 31, 17));
}

TEST_F(QtWindowInput, TheViewHearsOfTheFocusComingAndGoing) {
    m_pOther->setFocus();
    QApplication::processEvents();
    Client()->setFocus();
    QApplication::processEvents();
    // The constructor cleared the entries of the first focusing, so exactly these two remain, in
    // this order.
    EXPECT_EQ(m_view.m_log, (std::vector<std::string>{"killfocus", "setfocus"}));
}

}  // namespace
