// The wrap's long step against a walk of the same bytes character by
// character with the document's pairing rule: the same characters taken,
// the same width and the same last break, in every encoding, over random
// runs of ASCII, pairs, lone high bytes and stop bytes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "framework/base/simd.h"
#include "framework/text/dbcs.h"
#include "view/run_measure.h"

namespace {
constexpr int MIN_ADVANCE = -1000;  // below: a pair not measured yet
constexpr int UNMEASURED = -2000;
constexpr DWORD NO_BREAK = 0xFFFFFFFF;

struct Font {
    int advance = 7;
    int space = 3;
    std::vector<std::unique_ptr<int[]>> rows = std::vector<std::unique_ptr<int[]>>(256);
};

// What the step must give for s[0, n): nullopt where it must refuse.
std::optional<CRunMeasure::CRun> Walk(int enc, const BYTE* s, DWORD n, const Font& font,
                                      const CByteSet& stop) {
    DWORD end = 0;
    while (end < n && !stop.Has(s[end]))
        ++end;
    if (end < 17)
        return std::nullopt;
    const DWORD last = end - 1;  // characters start before it
    CRunMeasure::CRun run{0, 0, NO_BREAK};
    DWORD k = 0;
    while (k < last) {
        if (IsDoubleBytePair(enc, s[k], s[k + 1])) {
            const int* row = font.rows[s[k]].get();
            const int a = row ? row[s[k + 1]] : UNMEASURED;
            if (a < MIN_ADVANCE)
                return std::nullopt;
            run.nWidth += a;
            k += 2;
            run.dwLastBreak = k;
        } else if (s[k] >= 0x20 && s[k] < 0x7F) {
            run.nWidth += s[k] == ' ' ? font.space : font.advance;
            ++k;
            if (s[k - 1] == ' ')
                run.dwLastBreak = k;
        } else {
            return std::nullopt;  // a lone high byte
        }
    }
    run.dwBytes = k;
    return run;
}

BYTE RandomByte(std::mt19937& rng, int kind) {
    auto in = [&](int lo, int hi) { return BYTE(std::uniform_int_distribution<int>(lo, hi)(rng)); };
    switch (kind) {
    case 0: return in(0x21, 0x7E);  // ASCII, a trail byte in some encodings
    case 1: return ' ';
    case 2: return in(0x80, 0xFF);  // high: lead, trail or alone
    case 3: return in(0x40, 0x7E);  // low trail range
    default: return in(0x00, 0xFF);  // anything, stop bytes and DEL among them
    }
}

TEST(RunMeasure, GivesTheCharacterWalksRunInEveryEncoding) {
#if !defined(VELLORA_SSSE3)
    GTEST_SKIP() << "no vector step on this processor family";
#else
    if (!CpuHasAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 rng(20270104);
    int measured = 0;
    for (int enc = 0; enc < ENC_COUNT; ++enc) {
        Font font;
        CByteSet stop;
        CRunMeasure runs;
        for (int i = 0; i < 1500; ++i) {
            if (i % 50 == 0) {
                // A new font: pair rows mostly measured, a few leads without
                // a row, some entries not measured; stop bytes.
                font = Font();
                font.advance = std::uniform_int_distribution<int>(0, 20)(rng);
                font.space = std::uniform_int_distribution<int>(0, 20)(rng);
                const bool gaps = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
                for (int b1 = 0x80; b1 < 256; ++b1) {
                    if (gaps && std::uniform_int_distribution<int>(0, 40)(rng) == 0)
                        continue;
                    font.rows[size_t(b1)] = std::make_unique<int[]>(256);
                    for (int b2 = 0; b2 < 256; ++b2)
                        font.rows[size_t(b1)][size_t(b2)] =
                            gaps && std::uniform_int_distribution<int>(0, 200)(rng) == 0
                                ? UNMEASURED
                                : std::uniform_int_distribution<int>(0, 40)(rng);
                }
                stop = CByteSet();
                for (int b = 0; b < 0x20; ++b)
                    stop.Add(BYTE(b));
                if (std::uniform_int_distribution<int>(0, 1)(rng))
                    stop.Add(0x7F);
                for (int j = 0; j < 3; ++j)
                    stop.Add(BYTE(std::uniform_int_distribution<int>(0x80, 0xFF)(rng)));
                ASSERT_TRUE(runs.Prepare(enc, font.advance, font.space, stop, MIN_ADVANCE)) << enc;
            }
            // Texts of mostly one kind of byte, so that long runs of pairs
            // and of ASCII both occur, with the odd byte of another kind.
            const DWORD n = std::uniform_int_distribution<DWORD>(0, 1024)(rng);
            const int mainKind = std::uniform_int_distribution<int>(0, 3)(rng);
            const int rare = std::uniform_int_distribution<int>(2, 400)(rng);
            std::vector<BYTE> text(n + 64);
            for (DWORD k = 0; k < n + 64; ++k) {
                const int kind = std::uniform_int_distribution<int>(0, rare)(rng) == 0
                                     ? std::uniform_int_distribution<int>(0, 4)(rng)
                                     : (mainKind == 2 && k % 7 == 6 ? 1 : mainKind);
                text[k] = RandomByte(rng, kind);
            }
            CRunMeasure::CRun got{};
            const bool ok = runs.Measure(text.data(), n, font.rows.data(), got);
            const std::optional<CRunMeasure::CRun> want = Walk(enc, text.data(), n, font, stop);
            ASSERT_EQ(ok, want.has_value()) << "encoding " << enc << " case " << i << " n " << n;
            if (!ok)
                continue;
            ++measured;
            EXPECT_EQ(got.dwBytes, want->dwBytes) << "encoding " << enc << " case " << i;
            EXPECT_EQ(got.nWidth, want->nWidth) << "encoding " << enc << " case " << i;
            EXPECT_EQ(got.dwLastBreak, want->dwLastBreak) << "encoding " << enc << " case " << i;
            if (HasFailure())
                return;
        }
    }
    // Most cases are runs the step takes, not refusals.
    EXPECT_GT(measured, ENC_COUNT * 1500 / 3) << measured;
#endif
}
}  // namespace
