#include "framework/qt/qt_print_host.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include "framework/app.h"
#include "framework/print.h"
#include "framework/print_info.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_printer_dc.h"
#include "framework/view.h"

namespace {

// The preview's own buttons for its views; found by the names Qt gives them.
QAction* PreviewModeAction(QPrintPreviewDialog& dialog, const char* name) {
    for (QAction* action : dialog.findChildren<QAction*>())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

}  // namespace

CQtPrintHost::CQtPrintHost() : m_printer(QPrinter::HighResolution) {}

std::unique_ptr<CDC> CQtPrintHost::CreatePrinterDC() { return std::make_unique<CQtPrinterDC>(&m_printer); }

BOOL CQtPrintHost::PrintView(CView* pView) {
    if (!pView)
        return FALSE;
    CPrintInfo info;
    CQtPrinterDC dc(&m_printer);
    return AfxPrintDocument(pView, &dc, &info);
}

void CQtPrintHost::PreviewView(CView* pView) {
    if (!pView)
        return;
    CWinApp* pApp = AfxGetApp();
    int nPages = pApp ? pApp->m_nNumPreviewPages : 0;

    QPrintPreviewDialog dialog(&m_printer, QtDialogOwner());
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [pView, nPages](QPrinter* pPrinter) {
                         CPrintInfo info;
                         info.m_bPreview = TRUE;
                         info.m_nNumPreviewPages = UINT(nPages == 2 ? 2 : 1);
                         CQtPrinterDC dc(pPrinter);
                         AfxPrintDocument(pView, &dc, &info);
                     });
    QAction* single = PreviewModeAction(dialog, "singleModeAction");
    QAction* facing = PreviewModeAction(dialog, "facingModeAction");
    if (nPages == 2 && facing)
        facing->trigger();
    else if (single)
        single->trigger();

    m_pPreview = &dialog;
    RunModal(dialog);
    m_pPreview = nullptr;

    // The page count the user left the preview with, once chosen.
    auto* widget = dialog.findChild<QPrintPreviewWidget*>();
    if (pApp && widget) {
        int nShown = widget->viewMode() == QPrintPreviewWidget::SinglePageView ? 1 : 2;
        if (nPages != 0 || nShown != 1)
            pApp->m_nNumPreviewPages = nShown;
    }
}
