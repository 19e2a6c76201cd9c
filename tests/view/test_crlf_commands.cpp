// Insert CR/LF and Delete CR/LF as the Tools menu runs them on the view:
// the text, counters, caret and anchor, the wrap mode and its check mark,
// and the screen, which must equal a fresh paint afterwards.
#include <gtest/gtest.h>

#include <iconv.h>
#include <unistd.h>

#include <cstdio>

#include <random>
#include <string>

#include "framework/base/cmd_target.h"
#include "framework/base/memory.h"
#include "res/resource.h"
#include "support/peer_process.h"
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

// A mail in each double-byte encoding, opened under Western and wrapped
// there (one-byte cells, so many soft breaks fall between the two bytes of a
// character), then switched to its encoding, hardened with Insert CR/LF and
// saved: iconv must read every saved line in that encoding. Neither the
// re-wrap nor the hard breaks may cut a character.
std::string FromUtf8(const char* code, const std::string& utf8) {
    iconv_t cd = iconv_open(code, "UTF-8");
    EXPECT_NE(cd, iconv_t(-1)) << code;
    std::string out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t nIn = utf8.size(), nOut = out.size();
    char* o = out.data();
    EXPECT_NE(iconv(cd, &in, &nIn, &o, &nOut), size_t(-1)) << code;
    iconv_close(cd);
    out.resize(out.size() - nOut);
    return out;
}

bool DecodesIn(const char* code, const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", code);
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t nIn = bytes.size(), nOut = out.size();
    char* o = out.data();
    bool ok = iconv(cd, &in, &nIn, &o, &nOut) != size_t(-1) && nIn == 0;
    iconv_close(cd);
    return ok;
}

TEST(CrlfCommands, AfterAnEncodingSwitchInsertCrLfAndSaveKeepEveryCharacterWhole) {
    struct Mail {
        UINT nCommand;
        const char* code;
        const char* utf8;
    };
    const Mail mails[] = {
        {ID_ENC_BIG5, "BIG5-HKSCS", "我們明天下午三點在圖書館門口見面，請帶上你的筆記本和上週的報告。"},
        {ID_ENC_GB, "GBK", "我们明天下午三点在图书馆门口见面，请带上你的笔记本和上周的报告。"},
        {ID_ENC_SJIS, "CP932", "明日の午後三時に図書館の入り口で会いましょう。ノートと先週の報告書を持ってきてください。"},
        {ID_ENC_KSC, "CP949", "내일 오후 세 시에 도서관 입구에서 만나요. 공책과 지난주 보고서를 가져오세요."},
    };
    for (const Mail& m : mails) {
        std::string line = FromUtf8(m.code, m.utf8);
        std::string text = "x" + line + "\n" + line + line + "\nok " + line + "\n";
        CViewHarness h(Window(97, 1));
        h.Load(text);
        ASSERT_TRUE(h.m_doc.OnCmdMsg(m.nCommand, nullptr));
        Command(h, ID_TOOLS_INSERT_CRLF);
        std::string path = ::testing::TempDir() + "vellora-crlf-" + std::to_string(::getpid()) + m.code;
        ASSERT_TRUE(h.m_doc.OnSaveDocument(path));
        std::string saved = ReadFileBytes(path);
        std::remove(path.c_str());
        size_t nLines = 0;
        for (size_t from = 0; from < saved.size();) {
            size_t end = saved.find("\r\n", from);
            ASSERT_NE(end, std::string::npos);
            std::string one = saved.substr(from, end - from);
            EXPECT_TRUE(DecodesIn(m.code, one)) << m.code << " line " << nLines;
            ++nLines;
            from = end + 2;
        }
        EXPECT_GT(nLines, 6u) << m.code << ": the window is narrow enough to break every mail line";
        std::string joined = saved;
        std::erase(joined, '\r');
        std::erase(joined, '\n');
        std::string plain = text;
        std::erase(plain, '\n');
        EXPECT_EQ(joined, plain) << m.code;
    }
}
}  // namespace
