// The headless window's pixel model: ScrollWindow moves pixels and the
// invalid region together, painting erases and redraws only what is invalid,
// and after any sequence of drawing, scrolling and painting the image equals
// a fresh full paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "framework/dc.h"
#include "framework/headless/headless_platform.h"
#include "framework/headless/headless_window.h"
#include "framework_test_views.h"

namespace {

// Gives every pixel its own value, so any move shows.
void Number(CPixelImage& image) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.Set(x, y, 0xFF000000u | static_cast<std::uint32_t>(y * 1000 + x));
}

std::uint32_t Numbered(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y * 1000 + x); }

class WindowPixels : public ::testing::Test {
protected:
    WindowPixels() : m_wnd(&m_view, 60, 40) {
        Number(m_wnd.GetImage());
        m_wnd.Validate();
    }
    CHeadlessPlatform m_platform;
    CDrawingView m_view;
    CHeadlessWindow m_wnd;
};

struct ScrollCase {
    const char* name;
    int dx, dy;
    CRect scroll;  // empty: none given (the client area)
    CRect clip;    // empty: none given
    CRect invalidBefore;
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollWindowCases : public WindowPixels, public ::testing::WithParamInterface<ScrollCase> {};

// Each pixel is checked against the rule: inside the clip, a pixel whose
// source lies in scroll & clip takes the source's pixel and validity; a
// pixel of scroll & clip with no such source is uncovered and invalid; all
// others keep theirs.
TEST_P(ScrollWindowCases, MovesPixelsAndRegionAndInvalidatesTheUncoveredStrip) {
    const ScrollCase& c = GetParam();
    CRect client(0, 0, 60, 40);
    CRect scroll = c.scroll.IsRectEmpty() ? client : c.scroll;
    CRect clip = c.clip.IsRectEmpty() ? client : c.clip;
    CRect source;
    source.IntersectRect(scroll, clip);
    m_view.InvalidateRect(&c.invalidBefore, FALSE);
    m_view.ScrollWindow(c.dx, c.dy, c.scroll.IsRectEmpty() ? nullptr : &c.scroll,
                        c.clip.IsRectEmpty() ? nullptr : &c.clip);

    long uncovered = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            CPoint src(x - c.dx, y - c.dy);
            std::uint32_t wantPixel = Numbered(x, y);
            bool wantInvalid = c.invalidBefore.PtInRect(CPoint(x, y));
            if (clip.PtInRect(CPoint(x, y)) && source.PtInRect(src)) {
                wantPixel = Numbered(src.x, src.y);
                wantInvalid = c.invalidBefore.PtInRect(src);
            } else if (source.PtInRect(CPoint(x, y))) {
                wantInvalid = true;
                ++uncovered;
            }
            ASSERT_EQ(m_wnd.GetImage().At(x, y), wantPixel) << "pixel " << x << "," << y;
            ASSERT_EQ(m_wnd.IsInvalid(x, y), wantInvalid) << "region " << x << "," << y;
        }
    EXPECT_GT(uncovered, 0);
    EXPECT_TRUE(m_wnd.IsErasePending());  // the uncovered strip is erased at the next paint
    ASSERT_EQ(m_wnd.m_scrolls.size(), 1u);
    EXPECT_EQ(m_wnd.m_scrolls[0].m_dy, c.dy);
}

