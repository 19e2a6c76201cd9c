/*
 * Pins down the text the UU encoder writes, byte by byte, together with its length function and
 * the step that prepares document text for it. The output is a banner, a "begin" line, data lines
 * of up to 45 bytes and the closing lines. The encoding tests take the banner from the encoder
 * itself and compare what stands behind it, while the banner's own wording has separate tests.
 * Allocation failures are set through MemTest, whose state is shared, so tests that switch them on
 * reset it before they end.
 */
#include "tools/uuencode_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "res/banner.h"
#include "support/uu_test_util.h"
#include "tools/uuencode_input.h"

namespace {
std::string Banner() {
    // The encoding of nothing is the banner, the "begin" line and the end
    // lines; the banner is what stands in front of "begin".
    const std::string text = Encode("", "x");
    return text.substr(0, text.find("begin 600 x\n"));
}

// getline drops each "\n" and adds no empty line behind the last one, so "a\n\n" gives "a" and "".
// An empty last entry therefore means a real blank line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(UuencodeBanner, HasTheFixedLinesAroundAnIndentedContactBlock) {
    const std::string banner = Banner();
    ASSERT_EQ(banner.size(), UuencodeBannerLength());
    ASSERT_EQ(banner.back(), '\n');
    const std::vector<std::string> lines = Lines(banner);
    // Five fixed lines, at least two of organisation and address, one empty line, five labelled
    // lines and the closing blank make 14. The indexing below relies on it.
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "This document was UUENCODED with CJK Vellora for Windows.");
    EXPECT_EQ(lines[3], "To UUDECODE and view it, order CJK Vellora from:");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines.back(), "") << "a blank line must come before \"begin\"";

    // Contact block: organisation and address, one empty line, then the
    // labelled lines in order.
    const std::vector<std::string> contact(lines.begin() + 5, lines.end() - 1);
    std::size_t blank = 0;
    while (blank < contact.size() && !contact[blank].empty())
        ++blank;
    ASSERT_LT(blank, contact.size());
    EXPECT_GE(blank, 2u) << "organisation and postal address";
    const char* labels[] = {"Telephone:", "Fax:", "E-mail:", "Web:", "Price:"};
    // Exactly as many lines as labels must follow the empty one, which keeps the label index in
    // the loop within the array.
    ASSERT_EQ(contact.size() - blank - 1, std::size(labels));
    for (std::size_t i = 0; i < contact.size(); ++i) {
        if (i == blank)
            continue;
        EXPECT_EQ(contact[i].substr(0, 2), "  ") << contact[i];
        // Together with the check above, this makes the indent exactly two spaces.
        EXPECT_NE(contact[i][2], ' ') << contact[i];
        if (i > blank) {
            EXPECT_EQ(contact[i].find(labels[i - blank - 1]), 2u) << contact[i];
        }
    }
    // The contact text brings its own final newline; the one added here makes the blank line
    // before "begin".
    EXPECT_EQ(banner.substr(banner.size() - std::strlen(BannerContactText()) - 1),
              std::string(BannerContactText()) + "\n");
}

TEST(UuencodeBanner, ContactValuesAreInventedAndCannotReachAnyone) {
    const std::string contact = BannerContactText();
    EXPECT_NE(contact.find("Vellora"), std::string::npos);
    EXPECT_NE(contact.find("555"), std::string::npos);
    // Every domain ends in the reserved top-level name .invalid.
    for (std::size_t at = contact.find('@'); at != std::string::npos; at = contact.find('@', at + 1)) {
        const std::size_t end = contact.find_first_of(" \n", at);
        // The domain ends at the next space or newline, and ".invalid" is its last eight
        // characters.
        EXPECT_EQ(contact.substr(end - 8, 8), ".invalid");
    }
    const std::size_t web = contact.find("http://");
    ASSERT_NE(web, std::string::npos);
    EXPECT_NE(contact.substr(web, contact.find('\n', web) - web).find(".invalid"), std::string::npos);
}

// One example: the input bytes, the name for the "begin" line, and the whole output expected
// behind the banner.
struct EncodeCase {
    const char* label;
    std::string data;
    std::string name;
    std::string afterBanner;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.label; }

class UuencodeExamples : public testing::TestWithParam<EncodeCase> {};

// UuencodeLength sees only the two sizes, not the data, and must still foretell the exact length
// of the text.
TEST_P(UuencodeExamples, GivesTheLinesAfterTheBanner) {
    const EncodeCase& c = GetParam();
    const std::string text = Encode(c.data, c.name);
    EXPECT_EQ(text, Banner() + c.afterBanner);
    DWORD length = 0;
    ASSERT_TRUE(UuencodeLength(static_cast<DWORD>(c.data.size()), static_cast<DWORD>(c.name.size()), &length));
    EXPECT_EQ(text.size(), length);
}

