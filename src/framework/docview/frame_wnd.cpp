/*
 * Runs a frame window on top of a backend frame host: LoadFrame makes the host and then the view,
 * and DestroyWindow takes them down in a fixed order. The host and the view are owned; the control
 * bars, the active view and the template are plain pointers. A command enters through RunCommand,
 * which sends an update query along the OnCmdMsg route and then, if still enabled, the command
 * itself along the same route. The object can outlive its window, so much of the code tests the
 * host first.
 */
#include "framework/docview/frame_wnd.h"

#include <algorithm>

#include "framework/base/afx_ids.h"
#include "framework/docview/app.h"
#include "framework/docview/control_bars.h"
#include "framework/docview/doc_template.h"
#include "framework/docview/document.h"
#include "framework/docview/view.h"
#include "framework/files/shown_name.h"

CFrameWnd::CFrameWnd() {
    // The command ids double as the bars' own ids: OnBarCheck passes nID straight to
    // GetControlBar. It is captured by value because the command handler gets no argument, while
    // the update handlers read the id from the CCmdUI.
    for (UINT nID : {afx::ID_VIEW_TOOLBAR, afx::ID_VIEW_STATUS_BAR}) {
        OnCommand(nID, [this, nID] { OnBarCheck(nID); });
        OnUpdateCommand(nID, [this](CCmdUI* p) { OnUpdateControlBarMenu(p); });
    }
    for (UINT nID : {afx::ID_INDICATOR_CAPS, afx::ID_INDICATOR_NUM, afx::ID_INDICATOR_SCRL})
        OnUpdateCommand(nID, [this](CCmdUI* p) { OnUpdateKeyIndicator(p); });
    for (UINT nID : {afx::ID_NEXT_PANE, afx::ID_PREV_PANE})
        OnUpdateCommand(nID, [this](CCmdUI* p) { OnUpdateNextPane(p); });
}

// Does nothing if the window was already closed; otherwise deleting the main frame also clears the
// application's pointer to it and posts the quit message.
CFrameWnd::~CFrameWnd() { DestroyWindow(); }

