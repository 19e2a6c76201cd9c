/*
 * Moves values between a dialog's members and its controls, and passes window operations to the
 * dialog host. UpdateData runs DoDataExchange with a CDataExchange, whose m_bSaveAndValidate gives
 * the direction; the DDX functions carry the values and the DDV functions check them on save. A
 * rejected value shows a message, focuses the control last prepared and throws back to UpdateData,
 * which restores the members. A check therefore belongs directly after the exchange of its own
 * value.
 */
#include "framework/docview/dialog.h"

#include <cstdlib>
#include <limits>

#include "framework/docview/app_host.h"
#include "framework/docview/dialog_host.h"
#include "framework/i18n/translation.h"

namespace {
// The prompt with %1 and %2 replaced.
std::string FormatPrompt(const char* pattern, const std::string& a1, const std::string& a2 = "") {
    std::string out;
    // The pattern is translated before the markers are replaced, so a translation may reorder
    // them. Inserted arguments are not scanned again.
    for (const char* p = AfxTr(pattern); *p; ++p) {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            out += p[1] == '1' ? a1 : a2;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

[[noreturn]] void Prompt(CDataExchange* pDX, const std::string& text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Parses optional blanks, an optional sign, digits, optional blanks, into
// [lo, hi]; false for anything else or a value out of that range.
bool ParseInteger(const std::string& text, long long lo, long long hi, long long& value) {
    size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    size_t digits = i;
    long long v = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        // Digits are gathered without their sign, so the limit is one above hi: for SHORT, 32768
        // must pass here because -32768 is valid, and a plain 32768 fails the range test below.
        // Stopping early also keeps a long run of digits from overflowing v.
        if (v > hi + 1)  // beyond any value of the type, whatever the sign
            return false;
        ++i;
    }
    // Empty text, blanks alone or a lone sign end here.
    if (i == digits)
        return false;
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i != n)
        return false;
    v = negative ? -v : v;
    if (v < lo || v > hi)
        return false;
    value = v;
    return true;
}

void ExchangeInteger(CDataExchange* pDX, int nIDC, long long lo, long long hi, long long& value) {
    // Must come before the parse, so that Fail knows which control to focus.
    pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(pDX->m_pDlgWnd->GetDlgItemText(nIDC), lo, hi, v))
            Prompt(pDX, AfxTr("Please enter an integer."));
        value = v;
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, std::to_string(value));
    }
}
}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() { DestroyWindow(); }

int CDialog::DoModal() { return AfxGetDialogHost()->RunModalDialog(this); }

BOOL CDialog::Create() {
    // A second Create on an open dialog brings up the existing one instead of making another.
    if (m_bModelessOpen) {
        AfxGetDialogHost()->ActivateModelessDialog(this);
        return TRUE;
    }
    // Set before the host call, so that an EndDialog made during creation already takes the
    // modeless path.
    m_bModelessOpen = TRUE;
    if (!AfxGetDialogHost()->CreateModelessDialog(this))
        m_bModelessOpen = FALSE;
    return m_bModelessOpen;
}

void CDialog::DestroyWindow() {
    if (!m_bModelessOpen)
        return;
    // Cleared before the host call, so that a nested DestroyWindow returns at the test above.
    m_bModelessOpen = FALSE;
    AfxGetDialogHost()->DestroyModelessDialog(this);
}

void CDialog::SetDlgItemList(int nID, const std::vector<std::string>& items) {
    AfxGetDialogHost()->SetDlgItemList(this, nID, items);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        dx.Undo();
        return FALSE;
    }
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    // A modeless dialog has no DoModal caller waiting, so nResult is dropped.
    if (m_bModelessOpen)
        DestroyWindow();
    else
        AfxGetDialogHost()->EndDialog(this, nResult);
}

void CDialog::SetDlgItemText(int nID, const std::string& text) {
    AfxGetDialogHost()->SetDlgItemText(this, nID, text);
}

std::string CDialog::GetDlgItemText(int nID) const {
    return AfxGetDialogHost()->GetDlgItemText(const_cast<CDialog*>(this), nID);
}

void CDialog::GotoDlgCtrl(int nID) { AfxGetDialogHost()->GotoDlgCtrl(this, nID); }

void CDialog::CheckDlgButton(int nID, UINT nCheck) { AfxGetDialogHost()->CheckDlgButton(this, nID, nCheck); }

UINT CDialog::IsDlgButtonChecked(int nID) const {
    return AfxGetDialogHost()->IsDlgButtonChecked(const_cast<CDialog*>(this), nID);
}

BOOL CDialog::OnInitDialog() {
    // An override that neither calls this base version nor UpdateData(FALSE) leaves the controls
    // unfilled.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

void CDataExchange::Undo() {
    // Runs backwards so that a member kept twice ends with its oldest value: kept as 5 and then as
    // 7, it goes to 7 and then to 5.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
        (*it)();
    m_undo.clear();
}

void CDataExchange::Fail() {
    // An id of 0 means that no control has been prepared, and the focus stays where it is.
    if (m_idLastControl)
        m_pDlgWnd->GotoDlgCtrl(m_idLastControl);
    throw CDataExchangeFailure();
}

void DDX_Text(CDataExchange* pDX, int nIDC, SHORT& value) {
    // Kept before the member changes, since a later field may still fail and undo this one.
    if (pDX->m_bSaveAndValidate)
        pDX->Keep(value);
    long long v = value;
    ExchangeInteger(pDX, nIDC, std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::max(),
                    v);
    // The cast loses nothing: on save, a value outside SHORT has already thrown, and otherwise v
    // is unchanged.
    value = static_cast<SHORT>(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->m_bSaveAndValidate)
        pDX->Keep(value);
    long long v = value;
    ExchangeInteger(pDX, nIDC, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v);
    value = static_cast<int>(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
    pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        pDX->Keep(value);
        value = pDX->m_pDlgWnd->GetDlgItemText(nIDC);
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, value);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value) {
    if (pDX->m_bSaveAndValidate) {
        pDX->Keep(value);
        // Any nonzero check state is stored as TRUE.
        value = pDX->m_pDlgWnd->IsDlgButtonChecked(nIDC) ? TRUE : FALSE;
    } else {
        pDX->m_pDlgWnd->CheckDlgButton(nIDC, value ? 1 : 0);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    // Both bounds are allowed values; when the controls are being filled nothing is checked.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    Prompt(pDX, FormatPrompt(N_("Please enter an integer between %1 and %2."), std::to_string(minVal),
                             std::to_string(maxVal)));
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars) {
    DDV_MaxChars(pDX, DWORD(value.size()), nChars);
}

void DDV_MaxChars(CDataExchange* pDX, DWORD dwChars, int nChars) {
    // Widening avoids an unsigned comparison, in which a negative nChars would become a huge
    // limit. A count equal to nChars passes.
    if (!pDX->m_bSaveAndValidate || static_cast<long long>(dwChars) <= nChars)
        return;
    Prompt(pDX, FormatPrompt(N_("Please enter no more than %1 characters."), std::to_string(nChars)));
}
