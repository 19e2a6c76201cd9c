// Convert To as the user runs it: the dialog's account of a hand-worked
// text (what would be lost, where), Cancel changing nothing, Convert
// replacing what the target lacks and keeping the bytes that were no
// characters, one Undo giving back the old bytes, encoding and line ends
// (Redo again), caret and selection kept on their characters; and the
// offer made for typed or pasted text the encoding cannot write.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "framework/docview/app.h"
#include "framework/window/clipboard.h"
#include "framework/headless/memory_clipboard.h"
#include "framework/text/text_conversion.h"
#include "res/resource.h"
#include "res/strings.h"
#include "view/view_fixture.h"

namespace {

class ConvertCommand : public testing::Test {
protected:
    ConvertCommand() { AfxSetStringSource(&LoadResString); }
    ~ConvertCommand() override { AfxSetStringSource(nullptr); }

    void Convert(std::vector<CDialogAttempt> attempts) {
        for (CDialogAttempt& a : attempts)
            m_h.m_platform.m_dialogs.QueueAttempt(std::move(a.m_texts), std::move(a.m_checks), a.m_nButton);
        m_h.m_view.OnCmdMsg(ID_ENC_CONVERT, nullptr);
    }
    const CDialogRun& Run() const { return m_h.m_platform.m_dialogs.m_runs.back(); }
    static std::vector<std::string> Account(const std::map<int, std::string>& texts) {
        std::vector<std::string> lines;
        for (int i = 0; i < CONVERT_ACCOUNT_LINES; ++i) {
            auto it = texts.find(IDC_CONVERT_ACCOUNT + i);
            lines.push_back(it == texts.end() ? "<none>" : it->second);
        }
        return lines;
    }
    void Undo() { m_h.m_view.OnCmdMsg(ID_EDIT_UNDO, nullptr); }
    void Redo() { m_h.m_view.OnCmdMsg(ID_EDIT_REDO, nullptr); }

    CViewHarness m_h;
};

// Big5: "A", then 中文 and x, then a byte that is no Big5 character (0xFF)
// and B. Hand-worked: to Western both characters are lost, on line 2; the
// byte is kept, on line 3; to UTF-8 only the byte is counted.
const std::string kBig5Mail = "A\n\xA4\xA4\xA4\xE5 x\n\xFF B";

TEST_F(ConvertCommand, TheAccountNamesWhatEachTargetLosesAndCancelChangesNothing) {
    m_h.m_doc.SetEncoding(ENC_BIG5);
    m_h.Load(kBig5Mail);
    m_h.MoveCaretTo(3);
    // Western chosen in the list, then Cancel.
    Convert({CDialogAttempt{{{IDC_CONVERT_TO, "Western (Latin1)"}}, IDC_CONVERT_TO, {}},
             CDialogAttempt{{}, IDCANCEL, {}}});
    ASSERT_EQ(Run().m_nIDTemplate, IDD_CONVERT);
    // It opens on UTF-8, the line ends as loaded, "?" for a lost character.
    EXPECT_EQ(Run().m_initialTexts.at(IDC_CONVERT_TO), "Unicode (UTF-8)");
    EXPECT_EQ(Run().m_initialTexts.at(IDC_CONVERT_LINE_ENDS), "As loaded (CR LF)");
    EXPECT_EQ(Run().m_initialTexts.at(IDC_CONVERT_REPLACEMENT), "?");
    EXPECT_EQ(Account(Run().m_initialTexts),
              (std::vector<std::string>{"Every character can be written in UTF-8.",
                                        "Bytes that are no characters of Big5, kept as they are: 1",
                                        "Line 3: byte 0xFF", "", ""}));
    EXPECT_EQ(Account(Run().m_finalTexts),
              (std::vector<std::string>{"Characters that cannot be written in Latin-1, replaced: 2",
                                        "Bytes that are no characters of Big5, kept as they are: 1",
                                        "Line 2: \xE4\xB8\xAD (U+4E2D)", "Line 2: \xE6\x96\x87 (U+6587)",
                                        "Line 3: byte 0xFF"}));
    EXPECT_EQ(Run().m_nResult, IDCANCEL);
    EXPECT_EQ(m_h.Text(), kBig5Mail);
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_BIG5);
    EXPECT_FALSE(m_h.m_doc.IsModified());
    EXPECT_FALSE(m_h.m_doc.GetUndoHistory().CanUndo());
}

