/*
 * Ties toolbars and status bars to the bars that the frame's host shows. Create asks the host for
 * the bar and then attaches it to the frame; the calls that fill the bar find the host through the
 * frame pointer, so they must come after Create. OnUpdateCmdUI runs the items' commands through a
 * frame and passes a state on only when it differs from the one last sent. After Detach, Host
 * gives null and nothing more is sent.
 */
#include "framework/docview/control_bars.h"

#include "framework/docview/app.h"
#include "framework/docview/frame_wnd.h"

// ---- CControlBar ----

CControlBar::~CControlBar() {
    if (m_pFrame)
        m_pFrame->RemoveControlBar(this);
}

BOOL CControlBar::Attach(CFrameWnd* pParentWnd, UINT nID, DWORD dwStyle) {
    if (!pParentWnd || !pParentWnd->GetFrameHost())
        return FALSE;
    m_pFrame = pParentWnd;
    m_nID = nID;
    m_dwStyle = dwStyle;
    m_bVisible = TRUE;
    pParentWnd->AddControlBar(this);
    // Create strips WS_VISIBLE from the style it gives the host, so a bar meant to start hidden
    // needs this explicit call. It works only once m_pFrame and m_nID are set.
    if (!(dwStyle & WS_VISIBLE))
        SetVisible(FALSE);
    return TRUE;
}

void CControlBar::Detach() {
    // With the frame pointer cleared, Host returns null and the destructor no longer calls into
    // the frame.
    m_pFrame = nullptr;
    m_bVisible = FALSE;
}

IFrameHost* CControlBar::Host() const { return m_pFrame ? m_pFrame->GetFrameHost() : nullptr; }

void CControlBar::SetVisible(BOOL bShow) {
    m_bVisible = bShow ? TRUE : FALSE;
    if (IFrameHost* pHost = Host())
        pHost->ShowControlBar(m_nID, m_bVisible);
}

// ---- CToolBar ----

BOOL CToolBar::Create(CFrameWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    IFrameHost* pHost = pParentWnd ? pParentWnd->GetFrameHost() : nullptr;
    if (!pHost || !pHost->CreateToolBar(nID, dwStyle & ~(WS_CHILD | WS_VISIBLE)))
        return FALSE;
    return Attach(pParentWnd, nID, dwStyle);
}

BOOL CToolBar::LoadBitmap(UINT nIDBitmap) {
    IFrameHost* pHost = Host();
    return pHost && pHost->LoadToolBarBitmap(m_nID, nIDBitmap);
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    IFrameHost* pHost = Host();
    if (!pHost || nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    // A count of 0 is valid even with a null array and empties the bar.
    std::vector<UINT> ids(lpIDArray, lpIDArray + nIDCount);
    if (!pHost->SetToolBarButtons(m_nID, ids))
        return FALSE;
    // The old buttons are replaced only after the host has accepted the new ones. The new entries
    // start with bSent false, so the next update pass sends their state even if it equals the
    // defaults.
    m_buttons.clear();
    for (UINT nID : ids)
        m_buttons.push_back(Button{nID, TRUE, 0, false});
    return TRUE;
}

UINT CToolBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[size_t(nIndex)].nID : 0;
}

BOOL CToolBar::IsButtonEnabled(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() && m_buttons[size_t(nIndex)].bEnabled;
}

int CToolBar::GetButtonCheck(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[size_t(nIndex)].nCheck : 0;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget) {
    for (size_t i = 0; i < m_buttons.size(); i++) {
        // A gap has no command to update but still occupies an index, so i stays in step with the
        // list given to the host.
        if (m_buttons[i].nID == afx::ID_SEPARATOR)
            continue;
        CCmdUI state(m_buttons[i].nID);
        pTarget->UpdateCmdUI(&state);
        // An update handler may have closed the frame.
        IFrameHost* pHost = Host();
        if (!pHost)
            return;
        Button& b = m_buttons[i];
        // A button that is enabled with check 0 and comes back the same is skipped, but not on its
        // first pass, when bSent is still false.
        if (b.bSent && b.bEnabled == state.m_bEnabled && b.nCheck == state.m_nCheck)
            continue;
        b.bEnabled = state.m_bEnabled;
        b.nCheck = state.m_nCheck;
        b.bSent = true;
        pHost->SetButtonState(m_nID, int(i), b.bEnabled, b.nCheck);
    }
}

