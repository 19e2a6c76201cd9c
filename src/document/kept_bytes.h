// The bytes the text keeps when they come from outside (a file, a paste, the
// companion's input): every byte from 0x20 up, TAB and LF; the other control
// bytes are dropped. The one home of that rule: the document, the companion
// and its wrap all filter through these.
#pragma once
#include <cstddef>

#include "framework/base/types.h"

// The two control bytes that are kept; every form of the rule below, the
// vector ones too, is written in terms of these and of KEPT_FROM.
constexpr BYTE KEPT_CONTROL_TAB = '\t';
constexpr BYTE KEPT_CONTROL_LF = '\n';
constexpr BYTE KEPT_FROM = 0x20;  // every byte from here up is kept

inline bool IsKeptByte(BYTE b) {
    return b >= KEPT_FROM || b == KEPT_CONTROL_TAB || b == KEPT_CONTROL_LF;
}

// The kept bytes of n bytes, and the LFs among them.
DWORD CountKeptBytes(const BYTE* p, DWORD n, DWORD* pdwBreaks = nullptr);
// The kept bytes of a NUL-terminated text (nullptr: none), and the LFs among them.
DWORD CountKeptBytes(LPCSTR lpszText, DWORD* pdwBreaks = nullptr);

// The bytes a load loses: every byte the filter drops except the CR of a
// CR LF pair, whose line break the LF keeps. A CR on its own counts (a file
// with old Macintosh line ends would lose every line break), and so does
// every other control byte (ESC of ISO-2022-JP, the NULs of UTF-16).
DWORD CountLostBytes(const BYTE* p, DWORD n);

// Copies the kept bytes of src[0, n) to dst, which has room for
// CountKeptBytes of them; returns their number and sets *pdwBreaks to the LFs
// among them.
DWORD CopyKeptBytes(const BYTE* src, DWORD n, BYTE* dst, DWORD* pdwBreaks = nullptr);

// Moves the kept bytes of p[0, n) down over the dropped ones; returns their
// number and sets *pBreaks to the LFs among them.
size_t KeepBytesInPlace(BYTE* p, size_t n, size_t* pBreaks = nullptr);
