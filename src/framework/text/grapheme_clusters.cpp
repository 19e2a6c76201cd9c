#include "framework/text/grapheme_clusters.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "framework/text/utf8_chars.h"

namespace {

// PLAIN: between two plain code points no rule of UAX #29 keeps a cluster
// together (the joining rules all need a prepended letter, an extender, a
// joiner, a regional indicator or a conjoining jamo on one side), so the
// boundary there is known without asking the break iterator, which keeps
// Latin, CJK and Hangul syllable text from a call per character.
constexpr BYTE PLAIN = CODE_POINT_PLAIN;

BYTE ComputeProps(char32_t c) {
    BYTE props = 0;
    switch (u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
    case U_GCB_CONTROL:
    case U_GCB_LV:
    case U_GCB_LVT: props |= PLAIN; break;
    default: break;
    }
    const int eaw = u_getIntPropertyValue(UChar32(c), UCHAR_EAST_ASIAN_WIDTH);
    if (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH)
        props |= CODE_POINT_WIDE;
    return props;
}

BYTE Props(char32_t c) { return CodePointClass(c); }

bool IsLineBreak(BYTE b) { return b == '\n' || b == '\r'; }

// The code point at text[i], or -1 for a byte that is a cluster of its own
// (a line break, or one that starts no well-formed sequence); *pLen its
// length.
long CodePointAt(const BYTE* text, DWORD i, DWORD n, int* pLen) {
    const int len = Utf8SequenceLength(text, i, n);
    *pLen = len > 0 ? len : 1;
    if (len == 0 || IsLineBreak(text[i]))
        return -1;
    return long(Utf8CodePoint(text + i, len));
}

// One character break iterator per thread, opened on first use.
class CBreakIterator {
public:
    ~CBreakIterator() {
        if (m_pIter)
            ubrk_close(m_pIter);
    }
    // The first boundary after the start of the UTF-16 text, or len when
    // there is none before its end; -1 when ICU fails.
    int Following(const UChar* text, int len) {
        UErrorCode status = U_ZERO_ERROR;
        if (!m_pIter) {
            m_pIter = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
            if (U_FAILURE(status)) {
                m_pIter = nullptr;
                return -1;
            }
        }
        ubrk_setText(m_pIter, text, len, &status);
        if (U_FAILURE(status))
            return -1;
        const int b = ubrk_following(m_pIter, 0);
        return b == UBRK_DONE ? len : b;
    }

private:
    UBreakIterator* m_pIter = nullptr;
};

CBreakIterator& BreakIterator() {
    thread_local CBreakIterator iter;
    return iter;
}

// The clusters' longest run handed to ICU at once; a cluster still longer
// (thousands of combining marks) is cut there.
constexpr int MAX_SEGMENT_CODE_POINTS = 4096;

// The cluster at text[i] from ICU: the code points from i up to the first
// boundary known without it, as UTF-16, are given to the break iterator.
DWORD AskIcu(const BYTE* text, DWORD i, DWORD n) {
    thread_local std::vector<UChar> units;
    thread_local std::vector<DWORD> ends;  // byte offset after each UTF-16 unit
    for (int limit = 32;; limit *= 4) {
        units.clear();
        ends.clear();
        bool bKnownEnd = false;
        DWORD p = i;
        long prev = -1;
        for (int count = 0; count < limit; ++count) {
            if (p >= n) {
                bKnownEnd = true;
                break;
            }
            int len;
            const long c = CodePointAt(text, p, n, &len);
            if (c < 0 || (prev >= 0 && (Props(char32_t(prev)) & PLAIN) && (Props(char32_t(c)) & PLAIN))) {
                bKnownEnd = true;
                break;
            }
            p += DWORD(len);
            if (c >= 0x10000) {
                units.push_back(UChar(0xD7C0 + (c >> 10)));
                ends.push_back(p);
                units.push_back(UChar(0xDC00 | (c & 0x3FF)));
            } else {
                units.push_back(UChar(c));
            }
            ends.push_back(p);
            prev = c;
        }
        if (units.empty())
            return Utf8CharLength(text, i, n);
        const int b = BreakIterator().Following(units.data(), int(units.size()));
        if (b > 0 && b < int(units.size()))
            return ends[size_t(b - 1)] - i;
        if (b < 0 || bKnownEnd || limit >= MAX_SEGMENT_CODE_POINTS)
            return ends.back() - i;
    }
}

}  // namespace

