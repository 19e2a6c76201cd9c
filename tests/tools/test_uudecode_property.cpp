// Random texts through the decoder: it never reads or writes out of bounds,
// and the counting pass and the writing pass agree on every text.
#include <gtest/gtest.h>

#include <cstring>

#include "support/uu_test_util.h"
#include "tools/uudecode_buffer.h"

namespace {
// Bytes a damaged or odd UUENCODED mail is made of, more often than chance.
std::string RandomUuText(std::mt19937& rng) {
    static const char* const kPieces[] = {"begin ", "begin 600 ", "begin 644 name", "\n", "\r\n", "\r", "\t",
                                          "`", " ", "M", "#86)C", "end", "~", "!"};
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> printable(32, 96);
    std::uniform_int_distribution<int> length(0, 600);
    std::string text;
    for (int n = length(rng); n > 0; --n) {
        switch (kind(rng)) {
        case 0: text += kPieces[piece(rng)]; break;
        case 1: text += static_cast<char>(byte(rng)); break;
        default: text += static_cast<char>(printable(rng)); break;
        }
    }
    return text;
}

// Both passes over text; the write pass gets a buffer of exactly the count
// with guard bytes around it.
void CheckPassesAgree(const std::string& text, unsigned seed) {
    const auto* p = reinterpret_cast<const BYTE*>(text.data());
    const DWORD length = static_cast<DWORD>(text.size());
    char countName[UUDECODE_NAME_SIZE + 8];
    char writeName[UUDECODE_NAME_SIZE + 8];
    std::memset(countName, 0x5A, sizeof countName);
    std::memset(writeName, 0x5A, sizeof writeName);
    DWORD counted = 0;
    const BOOL found = UudecodeBuffer(p, length, nullptr, countName, &counted);
    for (std::size_t i = UUDECODE_NAME_SIZE; i < sizeof countName; ++i)
        ASSERT_EQ(countName[i], 0x5A) << "name buffer overrun, seed " << seed;
    ASSERT_LT(std::strlen(countName), UUDECODE_NAME_SIZE);
    if (!found)
        return;
    ASSERT_LE(counted, length) << seed;

    constexpr std::size_t GUARD = 16;
    std::string out(counted + 2 * GUARD, '\x7e');
    DWORD written = 0;
    ASSERT_TRUE(UudecodeBuffer(p, length, reinterpret_cast<BYTE*>(&out[GUARD]), writeName, &written));
    EXPECT_EQ(written, counted) << "seed " << seed;
    EXPECT_STREQ(writeName, countName) << "seed " << seed;
    EXPECT_EQ(out.substr(0, GUARD), std::string(GUARD, '\x7e')) << "seed " << seed;
    EXPECT_EQ(out.substr(GUARD + counted), std::string(GUARD, '\x7e')) << "seed " << seed;
}

TEST(UudecodeProperty, RandomTextsCountAndWriteTheSame) {
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(seed);
        CheckPassesAgree(RandomUuText(rng), seed);
        if (HasFatalFailure())
            return;
    }
}

TEST(UudecodeProperty, RandomBytesAfterABeginLineCountAndWriteTheSame) {
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> length(0, 400);
        CheckPassesAgree("begin 600 r\n" + RandomBytes(rng, length(rng)), seed);
        if (HasFatalFailure())
            return;
    }
}

// Valid encodings with a few bytes changed, dropped or doubled.
TEST(UudecodeProperty, DamagedEncodingsCountAndWriteTheSame) {
    for (unsigned seed = 1; seed <= 500; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> size(0, 300);
        std::string text = Encode(RandomBytes(rng, size(rng)), "d");
        std::uniform_int_distribution<int> edits(1, 8);
        for (int e = edits(rng); e > 0 && !text.empty(); --e) {
            std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
            const std::size_t i = at(rng);
            switch (e % 3) {
            case 0: text[i] = static_cast<char>(rng()); break;
            case 1: text.erase(i, 1); break;
            default: text.insert(i, 1, text[i]); break;
            }
        }
        CheckPassesAgree(text, seed);
        if (HasFatalFailure())
            return;
    }
}

// The text may end anywhere, even inside the first group of a line.
TEST(UudecodeProperty, EveryPrefixOfAnEncodingCountsAndWritesTheSame) {
    std::mt19937 rng(77);
    const std::string text = Encode(RandomBytes(rng, 100), "p");
    for (std::size_t n = 0; n <= text.size(); ++n) {
        CheckPassesAgree(text.substr(0, n), static_cast<unsigned>(n));
        if (HasFatalFailure())
            return;
    }
}
}  // namespace
