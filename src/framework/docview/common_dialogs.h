// The common dialogs the editor uses: the font chooser and the file prompt.
#pragma once
#include <string>
#include <vector>

#include "framework/base/types.h"
#include "framework/window/font.h"

class CWnd;

// CHOOSEFONT Flags.
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;  // open on *lpLogFont
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_LIMITSIZE = 0x00002000;

// CHOOSEFONT nFontType.
constexpr WORD SCREEN_FONTTYPE = 0x2000;
constexpr WORD PRINTER_FONTTYPE = 0x4000;

struct CHOOSEFONT {
    DWORD lStructSize;
    CWnd* hwndOwner;
    LOGFONT* lpLogFont;  // in (with CF_INITTOLOGFONTSTRUCT) and out
    int iPointSize;      // out: the size chosen, in tenths of a point
    DWORD Flags;
    DWORD rgbColors;     // with CF_EFFECTS
    WORD nFontType;
    int nSizeMin;        // with CF_LIMITSIZE
    int nSizeMax;
};

// Shows the font dialog: nonzero and *pcf->lpLogFont filled when the user
// confirms, zero on Cancel or error.
BOOL ChooseFont(CHOOSEFONT* pcf);

// File prompt flags.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;  // ask before replacing a file
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// A choice the file prompt offers under the name, as a list to pick one
// from (Save As's encoding).
struct CFilePromptChoice {
    std::string strLabel;            // with an & mnemonic: "&Encoding:"
    std::vector<std::string> items;  // in the order shown
    int nChosen = 0;                 // in: the item shown first; out: the one chosen
};

// The framework's file prompt: the open-file (bOpenFileDialog TRUE) or
// save-file dialog with the given title, listing all files, starting on
// fileName, with pChoice's list under the name when one is given. TRUE and
// the full path in fileName (and the item in pChoice->nChosen) on OK; FALSE
// on Cancel, with both unchanged.
BOOL DoPromptFileName(std::string& fileName, const std::string& title, DWORD dwFlags,
                      BOOL bOpenFileDialog, CFilePromptChoice* pChoice = nullptr);
