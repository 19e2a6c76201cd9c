// Cut, Copy, Paste and Select All over the in-memory clipboard that all
// views of the process share, as programs share the system clipboard.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/rtf_to_text.h"
#include "document/vellora_doc.h"
#include "framework/text/dbcs.h"
#include "framework/window/clipboard.h"
#include "framework/headless/headless_window.h"
#include "framework/window/messages.h"
#include "view/vellora_view.h"
#include "editor_fixture.h"
#include "view_fixture.h"

namespace {

using namespace std::string_literals;

// Registering the same name again gives the same format number, so blocks the tests put under this
// number are the ones the view finds as Rich Text.
UINT RichText() { return RegisterClipboardFormat("Rich Text Format"); }

// Runs one update handler, passed as a member pointer, on a fresh CCmdUI and returns the state it
// chose. The m_bEnableSet check makes sure the handler really decided, so that a default value of
// m_bEnabled is not taken for an answer.
bool Enabled(CVelloraView& view, void (CVelloraView::*update)(CCmdUI*)) {
    CCmdUI ui;
    (view.*update)(&ui);
    EXPECT_TRUE(ui.m_bEnableSet);
    return ui.m_bEnabled;
}

// Selects [anchor, caret) as the keyboard would, and paints.
void Select(Editor& ed, DWORD dwAnchor, DWORD dwCaret) {
    ed.Select(dwAnchor, dwCaret);
    // The tests compare images taken right after this call, so whatever the selection left to be
    // drawn must be on the screen first.
    ed.Paint();
}

// --- Copy ---------------------------------------------------------------------

struct CopyCase {
    const char* name;
    std::string text;
    // A character cell is 10 pixels wide, so a wrapping window of 35 pixels holds three characters
    // to a line.
    int cx;  // window width
    bool bWrap;
    // Offsets into the text as the document holds it, soft breaks counted. The anchor may be the
    // larger one; the copied bytes then run from caret to anchor.
    DWORD anchor, caret;
    // Written with the s suffix, because a plain literal would be cut at its first NUL when made
    // into a string.
    std::string expected;  // the whole block, NUL included
};

class ClipboardCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ClipboardCopyTest, BlockHoldsCrLfNoSoftBreaksAndOneNul) {
    const CopyCase& c = GetParam();
    Editor ed(c.text, c.cx, 160, ENC_BIG5, c.bWrap);
    Select(ed, c.anchor, c.caret);
    // Taken with the selection highlighted, so the last check also catches a highlight that was
    // toggled once too often.
    CPixelImage before = ed.Wnd().GetImage();
    ed.m_view.OnEditCopy();
    EXPECT_EQ(ed.m_platform.m_clipboard.GetBytes(CF_TEXT), c.expected);
    // One format only: the view puts CF_TEXT and nothing beside it.
    EXPECT_EQ(ed.m_platform.m_clipboard.FormatCount(), 1);
    EXPECT_FALSE(ed.m_platform.m_clipboard.IsOpen());
    // Copy leaves the selection as it was.
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_view.m_dwAnchor, c.anchor);
    EXPECT_EQ(ed.m_doc.m_dwCaret, c.caret);
    ed.ExpectConsistent();
    EXPECT_TRUE(ed.Wnd().GetImage() == before);
}

