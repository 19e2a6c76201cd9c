/*
 * Passes the frame's calls on to one main window, created with the host, and keeps no other state.
 * The window is held by a QPointer, which becomes null when the window is destroyed, so each call
 * tests it first. Once it is null, void calls do nothing and the others return FALSE or 0.
 */
#include "framework/qt/qt_frame_host.h"

CQtFrameHost::CQtFrameHost(CFrameWnd* pFrame) : m_pWindow(new CQtMainWindow(pFrame)) {}

// A QPointer does not own its object, so without this call dropping the host would leave the
// window alive. A window already destroyed is skipped.
CQtFrameHost::~CQtFrameHost() {
    if (m_pWindow)
        m_pWindow->Release();
}

BOOL CQtFrameHost::LoadFrame(UINT nIDResource) { return m_pWindow ? m_pWindow->Load(nIDResource) : FALSE; }

void CQtFrameHost::SetWindowText(const std::string& strCaption) {
    if (m_pWindow)
        m_pWindow->SetCaption(strCaption);
}

BOOL CQtFrameHost::CreateViewWindow(CView* pView) {
    return m_pWindow ? m_pWindow->CreateViewWindow(pView) : FALSE;
}

void CQtFrameHost::ShowWindow(int nCmdShow) {
    if (m_pWindow)
        m_pWindow->Show(nCmdShow);
}

BOOL CQtFrameHost::CreateToolBar(UINT nIDBar, DWORD dwStyle) {
    return m_pWindow ? m_pWindow->CreateToolBar(nIDBar, dwStyle) : FALSE;
}

BOOL CQtFrameHost::LoadToolBarBitmap(UINT nIDBar, UINT nIDBitmap) {
    return m_pWindow ? m_pWindow->LoadToolBarBitmap(nIDBar, nIDBitmap) : FALSE;
}

// The span is handed on without a copy, so the caller's array must stay alive during the call.
BOOL CQtFrameHost::SetToolBarButtons(UINT nIDBar, std::span<const UINT> buttons) {
    return m_pWindow ? m_pWindow->SetToolBarButtons(nIDBar, buttons) : FALSE;
}

void CQtFrameHost::SetButtonState(UINT nIDBar, int nIndex, BOOL bEnabled, int nCheck) {
    if (m_pWindow)
        m_pWindow->SetButtonState(nIDBar, nIndex, bEnabled, nCheck);
}

BOOL CQtFrameHost::CreateStatusBar(UINT nIDBar, DWORD dwStyle) {
    return m_pWindow ? m_pWindow->CreateStatusBar(nIDBar, dwStyle) : FALSE;
}

BOOL CQtFrameHost::SetStatusPanes(UINT nIDBar, std::span<const STATUSPANE> panes) {
    return m_pWindow ? m_pWindow->SetStatusPanes(nIDBar, panes) : FALSE;
}

void CQtFrameHost::SetPaneText(UINT nIDBar, int nIndex, const std::string& strText) {
    if (m_pWindow)
        m_pWindow->SetPaneText(nIDBar, nIndex, strText);
}

void CQtFrameHost::ShowControlBar(UINT nIDBar, BOOL bShow) {
    if (m_pWindow)
        m_pWindow->ShowControlBar(nIDBar, bShow);
}

void CQtFrameHost::SetMenuItemState(UINT nID, BOOL bEnabled, int nCheck) {
    if (m_pWindow)
        m_pWindow->SetMenuItemState(nID, bEnabled, nCheck);
}

void CQtFrameHost::SetRecentFileMenu(UINT nIDFirst, const std::vector<std::string>& texts) {
    if (m_pWindow)
        m_pWindow->SetRecentFileMenu(nIDFirst, texts);
}

// FALSE is also the answer when the window is gone, whatever the key's state.
BOOL CQtFrameHost::IsLockKeyOn(LOCK_KEY key) { return m_pWindow ? m_pWindow->LockKeyOn(key) : FALSE; }

// Without a window no menu is shown and the result is 0.
UINT CQtFrameHost::TrackPopupMenu(std::span<const UINT> ids) {
    return m_pWindow ? m_pWindow->TrackPopupMenu(ids) : 0;
}
