/*
 * Keeps the program's fixed texts in one constant table keyed by resource id, and looks them up by
 * a plain scan. Commands, indicators, prompts and the document template string share that one id
 * space, so a menu item or a status pane finds its text under the id it already has.
 * GetStringTable hands out the whole table and LoadResString a single text, both from the same
 * static storage. Nothing is built or changed at run time, so no set-up call has to come first.
 */
#include "res/strings.h"

#include "res/doc_template.h"
#include "framework/i18n/translation.h"
#include "res/resource.h"

namespace {

// Row order is free except that, if two rows had one id, the lookup would see only the first.
// Encoding names are found by sum: the base plus the encoding's number, so the one numbered 4 has
// its short name at 4010 + 4 = 4014 and its long name at 4024. The short names must stay below
// 4020 and the long ones below 4030, where the next group starts. By gettext's convention N_ only
// marks a text for translation; the template string is left unmarked. A translated text has to
// keep its %1.
constexpr STRINGENTRY kStrings[] = {
    {IDR_MAINFRAME, DOC_TEMPLATE_STRING},
    {ID_INDICATOR_LINE, "00000000"},  // the line pane is as wide as this
    {ID_INDICATOR_ENCODING, NC_("the widest encoding name", "Proprietary LF")},  // the widest text it shows

    {ID_OPTIONS_FONT, N_("Set font")},
    {ID_OPTIONS_WRAP, N_("Wrap text to window")},
    {ID_TOOLS_INSERT_CRLF, N_("Insert CR/LF at the end of each line.")},
    {ID_TOOLS_DELETE_CRLF, N_("Delete CR/LF")},
    {ID_OPTIONS_TABSTOP, N_("Set Tab Stop value.")},
    {ID_SELECTALL, N_("Select the entire document.")},
    {ID_UUENCODE_FILE, N_("UUENCODE a file.")},
    {ID_UUENCODE_DOC, N_("UUENCODE current document or selected region.")},
    {ID_UUDECODE_FILE, N_("UUDECODE current document to a file.")},
    {ID_UUDECODE_DOC, N_("UUDECODE current document.")},
    {ID_EDIT_FIND, N_("Find the specified text")},
    {ID_EDIT_REPEAT, N_("Find the next occurrence of the text")},
    {ID_EDIT_FIND_PREV, N_("Find the previous occurrence of the text")},
    {ID_EDIT_REPLACE, N_("Replace the specified text with different text")},
    {ID_EDIT_GOTO, N_("Move to the line with the given number")},
    {ID_FILE_RELOAD, N_("Open the file again from the disk, in its encoding")},
    {ID_VIEW_ZOOM_IN, N_("Show the text larger")},
    {ID_VIEW_ZOOM_OUT, N_("Show the text smaller")},
    {ID_VIEW_ZOOM_RESET, N_("Show the text in the chosen font size")},
    {ID_ENC_DETECT, N_("Guess the encoding of the text and switch to it")},
    {ID_ENC_DETECT_ON_OPEN, N_("Guess the encoding of every file opened")},
    {ID_ENC_UTF8, N_("Treat the text as Unicode (UTF-8)")},
    {IDS_ENCODING_NAME + 0, N_("Latin-1")},
    {IDS_ENCODING_NAME + 1, N_("Big5")},
    {IDS_ENCODING_NAME + 2, N_("GB")},
    {IDS_ENCODING_NAME + 3, N_("Shift JIS")},
    {IDS_ENCODING_NAME + 4, N_("KSC")},
    {IDS_ENCODING_NAME + 5, N_("Proprietary")},
    {IDS_ENCODING_NAME + 6, N_("UTF-8")},
    {ID_ENC_CONVERT, N_("Convert the text to another encoding, showing first what is lost")},
    {IDS_ENCODING_LONG_NAME + 0, N_("Western (Latin1)")},
    {IDS_ENCODING_LONG_NAME + 1, N_("Chinese Traditional (BIG5)")},
    {IDS_ENCODING_LONG_NAME + 2, N_("Chinese Simplified (GB)")},
    {IDS_ENCODING_LONG_NAME + 3, N_("Japanese (Shift JIS)")},
    {IDS_ENCODING_LONG_NAME + 4, N_("Korean (KSC-5601)")},
    {IDS_ENCODING_LONG_NAME + 5, N_("Dawnmark Proprietary")},
    {IDS_ENCODING_LONG_NAME + 6, N_("Unicode (UTF-8)")},
    {IDS_LINE_ENDS_AS_LOADED, N_("As loaded (%1)")},  // %1: CR LF or LF
    {IDS_LINE_ENDS_CRLF, N_("CR LF")},
    {IDS_LINE_ENDS_LF, N_("LF")},
    {IDP_TEXT_NOT_FOUND, N_("Cannot find \"%1\".")},
    {IDP_FILE_CHANGED, N_("%1 has been changed by another program since it was opened. Save over it anyway?")},
    {IDP_REPLACED_COUNT, N_("%1 replaced.")},
    {IDP_FILE_CHANGED_RELOAD, N_("%1 has been changed by another program. Reload it, losing your changes, or keep your text?")},
    {IDS_RELOAD_BUTTON, N_("&Reload")},
    {IDS_KEEP_TEXT_BUTTON, N_("&Keep my text")},
    {IDP_FILE_GONE, N_("%1 has been deleted or moved away. Your text stays here; Save writes it again.")},
    {IDP_UNDO_TOO_LARGE, N_("This change is too large to be undone. Make it anyway?")},

    {AFX_IDS_APP_TITLE, N_("Vellora Windows Application")},
    {AFX_IDS_IDLEMESSAGE, N_("Ready")},

    {ID_FILE_NEW, N_("Create a new document")},
    {ID_FILE_OPEN, N_("Open an existing document")},
    {ID_FILE_SAVE, N_("Save the active document")},
    {ID_FILE_SAVE_AS, N_("Save the active document with a new name")},
    {ID_FILE_PRINT_SETUP, N_("Change the printer and printing options")},
    {ID_FILE_PRINT, N_("Print the active document")},
    {ID_FILE_PRINT_PREVIEW, N_("Display full pages")},
    {ID_FILE_MRU_FILE1, N_("Open this document")},
    {ID_FILE_MRU_FILE2, N_("Open this document")},
    {ID_FILE_MRU_FILE3, N_("Open this document")},
    {ID_FILE_MRU_FILE4, N_("Open this document")},
    {ID_EDIT_COPY, N_("Copy the selection and put it on the Clipboard")},
    {ID_EDIT_CUT, N_("Cut the selection and put it on the Clipboard")},
    {ID_EDIT_UNDO, N_("Undo the last action")},
    {ID_EDIT_REDO, N_("Redo the previously undone action")},
    {ID_EDIT_PASTE, N_("Insert Clipboard contents")},
    {ID_APP_ABOUT, N_("Display program information, version number and copyright")},
    {ID_APP_EXIT, N_("Quit the application; prompts to save documents")},
    {ID_NEXT_PANE, N_("Switch to the next window pane")},
    {ID_PREV_PANE, N_("Switch back to the previous window pane")},

    {ID_INDICATOR_CAPS, N_("CAP")},
    {ID_INDICATOR_NUM, N_("NUM")},
    {ID_INDICATOR_SCRL, N_("SCRL")},
    {ID_VIEW_TOOLBAR, N_("Show or hide the toolbar")},
    {ID_VIEW_STATUS_BAR, N_("Show or hide the status bar")},

    {AFX_IDS_OPENFILE, N_("File Open")},
    {AFX_IDS_SAVEFILE, N_("File Save As")},
    {AFX_IDS_ALLFILTER, N_("All Files (*.*)")},
    {AFX_IDP_FAILED_TO_CREATE_DOC, N_("Failed to create empty document.")},
    {AFX_IDP_PARSE_STRING_SIZE, N_("Please enter no more than %1 characters.")},
    {AFX_IDS_PRINT_SETUP_ACCEPT, N_("OK")},
    {AFX_IDS_PRINT_SETUP_TITLE, N_("Print Setup")},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and the caller frees
// nothing.
std::span<const STRINGENTRY> GetStringTable() { return kStrings; }

// Returns the stored pointer itself, with any %1 still unfilled, so the caller must neither free
// nor modify the text and has to put in the value itself.
LPCSTR LoadResString(UINT nID) {
    // Compares the ids row by row and stops at the first match. For 4014 it passes the rows before
    // it and returns "KSC". The cost grows with the table, which is short.
    for (const STRINGENTRY& s : kStrings)
        if (s.nID == nID)
            return s.psz;
    // An id without a row is an ordinary outcome, not an error: ID_ENC_BIG5 (32786) ends here,
    // while ID_ENC_UTF8 (32799) has a prompt. Callers need to test for null before using the
    // result as a string.
    return nullptr;
}