INSTANTIATE_TEST_SUITE_P(
    All, ScrollWindowCases,
    ::testing::Values(
        ScrollCase{"WholeDown", 0, 7, CRect(), CRect(), CRect(10, 5, 20, 12)},
        ScrollCase{"WholeUp", 0, -9, CRect(), CRect(), CRect(0, 30, 60, 40)},
        ScrollCase{"WholeLeft", -13, 0, CRect(), CRect(), CRect(20, 0, 30, 40)},
        ScrollCase{"WholeDiagonal", 5, -3, CRect(), CRect(), CRect(50, 0, 60, 10)},
        // The band of an edit: lines below the caret line move, the rest stays.
        ScrollCase{"BandDown", 0, 8, CRect(0, 16, 60, 40), CRect(0, 16, 60, 40), CRect(0, 10, 60, 20)},
        ScrollCase{"BandUp", 0, -8, CRect(0, 16, 60, 40), CRect(0, 16, 60, 40), CRect(0, 36, 60, 40)},
        // Pixels leaving the clip are dropped; the clip is all that changes.
        ScrollCase{"ClipNarrowerThanScroll", 0, 6, CRect(), CRect(0, 10, 60, 25), CRect(0, 20, 60, 24)},
        ScrollCase{"MoveLargerThanArea", 0, 50, CRect(), CRect(), CRect(1, 1, 2, 2)}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST_F(WindowPixels, PaintErasesAndRedrawsOnlyTheInvalidRegion) {
    // A view that fills every pixel it may: its drawing must land only in the region.
    m_view.m_draw = [](CDC* pDC) {
        for (int y = 0; y < 40; y += 16)
            pDC->TextOut(0, y, "xxxxxxx", 7);  // 70 pixels wide, 16 high
    };
    CPixelImage before = m_wnd.GetImage();
    CRect a(5, 5, 15, 9), b(30, 20, 50, 38);
    m_view.InvalidateRect(&a, TRUE);
    m_view.InvalidateRect(&b, FALSE);  // one erase erases the whole region, as on Windows
    CPixelImage fresh = m_wnd.PaintFresh();
    ASSERT_TRUE(m_wnd.Paint());

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            bool inRegion = a.PtInRect(CPoint(x, y)) || b.PtInRect(CPoint(x, y));
            ASSERT_EQ(m_wnd.GetImage().At(x, y), inRegion ? fresh.At(x, y) : before.At(x, y))
                << x << "," << y;
        }
    EXPECT_FALSE(m_wnd.HasInvalid());
    EXPECT_FALSE(m_wnd.Paint());  // nothing left to paint
}

TEST_F(WindowPixels, EraseLeavesTheBackgroundWhereNothingIsDrawnAndOnlyWhenAsked) {
    CRect clipBox;
    m_view.m_draw = [&](CDC* pDC) { pDC->GetClipBox(&clipBox); };
    CRect a(5, 5, 15, 9);
    m_view.InvalidateRect(&a, FALSE);
    m_wnd.Paint();
    EXPECT_EQ(m_wnd.GetImage().At(6, 6), Numbered(6, 6));  // not erased
    EXPECT_EQ(clipBox, a);

    m_view.InvalidateRect(&a, TRUE);
    m_wnd.Paint();
    EXPECT_EQ(m_wnd.GetImage().At(6, 6), m_wnd.m_background);
    EXPECT_EQ(m_wnd.GetImage().At(4, 6), Numbered(4, 6));
}

TEST_F(WindowPixels, TheViewsDefaultUpdateRepaintsEverything) {
    m_view.OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(m_wnd.GetInvalidRegion().Count(), 60L * 40L);
    ASSERT_EQ(m_wnd.m_invalidations.size(), 1u);
    EXPECT_TRUE(m_wnd.m_invalidations[0].m_bWhole);
    EXPECT_TRUE(m_wnd.m_invalidations[0].m_bErase);
}

TEST(WindowCreation, ResizeRepaintsAllForTheViewClassAndOnlyNewStripsOtherwise) {
    CHeadlessPlatform platform;
    struct PlainClassView : CDrawingView {
        BOOL PreCreateWindow(CREATESTRUCT& cs) override {
            cs.style |= WS_VSCROLL;
            return CWnd::PreCreateWindow(cs);  // no view class
        }
    };
    CDrawingView view;
    PlainClassView plain;
    CHeadlessWindow wnd(&view, 50, 30), plainWnd(&plain, 50, 30);
    EXPECT_EQ(wnd.GetCreateStruct().classStyle & (CS_HREDRAW | CS_VREDRAW), CS_HREDRAW | CS_VREDRAW);
    EXPECT_TRUE(plainWnd.GetScrollBar(SB_VERT).m_bShown);
    EXPECT_FALSE(plainWnd.GetScrollBar(SB_HORZ).m_bShown);
    wnd.Validate();
    plainWnd.Validate();

    wnd.Resize(40, 30);  // narrower: still all of it
    plainWnd.Resize(60, 35);
    EXPECT_EQ(wnd.GetInvalidRegion().Count(), 40L * 30L);
    EXPECT_EQ(plainWnd.GetInvalidRegion().Count(), 60L * 35L - 50L * 30L);
    EXPECT_FALSE(plainWnd.IsInvalid(49, 29));
    EXPECT_TRUE(plainWnd.IsInvalid(50, 0));
    EXPECT_TRUE(plainWnd.IsInvalid(0, 30));
}

TEST(WindowCreation, ARefusedCreationLeavesTheViewWithoutAWindow) {
    struct RefusingView : CDrawingView {
        BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
    };
    RefusingView view;
    CHeadlessWindow wnd(&view, 50, 30);
    EXPECT_FALSE(wnd.IsCreated());
    EXPECT_EQ(view.GetHost(), nullptr);
    CRect rc(1, 1, 1, 1);
    view.GetClientRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());
}

