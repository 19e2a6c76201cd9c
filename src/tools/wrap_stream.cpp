#include "tools/wrap_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/dbcs.h"
#include "framework/grapheme_clusters.h"
#include "framework/utf8_chars.h"

namespace {
// Longest run of a display line the view measures (LINE_MAX_BYTES): a line
// never holds a character that starts past it.
constexpr size_t LINE_MAX = 1024;
constexpr size_t NONE = size_t(-1);
const char kBreak[] = "\r\n";

bool IsKept(BYTE b) { return b >= 0x20 || b == '\t' || b == '\n'; }

// The bytes the load keeps moved to the front; their count. Eight bytes at a
// time pass at once when none of them is below 0x20.
size_t FilterInPlace(BYTE* p, size_t n) {
    constexpr std::uint64_t k20 = 0x2020202020202020ull, kHigh = 0x8080808080808080ull;
    size_t w = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        if (((v - k20) & ~v & kHigh) == 0) {  // no byte below 0x20
            if (w != i)
                std::memcpy(p + w, &v, 8);
            w += 8;
            continue;
        }
        for (size_t k = i; k < i + 8; ++k) {
            const BYTE b = p[k];
            p[w] = b;
            w += IsKept(b);
        }
    }
    for (; i < n; ++i) {
        const BYTE b = p[i];
        p[w] = b;
        w += IsKept(b);
    }
    return w;
}

bool NoHighByte(const BYTE* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return (v & 0x8080808080808080ull) == 0;
}
}  // namespace

CWrapStream::CWrapStream(int nEncoding, int nColumns, int nTabStop)
    : m_bUtf8(nEncoding == ENC_UTF8),
      m_nLimit(nColumns >= 32767 ? (long long)1 << 62 : nColumns),
      m_nFitAtOnce(std::min<size_t>(size_t(nColumns), LINE_MAX)),
      m_nTabStop(nTabStop),
      m_pair(size_t(256) * 256) {
    for (int b1 = 0x80; b1 < 256; ++b1)
        for (int b2 = 0; b2 < 256; ++b2)
            m_pair[size_t(b1) * 256 + size_t(b2)] =
                IsDoubleBytePair(nEncoding, BYTE(b1), BYTE(b2)) ? 1 : 0;
}

void CWrapStream::LineEnd(std::string& out) {
    // Insert CR/LF doubles the first LF of every run of line breaks.
    if (!m_bAfterLf)
        out.append(kBreak, 2);
    out.append(kBreak, 2);
    m_bAfterLf = true;
}

void CWrapStream::Put(BYTE* p, size_t n, std::string& out) {
    n = FilterInPlace(p, n);
    size_t at = 0;
    while (at < n) {
        const BYTE* lf = static_cast<const BYTE*>(std::memchr(p + at, '\n', n - at));
        if (!lf) {
            m_para.append(reinterpret_cast<const char*>(p + at), n - at);
            return;
        }
        const size_t e = size_t(lf - p);
        if (m_para.empty()) {
            Paragraph(p + at, e - at, out);
        } else {
            m_para.append(reinterpret_cast<const char*>(p + at), e - at);
            Paragraph(reinterpret_cast<const BYTE*>(m_para.data()), m_para.size(), out);
            m_para.clear();
        }
        LineEnd(out);
        at = e + 1;
    }
}

void CWrapStream::Finish(std::string& out) {
    Paragraph(reinterpret_cast<const BYTE*>(m_para.data()), m_para.size(), out);
    m_para.clear();
}

void CWrapStream::Paragraph(const BYTE* s, size_t n, std::string& out) {
    if (n == 0)
        return;
    m_bAfterLf = false;
    const bool tabs = std::memchr(s, '\t', n) != nullptr;
    for (;;) {
        // A UTF-8 cluster is never wider than its bytes: a line of no more
        // bytes than fit at once fits too, without TAB.
        const size_t b = m_bUtf8 ? (!tabs && n <= m_nFitAtOnce ? n : LineBreakUtf8(s, n))
                         : tabs ? LineBreak(s, n)
                         : n <= m_nFitAtOnce ? n
                                             : LineBreakNoTab(s, n);
        out.append(reinterpret_cast<const char*>(s), b);
        if (b == n)
            return;
        out.append(kBreak, 2);  // the soft break, made hard
        s += b;
        n -= b;
    }
}

// The view's wrap rule over one line, in cells: a character fits when it is
// the line's first or when the line up to its end stays within the limit;
// spaces and TABs always fit; no character that starts at or past the
// 1024-byte mark fits, and the width counts only the bytes in front of the
// mark. After a space, a TAB or a double-byte character a line may break;
// a character that does not fit breaks the line at the last such place
// (a double-byte one, or one with no such place on the line, in front of
// itself), but never past the character that holds the byte at the mark.
size_t CWrapStream::LineBreak(const BYTE* t, size_t n) const {
    const long long limit = m_nLimit;
    const int tab = m_nTabStop;
    long long w = 0;
    size_t p = 0;
    size_t breakPos = NONE;
    size_t len = 1;
    while (p < n) {
        const BYTE c = t[p];
        if (c == ' ' || c == '\t') {
            if (p < LINE_MAX)
                w += c == ' ' ? 1 : tab - w % tab;
            breakPos = ++p;
            continue;
        }
        len = c >= 0x80 && p + 1 < n && Pairs(c, t[p + 1]) ? 2 : 1;
        const long long cells = p + len <= LINE_MAX ? static_cast<long long>(len) : 1;
        if (p > 0 && (p >= LINE_MAX || w + cells > limit))
            break;
        w += cells;
        p += len;
        if (len == 2)
            breakPos = p;
    }
    if (p >= n)
        return n;
    return BreakAt(t, n, p, len, breakPos);
}

