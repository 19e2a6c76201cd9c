// The caret: its placement and visibility, the point-to-position walk, the
// highlight toggle, ending a selection, and the caret's life with the focus.
#include <gtest/gtest.h>

#include <string>

#include "view_fixture.h"

namespace {
class CaretTest : public ::testing::Test {
protected:
    CaretTest() : h(Options()) {}
    static ViewOptions Options() {
        ViewOptions o;
        o.cx = 200;
        o.cy = 5 * 16;
        return o;
    }
    // The caret after a click at (x, y).
    DWORD ClickAt(int x, int y) {
        h.m_view.SetCaretFromPoint(SHORT(x), SHORT(y));
        return h.m_doc.m_dwCaret;
    }
    CViewHarness h;
};

TEST_F(CaretTest, APointSelectsTheNearestBoundaryOfItsLine) {
    h.m_view.m_nTabStop = 4;  // 40 pixels
    h.m_view.UpdateTabWidth();
    h.m_doc.m_nEncoding = ENC_BIG5;
    // Line 0: a, TAB (10..40), b. Line 1: c, a pair (10..30), d, then a
    // soft break and line 2: e f. Line 3: g (the last line).
    h.Load("a\tb\nc\xB0\xA1" "d");
    std::string text = h.Text() + "\r";
    h.SetRawText(text + "ef\ng");
    struct Case {
        int x, y;
        DWORD caret, line;
        const char* name;
    };
    const Case cases[] = {
        {24, 0, 1, 0, "left half of the tab's cell: before the tab"},
        {25, 0, 1, 0, "the middle of the cell: the earlier boundary"},
        {26, 0, 2, 0, "right half: after the tab"},
        {-50, 0, 0, 0, "left of the text: the line start"},
        {500, 0, 3, 0, "far right of a line ending in LF: before the LF"},
        {19, 16, 5, 1, "left half of a pair: before it"},
        {21, 16, 7, 1, "right half: after it, never inside"},
        {500, 16, 7, 1, "far right of a soft-broken line: before its last character"},
        {500, 32, 11, 2, "a line ended by LF"},
        {500, 48, 13, 3, "the last line: the end of the text"},
        {5, 500, 12, 3, "below the last line: the last line"},
    };
    for (const Case& c : cases) {
        h.MoveCaretTo(0);
        EXPECT_EQ(ClickAt(c.x, c.y), c.caret) << c.name;
        EXPECT_EQ(h.m_doc.m_dwCaretLine, c.line) << c.name;
        EXPECT_TRUE(h.CaretMatches()) << c.name;
    }
}

// A point just above the window targets the line above the top line.
TEST_F(CaretTest, APointAboveTheWindowScrollsUpOneLine) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line\n";
    h.Load(text);
    h.Wnd().VScroll(SB_THUMBPOSITION, 6);
    h.MoveCaretTo(5 * 8);  // line 8, in the window
    ASSERT_EQ(h.TopLine(), 6u);
    ClickAt(0, -1);
    EXPECT_EQ(h.m_doc.m_dwCaretLine, 5u);
    EXPECT_EQ(h.TopLine(), 5u);
    ClickAt(0, -17);  // row -2
    EXPECT_EQ(h.m_doc.m_dwCaretLine, 3u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());
}