TEST_F(ConvertCommand, MoreLossesThanLinesEndWithACount) {
    m_h.m_doc.SetEncoding(ENC_UTF8);
    // Five kana on lines 1, 1, 2, 3, 3: none is Western.
    m_h.Load("\xE3\x81\x82\xE3\x81\x84\n\xE3\x81\x86\n\xE3\x81\x88\xE3\x81\x8A");
    Convert({CDialogAttempt{{}, IDCANCEL, {}}});
    EXPECT_EQ(Account(Run().m_initialTexts),
              (std::vector<std::string>{"Characters that cannot be written in Latin-1, replaced: 5",
                                        "Line 1: \xE3\x81\x82 (U+3042)", "Line 1: \xE3\x81\x84 (U+3044)",
                                        "Line 2: \xE3\x81\x86 (U+3046)", "and 2 more"}));
}

TEST_F(ConvertCommand, ConvertIsOneStepThatUndoGivesBackWithTheEncodingAndLineEnds) {
    m_h.m_doc.SetEncoding(ENC_BIG5);
    m_h.Load(kBig5Mail);
    m_h.Select(2, 4);  // 中 selected
    Convert({CDialogAttempt{{{IDC_CONVERT_TO, "Western (Latin1)"},
                             {IDC_CONVERT_LINE_ENDS, "LF"},
                             {IDC_CONVERT_REPLACEMENT, "*"}},
                            IDOK,
                            {}}});
    EXPECT_EQ(Run().m_nResult, IDOK);
    const std::string converted = "A\n** x\n\xFF B";
    EXPECT_EQ(m_h.Text(), converted);
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_LATIN1);
    EXPECT_EQ(m_h.m_doc.m_lineEnds, LineEnds::Lf);
    EXPECT_TRUE(m_h.m_doc.IsModified());
    // The selection stays on what was 中, now its replacement.
    EXPECT_TRUE(m_h.m_view.m_bSelection);
    EXPECT_EQ(m_h.m_view.m_dwAnchor, 2u);
    EXPECT_EQ(m_h.m_doc.m_dwCaret, 3u);
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(m_h.InvariantsHold());

    Undo();
    EXPECT_EQ(m_h.Text(), kBig5Mail);
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_BIG5);
    EXPECT_EQ(m_h.m_doc.m_lineEnds, LineEnds::CrLf);
    EXPECT_FALSE(m_h.m_doc.IsModified()) << "back at the text as loaded";
    EXPECT_FALSE(m_h.m_doc.GetUndoHistory().CanUndo()) << "one step";
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    Redo();
    EXPECT_EQ(m_h.Text(), converted);
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_LATIN1);
    EXPECT_EQ(m_h.m_doc.m_lineEnds, LineEnds::Lf);
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(m_h.InvariantsHold());
}

TEST_F(ConvertCommand, ToUtf8KeepsEveryCharacterAndTheStrayByteAndAsksNothingMore) {
    m_h.m_doc.SetEncoding(ENC_BIG5);
    m_h.Load(kBig5Mail);
    m_h.m_doc.SetLineEnds(LineEnds::Lf);  // as a file of LF alone leaves it
    Convert({CDialogAttempt{{}, IDOK, {}}});  // UTF-8, as it opens
    EXPECT_EQ(Run().m_initialTexts.at(IDC_CONVERT_LINE_ENDS), "As loaded (LF)");
    EXPECT_EQ(m_h.Text(), "A\n\xE4\xB8\xAD\xE6\x96\x87 x\n\xFF B");
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_UTF8);
    EXPECT_EQ(m_h.m_doc.m_lineEnds, LineEnds::Lf) << "the line ends as loaded";
    EXPECT_TRUE(m_h.m_platform.m_app.m_messageBoxes.empty());
    // And back to Big5: the same bytes as before.
    Convert({CDialogAttempt{{{IDC_CONVERT_TO, "Chinese Traditional (BIG5)"}}, IDOK, {}}});
    EXPECT_EQ(m_h.Text(), kBig5Mail);
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_BIG5);
}

