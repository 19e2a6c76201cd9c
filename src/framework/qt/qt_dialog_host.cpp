/*
 * Carries out a CDialog's requests on Qt widgets built from its dialog template. m_open maps each
 * open CDialog to its widget, and the item calls go through it to find a control; they do nothing,
 * or return an empty value, when the dialog is not open or the control is of another kind. A modal
 * widget lives on the stack of RunModalDialog, while a modeless one is on the heap, is also listed
 * in m_modeless and lasts until DestroyModelessDialog. Both are entered in m_open before
 * OnInitDialog, so that it can already fill the controls.
 */
#include "framework/qt/qt_dialog_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "framework/docview/app_host.h"
#include "framework/docview/dialog.h"
#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_template_dialog.h"
#include "framework/docview/resources.h"

// pPrinting may be null: DoPrintDialog then returns FALSE without showing a dialog.
CQtDialogHost::CQtDialogHost(CQtPrintHost* pPrinting) : m_pPrinting(pPrinting) {}

CQtTemplateDialog* CQtDialogHost::FindDialog(CDialog* pDlg) const {
    auto it = m_open.find(pDlg);
    return it == m_open.end() ? nullptr : it->second;
}

int CQtDialogHost::RunModalDialog(CDialog* pDlg) {
    const DIALOGTEMPLATE* pTemplate = pDlg ? AfxFindDialogTemplate(pDlg->GetTemplateID()) : nullptr;
    if (!pTemplate)
        return -1;  // the dialog cannot be made
    CQtTemplateDialog dialog(*pTemplate, pDlg, QtDialogOwner());
    m_open[pDlg] = &dialog;
    pDlg->OnInitDialog();
    dialog.FocusFirstTabStop();
    // OnInitDialog may already have called EndDialog; the dialog is then never shown and its
    // result is returned at once.
    int nResult = dialog.IsEnded() ? dialog.GetEndResult() : RunModal(dialog);
    // A result given through EndDialog takes precedence over the one RunModal returns.
    if (dialog.IsEnded())
        nResult = dialog.GetEndResult();
    // The entry points to a local object, so it must go before the return. From then on the item
    // calls find nothing, and the CDialog must have read its controls earlier.
    m_open.erase(pDlg);
    return nResult;
}

void CQtDialogHost::EndDialog(CDialog* pDlg, int nResult) {
    if (CQtTemplateDialog* dialog = FindDialog(pDlg))
        dialog->End(nResult);
}

void CQtDialogHost::SetDlgItemText(CDialog* pDlg, int nIDC, const std::string& text) {
    CQtTemplateDialog* dialog = FindDialog(pDlg);
    QWidget* w = dialog ? dialog->Control(nIDC) : nullptr;
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // In a drop-down list a text that is not among the items gives index -1, which leaves nothing
    // chosen.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(s);
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable())
        combo->setCurrentIndex(combo->findText(s));  // a drop-down list: the item chosen
    else if (combo)
        combo->setEditText(s);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(s);
    else if (auto* button = qobject_cast<QPushButton*>(w))
        button->setText(s);
}

std::string CQtDialogHost::GetDlgItemText(CDialog* pDlg, int nIDC) {
    CQtTemplateDialog* dialog = FindDialog(pDlg);
    QWidget* w = dialog ? dialog->Control(nIDC) : nullptr;
    QString s;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        s = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        s = combo->currentText();
    else if (auto* label = qobject_cast<QLabel*>(w))
        s = label->text();
    else if (auto* button = qobject_cast<QPushButton*>(w))
        s = button->text();
    return s.toStdString();
}

