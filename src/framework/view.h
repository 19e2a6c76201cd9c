// The framework's view: one window showing one document.
#pragma once
#include "framework/cmd_target.h"
#include "framework/types.h"

class CDocument;
class CDC;
class CPrintInfo;

class CView : public CCmdTarget {
public:
    CView() = default;
    ~CView() override;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    // Attaches the view to a document (registers it there) or detaches it.
    void SetDocument(CDocument* pDoc);
    CDocument* GetDocument() const { return m_pDocument; }

    // A change hint from the document (UpdateAllViews). The default repaints.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

protected:
    CDocument* m_pDocument = nullptr;
};
