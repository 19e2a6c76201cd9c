#include "res/strings.h"

#include "res/doc_template.h"
#include "res/resource.h"

namespace {

constexpr STRINGENTRY kStrings[] = {
    {IDR_MAINFRAME, DOC_TEMPLATE_STRING},
    {ID_INDICATOR_LINE, "00000000"},  // the line pane is as wide as this
    {ID_INDICATOR_ENCODING, "Proprietary"},  // the widest name it shows

    {ID_OPTIONS_FONT, "Set font"},
    {ID_OPTIONS_WRAP, "Wrap text to window"},
    {ID_TOOLS_INSERT_CRLF, "Insert CR/LF at the end of each line."},
    {ID_TOOLS_DELETE_CRLF, "Delete CR/LF"},
    {ID_OPTIONS_TABSTOP, "Set Tab Stop value."},
    {ID_SELECTALL, "Select the entire document."},
    {ID_UUENCODE_FILE, "UUENCODE a file."},
    {ID_UUENCODE_DOC, "UUENCODE current document or selected region."},
    {ID_UUDECODE_FILE, "UUDECODE current document to a file."},
    {ID_UUDECODE_DOC, "UUDECODE current document."},
    {ID_EDIT_FIND, "Find the specified text"},
    {ID_EDIT_REPEAT, "Find the next occurrence of the text"},
    {ID_EDIT_FIND_PREV, "Find the previous occurrence of the text"},
    {ID_EDIT_REPLACE, "Replace the specified text with different text"},
    {ID_ENC_DETECT, "Guess the encoding of the text and switch to it"},
    {ID_ENC_DETECT_ON_OPEN, "Guess the encoding of every file opened"},
    {ID_ENC_UTF8, "Treat the text as Unicode (UTF-8)"},
    {IDS_ENCODING_NAME + 0, "Latin-1"},
    {IDS_ENCODING_NAME + 1, "Big5"},
    {IDS_ENCODING_NAME + 2, "GB"},
    {IDS_ENCODING_NAME + 3, "Shift JIS"},
    {IDS_ENCODING_NAME + 4, "KSC"},
    {IDS_ENCODING_NAME + 5, "Proprietary"},
    {IDS_ENCODING_NAME + 6, "UTF-8"},
    {IDP_TEXT_NOT_FOUND, "Cannot find \"%1\"."},
    {IDP_FILE_CHANGED, "%1 has been changed by another program since it was opened. Save over it anyway?"},

    {AFX_IDS_APP_TITLE, "Vellora Windows Application"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},

    {ID_FILE_NEW, "Create a new document"},
    {ID_FILE_OPEN, "Open an existing document"},
    {ID_FILE_SAVE, "Save the active document"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options"},
    {ID_FILE_PRINT, "Print the active document"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages"},
    {ID_FILE_MRU_FILE1, "Open this document"},
    {ID_FILE_MRU_FILE2, "Open this document"},
    {ID_FILE_MRU_FILE3, "Open this document"},
    {ID_FILE_MRU_FILE4, "Open this document"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard"},
    {ID_EDIT_UNDO, "Undo the last action"},
    {ID_EDIT_REDO, "Redo the previously undone action"},
    {ID_EDIT_PASTE, "Insert Clipboard contents"},
    {ID_APP_ABOUT, "Display program information, version number and copyright"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents"},
    {ID_NEXT_PANE, "Switch to the next window pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane"},

    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},

    {AFX_IDS_OPENFILE, "File Open"},
    {AFX_IDS_SAVEFILE, "File Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
};

}  // namespace

std::span<const STRINGENTRY> GetStringTable() { return kStrings; }

LPCSTR LoadResString(UINT nID) {
    for (const STRINGENTRY& s : kStrings)
        if (s.nID == nID)
            return s.psz;
    return nullptr;
}