// The wrapped cases count the soft break: "pqrstu\nxy" is held as ten bytes, pqr CR stu LF xy,
// hence the end offset 10. Offsets 1 to 6 cover q, r, CR, s and t, and the block gets only the
// four letters.
const CopyCase kCopyCases[] = {
    {"TwoLines", "ab\ncd", 300, false, 0, 5, "ab\r\ncd\0"s},
    {"Backwards", "ab\ncd", 300, false, 5, 1, "b\r\ncd\0"s},
    {"LineFeedsOnly", "\n\n", 300, false, 0, 2, "\r\n\r\n\0"s},
    {"TabsAndPairs", "\t\xA4\x40x\t", 300, false, 0, 5, "\t\xA4\x40x\t\0"s},
    // "pqr" CR "stu" LF "xy": the soft break is left out.
    {"WrappedLineThenHardBreak", "pqrstu\nxy", 35, true, 0, 10, "pqrstu\r\nxy\0"s},
    {"InsideTheWrappedLine", "pqrstu\nxy", 35, true, 1, 6, "qrst\0"s},
};

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, ClipboardCopyTest, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the size by arithmetic on a longer text. Bytes 3 to 289 are 287, and the line feeds among
// them stand at 7, 14 and so on to 287, which makes 41; with a CR for each and the NUL the block
// has 287 + 41 + 1 = 329 bytes.
TEST(ClipboardCopy, BlockSizeIsSelectedBytesPlusLineFeedsPlusOne) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += i % 7 == 0 ? '\n' : static_cast<char>('a' + i % 26);
    Editor ed(text, 300, 160);
    Select(ed, 3, 290);
    ed.m_view.OnEditCopy();
    DWORD k = 287, m = 0;
    // The source string can be indexed with document offsets because its lines have at most six
    // characters, 60 pixels, and get no soft break in this window.
    for (DWORD i = 3; i < 290; ++i)
        m += text[i] == '\n';
    std::string block = ed.m_platform.m_clipboard.GetBytes(CF_TEXT);
    EXPECT_EQ(block.size(), k + m + 1);
    EXPECT_EQ(block.back(), '\0');
}

TEST(ClipboardCopy, SelectionOfOnlyASoftBreakLeavesTheClipboardAlone) {
    Editor ed("pqrstu", 35, 160, ENC_LATIN1, true);
    ASSERT_EQ(ed.Text(), "pqr\rstu");
    ASSERT_TRUE(ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, "old"s + '\0'));
    // The count of opens shows more than the contents do: with no byte to copy, the view must not
    // even open the clipboard, let alone empty it.
    int opens = ed.m_platform.m_clipboard.m_nOpens;
    // The state is set field by field to select just the CR at offset 3. Offset 4 is the first
    // byte of the second line, so the caret's line has to be set to 1 along with it.
    ed.m_view.m_bSelection = TRUE;
    ed.m_view.m_dwAnchor = 3;
    ed.m_doc.m_dwCaret = 4;
    ed.m_doc.m_dwCaretLine = 1;
    ed.m_view.OnEditCopy();
    EXPECT_EQ(ed.m_platform.m_clipboard.GetBytes(CF_TEXT), "old"s + '\0');
    EXPECT_EQ(ed.m_platform.m_clipboard.m_nOpens, opens);
}

// Covers both kinds of empty selection: none at all, and an active one whose anchor equals the
// caret. The commands are also called directly, since a disabled menu item does not stop a direct
// call.
TEST(ClipboardCopy, EmptySelectionDisablesCutAndCopyAndTheyDoNothing) {
    Editor ed("abc");
    EXPECT_FALSE(Enabled(ed.m_view, &CVelloraView::OnUpdateEditCopy));
    Select(ed, 1, 1);
    EXPECT_FALSE(Enabled(ed.m_view, &CVelloraView::OnUpdateEditCopy));
    EXPECT_FALSE(Enabled(ed.m_view, &CVelloraView::OnUpdateEditCut));
    ed.m_view.OnEditCopy();
    ed.m_view.OnEditCut();
    EXPECT_EQ(ed.m_platform.m_clipboard.m_nOpens, 0);
    EXPECT_EQ(ed.Text(), "abc");
    Select(ed, 1, 2);
    EXPECT_TRUE(Enabled(ed.m_view, &CVelloraView::OnUpdateEditCopy));
    EXPECT_TRUE(Enabled(ed.m_view, &CVelloraView::OnUpdateEditCut));
}

// --- Cut ----------------------------------------------------------------------

TEST(ClipboardCut, RemovesTheSelectionAndLeavesTheCaretWhereItBegan) {
    // The selected bytes are 2 to 7, "e\ntwo ", in both directions. The caret must end on the
    // lower offset, 2, whether it stood at that end or at the other.
    for (bool bBackwards : {false, true}) {
        Editor ed("one\ntwo three");
        bBackwards ? Select(ed, 8, 2) : Select(ed, 2, 8);
        ed.m_view.OnEditCut();
        EXPECT_EQ(ed.m_platform.m_clipboard.GetBytes(CF_TEXT), "e\r\ntwo \0"s);
        EXPECT_EQ(ed.Text(), "onthree");
        EXPECT_EQ(ed.m_doc.m_dwCaret, 2u);
        EXPECT_FALSE(ed.m_view.m_bSelection);
        EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
        ed.ExpectConsistent();
    }
}

