// Line layout: LineOut's measuring, tab stops, end-of-line cell, highlight
// and 1024-byte limit; SeekLineStart; the wrap layout's breaks and the
// caret, anchor and counters it keeps in step; the tab width and the context
// preparation.
#include <gtest/gtest.h>

#include <string>

#include "framework/headless/image_device.h"
#include "view_fixture.h"

namespace {
const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

std::string Shown(const std::string& s) {
    std::string out;
    for (char c : s)
        out += c == '\r' ? std::string("|") : c == '\n' ? std::string("/") : std::string(1, c);
    return out;
}

// Lengths of the display lines of a text.
std::vector<size_t> LineLengths(const std::string& s) {
    std::vector<size_t> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == '\r' || s[i] == '\n') {
            out.push_back(i - start);
            start = i + 1;
        }
    return out;
}

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() : h(Options()) {}
    static ViewOptions Options() {
        ViewOptions o;
        o.cx = 100;
        o.focus = false;
        return o;
    }
    // Wraps the whole text with the view's rule.
    BOOL WrapAll(SHORT cx) {
        CPreparedDC dc(&h.m_view);
        return h.m_view.WrapAll(&dc, cx);
    }
    SHORT Measure(const std::string& s, WORD nFlags = 0) {
        CPreparedDC dc(&h.m_view);
        return h.m_view.LineOut(&dc, 0, 0, 0, Bytes(s), 0, DWORD(s.size()), 0, 0, nFlags);
    }
    CViewHarness h;
};

// With letters 10 pixels and the space 5, a window 100 wide takes "abcd
// abcd " (90 pixels) and breaks before the third word, directly after the
// second space.
TEST_F(LayoutTest, WrapBreaksAfterTheLastSpaceThatFits) {
    h.m_view.m_bWrap = 1;
    h.SetRawText("abcd abcd abcd");
    EXPECT_TRUE(WrapAll(100));
    EXPECT_EQ(Shown(h.Text()), "abcd abcd |abcd");
    EXPECT_EQ(Measure("abcd abcd "), 90);
    EXPECT_EQ(h.m_doc.m_dwLineCount, 2u);
    // Unchanged text, unchanged width: nothing to do.
    EXPECT_FALSE(WrapAll(100));
    EXPECT_EQ(Shown(h.Text()), "abcd abcd |abcd");
}

// Without Wrap Text only the 1024-byte limit breaks a paragraph.
TEST_F(LayoutTest, LongParagraphsAreCutAtTheByteLimit) {
    struct Case {
        const char* name;
        std::string text;
        int encoding;
        std::vector<size_t> lines;
    };
    std::string letters(3000, 'a');
    std::string spaced = letters;
    spaced[1000] = ' ';
    // A pair at bytes 1023 and 1024 of the line, then a letter.
    std::string pair = std::string(1023, 'a') + "\xB0\xA1" + std::string(10, 'a');
    const Case cases[] = {
        {"letters", letters, ENC_LATIN1, {1024, 1024, 952}},
        {"space at byte 1000", spaced, ENC_LATIN1, {1001, 1024, 975}},
        {"pair across the limit", pair, ENC_BIG5, {1023, 12}},
    };
    for (const Case& c : cases) {
        h.m_doc.m_nEncoding = SHORT(c.encoding);
        h.SetRawText(c.text);
        EXPECT_TRUE(WrapAll(100)) << c.name;
        EXPECT_EQ(LineLengths(h.Text()), c.lines) << c.name;
    }
}

// A line is measured by its first 1024 bytes, so a double-byte character
// on bytes 1023 and 1024 is measured as its first byte alone: here that byte
// is wider than the window allows and the character goes to the next line,
// though the whole character would fit.
TEST_F(LayoutTest, APairAcrossTheByteLimitIsMeasuredByItsFirstByte) {
    CFakeFontMetrics font;
    font.SetAdvance('i', 0);
    font.SetAdvance(0xB0, 30);
    font.m_nPairAdvance = 5;
    h.Wnd().m_defaultFont = font;
    h.m_doc.m_nEncoding = ENC_BIG5;
    h.m_view.m_bWrap = 1;
    h.SetRawText(std::string(1023, 'i') + "\xB0\xA1");
    EXPECT_TRUE(WrapAll(15));
    EXPECT_EQ(LineLengths(h.Text()), (std::vector<size_t>{1023, 2}));
}

