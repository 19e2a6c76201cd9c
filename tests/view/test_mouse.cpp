// Mouse selection: press, drag inside and outside the window, release, and
// how the selection made with the mouse goes on with the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "document/vellora_doc.h"
#include "framework/text/dbcs.h"
#include "framework/window/messages.h"
#include "view/vellora_view.h"
#include "editor_fixture.h"
#include "view_fixture.h"

namespace {

// Queries both update handlers with fresh CCmdUI objects and returns the state for Cut. The
// handlers must agree because both commands need a non-empty selection, and a mismatch is reported
// without stopping the calling test.
bool CutEnabled(CVelloraView& view) {
    CCmdUI cut, copy;
    view.OnUpdateEditCut(&cut);
    view.OnUpdateEditCopy(&copy);
    EXPECT_EQ(cut.m_bEnabled, copy.m_bEnabled);
    return cut.m_bEnabled;
}

TEST(MouseSelection, ClickWithoutMovingPlacesTheCaretAtTheNearestBoundary) {
    Editor ed("abcdef");
    // A copy, not a reference: the press and release may repaint the window, and the last check
    // needs the pixels from before them.
    CPixelImage plain = ed.Wnd().GetImage();
    ed.Wnd().LButtonDown(24, 5);  // nearer x 20 than x 30
    // Capture lasts from press to release. Without it, moves outside the window would not reach
    // the view and a drag could not go on there.
    EXPECT_TRUE(ed.Wnd().HasCapture());
    EXPECT_EQ(CWnd::GetCapture(), &ed.m_view);
    ed.Wnd().LButtonUp(24, 5);
    EXPECT_FALSE(ed.Wnd().HasCapture());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    EXPECT_FALSE(ed.m_view.m_bSelection);
    EXPECT_FALSE(CutEnabled(ed.m_view));
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
    EXPECT_EQ(ed.Wnd().GetCaret().m_x, 20);
    ed.ExpectConsistent();
    EXPECT_TRUE(ed.Wnd().GetImage() == plain);
}

TEST(MouseSelection, DragOverThreeCharactersAndBack) {
    Editor ed("abcdef\nxyz");
    CPixelImage plain = ed.Wnd().GetImage();
    ed.Wnd().LButtonDown(11, 20);  // line 1, before y
    ed.Wnd().MouseMove(25, 20, MK_LBUTTON);
    ed.Wnd().MouseMove(41, 3, MK_LBUTTON);  // line 0, before e
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 8u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);
    ed.Wnd().MouseMove(10, 3, MK_LBUTTON);   // before b
    ed.Wnd().MouseMove(30, 3, MK_LBUTTON);   // before d
    ed.Wnd().MouseMove(31, 17, MK_LBUTTON);  // line 1, end of "xyz"
    ed.Wnd().MouseMove(18, 17, MK_LBUTTON);  // line 1, before z
    ed.Wnd().LButtonUp(18, 17);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 9u);
    EXPECT_FALSE(ed.Wnd().GetCaret().IsVisible());
    EXPECT_TRUE(CutEnabled(ed.m_view));
    ed.ExpectConsistent();
    // Only "y" (x 10 to 20 of line 1) is inverted.
    const CPixelImage& img = ed.Wnd().GetImage();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 80; ++x) {
            bool selected = y >= 16 && x >= 10 && x < 20;
            ASSERT_EQ(img.At(x, y), selected ? InvertPixel(plain.At(x, y)) : plain.At(x, y))
                << x << "," << y;
        }

    ed.Wnd().LButtonDown(0, 3);
    ed.Wnd().MouseMove(30, 3, MK_LBUTTON);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 0u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 3u);
    EXPECT_TRUE(CutEnabled(ed.m_view));
    ed.Wnd().MouseMove(2, 3, MK_LBUTTON);  // back to the press position
    // The flag says that selecting is in progress, not that bytes are selected. With anchor and
    // caret both 0 it stays set, while Cut is disabled and the caret is shown again.
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    EXPECT_FALSE(CutEnabled(ed.m_view));
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
    ed.Wnd().LButtonUp(2, 3);
    ed.ExpectConsistent();
    EXPECT_TRUE(ed.Wnd().GetImage() == plain) << ed.Wnd().GetImage().DescribeDifference(plain);
}