std::atomic<const BYTE*> grapheme_detail::g_classBlocks[0x110000 >> 8];

BYTE grapheme_detail::ReadClassBlock(char32_t c) {
    if (c > 0x10FFFF)
        return ComputeProps(c);
    // Two threads may read the same block; the one that comes second lets
    // its copy go. A block that cannot be held is asked of ICU each time.
    BYTE* block = new (std::nothrow) BYTE[256];
    if (!block)
        return ComputeProps(c);
    const char32_t first = c & ~char32_t(0xFF);
    bool bUniform = true;
    for (char32_t k = 0; k < 256; ++k) {
        block[k] = ComputeProps(first + k);
        bUniform = bUniform && block[k] == block[0];
    }
    // A block of one class throughout (most of the ideographs and Hangul
    // syllables, the unassigned planes) shares one table per class, so
    // that text in many such blocks keeps few in the cache.
    static BYTE uniform[8][256];
    const BYTE* table = block;
    if (bUniform && block[0] < 8) {
        static std::once_flag filled[8];
        const BYTE value = block[0];
        std::call_once(filled[value], [&] { std::fill_n(uniform[value], 256, value); });
        table = uniform[value];
        delete[] block;
        block = nullptr;
    }
    const BYTE* expected = nullptr;
    if (!g_classBlocks[c >> 8].compare_exchange_strong(expected, table, std::memory_order_acq_rel)) {
        delete[] block;
        return expected[c & 0xFF];
    }
    return table[c & 0xFF];
}

DWORD Utf8ClusterLength(const BYTE* text, DWORD i, DWORD n) {
    if (i >= n)
        return 1;  // past the run: as the document's rule answers there
    const CUtf8Unit a = Utf8UnitAt(text, i, n);
    if (SureClusterBoundary(a, Utf8UnitAt(text, i + DWORD(a.len), n)))
        return DWORD(a.len);
    return AskIcu(text, i, n);
}

DWORD Utf8CutCluster(const BYTE* cluster, DWORD len, DWORD room) {
    DWORD cut = 0;
    while (cut < len) {
        const DWORD step = DWORD(Utf8CharLength(cluster, cut, len));
        if (cut > 0 && cut + step > room)
            break;
        cut += step;
    }
    return cut;
}

namespace {
// TRUE when a cluster surely starts at text[s] (lo < s < end, s a code
// point start): the code points on either side are plain, or one side is a
// cluster of its own.
bool SureBoundary(const BYTE* text, DWORD lo, DWORD s, DWORD end) {
    const DWORD r = s - DWORD(Utf8PrevCharLength(text, lo, s));
    int len;
    const long a = CodePointAt(text, r, s, &len);
    if (a < 0 || r + DWORD(len) != s)
        return true;
    const long b = CodePointAt(text, s, end, &len);
    return b < 0 || ((Props(char32_t(a)) & PLAIN) && (Props(char32_t(b)) & PLAIN));
}
}  // namespace

DWORD Utf8PrevClusterStart(const BYTE* text, DWORD lo, DWORD i) {
    if (i <= lo)
        return lo;
    const DWORD q = i - DWORD(Utf8PrevCharLength(text, lo, i));
    if (q == lo || SureBoundary(text, lo, q, i))
        return q;
    // Back to a boundary known without ICU (a line break is one), then
    // forward cluster by cluster.
    DWORD s = q;
    while (s > lo && !SureBoundary(text, lo, s, i))
        s -= DWORD(Utf8PrevCharLength(text, lo, s));
    DWORD start = s;
    while (s < i) {
        start = s;
        s += Utf8ClusterLength(text, s, i);
    }
    return start;
}
