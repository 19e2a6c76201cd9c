// Movable memory blocks and the fault hooks the "nothing changes" tests use.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/base/memory.h"

namespace {

// Checks movable memory blocks together with the counters and fault switches of MemTest, which
// outlive a single test. The fixture therefore resets them before and after each one, so that an
// armed failure cannot reach the next. Contents are reached only between GlobalLock and
// GlobalUnlock, and GlobalFree reports success by returning null.
class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override { MemTest::Reset(); }
    void TearDown() override { MemTest::Reset(); }
};

TEST_F(MemoryTest, ResizeKeepsContentsUpToTheSmallerSize) {
    // Blocks are counted against this starting value, so others that are already live do not
    // matter.
    long live = MemTest::LiveBlocks();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 5);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(MemTest::LiveBlocks(), live + 1);
    std::memcpy(GlobalLock(h), "hello", 5);
    GlobalUnlock(h);
    // The handle must stay the same while the address may change, so the block is locked anew
    // after each resize.
    ASSERT_EQ(GlobalReAlloc(h, 100000, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalSize(h), 100000u);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "hello", 5), 0);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 2, GMEM_MOVEABLE), h);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "he", 2), 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(MemTest::LiveBlocks(), live);
}

TEST_F(MemoryTest, ZeroInitFillsNewBytesOnly) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
    BYTE* p = GlobalLock(h);
    EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0);
    p[0] = 9;
    GlobalUnlock(h);
    GlobalReAlloc(h, 64, GMEM_MOVEABLE | GMEM_ZEROINIT);
    p = GlobalLock(h);
    // Growing from 4 to 64 bytes keeps the 9 and clears only bytes 4 to 63.
    EXPECT_EQ(p[0], 9);
    for (int i = 4; i < 64; ++i)
        ASSERT_EQ(p[i], 0);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST_F(MemoryTest, EmptyBlockHasAnAddress) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(h, nullptr);
    // A null from GlobalLock would look like a failure, so even zero bytes need an address.
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST_F(MemoryTest, FailNthFailsExactlyThatAttempt) {
    // Resizes count as attempts too: allocating a is the first, growing it the second, allocating
    // b the third.
    MemTest::FailNth(2);
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(a, nullptr);
    std::memcpy(GlobalLock(a), "abcdefgh", 8);
    GlobalUnlock(a);
    // The second attempt, a growth, fails and leaves the block as it was.
    EXPECT_EQ(GlobalReAlloc(a, 1000, GMEM_MOVEABLE), nullptr);
    // After a failed resize the handle still owns its old block, which has to be freed as usual.
    EXPECT_EQ(GlobalSize(a), 8u);
    EXPECT_EQ(std::memcmp(GlobalLock(a), "abcdefgh", 8), 0);
    GlobalUnlock(a);
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 8);  // the third succeeds again
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(MemTest::Attempts(), 3);
    GlobalFree(a);
    GlobalFree(b);
}

TEST_F(MemoryTest, FailAllUntilTurnedOff) {
    MemTest::FailAll(true);
    long live = MemTest::LiveBlocks();
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1), nullptr);
    EXPECT_EQ(MemTest::LiveBlocks(), live);
    MemTest::FailAll(false);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1);
    EXPECT_NE(h, nullptr);
    GlobalFree(h);
}

TEST_F(MemoryTest, NullHandlesAreHarmless) {
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_FALSE(GlobalUnlock(nullptr));
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    // Resizing a null handle does not allocate a new block, unlike realloc.
    EXPECT_EQ(GlobalReAlloc(nullptr, 10, GMEM_MOVEABLE), nullptr);
}

}  // namespace
