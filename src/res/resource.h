// Resource identifiers: commands, resources, dialogs, controls and strings.
// Ids from 57344 up are the framework's standard ones; the editor's own
// commands start at 32773.
#pragma once
#include "framework/base/types.h"

// Resources shared under one id: menu, accelerators, icon, toolbar bitmap and
// the document template string.
constexpr UINT IDR_MAINFRAME = 2;

// Dialogs and their controls.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_TABSTOP = 102;
constexpr UINT IDD_UUENCODE_NAME = 103;
constexpr UINT IDD_FIND = 104;
constexpr UINT IDD_REPLACE = 105;
constexpr UINT IDD_GOTO = 106;
constexpr UINT IDD_CONVERT = 110;  // Convert To: the target encoding, line ends, what is lost
constexpr int IDC_TABSTOP = 1000;
constexpr int IDC_FILENAME = 1001;
constexpr int IDC_FIND_WHAT = 1002;
constexpr int IDC_REPLACE_WITH = 1003;
constexpr int IDC_MATCH_CASE = 1004;
constexpr int IDC_WRAP_AROUND = 1005;
constexpr int IDC_REPLACE = 1006;      // Replace dialog: replace this match, find the next
constexpr int IDC_REPLACE_ALL = 1007;
constexpr int IDC_GOTO_LINE = 1008;
constexpr int IDC_FIND_STATUS = 1009;  // Find and Replace: "Cannot find", "N replaced"
constexpr int IDC_CONVERT_TO = 1020;         // Convert To: the list of the encodings
constexpr int IDC_CONVERT_LINE_ENDS = 1021;  // as loaded, CR LF, LF
constexpr int IDC_CONVERT_REPLACEMENT = 1022;
// The account of what the conversion loses: a summary line, then the first
// characters, one a line.
constexpr int IDC_CONVERT_ACCOUNT = 1023;
constexpr int CONVERT_ACCOUNT_LINES = 5;  // IDC_CONVERT_ACCOUNT and the four after it
constexpr int IDC_STATIC = -1;

// Status bar: a separator entry is the message pane.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_LINE = 3;
constexpr UINT ID_INDICATOR_ENCODING = 4;  // the document's encoding
constexpr UINT ID_INDICATOR_CAPS = 59137;
constexpr UINT ID_INDICATOR_NUM = 59138;
constexpr UINT ID_INDICATOR_SCRL = 59139;

// The editor's own commands.
constexpr UINT ID_OPTIONS_FONT = 32773;
constexpr UINT ID_OPTIONS_WRAP = 32775;
constexpr UINT ID_TOOLS_INSERT_CRLF = 32777;
constexpr UINT ID_TOOLS_DELETE_CRLF = 32778;
constexpr UINT ID_OPTIONS_TABSTOP = 32779;
constexpr UINT ID_SELECTALL = 32780;
constexpr UINT ID_UUENCODE_FILE = 32781;
constexpr UINT ID_UUENCODE_DOC = 32782;
constexpr UINT ID_UUDECODE_FILE = 32783;
constexpr UINT ID_UUDECODE_DOC = 32784;
// The Document Encoding items ("&Options" menu), handled by the document;
// res/encoding_commands.h pairs each with its encoding. The first six are
// ID_ENC_LATIN1 plus the encoding's identifier; the seventh sum is taken
// (ID_EDIT_FIND_PREV), so UTF-8 has a free id of its own.
constexpr UINT ID_ENC_LATIN1 = 32785;
constexpr UINT ID_ENC_BIG5 = 32786;
constexpr UINT ID_ENC_GB = 32787;
constexpr UINT ID_ENC_SJIS = 32788;
constexpr UINT ID_ENC_KSC = 32789;
constexpr UINT ID_ENC_PROPRIETARY = 32790;
// Detect and Detect on Open, in the same menu, also the document's.
constexpr UINT ID_ENC_DETECT = 32792;
constexpr UINT ID_ENC_DETECT_ON_OPEN = 32793;
constexpr UINT ID_ENC_UTF8 = 32799;
// Convert To, after the encodings: the text's bytes converted to another
// encoding, which the document then has (the view's).
constexpr UINT ID_ENC_CONVERT = 32800;
constexpr UINT ID_EDIT_FIND_PREV = 32791;
constexpr UINT ID_EDIT_GOTO = 32794;      // Go To: a display line number
constexpr UINT ID_FILE_RELOAD = 32795;    // the file again, in its encoding
constexpr UINT ID_VIEW_ZOOM_IN = 32796;   // the font larger for the session
constexpr UINT ID_VIEW_ZOOM_OUT = 32797;
constexpr UINT ID_VIEW_ZOOM_RESET = 32798;

// The framework's standard commands.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57608;
constexpr UINT ID_FILE_MRU_FILE1 = 57616;  // the recent-file list: FILE1..FILE4
constexpr UINT ID_FILE_MRU_FILE2 = 57617;
constexpr UINT ID_FILE_MRU_FILE3 = 57618;
constexpr UINT ID_FILE_MRU_FILE4 = 57619;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_FIND = 57636;
constexpr UINT ID_EDIT_REPEAT = 57640;   // Find Next
constexpr UINT ID_EDIT_REPLACE = 57641;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;

// The control bars carry the ids of the commands that show and hide them.
constexpr UINT AFX_IDW_TOOLBAR = ID_VIEW_TOOLBAR;
constexpr UINT AFX_IDW_STATUS_BAR = ID_VIEW_STATUS_BAR;

// The framework's standard strings that the editor shows.
constexpr UINT AFX_IDS_APP_TITLE = 57344;           // application name, message box caption
constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;         // "Ready"
constexpr UINT AFX_IDS_OPENFILE = 61440;            // "File Open"
constexpr UINT AFX_IDS_SAVEFILE = 61441;            // "File Save As"
constexpr UINT AFX_IDS_ALLFILTER = 61442;           // "All Files (*.*)"
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 61716;   // "Please enter no more than %1 characters."
constexpr UINT AFX_IDS_PRINT_SETUP_ACCEPT = 61460;  // Print Setup's accept button
constexpr UINT AFX_IDS_PRINT_SETUP_TITLE = 61461;   // and its caption

// The editor's own prompts.
constexpr UINT IDP_TEXT_NOT_FOUND = 4001;  // Find: %1 is the text searched for
constexpr UINT IDP_FILE_CHANGED = 4002;    // Save: %1 is the path
constexpr UINT IDP_REPLACED_COUNT = 4003;  // Replace All: %1 is how many
constexpr UINT IDP_FILE_CHANGED_RELOAD = 4004;  // activation: %1 is the path
constexpr UINT IDS_RELOAD_BUTTON = 4005;
constexpr UINT IDS_KEEP_TEXT_BUTTON = 4006;
constexpr UINT IDP_FILE_GONE = 4007;       // activation: %1 is the path
constexpr UINT IDP_UNDO_TOO_LARGE = 4008;  // before an edit Undo could not keep
// The encoding pane's texts: IDS_ENCODING_NAME plus the encoding (ENC_*).
constexpr UINT IDS_ENCODING_NAME = 4010;  // afx::AFX_IDS_ENCODING_NAME
// The encodings as a list names them ("Chinese Traditional (BIG5)"):
// IDS_ENCODING_LONG_NAME plus the encoding.
constexpr UINT IDS_ENCODING_LONG_NAME = 4020;
// Convert To's line-end choices, in the list's order.
constexpr UINT IDS_LINE_ENDS_AS_LOADED = 4030;
constexpr UINT IDS_LINE_ENDS_CRLF = 4031;
constexpr UINT IDS_LINE_ENDS_LF = 4032;
