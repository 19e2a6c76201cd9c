// The text buffer: edits at the caret, growth, hints and their order, and
// "nothing changes" when memory cannot be had.
#include <gtest/gtest.h>

#include <random>

#include "doc_test_support.h"
#include "framework/text/dbcs.h"

namespace {

// Puts a document through typing, deletes, pastes, growth and reset, and checks text, counters and
// hints after each. The fixture attaches a recording view, which stores each hint with the length,
// caret and line counters the document had when the hint arrived, so comparing records shows the
// order of the hints and how far the edit had got. Allocation counts and faults live in MemTest's
// shared state, hence the reset around each test. Table-driven suites derive from the fixture and
// check one before/after row at a time, and the last suite runs random edits against a std::string
// model.
class BufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemTest::Reset();
        view.SetDocument(&doc);
    }
    void TearDown() override { MemTest::Reset(); }

    CRecordingAppHost host;
    // Must stay below host: it is built from host's address and is destroyed first, so the pointer
    // holds for its whole life. In the same way view goes before the doc it is attached to.
    CScopedAppHost scoped{&host};
    CVelloraDoc doc;
    CRecordingView view;
};

HintRecord H(LPARAM hint, long payload, DWORD length, DWORD caret, DWORD caretLine,
             DWORD lineCount) {
    return HintRecord{hint, payload, length, caret, caretLine, lineCount};
}