// Builds the full line of 45 'A' bytes from 15 equal groups: three times 0x41 splits into 16, 20,
// 5 and 1, which is "04%!".
std::string Repeat(const std::string& s, int times) {
    std::string out;
    while (times-- > 0)
        out += s;
    return out;
}

// The short rows show the padding. For "a" the length character is '!' (32 + 1), and 0x610000
// splits into 24, 16, 0 and 0, written "80``". The group keeps its four characters, and the length
// alone says how many bytes are real.
INSTANTIATE_TEST_SUITE_P(
    Cases, UuencodeExamples,
    testing::Values(
        EncodeCase{"abc", "abc", "x.txt", "begin 600 x.txt\n#86)C\n`\nend\n"},
        EncodeCase{"zeros", std::string(4, '\0'), "z", "begin 600 z\n$````````\n`\nend\n"},
        EncodeCase{"empty", "", "empty.bin", "begin 600 empty.bin\n`\nend\n"},
        EncodeCase{"emptyName", "abc", "", "begin 600 \n#86)C\n`\nend\n"},
        EncodeCase{"oneByte", "a", "n", "begin 600 n\n!80``\n`\nend\n"},
        EncodeCase{"twoBytes", "ab", "n", "begin 600 n\n\"86(`\n`\nend\n"},
        EncodeCase{"line45", std::string(45, 'A'), "n", "begin 600 n\nM" + Repeat("04%!", 15) + "\n`\nend\n"}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.label); });

// 16 bytes of "begin" line, 6 of data line and 6 of closing lines.
TEST(UuencodeBuffer, AbcUnderXTxtIsBannerPlus28Bytes) {
    EXPECT_EQ(Encode("abc", "x.txt").size(), UuencodeBannerLength() + 28);
}

// A full line is the length character, 15 groups of four and the newline, 1 + 60 + 1 = 62. Byte 46
// adds a line of 6: '!', one group and the newline.
TEST(UuencodeBuffer, FullLineIs62BytesAndThe46thByteStartsAShortLine) {
    const std::string banner = Banner();
    const std::string head = "begin 600 n\n";
    const std::string t45 = Encode(std::string(45, 'q'), "n").substr(banner.size() + head.size());
    const std::string t46 = Encode(std::string(46, 'q'), "n").substr(banner.size() + head.size());
    ASSERT_EQ(t45.size(), 62u + 6);
    EXPECT_EQ(t45[0], 'M');
    EXPECT_EQ(t45[61], '\n');
    EXPECT_EQ(t45.substr(62), "`\nend\n");
    ASSERT_EQ(t46.size(), 62u + 6 + 6);
    EXPECT_EQ(t46.substr(0, 62), t45.substr(0, 62));
    EXPECT_EQ(t46[62], '!');
    EXPECT_EQ(t46[67], '\n');
}

// The encoder against an independent one, and its length against the
// formula, for every remainder and many line counts.
TEST(UuencodeBuffer, MatchesAPlainEncoderAndTheLengthFormulaForManySizes) {
    std::mt19937 rng(4521);
    // 0 to 200 passes through every remainder of 45 several times; the larger sizes sit around a
    // line edge and around 65536.
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n <= 200; ++n)
        sizes.push_back(n);
    for (std::size_t n : {449u, 450u, 451u, 4095u, 65535u, 65536u, 65537u, 100000u})
        sizes.push_back(n);
    const std::string banner = Banner();
    for (std::size_t n : sizes) {
        const std::string data = RandomBytes(rng, n);
        const std::string text = Encode(data, "file.bin");
        EXPECT_EQ(text, banner + "begin 600 file.bin\n" + ReferenceDataLines(data) + "`\nend\n") << n;
        const DWORD r = n % 45;
        // The terms are the banner, "begin 600 ", the eight letters of the name, a newline, the
        // full lines, the short line and the closing lines. A short line of r bytes takes 4 * ((r
        // - 1) / 3) + 6: 6 for one byte, 10 for four. It is left out for r = 0, where the unsigned
        // r - 1 would wrap.
        const DWORD expected = UuencodeBannerLength() + 10 + 8 + 1 + 62 * DWORD(n / 45) +
                               (r ? 4 * ((r - 1) / 3) + 6 : 0) + 6;
        DWORD length = 0;
        ASSERT_TRUE(UuencodeLength(DWORD(n), 8, &length));
        EXPECT_EQ(length, expected) << n;
        EXPECT_EQ(text.size(), expected) << n;
        // The search starts 10 characters into the "begin" line, past its own two spaces.
        EXPECT_EQ(text.find(' ', banner.size() + 10), std::string::npos) << "no spaces in data lines";
    }
}

