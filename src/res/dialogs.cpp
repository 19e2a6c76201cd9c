/*
 * Describes the program's dialogs as constant data: one control table per dialog, gathered in
 * kDialogs under the dialog's ID, where GetDialogTemplate looks them up. Control rows give type,
 * ID, text, icon resource, then x, y, width, height and style. Texts wrapped in N_ are only marked
 * for the message catalogues here; the tables hold the untranslated wording. Positions are fixed
 * numbers, so a control that is moved or added may also need a new dialog size in kDialogs.
 */
#include "res/dialogs.h"

#include <string_view>

#include "framework/docview/app_host.h"
#include "framework/i18n/translation.h"
#include "res/resource.h"
#include "res/version.h"

namespace {

constexpr DWORD kDialogStyle = DLGS_MODALFRAME | DLGS_CAPTION | DLGS_SYSMENU;
constexpr DWORD kEditStyle = DLGF_BORDER | DLGF_TABSTOP | DLGF_AUTOHSCROLL;

// Written out whole, so that the catalogues hold it as it is shown; the
// assertion keeps it the version's.
constexpr const char kAboutVersion[] = N_("CJK Vellora Version 1.0");
// string_view makes this a comparison of characters; comparing the two arrays directly would
// compare addresses.
static_assert(std::string_view(kAboutVersion) == "CJK Vellora Version " VELLORA_VERSION_SHORT);

// The icon row has no text and names its image in the fourth field, which is 0 in the other rows.
constexpr DLGCONTROL kAbout[] = {
    {DLGCTL_ICON, IDC_STATIC, nullptr, IDR_MAINFRAME, 10, 10, 18, 20, 0},
    {DLGCTL_STATIC, IDC_STATIC, kAboutVersion, 0,
     40, 10, 119, 8, DLGF_NOPREFIX},
    {DLGCTL_DEFPUSHBUTTON, IDOK, N_("OK"), 0, 176, 6, 32, 14, DLGF_TABSTOP | DLGF_GROUP},
};

// The right edge of the buttons is 131 + 50 = 181, which leaves a margin of 6 in the dialog's
// width of 187.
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

// Push buttons and check boxes need only the tab stop. DLGF_GROUP is added at the default button
// alone, in every dialog here, so a new button row goes after it without the flag.
constexpr DWORD kButtonStyle = DLGF_TABSTOP;
constexpr DWORD kCheckStyle = DLGF_TABSTOP;

// Find and Replace stay open while the user works in the text: the search
// text keeps the session's earlier ones in its list, and the line at the
// bottom says what the last button found or did.
constexpr DLGCONTROL kFind[] = {
    {DLGCTL_STATIC, IDC_STATIC, N_("Fi&nd what:"), 0, 6, 8, 44, 8, 0},
    {DLGCTL_COMBOBOX, IDC_FIND_WHAT, nullptr, 0, 52, 6, 130, 12, kEditStyle},
    {DLGCTL_CHECKBOX, IDC_MATCH_CASE, N_("Match &case"), 0, 6, 26, 80, 10, kCheckStyle},
    {DLGCTL_CHECKBOX, IDC_WRAP_AROUND, N_("&Wrap around"), 0, 6, 38, 80, 10, kCheckStyle},
    {DLGCTL_STATIC, IDC_FIND_STATUS, "", 0, 6, 52, 240, 8, DLGF_NOPREFIX},
    {DLGCTL_DEFPUSHBUTTON, IDOK, N_("&Find Next"), 0, 190, 5, 56, 14, kButtonStyle | DLGF_GROUP},
    {DLGCTL_PUSHBUTTON, IDCANCEL, N_("Close"), 0, 190, 23, 56, 14, kButtonStyle},
};

// The controls that Find also has keep the same IDs here, so code can address either dialog alike.
// IDOK is Find Next and IDCANCEL is Close, so IDOK must not be taken to mean that the dialog is
// finished. The letters after & differ within the dialog (n, p, c, w, f, r, a); a new control
// needs one not yet used.
constexpr DLGCONTROL kReplace[] = {
    {DLGCTL_STATIC, IDC_STATIC, N_("Fi&nd what:"), 0, 6, 8, 48, 8, 0},
    {DLGCTL_COMBOBOX, IDC_FIND_WHAT, nullptr, 0, 56, 6, 126, 12, kEditStyle},
    {DLGCTL_STATIC, IDC_STATIC, N_("Re&place with:"), 0, 6, 26, 48, 8, 0},
    {DLGCTL_COMBOBOX, IDC_REPLACE_WITH, nullptr, 0, 56, 24, 126, 12, kEditStyle},
    {DLGCTL_CHECKBOX, IDC_MATCH_CASE, N_("Match &case"), 0, 6, 44, 80, 10, kCheckStyle},
    {DLGCTL_CHECKBOX, IDC_WRAP_AROUND, N_("&Wrap around"), 0, 6, 56, 80, 10, kCheckStyle},
    {DLGCTL_STATIC, IDC_FIND_STATUS, "", 0, 6, 78, 180, 8, DLGF_NOPREFIX},
    {DLGCTL_DEFPUSHBUTTON, IDOK, N_("&Find Next"), 0, 190, 5, 56, 14, kButtonStyle | DLGF_GROUP},
    {DLGCTL_PUSHBUTTON, IDC_REPLACE, N_("&Replace"), 0, 190, 23, 56, 14, kButtonStyle},
    {DLGCTL_PUSHBUTTON, IDC_REPLACE_ALL, N_("Replace &All"), 0, 190, 41, 56, 14, kButtonStyle},
    {DLGCTL_PUSHBUTTON, IDCANCEL, N_("Close"), 0, 190, 59, 56, 14, kButtonStyle},
};

// Only the label and the OK row differ in kind from a plain prompt: the label carries a mnemonic,
// and IDOK is the default button.
constexpr DLGCONTROL kGoTo[] = {
    {DLGCTL_STATIC, IDC_STATIC, N_("&Line number:"), 0, 6, 8, 50, 8, 0},
    {DLGCTL_EDIT, IDC_GOTO_LINE, nullptr, 0, 58, 6, 60, 12, kEditStyle},
    {DLGCTL_DEFPUSHBUTTON, IDOK, N_("OK"), 0, 131, 5, 50, 14, DLGF_TABSTOP | DLGF_GROUP},
    {DLGCTL_PUSHBUTTON, IDCANCEL, N_("Cancel"), 0, 131, 22, 50, 14, DLGF_TABSTOP},
};

// Convert To: the target and the line ends, the text written for a
// character the target lacks, and the account of what would be lost, worked
// out again at each choice, before anything changes.
constexpr DLGCONTROL kConvert[] = {
    {DLGCTL_STATIC, IDC_STATIC, N_("Convert &to:"), 0, 6, 8, 62, 8, 0},
    {DLGCTL_DROPLIST, IDC_CONVERT_TO, nullptr, 0, 70, 6, 124, 12, DLGF_TABSTOP},
    {DLGCTL_STATIC, IDC_STATIC, N_("&Line ends:"), 0, 6, 25, 62, 8, 0},
    {DLGCTL_DROPLIST, IDC_CONVERT_LINE_ENDS, nullptr, 0, 70, 23, 124, 12, DLGF_TABSTOP},
    {DLGCTL_STATIC, IDC_STATIC, N_("&Missing characters become:"), 0, 6, 42, 110, 8, 0},
    {DLGCTL_EDIT, IDC_CONVERT_REPLACEMENT, nullptr, 0, 120, 40, 74, 12, kEditStyle},
    {DLGCTL_STATIC, IDC_CONVERT_ACCOUNT + 0, "", 0, 6, 60, 256, 8, DLGF_NOPREFIX},
    {DLGCTL_STATIC, IDC_CONVERT_ACCOUNT + 1, "", 0, 6, 70, 256, 8, DLGF_NOPREFIX},
    {DLGCTL_STATIC, IDC_CONVERT_ACCOUNT + 2, "", 0, 14, 80, 248, 8, DLGF_NOPREFIX},
    {DLGCTL_STATIC, IDC_CONVERT_ACCOUNT + 3, "", 0, 14, 90, 248, 8, DLGF_NOPREFIX},
    {DLGCTL_STATIC, IDC_CONVERT_ACCOUNT + 4, "", 0, 14, 100, 248, 8, DLGF_NOPREFIX},
    {DLGCTL_DEFPUSHBUTTON, IDOK, N_("&Convert"), 0, 206, 5, 56, 14, kButtonStyle | DLGF_GROUP},
    {DLGCTL_PUSHBUTTON, IDCANCEL, N_("Cancel"), 0, 206, 22, 56, 14, kButtonStyle},
};
// The account rows use consecutive IDs from IDC_CONVERT_ACCOUNT, one for each line. Raising the
// count takes another row with the next ID and a higher dialog: at the present spacing a sixth
// line would start at 110 and end at 118, below the dialog's height of 114.
static_assert(CONVERT_ACCOUNT_LINES == 5, "one static a line of the account");

// Each row ends with x, y, width, height and the control table. Convert To shows how the size
// follows from the controls: its buttons end at 206 + 56 = 262 and its last line at 100 + 8 = 108,
// and a margin of 6 gives 268 by 114.
constexpr DIALOGTEMPLATE kDialogs[] = {
    // As high as its controls need: the icon ends at 30, plus the top margin.
    {IDD_ABOUTBOX, N_("About CJK Vellora"), "MS Sans Serif", 8, kDialogStyle, 34, 22, 218, 40, kAbout},
    {IDD_TABSTOP, N_("Tab Stop"), "MS Sans Serif", 8, kDialogStyle, 0, 0, 187, 46, kTabStop},
    {IDD_UUENCODE_NAME, N_("UUENCODE Filename"), "MS Sans Serif", 8, kDialogStyle, 0, 0, 187, 66,
     kUuencodeName},
    {IDD_FIND, N_("Find"), "MS Sans Serif", 8, kDialogStyle, 0, 0, 252, 64, kFind},
    {IDD_REPLACE, N_("Replace"), "MS Sans Serif", 8, kDialogStyle, 0, 0, 252, 90, kReplace},
    {IDD_GOTO, N_("Go To Line"), "MS Sans Serif", 8, kDialogStyle, 0, 0, 187, 42, kGoTo},
    {IDD_CONVERT, N_("Convert To"), "MS Sans Serif", 8, kDialogStyle, 0, 0, 268, 114, kConvert},
};

}  // namespace

// The view covers static data, so callers may keep it but do not own it.
std::span<const DIALOGTEMPLATE> GetDialogTemplates() { return kDialogs; }

// Returns a pointer into the static table, or null when no dialog has the ID, so the caller must
// check before use. The first match wins, so a second row with the same ID would never be found.
const DIALOGTEMPLATE* GetDialogTemplate(UINT nIDTemplate) {
    for (const DIALOGTEMPLATE& d : kDialogs)
        if (d.nID == nIDTemplate)
            return &d;
    return nullptr;
}
