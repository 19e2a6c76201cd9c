// The name from a "begin" line as a file name to offer: without its folder
// parts, so that an encoded block cannot choose where its file is written.
#pragma once
#include "framework/base/types.h"

// Copies the part of lpszName after its last '/' or '\' (the folder
// separators of the systems that write such blocks) into lpszSafe (cbSafe
// bytes, cut to fit). A name that is only folders, or whose last part is
// empty, "." or "..", gives "unknown".
void SafeFileName(LPCSTR lpszName, LPSTR lpszSafe, DWORD cbSafe);
