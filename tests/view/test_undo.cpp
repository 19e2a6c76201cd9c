// Undo and Redo through the view: random editing sessions (Find and Replace
// among their steps) undone to the start and redone to the end against the
// saved forms they went through,
// with the screen oracle after every step; typing runs; the saved state;
// the memory bound; and a whole-text tool undone in one step.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "document/undo_history.h"
#include "document/vellora_doc.h"
#include "framework/text/dbcs.h"
#include "framework/window/clipboard.h"
#include "framework/window/messages.h"
#include "res/resource.h"
#include "view/vellora_view.h"
#include "editor_fixture.h"
#include "screen_oracle.h"
#include "view_fixture.h"

namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

std::string SavedForm(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// A clock the test moves: each call returns the time set last.
struct FakeClock {
    Clock::time_point now = Clock::time_point(std::chrono::hours(1));
    void Pass(int ms) { now += std::chrono::milliseconds(ms); }
};

// --- Random sessions ------------------------------------------------------------------

struct UndoSession {
    unsigned seed;
    int nEncoding;
    SHORT bWrap;
    int nSteps;
    bool bPauses;  // a pause before every step: no run grows past one message
};

class UndoOracle : public ::testing::TestWithParam<UndoSession> {};

// Random edits, each remembered by the saved form it leaves; then Undo to
// the start and Redo to the end. With a pause before every step each undo
// must give back exactly the saved form before the step it undoes; without
// pauses the forms undo passes through are those of the session, in order.
// The caret stands where a character (under UTF-8 a cluster) begins,
// walked from its display line's start.
::testing::AssertionResult CaretOnACharacter(CViewHarness& h) {
    const std::string text = h.Text();
    const DWORD caret = h.m_doc.m_dwCaret;
    DWORD i = caret;
    while (i > 0 && text[i - 1] != '\n' && text[i - 1] != '\r')
        --i;
    while (i < caret)
        i += h.m_doc.CharLength(i);
    if (i == caret)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "caret " << caret << " inside a character";
}

TEST_P(UndoOracle, UndoToTheStartAndRedoToTheEndPassThroughTheSessionsTexts) {
    const UndoSession& s = GetParam();
    CScreenOracle oracle(s.seed);
    ViewOptions options = oracle.RandomOptions();
    options.encoding = s.nEncoding;
    options.wrap = s.bWrap;
    CViewHarness h(options);
    h.Load(RandomText(oracle.Rng(), s.nEncoding, size_t(oracle.Uniform(0, 200))));
    h.Paint();
    FakeClock clock;
    h.m_doc.GetUndoHistory().SetClock([&clock] { return clock.now; });

    std::vector<std::string> forms{SavedForm(h.Text())};
    auto note = [&] {
        std::string form = SavedForm(h.Text());
        if (form != forms.back())
            forms.push_back(form);
    };
    auto pick = [&](int lo, int hi) { return oracle.Uniform(lo, hi); };
    const UINT cfText = CF_TEXT;
    auto edit = [&](const std::string& what, auto action) {
        oracle.AddStep(what, 10, [&, action, what](CViewHarness&, std::mt19937&) {
            if (s.bPauses)
                clock.Pass(1500);
            else
                clock.Pass(100);
            action();
            note();
            return what;
        });
    };
    // A character of the document's encoding (Convert To may change it)
    // made of two bytes (under Western two high bytes, two characters).
    // Under UTF-8 a whole code
    // point, as a keyboard or an input method delivers it: a letter, a
    // combining mark, an ideograph, a Hangul syllable, an emoji, a skin tone,
    // a ZWJ or half a flag, so that typed clusters grow and join. No input
    // delivers a stray byte or a sequence cut short: those come with the
    // loaded text.
    auto pair = [&]() -> std::string {
        auto bytes = [](std::initializer_list<int> b) {
            std::string out;
            for (int c : b)
                out += char(c);
            return out;
        };
        int lead, trail;
        switch (h.m_doc.m_nEncoding) {
        case ENC_BIG5: lead = pick(0xA4, 0xC6), trail = pick(0, 1) ? pick(0x40, 0x7E) : pick(0xA1, 0xFE); break;
        case ENC_SJIS: lead = pick(0, 1) ? pick(0x88, 0x9F) : pick(0xE0, 0xEA), trail = pick(0x40, 0x7E); break;
        case ENC_PROPRIETARY: lead = pick(0x81, 0xFE), trail = pick(0x80, 0xFE); break;
        case ENC_UTF8:
            switch (pick(0, 7)) {
            case 0: return bytes({0xC3, pick(0x80, 0xBF)});
            case 1: return bytes({0xCC, pick(0x80, 0xBF)});
            case 2: return bytes({pick(0xE4, 0xE9), pick(0x80, 0xBF), pick(0x80, 0xBF)});
            case 3: return bytes({0xEA, pick(0xB0, 0xBF), pick(0x80, 0xBF)});
            case 4: return bytes({0xF0, 0x9F, pick(0x98, 0x99), pick(0x80, 0xBF)});
            case 5: return bytes({0xF0, 0x9F, 0x8F, pick(0xBB, 0xBF)});
            case 6: return bytes({0xE2, 0x80, 0x8D});
            default: return bytes({0xF0, 0x9F, 0x87, pick(0xA6, 0xBF)});
            }
        default: lead = pick(0xB0, 0xC8), trail = pick(0xA1, 0xFE); break;
        }
        return {char(lead), char(trail)};
    };
    auto typeChar = [&](bool bDouble) {
        if (!bDouble) {
            int k = pick(0, 7);
            h.Wnd().Char(k < 6 ? UINT('a' + pick(0, 25)) : k < 7 ? UINT('\r') : UINT(' '));
            return;
        }
        // The bytes come as messages of their own, a pause between them
        // where pauses are made: one character all the same (under Western,
        // two).
        const std::string c = pair();
        for (size_t i = 0; i < c.size(); ++i) {
            if (i > 0) {
                if (h.m_doc.m_nEncoding == ENC_LATIN1)
                    note();
                clock.Pass(s.bPauses ? 1500 : 10);
            }
            h.Wnd().Char(BYTE(c[i]));
        }
    };
    auto selectSome = [&] {
        for (int i = pick(1, 4); i > 0; --i)
            h.Wnd().KeyDown(pick(0, 3) ? VK_RIGHT : VK_LEFT, 1, true);
    };
    edit("type", [&] { typeChar(pick(0, 3) == 0); });
    edit("type over a selection", [&] {
        selectSome();
        typeChar(pick(0, 1) == 0);
    });
    edit("commit", [&] {
        if (pick(0, 1))
            selectSome();
        std::string text;
        for (int i = pick(1, 3); i > 0; --i)
            text += pick(0, 3) ? pair() : std::string(1, char('a' + pick(0, 25)));
        h.Wnd().Commit(text);
    });
    edit("backspace", [&] { h.Wnd().Char('\b', UINT(pick(1, 3))); });
    edit("delete", [&] { h.Wnd().KeyDown(VK_DELETE, UINT(pick(1, 3))); });
    edit("select", [&] {
        for (int i = pick(1, 6); i > 0; --i)
            h.Wnd().KeyDown(pick(0, 1) ? VK_RIGHT : VK_DOWN, 1, true);
    });
    edit("move", [&] { h.Wnd().KeyDown(VK_LEFT + UINT(pick(0, 3))); });
    edit("cut", [&] { h.m_view.OnEditCut(); });
    edit("paste", [&] {
        h.m_platform.m_clipboard.PutFromOtherProgram(cfText, pick(0, 1) ? "pasted\r\ntext\0"s : "x\0"s);
        h.m_view.OnEditPaste();
    });
    edit("replace all", [&] {
        static const char* const kFind[] = {"a", "e", "ab", " ", "x"};
        static const char* const kWith[] = {"", "E", "xyz", "  ", "q"};
        h.m_view.m_strFindWhat = kFind[pick(0, 4)];
        h.m_view.m_strReplaceWith = kWith[pick(0, 4)];
        h.m_view.m_bFindMatchCase = pick(0, 1);
        h.m_view.ReplaceAllMatches();
    });
    edit("insert crlf", [&] { h.m_view.OnInsertCrlf(); });
    edit("delete crlf", [&] { h.m_view.OnDeleteCrlf(); });
    edit("uuencode", [&] {
        h.m_platform.m_dialogs.QueueAttempt({{IDC_FILENAME, "part.bin"}});
        h.m_view.OnUuencodeDocument();
    });
    edit("uudecode", [&] { h.m_view.OnUudecodeDocument(); });
    // Convert To another legacy encoding: one step, which Undo gives back
    // with the encoding it had (the UTF-8 sessions keep to their own).
    edit("convert", [&] {
        if (s.nEncoding != ENC_UTF8)
            h.m_view.ConvertDocument(pick(ENC_LATIN1, ENC_PROPRIETARY), "?", h.m_doc.m_lineEnds);
    });
    edit("find", [&] { CScreenOracle::FindStep(h, oracle.Rng(), CScreenOracle::FIND_NEW); });
    edit("find next", [&] { CScreenOracle::FindStep(h, oracle.Rng(), CScreenOracle::FIND_NEXT); });
    edit("replace", [&] { CScreenOracle::FindStep(h, oracle.Rng(), CScreenOracle::FIND_REPLACE); });
    edit("replace all", [&] { CScreenOracle::FindStep(h, oracle.Rng(), CScreenOracle::FIND_REPLACE_ALL); });
    oracle.AddWindowSteps();
    oracle.AddScrollSteps();
    ::testing::AssertionResult session = oracle.Run(h, s.nSteps);
    ASSERT_TRUE(session);

    // Undo to the start.
    CUndoHistory& history = h.m_doc.GetUndoHistory();
    std::vector<std::string> undone{SavedForm(h.Text())};
    int guard = 0;
    while (history.CanUndo() && ++guard < 10000) {
        h.m_view.OnEditUndo();
        h.Paint();
        ASSERT_TRUE(h.InvariantsHold()) << "undo " << guard;
        ASSERT_TRUE(h.ScreenMatchesFreshPaint()) << "undo " << guard;
        ASSERT_TRUE(h.CaretMatches()) << "undo " << guard;
        ASSERT_TRUE(CaretOnACharacter(h)) << "undo " << guard;
        undone.push_back(SavedForm(h.Text()));
    }
    EXPECT_EQ(undone.back(), forms.front()) << "seed " << s.seed;
    // Every text Undo passes through is one the session had, in the order
    // it had them (runs merge steps: a subsequence of them); with a pause
    // before every step, exactly the session's texts, backwards.
    size_t j = forms.size();
    for (size_t k = 0; k < undone.size(); ++k) {
        const size_t before = j;
        while (j > 0 && forms[j - 1] != undone[k])
            --j;
        ASSERT_GT(j, 0u) << "undo " << k << " gave a text the session never had (seed " << s.seed << ")";
        if (s.bPauses && k > 0 && undone[k] != undone[k - 1]) {
            ASSERT_EQ(j, before - 1) << "undo " << k << " passed over a text of the session (seed "
                                     << s.seed << ")";
        }
    }
    EXPECT_FALSE(h.m_doc.IsModified()) << "back at the loaded text";

    // Redo to the end, through the session's texts in their order.
    j = 0;
    while (history.CanRedo() && ++guard < 20000) {
        h.m_view.OnEditRedo();
        h.Paint();
        ASSERT_TRUE(h.InvariantsHold());
        ASSERT_TRUE(h.ScreenMatchesFreshPaint());
        const std::string form = SavedForm(h.Text());
        while (j < forms.size() && forms[j] != form)
            ++j;
        ASSERT_LT(j, forms.size()) << "redo gave a text the session never had (seed " << s.seed << ")";
        ASSERT_TRUE(CaretOnACharacter(h)) << "redo " << guard;
    }
    EXPECT_EQ(SavedForm(h.Text()), forms.back()) << "seed " << s.seed;
}

// VELLORA_UNDO_SEEDS=N runs N sessions of every kind in every encoding
// instead, for a longer search by hand.
std::vector<UndoSession> Sessions() {
    std::vector<UndoSession> v;
    auto add = [&v](int enc, unsigned k) {
        for (SHORT wrap : {SHORT(0), SHORT(1)})
            for (bool pauses : {true, false})
                v.push_back({unsigned(100 + enc * 10 + wrap * 3 + pauses + 1000 * k), enc, wrap, 150, pauses});
    };
    if (const char* env = std::getenv("VELLORA_UNDO_SEEDS")) {
        const unsigned n = unsigned(std::strtoul(env, nullptr, 10));
        for (int enc = 0; enc < ENC_COUNT; ++enc)
            for (unsigned k = 0; k < n; ++k)
                add(enc, k);
        return v;
    }
    for (int enc : {ENC_LATIN1, ENC_BIG5, ENC_SJIS, ENC_UTF8})
        for (unsigned k : {0u, 1u})
            add(enc, k);
    // The other double-byte encodings, once each way.
    for (int enc : {ENC_GB, ENC_KSC, ENC_PROPRIETARY})
        add(enc, 0);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Sessions, UndoOracle, ::testing::ValuesIn(Sessions()), [](const auto& info) {
    const UndoSession& s = info.param;
    return "seed" + std::to_string(s.seed) + "_enc" + std::to_string(s.nEncoding) + "_wrap" +
           std::to_string(s.bWrap) + (s.bPauses ? "_pauses" : "_runs");
});

// --- Single behaviours ------------------------------------------------------------------

// Backspace over the byte between a lone first half and a byte that can be
// its second half joins them into one pair, with the caret inside, as the
// keyboard rule leaves it; a byte typed there makes another pair. Undo and
// Redo never put the caret inside a pair: Undo of the typing, and Redo of
// the Backspace, give the joined text with the caret in front of the pair.
struct PairJoinCase {
    const char* name;
    int nEncoding;
    std::string text;  // "a", a lone first half, "!", a byte that pairs with it
    BYTE typed;
};

class UndoPairJoin : public ::testing::TestWithParam<PairJoinCase> {};

TEST_P(UndoPairJoin, UndoAndRedoLeaveTheCaretOutsideThePair) {
    const PairJoinCase& c = GetParam();
    Editor ed(c.text, 400, 160, c.nEncoding);
    ed.SetCaret(3);
    ed.Wnd().Char('\b');
    ASSERT_EQ(ed.Text(), c.text.substr(0, 2) + c.text.substr(3));
    ASSERT_EQ(ed.m_doc.m_dwCaret, 2u);  // inside the pair the Backspace made
    ed.Wnd().Char(c.typed);
    const std::string typed = c.text.substr(0, 2) + char(c.typed) + c.text.substr(3);
    ASSERT_EQ(ed.Text(), typed);
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), c.text.substr(0, 2) + c.text.substr(3));
    EXPECT_EQ(ed.m_doc.m_dwCaret, 1u);
    ed.ExpectConsistent();
    ed.m_view.OnEditRedo();
    EXPECT_EQ(ed.Text(), typed);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 3u);
    ed.ExpectConsistent();
    // Back to the start, then Redo of the Backspace, which left the caret
    // inside the pair.
    ed.m_view.OnEditUndo();
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), c.text);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 3u);
    ed.m_view.OnEditRedo();
    EXPECT_EQ(ed.Text(), c.text.substr(0, 2) + c.text.substr(3));
    EXPECT_EQ(ed.m_doc.m_dwCaret, 1u);
    ed.ExpectConsistent();
}