// The clipboard step failing must not lose the selected bytes: Cut then
// keeps them, selected, and Paste keeps the selection it would replace.
TEST(ClipboardFailure, ClipboardHeldByAnotherProgramLosesNothing) {
    Editor ed("keep this text");
    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, "theirs"s + '\0');
    Select(ed, 5, 9);
    CPixelImage selected = ed.Wnd().GetImage();
    // From here the view cannot open the clipboard. The three commands run one after another on
    // the same selection, so a loss in any of them shows in the checks below.
    ed.m_platform.m_clipboard.HoldOpenByOtherProgram(true);

    ed.m_view.OnEditCopy();
    ed.m_view.OnEditCut();
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text(), "keep this text");
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 5u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 9u);
    ed.ExpectConsistent();
    EXPECT_TRUE(ed.Wnd().GetImage() == selected);

    ed.m_platform.m_clipboard.HoldOpenByOtherProgram(false);
    // The other program's block must survive too: a refused open may not end in an emptied
    // clipboard.
    EXPECT_EQ(ed.m_platform.m_clipboard.GetBytes(CF_TEXT), "theirs"s + '\0');
}

TEST(ClipboardFailure, NoMemoryForTheBlockKeepsTheCutBytes) {
    Editor ed("keep this text");
    Select(ed, 0, 4);
    long live = MemTest::LiveBlocks();
    // The first allocation from here on fails, which for Cut is the block meant for the clipboard.
    // Cut must get that block before it deletes anything.
    MemTest::FailNth(1);
    ed.m_view.OnEditCut();
    // Ends the fault before the checks, which allocate memory of their own.
    MemTest::Reset();
    EXPECT_EQ(ed.Text(), "keep this text");
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_platform.m_clipboard.FormatCount(), 0);
    // The count of live blocks is back where it was, so the failed command kept no memory.
    EXPECT_EQ(MemTest::LiveBlocks(), live);
    ed.m_view.OnEditCut();  // memory back: the cut goes through
    EXPECT_EQ(ed.Text(), " this text");
    EXPECT_EQ(ed.m_platform.m_clipboard.GetBytes(CF_TEXT), "keep\0"s);
}

// Having nothing to put on the clipboard is not a failure, unlike a clipboard that cannot be
// opened: the selection ends here, while in the failure tests it stays.
TEST(ClipboardFailure, CutOfOnlyASoftBreakRemovesNothingVisible) {
    Editor ed("pqrstu", 35, 160, ENC_LATIN1, true);
    ed.m_view.m_bSelection = TRUE;
    ed.m_view.m_dwAnchor = 3;
    ed.m_doc.m_dwCaret = 4;
    ed.m_doc.m_dwCaretLine = 1;
    ed.m_view.OnEditCut();
    EXPECT_EQ(ed.Text(), "pqr\rstu");  // the break is made again
    EXPECT_FALSE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_platform.m_clipboard.FormatCount(), 0);
    ed.ExpectConsistent();
}

// --- Paste --------------------------------------------------------------------

TEST(ClipboardPaste, TwoViewsShareTheClipboardByteForByte) {
    // The text is nine bytes: x at 0, a pair at 1 and 2, tab at 3, z at 4, LF at 5, y at 6 and a
    // pair at 7 and 8. Copying from 1 to 9 therefore takes eight bytes, both pairs whole.
    Editor a("x\xA4\x40\tz\ny\xB0\xA1", 300, 160, ENC_BIG5);
    // A second program on the same clipboard: its own document, view and
    // window under the first one's platform.
    CVelloraDoc doc;
    // A different encoding from the first document's; the pasted bytes must still arrive
    // unchanged.
    doc.m_nEncoding = ENC_GB;
    CVelloraView view;
    CHeadlessWindow wnd(&view, 300, 160);
    view.SetDocument(&doc);
    wnd.Create();
    // Pasting from an empty clipboard must not create a text block either.
    view.OnEditPaste();  // nothing there yet
    EXPECT_EQ(doc.m_hText, nullptr);

    Select(a, 1, 9);
    a.m_view.OnEditCopy();
    doc.InsertChars('[', 1);
    doc.InsertChars(']', 1);
    doc.m_dwCaret = 1;
    view.OnEditPaste();
    const BYTE* p = GlobalLock(doc.m_hText);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), doc.m_dwLength),
              "[\xA4\x40\tz\ny\xB0\xA1]");
    GlobalUnlock(doc.m_hText);
    EXPECT_EQ(doc.m_dwCaret, 9u);
    EXPECT_EQ(doc.m_dwCaretLine, 1u);
    EXPECT_EQ(doc.m_dwLineCount, 2u);
    a.ExpectConsistent();
    view.SetDocument(nullptr);
}

