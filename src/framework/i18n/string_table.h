// The string table: the texts the framework and the application look up by
// id (the framework's standard texts, the document template string, the
// command prompts, the indicator texts), each translated where it is read.
#pragma once
#include <string>

#include "framework/base/types.h"

// The application's table; nullptr for an id it does not hold.
using AFX_STRING_SOURCE = LPCSTR (*)(UINT nID);
void AfxSetStringSource(AFX_STRING_SOURCE pfnSource);
// The string nID: from the application's table, else the framework's own
// text for its standard strings, else empty.
std::string AfxLoadString(UINT nID);
