// Which characters of a text the document's encoding cannot hold, checked
// against iconv with the encoding's table.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "framework/text/charset_table.h"
#include "framework/text/dbcs.h"
#include "framework/text/unwritable_text.h"

namespace {

// TRUE when iconv writes c in the encoding's table (or its supplement).
bool IconvWrites(int enc, char32_t c) {
    for (const char* cs : {CCharsetTable::CharsetName(enc), CCharsetTable::SupplementCharsetName(enc)}) {
        if (!cs)
            continue;
        iconv_t cd = iconv_open(cs, "UTF-32LE");
        char in[4] = {char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16 & 0xFF), char(c >> 24)};
        char* pIn = in;
        size_t inLeft = 4;
        char buf[16];
        char* pOut = buf;
        size_t outLeft = sizeof buf;
        const bool ok = iconv(cd, &pIn, &inLeft, &pOut, &outLeft) != size_t(-1) && inLeft == 0;
        iconv_close(cd);
        if (ok)
            return true;
    }
    return false;
}

struct Row {
    const char* name;
    int enc;
    std::u32string text;
    size_t nMax;
    std::u32string expected;
    size_t nDistinct;
    bool bByTheRule = false;  // iconv writes it, as a byte the document would pair
};

class UnwritableRows : public testing::TestWithParam<Row> {};

TEST_P(UnwritableRows, DistinctInOrderUpToTheLimit) {
    const Row& r = GetParam();
    size_t nDistinct = 0;
    EXPECT_EQ(UnwritableCharacters(r.enc, r.text, r.nMax, &nDistinct), r.expected);
    EXPECT_EQ(nDistinct, r.nDistinct);
    EXPECT_EQ(FirstUnwritable(r.enc, r.text), r.expected.empty() ? 0 : r.expected[0]);
    for (char32_t c : r.expected)
        EXPECT_EQ(IconvWrites(r.enc, c), r.bByTheRule) << "iconv writes U+" << std::hex << unsigned(c);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UnwritableRows,
    testing::Values(
        Row{"big5HangulAndEmoji", ENC_BIG5, U"\uD55C\u4E2D?\U0001F600\uD55C\uAC00", 10,
            U"\uD55C\U0001F600\uAC00", 3},
        // Ê with its macron is one HKSCS pair; the macron alone is none.
        Row{"big5LetterWithMarkIsOnePair", ENC_BIG5, U"\u00CA\u0304 \u0304", 10, U"\u0304", 1},
        Row{"big5ShowsKanaSoTakesThem", ENC_BIG5, U"\u30C6\u30AD\u30B9\u30C8", 10, U"", 0},
        Row{"limitKeepsTheCount", ENC_LATIN1, U"\u4E2D\u6587\u5B57\u4E2D", 2, U"\u4E2D\u6587", 3},
        Row{"sjisHalfWidthKatakanaAlone", ENC_SJIS, U"\uFF71a", 10, U"\uFF71", 1, true},
        Row{"utf8HoldsAll", ENC_UTF8, U"\uD55C\U0001F600", 10, U"", 0}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