TEST_F(LayoutTest, WrapCases) {
    struct Case {
        const char* name;
        std::string text;
        int encoding;
        SHORT cx;
        const char* expected;  // | soft break, / hard break
    };
    const Case cases[] = {
        {"a character wider than the window stands alone", "abc", ENC_LATIN1, 5, "a|b|c"},
        {"spaces past the edge stay on their line", "abcd        abcd", ENC_LATIN1, 60,
         "abcd        |abcd"},
        {"a word wider than the window is cut", "abcdefghijklmno", ENC_LATIN1, 50,
         "abcde|fghij|klmno"},
        {"double-byte text breaks between any two", "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4", ENC_BIG5,
         45, "\xB0\xA1\xB0\xA2|\xB0\xA3\xB0\xA4"},
        {"a word breaks after a double-byte character", "\xB0\xA1" "abcdefgh", ENC_BIG5, 60,
         "\xB0\xA1|abcdef|gh"},
        {"old breaks are removed", "ab|cd/ef|gh", ENC_LATIN1, 100, "abcd/efgh"},
        {"an empty paragraph", "/", ENC_LATIN1, 100, "/"},
        {"tabs count from the display line's start", "a\tb\tc\td", ENC_LATIN1, 125,
         "a\tb\tc\t|d"},
        {"an old break inside a character goes", "a\xB0|\xA1\xB0\xA2", ENC_BIG5, 35,
         "a\xB0\xA1|\xB0\xA2"},
        {"so do several", "a\xB0||\xA1\xB0\xA2", ENC_BIG5, 35, "a\xB0\xA1|\xB0\xA2"},
    };
    h.m_view.m_bWrap = 1;
    h.m_view.m_nTabStop = 4;  // 40 pixels
    h.m_view.UpdateTabWidth();
    for (const Case& c : cases) {
        std::string text = c.text;
        for (char& ch : text)
            ch = ch == '|' ? '\r' : ch == '/' ? '\n' : ch;
        h.m_doc.m_nEncoding = SHORT(c.encoding);
        h.SetRawText(text);
        WrapAll(c.cx);
        EXPECT_EQ(Shown(h.Text()), c.expected) << c.name;
        EXPECT_TRUE(h.InvariantsHold()) << c.name;
        EXPECT_FALSE(WrapAll(c.cx)) << c.name << ": a second pass changes nothing";
    }
}

// Typing a lead byte in front of a character shifts the pairing of the
// bytes after it; the old soft breaks of the old pairing must not end up
// inside the new characters. Big5, 25 pixels: "z" ED E0 "b" lies as
// z | ED E0 | b; typing 9A 86 before ED gives z | 9A 86 | ED E0 | b, the
// layout of the same text with no soft breaks at all.
TEST(LayoutAfterTyping, SoftBreaksFollowShiftedPairs) {
    ViewOptions o;
    o.cx = 25;
    o.encoding = ENC_BIG5;
    o.wrap = 1;
    CViewHarness h(o);
    h.Load("z\xED\xE0" "b");
    ASSERT_EQ(Shown(h.Text()), "z|\xED\xE0|b");
    h.MoveCaretTo(2);
    h.Wnd().Char(0x9A);
    // Between the halves the first pairs with ED.
    EXPECT_EQ(Shown(h.Text()), "z|\x9A\xED|\xE0" "b");
    h.Wnd().Char(0x86);
    EXPECT_EQ(Shown(h.Text()), "z|\x9A\x86|\xED\xE0|b");
    EXPECT_EQ(h.m_doc.m_dwCaret, 5u);  // after the new character, on the next line
    EXPECT_EQ(h.m_doc.m_dwCaretLine, 2u);
    EXPECT_TRUE(h.InvariantsHold());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());
}

TEST_F(LayoutTest, EmptyTextWrapsToNothing) {
    EXPECT_FALSE(WrapAll(100));  // no block at all
    h.SetRawText("");
    EXPECT_FALSE(WrapAll(100));
    EXPECT_EQ(h.m_doc.m_dwLineCount, 1u);
}