TEST(MouseSelection, TwoByteCharactersAreNeverEntered) {
    // The second bytes, 0x40 and 0x41, are also ASCII codes, so a scan byte by byte would take
    // them for characters of their own. The only valid caret offsets are 0, 2 and 4.
    Editor ed("\xA4\x40\xA4\x41", 300, 160, ENC_BIG5);
    ed.Wnd().LButtonDown(0, 3);
    for (int x = 0; x <= 45; ++x) {
        ed.Wnd().MouseMove(x, 3, MK_LBUTTON);
        EXPECT_EQ(ed.m_doc.m_dwCaret % 2, 0u) << "x " << x;
    }
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);
    ed.Wnd().LButtonUp(45, 3);
    ed.ExpectConsistent();
}

TEST(MouseSelection, MovesWithoutTheButtonHeldAreIgnored) {
    Editor ed("abcdef");
    ed.Wnd().MouseMove(30, 3);
    EXPECT_FALSE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    ed.Wnd().LButtonDown(10, 3);
    ed.Wnd().LButtonUp(10, 3);
    // The earlier press must not leave a drag running: x 50 would put the caret at 5, but it stays
    // at 1.
    ed.Wnd().MouseMove(50, 3);  // after the release
    EXPECT_FALSE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 1u);
    ed.Wnd().LButtonUp(50, 3);  // a stray release changes nothing
    EXPECT_EQ(ed.m_doc.m_dwCaret, 1u);
}

TEST(MouseSelection, PressWhileASelectionExistsEndsIt) {
    Editor ed("abcdef");
    CPixelImage plain = ed.Wnd().GetImage();
    ed.Key(VK_RIGHT, true);
    ed.Key(VK_RIGHT, true);
    // The two shifted keys selected offsets 0 to 2. The press alone ends that selection, before
    // any release, and the inverted pixels must be restored.
    ed.Wnd().LButtonDown(40, 3);
    EXPECT_FALSE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);
    ed.Wnd().LButtonUp(40, 3);
    ed.ExpectConsistent();
    EXPECT_TRUE(ed.Wnd().GetImage() == plain);
}

TEST(MouseSelection, ShiftClickExtendsFromTheCaretOrTheSelectionsStart) {
    Editor ed("abcdef\nxyz");
    ed.SetCaret(1);
    ed.Wnd().LButtonDown(40, 3, MK_LBUTTON | MK_SHIFT);
    ed.Wnd().LButtonUp(40, 3, MK_SHIFT);
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 1u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);
    ed.ExpectConsistent();
    // Again, to the line below and then back before the anchor: the anchor stays.
    ed.Wnd().LButtonDown(20, 20, MK_LBUTTON | MK_SHIFT);
    ed.Wnd().LButtonUp(20, 20, MK_SHIFT);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 1u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 9u);
    ed.ExpectConsistent();
    ed.Wnd().LButtonDown(0, 3, MK_LBUTTON | MK_SHIFT);
    ed.Wnd().LButtonUp(0, 3, MK_SHIFT);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 1u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    ed.ExpectConsistent();
    // A plain click ends it.
    ed.Wnd().LButtonDown(30, 3);
    ed.Wnd().LButtonUp(30, 3);
    EXPECT_FALSE(ed.m_view.m_bSelection);
    ed.ExpectConsistent();
}

// A double-click selects the word under the point: whole characters, a
// dictionary word in Chinese, a run of one script, a run of spaces.
struct WordCase {
    const char* name;
    std::string text;
    int nEncoding;
    int x;  // on the first line
    DWORD dwStart, dwEnd;
};

class DoubleClickWord : public testing::TestWithParam<WordCase> {};

TEST_P(DoubleClickWord, SelectsTheWordUnderThePoint) {
    const WordCase& c = GetParam();
    Editor ed(c.text, 300, 160, c.nEncoding);
    ed.Wnd().LButtonDown(c.x, 5);
    ed.Wnd().LButtonUp(c.x, 5);
    ed.Wnd().LButtonDblClk(c.x, 5);
    ed.Wnd().LButtonUp(c.x, 5);
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(std::min(ed.m_view.m_dwAnchor, ed.m_doc.m_dwCaret), c.dwStart);
    EXPECT_EQ(std::max(ed.m_view.m_dwAnchor, ed.m_doc.m_dwCaret), c.dwEnd);
    EXPECT_FALSE(ed.Wnd().HasCapture());
    ed.ExpectConsistent();
}