// The encoder makes a single allocation attempt, and when that fails it leaves the caller's length
// as it was.
TEST(UuencodeBuffer, NoMemoryGivesNothingAndLeaksNothing) {
    const long live = MemTest::LiveBlocks();
    MemTest::Reset();
    MemTest::FailNth(1);
    DWORD length = 12345;
    const BYTE data[] = {1, 2, 3};
    EXPECT_EQ(UuencodeBuffer(data, 3, "x", &length), nullptr);
    EXPECT_EQ(length, 12345u);
    EXPECT_EQ(MemTest::Attempts(), 1);
    EXPECT_EQ(MemTest::LiveBlocks(), live);
    MemTest::Reset();
}

TEST(UuencodeBuffer, RunsWhoseTextWouldPassFourGigabytesAreRefusedBeforeAllocating) {
    DWORD length = 0;
    EXPECT_FALSE(UuencodeLength(0xFFFFFFFFu, 1, &length));
    // The largest whole-line run that still fits.
    const DWORD fixed = UuencodeBannerLength() + 10 + 1 + 1 + 6;
    // Rounding down gives the last line count whose text still fits in a DWORD; one line more
    // needs another 62 bytes and must be refused.
    const DWORD lines = (0xFFFFFFFFu - fixed) / 62;
    ASSERT_TRUE(UuencodeLength(lines * 45, 1, &length));
    EXPECT_EQ(length, fixed + 62 * lines);
    EXPECT_FALSE(UuencodeLength((lines + 1) * 45, 1, &length));

    MemTest::Reset();
    // The refusal depends on the size alone, so the null data pointer is never read.
    EXPECT_EQ(UuencodeBuffer(nullptr, 0xFFFFFFFFu, "x", &length), nullptr);
    EXPECT_EQ(MemTest::Attempts(), 0);
}

struct InputCase {
    const char* label;
    std::string text;
    std::string saved;  // "" when nothing is to be encoded
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.label; }

class UuencodeTextInputCases : public testing::TestWithParam<InputCase> {};

// Null is the answer for input that leaves nothing to encode, and the size then keeps its old
// value. Otherwise the block is exactly as large as the reported size, with no terminator counted
// in.
TEST_P(UuencodeTextInputCases, GivesTheSavedForm) {
    const InputCase& c = GetParam();
    DWORD size = 777;
    HGLOBAL h = UuencodeTextInput(reinterpret_cast<const BYTE*>(c.text.data()), DWORD(c.text.size()), &size);
    if (c.saved.empty()) {
        EXPECT_EQ(h, nullptr);
        EXPECT_EQ(size, 777u);
        return;
    }
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), size);
    EXPECT_EQ(BlockBytes(h, size), c.saved);
    GlobalFree(h);
}

// LF is a hard break and is saved as CR LF, while a lone CR is a soft break and vanishes. Text
// made only of soft breaks thus counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, UuencodeTextInputCases,
    testing::Values(InputCase{"lf", "a\nc", "a\r\nc"},
                    InputCase{"softBreaks", "one \rtwo\n\nthree\r", "one two\r\n\r\nthree"},
                    InputCase{"highBytes", "\xa4\xa4\n\xe5", "\xa4\xa4\r\n\xe5"},
                    InputCase{"empty", "", ""},
                    InputCase{"onlySoftBreaks", "\r\r", ""}),
    [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.label); });

// The LF grows to CR LF, so 61 0D 0A 63 is encoded: '$' for four bytes, "80T*" for the first three
// and "8P``" for the last. The newline in front of "begin" in the search string makes sure it
// starts a line.
TEST(UuencodeTextInput, ALfCEncodesAsFourBytes) {
    DWORD size = 0;
    const BYTE text[] = {'a', '\n', 'c'};
    HGLOBAL hInput = UuencodeTextInput(text, 3, &size);
    ASSERT_NE(hInput, nullptr);
    ASSERT_EQ(size, 4u);
    DWORD length = 0;
    HGLOBAL hText = UuencodeBuffer(GlobalLock(hInput), size, "untitled", &length);
    GlobalUnlock(hInput);
    GlobalFree(hInput);
    ASSERT_NE(hText, nullptr);
    const std::string encoded = BlockBytes(hText, length);
    GlobalFree(hText);
    EXPECT_NE(encoded.find("\nbegin 600 untitled\n$80T*8P``\n`\nend\n"), std::string::npos);
}

// The text is not empty, so the null result can only come from the failed allocation.
TEST(UuencodeTextInput, NoMemoryGivesNothing) {
    const long live = MemTest::LiveBlocks();
    MemTest::Reset();
    MemTest::FailAll(true);
    DWORD size = 0;
    const BYTE text[] = {'a'};
    EXPECT_EQ(UuencodeTextInput(text, 1, &size), nullptr);
    MemTest::Reset();
    EXPECT_EQ(MemTest::LiveBlocks(), live);
}
}  // namespace
