// File > Reload, and the look at the file on disk each time the window is
// activated: another program may have changed, replaced or removed it.
#include <string>

#include "framework/docview/app.h"
#include "framework/docview/app_host.h"
#include "res/resource.h"
#include "view/vellora_view.h"

namespace {
std::string FormatPath(UINT nID, const std::string& path) {
    std::string text = AfxLoadString(nID);
    if (std::string::size_type at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, AfxMessagePath(path));
    return text;
}

// Reload (0) or keep the text (1).
bool AskReload(const std::string& path) {
    return AfxMessageBoxButtons(FormatPath(IDP_FILE_CHANGED_RELOAD, path), MB_ICONEXCLAMATION,
                                {AfxLoadString(IDS_RELOAD_BUTTON), AfxLoadString(IDS_KEEP_TEXT_BUTTON)}) == 0;
}
}  // namespace

void CVelloraView::OnUpdateFileReload(CCmdUI* pCmdUI) { pCmdUI->Enable(!GetDocument()->GetPathName().empty()); }

void CVelloraView::OnFileReload() {
    CVelloraDoc* pDoc = GetDocument();
    const std::string path = pDoc->GetPathName();
    if (path.empty())
        return;
    if (pDoc->IsModified() && !AskReload(path))
        return;
    ReloadKeepingLine();
}

void CVelloraView::ReloadKeepingLine() {
    CVelloraDoc* pDoc = GetDocument();
    const DWORD dwLine = pDoc->m_dwCaretLine;
    if (!pDoc->ReloadFile())
        return;
    // The caret goes back to its line number, or the last line.
    GoToLine(dwLine);
}

void CVelloraView::CheckFileOnDisk() {
    CVelloraDoc* pDoc = GetDocument();
    // The box shown below takes the activation and gives it back.
    if (m_bCheckingDisk || !pDoc)
        return;
    const std::string path = pDoc->m_strStampPath;
    if (!pDoc->m_diskStamp.bKnown || path.empty() || path != pDoc->GetPathName())
        return;
    const CFileStamp now = CFileStamp::Of(path);
    if (now == pDoc->m_diskStamp || (m_askedStamp && *m_askedStamp == now))
        return;
    m_askedStamp = now;
    m_bCheckingDisk = true;
    if (!now.bKnown) {
        AfxMessageBox(FormatPath(IDP_FILE_GONE, path), MB_OK | MB_ICONEXCLAMATION);
        pDoc->SetModifiedFlag(TRUE);
    } else if (!pDoc->IsModified() || AskReload(path)) {
        ReloadKeepingLine();
    }
    m_bCheckingDisk = false;
}
