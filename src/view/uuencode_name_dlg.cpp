#include "view/uuencode_name_dlg.h"

#include "res/resource.h"

CUuencodeNameDlg::CUuencodeNameDlg() : CDialog(IDD_UUENCODE_NAME) {}

void CUuencodeNameDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILENAME, m_strFilename);
    DDV_MaxChars(pDX, m_strFilename, UUENCODE_NAME_MAX);
}
