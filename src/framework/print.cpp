/*
 * Runs a print job from the view's preparation to the end of the document, with the view drawing
 * and the printer context taking the pages. Once OnBeginPrinting() has run, each way out passes
 * through OnEndPrinting().
 */
#include "framework/print.h"

#include <algorithm>

#include "framework/app_host.h"
#include "framework/dc.h"
#include "framework/document.h"
#include "framework/print_info.h"
#include "framework/view.h"

BOOL AfxPrintDocument(CView* pView, CDC* pPrinterDC, CPrintInfo* pInfo) {
    if (!pView || !pPrinterDC || !pInfo)
        return FALSE;
    if (!pView->OnPreparePrinting(pInfo))
        return FALSE;

    pPrinterDC->m_bPrinting = TRUE;
    pView->OnBeginPrinting(pPrinterDC, pInfo);

    std::string docName;
    if (pView->GetDocument())
        docName = pView->GetDocument()->GetTitle();
    if (pPrinterDC->StartDoc(docName) <= 0) {
        pView->OnEndPrinting(pPrinterDC, pInfo);
        AfxMessageBox("Could not start print job.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    // Pages 1 to 10 with 8 to 20 chosen print 8 to 10. When the ranges do not meet, the loop body
    // never runs and the job ends normally.
    UINT nFirst = std::max(pInfo->GetMinPage(), pInfo->GetFromPage());
    UINT nLast = std::min(pInfo->GetMaxPage(), pInfo->GetToPage());
    BOOL bError = FALSE;
    pInfo->m_bContinuePrinting = TRUE;
    for (UINT nPage = nFirst; nPage <= nLast; ++nPage) {
        pInfo->m_nCurPage = nPage;
        pView->OnPrepareDC(pPrinterDC, pInfo);
        // Checked before StartPage(), so stopping here leaves no blank page; it counts as success.
        if (!pInfo->m_bContinuePrinting)
            break;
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
    }

    if (bError)
        pPrinterDC->AbortDoc();
    else
        pPrinterDC->EndDoc();
    pView->OnEndPrinting(pPrinterDC, pInfo);
    return bError ? FALSE : TRUE;
}
