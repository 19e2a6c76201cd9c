// Insert CR/LF and Delete CR/LF as the Tools menu runs them on the view:
// the text, counters, caret and anchor, the wrap mode and its check mark,
// and the screen, which must equal a fresh paint afterwards.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/cmd_target.h"
#include "framework/memory.h"
#include "res/resource.h"
#include "view/view_fixture.h"

namespace {
// The fake font: letters 10 pixels, the space 5.
ViewOptions Window(int cx, SHORT wrap) {
    ViewOptions o;
    o.cx = cx;
    o.wrap = wrap;
    return o;
}

void Command(CViewHarness& h, UINT nID) { ASSERT_TRUE(h.m_view.OnCmdMsg(nID, nullptr)) << nID; }

int WrapCheck(CViewHarness& h) {
    CCmdUI ui(ID_OPTIONS_WRAP);
    h.m_view.OnCmdMsg(ID_OPTIONS_WRAP, &ui);
    return ui.m_nCheck;
}

TEST(CrlfCommands, InsertFixesTheShownLinesAndDeleteJoinsThemAgain) {
    CViewHarness h(Window(100, 1));
    h.Load("aaaa bbbb cccc\nnext");
    // The wrap at 100 pixels breaks after the second space.
    ASSERT_EQ(h.Text(), "aaaa bbbb \rcccc\nnext");
    h.MoveCaretTo(11);           // the start of "cccc"
    h.m_view.m_dwAnchor = 16;    // on "next", no selection active
    ASSERT_FALSE(h.m_doc.IsModified());

    Command(h, ID_TOOLS_INSERT_CRLF);
    EXPECT_EQ(h.Text(), "aaaa bbbb \ncccc\n\nnext");
    EXPECT_EQ(h.m_doc.m_dwCaret, 11u);
    EXPECT_EQ(h.m_doc.m_dwCaretLine, 1u);
    EXPECT_EQ(h.m_view.m_dwAnchor, 17u);
    EXPECT_FALSE(h.m_view.m_bSelection);
    EXPECT_EQ(h.m_view.m_bWrap, 0);
    EXPECT_EQ(WrapCheck(h), 0);
    EXPECT_TRUE(h.m_doc.IsModified());
    EXPECT_TRUE(h.InvariantsHold());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());

    h.m_doc.SetModifiedFlag(FALSE);
    Command(h, ID_TOOLS_DELETE_CRLF);
    // The first LF of each run goes; the re-wrap puts the soft break back.
    EXPECT_EQ(h.Text(), "aaaa bbbb \rcccc\nnext");
    EXPECT_EQ(h.m_doc.m_dwCaret, 11u);
    EXPECT_EQ(h.m_view.m_dwAnchor, 16u);
    EXPECT_EQ(h.m_view.m_bWrap, 1);
    EXPECT_EQ(WrapCheck(h), 1);
    EXPECT_TRUE(h.m_doc.IsModified());
    EXPECT_TRUE(h.InvariantsHold());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());
}

TEST(CrlfCommands, AnEmptyDocumentOnlyChangesModeAndModifiedFlag) {
    CViewHarness h(Window(100, 1));
    Command(h, ID_TOOLS_INSERT_CRLF);
    EXPECT_EQ(h.m_doc.m_hText, nullptr);
    EXPECT_EQ(h.m_doc.m_dwLineCount, 1u);
    EXPECT_EQ(h.m_view.m_bWrap, 0);
    EXPECT_TRUE(h.m_doc.IsModified());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());

    h.m_doc.SetModifiedFlag(FALSE);
    Command(h, ID_TOOLS_DELETE_CRLF);
    EXPECT_EQ(h.m_doc.m_hText, nullptr);
    EXPECT_EQ(h.m_view.m_bWrap, 1);
    EXPECT_TRUE(h.m_doc.IsModified());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

