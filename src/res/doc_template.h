// The document template string (string IDR_MAINFRAME): seven fields separated
// by LF, in this order.
#pragma once
#include <string>

#include "framework/base/types.h"

enum DOCSTRING_INDEX {
    DOCSTR_WINDOW_TITLE = 0,    // "CJK Vellora": the frame caption before " - " and the title
    DOCSTR_DOC_NAME,            // "untitled": title of a new document
    DOCSTR_FILE_NEW_NAME,       // "Vellora Document"
    DOCSTR_FILTER_NAME,         // empty: the file dialogs offer "All Files (*.*)" only
    DOCSTR_FILTER_EXT,          // empty: no default extension is added on save
    DOCSTR_REG_FILE_TYPE_ID,    // "Vellora.Document" (never registered)
    DOCSTR_REG_FILE_TYPE_NAME,  // "Vellora Document"
    DOCSTR_COUNT
};

inline constexpr const char* DOC_TEMPLATE_STRING =
    "CJK Vellora\nuntitled\nVellora Document\n\n\nVellora.Document\nVellora Document";

// One field of the template string; empty for an index out of range.
std::string GetDocString(int nIndex);
