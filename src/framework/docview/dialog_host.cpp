/*
 * Hands callers the dialog backend held in the application context, or a built-in one that answers
 * as if the user had cancelled, so that code opening a dialog needs no null check.
 */
#include "framework/docview/dialog_host.h"

#include "framework/base/context.h"
#include "framework/docview/app_host.h"
#include "framework/docview/dialog.h"

namespace {
class CancellingDialogHost : public IDialogHost {
public:
    int RunModalDialog(CDialog*) override { return IDCANCEL; }
    void EndDialog(CDialog*, int) override {}
    void SetDlgItemText(CDialog*, int, const std::string&) override {}
    std::string GetDlgItemText(CDialog*, int) override { return std::string(); }
    void GotoDlgCtrl(CDialog*, int) override {}
    BOOL ChooseFont(CHOOSEFONT*) override { return FALSE; }
    BOOL DoPromptFileName(std::string&, const std::string&, DWORD, BOOL, CFilePromptChoice*) override {
        return FALSE;
    }
    BOOL DoPrintDialog(CPrintInfo*) override { return FALSE; }
};

// Holds no state: the dialogs while no backend is installed.
CancellingDialogHost g_cancelling;
}  // namespace

IDialogHost* AfxGetDialogHost() {
    // Read anew on each call, so AfxSetDialogHost takes effect at the next lookup, and setting
    // null brings the cancelling host back.
    IDialogHost* pHost = AfxGetContext().m_hosts.pDialogs;
    return pHost ? pHost : &g_cancelling;
}
void AfxSetDialogHost(IDialogHost* pHost) { AfxGetContext().m_hosts.pDialogs = pHost; }