const PairJoinCase kPairJoinCases[] = {
    {"Big5", ENC_BIG5, "a\xA4!b", 'z'},
    {"ShiftJis", ENC_SJIS, "a\x88!b", 'z'},
    {"Proprietary", ENC_PROPRIETARY, "a\x81!\x90", 0x91},
};
INSTANTIATE_TEST_SUITE_P(Encodings, UndoPairJoin, ::testing::ValuesIn(kPairJoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Text put in place of a selected word, as keystrokes or as one input-method
// commit: one Undo gives the mail back with the word selected, never a lone
// first half; Redo gives the text again. Two commits are two steps.
struct OverSelection {
    const char* name;
    int nEncoding;
    std::string bytes;  // what is put in
    bool bCommit;       // one commit, else a message a byte
};

class UndoOverSelection : public ::testing::TestWithParam<OverSelection> {};

TEST_P(UndoOverSelection, OneUndoGivesTheWordBackAndTwoCommitsAreTwoSteps) {
    const OverSelection& c = GetParam();
    const std::string mail = "Dear friend, meet at noon.";
    Editor ed(mail, 400, 160, c.nEncoding);
    FakeClock clock;
    ed.m_doc.GetUndoHistory().SetClock([&clock] { return clock.now; });
    ed.Select(5, 11);  // "friend"
    ed.Paint();
    if (c.bCommit) {
        ed.Wnd().Commit(c.bytes);
    } else {
        // Quick keystrokes, but a pause inside each double-byte character:
        // it ends no step there.
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            ed.Wnd().Char(BYTE(c.bytes[i]));
            clock.Pass(c.nEncoding != ENC_LATIN1 && i % 2 == 0 ? 1500 : 100);
        }
    }
    const std::string typed = "Dear " + c.bytes + ", meet at noon.";
    ASSERT_EQ(ed.Text(), typed);
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), mail);
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(std::min(ed.m_view.m_dwAnchor, ed.m_doc.m_dwCaret), 5u);
    EXPECT_EQ(std::max(ed.m_view.m_dwAnchor, ed.m_doc.m_dwCaret), 11u);
    ed.ExpectConsistent();
    ed.m_view.OnEditRedo();
    EXPECT_EQ(ed.Text(), typed);
    ed.ExpectConsistent();

    // Two commits in quick succession at the end of the word: two steps.
    ed.SetCaret(DWORD(5 + c.bytes.size()));
    clock.Pass(1500);
    ed.Wnd().Commit(c.bytes);
    clock.Pass(100);
    ed.Wnd().Commit(c.bytes);
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), "Dear " + c.bytes + c.bytes + ", meet at noon.");
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), typed);
    ed.ExpectConsistent();
}

