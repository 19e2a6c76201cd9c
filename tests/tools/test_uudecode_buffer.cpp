/*
 * Checks the UU decoder from three sides: tables of small hand-made texts, direct calls that
 * count, write or allocate, and encoder output decoded again. The table rows go through the Decode
 * helper, which gives a success flag, a name and the bytes. Decoding has two phases, the search
 * for the "begin" line and then the data lines behind it. The stream test drives these phases
 * piece by piece, with state objects carried from one piece to the next, and measures them against
 * the whole-text result. The last test does the same for the encoder's pieces.
 */
#include "tools/uudecode_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/uu_test_util.h"
#include "tools/uuencode_buffer.h"

namespace {
using namespace std::string_literals;

// One row of the tables. The name and bytes count only when ok is true; failing rows leave them
// empty. The bytes are a std::string so that they can hold zeros, which the rows with zeros write
// with the s suffix, as a plain literal would end at its first zero.
struct DecodeCase {
    const char* label;
    std::string text;
    bool ok;
    std::string name;
    std::string bytes;
};

// gtest finds this by its name and argument type and prints a row's label in place of a dump of
// the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.label; }

class UudecodeCases : public testing::TestWithParam<DecodeCase> {};

// Runs once for each row of both tables. The flag is asserted first, since without a "begin" line
// there is no name and no data to compare.
TEST_P(UudecodeCases, GivesNameAndBytes) {
    const DecodeCase& c = GetParam();
    const Decoded d = Decode(c.text);
    ASSERT_EQ(d.ok, c.ok);
    if (!c.ok)
        return;
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(d.bytes, c.bytes);
}

// Three bytes, the zero line and the end line. '#' is 35 - 32 = 3, the byte count. The group
// "86)C" has the values 24, 22, 9 and 35, which join to 0x616263, "abc".
const std::string kAbc = "#86)C\n`\nend\n";

// The "begin" line: where it may stand and what its name is.
INSTANTIATE_TEST_SUITE_P(
    BeginLine, UudecodeCases,
    testing::Values(
        DecodeCase{"plain", "begin 600 x.txt\n" + kAbc, true, "x.txt", "abc"},
        DecodeCase{"afterHeaders", "From: a@b\nSubject: begin here\n\nbegin 644 f\n" + kAbc + "trailer\n", true, "f", "abc"},
        DecodeCase{"crLfEnds", "begin 644 name\r\n#86)C\r\n`\r\nend\r\n", true, "name", "abc"},
        DecodeCase{"trailingSpaceKept", "begin 600 a b \n" + kAbc, true, "a b ", "abc"},
        DecodeCase{"manySpaces", "begin   0755   z\n" + kAbc, true, "z", "abc"},
        DecodeCase{"nameStartsWithTab", "begin 600 \tt\n" + kAbc, true, "\tt", "abc"},
        DecodeCase{"crInsideNameDropped", "begin 600 a\rb\n" + kAbc, true, "ab", "abc"},
        DecodeCase{"crBeforeBeginPassedOver", "x\n\rbegin 600 c\n" + kAbc, true, "c", "abc"},
        DecodeCase{"firstQualifyingLine", "begi\nbegin 600\nbegin 600 y\n" + kAbc + "begin 600 z\n", true, "y", "abc"},
        DecodeCase{"noName", "begin 600 \n" + kAbc, false, "", ""},
        DecodeCase{"noModeSpace", "begin 600\n" + kAbc, false, "", ""},
        DecodeCase{"lastLineWithoutLf", "begin 600 x", false, "", ""},
        DecodeCase{"modeDigit8", "begin 608 x\n" + kAbc, false, "", ""},
        DecodeCase{"modeDigit9ThenGood", "begin 9 x\nbegin 7 y\n" + kAbc, true, "y", "abc"},
        DecodeCase{"tabAfterMode", "begin 600\tx\n" + kAbc, false, "", ""},
        DecodeCase{"indented", " begin 600 x\n" + kAbc, false, "", ""},
        DecodeCase{"capitals", "BEGIN 600 x\n" + kAbc, false, "", ""},
        DecodeCase{"afterLoneCr", "junk\rbegin 600 x\n" + kAbc, false, "", ""},
        DecodeCase{"emptyText", "", false, "", ""},
        DecodeCase{"nameOf200Cut", "begin 600 " + std::string(200, 'n') + "\n" + kAbc, true, std::string(127, 'n'), "abc"},
        DecodeCase{"nameOf10000Cut", "begin 600 " + std::string(10000, 'q') + "\n" + kAbc, true, std::string(127, 'q'), "abc"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.label); });

// Data lines: the skips, the ends and the damaged forms.
INSTANTIATE_TEST_SUITE_P(
    DataLines, UudecodeCases,
    testing::Values(
        DecodeCase{"encodedEmptyFile", "begin 600 e\n`\nend\n", true, "e", ""},
        DecodeCase{"noDataLinesAtAll", "begin 600 e\n", true, "e", ""},
        DecodeCase{"graveZeros", "begin 600 z\n$````````\n`\nend\n", true, "z", "\0\0\0\0"s},
        DecodeCase{"spaceZeros", "begin 600 z\n$        \n \nend\n", true, "z", "\0\0\0\0"s},
        DecodeCase{"spaceInLengthEnds", "begin 600 x\n#86)C\n \n#86)C\n", true, "x", "abc"},
        DecodeCase{"controlInLengthEnds", "begin 600 x\n#86)C\n\x01#86)C\n", true, "x", "abc"},
        DecodeCase{"delInLengthEnds", "begin 600 x\n#86)C\n\x7f#86)C\n", true, "x", "abc"},
        DecodeCase{"highInLengthEnds", "begin 600 x\n#86)C\n\xa1#86)C\n", true, "x", "abc"},
        DecodeCase{"noZeroLineBeforeEnd", "begin 600 x\n#86)C\nend\n", true, "x", "abc8"},
        DecodeCase{"textEndsAfterFirstOfGroup", "begin 600 x\n#8", true, "x", "b"},
        DecodeCase{"textEndsAfterSecondOfGroup", "begin 600 x\n#86", true, "x", "a"},
        DecodeCase{"textEndsAfterThirdOfGroup", "begin 600 x\n#86)", true, "x", "ab"},
        DecodeCase{"tailOfShortLineSkipped", "begin 600 x\n!86xyz\n#86)C\n`\n", true, "x", "aabc"},
        // A line that ends on a whole group skips nothing: the "!" behind it
        // is the next line's length character (one byte, "a").
        DecodeCase{"afterWholeGroupsNextLength", "begin 600 x\n#86)C!86\n`\n", true, "x", "abca"},
        DecodeCase{"tabsPassedOver", "begin 600 x\n\t#\t86\t)\tC\t\n`\n", true, "x", "abc"},
        DecodeCase{"softBreakBetweenGroups", "begin 600 x\n&86)C\r86)C\n`\n", true, "x", "abcabc"},
        DecodeCase{"softBreakAfterLength", "begin 600 x\n#\r86)C\n`\n", true, "x", "abc"},
        DecodeCase{"softBreakInsideTakenAsSecond", "begin 600 x\n#8\r6)", true, "x", "\x62\xd5\x89"},
        DecodeCase{"afterEndIgnored", "begin 600 x\n#86)C\n`\nend\n#86)C\n", true, "x", "abc"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.label); });

// Hand-made groups for the 94-byte line: bytes 0..93.
std::string Groups(const std::string& bytes) {
    std::string out;
    // Takes three bytes at a time and pads the last group with zeros: 94 bytes make 31 full groups
    // and one with a single byte, 128 characters in all.
    for (std::size_t g = 0; g < bytes.size(); g += 3) {
        unsigned char b[3] = {0, 0, 0};
        for (std::size_t j = 0; j < 3 && g + j < bytes.size(); ++j)
            b[j] = static_cast<unsigned char>(bytes[g + j]);
        // Joins the three bytes into 24 bits, which are then cut into four values of six bits,
        // highest first.
        const unsigned w = (unsigned{b[0]} << 16) | (unsigned{b[1]} << 8) | b[2];
        const unsigned v[4] = {w >> 18, (w >> 12) & 63, (w >> 6) & 63, w & 63};
        // Value x becomes the character 32 + x, except that zero becomes '`' and not a space. '`'
        // - 32 is 64, whose low six bits are zero as well, so both forms stand for 0.
        for (unsigned x : v)
            out += static_cast<char>(x ? 32 + x : '`');
    }
    return out;
}

// '~' is 126 - 32 = 94, the highest count a printable ASCII character can give. The encoder stops
// at 45 bytes a line, so this line has to be built by hand. The values i * 7 + 3 run past 255 and
// wrap in the cast, which mixes low and high bytes.
TEST(UudecodeBuffer, LengthCharacter94IsAccepted) {
    std::string bytes;
    for (int i = 0; i < 94; ++i)
        bytes += static_cast<char>(i * 7 + 3);
    const Decoded d = Decode("begin 600 long\n~" + Groups(bytes) + "\n`\nend\n");
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.bytes, bytes);
}