BOOL CFrameWnd::LoadFrame(UINT nIDResource, CCreateContext* pContext) {
    CWinApp* pApp = AfxGetApp();
    IAppPlatform* pPlatform = pApp ? pApp->GetPlatform() : nullptr;
    if (!pPlatform)
        return FALSE;
    m_pFrameHost = pPlatform->CreateFrameHost(this);
    if (!m_pFrameHost || !m_pFrameHost->LoadFrame(nIDResource)) {
        DestroyWindow();
        return FALSE;
    }
    // Without a template the title stays as it was, and OnClose later destroys the frame without
    // asking to save.
    m_pDocTemplate = pContext ? pContext->m_pNewDocTemplate : nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->GetDocString(m_strTitle, CDocTemplate::windowTitle);

    // The host is already loaded here, so a refusal from PreCreateWindow has to take it down
    // again.
    CREATESTRUCT cs{};
    cs.style = WS_OVERLAPPED;
    if (!PreCreateWindow(cs)) {
        DestroyWindow();
        return FALSE;
    }
    // OnCreate receives only the CREATESTRUCT, so the context reaches it through this member. It
    // belongs to the caller and is cleared at once, whatever the result, so that no pointer to it
    // is left behind.
    m_pCreateContext = pContext;
    int nResult = OnCreate(&cs);
    m_pCreateContext = nullptr;
    if (nResult == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CFrameWnd::DestroyWindow() {
    // Makes a second call harmless, so the quit message is not posted twice for one window.
    if (!m_pFrameHost && !m_pView)
        return;
    CWinApp* pApp = AfxGetApp();
    bool bMain = pApp && pApp->m_pMainWnd == this;
    // The list is copied and emptied first, so a bar that calls RemoveControlBar while detaching
    // cannot upset the loop.
    std::vector<CControlBar*> bars = m_controlBars;
    m_controlBars.clear();
    for (CControlBar* pBar : bars)
        pBar->Detach();
    // Cleared before the teardown, so that GetActiveDocument and command routing find no view
    // while it goes.
    m_pViewActive = nullptr;
    // The view's window goes with the host, before the view.
    m_pFrameHost.reset();
    m_pView.reset();
    // OnUpdateFrameTitle compares against this text; if it were kept, a newly loaded host with the
    // same caption would never be given it.
    m_strCaption.clear();
    if (bMain) {
        pApp->m_pMainWnd = nullptr;
        if (IAppPlatform* pPlatform = pApp->GetPlatform())
            pPlatform->PostQuitMessage(0);
    }
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return OnCreateClient(lpCreateStruct, m_pCreateContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A frame without a view class is valid: it succeeds with an empty client area.
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    return CreateView(pContext) != nullptr;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext) {
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    // The cast gives null both for a failed creation and for an object that is no view; the delete
    // then frees the latter and is harmless on null.
    auto* pView = dynamic_cast<CView*>(pObject);
    if (!pView) {
        delete pObject;
        return nullptr;
    }
    // Ownership is taken before the window is made, so the failure path below frees the view. The
    // document is set first as well, so the view already has it while its window is created.
    m_pView.reset(pView);
    pView->SetDocument(pContext->m_pCurrentDoc);
    if (!m_pFrameHost->CreateViewWindow(pView)) {
        m_pView.reset();
        return nullptr;
    }
    if (!m_pViewActive)
        m_pViewActive = pView;
    return pView;
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::OnUpdateFrameTitle() {
    if (!m_pFrameHost)
        return;
    // With the title "Editor" and a document shown as "a.txt" the caption becomes "Editor -
    // a.txt". The next idle pass builds the same text and returns before reaching the host.
    std::string strCaption = m_strTitle;
    if (CDocument* pDoc = GetActiveDocument())
        strCaption += " - " + ShownFileName(pDoc->GetShownTitle());  // one line, as message boxes show a name
    if (strCaption == m_strCaption)
        return;
    m_strCaption = strCaption;
    m_pFrameHost->SetWindowText(m_strCaption);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // The panes and buttons are real from the first paint on.
    OnIdleUpdateCmdUI();
    if (m_pFrameHost)
        m_pFrameHost->ShowWindow(nCmdShow);
}

BOOL CFrameWnd::RunCommand(UINT nID) {
    if (!m_pFrameHost)
        return FALSE;
    // The result of UpdateCmdUI is not needed: FALSE only means that no update handler ran, and
    // the command then keeps its initial enabled state.
    CCmdUI state(nID);
    UpdateCmdUI(&state);
    if (!state.m_bEnabled)
        return FALSE;
    // The command may close this frame: nothing here is touched after it.
    return OnCmdMsg(nID, nullptr);
}

// A null pCmdUI runs the command, a non-null one only asks for its state. The first target to
// return TRUE ends the search, so a view can take over a command the frame also handles. No member
// is read after that, which matters when the handler has closed the frame.
BOOL CFrameWnd::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, pCmdUI))
        return TRUE;
    if (CDocument* pDoc = GetActiveDocument())
        if (pDoc->OnCmdMsg(nID, pCmdUI))
            return TRUE;
    if (m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, pCmdUI))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, pCmdUI))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, pCmdUI);
}

BOOL CFrameWnd::UpdateCmdUI(CCmdUI* pCmdUI) { return OnCmdMsg(pCmdUI->m_nID, pCmdUI); }

void CFrameWnd::OnInitMenuPopup(std::span<const UINT> ids) {
    for (UINT nID : ids) {
        if (nID == afx::ID_SEPARATOR || !m_pFrameHost)
            continue;
        CCmdUI state(nID);
        UpdateCmdUI(&state);
        m_pFrameHost->SetMenuItemState(nID, state.m_bEnabled, state.m_nCheck);
    }
}

void CFrameWnd::OnMenuSelect(UINT nID) {
    std::string strPrompt = AfxLoadString(nID == 0 ? afx::AFX_IDS_IDLEMESSAGE : nID);
    // A prompt may carry a tool tip after a line break.
    strPrompt = strPrompt.substr(0, strPrompt.find('\n'));
    SetMessageText(strPrompt);
}

void CFrameWnd::OnActivate(BOOL) {}

