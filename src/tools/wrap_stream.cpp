#include "tools/wrap_stream.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "document/kept_bytes.h"
#include "document/line_breaker.h"
#include "framework/text/dbcs.h"
#include "framework/text/grapheme_clusters.h"
#include "framework/text/utf8_chars.h"

namespace {
constexpr size_t LINE_MARK = LINE_MAX_BYTES;
constexpr size_t NONE = LINE_NO_BREAK;

bool NoHighByte(const BYTE* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return (v & 0x8080808080808080ull) == 0;
}

// Just after the last space of t[from, to), all bytes below 0x80, or NONE;
// eight bytes at a time, where the high bit of ~(((x & 0x7F) + 0x7F) | x)
// is set exactly for x == 0 (no carry reaches the next byte).
size_t AfterLastSpace(const BYTE* t, size_t from, size_t to) {
    constexpr std::uint64_t LOW = 0x7F7F7F7F7F7F7F7Full;
    size_t k = to;
    for (; k >= from + 8; k -= 8) {
        std::uint64_t v;
        std::memcpy(&v, t + k - 8, 8);
        const std::uint64_t x = v ^ 0x2020202020202020ull;
        if (const std::uint64_t spaces = ~(((x & LOW) + LOW) | x | LOW))
            return k - 8 + size_t(63 - std::countl_zero(spaces)) / 8 + 1;
    }
    for (; k > from; --k)
        if (t[k - 1] == ' ')
            return k;
    return NONE;
}
}  // namespace

CWrapStream::CWrapStream(int nEncoding, int nColumns, int nTabStop, LineEnds lineEnds)
    : m_strBreak(lineEnds == LineEnds::Lf ? "\n" : "\r\n"),
      m_bUtf8(nEncoding == ENC_UTF8),
      m_nLimit(nColumns >= 32767 ? (long long)1 << 62 : nColumns),
      m_nFitAtOnce(std::min<size_t>(size_t(nColumns), LINE_MARK)),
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
        out += m_strBreak;
    out += m_strBreak;
    m_bAfterLf = true;
}

void CWrapStream::Put(BYTE* p, size_t n, std::string& out) {
    n = KeepBytesInPlace(p, n);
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
        // No character is wider than its bytes, a UTF-8 cluster neither.
        const size_t b = !tabs && n <= m_nFitAtOnce ? n : LineBreak(s, n, tabs);
        out.append(reinterpret_cast<const char*>(s), b);
        if (b == n)
            return;
        out += m_strBreak;  // the soft break, made hard
        s += b;
        n -= b;
    }
}

// The wrap rule (document/line_breaker.h) over one line, in cells; a line
// without TAB is walked in long steps first.
size_t CWrapStream::LineBreak(const BYTE* t, size_t n, bool bTabs) const {
    struct CCells {
        const CWrapStream& wrap;
        const BYTE* t;
        size_t n;
        bool tabs;
        long long w = 0;  // the line's width up to the head
        // Under UTF-8: the character RunUtf8 stopped in front of, a cluster
        // of its own that does not fit, and whether it is wide.
        size_t stop = NONE;
        size_t stopLen = 0;
        bool stopWide = false;

        size_t Run(size_t p, size_t, size_t& breakAfter) {
            if (tabs)
                return p;
            if (wrap.m_bUtf8)
                return wrap.RunUtf8(t, n, p, w, breakAfter, stop, stopLen, stopWide);
            p = wrap.RunNoTab(t, n, p, breakAfter);
            w = static_cast<long long>(std::min(p, LINE_MARK));  // a cell a byte
            return p;
        }
        bool Ends(size_t p) const { return p >= n; }
        bool Skip(size_t) const { return false; }
        BYTE At(size_t p) const { return t[p]; }
        size_t Blank(size_t p, size_t, BYTE c) {
            if (p < LINE_MARK)
                w += c == ' ' ? 1 : wrap.m_nTabStop - w % wrap.m_nTabStop;
            return c == ' ' && wrap.m_bUtf8 ? ClusterAt(t, n, p) : 1;
        }
        size_t CharLength(size_t p) const {
            if (p == stop)
                return stopLen;
            if (wrap.m_bUtf8)
                return ClusterAt(t, n, p);
            return t[p] >= 0x80 && p + 1 < n && wrap.Pairs(t[p], t[p + 1]) ? 2 : 1;
        }
        bool Wide(size_t p, size_t len) const {
            if (p == stop)
                return stopWide;
            return wrap.m_bUtf8 ? IsWideAt(t, n, p) : len == 2;
        }
        // A character that reaches past the mark counts a cell for each of
        // its bytes in front of it, as the view measures them there: alone.
        bool Fits(size_t p, size_t len, size_t) {
            const long long cells = p == stop       ? (stopWide ? 2 : 1)
                                    : wrap.m_bUtf8 ? (IsWideAt(t, n, p) ? 2 : 1)
                                                   : static_cast<long long>(len);
            w += p + len <= LINE_MARK ? cells : static_cast<long long>(LINE_MARK - p);
            return w <= wrap.m_nLimit;
        }
        size_t CharAtMark(size_t) const { return wrap.CharAtMark(t, n); }
    } line{*this, t, n, bTabs};
    size_t p = 0;
    const size_t b = NextLineBreak(line, 0, p);
    return b == LINE_NO_BREAK ? n : b;
}

