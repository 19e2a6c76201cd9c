// The Qt view window's pixel model: ScrollWindow moves pixels and the
// invalid region together, a paint erases and redraws only what is invalid,
// size changes invalidate as the view's class asks, and after any sequence
// of drawing, scrolling and painting the image equals a fresh full paint.
#include <QGridLayout>
#include <QScrollBar>
#include <algorithm>
#include <random>

#include "framework/qt/qt_view_window.h"
#include "gui_support.h"

namespace {

std::uint32_t Numbered(int x, int y) { return 0xFF000000u | std::uint32_t(y * 1000 + x); }

void Number(QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, Numbered(x, y));
}

// A window of the given client size, laid out without being shown.
void SizeClient(CQtViewWindow& wnd, int cx, int cy) {
    wnd.resize(cx, cy);
    wnd.SendSize();
}

class QtWindowPixels : public QtBackendTest {
protected:
    QtWindowPixels() : m_wnd(&m_view) {
        SizeClient(m_wnd, 60, 40);
        Number(m_wnd.GetImage());
        m_wnd.Validate();
    }
    CTestView m_view;
    CQtViewWindow m_wnd;
};

struct ScrollCase {
    const char* name;
    int dx, dy;
    CRect scroll;  // empty: none given (the client area)
    CRect clip;    // empty: none given
    CRect invalidBefore;
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class QtScrollWindowCases : public QtWindowPixels, public ::testing::WithParamInterface<ScrollCase> {};

// Each pixel against the rule: inside the clip, a pixel whose source lies in
// scroll & clip takes the source's pixel and validity; a pixel of scroll &
// clip with no such source is uncovered and invalid; all others keep theirs.
TEST_P(QtScrollWindowCases, MovesPixelsAndRegionAndInvalidatesTheUncoveredStrip) {
    const ScrollCase& c = GetParam();
    ASSERT_EQ(m_wnd.GetImage().size(), QSize(60, 40));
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
            ASSERT_EQ(m_wnd.GetImage().pixel(x, y), wantPixel) << "pixel " << x << "," << y;
            ASSERT_EQ(m_wnd.GetInvalidRegion().contains(QPoint(x, y)), wantInvalid)
                << "region " << x << "," << y;
        }
    EXPECT_GT(uncovered, 0);
    EXPECT_TRUE(m_wnd.IsErasePending());
}

