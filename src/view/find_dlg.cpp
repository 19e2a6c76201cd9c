/*
 * Feeds both dialogs' buttons through one path: the controls are read into the members first, and
 * then the view's callback runs with the button's ID.
 */
#include "view/find_dlg.h"

#include "framework/docview/app_host.h"
#include "res/resource.h"


CFindDlg::CFindDlg(bool bReplace) : CDialog(bReplace ? IDD_REPLACE : IDD_FIND), m_bReplace(bReplace) {
    for (int nID : {IDC_REPLACE, IDC_REPLACE_ALL})
        OnCommand(UINT(nID), [this, nID] { Press(nID); });
}

void CFindDlg::Press(int nButton) {
    // When the controls cannot be read, the view is not told of the button.
    if (!UpdateData(TRUE))
        return;
    if (m_onButton)
        m_onButton(nButton);
}

void CFindDlg::SetStatus(const std::string& text) { SetDlgItemText(IDC_FIND_STATUS, text); }

// Nothing here closes the dialog, so it stays open for the next search.
void CFindDlg::OnOK() { Press(IDOK); }

void CFindDlg::OnCancel() {
    // Only what a button searched for is kept: Close searches nothing.
    if (m_onClose)
        m_onClose();
    // Destroyed last, so the callback still finds the window there.
    DestroyWindow();
}

void CFindDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FIND_WHAT, m_strFindWhat);
    if (m_bReplace)
        DDX_Text(pDX, IDC_REPLACE_WITH, m_strReplaceWith);
    DDX_Check(pDX, IDC_MATCH_CASE, m_bMatchCase);
    DDX_Check(pDX, IDC_WRAP_AROUND, m_bWrapAround);
}
