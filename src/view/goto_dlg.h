// The Go To Line dialog: asks for a line number as the line pane counts
// lines (display lines, from 1).
#pragma once
#include "framework/base/types.h"
#include "framework/docview/dialog.h"

class CGoToDlg : public CDialog {
public:
    // nLines: the text's last line number; OK takes 1 to nLines.
    CGoToDlg(int nLines, CWnd* pParent = nullptr);

    int m_nLine = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nLines;
};