// An encoding the user chose from the menu after the conversion stays
// through Undo: only the bytes go back, as a path named since stays.
TEST_F(ConvertCommand, UndoLeavesAnEncodingChosenSince) {
    m_h.m_doc.SetEncoding(ENC_BIG5);
    m_h.Load(kBig5Mail);
    Convert({CDialogAttempt{{}, IDOK, {}}});
    ASSERT_EQ(m_h.m_doc.m_nEncoding, ENC_UTF8);
    m_h.m_doc.OnCmdMsg(ID_ENC_GB, nullptr);
    Undo();
    EXPECT_EQ(m_h.Text(), kBig5Mail);
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_GB);
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
}

TEST_F(ConvertCommand, AReplacementTheTargetCannotWriteIsRefusedAndTheDialogStays) {
    m_h.m_doc.SetEncoding(ENC_BIG5);
    m_h.Load(kBig5Mail);
    Convert({CDialogAttempt{{{IDC_CONVERT_TO, "Western (Latin1)"}, {IDC_CONVERT_REPLACEMENT, "\xE2\x98\x83"}}, IDOK, {}},
             CDialogAttempt{{}, IDCANCEL, {}}});
    ASSERT_EQ(m_h.m_platform.m_app.m_messageBoxes.size(), 1u);
    EXPECT_EQ(m_h.m_platform.m_app.m_messageBoxes[0].text, "The replacement cannot be written in Latin-1.");
    EXPECT_EQ(Run().m_nAttempts, 2);
    EXPECT_EQ(m_h.Text(), kBig5Mail);
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_BIG5);
}

// Random texts, wrapped in a narrow window, converted to a random target
// with a random caret: the new text is what the conversion core gives for
// the whole saved text, the screen is a fresh paint, and Undo gives back
// the bytes and the encoding, whatever was in between.
TEST_F(ConvertCommand, RandomConversionsAgreeWithTheCoreAndUndoToTheStart) {
    std::mt19937 rng(4242);
    const char* const names[] = {"Western (Latin1)", "Chinese Traditional (BIG5)", "Chinese Simplified (GB)",
                                 "Japanese (Shift JIS)", "Korean (KSC-5601)", "Dawnmark Proprietary",
                                 "Unicode (UTF-8)"};
    m_h.SetWrap(1);
    for (int round = 0; round < 12; ++round) {
        const int nSource = int(rng() % ENC_COUNT);
        m_h.m_doc.SetEncoding(SHORT(nSource));
        const std::string text = RandomText(rng, nSource, 200 + rng() % 400);
        m_h.Load(text);
        m_h.Paint();
        const std::string loaded = m_h.Text();
        std::string saved = loaded;
        std::erase(saved, '\r');
        // The caret at a character's start, as every caret stands.
        const DWORD dwWant = DWORD(rng() % (loaded.size() + 1));
        DWORD dwCaret = 0;
        while (dwCaret < dwWant)
            dwCaret += m_h.m_doc.CharLength(dwCaret);
        m_h.MoveCaretTo(std::min<DWORD>(dwCaret, DWORD(loaded.size())));
        int nTarget = int(rng() % ENC_COUNT);
        if (nTarget == nSource)
            nTarget = (nTarget + 1) % ENC_COUNT;
        Convert({CDialogAttempt{{{IDC_CONVERT_TO, names[nTarget]}}, IDOK, {}}});
        SCOPED_TRACE(std::to_string(nSource) + " to " + std::to_string(nTarget));
        std::string now = m_h.Text();
        std::erase(now, '\r');
        EXPECT_EQ(now, ConvertText(TextCharset::Encoding(nSource), TextCharset::Encoding(nTarget), saved));
        EXPECT_EQ(m_h.m_doc.m_nEncoding, nTarget);
        EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
        EXPECT_TRUE(m_h.InvariantsHold());
        Undo();
        std::string back = m_h.Text();
        std::erase(back, '\r');
        EXPECT_EQ(back, saved);
        EXPECT_EQ(m_h.m_doc.m_nEncoding, nSource);
        EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
        EXPECT_TRUE(m_h.InvariantsHold());
    }
}

