// The window model's tests, written once and run against every backend that
// keeps pixels: ScrollWindow moves pixels and the invalid region together,
// a paint erases and redraws only what is invalid, size changes invalidate
// as the view's class asks, the scroll bars clamp, the caret nests, and
// after any sequence of drawing, scrolling, resizing and painting the image
// equals a fresh full paint.
//
// A backend instantiates the suite with a class B that makes its windows
// and reads their pixels:
//
//     using Window = ...;  using Image = ...;   (a copy of the client pixels)
//     static constexpr unsigned kSeeds;          random sequences to run
//     std::unique_ptr<Window> Make(CView*, int cx, int cy);  client cx x cy
//     void SizeClient(Window&, int cx, int cy);  a new client size, as a user would
//     static Image Snapshot(const Window&);      static Image Fresh(Window&);
//     static std::uint32_t At(const Image&, int x, int y);   (0xAARRGGBB)
//     static void Set(Window&, int x, int y, std::uint32_t);
//     static std::uint32_t Background(const Window&);
//     static std::string Difference(const Image&, const Image&);  empty when equal
//
//     namespace window_model_suite {
//     INSTANTIATE_TYPED_TEST_SUITE_P(Headless, WindowModel, HeadlessPixels);
//     }
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/docview/view.h"
#include "framework/window/dc.h"

namespace window_model_suite {

// A view that draws with the test's function in the encoding it is given,
// asks for the styles it is given, and remembers the last size it heard.
class CModelView : public CView {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        if (m_bRefuse)
            return FALSE;
        cs.style |= m_dwStyle;
        return m_bViewClass ? CView::PreCreateWindow(cs) : CWnd::PreCreateWindow(cs);
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override {
        CView::OnPrepareDC(pDC, pInfo);
        pDC->SetEncoding(m_nEncoding);
    }
    void OnDraw(CDC* pDC) override {
        if (m_draw)
            m_draw(pDC);
    }
    void OnSize(UINT, int cx, int cy) override { m_lastSize = CSize(cx, cy); }

    int LineHeight() {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        return tm.tmHeight;
    }

