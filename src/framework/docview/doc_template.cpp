/*
 * Drives the open, save and close of a document, while the document itself does the reading and
 * writing. Opening into an existing document first asks SaveModified, which may lead through
 * DoFileSave to DoSave and its prompt; a FALSE from any of them travels back up and stops the open
 * before the old text is touched. When a file is opened or saved, the template updates path, title
 * and recent-file list only after the document reports success. The single-document template owns
 * both document and frame and reuses them while the frame's window exists.
 */
#include "framework/docview/doc_template.h"

#include <filesystem>

#include "framework/base/afx_ids.h"
#include "framework/docview/app.h"
#include "framework/docview/app_host.h"
#include "framework/docview/common_dialogs.h"
#include "framework/docview/document.h"
#include "framework/docview/frame_wnd.h"
#include "framework/docview/view.h"

namespace {

std::string FormatString1(std::string text, const std::string& arg) {
    std::string::size_type at = 0;
    while ((at = text.find("%1", at)) != std::string::npos) {
        text.replace(at, 2, arg);
        // Continues after the inserted text. Otherwise an argument that itself contains "%1", such
        // as a file named "a%1.txt", would be replaced again without end.
        at += arg.size();
    }
    return text;
}

// The document's files are named by their full paths.
std::string FullPath(const std::string& strPath) {
    // The error-code overload keeps a failure from throwing; the path is then returned as it was
    // given. Normalizing works on the text alone: "/home/u/docs/../a.txt" becomes "/home/u/a.txt",
    // and symbolic links are not resolved.
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(strPath, ec);
    return ec ? strPath : p.lexically_normal().string();
}

}  // namespace

