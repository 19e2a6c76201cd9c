/*
 * One class serves both dialogs: the constructor's flag picks the template and decides whether the
 * replacement text is exchanged.
 */
#include "view/find_dlg.h"

#include "res/resource.h"

CFindDlg::CFindDlg(bool bReplace) : CDialog(bReplace ? IDD_REPLACE : IDD_FIND), m_bReplace(bReplace) {
    for (UINT nID : {UINT(IDC_REPLACE), UINT(IDC_REPLACE_ALL)})
        OnCommand(nID, [this, nID] {
            // The fields are read before the dialog ends; if that fails, it stays open.
            if (UpdateData(TRUE))
                EndDialog(int(nID));
        });
}

void CFindDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FIND_WHAT, m_strFindWhat);
    if (m_bReplace)
        DDX_Text(pDX, IDC_REPLACE_WITH, m_strReplaceWith);
    DDX_Check(pDX, IDC_MATCH_CASE, m_bMatchCase);
    DDX_Check(pDX, IDC_WRAP_AROUND, m_bWrapAround);
}