    bool m_bRefuse = false;
    bool m_bViewClass = true;  // CView's class: repaint all on a size change
    DWORD m_dwStyle = 0;
    int m_nEncoding = 0;
    std::function<void(CDC*)> m_draw;
    CSize m_lastSize{-1, -1};
};

// Rows of text scrolled with ScrollWindow and repainted in part, with an
// inverted band toggled outside any paint: the kind of client the window
// model exists for.
class CRowsView : public CModelView {
public:
    static constexpr int kRows = 30;
    CRowsView() {
        m_nEncoding = 1;  // Big5: some rows hold two-byte characters
        for (int i = 0; i < kRows; ++i)
            m_rows.push_back(i % 3 ? "row" + std::to_string(i) + " text" : "\xA4\xA4\xA4\xE5 " + std::to_string(i));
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
    // Edits row r in place: the row is redrawn.
    void EditRow(int r, const std::string& text) {
        m_rows[size_t(r)] = text;
        CRect rc;
        GetClientRect(&rc);
        int lh = LineHeight();
        CRect line(0, (r - m_top) * lh, rc.right, (r - m_top + 1) * lh);
        InvalidateRect(&line, TRUE);
    }
    // Inserts a row: the rows below move down by a band scroll.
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
            ToggleHighlight();  // the highlighted row goes with its highlight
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

// Every pixel its own value, so any move shows.
inline std::uint32_t Numbered(int x, int y) { return 0xFF000000u | std::uint32_t(y * 1000 + x); }

struct ScrollCase {
    const char* name;
    int dx, dy;
    CRect scroll;  // empty: none given (the client area)
    CRect clip;    // empty: none given
    CRect invalidBefore;
};

inline const ScrollCase kScrollCases[] = {
    {"WholeDown", 0, 7, CRect(), CRect(), CRect(10, 5, 20, 12)},
    {"WholeUp", 0, -9, CRect(), CRect(), CRect(0, 30, 60, 40)},
    {"WholeLeft", -13, 0, CRect(), CRect(), CRect(20, 0, 30, 40)},
    {"WholeDiagonal", 5, -3, CRect(), CRect(), CRect(50, 0, 60, 10)},
    // The band of an edit: lines below the caret line move, the rest stays.
    {"BandDown", 0, 8, CRect(0, 16, 60, 40), CRect(0, 16, 60, 40), CRect(0, 10, 60, 20)},
    {"BandUp", 0, -8, CRect(0, 16, 60, 40), CRect(0, 16, 60, 40), CRect(0, 36, 60, 40)},
    // Pixels leaving the clip are dropped; the clip is all that changes.
    {"ClipNarrowerThanScroll", 0, 6, CRect(), CRect(0, 10, 60, 25), CRect(0, 20, 60, 24)},
    {"ScrollNarrowerThanClip", 0, 5, CRect(0, 0, 60, 20), CRect(), CRect(0, 15, 60, 20)},
    {"MoveLargerThanArea", 0, 50, CRect(), CRect(), CRect(1, 1, 2, 2)},
};

template <class B>
class WindowModel : public ::testing::Test {
protected:
    using Window = typename B::Window;

    // A 60 x 40 window whose every pixel is numbered, nothing invalid.
    std::unique_ptr<Window> NumberedWindow(CModelView* pView) {
        auto wnd = m_backend.Make(pView, 60, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                B::Set(*wnd, x, y, Numbered(x, y));
        wnd->Validate();
        return wnd;
    }

    B m_backend;
};

TYPED_TEST_SUITE_P(WindowModel);

// Each pixel against the rule: inside the clip, a pixel whose source lies in
// scroll & clip takes the source's pixel and validity; a pixel of scroll &
// clip with no such source is uncovered and invalid; all others keep theirs.
TYPED_TEST_P(WindowModel, ScrollWindowMovesPixelsAndRegionAndInvalidatesTheUncoveredStrip) {
    for (const ScrollCase& c : kScrollCases) {
        SCOPED_TRACE(c.name);
        CModelView view;
        auto wnd = this->NumberedWindow(&view);
        CRect client(0, 0, 60, 40);
        CRect scroll = c.scroll.IsRectEmpty() ? client : c.scroll;
        CRect clip = c.clip.IsRectEmpty() ? client : c.clip;
        CRect source;
        source.IntersectRect(scroll, clip);
        view.InvalidateRect(&c.invalidBefore, FALSE);
        view.ScrollWindow(c.dx, c.dy, c.scroll.IsRectEmpty() ? nullptr : &c.scroll,
                          c.clip.IsRectEmpty() ? nullptr : &c.clip);

        auto image = TypeParam::Snapshot(*wnd);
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
                ASSERT_EQ(TypeParam::At(image, x, y), wantPixel) << "pixel " << x << "," << y;
                ASSERT_EQ(wnd->IsInvalid(x, y), wantInvalid) << "region " << x << "," << y;
            }
        EXPECT_GT(uncovered, 0);
        EXPECT_TRUE(wnd->IsErasePending());  // the uncovered strip is erased at the next paint
    }
}

TYPED_TEST_P(WindowModel, APaintErasesAndRedrawsOnlyTheInvalidRegion) {
    CModelView view;
    auto wnd = this->NumberedWindow(&view);
    // A view that fills every pixel it may: its drawing must land only in the region.
    view.m_draw = [&view](CDC* pDC) {
        int lh = std::max(1, view.LineHeight());
        for (int y = 0; y < 40; y += lh)
            pDC->TextOut(0, y, "xxxxxxxxxxxxxxxxxx", 18);
    };
    auto before = TypeParam::Snapshot(*wnd);
    CRect a(5, 5, 15, 9), b(30, 20, 50, 38);
    view.InvalidateRect(&a, TRUE);
    view.InvalidateRect(&b, FALSE);  // one erase erases the whole region, as on Windows
    auto fresh = TypeParam::Fresh(*wnd);
    ASSERT_TRUE(wnd->PaintInvalid());

    auto after = TypeParam::Snapshot(*wnd);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            bool inRegion = a.PtInRect(CPoint(x, y)) || b.PtInRect(CPoint(x, y));
            ASSERT_EQ(TypeParam::At(after, x, y), TypeParam::At(inRegion ? fresh : before, x, y)) << x << "," << y;
        }
    EXPECT_FALSE(wnd->HasInvalid());
    EXPECT_FALSE(wnd->PaintInvalid());  // nothing left to paint
}

TYPED_TEST_P(WindowModel, EraseFillsTheBackgroundOnlyWhenAskedAndTheClipBoxIsTheRegion) {
    CModelView view;
    auto wnd = this->NumberedWindow(&view);
    CRect clipBox;
    int nRegion = 0;
    view.m_draw = [&](CDC* pDC) { nRegion = pDC->GetClipBox(&clipBox); };
    CRect a(5, 5, 15, 9);
    view.InvalidateRect(&a, FALSE);
    wnd->PaintInvalid();
    EXPECT_EQ(TypeParam::At(TypeParam::Snapshot(*wnd), 6, 6), Numbered(6, 6));  // not erased
    EXPECT_EQ(clipBox, a);
    EXPECT_EQ(nRegion, SIMPLEREGION);

    CRect b(30, 20, 40, 30);
    view.InvalidateRect(&a, TRUE);
    view.InvalidateRect(&b, TRUE);
    wnd->PaintInvalid();
    auto image = TypeParam::Snapshot(*wnd);
    EXPECT_EQ(TypeParam::At(image, 6, 6), TypeParam::Background(*wnd));
    EXPECT_EQ(TypeParam::At(image, 4, 6), Numbered(4, 6));
    EXPECT_EQ(clipBox, CRect(5, 5, 40, 30));
    EXPECT_EQ(nRegion, COMPLEXREGION);
}

TYPED_TEST_P(WindowModel, InvertingTwiceRestoresEveryPixelAndOnceFlipsEveryColourBit) {
    CModelView view;
    auto wnd = this->NumberedWindow(&view);
    auto before = TypeParam::Snapshot(*wnd);
    {
        CClientDC dc(&view);
        ASSERT_TRUE(dc.BitBlt(10, 5, 20, 12, nullptr, 0, 0, DSTINVERT));
    }
    auto once = TypeParam::Snapshot(*wnd);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            bool inside = x >= 10 && x < 30 && y >= 5 && y < 17;
            std::uint32_t was = TypeParam::At(before, x, y);
            ASSERT_EQ(TypeParam::At(once, x, y), inside ? was ^ 0x00FFFFFFu : was) << x << "," << y;
        }
    {
        CClientDC dc(&view);
        dc.BitBlt(10, 5, 20, 12, nullptr, 0, 0, DSTINVERT);
        EXPECT_FALSE(dc.BitBlt(0, 0, 5, 5, nullptr, 0, 0, 0x00CC0020));  // only DSTINVERT
    }
    EXPECT_EQ(TypeParam::Difference(TypeParam::Snapshot(*wnd), before), "");
}

TYPED_TEST_P(WindowModel, TheViewsDefaultUpdateRepaintsEverything) {
    CModelView view;
    auto wnd = this->NumberedWindow(&view);
    view.OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(wnd->GetInvalid().Area(), 60L * 40L);
    EXPECT_TRUE(wnd->IsErasePending());
}

TYPED_TEST_P(WindowModel, ResizeRepaintsAllForTheViewClassAndOnlyNewStripsOtherwise) {
    CModelView view, plain;
    plain.m_bViewClass = false;
    plain.m_dwStyle = WS_VSCROLL;
    // Large enough for a client area beside a scroll bar on every backend.
    auto wnd = this->m_backend.Make(&view, 150, 100);
    auto plainWnd = this->m_backend.Make(&plain, 150, 100);
    EXPECT_EQ(wnd->GetCreateStruct().classStyle & (CS_HREDRAW | CS_VREDRAW), UINT(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(plainWnd->GetCreateStruct().classStyle & (CS_HREDRAW | CS_VREDRAW), 0u);
    EXPECT_TRUE(plainWnd->GetScrollBar(SB_VERT).m_bShown);
    EXPECT_FALSE(plainWnd->GetScrollBar(SB_HORZ).m_bShown);
    wnd->Validate();
    plainWnd->Validate();

    this->m_backend.SizeClient(*wnd, 140, 100);  // narrower: still all of it
    this->m_backend.SizeClient(*plainWnd, 170, 110);
    EXPECT_EQ(wnd->GetInvalid(), CRegion(CRect(0, 0, 140, 100)));
    EXPECT_EQ(plainWnd->GetInvalid(), CRegion(CRect(0, 0, 170, 110)) - CRegion(CRect(0, 0, 150, 100)));
    EXPECT_EQ(plainWnd->GetInvalid().Area(), 170L * 110L - 150L * 100L);
    EXPECT_FALSE(plainWnd->IsInvalid(149, 99));
    EXPECT_TRUE(plainWnd->IsInvalid(150, 0));
    EXPECT_TRUE(plainWnd->IsInvalid(0, 100));
    // The view hears each size.
    EXPECT_EQ(view.m_lastSize, CSize(140, 100));
    EXPECT_EQ(plain.m_lastSize, CSize(170, 110));
}

// A window not of the view's class keeps what stays of its pixels through
// every size change, smaller and larger, and paints only the new strips:
// what it shows then equals a fresh paint.
TYPED_TEST_P(WindowModel, APlainWindowKeepsItsPixelsThroughSizeChanges) {
    CRowsView view;
    view.m_bViewClass = false;
    auto wnd = this->m_backend.Make(&view, 160, 120);
    while (wnd->PaintInvalid()) {
    }
    const int sizes[][2] = {{150, 110}, {130, 100}, {170, 125}, {120, 90}, {119, 90}, {160, 120}};
    for (const auto& size : sizes) {
        this->m_backend.SizeClient(*wnd, size[0], size[1]);
        while (wnd->PaintInvalid()) {
        }
        ASSERT_EQ(TypeParam::Difference(TypeParam::Snapshot(*wnd), TypeParam::Fresh(*wnd)), "")
            << size[0] << " x " << size[1];
    }
}

// What a window gains when it grows holds the background until it is
// painted, also where it held pixels before it shrank.
TYPED_TEST_P(WindowModel, WhatAWindowGainsHoldsTheBackgroundUntilPainted) {
    CModelView view;
    view.m_bViewClass = false;
    view.m_draw = [](CDC* pDC) { pDC->BitBlt(0, 0, 1000, 1000, nullptr, 0, 0, DSTINVERT); };
    auto wnd = this->m_backend.Make(&view, 160, 120);
    while (wnd->PaintInvalid()) {
    }
    const std::uint32_t background = TypeParam::Background(*wnd);
    ASSERT_NE(TypeParam::At(TypeParam::Snapshot(*wnd), 159, 119), background);
    this->m_backend.SizeClient(*wnd, 100, 80);
    this->m_backend.SizeClient(*wnd, 150, 110);
    const auto image = TypeParam::Snapshot(*wnd);
    for (int y = 0; y < 110; ++y)
        for (int x = y < 80 ? 100 : 0; x < 150; ++x)
            ASSERT_EQ(TypeParam::At(image, x, y), background) << x << ", " << y;
    EXPECT_NE(TypeParam::At(image, 99, 79), background);
}

TYPED_TEST_P(WindowModel, ARefusedCreationLeavesTheViewWithoutAWindow) {
    CModelView view;
    view.m_bRefuse = true;
    auto wnd = this->m_backend.Make(&view, 50, 30);
    EXPECT_FALSE(wnd->IsCreated());
    EXPECT_EQ(view.GetHost(), nullptr);
    CRect rc(1, 1, 1, 1);
    view.GetClientRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());
}

struct BarStep {
    enum Kind { Range, Pos } kind;
    int a, b;  // range: min, max; pos: position
    int wantMin, wantMax, wantPos;
    int wantReturn;  // SetScrollPos: the previous position
};

TYPED_TEST_P(WindowModel, ScrollBarsClampThePositionIntoTheRangeWhicheverIsSet) {
    CModelView view;
    view.m_dwStyle = WS_HSCROLL | WS_VSCROLL;
    auto wnd = this->m_backend.Make(&view, 100, 80);
    const BarStep steps[] = {
        {BarStep::Pos, 40, 0, 0, 100, 40, 0},         // the default range is 0..100
        {BarStep::Range, 0, 10, 0, 10, 10, 0},        // a smaller range pulls the position in
        {BarStep::Pos, -3, 0, 0, 10, 0, 10},          // below the range
        {BarStep::Pos, 11, 0, 0, 10, 10, 0},          // above it
        {BarStep::Range, 5, 20, 5, 20, 10, 0},
        {BarStep::Range, 12, 30, 12, 30, 12, 0},      // raised minimum
        {BarStep::Range, 0, 1, 0, 1, 1, 0},
        {BarStep::Pos, 1, 0, 0, 1, 1, 1},
    };
    for (int bar : {SB_HORZ, SB_VERT}) {
        view.SetScrollRange(bar, 0, 100);
        view.SetScrollPos(bar, 0);
        int n = 0;
        for (const BarStep& s : steps) {
            ++n;
            if (s.kind == BarStep::Range)
                view.SetScrollRange(bar, s.a, s.b, TRUE);
            else
                EXPECT_EQ(view.SetScrollPos(bar, s.a, TRUE), s.wantReturn) << "step " << n;
            int nMin = -1, nMax = -1;
            view.GetScrollRange(bar, &nMin, &nMax);
            EXPECT_EQ(nMin, s.wantMin) << "step " << n;
            EXPECT_EQ(nMax, s.wantMax) << "step " << n;
            EXPECT_EQ(view.GetScrollPos(bar), s.wantPos) << "step " << n;
        }
    }
    // Setting one bar leaves the other.
    view.SetScrollRange(SB_VERT, 0, 50);
    view.SetScrollPos(SB_VERT, 33);
    EXPECT_EQ(view.GetScrollPos(SB_HORZ), 1);
    EXPECT_EQ(wnd->GetScrollBar(SB_VERT).m_nPos, 33);
}

TYPED_TEST_P(WindowModel, AnEmptyRangeHidesABarAndARangeBringsItBack) {
    CModelView view;
    view.m_dwStyle = WS_HSCROLL | WS_VSCROLL;
    auto wnd = this->m_backend.Make(&view, 100, 80);
    EXPECT_TRUE(wnd->GetScrollBar(SB_VERT).m_bShown);  // WS_VSCROLL
    view.SetScrollRange(SB_VERT, 0, 0);
    EXPECT_FALSE(wnd->GetScrollBar(SB_VERT).m_bShown);
    view.SetScrollRange(SB_VERT, 0, 1);
    EXPECT_TRUE(wnd->GetScrollBar(SB_VERT).m_bShown);
    view.ShowScrollBar(SB_BOTH, FALSE);
    EXPECT_FALSE(wnd->GetScrollBar(SB_HORZ).m_bShown);
    EXPECT_FALSE(wnd->GetScrollBar(SB_VERT).m_bShown);
    view.ShowScrollBar(SB_VERT);
    EXPECT_TRUE(wnd->GetScrollBar(SB_VERT).m_bShown);
    EXPECT_FALSE(wnd->GetScrollBar(SB_HORZ).m_bShown);
}

TYPED_TEST_P(WindowModel, TheCaretIsHiddenWhenCreatedAndShowsWhenEveryHideIsMatched) {
    CModelView view;
    auto wnd = this->m_backend.Make(&view, 100, 80);
    view.ShowCaret();  // no caret yet: nothing
    EXPECT_FALSE(wnd->GetCaret().IsVisible());
    view.CreateCaret(2, 16);
    EXPECT_TRUE(wnd->GetCaret().m_bCreated);
    EXPECT_FALSE(wnd->GetCaret().IsVisible());
    view.SetCaretPos(CPoint(30, 16));
    view.ShowCaret();
    EXPECT_TRUE(wnd->GetCaret().IsVisible());
    view.ShowCaret();  // a second show does not bank up
    view.HideCaret();
    EXPECT_FALSE(wnd->GetCaret().IsVisible());
    view.HideCaret();
    view.ShowCaret();
    EXPECT_FALSE(wnd->GetCaret().IsVisible());
    view.ShowCaret();
    EXPECT_TRUE(wnd->GetCaret().IsVisible());
    EXPECT_EQ(wnd->GetCaret().m_x, 30);
    EXPECT_EQ(wnd->GetCaret().m_nHeight, 16);

    // Scrolling the pixels under the caret moves it with them.
    view.ScrollWindow(0, -16);
    EXPECT_EQ(wnd->GetCaret().m_y, 0);
    CRect band(0, 40, 100, 80);
    view.ScrollWindow(0, 16, &band, &band);  // not under the caret
    EXPECT_EQ(wnd->GetCaret().m_y, 0);

    view.DestroyCaret();
    EXPECT_FALSE(wnd->GetCaret().m_bCreated);
    EXPECT_FALSE(wnd->GetCaret().IsVisible());
    EXPECT_EQ(wnd->GetCaret().m_nCreates, 1);
    EXPECT_EQ(wnd->GetCaret().m_nDestroys, 1);
}

// Fixed seeds; a seed that once failed stays in the list.
TYPED_TEST_P(WindowModel, IncrementalPaintingEqualsAFreshPaintAfterRandomSequences) {
    for (unsigned seed = 1; seed <= TypeParam::kSeeds; ++seed) {
        CRowsView view;
        auto wnd = this->m_backend.Make(&view, 160, 120);
        while (wnd->PaintInvalid()) {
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
            case 7: this->m_backend.SizeClient(*wnd, 120 + pick(80), 90 + pick(60)); break;
            default: wnd->PaintInvalid(); break;
            }
        }
        while (wnd->PaintInvalid()) {
        }
        ASSERT_EQ(TypeParam::Difference(TypeParam::Snapshot(*wnd), TypeParam::Fresh(*wnd)), "")
            << "seed " << seed << ": " << trace;
    }
}

REGISTER_TYPED_TEST_SUITE_P(WindowModel, ScrollWindowMovesPixelsAndRegionAndInvalidatesTheUncoveredStrip,
                            APaintErasesAndRedrawsOnlyTheInvalidRegion,
                            EraseFillsTheBackgroundOnlyWhenAskedAndTheClipBoxIsTheRegion,
                            InvertingTwiceRestoresEveryPixelAndOnceFlipsEveryColourBit,
                            TheViewsDefaultUpdateRepaintsEverything,
                            ResizeRepaintsAllForTheViewClassAndOnlyNewStripsOtherwise,
                            APlainWindowKeepsItsPixelsThroughSizeChanges,
                            WhatAWindowGainsHoldsTheBackgroundUntilPainted,
                            ARefusedCreationLeavesTheViewWithoutAWindow,
                            ScrollBarsClampThePositionIntoTheRangeWhicheverIsSet,
                            AnEmptyRangeHidesABarAndARangeBringsItBack,
                            TheCaretIsHiddenWhenCreatedAndShowsWhenEveryHideIsMatched,
                            IncrementalPaintingEqualsAFreshPaintAfterRandomSequences);

}  // namespace window_model_suite
