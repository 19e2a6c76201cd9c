// The common dialogs of the Qt backend: font, file prompt and print dialog.
// They are Qt's own dialogs rather than the desktop's, so that they carry
// the program's dialog colours and the one "All Files (*.*)" filter.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtMath>

#include "framework/base/afx_ids.h"
#include "framework/docview/app.h"
#include "framework/docview/common_dialogs.h"
#include "framework/docview/print_info.h"
#include "framework/qt/qt_dialog_host.h"
#include "framework/qt/qt_font.h"
#include "framework/qt/qt_print_host.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_translation.h"
#include "framework/i18n/translation.h"

namespace {

// Shown as "All Files (*.*)"; the pattern in the last brackets, "*", is the
// one that lists every file (on Linux "*.*" would skip names without a dot).
const char* const ALL_FILES_FILTER = N_("All Files (*.*)");

// The choice as one more row of Qt's own file dialog, under its "File type"
// row: a label and a combo box, as the dialog lays out its other rows. The
// texts come translated already.
QComboBox* AddChoiceRow(QFileDialog& dialog, const CFilePromptChoice& choice) {
    auto* pGrid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!pGrid)
        return nullptr;
    auto* pCombo = new QComboBox(&dialog);
    pCombo->setObjectName(QStringLiteral("filePromptChoice"));
    for (const std::string& item : choice.items)
        pCombo->addItem(QString::fromStdString(item));
    if (choice.nChosen >= 0 && choice.nChosen < pCombo->count())
        pCombo->setCurrentIndex(choice.nChosen);
    auto* pLabel = new QLabel(QString::fromStdString(choice.strLabel), &dialog);
    pLabel->setBuddy(pCombo);
    const int row = pGrid->rowCount();
    pGrid->addWidget(pLabel, row, 0);
    pGrid->addWidget(pCombo, row, 1);
    return pCombo;
}

}  // namespace

BOOL CQtDialogHost::ChooseFont(CHOOSEFONT* pcf) {
    if (!pcf || !pcf->lpLogFont)
        return FALSE;
    bool bInit = (pcf->Flags & CF_INITTOLOGFONTSTRUCT) != 0;
    LOGFONT start = bInit ? *pcf->lpLogFont : DefaultLogFont(QT_SCREEN_DPI);
    QFont initial = LogFontToQFont(start);
    initial.setPointSizeF(LogFontPointSize(start));

    QFontDialog dialog(initial, QtDialogOwner());
    dialog.setWindowTitle(QtTr(N_("Font")));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(initial);
    if (RunModal(dialog) != QDialog::Accepted)
        return FALSE;
    QFont chosen = dialog.selectedFont();
    *pcf->lpLogFont = QFontToLogFont(chosen);
    pcf->iPointSize = chosen.pointSizeF() > 0 ? qRound(chosen.pointSizeF() * 10)
                                              : qRound(chosen.pixelSize() * 720.0 / QT_SCREEN_DPI);
    pcf->nFontType = SCREEN_FONTTYPE;
    return TRUE;
}

BOOL CQtDialogHost::DoPromptFileName(std::string& fileName, const std::string& title,
                                     DWORD dwFlags, BOOL bOpen, CFilePromptChoice* pChoice) {
    QFileDialog dialog(QtDialogOwner(), QString::fromStdString(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QtTr(ALL_FILES_FILTER) + QStringLiteral(" (*)"));
    dialog.setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(bOpen && (dwFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                              : QFileDialog::AnyFile);
    if (!bOpen && !(dwFlags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!fileName.empty()) {
        QFileInfo start(QString::fromStdString(fileName));
        if (start.isAbsolute())
            dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    QComboBox* pCombo = pChoice ? AddChoiceRow(dialog, *pChoice) : nullptr;
    if (RunModal(dialog) != QDialog::Accepted)
        return FALSE;
    QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return FALSE;
    fileName = QFileInfo(chosen.first()).absoluteFilePath().toStdString();
    if (pCombo)
        pChoice->nChosen = pCombo->currentIndex();
    return TRUE;
}

BOOL CQtDialogHost::DoPrintDialog(CPrintInfo* pInfo) {
    if (!pInfo || !m_pPrinting)
        return FALSE;
    QPrinter& printer = m_pPrinting->GetPrinter();
    QPrintDialog dialog(&printer, QtDialogOwner());
    const bool bSetup = pInfo->m_bSetupOnly != FALSE;
    dialog.setWindowTitle(bSetup ? QString::fromStdString(AfxLoadString(afx::AFX_IDS_PRINT_SETUP_TITLE))
                                 : QtTr(N_("Print")));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (bSetup) {
        // Print Setup only chooses the printer and its options: its accept
        // button says so, and there are no pages to choose.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (auto* pButtons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* pAccept = pButtons->button(QDialogButtonBox::Ok))
                pAccept->setText(QString::fromStdString(AfxLoadString(afx::AFX_IDS_PRINT_SETUP_ACCEPT)));
    } else {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        int nMin = int(pInfo->GetMinPage());
        int nMax = int(std::max(pInfo->GetMinPage(), pInfo->GetMaxPage()));
        dialog.setMinMax(nMin, nMax);
        if (pInfo->m_nFromPage > pInfo->GetMinPage() || pInfo->m_nToPage < pInfo->GetMaxPage()) {
            dialog.setFromTo(int(pInfo->m_nFromPage), int(std::min(pInfo->m_nToPage, UINT(nMax))));
            dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        } else {
            dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        }
    }
    if (RunModal(dialog) != QDialog::Accepted)
        return FALSE;
    if (dialog.printRange() == QAbstractPrintDialog::PageRange && dialog.fromPage() > 0) {
        pInfo->m_nFromPage = UINT(dialog.fromPage());
        pInfo->m_nToPage = UINT(std::max(dialog.fromPage(), dialog.toPage()));
    } else {
        pInfo->m_nFromPage = pInfo->GetMinPage();
        pInfo->m_nToPage = PRINT_PAGE_UNKNOWN;
    }
    // The dialog's own range setting must not cut the next job short: the
    // print loop asks the pages it wants.
    printer.setPrintRange(QPrinter::AllPages);
    return TRUE;
}
