// The string table: the status-bar prompt of every command (under the
// command's id), the indicator texts (under the indicator's id) and the
// framework's standard strings the editor shows.
#pragma once
#include <span>

#include "framework/base/types.h"

struct STRINGENTRY {
    UINT nID;
    const char* psz;
};

std::span<const STRINGENTRY> GetStringTable();

// The string with the id, or null when the table has none (the encoding
// commands have no prompt).
LPCSTR LoadResString(UINT nID);
