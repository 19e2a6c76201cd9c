// The framework's document: the views that show it, the modified flag, the
// path name and the title; change hints go to every view synchronously.
#pragma once
#include <string>
#include <vector>

#include "framework/base/cmd_target.h"
#include "framework/base/types.h"
#include "framework/docview/common_dialogs.h"

class CView;
class CException;

class CDocument : public CCmdTarget {
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Views. A view registers itself when it is attached to the document.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_views; }

    // Calls OnUpdate(pSender, lHint, pHint) of every view except pSender
    // (nullptr: all of them), in order, before returning.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified ? TRUE : FALSE; }

    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path and makes the title its file name.
    virtual void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_strTitle; }
    // The title as a person reads it: a new document's "untitled" in the
    // user's language. The title itself stays as it is, since it is data too
    // (UUENCODE writes it into the "begin" line).
    std::string GetShownTitle() const;
    virtual void SetTitle(const std::string& title);
    // Lets the file go: the document has no path, so that Save asks for a
    // name, and Save As proposes the title in the folder the file was in.
    void ClearPathName();
    // What Save As proposes: the path, or without one the title (in the
    // folder of the file let go by ClearPathName, if any).
    std::string GetSaveAsName() const;

    // How the last open ended, beyond what OnOpenDocument returned; the
    // template sets AsFile before it calls OnOpenDocument, which may say
    // otherwise. Cancelled: the user stopped it at a question of the
    // document's own (FALSE, nothing to report: a recent file stays in the
    // list). AsCopy: the file was read into a text that is not its own (a
    // converted copy), so the document takes no path and the given title,
    // Save asks where, and the file is never written over unasked.
    enum class OpenOutcome { AsFile, Cancelled, AsCopy };
    OpenOutcome GetOpenOutcome() const { return m_openOutcome; }
    const std::string& GetCopyTitle() const { return m_strCopyTitle; }
    void SetOpenOutcome(OpenOutcome outcome, const std::string& strCopyTitle = std::string());
    // The document becomes a copy of the file at path: no path, the title
    // given, Save As proposing the title in the file's folder.
    void SetCopyOf(const std::string& path, const std::string& title);

    // Save As's choice of how to write the text: the label and the
    // document's forms, the first ("as it is") the default; no items: no
    // choice shown. Any form but the first writes a copy (OnSaveCopy) and
    // leaves the document as it is: its text, path, title and modified flag.
    virtual CFilePromptChoice GetSaveAsChoice() const { return {}; }
    virtual BOOL OnSaveCopy(const std::string& /*path*/, int /*nForm*/) { return FALSE; }

    // File New: empties the contents, clears path and modified flag, and sets
    // the title "untitled".
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const std::string& path);
    virtual BOOL OnSaveDocument(const std::string& path);
    virtual void DeleteContents() {}

    // Shows the message for a failed load or save (the table of file error
    // messages), with %1 replaced by the path; pException may be null.
    virtual void ReportSaveLoadException(const std::string& path, CException* pException,
                                         BOOL bSaving, const std::string& defaultPrompt);

    // Set by any of the view and document code; read by the document template.
    BOOL m_bModified = FALSE;

protected:
    std::string m_strPathName;
    std::string m_strTitle;
    std::string m_strFolder;  // of the path let go by ClearPathName; "" when none
    std::vector<CView*> m_views;
    OpenOutcome m_openOutcome = OpenOutcome::AsFile;
    std::string m_strCopyTitle;
};
