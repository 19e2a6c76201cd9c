// The byte search of Find and Replace: matches start and end on character
// boundaries of the encoding, soft breaks are invisible, and Match Case
// folds ASCII letters only. Rows are small hand-worked texts; a random
// comparison holds the search against the plain rule stated on characters.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/text/dbcs.h"
#include "tools/find_text.h"

namespace {

const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

struct FindRow {
    const char* name;
    int nEncoding;
    std::string text;
    std::string pattern;
    bool bMatchCase;
    std::vector<std::pair<DWORD, DWORD>> matches;  // every match, in order, as [start, end)
};

// Every match found by Find Next from the top, each search starting behind
// the one before.
std::vector<std::pair<DWORD, DWORD>> AllForward(const FindRow& r) {
    std::vector<std::pair<DWORD, DWORD>> out;
    const CFindPattern p{r.pattern, r.nEncoding, r.bMatchCase};
    DWORD from = 0, s, e;
    while (FindForward(Bytes(r.text), DWORD(r.text.size()), from, DWORD(r.text.size()), p, s, e)) {
        out.emplace_back(s, e);
        from = e;
    }
    return out;
}

class FindRows : public testing::TestWithParam<FindRow> {};

TEST_P(FindRows, FindsExactlyTheMatchesOnCharacterBoundaries) {
    const FindRow& r = GetParam();
    EXPECT_EQ(AllForward(r), r.matches);
    // Find Previous from the end meets the same matches, last first.
    const CFindPattern p{r.pattern, r.nEncoding, r.bMatchCase};
    std::vector<std::pair<DWORD, DWORD>> back;
    DWORD before = DWORD(r.text.size()), s, e;
    while (FindBackward(Bytes(r.text), DWORD(r.text.size()), 0, before, p, s, e)) {
        back.insert(back.begin(), {s, e});
        before = s;
    }
    EXPECT_EQ(back, r.matches);
}

// "\x83\x41" is katakana A in Shift JIS; "\xA4\x40" a Big5 character whose
// trail byte is '@'; "\xB0\xA1" a GB/KSC character.
INSTANTIATE_TEST_SUITE_P(
    Rows, FindRows,
    testing::Values(
        FindRow{"sjisTrailByteIsNotAnA", ENC_SJIS, "\x83\x41" "A", "A", true, {{2, 3}}},
        FindRow{"sjisLowerAMatchesBothWithoutCase", ENC_SJIS, "\x83\x41" "Aa", "a", false, {{2, 3}, {3, 4}}},
        FindRow{"latin1SeesTheSameBytesAsTwoCharacters", ENC_LATIN1, "\x83\x41" "A", "A", true, {{1, 2}, {2, 3}}},
        FindRow{"big5TrailAtNeverMatches", ENC_BIG5, "\xA4\x40@", "@", true, {{2, 3}}},
        // Trail of one character and lead of the next never pair.
        FindRow{"big5NoPairAcrossTwoCharacters", ENC_BIG5, "\xA4\x40\xA4\x40", "\x40\xA4", true, {}},
        FindRow{"gbNoPairAcrossTwoCharacters", ENC_GB, "\xB0\xA1\xB0\xA1", "\xA1\xB0", true, {}},
        FindRow{"gbWholeCharacters", ENC_GB, "x\xB0\xA1\xB0\xA1y", "\xB0\xA1", true, {{1, 3}, {3, 5}}},
        // A pattern that ends in the middle of a character of the text.
        FindRow{"kscPatternEndingInsideACharacter", ENC_KSC, "a\xB0\xA1", "a\xB0", true, {}},
        FindRow{"softBreakInsideAWord", ENC_LATIN1, "hel\rlo hello", "hello", true, {{0, 6}, {7, 12}}},
        FindRow{"softBreakBetweenThePairsOfAWord", ENC_BIG5, "\xA4\x40\r\xA4\x41", "\xA4\x40\xA4\x41", true,
                {{0, 5}}},
        FindRow{"aMatchNeverStartsOnASoftBreak", ENC_LATIN1, "a\rb", "b", true, {{2, 3}}},
        FindRow{"hardBreakIsText", ENC_LATIN1, "a\nb a b", "a\nb", true, {{0, 3}}},
        FindRow{"matchCaseOnlyForAscii", ENC_LATIN1, "\xC9t\xE9 \xE9T\xE9", "\xE9t\xE9", false, {{4, 7}}},
        // The last letter folds too; the bytes on either side of the
        // alphabets ('@' '[' '`' '{') are no letters.
        FindRow{"withoutCaseZMatchesBothAndNothingBeside", ENC_LATIN1, "zZ{[`@", "z", false, {{0, 1}, {1, 2}}},
        FindRow{"caseFoldingLeavesPairsExact", ENC_SJIS, "\x82\x60\x82\x81", "\x82\x81", false, {{2, 4}}},
        FindRow{"overlappingMatchesAreTakenLeftToRight", ENC_LATIN1, "aaaa", "aa", true, {{0, 2}, {2, 4}}},
        // Under UTF-8 a match is whole clusters: a letter never matches the
        // start of the letter with its mark, nor a byte the inside of a
        // sequence.
        FindRow{"utf8LetterWithoutItsMark", ENC_UTF8, "e\xCC\x81 e", "e", true, {{4, 5}}},
        FindRow{"utf8LetterWithItsMark", ENC_UTF8, "e\xCC\x81 e", "e\xCC\x81", true, {{0, 3}}},
        FindRow{"utf8NoByteInsideASequence", ENC_UTF8, "\xE4\xB8\xAD\xB8", "\xB8", true, {{3, 4}}},
        FindRow{"utf8WholeCharacters", ENC_UTF8, "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD", "\xE4\xB8\xAD", true,
                {{0, 3}, {6, 9}}},
        FindRow{"utf8SoftBreakBetweenCharacters", ENC_UTF8, "\xE4\xB8\xAD\r\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87",
                true, {{0, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The plain rule, stated on characters: split the text into characters
// with the pairing rule (soft breaks are units of their own), drop the soft
// breaks, and a match is a run of whole characters whose bytes, folded as
// Match Case says, are the pattern's.
std::vector<std::pair<DWORD, DWORD>> PlainRule(const std::string& text, const std::string& pattern, int nEncoding,
                                               bool bMatchCase) {
    struct Unit {
        DWORD start, end;
    };
    std::vector<Unit> units;
    for (DWORD i = 0; i < text.size();) {
        DWORD n = text[i] == '\r' ? 1 : DWORD(DbcsUnitLength(nEncoding, Bytes(text), i, DWORD(text.size())));
        if (text[i] != '\r')
            units.push_back({i, i + n});
        i += n;
    }
    auto fold = [&](char c) { return !bMatchCase && c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    // The pattern cut where the text's characters end: each piece is one
    // text character, a single byte folded, a pair exact.
    auto matchesAt = [&](size_t u, size_t& v) {
        size_t k = 0;
        for (v = u; k < pattern.size(); ++v) {
            if (v == units.size())
                return false;
            const DWORD n = units[v].end - units[v].start;
            if (k + n > pattern.size())
                return false;
            const std::string piece = text.substr(units[v].start, n), want = pattern.substr(k, n);
            if (n == 1 ? fold(piece[0]) != fold(want[0]) : piece != want)
                return false;
            k += n;
        }
        return true;
    };
    std::vector<std::pair<DWORD, DWORD>> out;
    for (size_t u = 0, v; u < units.size();) {
        if (matchesAt(u, v)) {
            out.emplace_back(units[u].start, units[v - 1].end);
            u = v;
        } else {
            ++u;
        }
    }
    return out;
}

TEST(FindRandom, AgreesWithThePlainRuleInEveryEncoding) {
    std::mt19937 rng(16);
    const char alphabet[] = {'a', 'A', 'b', '\r', '\n', ' ', '\x41', '\x83', '\xA4', '\xB0', '\xA1', '\x40', '\xE9'};
    for (int nEncoding = 0; nEncoding < ENC_COUNT; ++nEncoding) {
        for (int round = 0; round < 400; ++round) {
            std::string text, pattern;
            for (int i = int(rng() % 40); i > 0; --i)
                text += alphabet[rng() % sizeof alphabet];
            for (int i = 1 + int(rng() % 3); i > 0; --i) {
                char c = alphabet[rng() % sizeof alphabet];
                pattern += c == '\r' ? 'a' : c;  // typed text holds no soft break
            }
            const bool bCase = rng() % 2;
            const FindRow row{"", nEncoding, text, pattern, bCase, {}};
            ASSERT_EQ(AllForward(row), PlainRule(text, pattern, nEncoding, bCase))
                << "encoding " << nEncoding << " text " << testing::PrintToString(text) << " pattern "
                << testing::PrintToString(pattern);
        }
    }
}

struct ReplaceRow {
    const char* name;
    int nEncoding;
    std::string text;
    std::string pattern, replacement;
    DWORD dwCaret;
    std::string expected;
    DWORD dwCount;
    DWORD dwExpectedCaret;
};

class ReplaceRows : public testing::TestWithParam<ReplaceRow> {};

TEST_P(ReplaceRows, OnePassGivesTheTextAndTheCaret) {
    const ReplaceRow& r = GetParam();
    const CFindPattern p{r.pattern, r.nEncoding, true};
    std::uint64_t qwLength = 0;
    DWORD dwCaret = r.dwCaret;
    EXPECT_EQ(ReplaceAllMatches(Bytes(r.text), DWORD(r.text.size()), p, r.replacement, nullptr, qwLength, dwCaret),
              r.dwCount);
    ASSERT_EQ(qwLength, r.expected.size());
    std::string out(r.expected.size(), '\0');
    ReplaceAllMatches(Bytes(r.text), DWORD(r.text.size()), p, r.replacement, reinterpret_cast<BYTE*>(out.data()),
                      qwLength, dwCaret);
    EXPECT_EQ(out, r.expected);
    EXPECT_EQ(dwCaret, r.dwExpectedCaret);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReplaceRows,
    testing::Values(
        ReplaceRow{"growsAndKeepsTheRest", ENC_LATIN1, "a cat, a cat", "cat", "tiger", 12, "a tiger, a tiger", 2, 16},
        ReplaceRow{"caretBeforeAMatchStaysBeforeIt", ENC_LATIN1, "xx cat", "cat", "d", 3, "xx d", 1, 3},
        ReplaceRow{"caretInsideAMatchGoesBehindIt", ENC_LATIN1, "xx cat yy", "cat", "d", 4, "xx d yy", 1, 4},
        ReplaceRow{"softBreakInAMatchGoesWithIt", ENC_LATIN1, "ca\rt ca\rb", "cat", "dog", 0, "dog ca\rb", 1, 0},
        ReplaceRow{"emptyReplacementDeletes", ENC_LATIN1, "abcabc", "b", "", 6, "acac", 2, 4},
        ReplaceRow{"sjisTrailBytesStay", ENC_SJIS, "\x83\x41" "A\x83\x41", "A", "B", 0, "\x83\x41" "B\x83\x41", 1, 0},
        ReplaceRow{"nothingToReplace", ENC_LATIN1, "abc", "x", "y", 1, "abc", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodeTypedText, UnicodeBecomesTheDocumentsBytes) {
    EXPECT_EQ(EncodeTypedText("\xE3\x82\xA2", ENC_SJIS), "\x83\x41");  // katakana A
    EXPECT_EQ(EncodeTypedText("\xE4\xB8\x80", ENC_BIG5), "\xA4\x40");  // one
    EXPECT_EQ(EncodeTypedText("caf\xC3\xA9", ENC_LATIN1), "caf\xE9");
    // A character the encoding lacks becomes '?', as in typing.
    EXPECT_EQ(EncodeTypedText("\xE3\x82\xA2", ENC_LATIN1), "?");
    // A broken UTF-8 sequence is dropped.
    EXPECT_EQ(EncodeTypedText("a\xE3\x82z", ENC_LATIN1), "az");
    // UTF-8 keeps every character, the euro sign and an emoji among them.
    EXPECT_EQ(EncodeTypedText("\xE2\x82\xAC\xE3\x82\xA2\xF0\x9F\x98\x80", ENC_UTF8),
              "\xE2\x82\xAC\xE3\x82\xA2\xF0\x9F\x98\x80");
}

}  // namespace
