// Integer types with the widths the editor's data model is written in.
#pragma once
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;   // 16-bit unsigned
using DWORD = std::uint32_t;  // 32-bit unsigned: offsets, lengths, line numbers
using SHORT = std::int16_t;   // 16-bit signed: pixels, scroll positions, settings
using LONG = std::int32_t;
using UINT = std::uint32_t;   // identifiers, flags, message parameters
using BOOL = int;             // holds 0 or 1
using LPARAM = std::int64_t;  // a message's or hint's 32-bit value, widened
using LPSTR = char*;
using LPCSTR = const char*;
using LPBYTE = BYTE*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
