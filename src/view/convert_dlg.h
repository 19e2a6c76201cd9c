// The Convert To dialog (IDD_CONVERT): the encoding to convert the text to,
// the line ends Save then writes, and what a character the target lacks
// becomes. Before anything changes, and again at every choice, it shows
// what the conversion would lose: how many characters have no form in the
// target, how many bytes are no characters of the text's encoding (kept as
// they are), and the first of them with their lines.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "document/line_ends.h"
#include "framework/base/types.h"
#include "framework/docview/dialog.h"

struct ConversionAccount;

class CConvertDlg : public CDialog {
public:
    // Works out the account of converting the text to nTarget with the
    // replacement (UTF-8); FALSE when the replacement cannot be written in
    // nTarget.
    using Counter = std::function<bool(int nTarget, const std::string& strReplacement, ConversionAccount& account)>;

    // nSource: the text's encoding; loaded: the line ends it has now.
    CConvertDlg(int nSource, LineEnds loaded, Counter count, CWnd* pParent = nullptr);

    // The choices, read back on Convert.
    int m_nTarget;
    // The line ends the list offers, in its order.
    enum { ENDS_AS_LOADED, ENDS_CRLF, ENDS_LF };
    int m_nLineEnds = ENDS_AS_LOADED;
    std::string m_strReplacement = "?";

    // The line ends Save writes after the conversion.
    LineEnds ChosenLineEnds() const;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Reads the choices from the controls and shows their account; FALSE
    // when the replacement cannot be written in the target.
    bool ShowAccount();

    int m_nSource;
    LineEnds m_loaded;
    Counter m_count;
};

// The account's lines as the dialog shows them (CONVERT_ACCOUNT_LINES of
// them, the unused ones empty), for converting from nSource to nTarget.
std::vector<std::string> ConvertAccountLines(int nSource, int nTarget, const ConversionAccount& account);
