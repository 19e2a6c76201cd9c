// The menu, the accelerators and the status prompts, against the command
// table they were written from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "res/accelerators.h"
#include "res/menu.h"
#include "res/resource.h"
#include "res/strings.h"
#include "res/toolbar.h"

namespace {

// One row of the command table: id and number, the menu path (popups, then
// the item), the keys, whether it has a toolbar button, and its prompt
// (null: none).
struct Command {
    // The id as the resource header's symbol. The next field holds the same id as a literal, and
    // the first test compares the two, so renumbering a symbol in the header fails even where all
    // the tables follow it.
    UINT nID;
    UINT nNumber;
    // Texts are compared exactly, with the ampersand of the mnemonic and the tab before the key
    // name. An empty path means the command must not be in the menu at all, as for the two pane
    // commands.
    std::vector<std::string> path;
    // Spelled as KeyName spells them. Their order here does not matter because both sides are
    // sorted before the compare, but a key bound twice to one command would show up as an extra
    // element.
    std::vector<std::string> keys;
    bool toolbar;
    // Null is a demand, not a gap: LoadResString must then return null for the id.
    const char* prompt;
};

// Built on the first call and shared by the tests through the reference. A new menu command needs
// a row here, since another test looks up every menu item's id among these rows, and its text must
// also be added to the layout lists below.
const std::vector<Command>& CommandTable() {
    static const std::vector<Command> table = {
        {ID_FILE_NEW, 57600, {"&File", "&New\tCtrl+N"}, {"Ctrl+N"}, true, "Create a new document"},
        {ID_FILE_OPEN, 57601, {"&File", "&Open...\tCtrl+O"}, {"Ctrl+O"}, true, "Open an existing document"},
        {ID_FILE_SAVE, 57603, {"&File", "&Save\tCtrl+S"}, {"Ctrl+S"}, true, "Save the active document"},
        {ID_FILE_SAVE_AS, 57604, {"&File", "Save &As...\tCtrl+Shift+S"}, {"Ctrl+Shift+S"}, false,
         "Save the active document with a new name"},
        {ID_FILE_PRINT, 57607, {"&File", "&Print...\tCtrl+P"}, {"Ctrl+P"}, true, "Print the active document"},
        {ID_FILE_PRINT_PREVIEW, 57608, {"&File", "Print Pre&view"}, {}, false, "Display full pages"},
        {ID_FILE_PRINT_SETUP, 57606, {"&File", "P&rint Setup..."}, {}, false,
         "Change the printer and printing options"},
        {ID_FILE_MRU_FILE1, 57616, {"&File", "Recent File"}, {}, false, "Open this document"},
        {ID_APP_EXIT, 57665, {"&File", "E&xit\tCtrl+Q"}, {"Ctrl+Q"}, false, "Quit the application; prompts to save documents"},
        {ID_EDIT_UNDO, 57643, {"&Edit", "&Undo\tCtrl+Z"}, {"Ctrl+Z"}, false, "Undo the last action"},
        {ID_EDIT_REDO, 57644, {"&Edit", "&Redo\tCtrl+Y"}, {"Ctrl+Y", "Ctrl+Shift+Z"}, false,
         "Redo the previously undone action"},
        {ID_EDIT_CUT, 57635, {"&Edit", "Cu&t\tCtrl+X"}, {"Ctrl+X", "Shift+Delete"}, true,
         "Cut the selection and put it on the Clipboard"},
        {ID_EDIT_COPY, 57634, {"&Edit", "&Copy\tCtrl+C"}, {"Ctrl+C", "Ctrl+Insert"}, true,
         "Copy the selection and put it on the Clipboard"},
        {ID_EDIT_PASTE, 57637, {"&Edit", "&Paste\tCtrl+V"}, {"Ctrl+V", "Shift+Insert"}, true,
         "Insert Clipboard contents"},
        {ID_SELECTALL, 32780, {"&Edit", "&Select All\tCtrl+A"}, {"Ctrl+A"}, false, "Select the entire document."},
        {ID_EDIT_FIND, 57636, {"&Edit", "&Find...\tCtrl+F"}, {"Ctrl+F"}, false, "Find the specified text"},
        {ID_EDIT_REPEAT, 57640, {"&Edit", "Find &Next\tF3"}, {"F3"}, false,
         "Find the next occurrence of the text"},
        {ID_EDIT_FIND_PREV, 32791, {"&Edit", "Find Pre&vious\tShift+F3"}, {"Shift+F3"}, false,
         "Find the previous occurrence of the text"},
        {ID_EDIT_REPLACE, 57641, {"&Edit", "R&eplace...\tCtrl+H"}, {"Ctrl+H"}, false,
         "Replace the specified text with different text"},
        {ID_EDIT_GOTO, 32794, {"&Edit", "&Go To...\tCtrl+G"}, {"Ctrl+G"}, false,
         "Move to the line with the given number"},
        {ID_FILE_RELOAD, 32795, {"&File", "Re&load"}, {}, false,
         "Open the file again from the disk, in its encoding"},
        {ID_VIEW_ZOOM_IN, 32796, {"&View", "Zoom &In\tCtrl++"}, {"Ctrl++"}, false, "Show the text larger"},
        {ID_VIEW_ZOOM_OUT, 32797, {"&View", "Zoom &Out\tCtrl+-"}, {"Ctrl+-"}, false, "Show the text smaller"},
        {ID_VIEW_ZOOM_RESET, 32798, {"&View", "&Normal Size\tCtrl+0"}, {"Ctrl+0"}, false,
         "Show the text in the chosen font size"},
        {ID_VIEW_TOOLBAR, 59392, {"&View", "&Toolbar"}, {}, false, "Show or hide the toolbar"},
        {ID_VIEW_STATUS_BAR, 59393, {"&View", "&Status Bar"}, {}, false, "Show or hide the status bar"},
        {ID_UUENCODE_DOC, 32782, {"&Tools", "UU&ENCODE", "&Document"}, {}, false,
         "UUENCODE current document or selected region."},
        {ID_UUENCODE_FILE, 32781, {"&Tools", "UU&ENCODE", "&From File ..."}, {}, false, "UUENCODE a file."},
        {ID_UUDECODE_DOC, 32784, {"&Tools", "UU&DECODE", "&Document"}, {}, false, "UUDECODE current document."},
        {ID_UUDECODE_FILE, 32783, {"&Tools", "UU&DECODE", "&To File ..."}, {}, false,
         "UUDECODE current document to a file."},
        {ID_TOOLS_INSERT_CRLF, 32777, {"&Tools", "&Insert CR/LF"}, {}, false,
         "Insert CR/LF at the end of each line."},
        {ID_TOOLS_DELETE_CRLF, 32778, {"&Tools", "De&lete CR/LF"}, {}, false, "Delete CR/LF"},
        {ID_OPTIONS_FONT, 32773, {"&Options", "Set &Font ..."}, {}, false, "Set font"},
        {ID_ENC_LATIN1, 32785, {"&Options", "&Document Encoding", "&Western (Latin1)"}, {}, false, nullptr},
        {ID_ENC_BIG5, 32786, {"&Options", "&Document Encoding", "Chinese &Traditional (BIG5)"}, {}, false,
         nullptr},
        {ID_ENC_GB, 32787, {"&Options", "&Document Encoding", "Chinese &Simplified (GB)"}, {}, false, nullptr},
        {ID_ENC_SJIS, 32788, {"&Options", "&Document Encoding", "&Japanese (Shift JIS)"}, {}, false, nullptr},
        {ID_ENC_KSC, 32789, {"&Options", "&Document Encoding", "&Korean (KSC-5601)"}, {}, false, nullptr},
        {ID_ENC_PROPRIETARY, 32790, {"&Options", "&Document Encoding", "&Dawnmark Proprietary"}, {}, false,
         nullptr},
        {ID_ENC_UTF8, 32799, {"&Options", "&Document Encoding", "&Unicode (UTF-8)"}, {}, false,
         "Treat the text as Unicode (UTF-8)"},
        {ID_ENC_CONVERT, 32800, {"&Options", "&Document Encoding", "Con&vert To..."}, {}, false,
         "Convert the text to another encoding, showing first what is lost"},
        {ID_ENC_DETECT, 32792, {"&Options", "&Document Encoding", "D&etect"}, {}, false,
         "Guess the encoding of the text and switch to it"},
        {ID_ENC_DETECT_ON_OPEN, 32793, {"&Options", "&Document Encoding", "Detect on &Open"}, {}, false,
         "Guess the encoding of every file opened"},
        {ID_OPTIONS_TABSTOP, 32779, {"&Options", "Set &Tab Stop ..."}, {}, false, "Set Tab Stop value."},
        {ID_OPTIONS_WRAP, 32775, {"&Options", "&Wrap Text"}, {}, false, "Wrap text to window"},
        {ID_APP_ABOUT, 57664, {"&Help", "&About Vellora..."}, {}, true,
         "Display program information, version number and copyright"},
        {ID_NEXT_PANE, 57680, {}, {"F6"}, false, "Switch to the next window pane"},
        {ID_PREV_PANE, 57681, {}, {"Shift+F6"}, false, "Switch back to the previous window pane"},
    };
    return table;
}

// The menu path of the item with the id; empty when the menu has none.
bool FindPath(std::span<const MENUENTRY> items, UINT nID, std::vector<std::string>& path) {
    for (const MENUENTRY& e : items) {
        // The kind is tested before the id, so the nID of a popup or a separator can never be
        // taken for a command.
        if (e.kind == MENU_ITEM && e.nID == nID) {
            path.push_back(e.pszText);
            return true;
        }
        if (e.kind == MENU_POPUP) {
            // The popup's name goes on before the descent and comes off again if nothing was found
            // inside, so a hit leaves just the names on the way to it. For 32784 the search pushes
            // and pops "&File", "&Edit" and "&View", keeps "&Tools", pushes and pops "UU&ENCODE",
            // and ends with "&Tools", "UU&DECODE", "&Document".
            path.push_back(e.pszText);
            if (FindPath(e.items, nID, path))
                return true;
            path.pop_back();
        }
    }
    // Every push of this call has been undone by now, so the caller's path is as it was passed in.
    return false;
}

// Adds the items depth first, in menu order, leaving out separators and the popups themselves. It
// appends to the list without clearing it, and the pointers refer to the menu's own entries, which
// must outlive the list.
void CollectItems(std::span<const MENUENTRY> items, std::vector<const MENUENTRY*>& out) {
    for (const MENUENTRY& e : items) {
        if (e.kind == MENU_ITEM)
            out.push_back(&e);
        if (e.kind == MENU_POPUP)
            CollectItems(e.items, out);
    }
}

// A popup's entries as texts, "-" for a separator, "name >" for a submenu.
std::vector<std::string> Layout(const MENUENTRY& popup) {
    std::vector<std::string> out;
    // Goes one level deep only: a submenu gives its name, as in "UU&ENCODE >", and not its
    // contents. Those need a Layout call of their own.
    for (const MENUENTRY& e : popup.items)
        out.push_back(e.kind == MENU_SEPARATOR ? "-"
                      : e.kind == MENU_POPUP   ? std::string(e.pszText) + " >"
                                               : std::string(e.pszText));
    return out;
}

// "Ctrl+N", "Shift+Delete", "F6" for an accelerator entry, from the
// virtual-key codes (letters as themselves, 0x2D Insert, 0x2E Delete, 0x70 F1).
std::string KeyName(const ACCELENTRY& a) {
    // The modifiers are added in the fixed order Ctrl, Alt, Shift, whatever the flags' values. The
    // menu texts and the expected lists must use the same order, as in "Ctrl+Shift+S", because
    // names are compared as plain strings.
    std::string name;
    if (a.fFlags & ACCF_CONTROL)
        name += "Ctrl+";
    if (a.fFlags & ACCF_ALT)
        name += "Alt+";
    if (a.fFlags & ACCF_SHIFT)
        name += "Shift+";
    // Letters and digits have their character codes as key codes. The function keys count from
    // 0x70, so 0x72 gives 0x72 - 0x70 + 1 = 3, "F3", and the last one accepted, 0x7B, gives "F12".
    // A code outside these cases becomes "?" and its decimal value, so that a failed compare still
    // shows which key it was.
    if (a.nKey >= 'A' && a.nKey <= 'Z')
        name += char(a.nKey);
    else if (a.nKey == 0x2D)
        name += "Insert";
    else if (a.nKey == 0x2E)
        name += "Delete";
    else if (a.nKey >= '0' && a.nKey <= '9')
        name += char(a.nKey);
    else if (a.nKey == 0xBB)
        name += "+";
    else if (a.nKey == 0xBD)
        name += "-";
    else if (a.nKey >= 0x70 && a.nKey <= 0x7B)
        name += "F" + std::to_string(a.nKey - 0x70 + 1);
    else
        name += "?" + std::to_string(a.nKey);
    return name;
}

}  // namespace

