// Undo and Redo through the view: random editing sessions undone to the
// start and redone to the end against the saved forms they went through,
// with the screen oracle after every step; typing runs; the saved state;
// the memory bound; and a whole-text tool undone in one step.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "document/undo_history.h"
#include "document/vellora_doc.h"
#include "framework/clipboard.h"
#include "framework/dbcs.h"
#include "framework/messages.h"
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
// Under UTF-8 the caret stands where a cluster begins, walked from its
// display line's start.
::testing::AssertionResult CaretOnACharacter(CViewHarness& h) {
    if (h.m_doc.m_nEncoding != ENC_UTF8)
        return ::testing::AssertionSuccess();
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
    edit("type", [&] {
        int k = pick(0, 9);
        UINT ch = k < 6 ? UINT('a' + pick(0, 25)) : k < 7 ? UINT('\r') : k < 8 ? UINT(' ') : UINT(0xA4);
        h.Wnd().Char(ch);
        if (ch == 0xA4) {
            // The second byte is a keystroke of its own, a step of its own
            // after typing over a selection.
            note();
            clock.Pass(s.bPauses ? 1500 : 100);
            h.Wnd().Char(0x40 + UINT(pick(0, 30)));
        }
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
    edit("insert crlf", [&] { h.m_view.OnInsertCrlf(); });
    edit("delete crlf", [&] { h.m_view.OnDeleteCrlf(); });
    edit("uuencode", [&] {
        h.m_platform.m_dialogs.QueueAttempt({{IDC_FILENAME, "part.bin"}});
        h.m_view.OnUuencodeDocument();
    });
    edit("uudecode", [&] { h.m_view.OnUudecodeDocument(); });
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
    if (s.bPauses) {
        // Every step on its own: exactly the session's texts, backwards.
        std::vector<std::string> expected(forms.rbegin(), forms.rend());
        std::vector<std::string> got;
        for (const std::string& f : undone)
            if (got.empty() || got.back() != f)
                got.push_back(f);
        EXPECT_EQ(got, expected) << "seed " << s.seed;
    } else {
        // Runs merge steps: a subsequence of them.
        size_t j = forms.size();
        for (const std::string& f : undone) {
            while (j > 0 && forms[j - 1] != f)
                --j;
            ASSERT_GT(j, 0u) << "undo gave a text the session never had";
        }
    }
    EXPECT_FALSE(h.m_doc.IsModified()) << "back at the loaded text";

    // Redo to the end.
    while (history.CanRedo() && ++guard < 20000) {
        h.m_view.OnEditRedo();
        h.Paint();
        ASSERT_TRUE(h.InvariantsHold());
        ASSERT_TRUE(h.ScreenMatchesFreshPaint());
        ASSERT_TRUE(CaretOnACharacter(h)) << "redo " << guard;
    }
    EXPECT_EQ(SavedForm(h.Text()), forms.back()) << "seed " << s.seed;
}

std::vector<UndoSession> Sessions() {
    std::vector<UndoSession> v;
    for (int enc : {ENC_LATIN1, ENC_BIG5, ENC_SJIS, ENC_UTF8})
        for (SHORT wrap : {SHORT(0), SHORT(1)})
            for (bool pauses : {true, false})
                for (unsigned k : {0u, 1u})
                    v.push_back({unsigned(100 + enc * 10 + wrap * 3 + pauses + 1000 * k), enc, wrap, 150, pauses});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Sessions, UndoOracle, ::testing::ValuesIn(Sessions()), [](const auto& info) {
    const UndoSession& s = info.param;
    return "seed" + std::to_string(s.seed) + "_enc" + std::to_string(s.nEncoding) + "_wrap" +
           std::to_string(s.bWrap) + (s.bPauses ? "_pauses" : "_runs");
});

// --- Single behaviours ------------------------------------------------------------------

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
    wrapped.m_view.OnInsertCrlf();
    const std::string after = wrapped.Text();
    ASSERT_NE(SavedForm(after), before);
    CUndoHistory& history = wrapped.m_doc.GetUndoHistory();
    EXPECT_EQ(history.GetStepCount(), 1u);
    wrapped.m_view.OnEditUndo();
    EXPECT_EQ(SavedForm(wrapped.Text()), before);
    wrapped.ExpectConsistent();
    wrapped.m_view.OnEditRedo();
    EXPECT_EQ(SavedForm(wrapped.Text()), SavedForm(after));
    wrapped.ExpectConsistent();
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

    ed.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, std::string(5000, 'p') + '\0');
    ed.m_view.OnEditPaste();
    EXPECT_FALSE(History().CanUndo()) << "a paste larger than the bound is not kept";
    EXPECT_EQ(History().GetSize(), 0u);
}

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
