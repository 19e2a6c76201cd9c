// The Find dialog (IDD_FIND) and the Replace dialog (IDD_REPLACE), modeless:
// they stay open while the user works in the text. Each button reads the
// controls into the members and tells the view what it asks for (IDOK: Find
// Next, IDC_REPLACE, IDC_REPLACE_ALL); Close (IDCANCEL) tells it the
// dialog goes, then closes it.
#pragma once
#include <functional>
#include <string>

#include "framework/docview/dialog.h"

class CFindDlg : public CDialog {
public:
    // bReplace: the Replace dialog, with its second text and two buttons.
    explicit CFindDlg(bool bReplace);

    bool IsReplace() const { return m_bReplace; }

    // As typed, in UTF-8; shown when the dialog opens, read back at each
    // button.
    std::string m_strFindWhat;
    std::string m_strReplaceWith;
    BOOL m_bMatchCase = FALSE;
    BOOL m_bWrapAround = TRUE;

    // What the view does for a button (the members already read), and when
    // the dialog goes.
    std::function<void(int nButton)> m_onButton;
    std::function<void()> m_onClose;

    // The line under the options: what the last button found or did.
    void SetStatus(const std::string& text);

    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Press(int nButton);

    bool m_bReplace;
};