// Letters 10 px, space 5 px, pairs 20 px.
INSTANTIATE_TEST_SUITE_P(
    Words, DoubleClickWord,
    testing::Values(WordCase{"firstWordLeftHalf", "hello world", ENC_LATIN1, 12, 0, 5},
                    WordCase{"firstWordLastLetter", "hello world", ENC_LATIN1, 48, 0, 5},
                    WordCase{"secondWord", "hello world", ENC_LATIN1, 67, 6, 11},
                    WordCase{"runOfSpaces", "ab   cd", ENC_LATIN1, 27, 2, 5},
                    WordCase{"latin1Accents", "caf\xE9 ol\xE9", ENC_LATIN1, 35, 0, 4},
                    WordCase{"punctuationAlone", "a, b", ENC_LATIN1, 12, 1, 2},
                    // GB: 我们是学生, "we are students": the word 学生.
                    WordCase{"gbDictionaryWord", "\xCE\xD2\xC3\xC7\xCA\xC7\xD1\xA7\xC9\xFA", ENC_GB, 65,
                             6, 10},
                    // Shift JIS: 漢字 then カタカナ; katakana A then AB.
                    WordCase{"sjisKatakanaRun", "\x8A\xBF\x8E\x9A\x83\x4A\x83\x5E\x83\x4A\x83\x69", ENC_SJIS,
                             65, 4, 12},
                    WordCase{"sjisTrailByteIsNoLetter", "\x83\x41" "AB", ENC_SJIS, 25, 2, 4},
                    WordCase{"sjisPairWhole", "\x83\x41" "AB", ENC_SJIS, 8, 0, 2}),
    [](const testing::TestParamInfo<WordCase>& i) { return std::string(i.param.name); });

// After a double-click a drag goes on by whole words, keeping the word
// clicked; after a triple click, by whole lines.
TEST(MouseSelection, ADragAfterADoubleClickSelectsWholeWords) {
    Editor ed("hello big world\nnext line here");
    // Letters 10 px, spaces 5 px: "big" is x 55 to 85, "world" 90 to 140.
    ed.Wnd().LButtonDown(65, 5);
    ed.Wnd().LButtonUp(65, 5);
    ed.Wnd().LButtonDblClk(65, 5);
    ed.Wnd().MouseMove(102, 5, MK_LBUTTON);  // inside "world"
    EXPECT_EQ(ed.m_view.m_dwAnchor, 6u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 15u);
    ed.ExpectConsistent();
    ed.Wnd().MouseMove(22, 5, MK_LBUTTON);  // back inside "hello"
    EXPECT_EQ(ed.m_view.m_dwAnchor, 9u) << "the word clicked stays selected";
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    ed.ExpectConsistent();
    ed.Wnd().LButtonUp(22, 5);
    ed.ExpectConsistent();

    ed.Wnd().LButtonTripleClk(20, 5);
    ed.Wnd().MouseMove(20, 20, MK_LBUTTON);  // the next line
    EXPECT_EQ(ed.m_view.m_dwAnchor, 0u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 30u);
    ed.Wnd().LButtonUp(20, 20);
    ed.ExpectConsistent();
    // A plain press and drag goes by characters again.
    ed.Wnd().LButtonDown(10, 5);
    ed.Wnd().MouseMove(30, 5, MK_LBUTTON);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 1u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 3u);
    ed.Wnd().LButtonUp(30, 5);
    ed.ExpectConsistent();
}

TEST(MouseSelection, TripleClickSelectsTheDisplayLineWithItsBreak) {
    Editor ed("one\ntwo three\nfour");
    ed.Wnd().LButtonDown(15, 20);
    ed.Wnd().LButtonUp(15, 20);
    ed.Wnd().LButtonDblClk(15, 20);
    ed.Wnd().LButtonUp(15, 20);
    ed.Wnd().LButtonTripleClk(15, 20);
    ed.Wnd().LButtonUp(15, 20);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 4u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 14u);
    ed.ExpectConsistent();
    // The last line has no break: to the end of the text.
    ed.Wnd().LButtonTripleClk(5, 36);
    ed.Wnd().LButtonUp(5, 36);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 14u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 18u);
    ed.ExpectConsistent();
}

