#include "res/menu.h"

#include "res/resource.h"

namespace {

constexpr MENUENTRY Item(const char* text, UINT id) { return {MENU_ITEM, text, id, FALSE, {}}; }
constexpr MENUENTRY Separator() { return {MENU_SEPARATOR, nullptr, 0, FALSE, {}}; }
constexpr MENUENTRY Popup(const char* text, std::span<const MENUENTRY> items) {
    return {MENU_POPUP, text, 0, FALSE, items};
}

constexpr MENUENTRY kFile[] = {
    Item("&New\tCtrl+N", ID_FILE_NEW),
    Item("&Open...\tCtrl+O", ID_FILE_OPEN),
    Item("&Save\tCtrl+S", ID_FILE_SAVE),
    Item("Save &As...", ID_FILE_SAVE_AS),
    Separator(),
    Item("&Print...\tCtrl+P", ID_FILE_PRINT),
    Item("Print Pre&view", ID_FILE_PRINT_PREVIEW),
    Item("P&rint Setup...", ID_FILE_PRINT_SETUP),
    Separator(),
    // Replaced by the recent-file list while it holds a name.
    {MENU_ITEM, "Recent File", ID_FILE_MRU_FILE1, TRUE, {}},
    Separator(),
    Item("E&xit", ID_APP_EXIT),
};

constexpr MENUENTRY kEdit[] = {
    Item("&Undo\tCtrl+Z", ID_EDIT_UNDO),
    Item("&Redo\tCtrl+Y", ID_EDIT_REDO),
    Separator(),
    Item("Cu&t\tCtrl+X", ID_EDIT_CUT),
    Item("&Copy\tCtrl+C", ID_EDIT_COPY),
    Item("&Paste\tCtrl+V", ID_EDIT_PASTE),
    Separator(),
    Item("&Select All\tCtrl+A", ID_SELECTALL),
    Separator(),
    Item("&Find...\tCtrl+F", ID_EDIT_FIND),
    Item("Find &Next\tF3", ID_EDIT_REPEAT),
    Item("Find Pre&vious\tShift+F3", ID_EDIT_FIND_PREV),
    Item("R&eplace...\tCtrl+H", ID_EDIT_REPLACE),
};

constexpr MENUENTRY kView[] = {
    Item("&Toolbar", ID_VIEW_TOOLBAR),
    Item("&Status Bar", ID_VIEW_STATUS_BAR),
};

constexpr MENUENTRY kUuencode[] = {
    Item("&Document", ID_UUENCODE_DOC),
    Item("&From File ...", ID_UUENCODE_FILE),
};

constexpr MENUENTRY kUudecode[] = {
    Item("&Document", ID_UUDECODE_DOC),
    Item("&To File ...", ID_UUDECODE_FILE),
};

constexpr MENUENTRY kTools[] = {
    Popup("UU&ENCODE", kUuencode),
    Popup("UU&DECODE", kUudecode),
    Separator(),
    Item("&Insert CR/LF", ID_TOOLS_INSERT_CRLF),
    Item("De&lete CR/LF", ID_TOOLS_DELETE_CRLF),
};

constexpr MENUENTRY kEncoding[] = {
    Item("&Western (Latin1)", ID_ENC_LATIN1),
    Item("Chinese &Traditional (BIG5)", ID_ENC_BIG5),
    Item("Chinese &Simplified (GB)", ID_ENC_GB),
    Item("&Japanese (Shift JIS)", ID_ENC_SJIS),
    Item("&Korean (KSC-5601)", ID_ENC_KSC),
    Item("&Dawnmark Proprietary", ID_ENC_PROPRIETARY),
    Item("&Unicode (UTF-8)", ID_ENC_UTF8),
    Separator(),
    Item("D&etect", ID_ENC_DETECT),
    Item("Detect on &Open", ID_ENC_DETECT_ON_OPEN),
};

constexpr MENUENTRY kOptions[] = {
    Item("Set &Font ...", ID_OPTIONS_FONT),
    Popup("&Document Encoding", kEncoding),
    Separator(),
    Item("Set &Tab Stop ...", ID_OPTIONS_TABSTOP),
    Separator(),
    Item("&Wrap Text", ID_OPTIONS_WRAP),
};

constexpr MENUENTRY kHelp[] = {
    Item("&About Vellora...", ID_APP_ABOUT),
};

constexpr MENUENTRY kMainMenu[] = {
    Popup("&File", kFile),
    Popup("&Edit", kEdit),
    Popup("&View", kView),
    Popup("&Tools", kTools),
    Popup("&Options", kOptions),
    Popup("&Help", kHelp),
};

}  // namespace

std::span<const MENUENTRY> GetMainMenu() { return kMainMenu; }
