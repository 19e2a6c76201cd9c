// The main frame: toolbar along the top, status bar along the bottom with
// the caret-line indicator, and the view in between.
#pragma once
#include "framework/docview/control_bars.h"
#include "framework/docview/frame_wnd.h"

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();

    // The status bar's line pane: the caret's line number plus one in eight
    // digits, at most 99999999.
    void OnUpdateLineIndicator(CCmdUI* pCmdUI);
    // The encoding pane: the document encoding's name ("Latin-1", "Big5",
    // "GB", "Shift JIS", "KSC", "Proprietary").
    void OnUpdateEncodingIndicator(CCmdUI* pCmdUI);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

    // Activated: the view looks whether its file changed on disk.
    void OnActivate(BOOL bActive) override;

protected:
    // The frame's client area, then the toolbar and the status bar; -1 when
    // any of them cannot be made.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
};