// A caret on the offset where a break goes moves behind it, to the next
// line; a caret behind a removed break moves back one byte and up one line.
// The anchor moves like the caret.
TEST_F(LayoutTest, CaretAndAnchorFollowTheBreaks) {
    h.m_view.m_bWrap = 1;
    h.SetRawText("abcd abcd abcd", 10);  // caret where the break will go
    h.m_view.m_dwAnchor = 12;
    WrapAll(100);
    EXPECT_EQ(h.m_doc.m_dwCaret, 11u);
    EXPECT_EQ(h.m_doc.m_dwCaretLine, 1u);
    EXPECT_EQ(h.m_view.m_dwAnchor, 13u);

    WrapAll(1000);  // the break goes again
    EXPECT_EQ(Shown(h.Text()), "abcd abcd abcd");
    EXPECT_EQ(h.m_doc.m_dwCaret, 10u);
    EXPECT_EQ(h.m_doc.m_dwCaretLine, 0u);
    EXPECT_EQ(h.m_view.m_dwAnchor, 12u);
    EXPECT_EQ(h.m_doc.m_dwLineCount, 1u);
}

TEST_F(LayoutTest, WrapParagraphTouchesOnlyItsParagraphAndStepsOverItsEnd) {
    h.m_view.m_bWrap = 1;
    h.SetRawText("abcd abcd abcd\nabcd abcd abcd\nx");
    CPreparedDC dc(&h.m_view);
    DWORD pos = 20;  // inside the second paragraph
    EXPECT_TRUE(h.m_view.WrapParagraph(&dc, 100, pos));
    EXPECT_EQ(Shown(h.Text()), "abcd abcd abcd/abcd abcd |abcd/x");
    EXPECT_EQ(pos, 31u);  // the first byte of the next paragraph
    pos = 20;
    EXPECT_FALSE(h.m_view.WrapParagraph(&dc, 100, pos));
}

