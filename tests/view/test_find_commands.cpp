// Find, Find Next, Find Previous, Replace and Replace All as the user runs
// them: the modeless dialog's buttons pressed from a script, the match
// selected on screen (the screen equal to a fresh paint), what the dialog
// says when nothing is found or how many were replaced, the marks of every
// match, and the text re-wrapped where a replacement touched it.
#include <gtest/gtest.h>

#include <string>

#include "framework/headless/memory_clipboard.h"
#include "framework/docview/app.h"
#include "framework/window/clipboard.h"
#include "res/resource.h"
#include "res/strings.h"
#include "framework/headless/image.h"
#include "framework/window/messages.h"
#include "view/view_fixture.h"

namespace {

class FindCommands : public testing::Test {
protected:
    explicit FindCommands(ViewOptions options = ViewOptions()) : m_h(options) {
        AfxSetStringSource(&LoadResString);  // the prompts, as the program installs them
    }
    ~FindCommands() override { AfxSetStringSource(nullptr); }

    // Opens the Find (or Replace) dialog, or brings it back, and presses the
    // button with the texts typed.
    void Dialog(UINT nCommand, const std::string& find, int nButton = IDOK, bool bMatchCase = true,
                bool bWrapAround = true, const std::string& replace = "") {
        std::map<int, std::string> texts{{IDC_FIND_WHAT, find}};
        if (nCommand == ID_EDIT_REPLACE)
            texts[IDC_REPLACE_WITH] = replace;
        m_h.m_view.OnCmdMsg(nCommand, nullptr);
        m_h.m_platform.m_dialogs.PressInModeless(
            Template(nCommand),
            CDialogAttempt{texts, nButton,
                           {{IDC_MATCH_CASE, bMatchCase ? 1u : 0u}, {IDC_WRAP_AROUND, bWrapAround ? 1u : 0u}}});
    }
    static UINT Template(UINT nCommand) { return nCommand == ID_EDIT_REPLACE ? IDD_REPLACE : IDD_FIND; }
    // The line of the open dialog that tells what the last button did.
    std::string Status(UINT nTemplate = IDD_FIND) const {
        return m_h.m_platform.m_dialogs.ModelessText(nTemplate, IDC_FIND_STATUS);
    }
    bool IsOpen(UINT nTemplate) const { return m_h.m_platform.m_dialogs.FindModeless(nTemplate) != nullptr; }
    std::pair<DWORD, DWORD> Selection() const {
        if (!m_h.m_view.m_bSelection)
            return {m_h.m_doc.m_dwCaret, m_h.m_doc.m_dwCaret};
        return {m_h.m_view.m_dwAnchor, m_h.m_doc.m_dwCaret};
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& m : m_h.m_platform.m_app.m_messageBoxes)
            out.push_back(m.text);
        return out;
    }

    CViewHarness m_h;
};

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
    m_h.m_view.m_bFindWrapAround = FALSE;
    m_h.m_view.OnCmdMsg(ID_EDIT_REPEAT, nullptr);
    EXPECT_TRUE(IsOpen(IDD_FIND)) << "F3 leaves the dialog open";
    EXPECT_EQ(Status(), "Cannot find \"A\".") << "said in the dialog, not in a box";
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 3})) << "a failed search leaves the selection";
    // With the dialog closed a box says it.
    m_h.m_platform.m_dialogs.PressInModeless(IDD_FIND, CDialogAttempt{{}, IDCANCEL, {}});
    EXPECT_FALSE(IsOpen(IDD_FIND));
    m_h.m_view.OnCmdMsg(ID_EDIT_REPEAT, nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot find \"A\"."}));
}

TEST_F(FindSjis, TheTypedKatakanaIsConvertedToTheDocumentsBytes) {
    m_h.Load("xA\x83\x41y");
    Dialog(ID_EDIT_FIND, "\xE3\x82\xA2");  // U+30A2 as typed
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 4}));
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
}

TEST_F(FindCommands, FindNextAndPreviousWalkTheMatchesAndWrapRound) {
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
    Dialog(ID_EDIT_FIND, "caf\xC3\xA9", IDOK, /*bMatchCase=*/false);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{5, 9})) << "\xC9 and \xE9 stay different";
    m_h.m_view.OnCmdMsg(ID_EDIT_REPEAT, nullptr);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{10, 14}));
    Dialog(ID_EDIT_FIND, "caf\xC3\xA9", IDOK, /*bMatchCase=*/true);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{5, 9}));
}

