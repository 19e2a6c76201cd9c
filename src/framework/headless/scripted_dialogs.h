// Dialogs answered from a script: a queue of attempts at the modal dialogs
// (control texts to type, then OK or Cancel), font chooser results, file
// prompt results and print dialog results. Every dialog shown is recorded.
// An empty queue answers Cancel.
#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/docview/app_host.h"
#include "framework/docview/common_dialogs.h"
#include "framework/docview/dialog_host.h"
#include "framework/docview/print_info.h"

// One press of a button in a modal dialog, after typing the texts into
// their controls (controls not named keep their text).
struct CDialogAttempt {
    std::map<int, std::string> m_texts;
    int m_nButton = IDOK;  // IDOK, IDCANCEL or the id of another push button
    std::map<int, UINT> m_checks;  // check boxes to set first
};

struct CDialogRun {
    UINT m_nIDTemplate = 0;
    std::map<int, std::string> m_initialTexts;  // as the dialog filled them on opening
    std::map<int, std::string> m_finalTexts;    // when it ended
    std::map<int, UINT> m_initialChecks;        // check boxes, as for the texts
    std::map<int, UINT> m_finalChecks;
    int m_nAttempts = 0;                        // attempts used
    std::vector<int> m_focused;                 // controls given the focus, in order
    int m_nResult = 0;
    bool m_bScriptRanOut = false;               // cancelled because no attempt was left
};

struct CFontChooserCall {
    CHOOSEFONT m_cf;     // the record as passed in
    LOGFONT m_logFont;   // *lpLogFont as passed in
};

struct CFilePromptCall {
    std::string m_initialName;
    std::string m_title;
    DWORD m_dwFlags;
    BOOL m_bOpen;
    std::optional<CFilePromptChoice> m_choice;  // the list offered under the name, if any
};

class CScriptedDialogs : public IDialogHost {
public:
    void QueueAttempt(std::map<int, std::string> texts, int nButton = IDOK) {
        m_attempts.push_back(CDialogAttempt{std::move(texts), nButton, {}});
    }
    void QueueAttempt(std::map<int, std::string> texts, std::map<int, UINT> checks, int nButton) {
        m_attempts.push_back(CDialogAttempt{std::move(texts), nButton, std::move(checks)});
    }
    void QueueFont(const LOGFONT& lf) { m_fonts.push_back(lf); }
    void QueueFontCancel() { m_fonts.push_back(std::nullopt); }
    // OK on the name, with the item nChoice of the prompt's list picked
    // (-1: the one it showed first).
    void QueueFileName(const std::string& path, int nChoice = -1) {
        m_files.push_back(FileAnswer{path, nChoice});
    }
    void QueueFileCancel() { m_files.push_back(std::nullopt); }
    // OK with the page range chosen, or Cancel.
    void QueuePrintDialog(bool bOK, UINT nFrom = 1, UINT nTo = PRINT_PAGE_UNKNOWN) {
        m_prints.push_back(PrintAnswer{bOK, nFrom, nTo});
    }
    // Attempts, fonts, file names and print answers not used yet.
    std::size_t Pending() const {
        return m_attempts.size() + m_fonts.size() + m_files.size() + m_prints.size();
    }

    // Modeless dialogs: the one open with the template (nullptr: none), a
    // press of a button in it after typing the attempt's texts, and what its
    // controls show now.
    CDialog* FindModeless(UINT nIDTemplate) const;
    void PressInModeless(UINT nIDTemplate, const CDialogAttempt& attempt);
    std::string ModelessText(UINT nIDTemplate, int nIDC) const;
    std::vector<std::string> ModelessList(UINT nIDTemplate, int nIDC) const;
    int m_nModelessActivations = 0;

    std::vector<CDialogRun> m_runs;
    std::vector<CFontChooserCall> m_fontCalls;
    std::vector<CFilePromptCall> m_fileCalls;
    int m_nPrintDialogs = 0;

    // IDialogHost
    int RunModalDialog(CDialog* pDlg) override;
    void EndDialog(CDialog* pDlg, int nResult) override;
    void SetDlgItemText(CDialog* pDlg, int nIDC, const std::string& text) override;
    std::string GetDlgItemText(CDialog* pDlg, int nIDC) override;
    void GotoDlgCtrl(CDialog* pDlg, int nIDC) override;
    void CheckDlgButton(CDialog* pDlg, int nIDC, UINT nCheck) override;
    UINT IsDlgButtonChecked(CDialog* pDlg, int nIDC) override;
    void SetDlgItemList(CDialog* pDlg, int nIDC, const std::vector<std::string>& items) override;
    BOOL CreateModelessDialog(CDialog* pDlg) override;
    void DestroyModelessDialog(CDialog* pDlg) override;
    void ActivateModelessDialog(CDialog* pDlg) override;
    BOOL ChooseFont(CHOOSEFONT* pcf) override;
    BOOL DoPromptFileName(std::string& fileName, const std::string& title, DWORD dwFlags,
                          BOOL bOpen, CFilePromptChoice* pChoice) override;
    BOOL DoPrintDialog(CPrintInfo* pInfo) override;

private:
    struct FileAnswer {
        std::string path;
        int nChoice;
    };
    struct PrintAnswer {
        bool bOK;
        UINT nFrom;
        UINT nTo;
    };
    struct Open {
        std::map<int, std::string> texts;
        std::map<int, UINT> checks;
        std::map<int, std::vector<std::string>> lists;
        bool bModeless = false;
        std::size_t nRun;  // its record in m_runs
        bool bEnded = false;
        int nResult = IDCANCEL;
    };
    Open* Find(CDialog* pDlg);
    // Fills the controls as the attempt says and presses its button.
    void Press(CDialog* pDlg, Open& open, const CDialogAttempt& attempt);

    std::deque<CDialogAttempt> m_attempts;
    std::deque<std::optional<LOGFONT>> m_fonts;
    std::deque<std::optional<FileAnswer>> m_files;
    std::deque<PrintAnswer> m_prints;
    std::map<CDialog*, Open> m_open;
};
