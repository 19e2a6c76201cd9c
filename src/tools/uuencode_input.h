// The bytes UUENCODE Document encodes: a range of the document text in the
// form it is saved in, each LF written as CR LF and each soft break (CR)
// left out.
#pragma once
#include "framework/base/memory.h"
#include "framework/base/types.h"

// The saved form of dwLength text bytes at lpText, in a new block of exactly
// *pdwSize bytes. nullptr when that size is 0 or the block cannot be had.
HGLOBAL UuencodeTextInput(const BYTE* lpText, DWORD dwLength, DWORD* pdwSize);
