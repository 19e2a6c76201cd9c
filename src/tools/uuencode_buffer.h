// The UUENCODE encoder: a pure function from a byte run and a name to the
// encoded text (banner, "begin 600 name", data lines, the zero-length line
// and "end"), every line ended by LF, in one block of exactly its length.
#pragma once
#include "framework/memory.h"
#include "framework/types.h"

// Input bytes carried by one full data line.
constexpr DWORD UU_LINE_BYTES = 45;

// The banner's length in bytes (the fixed lines plus the contact block).
DWORD UuencodeBannerLength();

// The length L of the encoded text for n input bytes under a name of
// dwNameLength bytes; FALSE when L does not fit in 32 bits.
BOOL UuencodeLength(DWORD n, DWORD dwNameLength, DWORD* pdwLength);

// Encodes n bytes of lpData (may be nullptr when n is 0) under the
// NUL-terminated lpszName. Gives a new block of exactly *pdwLength bytes,
// without a terminating NUL, or nullptr when the block cannot be had.
// Reads lpData and lpszName only.
HGLOBAL UuencodeBuffer(const BYTE* lpData, DWORD n, LPCSTR lpszName, DWORD* pdwLength);