const OverSelection kOverSelection[] = {
    {"latinKeys", ENC_LATIN1, "pal", false},
    {"latinCommit", ENC_LATIN1, "pal", true},
    {"gbCommit", ENC_GB, "\xC4\xE3\xBA\xC3", true},  // ni hao
    {"gbKeys", ENC_GB, "\xC4\xE3\xBA\xC3", false},
    {"big5Commit", ENC_BIG5, "\xA7\x41\xA6\x6E", true},
    {"big5Keys", ENC_BIG5, "\xA7\x41\xA6\x6E", false},
    {"sjisCommit", ENC_SJIS, "\x93\xFA\x96\x7B", true},  // nihon
    {"sjisKeys", ENC_SJIS, "\x93\xFA\x96\x7B", false},
    {"kscCommit", ENC_KSC, "\xC7\xD1\xB1\xB9", true},  // hanguk
    {"kscKeys", ENC_KSC, "\xC7\xD1\xB1\xB9", false},
    {"proprietaryCommit", ENC_PROPRIETARY, "\xC4\xE3\x81\x80", true},
    {"proprietaryKeys", ENC_PROPRIETARY, "\xC4\xE3\x81\x80", false},
};
INSTANTIATE_TEST_SUITE_P(Inputs, UndoOverSelection, ::testing::ValuesIn(kOverSelection),
                         [](const auto& info) { return std::string(info.param.name); });


