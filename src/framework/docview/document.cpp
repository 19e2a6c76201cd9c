/*
 * Keeps the state the document template works with around a load or save: path, title, modified
 * flag and the outcome of the last open. A document has either a path or, at most, a remembered
 * folder that helps Save As propose a name. The views are plain pointers, not owned, and changes
 * reach them in one synchronous loop. The base open and save touch no file, so a derived class
 * supplies that and can hand its failures to ReportSaveLoadException.
 */
#include "framework/docview/document.h"

#include <algorithm>

#include "framework/base/exception.h"
#include "framework/docview/app_host.h"
#include "framework/docview/view.h"
#include "framework/files/shown_name.h"
#include "framework/i18n/translation.h"

CDocument::~CDocument() {
    // Detach the views that still point here; each one calls RemoveView.
    std::vector<CView*> views = m_views;
    // Loops over the copy because RemoveView erases from m_views meanwhile.
    for (CView* pView : views)
        pView->SetDocument(nullptr);
    m_views.clear();
}

// Null and repeated views are ignored, so a view is told once per change.
void CDocument::AddView(CView* pView) {
    if (pView && std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void CDocument::RemoveView(CView* pView) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // A copy, so that a view may attach or detach itself while it is told.
    std::vector<CView*> views = m_views;
    // A view detached during the loop is still told, and one attached during it is not. A view
    // must therefore not be deleted before the loop ends.
    for (CView* pView : views)
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
}

void CDocument::SetPathName(const std::string& path) {
    m_strPathName = path;
    m_strFolder.clear();
    // "/home/u/a.txt" gives the title "a.txt"; a path without a slash is the title as a whole.
    std::string::size_type slash = path.find_last_of('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
}

void CDocument::SetTitle(const std::string& title) { m_strTitle = title; }

// "/home/u/a.txt" leaves the folder "/home/u/", with its slash so that GetSaveAsName can simply
// append the title. A second call finds no path and clears the folder too.
void CDocument::ClearPathName() {
    std::string::size_type slash = m_strPathName.find_last_of('/');
    m_strFolder = slash == std::string::npos ? std::string() : m_strPathName.substr(0, slash + 1);
    m_strPathName.clear();
}

void CDocument::SetOpenOutcome(OpenOutcome outcome, const std::string& strCopyTitle) {
    m_openOutcome = outcome;
    m_strCopyTitle = outcome == OpenOutcome::AsCopy ? strCopyTitle : std::string();
}

void CDocument::SetCopyOf(const std::string& path, const std::string& title) {
    // Stored only so that ClearPathName can take the folder from it: path "/d/a.doc" with title
    // "a.txt" makes Save As propose "/d/a.txt".
    m_strPathName = path;
    ClearPathName();
    SetTitle(title);
}

std::string CDocument::GetSaveAsName() const {
    if (!m_strPathName.empty())
        return m_strPathName;
    return m_strFolder + m_strTitle;
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    m_strFolder.clear();
    // Cleared after DeleteContents, so that a flag set while emptying does not remain.
    SetModifiedFlag(FALSE);
    // GetShownTitle compares with this exact text, so the two must stay the same.
    SetTitle(N_("untitled"));
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string&) {
    // A document without a file form of its own opens as empty.
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string&) {
    // Nothing to write: a derived document supplies its file form.
    return FALSE;
}

namespace {
std::string ReplacePath(std::string text, const std::string& fullPath) {
    const std::string path = AfxMessagePath(fullPath);
    std::string::size_type at = 0;
    // The search resumes behind the inserted path, so a "%1" within the path is left alone.
    while ((at = text.find("%1", at)) != std::string::npos) {
        text.replace(at, 2, path);
        at += path.size();
    }
    return text;
}

// The message for a file exception, or an empty string for the default prompt.
std::string FileExceptionMessage(int cause, BOOL bSaving) {
    switch (cause) {
    case CFileException::fileNotFound:
    case CFileException::badPath:
        return N_("%1\nCannot find this file.\n"
                  "Please verify that the correct path and file name are given.");
    case CFileException::accessDenied:
        return bSaving ? N_("Unable to write to %1, it is read-only or opened by someone else.")
                       : N_("Unable to read from %1, it is opened by someone else.");
    case CFileException::diskFull:
        return N_("Destination disk drive is full.");
    case CFileException::generic:
    case CFileException::tooManyOpenFiles:
    case CFileException::invalidFile:
    case CFileException::directoryFull:
    case CFileException::badSeek:
    case CFileException::hardIO:
        return bSaving ? N_("An unexpected error occurred while writing %1.")
                       : N_("An unexpected error occurred while reading %1.");
    case CFileException::fileTooLarge:
        return N_("%1\nThis file is too large to open.");
    default:
        return std::string();
    }
}
}  // namespace

std::string CDocument::GetShownTitle() const {
    // Only a document without a path is translated; a file really named "untitled" keeps its name.
    return m_strPathName.empty() && m_strTitle == "untitled" ? AfxTr(m_strTitle) : m_strTitle;
}

void CDocument::ReportSaveLoadException(const std::string& path, CException* pException,
                                        BOOL bSaving, const std::string& defaultPrompt) {
    // An exception is shown once: it is marked below, so a caller further up can report it again
    // without a second message box.
    if (pException && pException->IsReported())
        return;
    std::string message;
    if (auto* pFileException = dynamic_cast<CFileException*>(pException))
        message = FileExceptionMessage(pFileException->m_cause, bSaving);
    if (message.empty())
        message = defaultPrompt;
    // Translated before the path goes in, because the lookup needs the message with its "%1" still
    // in place.
    AfxMessageBox(ReplacePath(AfxTr(message), ShownFileName(path)), MB_ICONEXCLAMATION);
    if (pException)
        pException->SetReported();
}
