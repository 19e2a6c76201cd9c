// The client area of a view's window, kept once for every backend: the
// invalid region and whether the next paint erases it, ScrollWindow's move
// of the region and the caret with the pixels, the caret and its hide
// count, the two standard scroll bars with the window system's clamping,
// mouse capture, size changes and the paint sequence.
//
// A backend derives from it and supplies only the pixels (move, erase,
// resize, the devices that draw into them) and the events: it calls
// AttachView when its window is made, SetClientSize when the client area
// changes size, PaintInvalid when it is time to paint, and the view's own
// handlers for input. The hooks at the end tell a backend with a screen
// what to show again; they do nothing by default.
#pragma once
#include <memory>

#include "framework/docview/view.h"
#include "framework/window/region.h"
#include "framework/window/window_host.h"
#include "framework/window/wnd.h"

struct CCaretState {
    bool m_bCreated = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_x = 0;
    int m_y = 0;
    // Shown when created and every HideCaret has been matched by ShowCaret.
    int m_nHideLevel = 0;
    bool IsVisible() const { return m_bCreated && m_nHideLevel == 0; }
    // Its pixels, (0, 0, 0, 0) while there is none.
    CRect Rect() const;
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
    bool m_bHiddenByRange = false;  // an empty range hid it; a range brings it back
};

class CWindowModel : public IWindowHost {
public:
    CWindowModel() = default;
    ~CWindowModel() override = default;
    CWindowModel(const CWindowModel&) = delete;
    CWindowModel& operator=(const CWindowModel&) = delete;

    CView* GetView() const { return m_pView; }
    BOOL IsCreated() const { return m_bCreated; }
    const CREATESTRUCT& GetCreateStruct() const { return m_cs; }

    // The invalid region (inside the client area) and the erase it waits for.
    const CRegion& GetInvalid() const { return m_invalid; }
    bool IsInvalid(int x, int y) const { return m_invalid.Contains(x, y); }
    bool HasInvalid() const { return !m_invalid.IsEmpty(); }
    bool IsErasePending() const { return m_bErase; }
    // Makes everything valid without painting.
    void Validate();
    // Runs the view's OnPaint when something is invalid; TRUE when it did.
    BOOL PaintInvalid();

    const CCaretState& GetCaret() const { return m_caret; }
    const CScrollBarState& GetScrollBar(int nBar) const { return m_bars[nBar == SB_VERT ? 1 : 0]; }
    bool HasCapture() const { return m_bCapture; }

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

protected:
    // Runs the view's PreCreateWindow on a child window of cx x cy and, when
    // it agrees, takes the size it leaves, shows the scroll bars its style
    // names, attaches the window to the view and makes all of it invalid.
    // No message is sent.
    BOOL AttachView(CView* pView, int cx, int cy);
    // Lets the view go (and the capture, if it holds it); nothing more is
    // shown of it.
    void ReleaseView();
    // A new client size: pixels at the top-left stay; with CS_HREDRAW or
    // CS_VREDRAW the whole area becomes invalid, otherwise the new strips;
    // then the view hears WM_SIZE. Before a view is attached only the size
    // changes.
    void SetClientSize(int cx, int cy);
    CRect ClientRect() const { return CRect(0, 0, m_cx, m_cy); }
    // A full paint of the current state through the device: OnPrepareDC and
    // OnDraw, nothing clipped.
    void DrawFresh(IDevice* pDevice);

    // The pixels, supplied by the backend.
    // Pixels of dest take those at dest offset by (-dx, -dy); both lie in
    // the client area.
    virtual void MovePixels(const CRect& dest, int dx, int dy) = 0;
    // Fills the region with the window background.
    virtual void ErasePixels(const CRegion& region) = 0;
    // New size; the overlap with the old pixels keeps them, the rest is
    // background.
    virtual void ResizePixels(int cx, int cy) = 0;
    // A device drawing into the client pixels; a paint's is clipped to the
    // region being painted.
    virtual std::unique_ptr<IDevice> MakeClientDevice() = 0;
    virtual std::unique_ptr<IDevice> MakePaintDevice(const CRegion& region) = 0;

    // What changed, for a backend that shows the pixels.
    // Part of the client area became invalid.
    virtual void InvalidAdded(const CRegion&) {}
    // Pixels changed outside any drawing device: scrolled or erased.
    virtual void PixelsChanged(const CRegion&) {}
    virtual void ScrollBarChanged(int /*nBar*/) {}
    // Any change of the caret; rcOld is where it was.
    virtual void CaretChanged(const CRect& /*rcOld*/) {}

private:
    void AddInvalid(const CRegion& region, bool bErase);
    CScrollBarState* Bar(int nBar);

    CView* m_pView = nullptr;
    BOOL m_bCreated = FALSE;
    CREATESTRUCT m_cs{};
    int m_cx = 0;
    int m_cy = 0;
    CRegion m_invalid;
    bool m_bErase = false;
    CCaretState m_caret;
    CScrollBarState m_bars[2];
    bool m_bCapture = false;
};
