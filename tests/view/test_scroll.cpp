// Scroll bars: the vertical range and its scale, the two scroll bar handlers
// with their steps, clamps and pixel moves, the horizontal range following
// the widest line in the window, and scrolling the caret into view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/window/wheel.h"

#include "screen_oracle.h"
#include "tall_text.h"
#include "view_fixture.h"

namespace {
std::string Lines(int n, const std::string& line = "x") {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += '\n';
        s += line;
    }
    return s;
}

ViewOptions Window(int cx, int cy) {
    ViewOptions o;
    o.cx = cx;
    o.cy = cy;
    return o;
}

// 40000 display lines in a window of 30: two lines a scroll unit, the
// largest position 19985, a page step of 15 units.
TEST(VerticalScroll, LongDocumentsScrollInUnitsOfSeveralLines) {
    CViewHarness h(Window(200, 30 * 16));
    h.Load(Lines(40000));
    h.Paint();
    EXPECT_EQ(h.m_view.m_nVScrollScale, 2);
    EXPECT_EQ(h.m_view.m_nVScrollMax, 19985);
    int lo, hi;
    h.Wnd().GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 19985);

    h.Wnd().ClearRecords();
    h.Wnd().VScroll(SB_PAGEDOWN);
    EXPECT_EQ(h.Wnd().GetScrollPos(SB_VERT), 15);
    // 15 units of 32 pixels are the whole height: repainted, not moved.
    ASSERT_EQ(h.Wnd().m_invalidations.size(), 1u);
    EXPECT_TRUE(h.Wnd().m_invalidations[0].m_bWhole);
    EXPECT_TRUE(h.Wnd().m_scrolls.empty());
    EXPECT_EQ(h.TopLine(), 30u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());

    h.Wnd().ClearRecords();
    h.Wnd().VScroll(SB_LINEUP);
    ASSERT_EQ(h.Wnd().m_scrolls.size(), 1u);
    EXPECT_EQ(h.Wnd().m_scrolls[0].m_dy, 32);  // one unit of two 16-pixel lines
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());

    h.Wnd().VScroll(SB_BOTTOM);
    EXPECT_EQ(h.Wnd().GetScrollPos(SB_VERT), 19985);
    EXPECT_EQ(h.TopLine(), 39970u);  // the last line at the bottom of the window
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

// The oracle over a document beyond the 16-bit scroll range.
TEST(VerticalScroll, RandomStepsOverADocumentWithAScale) {
    CScreenOracle oracle(7);
    oracle.AddStandardSteps();
    CViewHarness h(Window(120, 10 * 16));
    h.Load(Lines(32780, "ab"));
    ASSERT_EQ(h.m_view.m_nVScrollScale, 2);
    h.Wnd().VScroll(SB_THUMBPOSITION, 8000);
    EXPECT_TRUE(oracle.Run(h, 150));
}