// A null output pointer makes the call count only, so a caller can size the buffer, here exactly
// three bytes, and call again. Both passes fill in the name, which is why it is set to "stale"
// before each.
TEST(UudecodeBuffer, CountsWithoutOutputAndWritesTheSameCount) {
    const std::string text = "begin 600 x\n#86)C\n`\n";
    char name[UUDECODE_NAME_SIZE] = "stale";
    DWORD counted = 0, written = 0;
    const auto* p = reinterpret_cast<const BYTE*>(text.data());
    ASSERT_TRUE(UudecodeBuffer(p, DWORD(text.size()), nullptr, name, &counted));
    EXPECT_STREQ(name, "x");
    BYTE out[3] = {};
    std::strcpy(name, "stale");
    ASSERT_TRUE(UudecodeBuffer(p, DWORD(text.size()), out, name, &written));
    EXPECT_STREQ(name, "x");
    EXPECT_EQ(counted, 3u);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "abc");
}

TEST(UudecodeBuffer, FindBeginGivesTheOffsetAfterTheLine) {
    const std::string text = "hi\r\nbegin 600 q\r\n#86)C";
    char name[UUDECODE_NAME_SIZE];
    DWORD start = 0;
    ASSERT_TRUE(UudecodeFindBegin(reinterpret_cast<const BYTE*>(text.data()), DWORD(text.size()), name, &start));
    EXPECT_EQ(start, text.find('#'));
    EXPECT_STREQ(name, "q");
    EXPECT_EQ(UudecodeDataLines(reinterpret_cast<const BYTE*>(text.data()), DWORD(text.size()), start, nullptr), 3u);
}

