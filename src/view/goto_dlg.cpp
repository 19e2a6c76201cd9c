/*
 * Exchanges the typed line number with m_nLine and bounds it by the count given at construction.
 */
#include "view/goto_dlg.h"

#include "res/resource.h"

CGoToDlg::CGoToDlg(int nLines, CWnd* pParent) : CDialog(IDD_GOTO, pParent), m_nLines(nLines) {}

void CGoToDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GOTO_LINE, m_nLine);
    DDV_MinMaxInt(pDX, m_nLine, 1, m_nLines);
}
