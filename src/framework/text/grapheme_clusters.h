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
#include <atomic>

#include "framework/base/types.h"
#include "framework/text/utf8_chars.h"

// What the cluster rule and the wrap ask of a code point, as bits.
// PLAIN: its Grapheme_Cluster_Break class is Other, Control, LV or LVT, so
// between two of them a cluster always ends. WIDE: East Asian Width W or F
// (ideographs, kana, Hangul, fullwidth forms, most emoji).
constexpr BYTE CODE_POINT_PLAIN = 1;
constexpr BYTE CODE_POINT_WIDE = 2;

namespace grapheme_detail {
// ICU's answers in blocks of 256 code points, each read from ICU the first
// time one of its code points is asked, so that walking text costs two
// loads a code point rather than a call into ICU.
extern std::atomic<const BYTE*> g_classBlocks[0x110000 >> 8];
// The bits of c from ICU, its block kept (c past U+10FFFF: asked each time).
BYTE ReadClassBlock(char32_t c);
}  // namespace grapheme_detail

// The CODE_POINT_* bits of c.
[[gnu::always_inline]] inline BYTE CodePointClass(char32_t c) {
    if (c <= 0x10FFFF) [[likely]] {
        if (const BYTE* block = grapheme_detail::g_classBlocks[c >> 8].load(std::memory_order_acquire))
            return block[c & 0xFF];
    }
    return grapheme_detail::ReadClassBlock(c);
}

inline bool IsWideCodePoint(char32_t c) { return (CodePointClass(c) & CODE_POINT_WIDE) != 0; }

inline bool IsPlainCodePoint(char32_t c) { return (CodePointClass(c) & CODE_POINT_PLAIN) != 0; }

// One character of a run as the cluster rule sees it: its length and its
// CODE_POINT_* bits, or UTF8_UNIT_ALONE for a character that is a cluster
// of its own whatever stands beside it (CR, LF, a byte that starts no
// well-formed sequence, and the run's end).
constexpr BYTE UTF8_UNIT_ALONE = 4;
struct CUtf8Unit {
    int len;
    BYTE bits;
};

[[gnu::always_inline]] inline CUtf8Unit Utf8UnitAt(const BYTE* text, DWORD i, DWORD n) {
    if (i >= n)
        return {0, UTF8_UNIT_ALONE};
    const BYTE b = text[i];
    if (b < 0x80)  // every ASCII character is plain, but for the line breaks
        return {1, b == '\n' || b == '\r' ? UTF8_UNIT_ALONE : CODE_POINT_PLAIN};
    const int len = Utf8SequenceLength(text, i, n);
    if (len == 0)
        return {1, UTF8_UNIT_ALONE};
    return {len, CodePointClass(Utf8CodePoint(text + i, len))};
}

// TRUE when a cluster surely ends between the characters a and b, without
// asking ICU: one of them stands alone, or both are plain.
inline bool SureClusterBoundary(CUtf8Unit a, CUtf8Unit b) {
    return ((a.bits | b.bits) & UTF8_UNIT_ALONE) != 0 || (a.bits & b.bits & CODE_POINT_PLAIN) != 0;
}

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