TEST_F(FindCommands, CancelAndAnEmptyTextSearchNothing) {
    m_h.Load("abc");
    Dialog(ID_EDIT_FIND, "b", IDCANCEL);
    EXPECT_FALSE(m_h.m_view.m_bSelection);
    EXPECT_EQ(m_h.m_view.m_strFindWhat, "");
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
    ASSERT_NE(m_h.Text().find('\r'), std::string::npos) << "the wrap split the text";
    const std::string before = m_h.Text();
    std::string plain = before;
    std::erase(plain, '\r');
    ASSERT_EQ(plain, "aaaa bbbbbbbbb ccc");

    // A search that crosses the soft break.
    Dialog(ID_EDIT_FIND, "bbbbbbbbb ccc");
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
    Dialog(ID_EDIT_REPLACE, "\xE4\xB8\x80x", IDC_REPLACE_ALL, true, true, "yy");
    std::string plain = m_h.Text();
    std::erase(plain, '\r');
    EXPECT_EQ(plain, "yy yy yy yy yy");
    const std::string replaced = m_h.Text();
    EXPECT_NE(replaced.find('\r'), std::string::npos);
    EXPECT_TRUE(m_h.m_doc.IsModified());
    EXPECT_FALSE(m_h.m_view.m_bSelection);
    EXPECT_TRUE(m_h.InvariantsHold());
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());

    EXPECT_EQ(Status(IDD_REPLACE), "5 replaced.");

    // Nothing left to replace: the dialog says so, and the text stays.
    Dialog(ID_EDIT_REPLACE, "\xE4\xB8\x80", IDC_REPLACE_ALL, true, true, "z");
    EXPECT_EQ(Status(IDD_REPLACE), "Cannot find \"\xE4\xB8\x80\".");
    EXPECT_TRUE(Messages().empty());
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
    Dialog(ID_EDIT_REPLACE, "cat", IDC_REPLACE, true, true, "emu");
    EXPECT_EQ(m_h.Text(), "cat dog cat");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 3}));
    Dialog(ID_EDIT_REPLACE, "cat", IDC_REPLACE, true, true, "emu");
    EXPECT_EQ(m_h.Text(), "emu dog cat");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{8, 11}));
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
}

TEST_F(FindCommands, TheReplaceDialogStaysOpenMatchAfterMatchUntilClosed) {
    m_h.Load("cat dog cat cow");
    auto& dialogs = m_h.m_platform.m_dialogs;
    const std::map<int, UINT> checks{{IDC_MATCH_CASE, 1}, {IDC_WRAP_AROUND, 0}};
    const std::map<int, std::string> texts{{IDC_FIND_WHAT, "cat"}, {IDC_REPLACE_WITH, "emu"}};
    m_h.m_view.OnCmdMsg(ID_EDIT_REPLACE, nullptr);
    dialogs.PressInModeless(IDD_REPLACE, CDialogAttempt{texts, IDOK, checks});  // the first cat
    dialogs.PressInModeless(IDD_REPLACE, CDialogAttempt{{}, IDC_REPLACE, checks});  // replaced; the second selected
    EXPECT_EQ(dialogs.m_runs.size(), 1u) << "one dialog, open all along";
    EXPECT_EQ(m_h.Text(), "emu dog cat cow");
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{8, 11}));

    // The last one replaced: nothing is left without Wrap Around; the
    // dialog says so and stays.
    dialogs.PressInModeless(IDD_REPLACE, CDialogAttempt{{}, IDC_REPLACE, checks});
    EXPECT_EQ(m_h.Text(), "emu dog emu cow");
    EXPECT_EQ(Status(IDD_REPLACE), "Cannot find \"cat\".");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(IsOpen(IDD_REPLACE));
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(m_h.InvariantsHold());
    dialogs.PressInModeless(IDD_REPLACE, CDialogAttempt{{}, IDCANCEL, checks});
    EXPECT_FALSE(IsOpen(IDD_REPLACE));
    EXPECT_EQ(dialogs.m_runs.size(), 1u);
}

