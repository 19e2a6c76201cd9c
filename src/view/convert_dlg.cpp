/*
 * Lets the user choose the target encoding, line ends and replacement text for a conversion, and
 * shows beforehand what the conversion would lose. A new choice in either list runs ShowAccount,
 * which reads the controls into the members through DoDataExchange, passes the target and
 * replacement to the counter given at construction, and writes the resulting account into a fixed
 * set of text rows. OnOK goes through the same step, so the dialog closes with IDOK only after a
 * count that succeeded.
 */
#include "view/convert_dlg.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/base/format_text.h"
#include "framework/docview/app.h"
#include "framework/docview/app_host.h"
#include "framework/i18n/translation.h"
#include "framework/text/dbcs.h"
#include "framework/text/text_conversion.h"
#include "framework/text/text_decoder.h"
#include "res/resource.h"

namespace {

// The name strings must have consecutive resource ids in the order of the encoding numbers.
std::string EncodingName(int nEncoding) { return AfxLoadString(IDS_ENCODING_NAME + UINT(nEncoding)); }

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    // An item's position is its encoding number; DoDataExchange relies on this when it stores a
    // list index as m_nTarget.
    for (int n = 0; n < ENC_COUNT; ++n)
        names.push_back(AfxLoadString(IDS_ENCODING_LONG_NAME + UINT(n)));
    return names;
}

// The first item says which line ends the text has now.
std::vector<std::string> LineEndNames(LineEnds loaded) {
    const std::string crlf = AfxLoadString(IDS_LINE_ENDS_CRLF), lf = AfxLoadString(IDS_LINE_ENDS_LF);
    // The order must agree with the ENDS_ values, because the index of the chosen item becomes
    // m_nLineEnds.
    return {FormatText(AfxLoadString(IDS_LINE_ENDS_AS_LOADED), {loaded == LineEnds::Lf ? lf : crlf}), crlf, lf};
}

// The item of a list whose text the control shows; nKeep when none is.
int IndexOf(const std::vector<std::string>& items, const std::string& text, int nKeep) {
    // Of two items with the same text the first is found, so names within a list have to differ.
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? nKeep : int(it - items.begin());
}

// nDigits is a minimum: with 4, 0xE9 gives 00E9, while 0x1F600 keeps its five digits.
std::string Hex(unsigned long v, int nDigits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*lX", nDigits, v);
    return buf;
}

}  // namespace

// The result has exactly CONVERT_ACCOUNT_LINES entries, one for each row of the dialog.
std::vector<std::string> ConvertAccountLines(int nSource, int nTarget, const ConversionAccount& account) {
    std::vector<std::string> lines;
    if (account.nUnwritable == 0)
        lines.push_back(FormatText(AfxTr("Every character can be written in %1."), {EncodingName(nTarget)}));
    else
        lines.push_back(FormatText(AfxTr("Characters that cannot be written in %1, replaced: %2"),
                                   {EncodingName(nTarget), std::to_string(account.nUnwritable)}));
    if (account.nUndecodable > 0)
        lines.push_back(FormatText(AfxTr("Bytes that are no characters of %1, kept as they are: %2"),
                                   {EncodingName(nSource), std::to_string(account.nUndecodable)}));
    // The first characters lost, then the first bytes kept, one a line; the
    // last line says how many more there are.
    const std::size_t nRoom = CONVERT_ACCOUNT_LINES - lines.size();
    std::vector<std::string> details;
    for (const ConversionLoss& loss : account.unwritable)
        details.push_back(FormatText(AfxTr("Line %1: %2 (U+%3)"),
                                     {std::to_string(loss.nLine), Utf8FromCodePoints(std::u32string(1, loss.ch)),
                                      Hex(loss.ch, 4)}));
    for (const ConversionLoss& loss : account.undecodable)
        details.push_back(FormatText(AfxTr("Line %1: byte 0x%2"), {std::to_string(loss.nLine), Hex(loss.ch, 2)}));
    const unsigned long long nAll = account.nUnwritable + account.nUndecodable;
    // The account may list fewer losses than it counts, so both sizes are tested. With nRoom 4, 5
    // details and 10 losses, 3 details stay and the last row says 7 more; 4 details for 4 losses
    // all stay.
    if (details.size() > nRoom || nAll > details.size()) {
        const std::size_t nShown = std::min(details.size(), nRoom - 1);
        details.resize(nShown);
        details.push_back(FormatText(AfxTr("and %1 more"), {std::to_string(nAll - nShown)}));
    }
    lines.insert(lines.end(), details.begin(), details.end());
    // Pads with empty strings, which clear rows left from a longer account.
    lines.resize(CONVERT_ACCOUNT_LINES);
    return lines;
}