// The CR of each pair is dropped and the LF kept, so seven bytes go in and the caret moves from 1
// to 8.
TEST(ClipboardPaste, CrLfTextBecomesLinesJoinedByOneLineFeed) {
    Editor ed("ab");
    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, "one\r\ntwo\0"s);
    ed.SetCaret(1);
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text(), "aone\ntwob");
    EXPECT_EQ(ed.m_doc.m_dwLineCount, 2u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 8u);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 1u);
    ed.ExpectConsistent();
}

TEST(ClipboardPaste, RichTextWinsOverPlainText) {
    const std::string rtf = "{\\rtf1\\ansi {\\fonttbl{\\f0 Times;}}\\f0 Rich\\par text}";
    // The first call, without a buffer, only gives the size, NUL included; the second fills the
    // string. The expected text comes from the converter itself, so this test is about which
    // format is chosen, not how it is converted.
    std::string converted(RtfToText(rtf.c_str(), nullptr), '\0');
    RtfToText(rtf.c_str(), converted.data());
    converted.pop_back();  // the NUL
    // An empty expected text would also match a paste that inserted nothing.
    ASSERT_FALSE(converted.empty());

    Editor ed("");
    auto& cb = ed.m_platform.m_clipboard;
    // The plain text goes in first, so a paste that simply took the first format it found would
    // fail.
    cb.PutFromOtherProgram(CF_TEXT, "plain\0"s);
    // The last argument keeps the plain text beside the new format; without it a put replaces what
    // was there.
    cb.PutFromOtherProgram(RichText(), rtf + '\0', true);
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text(), converted);
    EXPECT_EQ(ed.Text().find("plain"), std::string::npos);
    ed.ExpectConsistent();
}

// Runs three pastes on one document, each starting from the result of the one before. The last
// goes in at offset 5 and leaves the caret at 8, which is where the typed x must land.
TEST(ClipboardPaste, ReplacesTheSelectionOrInsertsAtTheCaret) {
    Editor ed("hello world");
    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, "big\0"s);
    Select(ed, 6, 11);
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text(), "hello big");
    EXPECT_FALSE(ed.m_view.m_bSelection);
    ed.SetCaret(0);
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text(), "bighello big");
    EXPECT_EQ(ed.m_doc.m_dwCaret, 3u);
    Select(ed, 5, 5);  // active and empty: still a plain insertion
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text(), "bighebigllo big");
    // The paste ended the selection, so the next key goes in behind the
    // pasted text instead of replacing it.
    EXPECT_FALSE(ed.m_view.m_bSelection);
    ed.Wnd().Char('x');
    EXPECT_EQ(ed.Text(), "bighebigxllo big");
    ed.ExpectConsistent();
}

// The lone CR between b and c vanishes without making a line, and 0x7F stays: only bytes below
// 0x20 are dropped here.
TEST(ClipboardPaste, ControlBytesOtherThanTabAndLineFeedAreDropped) {
    Editor ed("");
    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, "a\x01\tb\rc\x1B\x7F\0"s);
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text(), "a\tbc\x7F");
}

// The reader has to stop at the block's size as well as at a NUL, for both formats. The second
// paste lands behind "abc"; its text is only searched for, so the test does not depend on what
// else the converter writes.
TEST(ClipboardPaste, BlockWithoutItsNulIsReadNoFurtherThanItsEnd) {
    Editor ed("");
    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, "abc");  // no NUL
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text(), "abc");
    ed.m_platform.m_clipboard.PutFromOtherProgram(RichText(), "{\\rtf1 xyz}");
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text().substr(0, 3), "abc");
    EXPECT_NE(ed.Text().find("xyz"), std::string::npos);
}