class UndoTest : public ::testing::Test {
protected:
    UndoTest() : ed("", 300, 160) {
        History().SetClock([this] { return clock.now; });
    }
    CUndoHistory& History() { return ed.m_doc.GetUndoHistory(); }
    void Type(const std::string& text) {
        for (char c : text)
            ed.Wnd().Char(BYTE(c));
    }
    FakeClock clock;
    Editor ed;
};

TEST_F(UndoTest, SelectAllAndOneKeyThenUndoGivesTheMailBackSelected) {
    ed.Load("Dear friend,\nthe figures are attached.\n");
    ed.Paint();
    ed.m_view.OnEditSelectAll();
    Type("x");
    EXPECT_EQ(ed.Text(), "x");
    EXPECT_TRUE(ed.m_doc.IsModified());
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), "Dear friend,\nthe figures are attached.\n");
    EXPECT_FALSE(ed.m_doc.IsModified()) << "back at the loaded state";
    EXPECT_TRUE(ed.m_view.m_bSelection) << "the selection comes back";
    EXPECT_EQ(ed.m_view.m_dwAnchor, 0u);
    EXPECT_EQ(ed.m_doc.m_dwCaret, ed.m_doc.m_dwLength);
    ed.ExpectConsistent();
    ed.m_view.OnEditRedo();
    EXPECT_EQ(ed.Text(), "x");
    EXPECT_TRUE(ed.m_doc.IsModified());
    ed.ExpectConsistent();
}

