#include "app/recovery.h"

#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "document/recovery_file.h"
#include "document/recovery_journal.h"
#include "document/vellora_doc.h"
#include "framework/base/format_text.h"
#include "framework/docview/app.h"
#include "framework/docview/app_host.h"
#include "framework/docview/doc_template.h"
#include "framework/docview/frame_wnd.h"
#include "framework/files/shown_name.h"
#include "framework/i18n/translation.h"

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

// A file of ours that is not a whole recovery file is renamed once, so
// that no later start reads it again; anything else (a link, a pipe,
// another user's file) is left where it is.
void Refuse(CFrameWnd* pFrame, const std::string& strFolder, const std::string& strId, const std::string& why) {
    const std::string strFile = strFolder + "/" + strId + RECOVERY_SUFFIX;
    std::string line = FormatText(AfxTr("ignored the recovery file %1: %2"), {ShownFileName(strFile), AfxTr(why)});
    const bool bOurs = why != "not a regular file" && why != "owned by another user" &&
                       why != "changed while it was read";
    if (bOurs && MoveRecoveryFileAside(strFolder, strId))
        line += FormatText(AfxTr("; kept as %1"), {ShownFileName(strFolder + "/" + strId + RECOVERY_DAMAGED_SUFFIX)});
    Notice(pFrame, line);
}

// Reads the whole text of the file the user chose and opens it.
void Recover(CDocTemplate* pTemplate, CFrameWnd* pFrame, CVelloraDoc* pDoc, const std::string& strFolder,
             const std::string& strId) {
    // The text there is now is asked about as Open asks.
    if (!pTemplate->SaveModified(pDoc))
        return;
    const std::string strFile = strFolder + "/" + strId + RECOVERY_SUFFIX;
    CRecoveredText rec;
    std::string why;
    if (!ReadRecoveryFile(strFile, rec, why)) {
        Refuse(pFrame, strFolder, strId, why);
        return;
    }
    if (!pDoc->LoadRecoveredText(rec, strId)) {
        Notice(pFrame, FormatText(AfxTr("not enough memory to recover %1"), {ShownFileName(strFile)}));
        return;
    }
    pTemplate->InitialUpdateFrame(pFrame, pDoc);
}

void Discard(const std::string& strFolder, const std::string& strId) {
    // Only a file no other editor has taken meanwhile.
    int fd = LockRecoveryId(strFolder, strId);
    if (fd >= 0) {
        RemoveRecoveryFiles(strFolder, strId);
        ::close(fd);
    }
}

struct Found {
    std::string strId;
    CRecoveryHeader info;
};

void OfferOne(CDocTemplate* pTemplate, CFrameWnd* pFrame, CVelloraDoc* pDoc, const std::string& strFolder,
              const Found& f) {
    std::vector<std::string> buttons = {AfxTr("&Recover"), AfxTr("&Discard"), AfxTr("&Later")};
    switch (AfxMessageBoxButtons(RecoveryPrompt(f.info.strPath, f.info.tWritten), MB_ICONQUESTION, buttons)) {
    case ANSWER_RECOVER: Recover(pTemplate, pFrame, pDoc, strFolder, f.strId); return;
    case ANSWER_DISCARD: Discard(strFolder, f.strId); return;
    default: return;
    }
}

// Many files: one box that lists them, rather than a box for each.
void OfferMany(CDocTemplate* pTemplate, CFrameWnd* pFrame, CVelloraDoc* pDoc, const std::string& strFolder,
               const std::vector<Found>& found) {
    std::vector<std::pair<std::string, long long>> shown;
    for (const Found& f : found)
        shown.emplace_back(f.info.strPath, f.info.tWritten);
    std::vector<std::string> buttons = {AfxTr("&Recover Newest"), AfxTr("&Discard All"), AfxTr("&Later")};
    switch (AfxMessageBoxButtons(RecoveryListPrompt(shown), MB_ICONQUESTION, buttons)) {
    case ANSWER_RECOVER: Recover(pTemplate, pFrame, pDoc, strFolder, found.back().strId); return;
    case ANSWER_DISCARD:
        for (const Found& f : found)
            Discard(strFolder, f.strId);
        return;
    default: return;
    }
}

std::string TimeText(long long tWritten) {
    char szTime[64] = "";
    std::time_t t = std::time_t(tWritten);
    std::tm local{};
    if (::localtime_r(&t, &local))
        std::strftime(szTime, sizeof szTime, "%Y-%m-%d %H:%M:%S", &local);
    return szTime;
}

std::string ShownDocument(const std::string& strPath) {
    return strPath.empty() ? AfxTr(kUntitled) : ShownFileName(strPath);
}

}  // namespace

std::string RecoveryPrompt(const std::string& strPath, long long tWritten) {
    return FormatText(AfxTr(kPrompt), {ShownDocument(strPath), TimeText(tWritten)});
}

std::string RecoveryListPrompt(const std::vector<std::pair<std::string, long long>>& texts) {
    std::string text = FormatText(AfxTr("Earlier sessions left %1 unsaved texts:"), {std::to_string(texts.size())}) + "\n";
    // The newest first; a long list is cut, its length said.
    std::size_t nShown = 0;
    for (auto it = texts.rbegin(); it != texts.rend() && nShown < RECOVERY_LIST_LINES; ++it, ++nShown)
        text += "\n" + FormatText(AfxTr("%1 from %2"), {ShownDocument(it->first), TimeText(it->second)});
    if (texts.size() > nShown)
        text += "\n" + FormatText(AfxTr("(and %1 more)"), {std::to_string(texts.size() - nShown)});
    text += "\n\n";
    text += AfxTr("Recover the newest? The others stay for the next start.");
    return text;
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
    // Only the headers are read here: a text is read when it is chosen.
    std::vector<Found> found;
    for (const std::string& strId : ids) {
        if (IsRecoveryFileInUse(strFolder, strId))
            continue;
        Found f{strId, {}};
        if (ReadRecoveryHeader(strFolder + "/" + strId + RECOVERY_SUFFIX, f.info, why))
            found.push_back(std::move(f));
        else
            Refuse(pFrame, strFolder, strId, why);
    }
    if (found.size() > RECOVERY_ONE_BY_ONE) {
        OfferMany(pTemplate, pFrame, pDoc, strFolder, found);
        return;
    }
    for (const Found& f : found)
        OfferOne(pTemplate, pFrame, pDoc, strFolder, f);
}
