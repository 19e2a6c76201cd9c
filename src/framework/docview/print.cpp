/*
 * Drives a view through printing, either as a whole job in AfxPrintDocument or one requested page
 * at a time in CPrintPreviewJob. Both use the same view calls, with CPrintInfo carrying the page
 * number, the page range and the continue flag between them. Once OnBeginPrinting has returned,
 * OnEndPrinting follows on each return path, in preview through End or the destructor, so a view
 * can pair what it sets up and frees there.
 */
#include "framework/docview/print.h"

#include <algorithm>

#include "framework/docview/app_host.h"
#include "framework/docview/document.h"
#include "framework/docview/print_info.h"
#include "framework/docview/view.h"
#include "framework/i18n/translation.h"
#include "framework/window/dc.h"

BOOL AfxPrintDocument(CView* pView, CDC* pPrinterDC, CPrintInfo* pInfo, IPrintProgress* pProgress) {
    if (!pView || !pPrinterDC || !pInfo)
        return FALSE;
    if (!pView->OnPreparePrinting(pInfo))
        return FALSE;

    pPrinterDC->m_bPrinting = TRUE;
    pView->OnBeginPrinting(pPrinterDC, pInfo);

    std::string docName;
    if (pView->GetDocument())
        docName = pView->GetDocument()->GetShownTitle();
    if (pPrinterDC->StartDoc(docName) <= 0) {
        pView->OnEndPrinting(pPrinterDC, pInfo);
        AfxMessageBox(AfxTr("Could not start print job."), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    // Read after OnBeginPrinting, so a view may still set its page count there. Pages 1 to 5 with
    // 3 to 65535 chosen give 3 to 5; choosing from 7 gives an empty range, and the job ends with
    // no pages and TRUE.
    UINT nFirst = std::max(pInfo->GetMinPage(), pInfo->GetFromPage());
    UINT nLast = std::min(pInfo->GetMaxPage(), pInfo->GetToPage());
    BOOL bError = FALSE;
    BOOL bCancelled = FALSE;
    pInfo->m_bContinuePrinting = TRUE;
    if (pProgress)
        pProgress->Start(docName, nFirst, nLast);
    for (UINT nPage = nFirst; nPage <= nLast; ++nPage) {
        pInfo->m_nCurPage = nPage;
        pView->OnPrepareDC(pPrinterDC, pInfo);
        // Stopping here is a normal end: the job is closed with EndDoc and the result is TRUE. A
        // view with an unknown page count ends its job this way.
        if (!pInfo->m_bContinuePrinting)
            break;
        if (pProgress)
            pProgress->SetPage(nPage);
        if (pPrinterDC->StartPage() <= 0) {
            bError = TRUE;
            break;
        }
        pInfo->m_rectDraw.SetRect(0, 0, pPrinterDC->GetDeviceCaps(HORZRES),
                                  pPrinterDC->GetDeviceCaps(VERTRES));
        pView->OnPrint(pPrinterDC, pInfo);
        if (pPrinterDC->EndPage() <= 0) {
            bError = TRUE;
            break;
        }
        // Asked only after EndPage, so the page is complete and EndDoc keeps it. Cancel on the
        // last page still gives FALSE.
        if (pProgress && pProgress->IsCancelled()) {
            bCancelled = TRUE;
            break;
        }
    }

    if (bError)
        pPrinterDC->AbortDoc();
    else
        pPrinterDC->EndDoc();
    if (pProgress)
        pProgress->Finish();
    pView->OnEndPrinting(pPrinterDC, pInfo);
    return bError || bCancelled ? FALSE : TRUE;
}

// The view and the context are not owned and must outlive this object, as its destructor may still
// call the view.
CPrintPreviewJob::CPrintPreviewJob(CView* pView, CDC* pPrinterDC)
    : m_pView(pView), m_pDC(pPrinterDC), m_pInfo(std::make_unique<CPrintInfo>()) {}

CPrintPreviewJob::~CPrintPreviewJob() { End(); }

BOOL CPrintPreviewJob::Begin(UINT nPreviewPages) {
    if (m_bBegun || !m_pView || !m_pDC)
        return FALSE;
    m_pInfo->m_bPreview = TRUE;
    m_pInfo->m_nNumPreviewPages = nPreviewPages;
    if (!m_pView->OnPreparePrinting(m_pInfo.get()))
        return FALSE;
    m_pDC->m_bPrinting = TRUE;
    m_pView->OnBeginPrinting(m_pDC, m_pInfo.get());
    // Set only now, so that after a refused OnPreparePrinting End does nothing and Begin may be
    // tried again.
    m_bBegun = true;
    return TRUE;
}

UINT CPrintPreviewJob::GetPageCount() const {
    UINT nMax = m_pInfo->GetMaxPage();
    // A view that gives no count shows its first page, as the loop prints it.
    return nMax == PRINT_PAGE_UNKNOWN || nMax < 1 ? 1 : nMax;
}

BOOL CPrintPreviewJob::DrawPage(UINT nPage) {
    if (!m_bBegun || nPage < 1 || nPage > GetPageCount())
        return FALSE;
    m_pInfo->m_nCurPage = nPage;
    // Set again for each page, because the view may have cleared it on an earlier one.
    m_pInfo->m_bContinuePrinting = TRUE;
    m_pView->OnPrepareDC(m_pDC, m_pInfo.get());
    if (!m_pInfo->m_bContinuePrinting)
        return FALSE;
    m_pInfo->m_rectDraw.SetRect(0, 0, m_pDC->GetDeviceCaps(HORZRES), m_pDC->GetDeviceCaps(VERTRES));
    m_pView->OnPrint(m_pDC, m_pInfo.get());
    return TRUE;
}

void CPrintPreviewJob::End() {
    if (!m_bBegun)
        return;
    // Cleared before the call, so that an End made from within OnEndPrinting does not repeat it.
    m_bBegun = false;
    m_pView->OnEndPrinting(m_pDC, m_pInfo.get());
}

CPrintInfo& CPrintPreviewJob::GetInfo() { return *m_pInfo; }
