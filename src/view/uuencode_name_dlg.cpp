#include "view/uuencode_name_dlg.h"

#include "framework/text/text_decoder.h"
#include "res/resource.h"

CUuencodeNameDlg::CUuencodeNameDlg() : CDialog(IDD_UUENCODE_NAME) {}

void CUuencodeNameDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    CTextDecoder& decoder = GetTextDecoder(m_nNameEncoding);
    pDX->PrepareEditCtrl(IDC_FILENAME);
    if (!pDX->m_bSaveAndValidate) {
        const BYTE* p = reinterpret_cast<const BYTE*>(m_strFilename.data());
        pDX->m_pDlgWnd->SetDlgItemText(
            IDC_FILENAME, Utf8FromCodePoints(decoder.Decode(p, DWORD(m_strFilename.size()))));
        return;
    }
    std::string name =
        decoder.Encode(CodePointsFromUtf8(pDX->m_pDlgWnd->GetDlgItemText(IDC_FILENAME)));
    // Characters as the document counts them: a pair is one.
    const BYTE* p = reinterpret_cast<const BYTE*>(name.data());
    const DWORD n = DWORD(name.size());
    DWORD dwChars = 0;
    for (DWORD i = 0; i < n; i += DWORD(DbcsUnitLength(m_nNameEncoding, p, i, n)))
        ++dwChars;
    DDV_MaxChars(pDX, dwChars, UUENCODE_NAME_MAX);
    m_strFilename = std::move(name);
}
