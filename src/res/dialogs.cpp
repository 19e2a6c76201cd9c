#include "res/dialogs.h"

#include <string_view>

#include "framework/app_host.h"
#include "framework/translation.h"
#include "res/resource.h"
#include "res/version.h"

namespace {

constexpr DWORD kDialogStyle = DLGS_MODALFRAME | DLGS_CAPTION | DLGS_SYSMENU;
constexpr DWORD kEditStyle = DLGF_BORDER | DLGF_TABSTOP | DLGF_AUTOHSCROLL;

// Written out whole, so that the catalogues hold it as it is shown; the
// assertion keeps it the version's.
constexpr const char kAboutVersion[] = N_("CJK Vellora Version 1.0");
static_assert(std::string_view(kAboutVersion) == "CJK Vellora Version " VELLORA_VERSION_SHORT);

constexpr DLGCONTROL kAbout[] = {
    {DLGCTL_ICON, IDC_STATIC, nullptr, IDR_MAINFRAME, 10, 10, 18, 20, 0},
    {DLGCTL_STATIC, IDC_STATIC, kAboutVersion, 0,
     40, 10, 119, 8, DLGF_NOPREFIX},
    {DLGCTL_DEFPUSHBUTTON, IDOK, N_("OK"), 0, 176, 6, 32, 14, DLGF_TABSTOP | DLGF_GROUP},
};

constexpr DLGCONTROL kTabStop[] = {
    {DLGCTL_STATIC, IDC_STATIC, N_("Tab Stop:"), 0, 10, 20, 40, 8, 0},
    {DLGCTL_EDIT, IDC_TABSTOP, nullptr, 0, 50, 20, 40, 11, kEditStyle},
    {DLGCTL_DEFPUSHBUTTON, IDOK, N_("OK"), 0, 131, 6, 50, 14, DLGF_TABSTOP | DLGF_GROUP},
    {DLGCTL_PUSHBUTTON, IDCANCEL, N_("Cancel"), 0, 131, 23, 50, 14, DLGF_TABSTOP},
};

constexpr DLGCONTROL kUuencodeName[] = {
    {DLGCTL_STATIC, IDC_STATIC, N_("Filename:"), 0, 15, 10, 80, 10, 0},
    {DLGCTL_EDIT, IDC_FILENAME, nullptr, 0, 15, 20, 155, 14, kEditStyle},
    {DLGCTL_DEFPUSHBUTTON, IDOK, N_("OK"), 0, 25, 45, 50, 14, DLGF_TABSTOP | DLGF_GROUP},
    {DLGCTL_PUSHBUTTON, IDCANCEL, N_("Cancel"), 0, 100, 45, 50, 14, DLGF_TABSTOP},
};

constexpr DWORD kButtonStyle = DLGF_TABSTOP;
constexpr DWORD kCheckStyle = DLGF_TABSTOP;

constexpr DLGCONTROL kFind[] = {
    {DLGCTL_STATIC, IDC_STATIC, N_("Fi&nd what:"), 0, 6, 8, 44, 8, 0},
    {DLGCTL_EDIT, IDC_FIND_WHAT, nullptr, 0, 52, 6, 130, 12, kEditStyle},
    {DLGCTL_CHECKBOX, IDC_MATCH_CASE, N_("Match &case"), 0, 6, 26, 80, 10, kCheckStyle},
    {DLGCTL_CHECKBOX, IDC_WRAP_AROUND, N_("&Wrap around"), 0, 6, 38, 80, 10, kCheckStyle},
    {DLGCTL_DEFPUSHBUTTON, IDOK, N_("&Find Next"), 0, 190, 5, 56, 14, kButtonStyle | DLGF_GROUP},
    {DLGCTL_PUSHBUTTON, IDCANCEL, N_("Cancel"), 0, 190, 23, 56, 14, kButtonStyle},
};

constexpr DLGCONTROL kReplace[] = {
    {DLGCTL_STATIC, IDC_STATIC, N_("Fi&nd what:"), 0, 6, 8, 48, 8, 0},
    {DLGCTL_EDIT, IDC_FIND_WHAT, nullptr, 0, 56, 6, 126, 12, kEditStyle},
    {DLGCTL_STATIC, IDC_STATIC, N_("Re&place with:"), 0, 6, 26, 48, 8, 0},
    {DLGCTL_EDIT, IDC_REPLACE_WITH, nullptr, 0, 56, 24, 126, 12, kEditStyle},
    {DLGCTL_CHECKBOX, IDC_MATCH_CASE, N_("Match &case"), 0, 6, 44, 80, 10, kCheckStyle},
    {DLGCTL_CHECKBOX, IDC_WRAP_AROUND, N_("&Wrap around"), 0, 6, 56, 80, 10, kCheckStyle},
    {DLGCTL_DEFPUSHBUTTON, IDOK, N_("&Find Next"), 0, 190, 5, 56, 14, kButtonStyle | DLGF_GROUP},
    {DLGCTL_PUSHBUTTON, IDC_REPLACE, N_("&Replace"), 0, 190, 23, 56, 14, kButtonStyle},
    {DLGCTL_PUSHBUTTON, IDC_REPLACE_ALL, N_("Replace &All"), 0, 190, 41, 56, 14, kButtonStyle},
    {DLGCTL_PUSHBUTTON, IDCANCEL, N_("Cancel"), 0, 190, 59, 56, 14, kButtonStyle},
};

constexpr DIALOGTEMPLATE kDialogs[] = {
    // As high as its controls need: the icon ends at 30, plus the top margin.
    {IDD_ABOUTBOX, N_("About CJK Vellora"), "MS Sans Serif", 8, kDialogStyle, 34, 22, 218, 40, kAbout},
    {IDD_TABSTOP, N_("Tab Stop"), "MS Sans Serif", 8, kDialogStyle, 0, 0, 187, 46, kTabStop},
    {IDD_UUENCODE_NAME, N_("UUENCODE Filename"), "MS Sans Serif", 8, kDialogStyle, 0, 0, 187, 66,
     kUuencodeName},
    {IDD_FIND, N_("Find"), "MS Sans Serif", 8, kDialogStyle, 0, 0, 252, 54, kFind},
    {IDD_REPLACE, N_("Replace"), "MS Sans Serif", 8, kDialogStyle, 0, 0, 252, 78, kReplace},
};

}  // namespace

std::span<const DIALOGTEMPLATE> GetDialogTemplates() { return kDialogs; }

const DIALOGTEMPLATE* GetDialogTemplate(UINT nIDTemplate) {
    for (const DIALOGTEMPLATE& d : kDialogs)
        if (d.nID == nIDTemplate)
            return &d;
    return nullptr;
}
