// Keyboard editing and navigation: typing, Backspace, Delete and every
// navigation key, with the caret's offset and line checked against the text
// and the window checked against a fresh paint.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/vellora_doc.h"
#include "framework/text/dbcs.h"
#include "framework/window/messages.h"
#include "view/vellora_view.h"
#include "editor_fixture.h"
#include "view_fixture.h"
#include "icu_clusters.h"

namespace {

// --- Typing -----------------------------------------------------------------

TEST(KeyboardTyping, PrintableBytesTabAnd127AreInsertedControlCodesIgnored) {
    Editor ed("", 2400);  // the whole line in the window
    // Code 8 acts as Backspace, but it comes while the text is still empty and so removes nothing.
    // Tab (9) and Enter (13) follow in that order, which is why the expected text begins with
    // these two bytes.
    for (UINT c = 0; c < 256; ++c)
        ed.Wnd().Char(c);
    std::string expected = "\t\n";  // Tab, then Enter (13) as LF
    // 127 lies inside this range and counts as printable. The 224 bytes from 32 to 255 and the two
    // before them put the caret at 226.
    for (UINT c = 32; c < 256; ++c)
        expected += static_cast<char>(c);
    EXPECT_EQ(ed.Text(), expected);
    EXPECT_EQ(ed.m_doc.m_dwCaret, expected.size());
    ed.ExpectConsistent();
}

TEST(KeyboardTyping, IgnoredCodesLeaveTheDocumentUnmodified) {
    Editor ed("abc");
    ed.SetCaret(1);
    // 10 is ignored as a typed code although Enter stores that very byte. Codes 8, 9 and 13 are
    // left out of the list because they do edit the text.
    for (UINT c : {0u, 1u, 7u, 10u, 11u, 12u, 14u, 27u, 31u, 256u, 0x4E00u})
        ed.Wnd().Char(c);
    EXPECT_EQ(ed.Text(), "abc");
    EXPECT_FALSE(ed.m_doc.IsModified());
    EXPECT_EQ(ed.m_doc.m_dwCaret, 1u);
}

TEST(KeyboardTyping, EnterWithRepeatThreeStoresThreeLineFeeds) {
    Editor ed("ab");
    ed.SetCaret(1);
    // One message carries the count 3. The caret moves from 1 to 4, behind the three line feeds,
    // and three breaks make four lines, so the caret's line is 3 counted from 0.
    ed.Wnd().Char('\r', 3);
    EXPECT_EQ(ed.Text(), "a\n\n\nb");
    EXPECT_EQ(ed.m_doc.m_dwLineCount, 4u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 3u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);
    ed.ExpectConsistent();
}

TEST(KeyboardTyping, RepeatCountInsertsThatManyCopies) {
    Editor ed("");
    ed.Wnd().Char('x', 5);
    EXPECT_EQ(ed.Text(), "xxxxx");
    EXPECT_EQ(ed.m_doc.m_dwCaret, 5u);
}

TEST(KeyboardTyping, TwoByteCharacterArrivesAsTwoMessagesAndMovesAsOne) {
    Editor ed("", 300, 160, ENC_BIG5);
    ed.Wnd().Char(0xA4);
    ed.Wnd().Char(0x40);
    ed.Wnd().Char('z');
    EXPECT_EQ(ed.Text(), "\xA4\x40z");
    // Left from 3 passes the "z" to 2, and the next Left goes straight to 0: offset 1 lies inside
    // the pair and is no caret position under Big5.
    ed.Key(VK_LEFT);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    ed.Key(VK_LEFT);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    ed.Key(VK_RIGHT);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    ed.ExpectConsistent();
}

TEST(KeyboardTyping, TypingReplacesTheSelection) {
    Editor ed("abcdef");
    ed.SetCaret(1);
    // The second argument of Key holds Shift, the third Ctrl, and the fourth is the repeat count.
    // Two Shift moves from 1 select "bc", with the anchor at 1 and the caret at 3.
    ed.Key(VK_RIGHT, true);
    ed.Key(VK_RIGHT, true);
    ed.Wnd().Char('X');
    EXPECT_EQ(ed.Text(), "aXdef");
    EXPECT_FALSE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
    ed.ExpectConsistent();
}

TEST(KeyboardTyping, EnterReplacesAnEmptySelectionByInsertingOnly) {
    Editor ed("abc");
    ed.SetCaret(2);
    ed.Key(VK_RIGHT, true);
    // Going out and back leaves the selection switched on with no bytes in it. The flag alone
    // therefore does not prove that there is something to remove.
    ed.Key(VK_LEFT, true);  // active, anchor = caret
    ASSERT_TRUE(ed.m_view.m_bSelection);
    ed.Wnd().Char('\r');
    EXPECT_EQ(ed.Text(), "ab\nc");
    EXPECT_FALSE(ed.m_view.m_bSelection);
}

// The first half of a two-byte character typed in the middle of a wrapped
// line can end that line: the layout breaks behind it while it stands alone.
// The second half still joins it there, in front of the soft break.
TEST(KeyboardTyping, SecondHalfJoinsAFirstHalfThatEndsAWrappedLine) {
    // Three cells of 10 pixels fit into 35 and a fourth does not, so the soft break goes behind
    // "pq1".
    Editor ed("pq1234", 35, 160, ENC_BIG5, true);
    ASSERT_EQ(ed.Text(), "pq1\r234");
    ed.SetCaret(2);
    // The byte goes in at 2. It cannot pair with "1", so it fills one cell and completes the line
    // at 30 pixels. The caret would be at 3, where the new soft break goes, and so it moves behind
    // the break to 4.
    ed.Wnd().Char(0xA4);
    ASSERT_EQ(ed.Text(), "pq\xA4\r123\r4");  // the lone first half ends the line
    ASSERT_EQ(ed.m_doc.m_dwCaret, 4u);       // behind the new soft break
    // The caret is at 4, behind the soft break, yet the byte must land at 3, directly behind its
    // first half. Inserted at the caret, it would leave the two halves parted by the break.
    ed.Wnd().Char(0x40);
    // The pair no longer fits behind "pq"; "1" follows it after a break.
    EXPECT_EQ(ed.Text(), "pq\r\xA4\x40\r123\r4");
    EXPECT_EQ(ed.m_doc.m_dwCaret, 6u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 2u);
    ed.ExpectConsistent();
    // One step left crosses the soft break at 5 and both bytes of the pair, from 6 to 3.
    ed.Key(VK_LEFT);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 3u);
}

