// The UUENCODE and UUDECODE commands on the view: what they put into the
// document or a file, the name dialog and the file prompts they show, and
// the screen afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "framework/base/memory.h"
#include "framework/docview/app_host.h"
#include "framework/docview/common_dialogs.h"
#include "res/resource.h"
#include "support/peer_process.h"
#include "support/uu_test_util.h"
#include "view/view_fixture.h"

namespace {
// A failed ASSERT_TRUE returns from this helper only; the calling test goes on. Success means the
// command was handled, not that it did anything: decoding without a begin line passes here too.
void Command(CViewHarness& h, UINT nID) { ASSERT_TRUE(h.m_view.OnCmdMsg(nID, nullptr)) << nID; }

// Soft breaks stand in the text as '\r' and hard ones as '\n', so this gives the text as it would
// be without wrapping. It drops every '\r', so the string it is compared with must hold none.
std::string WithoutCr(std::string s) {
    std::erase(s, '\r');
    return s;
}

// A new document, as File New leaves it ("untitled", no path).
class UuCommandsTest : public testing::Test {
protected:
    // 400 pixels wide with wrap off: no soft breaks get into the text, so the tests can compare
    // Text() with an expected string directly.
    UuCommandsTest() { Reopen(Options(400, 0)); }
    static ViewOptions Options(int cx, SHORT wrap) {
        ViewOptions o;
        o.cx = cx;
        o.wrap = wrap;
        return o;
    }
    // Throws away the document, the window and the recorded dialogs together. Answers must be
    // queued after this call, and references got from H(), Dialogs() or App() before it are no
    // longer valid.
    void Reopen(const ViewOptions& options) {
        // Without this reset the assignment below would build the new harness while the old one
        // was still alive.
        m_h.reset();
        m_h = std::make_unique<CViewHarness>(options);
        m_h->m_doc.OnNewDocument();
    }
    CViewHarness& H() { return *m_h; }
    CScriptedDialogs& Dialogs() { return m_h->m_platform.m_dialogs; }
    CRecordingAppHost& App() { return m_h->m_platform.m_app; }

