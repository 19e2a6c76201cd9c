// Grapheme clusters (extended, UAX #29) and East Asian Width of UTF-8 text,
// as ICU gives them. This is the program's one door to ICU: callers see
// bytes and code points, never ICU's types or headers.
//
// The clusters of a run follow the code-point rule of framework/text/utf8_chars.h:
// CR, LF and every byte that starts no well-formed sequence are clusters of
// their own (a line break ends a display line; a stray byte is never merged
// with its neighbours); ICU decides the boundaries among the well-formed
// code points between them.
#pragma once
#include "framework/base/types.h"

// TRUE for East Asian Width W or F: ideographs, kana, Hangul, fullwidth
// forms, most emoji.
bool IsWideCodePoint(char32_t c);

// TRUE for a code point whose Grapheme_Cluster_Break class is Other,
// Control, LV or LVT: between two of them a cluster always ends.
bool IsPlainCodePoint(char32_t c);

// Length in bytes of the cluster that starts at text[i] of a run of n bytes
// (i itself a cluster start; 1 when i >= n, as for the text's last byte). A
// cluster longer than a few thousand code points is cut at a code point.
DWORD Utf8ClusterLength(const BYTE* text, DWORD i, DWORD n);

// How much of the cluster of len bytes at cluster[0..) stands in front of a
// limit room bytes on: whole code points, at least the first (the line's
// 1024-byte mark cuts a cluster as it cuts a word).
DWORD Utf8CutCluster(const BYTE* cluster, DWORD len, DWORD room);

// Start of the cluster that ends at text[i], for lo < i both cluster
// starts (lo typically a display line's start); lo when i <= lo.
DWORD Utf8PrevClusterStart(const BYTE* text, DWORD lo, DWORD i);