TEST(KeyboardTyping, ByteAfterASoftBreakStaysThereWhenItPairsWithNothing) {
    // A letter, or a byte that would pair with the second half of a
    // character, goes behind the soft break as typed.
    for (const char* text : {"pqrstu", "p\xA4\xA4rs"}) {
        Editor ed(text, 35, 160, ENC_BIG5, true);
        std::string before = ed.Text();
        DWORD start = DWORD(before.find('\r')) + 1;
        ed.SetCaret(start);
        ed.Wnd().Char(0x40);
        std::string after = ed.Text();
        // The compared part includes the soft break itself, so this fails if the typed byte slips
        // in front of it or if the first line is broken elsewhere.
        EXPECT_EQ(after.substr(0, start), before.substr(0, start)) << text;
        EXPECT_EQ(after[start], '\x40') << text;
        ed.ExpectConsistent();
    }
}

// --- Backspace and Delete -----------------------------------------------------

struct DeleteCase {
    const char* name;
    const char* text;
    // Decides which bytes form one character, and so how many bytes a single key press removes.
    int nEncoding;
    DWORD caret;
    UINT key;  // VK_BACK for Backspace (sent as WM_CHAR 8), VK_DELETE
    // Count carried by one message. It counts characters, not bytes, and a count larger than what
    // is left stops at the end of the text.
    UINT repeat;
    const char* expected;
    DWORD expectedCaret;
};

class KeyboardDeleteTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(KeyboardDeleteTest, RemovesWholeCharacters) {
    const DeleteCase& c = GetParam();
    Editor ed(c.text, 300, 160, c.nEncoding);
    ed.SetCaret(c.caret);
    // Backspace edits through the character message and Delete through the key message. The key
    // code VK_BACK sent by Key would change nothing, as KeysOutsideTheNavigationRangeAreIgnored
    // checks.
    if (c.key == VK_BACK)
        ed.Wnd().Char('\b', c.repeat);
    else
        ed.Key(VK_DELETE, false, false, c.repeat);
    EXPECT_EQ(ed.Text(), c.expected);
    EXPECT_EQ(ed.m_doc.m_dwCaret, c.expectedCaret);
    ed.ExpectConsistent();
}

