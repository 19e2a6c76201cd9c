// Set Font, Set Tab Stop and Wrap Text: what each command stores, the
// encoding a face selects, the dialogs' data exchange, and that the window
// shows the new layout.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "document/vellora_doc.h"
#include "framework/docview/common_dialogs.h"
#include "framework/text/dbcs.h"
#include "framework/window/messages.h"
#include "res/resource.h"
#include "view/tab_stop_dlg.h"
#include "view/vellora_view.h"
#include "editor_fixture.h"
#include "view_fixture.h"

namespace {

// The tests count on a negative lfHeight giving a line of that many pixels: -32 is checked below
// as a line height and a caret height of 32.
LOGFONT Face(const char* name, int lfHeight = -32) {
    LOGFONT lf{};
    lf.lfHeight = lfHeight;
    lf.lfWeight = FW_NORMAL;
    // strncpy adds no null when the name fills the count. The struct was zeroed and one byte is
    // held back, so a name cut short still ends in a null.
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    return lf;
}

// --- Set Font -----------------------------------------------------------------

struct FaceCase {
    const char* face;
    int nBefore;
    int nAfter;
};

// Each row runs with an Editor of its own, so an encoding or font set by one row can't reach the
// next.
class SetFontFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(SetFontFaceTest, FaceSelectsItsEncodingOrKeepsTheOldOne) {
    const FaceCase& c = GetParam();
    Editor ed("text");
    // The starting encoding is written straight into the document, so the row begins at nBefore
    // whatever the fixture set up.
    ed.m_doc.m_nEncoding = static_cast<SHORT>(c.nBefore);
    // The answer has to be queued before the command runs, because OnOptionsFont opens the dialog
    // and uses the result within the same call.
    ed.m_platform.m_dialogs.QueueFont(Face(c.face));
    ed.m_view.OnOptionsFont();
    EXPECT_EQ(ed.m_doc.m_nEncoding, c.nAfter);
    // The font is taken even when its face selects no encoding: "Arial" over Big5 leaves Big5 in
    // place but still sets this flag.
    EXPECT_EQ(ed.m_view.m_bHasFont, 1);
}

// Every face of the table from Western, then faces that must not match.
const FaceCase kFaceCases[] = {
    {"ZK Fangsongti", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Zhongkai", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Mingti", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Cuyuanti", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Heiti", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Lishu", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Temingti", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Xingshu", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Weibei", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Cumingti", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Teyuanti", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Kaishu", ENC_LATIN1, ENC_PROPRIETARY},
    {"ZK Remappable", ENC_LATIN1, ENC_BIG5},
    {"ZK Big5", ENC_LATIN1, ENC_BIG5},
    {"ZK GB2312-80", ENC_LATIN1, ENC_GB},
    {"ZK Shift-JIS", ENC_LATIN1, ENC_SJIS},
    {"ZK KSC-5601", ENC_LATIN1, ENC_KSC},
    {"Fangsongti", ENC_LATIN1, ENC_PROPRIETARY},
    {"Zhongkai", ENC_LATIN1, ENC_PROPRIETARY},
    {"Mingti", ENC_LATIN1, ENC_PROPRIETARY},
    {"Cuyuanti", ENC_LATIN1, ENC_PROPRIETARY},
    {"Heiti", ENC_LATIN1, ENC_PROPRIETARY},
    {"Lishu", ENC_LATIN1, ENC_PROPRIETARY},
    {"Temingti", ENC_LATIN1, ENC_PROPRIETARY},
    {"Xingshu", ENC_LATIN1, ENC_PROPRIETARY},
    {"Weibei", ENC_LATIN1, ENC_PROPRIETARY},
    {"Cumingti", ENC_LATIN1, ENC_PROPRIETARY},
    {"Teyuanti", ENC_LATIN1, ENC_PROPRIETARY},
    {"Kaishu", ENC_LATIN1, ENC_PROPRIETARY},
    {"Remappable", ENC_LATIN1, ENC_BIG5},
    // A Big5 face chosen over a KSC document, and the other way round.
    {"ZK Big5", ENC_KSC, ENC_BIG5},
    {"ZK KSC-5601", ENC_BIG5, ENC_KSC},
    {"zk big5", ENC_SJIS, ENC_SJIS},
    {"ZK BIG5", ENC_GB, ENC_GB},
    {"remappable", ENC_KSC, ENC_KSC},
    {"ZK Big5 ", ENC_SJIS, ENC_SJIS},
    {"ZK", ENC_GB, ENC_GB},
    {"Arial", ENC_BIG5, ENC_BIG5},
    {"", ENC_KSC, ENC_KSC},
    {"Courier New", ENC_LATIN1, ENC_LATIN1},
    // From UTF-8 a CJK face switches as from any encoding; no face selects
    // UTF-8, so another face keeps it.
    {"ZK Big5", ENC_UTF8, ENC_BIG5},
    {"Kaishu", ENC_UTF8, ENC_PROPRIETARY},
    {"Noto Sans CJK JP", ENC_UTF8, ENC_UTF8},
};

INSTANTIATE_TEST_SUITE_P(Faces, SetFontFaceTest, ::testing::ValuesIn(kFaceCases));

// Each entry is compared with the entries before it, so every pair is met once: entry 3 against 0,
// 1 and 2.
TEST(SetFont, TableHoldsThirtyDistinctFaces) {
    for (int i = 0; i < FONT_ENCODING_COUNT; ++i) {
        // Most rows above start from ENC_LATIN1, where an entry that selected Western would look
        // the same as a face that matched nothing.
        EXPECT_NE(g_fontEncodingTable[i].nEncoding, ENC_LATIN1) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_STRNE(g_fontEncodingTable[i].lpszFaceName, g_fontEncodingTable[j].lpszFaceName);
    }
}

// The first run stores Heiti. The second is cancelled, since only the way it opens is of interest.
TEST(SetFont, FontDialogOpensOnTheCurrentFontOnlyOnceOneIsSet) {
    Editor ed("abc");
    auto& dialogs = ed.m_platform.m_dialogs;
    dialogs.QueueFont(Face("Heiti", -20));
    ed.m_view.OnOptionsFont();
    dialogs.QueueFontCancel();
    ed.m_view.OnOptionsFont();
    ASSERT_EQ(dialogs.m_fontCalls.size(), 2u);

    const CHOOSEFONT& first = dialogs.m_fontCalls[0].m_cf;
    EXPECT_EQ(first.lStructSize, sizeof(CHOOSEFONT));
    // The address is compared, not the contents: the dialog is given the view's own m_logFont.
    EXPECT_EQ(first.lpLogFont, &ed.m_view.m_logFont);
    EXPECT_EQ(first.Flags, CF_SCREENFONTS);
    EXPECT_EQ(first.nFontType, SCREEN_FONTTYPE);
    EXPECT_EQ(first.nSizeMin, 0);
    EXPECT_EQ(first.nSizeMax, 0);

    const CHOOSEFONT& second = dialogs.m_fontCalls[1].m_cf;
    // CF_INITTOLOGFONTSTRUCT tells the dialog to start from the values in lpLogFont. It is missing
    // from the first call, when no font has been chosen yet.
    EXPECT_EQ(second.Flags, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
    EXPECT_STREQ(dialogs.m_fontCalls[1].m_logFont.lfFaceName, "Heiti");
    EXPECT_EQ(dialogs.m_fontCalls[1].m_logFont.lfHeight, -20);
}

TEST(SetFont, CancelChangesNothing) {
    Editor ed("a\tb");
    // These values are read before the command instead of being written as constants, so the test
    // compares before with after and doesn't depend on the fixture's defaults.
    SHORT tabWidth = ed.m_view.m_nTabWidth;
    int creates = ed.Wnd().GetCaret().m_nCreates;
    // GB differs from the Western encoding the fixture starts with, so a cancel that put the
    // default back would be noticed.
    ed.m_doc.m_nEncoding = ENC_GB;
    // Setting up the editor may invalidate the window too. Clearing here leaves only what the
    // command itself causes.
    ed.Wnd().ClearRecords();
    ed.m_platform.m_dialogs.QueueFontCancel();
    ed.m_view.OnOptionsFont();
    EXPECT_EQ(ed.m_view.m_bHasFont, 0);
    EXPECT_EQ(ed.m_view.m_nTabWidth, tabWidth);
    EXPECT_EQ(ed.m_doc.m_nEncoding, ENC_GB);
    EXPECT_TRUE(ed.Wnd().m_invalidations.empty());
    EXPECT_EQ(ed.Wnd().GetCaret().m_nCreates, creates);
}

TEST(SetFont, NewFontMovesTabStopsResizesTheCaretAndRewraps) {
    // At 100 px, 10 px letters wrap "abcdefghij" + "klmnop" TAB "q" (tab to
    // 80); 20 px letters wrap after every fifth letter and after the tab,
    // which now reaches 160.
    Editor ed("abcdefghijklmnop\tq", 100, 200, ENC_LATIN1, true);
    // Starting point for the doubling below: eight columns of 10 px letters, and a single soft
    // break in the text.
    ASSERT_EQ(ed.m_view.m_nTabWidth, 80);
    ASSERT_EQ(ed.m_doc.m_dwLineCount, 2u);
    ed.m_platform.m_dialogs.QueueFont(Face("Courier New", -32));
    ed.m_view.OnOptionsFont();
    EXPECT_EQ(ed.m_view.m_bHasFont, 1);
    // The tab stop stays at eight columns while the letter grows from 10 to 20 px, so the width
    // has to be worked out again from the new font.
    EXPECT_EQ(ed.m_view.m_nTabWidth, 8 * 20);
    EXPECT_EQ(ed.m_view.GetLineHeight(), 32);
    EXPECT_TRUE(ed.Wnd().GetCaret().m_bCreated);
    // The caret is as high as the line, so a new line height needs a new caret and not just a new
    // position.
    EXPECT_EQ(ed.Wnd().GetCaret().m_nHeight, 32);
    EXPECT_EQ(ed.Wnd().GetCaret().m_nWidth, 2);
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
    // Each \r is a soft break. Five letters of 20 px fill the 100 px exactly; "p" and its tab end
    // at 160, beyond the edge, so "q" starts another line.
    EXPECT_EQ(ed.Text(), "abcde\rfghij\rklmno\rp\t\rq");
    ed.ExpectConsistent();
}

TEST(SetFont, CaretHiddenBeforeItIsMadeAgain) {
    Editor ed("abc");
    // The caret must be showing first, or the hide counted below would prove nothing.
    ASSERT_TRUE(ed.m_view.m_bCaretShown);
    int hides = ed.Wnd().GetCaret().m_nHides;
    ed.m_platform.m_dialogs.QueueFont(Face("Arial", -24));
    ed.m_view.OnOptionsFont();
    // Exactly one hide is expected. In Windows hides add up, and each needs a show of its own
    // before the caret is seen again.
    EXPECT_EQ(ed.Wnd().GetCaret().m_nHides, hides + 1);
    EXPECT_EQ(ed.Wnd().GetCaret().m_nHeight, 24);
    EXPECT_TRUE(ed.m_view.m_bCaretShown);
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
}

TEST(SetFont, WithoutTheFocusNoCaretIsMade) {
    Editor ed("abc");
    // A window owns a caret only while it has the focus, so the font change must store the font
    // and lay out the text without making one.
    ed.Wnd().KillFocus();
    int creates = ed.Wnd().GetCaret().m_nCreates;
    ed.m_platform.m_dialogs.QueueFont(Face("Arial", -24));
    ed.m_view.OnOptionsFont();
    EXPECT_EQ(ed.Wnd().GetCaret().m_nCreates, creates);
    EXPECT_FALSE(ed.Wnd().GetCaret().m_bCreated);
    EXPECT_EQ(ed.m_view.m_bHasFont, 1);
    ed.ExpectConsistent();
}

TEST(SetFont, FontThatCannotBeMadeFallsBackToTheDefault) {
    Editor ed("abc\tdef");
    // A font that works comes first, so that the failure has something to lose: m_bHasFont must go
    // from 1 back to 0.
    ed.m_platform.m_dialogs.QueueFont(Face("Arial", -32));
    ed.m_view.OnOptionsFont();
    ASSERT_EQ(ed.m_view.m_bHasFont, 1);
    SHORT tabWidth = ed.m_view.m_nTabWidth;
    ed.Wnd().ClearRecords();
    // Only the second command runs with font creation failing; it is allowed again before the
    // results are read.
    ed.m_platform.m_fonts.FailAll(true);
    ed.m_platform.m_dialogs.QueueFont(Face("ZK Big5", -48));
    ed.m_view.OnOptionsFont();
    ed.m_platform.m_fonts.FailAll(false);
    EXPECT_EQ(ed.m_view.m_bHasFont, 0);
    EXPECT_EQ(ed.m_view.m_font.GetSafeHandle(), nullptr);
    EXPECT_TRUE(ed.Wnd().m_invalidations.empty());  // old layout until the next paint
    EXPECT_EQ(ed.m_view.m_nTabWidth, tabWidth);
    // The face "ZK Big5" would select Big5, but a font that could not be made must not switch the
    // encoding either.
    EXPECT_EQ(ed.m_doc.m_nEncoding, ENC_LATIN1);
    // 16 is the default font's height, neither the 32 of the font before nor the 48 that was asked
    // for.
    EXPECT_EQ(ed.m_view.GetLineHeight(), 16);
}

TEST(SetFont, EncodingSwitchesAtOnceForCaretMoves) {
    // Four high bytes: two characters in Big5, four in Western.
    Editor ed("\xA4\x40\xA4\x40", 300, 160, ENC_LATIN1);
    ed.m_platform.m_dialogs.QueueFont(Face("ZK Big5", -16));
    ed.m_view.OnOptionsFont();
    EXPECT_EQ(ed.m_doc.m_nEncoding, ENC_BIG5);
    ed.SetCaret(0);
    // One step right from offset 0 passes a whole Big5 character and lands on 2. Under Western it
    // would stop at 1.
    ed.Key(VK_RIGHT);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
}

// --- Set Tab Stop -----------------------------------------------------------------

TEST(SetTabStop, DialogOpensWithTheValueAndRefusesAnythingOutsideOneToHundred) {
    Editor ed("\tx");
    auto& dialogs = ed.m_platform.m_dialogs;
    // Five answers for a single run of the dialog: two numbers out of range, two texts that are no
    // number, then one that is accepted. A refusal keeps the dialog open, so each one uses up the
    // next answer.
    dialogs.QueueAttempt({{IDC_TABSTOP, "0"}});
    dialogs.QueueAttempt({{IDC_TABSTOP, "101"}});
    dialogs.QueueAttempt({{IDC_TABSTOP, "word"}});
    dialogs.QueueAttempt({{IDC_TABSTOP, ""}});
    dialogs.QueueAttempt({{IDC_TABSTOP, "1"}});
    ed.m_view.OnOptionsTabStop();

    ASSERT_EQ(dialogs.m_runs.size(), 1u);
    const CDialogRun& run = dialogs.m_runs[0];
    EXPECT_EQ(run.m_nIDTemplate, IDD_TABSTOP);
    EXPECT_EQ(run.m_initialTexts.at(IDC_TABSTOP), "8");
    EXPECT_EQ(run.m_nAttempts, 5);
    EXPECT_EQ(run.m_nResult, IDOK);
    const auto& boxes = ed.m_platform.m_app.m_messageBoxes;
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, "Please enter an integer between 1 and 100.");
    EXPECT_EQ(boxes[1].text, "Please enter an integer between 1 and 100.");
    EXPECT_EQ(boxes[2].text, "Please enter an integer.");
    EXPECT_EQ(boxes[3].text, "Please enter an integer.");
    // Each of the four refusals puts the focus back in the edit control. The parentheses matter:
    // with braces this would be a list of the two values 4 and IDC_TABSTOP.
    EXPECT_EQ(run.m_focused, std::vector<int>(4, IDC_TABSTOP));

    EXPECT_EQ(ed.m_view.m_nTabStop, 1);
    EXPECT_EQ(ed.m_view.m_nTabWidth, 10);  // one "x"
    // Offset 1 is just behind the tab, so the caret's x shows the new width in use: one column of
    // 10 px.
    ed.SetCaret(1);
    EXPECT_EQ(ed.m_view.m_nCaretX, 10);
    ed.ExpectConsistent();
}

TEST(SetTabStop, BoundsAreAccepted) {
    // Blanks around the number are accepted. std::stoi skips the leading blank and stops at the
    // trailing one, so " 42 " gives 42 here too, and a width of 420.
    for (const char* value : {"1", "100", " 42 "}) {
        Editor ed("a\tb");
        ed.m_platform.m_dialogs.QueueAttempt({{IDC_TABSTOP, value}});
        ed.m_view.OnOptionsTabStop();
        EXPECT_EQ(ed.m_view.m_nTabStop, std::stoi(value));
        EXPECT_EQ(ed.m_view.m_nTabWidth, std::stoi(value) * 10);
        EXPECT_TRUE(ed.m_platform.m_app.m_messageBoxes.empty());
    }
}

TEST(SetTabStop, CancelKeepsTheTabStop) {
    Editor ed("a\tb");
    ed.Wnd().ClearRecords();
    // A valid value is typed and then cancelled. Had it been taken, the width would be 30 and not
    // 80.
    ed.m_platform.m_dialogs.QueueAttempt({{IDC_TABSTOP, "3"}}, IDCANCEL);
    ed.m_view.OnOptionsTabStop();
    EXPECT_EQ(ed.m_view.m_nTabStop, 8);
    EXPECT_EQ(ed.m_view.m_nTabWidth, 80);
    EXPECT_TRUE(ed.Wnd().m_invalidations.empty());
}

TEST(SetTabStop, WiderTabsRewrapAndRepaint) {
    // "ab" TAB "cd" at 100 px: tab to 80, then c, d: 100 fits; with tab stop
    // 9 the tab goes to 90 and "d" no longer fits.
    Editor ed("ab\tcd", 100, 160, ENC_LATIN1, true);
    ASSERT_EQ(ed.Text(), "ab\tcd");
    ed.m_platform.m_dialogs.QueueAttempt({{IDC_TABSTOP, "9"}});
    ed.m_view.OnOptionsTabStop();
    // From 90 px "c" alone would still end at 100, but "cd" moves down as one word, so the break
    // stands right behind the tab.
    EXPECT_EQ(ed.Text(), "ab\t\rcd");
    EXPECT_EQ(ed.m_doc.m_dwLineCount, 2u);
    ed.ExpectConsistent();
}

TEST(TabStopDialog, ExchangesItsValueWithTheEditControl) {
    CHeadlessPlatform platform;
    CTabStopDlg dlg;
    EXPECT_EQ(dlg.GetTemplateID(), IDD_TABSTOP);
    // A new dialog holds 0, which lies outside the accepted range of 1 to 100, so the caller has
    // to set the member before DoModal.
    EXPECT_EQ(dlg.m_nTabStop, 0);
    dlg.m_nTabStop = 12;
    platform.m_dialogs.QueueAttempt({}, IDOK);  // OK on the value shown
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(platform.m_dialogs.m_runs[0].m_initialTexts.at(IDC_TABSTOP), "12");
    EXPECT_EQ(dlg.m_nTabStop, 12);
    // Refused values leave the member as it was.
    platform.m_dialogs.QueueAttempt({{IDC_TABSTOP, "-5"}});
    // The refused -5 leaves the dialog open, so a second answer is needed to end the run.
    platform.m_dialogs.QueueAttempt({}, IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nTabStop, 12);
}

// --- Wrap Text --------------------------------------------------------------------

TEST(WrapText, TogglingTwiceRestoresTheSoftBreaks) {
    // At 10 px a letter the window holds 12 letters: the first and last lines must wrap, while
    // "short" fits.
    const std::string text = "one two three four five six seven\nshort\neight nine ten eleven";
    Editor ed(text, 120, 160);
    CCmdUI ui;
    ed.m_view.OnUpdateOptionsWrap(&ui);
    EXPECT_EQ(ui.m_nCheck, 0);

    ed.m_view.OnOptionsWrap();
    EXPECT_EQ(ed.m_view.m_bWrap, 1);
    ed.m_view.OnUpdateOptionsWrap(&ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    EXPECT_NE(ed.Text(), text);
    EXPECT_GT(ed.m_doc.m_dwLineCount, 3u);
    ed.ExpectConsistent();

    ed.m_view.OnOptionsWrap();
    EXPECT_EQ(ed.m_view.m_bWrap, 0);
    ed.m_view.OnUpdateOptionsWrap(&ui);
    EXPECT_EQ(ui.m_nCheck, 0);
    // The whole text is compared, soft breaks included, so a single \r left behind would fail
    // here.
    EXPECT_EQ(ed.Text(), text);
    EXPECT_EQ(ed.m_doc.m_dwLineCount, 3u);
    ed.ExpectConsistent();
}

// The widest line is five letters, 50 px of the 300. The mode changes, but no line does, so
// nothing may be invalidated or scrolled.
TEST(WrapText, NothingWiderThanTheWindowChangesNothingOnTheScreen) {
    Editor ed("short\nlines", 300, 160);
    ed.Wnd().ClearRecords();
    ed.m_view.OnOptionsWrap();
    EXPECT_EQ(ed.m_view.m_bWrap, 1);
    EXPECT_TRUE(ed.Wnd().m_invalidations.empty());
    EXPECT_TRUE(ed.Wnd().m_scrolls.empty());
    EXPECT_EQ(ed.Text(), "short\nlines");
}

TEST(WrapText, KeepsCaretAndSelectionOnTheSameBytes) {
    Editor ed("aaaa bbbb cccc dddd", 60, 160);
    // Offset 11 is the second "c". Two steps right with Shift extend the selection to 13, which
    // covers bytes 11 and 12.
    ed.SetCaret(11);
    ed.Key(VK_RIGHT, true);
    ed.Key(VK_RIGHT, true);  // "cc" selected
    ed.m_view.OnOptionsWrap();
    std::string s = ed.Text();
    // Soft breaks put in before the selection raise both offsets, so the bytes are looked up
    // through the anchor and the caret, not at 11. The anchor is the lower end because the
    // selection was made forwards.
    EXPECT_EQ(s.substr(ed.m_view.m_dwAnchor, ed.m_doc.m_dwCaret - ed.m_view.m_dwAnchor), "cc");
    ed.ExpectConsistent();
    ed.m_view.OnEditCopy();
    // The length 3 is given so that the null ending CF_TEXT is part of the comparison; a plain
    // "cc" would stop before it.
    EXPECT_EQ(ed.m_platform.m_clipboard.GetBytes(CF_TEXT), std::string("cc\0", 3));
}

}  // namespace