TEST(ResMenu, EveryCommandHasItsNumberMenuTextKeysButtonAndPrompt) {
    for (const Command& c : CommandTable()) {
        // Names the row in each failure below. Rows without a prompt are told apart by their
        // number.
        SCOPED_TRACE(c.prompt ? c.prompt : "(no prompt) " + std::to_string(c.nNumber));
        EXPECT_EQ(c.nID, c.nNumber);

        std::vector<std::string> path;
        // The result can be ignored: when the id is not found the path stays empty, which is what
        // the rows without a menu item expect.
        FindPath(GetMainMenu(), c.nID, path);
        EXPECT_EQ(path, c.path);

        // All keys bound to the command are gathered, not just the one its menu text shows. Cut is
        // met in the accelerator table as "Shift+Delete" and then "Ctrl+X", and its row lists them
        // the other way round, so both lists are sorted first.
        std::vector<std::string> keys;
        for (const ACCELENTRY& a : GetAccelerators())
            if (a.nCmd == c.nID)
                keys.push_back(KeyName(a));
        std::vector<std::string> expectedKeys = c.keys;
        std::sort(keys.begin(), keys.end());
        std::sort(expectedKeys.begin(), expectedKeys.end());
        EXPECT_EQ(keys, expectedKeys);

        bool onToolbar = false;
        for (const TOOLBARBUTTON& b : GetToolbarButtons())
            onToolbar = onToolbar || b.nID == c.nID;
        // Checked in both directions: a button missing for a row marked true fails, and so does a
        // button for a row marked false.
        EXPECT_EQ(onToolbar, c.toolbar);

        LPCSTR prompt = LoadResString(c.nID);
        if (c.prompt) {
            // The string compare also takes a null prompt and reports it as a difference, so a
            // missing string fails this row without ending the run.
            EXPECT_STREQ(prompt, c.prompt);
        } else {
            EXPECT_EQ(prompt, nullptr);
        }
    }
}