// In BackspaceMixedRepeat the first count takes the pair at 3 and 4, the second takes the "x" at
// 2, and the caret ends at 2. The same bytes A4 40 go as one character under Big5, but under
// Latin-1 just the 40 goes.
const DeleteCase kDeleteCases[] = {
    {"BackspaceOne", "abc", ENC_LATIN1, 2, VK_BACK, 1, "ac", 1},
    {"BackspaceRepeatStopsAtStart", "abc", ENC_LATIN1, 2, VK_BACK, 5, "c", 0},
    {"BackspaceAtStartDoesNothing", "abc", ENC_LATIN1, 0, VK_BACK, 1, "abc", 0},
    {"BackspaceJoinsLines", "ab\ncd", ENC_LATIN1, 3, VK_BACK, 1, "abcd", 2},
    {"BackspaceTwoByte", "a\xA4\x40", ENC_BIG5, 3, VK_BACK, 1, "a", 1},
    {"BackspaceTwoByteLatinIsOneByte", "a\xA4\x40", ENC_LATIN1, 3, VK_BACK, 1, "a\xA4", 2},
    {"BackspaceMixedRepeat", "\xB0\xA1x\xB0\xA2", ENC_GB, 5, VK_BACK, 2, "\xB0\xA1", 2},
    {"DeleteOne", "abc", ENC_LATIN1, 1, VK_DELETE, 1, "ac", 1},
    {"DeleteAtEndDoesNothing", "abc", ENC_LATIN1, 3, VK_DELETE, 1, "abc", 3},
    {"DeleteRepeatStopsAtEnd", "abc", ENC_LATIN1, 1, VK_DELETE, 9, "a", 1},
    {"DeleteLineBreak", "ab\ncd", ENC_LATIN1, 2, VK_DELETE, 1, "abcd", 2},
    {"DeleteTwoByte", "\x81\x40z", ENC_SJIS, 0, VK_DELETE, 1, "z", 0},
    {"DeleteTwoByteKsc", "\xB0\xA1\xB0\xA2", ENC_KSC, 2, VK_DELETE, 1, "\xB0\xA1", 2},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, KeyboardDeleteTest, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardBackspace, WithSelectionAndRepeatTwoRemovesSelectionAndOneMore) {
    Editor ed("abcdef");
    ed.SetCaret(2);
    ed.Key(VK_RIGHT, true);
    ed.Key(VK_RIGHT, true);  // "cd" selected, caret 4
    // Removing the selection uses up the first count and leaves the caret at 2; the second count
    // then takes "b" and moves it to 1.
    ed.Wnd().Char('\b', 2);
    EXPECT_EQ(ed.Text(), "aef");
    EXPECT_EQ(ed.m_doc.m_dwCaret, 1u);
    EXPECT_FALSE(ed.m_view.m_bSelection);
    ed.ExpectConsistent();
}

TEST(KeyboardBackspace, WithSelectionAndRepeatOneRemovesOnlyTheSelection) {
    Editor ed("abcdef");
    ed.SetCaret(4);
    ed.Key(VK_LEFT, true);
    ed.Key(VK_LEFT, true);  // "cd" selected, caret 2 (before the anchor)
    // The caret is already on the lower end of the selection, so it stays at 2. Together with the
    // test above, this covers both directions in which a selection can be made.
    ed.Wnd().Char('\b');
    EXPECT_EQ(ed.Text(), "abef");
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    ed.ExpectConsistent();
}

TEST(KeyboardBackspace, WithEmptySelectionRemovesTheCharacterBefore) {
    Editor ed("abc");
    ed.SetCaret(2);
    ed.Key(VK_RIGHT, true);
    ed.Key(VK_LEFT, true);
    // An empty selection does not use up the count as a filled one does: "b" is removed just as if
    // nothing were selected.
    ed.Wnd().Char('\b');
    EXPECT_EQ(ed.Text(), "ac");
    EXPECT_FALSE(ed.m_view.m_bSelection);
}

TEST(KeyboardDelete, WithSelectionAndRepeatTwoRemovesSelectionAndOneMore) {
    Editor ed("abcdef");
    ed.SetCaret(1);
    ed.Key(VK_RIGHT, true);
    ed.Key(VK_RIGHT, true);  // "bc" selected
    // The first count removes "bc" and the second the "d" that has moved up to the caret. Delete
    // works forward, so the caret stays at 1.
    ed.Key(VK_DELETE, false, false, 2);
    EXPECT_EQ(ed.Text(), "aef");
    EXPECT_EQ(ed.m_doc.m_dwCaret, 1u);
    ed.ExpectConsistent();
}

// --- The soft-break walk --------------------------------------------------------

// "pqrstu" wrapped at 35 px: "pqr" CR "stu".
class SoftBreakWalk : public ::testing::Test {
protected:
    // The text has no space to break at, so the word is cut after three cells of 10 pixels. The
    // soft break takes offset 3 and "s" stands at 4.
    SoftBreakWalk() : ed("pqrstu", 35, 160, ENC_LATIN1, true) {}
    Editor ed;
};

TEST_F(SoftBreakWalk, EndRightLeftAndBackspaceAroundTheSoftBreak) {
    ASSERT_EQ(ed.Text(), "pqr\rstu");
    ed.SetCaret(1);
    // End stops in front of the last character of a wrapped line, not behind it. Behind "r" comes
    // the soft break, and the position after that already belongs to the next line.
    ed.Key(VK_END);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);  // between q and r
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 0u);
    // One move passes both "r" and the soft break, from 2 to 4, because the break is no character
    // of its own to the user. Left takes the same step back.
    ed.Key(VK_RIGHT);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);  // before s
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 1u);
    ed.Key(VK_LEFT);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 0u);
    ed.ExpectConsistent();

    ed.SetCaret(4);
    ed.Wnd().Char('\b');  // removes r and the soft break
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    // The five letters left are laid out again, and "s" moves up to fill the first line's third
    // cell.
    EXPECT_EQ(ed.Text(), "pqs\rtu");  // wrapped again
    ed.ExpectConsistent();
}

TEST_F(SoftBreakWalk, HomeOnTheContinuationLineStopsAtTheSoftBreak) {
    // Offset 6 is between "t" and "u". Home goes to the start of the display line at 4, not to the
    // start of the paragraph at 0.
    ed.SetCaret(6);
    ed.Key(VK_HOME);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 1u);
}

