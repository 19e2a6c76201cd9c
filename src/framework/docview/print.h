// The print loop: prepares the job with the view, then prints page by page
// on any printer context; and print preview's side of it, page by page as
// the pages are shown.
#pragma once
#include <memory>
#include <string>

#include "framework/base/types.h"

class CView;
class CDC;
class CPrintInfo;

// What the user sees of a running job: the page being printed and a Cancel
// button. The print loop asks after each page whether to go on.
class IPrintProgress {
public:
    virtual ~IPrintProgress() = default;
    // The job has started on the pages nFirst to nLast.
    virtual void Start(const std::string& docName, UINT nFirst, UINT nLast) = 0;
    // Page nPage is being printed.
    virtual void SetPage(UINT nPage) = 0;
    // After a page: lets the user act (the backend's pending events run) and
    // tells whether Cancel was chosen.
    virtual BOOL IsCancelled() = 0;
    // The job has ended; the progress goes away.
    virtual void Finish() = 0;
};

// OnPreparePrinting (FALSE: nothing more happens), OnBeginPrinting, the job
// start, then for each page from the first to the last chosen (and known):
// OnPrepareDC (which may clear m_bContinuePrinting to stop), page start,
// OnPrint with m_rectDraw set to the page, page end; then the job end and
// OnEndPrinting. A job that cannot start shows "Could not start print job."
// after OnEndPrinting. TRUE when the job was printed to its end.
//
// With a progress, it shows each page; Cancel chosen while a page prints
// ends the job after that page (the pages printed so far are kept), and the
// result is FALSE.
BOOL AfxPrintDocument(CView* pView, CDC* pPrinterDC, CPrintInfo* pInfo,
                      IPrintProgress* pProgress = nullptr);

// Print preview's side of the loop: the job prepared and begun once, each
// page drawn when it is shown, as often as it is shown, and ended once. The
// pages are the print loop's: the same OnPrepareDC and OnPrint for the same
// page number on the same printer context.
class CPrintPreviewJob {
public:
    // The context measures on the printer; its output is wherever the
    // caller points it before each DrawPage.
    CPrintPreviewJob(CView* pView, CDC* pPrinterDC);
    ~CPrintPreviewJob();
    CPrintPreviewJob(const CPrintPreviewJob&) = delete;
    CPrintPreviewJob& operator=(const CPrintPreviewJob&) = delete;

    // OnPreparePrinting with m_bPreview set (FALSE: nothing more happens),
    // then OnBeginPrinting.
    BOOL Begin(UINT nPreviewPages);
    // The page count the view gave (at least 1).
    UINT GetPageCount() const;
    // OnPrepareDC and OnPrint of page nPage (from 1), m_rectDraw the page;
    // FALSE when the page does not exist or the view ends the job there.
    BOOL DrawPage(UINT nPage);
    // OnEndPrinting, once (the destructor calls it when still due).
    void End();
    CPrintInfo& GetInfo();

private:
    CView* m_pView;
    CDC* m_pDC;
    std::unique_ptr<CPrintInfo> m_pInfo;
    bool m_bBegun = false;
};
