/*
 * Runs a view without a screen: scripted calls become handler calls on the view, and what it draws
 * lands in a pixel image. Requests to invalidate or scroll are recorded and then handed to the
 * window model, which works on the image through the pixel overrides. Key and mouse button calls
 * set the framework's key state just for the length of the message.
 */
#include "framework/headless/headless_window.h"

#include <algorithm>

#include "framework/window/dc.h"
#include "framework/window/key_state.h"

CHeadlessWindow::CHeadlessWindow(CView* pView, int cx, int cy) { AttachView(pView, cx, cy); }

// Done here and not left to the base destructor, where virtual calls no longer reach this class's
// overrides.
CHeadlessWindow::~CHeadlessWindow() { ReleaseView(); }

void CHeadlessWindow::ClearRecords() {
    m_invalidations.clear();
    m_scrolls.clear();
    m_nPaints = 0;
}

void CHeadlessWindow::Create() {
    // The size goes first, so that OnInitialUpdate runs in a view that already knows its client
    // area.
    GetView()->OnSize(SIZE_RESTORED, m_image.Width(), m_image.Height());
    GetView()->OnInitialUpdate();
}

void CHeadlessWindow::Resize(int cx, int cy) { SetClientSize(cx, cy); }

void CHeadlessWindow::SetFocus() {
    if (m_bFocus)
        return;
    // Set before the handler runs, so that HasFocus already answers true inside it.
    m_bFocus = true;
    GetView()->OnSetFocus();
}

void CHeadlessWindow::KillFocus() {
    if (!m_bFocus)
        return;
    m_bFocus = false;
    GetView()->OnKillFocus();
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
        // Reverse order matters when one key is pressed twice. KeyDown(VK_SHIFT, 1, true) saves
        // Shift as up, then as down; undoing the second entry first ends with up, while forward
        // order would leave it down.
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
    // Room for Shift, Ctrl and one extra key, the most the constructor presses.
    int m_keys[3] = {};
    BOOL m_was[3] = {};
    int m_n = 0;
};
}  // namespace

void CHeadlessWindow::KeyDown(UINT nVirtKey, UINT nRepCnt, bool bShift, bool bCtrl) {
    KeysDown keys(bShift, bCtrl, static_cast<int>(nVirtKey));
    GetView()->OnKeyDown(nVirtKey, nRepCnt, 0);
}

void CHeadlessWindow::Char(UINT nChar, UINT nRepCnt) { GetView()->OnChar(nChar, nRepCnt, 0); }

void CHeadlessWindow::Commit(const std::string& bytes) {
    GetView()->OnBeginCommit();
    // Going through BYTE keeps each value in 0 to 255; where char is signed, 0xE4 would otherwise
    // arrive as 0xFFFFFFE4.
    for (char b : bytes)
        GetView()->OnChar(UINT(BYTE(b)), 1, 0);
    GetView()->OnEndCommit();
}