TEST_F(SoftBreakWalk, DeleteSkipsTheSoftBreakWithoutCountingIt) {
    ed.SetCaret(2);
    ed.Key(VK_DELETE, false, false, 2);  // r, then s after the break
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    // If the soft break used up a count, "s" would still be here. The remaining "pqtu" needs 40
    // pixels and so is wrapped again after three letters.
    EXPECT_EQ(ed.Text(), "pqt\ru");
    ed.ExpectConsistent();
}

TEST_F(SoftBreakWalk, WordMovesCountTheSoftBreakAsAGap) {
    ed.SetCaret(0);
    // The six letters are one word in the paragraph, but the soft break parts them like a space,
    // so the move stops at 4 and not at the end of the text.
    ed.Key(VK_RIGHT, false, true);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 1u);
    ed.Key(VK_LEFT, false, true);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 0u);
}

// --- Character, word, line and document moves ---------------------------------

struct MoveCase {
    const char* name;
    const char* text;
    int nEncoding;
    DWORD from;
    UINT key;
    bool bCtrl;
    // A byte offset that counts tabs and line feeds as one byte each and a double-byte character
    // as two.
    DWORD to;
    DWORD toLine;
};

class KeyboardMoveTest : public ::testing::TestWithParam<MoveCase> {};

// Offsets in "ab cd\n\tef  gh\nij": a0 b1 _2 c3 d4 LF5 TAB6 e7 f8 _9 _10 g11
// h12 LF13 i14 j15, length 16.
constexpr const char* kLines = "ab cd\n\tef  gh\nij";
// Three two-byte characters, a space and a letter (Big5).
constexpr const char* kBig5Run = "\xA4\x40\xA4\x41\xA4\x42 x";

const MoveCase kMoveCases[] = {
    {"Home", kLines, ENC_LATIN1, 8, VK_HOME, false, 6, 1},
    {"HomeAtLineStart", kLines, ENC_LATIN1, 6, VK_HOME, false, 6, 1},
    {"End", kLines, ENC_LATIN1, 7, VK_END, false, 13, 1},
    {"EndOfText", kLines, ENC_LATIN1, 14, VK_END, false, 16, 2},
    {"CtrlHome", kLines, ENC_LATIN1, 8, VK_HOME, true, 0, 0},
    {"CtrlEnd", kLines, ENC_LATIN1, 1, VK_END, true, 16, 2},
    {"CtrlPageUpIsHome", kLines, ENC_LATIN1, 8, VK_PRIOR, true, 6, 1},
    {"CtrlPageDownIsEnd", kLines, ENC_LATIN1, 7, VK_NEXT, true, 13, 1},
    {"LeftOverLineFeed", kLines, ENC_LATIN1, 6, VK_LEFT, false, 5, 0},
    {"RightOverLineFeed", kLines, ENC_LATIN1, 5, VK_RIGHT, false, 6, 1},
    {"LeftAtStart", kLines, ENC_LATIN1, 0, VK_LEFT, false, 0, 0},
    {"RightAtEnd", kLines, ENC_LATIN1, 16, VK_RIGHT, false, 16, 2},
    {"WordLeftWithinWord", kLines, ENC_LATIN1, 12, VK_LEFT, true, 11, 1},
    {"WordLeftOverSpaces", kLines, ENC_LATIN1, 11, VK_LEFT, true, 7, 1},
    {"WordLeftOverTabAndLineFeed", kLines, ENC_LATIN1, 7, VK_LEFT, true, 3, 0},
    {"WordLeftAtStart", kLines, ENC_LATIN1, 0, VK_LEFT, true, 0, 0},
    {"WordRightPastSpace", kLines, ENC_LATIN1, 0, VK_RIGHT, true, 3, 0},
    {"WordRightPastLineFeedAndTab", kLines, ENC_LATIN1, 3, VK_RIGHT, true, 7, 1},
    {"WordRightToEnd", kLines, ENC_LATIN1, 14, VK_RIGHT, true, 16, 2},
    {"Big5Left", kBig5Run, ENC_BIG5, 4, VK_LEFT, false, 2, 0},
    {"Big5Right", kBig5Run, ENC_BIG5, 2, VK_RIGHT, false, 4, 0},
    {"Big5WordLeftToRunStart", kBig5Run, ENC_BIG5, 6, VK_LEFT, true, 0, 0},
    {"Big5WordLeftFromInside", kBig5Run, ENC_BIG5, 4, VK_LEFT, true, 0, 0},
    {"Big5WordRight", kBig5Run, ENC_BIG5, 2, VK_RIGHT, true, 7, 0},
    {"LatinHighBytesAreSingle", kBig5Run, ENC_LATIN1, 4, VK_LEFT, false, 3, 0},
    {"SjisLeft", "a\x82\xA0", ENC_SJIS, 3, VK_LEFT, false, 1, 0},
    {"ProprietaryRight", "\x80\x80q", ENC_PROPRIETARY, 0, VK_RIGHT, false, 2, 0},
};

