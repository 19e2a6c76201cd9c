// Printing on the Qt backend: the program's printer (the system's printers
// or a PDF file), the print job run through the framework's print loop with
// a progress window and Cancel, and print preview, which draws only the
// pages in view and whose one- or two-page view is the application's
// "PreviewPages" setting.
#pragma once
#include <QPrinter>
#include <memory>

#include "framework/base/types.h"
#include "framework/window/dc.h"

class CView;
class CQtPrintPreview;

class CQtPrintHost {
public:
    CQtPrintHost();
    CQtPrintHost(const CQtPrintHost&) = delete;
    CQtPrintHost& operator=(const CQtPrintHost&) = delete;

    // The printer the print dialog sets up and the next job prints on,
    // made when first asked for: making it loads the system's print support
    // (CUPS and its libraries), which costs the start of the program several
    // milliseconds before its window can show.
    QPrinter& GetPrinter();

    // A printer context on that printer.
    std::unique_ptr<CDC> CreatePrinterDC();
    // File > Print: the print loop with the view (which shows the print
    // dialog first) and the progress window; TRUE when the job printed to
    // its end.
    BOOL PrintView(CView* pView);
    // File > Print Preview: the pages of the same loop, each drawn when it
    // comes into view, until the user closes the preview (Print... there
    // prints once it has closed). The page count starts from and goes back
    // to the application's setting (0, one page, until the user chooses).
    void PreviewView(CView* pView);
    // The open preview while it runs (for tests), else nullptr.
    CQtPrintPreview* GetPreviewDialog() const { return m_pPreview; }

private:
    std::unique_ptr<QPrinter> m_pPrinter;
    CQtPrintPreview* m_pPreview = nullptr;
};
