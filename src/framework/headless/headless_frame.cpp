/*
 * Replaces the main window and the message loop with records that tests read back. The platform
 * makes a frame, which copies the platform's sizes and failure switches and registers itself as
 * the current frame; each destructor clears the pointer the other side holds, so either may go
 * first. Posted tasks run one at a time in RunMessageLoop after idle processing, and print
 * requests go to a test printer whose page count is kept.
 */
#include "framework/headless/headless_frame.h"

#include "framework/docview/app.h"
#include "framework/docview/frame_wnd.h"
#include "framework/headless/test_printer.h"
#include "framework/docview/print.h"
#include "framework/docview/print_info.h"
#include "framework/docview/view.h"

// ---- CHeadlessFrame ----

CHeadlessFrame::CHeadlessFrame(CHeadlessAppPlatform* pPlatform, CFrameWnd* pFrame)
    : m_pPlatform(pPlatform),
      m_cxView(pPlatform->m_cxView),
      m_cyView(pPlatform->m_cyView),
      m_bFailLoadFrame(pPlatform->m_bFailLoadFrame),
      m_bFailToolBar(pPlatform->m_bFailToolBar),
      m_bFailStatusBar(pPlatform->m_bFailStatusBar),
      m_pFrame(pFrame) {
    // The newest frame becomes the current one, the target of PostCommand.
    m_pPlatform->m_pFrame = this;
}

CHeadlessFrame::~CHeadlessFrame() {
    // The view's window goes first; it detaches itself from the view.
    m_pViewWindow.reset();
    // A later frame may have registered itself since; its pointer must not be cleared here.
    if (m_pPlatform && m_pPlatform->m_pFrame == this)
        m_pPlatform->m_pFrame = nullptr;
}

CHeadlessBar* CHeadlessFrame::Bar(UINT nIDBar) {
    auto it = m_bars.find(nIDBar);
    return it == m_bars.end() ? nullptr : &it->second;
}

const CHeadlessBar* CHeadlessFrame::GetBar(UINT nIDBar) const {
    auto it = m_bars.find(nIDBar);
    return it == m_bars.end() ? nullptr : &it->second;
}

std::string CHeadlessFrame::GetPaneText(UINT nIDBar, int nIndex) const {
    const CHeadlessBar* pBar = GetBar(nIDBar);
    if (!pBar || nIndex < 0 || size_t(nIndex) >= pBar->m_paneTexts.size())
        return std::string();
    return pBar->m_paneTexts[size_t(nIndex)];
}

const CHeadlessMenuItem* CHeadlessFrame::GetMenuItem(UINT nID) const {
    auto it = m_menu.find(nID);
    return it == m_menu.end() ? nullptr : &it->second;
}

void CHeadlessFrame::OpenMenu(std::span<const UINT> ids) { m_pFrame->OnInitMenuPopup(ids); }

BOOL CHeadlessFrame::LoadFrame(UINT nIDResource) {
    // Recorded even when the load is set to fail, so a test can see which resource was asked for.
    m_nIDResource = nIDResource;
    return m_bFailLoadFrame ? FALSE : TRUE;
}

void CHeadlessFrame::SetWindowText(const std::string& strCaption) {
    m_strCaption = strCaption;
    ++m_nCaptionChanges;
}

BOOL CHeadlessFrame::CreateViewWindow(CView* pView) {
    int cx = m_cxView, cy = m_cyView;
    auto pWindow = std::make_unique<CHeadlessWindow>(pView, cx, cy);
    // A window that was not created is dropped before m_pViewWindow is touched, so an earlier view
    // window stays in place.
    if (!pWindow->IsCreated())
        return FALSE;
    m_pViewWindow = std::move(pWindow);
    // The size message a new window gets; its size does not change.
    m_pViewWindow->Resize(cx, cy);
    return TRUE;
}

