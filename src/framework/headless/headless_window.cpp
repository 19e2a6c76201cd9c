#include "framework/headless/headless_window.h"

#include <algorithm>

#include "framework/dc.h"
#include "framework/key_state.h"

CHeadlessWindow::CHeadlessWindow(CView* pView, int cx, int cy) : m_pView(pView) {
    m_cs.cx = std::max(cx, 0);
    m_cs.cy = std::max(cy, 0);
    m_cs.style = WS_CHILD | WS_VISIBLE;
    if (!m_pView || !m_pView->PreCreateWindow(m_cs))
        return;
    m_bCreated = TRUE;
    m_image = CPixelImage(std::max(m_cs.cx, 0), std::max(m_cs.cy, 0), m_background);
    m_invalid = CPixelMask(m_image.Width(), m_image.Height());
    m_bars[0].m_bShown = (m_cs.style & WS_HSCROLL) != 0;
    m_bars[1].m_bShown = (m_cs.style & WS_VSCROLL) != 0;
    m_pView->AttachHost(this);
    // A new window is painted in full.
    AddInvalid(ClientRect(), TRUE);
}

CHeadlessWindow::~CHeadlessWindow() {
    if (m_bCreated && m_pView->GetHost() == this) {
        if (CWnd::GetCapture() == m_pView)
            CWnd::ReleaseCapture();
        m_pView->AttachHost(nullptr);
    }
}

void CHeadlessWindow::ClearRecords() {
    m_invalidations.clear();
    m_scrolls.clear();
    m_nPaints = 0;
}

void CHeadlessWindow::Create() {
    m_pView->OnSize(SIZE_RESTORED, m_image.Width(), m_image.Height());
    m_pView->OnInitialUpdate();
}

void CHeadlessWindow::Resize(int cx, int cy) {
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    int oldCx = m_image.Width(), oldCy = m_image.Height();
    m_image.Resize(cx, cy, m_background);
    m_invalid.Resize(cx, cy);
    bool redrawAll = ((m_cs.classStyle & CS_HREDRAW) && cx != oldCx) ||
                     ((m_cs.classStyle & CS_VREDRAW) && cy != oldCy);
    if (redrawAll) {
        AddInvalid(ClientRect(), TRUE);
    } else {
        if (cx > oldCx)
            AddInvalid(CRect(oldCx, 0, cx, cy), TRUE);
        if (cy > oldCy)
            AddInvalid(CRect(0, oldCy, cx, cy), TRUE);
    }
    m_pView->OnSize(SIZE_RESTORED, cx, cy);
}

void CHeadlessWindow::SetFocus() {
    if (m_bFocus)
        return;
    m_bFocus = true;
    m_pView->OnSetFocus();
}

void CHeadlessWindow::KillFocus() {
    if (!m_bFocus)
        return;
    m_bFocus = false;
    m_pView->OnKillFocus();
}

namespace {
// Sets keys down for one message and puts back their previous state.
class KeysDown {
public:
    KeysDown(bool bShift, bool bCtrl, int nExtra = -1) {
        Press(VK_SHIFT, bShift);
        Press(VK_CONTROL, bCtrl);
        if (nExtra >= 0)
            Press(nExtra, true);
    }
    ~KeysDown() {
        for (int i = m_n - 1; i >= 0; --i)
            AfxSetKeyState(m_keys[i], m_was[i]);
    }
    KeysDown(const KeysDown&) = delete;
    KeysDown& operator=(const KeysDown&) = delete;

private:
    void Press(int vk, bool down) {
        m_keys[m_n] = vk;
        m_was[m_n] = GetKeyState(vk) < 0;
        ++m_n;
        AfxSetKeyState(vk, down);
    }
    int m_keys[3] = {};
    BOOL m_was[3] = {};
    int m_n = 0;
};
}  // namespace

void CHeadlessWindow::KeyDown(UINT nVirtKey, UINT nRepCnt, bool bShift, bool bCtrl) {
    KeysDown keys(bShift, bCtrl, static_cast<int>(nVirtKey));
    m_pView->OnKeyDown(nVirtKey, nRepCnt, 0);
}

void CHeadlessWindow::Char(UINT nChar, UINT nRepCnt) { m_pView->OnChar(nChar, nRepCnt, 0); }

CWnd* CHeadlessWindow::MouseTarget() const {
    CWnd* pCapture = CWnd::GetCapture();
    return pCapture ? pCapture : m_pView;
}

