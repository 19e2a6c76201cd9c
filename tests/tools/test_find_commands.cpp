// Find, Find Next, Find Previous, Replace and Replace All as the user runs
// them: the dialog answered from a script, the match selected on screen
// (the screen equal to a fresh paint), the message when nothing is found,
// and the text re-wrapped where a replacement touched it.
#include <gtest/gtest.h>

#include <string>

#include "framework/headless/memory_clipboard.h"
#include "framework/clipboard.h"
#include "framework/app.h"
#include "res/resource.h"
#include "res/strings.h"
#include "view/view_fixture.h"

namespace {

// Drives the search commands through the view with scripted dialog answers and checks which bytes
// end up selected, what the text becomes and which messages appear. A test loads text into the
// harness and calls Dialog, which queues an answer and then sends the command that consumes it.
// Find Next, Find Previous, Undo and Redo are sent straight to the view and rely on the state left
// by earlier steps. Typed texts are UTF-8 while the document holds bytes of its own encoding, and
// the selection offsets count document bytes, soft breaks included. The derived fixtures change
// only the view options.
class FindCommands : public testing::Test {
protected:
    explicit FindCommands(ViewOptions options = ViewOptions()) : m_h(options) {
        AfxSetStringSource(&LoadResString);  // the prompts, as the program installs them
    }
    // The string source is global, so it is taken away again; this body runs before m_h is
    // destroyed.
    ~FindCommands() override { AfxSetStringSource(nullptr); }

    // Runs the Find (or Replace) dialog with the texts typed and the button.
    void Dialog(UINT nCommand, const std::string& find, int nButton = IDOK, bool bMatchCase = true,
                bool bWrapAround = true, const std::string& replace = "") {
        std::map<int, std::string> texts{{IDC_FIND_WHAT, find}};
        // The replacement field is filled only for the Replace command, so a Find script does not
        // name that control.
        if (nCommand == ID_EDIT_REPLACE)
            texts[IDC_REPLACE_WITH] = replace;
        // The answer has to be queued before the command is sent, because the command runs the
        // dialog before it returns.
        m_h.m_platform.m_dialogs.QueueAttempt(
            texts, {{IDC_MATCH_CASE, bMatchCase ? 1u : 0u}, {IDC_WRAP_AROUND, bWrapAround ? 1u : 0u}}, nButton);
        m_h.m_view.OnCmdMsg(nCommand, nullptr);
    }
    // Gives anchor and caret in that order, unsorted: a match selected forwards ends at the caret.
    // Without a selection both are the caret, an empty range.
    std::pair<DWORD, DWORD> Selection() const {
        if (!m_h.m_view.m_bSelection)
            return {m_h.m_doc.m_dwCaret, m_h.m_doc.m_dwCaret};
        return {m_h.m_view.m_dwAnchor, m_h.m_doc.m_dwCaret};
    }
    // The list is never cleared here, so a test that expects one message also proves that no
    // earlier step showed one.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& m : m_h.m_platform.m_app.m_messageBoxes)
            out.push_back(m.text);
        return out;
    }

    CViewHarness m_h;
};

// At 10 pixels a letter the default width of 200 holds twenty letters, and wrapping is off unless
// asked for.
ViewOptions Encoding(int nEncoding, SHORT wrap = 0, int cx = 200) {
    ViewOptions o;
    o.encoding = nEncoding;
    o.wrap = wrap;
    o.cx = cx;
    return o;
}

class FindSjis : public FindCommands {
protected:
    FindSjis() : FindCommands(Encoding(ENC_SJIS)) {}
};

TEST_F(FindSjis, KatakanaABeforeAnAFindsOnlyTheRealA) {
    // The literal is split because a hex escape takes every hex digit that follows, so the last A
    // would join \x41. The bytes are 83 41 41: the one at offset 1 is a trail byte, and only
    // offset 2 is a real A.
    m_h.Load("\x83\x41" "A");  // katakana A (trail byte 0x41), then A
    m_h.Paint();
    Dialog(ID_EDIT_FIND, "A");
    EXPECT_EQ(m_h.m_platform.m_dialogs.m_runs.back().m_nIDTemplate, IDD_FIND);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 3}));
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(m_h.InvariantsHold());

    // Find Next wraps round to the same one; without Wrap Around it reports.
    m_h.m_view.OnCmdMsg(ID_EDIT_REPEAT, nullptr);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 3}));
    EXPECT_TRUE(Messages().empty());
    // Find Next opens no dialog, so the option is changed directly in the view.
    m_h.m_view.m_bFindWrapAround = FALSE;
    m_h.m_view.OnCmdMsg(ID_EDIT_REPEAT, nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot find \"A\"."}));
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 3})) << "a failed search leaves the selection";
}

