// The UUENCODE encoder: a pure function from a byte run and a name to the
// encoded text (banner, "begin 600 name", data lines, the zero-length line
// and "end"), every line ended by LF, in one block of exactly its length.
#pragma once
#include "framework/base/memory.h"
#include "framework/base/types.h"

// Input bytes carried by one full data line.
constexpr DWORD UU_LINE_BYTES = 45;

// The banner's length in bytes (the fixed lines plus the contact block).
DWORD UuencodeBannerLength();

// The length L of the encoded text for n input bytes under a name of
// dwNameLength bytes; FALSE when L does not fit in 32 bits.
BOOL UuencodeLength(DWORD n, DWORD dwNameLength, DWORD* pdwLength);

// The encoded text in pieces, for an encoder that streams: the head
// (banner and "begin" line) for a name, the data lines of n bytes (whole
// lines of UU_LINE_BYTES, only the last one shorter), and the tail (the
// zero-length line and "end"). Each writes at p and returns the end of what
// it wrote; head + the lines of the input cut into pieces of whole lines,
// in order, + tail is byte for byte what UuencodeBuffer gives.
DWORD UuencodeHeadLength(DWORD dwNameLength);
BYTE* UuencodeHead(BYTE* p, LPCSTR lpszName);
// 62 bytes a full line (n up to 3 GB keeps the length in 32 bits).
DWORD UuencodeLinesLength(DWORD n);
BYTE* UuencodeLines(BYTE* p, const BYTE* lpData, DWORD n);
DWORD UuencodeTailLength();
BYTE* UuencodeTail(BYTE* p);

// Encodes n bytes of lpData (may be nullptr when n is 0) under the
// NUL-terminated lpszName. Gives a new block of exactly *pdwLength bytes,
// without a terminating NUL, or nullptr when the block cannot be had.
// Reads lpData and lpszName only.
HGLOBAL UuencodeBuffer(const BYTE* lpData, DWORD n, LPCSTR lpszName, DWORD* pdwLength);
