// A main window with no screen, and the platform that makes it and runs a
// scripted message loop. The frame records what the framework sets: the
// caption, the bars with their buttons, panes and visibility, the menu item
// states and the recent-file menu; the view lives in a CHeadlessWindow of
// the platform's client size.
#pragma once
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/docview/frame_host.h"
#include "framework/headless/headless_window.h"

class CFrameWnd;
class CHeadlessAppPlatform;

struct CHeadlessBar {
    bool m_bToolBar = false;
    DWORD m_dwStyle = 0;
    bool m_bVisible = true;
    UINT m_nBitmap = 0;  // the toolbar's picture resource, 0 before LoadBitmap
    std::vector<UINT> m_buttons;
    struct ButtonState {
        BOOL m_bEnabled = TRUE;
        int m_nCheck = 0;
    };
    std::vector<ButtonState> m_buttonStates;
    std::vector<STATUSPANE> m_panes;
    std::vector<std::string> m_paneTexts;
};

struct CHeadlessMenuItem {
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    int m_nUpdates = 0;  // times its state was set
};

class CHeadlessFrame : public IFrameHost {
public:
    CHeadlessFrame(CHeadlessAppPlatform* pPlatform, CFrameWnd* pFrame);
    ~CHeadlessFrame() override;
    CHeadlessFrame(const CHeadlessFrame&) = delete;
    CHeadlessFrame& operator=(const CHeadlessFrame&) = delete;

    CFrameWnd* GetFrame() const { return m_pFrame; }
    // The view's window, or nullptr before it is made.
    CHeadlessWindow* GetViewWindow() const { return m_pViewWindow.get(); }

    // The bar with the id, or nullptr when none was created.
    const CHeadlessBar* GetBar(UINT nIDBar) const;
    // The pane's text as last set; empty when there is no such pane.
    std::string GetPaneText(UINT nIDBar, int nIndex) const;
    // The item's state as last set, or nullptr when it was never set.
    const CHeadlessMenuItem* GetMenuItem(UINT nID) const;

    // The user opens a menu popup holding these items.
    void OpenMenu(std::span<const UINT> ids);
    void OpenMenu(std::initializer_list<UINT> ids) { OpenMenu(std::span<const UINT>(ids.begin(), ids.size())); }

    // Records.
    UINT m_nIDResource = 0;  // LoadFrame's resource
    std::string m_strCaption;
    int m_nCaptionChanges = 0;
    std::vector<int> m_showCommands;  // ShowWindow calls, in order
    UINT m_nRecentFirst = 0;
    std::vector<std::string> m_recentFiles;  // the recent-file menu as last set
    int m_nRecentMenuChanges = 0;
    // Popup menus shown (their ids, with their states when shown, from the
    // menu's records) and the command the next one chooses (0: none).
    std::vector<std::vector<UINT>> m_popupMenus;
    std::vector<std::vector<bool>> m_popupEnabled;
    UINT m_nPopupChoice = 0;
    // The lock keys: set by the test, read by the indicators.
    bool m_bLockKeys[3] = {false, false, false};

    // IFrameHost
    BOOL LoadFrame(UINT nIDResource) override;
    void SetWindowText(const std::string& strCaption) override;
    BOOL CreateViewWindow(CView* pView) override;
    void ShowWindow(int nCmdShow) override;
    BOOL CreateToolBar(UINT nIDBar, DWORD dwStyle) override;
    BOOL LoadToolBarBitmap(UINT nIDBar, UINT nIDBitmap) override;
    BOOL SetToolBarButtons(UINT nIDBar, std::span<const UINT> buttons) override;
    void SetButtonState(UINT nIDBar, int nIndex, BOOL bEnabled, int nCheck) override;
    BOOL CreateStatusBar(UINT nIDBar, DWORD dwStyle) override;
    BOOL SetStatusPanes(UINT nIDBar, std::span<const STATUSPANE> panes) override;
    void SetPaneText(UINT nIDBar, int nIndex, const std::string& strText) override;
    void ShowControlBar(UINT nIDBar, BOOL bShow) override;
    void SetMenuItemState(UINT nID, BOOL bEnabled, int nCheck) override;
    void SetRecentFileMenu(UINT nIDFirst, const std::vector<std::string>& texts) override;
    BOOL IsLockKeyOn(LOCK_KEY key) override;
    UINT TrackPopupMenu(std::span<const UINT> ids) override;

private:
    friend class CHeadlessAppPlatform;
    CHeadlessBar* Bar(UINT nIDBar);

    CHeadlessAppPlatform* m_pPlatform;  // nullptr once the platform is gone
    // The platform's settings when the frame was made.
    int m_cxView, m_cyView;
    bool m_bFailLoadFrame, m_bFailToolBar, m_bFailStatusBar;
    CFrameWnd* m_pFrame;
    std::unique_ptr<CHeadlessWindow> m_pViewWindow;
    std::map<UINT, CHeadlessBar> m_bars;
    std::map<UINT, CHeadlessMenuItem> m_menu;
};

// Makes headless frames and runs posted tasks as the message loop. Declare
// it before the application, which must not outlive it.
class CHeadlessAppPlatform : public IAppPlatform {
public:
    CHeadlessAppPlatform() = default;
    ~CHeadlessAppPlatform() override;
    CHeadlessAppPlatform(const CHeadlessAppPlatform&) = delete;
    CHeadlessAppPlatform& operator=(const CHeadlessAppPlatform&) = delete;

    // The frame alive, or nullptr.
    CHeadlessFrame* GetFrame() const { return m_pFrame; }

    // Input for the message loop, run in order, with the idle pass before
    // each. The loop ends on PostQuitMessage or when nothing is left.
    void Post(std::function<void()> task) { m_tasks.push_back(std::move(task)); }
    // A menu command to the frame alive when it runs.
    void PostCommand(UINT nID);

    // Settings of the coming frames.
    int m_nCmdShow = SW_SHOWNORMAL;
    int m_cxView = 640;
    int m_cyView = 400;
    // Failures to inject: the named step of making a frame fails.
    bool m_bFailCreateFrame = false;
    bool m_bFailLoadFrame = false;
    bool m_bFailToolBar = false;
    bool m_bFailStatusBar = false;

    // Records.
    int m_nFramesMade = 0;
    int m_nPrintJobs = 0;       // PrintView calls
    int m_nPrintJobsDone = 0;   // of those, jobs printed to their end
    int m_nPreviews = 0;        // PrintPreview calls
    size_t m_nLastPages = 0;    // pages of the last job or preview
    int m_nIdleCalls = 0;  // OnIdle calls by the loop
    bool m_bQuit = false;
    int m_nExitCode = 0;

    // IAppPlatform
    std::unique_ptr<IFrameHost> CreateFrameHost(CFrameWnd* pFrame) override;
    int GetCmdShow() override { return m_nCmdShow; }
    int RunMessageLoop(CWinApp* pApp) override;
    void PostQuitMessage(int nExitCode) override;
    // On a test printer (CTestPrinter with its default page).
    BOOL PrintView(CView* pView) override;
    void PrintPreview(CView* pView) override;

private:
    friend class CHeadlessFrame;
    CHeadlessFrame* m_pFrame = nullptr;
    std::deque<std::function<void()>> m_tasks;
};