TEST_F(FindCommands, TheDialogStartsFromAOneLineSelectionAndKeepsTheSessionsTexts) {
    m_h.Load("red green\nblue red");
    m_h.Select(4, 9);  // "green"
    m_h.m_view.OnCmdMsg(ID_EDIT_FIND, nullptr);
    auto& dialogs = m_h.m_platform.m_dialogs;
    EXPECT_EQ(dialogs.m_runs.back().m_initialTexts.at(IDC_FIND_WHAT), "green");
    dialogs.PressInModeless(IDD_FIND, CDialogAttempt{{}, IDOK, {}});
    EXPECT_EQ(m_h.m_view.m_strFindWhat, "green");
    dialogs.PressInModeless(IDD_FIND, CDialogAttempt{{{IDC_FIND_WHAT, "red"}}, IDOK, {}});
    dialogs.PressInModeless(IDD_FIND, CDialogAttempt{{{IDC_FIND_WHAT, "blue"}}, IDOK, {}});
    dialogs.PressInModeless(IDD_FIND, CDialogAttempt{{{IDC_FIND_WHAT, "red"}}, IDOK, {}});
    EXPECT_EQ(dialogs.ModelessList(IDD_FIND, IDC_FIND_WHAT), (std::vector<std::string>{"red", "blue", "green"}))
        << "newest first, each once";
    dialogs.PressInModeless(IDD_FIND, CDialogAttempt{{}, IDCANCEL, {}});

    // A selection over a line break does not start a find; the last text does.
    m_h.Select(6, 12);
    m_h.m_view.OnCmdMsg(ID_EDIT_REPLACE, nullptr);
    EXPECT_EQ(dialogs.m_runs.back().m_initialTexts.at(IDC_FIND_WHAT), "red");
    EXPECT_EQ(dialogs.ModelessList(IDD_REPLACE, IDC_FIND_WHAT), (std::vector<std::string>{"red", "blue", "green"}));
    // Find while Replace is open: Replace goes, Find comes.
    m_h.m_view.OnCmdMsg(ID_EDIT_FIND, nullptr);
    EXPECT_FALSE(IsOpen(IDD_REPLACE));
    EXPECT_TRUE(IsOpen(IDD_FIND));
}

// While the dialog is open every match in the window carries a mark: an
// inverted band along its bottom, on both sides of a soft break.
TEST_F(FindWrapped, EveryMatchInTheWindowIsMarkedAndEditsKeepTheMarksTrue) {
    m_h.Load("xx ab xxxxxxab\nab");
    m_h.SetWrap(1);
    m_h.MoveCaretTo(0);
    m_h.Paint();
    const CPixelImage plain = m_h.Wnd().GetImage();
    Dialog(ID_EDIT_FIND, "ab");
    m_h.Paint();
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    // Outside the selected match, the marks are the only change: rows at the
    // bottom of a line, inverted, under each "ab".
    const CPixelImage& marked = m_h.Wnd().GetImage();
    const int lh = m_h.LineHeight();
    const int band = std::max(2, lh / 6);
    auto [s, e] = Selection();
    ASSERT_EQ(s, 3u);
    int nMarked = 0;
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x) {
            if (plain.At(x, y) == marked.At(x, y))
                continue;
            const bool inSelection = y < lh && x >= 25 && x < 45;  // "xx " is 25 px
            if (inSelection)
                continue;
            ++nMarked;
            EXPECT_GE(y % lh, lh - band) << x << "," << y;
            EXPECT_EQ(marked.At(x, y), InvertPixel(plain.At(x, y)));
        }
    EXPECT_GT(nMarked, 0);

    // Typing "b" after an "a" at a line's end makes a match that the line
    // below did not have; deleting it takes it away again.
    m_h.MoveCaretTo(DWORD(m_h.Text().find("\nab")));
    m_h.Wnd().Char('a');
    m_h.Wnd().Char('b');
    m_h.Paint();
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    m_h.Wnd().Char(8);
    m_h.Paint();
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());

    // A match across a soft break marks both lines; an edit on the second
    // line that breaks it takes the mark off the first one too, though the
    // first line's text and layout stay as they were.
    m_h.Load("yyyyyyyy abcdef");
    m_h.SetWrap(1);
    m_h.Paint();
    ASSERT_EQ(m_h.Text(), "yyyyyyyy \rabcdef");
    m_h.m_platform.m_dialogs.PressInModeless(IDD_FIND, CDialogAttempt{{{IDC_FIND_WHAT, "y ab"}}, IDOK, {}});
    m_h.m_view.ClearSelection();
    m_h.MoveCaretTo(12);  // after "ab"
    m_h.Paint();
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    m_h.Wnd().Char(8);  // Backspace: "acdef"
    ASSERT_EQ(m_h.Text(), "yyyyyyyy \racdef");
    m_h.Paint();
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());

    // Closing the dialog takes every mark away.
    m_h.m_platform.m_dialogs.PressInModeless(IDD_FIND, CDialogAttempt{{}, IDCANCEL, {}});
    m_h.Paint();
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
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
    m_h.m_view.OnCmdMsg(ID_EDIT_UNDO, nullptr);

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
    ASSERT_TRUE(selection.Open(nullptr));
    const BYTE* p = GlobalLock(selection.GetData(CF_TEXT));
    EXPECT_STREQ(reinterpret_cast<const char*>(p), "hello");
    GlobalUnlock(selection.GetData(CF_TEXT));
    selection.Close();
    AfxSetPrimarySelection(nullptr);
}

}  // namespace