// Typing is one step per run: a pause, a caret move or a line break ends
// it; each Backspace run is a step of its own.
TEST_F(UndoTest, TypingRunsEndAtAPauseACaretMoveAndALineBreak) {
    Type("abc");
    clock.Pass(1500);
    Type("def");
    ed.Key(VK_LEFT);
    ed.Key(VK_RIGHT);
    Type("gh\rij");
    clock.Pass(200);
    ed.Wnd().Char('\b');
    ed.Wnd().Char('\b');
    EXPECT_EQ(ed.Text(), "abcdefgh\n");
    const std::vector<std::string> expected = {"abcdefgh\nij", "abcdefgh\n", "abcdef", "abc", ""};
    for (const std::string& text : expected) {
        ed.m_view.OnEditUndo();
        EXPECT_EQ(ed.Text(), text);
        ed.ExpectConsistent();
    }
    EXPECT_FALSE(History().CanUndo());
    EXPECT_FALSE(ed.m_doc.IsModified());
}

// The modified flag follows the saved state, in both directions.
TEST_F(UndoTest, TheModifiedFlagIsClearExactlyAtTheSavedState) {
    Type("one");
    clock.Pass(1500);
    History().MarkSaved();
    ed.m_doc.SetModifiedFlag(FALSE);
    Type("two");
    EXPECT_TRUE(ed.m_doc.IsModified());
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), "one");
    EXPECT_FALSE(ed.m_doc.IsModified());
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), "");
    EXPECT_TRUE(ed.m_doc.IsModified());
    ed.m_view.OnEditRedo();
    EXPECT_FALSE(ed.m_doc.IsModified());
    // A new edit after an undo ends what could be redone.
    ed.m_view.OnEditUndo();
    Type("z");
    EXPECT_FALSE(History().CanRedo());
    EXPECT_TRUE(ed.m_doc.IsModified());
}

// Soft breaks are layout: a re-wrap between an edit and its undo changes
// nothing of what undo gives back, and no re-wrap is a step of its own.
TEST_F(UndoTest, ReWrapsAreNotStepsAndDoNotDisturbUndo) {
    Editor wrapped("aaaa bbbb cccc dddd eeee ffff", 120, 160, ENC_LATIN1, true);
    CUndoHistory& history = wrapped.m_doc.GetUndoHistory();
    wrapped.SetCaret(wrapped.m_doc.m_dwLength);
    wrapped.Wnd().Char('!');
    const size_t steps = history.GetStepCount();
    wrapped.Wnd().Resize(70, 160);
    wrapped.Paint();
    wrapped.m_view.OnOptionsWrap();  // off
    wrapped.m_view.OnOptionsWrap();  // on again
    wrapped.Wnd().Resize(200, 160);
    wrapped.Paint();
    EXPECT_EQ(history.GetStepCount(), steps);
    wrapped.m_view.OnEditUndo();
    EXPECT_EQ(SavedForm(wrapped.Text()), "aaaa bbbb cccc dddd eeee ffff");
    wrapped.ExpectConsistent();
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoTest, InsertCrlfOnAWrappedTextIsOneStepUndoneExactly) {
    Editor wrapped("one two three four five six\nseven eight nine ten", 90, 160, ENC_LATIN1, true);
    const std::string before = SavedForm(wrapped.Text());
    ASSERT_NE(wrapped.Text().find('\r'), std::string::npos);
    const std::string shown = wrapped.Text();
    wrapped.m_view.OnInsertCrlf();
    ASSERT_EQ(wrapped.m_view.m_bWrap, 0);
    const std::string after = wrapped.Text();
    ASSERT_NE(SavedForm(after), before);
    CUndoHistory& history = wrapped.m_doc.GetUndoHistory();
    EXPECT_EQ(history.GetStepCount(), 1u);
    // Undo turns Wrap Text back on: the text is laid out as before it.
    wrapped.m_view.OnEditUndo();
    EXPECT_EQ(SavedForm(wrapped.Text()), before);
    EXPECT_EQ(wrapped.m_view.m_bWrap, 1);
    EXPECT_EQ(wrapped.Text(), shown);
    wrapped.ExpectConsistent();
    wrapped.m_view.OnEditRedo();
    EXPECT_EQ(wrapped.Text(), after);
    EXPECT_EQ(wrapped.m_view.m_bWrap, 0);
    wrapped.ExpectConsistent();
}

