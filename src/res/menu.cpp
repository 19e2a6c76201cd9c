/*
 * Builds the menu bar from constant tables. Small helpers make the entries, an array holds the
 * entries of each popup, and a popup entry points at its array through a span, so a reader starts
 * at GetMainMenu and walks down. Commands are named by id alone, with no handler here. An array
 * has to stand above the one that refers to it, as kUuencode does above kTools.
 */
#include "res/menu.h"

#include "framework/i18n/translation.h"
#include "res/resource.h"

namespace {

// The & marks the letter that picks the item, and the part after a tab is label text only:
// changing it here binds no key.
constexpr MENUENTRY Item(const char* text, UINT id) { return {MENU_ITEM, text, id, FALSE, {}}; }
constexpr MENUENTRY Separator() { return {MENU_SEPARATOR, nullptr, 0, FALSE, {}}; }
// The span refers to the array without copying it, so the array needs static storage. A popup has
// no command, hence id 0.
constexpr MENUENTRY Popup(const char* text, std::span<const MENUENTRY> items) {
    return {MENU_POPUP, text, 0, FALSE, items};
}

constexpr MENUENTRY kFile[] = {
    Item(N_("&New\tCtrl+N"), ID_FILE_NEW),
    Item(N_("&Open...\tCtrl+O"), ID_FILE_OPEN),
    Item(N_("&Save\tCtrl+S"), ID_FILE_SAVE),
    Item(N_("Save &As...\tCtrl+Shift+S"), ID_FILE_SAVE_AS),
    Item(N_("Re&load"), ID_FILE_RELOAD),
    Separator(),
    Item(N_("&Print...\tCtrl+P"), ID_FILE_PRINT),
    Item(N_("Print Pre&view"), ID_FILE_PRINT_PREVIEW),
    Item(N_("P&rint Setup..."), ID_FILE_PRINT_SETUP),
    Separator(),
    // Replaced by the recent-file list while it holds a name.
    {MENU_ITEM, N_("Recent File"), ID_FILE_MRU_FILE1, TRUE, {}},
    Separator(),
    Item(N_("E&xit\tCtrl+Q"), ID_APP_EXIT),
};

constexpr MENUENTRY kEdit[] = {
    Item(N_("&Undo\tCtrl+Z"), ID_EDIT_UNDO),
    Item(N_("&Redo\tCtrl+Y"), ID_EDIT_REDO),
    Separator(),
    Item(N_("Cu&t\tCtrl+X"), ID_EDIT_CUT),
    Item(N_("&Copy\tCtrl+C"), ID_EDIT_COPY),
    Item(N_("&Paste\tCtrl+V"), ID_EDIT_PASTE),
    Separator(),
    Item(N_("&Select All\tCtrl+A"), ID_SELECTALL),
    Separator(),
    Item(N_("&Find...\tCtrl+F"), ID_EDIT_FIND),
    Item(N_("Find &Next\tF3"), ID_EDIT_REPEAT),
    Item(N_("Find Pre&vious\tShift+F3"), ID_EDIT_FIND_PREV),
    Item(N_("R&eplace...\tCtrl+H"), ID_EDIT_REPLACE),
    Item(N_("&Go To...\tCtrl+G"), ID_EDIT_GOTO),
};

// The first two ids are also those of the control bars themselves (AFX_IDW_TOOLBAR,
// AFX_IDW_STATUS_BAR).
constexpr MENUENTRY kView[] = {
    Item(N_("&Toolbar"), ID_VIEW_TOOLBAR),
    Item(N_("&Status Bar"), ID_VIEW_STATUS_BAR),
    Separator(),
    Item(N_("Zoom &In\tCtrl++"), ID_VIEW_ZOOM_IN),
    Item(N_("Zoom &Out\tCtrl+-"), ID_VIEW_ZOOM_OUT),
    Item(N_("&Normal Size\tCtrl+0"), ID_VIEW_ZOOM_RESET),
};

constexpr MENUENTRY kUuencode[] = {
    Item(N_("&Document"), ID_UUENCODE_DOC),
    Item(N_("&From File ..."), ID_UUENCODE_FILE),
};

constexpr MENUENTRY kUudecode[] = {
    Item(N_("&Document"), ID_UUDECODE_DOC),
    Item(N_("&To File ..."), ID_UUDECODE_FILE),
};

constexpr MENUENTRY kTools[] = {
    Popup(N_("UU&ENCODE"), kUuencode),
    Popup(N_("UU&DECODE"), kUudecode),
    Separator(),
    Item(N_("&Insert CR/LF"), ID_TOOLS_INSERT_CRLF),
    Item(N_("De&lete CR/LF"), ID_TOOLS_DELETE_CRLF),
};

// The encoding items pair with encodings through kEncodingCommands. The count check there does not
// cover this menu, so a new encoding needs its item added here as well.
constexpr MENUENTRY kEncoding[] = {
    Item(N_("&Western (Latin1)"), ID_ENC_LATIN1),
    Item(N_("Chinese &Traditional (BIG5)"), ID_ENC_BIG5),
    Item(N_("Chinese &Simplified (GB)"), ID_ENC_GB),
    Item(N_("&Japanese (Shift JIS)"), ID_ENC_SJIS),
    Item(N_("&Korean (KSC-5601)"), ID_ENC_KSC),
    Item(N_("&Dawnmark Proprietary"), ID_ENC_PROPRIETARY),
    Item(N_("&Unicode (UTF-8)"), ID_ENC_UTF8),
    Separator(),
    Item(N_("Con&vert To..."), ID_ENC_CONVERT),
    Separator(),
    Item(N_("D&etect"), ID_ENC_DETECT),
    Item(N_("Detect on &Open"), ID_ENC_DETECT_ON_OPEN),
};

constexpr MENUENTRY kOptions[] = {
    Item(N_("Set &Font ..."), ID_OPTIONS_FONT),
    Popup(N_("&Document Encoding"), kEncoding),
    Separator(),
    Item(N_("Set &Tab Stop ..."), ID_OPTIONS_TABSTOP),
    Separator(),
    Item(N_("&Wrap Text"), ID_OPTIONS_WRAP),
};

constexpr MENUENTRY kHelp[] = {
    Item(N_("&About Vellora..."), ID_APP_ABOUT),
};

// The letters after & differ among these six, and within each popup too; a new entry should keep
// that.
constexpr MENUENTRY kMainMenu[] = {
    Popup(N_("&File"), kFile),
    Popup(N_("&Edit"), kEdit),
    Popup(N_("&View"), kView),
    Popup(N_("&Tools"), kTools),
    Popup(N_("&Options"), kOptions),
    Popup(N_("&Help"), kHelp),
};

}  // namespace

std::span<const MENUENTRY> GetMainMenu() { return kMainMenu; }