TEST_F(FindSjis, TheTypedKatakanaIsConvertedToTheDocumentsBytes) {
    m_h.Load("xA\x83\x41y");
    // Three typed UTF-8 bytes become the two bytes 83 41, so the match is 2 to 4; the plain A at
    // offset 1 is passed over.
    Dialog(ID_EDIT_FIND, "\xE3\x82\xA2");  // U+30A2 as typed
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 4}));
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
}

TEST_F(FindCommands, FindNextAndPreviousWalkTheMatchesAndWrapRound) {
    // The matches lie at 0, 8 and 16, the last on the second line (line index 1), so the walk also
    // crosses a hard break.
    m_h.Load("one two one\ntwo one");
    Dialog(ID_EDIT_FIND, "one");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 3}));
    m_h.m_view.OnCmdMsg(ID_EDIT_REPEAT, nullptr);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{8, 11}));
    m_h.m_view.OnCmdMsg(ID_EDIT_REPEAT, nullptr);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{16, 19}));
    EXPECT_EQ(m_h.m_doc.m_dwCaretLine, 1u);
    m_h.m_view.OnCmdMsg(ID_EDIT_REPEAT, nullptr);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 3})) << "round from the top";
    m_h.m_view.OnCmdMsg(ID_EDIT_FIND_PREV, nullptr);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{16, 19})) << "round from the bottom";
    m_h.m_view.OnCmdMsg(ID_EDIT_FIND_PREV, nullptr);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{8, 11}));
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(m_h.InvariantsHold());
}

TEST_F(FindCommands, MatchCaseFoldsAsciiLettersOnlyWhenOff) {
    m_h.Load("Caf\xC9 caf\xE9 CAF\xE9");
    // The typed text converts to "caf\xE9". The first word ends in \xC9, which is not folded, so
    // the first match is the second word at 5; the third, at 10, differs only in ASCII case.
    Dialog(ID_EDIT_FIND, "caf\xC3\xA9", IDOK, /*bMatchCase=*/false);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{5, 9})) << "\xC9 and \xE9 stay different";
    m_h.m_view.OnCmdMsg(ID_EDIT_REPEAT, nullptr);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{10, 14}));
    // The search goes on from 14, reaches the end and wraps. With case matched the first word
    // still fails, so it stops at 5 again.
    Dialog(ID_EDIT_FIND, "caf\xC3\xA9", IDOK, /*bMatchCase=*/true);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{5, 9}));
}

TEST_F(FindCommands, CancelAndAnEmptyTextSearchNothing) {
    m_h.Load("abc");
    Dialog(ID_EDIT_FIND, "b", IDCANCEL);
    EXPECT_FALSE(m_h.m_view.m_bSelection);
    // A cancelled dialog must not store its text, or a later Find Next would search for it.
    EXPECT_EQ(m_h.m_view.m_strFindWhat, "");
    // OK with an empty text is no search at all, so the "Cannot find" message must not appear
    // either.
    Dialog(ID_EDIT_FIND, "");
    EXPECT_FALSE(m_h.m_view.m_bSelection);
    EXPECT_TRUE(Messages().empty());
}

class FindWrapped : public FindCommands {
protected:
    // 100 pixels: ten letters a line.
    FindWrapped() : FindCommands(Encoding(ENC_BIG5, 1, 100)) {}
};