    std::unique_ptr<CViewHarness> m_h;
    TempDir m_dir;
};

TEST_F(UuCommandsTest, EncodeDocumentThenDecodeDocumentGivesBackTextAndName) {
    const std::string text = "Dear all,\n\tthe figures \xb1\xa8 are attached.\n";
    H().Load(text);
    H().MoveCaretTo(5);
    Dialogs().QueueAttempt({{IDC_FILENAME, "notes.txt"}});

    Command(H(), ID_UUENCODE_DOC);
    ASSERT_EQ(Dialogs().m_runs.size(), 1u);
    EXPECT_EQ(Dialogs().m_runs[0].m_nIDTemplate, IDD_UUENCODE_NAME);
    EXPECT_EQ(Dialogs().m_runs[0].m_initialTexts[IDC_FILENAME], "untitled");
    // The whole text, in its saved form, replaced by its encoding.
    EXPECT_EQ(H().Text(), Encode(WithCrLf(text), "notes.txt"));
    EXPECT_EQ(H().m_doc.m_dwCaret, 0u) << "the caret stands at the start of the encoded text";
    // With nothing selected the command selects the whole text first; that selection must not
    // outlive the text it covered.
    EXPECT_FALSE(H().m_view.m_bSelection);
    EXPECT_TRUE(H().m_doc.IsModified());
    EXPECT_TRUE(H().InvariantsHold());
    EXPECT_TRUE(H().ScreenMatchesFreshPaint());
    EXPECT_TRUE(H().CaretMatches());

    Command(H(), ID_UUDECODE_DOC);
    EXPECT_EQ(H().Text(), text) << "CR LF decoded, then dropped to LF on loading";
    // The title comes from the begin line and the path stays empty, so the decoded document has a
    // name but no file behind it. Encoding had set the modified flag; decoding clears it, as
    // loading does.
    EXPECT_EQ(H().m_doc.GetTitle(), "notes.txt");
    EXPECT_EQ(H().m_doc.GetPathName(), "");
    EXPECT_FALSE(H().m_doc.IsModified());
    EXPECT_EQ(H().m_doc.m_dwCaret, 0u);
    EXPECT_TRUE(H().InvariantsHold());
    EXPECT_TRUE(H().ScreenMatchesFreshPaint());
}

TEST_F(UuCommandsTest, SoftBreaksNeverReachTheEncodedData) {
    // A narrow window with wrap on: the text and the banner get soft breaks.
    Reopen(Options(120, 1));
    const std::string text = "a paragraph long enough to be wrapped several times\nand another one";
    H().Load(text);
    // Guards the premise: if the window did not wrap this text, the checks below would pass
    // without a soft break to leave out.
    ASSERT_NE(H().Text().find('\r'), std::string::npos);
    Dialogs().QueueAttempt({{IDC_FILENAME, "w.txt"}});
    Command(H(), ID_UUENCODE_DOC);
    EXPECT_EQ(WithoutCr(H().Text()), Encode(WithCrLf(text), "w.txt"));
    EXPECT_TRUE(H().InvariantsHold());
    EXPECT_TRUE(H().ScreenMatchesFreshPaint());

    // The decoder passes over the soft breaks between the groups.
    Command(H(), ID_UUDECODE_DOC);
    EXPECT_EQ(WithoutCr(H().Text()), text);
}

TEST_F(UuCommandsTest, ASelectionIsReplacedByItsEncodingUnderTheFileTitle) {
    const std::string path = m_dir / "letter.txt";
    WriteFileBytes(path, "keep this\nENCODE\nME\nand this");
    ASSERT_TRUE(H().m_doc.OnOpenDocument(path));
    H().m_doc.SetPathName(path);
    // The first line with its '\n' takes offsets 0 to 9, so the word ENCODE and its break are 10
    // to 16, ME and its break 17 to 19; 20 is the end, not included.
    H().Select(10, 20);  // "ENCODE\nME\n"

    Command(H(), ID_UUENCODE_DOC);
    EXPECT_TRUE(Dialogs().m_runs.empty()) << "a document with a file asks for no name";
    // Only the selected 10 bytes are encoded, as 12 with a CR before each LF. The caret, at 20
    // before, goes to 10, where the encoding starts.
    EXPECT_EQ(H().Text(), "keep this\n" + Encode("ENCODE\r\nME\r\n", "letter.txt") + "and this");
    EXPECT_EQ(H().m_doc.m_dwCaret, 10u);
    EXPECT_FALSE(H().m_view.m_bSelection);
    EXPECT_TRUE(H().InvariantsHold());
    EXPECT_TRUE(H().ScreenMatchesFreshPaint());
}

// Nothing was selected, so the command selects all before it asks for the name: anchor 0, caret 14
// (9 bytes, a line break, 4 bytes). Cancel does not put the caret back at 3.
TEST_F(UuCommandsTest, CancelLeavesOnlyTheSelectionOfSelectAll) {
    H().Load("some text\nmore");
    H().MoveCaretTo(3);
    Dialogs().QueueAttempt({}, IDCANCEL);
    Command(H(), ID_UUENCODE_DOC);
    EXPECT_EQ(H().Text(), "some text\nmore");
    EXPECT_TRUE(H().m_view.m_bSelection);
    EXPECT_EQ(H().m_view.m_dwAnchor, 0u);
    EXPECT_EQ(H().m_doc.m_dwCaret, 14u);
    EXPECT_FALSE(H().m_doc.IsModified());
    EXPECT_TRUE(H().ScreenMatchesFreshPaint());
}

TEST_F(UuCommandsTest, ANameOver255CharactersIsRefusedAndTheDialogStaysOpen) {
    H().Load("abc");
    // One over the limit, then exactly at it. Both attempts belong to one run because the refused
    // name does not close the dialog; the focus goes back to the name field.
    Dialogs().QueueAttempt({{IDC_FILENAME, std::string(256, 'n')}});
    Dialogs().QueueAttempt({{IDC_FILENAME, std::string(255, 'k')}});
    Command(H(), ID_UUENCODE_DOC);
    ASSERT_EQ(Dialogs().m_runs.size(), 1u);
    EXPECT_EQ(Dialogs().m_runs[0].m_nAttempts, 2);
    EXPECT_EQ(Dialogs().m_runs[0].m_focused, std::vector<int>{IDC_FILENAME});
    ASSERT_EQ(App().m_messageBoxes.size(), 1u);
    EXPECT_EQ(App().m_messageBoxes[0].text, "Please enter no more than 255 characters.");
    EXPECT_EQ(App().m_messageBoxes[0].type & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION);
    EXPECT_EQ(H().Text(), Encode("abc", std::string(255, 'k')));
}

// The name goes into the text in its encoding: one with a character the
// encoding cannot write is refused with the characters named, never
// written with '?' in their place.
TEST_F(UuCommandsTest, ANameTheEncodingCannotWriteIsRefusedAndTheDialogStaysOpen) {
    H().Load("abc");
    Dialogs().QueueAttempt({{IDC_FILENAME, "\xE5\x90\x8D.txt"}});
    // The dialog hands over C3 A9, two bytes of UTF-8, and the begin line gets the single byte E9,
    // so the name is converted and not copied.
    Dialogs().QueueAttempt({{IDC_FILENAME, "n\xC3\xA9.txt"}});
    Command(H(), ID_UUENCODE_DOC);
    ASSERT_EQ(Dialogs().m_runs.size(), 1u);
    EXPECT_EQ(Dialogs().m_runs[0].m_nAttempts, 2);
    ASSERT_EQ(App().m_messageBoxes.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(App().m_messageBoxes[0].text.rfind("\xE5\x90\x8D cannot be written in ", 0), 0u)
        << App().m_messageBoxes[0].text;
    EXPECT_EQ(H().Text(), Encode("abc", "n\xE9.txt"));
}

TEST_F(UuCommandsTest, AnEmptyNameGivesABeginLineThatDecodingDoesNotAccept) {
    H().Load("abc");
    Dialogs().QueueAttempt({{IDC_FILENAME, ""}});
    Command(H(), ID_UUENCODE_DOC);
    const std::string encoded = Encode("abc", "");
    ASSERT_EQ(H().Text(), encoded);
    // The data line by hand: "abc" is 3 bytes, and 3 + 32 gives '#'; its 24 bits split into 24,
    // 22, 9 and 35, and adding 32 to each gives '8', '6', ')' and 'C'.
    EXPECT_NE(encoded.find("\nbegin 600 \n#86)C\n"), std::string::npos);
    // Encoding set the flag; it is cleared so that the check below shows that the refused decoding
    // does not set it.
    H().m_doc.SetModifiedFlag(FALSE);
    Command(H(), ID_UUDECODE_DOC);
    EXPECT_EQ(H().Text(), encoded);
    EXPECT_FALSE(H().m_doc.IsModified());
    EXPECT_EQ(H().m_doc.GetTitle(), "untitled");
}

TEST_F(UuCommandsTest, EncodingAnEmptyDocumentChangesNothing) {
    Command(H(), ID_UUENCODE_DOC);
    EXPECT_EQ(H().m_doc.m_dwLength, 0u);
    EXPECT_TRUE(Dialogs().m_runs.empty());
    EXPECT_FALSE(H().m_doc.IsModified());
    EXPECT_TRUE(H().m_view.m_bSelection) << "Select All ran";
}

TEST_F(UuCommandsTest, AFileNameWithALineBreakIsWrittenAsUnknown) {
    // The file system has to accept a line feed in a name, which Windows does not. In the begin
    // line it would end the name early, so a fixed word takes its place.
    const std::string path = m_dir / "two\nlines.txt";
    WriteFileBytes(path, "x");
    ASSERT_TRUE(H().m_doc.OnOpenDocument(path));
    H().m_doc.SetPathName(path);
    Command(H(), ID_UUENCODE_DOC);
    EXPECT_EQ(H().Text(), Encode("x", "unknown"));
    Command(H(), ID_UUDECODE_DOC);
    EXPECT_EQ(H().Text(), "x");
}

TEST_F(UuCommandsTest, FromFileInsertsAtTheCaretOrReplacesTheSelection) {
    std::mt19937 rng(3202);
    const std::string data = RandomBytes(rng, 1000);
    const std::string path = m_dir / "photo.jpg";
    WriteFileBytes(path, data);
    // The file's bytes go in as they are: no WithCrLf here, in contrast to text encoded from the
    // document.
    const std::string encoded = Encode(data, "photo.jpg");

    H().Load("before|after");
    H().MoveCaretTo(7);
    Dialogs().QueueFileName(path);
    Command(H(), ID_UUENCODE_FILE);
    ASSERT_EQ(Dialogs().m_fileCalls.size(), 1u);
    const CFilePromptCall& call = Dialogs().m_fileCalls[0];
    EXPECT_TRUE(call.m_bOpen);
    EXPECT_EQ(call.m_title, "File Open");
    EXPECT_EQ(call.m_initialName, "");
    EXPECT_EQ(call.m_dwFlags & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    EXPECT_EQ(H().Text(), "before|" + encoded + "after");
    EXPECT_EQ(H().m_doc.m_dwCaret, 7u);
    EXPECT_TRUE(H().m_doc.IsModified());
    EXPECT_TRUE(H().InvariantsHold());
    EXPECT_TRUE(H().ScreenMatchesFreshPaint());

    H().Load("before|XX|after");
    // The anchor lies behind the caret, so the command has to order the two ends before it takes
    // out bytes 7 and 8.
    H().Select(9, 7);  // "XX", the caret at its start
    Dialogs().QueueFileName(path);
    Command(H(), ID_UUENCODE_FILE);
    EXPECT_EQ(H().Text(), "before|" + encoded + "|after");
    EXPECT_EQ(H().m_doc.m_dwCaret, 7u);
    EXPECT_TRUE(H().InvariantsHold());
    EXPECT_TRUE(H().ScreenMatchesFreshPaint());

    // A document without a block gets one.
    H().m_doc.OnNewDocument();
    ASSERT_EQ(H().m_doc.m_hText, nullptr);
    Dialogs().QueueFileName(path);
    Command(H(), ID_UUENCODE_FILE);
    EXPECT_EQ(H().Text(), encoded);
    EXPECT_TRUE(H().InvariantsHold());
}

TEST_F(UuCommandsTest, FromFileCancelledOrUnreadableChangesNothing) {
    H().Load("text");
    Dialogs().QueueFileCancel();
    Command(H(), ID_UUENCODE_FILE);
    EXPECT_EQ(H().Text(), "text");
    EXPECT_TRUE(App().m_messageBoxes.empty());

    Dialogs().QueueFileName(m_dir / "gone.bin");
    Command(H(), ID_UUENCODE_FILE);
    EXPECT_EQ(H().Text(), "text");
    EXPECT_FALSE(H().m_doc.IsModified());
    ASSERT_EQ(App().m_messageBoxes.size(), 1u);
    EXPECT_NE(App().m_messageBoxes[0].text.find("Cannot find this file."), std::string::npos);
}

TEST_F(UuCommandsTest, NoRoomForTheEncodedTextKeepsTheSelection) {
    H().Load("one two three");
    H().Select(4, 8);
    Dialogs().QueueAttempt({{IDC_FILENAME, "n"}});
    // The input copy and the encoded block are had; making room fails. The
    // room is made before the selected bytes go, so they stay.
    MemTest::Reset();
    MemTest::FailNth(3);
    Command(H(), ID_UUENCODE_DOC);
    MemTest::Reset();
    EXPECT_EQ(H().Text(), "one two three");
    EXPECT_TRUE(H().m_view.m_bSelection);
    EXPECT_EQ(H().m_view.m_dwAnchor, 4u);
    EXPECT_EQ(H().m_doc.m_dwCaret, 8u);
    EXPECT_FALSE(H().m_doc.IsModified());
    EXPECT_TRUE(H().InvariantsHold());
    EXPECT_TRUE(H().ScreenMatchesFreshPaint());

    // Without memory for the input copy nothing changes but the selection.
    H().Load("one two three");
    H().Select(4, 8);
    MemTest::FailNth(1);
    Command(H(), ID_UUENCODE_DOC);
    MemTest::Reset();
    EXPECT_EQ(H().Text(), "one two three");
    EXPECT_FALSE(H().m_doc.IsModified());
    // Still the one run of the first half: the copy of the input is made before the name is asked
    // for, so this time the dialog never came up.
    EXPECT_EQ(Dialogs().m_runs.size(), 1u);
}

TEST_F(UuCommandsTest, DecodeToFileWritesTheBytesUnderTheNameWithoutFolders) {
    std::string data = "line\r\nwith \x01\x1a control\0bytes";
    data += std::string(1, '\0') + "\xff";
    const std::string text = "From: someone\n\n" + Encode(data, "../../up/there.bin") + "-- \nsig\n";
    H().Load(text);
    // Decoding to a file leaves the document alone, so this title must survive; decoding into the
    // document would replace it by there.bin.
    H().m_doc.SetTitle("mail.txt");
    const std::string target = m_dir / "saved.bin";
    Dialogs().QueueFileName(target);

    Command(H(), ID_UUDECODE_FILE);
    ASSERT_EQ(Dialogs().m_fileCalls.size(), 1u);
    const CFilePromptCall& call = Dialogs().m_fileCalls[0];
    EXPECT_FALSE(call.m_bOpen);
    EXPECT_EQ(call.m_title, "File Save As");
    EXPECT_EQ(call.m_initialName, "there.bin");
    const DWORD flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    EXPECT_EQ(call.m_dwFlags & flags, flags);
    EXPECT_EQ(ReadFileBytes(target), data) << "no line-break conversion, no byte dropped";
    EXPECT_EQ(H().Text(), text);
    EXPECT_EQ(H().m_doc.GetTitle(), "mail.txt");
    EXPECT_FALSE(H().m_doc.IsModified());

    // Cancel writes nothing.
    Dialogs().QueueFileCancel();
    Command(H(), ID_UUDECODE_FILE);
    EXPECT_EQ(ListFolder(m_dir.path()), std::vector<std::string>{"saved.bin"});
}

TEST_F(UuCommandsTest, DecodeDocumentTakesTheNameWithoutFoldersAsTitle) {
    const std::string data = "kept\ttext\x01\x02 and\r\nmore";
    H().Load(Encode(data, "/etc/cron.d/job"));
    Command(H(), ID_UUDECODE_DOC);
    EXPECT_EQ(H().m_doc.GetTitle(), "job") << "Save As must not be steered into another folder";
    EXPECT_EQ(H().Text(), "kept\ttext and\nmore") << "bytes below 32 other than TAB and LF are dropped";
    EXPECT_TRUE(H().ScreenMatchesFreshPaint());
}

TEST_F(UuCommandsTest, WithoutABeginLineNothingHappens) {
    // The second line has "begin 600" but no name, so it does not count as a begin line, although
    // a good data line follows.
    H().Load("no block here\nbegin 600 \n#86)C\n");
    Command(H(), ID_UUDECODE_DOC);
    Command(H(), ID_UUDECODE_FILE);
    EXPECT_EQ(H().Text(), "no block here\nbegin 600 \n#86)C\n");
    EXPECT_EQ(H().m_doc.GetTitle(), "untitled");
    EXPECT_TRUE(Dialogs().m_fileCalls.empty());
    EXPECT_TRUE(App().m_messageBoxes.empty());
    EXPECT_FALSE(H().m_doc.IsModified());

    // An empty document has no text storage at all.
    H().m_doc.OnNewDocument();
    // Both commands have to stop at the null handle, and neither may create a block.
    Command(H(), ID_UUDECODE_DOC);
    Command(H(), ID_UUDECODE_FILE);
    EXPECT_EQ(H().m_doc.m_hText, nullptr);
    EXPECT_TRUE(Dialogs().m_fileCalls.empty());
}

TEST_F(UuCommandsTest, AnEncodedEmptyFileDecodesToAnEmptyTitledDocument) {
    WriteFileBytes(m_dir / "empty.dat", "");
    Dialogs().QueueFileName(m_dir / "empty.dat");
    Command(H(), ID_UUENCODE_FILE);
    ASSERT_EQ(H().Text(), Encode("", "empty.dat"));
    Command(H(), ID_UUDECODE_DOC);
    // Zero decoded bytes still replace the text, unlike a missing begin line, which leaves it.
    EXPECT_EQ(H().Text(), "");
    EXPECT_EQ(H().m_doc.GetTitle(), "empty.dat");
    EXPECT_TRUE(H().InvariantsHold());
}
}  // namespace
