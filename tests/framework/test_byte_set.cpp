// The byte set's search, whatever the processor offers, against a plain
// loop: random sets (empty, single bytes, halves, everything) and runs of
// every length up to past two vector steps, the first member anywhere.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/text/byte_set.h"

TEST(ByteSet, FindFirstFindsTheFirstMemberAtEveryOffset) {
    std::mt19937 rng(4);
    for (int i = 0; i < 4000; ++i) {
        CByteSet set;
        bool member[256] = {};
        const int density = std::uniform_int_distribution<int>(0, 256)(rng);
        for (int b = 0; b < 256; ++b)
            if (std::uniform_int_distribution<int>(0, 255)(rng) < density) {
                set.Add(BYTE(b));
                member[b] = true;
            }
        const DWORD n = std::uniform_int_distribution<DWORD>(0, 100)(rng);
        std::vector<BYTE> s(n + 1);
        for (DWORD k = 0; k < n; ++k) {
            // Mostly bytes outside the set, so that the first member lies
            // anywhere in the run, or nowhere.
            BYTE b;
            do
                b = BYTE(std::uniform_int_distribution<int>(0, 255)(rng));
            while (member[b] && density < 256 && std::uniform_int_distribution<int>(0, 40)(rng) != 0);
            s[k] = b;
        }
        DWORD want = n;
        for (DWORD k = 0; k < n; ++k)
            if (member[s[k]]) {
                want = k;
                break;
            }
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(set.Has(BYTE(b)), member[b]);
        ASSERT_EQ(set.FindFirst(s.data(), n), want) << "case " << i << " n " << n;
    }
}