TEST(MouseSelection, ShiftKeyAfterTheReleaseExtendsFromTheSameAnchor) {
    Editor ed("abcdef");
    ed.Wnd().LButtonDown(10, 3);
    ed.Wnd().MouseMove(30, 3, MK_LBUTTON);
    ed.Wnd().LButtonUp(30, 3);
    // The drag leaves anchor 1 and caret 3. The key moves only the caret, to 4; a selection
    // started afresh would have its anchor at 3.
    ed.Key(VK_RIGHT, true);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 1u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);
    ed.ExpectConsistent();
}

TEST(MouseSelection, DragJustAboveTheWindowScrollsOneLinePerMove) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line\n";
    // A height of 48 shows three lines, so the 20 lines leave room to scroll.
    Editor ed(text, 200, 48);
    ed.Wnd().VScroll(SB_THUMBPOSITION, 5);
    ed.Wnd().LButtonDown(20, 5);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 5u);
    // The pointer stays at the same place, so each move message by itself scrolls one line, and
    // the caret follows to the new top line.
    for (DWORD top = 4; top >= 2; --top) {
        ed.Wnd().MouseMove(20, -1, MK_LBUTTON);
        EXPECT_EQ(ed.TopLine(), top);
        EXPECT_EQ(ed.m_doc.m_dwCaretLine, top);
        ed.ExpectConsistent();
    }
    ed.Wnd().MouseMove(20, 5, MK_LBUTTON);  // back inside: no more scrolling
    EXPECT_EQ(ed.TopLine(), 2u);
    ed.Wnd().LButtonUp(20, 5);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 5u * 5 + 2);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u * 5 + 2);
    ed.ExpectConsistent();
}

TEST(MouseSelection, DragFarBelowTheTextSelectsToTheLastLine) {
    Editor ed("abc\nde\nfghij");
    ed.Wnd().LButtonDown(0, 3);
    // y 500 would be row 31, so the line is limited to the last one, which starts at offset 7. The
    // column still follows x: 24 rounds to 20, giving 7 + 2.
    ed.Wnd().MouseMove(24, 500, MK_LBUTTON);
    ed.Wnd().LButtonUp(24, 500);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 2u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 9u);  // x 20 on "fghij"
    EXPECT_EQ(ed.m_view.m_dwAnchor, 0u);
    ed.ExpectConsistent();
}

TEST(MouseSelection, DragPastTheRightEdgeScrollsHorizontally) {
    Editor ed(std::string(60, 'w') + "\nshort", 200, 100);
    ed.Wnd().LButtonDown(5, 3);
    // Unlike the vertical drag, one move scrolls as far as the caret needs.
    ed.Wnd().MouseMove(260, 3, MK_LBUTTON);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 26u);
    // The character at the caret (x 260 to 270) is brought to the right
    // edge: position 270 - 200.
    EXPECT_EQ(ed.Wnd().GetScrollBar(SB_HORZ).m_nPos, 70);
    ed.ExpectConsistent();
    ed.Wnd().MouseMove(-500, 20, MK_LBUTTON);  // far left, line 1
    ed.Wnd().LButtonUp(-500, 20);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 61u);
    EXPECT_EQ(ed.Wnd().GetScrollBar(SB_HORZ).m_nPos, 0);
    ed.ExpectConsistent();
}

TEST(MouseSelection, ClickInAnEmptyDocumentKeepsTheCaretAtTheStart) {
    Editor ed("");
    ed.Wnd().LButtonDown(50, 50);
    ed.Wnd().MouseMove(80, 70, MK_LBUTTON);
    ed.Wnd().LButtonUp(80, 70);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    // The move starts selecting even though the caret cannot leave offset 0, so the selection is
    // active but empty. A click without a move leaves the flag clear.
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_FALSE(CutEnabled(ed.m_view));
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
}

}  // namespace
