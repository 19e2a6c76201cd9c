// Dialog templates: the About box, the Tab Stop dialog and the UUENCODE
// Filename dialog. Positions and sizes are in dialog units: a horizontal unit
// is a quarter of the dialog font's average character width, a vertical unit
// an eighth of its height.
#pragma once
#include <span>

#include "framework/types.h"

// Dialog styles.
constexpr DWORD DLGS_MODALFRAME = 0x0001;
constexpr DWORD DLGS_CAPTION = 0x0002;
constexpr DWORD DLGS_SYSMENU = 0x0004;

enum DLGCTL_KIND {
    DLGCTL_STATIC,         // left-aligned static text
    DLGCTL_ICON,           // the icon named by the control's text resource id
    DLGCTL_EDIT,           // single-line edit control
    DLGCTL_PUSHBUTTON,
    DLGCTL_DEFPUSHBUTTON,  // the default button: Enter presses it
    DLGCTL_CHECKBOX,       // a check box with its text to the right
};

// Control styles.
constexpr DWORD DLGF_TABSTOP = 0x0001;     // reached with Tab
constexpr DWORD DLGF_GROUP = 0x0002;
constexpr DWORD DLGF_BORDER = 0x0004;
constexpr DWORD DLGF_AUTOHSCROLL = 0x0008; // edit text scrolls when it reaches the right edge
constexpr DWORD DLGF_NOPREFIX = 0x0010;    // "&" in the text is shown, not a mnemonic

struct DLGCONTROL {
    DLGCTL_KIND kind;
    int nID;             // IDC_STATIC for a control no code addresses
    const char* pszText;  // null for an edit control or an icon
    UINT nResource;      // icon resource of a DLGCTL_ICON, else 0
    SHORT x, y, cx, cy;
    DWORD dwStyle;       // DLGF_*
};

struct DIALOGTEMPLATE {
    UINT nID;
    const char* pszCaption;
    const char* pszFontFace;
    SHORT nPointSize;
    DWORD dwStyle;  // DLGS_*
    SHORT x, y;     // from the owner's top left; 0, 0 lets the backend centre it
    SHORT cx, cy;
    std::span<const DLGCONTROL> controls;  // in tab order; the first tab stop gets the focus
};

// The template with the id, or null.
const DIALOGTEMPLATE* GetDialogTemplate(UINT nIDTemplate);
std::span<const DIALOGTEMPLATE> GetDialogTemplates();
