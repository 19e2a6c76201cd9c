/*
 * Edits one integer, the tab stop, and checks it against 1 to 100.
 */
#include "view/tab_stop_dlg.h"

#include "res/resource.h"

CTabStopDlg::CTabStopDlg(CWnd* pParent) : CDialog(IDD_TABSTOP, pParent), m_nTabStop(0) {}

void CTabStopDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TABSTOP, m_nTabStop);
    // The constructor's 0 lies outside this range.
    DDV_MinMaxInt(pDX, m_nTabStop, 1, 100);
}
