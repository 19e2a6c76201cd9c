// Random edits, caret moves, selections, scroll requests, size changes and
// wrap changes against a view in the headless window: after every step the
// painted image must equal a fresh full paint of the same state.
#include <gtest/gtest.h>

#include "screen_oracle.h"

namespace {
void RunSeed(unsigned seed, int nSteps) {
    CScreenOracle oracle(seed);
    oracle.AddStandardSteps();
    CViewHarness h(oracle.RandomOptions());
    oracle.LoadRandomText(h);
    ASSERT_TRUE(oracle.Run(h, nSteps));
}

TEST(ScreenOracle, RandomStepsKeepTheScreenEqualToAFreshPaint) {
    for (unsigned seed = 1; seed <= 40; ++seed)
        ASSERT_NO_FATAL_FAILURE(RunSeed(seed, 100));
}

// Seeds that once found a difference.
TEST(ScreenOracle, KeptSeeds) {
    const unsigned kKept[] = {0};
    for (unsigned seed : kKept)
        ASSERT_NO_FATAL_FAILURE(RunSeed(seed, 100));
}
}  // namespace