TEST(ResMenu, MenuHoldsOnlyTheTableCommandsInTheirOrderWithTheirSeparators) {
    std::vector<std::string> top;
    for (const MENUENTRY& e : GetMainMenu()) {
        // Fatal, because the rest of the test reads the top entries as popups and lays out their
        // items.
        ASSERT_EQ(e.kind, MENU_POPUP);
        top.push_back(e.pszText);
    }
    EXPECT_EQ(top, (std::vector<std::string>{"&File", "&Edit", "&View", "&Tools", "&Options", "&Help"}));
    auto menu = GetMainMenu();
    // Each popup is compared as a whole, so a missing, added, moved or reworded entry or separator
    // fails. The indexes follow the order of the names checked just above.
    EXPECT_EQ(Layout(menu[0]),
              (std::vector<std::string>{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S",
                                        "Save &As...\tCtrl+Shift+S", "Re&load", "-",
                                        "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "-",
                                        "Recent File", "-", "E&xit\tCtrl+Q"}));
    EXPECT_EQ(Layout(menu[1]),
              (std::vector<std::string>{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                                        "&Paste\tCtrl+V", "-", "&Select All\tCtrl+A", "-", "&Find...\tCtrl+F",
                                        "Find &Next\tF3", "Find Pre&vious\tShift+F3", "R&eplace...\tCtrl+H",
                                        "&Go To...\tCtrl+G"}));
    EXPECT_EQ(Layout(menu[2]), (std::vector<std::string>{"&Toolbar", "&Status Bar", "-", "Zoom &In\tCtrl++",
                                                         "Zoom &Out\tCtrl+-", "&Normal Size\tCtrl+0"}));
    EXPECT_EQ(Layout(menu[3]), (std::vector<std::string>{"UU&ENCODE >", "UU&DECODE >", "-", "&Insert CR/LF",
                                                         "De&lete CR/LF"}));
    EXPECT_EQ(Layout(menu[4]), (std::vector<std::string>{"Set &Font ...", "&Document Encoding >", "-",
                                                         "Set &Tab Stop ...", "-", "&Wrap Text"}));
    EXPECT_EQ(Layout(menu[5]), (std::vector<std::string>{"&About Vellora..."}));
    // Index 1 is "&Document Encoding", the second entry of "&Options" in the layout above. If an
    // entry is put before it, this index must move too.
    EXPECT_EQ(Layout(menu[4].items[1]),
              (std::vector<std::string>{"&Western (Latin1)", "Chinese &Traditional (BIG5)", "Chinese &Simplified (GB)",
                                        "&Japanese (Shift JIS)", "&Korean (KSC-5601)", "&Dawnmark Proprietary",
                                        "&Unicode (UTF-8)", "-", "Con&vert To...", "-", "D&etect",
                                        "Detect on &Open"}));

    // Only the recent-file placeholder starts grey.
    std::vector<const MENUENTRY*> items;
    CollectItems(GetMainMenu(), items);
    // Comparing the flag with the id test covers both sides: the placeholder must be grey and no
    // other item may be.
    for (const MENUENTRY* e : items)
        EXPECT_EQ(e->bGrayed, e->nID == ID_FILE_MRU_FILE1) << e->pszText;
    // Every item is a row of the table.
    std::set<UINT> known;
    // The first test goes from the table to the menu and would not notice an item that has no row.
    // This goes from the menu back to the table.
    for (const Command& c : CommandTable())
        known.insert(c.nID);
    for (const MENUENTRY* e : items)
        EXPECT_TRUE(known.count(e->nID)) << e->pszText;
}

