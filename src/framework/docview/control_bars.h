// The frame's control bars: the toolbar (buttons with images, gaps between
// groups) and the status bar (the message pane and the indicator panes). A
// bar lives in its frame's host under its id; while idle the frame runs the
// update handlers of the bar's commands and the bar passes what changed on.
#pragma once
#include <string>
#include <vector>

#include "framework/base/afx_ids.h"
#include "framework/base/types.h"
#include "framework/docview/frame_host.h"
#include "framework/window/wnd.h"

class CFrameWnd;

class CControlBar : public CWnd {
public:
    CControlBar() = default;
    ~CControlBar() override;

    UINT GetDlgCtrlID() const { return m_nID; }
    CFrameWnd* GetParentFrame() const { return m_pFrame; }
    BOOL IsCreated() const { return m_pFrame != nullptr; }
    BOOL IsVisible() const { return m_bVisible; }
    // Shows or hides the bar in the frame.
    void SetVisible(BOOL bShow);

    // Runs the update handlers of the bar's items through pTarget.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget) = 0;
    // The frame's window is going: the bar is no longer created.
    void Detach();

protected:
    // Registers the bar with the frame; FALSE when the frame has no window.
    BOOL Attach(CFrameWnd* pParentWnd, UINT nID, DWORD dwStyle);
    IFrameHost* Host() const;

    CFrameWnd* m_pFrame = nullptr;
    UINT m_nID = 0;
    DWORD m_dwStyle = 0;
    BOOL m_bVisible = FALSE;
};

class CToolBar : public CControlBar {
public:
    // A visible bar along the top edge with a border below it.
    BOOL Create(CFrameWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = afx::AFX_IDW_TOOLBAR);
    // The button images: the picture resource nIDBitmap.
    BOOL LoadBitmap(UINT nIDBitmap);
    // Left to right; ID_SEPARATOR (0) is a gap. The buttons take the images
    // in order.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return int(m_buttons.size()); }
    UINT GetItemID(int nIndex) const;
    // Enabled and check state of the button as last updated.
    BOOL IsButtonEnabled(int nIndex) const;
    int GetButtonCheck(int nIndex) const;

    void OnUpdateCmdUI(CFrameWnd* pTarget) override;

private:
    struct Button {
        UINT nID;
        BOOL bEnabled = TRUE;
        int nCheck = 0;
        bool bSent = false;  // the state above has reached the host
    };
    std::vector<Button> m_buttons;
};

class CStatusBar : public CControlBar {
public:
    // A visible bar along the bottom edge with a border above it.
    BOOL Create(CFrameWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = afx::AFX_IDW_STATUS_BAR);
    // The panes, left to right: ID_SEPARATOR (0) is the message pane, which
    // takes the remaining width and starts with "Ready"; every other pane is
    // as wide as the string of its id and shows it while the indicator is on.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return int(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    // The pane showing nID, or -1.
    int CommandToIndex(UINT nID) const;
    // The pane's own text (kept while the pane is off).
    std::string GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, const std::string& strText);
    // An indicator that is off shows nothing.
    BOOL IsPaneEnabled(int nIndex) const;
    void EnablePane(int nIndex, BOOL bEnable);
    // What the pane shows: its text, or nothing while it is off.
    std::string GetPaneDisplayText(int nIndex) const;

    void OnUpdateCmdUI(CFrameWnd* pTarget) override;

private:
    struct Pane {
        UINT nID = 0;
        std::string strText;
        BOOL bEnabled = TRUE;
        std::string strShown;  // what the host shows
        bool bSent = false;    // strShown has reached the host
    };
    void SendPane(int nIndex);
    std::vector<Pane> m_panes;
};
