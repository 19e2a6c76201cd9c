// Display decoding and typed-text encoding through each encoding's one table.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "framework/text/dbcs.h"
#include "framework/text/text_decoder.h"

namespace {

// Takes ints so that a list such as {0xA4, 0x40} compiles: in a braced list of char, 0xA4 would be
// a narrowing error where char is signed. It also avoids hex escapes in literals, which swallow
// any hex digits that follow them.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += char(b);
    return s;
}

// Builds a new decoder for each call, so no result depends on what an earlier case left in a
// cache.
std::u32string Decode(int enc, const std::string& bytes) {
    CTextDecoder dec(enc);
    return dec.Decode(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()));
}

// Comparisons go through Hex so that a failure prints readable values instead of raw bytes.
std::string Hex(const std::string& s) {
    std::string out;
    char buf[4];
    // The unsigned type matters: a signed char 0xA4 would reach %02X as a negative int and print
    // as FFFFFFA4. As it is, two digits, a space and the terminating NUL fill buf exactly.
    for (unsigned char c : s) {
        snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}

std::string Hex(const std::u32string& s) {
    std::string out;
    char buf[16];
    for (char32_t c : s) {
        // %04X is a minimum width, so U+1F600 prints with all five digits; even eight digits would
        // fit in buf.
        snprintf(buf, sizeof buf, "U+%04X ", unsigned(c));
        out += buf;
    }
    return out;
}

// The bytes as iconv reads them in the character set; empty when it does not.
std::u32string IconvDecode(const char* charset, const std::string& bytes) {
    // Naming the byte order keeps iconv from putting a byte-order mark first, which would count as
    // an extra character. The output is read as char32_t, so this expects a little-endian host.
    iconv_t cd = iconv_open("UTF-32LE", charset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // iconv wants a pointer to writable char and advances it, hence the copy.
    std::string in = bytes;
    char* pIn = in.data();
    size_t inLeft = in.size();
    // Room for 16 code points, enough for the one or two expected from a single character. Longer
    // output makes iconv fail, and the result is then empty.
    char32_t buf[16];
    char* pOut = reinterpret_cast<char*>(buf);
    size_t outLeft = sizeof buf;
    size_t r = iconv(cd, &pIn, &inLeft, &pOut, &outLeft);
    // Closed before the result is checked, so both returns below leave no descriptor open.
    iconv_close(cd);
    if (r == size_t(-1) || inLeft != 0)
        return {};
    // outLeft is what remains unused: one character leaves 60 of 64 bytes, and (64 - 60) / 4 gives
    // length 1.
    return std::u32string(buf, (sizeof buf - outLeft) / 4);
}

struct DecodeCase {
    const char* name;
    int enc;
    std::string bytes;
    std::u32string expected;
};

}  // namespace

// The rows for 0x5C and 0x7E matter because some Shift JIS tables read them as yen sign and
// overline. In the pair A4 40 the second byte is also '@', so it must be consumed with its lead
// and not shown separately.
TEST(TextDecoder, DecodesKnownCharactersAndReplacesWhatDoesNotDecode) {
    const DecodeCase cases[] = {
        {"Big5 zhong", ENC_BIG5, Bytes({0xA4, 0xA4}), U"\u4E2D"},
        {"GBK zhong", ENC_GB, Bytes({0xD6, 0xD0}), U"\u4E2D"},
        {"CP932 nichi", ENC_SJIS, Bytes({0x93, 0xFA}), U"\u65E5"},
        {"CP949 ga", ENC_KSC, Bytes({0xB0, 0xA1}), U"\uAC00"},
        {"CP1252 euro", ENC_LATIN1, Bytes({0x80}), U"\u20AC"},
        {"CP1252 e acute", ENC_LATIN1, Bytes({0xE9}), U"\u00E9"},
        {"proprietary pairs shown as GBK", ENC_PROPRIETARY, Bytes({0xD6, 0xD0}), U"\u4E2D"},
        {"ASCII in a run", ENC_BIG5, Bytes({'A', 0xA4, 0xA4, 'B'}), U"A\u4E2DB"},
        {"CP932 keeps backslash and tilde", ENC_SJIS, Bytes({0x5C, 0x7E}), U"\\~"},
        {"Big5 trail byte in ASCII range", ENC_BIG5, Bytes({0xA4, 0x40}), U"\u4E00"},
        // Big5-HKSCS letters with an accent are one pair but two code points.
        {"HKSCS E macron", ENC_BIG5, Bytes({0x88, 0x62}), U"\u00CA\u0304"},
        // Undecodable units: one replacement character per byte.
        {"undecodable pair", ENC_BIG5, Bytes({0xFF, 0xFF}), U"\uFFFD\uFFFD"},
        {"undecodable GBK pair", ENC_GB, Bytes({0xFF, 0xFF}), U"\uFFFD\uFFFD"},
        {"CP1252 hole", ENC_LATIN1, Bytes({0x81}), U"\uFFFD"},
        {"lead byte at the end of the run", ENC_BIG5, Bytes({'x', 0xA4}), U"x\uFFFD"},
        // The pairing rule does not pair 0xA0 'A' under KSC: two units.
        {"unpaired high byte before ASCII", ENC_KSC, Bytes({0xA0, 'A'}), U"\uFFFDA"},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(Hex(Decode(c.enc, c.bytes)), Hex(c.expected)) << c.name;
}

// DecodeUnit returns views into storage the decoder owns, so a caller may hold one while asking
// for others. If that storage moved or was overwritten as it filled, a and b would dangle or
// change.
TEST(TextDecoder, UnitViewsStayValidWhileTheCacheFills) {
    CTextDecoder dec(ENC_BIG5);
    // This pair gives two code points and the next one gives one, so both lengths of view are held
    // through the filling.
    const BYTE multi[2] = {0x88, 0x62};
    const BYTE single[2] = {0xA4, 0xA4};
    std::u32string_view a = dec.DecodeUnit(multi, 2);
    std::u32string_view b = dec.DecodeUnit(single, 2);
    // Fill every other slot; the first views must still read the same.
    for (int b1 = 0; b1 < 256; b1++) {
        BYTE one = BYTE(b1);
        dec.DecodeUnit(&one, 1);
        // All 65536 pairs are asked for, including ones that are no valid character and the two
        // already held.
        for (int b2 = 0; b2 < 256; b2++) {
            const BYTE pair[2] = {BYTE(b1), BYTE(b2)};
            dec.DecodeUnit(pair, 2);
        }
    }
    EXPECT_EQ(a, std::u32string_view(U"\u00CA\u0304"));
    EXPECT_EQ(b, std::u32string_view(U"\u4E2D"));
    // Asking again must return the stored text at the same address, not an equal copy.
    EXPECT_EQ(dec.DecodeUnit(multi, 2).data(), a.data());
}

// Every pair of the encoding's table that the document accepts as one
// character and that iconv reads as one character must encode back to those
// bytes' character, and show as it: typing, the table and display agree.
TEST(TextDecoder, EveryTablePairEncodesBackToTheSameCharacter) {
    for (int enc : {ENC_BIG5, ENC_GB, ENC_SJIS, ENC_KSC}) {
        CTextDecoder dec(enc);
        const char* charset = CTextDecoder::CharsetName(enc);
        // Counts the pairs really compared, because the filters below could otherwise skip
        // everything and let the test pass on nothing.
        int checked = 0;
        std::vector<std::string> failures;
        for (int b1 = 0x80; b1 < 256; b1++) {
            for (int b2 = 0x40; b2 < 256; b2++) {
                if (!IsDoubleBytePair(enc, BYTE(b1), BYTE(b2)))
                    continue;
                const std::string pair{char(b1), char(b2)};
                std::u32string cps = IconvDecode(charset, pair);
                // A size other than 1 covers pairs iconv refuses (0) and pairs that stand for two
                // code points, such as Big5 88 62.
                if (cps.size() != 1 || (cps[0] >= 0xE000 && cps[0] <= 0xF8FF))
                    continue;  // not a character, or a private-use one
                std::string back = dec.Encode(cps);
                checked++;
                // The characters are compared, not the bytes, because a table may hold one
                // character twice: CP932 has U+2170 at both FA40 and EEEF. The length check
                // catches the one-byte '?' of a failed encoding.
                if (back.size() != 2 || IconvDecode(charset, back) != cps)
                    failures.push_back(Hex(pair) + "-> " + Hex(back));
            }
        }
        // If iconv did not know the charset name, every pair would be skipped and the failure list
        // would stay empty; this floor catches that.
        EXPECT_GT(checked, 7000) << "encoding " << enc;
        // The streamed message is evaluated only when the check fails, so failures[0] is not
        // touched on an empty list.
        EXPECT_TRUE(failures.empty()) << "encoding " << enc << ": " << failures.size()
                                      << " failures, first " << failures[0];
    }
}

// What the user adds goes in as the encoding's table writes it (checked
// against iconv's reading of those bytes) and shows as itself; what the
// table lacks becomes '?'.
TEST(TextDecoder, AddedTextIsWrittenByTheEncodingsTable) {
    struct Case {
        const char* name;
        int enc;
        char32_t c;
        // "?" marks a character the encoding cannot hold; no row encodes a real question mark.
        std::string expected;
    } cases[] = {
        {"Big5 zhong", ENC_BIG5, U'\u4E2D', Bytes({0xA4, 0xA4})},
        {"Big5 Eten extension", ENC_BIG5, U'\u7881', Bytes({0xF9, 0xD6})},
        {"Big5 e acute of HKSCS", ENC_BIG5, U'\u00E9', Bytes({0x88, 0x6D})},
        {"Big5 ideographic zero of HKSCS", ENC_BIG5, U'\u3007', Bytes({0xC6, 0xE2})},
        {"Big5 circled one of HKSCS", ENC_BIG5, U'\u2460', Bytes({0xC6, 0xA1})},
        {"GB zhong", ENC_GB, U'\u4E2D', Bytes({0xD6, 0xD0})},
        {"GBK e acute", ENC_GB, U'\u00E9', Bytes({0xA8, 0xA6})},
        {"GBK ideographic zero", ENC_GB, U'\u3007', Bytes({0xA9, 0x96})},
        {"GB euro, which GBK lacks", ENC_GB, U'\u20AC', "?"},
        {"GB18030-only ideograph", ENC_GB, U'\u3400', "?"},
        {"proprietary typed as GB", ENC_PROPRIETARY, U'\u4E2D', Bytes({0xD6, 0xD0})},
        {"Shift JIS nichi", ENC_SJIS, U'\u65E5', Bytes({0x93, 0xFA})},
        {"CP932 NEC circled one", ENC_SJIS, U'\u2460', Bytes({0x87, 0x40})},
        {"CP932 NEC n-ary sum", ENC_SJIS, U'\u2211', Bytes({0x87, 0x94})},
        // CP932 writes FA40, a lead the pairing rule does not take; its NEC
        // copy of the same character is taken instead.
        {"CP932 small roman one by its NEC copy", ENC_SJIS, U'\u2170', Bytes({0xEE, 0xEF})},
        {"CP932 not sign", ENC_SJIS, U'\uFFE2', Bytes({0x81, 0xCA})},
        {"JIS X 0213-only ideograph", ENC_SJIS, U'\u4FF1', "?"},
        {"KSC ga", ENC_KSC, U'\uAC00', Bytes({0xB0, 0xA1})},
        {"KSC han", ENC_KSC, U'\uD55C', Bytes({0xC7, 0xD1})},
        {"CP949 euro", ENC_KSC, U'\u20AC', Bytes({0xA2, 0xE6})},
        {"Western e acute", ENC_LATIN1, U'\u00E9', Bytes({0xE9})},
        {"Western euro", ENC_LATIN1, U'\u20AC', Bytes({0x80})},
        {"Western han", ENC_LATIN1, U'\u4E2D', "?"},
    };
    for (const Case& c : cases) {
        // The shared decoder serves all rows of an encoding, so its state carries over from row to
        // row.
        CTextDecoder& dec = GetTextDecoder(c.enc);
        const std::u32string text(1, c.c);
        const std::string bytes = dec.Encode(text);
        EXPECT_EQ(Hex(bytes), Hex(c.expected)) << c.name;
        // Encode substitutes '?', while EncodeChar returns nothing, which lets a caller tell a
        // missing character from a typed '?'. The read-back checks are skipped, since '?' would
        // not decode to the original character.
        if (c.expected == "?") {
            EXPECT_TRUE(dec.EncodeChar(c.c).empty()) << c.name;
            continue;
        }
        // Two independent readings of the same bytes follow: iconv's, then the decoder's own. A
        // table wrong in the same way in both directions would pass the second but not the first.
        EXPECT_EQ(Hex(IconvDecode(CTextDecoder::CharsetName(c.enc), bytes)), Hex(text))
            << c.name;
        EXPECT_EQ(Hex(dec.Decode(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()))),
                  Hex(text))
            << c.name << " shown";
    }
}

// Whole strings show what single characters cannot: U+00CA is written 88 62 when U+0304 follows
// and 88 66 when 'x' does, so the encoder has to look ahead before choosing. A character that
// cannot be held costs one '?' and its neighbours are still encoded.
TEST(TextDecoder, EncodesTypedTextLeadByteFirst) {
    struct Case {
        const char* name;
        int enc;
        std::u32string text;
        std::string expected;
    } cases[] = {
        {"Big5", ENC_BIG5, U"\u4E2D", Bytes({0xA4, 0xA4})},
        {"GBK", ENC_GB, U"\u4E2D", Bytes({0xD6, 0xD0})},
        {"CP932", ENC_SJIS, U"\u65E5", Bytes({0x93, 0xFA})},
        {"CP949", ENC_KSC, U"\uAC00", Bytes({0xB0, 0xA1})},
        {"CP1252", ENC_LATIN1, U"\u20AC\u00E9", Bytes({0x80, 0xE9})},
        {"ASCII", ENC_SJIS, U"abc 1\t", "abc 1\t"},
        // Two code points that the table writes as one Big5-HKSCS pair.
        {"letter with accent of HKSCS", ENC_BIG5, U"\u00CA\u0304x", Bytes({0x88, 0x62, 'x'})},
        {"letter without its accent", ENC_BIG5, U"\u00CAx", Bytes({0x88, 0x66, 'x'})},
        // What the encoding cannot hold becomes '?'.
        {"hangul in Big5", ENC_BIG5, U"a\uAC00b", "a?b"},
        {"han in Western", ENC_LATIN1, U"\u4E2D", "?"},
        {"emoji", ENC_GB, U"\U0001F600", "?"},
        // Held by the code page, but the document would split the bytes.
        {"CP949 pair the pairing rule rejects", ENC_KSC, U"\uC7B8", "?"},
        {"half-width katakana", ENC_SJIS, U"\uFF71\u65E5", Bytes({'?', 0x93, 0xFA})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(GetTextDecoder(c.enc).Encode(c.text)), Hex(c.expected)) << c.name;
}

TEST(TextDecoder, SampleTextRoundTrips) {
    struct Sample {
        int enc;
        std::u32string text;
    } samples[] = {
        {ENC_LATIN1, U"Caf\u00E9 \u20AC5, na\u00EFve \u00FCber \u2014 \u201Cquoted\u201D"},
        {ENC_BIG5, U"\u4E2D\u6587\u6E2C\u8A66 ABC \u7E41\u9AD4\u5B57\u3002"},
        {ENC_GB, U"\u4E2D\u6587\u7B80\u4F53\u5B57\uFF0C\u6D4B\u8BD5 123"},
        {ENC_SJIS, U"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3002ABC"},
        {ENC_KSC, U"\uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8 \uAC00\uB098\uB2E4"},
        {ENC_PROPRIETARY, U"\u4E2D\u6587 text"},
    };
    for (const Sample& s : samples) {
        CTextDecoder& dec = GetTextDecoder(s.enc);
        std::string bytes = dec.Encode(s.text);
        // No sample contains a question mark, and 0x3F lies below the trail bytes of these
        // encodings, so any '?' here is a replacement.
        EXPECT_EQ(bytes.find('?'), std::string::npos) << "encoding " << s.enc;
        EXPECT_EQ(Hex(dec.Decode(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()))),
                  Hex(s.text))
            << "encoding " << s.enc;
        // And the bytes survive decoding and encoding again.
        std::u32string shown =
            dec.Decode(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()));
        // Stability in the other direction: the bytes chosen for a character must be chosen again
        // after decoding.
        EXPECT_EQ(Hex(dec.Encode(shown)), Hex(bytes)) << "encoding " << s.enc;
    }
}

TEST(TextDecoder, ProgramDecodersAreSharedPerEncoding) {
    // Addresses are compared, since equal behaviour would not show that one object is shared.
    EXPECT_EQ(&GetTextDecoder(ENC_SJIS), &GetTextDecoder(ENC_SJIS));
    EXPECT_NE(&GetTextDecoder(ENC_SJIS), &GetTextDecoder(ENC_KSC));
    EXPECT_EQ(GetTextDecoder(ENC_SJIS).GetEncoding(), ENC_SJIS);
    // A number that is no known encoding gets the Western decoder itself, not a second one like
    // it.
    EXPECT_EQ(&GetTextDecoder(42), &GetTextDecoder(ENC_LATIN1));
}