INSTANTIATE_TEST_SUITE_P(
    All, QtScrollWindowCases,
    ::testing::Values(
        ScrollCase{"WholeDown", 0, 7, CRect(), CRect(), CRect(10, 5, 20, 12)},
        ScrollCase{"WholeUp", 0, -9, CRect(), CRect(), CRect(0, 30, 60, 40)},
        ScrollCase{"WholeLeft", -13, 0, CRect(), CRect(), CRect(20, 0, 30, 40)},
        ScrollCase{"WholeDiagonal", 5, -3, CRect(), CRect(), CRect(50, 0, 60, 10)},
        ScrollCase{"BandDown", 0, 8, CRect(0, 16, 60, 40), CRect(0, 16, 60, 40), CRect(0, 10, 60, 20)},
        ScrollCase{"BandUp", 0, -8, CRect(0, 16, 60, 40), CRect(0, 16, 60, 40), CRect(0, 36, 60, 40)},
        ScrollCase{"ClipNarrowerThanScroll", 0, 6, CRect(), CRect(0, 10, 60, 25), CRect(0, 20, 60, 24)},
        ScrollCase{"ScrollNarrowerThanClip", 0, 5, CRect(0, 0, 60, 20), CRect(), CRect(0, 15, 60, 20)},
        ScrollCase{"MoveLargerThanArea", 0, 50, CRect(), CRect(), CRect(1, 1, 2, 2)}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST_F(QtWindowPixels, PaintErasesAndRedrawsOnlyTheInvalidRegion) {
    m_view.m_draw = [](CDC* pDC) {
        for (int y = 0; y < 40; y += 10)
            pDC->TextOut(0, y, "xxxxxxxxxxxxxxxxxx", 18);
    };
    QImage before = m_wnd.GetImage();
    CRect a(5, 5, 15, 9), b(30, 20, 50, 38);
    m_view.InvalidateRect(&a, TRUE);
    m_view.InvalidateRect(&b, FALSE);  // one erase erases the whole region
    QImage fresh = m_wnd.PaintFresh();
    ASSERT_TRUE(m_wnd.PaintInvalid());

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            bool inRegion = a.PtInRect(CPoint(x, y)) || b.PtInRect(CPoint(x, y));
            ASSERT_EQ(m_wnd.GetImage().pixel(x, y), inRegion ? fresh.pixel(x, y) : before.pixel(x, y))
                << x << "," << y;
        }
    EXPECT_TRUE(m_wnd.GetInvalidRegion().isEmpty());
    EXPECT_FALSE(m_wnd.PaintInvalid());
}

TEST_F(QtWindowPixels, EraseFillsTheBackgroundOnlyWhenAskedAndTheClipBoxIsTheRegion) {
    CRect clipBox;
    int nRegion = 0;
    m_view.m_draw = [&](CDC* pDC) { nRegion = pDC->GetClipBox(&clipBox); };
    CRect a(5, 5, 15, 9);
    m_view.InvalidateRect(&a, FALSE);
    m_wnd.PaintInvalid();
    EXPECT_EQ(m_wnd.GetImage().pixel(6, 6), Numbered(6, 6));
    EXPECT_EQ(clipBox, a);
    EXPECT_EQ(nRegion, SIMPLEREGION);

    CRect b(30, 20, 40, 30);
    m_view.InvalidateRect(&a, TRUE);
    m_view.InvalidateRect(&b, TRUE);
    m_wnd.PaintInvalid();
    EXPECT_EQ(Rgb(m_wnd.GetImage(), 6, 6), unsigned(m_wnd.GetBackground().rgb() & 0xFFFFFF));
    EXPECT_EQ(m_wnd.GetImage().pixel(4, 6), Numbered(4, 6));
    EXPECT_EQ(clipBox, CRect(5, 5, 40, 30));
    EXPECT_EQ(nRegion, COMPLEXREGION);
}

TEST_F(QtWindowPixels, InvertingTwiceRestoresEveryPixelAndOnceFlipsEveryColourBit) {
    QImage before = m_wnd.GetImage();
    {
        CClientDC dc(&m_view);
        ASSERT_TRUE(dc.BitBlt(10, 5, 20, 12, nullptr, 0, 0, DSTINVERT));
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            bool inside = x >= 10 && x < 30 && y >= 5 && y < 17;
            ASSERT_EQ(m_wnd.GetImage().pixel(x, y), inside ? before.pixel(x, y) ^ 0x00FFFFFFu : before.pixel(x, y));
        }
    {
        CClientDC dc(&m_view);
        dc.BitBlt(10, 5, 20, 12, nullptr, 0, 0, DSTINVERT);
        EXPECT_FALSE(dc.BitBlt(0, 0, 5, 5, nullptr, 0, 0, 0x00CC0020));  // only DSTINVERT
    }
    EXPECT_EQ(DescribeDifference(m_wnd.GetImage(), before), "");
}

TEST(QtWindowCreation, ResizeRepaintsAllForTheViewClassAndOnlyNewStripsOtherwise) {
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    CQtPlatform platform(argc, argv);
    struct PlainClassView : CLogView {
        BOOL PreCreateWindow(CREATESTRUCT& cs) override { return CWnd::PreCreateWindow(cs); }
    };
    CLogView view;
    PlainClassView plain;
    CQtViewWindow wnd(&view), plainWnd(&plain);
    // The view's own scroll bars take their room; the plain one has none.
    SizeClient(wnd, 80, 60);
    SizeClient(plainWnd, 50, 30);
    QSize client = wnd.GetImage().size();
    EXPECT_LT(client.width(), 80);
    EXPECT_LT(client.height(), 60);
    EXPECT_EQ(view.m_log.back(), "size " + std::to_string(client.width()) + " " + std::to_string(client.height()));
    EXPECT_EQ(plainWnd.GetImage().size(), QSize(50, 30));
    wnd.Validate();
    plainWnd.Validate();

    SizeClient(wnd, 70, 60);  // narrower: still all of it
    SizeClient(plainWnd, 60, 35);
    EXPECT_EQ(wnd.GetInvalidRegion(), QRegion(wnd.GetImage().rect()));
    EXPECT_EQ(plainWnd.GetInvalidRegion(), QRegion(0, 0, 60, 35) - QRegion(0, 0, 50, 30));
    EXPECT_EQ(plain.m_log.back(), "size 60 35");
}

TEST(QtWindowCreation, ARefusedCreationLeavesTheViewWithoutAWindow) {
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    CQtPlatform platform(argc, argv);
    struct RefusingView : CTestView {
        BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
    };
    RefusingView view;
    CQtViewWindow wnd(&view);
    EXPECT_FALSE(wnd.IsCreated());
    EXPECT_EQ(view.GetHost(), nullptr);
}

// Rows of text scrolled with ScrollWindow and repainted in part, with an
// inverted band toggled outside any paint.
class CRowsView : public CTestView {
public:
    static constexpr int kRows = 30;
    CRowsView() {
        m_nEncoding = 1;  // Big5: some rows hold two-byte characters
        for (int i = 0; i < kRows; ++i)
            m_rows.push_back(i % 3 ? "row" + std::to_string(i) + " text" : "\xA4\xA4\xA4\xE5 " + std::to_string(i));
    }
    int LineHeight() {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        return tm.tmHeight;
    }
    void OnDraw(CDC* pDC) override {
        int lh = LineHeight();
        for (int i = 0; i < int(m_rows.size()); ++i)
            pDC->TextOut(-m_x, (i - m_top) * lh, m_rows[size_t(i)].c_str(), int(m_rows[size_t(i)].size()));
        if (m_bHighlight)
            Invert(pDC);
    }
    void Invert(CDC* pDC) {
        int lh = LineHeight();
        pDC->BitBlt(-m_x + 10, (m_hiRow - m_top) * lh, 40, lh, nullptr, 0, 0, DSTINVERT);
    }
    void ToggleHighlight() {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        m_bHighlight = !m_bHighlight;
        Invert(&dc);
    }
    void ScrollTo(int top, int x) {
        CRect rc;
        GetClientRect(&rc);
        int lh = LineHeight();
        int dy = (m_top - top) * lh, dx = m_x - x;
        m_top = top;
        m_x = x;
        if (dx > -rc.Width() && dx < rc.Width() && dy > -rc.Height() && dy < rc.Height())
            ScrollWindow(dx, dy);
        else
            InvalidateRect(nullptr, TRUE);
    }
    void EditRow(int r, const std::string& text) {
        m_rows[size_t(r)] = text;
        CRect rc;
        GetClientRect(&rc);
        int lh = LineHeight();
        CRect line(0, (r - m_top) * lh, rc.right, (r - m_top + 1) * lh);
        InvalidateRect(&line, TRUE);
    }
    void InsertRow(int r, const std::string& text) {
        m_rows.insert(m_rows.begin() + r, text);
        if (r <= m_hiRow)
            ++m_hiRow;
        CRect rc;
        GetClientRect(&rc);
        int lh = LineHeight();
        CRect band(0, std::max((r - m_top) * lh, 0), rc.right, rc.bottom);
        if (!band.IsRectEmpty())
            ScrollWindow(0, lh, &band, &band);
        CRect line(0, (r - m_top) * lh, rc.right, (r - m_top + 1) * lh);
        InvalidateRect(&line, TRUE);
    }
    void DeleteRow(int r) {
        m_rows.erase(m_rows.begin() + r);
        if (r < m_hiRow)
            --m_hiRow;
        else if (r == m_hiRow && m_bHighlight)
            ToggleHighlight();
        CRect rc;
        GetClientRect(&rc);
        int lh = LineHeight();
        CRect band(0, std::max((r - m_top) * lh, 0), rc.right, rc.bottom);
        if (!band.IsRectEmpty())
            ScrollWindow(0, -lh, &band, &band);
    }

    std::vector<std::string> m_rows;
    int m_top = 0, m_x = 0;
    bool m_bHighlight = false;
    int m_hiRow = 3;
};

// Fixed seeds; a seed that once failed stays in the list.
TEST_F(QtBackendTest, IncrementalPaintingEqualsAFreshPaintAfterRandomSequences) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        CRowsView view;
        CQtViewWindow wnd(&view);
        SizeClient(wnd, 160, 120);
        while (wnd.PaintInvalid()) {
        }
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        std::string trace;
        for (int step = 0; step < 40; ++step) {
            int op = pick(9);
            int rows = int(view.m_rows.size());
            int row = std::min(view.m_top + pick(6), rows - 1);
            trace += std::to_string(op) + " ";
            switch (op) {
            case 0: view.ScrollTo(std::clamp(view.m_top + pick(9) - 4, 0, rows - 1), view.m_x); break;
            case 1: view.ScrollTo(view.m_top, std::max(0, view.m_x + pick(41) - 20)); break;
            case 2: view.ScrollTo(pick(std::min(rows, 20)), pick(200)); break;
            case 3: view.EditRow(row, "edit\xA4\xA4" + std::to_string(step)); break;
            case 4: view.InsertRow(row, "new" + std::to_string(step)); break;
            case 5:
                if (rows > 1)
                    view.DeleteRow(row);
                break;
            case 6: view.ToggleHighlight(); break;
            case 7: SizeClient(wnd, 120 + pick(80), 90 + pick(60)); break;
            default: wnd.PaintInvalid(); break;
            }
        }
        while (wnd.PaintInvalid()) {
        }
        ASSERT_EQ(DescribeDifference(wnd.GetImage(), wnd.PaintFresh()), "") << "seed " << seed << ": " << trace;
    }
}

}  // namespace
