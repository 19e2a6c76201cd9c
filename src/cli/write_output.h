// Writing a finished block: to standard output, or to a file replaced whole
// (a temporary file in the same folder, renamed over the target), so that a
// failure never leaves a half-written file. Errors are reported here.
#pragma once
#include "framework/types.h"

BOOL CliWriteStdout(const BYTE* lpData, DWORD dwLength);

// Creates or replaces lpszPath with the bytes. An existing target keeps its
// permission bits; a read-only target or a folder is refused.
BOOL CliWriteFile(LPCSTR lpszPath, const BYTE* lpData, DWORD dwLength);