void CHeadlessFrame::ShowWindow(int nCmdShow) {
    m_showCommands.push_back(nCmdShow);
    // Hiding or minimizing gives no focus. Showing again does no harm, since the window ignores
    // SetFocus while it has the focus.
    if (m_pViewWindow && nCmdShow != SW_HIDE && nCmdShow != SW_SHOWMINIMIZED)
        m_pViewWindow->SetFocus();
}

BOOL CHeadlessFrame::CreateToolBar(UINT nIDBar, DWORD dwStyle) {
    if (m_bFailToolBar)
        return FALSE;
    CHeadlessBar& bar = m_bars[nIDBar];
    // Creating a bar under an id already in use starts afresh: old buttons, panes and texts go,
    // and the bar is visible again.
    bar = CHeadlessBar{};
    bar.m_bToolBar = true;
    bar.m_dwStyle = dwStyle;
    return TRUE;
}

BOOL CHeadlessFrame::LoadToolBarBitmap(UINT nIDBar, UINT nIDBitmap) {
    CHeadlessBar* pBar = Bar(nIDBar);
    if (!pBar || !pBar->m_bToolBar)
        return FALSE;
    pBar->m_nBitmap = nIDBitmap;
    return TRUE;
}

BOOL CHeadlessFrame::SetToolBarButtons(UINT nIDBar, std::span<const UINT> buttons) {
    CHeadlessBar* pBar = Bar(nIDBar);
    if (!pBar || !pBar->m_bToolBar)
        return FALSE;
    pBar->m_buttons.assign(buttons.begin(), buttons.end());
    // SetButtonState checks its index against this vector, so the buttons must be set first.
    // Setting them again returns each one to enabled and unchecked.
    pBar->m_buttonStates.assign(buttons.size(), CHeadlessBar::ButtonState{});
    return TRUE;
}

void CHeadlessFrame::SetButtonState(UINT nIDBar, int nIndex, BOOL bEnabled, int nCheck) {
    CHeadlessBar* pBar = Bar(nIDBar);
    if (!pBar || nIndex < 0 || size_t(nIndex) >= pBar->m_buttonStates.size())
        return;
    pBar->m_buttonStates[size_t(nIndex)] = CHeadlessBar::ButtonState{bEnabled, nCheck};
}

BOOL CHeadlessFrame::CreateStatusBar(UINT nIDBar, DWORD dwStyle) {
    if (m_bFailStatusBar)
        return FALSE;
    CHeadlessBar& bar = m_bars[nIDBar];
    bar = CHeadlessBar{};
    bar.m_dwStyle = dwStyle;
    return TRUE;
}

BOOL CHeadlessFrame::SetStatusPanes(UINT nIDBar, std::span<const STATUSPANE> panes) {
    CHeadlessBar* pBar = Bar(nIDBar);
    if (!pBar || pBar->m_bToolBar)
        return FALSE;
    pBar->m_panes.assign(panes.begin(), panes.end());
    // SetPaneText ignores an index beyond this vector, so panes come before texts; new panes clear
    // the old texts.
    pBar->m_paneTexts.assign(panes.size(), std::string());
    return TRUE;
}

void CHeadlessFrame::SetPaneText(UINT nIDBar, int nIndex, const std::string& strText) {
    CHeadlessBar* pBar = Bar(nIDBar);
    if (!pBar || nIndex < 0 || size_t(nIndex) >= pBar->m_paneTexts.size())
        return;
    pBar->m_paneTexts[size_t(nIndex)] = strText;
}

void CHeadlessFrame::ShowControlBar(UINT nIDBar, BOOL bShow) {
    if (CHeadlessBar* pBar = Bar(nIDBar))
        pBar->m_bVisible = bShow != FALSE;
}

void CHeadlessFrame::SetMenuItemState(UINT nID, BOOL bEnabled, int nCheck) {
    // The first call for an id creates its record; the update count then grows even when the state
    // stays the same.
    CHeadlessMenuItem& item = m_menu[nID];
    item.m_bEnabled = bEnabled;
    item.m_nCheck = nCheck;
    ++item.m_nUpdates;
}

