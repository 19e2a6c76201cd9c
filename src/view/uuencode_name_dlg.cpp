#include "view/uuencode_name_dlg.h"

#include "framework/base/format_text.h"
#include "framework/docview/app.h"
#include "framework/docview/app_host.h"
#include "framework/i18n/translation.h"
#include "framework/text/text_decoder.h"
#include "res/resource.h"
#include "view/unwritable_names.h"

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
    const std::u32string typed = CodePointsFromUtf8(pDX->m_pDlgWnd->GetDlgItemText(IDC_FILENAME));
    // The name goes into the text: a character the encoding cannot write
    // would become '?' there, so the name is refused and the box stays.
    const std::string lacking = NameUnwritable(m_nNameEncoding, typed);
    if (!lacking.empty()) {
        AfxMessageBox(FormatText(AfxTr("%1 cannot be written in %2"),
                                 {lacking, AfxLoadString(IDS_ENCODING_NAME + UINT(m_nNameEncoding))}),
                      MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    std::string name = decoder.Encode(typed);
    // Characters as the document counts them: a pair is one.
    const BYTE* p = reinterpret_cast<const BYTE*>(name.data());
    const DWORD n = DWORD(name.size());
    DWORD dwChars = 0;
    for (DWORD i = 0; i < n; i += DWORD(DbcsUnitLength(m_nNameEncoding, p, i, n)))
        ++dwChars;
    DDV_MaxChars(pDX, dwChars, UUENCODE_NAME_MAX);
    m_strFilename = std::move(name);
}