TEST_P(KeyboardMoveTest, LandsOnTheExpectedBoundary) {
    const MoveCase& c = GetParam();
    Editor ed(c.text, 300, 160, c.nEncoding);
    ed.SetCaret(c.from);
    ed.Key(c.key, false, c.bCtrl);
    EXPECT_EQ(ed.m_doc.m_dwCaret, c.to);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, c.toLine);
    EXPECT_FALSE(ed.m_view.m_bSelection);
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
    ed.ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyboardMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardMove, CtrlHomeThenCtrlEnd) {
    Editor ed("one\ntwo\nthree");
    ed.SetCaret(5);
    ed.Key(VK_HOME, false, true);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 0u);
    ed.Key(VK_END, false, true);
    EXPECT_EQ(ed.m_doc.m_dwCaret, ed.m_doc.m_dwLength);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, ed.m_doc.m_dwLineCount - 1);
}

TEST(KeyboardMove, KeysOutsideTheNavigationRangeAreIgnored) {
    Editor ed("abc");
    ed.SetCaret(1);
    // 0x29 to 0x2C fill the gap between VK_DOWN and VK_INSERT. Enter, Backspace and letters do
    // their work through Char, so acting on the key as well would apply them twice.
    for (UINT vk : {VK_INSERT, 0x29u, 0x2Au, 0x2Bu, 0x2Cu, VK_RETURN, VK_BACK, UINT('A')})
        ed.Key(vk);
    EXPECT_EQ(ed.Text(), "abc");
    EXPECT_EQ(ed.m_doc.m_dwCaret, 1u);
}

TEST(KeyboardMove, RepeatCountOfNavigationKeysIsNotUsed) {
    Editor ed("abcdef");
    ed.SetCaret(0);
    // A move takes one step whatever the count says, unlike Delete, which repeats.
    ed.Key(VK_RIGHT, false, false, 4);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 1u);
}

TEST(KeyboardMove, EmptyNewDocumentMovesNothing) {
    Editor ed("");
    // A new empty document has no text block. The keys must cope with the null handle, and the
    // check after the loop shows that they do not create a block either.
    ASSERT_EQ(ed.m_doc.m_hText, nullptr);
    // VK_PRIOR to VK_DOWN are eight consecutive codes: the page keys, End, Home and the four
    // arrows. Bit 0 of mods is Shift and bit 1 is Ctrl, so each key is pressed in four ways.
    for (UINT vk = VK_PRIOR; vk <= VK_DOWN; ++vk)
        for (int mods = 0; mods < 4; ++mods)
            ed.Key(vk, mods & 1, mods & 2);
    ed.Key(VK_DELETE);
    ed.Wnd().Char('\b');
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 0u);
    EXPECT_EQ(ed.m_doc.m_hText, nullptr);
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
}

// --- Up, Down, Page Up, Page Down ------------------------------------------------

TEST(KeyboardLines, UpAndDownLoseTheColumnOnAShortLine) {
    Editor ed("abcdef\nab\nabcdef");
    ed.SetCaret(5);  // x 50
    ed.Key(VK_DOWN);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 9u);  // end of "ab", x 20
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 1u);
    // The move starts from the caret's present x of 20, not from the 50 it had at first. The last
    // line begins at 10, which gives 12 and not 15.
    ed.Key(VK_DOWN);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 12u);  // x 20 on the last line
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 2u);
    ed.Key(VK_DOWN);  // last line: stays
    EXPECT_EQ(ed.m_doc.m_dwCaret, 12u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 2u);
    ed.Key(VK_UP);
    ed.Key(VK_UP);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    ed.Key(VK_UP);  // line 0: stays
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    ed.ExpectConsistent();
}

TEST(KeyboardLines, UpOnTheTopLineScrollsOneLine) {
    // Three lines of 16 pixels fit into the window. Every line is a digit and a break, so line n
    // starts at offset 2n.
    Editor ed("0\n1\n2\n3\n4\n5\n6\n7\n8\n9", 200, 48);
    ed.Wnd().VScroll(SB_THUMBPOSITION, 4);
    ed.SetCaret(8);  // line 4, the top line
    ASSERT_EQ(ed.TopLine(), 4u);
    ed.Key(VK_UP);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 3u);
    EXPECT_EQ(ed.TopLine(), 3u);
    ed.ExpectConsistent();
}

TEST(KeyboardLines, PageDownAndUpMoveByTheWindowHeight) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line\n";
    Editor ed(text, 200, 48);  // 3 full lines
    ed.SetCaret(2);
    ed.Key(VK_NEXT);
    EXPECT_EQ(ed.TopLine(), 3u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 3u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 3u * 5 + 2);
    ed.Key(VK_PRIOR);
    EXPECT_EQ(ed.TopLine(), 0u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
    ed.ExpectConsistent();
}

