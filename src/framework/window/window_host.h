// What a window needs from the backend that shows it. The backend keeps the
// client area as an image whose pixels persist between paints: drawing
// through a client context changes it at once, InvalidateRect adds to the
// invalid region, ScrollWindow moves pixels and region together, and a
// paint erases the invalid region, draws clipped to it and empties it.
// CWindowModel (framework/docview/window_model.h) keeps all of that once; a backend
// derives from it and supplies the pixels.
#pragma once
#include <memory>

#include "framework/base/geometry.h"
#include "framework/base/types.h"
#include "framework/window/device.h"

class IWindowHost {
public:
    virtual ~IWindowHost() = default;

    // Client area, origin at the top-left: (0, 0, width, height).
    virtual void GetClientRect(RECT* prc) = 0;
    // Adds the rectangle (nullptr: the whole client area) to the invalid
    // region; bErase asks the next paint to erase the region first.
    virtual void InvalidateRect(const RECT* prc, BOOL bErase) = 0;
    // Moves the pixels of prcScroll (nullptr: the client area) by (dx, dy);
    // only pixels inside prcClip (nullptr: the client area) change. The part
    // of the invalid region inside the scrolled area moves with the pixels,
    // and the area left uncovered becomes invalid (with erase).
    virtual void ScrollWindow(int dx, int dy, const RECT* prcScroll, const RECT* prcClip) = 0;

    // Standard scroll bars, SB_HORZ or SB_VERT (ShowScrollBar also SB_BOTH).
    // The position always lies inside the range: setting either clamps it.
    virtual int GetScrollPos(int nBar) = 0;
    // Returns the previous position.
    virtual int SetScrollPos(int nBar, int nPos, BOOL bRedraw) = 0;
    virtual void GetScrollRange(int nBar, int* pMin, int* pMax) = 0;
    virtual void SetScrollRange(int nBar, int nMin, int nMax, BOOL bRedraw) = 0;
    virtual void ShowScrollBar(int nBar, BOOL bShow) = 0;

    // The caret: a solid block, hidden when created; ShowCaret and HideCaret
    // nest (it shows when every HideCaret has been matched).
    virtual void CreateCaret(int nWidth, int nHeight) = 0;
    virtual void DestroyCaret() = 0;
    virtual void SetCaretPos(int x, int y) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;

    // Mouse capture for this window; CWnd keeps which window holds it.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;

    // A device drawing into the client image, clipped to the client area.
    virtual std::unique_ptr<IDevice> GetClientDevice() = 0;
    // Starts a paint: erases the invalid region if an erase was asked for,
    // and returns a device clipped to that region, which is now valid.
    virtual std::unique_ptr<IDevice> BeginPaint() = 0;
    virtual void EndPaint() = 0;
};
