// The application's resources as the framework and its backends read them:
// the main menu, the accelerators, the toolbar, the dialog templates, the
// string table and the icon. The framework defines the shape of each table;
// the application fills them and installs them once at start, before its
// main window is made:
//
//     AfxSetResources(&TheResources());
//
// so that the framework and the backends never name the application's own
// headers. Until something is installed every table is empty.
#pragma once
#include <span>

#include "framework/base/types.h"
#include "framework/docview/app.h"

// The main menu. A popup holds its items as a span; "&" marks the mnemonic
// and "\t" separates the key name shown at the right.
enum MENU_KIND {
    MENU_ITEM,       // a command
    MENU_SEPARATOR,
    MENU_POPUP,      // a submenu with items
};

struct MENUENTRY {
    MENU_KIND kind;
    const char* pszText;               // null for a separator
    UINT nID;                          // command id of an item, 0 otherwise
    BOOL bGrayed;                      // shown disabled from the start
    std::span<const MENUENTRY> items;  // the items of a popup
};

// The accelerators: modifier and kind flags of an entry.
constexpr BYTE ACCF_VIRTKEY = 0x01;
constexpr BYTE ACCF_NOINVERT = 0x02;
constexpr BYTE ACCF_SHIFT = 0x04;
constexpr BYTE ACCF_CONTROL = 0x08;
constexpr BYTE ACCF_ALT = 0x10;

// Virtual-key codes beyond letters, digits and F1..F24 (0x70..0x87) that an
// entry may use. Letters are their capital's code.
constexpr UINT ACCK_INSERT = 0x2D;
constexpr UINT ACCK_DELETE = 0x2E;
constexpr UINT ACCK_F3 = 0x72;
constexpr UINT ACCK_F6 = 0x75;
// The keys that type + (with or without Shift: Ctrl+= is Ctrl++ too) and -.
constexpr UINT ACCK_PLUS = 0xBB;
constexpr UINT ACCK_MINUS = 0xBD;

struct ACCELENTRY {
    BYTE fFlags;  // ACCF_*
    UINT nKey;    // virtual-key code
    UINT nCmd;    // command id
};

// A toolbar position.
struct TOOLBARBUTTON {
    UINT nID;            // 0 (ID_SEPARATOR) for a gap
    int iImage;          // index into the toolbar images, -1 for a gap
    const char* pszTip;  // tool tip, null for a gap
};

// Dialog templates. Positions and sizes are in dialog units: a horizontal
// unit is a quarter of the dialog font's average character width, a
// vertical unit an eighth of its height.
constexpr DWORD DLGS_MODALFRAME = 0x0001;
constexpr DWORD DLGS_CAPTION = 0x0002;
constexpr DWORD DLGS_SYSMENU = 0x0004;

enum DLGCTL_KIND {
    DLGCTL_STATIC,         // left-aligned static text
    DLGCTL_ICON,           // the icon named by the control's resource id
    DLGCTL_EDIT,           // single-line edit control
    DLGCTL_PUSHBUTTON,
    DLGCTL_DEFPUSHBUTTON,  // the default button: Enter presses it
    DLGCTL_CHECKBOX,       // a check box with its text to the right
    DLGCTL_COMBOBOX,       // an edit control with a drop-down list of earlier texts
    DLGCTL_DROPLIST,       // a drop-down list to choose one item from (no typing): the
                           // item's text is the control's text; a choice calls the
                           // dialog's OnCmdMsg with the control's id
};

// Control styles.
constexpr DWORD DLGF_TABSTOP = 0x0001;     // reached with Tab
constexpr DWORD DLGF_GROUP = 0x0002;
constexpr DWORD DLGF_BORDER = 0x0004;
constexpr DWORD DLGF_AUTOHSCROLL = 0x0008; // edit text scrolls when it reaches the right edge
constexpr DWORD DLGF_NOPREFIX = 0x0010;    // "&" in the text is shown, not a mnemonic

struct DLGCONTROL {
    DLGCTL_KIND kind;
    int nID;              // -1 (IDC_STATIC) for a control no code addresses
    const char* pszText;  // null for an edit control or an icon
    UINT nResource;       // icon resource of a DLGCTL_ICON, else 0
    SHORT x, y, cx, cy;
    DWORD dwStyle;        // DLGF_*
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

// Everything the application hands the framework. The tables must outlive
// every window; in practice they are the program's constant data.
struct AFX_RESOURCES {
    // The id the menu, the accelerators, the icon and the toolbar picture
    // share; a backend asked for another id finds nothing.
    UINT nIDMainFrame = 0;
    std::span<const MENUENTRY> menu;  // the top-level popups, left to right
    std::span<const ACCELENTRY> accelerators;
    std::span<const TOOLBARBUTTON> toolbar;   // left to right
    // The toolbar picture's images by base file name, in the picture's
    // order; a backend finds the image "name" drawn at p pixels as
    // images/toolbar/<name>-<p>.png among the program's compiled-in files.
    std::span<const char* const> toolbarImages;
    std::span<const int> toolbarImageSizes;
    // The icon, found the same way as images/icon/<name>-<p>.png.
    const char* pszIconName = nullptr;
    std::span<const int> iconSizes;
    std::span<const DIALOGTEMPLATE> dialogs;
    // The string table (see AfxSetStringSource).
    AFX_STRING_SOURCE pfnString = nullptr;
};

// Installs the resources (nullptr: none), their string table with them.
void AfxSetResources(const AFX_RESOURCES* pResources);
// The installed resources; empty tables when none are.
const AFX_RESOURCES& AfxGetResources();
// The dialog template with the id, or null.
const DIALOGTEMPLATE* AfxFindDialogTemplate(UINT nIDTemplate);