// The page keys first scroll a caret that the scroll bar took out of the
// window back into view, then page from there: the window ends one page
// from the caret's own line, not one page from where the user had scrolled.
TEST(KeyboardLines, PageKeysFirstBringAScrolledAwayCaretBack) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line\n";
    Editor ed(text, 200, 48);  // 3 full lines
    ed.SetCaret(2);            // line 0, x 20
    ed.Wnd().VScroll(SB_THUMBPOSITION, 10);
    ASSERT_EQ(ed.TopLine(), 10u);
    ed.Key(VK_NEXT);  // caret back: top 0; a page down: top 3, caret row 0
    // Paging from where the scroll bar stood would give 13 here.
    EXPECT_EQ(ed.TopLine(), 3u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 3u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 3u * 5 + 2);
    ed.ExpectConsistent();

    ed.SetCaret(15 * 5 + 2);  // line 15, x 20
    ed.Wnd().VScroll(SB_THUMBPOSITION, 0);
    ASSERT_EQ(ed.TopLine(), 0u);
    // Caret back: top 13 with the caret on the last full row (row 2); a
    // page up: top 10, and row 2 is line 12.
    ed.Key(VK_PRIOR);
    EXPECT_EQ(ed.TopLine(), 10u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 12u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 12u * 5 + 2);
    ed.ExpectConsistent();
}

TEST(KeyboardLines, CtrlDownScrollsUnderTheCaretsPlace) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line\n";
    Editor ed(text, 200, 48);
    ed.SetCaret(5 + 3);  // line 1, x 30, window row 1
    ed.Key(VK_DOWN, false, true);
    EXPECT_EQ(ed.TopLine(), 1u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 2u);  // the line now at row 1
    EXPECT_EQ(ed.m_doc.m_dwCaret, 10u + 3);
    ed.Key(VK_UP, false, true);
    EXPECT_EQ(ed.TopLine(), 0u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 1u);
    ed.ExpectConsistent();
}

TEST(KeyboardLines, CtrlDownWithTheCaretScrolledAwayTakesTheWindowOrigin) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line\n";
    Editor ed(text, 200, 48);
    ed.SetCaret(3);                         // line 0
    ed.Wnd().VScroll(SB_THUMBPOSITION, 5);  // caret line above the window
    // The caret has no place in the window to keep, so it goes to the top left corner once the top
    // line has moved from 5 to 6. Its old column of 3 is lost.
    ed.Key(VK_DOWN, false, true);
    EXPECT_EQ(ed.TopLine(), 6u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 6u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 30u);  // start of the top line
    ed.ExpectConsistent();
}

// --- Selection by keyboard --------------------------------------------------------

TEST(KeyboardSelection, ShiftRightThreeTimesAndBackLeavesAnEmptyActiveSelection) {
    Editor ed("abcdef\nghi");
    ed.SetCaret(1);
    // A copy of the picture is needed, since the window's own image changes with later painting.
    CPixelImage plain = ed.Wnd().GetImage();
    for (int i = 0; i < 3; ++i)
        ed.Key(VK_RIGHT, true);
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 1u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);
    EXPECT_FALSE(ed.Wnd().GetCaret().IsVisible());
    ed.ExpectConsistent();
    EXPECT_FALSE(ed.Wnd().GetImage() == plain);
    for (int i = 0; i < 3; ++i)
        ed.Key(VK_LEFT, true);
    // The selection stays switched on with anchor and caret both at 1. Nothing is highlighted
    // then, so the caret shows again and the picture equals the one taken before.
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 1u);
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
    ed.ExpectConsistent();
    EXPECT_TRUE(ed.Wnd().GetImage() == plain) << ed.Wnd().GetImage().DescribeDifference(plain);
}

TEST(KeyboardSelection, HighlightCoversExactlyTheSelectedCells) {
    Editor ed("abcdef");
    ed.SetCaret(1);
    CPixelImage plain = ed.Wnd().GetImage();
    ed.Key(VK_RIGHT, true);
    ed.Key(VK_RIGHT, true);
    ed.Wnd().PaintAll();
    const CPixelImage& img = ed.Wnd().GetImage();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 80; ++x) {
            // Offsets 1 to 3 with cells of 10 pixels give columns 10 to 29. The loop runs to 80,
            // past the text's end at 60, so a highlight that reaches too far is noticed as well.
            bool selected = x >= 10 && x < 30;
            std::uint32_t want = selected ? InvertPixel(plain.At(x, y)) : plain.At(x, y);
            ASSERT_EQ(img.At(x, y), want) << "at " << x << "," << y;
        }
}

TEST(KeyboardSelection, LeftWithoutShiftEndsTheSelectionFromItsMovingEnd) {
    Editor ed("abcdef");
    ed.SetCaret(1);
    CPixelImage plain = ed.Wnd().GetImage();
    ed.Key(VK_RIGHT, true);
    ed.Key(VK_RIGHT, true);
    ed.Key(VK_RIGHT, true);  // caret 4
    // The move starts from the caret at 4 and gives 3; it does not jump to the lower end of the
    // selection at 1.
    ed.Key(VK_LEFT);
    EXPECT_FALSE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 3u);
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
    ed.ExpectConsistent();
    EXPECT_TRUE(ed.Wnd().GetImage() == plain);
}