// An empty document holds no block at all, yet has one line, because the line count is one more
// than the number of breaks.
TEST_F(BufferTest, NewDocumentIsEmpty) {
    EXPECT_EQ(doc.m_hText, nullptr);
    EXPECT_EQ(doc.m_dwCapacity, 0u);
    EXPECT_EQ(doc.m_dwLength, 0u);
    EXPECT_EQ(doc.m_dwCaret, 0u);
    EXPECT_EQ(doc.m_dwCaretLine, 0u);
    EXPECT_EQ(doc.m_dwLineCount, 1u);
    EXPECT_EQ(doc.m_nEncoding, ENC_LATIN1);
    EXPECT_EQ(doc.GetCharAt(0), 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(BufferTest, MembersHaveTheirWidths) {
    // Checked at compile time, so a member whose type changes stops the build.
    static_assert(sizeof(doc.m_dwCapacity) == 4 && sizeof(doc.m_dwLength) == 4 &&
                  sizeof(doc.m_dwCaret) == 4 && sizeof(doc.m_dwCaretLine) == 4 &&
                  sizeof(doc.m_dwLineCount) == 4);
    static_assert(sizeof(doc.m_nEncoding) == 2);
    static_assert(std::is_same_v<decltype(doc.m_hText), HGLOBAL>);
    // Declared in the order the views and tools rely on.
    auto at = [this](const void* p) {
        // Distance in bytes from the start of the document. Only the order is compared below, so
        // padding or a new member in between does not fail the test.
        return reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(&doc);
    };
    EXPECT_LT(at(&doc.m_hText), at(&doc.m_dwCapacity));
    EXPECT_LT(at(&doc.m_dwCapacity), at(&doc.m_dwLength));
    EXPECT_LT(at(&doc.m_dwLength), at(&doc.m_dwCaret));
    EXPECT_LT(at(&doc.m_dwCaret), at(&doc.m_dwCaretLine));
    EXPECT_LT(at(&doc.m_dwCaretLine), at(&doc.m_dwLineCount));
    EXPECT_LT(at(&doc.m_dwLineCount), at(&doc.m_nEncoding));
}

struct InsertCharsCase {
    const char* name;
    std::string before;
    DWORD caret;
    BYTE ch;
    WORD count;
    std::string after;
    std::vector<HintRecord> hints;
};

class InsertCharsTest : public BufferTest, public ::testing::WithParamInterface<InsertCharsCase> {};

TEST_P(InsertCharsTest, TextAndHints) {
    const InsertCharsCase& c = GetParam();
    // An empty start text leaves the document without a block, so the row covers the first
    // allocation; its caret value is then not used.
    if (!c.before.empty())
        SetRawText(doc, c.before, c.caret);
    doc.InsertChars(c.ch, c.count);
    EXPECT_EQ(TextOf(doc), c.after);
    EXPECT_EQ(view.hints, c.hints);
    EXPECT_TRUE(doc.IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertCharsTest,
    ::testing::Values(
        InsertCharsCase{"LetterIntoEmpty", "", 0, 'a', 1, "a",
                        {H(1, 0, 1, 0, 0, 1), H(3, 0, 1, 1, 0, 1), H(6, 0, 1, 1, 0, 1)}},
        InsertCharsCase{"ThreeLineFeeds", "", 0, '\n', 3, "\n\n\n",
                        {H(1, 3, 3, 0, 0, 4), H(3, 3, 3, 3, 3, 4), H(6, 0, 3, 3, 3, 4),
                         H(6, 3, 3, 3, 3, 4)}},
        InsertCharsCase{"LineFeedMidText", "ab\ncd", 4, '\n', 1, "ab\nc\nd",
                        {H(1, 1, 6, 4, 1, 3), H(3, 1, 6, 5, 2, 3), H(6, 4, 6, 5, 2, 3),
                         H(6, 5, 6, 5, 2, 3)}},
        InsertCharsCase{"SoftBreakCountsButOneRewrap", "ab", 1, '\r', 2, "a\r\rb",
                        {H(1, 2, 4, 1, 0, 3), H(3, 2, 4, 3, 2, 3), H(6, 1, 4, 3, 2, 3)}},
        InsertCharsCase{"TabsAtEnd", "x\ny", 3, '\t', 2, "x\ny\t\t",
                        {H(1, 0, 5, 3, 1, 2), H(3, 0, 5, 5, 1, 2), H(6, 3, 5, 5, 1, 2)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BufferTest, InsertCharsCountZeroDoesNothing) {
    doc.InsertChars('a', 0);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_hText, nullptr);
    EXPECT_EQ(MemTest::Attempts(), 0);
}

TEST_F(BufferTest, TypingGrowsIn512ByteSteps) {
    for (int i = 0; i < 512; ++i)
        doc.InsertChars('a', 1);
    EXPECT_EQ(doc.m_dwCapacity, 512u);
    EXPECT_EQ(MemTest::Attempts(), 1);
    doc.InsertChars('b', 1);
    EXPECT_EQ(doc.m_dwCapacity, 1024u);
    EXPECT_EQ(MemTest::Attempts(), 2);
    EXPECT_EQ(TextOf(doc), std::string(512, 'a') + "b");

    // A run longer than one step takes the smallest multiple that fits.
    doc.InsertChars('c', 1500);
    // 513 + 1500 = 2013 bytes are needed and 1024 are there. The missing 989 take two steps of
    // 512.
    EXPECT_EQ(doc.m_dwCapacity, 1024u + 1024u);
    EXPECT_EQ(doc.m_dwLength, 2013u);
}

TEST_F(BufferTest, InsertCharsRefusedAtCapacityLimit) {
    SetRawText(doc, "abc", 1);
    doc.m_dwCapacity = TEXT_CAPACITY_LIMIT;  // the block itself stays small
    // Clears the count of the allocation SetRawText made, so the zero below speaks for InsertChars
    // alone.
    MemTest::Reset();
    // Refused although length 3 is far below the claimed capacity: reaching the limit is enough,
    // whatever room is left.
    doc.InsertChars('x', 1);
    EXPECT_EQ(TextOf(doc), "abc");
    EXPECT_EQ(doc.m_dwCaret, 1u);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(MemTest::Attempts(), 0);
    doc.m_dwCapacity = 3;
}

TEST_F(BufferTest, EditsChangeNothingWhenMemoryFails) {
    // First allocation of an empty document.
    MemTest::FailNth(1);
    doc.InsertChars('a', 1);
    // Armed again because each fault hits a single attempt. Two attempts in total show that each
    // edit tried once and did not retry.
    MemTest::FailNth(1);
    doc.InsertText("xyz");
    EXPECT_EQ(MemTest::Attempts(), 2);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_EQ(doc.m_hText, nullptr);
    EXPECT_EQ(doc.m_dwLineCount, 1u);

    // Growth of an existing block at the 513th byte, and a paste.
    doc.InsertChars('a', 512);
    // The 512 bytes fill the block exactly, so both edits below have to grow it. A caret inside
    // the text would show if a failed edit moved it.
    doc.m_dwCaret = 10;
    view.hints.clear();
    doc.SetModifiedFlag(FALSE);
    MemTest::FailAll(true);
    doc.InsertChars('\n', 1);
    doc.InsertText("p\nq");
    MemTest::FailAll(false);
    EXPECT_EQ(TextOf(doc), std::string(512, 'a'));
    EXPECT_EQ(doc.m_dwCapacity, 512u);
    EXPECT_EQ(doc.m_dwCaret, 10u);
    EXPECT_EQ(doc.m_dwLineCount, 1u);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(host.m_messageBoxes.empty());
}

TEST_F(BufferTest, DeleteToOwnOffsetOrWithoutBlockDoesNothing) {
    doc.DeleteTo(0);
    SetRawText(doc, "abc", 2);
    doc.DeleteTo(2);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(TextOf(doc), "abc");
}

// The field to is the other end of the deleted range and may lie before or after the caret.
struct DeleteCase {
    const char* name;
    std::string before;
    DWORD caret;
    DWORD to;
    std::string after;
    std::vector<HintRecord> hints;
};

class DeleteToTest : public BufferTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteToTest, TextCountersAndHints) {
    const DeleteCase& c = GetParam();
    SetRawText(doc, c.before, c.caret);
    DWORD capacity = doc.m_dwCapacity;
    doc.DeleteTo(c.to);
    EXPECT_EQ(TextOf(doc), c.after);
    EXPECT_EQ(view.hints, c.hints);
    EXPECT_EQ(doc.m_dwCapacity, capacity);  // never shrinks
    EXPECT_TRUE(doc.IsModified());
}

// Hint 2 carries the number of breaks removed, hint 6 the lower end of the range, where the caret
// lands; both arrive with the document in its final state. Backward, caret 3 to 1 in "a\n\nb\nc"
// removes bytes 1 and 2 and leaves caret 1. Forward, caret 3 to 5 leaves the caret at 3. A target
// of 99 in "abc" is cut to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteToTest,
    ::testing::Values(
        // caret after "a\n\nb" at 4; delete back to 1: both breaks go.
        DeleteCase{"BackwardOverTwoLineFeeds", "a\n\nb\nc", 3, 1, "ab\nc",
                   {H(2, 2, 4, 1, 0, 2), H(6, 1, 4, 1, 0, 2)}},
        DeleteCase{"ForwardOverTwoLineFeeds", "x\na\n\nb", 3, 5, "x\nab",
                   {H(2, 2, 4, 3, 1, 2), H(6, 3, 4, 3, 1, 2)}},
        DeleteCase{"ForwardOverSoftBreak", "ab\rcd", 1, 4, "ad",
                   {H(2, 1, 2, 1, 0, 1), H(6, 1, 2, 1, 0, 1)}},
        DeleteCase{"OneByteBackward", "abc", 3, 2, "ab", {H(2, 0, 2, 2, 0, 1), H(6, 2, 2, 2, 0, 1)}},
        DeleteCase{"BeyondTheEndStopsAtTheEnd", "abc", 1, 99, "a",
                   {H(2, 0, 1, 1, 0, 1), H(6, 1, 1, 1, 0, 1)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BufferTest, DeletedLineBreaksSaturateAt65535) {
    SetRawText(doc, std::string(70000, '\n') + "z", 70001);
    doc.DeleteTo(0);
    ASSERT_EQ(view.hints.size(), 2u);
    EXPECT_EQ(view.hints[0].hint, HINT_DELETED);
    // 70000 breaks went, but the payload stops at its 16-bit maximum; wrapping round would have
    // reported 4464.
    EXPECT_EQ(view.hints[0].payload, 65535);
    EXPECT_EQ(doc.m_dwLineCount, 1u);
    EXPECT_EQ(doc.m_dwCaretLine, 0u);
}

TEST_F(BufferTest, InsertedLineBreaksSaturateAt65535) {
    std::string text(70000, '\n');
    doc.InsertText(text.c_str());
    ASSERT_FALSE(view.hints.empty());
    EXPECT_EQ(view.hints[0].payload, 65535);
    // Only the payload saturates. The document's own counters are 32 bits wide and keep the full
    // number.
    EXPECT_EQ(doc.m_dwLineCount, 70001u);
    EXPECT_EQ(doc.m_dwCaretLine, 70000u);
}

TEST_F(BufferTest, InsertTextFiltersControlBytes) {
    doc.InsertChars('a', 1);  // a block of 512
    // Back to the start, so the paste lands before the 'a'. Caret and caret line are set as a pair
    // because the document does not derive one from the other.
    doc.m_dwCaret = 0;
    doc.m_dwCaretLine = 0;
    view.hints.clear();
    doc.InsertText("x\r\ny\x01z");
    EXPECT_EQ(TextOf(doc), "x\nyza");
    EXPECT_EQ(doc.m_dwCapacity, 512u);  // the 4 kept bytes fit: no growth
    // Of the six bytes pasted, '\r' and 0x01 are dropped and four stay, one of them a line feed.
    // That line feed makes the last hint 5, without a payload, in place of 6.
    EXPECT_EQ(view.hints, (std::vector<HintRecord>{H(1, 1, 5, 0, 0, 2), H(3, 1, 5, 4, 1, 2),
                                                   H(5, -1, 5, 4, 1, 2)}));
}

TEST_F(BufferTest, InsertTextKeepsDelAndHighBytesAndTab) {
    doc.InsertText("\x7f\x80\xff\t\x1a\x1b\x0c \x1f");
    EXPECT_EQ(TextOf(doc), "\x7f\x80\xff\t ");
    // The block is sized by the kept bytes, five of nine, and not rounded up to a step as typing
    // does.
    EXPECT_EQ(doc.m_dwCapacity, 5u);  // a first paste allocates exactly
    EXPECT_EQ(view.Numbers(), (std::vector<LPARAM>{1, 3, 6}));
    // After a paste hint 6 carries the caret behind the new text, here 5, whereas InsertChars
    // sends the offset where its run began.
    EXPECT_EQ(view.hints.back().payload, 5);
}

// Long pastes of every byte value but NUL, thick with control bytes now and
// then: the kept bytes, their count and the line breaks, as one byte at a
// time would give them.
TEST_F(BufferTest, InsertTextKeepsTheSameBytesAsTheFilterRuleForLongTexts) {
    std::mt19937 rng(9);
    for (int i = 0; i < 60; ++i) {
        const size_t n = std::uniform_int_distribution<size_t>(0, 12000)(rng);
        // Gives 0, 40 or 80 percent control bytes, so both long kept runs and dense drops occur.
        const int controls = std::uniform_int_distribution<int>(0, 2)(rng) * 40;  // in 100
        std::string text, want;
        DWORD lines = 0;
        for (size_t k = 0; k < n; ++k) {
            const bool control = std::uniform_int_distribution<int>(0, 99)(rng) < controls;
            const char c = char(control ? std::uniform_int_distribution<int>(1, 0x1F)(rng)
                                        : std::uniform_int_distribution<int>(0x20, 0xFF)(rng));
            text += c;
            // The cast matters where char is signed: bytes from 0x80 up would be negative and look
            // like control bytes.
            if (BYTE(c) >= 0x20 || c == '\t' || c == '\n')
                want += c;
            lines += c == '\n';
        }
        CVelloraDoc fresh;
        fresh.InsertText(text.c_str());
        ASSERT_EQ(TextOf(fresh), want) << "case " << i;
        ASSERT_EQ(fresh.m_dwLength, DWORD(want.size()));
        ASSERT_EQ(fresh.m_dwLineCount, lines + 1);
    }
}

TEST_F(BufferTest, InsertTextOfOnlyCarriageReturnsStillNotifies) {
    SetRawText(doc, "ab", 1);
    // Nothing is kept, yet the document becomes modified and the full hint sequence goes out with
    // zero breaks, unlike InsertChars with a count of zero.
    doc.InsertText("\r\r\r");
    EXPECT_EQ(TextOf(doc), "ab");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.hints, (std::vector<HintRecord>{H(1, 0, 2, 1, 0, 1), H(3, 0, 2, 1, 0, 1),
                                                   H(6, 1, 2, 1, 0, 1)}));
}

TEST_F(BufferTest, InsertTextRefusesACapacityBeyond32Bits) {
    // Without the check the capacity would wrap round to a few bytes and
    // the copy would run past the block. The block is full, so the text
    // must grow; the members claim a size the real block does not have, and
    // the refusal comes before any access.
    SetRawText(doc, "abc", 3);
    doc.m_dwCapacity = doc.m_dwLength = 0xFFFFFFF0u;
    // 36 more bytes make 0x100000014, which cut to 32 bits would be 20.
    doc.InsertText("0123456789abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(doc.m_dwLength, 0xFFFFFFF0u);
    EXPECT_EQ(doc.m_dwCapacity, 0xFFFFFFF0u);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(doc.IsModified());
    // Needed before TextOf, which reads m_dwLength bytes from a block of three.
    doc.m_dwCapacity = doc.m_dwLength = 3;
    EXPECT_EQ(TextOf(doc), "abc");
}

// GrowBuffer takes the locked text pointer and returns a locked one, perhaps at a new address,
// which the caller unlocks. It changes the capacity only; the length is the caller's to set.
TEST_F(BufferTest, GrowBufferGivesRoomInSteps) {
    // Without a block the block is made.
    BYTE* p = doc.GrowBuffer(nullptr, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(doc.m_dwCapacity, 512u);
    p[0] = 'q';
    doc.m_dwLength = 1;
    GlobalUnlock(doc.m_hText);

    p = GlobalLock(doc.m_hText);
    long attempts = MemTest::Attempts();
    // 1 + 511 is exactly 512, so the same pointer comes back, still locked.
    EXPECT_EQ(doc.GrowBuffer(p, 511), p);  // fits: nothing happens
    EXPECT_EQ(MemTest::Attempts(), attempts);

    // 1201 bytes are needed, and three steps of 512 are the first multiple that holds them.
    p = doc.GrowBuffer(p, 1200);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(doc.m_dwCapacity, 1536u);
    EXPECT_EQ(p[0], 'q');
    EXPECT_EQ(doc.m_dwLength, 1u);  // room only
    GlobalUnlock(doc.m_hText);

    p = GlobalLock(doc.m_hText);
    MemTest::FailNth(1);
    // No GlobalUnlock follows: a failed call has already given up the lock, while the old block
    // and its text stay with the document.
    EXPECT_EQ(doc.GrowBuffer(p, 5000), nullptr);
    EXPECT_EQ(doc.m_dwCapacity, 1536u);
    EXPECT_EQ(TextOf(doc), "q");
}

TEST_F(BufferTest, MoveBytesHandlesOverlapBothWays) {
    BYTE up[] = "abcdefgh";
    // The target overlaps the source from above, so copying must start at the end. Going forward
    // would read bytes already overwritten and give "abababah".
    CVelloraDoc::MoveBytes(up + 2, up, 5);
    EXPECT_STREQ(reinterpret_cast<char*>(up), "ababcdeh");
    BYTE down[] = "abcdefgh";
    // Here the target lies below the source and the copy must run forward.
    CVelloraDoc::MoveBytes(down, down + 3, 5);
    EXPECT_STREQ(reinterpret_cast<char*>(down), "defghfgh");
    BYTE none[] = "abc";
    CVelloraDoc::MoveBytes(none, none + 1, 0);
    EXPECT_STREQ(reinterpret_cast<char*>(none), "abc");
}

TEST_F(BufferTest, NewDocumentEmptiesButKeepsEncoding) {
    doc.InsertText("one\ntwo");
    doc.m_nEncoding = ENC_SJIS;
    doc.SetPathName("/tmp/letter.txt");
    view.hints.clear();
    long live = MemTest::LiveBlocks();
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(MemTest::LiveBlocks(), live - 1);
    EXPECT_EQ(doc.m_hText, nullptr);
    EXPECT_EQ(doc.m_dwCapacity + doc.m_dwLength + doc.m_dwCaret + doc.m_dwCaretLine, 0u);
    EXPECT_EQ(doc.m_dwLineCount, 1u);
    EXPECT_EQ(doc.m_nEncoding, ENC_SJIS);
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "untitled");
    EXPECT_FALSE(doc.IsModified());
    // A reset sends hint 4 alone, after the members are cleared.
    EXPECT_EQ(view.hints, (std::vector<HintRecord>{H(4, -1, 0, 0, 0, 1)}));
}

TEST(BufferLifetime, DestructorFreesTheBlock) {
    long live = MemTest::LiveBlocks();
    {
        CVelloraDoc doc;
        doc.InsertText("hello");
        doc.InsertChars('x', 600);
        // Still one block after growing from 5 bytes to over 600: growth leaves no old block
        // behind.
        EXPECT_EQ(MemTest::LiveBlocks(), live + 1);
    }
    EXPECT_EQ(MemTest::LiveBlocks(), live);
}

// Random edits against a plain model of the text; after each one the text,
// the counters and the hint sequence must match what the model says.
class RandomEdits : public BufferTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomEdits, MatchModel) {
    std::mt19937 rng(GetParam());
    std::string model;
    DWORD caret = 0;
    auto breaks = [](const std::string& s, size_t from, size_t to) {
        DWORD n = 0;
        for (size_t i = from; i < to; ++i)
            n += s[i] == '\n' || s[i] == '\r';
        return n;
    };
    // Holds both kinds of break, a tab, DEL and high bytes. InsertChars does not filter, so '\r'
    // does enter the text this way, though a paste drops it.
    const BYTE alphabet[] = {'a', 'b', ' ', '\t', '\n', '\r', 0xB0, 0xA1, 0x7F};
    for (int step = 0; step < 400; ++step) {
        view.hints.clear();
        int op = int(rng() % 4);
        std::vector<LPARAM> expected;
        if (op == 0) {
            BYTE ch = alphabet[rng() % sizeof alphabet];
            WORD count = WORD(rng() % 5);
            model.insert(caret, std::string(count, char(ch)));
            if (count) {
                // A count of zero leaves the expected list empty: no hint may come.
                expected = {1, 3, 6};
                if (ch == '\n')
                    expected.push_back(6);
            }
            doc.InsertChars(ch, count);
            caret += count;
        } else if (op == 1) {
            DWORD to = model.empty() ? 0 : DWORD(rng() % (model.size() + 1));
            if (to != caret && doc.m_hText) {
                expected = {2, 6};
                DWORD lo = std::min(to, caret), hi = std::max(to, caret);
                model.erase(lo, hi - lo);
                doc.DeleteTo(to);
                // Whichever way the delete ran, the caret ends at the lower end.
                caret = lo;
            } else {
                doc.DeleteTo(to);
            }
        } else if (op == 2) {
            std::string src;
            int n = int(rng() % 6);
            // Bytes run from 1 to 255, since a NUL would end the C string early.
            for (int i = 0; i < n; ++i)
                src += char(1 + rng() % 255);
            std::string kept;
            for (char c : src)
                if (BYTE(c) >= 0x20 || c == '\t' || c == '\n')
                    kept += c;
            model.insert(caret, kept);
            bool lf = kept.find('\n') != std::string::npos;
            // Expected even when nothing is kept or the source is empty, as a paste notifies
            // regardless.
            expected = {1, 3, LPARAM(lf ? 5 : 6)};
            doc.InsertText(src.c_str());
            caret += DWORD(kept.size());
        } else {
            // The view moves the caret by setting the members.
            caret = model.empty() ? 0 : DWORD(rng() % (model.size() + 1));
            // Both members must change together: later edits adjust the caret line from its
            // present value, so a stale one would carry on through the following steps.
            doc.m_dwCaret = caret;
            doc.m_dwCaretLine = breaks(model, 0, caret);
        }
        ASSERT_EQ(view.Numbers(), expected) << "step " << step;
        ASSERT_EQ(TextOf(doc), model) << "step " << step;
        ASSERT_EQ(doc.m_dwCaret, caret);
        ASSERT_EQ(doc.m_dwCaretLine, breaks(model, 0, caret));
        ASSERT_EQ(doc.m_dwLineCount, 1 + breaks(model, 0, model.size()));
        ASSERT_LE(doc.m_dwLength, doc.m_dwCapacity);
        // The final hint always finds the document in its final state.
        if (!view.hints.empty()) {
            // Only the last hint is held to the final state, because hint 1 still sees the old
            // caret.
            const HintRecord& last = view.hints.back();
            ASSERT_EQ(last.caret, caret);
            ASSERT_EQ(last.length, model.size());
        }
    }
}

// Fixed seeds repeat the same 400 steps on each run, so the step number in a failure message is
// enough to reach it again.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 42u, 2024u, 77777u));

}  // namespace