TEST(ResMenu, MnemonicsAreUniqueInEachPopup) {
    std::vector<const MENUENTRY*> popups;
    for (const MENUENTRY& e : GetMainMenu())
        popups.push_back(&e);
    // The list is also the queue: submenus found on the way are appended and get their own turn
    // later. It is walked by index because push_back may move the vector's storage. The inner loop
    // reads the items of the menu entry itself, so the growth does not disturb it.
    for (size_t i = 0; i < popups.size(); i++) {
        // A fresh set for each popup, since a letter only has to be unique among the entries shown
        // together. "&Document" stands in both the UUENCODE and the UUDECODE submenu without a
        // clash.
        std::set<char> seen;
        for (const MENUENTRY& e : popups[i]->items) {
            if (e.kind == MENU_SEPARATOR)
                continue;
            // A submenu is queued and then also checked as an entry here, because its own name
            // takes a letter in this popup.
            if (e.kind == MENU_POPUP)
                popups.push_back(&e);
            std::string t = e.pszText;
            size_t amp = t.find('&');
            // A text without a mnemonic, such as "Recent File", claims no letter, and neither does
            // an ampersand at the very end, which has no character after it.
            if (amp == std::string::npos || amp + 1 >= t.size())
                continue;
            // Lower case, so that "&S" and "&s" would count as the same letter. The cast is needed
            // because tolower is undefined for negative values, which a plain char may hold.
            char m = char(std::tolower(static_cast<unsigned char>(t[amp + 1])));
            EXPECT_TRUE(seen.insert(m).second) << popups[i]->pszText << ": " << t;
        }
    }
}

