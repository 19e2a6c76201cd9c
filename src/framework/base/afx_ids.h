// The framework's standard command, control-bar and string identifiers: the
// ids its own command tables and texts use. The application's resource
// header gives the same numbers under its own names; they live in a
// namespace here so that both can be seen from one file.
#pragma once
#include "framework/base/types.h"

namespace afx {

// Commands.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_MRU_FILE1 = 57616;  // the recent-file list: FILE1, FILE1 + 1, ...
constexpr int MRU_FILE_COUNT = 4;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;

// Status-bar indicators of the lock keys.
constexpr UINT ID_INDICATOR_CAPS = 59137;
constexpr UINT ID_INDICATOR_NUM = 59138;
constexpr UINT ID_INDICATOR_SCRL = 59139;

// The control bars carry the ids of the commands that show and hide them.
constexpr UINT AFX_IDW_TOOLBAR = ID_VIEW_TOOLBAR;
constexpr UINT AFX_IDW_STATUS_BAR = ID_VIEW_STATUS_BAR;

// Strings.
constexpr UINT AFX_IDS_APP_TITLE = 57344;
constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
constexpr UINT AFX_IDS_OPENFILE = 61440;
constexpr UINT AFX_IDS_SAVEFILE = 61441;
constexpr UINT AFX_IDS_ALLFILTER = 61442;
// Print Setup: the print dialog's caption and its accept button there.
constexpr UINT AFX_IDS_PRINT_SETUP_ACCEPT = 61460;
constexpr UINT AFX_IDS_PRINT_SETUP_TITLE = 61461;
// Plus the encoding (ENC_*): its short name ("Latin-1", "Big5", ...).
constexpr UINT AFX_IDS_ENCODING_NAME = 4010;
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 61722;  // "Save Changes to %1?"

}  // namespace afx
