/*
 * Keeps the state of a view's client area and turns the view's window calls into changes of that
 * state, followed by calls to the backend's hooks. Invalid pixels gather in one region, clipped to
 * the client area; PaintInvalid starts the view's paint, and BeginPaint erases if asked, empties
 * the region and hands out a device limited to it. Scrolling moves pixels, region and caret
 * together, so the three stay in step. AttachView must succeed before painting or size messages
 * reach the view.
 */
#include "framework/docview/window_model.h"

#include <algorithm>

#include "framework/window/dc.h"

CRect CCaretState::Rect() const {
    // A negative width or height counts as 0, so the rectangle is never inverted.
    return m_bCreated ? CRect(m_x, m_y, m_x + std::max(m_nWidth, 0), m_y + std::max(m_nHeight, 0)) : CRect();
}

BOOL CWindowModel::AttachView(CView* pView, int cx, int cy) {
    m_cs.cx = std::max(cx, 0);
    m_cs.cy = std::max(cy, 0);
    m_cs.style = WS_CHILD | WS_VISIBLE;
    // PreCreateWindow may alter m_cs, so the size and style are read back from it below rather
    // than from the arguments.
    if (!pView || !pView->PreCreateWindow(m_cs))
        return FALSE;
    m_pView = pView;
    m_bCreated = TRUE;
    if (m_cs.cx != m_cx || m_cs.cy != m_cy) {
        m_cx = std::max(m_cs.cx, 0);
        m_cy = std::max(m_cs.cy, 0);
        ResizePixels(m_cx, m_cy);
    }
    m_bars[0].m_bShown = (m_cs.style & WS_HSCROLL) != 0;
    m_bars[1].m_bShown = (m_cs.style & WS_VSCROLL) != 0;
    ScrollBarChanged(SB_HORZ);
    ScrollBarChanged(SB_VERT);
    // Attached only after the size and bars are settled, so that calls the view makes through its
    // host find the final values.
    m_pView->AttachHost(this);
    // A new window is painted in full.
    AddInvalid(CRegion(ClientRect()), true);
    return TRUE;
}

void CWindowModel::ReleaseView() {
    // A view that has meanwhile been given another host keeps that host and its capture; only this
    // model's own pointers are dropped.
    if (m_bCreated && m_pView && m_pView->GetHost() == this) {
        if (CWnd::GetCapture() == m_pView)
            CWnd::ReleaseCapture();
        m_pView->AttachHost(nullptr);
    }
    m_bCreated = FALSE;
    m_pView = nullptr;
}

void CWindowModel::SetClientSize(int cx, int cy) {
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    int oldCx = m_cx, oldCy = m_cy;
    m_cx = cx;
    m_cy = cy;
    if (cx != oldCx || cy != oldCy)
        ResizePixels(cx, cy);
    // After shrinking, invalid parts outside the new area are dropped, which keeps the region
    // inside the client area.
    m_invalid &= CRegion(ClientRect());
    if (!m_bCreated)
        return;
    m_cs.cx = cx;
    m_cs.cy = cy;
    // Growing from 100x50 to 120x50 invalidates everything with CS_HREDRAW, but only the strip
    // (100, 0, 120, 50) without it. Shrinking without these styles adds nothing.
    bool redrawAll = ((m_cs.classStyle & CS_HREDRAW) && cx != oldCx) ||
                     ((m_cs.classStyle & CS_VREDRAW) && cy != oldCy);
    if (redrawAll) {
        AddInvalid(CRegion(ClientRect()), true);
    } else {
        if (cx > oldCx)
            AddInvalid(CRegion(CRect(oldCx, 0, cx, cy)), true);
        if (cy > oldCy)
            AddInvalid(CRegion(CRect(0, oldCy, cx, cy)), true);
    }
    // Comes last, so the view's handler sees the new size and invalid region and can add to them.
    m_pView->OnSize(SIZE_RESTORED, cx, cy);
}