TEST(KeyboardSelection, MoveAtAnEndStillEndsTheSelection) {
    Editor ed("abc");
    ed.SetCaret(1);
    ed.Key(VK_LEFT, true);  // caret 0, "a" selected
    // The caret is already at 0 and cannot move, but a key without Shift must still clear the
    // selection and its highlight.
    ed.Key(VK_LEFT);
    EXPECT_FALSE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    ed.ExpectConsistent();
}

TEST(KeyboardSelection, ShiftMovesOfEveryKindKeepTheAnchor) {
    Editor ed("one two\nthree four\nfive", 300, 160);
    ed.SetCaret(4);
    // The steps build on one another: each starts where the last one left the caret. The first
    // goes from 4 to 8 and sets the anchor, which the later ones must leave alone.
    const struct {
        UINT vk;
        bool bCtrl;
    } steps[] = {{VK_RIGHT, true}, {VK_DOWN, false},  {VK_END, false}, {VK_LEFT, true},
                 {VK_UP, false},   {VK_HOME, false},  {VK_END, true},  {VK_HOME, true},
                 {VK_NEXT, false}, {VK_PRIOR, false}, {VK_DOWN, true}, {VK_UP, true}};
    for (const auto& s : steps) {
        ed.Key(s.vk, true, s.bCtrl);
        EXPECT_TRUE(ed.m_view.m_bSelection);
        EXPECT_EQ(ed.m_view.m_dwAnchor, 4u);
        ed.ExpectConsistent();
    }
}

TEST(KeyboardSelection, ShiftCtrlEndSelectsToTheEndAndScrolls) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "row\n";
    Editor ed(text, 200, 64);
    // No caret was set, so the selection starts at 0 and takes in all 120 bytes. The window
    // follows the moving end, not the anchor.
    ed.Key(VK_END, true, true);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 0u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, ed.m_doc.m_dwLength);
    // 31 display lines (the last one empty), 4 in the window: the caret's
    // line 30 becomes the last full line, so the top line is 27.
    EXPECT_EQ(ed.TopLine(), 27u);
    ed.ExpectConsistent();
}

}  // namespace

namespace {
// Under UTF-8 Right and Left stop on the grapheme cluster boundaries ICU
// gives, Delete removes one cluster and Backspace one code point.
class Utf8Keys : public ::testing::TestWithParam<icu_oracle::ClusterCase> {};

TEST_P(Utf8Keys, CaretStopsAreClusterBoundariesAndDeleteTakesACluster) {
    Editor ed(GetParam().utf8, 2400, 160, ENC_UTF8);
    const std::string text = ed.Text();
    std::vector<DWORD> stops{0};
    for (DWORD b : icu_oracle::ExpectedBoundaries(text))
        stops.push_back(b);
    std::vector<DWORD> right{ed.m_doc.m_dwCaret};
    for (size_t k = 1; k < stops.size(); ++k) {
        ed.Key(VK_RIGHT);
        right.push_back(ed.m_doc.m_dwCaret);
    }
    EXPECT_EQ(right, stops);
    std::vector<DWORD> left{ed.m_doc.m_dwCaret};
    for (size_t k = 1; k < stops.size(); ++k) {
        ed.Key(VK_LEFT);
        left.insert(left.begin(), ed.m_doc.m_dwCaret);
    }
    EXPECT_EQ(left, stops);
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        Editor del(GetParam().utf8, 2400, 160, ENC_UTF8);
        del.SetCaret(stops[k]);
        del.Key(VK_DELETE);
        EXPECT_EQ(del.Text(), text.substr(0, stops[k]) + text.substr(stops[k + 1])) << "at " << stops[k];
        // Backspace after the cluster takes its last code point only.
        Editor back(GetParam().utf8, 2400, 160, ENC_UTF8);
        back.SetCaret(stops[k + 1]);
        back.Wnd().Char('\b');
        const BYTE* p = reinterpret_cast<const BYTE*>(text.data());
        const DWORD last = DWORD(Utf8PrevCharLength(p, 0, stops[k + 1]));
        EXPECT_EQ(back.Text(), text.substr(0, stops[k + 1] - last) + text.substr(stops[k + 1]));
        back.ExpectConsistent();
    }
}

INSTANTIATE_TEST_SUITE_P(Clusters, Utf8Keys, ::testing::ValuesIn(icu_oracle::kClusterCases),
                         [](const auto& info) { return std::string(info.param.name); });

