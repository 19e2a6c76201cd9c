/*
 * Holds the dialog host in use, starting with a built-in one that shows nothing and answers every
 * dialog as cancelled. Callers of AfxGetDialogHost therefore get a host even before one is set.
 */
#include "framework/dialog_host.h"

#include "framework/app_host.h"
#include "framework/dialog.h"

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

CancellingDialogHost g_cancelling;
IDialogHost* g_dialogHost = &g_cancelling;
}  // namespace

IDialogHost* AfxGetDialogHost() { return g_dialogHost; }
// Null brings the cancelling host back. The pointer is not owned, so a host must be replaced here
// before it is destroyed.
void AfxSetDialogHost(IDialogHost* pHost) { g_dialogHost = pHost ? pHost : &g_cancelling; }