CConvertDlg::CConvertDlg(int nSource, LineEnds loaded, Counter count, CWnd* pParent)
    : CDialog(IDD_CONVERT, pParent),
      // What a legacy text is most often converted to; a UTF-8 text to Western.
      m_nTarget(nSource == ENC_UTF8 ? ENC_LATIN1 : ENC_UTF8),
      m_nSource(nSource),
      m_loaded(loaded),
      m_count(std::move(count)) {
    for (int nID : {IDC_CONVERT_TO, IDC_CONVERT_LINE_ENDS})
        OnCommand(UINT(nID), [this] { ShowAccount(); });
}

LineEnds CConvertDlg::ChosenLineEnds() const {
    switch (m_nLineEnds) {
    case ENDS_CRLF: return LineEnds::CrLf;
    case ENDS_LF: return LineEnds::Lf;
    default: return m_loaded;
    }
}

// The lists are filled before the base call, where MFC moves the members into the controls;
// ShowAccount comes last because it reads those controls back.
BOOL CConvertDlg::OnInitDialog() {
    SetDlgItemList(IDC_CONVERT_TO, TargetNames());
    SetDlgItemList(IDC_CONVERT_LINE_ENDS, LineEndNames(m_loaded));
    CDialog::OnInitDialog();
    ShowAccount();
    return TRUE;
}

void CConvertDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        // A text that matches no item leaves the earlier choice in place.
        m_nTarget = IndexOf(TargetNames(), GetDlgItemText(IDC_CONVERT_TO), m_nTarget);
        m_nLineEnds = IndexOf(LineEndNames(m_loaded), GetDlgItemText(IDC_CONVERT_LINE_ENDS), m_nLineEnds);
    } else {
        SetDlgItemText(IDC_CONVERT_TO, TargetNames()[std::size_t(m_nTarget)]);
        SetDlgItemText(IDC_CONVERT_LINE_ENDS, LineEndNames(m_loaded)[std::size_t(m_nLineEnds)]);
    }
    DDX_Text(pDX, IDC_CONVERT_REPLACEMENT, m_strReplacement);
}

bool CConvertDlg::ShowAccount() {
    if (!UpdateData(TRUE))
        return false;
    ConversionAccount account;
    std::vector<std::string> lines;
    const bool bWritable = m_count(m_nTarget, m_strReplacement, account);
    if (bWritable) {
        lines = ConvertAccountLines(m_nSource, m_nTarget, account);
    } else {
        // Blanks every row first, so nothing of the previous account remains below the message.
        lines.assign(CONVERT_ACCOUNT_LINES, std::string());
        lines[0] = FormatText(AfxTr("The replacement cannot be written in %1."), {EncodingName(m_nTarget)});
    }
    // The row controls need consecutive ids from IDC_CONVERT_ACCOUNT.
    for (int i = 0; i < CONVERT_ACCOUNT_LINES; ++i)
        SetDlgItemText(IDC_CONVERT_ACCOUNT + i, lines[std::size_t(i)]);
    return bWritable;
}

void CConvertDlg::OnOK() {
    // The account shown is the one of the choices made: a replacement typed
    // since the last choice is counted now.
    if (!ShowAccount()) {
        AfxMessageBox(FormatText(AfxTr("The replacement cannot be written in %1."), {EncodingName(m_nTarget)}),
                      MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(IDC_CONVERT_REPLACEMENT);
        return;
    }
    // ShowAccount has already stored the controls in the members, so no further exchange is needed
    // here.
    EndDialog(IDOK);
}