// Delete CR/LF turns Wrap Text on; its Undo turns it off again, unless the
// user changed the mode since.
TEST_F(UndoTest, DeleteCrlfUndoneTurnsWrapTextBackOff) {
    Editor ed2("one two three\nfour five six seven eight", 90, 160, ENC_LATIN1, false);
    const std::string before = ed2.Text();
    ed2.m_view.OnDeleteCrlf();
    ASSERT_EQ(ed2.m_view.m_bWrap, 1);
    ed2.m_view.OnEditUndo();
    EXPECT_EQ(ed2.Text(), before);
    EXPECT_EQ(ed2.m_view.m_bWrap, 0);
    ed2.ExpectConsistent();
    ed2.m_view.OnEditRedo();
    EXPECT_EQ(ed2.m_view.m_bWrap, 1);
    ed2.m_view.OnOptionsWrap();  // off by hand
    ed2.m_view.OnOptionsWrap();  // and on again: the step's mode
    ed2.m_view.OnOptionsWrap();  // off: not the mode the step left
    ed2.m_view.OnEditUndo();
    EXPECT_EQ(SavedForm(ed2.Text()), SavedForm(before));
    EXPECT_EQ(ed2.m_view.m_bWrap, 0);
    ed2.ExpectConsistent();
}

// The history keeps at most its limit: the oldest steps go first; a step
// larger than the limit is not kept, and nothing before it either.
TEST_F(UndoTest, TheBoundDropsTheOldestStepsAndAStepTooLargeForIt) {
    History().SetLimit(4096);
    for (int i = 0; i < 40; ++i) {
        clock.Pass(1500);
        Type(std::string(99, char('a' + i % 26)) + "\r");
    }
    EXPECT_LE(History().GetSize(), 4096u);
    EXPECT_GT(History().GetStepCount(), 10u);
    EXPECT_LT(History().GetStepCount(), 40u);
    int undos = 0;
    while (History().CanUndo()) {
        ed.m_view.OnEditUndo();
        ++undos;
    }
    // What is left is the text of the steps that were dropped, whole.
    EXPECT_EQ(ed.Text().size(), size_t(40 - undos) * 100);
    EXPECT_TRUE(ed.m_doc.IsModified()) << "the saved state was dropped with them";

    // Without a folder for it, a paste larger than the bound is asked about
    // first: No leaves the text and the history; Yes makes it, and nothing
    // can be undone after it.
    const std::string before = ed.Text();
    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, std::string(5000, 'p') + '\0');
    ed.m_platform.m_app.QueueAnswer(IDNO);
    ed.m_view.OnEditPaste();
    ASSERT_EQ(ed.m_platform.m_app.m_messageBoxes.size(), 1u);
    EXPECT_EQ(ed.m_platform.m_app.m_messageBoxes[0].type & 0xF, UINT(MB_YESNO));
    EXPECT_EQ(ed.Text(), before);
    EXPECT_TRUE(History().CanRedo());
    ed.m_platform.m_app.QueueAnswer(IDYES);
    ed.m_view.OnEditPaste();
    EXPECT_EQ(SavedForm(ed.Text()).size(), SavedForm(before).size() + 5000);
    EXPECT_FALSE(History().CanUndo()) << "a paste larger than the bound is not kept";
    EXPECT_EQ(History().GetSize(), 0u);
}

// UUENCODE's text, too large for the bound and with no folder for it, is
// asked about first; No leaves the mail.
TEST_F(UndoTest, UuencodeBeyondWhatUndoKeepsAsksFirst) {
    ed.Load("some mail text\n");
    History().SetLimit(16);
    ed.m_platform.m_dialogs.QueueAttempt({{IDC_FILENAME, "part.bin"}});
    ed.m_platform.m_app.QueueAnswer(IDNO);
    ed.m_view.OnUuencodeDocument();
    EXPECT_EQ(ed.m_platform.m_app.m_messageBoxes.size(), 1u);
    EXPECT_EQ(SavedForm(ed.Text()), "some mail text\n");
    EXPECT_FALSE(ed.m_doc.IsModified());
}