// Text the user adds with characters the encoding lacks: all of them named
// (the first few, then a count), and the three answers.
TEST_F(ConvertCommand, UnwritableTextIsNamedAndConvertingToUtf8FirstKeepsEveryCharacter) {
    m_h.m_doc.SetEncoding(ENC_BIG5);
    m_h.Load("\xA4\xA4 ok");
    const std::u32string pasted = U"\uD55C\uAE00 x \u2603 \uD55C \U0001F600 \u0E01\u0E02\u0E03\u0E04\u0E05\u0E06";
    auto& app = m_h.m_platform.m_app;
    app.QueueAnswer(2);  // Cancel
    EXPECT_FALSE(m_h.m_view.OnUnwritableText(pasted));
    ASSERT_EQ(app.m_messageBoxes.size(), 1u);
    EXPECT_EQ(app.m_messageBoxes[0].text,
              "These characters cannot be written in Big5: \xED\x95\x9C \xEA\xB8\x80 \xE2\x98\x83 \xF0\x9F\x98\x80 "
              "\xE0\xB8\x81 \xE0\xB8\x82 \xE0\xB8\x83 \xE0\xB8\x84 and 2 more\n\nConvert the text to UTF-8 "
              "first, so that nothing is lost, or write each of them as \"?\"?");
    EXPECT_EQ(app.m_messageBoxes[0].buttons,
              (std::vector<std::string>{"Convert to &UTF-8", "Write as &?", "Cancel"}));
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_BIG5);
    app.QueueAnswer(1);  // as "?": nothing converted
    EXPECT_TRUE(m_h.m_view.OnUnwritableText(pasted));
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_BIG5);
    app.QueueAnswer(0);  // to UTF-8 first
    EXPECT_TRUE(m_h.m_view.OnUnwritableText(pasted));
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_UTF8);
    EXPECT_EQ(m_h.Text(), "\xE4\xB8\xAD ok");
    // Text every character of which the encoding has asks nothing.
    EXPECT_TRUE(m_h.m_view.OnUnwritableText(U"\u4E2D ok"));
    EXPECT_EQ(app.m_messageBoxes.size(), 3u);
}

// Rich Text pasted with \u characters the encoding lacks asks first too;
// converting to UTF-8 first keeps them, the selection replaced.
TEST_F(ConvertCommand, RichTextWithCharactersTheEncodingLacksAsksBeforeThePaste) {
    m_h.m_doc.SetEncoding(ENC_BIG5);
    m_h.Load("\xA4\xA4 old end");
    m_h.Select(3, 6);  // "old"
    const UINT cfRtf = RegisterClipboardFormat("Rich Text Format");
    ASSERT_TRUE(m_h.m_platform.m_clipboard.PutFromOtherProgram(
        cfRtf, std::string("{\\rtf1\\ansi \\u-10916?\\u20013?}") + '\0'));
    auto& app = m_h.m_platform.m_app;
    app.QueueAnswer(2);  // Cancel: nothing changes
    m_h.m_view.OnCmdMsg(ID_EDIT_PASTE, nullptr);
    ASSERT_EQ(app.m_messageBoxes.size(), 1u);
    EXPECT_EQ(app.m_messageBoxes[0].text.substr(0, app.m_messageBoxes[0].text.find('\n')),
              "These characters cannot be written in Big5: \xED\x95\x9C");
    EXPECT_EQ(m_h.Text(), "\xA4\xA4 old end");
    app.QueueAnswer(0);  // to UTF-8 first
    m_h.m_view.OnCmdMsg(ID_EDIT_PASTE, nullptr);
    EXPECT_EQ(m_h.m_doc.m_nEncoding, ENC_UTF8);
    EXPECT_EQ(m_h.Text(), "\xE4\xB8\xAD \xED\x95\x9C\xE4\xB8\xAD end");
    EXPECT_TRUE(m_h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(m_h.InvariantsHold());
}

}  // namespace
