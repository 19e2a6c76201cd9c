#include "app/recovery.h"

#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "document/recovery_file.h"
#include "document/recovery_journal.h"
#include "document/vellora_doc.h"
#include "framework/app.h"
#include "framework/app_host.h"
#include "framework/doc_template.h"
#include "framework/format_text.h"
#include "framework/frame_wnd.h"
#include "framework/shown_name.h"
#include "framework/translation.h"

namespace {

const char kPrompt[] = N_("Recover the unsaved text of %1 from %2?");
const char kUntitled[] = N_("untitled");
enum { ANSWER_RECOVER, ANSWER_DISCARD, ANSWER_LATER };

// One line on standard error and in the status bar's message pane.
void Notice(CFrameWnd* pFrame, const std::string& strLine) {
    std::fprintf(stderr, "vellora: %s\n", strLine.c_str());
    if (pFrame)
        pFrame->SetMessageText(strLine);
}

void Offer(CDocTemplate* pTemplate, CFrameWnd* pFrame, CVelloraDoc* pDoc, const std::string& strFolder,
           const std::string& strId) {
    const std::string strFile = strFolder + "/" + strId + RECOVERY_SUFFIX;
    CRecoveredText rec;
    std::string why;
    if (!ReadRecoveryFile(strFile, rec, why)) {
        Notice(pFrame, FormatText(AfxTr("ignored the recovery file %1: %2"), {ShownFileName(strFile), AfxTr(why)}));
        return;
    }
    std::vector<std::string> buttons = {AfxTr("&Recover"), AfxTr("&Discard"), AfxTr("&Later")};
    switch (AfxMessageBoxButtons(RecoveryPrompt(rec.strPath, rec.tWritten), MB_ICONQUESTION, buttons)) {
    case ANSWER_RECOVER:
        // The text there is now is asked about as Open asks.
        if (!pTemplate->SaveModified(pDoc))
            return;
        if (!pDoc->LoadRecoveredText(rec, strId)) {
            Notice(pFrame, FormatText(AfxTr("not enough memory to recover %1"), {ShownFileName(strFile)}));
            return;
        }
        pTemplate->InitialUpdateFrame(pFrame, pDoc);
        return;
    case ANSWER_DISCARD: {
        // Only a file no other editor has taken meanwhile.
        int fd = LockRecoveryId(strFolder, strId);
        if (fd >= 0) {
            RemoveRecoveryFiles(strFolder, strId);
            ::close(fd);
        }
        return;
    }
    default:
        return;
    }
}

}  // namespace

std::string RecoveryPrompt(const std::string& strPath, long long tWritten) {
    char szTime[64] = "";
    std::time_t t = std::time_t(tWritten);
    std::tm local{};
    if (::localtime_r(&t, &local))
        std::strftime(szTime, sizeof szTime, "%Y-%m-%d %H:%M:%S", &local);
    return FormatText(AfxTr(kPrompt), {strPath.empty() ? AfxTr(kUntitled) : ShownFileName(strPath), szTime});
}

void RecoverUnsavedTexts(CWinApp* pApp) {
    CFrameWnd* pFrame = pApp ? pApp->m_pMainWnd : nullptr;
    auto* pDoc = pFrame ? dynamic_cast<CVelloraDoc*>(pFrame->GetActiveDocument()) : nullptr;
    if (!pDoc || pApp->GetDocTemplates().empty())
        return;
    CDocTemplate* pTemplate = pApp->GetDocTemplates().front().get();
    const std::string strFolder = RecoveryFolder();
    std::string why;
    if (!PrepareRecoveryFolder(strFolder, why)) {
        Notice(pFrame, FormatText(AfxTr("unsaved text is not kept: refused the folder %1 (%2)"),
                                  {ShownFileName(strFolder), AfxTr(why)}));
        return;
    }
    RemoveStaleLocks(strFolder);
    // Listed before this session's own file can be there.
    std::vector<std::string> ids = ListRecoveryFiles(strFolder);
    pDoc->EnableRecovery(strFolder);
    // The prompts come before the message loop's first idle turn: bring the
    // status panes up to date behind them.
    if (!ids.empty())
        pFrame->OnIdleUpdateCmdUI();
    for (const std::string& strId : ids)
        if (!IsRecoveryFileInUse(strFolder, strId))
            Offer(pTemplate, pFrame, pDoc, strFolder, strId);
}
