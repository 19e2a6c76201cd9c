// A modal dialog laid out from a dialog template of the resources: static
// texts, icons, edit controls and push buttons placed in dialog units of the
// template's font. The buttons and the keys go to the framework's dialog
// object: OK (and Enter) to its OnOK, Cancel, Escape and the close box to
// its OnCancel; it ends the dialog with EndDialog.
#pragma once
#include <QDialog>
#include <map>
#include <vector>

#include "framework/docview/resources.h"

class CDialog;

class CQtTemplateDialog : public QDialog {
    Q_OBJECT
public:
    CQtTemplateDialog(const DIALOGTEMPLATE& dlgTemplate, CDialog* pDlg, QWidget* pParent);

    // The control with the id (nullptr when there is none).
    QWidget* Control(int nID) const;
    // Gives the first control reached with Tab the focus.
    void FocusFirstTabStop();

    // EndDialog: the result, once given.
    void End(int nResult);
    bool IsEnded() const { return m_bEnded; }
    int GetEndResult() const { return m_nEndResult; }

    // Pixels of a horizontal and a vertical dialog unit, times 4 and 8.
    int BaseUnitX() const { return m_nBaseX; }
    int BaseUnitY() const { return m_nBaseY; }

public slots:
    void accept() override;
    void reject() override;

private:
    QRect Place(const DLGCONTROL& c) const;

    CDialog* m_pDlg;
    int m_nBaseX = 6;
    int m_nBaseY = 13;
    std::map<int, QWidget*> m_controls;
    std::vector<QWidget*> m_tabStops;
    bool m_bEnded = false;
    int m_nEndResult = 0;
};
