#include "res/toolbar.h"

#include "framework/i18n/translation.h"
#include "res/resource.h"

namespace {

constexpr TOOLBARBUTTON kButtons[] = {
    {ID_FILE_NEW, 0, N_("New")},
    {ID_FILE_OPEN, 1, N_("Open")},
    {ID_FILE_SAVE, 2, N_("Save")},
    {ID_SEPARATOR, -1, nullptr},
    {ID_EDIT_CUT, 3, N_("Cut")},
    {ID_EDIT_COPY, 4, N_("Copy")},
    {ID_EDIT_PASTE, 5, N_("Paste")},
    {ID_SEPARATOR, -1, nullptr},
    {ID_FILE_PRINT, 6, N_("Print")},
    {ID_APP_ABOUT, 7, N_("About")},
};

// new sheet, open folder, floppy disk, scissors, two sheets, clipboard with
// sheet, printer, question mark, arrow with question mark.
constexpr const char* kImages[TOOLBAR_IMAGE_COUNT] = {
    "new", "open", "save", "cut", "copy", "paste", "print", "about", "help",
};

}  // namespace

std::span<const TOOLBARBUTTON> GetToolbarButtons() { return kButtons; }
std::span<const char* const> GetToolbarImageNames() { return kImages; }
