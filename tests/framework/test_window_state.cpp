// What the headless window keeps for the view beyond the window model (whose
// suite is window_model_suite.h): mouse capture and the key state of the
// current message.
#include <gtest/gtest.h>

#include <vector>

#include "framework/headless/headless_platform.h"
#include "framework/headless/headless_window.h"
#include "framework/window/key_state.h"
#include "framework_test_views.h"

namespace {

// Drives headless windows with mouse and key messages and checks what their views see. Capture is
// shared by all windows, so its test moves it between two views and reads it back through both the
// view and window side. The key test records the key state from inside the handlers, then checks
// that it is gone once the messages are done.
class WindowState : public ::testing::Test {
protected:
    struct ScrollingView : CDrawingView {
        BOOL PreCreateWindow(CREATESTRUCT& cs) override {
            cs.style |= WS_HSCROLL | WS_VSCROLL;
            return CView::PreCreateWindow(cs);
        }
    };
    WindowState() : m_wnd(&m_view, 100, 80) {}
    // Members are built in this order and destroyed in reverse, so the window is gone before its
    // view, and the platform outlasts both.
    CHeadlessPlatform m_platform;
    ScrollingView m_view;
    CHeadlessWindow m_wnd;
};

TEST_F(WindowState, OneWindowHoldsTheCaptureAndGetsTheMouseMessages) {
    struct MouseView : CDrawingView {
        void OnMouseMove(UINT, CPoint pt) override { m_moves.push_back(pt); }
        std::vector<CPoint> m_moves;
    };
    MouseView a, b;
    CHeadlessWindow wa(&a, 50, 50), wb(&b, 50, 50);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // SetCapture returns the previous holder, null here since nobody had it.
    EXPECT_EQ(a.SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), &a);
    EXPECT_TRUE(wa.HasCapture());

    // The point reaches a unchanged, though -20 and 70 both lie outside its 50 x 50 client area.
    wb.MouseMove(-20, 70);  // the pointer is over b, outside a: a gets it
    ASSERT_EQ(a.m_moves.size(), 1u);
    EXPECT_EQ(a.m_moves[0], CPoint(-20, 70));
    EXPECT_TRUE(b.m_moves.empty());

    EXPECT_EQ(b.SetCapture(), &a);  // taking it from a releases a's
    EXPECT_FALSE(wa.HasCapture());
    CWnd::ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(wb.HasCapture());
    wb.MouseMove(1, 2);
    // A count of one also shows that b got nothing while a held the capture.
    EXPECT_EQ(b.m_moves.size(), 1u);

    {
        // Declared before its window, so at the closing brace the window goes first, while the
        // view still exists.
        MouseView c;
        CHeadlessWindow wc(&c, 10, 10);
        c.SetCapture();
    }
    EXPECT_EQ(CWnd::GetCapture(), nullptr);  // a destroyed window holds nothing
}

TEST_F(WindowState, KeyStateIsThatOfTheMessageBeingHandled) {
    struct KeyView : CDrawingView {
        void OnKeyDown(UINT nChar, UINT nRepCnt, UINT) override {
            // GetKeyState sets the high bit of a SHORT for a key that is down, so "< 0" and "&
            // 0x8000" ask the same thing. The values follow the field order of Seen.
            m_seen.push_back({nChar, nRepCnt, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                              (GetKeyState(static_cast<int>(nChar)) & 0x8000) != 0});
        }
        void OnLButtonDown(UINT, CPoint) override {
            m_seen.push_back({0, 0, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, false});
        }
        struct Seen {
            UINT key, repeat;
            bool shift, ctrl, selfDown;
        };
        std::vector<Seen> m_seen;
    };
    KeyView view;
    CHeadlessWindow wnd(&view, 50, 50);
    wnd.KeyDown(VK_RIGHT, 1, true, false);
    wnd.KeyDown(VK_HOME, 3, false, true);
    // No key is pressed here: the handler must see Shift down purely from the MK_SHIFT flag of the
    // mouse message.
    wnd.LButtonDown(1, 1, MK_LBUTTON | MK_SHIFT);
    ASSERT_EQ(view.m_seen.size(), 3u);
    EXPECT_TRUE(view.m_seen[0].shift);
    EXPECT_FALSE(view.m_seen[0].ctrl);
    EXPECT_TRUE(view.m_seen[0].selfDown);
    EXPECT_FALSE(view.m_seen[1].shift);
    EXPECT_TRUE(view.m_seen[1].ctrl);
    EXPECT_EQ(view.m_seen[1].repeat, 3u);
    EXPECT_TRUE(view.m_seen[2].shift);
    // After each message the keys are as they were.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState(VK_HOME), 0);
}

}  // namespace