namespace {

// A search text with a character the encoding cannot write searches
// nothing and says so: its '?' would find the text's own question marks
// (Replace All once turned every '?' of a mail into the replacement).
struct UnwritableFindRow {
    const char* name;
    int nEncoding;
    const char* utf8;      // a character the encoding lacks
    const char* message;   // what the dialog says
};

class FindUnwritable : public FindCommands, public testing::WithParamInterface<UnwritableFindRow> {
protected:
    FindUnwritable() : FindCommands(Encoding(GetParam().nEncoding)) {}
};

TEST_P(FindUnwritable, SearchesNothingAndSaysSo) {
    const UnwritableFindRow& row = GetParam();
    m_h.Load("Why? Who? x");
    m_h.MoveCaretTo(2);
    Dialog(ID_EDIT_FIND, row.utf8);
    EXPECT_EQ(Status(), row.message);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 2})) << "nothing found, nothing selected";
    Dialog(ID_EDIT_REPLACE, std::string("o") + row.utf8, IDC_REPLACE_ALL, true, true, "!");
    EXPECT_EQ(Status(IDD_REPLACE), row.message);
    EXPECT_EQ(m_h.Text(), "Why? Who? x") << "no '?' replaced";
    // A replacement the encoding cannot write replaces nothing either.
    Dialog(ID_EDIT_REPLACE, "?", IDC_REPLACE_ALL, true, true, row.utf8);
    EXPECT_EQ(Status(IDD_REPLACE), row.message);
    EXPECT_EQ(m_h.Text(), "Why? Who? x");
    // The user's own question mark is found and replaced as before.
    Dialog(ID_EDIT_REPLACE, "?", IDC_REPLACE_ALL, true, true, "!");
    EXPECT_EQ(m_h.Text(), "Why! Who! x");
    EXPECT_EQ(Status(IDD_REPLACE), "2 replaced.");
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
}

INSTANTIATE_TEST_SUITE_P(
    EveryLegacyEncoding, FindUnwritable,
    testing::Values(UnwritableFindRow{"latin1", ENC_LATIN1, "\xE4\xB8\xAD", "\xE4\xB8\xAD cannot be written in Latin-1"},
                    UnwritableFindRow{"big5", ENC_BIG5, "\xED\x95\x9C", "\xED\x95\x9C cannot be written in Big5"},
                    UnwritableFindRow{"gb", ENC_GB, "\xED\x95\x9C", "\xED\x95\x9C cannot be written in GB"},
                    UnwritableFindRow{"sjis", ENC_SJIS, "\xED\x95\x9C", "\xED\x95\x9C cannot be written in Shift JIS"},
                    UnwritableFindRow{"ksc", ENC_KSC, "\xE0\xB8\x81", "\xE0\xB8\x81 cannot be written in KSC"},
                    UnwritableFindRow{"proprietary", ENC_PROPRIETARY, "\xED\x95\x9C",
                                      "\xED\x95\x9C cannot be written in Proprietary"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
