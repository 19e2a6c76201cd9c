// Random edits, caret moves, selections, scroll requests, size changes, wrap
// and encoding changes, Find and Replace against a view in the headless
// window: after every step the painted image must equal a fresh full paint
// of the same state.
#include <gtest/gtest.h>

#include <vector>

#include "screen_oracle.h"

namespace {
void RunSeed(unsigned seed, int nSteps) {
    CScreenOracle oracle(seed);
    oracle.AddStandardSteps();
    oracle.AddEncodingSteps();
    oracle.AddFindSteps();
    CViewHarness h(oracle.RandomOptions());
    oracle.LoadRandomText(h);
    ASSERT_TRUE(oracle.Run(h, nSteps));
}

// Seeds that once found a difference are added here and stay.
const std::vector<unsigned> kFailedOnce = {};

// Five groups of ten seeds, so that the groups can run side by side.
class ScreenOracle : public ::testing::TestWithParam<unsigned> {};

TEST_P(ScreenOracle, RandomStepsKeepTheScreenEqualToAFreshPaint) {
    std::vector<unsigned> seeds;
    if (GetParam() == 0)
        seeds = kFailedOnce;
    for (unsigned seed = GetParam() * 10 + 1; seed <= GetParam() * 10 + 10; ++seed)
        seeds.push_back(seed);
    for (unsigned seed : seeds)
        ASSERT_NO_FATAL_FAILURE(RunSeed(seed, 120));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScreenOracle, ::testing::Range(0u, 5u));
}  // namespace
