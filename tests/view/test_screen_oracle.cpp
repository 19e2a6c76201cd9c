// Random edits, caret moves, selections, scroll requests, size changes and
// wrap changes against a view in the headless window: after every step the
// painted image must equal a fresh full paint of the same state.
#include <gtest/gtest.h>

#include <vector>

#include "screen_oracle.h"

namespace {
void RunSeed(unsigned seed, int nSteps) {
    CScreenOracle oracle(seed);
    oracle.AddStandardSteps();
    CViewHarness h(oracle.RandomOptions());
    oracle.LoadRandomText(h);
    ASSERT_TRUE(oracle.Run(h, nSteps));
}

// Seeds that once found a difference are added here and stay.
const std::vector<unsigned> kFailedOnce = {};

TEST(ScreenOracle, RandomStepsKeepTheScreenEqualToAFreshPaint) {
    std::vector<unsigned> seeds = kFailedOnce;
    for (unsigned seed = 1; seed <= 50; ++seed)
        seeds.push_back(seed);
    for (unsigned seed : seeds)
        ASSERT_NO_FATAL_FAILURE(RunSeed(seed, 120));
}
}  // namespace
