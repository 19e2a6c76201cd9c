// A window with no screen: the window model (framework/docview/window_model.h) over
// a pixel image. It records what the view asks of the window system and
// delivers messages to the view as the tests script them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/geometry.h"
#include "framework/headless/fake_font.h"
#include "framework/headless/image.h"
#include "framework/headless/image_device.h"
#include "framework/docview/view.h"
#include "framework/docview/window_model.h"
#include "framework/window/wnd.h"

struct CInvalidation {
    bool m_bWhole;  // nullptr rectangle: the whole client area
    CRect m_rect;   // as given (the client area for m_bWhole)
    BOOL m_bErase;
};

struct CScrollCall {
    int m_dx;
    int m_dy;
    bool m_bScrollRect;  // a scroll rectangle was given
    CRect m_rectScroll;
    bool m_bClipRect;  // a clip rectangle was given
    CRect m_rectClip;
};

class CHeadlessWindow : public CWindowModel {
public:
    // Runs the view's PreCreateWindow and, when it agrees, attaches the
    // window to the view with a client area of cx x cy. No message is sent.
    CHeadlessWindow(CView* pView, int cx, int cy);
    ~CHeadlessWindow() override;
    CHeadlessWindow(const CHeadlessWindow&) = delete;
    CHeadlessWindow& operator=(const CHeadlessWindow&) = delete;

    // Messages, delivered at once to the view (mouse messages to the window
    // holding the capture, if any).
    // The framework's opening sequence: WM_SIZE with the current size, then
    // OnInitialUpdate.
    void Create();
    // New client size: pixels at the top-left stay; with CS_HREDRAW or
    // CS_VREDRAW the whole area becomes invalid, otherwise the new strips;
    // then WM_SIZE.
    void Resize(int cx, int cy);
    void SetFocus();
    void KillFocus();
    bool HasFocus() const { return m_bFocus; }
    // Shift and Ctrl as given are down for the message (and the key itself).
    void KeyDown(UINT nVirtKey, UINT nRepCnt = 1, bool bShift = false, bool bCtrl = false);
    void Char(UINT nChar, UINT nRepCnt = 1);
    // An input method's commit: the bytes, one OnChar each, between
    // OnBeginCommit and OnEndCommit.
    void Commit(const std::string& bytes);
    // MK_SHIFT and MK_CONTROL in nFlags are down for the message.
    void LButtonDown(int x, int y, UINT nFlags = MK_LBUTTON);
    void MouseMove(int x, int y, UINT nFlags = 0);
    void LButtonUp(int x, int y, UINT nFlags = 0);
    void LButtonDblClk(int x, int y, UINT nFlags = MK_LBUTTON);
    void LButtonTripleClk(int x, int y, UINT nFlags = MK_LBUTTON);
    void ContextMenu(int x, int y);
    void MouseWheel(short zDelta, int x = 0, int y = 0, UINT nFlags = 0);
    void HScroll(UINT nSBCode, UINT nPos = 0);
    void VScroll(UINT nSBCode, UINT nPos = 0);
    // One WM_PAINT when something is invalid; TRUE when it painted.
    BOOL Paint();
    // Paints until nothing is invalid (a paint may invalidate more), at most
    // nMax times; returns the number of paints.
    int PaintAll(int nMax = 8);
    // A fresh full paint of the current state into a new image filled with
    // the background: OnPrepareDC and OnDraw, nothing clipped. The view's
    // own side effects of painting (scroll ranges) happen as in any paint.
    CPixelImage PaintFresh();

    // The client image.
    const CPixelImage& GetImage() const { return m_image; }
    CPixelImage& GetImage() { return m_image; }

    // Records of the view's calls, oldest first.
    std::vector<CInvalidation> m_invalidations;
    std::vector<CScrollCall> m_scrolls;
    int m_nPaints = 0;
    void ClearRecords();

    // The screen: its default font, background and capabilities. Change
    // them before the view first measures.
    CFakeFontMetrics m_defaultFont;
    std::uint32_t m_background = HEADLESS_WINDOW_BACKGROUND;
    CDeviceCaps m_caps;

    // IWindowHost, recorded before the model's own.
    void InvalidateRect(const RECT* prc, BOOL bErase) override;
    void ScrollWindow(int dx, int dy, const RECT* prcScroll, const RECT* prcClip) override;

protected:
    // The model's pixels.
    void MovePixels(const CRect& dest, int dx, int dy) override;
    void ErasePixels(const CRegion& region) override;
    void ResizePixels(int cx, int cy) override;
    std::unique_ptr<IDevice> MakeClientDevice() override;
    std::unique_ptr<IDevice> MakePaintDevice(const CRegion& region) override;

private:
    // The window that gets mouse messages: the capture holder, else the view.
    CWnd* MouseTarget() const;
    void DeliverMouse(int x, int y, UINT nFlags, void (CWnd::*handler)(UINT, CPoint));

    CPixelImage m_image;
    bool m_bFocus = false;
    CPixelMask m_paintMask;  // the region of the paint under way
};
