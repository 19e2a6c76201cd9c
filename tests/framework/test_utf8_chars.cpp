// The code-point rule of UTF-8: which bytes form one well-formed sequence,
// and that every other byte is a character of its own, forwards and back.
#include <gtest/gtest.h>

#include <string>

#include "framework/text/utf8_chars.h"

namespace {

// Runs the UTF-8 sequence helpers over byte strings whose character lengths are known. A table row
// is walked from the front and again from the end, and both walks must give the same list, so a
// caret moving either way stops at the same places. Separate tests check the code point a sequence
// decodes to, and whether a newly typed byte belongs to the bytes in front of it.
struct SequenceCase {
    const char* name;
    std::string bytes;
    std::vector<int> lengths;  // the characters from the start, in order
};

class Utf8Sequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Utf8Sequences, ForwardAndBackwardGiveTheSameCharacters) {
    const SequenceCase& c = GetParam();
    const BYTE* p = reinterpret_cast<const BYTE*>(c.bytes.data());
    const DWORD n = DWORD(c.bytes.size());
    std::vector<int> forward;
    // The step is the length just returned, so the walk ends only if that is at least 1, even for
    // a malformed byte.
    for (DWORD i = 0; i < n;) {
        forward.push_back(Utf8CharLength(p, i, n));
        i += DWORD(forward.back());
    }
    EXPECT_EQ(forward, c.lengths);
    std::vector<int> backward;
    for (DWORD i = n; i > 0;) {
        // This walk meets the last character first, so each length goes in at the front to leave
        // the list in text order. For E4 B8 'a' E4 B8 AD it finds 3, then 1, 1, 1, and holds {1,
        // 1, 1, 3}.
        backward.insert(backward.begin(), Utf8PrevCharLength(p, 0, i));
        i -= DWORD(backward.front());
    }
    EXPECT_EQ(backward, c.lengths);
}

// Some literals are split, as in "\xBF" "b", because a hex escape takes in every hex digit after
// it. The row names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Sequences,
    ::testing::Values(
        SequenceCase{"ascii", "ab\n", {1, 1, 1}},
        SequenceCase{"eacute", "\xC3\xA9", {2}},
        SequenceCase{"cjk", "\xE4\xB8\xAD\xE6\x96\x87", {3, 3}},
        SequenceCase{"emoji", "\xF0\x9F\x98\x80", {4}},
        SequenceCase{"lowestOfEachLength", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", {2, 3, 4}},
        SequenceCase{"highestCodePoint", "\xF4\x8F\xBF\xBF", {4}},
        SequenceCase{"beyondUnicode", "\xF4\x90\x80\x80", {1, 1, 1, 1}},
        SequenceCase{"surrogate", "\xED\xA0\x80", {1, 1, 1}},
        SequenceCase{"lastBeforeSurrogates", "\xED\x9F\xBF", {3}},
        SequenceCase{"overlongSlash", "\xC0\xAF", {1, 1}},
        SequenceCase{"overlongThree", "\xE0\x9F\xBF", {1, 1, 1}},
        SequenceCase{"overlongFour", "\xF0\x8F\xBF\xBF", {1, 1, 1, 1}},
        SequenceCase{"leadF5", "\xF5\x80\x80\x80", {1, 1, 1, 1}},
        SequenceCase{"strayContinuation", "a\x80\xBF" "b", {1, 1, 1, 1}},
        SequenceCase{"cutShortInTheMiddle", "\xE4\xB8" "a\xE4\xB8\xAD", {1, 1, 1, 3}},
        SequenceCase{"cutShortAtTheEnd", "a\xF0\x9F\x98", {1, 1, 1, 1}},
        SequenceCase{"leadBeforeLead", "\xE4\xE4\xB8\xAD", {1, 3}},
        SequenceCase{"bomKept", "\xEF\xBB\xBFx", {3, 1}},
        SequenceCase{"latin1Bytes", "caf\xE9 na\xEFve", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Payload bits are joined high to low: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
TEST(Utf8Sequences, CodePointsOfEachLength) {
    const BYTE two[] = {0xC3, 0xA9}, three[] = {0xE4, 0xB8, 0xAD}, four[] = {0xF0, 0x9F, 0x98, 0x80};
    EXPECT_EQ(Utf8CodePoint(two, 2), U'\u00E9');
    EXPECT_EQ(Utf8CodePoint(three, 3), U'\u4E2D');
    EXPECT_EQ(Utf8CodePoint(four, 4), U'\U0001F600');
    // Backwards, the look never goes before the bound.
    EXPECT_EQ(Utf8PrevCharLength(four, 2, 4), 1);
}

}  // namespace

namespace {
// Typed text comes a byte at a time: which byte goes on with the sequence
// begun in front of it.
TEST(Utf8Sequences, AByteContinuesAnUnfinishedSequenceOnly) {
    // The refused second bytes sit just outside what their lead allows: E0 needs A0 or more, ED at
    // most 9F, F4 at most 8F.
    const struct {
        std::string before;
        BYTE b;
        bool continues;
    } rows[] = {
        {"\xE4", 0xB8, true},         {"\xE4\xB8", 0xAD, true},   {"a\xF0\x9F\x98", 0x80, true},
        {"\xE4\xB8\xAD", 0x80, false}, {"\xC3\xA9", 0x80, false}, {"a", 0x80, false},
        {"\xE0", 0x80, false},         {"\xED", 0xA0, false},     {"\xE4", 'a', false},
        {"", 0x80, false},             {"\xF4", 0x90, false},     {"\xF0", 0x90, true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ContinuesUtf8Sequence(reinterpret_cast<const BYTE*>(r.before.data()),
                                        DWORD(r.before.size()), r.b),
                  r.continues)
            << testing::PrintToString(r.before) << " + " << int(r.b);
}
}  // namespace