// A scale that changes gives every position another top line; the window is
// painted anew rather than moved.
TEST(VerticalScroll, AChangeOfScaleRepaintsTheWindow) {
    CViewHarness h(Window(120, 10 * 16));
    // 32767 + 10 + 1 lines: scale 2; one line less: scale 1.
    h.Load(Lines(32778, "ab"));
    ASSERT_EQ(h.m_view.m_nVScrollScale, 2);
    h.Wnd().VScroll(SB_THUMBPOSITION, 1);  // top line 2
    h.MoveCaretTo(3 * 5);                  // start of line 5, in the window
    h.Paint();
    ASSERT_EQ(h.TopLine(), 2u);
    h.m_doc.DeleteTo(h.m_doc.m_dwCaret - 1);  // removes one LF
    EXPECT_EQ(h.m_view.m_nVScrollScale, 1);
    EXPECT_EQ(h.TopLine(), 1u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

TEST(VerticalScroll, RequestsMoveByLinesPagesAndThumbAndStayInRange) {
    CViewHarness h(Window(200, 10 * 16 + 8));  // 10 full lines, one partly
    h.Load(Lines(50));
    EXPECT_EQ(h.m_view.m_nVScrollScale, 1);
    EXPECT_EQ(h.m_view.m_nVScrollMax, 40);  // the last line at the bottom
    struct Step {
        UINT code;
        UINT pos;
        int expected;
    };
    const Step steps[] = {
        {SB_LINEDOWN, 0, 1},        {SB_PAGEDOWN, 0, 11}, {SB_THUMBTRACK, 30, 11},
        {SB_THUMBPOSITION, 30, 30}, {SB_PAGEDOWN, 0, 40}, {SB_PAGEDOWN, 0, 40},
        {SB_LINEDOWN, 0, 40},       {SB_TOP, 0, 0},       {SB_LINEUP, 0, 0},
        {SB_BOTTOM, 0, 40},         {SB_ENDSCROLL, 0, 40}, {SB_THUMBPOSITION, 500, 40},
    };
    for (const Step& s : steps) {
        h.Wnd().VScroll(s.code, s.pos);
        EXPECT_EQ(h.Wnd().GetScrollPos(SB_VERT), s.expected) << "code " << s.code;
        EXPECT_TRUE(h.ScreenMatchesFreshPaint()) << "code " << s.code;
    }
    // A request that changes nothing does nothing, not even to the caret.
    h.Wnd().ClearRecords();
    int setPos = h.Wnd().GetCaret().m_nSetPos;
    h.Wnd().VScroll(SB_LINEDOWN);
    EXPECT_TRUE(h.Wnd().m_scrolls.empty());
    EXPECT_TRUE(h.Wnd().m_invalidations.empty());
    EXPECT_EQ(h.Wnd().GetCaret().m_nSetPos, setPos);
}

TEST(VerticalScroll, WhenEverythingFitsTheBarKeepsARangeButCannotMove) {
    CViewHarness h(Window(200, 160));
    h.Load(Lines(5));
    int lo, hi;
    h.Wnd().GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
    EXPECT_EQ(h.m_view.m_nVScrollMax, 0);
    h.Wnd().VScroll(SB_LINEDOWN);
    h.Wnd().VScroll(SB_THUMBPOSITION, 1);
    EXPECT_EQ(h.Wnd().GetScrollPos(SB_VERT), 0);
}

// A window lower than one line still counts a page of one line: the largest
// position and SB_BOTTOM leave the last line at the top, on screen.
TEST(VerticalScroll, AWindowLowerThanALineEndsOnTheLastLine) {
    CViewHarness h(Window(100, 10));
    h.Load(Lines(20));
    EXPECT_EQ(h.m_view.m_nVScrollMax, 19);  // (20 - 1 - 1) / 1 + 1
    h.Wnd().VScroll(SB_BOTTOM);
    EXPECT_EQ(h.Wnd().GetScrollPos(SB_VERT), 19);
    EXPECT_EQ(h.TopLine(), 19u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

TEST(HorizontalScroll, StepsAreTenthsAndHalvesOfTheWidth) {
    struct Case {
        int cx;
        int line, page;
    };
    for (Case c : {Case{200, 20, 100}, Case{5, 1, 2}}) {
        CViewHarness h(Window(c.cx, 160));
        h.Load(std::string(60, 'a'));
        h.MoveCaretTo(0);
        h.Paint();
        ASSERT_GT(h.m_view.m_nHScrollMax, 2 * c.page);
        h.Wnd().HScroll(SB_LINEDOWN);
        EXPECT_EQ(h.Wnd().GetScrollPos(SB_HORZ), c.line) << c.cx;
        h.Wnd().HScroll(SB_PAGEDOWN);
        EXPECT_EQ(h.Wnd().GetScrollPos(SB_HORZ), c.line + c.page) << c.cx;
        h.Wnd().HScroll(SB_PAGEUP);
        h.Wnd().HScroll(SB_LINEUP);
        EXPECT_EQ(h.Wnd().GetScrollPos(SB_HORZ), 0) << c.cx;
        h.Wnd().HScroll(SB_THUMBTRACK, 7);
        EXPECT_EQ(h.Wnd().GetScrollPos(SB_HORZ), 0) << "dragging the thumb moves nothing";
        h.Wnd().HScroll(SB_THUMBPOSITION, 7);
        EXPECT_EQ(h.Wnd().GetScrollPos(SB_HORZ), 7) << "releasing it does";
        h.Wnd().HScroll(SB_BOTTOM);
        EXPECT_EQ(h.Wnd().GetScrollPos(SB_HORZ), h.m_view.m_nHScrollMax);
        EXPECT_TRUE(h.ScreenMatchesFreshPaint()) << c.cx;
    }
}

// The pixels move only for a distance shorter than the window: a scroll of
// exactly its width repaints the whole client area.
TEST(HorizontalScroll, AScrollOfTheWholeWidthRepaints) {
    CViewHarness h(Window(100, 160));
    h.Load(std::string(60, 'a'));
    h.MoveCaretTo(0);
    h.Paint();
    h.Wnd().ClearRecords();
    h.Wnd().HScroll(SB_THUMBPOSITION, 99);
    ASSERT_EQ(h.Wnd().m_scrolls.size(), 1u);
    EXPECT_EQ(h.Wnd().m_scrolls[0].m_dx, -99);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    h.Wnd().ClearRecords();
    h.Wnd().HScroll(SB_THUMBPOSITION, 199);
    EXPECT_TRUE(h.Wnd().m_scrolls.empty());
    ASSERT_EQ(h.Wnd().m_invalidations.size(), 1u);
    EXPECT_TRUE(h.Wnd().m_invalidations[0].m_bWhole);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

// The horizontal range follows the widest line among those in the window
// (with its end-of-line cell), and a position beyond a new range is pulled
// back to it.
TEST(HorizontalScroll, RangeFollowsTheWidestLineInTheWindow) {
    CViewHarness h(Window(100, 2 * 16));
    h.Load("aaaaaaaaaaaaaaaaaaaa\nbb\ncc\ndd");  // 200 pixels, then short lines
    h.MoveCaretTo(0);
    h.Paint();
    EXPECT_EQ(h.m_view.m_nHScrollMax, 205 - 100);
    h.Wnd().HScroll(SB_THUMBPOSITION, 80);
    h.Paint();
    EXPECT_EQ(h.Wnd().GetScrollPos(SB_HORZ), 80);
    h.Wnd().VScroll(SB_LINEDOWN);  // the long line leaves the window
    h.Paint();
    EXPECT_EQ(h.m_view.m_nHScrollMax, 0);
    EXPECT_EQ(h.Wnd().GetScrollPos(SB_HORZ), 0);
    int lo, hi;
    h.Wnd().GetScrollRange(SB_HORZ, &lo, &hi);
    EXPECT_EQ(hi, 1);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

TEST(ScrollCaretIntoView, BringsTheCaretsLineAndCharacterIntoTheWindow) {
    CViewHarness h(Window(100, 5 * 16));
    h.Load(Lines(30, "abc") + "\n" + std::string(30, 'z'));
    // Below the window: the caret's line becomes the last full line.
    h.MoveCaretTo(4 * 12);  // line 12
    EXPECT_EQ(h.TopLine(), 8u);
    // Above: it becomes the top line.
    h.MoveCaretTo(4 * 3);
    EXPECT_EQ(h.TopLine(), 3u);
    // At the end of a hard line wider than the window: the end-of-line cell
    // ends at the right edge.
    h.MoveCaretTo(h.m_doc.m_dwLength);
    EXPECT_EQ(h.Wnd().GetScrollPos(SB_HORZ), 305 - 100);
    EXPECT_TRUE(h.CaretMatches());
    // Back to the line's start: the caret comes to the left edge.
    h.MoveCaretTo(h.m_doc.m_dwLength - 30);
    EXPECT_EQ(h.Wnd().GetScrollPos(SB_HORZ), 0);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

TEST(ScrollCaretIntoView, AWindowLowerThanALineMakesTheCaretsLineTheTop) {
    CViewHarness h(Window(100, 10));
    h.Load(Lines(20));
    h.MoveCaretTo(2 * 7);
    EXPECT_EQ(h.TopLine(), 7u);
    h.MoveCaretTo(2 * 3);
    EXPECT_EQ(h.TopLine(), 3u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

// With a scroll unit of two lines and a window of one, each line the caret
// goes to is the one the window shows: the line just below the window comes
// in by one line, and the thumb shows the unit the top line falls in.
TEST(ScrollCaretIntoView, AScaleLargerThanAPageStillBringsTheNextLineBelowIn) {
    CViewHarness h(Window(100, 16));
    h.Load(Lines(32770));
    ASSERT_EQ(h.m_view.m_nVScrollScale, 2);
    h.MoveCaretTo(0);
    ASSERT_EQ(h.TopLine(), 0u);
    h.MoveCaretTo(2 * 1);  // line 1, just below the one-line window
    EXPECT_EQ(h.TopLine(), 1u);
    EXPECT_EQ(h.Wnd().GetScrollPos(SB_VERT), 0);
    h.MoveCaretTo(2 * 2);
    EXPECT_EQ(h.Wnd().GetScrollPos(SB_VERT), 1);
    EXPECT_EQ(h.TopLine(), 2u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

// --- A scroll unit taller than the window ------------------------------------

// 200,000 lines in a window of two: seven lines a scroll unit. Each move
// goes where it goes with a scale of 1, and the caret's line stays in view.
constexpr DWORD kTallLines = 200000;

class TallMoves : public ::testing::TestWithParam<TallMove> {
protected:
    static void SetUpTestSuite() { s_text = new std::string(TallText(kTallLines)); }
    static void TearDownTestSuite() {
        delete s_text;
        s_text = nullptr;
    }
    static std::string* s_text;
};
std::string* TallMoves::s_text = nullptr;

TEST_P(TallMoves, EachMoveKeepsTheCaretsLineInView) {
    CViewHarness h(Window(200, 2 * 16));
    h.Load(*s_text);
    h.Paint();
    ASSERT_EQ(h.m_view.m_nVScrollScale, 7);
    EXPECT_TRUE(RunTallMove(h, GetParam(), kTallLines));
}

const TallMove kTallMoves[] = {
    {"ctrlEndShowsTheLastLine", 0, false, VK_END, true, 0, true},
    {"ctrlHomeShowsTheFirstLine", 100003, false, VK_HOME, true, -100003, false},
    {"downMovesOneLine", 100000, false, VK_DOWN, false, 1, false},
    {"downFromBelowTheWindowMovesOneLine", 100000, true, VK_DOWN, false, 1, false},
    {"upMovesOneLine", 100000, false, VK_UP, false, -1, false},
    {"upFromBelowTheWindowMovesOneLine", 100000, true, VK_UP, false, -1, false},
    {"pageDownMovesOnePage", 100000, false, VK_NEXT, false, 2, false},
    {"pageDownFromBelowTheWindowMovesOnePage", 100000, true, VK_NEXT, false, 2, false},
    {"pageUpMovesOnePage", 100000, false, VK_PRIOR, false, -2, false},
    {"downOnTheLastLineStays", kTallLines - 1, false, VK_DOWN, false, 0, false},
    {"upOnTheSecondLineReachesTheFirst", 1, true, VK_UP, false, -1, false},
};
INSTANTIATE_TEST_SUITE_P(Moves, TallMoves, ::testing::ValuesIn(kTallMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// Find's match far below the window is selected in view.
TEST(TallTextFind, TheMatchIsInView) {
    std::string text = TallText(kTallLines);
    text[2 * 150000] = 'y';
    CViewHarness h(Window(200, 2 * 16));
    h.Load(text);
    h.Paint();
    h.m_view.m_strFindWhat = "y";
    ASSERT_TRUE(h.m_view.FindAndSelect(TRUE));
    EXPECT_EQ(h.m_doc.m_dwCaretLine, 150000u);
    EXPECT_TRUE(CaretInViewAndThumbFollows(h));
}

// The screen oracle over the tall text, with the navigation keys among its
// steps: after each key the caret's line is in the window.
TEST(TallTextOracle, RandomStepsWithKeysKeepTheCaretInView) {
    CScreenOracle oracle(29);
    oracle.AddStandardSteps();
    oracle.AddStep("key", 30, [](CViewHarness& h, std::mt19937& rng) {
        static const UINT kKeys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_LEFT, VK_RIGHT};
        const UINT key = kKeys[std::uniform_int_distribution<int>(0, 7)(rng)];
        const bool bCtrl = std::uniform_int_distribution<int>(0, 5)(rng) == 0;
        h.Wnd().KeyDown(key, 1, false, bCtrl);
        const DWORD dwLine = h.m_doc.m_dwCaretLine, dwTop = h.TopLine();
        const DWORD dwRows = DWORD(std::max(h.Wnd().GetImage().Height() / h.LineHeight(), 1));
        // Ctrl+Up and Ctrl+Down scroll first and take the caret's old place.
        if (!(bCtrl && (key == VK_UP || key == VK_DOWN))) {
            EXPECT_TRUE(dwLine >= dwTop && dwLine < dwTop + dwRows)
                << "key " << key << ": caret line " << dwLine << ", top " << dwTop;
        }
        return "key " + std::to_string(key) + (bCtrl ? " ctrl" : "");
    });
    CViewHarness h(Window(120, 3 * 16 + 5));
    h.Load(TallText(kTallLines));
    ASSERT_GT(h.m_view.m_nVScrollScale, 3);
    h.MoveCaretTo(2 * 90000);
    EXPECT_TRUE(oracle.Run(h, 150));
}

// A caret scrolled out sideways stays shown while its line is in the window.
TEST(ScrollCaretIntoView, ACaretScrolledOutSidewaysStaysShown) {
    CViewHarness h(Window(100, 160));
    h.Load(std::string(40, 'a'));
    h.MoveCaretTo(0);
    h.Paint();
    h.Wnd().HScroll(SB_THUMBPOSITION, 150);
    EXPECT_TRUE(h.Wnd().GetCaret().IsVisible());
    EXPECT_EQ(h.Wnd().GetCaret().m_x, -150);
    EXPECT_TRUE(h.CaretMatches());
}

// --- The mouse wheel ------------------------------------------------------

// The wheel moves display lines, not scroll units: three a notch (or the
// desktop's setting) whatever the scale; a fine wheel's parts of a notch add
// up to lines; the scroll bar shows the unit the top line falls in, and a
// scroll-bar request goes back to the units' lines.
class WheelTest : public ::testing::Test {
protected:
    void TearDown() override { AfxSetWheelScrollLines(3); }
};

struct WheelCase {
    const char* name;
    int nLines;                 // display lines of the text
    UINT nSetting;              // lines a notch
    std::vector<short> deltas;  // the turns, in order (negative: towards the user)
    DWORD dwTop;                // the top line afterwards
};

class WheelRows : public WheelTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelRows, TheTopLineMovesByDisplayLinesAndTheScreenFollows) {
    const WheelCase& c = GetParam();
    AfxSetWheelScrollLines(c.nSetting);
    CViewHarness h(Window(200, 30 * 16));
    h.Load(Lines(c.nLines));
    h.Paint();
    for (short d : c.deltas) {
        h.Wnd().MouseWheel(d);
        ASSERT_TRUE(h.ScreenMatchesFreshPaint()) << "after " << d;
    }
    EXPECT_EQ(h.TopLine(), c.dwTop);
    const DWORD s = DWORD(h.m_view.m_nVScrollScale);
    EXPECT_EQ(DWORD(h.Wnd().GetScrollPos(SB_VERT)), c.dwTop / s);
    EXPECT_TRUE(h.CaretMatches());
}

const WheelCase kWheelCases[] = {
    // 100000 lines: four lines a scroll unit.
    {"notchOnAScaledBar", 100000, 3, {-120}, 3},
    {"threeNotchesScaled", 100000, 3, {-120, -120, -120}, 9},
    {"notchBackUp", 100000, 3, {-120, -120, 120}, 3},
    {"unscaled", 100, 3, {-120, -120}, 6},
    {"desktopSetsFive", 100000, 5, {-120}, 5},
    {"oneLineANotch", 100000, 1, {-120, -120}, 2},
    {"pageANotch", 100000, WHEEL_PAGESCROLL, {-120}, 30},
    // A fine wheel: eighths of a notch, then parts that leave a rest.
    {"eighthsMakeANotch", 100000, 3, {-15, -15, -15, -15, -15, -15, -15, -15}, 3},
    {"fortyIsALine", 100000, 3, {-40}, 1},
    {"restWaits", 100000, 3, {-30, -30}, 1},
    // Turning back drops the rest of the other way.
    {"turnBackDropsTheRest", 100000, 3, {-30, -30, -30, 40}, 1},
    {"atTheTopNothing", 100000, 3, {120}, 0},
    // 40 lines in a window of 30: the bottom stops at line 10.
    {"stopsAtTheBottom", 40, 3, {-120, -120, -120, -120}, 10},
    {"settingZeroScrollsNothing", 100000, 0, {-120}, 0},
};

INSTANTIATE_TEST_SUITE_P(Turns, WheelRows, ::testing::ValuesIn(kWheelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, TheWheelMovesPixelsAndScrollBarRequestsGoBackToTheUnits) {
    CViewHarness h(Window(200, 30 * 16));
    h.Load(Lines(100000));
    h.Paint();
    ASSERT_EQ(h.m_view.m_nVScrollScale, 4);
    h.Wnd().ClearRecords();
    h.Wnd().MouseWheel(-120);
    // Three 16-pixel lines move up; only the strip below is painted.
    ASSERT_EQ(h.Wnd().m_scrolls.size(), 1u);
    EXPECT_EQ(h.Wnd().m_scrolls[0].m_dy, -48);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());

    // Line down on the bar: to the next unit's first line (4), not 3 + 4.
    h.Wnd().ClearRecords();
    h.Wnd().VScroll(SB_LINEDOWN);
    EXPECT_EQ(h.TopLine(), 4u);
    ASSERT_EQ(h.Wnd().m_scrolls.size(), 1u);
    EXPECT_EQ(h.Wnd().m_scrolls[0].m_dy, -16);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());

    // The thumb let go at the unit the top line is in: that unit's first line.
    h.Wnd().MouseWheel(-120);
    ASSERT_EQ(h.TopLine(), 7u);
    h.Wnd().VScroll(SB_THUMBPOSITION, 1);
    EXPECT_EQ(h.TopLine(), 4u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());

    // Typing far from the window brings the caret back as before.
    h.Wnd().MouseWheel(-120);
    h.m_doc.InsertChars('a', 1);
    EXPECT_EQ(h.TopLine(), 0u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());
}

TEST_F(WheelTest, AShorterTextPullsAWheelOffsetAtTheBottomBackInRange) {
    CViewHarness h(Window(200, 30 * 16));
    h.Load(Lines(100000));
    h.Wnd().VScroll(SB_BOTTOM);
    const DWORD dwBottom = h.TopLine();
    h.Wnd().MouseWheel(120);
    ASSERT_EQ(h.TopLine(), dwBottom - 3);
    // The last lines go: the range shrinks below the top line.
    h.MoveCaretTo(h.m_doc.m_dwLength);
    h.m_doc.DeleteTo(h.m_doc.m_dwLength - 2 * 400);
    EXPECT_LE(h.TopLine(), DWORD(h.m_view.m_nVScrollMax) * DWORD(h.m_view.m_nVScrollScale));
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());
}
}  // namespace
