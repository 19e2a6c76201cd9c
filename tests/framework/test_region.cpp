// The region of rectangles against a plain per-pixel set: after random
// unions, intersections, differences and offsets every pixel agrees, the
// rectangles stay disjoint, and equal sets have equal forms.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/window/region.h"

namespace {

constexpr int kW = 40, kH = 30;

// The oracle: one flag per pixel of a kW x kH field (regions stay inside it).
using Pixels = std::vector<bool>;

Pixels PixelsOf(const CRegion& rgn) {
    Pixels px(kW * kH, false);
    for (const CRect& r : rgn.Rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                EXPECT_FALSE(px[y * kW + x]) << "rectangles overlap at " << x << "," << y;
                px[y * kW + x] = true;
            }
    return px;
}

// The same set built the slow way: every pixel its own rectangle.
CRegion RebuiltPixelByPixel(const Pixels& px) {
    CRegion rgn;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (px[y * kW + x])
                rgn |= CRegion(CRect(x, y, x + 1, y + 1));
    return rgn;
}

TEST(Region, RandomOperationsAgreeWithAPixelSetAndKeepOneForm) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int run = 0; run < 40; ++run) {
        CRegion rgn;
        Pixels want(kW * kH, false);
        for (int step = 0; step < 12; ++step) {
            int l = pick(kW), t = pick(kH);
            CRect rc(l, t, l + 1 + pick(kW - l), t + 1 + pick(kH - t));
            int op = pick(4);
            if (op == 0 || op == 3) {
                rgn |= CRegion(rc);
            } else if (op == 1) {
                rgn &= CRegion(rc);
            } else {
                rgn -= CRegion(rc);
            }
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    bool in = rc.PtInRect(POINT{x, y});
                    bool w = want[y * kW + x];
                    want[y * kW + x] = op == 1 ? (w && in) : op == 2 ? (w && !in) : (w || in);
                }
            ASSERT_EQ(PixelsOf(rgn), want) << "run " << run << " step " << step;
        }
        long area = 0;
        for (bool b : want)
            area += b;
        EXPECT_EQ(rgn.Area(), area);
        EXPECT_EQ(rgn.IsEmpty(), area == 0);
        EXPECT_EQ(rgn, RebuiltPixelByPixel(want)) << "run " << run;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(rgn.Contains(x, y), bool(want[y * kW + x]));
    }
}

TEST(Region, OffsetMovesEveryPixelAndTheBoxHoldsThemAll) {
    CRegion rgn = CRegion(CRect(2, 3, 10, 6)) | CRegion(CRect(8, 5, 12, 9));
    EXPECT_EQ(rgn.GetBox(), CRect(2, 3, 12, 9));
    rgn.Offset(-2, 4);
    EXPECT_TRUE(rgn.Contains(0, 7));
    EXPECT_FALSE(rgn.Contains(2, 7 + 4));
    EXPECT_TRUE(rgn.Contains(9, 12));
    EXPECT_EQ(rgn.GetBox(), CRect(0, 7, 10, 13));
    EXPECT_TRUE(CRegion(CRect(5, 5, 5, 9)).IsEmpty());  // an empty rectangle holds nothing
    EXPECT_EQ(CRegion().GetBox(), CRect());
}

}  // namespace