void CHeadlessFrame::SetRecentFileMenu(UINT nIDFirst, const std::vector<std::string>& texts) {
    m_nRecentFirst = nIDFirst;
    m_recentFiles = texts;
    ++m_nRecentMenuChanges;
}

BOOL CHeadlessFrame::IsLockKeyOn(LOCK_KEY key) { return m_bLockKeys[key] ? TRUE : FALSE; }

// ---- CHeadlessAppPlatform ----

CHeadlessAppPlatform::~CHeadlessAppPlatform() {
    // A frame still alive must not reach a platform that is gone.
    if (m_pFrame)
        m_pFrame->m_pPlatform = nullptr;
}

void CHeadlessAppPlatform::PostCommand(UINT nID) {
    // The frame is looked up when the task runs, not when it is posted, so a command whose frame
    // has gone by then does nothing.
    Post([this, nID] {
        if (m_pFrame)
            m_pFrame->GetFrame()->RunCommand(nID);
    });
}

std::unique_ptr<IFrameHost> CHeadlessAppPlatform::CreateFrameHost(CFrameWnd* pFrame) {
    if (m_bFailCreateFrame)
        return nullptr;
    ++m_nFramesMade;
    return std::make_unique<CHeadlessFrame>(this, pFrame);
}

int CHeadlessAppPlatform::RunMessageLoop(CWinApp* pApp) {
    while (!m_bQuit) {
        // The count starts again at 0 for each pass and rises until OnIdle returns FALSE; an
        // OnIdle that never does so would keep the loop here.
        for (long lCount = 0;; lCount++) {
            ++m_nIdleCalls;
            if (!pApp->OnIdle(lCount))
                break;
        }
        // Tested after the idle pass, so that work posted by OnIdle still runs.
        if (m_tasks.empty())
            break;
        // The task leaves the queue before it runs, because it may itself post more tasks.
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        task();
    }
    return m_nExitCode;
}

void CHeadlessAppPlatform::PostQuitMessage(int nExitCode) {
    // Only a flag: the running task finishes, and tasks still queued are left unrun.
    m_bQuit = true;
    m_nExitCode = nExitCode;
}

BOOL CHeadlessAppPlatform::PrintView(CView* pView) {
    ++m_nPrintJobs;
    CTestPrinter printer;
    CPrintInfo info;
    BOOL bDone = AfxPrintDocument(pView, &printer, &info);
    if (bDone)
        ++m_nPrintJobsDone;
    // The page count is kept for a failed job too, so it can be above 0 while m_nPrintJobsDone
    // stands still.
    m_nLastPages = printer.GetPages().size();
    return bDone;
}

void CHeadlessAppPlatform::PrintPreview(CView* pView) {
    ++m_nPreviews;
    CWinApp* pApp = AfxGetApp();
    CTestPrinter printer;
    CPrintInfo info;
    info.m_bPreview = TRUE;
    // Just the value 2 gives two pages; any other value, or no application, gives one.
    info.m_nNumPreviewPages = pApp && pApp->m_nNumPreviewPages == 2 ? 2 : 1;
    AfxPrintDocument(pView, &printer, &info);
    m_nLastPages = printer.GetPages().size();
}

UINT CHeadlessFrame::TrackPopupMenu(std::span<const UINT> ids) {
    m_popupMenus.emplace_back(ids.begin(), ids.end());
    std::vector<bool> enabled;
    // Id 0 counts as disabled without a lookup. An id with no record yet gets a default one here,
    // which is enabled.
    for (UINT nID : ids)
        enabled.push_back(nID && m_menu[nID].m_bEnabled);
    m_popupEnabled.push_back(enabled);
    UINT nChoice = m_nPopupChoice;
    // A choice serves one popup; the next returns 0 unless the test sets it again.
    m_nPopupChoice = 0;
    return nChoice;
}
