// The backend's dialogs: modal dialogs (whose controls and their texts live
// in the backend), the font chooser, the file prompt and the print dialog.
#pragma once
#include <string>
#include <vector>

#include "framework/base/types.h"

class CDialog;
class CPrintInfo;
struct CHOOSEFONT;
struct CFilePromptChoice;

class IDialogHost {
public:
    virtual ~IDialogHost() = default;

    // Shows pDlg (its template pDlg->GetTemplateID()) modally: calls its
    // OnInitDialog, then OnOK or OnCancel as the user presses the buttons
    // (any other push button: pDlg->OnCmdMsg(id, nullptr)), until the
    // dialog calls EndDialog. Returns that result.
    virtual int RunModalDialog(CDialog* pDlg) = 0;
    virtual void EndDialog(CDialog* pDlg, int nResult) = 0;
    virtual void SetDlgItemText(CDialog* pDlg, int nIDC, const std::string& text) = 0;
    virtual std::string GetDlgItemText(CDialog* pDlg, int nIDC) = 0;
    // Gives the control the focus (its text selected).
    virtual void GotoDlgCtrl(CDialog* pDlg, int nIDC) = 0;
    // A check box's state: 1 checked, 0 not. A host without check boxes
    // keeps none.
    virtual void CheckDlgButton(CDialog* /*pDlg*/, int /*nIDC*/, UINT /*nCheck*/) {}
    virtual UINT IsDlgButtonChecked(CDialog* /*pDlg*/, int /*nIDC*/) { return 0; }
    // The earlier texts a combo box offers in its list, newest first.
    virtual void SetDlgItemList(CDialog* /*pDlg*/, int /*nIDC*/, const std::vector<std::string>& /*items*/) {}

    // A modeless dialog: shown beside the main window, which keeps working,
    // its buttons calling pDlg as a modal dialog's do; it stays until
    // DestroyModelessDialog. Calls OnInitDialog. FALSE when it cannot be
    // made (a host without modeless dialogs makes none).
    virtual BOOL CreateModelessDialog(CDialog* /*pDlg*/) { return FALSE; }
    virtual void DestroyModelessDialog(CDialog* /*pDlg*/) {}
    // Gives the open modeless dialog the keyboard again.
    virtual void ActivateModelessDialog(CDialog* /*pDlg*/) {}

    // The font dialog: TRUE and *pcf->lpLogFont filled on OK.
    virtual BOOL ChooseFont(CHOOSEFONT* pcf) = 0;
    // The open-file (bOpen) or save-file dialog, starting on fileName, with
    // pChoice's list (may be null) under the name: TRUE and the full path in
    // fileName, the item picked in pChoice->nChosen, on OK.
    virtual BOOL DoPromptFileName(std::string& fileName, const std::string& title, DWORD dwFlags,
                                  BOOL bOpen, CFilePromptChoice* pChoice) = 0;
    // The print dialog, choosing the printer and the pages
    // (pInfo->m_nFromPage, m_nToPage): TRUE on OK.
    virtual BOOL DoPrintDialog(CPrintInfo* pInfo) = 0;
};

// The installed host; never null (the default cancels every dialog).
IDialogHost* AfxGetDialogHost();
void AfxSetDialogHost(IDialogHost* pHost);
