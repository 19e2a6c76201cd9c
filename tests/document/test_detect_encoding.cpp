// Detection of UTF-8 before the legacy detector: well-formed text that is
// not plain ASCII, a sequence cut short by the very end included.
#include <gtest/gtest.h>

#include <string>

#include "document/detect_encoding.h"
#include "framework/text/dbcs.h"

namespace {

struct DetectCase {
    // Also the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    // Built from a plain literal, so a row with a zero byte would end there.
    std::string bytes;
    bool utf8;  // DetectEncoding answers ENC_UTF8
};

class DetectUtf8 : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectUtf8, WellFormedTextIsUtf8) {
    const DetectCase& c = GetParam();
    const BYTE* p = reinterpret_cast<const BYTE*>(c.bytes.data());
    const int nEncoding = DetectEncoding(p, DWORD(c.bytes.size()));
    // A false row only rules out UTF-8; which other answer comes back is left open.
    if (c.utf8)
        EXPECT_EQ(nEncoding, ENC_UTF8);
    else
        EXPECT_NE(nEncoding, ENC_UTF8);
}

// Position decides for the cut rows: E5 A5 lacking its third byte passes at the very end, while E4
// BD followed by a space fails despite the valid pair after it. E0 80 fails even at the end, since
// no valid sequence begins that way.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectUtf8,
    ::testing::Values(
        DetectCase{"french", "Cher coll\xC3\xA8gue, \xC3\xA0 bient\xC3\xB4t.\n", true},
        DetectCase{"chinese", "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C", true},
        DetectCase{"emoji", "ok \xF0\x9F\x91\x8D", true},
        DetectCase{"cutShortAtTheEnd", "\xE4\xBD\xA0\xE5\xA5", true},
        DetectCase{"cutAfterTheLead", "caf\xC3\xA9 \xE4", true},
        DetectCase{"cutFourByte", "a\xC3\xA9\xF0\x9F\x98", true},
        DetectCase{"cutShortInTheMiddle", "\xE4\xBD x \xC3\xA9", false},
        DetectCase{"cutLeadThatCannotStart", "a\xC3\xA9\xE0\x80", false},
        DetectCase{"overlong", "a\xC0\xAF\xC3\xA9", false},
        DetectCase{"surrogate", "\xED\xA0\x80\xC3\xA9", false},
        DetectCase{"latin1Accent", "caf\xE9 cr\xE8me", false},
        DetectCase{"big5", "\xA4\xA4\xA4\xE5\xA6\x72", false},
        DetectCase{"plainAscii", "plain text", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetectUtf8, PlainAsciiSaysNothingAndTheToolNameIsUtf8) {
    // Encodings count from 0, so -1 is distinct from all of them.
    EXPECT_EQ(DetectEncoding(reinterpret_cast<const BYTE*>("abc"), 3), -1);
    EXPECT_STREQ(EncodingToolName(ENC_UTF8), "utf8");
}

}  // namespace
