/*
 * Ties a view to its document and supplies the default update, paint and print steps that a
 * derived view can replace. A screen paint prepares the context with OnPrepareDC and then calls
 * OnDraw; OnPrint's default reaches the same OnDraw, so one drawing routine can serve both.
 */
#include "framework/docview/view.h"

#include "framework/docview/dialog_host.h"
#include "framework/docview/document.h"
#include "framework/docview/print_info.h"
#include "framework/window/dc.h"

CView::~CView() { SetDocument(nullptr); }

void CView::SetDocument(CDocument* pDoc) {
    if (m_pDocument == pDoc)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    // The view leaves the old document before it joins the new one. Passing null stops after the
    // first half, which is how the destructor detaches.
    m_pDocument = pDoc;
    if (m_pDocument)
        m_pDocument->AddView(this);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) { InvalidateRect(nullptr, TRUE); }

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // With an unknown page count, page 1 continues and page 2 ends the printing.
    if (pInfo && pDC && pDC->IsPrinting())
        pInfo->m_bContinuePrinting =
            pInfo->GetMaxPage() != PRINT_PAGE_UNKNOWN || pInfo->m_nCurPage == 1;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (!pInfo)
        return FALSE;
    if (pInfo->m_bPreview)
        return TRUE;
    return AfxGetDialogHost()->DoPrintDialog(pInfo) ? TRUE : FALSE;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.classStyle |= CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    return CWnd::PreCreateWindow(cs);
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc, nullptr);
    OnDraw(&dc);
}

BOOL CView::GetSurroundingText(CSurroundingText&, DWORD) { return FALSE; }
BOOL CView::GetCompositionSpan(CCompositionSpan&) { return FALSE; }
void CView::SelectText(DWORD, DWORD) {}
BOOL CView::OnUnwritableText(const std::u32string&) { return TRUE; }
