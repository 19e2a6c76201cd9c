// The Find dialog (IDD_FIND) and the Replace dialog (IDD_REPLACE). Both
// end with the button pressed: IDOK (Find Next), IDC_REPLACE,
// IDC_REPLACE_ALL or IDCANCEL; the view then does what it asks.
#pragma once
#include <string>

#include "framework/dialog.h"

class CFindDlg : public CDialog {
public:
    // bReplace: the Replace dialog, with its second text and two buttons.
    explicit CFindDlg(bool bReplace);

    // As typed, in UTF-8; shown when the dialog opens, read back when it ends.
    std::string m_strFindWhat;
    std::string m_strReplaceWith;
    BOOL m_bMatchCase = FALSE;
    BOOL m_bWrapAround = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool m_bReplace;
};