// The handle tells success and the count tells the size, so an empty file still needs a handle
// that is not null. The block then has 1 byte while the count is 0, and a caller must go by the
// count. The caller also frees the block.
TEST(UudecodeToBlock, EmptyDataGivesAOneByteBlockAndCountZero) {
    const std::string text = "begin 600 e\n`\nend\n";
    char name[UUDECODE_NAME_SIZE];
    DWORD count = 99;
    HGLOBAL h = UudecodeToBlock(reinterpret_cast<const BYTE*>(text.data()), DWORD(text.size()), name, &count);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(GlobalSize(h), 1u);
    EXPECT_STREQ(name, "e");
    GlobalFree(h);
}

// The name starts uninitialised, so the empty string after the first call was written by that
// call. The count is set once and checked after both calls: neither failure may touch it.
TEST(UudecodeToBlock, NoBeginOrNoMemoryGivesNothingAndLeaksNothing) {
    const long live = MemTest::LiveBlocks();
    char name[UUDECODE_NAME_SIZE];
    DWORD count = 99;
    const std::string none = "no begin line here\n#86)C\n";
    MemTest::Reset();
    EXPECT_EQ(UudecodeToBlock(reinterpret_cast<const BYTE*>(none.data()), DWORD(none.size()), name, &count), nullptr);
    EXPECT_EQ(MemTest::Attempts(), 0) << "nothing is allocated without a begin line";
    EXPECT_STREQ(name, "");

    const std::string text = "begin 600 x\n#86)C\n";
    // The text is good here and only the allocation fails, so the null result cannot come from a
    // missing "begin" line.
    MemTest::FailNth(1);
    EXPECT_EQ(UudecodeToBlock(reinterpret_cast<const BYTE*>(text.data()), DWORD(text.size()), name, &count), nullptr);
    EXPECT_EQ(count, 99u);
    MemTest::Reset();
    EXPECT_EQ(MemTest::LiveBlocks(), live);
}

