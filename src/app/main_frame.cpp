/*
 * Builds the frame's two bars and fills two of the status panes. The constructor ties each pane's
 * id to its update handler, and OnCreate makes the bars from the resource tables. The handlers
 * read the active document afresh on each call, so they keep no state of their own.
 */
#include "app/main_frame.h"

#include <cstdio>
#include <vector>

#include "document/vellora_doc.h"
#include "framework/docview/app.h"
#include "framework/text/dbcs.h"
#include "res/resource.h"
#include "res/status_bar.h"
#include "res/toolbar.h"
#include "view/vellora_view.h"

namespace {
// The line pane shows eight digits.
constexpr DWORD LINE_INDICATOR_MAX = 99999999;
}  // namespace

CMainFrame::CMainFrame() {
    OnUpdateCommand(ID_INDICATOR_LINE, [this](CCmdUI* p) { OnUpdateLineIndicator(p); });
    OnUpdateCommand(ID_INDICATOR_ENCODING, [this](CCmdUI* p) { OnUpdateEncodingIndicator(p); });
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    std::vector<UINT> buttons;
    for (const TOOLBARBUTTON& b : GetToolbarButtons())
        buttons.push_back(b.nID);
    // The order matters: a bar is created before it is filled, and the first step that fails skips
    // the rest and makes OnCreate return -1.
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) ||
        !m_wndToolBar.SetButtons(buttons.data(), int(buttons.size())))
        return -1;

    std::span<const UINT> indicators = GetStatusIndicators();
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators.data(), int(indicators.size())))
        return -1;
    return 0;
}

void CMainFrame::OnActivate(BOOL bActive) {
    if (!bActive)
        return;
    // With no active view, or one of another class, the cast gives null and nothing is checked.
    if (auto* pView = dynamic_cast<CVelloraView*>(GetActiveView()))
        pView->CheckFileOnDisk();
}

void CMainFrame::OnUpdateLineIndicator(CCmdUI* pCmdUI) {
    CFrameWnd* pMain = AfxGetMainWnd();
    auto* pDoc = pMain ? dynamic_cast<CVelloraDoc*>(pMain->GetActiveDocument()) : nullptr;
    // Enabled before the document test, so without a document the pane is still enabled and its
    // text is not set here.
    pCmdUI->Enable();
    if (!pDoc)
        return;
    // Counted wide so that the last line number cannot wrap round to 0.
    std::uint64_t n = std::uint64_t(pDoc->m_dwCaretLine) + 1;
    if (n > LINE_INDICATOR_MAX)
        n = LINE_INDICATOR_MAX;
    char szLine[16];
    std::snprintf(szLine, sizeof szLine, "%08ld", long(n));
    pCmdUI->SetText(szLine);
}

void CMainFrame::OnUpdateEncodingIndicator(CCmdUI* pCmdUI) {
    auto* pDoc = dynamic_cast<CVelloraDoc*>(GetActiveDocument());
    pCmdUI->Enable();
    if (!pDoc)
        return;
    // An encoding outside 0 to ENC_COUNT - 1 is shown as Latin-1, because the value is added to a
    // string id next.
    int nEncoding = pDoc->m_nEncoding >= 0 && pDoc->m_nEncoding < ENC_COUNT ? pDoc->m_nEncoding : ENC_LATIN1;
    std::string text = AfxLoadString(IDS_ENCODING_NAME + UINT(nEncoding));
    // A document that keeps a Linux file's LF line ends says so.
    if (pDoc->m_lineEnds == LineEnds::Lf)
        text += " LF";
    pCmdUI->SetText(text.c_str());
}
