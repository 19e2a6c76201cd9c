// The document template: binds a document class, a frame class and a view
// class, creates them by their run-time class information, and carries the
// file flows the framework drives for the document (New, Open, Save, Save
// As, "Save Changes to %1?", titles, the recent-file list).
#pragma once
#include <memory>
#include <string>

#include "framework/base/cmd_target.h"
#include "framework/base/object.h"
#include "framework/base/types.h"

class CDocument;
class CFrameWnd;
class CView;

// Run-time class information: enough to create an object of the class.
struct CRuntimeClass {
    CObject* (*m_pfnCreateObject)();
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

template <class T>
struct CDynamicCreation {
    static CObject* Create() { return new T; }
    static constexpr CRuntimeClass s_class{&Create};
};

// The run-time class of a default-constructible class derived from CObject.
#define RUNTIME_CLASS(class_name) (&CDynamicCreation<class_name>::s_class)

class CDocTemplate;

// What a new frame needs to make its view.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CDocTemplate : public CCmdTarget {
public:
    // The fields of the template string, separated by LF, in this order.
    enum DocStringIndex {
        windowTitle,       // the frame caption before " - " and the document title
        docName,           // the title of a new document
        fileNewName,
        filterName,        // empty: the file dialogs list all files
        filterExt,         // empty: no extension is added on save
        regFileTypeId,
        regFileTypeName,
    };

    // The template string is the string nIDResource of the application.
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                 const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    UINT GetResourceID() const { return m_nIDResource; }
    // FALSE (and rString empty) when the string has no such field or it is empty.
    BOOL GetDocString(std::string& rString, DocStringIndex index) const;

    // Opens the file (nullptr or empty: a new document) into the template's
    // document, asking first whether to save a modified one. The document,
    // or nullptr when nothing was opened; *pbCancelled tells whether the
    // user stopped it (rather than the open failing).
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL* pbCancelled = nullptr) = 0;
    virtual CDocument* GetDocument() const = 0;
    // Asks every modified document whether to save it: FALSE when the user
    // cancels or a save fails.
    virtual BOOL SaveAllModified() = 0;
    // Closes every frame and deletes the documents.
    virtual void CloseAllDocuments() = 0;

    // "Save Changes to %1?" for a modified document: Yes saves (FALSE when
    // that fails or is cancelled), No goes on without saving, Cancel stops.
    BOOL SaveModified(CDocument* pDoc);
    // Save: to the document's path, or through Save As when it has none.
    BOOL DoFileSave(CDocument* pDoc);
    // Writes the document to strPath; an empty path asks for one with the
    // "File Save As" prompt, starting on the document's title, and with
    // bOfferForms the document's choice of forms under the name (a form
    // other than the first writes a copy and changes nothing of the
    // document). bReplace makes the file the document's path and title and
    // puts it first in the recent-file list.
    BOOL DoSave(CDocument* pDoc, const std::string& strPath, BOOL bReplace = TRUE,
                BOOL bOfferForms = FALSE);

    CDocument* CreateNewDocument();
    // Creates the frame from its run-time class, with a view for pDoc;
    // nullptr when the frame's creation fails.
    CFrameWnd* CreateNewFrame(CDocument* pDoc);
    // The title of a new document: the template's document name.
    void SetDefaultTitle(CDocument* pDoc);
    // Makes the view active and calls its OnInitialUpdate, sets the caption
    // and shows the frame.
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

protected:
    // After a successful OnOpenDocument: the document takes the file's path
    // (or, opened as a copy, only its title) and the file goes first in the
    // recent-file list.
    void TakeOpenedFile(CDocument* pDoc, const std::string& strPath);

    // Save and Save As of the template's document.
    void OnFileSave();
    void OnFileSaveAs();

    UINT m_nIDResource;
    std::string m_strDocStrings;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
};

// One document and one frame at a time: New and Open empty or reload the
// document in place.
class CSingleDocTemplate : public CDocTemplate {
public:
    CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(const char* lpszPathName, BOOL* pbCancelled = nullptr) override;
    CDocument* GetDocument() const override { return m_pOnlyDoc.get(); }
    CFrameWnd* GetFrame() const { return m_pFrame.get(); }
    BOOL SaveAllModified() override;
    void CloseAllDocuments() override;

private:
    // Opens the file into the document that exists; a failed open leaves it
    // as it was.
    CDocument* ReopenDocument(const std::string& strPath, BOOL* pbCancelled);

    std::unique_ptr<CDocument> m_pOnlyDoc;
    // Kept after its window is destroyed until the next frame replaces it or
    // the template goes: a command that closed the frame may still be
    // returning through it.
    std::unique_ptr<CFrameWnd> m_pFrame;
};
