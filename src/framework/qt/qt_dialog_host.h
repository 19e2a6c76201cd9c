// The dialogs of the Qt backend: the template dialogs with their data
// exchange, the font dialog, the file prompt and the print dialog.
#pragma once
#include <QPointer>
#include <map>

#include "framework/docview/dialog_host.h"

class CQtPrintHost;
class CQtTemplateDialog;

class CQtDialogHost : public IDialogHost {
public:
    // The print dialog sets up the printer of pPrinting.
    explicit CQtDialogHost(CQtPrintHost* pPrinting);

    // qt_dialog_host.cpp: dialogs laid out from the templates of the
    // resources (IDD_*), whose controls are QLineEdits, QLabels and buttons;
    // texts are UTF-8.
    int RunModalDialog(CDialog* pDlg) override;
    void EndDialog(CDialog* pDlg, int nResult) override;
    void SetDlgItemText(CDialog* pDlg, int nIDC, const std::string& text) override;
    std::string GetDlgItemText(CDialog* pDlg, int nIDC) override;
    void GotoDlgCtrl(CDialog* pDlg, int nIDC) override;
    void CheckDlgButton(CDialog* pDlg, int nIDC, UINT nCheck) override;
    UINT IsDlgButtonChecked(CDialog* pDlg, int nIDC) override;
    void SetDlgItemList(CDialog* pDlg, int nIDC, const std::vector<std::string>& items) override;
    // Modeless: a template dialog shown beside the main window, not modal.
    BOOL CreateModelessDialog(CDialog* pDlg) override;
    void DestroyModelessDialog(CDialog* pDlg) override;
    void ActivateModelessDialog(CDialog* pDlg) override;

    // qt_common_dialogs.cpp
    // QFontDialog, opening on *lpLogFont with CF_INITTOLOGFONTSTRUCT (its
    // size in points at 96 dpi); the choice goes back as a LOGFONT.
    BOOL ChooseFont(CHOOSEFONT* pcf) override;
    // QFileDialog with the title and the one filter "All Files (*.*)",
    // which lists every file.
    BOOL DoPromptFileName(std::string& fileName, const std::string& title, DWORD dwFlags,
                          BOOL bOpen, CFilePromptChoice* pChoice) override;
    // QPrintDialog on the program's printer, with the page range.
    BOOL DoPrintDialog(CPrintInfo* pInfo) override;

    // The open template dialog of pDlg (for tests), or nullptr.
    CQtTemplateDialog* FindDialog(CDialog* pDlg) const;

private:
    CQtPrintHost* m_pPrinting;
    std::map<CDialog*, CQtTemplateDialog*> m_open;
    // Modeless dialogs, also in m_open; children of the main window, which
    // may go first.
    std::map<CDialog*, QPointer<CQtTemplateDialog>> m_modeless;
};
