#include "res/toolbar.h"

#include "res/resource.h"

namespace {

constexpr TOOLBARBUTTON kButtons[] = {
    {ID_FILE_NEW, 0, "New"},
    {ID_FILE_OPEN, 1, "Open"},
    {ID_FILE_SAVE, 2, "Save"},
    {ID_SEPARATOR, -1, nullptr},
    {ID_EDIT_CUT, 3, "Cut"},
    {ID_EDIT_COPY, 4, "Copy"},
    {ID_EDIT_PASTE, 5, "Paste"},
    {ID_SEPARATOR, -1, nullptr},
    {ID_FILE_PRINT, 6, "Print"},
    {ID_APP_ABOUT, 7, "About"},
};

// new sheet, open folder, floppy disk, scissors, two sheets, clipboard with
// sheet, printer, question mark, arrow with question mark.
constexpr const char* kImages[TOOLBAR_IMAGE_COUNT] = {
    "new", "open", "save", "cut", "copy", "paste", "print", "about", "help",
};

}  // namespace

std::span<const TOOLBARBUTTON> GetToolbarButtons() { return kButtons; }
std::span<const char* const> GetToolbarImageNames() { return kImages; }