void CWindowModel::DrawFresh(IDevice* pDevice) {
    if (!m_bCreated)
        return;
    CDC dc;
    dc.SetDevices(pDevice);
    m_pView->OnPrepareDC(&dc, nullptr);
    m_pView->OnDraw(&dc);
    dc.SetDevices(nullptr);
}

void CWindowModel::Validate() {
    m_invalid.Clear();
    m_bErase = false;
}

BOOL CWindowModel::PaintInvalid() {
    if (!m_bCreated || m_invalid.IsEmpty())
        return FALSE;
    m_pView->OnPaint();
    return TRUE;
}

void CWindowModel::AddInvalid(const CRegion& region, bool bErase) {
    // A region wholly outside the client area changes nothing, not even the erase flag. The flag
    // holds for the whole invalid region: one request with erase makes the next BeginPaint erase
    // all of it.
    CRegion r = region & CRegion(ClientRect());
    if (r.IsEmpty())
        return;
    m_invalid |= r;
    if (bErase)
        m_bErase = true;
    InvalidAdded(r);
}

void CWindowModel::GetClientRect(RECT* prc) { *prc = ClientRect(); }

void CWindowModel::InvalidateRect(const RECT* prc, BOOL bErase) {
    AddInvalid(CRegion(prc ? *prc : ClientRect()), bErase != FALSE);
}

// Example: in a 100x100 client with no rectangles given and dy = -10, source is the whole client,
// dest is (0, 0, 100, 90), from is (0, 10, 100, 100), and the strip (0, 90, 100, 100) is
// uncovered.
void CWindowModel::ScrollWindow(int dx, int dy, const RECT* prcScroll, const RECT* prcClip) {
    CRect client = ClientRect();
    CRect scroll, clip, source;
    scroll.IntersectRect(prcScroll ? *prcScroll : client, client);
    clip.IntersectRect(prcClip ? *prcClip : client, client);
    source.IntersectRect(scroll, clip);
    if (source.IsRectEmpty())
        return;

    // Every pixel of the clip whose source lies in the scrolled area takes
    // that pixel and its validity; pixels of the scrolled area that receive
    // nothing are uncovered and become invalid.
    CRect moved = source;
    moved.OffsetRect(dx, dy);
    CRect dest;
    dest.IntersectRect(moved, clip);
    if (!dest.IsRectEmpty())
        MovePixels(dest, dx, dy);
    CRect from = dest;
    from.OffsetRect(-dx, -dy);
    CRegion carried = m_invalid & CRegion(from);
    carried.Offset(dx, dy);
    CRegion uncovered = CRegion(source) - CRegion(dest);
    // Dest first loses its old invalidity, since its pixels were replaced, and then takes that of
    // the pixels that arrived. Carried has to be computed before this assignment overwrites the
    // region.
    m_invalid = ((m_invalid - CRegion(dest)) | carried) | uncovered;
    if (!uncovered.IsEmpty())
        m_bErase = true;
    PixelsChanged(CRegion(source) | CRegion(dest));

    // The caret moves with the pixels under it.
    if (m_caret.m_bCreated && source.PtInRect(POINT{m_caret.m_x, m_caret.m_y})) {
        CRect old = m_caret.Rect();
        m_caret.m_x += dx;
        m_caret.m_y += dy;
        CaretChanged(old);
    }
}

CScrollBarState* CWindowModel::Bar(int nBar) {
    if (nBar == SB_HORZ)
        return &m_bars[0];
    if (nBar == SB_VERT)
        return &m_bars[1];
    return nullptr;
}

int CWindowModel::GetScrollPos(int nBar) {
    CScrollBarState* bar = Bar(nBar);
    return bar ? bar->m_nPos : 0;
}

int CWindowModel::SetScrollPos(int nBar, int nPos, BOOL) {
    CScrollBarState* bar = Bar(nBar);
    if (!bar)
        return 0;
    int old = bar->m_nPos;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With a range of 5 to 2 the position becomes 5.
    bar->m_nPos = std::clamp(nPos, bar->m_nMin, std::max(bar->m_nMin, bar->m_nMax));
    ScrollBarChanged(nBar);
    return old;
}

