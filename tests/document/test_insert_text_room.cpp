// InsertText and the room behind the text: the block grows (by exactly the
// kept bytes) only when they do not fit, so that a caller who made the room
// first can count on the insertion not needing memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc_test_support.h"

namespace {

struct RoomCase {
    const char* name;
    const char* text;  // nullptr: a document without a block
    DWORD room;        // spare capacity behind the text
    DWORD caret;
    const char* source;     // what InsertText is given
    const char* after;      // the text afterwards
    long allocations;       // what the insertion attempts
    DWORD capacityAfter;
};

class InsertTextRoom : public ::testing::TestWithParam<RoomCase> {
protected:
    void SetUp() override {
        MemTest::Reset();
        view.SetDocument(&doc);
        const RoomCase& c = GetParam();
        if (c.text) {
            const std::string text = c.text;
            SetRawText(doc, text + std::string(c.room, '?'), c.caret);
            doc.m_dwLength = DWORD(text.size());
            doc.m_dwLineCount = 1;
            for (char ch : text)
                doc.m_dwLineCount += ch == '\n';
        }
        view.hints.clear();
    }
    void TearDown() override { MemTest::Reset(); }

    CRecordingAppHost host;
    CScopedAppHost scoped{&host};
    CVelloraDoc doc;
    CRecordingView view;
};

TEST_P(InsertTextRoom, GrowsOnlyWhenTheKeptBytesDoNotFit) {
    const RoomCase& c = GetParam();
    const HGLOBAL hBefore = doc.m_hText;
    MemTest::Reset();
    // Where the kept bytes fit, no memory may be needed: every allocation
    // fails then, and the insertion must still happen.
    MemTest::FailAll(c.allocations == 0);
    doc.InsertText(c.source);
    MemTest::FailAll(false);
    EXPECT_EQ(MemTest::Attempts(), c.allocations);
    EXPECT_EQ(TextOf(doc), c.after);
    EXPECT_EQ(doc.m_dwCapacity, c.capacityAfter);
    EXPECT_EQ(GlobalSize(doc.m_hText), doc.m_dwCapacity);
    if (c.allocations == 0) {
        EXPECT_EQ(doc.m_hText, hBefore) << "the block is the one there was";
    }
    EXPECT_TRUE(doc.IsModified());

    // The hints and what they find, as for any insertion.
    const std::string before = c.text ? c.text : "";
    const std::string after = c.after;
    auto breaks = [](const std::string& s, size_t n) {
        DWORD k = 0;
        for (size_t i = 0; i < n && i < s.size(); ++i)
            k += s[i] == '\n';
        return k;
    };
    const DWORD inserted = DWORD(after.size() - before.size());
    const DWORD lf = breaks(after, after.size()) - breaks(before, before.size());
    const DWORD line = breaks(before, c.caret);
    const DWORD lines = 1 + breaks(after, after.size());
    ASSERT_EQ(view.hints.size(), 3u);
    EXPECT_EQ(view.hints[0], (HintRecord{HINT_INSERTED, long(lf), DWORD(after.size()), c.caret, line, lines}));
    EXPECT_EQ(view.hints[1], (HintRecord{HINT_CARET_ADVANCED, long(lf), DWORD(after.size()), c.caret + inserted,
                                         line + lf, lines}));
    if (lf) {
        EXPECT_EQ(view.hints[2].hint, HINT_REWRAP_ALL);
    } else {
        EXPECT_EQ(view.hints[2], (HintRecord{HINT_REWRAP_AT, long(c.caret + inserted), DWORD(after.size()),
                                             c.caret + inserted, line, lines}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Document, InsertTextRoom,
    ::testing::Values(
        RoomCase{"RoomToSpare", "abc", 10, 1, "xy", "axybc", 0, 13},
        RoomCase{"ExactlyTheRoom", "abc", 2, 3, "xy", "abcxy", 0, 5},
        // The dropped bytes take no room: 3 of the 5 source bytes are kept.
        RoomCase{"DroppedBytesTakeNoRoom", "ab", 3, 1, "x\r\ny\x01", "ax\nyb", 0, 5},
        // One byte short: the block grows by exactly the kept bytes, no step.
        RoomCase{"OneByteShort", "abc", 1, 0, "xy", "xyabc", 1, 6},
        RoomCase{"AFullBlock", "one\ntwo", 0, 3, "x\r\ny\x01z", "onex\nyz\ntwo", 1, 11},
        RoomCase{"AFirstTextGetsExactlyItsBytes", nullptr, 0, 0, "\x88\x9f tab\there", "\x88\x9f tab\there", 1, 11},
        RoomCase{"OnlyDroppedBytesIntoAFullBlock", "text", 0, 4, "\r\r\x1a", "text", 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
