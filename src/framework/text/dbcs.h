// The pairing rule for double-byte characters: one function that both the
// document (which decides where characters begin) and the device contexts
// (which split runs into glyphs for display) use, so they always agree.
// Under UTF-8 the units are grapheme clusters (framework/text/grapheme_clusters.h).
#pragma once
#include "framework/base/types.h"
#include "framework/text/grapheme_clusters.h"

constexpr int ENC_LATIN1 = 0;
constexpr int ENC_BIG5 = 1;
constexpr int ENC_GB = 2;
constexpr int ENC_SJIS = 3;
constexpr int ENC_KSC = 4;
constexpr int ENC_PROPRIETARY = 5;
constexpr int ENC_UTF8 = 6;  // Unicode: no pairs, clusters of code points
constexpr int ENC_COUNT = 7;

// TRUE when the two bytes b1, b2 form one double-byte character under the
// encoding. The tests fall through: each encoding starts at its own test and
// also accepts every later one (EUC, Big5, Shift JIS, high-byte).
inline BOOL IsDoubleBytePair(int nEncoding, BYTE b1, BYTE b2) {
    int first;
    switch (nEncoding) {
    case ENC_GB:
    case ENC_KSC: first = 0; break;
    case ENC_BIG5: first = 1; break;
    case ENC_SJIS: first = 2; break;
    case ENC_PROPRIETARY: first = 3; break;
    default: return FALSE;
    }
    if (first <= 0 && b1 >= 0xA1 && b1 <= 0xFE && b2 >= 0xA1 && b2 <= 0xFE)
        return TRUE;
    if (first <= 1 && b1 >= 0xA1 && b1 <= 0xFE &&
        ((b2 >= 0x40 && b2 <= 0x7E) || (b2 >= 0xA1 && b2 <= 0xFE)))
        return TRUE;
    if (first <= 2 && ((b1 >= 0x81 && b1 <= 0x9F) || (b1 >= 0xE0 && b1 <= 0xEA)) &&
        ((b2 >= 0x40 && b2 <= 0x7E) || (b2 >= 0x80 && b2 <= 0xFC)))
        return TRUE;
    return b1 >= 0x80 && b2 >= 0x80;
}

// TRUE when b begins a double-byte character with some second byte under
// the encoding (every encoding's second bytes include 0x80 or 0xA1).
inline BOOL IsFirstHalf(int nEncoding, BYTE b) {
    return IsDoubleBytePair(nEncoding, b, 0xA1) || IsDoubleBytePair(nEncoding, b, 0x80);
}

// Length of the character at text[i] of a run of n bytes: 2 when a pair starts
// there, else 1 (also for the run's last byte); under UTF-8 the length of
// the grapheme cluster there.
inline int DbcsUnitLength(int nEncoding, const BYTE* text, DWORD i, DWORD n) {
    if (nEncoding == ENC_UTF8)
        return int(Utf8ClusterLength(text, i, n));
    if (i + 1 >= n)
        return 1;
    return IsDoubleBytePair(nEncoding, text[i], text[i + 1]) ? 2 : 1;
}