// LineBreak for a line without TAB, where every byte up to the mark is one
// cell: the walk only needs the character boundaries, eight one-byte
// characters at a time while they all fit, and the last space is found
// once at the end.
size_t CWrapStream::LineBreakNoTab(const BYTE* t, size_t n) const {
    const size_t fit = m_nFitAtOnce;
    // Below the mark a character at p fits when it ends within the width;
    // a width at or past the mark lets every character in front of the mark
    // fit, the width counting no byte past it.
    const bool byWidth = fit < LINE_MAX;
    // Every character that ends before the width's last cell fits, so the
    // walk may begin after the last space in front of that cell: a space is
    // always a character of its own, and no pair ends after it that far.
    size_t p = 0, pairEnd = NONE, len = 1;
    if (byWidth && fit >= 2 && n > fit) {
        if (const void* space = memrchr(t, ' ', fit - 1))
            p = size_t(static_cast<const BYTE*>(space) - t) + 1;
    }
    while (p < n) {
        if (p + 8 <= fit && p + 8 <= n && NoHighByte(t + p)) {
            p += 8;
            continue;
        }
        const BYTE c = t[p];
        if (c == ' ') {
            ++p;
            continue;
        }
        len = c >= 0x80 && p + 1 < n && Pairs(c, t[p + 1]) ? 2 : 1;
        if (p > 0 && (byWidth ? p + len > fit : p >= fit))
            break;
        p += len;
        if (len == 2)
            pairEnd = p;
    }
    if (p >= n)
        return n;
    size_t breakPos = pairEnd;
    for (size_t k = p; k > 0 && (breakPos == NONE || k > breakPos); --k) {
        if (t[k - 1] == ' ') {
            breakPos = k;
            break;
        }
    }
    return BreakAt(t, n, p, len, breakPos);
}

// Where the line breaks when the character of len bytes at p does not fit,
// the last break opportunity being breakPos (NONE: none on the line).
size_t CWrapStream::BreakAt(const BYTE* t, size_t n, size_t p, size_t len,
                            size_t breakPos) const {
    if (len == 2 || breakPos == NONE)
        return p;
    if (breakPos + 1 < LINE_MAX)
        return breakPos;
    // The start of the character that holds the byte at the mark.
    size_t cap = 0;
    for (size_t i = 0; i <= LINE_MAX;) {
        cap = i;
        i += i + 1 < n && Pairs(t[i], t[i + 1]) ? 2 : 1;
    }
    return std::min(breakPos, cap);
}

size_t CWrapStream::ClusterAt(const BYTE* t, size_t n, size_t p) {
    const size_t len = Utf8ClusterLength(t, DWORD(p), DWORD(n));
    if (p >= LINE_MAX || p + len <= LINE_MAX)
        return len;
    size_t cut = 0;
    while (cut < len) {
        const size_t step = size_t(Utf8CharLength(t, DWORD(p + cut), DWORD(n)));
        if (cut > 0 && p + cut + step > LINE_MAX)
            break;
        cut += step;
    }
    return cut;
}

// The rule of LineBreak over clusters: a space with marks on it is one
// blank; a wide cluster (its first code point East Asian Wide or
// Fullwidth) is two cells and a break opportunity as a pair is; a cluster
// that reaches past the mark is cut there at a code point, and the bytes of
// it in front of the mark count a cell each, as the stray bytes the view
// measures there.
size_t CWrapStream::LineBreakUtf8(const BYTE* t, size_t n) const {
    const long long limit = m_nLimit;
    const int tab = m_nTabStop;
    long long w = 0;
    size_t p = 0;
    size_t breakPos = NONE;
    size_t len = 1;
    bool wide = false;
    while (p < n) {
        const BYTE c = t[p];
        if (c == ' ' || c == '\t') {
            if (p < LINE_MAX)
                w += c == ' ' ? 1 : tab - w % tab;
            p += c == ' ' ? ClusterAt(t, n, p) : 1;
            breakPos = p;
            continue;
        }
        len = ClusterAt(t, n, p);
        const int first = Utf8SequenceLength(t, DWORD(p), DWORD(n));
        wide = first > 1 && IsWideCodePoint(Utf8CodePoint(t + p, first));
        const long long cells = p + len <= LINE_MAX ? (wide ? 2 : 1) : (long long)(LINE_MAX - p);
        if (p > 0 && (p >= LINE_MAX || w + cells > limit))
            break;
        w += cells;
        p += len;
        if (wide)
            breakPos = p;
    }
    if (p >= n)
        return n;
    if (wide || breakPos == NONE)
        return p;
    if (breakPos + 1 < LINE_MAX)
        return breakPos;
    // The start of the character that holds the byte at the mark.
    size_t cap = 0;
    while (cap < n && cap + ClusterAt(t, n, cap) <= LINE_MAX)
        cap += ClusterAt(t, n, cap);
    return std::min(breakPos, cap);
}
