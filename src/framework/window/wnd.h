// A window: the part of a view that the window system sees. Each window call
// goes to the backend's window host; the message handlers are virtuals the
// backend calls with the message's parameters, each doing the default
// processing unless a derived window overrides it.
#pragma once
#include <cstdint>

#include "framework/base/cmd_target.h"
#include "framework/base/geometry.h"
#include "framework/base/types.h"
#include "framework/window/messages.h"

class IWindowHost;

using LRESULT = std::int64_t;

// The creation parameters a window may change before it is created.
struct CREATESTRUCT {
    DWORD style;       // WS_*
    DWORD dwExStyle;
    UINT classStyle;   // CS_* of the window class
    int x, y, cx, cy;
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Backend side: the host that shows this window (nullptr: none). A
    // window without a host has an empty client area and ignores the calls.
    void AttachHost(IWindowHost* pHost);
    IWindowHost* GetHost() const { return m_pHost; }

    void GetClientRect(LPRECT lpRect) const;
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr,
                      LPCRECT lpClipRect = nullptr);

    int GetScrollPos(int nBar) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(int nBar, BOOL bShow = TRUE);

    void CreateCaret(int nWidth, int nHeight);
    void DestroyCaret();
    void SetCaretPos(POINT point);
    void ShowCaret();
    void HideCaret();

    // Mouse capture: one window at a time holds it.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static void ReleaseCapture();

    // Opens the clipboard for this window; FALSE while another has it open.
    BOOL OpenClipboard();

    // Default processing of the current message. The backend has already
    // done the window system's part of every message it delivers (focus
    // change, new size), so nothing is left to do here.
    LRESULT Default();

    // Message handlers. Each default does the default processing.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void OnPaint();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnHScroll(UINT nSBCode, UINT nPos);
    virtual void OnVScroll(UINT nSBCode, UINT nPos);
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // An input method's committed text arrives as the OnChar messages
    // between these two: one piece of input, not a run of keystrokes.
    virtual void OnBeginCommit();
    virtual void OnEndCommit();
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    // The left button's second press of a double-click (it comes instead of
    // OnLButtonDown), and a third press soon after at the same place.
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnLButtonTripleClk(UINT nFlags, CPoint point);
    // The right button asked for the window's menu at the point.
    virtual void OnContextMenu(CPoint point);
    // The middle button went down (X: paste the primary selection there).
    virtual void OnMButtonDown(UINT nFlags, CPoint point);
    // The vertical wheel turned by zDelta (WHEEL_DELTA a notch, positive away
    // from the user); TRUE when the window scrolled for it.
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);

private:
    IWindowHost* m_pHost = nullptr;
};
