// The UUDECODE decoder: finds the first "begin" line of a text and decodes
// the data lines after it. Pure functions over a byte block; the same code
// counts (no output) and writes, so both passes give the same count.
#pragma once
#include "framework/memory.h"
#include "framework/types.h"

// Size of the name buffer: up to 127 name bytes and a NUL.
constexpr DWORD UUDECODE_NAME_SIZE = 128;

// Phase 1: the first complete "begin <octal mode> <name>" line, started at
// offset 0 or after an LF and ended by an LF (CR bytes are passed over).
// Gives TRUE, the name (cut to 127 bytes, NUL-terminated) and the offset of
// the first byte after that LF; FALSE and an empty name when there is none.
BOOL UudecodeFindBegin(const BYTE* lpText, DWORD dwLength, LPSTR lpszName, DWORD* pdwData);

// Phase 2: decodes the data lines from offset dwStart up to the zero-length
// line, a control byte or a byte above 126 in the length position, or the end
// of the text. Writes the bytes to lpOut unless it is nullptr; gives their
// count, which never exceeds dwLength - dwStart.
DWORD UudecodeDataLines(const BYTE* lpText, DWORD dwLength, DWORD dwStart, BYTE* lpOut);

// Where phase 2 from dwStart stops: TRUE when the data lines end at a
// zero-length line (a grave accent or a space in the length position) that
// is followed by the line "end" (blanks after it allowed), as a complete
// block does; FALSE when the text ends first or another byte stops them.
// The same pass gives the decoded byte count in *pdwCount unless nullptr.
BOOL UudecodeHasEndLine(const BYTE* lpText, DWORD dwLength, DWORD dwStart,
                        DWORD* pdwCount = nullptr);

// Both phases: TRUE and the decoded byte count, or FALSE when there is no
// "begin" line. lpOut (nullptr to count only) must hold the count of a
// counting run over the same text. The name buffer holds UUDECODE_NAME_SIZE
// bytes and is written in both passes.
BOOL UudecodeBuffer(const BYTE* lpText, DWORD dwLength, BYTE* lpOut, LPSTR lpszName,
                    DWORD* pdwCount);

// Counts, allocates a block of the count (1 byte when it is 0) and decodes
// into it. nullptr when there is no "begin" line or no memory.
HGLOBAL UudecodeToBlock(const BYTE* lpText, DWORD dwLength, LPSTR lpszName, DWORD* pdwCount);
