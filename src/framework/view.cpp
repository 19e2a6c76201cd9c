/*
 * Keeps a view's document pointer and its registration with that document in step, through
 * SetDocument.
 */
#include "framework/view.h"

#include "framework/document.h"

// Without this the document would keep a pointer to a destroyed view.
CView::~CView() { SetDocument(nullptr); }

void CView::SetDocument(CDocument* pDoc) {
    if (m_pDocument == pDoc)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = pDoc;
    if (m_pDocument)
        m_pDocument->AddView(this);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}