const DeleteCase kUtf8DeleteCases[] = {
    {"BackspaceTakesTheMarkFirst", "ae\xCC\x81", ENC_UTF8, 4, VK_BACK, 1, "ae", 2},
    {"BackspaceCjk", "a\xE4\xB8\xAD", ENC_UTF8, 4, VK_BACK, 1, "a", 1},
    {"BackspaceStrayByte", "a\xE4\xB8", ENC_UTF8, 3, VK_BACK, 1, "a\xE4", 2},
    {"DeleteLetterWithMark", "e\xCC\x81z", ENC_UTF8, 0, VK_DELETE, 1, "z", 0},
    {"DeleteStrayLeadAlone", "\xE4\xB8\xCC\x81", ENC_UTF8, 0, VK_DELETE, 1, "\xB8\xCC\x81", 0},
    {"DeleteKeepsTheBom", "\xEF\xBB\xBFx", ENC_UTF8, 3, VK_DELETE, 1, "\xEF\xBB\xBF", 3},
};
INSTANTIATE_TEST_SUITE_P(Utf8, KeyboardDeleteTest, ::testing::ValuesIn(kUtf8DeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A typed character comes a byte a message. In front of bytes that would
// complete what has come of it (a stray continuation byte of a file) it
// still goes in whole, the stray byte behind it, with the caret after it;
// with the wrap on too, where a narrow window breaks the line around it.
struct TypedInFront {
    const char* name;
    std::string text;  // the caret at its start
    std::string typed;
    int cx;
    bool bWrap;
};

class Utf8TypedInFront : public ::testing::TestWithParam<TypedInFront> {};

TEST_P(Utf8TypedInFront, TheTypedCharacterGoesInWholeBeforeTheBytesAfterIt) {
    const TypedInFront& c = GetParam();
    Editor ed(c.text, c.cx, 160, ENC_UTF8, c.bWrap);
    for (char b : c.typed)
        ed.Wnd().Char(BYTE(b));
    std::string saved;
    for (char b : ed.Text())
        if (b != '\r')
            saved += b;
    EXPECT_EQ(saved, c.typed + c.text);
    DWORD dwSaved = 0;
    for (DWORD i = 0; i < ed.m_doc.m_dwCaret; ++i)
        dwSaved += ed.Text()[i] != '\r';
    EXPECT_EQ(dwSaved, DWORD(c.typed.size()));
    ed.ExpectConsistent();
}

const TypedInFront kTypedInFront[] = {
    {"TwoBytesBeforeAStrayByte", "\xA9z", "\xC3\xA9", 2400, false},
    {"IdeographBeforeAStrayByte", "\xB8z", "\xE4\xB8\xAD", 2400, false},
    {"IdeographBeforeTwoStrayBytes", "\xB8\xADz", "\xE4\xB8\xAD", 2400, false},
    {"EmojiBeforeAStrayByte", "\x80z", "\xF0\x9F\x98\x80", 2400, false},
    // One character a line: the first bytes typed, each a character of its
    // own until the rest comes, go on lines of their own.
    {"EmojiBeforeAStrayByteOneALine", "\x80z", "\xF0\x9F\x98\x80", 5, true},
    {"IdeographBeforeAStrayByteOneALine", "\xADz", "\xE4\xB8\xAD", 5, true},
    {"FlagHalfBeforeStrayBytesWrapped", "\xB0\xD5\xB2 abc def", "\xF0\x9F\x87\xB1", 25, true},
};
INSTANTIATE_TEST_SUITE_P(Utf8, Utf8TypedInFront, ::testing::ValuesIn(kTypedInFront),
                         [](const auto& info) { return std::string(info.param.name); });

// Typing or pasting over a selection puts the new bytes where the selected
// ones were, even where taking those out alone would join the bytes on
// either side into one character (a stray lead byte and the continuation
// bytes of a file), and leaves the caret behind them.
struct OverSelection {
    const char* name;
    std::string before, selected, after;
    std::string typed;  // the text that comes in
    bool bPaste;
};

class Utf8OverSelection : public ::testing::TestWithParam<OverSelection> {};

TEST_P(Utf8OverSelection, TheNewTextTakesTheSelectedBytesPlace) {
    const OverSelection& c = GetParam();
    Editor ed(c.before + c.selected + c.after, 2400, 160, ENC_UTF8);
    const DWORD dwStart = DWORD(c.before.size());
    ed.Select(dwStart, dwStart + DWORD(c.selected.size()));
    if (c.bPaste) {
        ASSERT_TRUE(ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, c.typed + '\0'));
        ed.m_view.OnEditPaste();
    } else {
        for (char b : c.typed)
            ed.Wnd().Char(BYTE(b));
    }
    EXPECT_EQ(ed.Text(), c.before + c.typed + c.after);
    EXPECT_EQ(ed.m_doc.m_dwCaret, dwStart + DWORD(c.typed.size()));
    ed.ExpectConsistent();
}

const OverSelection kOverSelection[] = {
    {"TypedTabs", "a\xE9", "#", "\xAE\xAEz", "\t\t\t", false},
    {"TypedLetter", "\xE4", "xy", "\xB8\xAD", "q", false},
    {"Pasted", "a\xE4", "#", "\xB8\xADz", "pq", true},
};
INSTANTIATE_TEST_SUITE_P(Utf8, Utf8OverSelection, ::testing::ValuesIn(kOverSelection),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