// The passes whose step is a list of changes (Replace All, Insert and
// Delete CR/LF) ask first too when that list would not fit in the bound,
// since a folder keeps only a step's bytes; No changes nothing, Yes makes
// the change without a history. Within the bound nothing is asked.
TEST_F(UndoTest, APassWhoseChangesOutgrowTheBoundAsksFirst) {
    const struct {
        const char* name;
        std::function<void(Editor&)> run;
    } passes[] = {
        {"replace all",
         [](Editor& e) {
             e.m_view.m_strFindWhat = "a";
             e.m_view.m_strReplaceWith = "A";
             e.m_view.ReplaceAllMatches();
         }},
        {"insert crlf", [](Editor& e) { e.m_view.OnInsertCrlf(); }},
        {"delete crlf", [](Editor& e) { e.m_view.OnDeleteCrlf(); }},
    };
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.name);
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "a a a a a a a a\n";  // wider than the window: wrapped
        {
            // Within the bound: done and kept, nothing asked.
            Editor roomy("", 60, 160, ENC_LATIN1, true);
            roomy.Load(text);
            roomy.m_doc.GetUndoHistory().SetSpillFolder("");
            pass.run(roomy);
            EXPECT_TRUE(roomy.m_platform.m_app.m_messageBoxes.empty());
            EXPECT_TRUE(roomy.m_doc.GetUndoHistory().CanUndo());
        }
        for (UINT answer : {IDNO, IDYES}) {
            Editor e("", 60, 160, ENC_LATIN1, true);
            e.Load(text);
            CUndoHistory& history = e.m_doc.GetUndoHistory();
            history.SetSpillFolder("");
            history.SetLimit(256);
            const std::string before = e.Text();
            e.m_platform.m_app.QueueAnswer(answer);
            pass.run(e);
            ASSERT_EQ(e.m_platform.m_app.m_messageBoxes.size(), 1u);
            if (answer == IDNO) {
                EXPECT_EQ(e.Text(), before);
                EXPECT_FALSE(e.m_doc.IsModified());
            } else {
                EXPECT_NE(e.Text(), before) << "the pass ran";
                EXPECT_FALSE(history.CanUndo());
            }
        }
    }
}

// --- Steps larger than the bound, kept in a file of the state folder ---------------------

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        char name[] = "/tmp/vellora-undo-XXXXXX";
        path = ::mkdtemp(name) ? name : "";
    }
    ~ScratchFolder() {
        for (const std::string& n : FilesIn(path))
            ::unlink((path + "/" + n).c_str());
        ::rmdir(path.c_str());
    }
};

TEST_F(UndoTest, AStepLargerThanTheBoundIsKeptInAFileOfTheStateFolder) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    History().SetLimit(4096);
    History().SetSpillFolder(folder.path);
    Type("abc");
    clock.Pass(1500);
    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, std::string(5000, 'p') + '\0');
    ed.m_view.OnEditPaste();
    EXPECT_TRUE(ed.m_platform.m_app.m_messageBoxes.empty()) << "nothing to ask: the step is kept";
    EXPECT_LE(History().GetSize(), 4096u);
    // The step's file has no name where the file system allows it (nothing
    // stays if the editor dies); else it is one file of the user's alone.
    const std::vector<std::string> files = FilesIn(folder.path);
    ASSERT_LE(files.size(), 1u);
    for (const std::string& name : files) {
        struct stat st {};
        ASSERT_EQ(::lstat((folder.path + "/" + name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }

    ed.m_view.OnEditUndo();
    EXPECT_EQ(SavedForm(ed.Text()), "abc");
    ed.m_view.OnEditRedo();
    EXPECT_EQ(SavedForm(ed.Text()), "abc" + std::string(5000, 'p'));
    ed.ExpectConsistent();
    ed.m_view.OnEditUndo();
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), "");
    // The file goes with the history.
    History().Clear();
    EXPECT_TRUE(FilesIn(folder.path).empty());
}

// A folder others could write to (or reach through a link) is not used:
// the user is asked before the edit, as without a folder.
struct RefusedFolder {
    const char* name;
    mode_t mode;
    bool bLink;
};

class UndoRefusedFolder : public UndoTest, public ::testing::WithParamInterface<RefusedFolder> {};

TEST_P(UndoRefusedFolder, IsNotUsedAndTheUserIsAsked) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    ASSERT_EQ(::chmod(folder.path.c_str(), GetParam().mode), 0);
    std::string used = folder.path;
    if (GetParam().bLink) {
        used = folder.path + "-link";
        ASSERT_EQ(::symlink(folder.path.c_str(), used.c_str()), 0);
    }
    History().SetLimit(4096);
    History().SetSpillFolder(used);
    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, std::string(5000, 'p') + '\0');
    ed.m_platform.m_app.QueueAnswer(IDYES);
    ed.m_view.OnEditPaste();
    EXPECT_EQ(ed.m_platform.m_app.m_messageBoxes.size(), 1u);
    EXPECT_EQ(SavedForm(ed.Text()), std::string(5000, 'p'));
    EXPECT_FALSE(History().CanUndo());
    EXPECT_TRUE(FilesIn(folder.path).empty());
    if (GetParam().bLink)
        ::unlink(used.c_str());
    ::chmod(folder.path.c_str(), 0700);
}