TEST(ResAccelerators, InResourceOrderUniqueAndNeverHighlightingTheMenu) {
    std::vector<std::string> order;
    std::set<std::string> seen;
    for (const ACCELENTRY& a : GetAccelerators()) {
        order.push_back(KeyName(a));
        EXPECT_TRUE(seen.insert(KeyName(a)).second) << KeyName(a);
        // KeyName reads nKey as a virtual-key code, so its names only mean something for entries
        // that carry this flag.
        EXPECT_TRUE(a.fFlags & ACCF_VIRTKEY) << KeyName(a);
        EXPECT_TRUE(a.fFlags & ACCF_NOINVERT) << KeyName(a);
    }
    // The complete list in table order, so a new accelerator needs its place here as well as in
    // its command's row. This also catches a key bound to a command that has no row, which the
    // first test never looks at.
    EXPECT_EQ(order, (std::vector<std::string>{"Ctrl+A", "Ctrl+C", "Ctrl+F", "Ctrl+G", "Ctrl+H", "Ctrl+N",
                                               "Ctrl+O", "Ctrl+P", "Ctrl+Q", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+V",
                                               "Shift+Delete", "F3", "Shift+F3", "F6", "Shift+F6", "Ctrl+Insert",
                                               "Shift+Insert", "Ctrl+X", "Ctrl+Y", "Ctrl+Z", "Ctrl+Shift+Z",
                                               "Ctrl++", "Ctrl+-", "Ctrl+0"}));
}