// ---- CDocTemplate ----

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_strDocStrings(AfxLoadString(nIDResource)),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {
    OnCommand(afx::ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommand(afx::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

CDocTemplate::~CDocTemplate() = default;

BOOL CDocTemplate::GetDocString(std::string& rString, DocStringIndex index) const {
    rString.clear();
    std::string::size_type start = 0;
    // Skips one LF per field before the wanted one. With "App\nText\n\n", index 1 starts at 4 and
    // ends at 8, giving "Text"; index 2 starts and ends at 9, so the field is empty and the result
    // FALSE. The last field needs no LF after it.
    for (int i = 0; i < int(index); i++) {
        start = m_strDocStrings.find('\n', start);
        if (start == std::string::npos)
            return FALSE;
        start++;
    }
    std::string::size_type end = m_strDocStrings.find('\n', start);
    rString = m_strDocStrings.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !rString.empty();
}

// The caller owns the result. An object of a class that is not a CDocument is deleted here and
// reported as nullptr, just like a missing class.
CDocument* CDocTemplate::CreateNewDocument() {
    CObject* pObject = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* pDoc = dynamic_cast<CDocument*>(pObject);
    if (!pDoc)
        delete pObject;
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc) {
    CObject* pObject = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* pFrame = dynamic_cast<CFrameWnd*>(pObject);
    if (!pFrame) {
        delete pObject;
        return nullptr;
    }
    // Lives only for the LoadFrame call, so nothing may keep a pointer to it. On failure the frame
    // is deleted but pDoc is left to the caller.
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!pFrame->LoadFrame(m_nIDResource, &context)) {
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::SetDefaultTitle(CDocument* pDoc) {
    std::string strTitle;
    GetDocString(strTitle, docName);
    pDoc->SetTitle(strTitle.empty() ? "untitled" : strTitle);
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument*, BOOL bMakeVisible) {
    CView* pView = pFrame->GetActiveView();
    // The view gets its initial update before the frame is activated, so a window shown for the
    // first time does not appear with a view that has not been set up.
    if (pView)
        pView->OnInitialUpdate();
    pFrame->OnUpdateFrameTitle();
    if (bMakeVisible) {
        CWinApp* pApp = AfxGetApp();
        pFrame->ActivateFrame(pApp ? pApp->m_nCmdShow : SW_SHOWNORMAL);
    }
}

// TRUE means the caller may go on and discard the text, which also holds for a null or unmodified
// document. Any answer other than Yes or No counts as Cancel.
BOOL CDocTemplate::SaveModified(CDocument* pDoc) {
    if (!pDoc || !pDoc->IsModified())
        return TRUE;
    std::string strName = pDoc->GetPathName();
    if (strName.empty())
        strName = pDoc->GetShownTitle();
    std::string strPrompt = FormatString1(AfxLoadString(afx::AFX_IDP_ASK_TO_SAVE), strName);
    switch (AfxMessageBox(strPrompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return DoFileSave(pDoc);
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocTemplate::DoFileSave(CDocument* pDoc) {
    if (!pDoc)
        return FALSE;
    return DoSave(pDoc, pDoc->GetPathName(), TRUE);
}

BOOL CDocTemplate::DoSave(CDocument* pDoc, const std::string& strPath, BOOL bReplace, BOOL bOfferForms) {
    if (!pDoc)
        return FALSE;
    std::string strNewName = strPath;
    if (strNewName.empty()) {
        // No extension is added: the template has none.
        strNewName = pDoc->GetSaveAsName();
        CFilePromptChoice forms;
        if (bOfferForms)
            forms = pDoc->GetSaveAsChoice();
        // Null when the document offers no forms, so the prompt shows no list and the copy branch
        // below cannot be taken.
        CFilePromptChoice* pForms = forms.items.empty() ? nullptr : &forms;
        CWinApp* pApp = AfxGetApp();
        DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
        BOOL bChosen = pApp ? pApp->DoPromptFileName(strNewName, afx::AFX_IDS_SAVEFILE, dwFlags, FALSE, this, pForms)
                            : ::DoPromptFileName(strNewName, AfxLoadString(afx::AFX_IDS_SAVEFILE), dwFlags, FALSE, pForms);
        if (!bChosen)
            return FALSE;
        // Only a name from the prompt is made absolute; a path passed in is used as it stands.
        strNewName = FullPath(strNewName);
        // Another form is a copy: the document stays as it is.
        if (pForms && forms.nChosen > 0)
            return pDoc->OnSaveCopy(strNewName, forms.nChosen);
    }
    // A failed save has been reported by the document and leaves it modified.
    if (!pDoc->OnSaveDocument(strNewName))
        return FALSE;
    // The modified flag is not cleared here, which leaves that to OnSaveDocument. Without bReplace
    // the document keeps its old path and title, and the recent-file list is not touched.
    if (bReplace) {
        pDoc->SetPathName(strNewName);
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(strNewName);
    }
    return TRUE;
}

void CDocTemplate::OnFileSave() { DoFileSave(GetDocument()); }

// The empty path forces the prompt even for a document that has a path, which GetSaveAsName then
// proposes.
void CDocTemplate::OnFileSaveAs() {
    if (CDocument* pDoc = GetDocument())
        DoSave(pDoc, std::string(), TRUE, TRUE);
}

// Relies on the outcome having been reset to AsFile before OnOpenDocument ran: an AsCopy left from
// an earlier open would cost this document its path.
void CDocTemplate::TakeOpenedFile(CDocument* pDoc, const std::string& strPath) {
    if (pDoc->GetOpenOutcome() == CDocument::OpenOutcome::AsCopy)
        pDoc->SetCopyOf(strPath, pDoc->GetCopyTitle());
    else
        pDoc->SetPathName(strPath);
    if (CWinApp* pApp = AfxGetApp())
        pApp->AddToRecentFileList(strPath);
}

// ---- CSingleDocTemplate ----

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// Must happen in this class, since the document and frame are its members and are gone by the time
// the base destructor runs.
CSingleDocTemplate::~CSingleDocTemplate() { CloseAllDocuments(); }

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL* pbCancelled) {
    if (pbCancelled)
        *pbCancelled = FALSE;
    std::string strPath = lpszPathName ? lpszPathName : "";
    CDocument* pDoc = m_pOnlyDoc.get();
    // A frame object whose window was destroyed is still held but counts as no frame, so the next
    // open builds a new document and frame.
    CFrameWnd* pFrame = m_pFrame && m_pFrame->IsWindowCreated() ? m_pFrame.get() : nullptr;

    if (pDoc && pFrame) {
        // The document is emptied or reloaded in place.
        if (!SaveModified(pDoc)) {
            // SaveModified returns FALSE for Cancel and also for a save that failed after Yes, so
            // both are passed on as cancelled.
            if (pbCancelled)
                *pbCancelled = TRUE;
            return nullptr;
        }
        if (!strPath.empty())
            return ReopenDocument(FullPath(strPath), pbCancelled);
        // Set before OnNewDocument, which may replace it: CDocument's own version sets "untitled".
        SetDefaultTitle(pDoc);
        if (!pDoc->OnNewDocument())
            return nullptr;
        InitialUpdateFrame(pFrame, pDoc);
        return pDoc;
    }

    // The first document: create document, frame and view.
    CloseAllDocuments();
    // Document and frame stay in local owners until both exist, so an early return deletes
    // whatever was made.
    std::unique_ptr<CDocument> pNewDoc(CreateNewDocument());
    if (!pNewDoc) {
        AfxMessageBox(AfxLoadString(afx::AFX_IDP_FAILED_TO_CREATE_DOC));
        return nullptr;
    }
    std::unique_ptr<CFrameWnd> pNewFrame(CreateNewFrame(pNewDoc.get()));
    if (!pNewFrame) {
        AfxMessageBox(AfxLoadString(afx::AFX_IDP_FAILED_TO_CREATE_DOC));
        return nullptr;
    }
    m_pOnlyDoc = std::move(pNewDoc);
    // The assignment deletes the previous frame object, which CloseAllDocuments had kept after
    // destroying its window.
    m_pFrame = std::move(pNewFrame);
    pDoc = m_pOnlyDoc.get();
    pFrame = m_pFrame.get();
    CWinApp* pApp = AfxGetApp();
    if (pApp && !pApp->m_pMainWnd)
        pApp->m_pMainWnd = pFrame;

    BOOL bOK;
    if (strPath.empty()) {
        SetDefaultTitle(pDoc);
        bOK = pDoc->OnNewDocument();
    } else {
        strPath = FullPath(strPath);
        pDoc->SetOpenOutcome(CDocument::OpenOutcome::AsFile);
        bOK = pDoc->OnOpenDocument(strPath);
        if (bOK)
            TakeOpenedFile(pDoc, strPath);
        else if (pbCancelled && pDoc->GetOpenOutcome() == CDocument::OpenOutcome::Cancelled)
            *pbCancelled = TRUE;
    }
    // A failed first open leaves no empty document behind, unlike ReopenDocument, which keeps the
    // one already there.
    if (!bOK) {
        // The document has told the user what failed.
        CloseAllDocuments();
        return nullptr;
    }
    InitialUpdateFrame(pFrame, pDoc);
    return pDoc;
}

// Needs an existing document and frame, and SaveModified must have agreed already, since nothing
// is asked here.
CDocument* CSingleDocTemplate::ReopenDocument(const std::string& strPath, BOOL* pbCancelled) {
    CDocument* pDoc = m_pOnlyDoc.get();
    // OnOpenDocument may change the flag before it fails. If the user answered No to saving and
    // the open then fails, restoring TRUE makes the next close or open ask again.
    BOOL bWasModified = pDoc->IsModified();
    pDoc->SetOpenOutcome(CDocument::OpenOutcome::AsFile);
    if (!pDoc->OnOpenDocument(strPath)) {
        // Reported by the document (or stopped by the user), whose text is
        // untouched.
        pDoc->SetModifiedFlag(bWasModified);
        if (pbCancelled && pDoc->GetOpenOutcome() == CDocument::OpenOutcome::Cancelled)
            *pbCancelled = TRUE;
        return nullptr;
    }
    TakeOpenedFile(pDoc, strPath);
    InitialUpdateFrame(m_pFrame.get(), pDoc);
    return pDoc;
}

// With no document open this is TRUE, as SaveModified accepts null.
BOOL CSingleDocTemplate::SaveAllModified() { return SaveModified(m_pOnlyDoc.get()); }

// Drops unsaved changes without asking, so the caller has to go through SaveModified or
// SaveAllModified first.
void CSingleDocTemplate::CloseAllDocuments() {
    // The frame's window goes now, the object with the next frame (see
    // m_pFrame); the views are gone before their document.
    if (m_pFrame)
        m_pFrame->DestroyWindow();
    m_pOnlyDoc.reset();
}
