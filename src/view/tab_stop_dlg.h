// The Tab Stop dialog: asks for the tab stop distance in character cells.
#pragma once
#include "framework/base/types.h"
#include "framework/docview/dialog.h"

class CTabStopDlg : public CDialog {
public:
    explicit CTabStopDlg(CWnd* pParent = nullptr);

    // Shown in, and read back from, the edit control; 1 to 100 on OK.
    SHORT m_nTabStop;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