void CHeadlessWindow::DeliverMouse(int x, int y, UINT nFlags, void (CWnd::*handler)(UINT, CPoint)) {
    KeysDown keys((nFlags & MK_SHIFT) != 0, (nFlags & MK_CONTROL) != 0);
    (MouseTarget()->*handler)(nFlags, CPoint(x, y));
}

void CHeadlessWindow::LButtonDown(int x, int y, UINT nFlags) {
    DeliverMouse(x, y, nFlags, &CWnd::OnLButtonDown);
}

void CHeadlessWindow::MouseMove(int x, int y, UINT nFlags) {
    DeliverMouse(x, y, nFlags, &CWnd::OnMouseMove);
}

void CHeadlessWindow::LButtonUp(int x, int y, UINT nFlags) {
    DeliverMouse(x, y, nFlags, &CWnd::OnLButtonUp);
}

void CHeadlessWindow::MouseWheel(short zDelta, int x, int y, UINT nFlags) {
    KeysDown keys((nFlags & MK_SHIFT) != 0, (nFlags & MK_CONTROL) != 0);
    m_pView->OnMouseWheel(nFlags, zDelta, CPoint(x, y));
}

void CHeadlessWindow::HScroll(UINT nSBCode, UINT nPos) { m_pView->OnHScroll(nSBCode, nPos); }
void CHeadlessWindow::VScroll(UINT nSBCode, UINT nPos) { m_pView->OnVScroll(nSBCode, nPos); }

BOOL CHeadlessWindow::Paint() {
    if (m_invalid.IsEmpty())
        return FALSE;
    m_pView->OnPaint();
    ++m_nPaints;
    return TRUE;
}

int CHeadlessWindow::PaintAll(int nMax) {
    int n = 0;
    while (n < nMax && Paint())
        ++n;
    return n;
}

CPixelImage CHeadlessWindow::PaintFresh() {
    CPixelImage image(m_image.Width(), m_image.Height(), m_background);
    CImageDevice device(&image, m_defaultFont, m_caps);
    CDC dc;
    dc.SetDevices(&device);
    m_pView->OnPrepareDC(&dc, nullptr);
    m_pView->OnDraw(&dc);
    dc.SetDevices(nullptr);
    return image;
}

void CHeadlessWindow::Validate() {
    m_invalid.Clear();
    m_bErase = false;
}

void CHeadlessWindow::AddInvalid(const RECT& rc, BOOL bErase) {
    CRect r;
    if (!r.IntersectRect(rc, ClientRect()))
        return;
    m_invalid.Add(r);
    if (bErase)
        m_bErase = true;
}

void CHeadlessWindow::GetClientRect(RECT* prc) { *prc = ClientRect(); }

void CHeadlessWindow::InvalidateRect(const RECT* prc, BOOL bErase) {
    m_invalidations.push_back(CInvalidation{prc == nullptr, prc ? CRect(*prc) : ClientRect(), bErase});
    AddInvalid(prc ? *prc : ClientRect(), bErase);
}

void CHeadlessWindow::ScrollWindow(int dx, int dy, const RECT* prcScroll, const RECT* prcClip) {
    CRect client = ClientRect();
    m_scrolls.push_back(CScrollCall{dx, dy, prcScroll != nullptr, prcScroll ? CRect(*prcScroll) : client,
                                    prcClip != nullptr, prcClip ? CRect(*prcClip) : client});
    CRect scroll, clip, source;
    scroll.IntersectRect(prcScroll ? *prcScroll : client, client);
    clip.IntersectRect(prcClip ? *prcClip : client, client);
    source.IntersectRect(scroll, clip);
    if (source.IsRectEmpty())
        return;

    // Every pixel of the clip whose source lies in the scrolled area takes
    // that pixel and its validity; pixels of the scrolled area that receive
    // nothing are uncovered and become invalid.
    CPixelImage image = m_image;
    CPixelMask invalid = m_invalid;
    bool uncovered = false;
    for (int y = clip.top; y < clip.bottom; ++y)
        for (int x = clip.left; x < clip.right; ++x) {
            int sx = x - dx, sy = y - dy;
            if (source.PtInRect(POINT{sx, sy})) {
                image.Set(x, y, m_image.At(sx, sy));
                invalid.Set(x, y, m_invalid.Get(sx, sy));
            } else if (scroll.PtInRect(POINT{x, y})) {
                invalid.Set(x, y, true);
                uncovered = true;
            }
        }
    m_image = std::move(image);
    m_invalid = std::move(invalid);
    if (uncovered)
        m_bErase = true;
    // The caret moves with the pixels under it.
    if (m_caret.m_bCreated && source.PtInRect(POINT{m_caret.m_x, m_caret.m_y})) {
        m_caret.m_x += dx;
        m_caret.m_y += dy;
    }
}

