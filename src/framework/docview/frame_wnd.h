// The main frame window: caption, menu, control bars and the view in its
// client area, shown by the backend's frame host. Commands are routed to the
// active view first, then its document (and the document template, which
// carries Save and Save As for it), then the frame, then the application.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/base/types.h"
#include "framework/docview/frame_host.h"
#include "framework/window/wnd.h"

class CControlBar;
class CDocTemplate;
class CDocument;
class CView;
struct CCreateContext;

using LPCREATESTRUCT = CREATESTRUCT*;

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the window through the application's platform (menu,
    // accelerators and icon under nIDResource, the caption from the
    // template's window title), then calls OnCreate. FALSE, with the window
    // destroyed again, when any of that fails.
    BOOL LoadFrame(UINT nIDResource, CCreateContext* pContext);
    // Closes the window: the control bars, the view and the host go. The
    // object itself stays until its owner deletes it.
    void DestroyWindow();
    BOOL IsWindowCreated() const { return m_pFrameHost != nullptr; }

    IFrameHost* GetFrameHost() const { return m_pFrameHost.get(); }
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pView) { m_pViewActive = pView; }
    // The active view's document.
    CDocument* GetActiveDocument() const;
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // The caption: the window title, then " - " and the active document's
    // title when there is one. Set on the host only when it changed.
    virtual void OnUpdateFrameTitle();
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle) { m_strTitle = strTitle; }
    const std::string& GetCaption() const { return m_strCaption; }

    void ActivateFrame(int nCmdShow);

    // Backend side. A command from a menu item, toolbar button or
    // accelerator: its update handler runs first and a disabled command is
    // dropped; otherwise it is routed. TRUE when some target handled it.
    BOOL RunCommand(UINT nID);
    // Runs the update handler of each item of a menu popup about to open and
    // sets the items' states on the host.
    void OnInitMenuPopup(std::span<const UINT> ids);
    // A menu item or toolbar button highlighted: its prompt in the message
    // pane; 0 when none is: "Ready".
    void OnMenuSelect(UINT nID);
    // The close button or File Exit: asks to save a modified document, then
    // closes the documents and this frame; the program ends with its main
    // frame. Nothing happens when the user cancels.
    virtual void OnClose();
    // Files dropped on the window: the first is opened as File Open opens
    // it, after the prompt to save a modified document (one document at a
    // time, so the others are left).
    virtual void OnDropFiles(const std::vector<std::string>& files);
    // A popup menu of these commands (0: a separator), their update
    // handlers run first; the command chosen runs as a menu item's does.
    void TrackPopupMenu(std::span<const UINT> ids);
    // The window became the active one (bActive) or stopped being it.
    virtual void OnActivate(BOOL bActive);

    // The update handler of the command pCmdUI->m_nID, routed as commands
    // are. TRUE when one ran; a command without one stays enabled.
    BOOL UpdateCmdUI(CCmdUI* pCmdUI);
    // Idle: brings toolbar buttons, status panes and the caption up to date.
    void OnIdleUpdateCmdUI();

    // Routing: view, document, document template, frame, application.
    BOOL OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    // The message pane's text.
    void SetMessageText(const std::string& strText);
    std::string GetMessageText() const;

    // Control bars, found by their ids.
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    CControlBar* GetControlBar(UINT nID) const;
    void ShowControlBar(CControlBar* pBar, BOOL bShow);

protected:
    // WM_CREATE: the default makes the client area (the view); 0 to go on,
    // -1 to make the creation fail.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CView* CreateView(CCreateContext* pContext);

    // View > Toolbar and View > Status Bar: show or hide the bar; the item
    // is checked while the bar is shown.
    void OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    // CAP, NUM and SCRL: the pane is on while its lock key is.
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    // Next and previous pane: the window has no split panes to switch to.
    void OnUpdateNextPane(CCmdUI* pCmdUI);

private:
    std::unique_ptr<IFrameHost> m_pFrameHost;
    std::unique_ptr<CView> m_pView;
    CView* m_pViewActive = nullptr;
    CDocTemplate* m_pDocTemplate = nullptr;
    CCreateContext* m_pCreateContext = nullptr;  // during LoadFrame only
    std::vector<CControlBar*> m_controlBars;
    std::string m_strTitle;
    std::string m_strCaption;
};
