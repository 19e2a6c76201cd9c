/*
 * Shows a print job's progress in a QProgressDialog that exists from Start to Finish. The print
 * loop reports each page through SetPage and asks IsCancelled; both run the pending events, since
 * no event loop of the window's own is running. The context's m_pActiveProgress points to the
 * window for as long as it exists.
 */
#include "framework/qt/qt_print_progress.h"

#include <QCoreApplication>

#include "framework/qt/qt_modal.h"
#include "framework/docview/print_info.h"
#include "framework/qt/qt_translation.h"
#include "framework/qt/qt_context.h"
#include "framework/i18n/translation.h"


CQtPrintProgress::CQtPrintProgress(QWidget* pOwner) : m_pOwner(pOwner) {}

CQtPrintProgress::~CQtPrintProgress() { Finish(); }

QProgressDialog* CQtPrintProgress::GetActive() { return QtContext().m_pActiveProgress; }

void CQtPrintProgress::Start(const std::string& docName, UINT nFirst, UINT nLast) {
    m_strDoc = QString::fromStdString(docName);
    m_nFirst = nFirst;
    m_nLast = nLast;
    m_pDialog = std::make_unique<QProgressDialog>(m_pOwner);
    m_pDialog->setWindowTitle(QtTr(N_("Printing")));
    // Keeps input from the program's other windows while the calls below process events in the
    // middle of the job.
    m_pDialog->setWindowModality(Qt::ApplicationModal);
    m_pDialog->setCancelButtonText(QtTr(N_("Cancel")));
    // Without these two the dialog could reset or hide itself on reaching its maximum; it should
    // stay until Finish.
    m_pDialog->setAutoClose(false);
    m_pDialog->setAutoReset(false);
    m_pDialog->setMinimumDuration(0);
    // A count the view did not know shows as a busy bar.
    bool bKnown = nLast != PRINT_PAGE_UNKNOWN && nLast >= nFirst;
    // Pages 3 to 7 give a range of 0 to 5. SetPage then sets 0 for page 3 and 4 for page 7, the
    // number of pages already done.
    m_pDialog->setRange(0, bKnown ? int(nLast - nFirst + 1) : 0);
    ApplyDialogColors(m_pDialog.get());
    QtContext().m_pActiveProgress = m_pDialog.get();
    m_pDialog->show();
    QCoreApplication::processEvents();
}

void CQtPrintProgress::SetPage(UINT nPage) {
    if (!m_pDialog)
        return;
    m_pDialog->setLabelText(QtTr(N_("Printing %1\nPage %2")).arg(m_strDoc).arg(nPage));
    if (m_pDialog->maximum() > 0)
        m_pDialog->setValue(int(nPage - m_nFirst));
    QCoreApplication::processEvents();
}

BOOL CQtPrintProgress::IsCancelled() {
    if (!m_pDialog)
        return FALSE;
    QCoreApplication::processEvents();
    return m_pDialog->wasCanceled() ? TRUE : FALSE;
}

void CQtPrintProgress::Finish() {
    if (!m_pDialog)
        return;
    // Cleared before the dialog is destroyed, so GetActive cannot return a dangling pointer.
    QtContext().m_pActiveProgress = nullptr;
    m_pDialog->hide();
    m_pDialog.reset();
}