void CQtDialogHost::GotoDlgCtrl(CDialog* pDlg, int nIDC) {
    CQtTemplateDialog* dialog = FindDialog(pDlg);
    QWidget* w = dialog ? dialog->Control(nIDC) : nullptr;
    if (!w)
        return;
    w->setFocus();
    // Selects the old text so that typing replaces it. A drop-down list has no line edit and only
    // gets the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

void CQtDialogHost::CheckDlgButton(CDialog* pDlg, int nIDC, UINT nCheck) {
    CQtTemplateDialog* dialog = FindDialog(pDlg);
    if (auto* box = qobject_cast<QCheckBox*>(dialog ? dialog->Control(nIDC) : nullptr))
        box->setChecked(nCheck != 0);
}

UINT CQtDialogHost::IsDlgButtonChecked(CDialog* pDlg, int nIDC) {
    CQtTemplateDialog* dialog = FindDialog(pDlg);
    auto* box = qobject_cast<QCheckBox*>(dialog ? dialog->Control(nIDC) : nullptr);
    return box && box->isChecked() ? 1 : 0;
}

void CQtDialogHost::SetDlgItemList(CDialog* pDlg, int nIDC, const std::vector<std::string>& items) {
    CQtTemplateDialog* dialog = FindDialog(pDlg);
    auto* combo = qobject_cast<QComboBox*>(dialog ? dialog->Control(nIDC) : nullptr);
    if (!combo)
        return;
    // The text being typed (the item chosen) stays as it is.
    const QString text = combo->currentText();
    // clear() also wipes the text of an editable combo, and the first addItem can put its own
    // there, hence the copy taken before.
    combo->clear();
    for (const std::string& item : items)
        combo->addItem(QString::fromUtf8(item.data(), qsizetype(item.size())));
    // A drop-down list whose old choice is gone falls back to the first item: with "b" chosen,
    // {"a", "b"} gives index 1, but {"x", "y"} gives max(0, -1) = 0.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(std::max(0, combo->findText(text)));
}

// Returns FALSE for a dialog that is already open; ActivateModelessDialog brings that one forward.
BOOL CQtDialogHost::CreateModelessDialog(CDialog* pDlg) {
    const DIALOGTEMPLATE* pTemplate = pDlg ? AfxFindDialogTemplate(pDlg->GetTemplateID()) : nullptr;
    if (!pTemplate || m_open.count(pDlg))
        return FALSE;
    auto* dialog = new CQtTemplateDialog(*pTemplate, pDlg, QtDialogOwner());
    dialog->setModal(false);
    ApplyDialogColors(dialog);
    if (auto* pMain = qobject_cast<CQtMainWindow*>(QtDialogOwner()))
        pMain->AddShortcutsTo(dialog);
    m_open[pDlg] = dialog;
    m_modeless[pDlg] = dialog;
    pDlg->OnInitDialog();
    // DestroyModelessDialog may have run inside OnInitDialog. The widget is then waiting for
    // deletion and must not be shown.
    if (!m_modeless.count(pDlg))
        return FALSE;  // it closed itself on opening
    dialog->show();
    dialog->FocusFirstTabStop();
    dialog->activateWindow();
    return TRUE;
}

void CQtDialogHost::DestroyModelessDialog(CDialog* pDlg) {
    auto it = m_modeless.find(pDlg);
    if (it == m_modeless.end())
        return;
    // The QPointer is null if the widget has already been destroyed, for instance along with its
    // parent; only the map entries are left to remove then.
    QPointer<CQtTemplateDialog> dialog = it->second;
    // Erased before the widget is hidden, so a nested call for the same dialog returns at once.
    m_modeless.erase(it);
    m_open.erase(pDlg);
    if (!dialog)
        return;
    dialog->hide();
    // Its button may be the caller: the widget goes once the event is done.
    dialog->deleteLater();
    // The widget still exists here, as deleteLater waits for the event loop. The owner is
    // activated so that the keyboard goes back to it.
    if (QWidget* pOwner = dialog->parentWidget(); pOwner && pOwner->isVisible())
        pOwner->window()->activateWindow();
}

void CQtDialogHost::ActivateModelessDialog(CDialog* pDlg) {
    if (CQtTemplateDialog* dialog = FindDialog(pDlg)) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        dialog->FocusFirstTabStop();
    }
}
