// Reads a whole file, or standard input, into one block. Shaped like the
// document's file reader (block and 32-bit length, failure reported here)
// so that one can stand in for the other.
#pragma once
#include "framework/memory.h"
#include "framework/types.h"

// The bytes of lpszPath (nullptr or "-": standard input), unchanged, in a
// new block of at least 1 byte; nullptr after an error line on failure.
HGLOBAL CliReadFile(LPCSTR lpszPath, DWORD* pdwLength);
