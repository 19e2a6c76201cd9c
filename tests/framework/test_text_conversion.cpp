// The converter's account of what it could not keep, on hand-worked texts,
// and its output against iconv where the edges are other programs' sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text/dbcs.h"
#include "framework/text/text_conversion.h"

namespace {

TextCharset Enc(int n) { return TextCharset::Encoding(n); }

struct Loss {
    unsigned long long line, column;
    char32_t ch;
};

struct AccountRow {
    const char* name;
    TextCharset from, to;
    std::string text;
    std::string expected;
    std::vector<Loss> unwritable;
    std::vector<Loss> undecodable;
};

std::vector<Loss> Losses(const std::vector<ConversionLoss>& list) {
    std::vector<Loss> out;
    for (const ConversionLoss& l : list)
        out.push_back({l.nLine, l.nColumn, l.ch});
    return out;
}

bool operator==(const Loss& a, const Loss& b) {
    return a.line == b.line && a.column == b.column && a.ch == b.ch;
}

void PrintTo(const Loss& l, std::ostream* os) { *os << l.line << ":" << l.column << " U+" << std::hex << unsigned(l.ch); }

class ConversionAccountRows : public testing::TestWithParam<AccountRow> {};

// Whole, and fed in two pieces cut at every place, and byte by byte: the
// same bytes and the same account, whatever cuts a character.
TEST_P(ConversionAccountRows, CountsAndPositionsWhereverTheTextIsCut) {
    const AccountRow& row = GetParam();
    for (size_t cut = 0; cut <= row.text.size() + 1; ++cut) {
        CTextConverter c;
        ASSERT_TRUE(c.Open(row.from, row.to));
        std::string out;
        const BYTE* p = reinterpret_cast<const BYTE*>(row.text.data());
        if (cut <= row.text.size()) {
            c.Feed(p, cut, out);
            c.Feed(p + cut, row.text.size() - cut, out);
        } else {
            for (size_t i = 0; i < row.text.size(); ++i)
                c.Feed(p + i, 1, out);
        }
        c.Finish(out);
        const std::string how = cut <= row.text.size() ? "cut at " + std::to_string(cut) : "byte by byte";
        EXPECT_EQ(out, row.expected) << how;
        EXPECT_EQ(c.Account().nUnwritable, row.unwritable.size()) << how;
        EXPECT_EQ(c.Account().nUndecodable, row.undecodable.size()) << how;
        EXPECT_EQ(Losses(c.Account().unwritable), row.unwritable) << how;
        EXPECT_EQ(Losses(c.Account().undecodable), row.undecodable) << how;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ConversionAccountRows,
    testing::Values(
        // Two Hangul syllables Big5 lacks; é is HKSCS's; CR LF kept.
        AccountRow{"utf8ToBig5CrLfLines", Enc(ENC_UTF8), Enc(ENC_BIG5),
                   "ab\r\n\xED\x95\x9Cx\n\ny\xC3\xA9\xED\x95\x9C", "ab\r\n?x\n\ny\x88\x6D?",
                   {{2, 1, 0xD55C}, {4, 3, 0xD55C}}, {}},
        // A pair cut anywhere, a stray byte before LF and a lead byte at
        // the very end: kept as they are, counted.
        AccountRow{"big5StrayAndEndLead", Enc(ENC_BIG5), Enc(ENC_UTF8), "\xA4\xA4" "a\x81\n\xA4\xE5\xA4",
                   "\xE4\xB8\xAD" "a\x81\n\xE6\x96\x87\xA4", {}, {{1, 3, 0x81}, {2, 2, 0xA4}}},
        // A UTF-8 sequence cut short by another is two characters of its
        // own; a four-byte sequence cut across pieces is one.
        AccountRow{"utf8BrokenAndAstral", Enc(ENC_UTF8), Enc(ENC_GB), "\xE4\xB8" "a\xF0\x9F\x98\x80\xE4\xB8\xAD",
                   "\xE4\xB8" "a?\xD6\xD0", {{1, 4, 0x1F600}}, {{1, 1, 0xE4}, {1, 2, 0xB8}}},
        // Two code points that are one HKSCS pair, the second cut off.
        AccountRow{"sequenceIntoBig5", Enc(ENC_UTF8), Enc(ENC_BIG5), "\xC3\x8A\xCC\x84\xC3\x8A", "\x88\x62\x88\x66", {}, {}},
        // Shift JIS to KSC: katakana are in CP949;
        // the half-width katakana pair is not.
        AccountRow{"sjisToKsc", Enc(ENC_SJIS), Enc(ENC_KSC), "\x83\x65\n\xB1\xB2z",
                   "\xAB\xC6\n??z", {{2, 1, 0xFF71}, {2, 2, 0xFF72}}, {}},
        // Western's undefined byte, into UTF-8.
        AccountRow{"westernUndefined", Enc(ENC_LATIN1), Enc(ENC_UTF8), "\x80\x81\xE9", "\xE2\x82\xAC\x81\xC3\xA9", {},
                   {{1, 2, 0x81}}},
        // ISO-2022-JP as iconv writes it (テキスト), to Shift JIS.
        AccountRow{"iso2022jpToSjis", TextCharset::Named("ISO-2022-JP"), Enc(ENC_SJIS),
                   "\x1B$B%F%-%9%H\x1B(B\r\n", "\x83\x65\x83\x4C\x83\x58\x83\x67\r\n", {}, {}},
        // UTF-16 with its byte-order mark, cut inside a code unit.
        AccountRow{"utf16WithBom", TextCharset::Named("UTF-16"), Enc(ENC_UTF8), std::string("\xFF\xFE" "a\0\n\0\x2D\x4E", 8),
                   "a\n\xE4\xB8\xAD", {}, {}},
        // A byte EUC-JP refuses, and a lead byte cut off at the end: kept.
        AccountRow{"eucJpStrayAndCut", TextCharset::Named("EUC-JP"), Enc(ENC_UTF8), "\xA4\xA2\xFFx\xA4",
                   "\xE3\x81\x82\xFFx\xA4", {}, {{1, 2, 0xFF}, {1, 4, 0xA4}}},
        // UTF-8 to ISO-2022-JP: the replacement goes in the ASCII set.
        AccountRow{"utf8ToIso2022jp", Enc(ENC_UTF8), TextCharset::Named("ISO-2022-JP"),
                   "\xE3\x83\x86\xED\x95\x9C\xE3\x83\x86", "\x1B$B%F\x1B(B?\x1B$B%F\x1B(B", {{1, 2, 0xD55C}}, {}}),
    [](const testing::TestParamInfo<AccountRow>& info) { return std::string(info.param.name); });

TEST(TextConverter, AGivenReplacementGoesInTheTargetsBytes) {
    ConversionAccount a;
    EXPECT_EQ(ConvertText(Enc(ENC_UTF8), Enc(ENC_SJIS), "x\xED\x95\x9C", &a, "\xE3\x80\x93"), "x\x81\xAC");
    EXPECT_EQ(a.nUnwritable, 1u);
    bool bOk = true;
    ConvertText(Enc(ENC_UTF8), Enc(ENC_LATIN1), "x", &a, "\xE3\x80\x93", 20, &bOk);
    EXPECT_FALSE(bOk) << "a replacement the target lacks is refused";
    CTextConverter c;
    EXPECT_FALSE(c.Open(TextCharset::Named("NO-SUCH-SET"), Enc(ENC_UTF8)));
}

TEST(TextConverter, CountingOnlyWritesNothingAndCountsTheSame) {
    const std::string text = "a\xED\x95\x9C\n\xED\x95\x9C\xFF";
    CTextConverter c;
    ASSERT_TRUE(c.Open(Enc(ENC_UTF8), Enc(ENC_BIG5), "?", 1));
    c.SetCountOnly(true);
    std::string out = "kept";
    c.Feed(reinterpret_cast<const BYTE*>(text.data()), text.size(), out);
    c.Finish(out);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(c.Account().nUnwritable, 2u);
    EXPECT_EQ(c.Account().nUndecodable, 1u);
    ASSERT_EQ(c.Account().unwritable.size(), 1u) << "only nPositions kept";
    EXPECT_EQ(c.Account().unwritable[0].nLine, 1u);
    EXPECT_EQ(c.Account().unwritable[0].nColumn, 2u);
}

}  // namespace