TEST(ClipboardPaste, EnabledForTextOrRichTextOnly) {
    Editor ed("abc");
    auto& cb = ed.m_platform.m_clipboard;
    EXPECT_FALSE(Enabled(ed.m_view, &CVelloraView::OnUpdateEditPaste));
    cb.PutFromOtherProgram(CF_TEXT, "t\0"s);
    EXPECT_TRUE(Enabled(ed.m_view, &CVelloraView::OnUpdateEditPaste));
    cb.PutFromOtherProgram(RichText(), "{\\rtf1 r}\0"s);
    EXPECT_TRUE(Enabled(ed.m_view, &CVelloraView::OnUpdateEditPaste));
    // Replaces the Rich Text, so neither usable format is left and Paste must be disabled again.
    cb.PutFromOtherProgram(RegisterClipboardFormat("Other Format"), "o"s);
    EXPECT_FALSE(Enabled(ed.m_view, &CVelloraView::OnUpdateEditPaste));
    // Invoked anyway: nothing is inserted and the selection stays.
    Select(ed, 0, 2);
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text(), "abc");
    EXPECT_TRUE(ed.m_view.m_bSelection);
}

TEST(ClipboardPaste, IntoANewDocumentCreatesTheText) {
    Editor ed("");
    // Makes sure the test starts without a text block, so that the paste itself has to create it.
    ASSERT_EQ(ed.m_doc.m_hText, nullptr);
    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, "new\r\ntext\0"s);
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.Text(), "new\ntext");
    EXPECT_TRUE(ed.m_doc.IsModified());
    ed.ExpectConsistent();
}

// Calls PasteFromClipboard itself instead of the OnEditPaste command. The clipboard must be closed
// again on return, or no other program could open it.
TEST(ClipboardPaste, PasteFromClipboardInsertsAtTheCaretAndKeepsTheSelection) {
    Editor ed("abcd");
    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, "X\0"s);
    ed.SetCaret(2);
    ed.m_view.PasteFromClipboard();
    EXPECT_EQ(ed.Text(), "abXcd");
    EXPECT_FALSE(ed.m_platform.m_clipboard.IsOpen());
}

// --- Select All -----------------------------------------------------------------

TEST(ClipboardSelectAll, SelectsTheWholeTextAndScrollsToItsEnd) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "row " + std::to_string(i) + "\n";
    text += "last";
    Editor ed(text, 200, 64);
    // Starts the caret near the top, so that the view has to scroll to reach the end.
    ed.SetCaret(7);
    ed.m_view.OnEditSelectAll();
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_view.m_dwAnchor, 0u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, ed.m_doc.m_dwLength);
    EXPECT_EQ(ed.m_doc.m_dwCaretLine, 30u);
    EXPECT_FALSE(ed.Wnd().GetCaret().IsVisible());
    // Line 30 of 31 comes to the last full row of a 4-line window.
    EXPECT_EQ(ed.Wnd().GetScrollBar(SB_VERT).m_nPos, 27);
    ed.ExpectConsistent();
    ed.m_view.OnEditCopy();
    std::string expected;
    for (char ch : text)
        expected += ch == '\n' ? "\r\n" : std::string(1, ch);
    EXPECT_EQ(ed.m_platform.m_clipboard.GetBytes(CF_TEXT), expected + '\0');
}

// The selection flag is set although anchor and caret are both 0. Whoever needs selected bytes
// must compare the two offsets and not rely on the flag alone.
TEST(ClipboardSelectAll, OnAnEmptyDocumentTheSelectionIsEmptyAndTheCaretShows) {
    Editor ed("");
    ed.m_view.OnEditSelectAll();
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 0u);
    EXPECT_TRUE(ed.Wnd().GetCaret().IsVisible());
    EXPECT_FALSE(Enabled(ed.m_view, &CVelloraView::OnUpdateEditCut));
}

// One key must delete three lines and insert its character, and the line count must fall from 3 to
// 1 with them.
TEST(ClipboardSelectAll, ThenTypingReplacesTheWholeText) {
    Editor ed("one\ntwo\nthree");
    ed.m_view.OnEditSelectAll();
    ed.Wnd().Char('x');
    EXPECT_EQ(ed.Text(), "x");
    EXPECT_EQ(ed.m_doc.m_dwLineCount, 1u);
    EXPECT_FALSE(ed.m_view.m_bSelection);
    ed.ExpectConsistent();
}

}  // namespace
