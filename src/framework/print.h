// The print loop: prepares the job with the view, then prints page by page
// on any printer context.
#pragma once
#include "framework/types.h"

class CView;
class CDC;
class CPrintInfo;

// OnPreparePrinting (FALSE: nothing more happens), OnBeginPrinting, the job
// start, then for each page from the first to the last chosen (and known):
// OnPrepareDC (which may clear m_bContinuePrinting to stop), page start,
// OnPrint with m_rectDraw set to the page, page end; then the job end and
// OnEndPrinting. A job that cannot start shows "Could not start print job."
// after OnEndPrinting. TRUE when the job was printed to its end.
BOOL AfxPrintDocument(CView* pView, CDC* pPrinterDC, CPrintInfo* pInfo);
