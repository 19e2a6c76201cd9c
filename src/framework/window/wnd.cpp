/*
 * Forwards window calls to the attached host and gives the message handlers their default
 * behaviour. A window may exist with no host, so each forwarding call tests m_pHost first and
 * otherwise does nothing or reports zeros. The capture holder is a single pointer in the shared
 * context, not a member of the window, so destruction, detaching and both capture calls must keep
 * it in step with the hosts.
 */
#include "framework/window/wnd.h"

#include "framework/base/context.h"
#include "framework/window/clipboard.h"
#include "framework/window/dc.h"
#include "framework/window/window_host.h"

namespace {
// The window holding the mouse, kept in the context.
CWnd*& Capture() { return AfxGetContext().m_pCapture; }
}  // namespace

// The context would otherwise keep a dangling pointer, which the next SetCapture or ReleaseCapture
// would dereference.
CWnd::~CWnd() {
    if (Capture() == this)
        Capture() = nullptr;
}

// Detaching gives up the capture record, because a window with no host gets no mouse input to act
// on. Swapping one host for another keeps it.
void CWnd::AttachHost(IWindowHost* pHost) {
    if (!pHost && Capture() == this)
        Capture() = nullptr;
    m_pHost = pHost;
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    if (!lpRect)
        return;
    if (m_pHost)
        m_pHost->GetClientRect(lpRect);
    else
        *lpRect = CRect();
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    if (m_pHost)
        m_pHost->InvalidateRect(lpRect, bErase);
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
    if (m_pHost)
        m_pHost->ScrollWindow(xAmount, yAmount, lpRect, lpClipRect);
}

int CWnd::GetScrollPos(int nBar) const { return m_pHost ? m_pHost->GetScrollPos(nBar) : 0; }

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    return m_pHost ? m_pHost->SetScrollPos(nBar, nPos, bRedraw) : 0;
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const {
    // The host is given locals, so it gets valid pointers even when the caller passes null for a
    // bound it does not want. Without a host the range is 0 to 0.
    int nMin = 0, nMax = 0;
    if (m_pHost)
        m_pHost->GetScrollRange(nBar, &nMin, &nMax);
    if (lpMinPos)
        *lpMinPos = nMin;
    if (lpMaxPos)
        *lpMaxPos = nMax;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    if (m_pHost)
        m_pHost->SetScrollRange(nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::ShowScrollBar(int nBar, BOOL bShow) {
    if (m_pHost)
        m_pHost->ShowScrollBar(nBar, bShow);
}

void CWnd::CreateCaret(int nWidth, int nHeight) {
    if (m_pHost)
        m_pHost->CreateCaret(nWidth, nHeight);
}

void CWnd::DestroyCaret() {
    if (m_pHost)
        m_pHost->DestroyCaret();
}

void CWnd::SetCaretPos(POINT point) {
    if (m_pHost)
        m_pHost->SetCaretPos(point.x, point.y);
}

void CWnd::ShowCaret() {
    if (m_pHost)
        m_pHost->ShowCaret();
}

void CWnd::HideCaret() {
    if (m_pHost)
        m_pHost->HideCaret();
}

// Returns the previous holder, which may be null or this window. Another holder's host is told to
// let go before this one captures; a window that captures again skips that release.
CWnd* CWnd::SetCapture() {
    CWnd* pOld = Capture();
    if (pOld && pOld != this && pOld->m_pHost)
        pOld->m_pHost->ReleaseCapture();
    Capture() = this;
    if (m_pHost)
        m_pHost->SetCapture();
    return pOld;
}

CWnd* CWnd::GetCapture() { return Capture(); }

void CWnd::ReleaseCapture() {
    CWnd* pOld = Capture();
    // Cleared before the host is told, so GetCapture already returns null during the host's call.
    Capture() = nullptr;
    if (pOld && pOld->m_pHost)
        pOld->m_pHost->ReleaseCapture();
}

BOOL CWnd::OpenClipboard() { return AfxGetClipboard()->Open(this); }

LRESULT CWnd::Default() { return 0; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

void CWnd::OnPaint() {
    // Validates the region; a window that draws nothing leaves it erased.
    CPaintDC dc(this);
}

void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnHScroll(UINT, UINT) { Default(); }
void CWnd::OnVScroll(UINT, UINT) { Default(); }
void CWnd::OnSetFocus() { Default(); }
void CWnd::OnKillFocus() { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnBeginCommit() {}
void CWnd::OnEndCommit() {}
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
// The call is virtual: a window that overrides only OnLButtonDown sees a double or triple click as
// further presses.
void CWnd::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }
void CWnd::OnLButtonTripleClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }
void CWnd::OnContextMenu(CPoint) { Default(); }
// FALSE reports that the window did not scroll.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return FALSE; }
