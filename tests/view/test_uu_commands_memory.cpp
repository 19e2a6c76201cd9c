// UUDECODE Document replaces the text by the decoded bytes only once the
// memory for the new text is had: without it the encoded text, which may be
// unsaved, stays as it was. With it, the document ends exactly as a load of
// the decoded bytes leaves it.
#include <gtest/gtest.h>

#include <string>

#include "framework/base/memory.h"
#include "res/resource.h"
#include "support/uu_test_util.h"
#include "view/view_fixture.h"

namespace {

void Command(CViewHarness& h, UINT nID) { ASSERT_TRUE(h.m_view.OnCmdMsg(nID, nullptr)) << nID; }

ViewOptions Options(SHORT wrap) {
    ViewOptions o;
    o.cx = 160;
    o.cy = 96;
    o.wrap = wrap;
    return o;
}

const std::string kMail = "Subject: the report\n\n" +
                          Encode("line one of the report\r\nline two \x81\x40\r\n", "report.txt") +
                          "-- \nsignature\n";

struct NoRoomCase {
    bool modified;
    SHORT wrap;
};

class DecodeWithoutMemory : public ::testing::TestWithParam<NoRoomCase> {};

// The decoded block (1) and the new text (2) made to fail in turn.
TEST_P(DecodeWithoutMemory, KeepsTheText) {
    const NoRoomCase& c = GetParam();
    for (long k : {1L, 2L}) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " fails");
        CViewHarness h(Options(c.wrap));
        h.m_doc.OnNewDocument();
        h.Load(kMail);
        h.m_doc.SetTitle("mail.txt");
        if (c.modified) {
            h.MoveCaretTo(h.m_doc.m_dwLength);
            h.Wnd().Char('!');  // unsaved work
        }
        h.MoveCaretTo(12);
        h.Paint();
        const std::string text = h.Text();
        const HGLOBAL hText = h.m_doc.m_hText;
        const DWORD capacity = h.m_doc.m_dwCapacity;
        const long live = MemTest::LiveBlocks();

        MemTest::Reset();
        MemTest::FailNth(k);
        Command(h, ID_UUDECODE_DOC);
        const long attempts = MemTest::Attempts();
        MemTest::Reset();

        EXPECT_EQ(attempts, k) << "the command stops at the failed allocation";
        EXPECT_EQ(h.Text(), text);
        EXPECT_EQ(h.m_doc.m_hText, hText);
        EXPECT_EQ(h.m_doc.m_dwCapacity, capacity);
        EXPECT_EQ(h.m_doc.m_dwCaret, 12u);
        EXPECT_EQ(bool(h.m_doc.IsModified()), c.modified);
        EXPECT_EQ(h.m_doc.GetTitle(), "mail.txt");
        EXPECT_EQ(MemTest::LiveBlocks(), live) << "no block left behind";
        EXPECT_TRUE(h.m_platform.m_app.m_messageBoxes.empty());
        EXPECT_TRUE(h.InvariantsHold());
        EXPECT_TRUE(h.ScreenMatchesFreshPaint());
        EXPECT_TRUE(h.CaretMatches());
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, DecodeWithoutMemory,
                         ::testing::Values(NoRoomCase{false, 0}, NoRoomCase{true, 0}, NoRoomCase{false, 1},
                                           NoRoomCase{true, 1}),
                         [](const auto& info) {
                             return std::string(info.param.modified ? "Modified" : "Saved") +
                                    (info.param.wrap ? "Wrapped" : "Unwrapped");
                         });

// The state a view and its document are left in.
struct Outcome {
    std::string text;
    bool block;
    DWORD capacity, length, caret, caretLine, lineCount;
    BOOL modified;
    CPixelImage image;
};

Outcome OutcomeOf(CViewHarness& h) {
    h.Paint();
    EXPECT_TRUE(h.InvariantsHold());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    return Outcome{h.Text(),          h.m_doc.m_hText != nullptr, h.m_doc.m_dwCapacity,
                   h.m_doc.m_dwLength, h.m_doc.m_dwCaret,         h.m_doc.m_dwCaretLine,
                   h.m_doc.m_dwLineCount, h.m_doc.IsModified(),   h.Wnd().GetImage()};
}

struct LoadCase {
    const char* name;
    std::string decoded;  // the bytes that were encoded
    SHORT wrap;
};

class DecodeLikeALoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(DecodeLikeALoad, SameDocumentAndScreen) {
    const LoadCase& c = GetParam();
    const std::string text = "header\n\n" + Encode(c.decoded, "out.txt");
    Outcome decoded, loaded;
    {
        CViewHarness h(Options(c.wrap));
        h.m_doc.OnNewDocument();
        h.Load(text);
        h.Wnd().Char('x');  // modified
        h.Paint();
        Command(h, ID_UUDECODE_DOC);
        EXPECT_EQ(h.m_doc.GetTitle(), "out.txt");
        decoded = OutcomeOf(h);
    }
    {
        CViewHarness h(Options(c.wrap));
        h.m_doc.OnNewDocument();
        h.Load(text);
        h.Wnd().Char('x');
        h.Paint();
        h.Load(c.decoded);
        loaded = OutcomeOf(h);
    }
    EXPECT_EQ(decoded.text, loaded.text);
    EXPECT_EQ(decoded.block, loaded.block);
    EXPECT_EQ(decoded.capacity, loaded.capacity);
    EXPECT_EQ(decoded.length, loaded.length);
    EXPECT_EQ(decoded.caret, loaded.caret);
    EXPECT_EQ(decoded.caretLine, loaded.caretLine);
    EXPECT_EQ(decoded.lineCount, loaded.lineCount);
    EXPECT_FALSE(decoded.modified);
    EXPECT_FALSE(loaded.modified);
    EXPECT_TRUE(decoded.image == loaded.image) << "the screens differ";
}

INSTANTIATE_TEST_SUITE_P(
    Tools, DecodeLikeALoad,
    ::testing::Values(
        LoadCase{"TextWithCrLfAndControlBytes", "first line\r\n\tsecond \x1a\x01line\r\nthird", 0},
        LoadCase{"LongParagraphsInAWrappingView",
                 "a paragraph long enough to be wrapped several times in a narrow window\r\n"
                 "and a second one that is wrapped as well, once or twice\r\n",
                 1},
        // Decoded bytes of which none is kept: a block of no bytes, as a load
        // of such a file gives.
        LoadCase{"OnlyControlBytes", std::string("\x01\x02\r\x1b", 4), 0},
        // An encoded empty file: no block at all.
        LoadCase{"AnEmptyFile", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