TEST_F(FindWrapped, AWordSplitByTheWrapIsFoundAndReplacementsReWrap) {
    m_h.Load("aaaa bbbbbbbbb ccc");
    m_h.SetWrap(1);
    m_h.Paint();
    // Without a soft break the rest would prove nothing. "aaaa " takes 45 pixels and the nine b's
    // 90, so they move to the next line; with the space that line is 95 wide, and "ccc" moves on
    // in turn.
    ASSERT_NE(m_h.Text().find('\r'), std::string::npos) << "the wrap split the text";
    const std::string before = m_h.Text();
    std::string plain = before;
    std::erase(plain, '\r');
    ASSERT_EQ(plain, "aaaa bbbbbbbbb ccc");

    // A search that crosses the soft break.
    Dialog(ID_EDIT_FIND, "bbbbbbbbb ccc");
    // The range covers the soft break inside the match, so the CR is removed before the
    // comparison.
    auto [s, e] = Selection();
    std::string found = m_h.Text().substr(s, e - s);
    std::erase(found, '\r');
    EXPECT_EQ(found, "bbbbbbbbb ccc");
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());

    // Replace the selected match: the paragraph is wrapped again.
    Dialog(ID_EDIT_REPLACE, "bbbbbbbbb ccc", IDC_REPLACE, true, true, "b c");
    std::string after = m_h.Text();
    std::erase(after, '\r');
    EXPECT_EQ(after, "aaaa b c");
    // Six letters and two spaces take 70 of the 100 pixels.
    EXPECT_EQ(m_h.Text(), "aaaa b c") << "it fits one line now: no soft break is left";
    EXPECT_TRUE(m_h.m_doc.IsModified());
    EXPECT_TRUE(m_h.InvariantsHold());
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
}

TEST_F(FindWrapped, ReplaceAllIsOneEditOfTheWholeTextWrappedAgain) {
    m_h.Load("\xA4\x40x \xA4\x40x \xA4\x40x \xA4\x40x \xA4\x40x");  // Big5 "one" and x
    m_h.SetWrap(1);
    m_h.MoveCaretTo(0);
    m_h.Paint();
    // The typed character is three bytes in UTF-8 but two in the document, so each match of three
    // document bytes is replaced by two.
    Dialog(ID_EDIT_REPLACE, "\xE4\xB8\x80x", IDC_REPLACE_ALL, true, true, "yy");
    std::string plain = m_h.Text();
    std::erase(plain, '\r');
    EXPECT_EQ(plain, "yy yy yy yy yy");
    const std::string replaced = m_h.Text();
    // Four "yy" with their spaces fill 100 pixels and the fifth needs 20 more, so a correct wrap
    // must leave a soft break.
    EXPECT_NE(replaced.find('\r'), std::string::npos);
    EXPECT_TRUE(m_h.m_doc.IsModified());
    EXPECT_FALSE(m_h.m_view.m_bSelection);
    EXPECT_TRUE(m_h.InvariantsHold());
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());

    // Nothing left to replace: the message, and the text stays.
    Dialog(ID_EDIT_REPLACE, "\xE4\xB8\x80", IDC_REPLACE_ALL, true, true, "z");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot find \"\xE4\xB8\x80\"."}));
    EXPECT_EQ(m_h.Text(), replaced);

    // Wrapped as a fresh wrap of that text is. (A second harness installs
    // its own platform, so it comes last.)
    CViewHarness fresh(Encoding(ENC_BIG5, 1, 100));
    fresh.Load(plain);
    fresh.SetWrap(1);
    EXPECT_EQ(replaced, fresh.Text());
}

TEST_F(FindCommands, ReplaceWithoutASelectedMatchSelectsTheNextOne) {
    m_h.Load("cat dog cat");
    // Nothing is selected yet, so this Replace only finds the first match; the same command given
    // again replaces it and selects the next. Both words have three letters, so the second match
    // stays at 8.
    Dialog(ID_EDIT_REPLACE, "cat", IDC_REPLACE, true, true, "emu");
    EXPECT_EQ(m_h.Text(), "cat dog cat");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 3}));
    Dialog(ID_EDIT_REPLACE, "cat", IDC_REPLACE, true, true, "emu");
    EXPECT_EQ(m_h.Text(), "emu dog cat");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{8, 11}));
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
}