TEST_F(CaretTest, WithoutTextTheCaretStandsAtTheOrigin) {
    EXPECT_EQ(h.m_doc.m_hText, nullptr);
    ClickAt(80, 40);
    EXPECT_EQ(h.m_doc.m_dwCaret, 0u);
    EXPECT_TRUE(h.Wnd().GetCaret().IsVisible());
    EXPECT_EQ(h.Wnd().GetCaret().m_x, 0);
    EXPECT_EQ(h.Wnd().GetCaret().m_y, 0);
    h.m_view.InvertRange(0, 5);  // nothing to highlight
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

// A non-empty selection hides the caret; an active but empty one shows it.
TEST_F(CaretTest, TheCaretHidesWhileANonEmptySelectionExists) {
    h.Load("abcdef\nghi");
    h.Select(1, 4);
    h.Paint();
    EXPECT_FALSE(h.Wnd().GetCaret().IsVisible());
    EXPECT_TRUE(h.CaretMatches());
    DWORD old = h.m_doc.m_dwCaret;
    h.m_doc.m_dwCaret = 1;
    h.m_view.InvertRange(old, 1);
    h.m_view.PlaceCaret();
    EXPECT_TRUE(h.m_view.m_bSelection);
    EXPECT_TRUE(h.Wnd().GetCaret().IsVisible());
    EXPECT_TRUE(h.CaretMatches());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    // Shows and hides stay balanced.
    const CCaretState& c = h.Wnd().GetCaret();
    EXPECT_EQ(c.m_nHideLevel, 0);
}

// The highlight is toggled for the bytes between two offsets only, so
// toggling twice restores the pixels; ending the selection removes the
// highlight and keeps the anchor.
TEST_F(CaretTest, InvertRangeTogglesOnlyTheBytesBetween) {
    h.Load("abcdef\nghijkl\nmnop");
    h.Paint();
    CPixelImage before = h.Wnd().GetImage();
    h.m_view.m_bSelection = TRUE;
    h.m_view.m_dwAnchor = h.m_doc.m_dwCaret;
    h.m_view.InvertRange(9, 2);
    CPixelImage once = h.Wnd().GetImage();
    EXPECT_NE(once, before);
    // Row 0 of line 0 is inverted from x 20 (byte 2) to the end-of-line
    // cell (x 65), row 0 of line 1 from 0 to x 20 (byte 9).
    EXPECT_EQ(once.At(19, 0), before.At(19, 0));
    EXPECT_EQ(once.At(20, 0), InvertPixel(before.At(20, 0)));
    EXPECT_EQ(once.At(64, 0), InvertPixel(before.At(64, 0)));
    EXPECT_EQ(once.At(65, 0), before.At(65, 0));
    EXPECT_EQ(once.At(19, 16), InvertPixel(before.At(19, 16)));
    EXPECT_EQ(once.At(20, 16), before.At(20, 16));
    h.m_view.InvertRange(2, 9);
    EXPECT_EQ(h.Wnd().GetImage(), before);

    h.Select(2, 9);
    h.m_view.ClearSelection();
    EXPECT_FALSE(h.m_view.m_bSelection);
    EXPECT_EQ(h.m_view.m_dwAnchor, 2u);
    EXPECT_EQ(h.Wnd().GetImage(), before);
}

// Only lines in the window change colour.
TEST_F(CaretTest, InvertRangeLeavesLinesOutsideTheWindowToThePaint) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "abc\n";
    h.Load(text);
    h.Wnd().VScroll(SB_THUMBPOSITION, 3);
    h.Paint();
    h.MoveCaretTo(4 * 4);
    h.Select(0, 4 * 15);  // lines 0 to 14; the window shows 3 to 8
    h.Wnd().VScroll(SB_THUMBPOSITION, 0);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    h.Wnd().VScroll(SB_THUMBPOSITION, 12);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

TEST_F(CaretTest, FocusMakesAndDestroysTheCaretAndLeavesTheSelection) {
    h.Load("abcdef");
    h.Select(1, 3);
    h.Paint();
    CPixelImage highlighted = h.Wnd().GetImage();
    h.Wnd().KillFocus();
    EXPECT_FALSE(h.Wnd().GetCaret().m_bCreated);
    EXPECT_FALSE(h.m_view.m_bHasFocus);
    EXPECT_FALSE(h.m_view.m_bCaretShown);
    EXPECT_TRUE(h.m_view.m_bSelection);
    EXPECT_FALSE(h.Wnd().HasInvalid());
    EXPECT_EQ(h.Wnd().GetImage(), highlighted);
    // Placing needs the focus.
    h.m_view.PlaceCaret();
    EXPECT_FALSE(h.Wnd().GetCaret().m_bCreated);

    h.Wnd().SetFocus();
    EXPECT_TRUE(h.Wnd().GetCaret().m_bCreated);
    EXPECT_EQ(h.Wnd().GetCaret().m_nWidth, 2);
    EXPECT_EQ(h.Wnd().GetCaret().m_nHeight, 16);
    EXPECT_FALSE(h.Wnd().GetCaret().IsVisible());  // hidden by the selection
    h.m_view.ClearSelection();
    h.m_view.PlaceCaret();
    EXPECT_TRUE(h.Wnd().GetCaret().IsVisible());
    EXPECT_EQ(h.Wnd().GetCaret().m_x, 30);
    EXPECT_TRUE(h.CaretMatches());
}

TEST_F(CaretTest, LineHeightCountsTheExternalLeading) {
    CFakeFontMetrics font;
    font.m_nAscent = 11;
    font.m_nDescent = 3;
    font.m_nExternalLeading = 2;
    h.Wnd().m_defaultFont = font;
    EXPECT_EQ(h.m_view.GetLineHeight(), 16);
    font.m_nExternalLeading = 5;
    h.Wnd().m_defaultFont = font;
    EXPECT_EQ(h.m_view.GetLineHeight(), 19);
}
}  // namespace