TEST_F(LayoutTest, LineOutMeasures) {
    h.m_view.m_nTabWidth = 40;
    struct Case {
        const char* name;
        std::string text;
        WORD flags;
        int width;
    };
    CFakeFontMetrics font;
    const Case cases[] = {
        {"letter, tab, letter: the tab advances from 10 to 40", "a\tb", 0, 50},
        {"a tab on a tab stop advances a whole width", "\tb", 0, 50},
        {"the end-of-line cell of an empty line", "", LINE_EOL_CELL, 5},
        {"the end-of-line cell after text", "ab", LINE_EOL_CELL, 25},
        {"only the first 1024 bytes count", std::string(1500, ' '), 0, 1024 * 5},
        {"the cell follows the 1024th byte", std::string(1500, ' '), LINE_EOL_CELL, 1025 * 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Measure(c.text, c.flags), c.width) << c.name;

    // A byte 1 pixel wide: a tab at x = 1 advances 39.
    CFakeFontMetrics narrow;
    narrow.SetAdvance('i', 1);
    h.Wnd().m_defaultFont = narrow;
    EXPECT_EQ(Measure("i\t"), 40);
    EXPECT_EQ(Measure("i\ti\t"), 80);
}

// A line wider than 16 bits can hold stands at the limit instead of
// wrapping round to a negative width.
TEST_F(LayoutTest, WidthsBeyondSixteenBitsSaturate) {
    CFakeFontMetrics wide;
    wide.SetUniformAdvance(100);
    h.Wnd().m_defaultFont = wide;
    EXPECT_EQ(Measure(std::string(400, 'a')), 32767);
    h.m_view.m_bWrap = 1;
    h.SetRawText(std::string(400, 'a'));
    WrapAll(32767);  // every letter fits a window of the widest width
    EXPECT_EQ(LineLengths(h.Text()), (std::vector<size_t>{400}));
    WrapAll(1000);
    EXPECT_EQ(LineLengths(h.Text()).size(), 40u);
}

// The highlight: which columns of a drawn line are inverted.
class HighlightTest : public LayoutTest {
protected:
    // Columns of row 0 that differ between the line drawn with and without
    // LINE_INVERT, as [from, to) ranges.
    std::string Inverted(const std::string& text, DWORD s, DWORD e, WORD flags) {
        CPixelImage plain = Draw(text, s, e, flags & ~LINE_INVERT);
        CPixelImage inv = Draw(text, s, e, flags);
        std::string out;
        int from = -1;
        for (int x = 0; x <= plain.Width(); ++x) {
            bool d = x < plain.Width() && plain.At(x, 0) != inv.At(x, 0);
            if (d && from < 0)
                from = x;
            if (!d && from >= 0) {
                out += "[" + std::to_string(from) + "," + std::to_string(x) + ")";
                from = -1;
            }
        }
        return out;
    }
    CPixelImage Draw(const std::string& text, DWORD s, DWORD e, WORD flags) {
        CPixelImage img(200, 16, HEADLESS_WINDOW_BACKGROUND);
        CImageDevice dev(&img, CFakeFontMetrics(), CDeviceCaps());
        CDC dc;
        dc.SetDevices(&dev);
        h.m_view.OnPrepareDC(&dc);
        h.m_view.LineOut(&dc, 0, 0, 16, Bytes(text), 0, DWORD(text.size()), s, e, flags);
        dc.SetDevices(nullptr);
        return img;
    }
};

TEST_F(HighlightTest, InvertsExactlyTheSelectedCells) {
    h.m_view.m_nTabWidth = 40;
    h.m_view.m_bSelection = TRUE;
    const WORD all = LINE_DRAW | LINE_INVERT | LINE_EOL_CELL;
    struct Case {
        const char* name;
        std::string text;
        DWORD s, e;
        const char* columns;
    };
    const Case cases[] = {
        {"part of a run", "abcd", 1, 3, "[10,30)"},
        {"a tab's whole cell", "a\tb", 1, 2, "[10,40)"},
        {"a tab outside the selection", "a\tb", 2, 3, "[40,50)"},
        {"the end-of-line cell", "ab", 1, 3, "[10,25)"},
        {"nothing when empty", "abcd", 2, 2, ""},
        {"a double-byte character whole", "a\xB0\xA1" "b", 1, 3, "[10,30)"},
    };
    h.m_doc.m_nEncoding = ENC_BIG5;
    for (const Case& c : cases)
        EXPECT_EQ(Inverted(c.text, c.s, c.e, all), c.columns) << c.name;
    h.m_view.m_bSelection = FALSE;
    EXPECT_EQ(Inverted("abcd", 0, 4, all), "") << "no selection, no highlight";
}

TEST_F(LayoutTest, SeekLineStartWalksBothWaysAndStopsAtTheLastLine) {
    std::string text = "ab\ncd\ref\n\ngh";
    h.SetRawText(text);
    struct Case {
        DWORD pos, line, target;
        DWORD wantPos, wantLine;
    };
    const Case cases[] = {
        {0, 0, 2, 6, 2},    // forward over LF and CR
        {11, 4, 1, 3, 1},   // backward
        {7, 2, 2, 6, 2},    // inside the target line: to its start
        {0, 0, 9, 10, 4},   // beyond the last line: the last line
        {10, 4, 3, 9, 3},   // an empty line
    };
    for (const Case& c : cases) {
        DWORD pos = c.pos, line = c.line;
        h.m_view.SeekLineStart(Bytes(text), pos, line, c.target);
        EXPECT_EQ(pos, c.wantPos) << "from " << c.pos << " to line " << c.target;
        EXPECT_EQ(line, c.wantLine) << "from " << c.pos << " to line " << c.target;
    }
}

TEST_F(LayoutTest, TabWidthFollowsTheWidthOfX) {
    h.m_view.m_nTabStop = 8;
    h.m_view.UpdateTabWidth();
    EXPECT_EQ(h.m_view.m_nTabWidth, 80);
    CFakeFontMetrics font;
    font.SetAdvance('x', 7);
    h.Wnd().m_defaultFont = font;
    h.m_view.m_nTabStop = 3;
    h.m_view.UpdateTabWidth();
    EXPECT_EQ(h.m_view.m_nTabWidth, 21);
}

// Every context the view prepares measures with the view font and splits
// characters by the document encoding.
TEST_F(LayoutTest, OnPrepareDCSelectsTheViewFontAndTellsTheEncoding) {
    h.m_doc.m_nEncoding = ENC_SJIS;
    {
        CPreparedDC dc(&h.m_view);
        EXPECT_EQ(dc.GetEncoding(), ENC_SJIS);
        EXPECT_EQ(dc.GetTextExtent("\x82\xA0", 2).cx, 20);  // one character
        EXPECT_EQ(dc.GetTextExtent("x", 1).cx, 10);         // the screen's default font
    }
    LOGFONT lf{};
    lf.lfHeight = -32;  // letters 20 pixels in the fake fonts
    ASSERT_TRUE(h.m_view.m_font.CreateFontIndirect(&lf));
    h.m_view.m_bHasFont = 1;
    CPreparedDC dc(&h.m_view);
    EXPECT_EQ(dc.GetTextExtent("x", 1).cx, 20);
    EXPECT_EQ(h.m_view.GetLineHeight(), 32);
}
}  // namespace