void CFrameWnd::TrackPopupMenu(std::span<const UINT> ids) {
    if (!m_pFrameHost)
        return;
    // For the ids 10, 0, 11 only 10 and 11 are updated, but the host gets all three so that it can
    // draw the separator.
    std::vector<UINT> items;
    for (UINT nID : ids)
        if (nID)
            items.push_back(nID);
    OnInitMenuPopup(items);
    // A result of 0 means nothing was chosen. RunCommand comes last because the command may close
    // this frame.
    if (UINT nID = m_pFrameHost->TrackPopupMenu(ids))
        RunCommand(nID);
}

void CFrameWnd::OnClose() {
    CDocTemplate* pTemplate = m_pDocTemplate;
    if (!pTemplate) {
        DestroyWindow();
        return;
    }
    if (!pTemplate->SaveAllModified())
        return;
    // Must stay the last step: closing the documents takes this frame with them.
    pTemplate->CloseAllDocuments();
}

void CFrameWnd::OnDropFiles(const std::vector<std::string>& files) {
    if (files.empty())
        return;
    if (CWinApp* pApp = AfxGetApp())
        pApp->OpenDocumentFile(files.front().c_str());
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    if (!m_pFrameHost)
        return;
    // Works on a copy, since an update handler may add or remove a bar. Hidden bars are skipped;
    // ShowControlBar refreshes them when they reappear.
    std::vector<CControlBar*> bars = m_controlBars;
    for (CControlBar* pBar : bars)
        if (pBar->IsVisible())
            pBar->OnUpdateCmdUI(this);
    OnUpdateFrameTitle();
}

void CFrameWnd::SetMessageText(const std::string& strText) {
    // Without a status bar, or with one that has no panes, the text is dropped, and GetMessageText
    // returns an empty string.
    if (auto* pBar = dynamic_cast<CStatusBar*>(GetControlBar(afx::AFX_IDW_STATUS_BAR)))
        if (pBar->GetCount() > 0)
            pBar->SetPaneText(0, strText);
}

std::string CFrameWnd::GetMessageText() const {
    if (auto* pBar = dynamic_cast<CStatusBar*>(GetControlBar(afx::AFX_IDW_STATUS_BAR)))
        if (pBar->GetCount() > 0)
            return pBar->GetPaneText(0);
    return std::string();
}

// Null and repeated bars are ignored. The frame does not own the bar, so it must be removed before
// it is deleted while the frame still lists it.
void CFrameWnd::AddControlBar(CControlBar* pBar) {
    if (pBar && std::find(m_controlBars.begin(), m_controlBars.end(), pBar) == m_controlBars.end())
        m_controlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
    m_controlBars.erase(std::remove(m_controlBars.begin(), m_controlBars.end(), pBar),
                        m_controlBars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
    for (CControlBar* pBar : m_controlBars)
        if (pBar->GetDlgCtrlID() == nID)
            return pBar;
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow) {
    if (!pBar)
        return;
    pBar->SetVisible(bShow);
    // A bar shown again is brought up to date at once.
    if (bShow)
        pBar->OnUpdateCmdUI(this);
}

void CFrameWnd::OnBarCheck(UINT nID) {
    if (CControlBar* pBar = GetControlBar(nID))
        ShowControlBar(pBar, !pBar->IsVisible());
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    // A bar that was never added leaves its menu item disabled and unchecked.
    pCmdUI->Enable(pBar != nullptr);
    pCmdUI->SetCheck(pBar && pBar->IsVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    // The last branch takes any other id as Scroll Lock, so a further indicator needs its own case
    // here. For these panes "enabled" means lit.
    LOCK_KEY key = pCmdUI->m_nID == afx::ID_INDICATOR_CAPS  ? LOCK_CAPS
                   : pCmdUI->m_nID == afx::ID_INDICATOR_NUM ? LOCK_NUM
                                                            : LOCK_SCROLL;
    pCmdUI->Enable(m_pFrameHost && m_pFrameHost->IsLockKeyOn(key));
}

// RunCommand drops a disabled command, so these do nothing unless a view, document or template
// answers the query first.
void CFrameWnd::OnUpdateNextPane(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