// Everything the encoder writes comes back, in the forms a mail or the wrap
// layout may give it: CR LF line ends, and soft breaks (CR) anywhere except
// between the first two characters of a group.
TEST(UudecodeBuffer, RoundTripsTheEncoderThroughLineEndsAndSoftBreaks) {
    std::mt19937 rng(20240611);
    // Sizes on both sides of one and two full lines of 45 bytes, and 0 to 3 for each way a group
    // can be filled.
    for (std::size_t n : {0u, 1u, 2u, 3u, 44u, 45u, 46u, 89u, 90u, 91u, 1000u, 4096u}) {
        const std::string data = RandomBytes(rng, n);
        const std::string name = "f" + std::to_string(n) + ".bin";
        const std::string text = Encode(data, name);

        const Decoded plain = Decode(text);
        ASSERT_TRUE(plain.ok);
        EXPECT_EQ(plain.name, name);
        EXPECT_EQ(plain.bytes, data) << n;

        const Decoded crlf = Decode(WithCrLf(text));
        ASSERT_TRUE(crlf.ok);
        EXPECT_EQ(crlf.name, name);
        EXPECT_EQ(crlf.bytes, data) << n;

        // Soft breaks at random places of the data lines, never right after
        // the first character of a group.
        const std::size_t dataStart = text.find(name + "\n") + name.size() + 1;
        // Everything up to the end of the "begin" line is copied unbroken, as a TAB there could
        // become part of the name.
        std::string broken = text.substr(0, dataStart);
        std::size_t column = 0;
        std::uniform_int_distribution<int> chance(0, 5);
        for (std::size_t i = dataStart; i < text.size(); ++i) {
            const char c = text[i];
            broken += c;
            if (c == '\n') {
                column = 0;
                continue;
            }
            ++column;
            // The column counts the length character as 1, so groups start at columns 2, 6, 10 and
            // so on. In "#86)C" nothing may follow the '8' at column 2, because a CR there is
            // taken as the group's second character; behind the '6' at column 3 it is passed over.
            const bool afterFirstOfGroup = column >= 2 && (column - 2) % 4 == 0;
            // About one allowed place in six gets a break, half of them CR and half TAB.
            if (!afterFirstOfGroup && chance(rng) == 0)
                broken += chance(rng) < 3 ? '\r' : '\t';
        }
        const Decoded soft = Decode(broken);
        ASSERT_TRUE(soft.ok);
        EXPECT_EQ(soft.bytes, data) << n;
    }
}
// The streaming phases over a text cut into two pieces at every offset, and
// into many random pieces, give the name and bytes of the whole-text
// decoder: full lines, short lines, lines cut inside a group, CR LF, TABs
// in data lines and a text that ends after a group's first character.
TEST(UudecodeStream, PiecesAtEveryCutGiveTheWholeTextsResult) {
    std::mt19937 rng(29);
    const std::string data = RandomBytes(rng, 200);
    std::string text = "junk\nbegin 644 piece name.bin\r\n";
    std::string lines = Encode(data, "x");
    // Strips the banner and the encoder's "begin" line, so that the data lines can stand under the
    // CR LF one made above.
    lines = lines.substr(lines.find('\n', lines.find("begin")) + 1);
    // The first 130 characters are two lines of 62 and six of the third, ending behind the first
    // character of a group, so the "#" lands inside that group. No result is worked out by hand
    // for this damage: the expected bytes come from Decode on the same text.
    text += WithCrLf(lines.substr(0, 130)) + "#\t" + lines.substr(130, 40) + "\n%%x\n" + lines.substr(170);
    // The second text stops at 97: 31 characters of head, a first line of 63 with its CR LF, then
    // a length character and half a group. The third has "M!" in place of the closing newline,
    // zero line and end line.
    const std::string texts[] = {text, text.substr(0, 97), text.substr(0, text.size() - 7) + "M!"};
    for (const std::string& t : texts) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(t.data());
        const DWORD n = DWORD(t.size());
        const Decoded whole = Decode(t);
        ASSERT_TRUE(whole.ok);
        // Decodes t cut at the given ascending offsets; the last piece runs to the end of the
        // text. The scan and the state outlive the pieces, since a name or a group may be split
        // between two of them.
        auto streamed = [&](const std::vector<DWORD>& cuts) {
            UudecodeBeginScan scan;
            UudecodeDataState state;
            std::string out;
            bool found = false;
            DWORD from = 0;
            for (size_t c = 0; c <= cuts.size(); ++c) {
                const DWORD to = c < cuts.size() ? cuts[c] : n;
                const BYTE* piece = bytes + from;
                DWORD length = to - from;
                DWORD data = 0;
                // The assignment in the condition makes the scan run until it first succeeds and
                // then no more. On success data is the offset in this piece where the data lines
                // start, so the rest of the same piece goes on to UudecodeDataStep.
                if (!found && (found = UudecodeBeginStep(scan, piece, length, &data))) {
                    piece += data;
                    length -= data;
                } else if (!found) {
                    length = 0;
                }
                std::string buf(length + 1, '\0');
                if (found) {
                    DWORD k = UudecodeDataStep(state, piece, length, reinterpret_cast<BYTE*>(buf.data()));
                    out += buf.substr(0, k);
                }
                from = to;
            }
            // A text that ends on the first character of a group still gives a byte: the table row
            // with "#8" expects "b". Only the end of the text settles that, so UudecodeDataEnd is
            // called once, after the last piece.
            char last = 0;
            if (UudecodeDataEnd(state, reinterpret_cast<BYTE*>(&last)))
                out += last;
            // EXPECT and not ASSERT, as a fatal gtest assertion returns without a value and cannot
            // stand in a lambda that returns a string.
            EXPECT_TRUE(found);
            EXPECT_EQ(std::string(scan.name), whole.name);
            return out;
        };
        // Cuts at 0 and at n are included; they put an empty piece before or behind the text.
        for (DWORD cut = 0; cut <= n; ++cut)
            ASSERT_TRUE(streamed({cut}) == whole.bytes) << "cut at " << cut << " of " << n;
        for (int round = 0; round < 50; ++round) {
            std::vector<DWORD> cuts;
            // Steps of 0 to 8 make short pieces, and a step of 0 repeats an offset, which gives an
            // empty piece in the middle.
            for (DWORD at = DWORD(rng() % 5); at < n; at += DWORD(rng() % 9))
                cuts.push_back(at);
            ASSERT_TRUE(streamed(cuts) == whole.bytes) << "round " << round;
        }
    }
}

