// Modal dialogs with data exchange: a dialog's members are written into its
// controls when it opens and read back and validated on OK. A value that does
// not pass shows the standard prompt, gives its control the focus and keeps
// the dialog open.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/base/types.h"
#include "framework/window/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // A modeless dialog still open closes with its object.
    ~CDialog() override;

    // Runs the dialog through the dialog host: IDOK or IDCANCEL.
    virtual int DoModal();
    // Opens the dialog modeless (FALSE when the host cannot); EndDialog and
    // DestroyWindow then close it. IsOpen: a modeless dialog is up.
    BOOL Create();
    void DestroyWindow();
    BOOL IsOpen() const { return m_bModelessOpen; }
    UINT GetTemplateID() const { return m_nIDTemplate; }
    CWnd* GetParentWnd() const { return m_pParentWnd; }

    // Runs DoDataExchange: TRUE saves the controls into the members and
    // validates them, FALSE writes the members into the controls. FALSE when
    // a value did not pass (its prompt has been shown); the members saved
    // before it are then put back as they were.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void EndDialog(int nResult);

    void SetDlgItemText(int nID, const std::string& text);
    std::string GetDlgItemText(int nID) const;
    void GotoDlgCtrl(int nID);
    void CheckDlgButton(int nID, UINT nCheck);
    UINT IsDlgButtonChecked(int nID) const;
    void SetDlgItemList(int nID, const std::vector<std::string>& items);

    // Called by the dialog host. OnInitDialog fills the controls; OnOK saves
    // and validates and ends the dialog with IDOK when everything passed;
    // OnCancel ends it with IDCANCEL.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    BOOL m_bModelessOpen = FALSE;
};

// Thrown by CDataExchange::Fail and caught by UpdateData.
class CDataExchangeFailure {};

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    // Remembers the control being exchanged, for Fail.
    void PrepareEditCtrl(int nIDC) { m_idLastControl = nIDC; }
    // Gives the last control the focus and abandons the exchange.
    [[noreturn]] void Fail();
    // Remembers how to put a member back if the exchange fails.
    template <typename T>
    void Keep(T& member) {
        m_undo.push_back([&member, old = member] { member = old; });
    }
    void Undo();

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    int m_idLastControl = 0;

private:
    std::vector<std::function<void()>> m_undo;
};

// A signed decimal integer in an edit control. On save, text that is not an
// integer of the member's type (spaces around it allowed) prompts "Please
// enter an integer.".
void DDX_Text(CDataExchange* pDX, int nIDC, SHORT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// A text in an edit control, byte for byte.
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);

// A check box: checked is TRUE.
void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value);

// On save: outside [minVal, maxVal] prompts "Please enter an integer between
// %1 and %2." with the bounds filled in.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
// On save: more than nChars characters prompts "Please enter no more than %1
// characters." with nChars filled in.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
// The same for a text whose characters the caller has counted.
void DDV_MaxChars(CDataExchange* pDX, DWORD dwChars, int nChars);