TEST(CrlfCommands, DeleteRewrapsALineWiderThanTheWindow) {
    CViewHarness h(Window(100, 0));
    const std::string line = "abcdefghijklmnopqrstuvwxyz";
    h.Load(line);
    Command(h, ID_TOOLS_INSERT_CRLF);
    EXPECT_EQ(h.Text(), line) << "no break: nothing to insert";
    Command(h, ID_TOOLS_DELETE_CRLF);
    EXPECT_EQ(h.Text(), "abcdefghij\rklmnopqrst\ruvwxyz");
    EXPECT_EQ(h.m_doc.m_dwLineCount, 3u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

TEST(CrlfCommands, AnActiveSelectionMovesWithTheTextAndIsRepaintedThere) {
    CViewHarness h(Window(200, 0));
    h.Load("first\nsecond\nthird\n\nfourth");
    h.Paint();
    h.Select(8, 21);  // from "cond" to "ourth"
    ASSERT_TRUE(h.ScreenMatchesFreshPaint());

    Command(h, ID_TOOLS_INSERT_CRLF);
    EXPECT_EQ(h.Text(), "first\n\nsecond\n\nthird\n\n\nfourth");
    EXPECT_TRUE(h.m_view.m_bSelection);
    EXPECT_EQ(h.m_view.m_dwAnchor, 9u);
    EXPECT_EQ(h.m_doc.m_dwCaret, 24u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());

    Command(h, ID_TOOLS_DELETE_CRLF);
    EXPECT_EQ(h.Text(), "first\nsecond\nthird\n\nfourth");
    EXPECT_TRUE(h.m_view.m_bSelection);
    EXPECT_EQ(h.m_view.m_dwAnchor, 8u);
    EXPECT_EQ(h.m_doc.m_dwCaret, 21u);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

TEST(CrlfCommands, RefusedGrowthEndsTheWalkAndStillRefreshes) {
    CViewHarness h(Window(200, 1));
    // A full block: the first LF to double needs more room.
    h.SetRawText("ab\rcd\ref\ngh\rij", 14);
    MemTest::Reset();
    MemTest::FailNth(1);
    Command(h, ID_TOOLS_INSERT_CRLF);
    MemTest::Reset();
    EXPECT_EQ(h.Text(), "ab\ncd\nef\ngh\rij") << "soft breaks before the refusal converted, none after it, no LF added";
    EXPECT_EQ(h.m_doc.m_dwCaret, 14u);
    EXPECT_EQ(h.m_view.m_bWrap, 0);
    EXPECT_TRUE(h.m_doc.IsModified());
    EXPECT_TRUE(h.InvariantsHold());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

// Random texts, widths, wrap modes, carets and selections: after each
// command the counters hold, the screen equals a fresh paint and Delete
// undoes Insert on the hard breaks.
TEST(CrlfCommands, RandomTextsKeepTheScreenAndTheCounters) {
    std::mt19937 rng(3201);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int cx = std::uniform_int_distribution<int>(30, 260)(rng);
        const SHORT wrap = SHORT(round % 2);
        CViewHarness h(Window(cx, wrap));
        const std::string text = RandomText(rng, ENC_LATIN1, std::uniform_int_distribution<size_t>(0, 300)(rng));
        h.Load(text);
        const DWORD n = h.m_doc.m_dwLength;
        const DWORD a = std::uniform_int_distribution<DWORD>(0, n)(rng);
        const DWORD c = std::uniform_int_distribution<DWORD>(0, n)(rng);
        if (round % 3 == 0)
            h.Select(a, c);
        else
            h.MoveCaretTo(c);
        ASSERT_TRUE(h.ScreenMatchesFreshPaint());

        Command(h, ID_TOOLS_INSERT_CRLF);
        ASSERT_TRUE(h.InvariantsHold());
        ASSERT_TRUE(h.ScreenMatchesFreshPaint());
        ASSERT_EQ(h.Text().find('\r'), std::string::npos);

        Command(h, ID_TOOLS_DELETE_CRLF);
        ASSERT_TRUE(h.InvariantsHold());
        ASSERT_TRUE(h.ScreenMatchesFreshPaint());
        ASSERT_TRUE(h.CaretMatches());
        std::string hard = h.Text();
        std::erase(hard, '\r');
        std::string expected = text;
        std::erase(expected, '\r');
        ASSERT_EQ(hard, expected);
    }
}
}  // namespace