CWnd* CHeadlessWindow::MouseTarget() const {
    CWnd* pCapture = CWnd::GetCapture();
    return pCapture ? pCapture : GetView();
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

void CHeadlessWindow::LButtonDblClk(int x, int y, UINT nFlags) {
    DeliverMouse(x, y, nFlags, &CWnd::OnLButtonDblClk);
}

void CHeadlessWindow::LButtonTripleClk(int x, int y, UINT nFlags) {
    DeliverMouse(x, y, nFlags, &CWnd::OnLButtonTripleClk);
}

void CHeadlessWindow::ContextMenu(int x, int y) { GetView()->OnContextMenu(CPoint(x, y)); }

// Goes to the view even while another window holds the capture, unlike the button and move
// messages.
void CHeadlessWindow::MouseWheel(short zDelta, int x, int y, UINT nFlags) {
    KeysDown keys((nFlags & MK_SHIFT) != 0, (nFlags & MK_CONTROL) != 0);
    GetView()->OnMouseWheel(nFlags, zDelta, CPoint(x, y));
}

void CHeadlessWindow::HScroll(UINT nSBCode, UINT nPos) { GetView()->OnHScroll(nSBCode, nPos); }
void CHeadlessWindow::VScroll(UINT nSBCode, UINT nPos) { GetView()->OnVScroll(nSBCode, nPos); }

BOOL CHeadlessWindow::Paint() {
    if (!PaintInvalid())
        return FALSE;
    ++m_nPaints;
    return TRUE;
}

int CHeadlessWindow::PaintAll(int nMax) {
    int n = 0;
    // The limit ends the loop for a view that invalidates itself in every paint.
    while (n < nMax && Paint())
        ++n;
    return n;
}

CPixelImage CHeadlessWindow::PaintFresh() {
    // A separate image leaves the client image and the paint count alone, so a test can compare it
    // with what partial paints produced.
    CPixelImage image(m_image.Width(), m_image.Height(), m_background);
    CImageDevice device(&image, m_defaultFont, m_caps);
    DrawFresh(&device);
    return image;
}

void CHeadlessWindow::InvalidateRect(const RECT* prc, BOOL bErase) {
    // A null rectangle is recorded as the client area of this moment; a later resize does not
    // alter the record.
    m_invalidations.push_back(CInvalidation{prc == nullptr, prc ? CRect(*prc) : ClientRect(), bErase});
    CWindowModel::InvalidateRect(prc, bErase);
}

void CHeadlessWindow::ScrollWindow(int dx, int dy, const RECT* prcScroll, const RECT* prcClip) {
    CRect client = ClientRect();
    m_scrolls.push_back(CScrollCall{dx, dy, prcScroll != nullptr, prcScroll ? CRect(*prcScroll) : client,
                                    prcClip != nullptr, prcClip ? CRect(*prcClip) : client});
    CWindowModel::ScrollWindow(dx, dy, prcScroll, prcClip);
}

void CHeadlessWindow::MovePixels(const CRect& dest, int dx, int dy) {
    // Rows and columns in the order that reads every source pixel before it
    // is written over.
    int x0 = dest.left, x1 = dest.right, xStep = 1;
    int y0 = dest.top, y1 = dest.bottom, yStep = 1;
    // Example: with dx = 2 and columns 2 to 5 as destination, column 5 is read from 3 before 3 is
    // overwritten from 1. Left to right, column 5 would receive the pixel already moved into 3.
    if (dx > 0)
        x0 = dest.right - 1, x1 = dest.left - 1, xStep = -1;
    if (dy > 0)
        y0 = dest.bottom - 1, y1 = dest.top - 1, yStep = -1;
    for (int y = y0; y != y1; y += yStep)
        for (int x = x0; x != x1; x += xStep)
            m_image.Set(x, y, m_image.At(x - dx, y - dy));
}

void CHeadlessWindow::ErasePixels(const CRegion& region) {
    for (const CRect& r : region.Rects())
        m_image.Fill(r, m_background);
}

void CHeadlessWindow::ResizePixels(int cx, int cy) { m_image.Resize(cx, cy, m_background); }

std::unique_ptr<IDevice> CHeadlessWindow::MakeClientDevice() {
    return std::make_unique<CImageDevice>(&m_image, m_defaultFont, m_caps);
}

std::unique_ptr<IDevice> CHeadlessWindow::MakePaintDevice(const CRegion& region) {
    // The mask is a member because the device's clip points to it, so it must outlive the device.
    // The next call replaces it, which allows one paint device at a time.
    m_paintMask = CPixelMask(m_image.Width(), m_image.Height());
    for (const CRect& r : region.Rects())
        m_paintMask.Add(r);
    auto device = std::make_unique<CImageDevice>(&m_image, m_defaultFont, m_caps);
    // The mask keeps pixels between the region's separate rectangles untouched, which a single
    // clip rectangle could not do.
    device->SetClip(CPixelClip{ClientRect(), &m_paintMask});
    return device;
}