TEST_F(FindCommands, TheReplaceDialogComesBackUntilCancelOrNothingIsLeft) {
    m_h.Load("cat dog cat cow");
    auto& dialogs = m_h.m_platform.m_dialogs;
    // Wrap Around is off, so the replacing comes to an end after the last match.
    const std::map<int, UINT> checks{{IDC_MATCH_CASE, 1}, {IDC_WRAP_AROUND, 0}};
    const std::map<int, std::string> texts{{IDC_FIND_WHAT, "cat"}, {IDC_REPLACE_WITH, "emu"}};
    dialogs.QueueAttempt(texts, checks, IDOK);         // Find Next: the first cat
    // The empty map types nothing, so the dialog works with the texts it was reopened with.
    dialogs.QueueAttempt({}, checks, IDC_REPLACE);      // replaced; the second selected
    dialogs.QueueAttempt({}, checks, IDCANCEL);
    m_h.m_view.OnCmdMsg(ID_EDIT_REPLACE, nullptr);
    // One command ran all three answers: the dialog reopens after Find Next and after Replace, and
    // only Cancel ends it here.
    EXPECT_EQ(dialogs.m_runs.size(), 3u);
    EXPECT_EQ(m_h.Text(), "emu dog cat cow");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{8, 11}));
    EXPECT_EQ(dialogs.m_runs[1].m_initialTexts.at(IDC_FIND_WHAT), "cat") << "it comes back as it was left";

    // The last one replaced: nothing is left without Wrap Around, the
    // message says so and the dialog stays closed.
    dialogs.QueueAttempt({}, checks, IDC_REPLACE);
    // The second match is still selected from the command before, so this Replace changes it at
    // once instead of selecting it first.
    m_h.m_view.OnCmdMsg(ID_EDIT_REPLACE, nullptr);
    EXPECT_EQ(m_h.Text(), "emu dog emu cow");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot find \"cat\"."}));
    EXPECT_EQ(dialogs.m_runs.size(), 4u);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(m_h.InvariantsHold());
}

// Replace All and Replace are one step each in the undo history.
TEST_F(FindCommands, ReplaceAllAndEachReplaceUndoInOneStep) {
    m_h.Load("cat dog cat cow cat");
    Dialog(ID_EDIT_REPLACE, "cat", IDC_REPLACE_ALL, true, true, "emu");
    ASSERT_EQ(m_h.Text(), "emu dog emu cow emu");
    m_h.m_view.OnCmdMsg(ID_EDIT_UNDO, nullptr);
    EXPECT_EQ(m_h.Text(), "cat dog cat cow cat");
    m_h.m_view.OnCmdMsg(ID_EDIT_REDO, nullptr);
    EXPECT_EQ(m_h.Text(), "emu dog emu cow emu");
    // Undone once more so that the single Replace below starts from the original text.
    m_h.m_view.OnCmdMsg(ID_EDIT_UNDO, nullptr);

    // Selects the match first, since a Replace without a selected match would only select it and
    // leave nothing to undo.
    Dialog(ID_EDIT_FIND, "cow");
    Dialog(ID_EDIT_REPLACE, "cow", IDC_REPLACE, true, true, "yak");
    ASSERT_EQ(m_h.Text(), "cat dog cat yak cat");
    m_h.m_view.OnCmdMsg(ID_EDIT_UNDO, nullptr);
    EXPECT_EQ(m_h.Text(), "cat dog cat cow cat");
    EXPECT_TRUE(m_h.InvariantsHold());
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
}

TEST_F(FindCommands, AFoundMatchIsOfferedAsThePrimarySelection) {
    CMemoryClipboard selection;
    AfxSetPrimarySelection(&selection);
    m_h.Load("say hello");
    Dialog(ID_EDIT_FIND, "hello");
    // The clipboard is opened before its data is read and closed afterwards. The block is compared
    // as a C string, so it must end in a NUL straight after the match.
    ASSERT_TRUE(selection.Open(nullptr));
    const BYTE* p = GlobalLock(selection.GetData(CF_TEXT));
    EXPECT_STREQ(reinterpret_cast<const char*>(p), "hello");
    GlobalUnlock(selection.GetData(CF_TEXT));
    selection.Close();
    // The global pointer is cleared before the local clipboard goes out of scope, or it would
    // dangle.
    AfxSetPrimarySelection(nullptr);
}

}  // namespace
