// Painting: every line in the window drawn at its cells with its end-of-line
// cell, the selection inverted once, nothing without text.
#include <gtest/gtest.h>

#include <string>

#include "view_fixture.h"

namespace {
TEST(OnDraw, DrawsEachByteInItsCell) {
    CViewHarness h;
    h.Load("ab\tc\nd");
    h.Paint();
    EXPECT_EQ(h.GlyphAt(0, 0), 'a');
    EXPECT_EQ(h.GlyphAt(10, 0), 'b');
    EXPECT_EQ(h.GlyphAt(80, 0), 'c');  // the tab advances to 80
    EXPECT_EQ(h.GlyphAt(0, 16), 'd');
    EXPECT_EQ(h.GlyphAt(20, 0), -1);  // the tab's cell is not drawn
}

// A line that ends with LF or at the end of the text shows one space cell
// after its last byte; a line ended by a soft break does not.
TEST(OnDraw, LinesEndedByLFOrTheEndShowAnEndOfLineCell) {
    CViewHarness h;
    h.SetRawText("ab\rcd\nef");
    h.m_view.InvalidateRect(nullptr, TRUE);
    h.Paint();
    const CPixelImage& img = h.Wnd().GetImage();
    EXPECT_EQ(img.At(22, 0), HEADLESS_WINDOW_BACKGROUND);  // after "ab", ended by CR
    EXPECT_EQ(img.At(22, 16), HEADLESS_TEXT_BACKGROUND);   // after "cd", ended by LF
    EXPECT_EQ(img.At(22, 32), HEADLESS_TEXT_BACKGROUND);   // after "ef", the end
    EXPECT_EQ(img.At(26, 32), HEADLESS_WINDOW_BACKGROUND);
}

// The cell is highlighted when the selection holds that LF, and a full
// repaint shows the selection inverted exactly once, like the toggles did.
TEST(OnDraw, PaintsTheSelectionInvertedOnce) {
    CViewHarness h;
    h.Load("ab\ncd\nef");
    h.Select(1, 4);
    h.Paint();
    CPixelImage toggled = h.Wnd().GetImage();
    EXPECT_EQ(toggled.At(22, 0), InvertPixel(HEADLESS_TEXT_BACKGROUND));  // the LF's cell
    EXPECT_EQ(toggled.At(5, 0), HEADLESS_TEXT_BACKGROUND);                // 'a' is not selected
    EXPECT_EQ(toggled.At(5, 16), InvertPixel(HEADLESS_TEXT_BACKGROUND));  // 'c' is
    EXPECT_EQ(toggled.At(15, 16), HEADLESS_TEXT_BACKGROUND);              // 'd' is not
    h.m_view.InvalidateRect(nullptr, TRUE);
    h.Paint();
    EXPECT_EQ(h.Wnd().GetImage(), toggled);
    EXPECT_EQ(h.Wnd().PaintFresh(), toggled);
}

TEST(OnDraw, WithoutTextNothingIsDrawn) {
    CViewHarness h;
    h.m_view.InvalidateRect(nullptr, TRUE);
    h.Paint();
    EXPECT_EQ(h.Wnd().GetImage(), CPixelImage(200, 160, HEADLESS_WINDOW_BACKGROUND));
    h.SetRawText("");  // a block holding no text
    h.m_view.InvalidateRect(nullptr, TRUE);
    h.Paint();
    // An empty text still has its one line with its end-of-line cell.
    EXPECT_EQ(h.Wnd().GetImage().At(2, 0), HEADLESS_TEXT_BACKGROUND);
}

// Only the lines in the window are drawn, from the top line on.
TEST(OnDraw, DrawsTheLinesOfTheWindowFromTheTopLine) {
    ViewOptions o;
    o.cy = 3 * 16 + 4;  // three lines and part of a fourth
    CViewHarness h(o);
    std::string text;
    for (char c = 'a'; c <= 'p'; ++c)
        text += std::string(1, c) + "\n";
    h.Load(text);
    h.Wnd().VScroll(SB_THUMBPOSITION, 5);
    h.m_view.InvalidateRect(nullptr, TRUE);
    h.Paint();
    EXPECT_EQ(h.GlyphAt(0, 0), 'f');
    EXPECT_EQ(h.GlyphAt(0, 32), 'h');
    // The partly visible line is drawn too.
    EXPECT_EQ(h.Wnd().GetImage().At(5, 48), HEADLESS_TEXT_BACKGROUND);
}
}  // namespace
