// File titles: the name of a file without its folders, as the encoder's
// "begin" line carries it.
#pragma once
#include "framework/base/types.h"

// Size of a file title buffer: up to 255 bytes and a NUL.
constexpr WORD FILE_TITLE_SIZE = 256;

// Copies the last component of the path lpszFile into lpszTitle (cbBuf
// bytes). Gives 0 on success; a negative value when the path names no file
// (empty, ending in '/', "." or ".."); the buffer size needed when the title
// does not fit. The buffer is changed only on success.
SHORT GetFileTitle(LPCSTR lpszFile, LPSTR lpszTitle, WORD cbBuf);

// The name UUENCODE From File encodes a file under: its title, or "unknown"
// when GetFileTitle fails or the title holds a CR or LF (which would end the
// "begin" line early). lpszName holds FILE_TITLE_SIZE bytes.
void GetUuencodeFileName(LPCSTR lpszPath, LPSTR lpszName);
