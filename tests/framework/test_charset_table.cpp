// Each encoding's one table, both ways, against iconv: every single byte and
// every pair the pairing rule accepts goes to UTF-8 as iconv reads it, and
// comes back as the same bytes unless iconv itself writes that character as
// another unit (the many-to-one pairs, listed here from iconv alone).
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/text/charset_table.h"
#include "framework/text/dbcs.h"
#include "framework/text/text_conversion.h"

namespace {

const iconv_t NO_ICONV = reinterpret_cast<iconv_t>(-1);

std::string Hex(const std::string& s) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

// iconv over the whole of in, or nullopt-like false when it refuses any of it.
bool Iconv(iconv_t cd, const std::string& in, std::string* out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string copy = in;
    char* pIn = copy.data();
    size_t inLeft = copy.size();
    char buf[64];
    char* pOut = buf;
    size_t outLeft = sizeof buf;
    if (iconv(cd, &pIn, &inLeft, &pOut, &outLeft) == size_t(-1) || inLeft != 0 ||
        iconv(cd, nullptr, nullptr, &pOut, &outLeft) == size_t(-1))
        return false;
    out->assign(buf, sizeof buf - outLeft);
    return true;
}

// The peer's view of an encoding: iconv with the table's character set
// (and, for the pairs that lacks, the supplement's).
class Peer {
public:
    explicit Peer(int enc) : m_enc(enc) {
        m_decode = iconv_open("UTF-8", CCharsetTable::CharsetName(enc));
        m_encode = iconv_open(CCharsetTable::CharsetName(enc), "UTF-8");
        const char* supplement = CCharsetTable::SupplementCharsetName(enc);
        if (supplement) {
            m_decode2 = iconv_open("UTF-8", supplement);
            m_encode2 = iconv_open(supplement, "UTF-8");
        }
    }
    ~Peer() {
        for (iconv_t h : {m_decode, m_encode, m_decode2, m_encode2})
            if (h != NO_ICONV)
                iconv_close(h);
    }
    bool Ok() const { return m_decode != NO_ICONV && m_encode != NO_ICONV; }
    bool Decode(const std::string& unit, std::string* utf8) const {
        if (Iconv(m_decode, unit, utf8) && !utf8->empty())
            return true;
        return unit.size() == 2 && m_decode2 != NO_ICONV && Iconv(m_decode2, unit, utf8) &&
               !utf8->empty();
    }
    bool Encode(const std::string& utf8, std::string* bytes) const {
        return Iconv(m_encode, utf8, bytes) ||
               (m_encode2 != NO_ICONV && Iconv(m_encode2, utf8, bytes));
    }
    // A unit the document reads back as one character: a byte below 0x80,
    // any byte in Western, a pair the rule accepts.
    bool Readable(const std::string& bytes) const {
        if (bytes.size() == 1)
            return BYTE(bytes[0]) < 0x80 || m_enc == ENC_LATIN1;
        return bytes.size() == 2 && IsDoubleBytePair(m_enc, BYTE(bytes[0]), BYTE(bytes[1]));
    }

private:
    int m_enc;
    iconv_t m_decode = NO_ICONV, m_encode = NO_ICONV, m_decode2 = NO_ICONV, m_encode2 = NO_ICONV;
};

std::vector<std::string> Units(int enc) {
    std::vector<std::string> units;
    for (int b = 0; b < 256; ++b)
        units.emplace_back(1, char(b));
    for (int b1 = 0x80; b1 < 256; ++b1)
        for (int b2 = 0; b2 < 256; ++b2)
            if (IsDoubleBytePair(enc, BYTE(b1), BYTE(b2)))
                units.push_back({char(b1), char(b2)});
    return units;
}

struct TableRow {
    const char* name;
    int enc;
    size_t nManyToOne;  // glibc's count among the pairs the rule accepts
};

class CharsetTableAgainstIconv : public testing::TestWithParam<TableRow> {};

TEST_P(CharsetTableAgainstIconv, EveryUnitGoesToUtf8AndBackAsIconvHasIt) {
    const int enc = GetParam().enc;
    Peer peer(enc);
    ASSERT_TRUE(peer.Ok()) << CCharsetTable::CharsetName(enc);
    const TextCharset legacy = TextCharset::Encoding(enc), utf8 = TextCharset::Encoding(ENC_UTF8);
    std::vector<std::string> manyToOne;
    std::vector<std::string> failures;
    size_t nOneToOne = 0;
    for (const std::string& unit : Units(enc)) {
        std::string expected;
        const bool bDecodes = peer.Decode(unit, &expected);
        ConversionAccount there;
        const std::string shown = ConvertText(legacy, utf8, unit, &there);
        if (!bDecodes) {
            // No character: kept as it is, and counted.
            if (shown != unit || there.nUndecodable != unit.size())
                failures.push_back(Hex(unit) + " undecodable gave " + Hex(shown));
            continue;
        }
        if (shown != expected || !there.Lossless()) {
            failures.push_back(Hex(unit) + " -> " + Hex(shown) + " where iconv reads " + Hex(expected));
            continue;
        }
        ConversionAccount back;
        const std::string again = ConvertText(utf8, legacy, shown, &back);
        std::string preferred;
        const bool bPreferred = peer.Encode(expected, &preferred) && peer.Readable(preferred);
        if (!peer.Readable(unit)) {
            // A single high byte of a double-byte encoding: the document
            // would pair it with what follows, so it has no form.
            if (again != "?" || back.nUnwritable != 1)
                failures.push_back(Hex(unit) + " single high byte came back as " + Hex(again));
            continue;
        }
        if (bPreferred && preferred == unit) {
            ++nOneToOne;
            if (again != unit || !back.Lossless())
                failures.push_back(Hex(unit) + " one to one came back as " + Hex(again));
            continue;
        }
        manyToOne.push_back(Hex(unit) + (bPreferred ? "->" + Hex(preferred) : "->(rule)"));
        // The way back writes iconv's form where the document can read it,
        // else another unit that reads as the same character.
        std::string reread;
        const bool bSame = peer.Readable(again) && peer.Decode(again, &reread) && reread == expected;
        if (!bSame || (bPreferred && again != preferred) || !back.Lossless())
            failures.push_back(Hex(unit) + " many to one came back as " + Hex(again));
    }
    EXPECT_GT(nOneToOne, 100u);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failures, first: " << failures[0];
    std::string list;
    for (const std::string& m : manyToOne)
        list += m + " ";
    EXPECT_EQ(manyToOne.size(), GetParam().nManyToOne) << list;
    RecordProperty("ManyToOne", list);
}

// How many units glibc's tables map many to one, among the pairs the
// pairing rule accepts (the list is in the test's ManyToOne property):
// CP932 has 398 in all, 257 of them accepted (its NEC and IBM duplicates);
// Big5 has the 8 of Big5-HKSCS (A27E, A2A1..A2A7) and 4 pairs of its CP950
// supplement (A1FE, A240, A2CC, A2CE) whose characters HKSCS writes
// elsewhere; GBK, CP949 and CP1252 have none.
INSTANTIATE_TEST_SUITE_P(
    Encodings, CharsetTableAgainstIconv,
    testing::Values(TableRow{"western", ENC_LATIN1, 0}, TableRow{"big5", ENC_BIG5, 12},
                    TableRow{"gb", ENC_GB, 0}, TableRow{"sjis", ENC_SJIS, 257},
                    TableRow{"ksc", ENC_KSC, 0}, TableRow{"proprietary", ENC_PROPRIETARY, 0}),
    [](const testing::TestParamInfo<TableRow>& info) { return std::string(info.param.name); });

// Western's five undefined bytes are no character.
TEST(CharsetTable, WesternsUndefinedBytesAreUndecodable) {
    const CCharsetTable& t = GetCharsetTable(ENC_LATIN1);
    for (int b = 0; b < 256; ++b) {
        const BYTE byte = BYTE(b);
        const bool bUndefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(t.DecodeUnit(&byte, 1).empty(), bUndefined) << b;
    }
}

// UTF-8's rule: every code point goes to UTF-8 and back as iconv writes it;
// every byte that starts no sequence is kept and counted.
TEST(CharsetTable, Utf8EveryCodePointAndEveryStrayByte) {
    std::string utf32;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const char b[4] = {char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16 & 0xFF), char(c >> 24)};
        utf32.append(b, 4);
    }
    iconv_t cd = iconv_open("UTF-8", "UTF-32LE");
    ASSERT_NE(cd, NO_ICONV);
    std::string expected(utf32.size(), '\0');
    char* pIn = utf32.data();
    size_t inLeft = utf32.size();
    char* pOut = expected.data();
    size_t outLeft = expected.size();
    ASSERT_NE(iconv(cd, &pIn, &inLeft, &pOut, &outLeft), size_t(-1));
    expected.resize(expected.size() - outLeft);
    iconv_close(cd);

    ConversionAccount a;
    const std::string utf8 = ConvertText(TextCharset::Named("UTF-32LE"), TextCharset::Encoding(ENC_UTF8), utf32, &a);
    EXPECT_TRUE(a.Lossless());
    EXPECT_TRUE(utf8 == expected);
    const std::string back = ConvertText(TextCharset::Encoding(ENC_UTF8), TextCharset::Named("UTF-32LE"), utf8, &a);
    EXPECT_TRUE(a.Lossless());
    EXPECT_TRUE(back == utf32);

    for (int b = 0x80; b < 256; ++b) {
        const std::string stray(1, char(b));
        const std::string out = ConvertText(TextCharset::Encoding(ENC_UTF8), TextCharset::Encoding(ENC_UTF8), stray, &a);
        EXPECT_EQ(out, stray);
        EXPECT_EQ(a.nUndecodable, 1u) << b;
    }
}

}  // namespace