TEST(ResMenu, KeyNamesShownInTheMenuAreBoundToTheItemsCommand) {
    std::vector<const MENUENTRY*> items;
    CollectItems(GetMainMenu(), items);
    for (const MENUENTRY* e : items) {
        std::string t = e->pszText;
        size_t tab = t.find('\t');
        if (tab == std::string::npos)
            continue;
        // The text after the tab is what the user is told to press. For Redo that is "Ctrl+Y"; its
        // second key, "Ctrl+Shift+Z", is not shown, and this test does not ask for it.
        std::string shown = t.substr(tab + 1);
        bool bound = false;
        // Key and command must match in the same entry. A key that exists but starts another
        // command does not count as bound.
        for (const ACCELENTRY& a : GetAccelerators())
            bound = bound || (KeyName(a) == shown && a.nCmd == e->nID);
        EXPECT_TRUE(bound) << t;
    }
}

TEST(ResStrings, EveryCommandOfMenuToolbarAndKeysHasAPromptExceptTheEncodings) {
    std::vector<const MENUENTRY*> items;
    CollectItems(GetMainMenu(), items);
    // A set, because a command such as Save is met in the menu, on the toolbar and among the keys,
    // and needs checking only once.
    std::set<UINT> ids;
    for (const MENUENTRY* e : items)
        ids.insert(e->nID);
    for (const TOOLBARBUTTON& b : GetToolbarButtons())
        if (b.nID != ID_SEPARATOR)
            ids.insert(b.nID);
    for (const ACCELENTRY& a : GetAccelerators())
        ids.insert(a.nCmd);
    for (UINT id : ids) {
        // Relies on these ids being consecutive, 32785 to 32790 in the command table. UTF-8, at
        // 32799, and the convert and detect commands lie outside the range and must have a prompt.
        bool encoding = id >= ID_ENC_LATIN1 && id <= ID_ENC_PROPRIETARY;
        LPCSTR s = LoadResString(id);
        if (encoding) {
            EXPECT_EQ(s, nullptr) << id;
        } else {
            // An empty string fails as well as a null one.
            EXPECT_TRUE(s && *s) << id;
        }
    }
    // The recent-file entries that replace the placeholder share its prompt.
    for (UINT id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + 4; id++)
        EXPECT_STREQ(LoadResString(id), "Open this document");
}