// ---- CStatusBar ----

BOOL CStatusBar::Create(CFrameWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    IFrameHost* pHost = pParentWnd ? pParentWnd->GetFrameHost() : nullptr;
    if (!pHost || !pHost->CreateStatusBar(nID, dwStyle & ~(WS_CHILD | WS_VISIBLE)))
        return FALSE;
    return Attach(pParentWnd, nID, dwStyle);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    IFrameHost* pHost = Host();
    if (!pHost || nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    std::vector<STATUSPANE> panes;
    std::vector<Pane> state;
    for (int i = 0; i < nIDCount; i++) {
        UINT nID = lpIDArray[i];
        if (nID == afx::ID_SEPARATOR) {
            panes.push_back(STATUSPANE{nID, std::string(), TRUE});
            Pane pane;
            pane.nID = nID;
            // Only a message pane in first position starts with the idle message; a separator
            // further right starts empty.
            if (i == 0)
                pane.strText = AfxLoadString(afx::AFX_IDS_IDLEMESSAGE);
            state.push_back(pane);
        } else {
            std::string strText = AfxLoadString(nID);
            panes.push_back(STATUSPANE{nID, strText, FALSE});
            Pane pane;
            pane.nID = nID;
            pane.strText = strText;
            state.push_back(pane);
        }
    }
    if (!pHost->SetStatusPanes(m_nID, panes))
        return FALSE;
    // SendPane reads m_panes, so the new panes must be stored before the loop. They are stored
    // only after the host has accepted them; a refusal keeps the old set.
    m_panes = std::move(state);
    for (int i = 0; i < GetCount(); i++)
        SendPane(i);
    return TRUE;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[size_t(nIndex)].nID : 0;
}

// With duplicate ids the leftmost pane is found.
int CStatusBar::CommandToIndex(UINT nID) const {
    for (int i = 0; i < GetCount(); i++)
        if (m_panes[size_t(i)].nID == nID)
            return i;
    return -1;
}

std::string CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[size_t(nIndex)].strText : std::string();
}

BOOL CStatusBar::SetPaneText(int nIndex, const std::string& strText) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_panes[size_t(nIndex)].strText = strText;
    SendPane(nIndex);
    return TRUE;
}

BOOL CStatusBar::IsPaneEnabled(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() && m_panes[size_t(nIndex)].bEnabled;
}

void CStatusBar::EnablePane(int nIndex, BOOL bEnable) {
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_panes[size_t(nIndex)].bEnabled = bEnable ? TRUE : FALSE;
    SendPane(nIndex);
}

std::string CStatusBar::GetPaneDisplayText(int nIndex) const {
    return IsPaneEnabled(nIndex) ? GetPaneText(nIndex) : std::string();
}

void CStatusBar::SendPane(int nIndex) {
    IFrameHost* pHost = Host();
    if (!pHost)
        return;
    Pane& pane = m_panes[size_t(nIndex)];
    std::string strShown = GetPaneDisplayText(nIndex);
    // Compares what is shown, not the pane's own text: switching off a pane whose text is already
    // empty sends nothing. Without bSent, a new pane that shows nothing would never be sent,
    // because strShown also starts empty.
    if (pane.bSent && strShown == pane.strShown)
        return;
    pane.strShown = strShown;
    pane.bSent = true;
    pHost->SetPaneText(m_nID, nIndex, strShown);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget) {
    for (int i = 0; i < GetCount(); i++) {
        // The message pane is not driven by update handlers; its text changes through SetPaneText.
        if (m_panes[size_t(i)].nID == afx::ID_SEPARATOR)
            continue;
        CCmdUI state(m_panes[size_t(i)].nID);
        pTarget->UpdateCmdUI(&state);
        if (!Host())
            return;
        Pane& pane = m_panes[size_t(i)];
        // Only what a handler has set is taken over, so a handler that just enables the pane
        // leaves its text alone, and a pane nobody handles keeps both.
        if (state.m_bEnableSet)
            pane.bEnabled = state.m_bEnabled;
        if (state.m_bTextSet)
            pane.strText = state.m_strText;
        SendPane(i);
    }
}
