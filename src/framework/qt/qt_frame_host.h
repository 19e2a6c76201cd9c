// The frame host handed to the framework: it drives one main window, and
// when the frame lets it go the window is released (it deletes itself once
// the event loop has it back, so a command may close the frame from inside
// one of the window's own handlers).
#pragma once
#include <QPointer>

#include "framework/docview/frame_host.h"
#include "framework/qt/qt_main_window.h"

class CQtFrameHost : public IFrameHost {
public:
    explicit CQtFrameHost(CFrameWnd* pFrame);
    ~CQtFrameHost() override;

    CQtMainWindow* GetWindow() const { return m_pWindow; }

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
    QPointer<CQtMainWindow> m_pWindow;
};
