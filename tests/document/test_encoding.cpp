// Character lengths under each encoding and the encoding commands.
#include <gtest/gtest.h>

#include <random>

#include "doc_test_support.h"
#include "document/hints.h"
#include "framework/text/dbcs.h"
#include "res/encoding_commands.h"
#include "res/resource.h"

namespace {

struct PairCase {
    int encoding;
    BYTE b1, b2;
    DWORD length;  // CharLength at the first byte
};

class PairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairTest, CharLengthOfPair) {
    const PairCase& c = GetParam();
    CVelloraDoc doc;
    doc.m_nEncoding = SHORT(c.encoding);
    SetRawText(doc, std::string{char(c.b1), char(c.b2), 'z'});
    EXPECT_EQ(doc.CharLength(0), c.length);
    BYTE* p = GlobalLock(doc.m_hText);
    EXPECT_EQ(doc.CharLength(0, p), c.length);
    GlobalUnlock(doc.m_hText);
    // The device contexts split glyphs by the same rule.
    EXPECT_EQ(DWORD(DbcsUnitLength(c.encoding, p, 0, 3)), c.length);
    // A character of two bytes ends at offset 2; otherwise each byte is one.
    if (c.b2 != '\n' && c.b2 != '\r') {
        EXPECT_EQ(doc.PrevCharLength(2), c.encoding == ENC_LATIN1 ? 1u : c.length);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTest,
    ::testing::Values(
        // Latin-1: always single bytes.
        PairCase{ENC_LATIN1, 0xB0, 0xA1, 1}, PairCase{ENC_LATIN1, 0x82, 0xA0, 1},
        // Shift JIS: its own test, and the high-byte test after it.
        PairCase{ENC_SJIS, 0x82, 0xA0, 2}, PairCase{ENC_SJIS, 0xB1, 0x41, 1},
        PairCase{ENC_SJIS, 0xB1, 0xB2, 2}, PairCase{ENC_SJIS, 0xE0, 0x7E, 2},
        PairCase{ENC_SJIS, 0xEB, 0x40, 1}, PairCase{ENC_SJIS, 0x81, 0x7F, 1},
        PairCase{ENC_SJIS, 0x9F, 0xFC, 2}, PairCase{ENC_SJIS, 0x81, 0x3F, 1},
        // GB and KSC start at EUC and fall through all later tests.
        PairCase{ENC_GB, 0x81, 0x40, 2}, PairCase{ENC_GB, 0xB0, 0xA1, 2},
        PairCase{ENC_GB, 0xA1, 0x40, 2}, PairCase{ENC_GB, 0xB0, 0x41, 2},
        PairCase{ENC_GB, 0xFF, 0x41, 1}, PairCase{ENC_KSC, 0xB0, 0xA1, 2},
        PairCase{ENC_KSC, 0x81, 0x40, 2}, PairCase{ENC_KSC, 0x41, 0xA1, 1},
        // Big5: its test, Shift JIS and high-byte.
        PairCase{ENC_BIG5, 0xA4, 0x40, 2}, PairCase{ENC_BIG5, 0xFE, 0x7E, 2},
        PairCase{ENC_BIG5, 0xFF, 0x40, 1}, PairCase{ENC_BIG5, 0xA4, 0x3F, 1},
        PairCase{ENC_BIG5, 0x81, 0x40, 2},
        // Proprietary: both bytes high only.
        PairCase{ENC_PROPRIETARY, 0xA4, 0x40, 1}, PairCase{ENC_PROPRIETARY, 0x80, 0xFF, 2},
        PairCase{ENC_PROPRIETARY, 0x7F, 0x80, 1},
        // Line breaks, space and TAB never pair.
        PairCase{ENC_GB, 0xB0, '\n', 1}, PairCase{ENC_SJIS, 0x82, '\r', 1},
        PairCase{ENC_BIG5, 0xA4, ' ', 1}, PairCase{ENC_PROPRIETARY, 0xFF, '\t', 1}));

TEST(CharLength, LastByteAndBeyondAreSingle) {
    for (int enc = 0; enc < ENC_COUNT; ++enc) {
        CVelloraDoc doc;
        doc.m_nEncoding = SHORT(enc);
        EXPECT_EQ(doc.CharLength(0), 1u);  // no block
        SetRawText(doc, "\xB0\xA1\xB0");
        EXPECT_EQ(doc.CharLength(2), 1u) << enc;
        EXPECT_EQ(doc.CharLength(3), 1u);
        EXPECT_EQ(doc.CharLength(0xFFFFFFFFu), 1u);
        EXPECT_EQ(doc.PrevCharLength(0), 1u);
        EXPECT_EQ(doc.PrevCharLength(99), 1u);
    }
}

TEST(PrevCharLength, WalksForwardFromLineStart) {
    CVelloraDoc doc;
    doc.m_nEncoding = ENC_GB;
    SetRawText(doc, "\xB0\xA1\xB0\xA1");
    EXPECT_EQ(doc.PrevCharLength(4), 2u);
    EXPECT_EQ(doc.PrevCharLength(3), 1u);  // a character straddles offset 3
    EXPECT_EQ(doc.PrevCharLength(2), 2u);

    // Decoding restarts after a break: the lead byte in front of the LF does
    // not pair with what follows.
    SetRawText(doc, "\xB0\n\xB0\xA1x");
    EXPECT_EQ(doc.PrevCharLength(2), 1u);
    EXPECT_EQ(doc.PrevCharLength(4), 2u);
    EXPECT_EQ(doc.PrevCharLength(5), 1u);

    // Odd run of lead bytes: pairs are taken from the line start.
    SetRawText(doc, "a\xB0\xB0\xB0\xB0\xB0");
    EXPECT_EQ(doc.PrevCharLength(3), 2u);
    EXPECT_EQ(doc.PrevCharLength(4), 1u);
    EXPECT_EQ(doc.PrevCharLength(6), 1u);
    EXPECT_EQ(doc.PrevCharLength(5), 2u);
}

// Over random texts, stepping forward by CharLength from each line start
// and back by PrevCharLength visit the same offsets, with or without the
// caller holding the text.
class CharWalk : public ::testing::TestWithParam<unsigned> {};

TEST_P(CharWalk, ForwardAndBackwardAgree) {
    std::mt19937 rng(GetParam());
    const BYTE bytes[] = {'a', '\n', '\r', ' ', '\t', 0x40, 0x7E, 0x81, 0x9F,
                          0xA1, 0xB0, 0xE0, 0xEA, 0xFE, 0xFF, 0x80};
    for (int enc = 0; enc < ENC_COUNT; ++enc) {
        CVelloraDoc doc;
        doc.m_nEncoding = SHORT(enc);
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += char(bytes[rng() % sizeof bytes]);
        SetRawText(doc, text);
        const BYTE* p = GlobalLock(doc.m_hText);
        std::vector<DWORD> stops{0};
        for (DWORD i = 0; i < doc.m_dwLength;) {
            DWORD n = doc.CharLength(i, p);
            ASSERT_EQ(n, doc.CharLength(i));
            ASSERT_TRUE(n == 1 || n == 2 || enc == ENC_UTF8) << n;
            if (n == 2) {
                ASSERT_NE(p[i + 1], '\n');
                ASSERT_NE(p[i + 1], '\r');
            }
            i += n;
            stops.push_back(i);
        }
        ASSERT_EQ(stops.back(), doc.m_dwLength);
        for (size_t k = stops.size() - 1; k > 0; --k) {
            DWORD back = doc.PrevCharLength(stops[k], p);
            ASSERT_EQ(back, doc.PrevCharLength(stops[k]));
            ASSERT_EQ(stops[k] - back, stops[k - 1])
                << "encoding " << enc << " at " << stops[k];
        }
        GlobalUnlock(doc.m_hText);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CharWalk, ::testing::Values(5u, 6u, 7u, 1234u));

TEST(EncodingCommands, SetTheEncodingAndCheckItsItem) {
    CVelloraDoc doc;
    const UINT ids[] = {ID_ENC_LATIN1, ID_ENC_BIG5, ID_ENC_GB,        ID_ENC_SJIS,
                        ID_ENC_KSC,    ID_ENC_PROPRIETARY, ID_ENC_UTF8};
    static_assert(std::size(ids) == ENC_COUNT);
    EXPECT_EQ(ID_ENC_LATIN1, 32785u);
    EXPECT_EQ(ID_ENC_PROPRIETARY, 32790u);
    // The seventh sum is Find Previous: UTF-8 has an id of its own, and the
    // table pairs every item with its encoding both ways.
    EXPECT_NE(ID_ENC_UTF8, ID_ENC_LATIN1 + UINT(ENC_UTF8));
    for (int nEncoding = 0; nEncoding < ENC_COUNT; ++nEncoding) {
        EXPECT_EQ(EncodingCommandId(nEncoding), ids[nEncoding]);
        EXPECT_EQ(EncodingOfCommand(ids[nEncoding]), nEncoding);
    }
    EXPECT_EQ(EncodingOfCommand(ID_EDIT_FIND_PREV), -1);
    EXPECT_EQ(EncodingCommandId(ENC_COUNT), 0u);
    for (int chosen = ENC_COUNT - 1; chosen >= 0; --chosen) {
        ASSERT_TRUE(doc.OnCmdMsg(ids[chosen], nullptr));
        EXPECT_EQ(doc.m_nEncoding, chosen);
        EXPECT_FALSE(doc.IsModified());
        for (int item = 0; item < ENC_COUNT; ++item) {
            CCmdUI ui(ids[item]);
            ASSERT_TRUE(doc.OnCmdMsg(ids[item], &ui));
            EXPECT_TRUE(ui.m_bEnabled);
            EXPECT_EQ(ui.m_nCheck, item == chosen ? 1 : 0) << "item " << item;
            EXPECT_TRUE(ui.m_bCheckSet);
        }
    }
}

// A new encoding pairs the bytes anew: the views wrap the whole text again
// and repaint (as after a load), and the text and the modified flag stay.
// Choosing the encoding in force again tells nobody.
TEST(EncodingCommands, ANewEncodingRewrapsAndRepaintsAndChangesNothingElse) {
    CVelloraDoc doc;
    CRecordingView view;
    view.SetDocument(&doc);
    doc.InsertText("abc");
    doc.SetModifiedFlag(FALSE);
    view.hints.clear();
    doc.OnCmdMsg(ID_ENC_GB, nullptr);
    ASSERT_EQ(view.hints.size(), 2u);
    EXPECT_EQ(view.hints[0].hint, HINT_REWRAP_ALL);
    EXPECT_EQ(view.hints[1].hint, HINT_REPAINT);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(TextOf(doc), "abc");

    view.hints.clear();
    doc.OnCmdMsg(ID_ENC_GB, nullptr);
    EXPECT_TRUE(view.hints.empty());
    view.SetDocument(nullptr);
}

// A caret between the two bytes of what the new encoding pairs moves to the
// pair's first byte; one on a boundary stays.
TEST(EncodingCommands, ACaretInsideANewPairMovesToItsStart) {
    struct Row {
        const char* text;
        DWORD dwCaret;
        UINT nCommand;
        DWORD dwAfter;
    };
    const Row rows[] = {
        {"x\xB0\xA1\xB0\xA1", 2, ID_ENC_GB, 1},       // inside the first pair
        {"x\xB0\xA1\xB0\xA1", 3, ID_ENC_GB, 3},       // between two pairs
        {"x\xB0\xA1\xB0\xA1", 4, ID_ENC_BIG5, 3},     // inside the second
        {"\xA4\n\xA4\x40z", 3, ID_ENC_BIG5, 2},       // after a line break
        {"\xA4\x40\xA4\x40", 1, ID_ENC_SJIS, 1},      // 0xA4 0x40 is two in Shift JIS
        {"\xA4\x40\xA4\x40", 3, ID_ENC_LATIN1, 3},    // Western pairs nothing
        {"x\xE4\xB8\xAD", 3, ID_ENC_UTF8, 1},          // inside a code point
        {"e\xCC\x81z", 1, ID_ENC_UTF8, 0},              // between a letter and its mark
        {"\xE4\xB8\xE4\xB8\xAD", 1, ID_ENC_UTF8, 1}, // a stray lead byte stands alone
    };
    for (const Row& r : rows) {
        CVelloraDoc doc;
        doc.InsertText(r.text);
        doc.m_dwCaret = r.dwCaret;
        doc.m_dwCaretLine = std::string(r.text).substr(0, r.dwCaret).find('\n') == std::string::npos ? 0 : 1;
        DWORD dwLine = doc.m_dwCaretLine;
        doc.OnCmdMsg(r.nCommand, nullptr);
        EXPECT_EQ(doc.m_dwCaret, r.dwAfter) << r.text << " at " << r.dwCaret;
        EXPECT_EQ(doc.m_dwCaretLine, dwLine);
    }
}

TEST(EncodingCommands, NewDocumentKeepsShiftJisAndItsCheck) {
    CVelloraDoc doc;
    doc.OnCmdMsg(ID_ENC_SJIS, nullptr);
    doc.OnNewDocument();
    EXPECT_EQ(doc.m_nEncoding, ENC_SJIS);
    CCmdUI ui(ID_ENC_SJIS);
    doc.OnCmdMsg(ID_ENC_SJIS, &ui);
    EXPECT_EQ(ui.m_nCheck, 1);
}

}  // namespace
