// The UUENCODE Filename dialog (IDD_UUENCODE_NAME): asks for the name that
// UUENCODE Document writes on the "begin" line of a document never saved.
#pragma once
#include <string>

#include "framework/docview/dialog.h"
#include "framework/text/dbcs.h"

// Longest name the dialog accepts.
constexpr int UUENCODE_NAME_MAX = 255;

class CUuencodeNameDlg : public CDialog {
public:
    // The parent is the main window.
    CUuencodeNameDlg();

    // The name, in the bytes of the document encoding m_nNameEncoding: shown
    // decoded in IDC_FILENAME when the dialog opens; on OK what the control
    // holds goes back in as typed text does (a character the encoding lacks
    // as '?'), refused with the framework's prompt beyond 255 characters of
    // the encoding.
    std::string m_strFilename;
    int m_nNameEncoding = ENC_LATIN1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
