// The UUENCODE Filename dialog (IDD_UUENCODE_NAME): asks for the name that
// UUENCODE Document writes on the "begin" line of a document never saved.
#pragma once
#include <string>

#include "framework/dialog.h"

// Longest name the dialog accepts.
constexpr int UUENCODE_NAME_MAX = 255;

class CUuencodeNameDlg : public CDialog {
public:
    // The parent is the main window.
    CUuencodeNameDlg();

    // The name: shown in IDC_FILENAME when the dialog opens, read back on OK.
    std::string m_strFilename;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