void CWindowModel::GetScrollRange(int nBar, int* pMin, int* pMax) {
    CScrollBarState* bar = Bar(nBar);
    *pMin = bar ? bar->m_nMin : 0;
    *pMax = bar ? bar->m_nMax : 0;
}

void CWindowModel::SetScrollRange(int nBar, int nMin, int nMax, BOOL) {
    CScrollBarState* bar = Bar(nBar);
    if (!bar)
        return;
    bar->m_nMin = nMin;
    bar->m_nMax = nMax;
    bar->m_nPos = std::clamp(bar->m_nPos, nMin, std::max(nMin, nMax));
    // An empty range hides a standard bar; a range again brings back a bar
    // hidden that way.
    if (nMin == nMax) {
        // Only a bar that was showing is marked, so a bar hidden through ShowScrollBar stays
        // hidden when a real range is set later.
        if (bar->m_bShown)
            bar->m_bHiddenByRange = true;
        bar->m_bShown = false;
    } else if (bar->m_bHiddenByRange) {
        bar->m_bHiddenByRange = false;
        bar->m_bShown = true;
    }
    ScrollBarChanged(nBar);
}

void CWindowModel::ShowScrollBar(int nBar, BOOL bShow) {
    for (int b : {SB_HORZ, SB_VERT})
        if (nBar == SB_BOTH || nBar == b) {
            Bar(b)->m_bShown = bShow != FALSE;
            // An explicit show or hide overrides the range's hiding, so a later range change does
            // not undo it.
            Bar(b)->m_bHiddenByRange = false;
            ScrollBarChanged(b);
        }
}

void CWindowModel::CreateCaret(int nWidth, int nHeight) {
    CRect old = m_caret.Rect();
    ++m_caret.m_nCreates;
    m_caret.m_bCreated = true;
    m_caret.m_nWidth = nWidth;
    m_caret.m_nHeight = nHeight;
    m_caret.m_x = 0;
    m_caret.m_y = 0;
    // A new caret starts hidden and needs one ShowCaret. After one further HideCaret the level is
    // 2, and two ShowCaret calls are needed.
    m_caret.m_nHideLevel = 1;
    CaretChanged(old);
}

void CWindowModel::DestroyCaret() {
    CRect old = m_caret.Rect();
    ++m_caret.m_nDestroys;
    m_caret.m_bCreated = false;
    m_caret.m_nHideLevel = 0;
    CaretChanged(old);
}

void CWindowModel::SetCaretPos(int x, int y) {
    ++m_caret.m_nSetPos;
    if (!m_caret.m_bCreated)
        return;
    CRect old = m_caret.Rect();
    m_caret.m_x = x;
    m_caret.m_y = y;
    CaretChanged(old);
}

void CWindowModel::ShowCaret() {
    ++m_caret.m_nShows;
    // The level stops at 0, so surplus ShowCaret calls are not saved up against a later HideCaret.
    if (m_caret.m_bCreated && m_caret.m_nHideLevel > 0) {
        --m_caret.m_nHideLevel;
        CaretChanged(m_caret.Rect());
    }
}

void CWindowModel::HideCaret() {
    ++m_caret.m_nHides;
    if (m_caret.m_bCreated) {
        ++m_caret.m_nHideLevel;
        CaretChanged(m_caret.Rect());
    }
}

void CWindowModel::SetCapture() { m_bCapture = true; }
void CWindowModel::ReleaseCapture() { m_bCapture = false; }

std::unique_ptr<IDevice> CWindowModel::GetClientDevice() { return MakeClientDevice(); }

std::unique_ptr<IDevice> CWindowModel::BeginPaint() {
    if (m_bErase && !m_invalid.IsEmpty())
        ErasePixels(m_invalid);
    // The region is taken out before the view draws, so anything invalidated during the paint
    // collects for the next one. The Clear gives the moved-from member a definite empty state.
    CRegion region = std::move(m_invalid);
    m_invalid.Clear();
    m_bErase = false;
    PixelsChanged(region);
    return MakePaintDevice(region);
}

void CWindowModel::EndPaint() {}
