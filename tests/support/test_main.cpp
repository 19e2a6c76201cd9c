// The test programs' main: GoogleTest's, with a fresh framework context for
// each test.
#include <gtest/gtest.h>

#include "support/fresh_context.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    InstallFreshContextPerTest();
    return RUN_ALL_TESTS();
}