CScrollBarState* CHeadlessWindow::Bar(int nBar) {
    if (nBar == SB_HORZ)
        return &m_bars[0];
    if (nBar == SB_VERT)
        return &m_bars[1];
    return nullptr;
}

int CHeadlessWindow::GetScrollPos(int nBar) {
    CScrollBarState* bar = Bar(nBar);
    return bar ? bar->m_nPos : 0;
}

int CHeadlessWindow::SetScrollPos(int nBar, int nPos, BOOL) {
    CScrollBarState* bar = Bar(nBar);
    if (!bar)
        return 0;
    int old = bar->m_nPos;
    bar->m_nPos = std::clamp(nPos, bar->m_nMin, std::max(bar->m_nMin, bar->m_nMax));
    return old;
}

void CHeadlessWindow::GetScrollRange(int nBar, int* pMin, int* pMax) {
    CScrollBarState* bar = Bar(nBar);
    *pMin = bar ? bar->m_nMin : 0;
    *pMax = bar ? bar->m_nMax : 0;
}

void CHeadlessWindow::SetScrollRange(int nBar, int nMin, int nMax, BOOL) {
    CScrollBarState* bar = Bar(nBar);
    if (!bar)
        return;
    bar->m_nMin = nMin;
    bar->m_nMax = nMax;
    bar->m_nPos = std::clamp(bar->m_nPos, nMin, std::max(nMin, nMax));
    // An empty range hides a standard bar; a range again brings back a bar
    // hidden that way.
    bool& hiddenByRange = m_barHiddenByRange[bar == &m_bars[0] ? 0 : 1];
    if (nMin == nMax) {
        if (bar->m_bShown)
            hiddenByRange = true;
        bar->m_bShown = false;
    } else if (hiddenByRange) {
        hiddenByRange = false;
        bar->m_bShown = true;
    }
}

void CHeadlessWindow::ShowScrollBar(int nBar, BOOL bShow) {
    for (int i = 0; i < 2; ++i)
        if (nBar == SB_BOTH || nBar == (i == 0 ? SB_HORZ : SB_VERT)) {
            m_bars[i].m_bShown = bShow != FALSE;
            m_barHiddenByRange[i] = false;
        }
}

void CHeadlessWindow::CreateCaret(int nWidth, int nHeight) {
    ++m_caret.m_nCreates;
    m_caret.m_bCreated = true;
    m_caret.m_nWidth = nWidth;
    m_caret.m_nHeight = nHeight;
    m_caret.m_x = 0;
    m_caret.m_y = 0;
    m_caret.m_nHideLevel = 1;
}

void CHeadlessWindow::DestroyCaret() {
    ++m_caret.m_nDestroys;
    m_caret.m_bCreated = false;
    m_caret.m_nHideLevel = 0;
}

void CHeadlessWindow::SetCaretPos(int x, int y) {
    ++m_caret.m_nSetPos;
    if (!m_caret.m_bCreated)
        return;
    m_caret.m_x = x;
    m_caret.m_y = y;
}

void CHeadlessWindow::ShowCaret() {
    ++m_caret.m_nShows;
    if (m_caret.m_bCreated && m_caret.m_nHideLevel > 0)
        --m_caret.m_nHideLevel;
}

void CHeadlessWindow::HideCaret() {
    ++m_caret.m_nHides;
    if (m_caret.m_bCreated)
        ++m_caret.m_nHideLevel;
}

void CHeadlessWindow::SetCapture() { m_bCapture = true; }
void CHeadlessWindow::ReleaseCapture() { m_bCapture = false; }

std::unique_ptr<IDevice> CHeadlessWindow::GetClientDevice() {
    return std::make_unique<CImageDevice>(&m_image, m_defaultFont, m_caps);
}

std::unique_ptr<IDevice> CHeadlessWindow::BeginPaint() {
    if (m_bErase)
        for (int y = 0; y < m_image.Height(); ++y)
            for (int x = 0; x < m_image.Width(); ++x)
                if (m_invalid.Get(x, y))
                    m_image.Set(x, y, m_background);
    m_paintRegion = m_invalid;
    m_invalid.Clear();
    m_bErase = false;
    auto device = std::make_unique<CImageDevice>(&m_image, m_defaultFont, m_caps);
    device->SetClip(CPixelClip{ClientRect(), &m_paintRegion});
    return device;
}

void CHeadlessWindow::EndPaint() {}