// The walk of a line without TAB over the characters that fit, where every
// byte up to the mark is one cell: it only needs the character boundaries,
// eight one-byte characters at a time while they all fit, and the last
// space is found once at the end.
size_t CWrapStream::RunNoTab(const BYTE* t, size_t n, size_t from, size_t& breakAfter) const {
    const size_t fit = m_nFitAtOnce;
    // Below the mark a character at p fits when it ends within the width;
    // a width at or past the mark lets every character in front of the mark
    // fit, the width counting no byte past it.
    const bool byWidth = fit < LINE_MARK;
    // Every character that ends before the width's last cell fits, so the
    // walk may begin after the last space in front of that cell: a space is
    // always a character of its own, and no pair ends after it that far.
    size_t p = from, pairEnd = NONE, len = 1;
    if (from == 0 && byWidth && fit >= 2 && n > fit) {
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
    size_t breakPos = pairEnd != NONE ? pairEnd : breakAfter;
    for (size_t k = p; k > 0 && (breakPos == NONE || k > breakPos); --k) {
        if (t[k - 1] == ' ') {
            breakPos = k;
            break;
        }
    }
    breakAfter = breakPos;
    return p;
}

// The start of the character that holds the byte at the mark.
size_t CWrapStream::CharAtMark(const BYTE* t, size_t n) const {
    if (m_bUtf8) {
        size_t cap = 0;
        while (cap < n && cap + ClusterAt(t, n, cap) <= LINE_MARK)
            cap += ClusterAt(t, n, cap);
        return cap;
    }
    size_t cap = 0;
    for (size_t i = 0; i <= LINE_MARK;) {
        cap = i;
        i += i + 1 < n && Pairs(t[i], t[i + 1]) ? 2 : 1;
    }
    return cap;
}

size_t CWrapStream::ClusterAt(const BYTE* t, size_t n, size_t p) {
    const size_t len = Utf8ClusterLength(t, DWORD(p), DWORD(n));
    if (p >= LINE_MARK || p + len <= LINE_MARK)
        return len;
    return Utf8CutCluster(t + p, DWORD(len), DWORD(LINE_MARK - p));
}

bool CWrapStream::IsWideAt(const BYTE* t, size_t n, size_t p) {
    const int first = Utf8SequenceLength(t, DWORD(p), DWORD(n));
    return first > 1 && IsWideCodePoint(Utf8CodePoint(t + p, first));
}

size_t CWrapStream::RunUtf8(const BYTE* t, size_t n, size_t from, long long& w, size_t& breakAfter,
                            size_t& stop, size_t& stopLen, bool& stopWide) const {
    stop = NONE;
    // Characters must end in front of the mark.
    const size_t end = std::min(n, LINE_MARK);
    size_t p = from;
    while (p < end) {
        if (t[p] < 0x80) {
            // A run of ASCII characters, a cell each, all clusters of their
            // own but the last, which a mark after it may join.
            // No further than one past what fits, the line's first always.
            const long long left = m_nLimit - w;
            const size_t reach = std::min(end, p + 1 + (left > 1 ? size_t(left) : 1));
            size_t q = p + 1;
            for (; q + 8 <= reach; q += 8) {
                std::uint64_t v;
                std::memcpy(&v, t + q, 8);
                if (const std::uint64_t high = v & 0x8080808080808080ull) {
                    q += size_t(std::countr_zero(high)) / 8;
                    break;
                }
            }
            while (q < reach && t[q] < 0x80)
                ++q;
            q = std::min(q, reach);
            size_t take = q - p;
            if (q < n && t[q] >= 0x80 &&
                !SureClusterBoundary(CUtf8Unit{1, CODE_POINT_PLAIN}, Utf8UnitAt(t, DWORD(q), DWORD(n))))
                --take;
            // Those in front of the width fit (the line's first always).
            size_t fit = left <= 0 ? 0 : std::min<size_t>(take, size_t(left));
            if (fit == 0 && p == 0 && take > 0)
                fit = 1;
            if (fit > 0) {
                if (const size_t after = AfterLastSpace(t, p, p + fit); after != NONE)
                    breakAfter = after;
                w += static_cast<long long>(fit);
                p += fit;
            }
            if (take == 0)
                break;  // a mark joins the character: the rule walks it
            if (fit == take)
                continue;
            if (fit < take) {
                if (t[p] == ' ') {  // a space always fits
                    ++w;
                    breakAfter = ++p;
                    continue;
                }
                stop = p;  // does not fit: the rule decides
                stopLen = 1;
                stopWide = false;
            }
            break;  // or has a mark on it
        }
        // A character that is a cluster of its own; a stray byte is one
        // cell, as the view's stray byte is one character.
        CUtf8Unit unit = Utf8UnitAt(t, DWORD(p), DWORD(n));
        do {
            const size_t e = p + size_t(unit.len);
            const CUtf8Unit next = Utf8UnitAt(t, DWORD(e), DWORD(n));
            if (e > LINE_MARK || !SureClusterBoundary(unit, next))
                return p;  // the rule walks the cluster
            // (A stray byte has no CODE_POINT_* bits, an ASCII one is never
            // wide.)
            const bool wide = (unit.bits & CODE_POINT_WIDE) != 0;
            const long long cells = 1 + (wide ? 1 : 0);
            if (w + cells > m_nLimit && p > 0) {
                stop = p;  // does not fit: the rule decides
                stopLen = size_t(unit.len);
                stopWide = wide;
                return p;
            }
            w += cells;
            p = e;
            breakAfter = wide ? p : breakAfter;
            unit = next;
        } while (p < end && t[p] >= 0x80);
    }
    return p;
}