const RefusedFolder kRefusedFolders[] = {
    {"groupWritable", 0770, false},
    {"othersWritable", 0707, false},
    {"throughALink", 0700, true},
};
INSTANTIATE_TEST_SUITE_P(Folders, UndoRefusedFolder, ::testing::ValuesIn(kRefusedFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// Exactly at the limit nothing goes: a history whose size is its limit
// keeps every step, and a step that costs exactly the limit is kept (the
// steps before it make room). One byte less and the oldest goes.
TEST_F(UndoTest, AHistoryExactlyAtItsLimitKeepsItsSteps) {
    auto paste = [&](char c) {
        clock.Pass(1500);
        ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, std::string(100, c) + '\0');
        ed.m_view.OnEditPaste();
    };
    paste('p');
    ASSERT_EQ(History().GetStepCount(), 1u);
    const std::size_t nStep = History().GetSize();  // what a paste of 100 bytes costs
    paste('q');
    ASSERT_EQ(History().GetSize(), 2 * nStep) << "two pastes of the same size cost the same";

    History().SetLimit(2 * nStep);
    EXPECT_EQ(History().GetStepCount(), 2u);
    History().SetLimit(nStep);
    ASSERT_EQ(History().GetStepCount(), 1u) << "the older paste goes, the newer one is the limit";
    paste('r');
    ASSERT_EQ(History().GetStepCount(), 1u) << "a step of exactly the limit is kept";
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), std::string(100, 'p') + std::string(100, 'q'));
    EXPECT_FALSE(History().CanUndo());
    ed.m_view.OnEditRedo();
    EXPECT_EQ(ed.Text(), std::string(100, 'p') + std::string(100, 'q') + std::string(100, 'r'));
    ed.ExpectConsistent();

    History().SetLimit(nStep - 1);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(History().GetSize(), 0u);
}

// A selection that leaves the caret where it was (Select All with the caret
// at the end; Find Next wrapping round to the match that ends at the caret)
// still ends a Backspace run: the Backspace that removes the selection is a
// step of its own, and its undo gives the selection back.
struct SelectionRow {
    const char* name;
    std::function<void(Editor&)> select;
    std::string left;      // the text once the selection is removed
    DWORD dwSelStart;      // where the selection began
};

class UndoRunAndSelection : public ::testing::TestWithParam<SelectionRow> {};

TEST_P(UndoRunAndSelection, ABackspaceRunEndsAtASelectionThatLeavesTheCaret) {
    const SelectionRow& row = GetParam();
    Editor ed("", 300, 160);
    FakeClock clock;
    ed.m_doc.GetUndoHistory().SetClock([&clock] { return clock.now; });
    for (char c : std::string("abcdef"))
        ed.Wnd().Char(BYTE(c));
    clock.Pass(1500);
    ed.Wnd().Char('\b', 2);
    ASSERT_EQ(ed.Text(), "abcd");
    row.select(ed);
    ASSERT_EQ(ed.m_doc.m_dwCaret, 4u) << "the caret stayed";
    ASSERT_TRUE(ed.m_view.m_bSelection);
    ASSERT_EQ(ed.m_view.m_dwAnchor, row.dwSelStart);
    ed.Wnd().Char('\b');
    ASSERT_EQ(ed.Text(), row.left);

    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), "abcd") << "the selection's removal undone alone";
    EXPECT_TRUE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_view.m_dwAnchor, row.dwSelStart);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 4u);
    ed.ExpectConsistent();
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), "abcdef") << "then the run of Backspace";
    ed.m_view.OnEditUndo();
    EXPECT_EQ(ed.Text(), "");
    ed.ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UndoRunAndSelection,
    ::testing::Values(
        SelectionRow{"selectAllWithTheCaretAtTheEnd", [](Editor& ed) { ed.m_view.OnCmdMsg(ID_SELECTALL, nullptr); },
                     "", 0},
        SelectionRow{"findNextWrapsRoundToTheMatchEndingAtTheCaret",
                     [](Editor& ed) {
                         ed.m_view.m_strFindWhat = "cd";
                         ed.m_view.m_bFindWrapAround = TRUE;
                         ed.m_view.OnCmdMsg(ID_EDIT_REPEAT, nullptr);
                     },
                     "ab", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, FileNewAndOpenBeginANewHistory) {
    Type("abc");
    ASSERT_TRUE(History().CanUndo());
    ed.m_doc.OnNewDocument();
    EXPECT_FALSE(History().CanUndo());
    Type("def");
    ed.Load("loaded");  // as a load does
    ed.m_doc.GetUndoHistory().Clear();
    EXPECT_FALSE(History().CanUndo());
}

TEST_F(UndoTest, UndoAndRedoAreEnabledOnlyWithSomethingToDo) {
    auto enabled = [&](UINT nID) {
        CCmdUI ui(nID);
        if (nID == ID_EDIT_UNDO)
            ed.m_view.OnUpdateEditUndo(&ui);
        else
            ed.m_view.OnUpdateEditRedo(&ui);
        return ui.m_bEnabled != FALSE;
    };
    EXPECT_FALSE(enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(enabled(ID_EDIT_REDO));
    Type("a");
    EXPECT_TRUE(enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(enabled(ID_EDIT_REDO));
    ed.m_view.OnEditUndo();
    EXPECT_FALSE(enabled(ID_EDIT_UNDO));
    EXPECT_TRUE(enabled(ID_EDIT_REDO));
}

}  // namespace
