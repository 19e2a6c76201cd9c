// Grapheme clusters of UTF-8 text against ICU's own character break
// iterator (the oracle), with the bytes UTF-8 cannot read, and line
// breaks, as clusters of their own; and the East Asian Width.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/text/grapheme_clusters.h"
#include "framework/text/utf8_chars.h"
#include "icu_clusters.h"

namespace {
using namespace icu_oracle;

std::vector<DWORD> Forward(const std::string& s) {
    const BYTE* p = reinterpret_cast<const BYTE*>(s.data());
    std::vector<DWORD> out;
    for (DWORD i = 0; i < s.size();) {
        i += Utf8ClusterLength(p, i, DWORD(s.size()));
        out.push_back(i);
    }
    return out;
}

// From each boundary back to the one before it.
std::vector<DWORD> Backward(const std::string& s, const std::vector<DWORD>& stops) {
    const BYTE* p = reinterpret_cast<const BYTE*>(s.data());
    std::vector<DWORD> out;
    for (DWORD b : stops)
        out.push_back(Utf8PrevClusterStart(p, 0, b));
    return out;
}

void ExpectClustersOf(const std::string& s, const char* name) {
    const std::vector<DWORD> expected = ExpectedBoundaries(s);
    EXPECT_EQ(Forward(s), expected) << name;
    std::vector<DWORD> starts{0};
    starts.insert(starts.end(), expected.begin(), expected.end() - (expected.empty() ? 0 : 1));
    EXPECT_EQ(Backward(s, expected), starts) << name;
}

class ClusterTable : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(ClusterTable, StopsAreIcusBoundaries) { ExpectClustersOf(GetParam().utf8, GetParam().name); }

INSTANTIATE_TEST_SUITE_P(Cases, ClusterTable, ::testing::ValuesIn(kClusterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes that are no well-formed sequence stand alone, and a mark after one
// does not join it; expected stops worked by hand.
struct StrayCase {
    const char* name;
    std::string bytes;
    std::vector<DWORD> stops;
};

class StrayBytes : public ::testing::TestWithParam<StrayCase> {};

TEST_P(StrayBytes, StandAlone) {
    const StrayCase& c = GetParam();
    EXPECT_EQ(Forward(c.bytes), c.stops);
    EXPECT_EQ(ExpectedBoundaries(c.bytes), c.stops) << "the oracle agrees";
    ExpectClustersOf(c.bytes, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrayBytes,
    ::testing::Values(
        StrayCase{"lone", "\x80", {1}},
        StrayCase{"markAfterStray", "\xE4\xB8\xCC\x81z", {1, 2, 4, 5}},
        StrayCase{"cutMark", "e\xCC", {1, 2}},
        StrayCase{"surrogateBytes", "\xED\xA0\x80", {1, 2, 3}},
        StrayCase{"latin1Word", "caf\xE9\xCC\x81", {1, 2, 3, 4, 6}},
        StrayCase{"emojiThenStray", "\xF0\x9F\x91\x8D\xF0\x9F\x8F", {4, 5, 6, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

// Random texts from code points of every cluster class, and stray bytes:
// the quick answers for plain neighbours never disagree with ICU.
TEST(Clusters, RandomTextsAgreeWithIcu) {
    const char32_t pool[] = {'a',    ' ',    '\t',    0x00E9,  0x0301,  0x0308,  0x200D,  0x200C,
                             0xFE0F, 0x1100, 0x1161,  0x11A8,  0xAC00,  0xAC01,  0x4E2D,  0x3042,
                             0x0915, 0x094D, 0x093F,  0x093E,  0x0600,  0x0E33,  0x1F1EF, 0x1F1F5,
                             0x1F468, 0x1F3FD, 0x2764, 0xE0067, 0x20E3,  0xFEFF,  '\n',    0x1F600};
    const char* strays[] = {"\x80", "\xE4\xB8", "\xC0", "\xFF"};
    std::mt19937 rng(2027);
    for (int round = 0; round < 400; ++round) {
        std::string s;
        const int n = 1 + int(rng() % 24);
        for (int k = 0; k < n; ++k) {
            if (rng() % 12 == 0) {
                s += strays[rng() % 4];
                continue;
            }
            const char32_t c = pool[rng() % std::size(pool)];
            std::u32string one(1, c);
            UErrorCode status = U_ZERO_ERROR;
            char buf[8];
            int32_t len = 0;
            UChar u16[2];
            int32_t n16 = 0;
            u_strFromUTF32(u16, 2, &n16, reinterpret_cast<const UChar32*>(one.data()), 1, &status);
            u_strToUTF8(buf, 8, &len, u16, n16, &status);
            s.append(buf, size_t(len));
        }
        const std::vector<DWORD> expected = ExpectedBoundaries(s);
        ASSERT_EQ(Forward(s), expected) << "round " << round;
        std::vector<DWORD> starts{0};
        starts.insert(starts.end(), expected.begin(), expected.end() - 1);
        ASSERT_EQ(Backward(s, expected), starts) << "round " << round;
    }
}

TEST(EastAsianWidth, WideAndFullwidthOnly) {
    for (char32_t c : {U'\u4E2D', U'\u3042', U'\u30A2', U'\uD55C', U'\uFF21', U'\u3000', U'\U0001F600'})
        EXPECT_TRUE(IsWideCodePoint(c)) << std::hex << unsigned(c);
    for (char32_t c : {U'a', U'\u00E9', U'\u03C9', U'\u0416', U'\uFF71', U'\u0301', U'\u2014'})
        EXPECT_FALSE(IsWideCodePoint(c)) << std::hex << unsigned(c);
}

// The walks ask a code point's class of an inline table that is read
// from ICU block by block (blocks of one class shared): every code point of
// every plane answers what ICU answers, wherever the walk meets it first.
TEST(CodePointClass, EveryCodePointAsIcuSays) {
    auto icuBits = [](UChar32 c) {
        const int gcb = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
        const int eaw = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        const bool plain = gcb == U_GCB_OTHER || gcb == U_GCB_CONTROL || gcb == U_GCB_LV || gcb == U_GCB_LVT;
        const bool wide = eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH;
        return BYTE((plain ? CODE_POINT_PLAIN : 0) | (wide ? CODE_POINT_WIDE : 0));
    };
    // From the top plane down, so that shared blocks are made before the
    // Basic Multilingual Plane asks for them.
    for (long c = 0x10FFFF; c >= 0; --c)
        ASSERT_EQ(CodePointClass(char32_t(c)), icuBits(UChar32(c))) << std::hex << c;
    // Past the last plane no block is read.
    for (char32_t c : {char32_t(0x110000), char32_t(0xFFFFFFFF)})
        EXPECT_EQ(CodePointClass(c), icuBits(UChar32(c))) << std::hex << unsigned(c);
}

}  // namespace
