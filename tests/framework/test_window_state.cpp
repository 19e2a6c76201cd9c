// What the headless window keeps for the view: scroll bars with the window
// system's clamping, the caret and its hide count, mouse capture and the key
// state of the current message.
#include <gtest/gtest.h>

#include <vector>

#include "framework/headless/headless_platform.h"
#include "framework/headless/headless_window.h"
#include "framework/key_state.h"
#include "framework_test_views.h"

namespace {

class WindowState : public ::testing::Test {
protected:
    struct ScrollingView : CDrawingView {
        BOOL PreCreateWindow(CREATESTRUCT& cs) override {
            cs.style |= WS_HSCROLL | WS_VSCROLL;
            return CView::PreCreateWindow(cs);
        }
    };
    WindowState() : m_wnd(&m_view, 100, 80) {}
    CHeadlessPlatform m_platform;
    ScrollingView m_view;
    CHeadlessWindow m_wnd;
};

struct BarStep {
    enum Kind { Range, Pos } kind;
    int a, b;  // range: min, max; pos: position
    int wantMin, wantMax, wantPos;
    int wantReturn;  // SetScrollPos: the previous position
};

TEST_F(WindowState, ScrollBarsClampThePositionIntoTheRangeWhicheverIsSet) {
    const BarStep steps[] = {
        {BarStep::Pos, 40, 0, 0, 100, 40, 0},         // the default range is 0..100
        {BarStep::Range, 0, 10, 0, 10, 10, 0},        // a smaller range pulls the position in
        {BarStep::Pos, -3, 0, 0, 10, 0, 10},          // below the range
        {BarStep::Pos, 11, 0, 0, 10, 10, 0},          // above it
        {BarStep::Range, 5, 20, 5, 20, 10, 0},
        {BarStep::Range, 12, 30, 12, 30, 12, 0},      // raised minimum
        {BarStep::Range, 0, 1, 0, 1, 1, 0},
        {BarStep::Pos, 1, 0, 0, 1, 1, 1},
    };
    for (int bar : {SB_HORZ, SB_VERT}) {
        m_view.SetScrollRange(bar, 0, 100);
        m_view.SetScrollPos(bar, 0);
        int n = 0;
        for (const BarStep& s : steps) {
            ++n;
            if (s.kind == BarStep::Range) {
                m_view.SetScrollRange(bar, s.a, s.b, TRUE);
            } else {
                EXPECT_EQ(m_view.SetScrollPos(bar, s.a, TRUE), s.wantReturn) << "step " << n;
            }
            int nMin = -1, nMax = -1;
            m_view.GetScrollRange(bar, &nMin, &nMax);
            EXPECT_EQ(nMin, s.wantMin) << "step " << n;
            EXPECT_EQ(nMax, s.wantMax) << "step " << n;
            EXPECT_EQ(m_view.GetScrollPos(bar), s.wantPos) << "step " << n;
        }
    }
    // Setting one bar leaves the other.
    m_view.SetScrollRange(SB_VERT, 0, 50);
    m_view.SetScrollPos(SB_VERT, 33);
    EXPECT_EQ(m_view.GetScrollPos(SB_HORZ), 1);
    EXPECT_EQ(m_wnd.GetScrollBar(SB_VERT).m_nPos, 33);
}

TEST_F(WindowState, AnEmptyRangeHidesABarAndARangeBringsItBack) {
    EXPECT_TRUE(m_wnd.GetScrollBar(SB_VERT).m_bShown);  // WS_VSCROLL
    m_view.SetScrollRange(SB_VERT, 0, 0);
    EXPECT_FALSE(m_wnd.GetScrollBar(SB_VERT).m_bShown);
    m_view.SetScrollRange(SB_VERT, 0, 1);
    EXPECT_TRUE(m_wnd.GetScrollBar(SB_VERT).m_bShown);
    m_view.ShowScrollBar(SB_BOTH, FALSE);
    EXPECT_FALSE(m_wnd.GetScrollBar(SB_HORZ).m_bShown);
    EXPECT_FALSE(m_wnd.GetScrollBar(SB_VERT).m_bShown);
    m_view.ShowScrollBar(SB_VERT);
    EXPECT_TRUE(m_wnd.GetScrollBar(SB_VERT).m_bShown);
    EXPECT_FALSE(m_wnd.GetScrollBar(SB_HORZ).m_bShown);
}

TEST_F(WindowState, TheCaretIsHiddenWhenCreatedAndShowsWhenEveryHideIsMatched) {
    m_view.ShowCaret();  // no caret yet: nothing
    EXPECT_FALSE(m_wnd.GetCaret().IsVisible());
    m_view.CreateCaret(2, 16);
    EXPECT_TRUE(m_wnd.GetCaret().m_bCreated);
    EXPECT_FALSE(m_wnd.GetCaret().IsVisible());
    m_view.SetCaretPos(CPoint(30, 16));
    m_view.ShowCaret();
    EXPECT_TRUE(m_wnd.GetCaret().IsVisible());
    m_view.ShowCaret();  // a second show does not bank up
    m_view.HideCaret();
    EXPECT_FALSE(m_wnd.GetCaret().IsVisible());
    m_view.HideCaret();
    m_view.ShowCaret();
    EXPECT_FALSE(m_wnd.GetCaret().IsVisible());
    m_view.ShowCaret();
    EXPECT_TRUE(m_wnd.GetCaret().IsVisible());
    EXPECT_EQ(m_wnd.GetCaret().m_x, 30);
    EXPECT_EQ(m_wnd.GetCaret().m_nHeight, 16);

    // Scrolling the pixels under the caret moves it with them.
    m_view.ScrollWindow(0, -16);
    EXPECT_EQ(m_wnd.GetCaret().m_y, 0);
    CRect band(0, 40, 100, 80);
    m_view.ScrollWindow(0, 16, &band, &band);  // not under the caret
    EXPECT_EQ(m_wnd.GetCaret().m_y, 0);

    m_view.DestroyCaret();
    EXPECT_FALSE(m_wnd.GetCaret().m_bCreated);
    EXPECT_FALSE(m_wnd.GetCaret().IsVisible());
    EXPECT_EQ(m_wnd.GetCaret().m_nCreates, 1);
    EXPECT_EQ(m_wnd.GetCaret().m_nDestroys, 1);
}

TEST_F(WindowState, OneWindowHoldsTheCaptureAndGetsTheMouseMessages) {
    struct MouseView : CDrawingView {
        void OnMouseMove(UINT, CPoint pt) override { m_moves.push_back(pt); }
        std::vector<CPoint> m_moves;
    };
    MouseView a, b;
    CHeadlessWindow wa(&a, 50, 50), wb(&b, 50, 50);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(a.SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), &a);
    EXPECT_TRUE(wa.HasCapture());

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
    EXPECT_EQ(b.m_moves.size(), 1u);

    {
        MouseView c;
        CHeadlessWindow wc(&c, 10, 10);
        c.SetCapture();
    }
    EXPECT_EQ(CWnd::GetCapture(), nullptr);  // a destroyed window holds nothing
}

TEST_F(WindowState, KeyStateIsThatOfTheMessageBeingHandled) {
    struct KeyView : CDrawingView {
        void OnKeyDown(UINT nChar, UINT nRepCnt, UINT) override {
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
