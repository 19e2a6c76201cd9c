// The About box (IDD_ABOUTBOX): the icon, "CJK Vellora Version" with the
// version, and OK. Its texts are all in the dialog template.
#pragma once
#include "framework/docview/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
