#include "res/dialogs.h"

#include "framework/app_host.h"
#include "res/resource.h"
#include "res/version.h"

namespace {

constexpr DWORD kDialogStyle = DLGS_MODALFRAME | DLGS_CAPTION | DLGS_SYSMENU;
constexpr DWORD kEditStyle = DLGF_BORDER | DLGF_TABSTOP | DLGF_AUTOHSCROLL;

constexpr DLGCONTROL kAbout[] = {
    {DLGCTL_ICON, IDC_STATIC, nullptr, IDR_MAINFRAME, 10, 10, 18, 20, 0},
    {DLGCTL_STATIC, IDC_STATIC, "CJK Vellora Version " VELLORA_VERSION_SHORT, 0,
     40, 10, 119, 8, DLGF_NOPREFIX},
    {DLGCTL_DEFPUSHBUTTON, IDOK, "OK", 0, 176, 6, 32, 14, DLGF_TABSTOP | DLGF_GROUP},
};

constexpr DLGCONTROL kTabStop[] = {
    {DLGCTL_STATIC, IDC_STATIC, "Tab Stop:", 0, 10, 20, 40, 8, 0},
    {DLGCTL_EDIT, IDC_TABSTOP, nullptr, 0, 50, 20, 40, 11, kEditStyle},
    {DLGCTL_DEFPUSHBUTTON, IDOK, "OK", 0, 131, 6, 50, 14, DLGF_TABSTOP | DLGF_GROUP},
    {DLGCTL_PUSHBUTTON, IDCANCEL, "Cancel", 0, 131, 23, 50, 14, DLGF_TABSTOP},
};

constexpr DLGCONTROL kUuencodeName[] = {
    {DLGCTL_STATIC, IDC_STATIC, "Filename:", 0, 15, 10, 80, 10, 0},
    {DLGCTL_EDIT, IDC_FILENAME, nullptr, 0, 15, 20, 155, 14, kEditStyle},
    {DLGCTL_DEFPUSHBUTTON, IDOK, "OK", 0, 25, 45, 50, 14, DLGF_TABSTOP | DLGF_GROUP},
    {DLGCTL_PUSHBUTTON, IDCANCEL, "Cancel", 0, 100, 45, 50, 14, DLGF_TABSTOP},
};

constexpr DIALOGTEMPLATE kDialogs[] = {
    // As high as its controls need: the icon ends at 30, plus the top margin.
    {IDD_ABOUTBOX, "About CJK Vellora", "MS Sans Serif", 8, kDialogStyle, 34, 22, 218, 40, kAbout},
    {IDD_TABSTOP, "Tab Stop", "MS Sans Serif", 8, kDialogStyle, 0, 0, 187, 46, kTabStop},
    {IDD_UUENCODE_NAME, "UUENCODE Filename", "MS Sans Serif", 8, kDialogStyle, 0, 0, 187, 66,
     kUuencodeName},
};

}  // namespace

std::span<const DIALOGTEMPLATE> GetDialogTemplates() { return kDialogs; }

const DIALOGTEMPLATE* GetDialogTemplate(UINT nIDTemplate) {
    for (const DIALOGTEMPLATE& d : kDialogs)
        if (d.nID == nIDTemplate)
            return &d;
    return nullptr;
}