// A view that keeps rows of text, scrolls them with ScrollWindow and
// repaints edits incrementally, with an inverted band toggled outside any
// paint: the kind of client the window model exists for.
class CRowsView : public CView {
public:
    static constexpr int kLine = 16;
    CRowsView() {
        for (int i = 0; i < 30; ++i)
            m_rows.push_back("row" + std::to_string(i) + " text");
    }
    void OnDraw(CDC* pDC) override {
        for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
            pDC->TextOut(-m_x, (i - m_top) * kLine, m_rows[i].c_str(), static_cast<int>(m_rows[i].size()));
        if (m_bHighlight)
            Invert(pDC);
    }
    void Invert(CDC* pDC) { pDC->BitBlt(-m_x + 10, (m_hiRow - m_top) * kLine, 40, kLine, nullptr, 0, 0, DSTINVERT); }
    void ToggleHighlight() {
        CClientDC dc(this);
        m_bHighlight = !m_bHighlight;
        Invert(&dc);
    }
    void ScrollTo(int top, int x) {
        CRect rc;
        GetClientRect(&rc);
        int dy = (m_top - top) * kLine, dx = m_x - x;
        m_top = top;
        m_x = x;
        if (dx > -rc.Width() && dx < rc.Width() && dy > -rc.Height() && dy < rc.Height())
            ScrollWindow(dx, dy);
        else
            InvalidateRect(nullptr, TRUE);
    }
    // Edits row r in place: only the rest of the row from the change is redrawn.
    void EditRow(int r, const std::string& text) {
        m_rows[r] = text;
        CRect rc;
        GetClientRect(&rc);
        CRect line(0, (r - m_top) * kLine, rc.right, (r - m_top + 1) * kLine);
        InvalidateRect(&line, TRUE);
    }
    // Inserts a row: the rows below move down by a band scroll.
    void InsertRow(int r, const std::string& text) {
        m_rows.insert(m_rows.begin() + r, text);
        if (r <= m_hiRow)
            ++m_hiRow;
        CRect rc;
        GetClientRect(&rc);
        CRect band(0, (r - m_top) * kLine, rc.right, rc.bottom);
        band.top = std::max(band.top, 0);
        if (!band.IsRectEmpty())
            ScrollWindow(0, kLine, &band, &band);
        CRect line(0, (r - m_top) * kLine, rc.right, (r - m_top + 1) * kLine);
        InvalidateRect(&line, TRUE);
    }
    void DeleteRow(int r) {
        m_rows.erase(m_rows.begin() + r);
        if (r < m_hiRow)
            --m_hiRow;
        else if (r == m_hiRow && m_bHighlight)
            ToggleHighlight();  // the highlighted row goes with its highlight
        CRect rc;
        GetClientRect(&rc);
        CRect band(0, (r - m_top) * kLine, rc.right, rc.bottom);
        band.top = std::max(band.top, 0);
        if (!band.IsRectEmpty())
            ScrollWindow(0, -kLine, &band, &band);
    }

    std::vector<std::string> m_rows;
    int m_top = 0, m_x = 0;
    bool m_bHighlight = false;
    int m_hiRow = 3;
};

// Fixed seeds; a seed that once failed stays in the list.
TEST(WindowModel, IncrementalPaintingEqualsAFreshPaintAfterRandomSequences) {
    CHeadlessPlatform platform;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        CRowsView view;
        CHeadlessWindow wnd(&view, 120, 100);
        wnd.PaintAll();
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        std::string trace;
        for (int step = 0; step < 40; ++step) {
            int op = pick(8);
            int rows = static_cast<int>(view.m_rows.size());
            int row = std::min(view.m_top + pick(6), rows - 1);
            trace += std::to_string(op) + " ";
            switch (op) {
            case 0: view.ScrollTo(std::clamp(view.m_top + pick(9) - 4, 0, rows - 1), view.m_x); break;
            case 1: view.ScrollTo(view.m_top, std::max(0, view.m_x + pick(41) - 20)); break;
            case 2: view.ScrollTo(pick(std::min(rows, 20)), pick(200)); break;
            case 3: view.EditRow(row, "edit" + std::to_string(step)); break;
            case 4: view.InsertRow(row, "new" + std::to_string(step)); break;
            case 5:
                if (rows > 1)
                    view.DeleteRow(row);
                break;
            case 6: view.ToggleHighlight(); break;
            default: wnd.Paint(); break;
            }
        }
        wnd.PaintAll();
        CPixelImage fresh = wnd.PaintFresh();
        ASSERT_EQ(wnd.GetImage().DescribeDifference(fresh), "") << "seed " << seed << ": " << trace;
    }
}

}  // namespace
