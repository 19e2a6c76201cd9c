// The program's main window on the Qt backend: a QMainWindow that shows one
// CFrameWnd. Its menu and accelerators come from the resources, its toolbar
// and status bar are made as the frame asks, the view's window fills the
// client area, and everything the user does goes back to the frame:
// commands, menus about to open, highlighted items, the close button.
//
// The accelerators are window-wide shortcuts, so the keys they take never
// reach the view; menu items only show their key names.
#pragma once
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "framework/docview/frame_host.h"

class CFrameWnd;
class CQtViewWindow;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
struct MENUENTRY;

class CQtMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CQtMainWindow(CFrameWnd* pFrame);
    ~CQtMainWindow() override;

    CFrameWnd* GetFrame() const { return m_pFrame; }
    CQtViewWindow* GetViewWindow() const;
    // The frame has let the window go: it forgets the frame and the view and
    // deletes itself once control is back in the event loop.
    void Release();

    // The frame host's operations (see framework/docview/frame_host.h).
    // qt_main_window.cpp
    void SetCaption(const std::string& strCaption);
    BOOL CreateViewWindow(CView* pView);
    void Show(int nCmdShow);
    BOOL LockKeyOn(LOCK_KEY key);
    // qt_main_menu.cpp
    BOOL Load(UINT nIDResource);
    void SetMenuItemState(UINT nID, BOOL bEnabled, int nCheck);
    void SetRecentFileMenu(UINT nIDFirst, const std::vector<std::string>& texts);
    // qt_control_bars.cpp
    BOOL CreateToolBar(UINT nIDBar, DWORD dwStyle);
    BOOL LoadToolBarBitmap(UINT nIDBar, UINT nIDBitmap);
    BOOL SetToolBarButtons(UINT nIDBar, std::span<const UINT> buttons);
    void SetButtonState(UINT nIDBar, int nIndex, BOOL bEnabled, int nCheck);
    BOOL CreateStatusBar(UINT nIDBar, DWORD dwStyle);
    BOOL SetStatusPanes(UINT nIDBar, std::span<const STATUSPANE> panes);
    void SetPaneText(UINT nIDBar, int nIndex, const std::string& strText);
    void ShowControlBar(UINT nIDBar, BOOL bShow);

    // For tests: the menu item of a command, a toolbar button, a pane.
    QAction* FindMenuAction(UINT nID) const;
    QAction* FindToolBarAction(UINT nIDBar, int nIndex) const;
    QLabel* FindPane(UINT nIDBar, int nIndex) const;
    QToolBar* FindToolBar(UINT nIDBar) const;
    QStatusBar* FindStatusBar(UINT nIDBar) const;

    // The accelerators as shortcuts of another window too (a modeless
    // dialog): F3 goes on finding from there. Keys its focused control uses
    // itself (Ctrl+C in an edit) stay with the control.
    void AddShortcutsTo(QWidget* pWindow);

    // A popup menu at the mouse of the menu items with these ids (0: a
    // separator), as they stand; the id chosen or 0.
    UINT TrackPopupMenu(std::span<const UINT> ids);

    // Sends the command to the frame, as a menu item, a button or an
    // accelerator does.
    void RunCommand(UINT nID);

protected:
    void closeEvent(QCloseEvent* e) override;
    // The window activated: the frame hears of it once the event is done, so
    // that a message box it shows does not run inside the activation.
    void changeEvent(QEvent* e) override;
    // Local files dragged from a file manager: the frame opens the first.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* pWatched, QEvent* e) override;
    // The first paint sends the window's icon (see Load).
    bool event(QEvent* e) override;

private:
    // The icon held back by Load goes to the window and the program.
    void PutIcon();

    // The first size: 800 x 600 logical pixels where the screen's free area
    // has room for them, else what it has room for.
    void FitToScreen();

    struct ToolBar {
        QToolBar* pBar = nullptr;
        std::vector<QIcon> images;
        std::vector<QAction*> positions;  // gaps included
    };
    struct StatusBar {
        QStatusBar* pBar = nullptr;
        std::vector<QLabel*> panes;
    };

    void AddMenuItems(QMenu* pMenu, std::span<const MENUENTRY> items);
    void MenuAboutToShow(QMenu* pMenu);
    void MenuSelect(UINT nID);

    CFrameWnd* m_pFrame;
    QPointer<CQtViewWindow> m_pViewWindow;
    bool m_bShown = false;
    QIcon m_pendingIcon;  // the icon until the first paint
    std::multimap<UINT, QAction*> m_menuActions;
    QAction* m_pRecentPlaceholder = nullptr;  // "Recent File", while the list is empty
    std::vector<QAction*> m_recentActions;
    std::map<UINT, ToolBar> m_toolBars;
    std::map<UINT, StatusBar> m_statusBars;
};