// The encoder's pieces (head, the lines of whole-line pieces, tail) make
// the whole-text encoder's bytes.
TEST(UuencodeStream, WholeLinePiecesMakeTheWholeTextsBytes) {
    std::mt19937 rng(31);
    for (DWORD n : {0u, 1u, 44u, 45u, 46u, 90u, 1000u, 4501u}) {
        const std::string data = RandomBytes(rng, n);
        const BYTE* bytes = reinterpret_cast<const BYTE*>(data.data());
        // The buffer has exactly the sum of the three lengths, so the pointer check at the end
        // also ties the length functions to what is written.
        std::string out(UuencodeHeadLength(4) + UuencodeLinesLength(n) + UuencodeTailLength(), '\0');
        BYTE* p = reinterpret_cast<BYTE*>(out.data());
        p = UuencodeHead(p, "name");
        for (DWORD at = 0; at < n;) {
            // Each piece but the last must hold whole lines, because a short line in the middle
            // would differ from the whole-text encoding. For 46 bytes the pieces are 45 and 1, or
            // all 46 at once.
            const DWORD piece = std::min<DWORD>(n - at, UU_LINE_BYTES * DWORD(1 + rng() % 4));
            p = UuencodeLines(p, bytes + at, piece);
            at += piece;
        }
        p = UuencodeTail(p);
        EXPECT_EQ(p, reinterpret_cast<BYTE*>(out.data()) + out.size());
        EXPECT_TRUE(out == Encode(data, "name")) << n;
    }
}
}  // namespace
