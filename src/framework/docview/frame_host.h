// What a backend provides for the program's main window and its run: the
// frame host shows one CFrameWnd (caption, menu, accelerators, toolbar,
// status bar, the view's window in the client area), and the platform makes
// frame hosts and runs the message loop.
//
// The framework pushes state into the host; the backend calls back into the
// frame for everything the user does:
//   menu item, toolbar button or accelerator  -> CFrameWnd::RunCommand(id)
//   a menu popup about to open                 -> CFrameWnd::OnInitMenuPopup(ids)
//   a menu item or button highlighted, or none -> CFrameWnd::OnMenuSelect(id or 0)
//   the window's close button                  -> CFrameWnd::OnClose()
//   the message queue ran empty                -> CWinApp::OnIdle(count), until FALSE
// Accelerators are translated before the view sees the key.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/base/types.h"

class CFrameWnd;
class CView;
class CWinApp;

// Show commands: how the frame is first shown.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;

// Control-bar styles: the edge the bar lies along and its border lines.
constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x2000;
constexpr DWORD CBRS_BORDER_TOP = 0x0100;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0200;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// One pane of a status bar. A stretching pane (the message pane) takes the
// width the others leave; any other pane is as wide as strWidthText in the
// status-bar font.
struct STATUSPANE {
    UINT nID;
    std::string strWidthText;
    BOOL bStretch;
};

// The lock keys whose state the status bar shows.
enum LOCK_KEY {
    LOCK_CAPS,
    LOCK_NUM,
    LOCK_SCROLL,
};

class IFrameHost {
public:
    // Destroying the host closes the window (the view's window with it,
    // detached from the view first).
    virtual ~IFrameHost() = default;

    // The window itself: the menu, the accelerators and the icon are the
    // resources under nIDResource. FALSE when they cannot be made.
    virtual BOOL LoadFrame(UINT nIDResource) = 0;
    virtual void SetWindowText(const std::string& strCaption) = 0;
    // Runs pView->PreCreateWindow, makes the view's window in the client
    // area with the styles it chose and attaches it (CWnd::AttachHost); the
    // view then gets OnSize with its size. FALSE when the view refused.
    virtual BOOL CreateViewWindow(CView* pView) = 0;
    // SW_*. The first show gives the view the keyboard focus.
    virtual void ShowWindow(int nCmdShow) = 0;

    // Control bars, named by their ids (AFX_IDW_TOOLBAR, AFX_IDW_STATUS_BAR).
    // A bar is shown when created; dwStyle holds its CBRS_* edge and border.
    virtual BOOL CreateToolBar(UINT nIDBar, DWORD dwStyle) = 0;
    // The button images: the picture resource nIDBitmap, one image per
    // button in order.
    virtual BOOL LoadToolBarBitmap(UINT nIDBar, UINT nIDBitmap) = 0;
    // Left to right; ID_SEPARATOR (0) is a gap, every other entry a button
    // showing the next image.
    virtual BOOL SetToolBarButtons(UINT nIDBar, std::span<const UINT> buttons) = 0;
    // nIndex counts positions, gaps included.
    virtual void SetButtonState(UINT nIDBar, int nIndex, BOOL bEnabled, int nCheck) = 0;
    virtual BOOL CreateStatusBar(UINT nIDBar, DWORD dwStyle) = 0;
    virtual BOOL SetStatusPanes(UINT nIDBar, std::span<const STATUSPANE> panes) = 0;
    // The text the pane shows (empty for an indicator that is off).
    virtual void SetPaneText(UINT nIDBar, int nIndex, const std::string& strText) = 0;
    virtual void ShowControlBar(UINT nIDBar, BOOL bShow) = 0;

    // Menu items by command id, set by the update handlers before a popup
    // opens (nCheck: 0 none, 1 a check mark).
    virtual void SetMenuItemState(UINT nID, BOOL bEnabled, int nCheck) = 0;
    // The recent-file list in the File menu: item i gets the command
    // nIDFirst + i and the text texts[i]; an empty list shows the item
    // nIDFirst with its own text from the menu resource, greyed.
    virtual void SetRecentFileMenu(UINT nIDFirst, const std::vector<std::string>& texts) = 0;

    // A popup menu at the mouse of the items of the main menu with these
    // command ids (0: a separator), in their current states; the command
    // chosen, or 0.
    virtual UINT TrackPopupMenu(std::span<const UINT> /*ids*/) { return 0; }

    // TRUE while the lock key is toggled on.
    virtual BOOL IsLockKeyOn(LOCK_KEY key) = 0;
};

class IAppPlatform {
public:
    virtual ~IAppPlatform() = default;
    // A new main window showing pFrame (nullptr: none can be made).
    virtual std::unique_ptr<IFrameHost> CreateFrameHost(CFrameWnd* pFrame) = 0;
    // How the program was asked to show its window (SW_*).
    virtual int GetCmdShow() = 0;
    // Delivers the user's input to the frame and calls pApp->OnIdle(count)
    // (count 0, 1, ... until it returns FALSE) whenever the queue runs
    // empty; returns the code given to PostQuitMessage.
    virtual int RunMessageLoop(CWinApp* pApp) = 0;
    // Ends the message loop once the current message is handled.
    virtual void PostQuitMessage(int nExitCode) = 0;

    // File > Print of the view: the print loop (AfxPrintDocument, whose
    // OnPreparePrinting shows the print dialog) on the platform's printer.
    // TRUE when the job printed to its end.
    virtual BOOL PrintView(CView* pView) = 0;
    // File > Print Preview of the view: the pages drawn by the same loop
    // (CPrintInfo::m_bPreview set, m_nNumPreviewPages from the application's
    // setting, which the preview may change), shown until the user closes it.
    virtual void PrintPreview(CView* pView) = 0;
};
