// A window with no screen: it holds a view, keeps the client area as a
// pixel image with an invalid region, records what the view asks of the
// window system, and delivers messages to the view as the tests script them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry.h"
#include "framework/headless/fake_font.h"
#include "framework/headless/image.h"
#include "framework/headless/image_device.h"
#include "framework/view.h"
#include "framework/window_host.h"
#include "framework/wnd.h"

struct CCaretState {
    bool m_bCreated = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_x = 0;
    int m_y = 0;
    // Shown when created and every HideCaret has been matched by ShowCaret.
    int m_nHideLevel = 0;
    bool IsVisible() const { return m_bCreated && m_nHideLevel == 0; }
    // Calls made, successful or not.
    int m_nCreates = 0;
    int m_nDestroys = 0;
    int m_nShows = 0;
    int m_nHides = 0;
    int m_nSetPos = 0;
};

struct CScrollBarState {
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    bool m_bShown = false;
};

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

class CHeadlessWindow : public IWindowHost {
public:
    // Runs the view's PreCreateWindow and, when it agrees, attaches the
    // window to the view with a client area of cx x cy. No message is sent.
    CHeadlessWindow(CView* pView, int cx, int cy);
    ~CHeadlessWindow() override;
    CHeadlessWindow(const CHeadlessWindow&) = delete;
    CHeadlessWindow& operator=(const CHeadlessWindow&) = delete;

    CView* GetView() const { return m_pView; }
    BOOL IsCreated() const { return m_bCreated; }
    const CREATESTRUCT& GetCreateStruct() const { return m_cs; }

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
    // MK_SHIFT and MK_CONTROL in nFlags are down for the message.
    void LButtonDown(int x, int y, UINT nFlags = MK_LBUTTON);
    void MouseMove(int x, int y, UINT nFlags = 0);
    void LButtonUp(int x, int y, UINT nFlags = 0);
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

    // The client image and the invalid region.
    const CPixelImage& GetImage() const { return m_image; }
    CPixelImage& GetImage() { return m_image; }
    const CPixelMask& GetInvalidRegion() const { return m_invalid; }
    bool IsInvalid(int x, int y) const { return m_invalid.Get(x, y); }
    bool HasInvalid() const { return !m_invalid.IsEmpty(); }
    bool IsErasePending() const { return m_bErase; }
    // Makes everything valid without painting.
    void Validate();

    const CCaretState& GetCaret() const { return m_caret; }
    const CScrollBarState& GetScrollBar(int nBar) const { return m_bars[nBar == SB_VERT ? 1 : 0]; }
    bool HasCapture() const { return m_bCapture; }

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

    // IWindowHost
    void GetClientRect(RECT* prc) override;
    void InvalidateRect(const RECT* prc, BOOL bErase) override;
    void ScrollWindow(int dx, int dy, const RECT* prcScroll, const RECT* prcClip) override;
    int GetScrollPos(int nBar) override;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw) override;
    void GetScrollRange(int nBar, int* pMin, int* pMax) override;
    void SetScrollRange(int nBar, int nMin, int nMax, BOOL bRedraw) override;
    void ShowScrollBar(int nBar, BOOL bShow) override;
    void CreateCaret(int nWidth, int nHeight) override;
    void DestroyCaret() override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret() override;
    void HideCaret() override;
    void SetCapture() override;
    void ReleaseCapture() override;
    std::unique_ptr<IDevice> GetClientDevice() override;
    std::unique_ptr<IDevice> BeginPaint() override;
    void EndPaint() override;

private:
    CRect ClientRect() const { return CRect(0, 0, m_image.Width(), m_image.Height()); }
    void AddInvalid(const RECT& rc, BOOL bErase);
    CScrollBarState* Bar(int nBar);
    // The window that gets mouse messages: the capture holder, else the view.
    CWnd* MouseTarget() const;
    void DeliverMouse(int x, int y, UINT nFlags, void (CWnd::*handler)(UINT, CPoint));

    CView* m_pView;
    BOOL m_bCreated = FALSE;
    CREATESTRUCT m_cs{};
    CPixelImage m_image;
    CPixelMask m_invalid;
    bool m_bErase = false;
    bool m_bFocus = false;
    bool m_bCapture = false;
    CPixelMask m_paintRegion;
    CCaretState m_caret;
    CScrollBarState m_bars[2];
    bool m_barHiddenByRange[2] = {false, false};
};
