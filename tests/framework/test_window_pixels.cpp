// The window model's suite (window_model_suite.h) on the headless backend,
// and what the headless window records of the view's calls.
#include <gtest/gtest.h>

#include "framework/headless/headless_platform.h"
#include "framework/headless/headless_window.h"
#include "framework/window_model_suite.h"
#include "framework_test_views.h"

// At namespace scope, so that the tests are named for it.
struct HeadlessPixels {
    using Window = CHeadlessWindow;
    using Image = CPixelImage;
    static constexpr unsigned kSeeds = 60;

    std::unique_ptr<Window> Make(CView* pView, int cx, int cy) { return std::make_unique<Window>(pView, cx, cy); }
    void SizeClient(Window& wnd, int cx, int cy) { wnd.Resize(cx, cy); }
    static Image Snapshot(const Window& wnd) { return wnd.GetImage(); }
    static Image Fresh(Window& wnd) { return wnd.PaintFresh(); }
    static std::uint32_t At(const Image& image, int x, int y) { return image.At(x, y); }
    static void Set(Window& wnd, int x, int y, std::uint32_t p) { wnd.GetImage().Set(x, y, p); }
    static std::uint32_t Background(const Window& wnd) { return wnd.m_background; }
    static std::string Difference(const Image& a, const Image& b) { return a.DescribeDifference(b); }

    // As a member it exists before Make can be called and lasts as long as this object.
    CHeadlessPlatform m_platform;
};

namespace window_model_suite {
// The typed suite's registration is looked up by unqualified name, so the instantiation has to
// stand in the suite's own namespace.
INSTANTIATE_TYPED_TEST_SUITE_P(Headless, WindowModel, HeadlessPixels);
}  // namespace window_model_suite

namespace {

TEST(HeadlessWindowRecords, EachInvalidationAndScrollIsRecordedAsGiven) {
    CHeadlessPlatform platform;
    CDrawingView view;
    // Declared after the platform and the view, the window is destroyed before both.
    CHeadlessWindow wnd(&view, 60, 40);
    // Drops whatever construction recorded, so the counts below cover only the calls made here.
    wnd.ClearRecords();
    view.OnUpdate(nullptr, 0, nullptr);  // the view's default: everything, erased
    CRect band(0, 16, 60, 40);
    view.ScrollWindow(0, 8, &band, &band);
    view.ScrollWindow(0, -7);
    // Still one after two scrolls: a scroll goes into its own list and adds no invalidation
    // record.
    ASSERT_EQ(wnd.m_invalidations.size(), 1u);
    EXPECT_TRUE(wnd.m_invalidations[0].m_bWhole);
    EXPECT_TRUE(wnd.m_invalidations[0].m_bErase);
    ASSERT_EQ(wnd.m_scrolls.size(), 2u);
    EXPECT_EQ(wnd.m_scrolls[0].m_dy, 8);
    EXPECT_TRUE(wnd.m_scrolls[0].m_bScrollRect);
    EXPECT_EQ(wnd.m_scrolls[0].m_rectClip, band);
    EXPECT_EQ(wnd.m_scrolls[1].m_dy, -7);
    EXPECT_FALSE(wnd.m_scrolls[1].m_bScrollRect);
    // Without a rectangle the scroll is recorded as covering the whole 60 x 40 client area, and
    // m_bScrollRect tells this default from a rectangle that was passed.
    EXPECT_EQ(wnd.m_scrolls[1].m_rectScroll, CRect(0, 0, 60, 40));
    // The three requests only leave records; painting waits for PaintAll, which handles them in
    // one paint.
    EXPECT_EQ(wnd.m_nPaints, 0);
    wnd.PaintAll();
    EXPECT_EQ(wnd.m_nPaints, 1);
}

}  // namespace
