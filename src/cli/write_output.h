// Writing the tool's output: to standard output, or to a file by the rules of
// CSaveFile (replaced whole or left as it was; devices and pipes written in
// place; links, owners and hard links kept). Errors are reported here, with
// their real cause.
#pragma once
#include <cstddef>

#include "framework/types.h"

class CFileException;

// All nLength bytes, whatever their number; FALSE after an error line.
BOOL CliWriteStdout(const BYTE* lpData, size_t nLength);

// Creates or replaces lpszPath with the bytes; with bNoReplace, a name that
// exists already is refused. FALSE after an error line.
BOOL CliWriteFile(LPCSTR lpszPath, const BYTE* lpData, size_t nLength, BOOL bNoReplace = FALSE);

// The error line for a failed CSaveFile open, write or commit on lpszPath.
void CliReportWriteError(LPCSTR lpszPath, const CFileException& e);
