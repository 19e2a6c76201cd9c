// The main menu (IDR_MAINFRAME). A popup holds its items as a span; "&"
// marks the mnemonic and "\t" separates the key name shown at the right.
#pragma once
#include <span>

#include "framework/types.h"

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

// The top-level popups, left to right.
std::span<const MENUENTRY> GetMainMenu();
