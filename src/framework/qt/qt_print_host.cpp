/*
 * Both entry points work on the one QPrinter that GetPrinter makes on demand, so settings made for
 * one job carry over to the next. PrintView gives the framework's print loop a printer context and
 * a progress window that live just for the call. PreviewView runs the preview modally, closes its
 * job, and calls PrintView after the preview object has been destroyed.
 */
#include "framework/qt/qt_print_host.h"


#include "framework/docview/app.h"
#include "framework/docview/print.h"
#include "framework/docview/print_info.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_print_preview.h"
#include "framework/qt/qt_print_progress.h"
#include "framework/qt/qt_printer_dc.h"
#include "framework/docview/view.h"

CQtPrintHost::CQtPrintHost() = default;

QPrinter& CQtPrintHost::GetPrinter() {
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

std::unique_ptr<CDC> CQtPrintHost::CreatePrinterDC() { return std::make_unique<CQtPrinterDC>(&GetPrinter()); }

BOOL CQtPrintHost::PrintView(CView* pView) {
    if (!pView)
        return FALSE;
    CPrintInfo info;
    CQtPrinterDC dc(&GetPrinter());
    CQtPrintProgress progress(QtDialogOwner());
    return AfxPrintDocument(pView, &dc, &info, &progress);
}

void CQtPrintHost::PreviewView(CView* pView) {
    if (!pView)
        return;
    CWinApp* pApp = AfxGetApp();
    int nPages = pApp ? pApp->m_nNumPreviewPages : 0;

    bool bPrint = false;
    {
        CQtPrintPreview preview(&GetPrinter(), pView, nPages == 2 ? 2 : 1, QtDialogOwner());
        if (!preview.Start())
            return;
        m_pPreview = &preview;
        RunModal(preview);
        m_pPreview = nullptr;
        // The screen layout comes back before anything else happens.
        preview.End();
        // The page count the user left the preview with, once chosen.
        int nShown = preview.GetShownPages();
        // A stored 0 survives a preview in which the user left the page count alone. Opened with 0
        // and toggled once, the preview stores 2; opened with 2 and left alone, it stores 2 again.
        if (pApp && (nPages != 0 || preview.WasPageCountChosen()))
            pApp->m_nNumPreviewPages = nShown;
        bPrint = preview.WasPrintChosen();
    }
    if (bPrint)
        PrintView(pView);
}
