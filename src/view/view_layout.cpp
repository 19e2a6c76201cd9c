// Line layout: measuring, drawing and highlighting one display line, walking
// from a known line to another, the wrap layout that keeps the soft breaks
// (CR bytes) in step with a width, the tab width and the context preparation.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "document/line_breaker.h"
#include "document/soft_break_pass.h"
#include "framework/text/byte_set.h"
#include "framework/text/dbcs.h"
#include "framework/text/grapheme_clusters.h"
#include "framework/text/utf8_chars.h"
#include "view/run_measure.h"
#include "view/vellora_view.h"
#include "view/view_geometry.h"
#include "view/view_text.h"

namespace {

constexpr DWORD NONE = 0xFFFFFFFF;
// The fewest bytes worth a long step of the wrap.
constexpr DWORD RUN_STEP_MIN = 24;
}  // namespace

// ---------------------------------------------------------------------------
// LineOut

SHORT CVelloraView::LineOut(CDC* pDC, SHORT x, SHORT y, SHORT height, const BYTE* lpText,
                            DWORD dwStart, DWORD dwEnd, DWORD dwSelStart, DWORD dwSelEnd,
                            WORD nFlags) {
    BYTE buf[LINE_MAX_BYTES + 1];
    DWORD dwLen = dwEnd > dwStart ? dwEnd - dwStart : 0;
    int nText = static_cast<int>(std::min(dwLen, LINE_MAX_BYTES));
    if (nText > 0)
        std::memcpy(buf, lpText + dwStart, static_cast<size_t>(nText));
    int n = nText;
    if (nFlags & LINE_EOL_CELL)
        buf[n++] = ' ';

    int w = 0;
    int i = 0;
    while (i < n) {
        int j = i;
        while (j < n && buf[j] != '\t')
            ++j;
        if (j > i) {
            if (nFlags & LINE_DRAW)
                pDC->TextOut(x + w, y, buf + i, j - i);
            int cxRun = pDC->GetTextExtent(buf + i, j - i).cx;
            if (nFlags & LINE_INVERT) {
                // The end-of-line cell stands for the line's end (its LF or
                // the end of the text), so it is highlighted with that offset.
                int k = std::min(j, nText) - i;
                if (k > 0)
                    InvertRun(pDC, Saturate16(x + w), y, height, buf + i, dwStart + DWORD(i),
                              DWORD(k), 0, dwSelStart, dwSelEnd);
                if (j > nText) {
                    int cxText = k > 0 ? pDC->GetTextExtent(buf + i, k).cx : 0;
                    InvertRun(pDC, Saturate16(x + w + cxText), y, height, nullptr, dwEnd, 0,
                              Saturate16(cxRun - cxText), dwSelStart, dwSelEnd);
                }
            }
            w += cxRun;
        }
        if (j < n) {
            int t = TabAdvance(w, m_nTabWidth);
            if (nFlags & LINE_INVERT)
                InvertRun(pDC, Saturate16(x + w), y, height, nullptr, dwStart + DWORD(j), 0,
                          Saturate16(t), dwSelStart, dwSelEnd);
            w += t;
            i = j + 1;
        } else {
            i = j;
        }
    }
    return Saturate16(w);
}

// A text run of dwCount bytes at offsets [dwOffset, dwOffset + dwCount), or,
// with lpRun nullptr, one cell of width nTabCell standing for the byte at
// dwOffset (a TAB, or the end-of-line cell).
void CVelloraView::InvertRun(CDC* pDC, SHORT x, SHORT y, SHORT height, const BYTE* lpRun,
                             DWORD dwOffset, DWORD dwCount, SHORT nTabCell, DWORD dwSelStart,
                             DWORD dwSelEnd) {
    if (!m_bSelection || dwSelStart == dwSelEnd)
        return;
    if (!lpRun) {
        if (dwSelStart <= dwOffset && dwOffset < dwSelEnd)
            pDC->BitBlt(x, y, nTabCell, height, nullptr, 0, 0, DSTINVERT);
        return;
    }
    std::uint64_t p = dwOffset, k = dwCount;
    if (dwSelStart > p + k || dwSelEnd <= p)
        return;
    int left = dwSelStart <= p ? 0 : pDC->GetTextExtent(lpRun, int(dwSelStart - p)).cx;
    int right = pDC->GetTextExtent(lpRun, int(std::min<std::uint64_t>(dwSelEnd - p, k))).cx;
    if (right > left)
        pDC->BitBlt(x + left, y, right - left, height, nullptr, 0, 0, DSTINVERT);
}

// ---------------------------------------------------------------------------
// SeekLineStart

void CVelloraView::SeekLineStart(const BYTE* lpText, DWORD& dwPos, DWORD& dwLine,
                                 DWORD dwTarget) {
    DWORD dwLength = GetDocument()->m_dwLength;
    while (dwLine < dwTarget && dwPos < dwLength) {
        if (IsLineBreak(lpText[dwPos]))
            ++dwLine;
        ++dwPos;
    }
    while (dwLine > dwTarget && dwPos > 0) {
        --dwPos;
        if (IsLineBreak(lpText[dwPos]))
            --dwLine;
    }
    dwPos = DisplayLineStart(lpText, dwPos);
}

// ---------------------------------------------------------------------------
// The wrap layout.
//
// Where a line breaks is the rule of document/line_breaker.h, which the
// companion's wrap walks too; this pass supplies the device's advances and
// a fast walk over the characters that fit (Scan).
//
// The soft breaks are taken out and put in through the document's
// CSoftBreakPass, which keeps the text, its counters, the caret and the
// anchor in step and moves each byte a bounded number of times over a whole
// pass. The walk's head p may run ahead of the bytes the pass has placed.
//
// Widths are additive, so the width of a line up to the head is kept as a
// running sum of character advances, each measured once per pass, and runs
// of characters that fit are walked in a tight loop over the bytes.
namespace {
// Advances are whatever the device gives; these few values, which no font
// gives, stand for what is not an advance.
constexpr int ADVANCE_UNKNOWN = INT_MIN;  // not measured yet
constexpr int PAIR_NONE = INT_MIN + 1;    // the two bytes are not one character
// What the fast walk knows of a byte: a one-byte character's advance, or one
// of these.
constexpr int CELL_TAB = INT_MIN + 2;   // break opportunity, advance to the tab stop
constexpr int CELL_STOP = INT_MIN + 3;  // LF or CR: left to the step-by-step walk
constexpr int CELL_HIGH = INT_MIN + 4;  // may start a double-byte character
constexpr int CELL_CODES = INT_MIN + 8;  // advances are at or above this
// An entry of the code-point table not made yet; the table keeps advances
// of at most this much either way (an entry is the advance times 8 plus
// the bits).
constexpr int CODE_POINT_UNKNOWN = INT_MIN;
constexpr int CODE_POINT_ADVANCE_MAX = (1 << 27) - 1;

class CWrapPass {
public:
    CWrapPass(CVelloraView* pView, CDC* pDC, SHORT cxWidth)
        : m_pView(pView),
          m_pDoc(pView->GetDocument()),
          m_pDC(pDC),
          m_cxWidth(cxWidth),
          m_text(m_pDoc, &pView->m_dwAnchor) {
        std::fill(std::begin(m_advance), std::end(m_advance), ADVANCE_UNKNOWN);
    }
    CWrapPass(const CWrapPass&) = delete;
    CWrapPass& operator=(const CWrapPass&) = delete;

    // Holds the text; FALSE when it cannot be held.
    bool Begin();
    // Lays out the paragraph that holds dwPos; dwPos ends on the first byte
    // of the next paragraph, or at the end of the text (always after a
    // failure to grow the text, which sets m_bFailed).
    BOOL Paragraph(DWORD& dwPos);
    // Ends the soft-break pass and releases the text.
    void End() { m_text.End(); }
    // Lets Paragraph pass over a paragraph that holds no soft break and no
    // TAB and is too short to reach the width or the 1024-byte mark,
    // whatever its characters, without walking it. bMeasure: the width
    // bound may be had by measuring every character of the encoding once
    // (without it only a wrap without a width limit passes paragraphs).
    void PassFittingParagraphs(bool bMeasure);

    bool m_bFailed = false;

private:
    DWORD Length() const { return m_text.Length(); }
    BYTE At(DWORD pos) const { return m_text.At(pos); }
    DWORD CharLength(DWORD pos) const;
    // The byte at pos is followed by old soft breaks and pairs with the
    // byte after them.
    bool PairsAcrossOldBreak(DWORD pos) const;
    DWORD PrevCharLength(DWORD pos) const;
    // A line may break after the character of len bytes at pos, and in
    // front of it when it does not fit: a double-byte character, or under
    // UTF-8 a cluster whose first code point is wide.
    bool IsWide(DWORD pos, DWORD len) const;
    // Under UTF-8: the bytes from pos as the walk sees them, up to n of
    // them (fewer at the end of the text), with the soft breaks in front of
    // the first LF left out when bSkipBreaks; returns how many.
    DWORD Gather(DWORD pos, BYTE* buf, DWORD n, bool bSkipBreaks) const;
    // Under UTF-8: the cluster at pos of the text without its old soft
    // breaks may hold one (a mark or a joiner behind the break, or the rest
    // of a sequence typed a byte at a time): the first such break, or NONE.
    DWORD OldBreakInCluster(DWORD pos) const;
    // Under UTF-8: the length of the grapheme cluster at pos in the text as
    // the walk sees it.
    DWORD ClusterAt(DWORD pos) const;
    // The width LineOut measures for [lineStart, q) with no flags, the head
    // standing at p.
    std::int64_t Width(DWORD q, DWORD p);
    std::int64_t WidthUtf8(DWORD q, DWORD p);
    // Under UTF-8: the advance of the cluster of len bytes at pch, kept for
    // the pass.
    int ClusterAdvance(const BYTE* pch, DWORD len);
    // Under UTF-8: the character at s[i] of a run of n bytes as the walks
    // take it: its length, its bits (CODE_POINT_*, or UTF8_UNIT_ALONE for a
    // line break, a stray byte or the run's end) and, but for a line break
    // or the end, its advance as a cluster of its own.
    struct CUnit {
        int len;
        BYTE bits;
        int advance;
    };
    [[gnu::always_inline]] CUnit UnitAt(const BYTE* s, DWORD i, DWORD n) {
        if (i >= n)
            return {0, UTF8_UNIT_ALONE, 0};
        const BYTE b = s[i];
        if (b < 0x80) {
            if (b == CH_LF || b == CH_CR)
                return {1, UTF8_UNIT_ALONE, 0};
            return {1, CODE_POINT_PLAIN, Advance1(b)};
        }
        const int len = Utf8SequenceLength(s, i, n);
        if (len == 0)
            return {1, UTF8_UNIT_ALONE, Advance1(b)};
        const char32_t c = Utf8CodePoint(s + i, len);
        const size_t row = c >> 8;
        const int e = row < m_codePoints.size() && m_codePoints[row] ? m_codePoints[row][c & 0xFF]
                                                                     : CODE_POINT_UNKNOWN;
        if (e == CODE_POINT_UNKNOWN)
            return {len, CodePointClass(c), MeasureCodePoint(s + i, len, c)};
        return {len, BYTE(e & 7), e >> 3};
    }
    static bool SureBoundary(const CUnit& a, const CUnit& b) {
        return SureClusterBoundary(CUtf8Unit{a.len, a.bits}, CUtf8Unit{b.len, b.bits});
    }
    // The advance of the code point c of len bytes at pch, measured now and
    // kept in m_codePoints (unless too large or no memory is left for its
    // row).
    int MeasureCodePoint(const BYTE* pch, int len, char32_t c);
    // Under UTF-8: the advance of the code point of len (2 to 4) bytes at
    // pch as a cluster of its own.
    int CodePointAdvance(const BYTE* pch, int len) { return UnitAt(pch, 0, DWORD(len)).advance; }
    // The characters from 0x20 to 0x7E from s[k] on, up to s[end] at most:
    // where they end, how many spaces they hold and just after the last one
    // (NONE: none), eight bytes at a time.
    static DWORD PrintableRun(const BYTE* s, DWORD k, DWORD end, DWORD& spaces, DWORD& afterSpace) {
        constexpr std::uint64_t ONES = 0x0101010101010101ull, LOW = ONES * 0x7F, HIGH = ONES * 0x80;
        auto zeros = [&](std::uint64_t v) { return ~(((v & LOW) + LOW) | v | LOW); };
        spaces = 0;
        afterSpace = NONE;
        for (; k + 8 <= end; k += 8) {
            std::uint64_t x;
            std::memcpy(&x, s + k, 8);
            const std::uint64_t bad = (x & HIGH) | (~(((x & LOW) + ONES * 0x60) | x) & HIGH) | zeros(x ^ LOW);
            // The spaces in front of the first byte outside the range count
            // too; the run ends there.
            const std::uint64_t sp = zeros(x ^ (ONES * 0x20)) & (bad != 0 ? (bad & (0 - bad)) - 1 : ~0ull);
            if (sp != 0) {
                spaces += DWORD(((sp >> 7) * ONES) >> 56);
                afterSpace = k + DWORD(63 - std::countl_zero(sp)) / 8 + 1;
            }
            if (bad != 0)
                return k + DWORD(std::countr_zero(bad) / 8);
        }
        for (; k < end && s[k] >= 0x20 && s[k] < 0x7F; ++k)
            if (s[k] == ' ') {
                ++spaces;
                afterSpace = k + 1;
            }
        return k;
    }
    // The code points of two to four bytes from s[k] on that the table
    // already holds as plain, each then a cluster of its own, and the stray
    // bytes among them whose advance is known, all ending by `end` and
    // keeping the width w at `limit` at most: where they end (k: none), w
    // grown by them and lastBreak moved after the last wide one. The last
    // one is left out when what follows it up to s[n] may join it. One tight
    // loop, none of the per-character questions of the walk around it.
    [[gnu::always_inline]] DWORD PlainRun(const BYTE* s, DWORD k, DWORD end, DWORD n, std::int64_t limit,
                                          std::int64_t& width, DWORD& lastBreak) {
        const std::int64_t room = limit - width;
        DWORD afterWide = NONE;
        const std::unique_ptr<int[]>* rows = m_codePoints.data();
        const size_t nRows = m_codePoints.size();
        DWORD j = k, last = k, lastWide = NONE;
        std::int64_t w = 0, lastWidth = 0;
        while (j < end && s[j] >= 0x80) {
            // Three bytes E1..EC 80..BF 80..BF (most of the BMP) first.
            const BYTE b0 = s[j];
            const int len = b0 - 0xE1u < 0x0Cu && j + 3 <= n && (s[j + 1] & 0xC0) == 0x80 && (s[j + 2] & 0xC0) == 0x80
                                ? 3
                                : Utf8SequenceLength(s, j, n);
            if (len == 0) {  // a stray byte, a cluster of its own
                const int a = m_advance[s[j]];
                if (a == ADVANCE_UNKNOWN || w + a > room)
                    break;
                last = j;
                lastWidth = w;
                lastWide = afterWide;
                w += a;
                ++j;
                continue;
            }
            if (j + DWORD(len) > end)
                break;
            const char32_t c = Utf8CodePoint(s + j, len);
            const size_t row = c >> 8;
            if (row >= nRows || !rows[row])
                break;
            const int e = rows[row][c & 0xFF];
            if (e == CODE_POINT_UNKNOWN || !(e & CODE_POINT_PLAIN) || w + (e >> 3) > room)
                break;
            last = j;
            lastWidth = w;
            lastWide = afterWide;
            w += e >> 3;
            j += DWORD(len);
            if (e & CODE_POINT_WIDE)
                afterWide = j;
        }
        if (j > k && j < n && s[j] >= 0x80 && !SureBoundary(CUnit{1, CODE_POINT_PLAIN, 0}, UnitAt(s, j, n))) {
            j = last;
            w = lastWidth;
            afterWide = lastWide;
        }
        width += w;
        if (afterWide != NONE)
            lastBreak = afterWide;
        return j;
    }
    // Scan under UTF-8, over the characters that are clusters of their own
    // (ASCII, plain code points, stray bytes; see SureClusterBoundary).
    DWORD ScanUtf8(DWORD p, DWORD lineStart, size_t& breakAfter);
    // Walks the characters from the head p that fit on the line, spaces and
    // tabs included; stops in front of the first byte that needs a step of
    // the plain walk (LF, CR, the end of the text, the 1024-byte mark, a
    // character that does not fit). Returns the new head.
    DWORD Scan(DWORD p, DWORD lineStart, size_t& breakAfter);
    // Where a scan from the head p starts: the width up to it, the bytes
    // from it (s[k] is the byte at p + k), how many up to the end of the
    // text, up to the 1024-byte mark, and the fewer of the two.
    struct CScanHead {
        std::int64_t w;
        const BYTE* s;
        DWORD avail, room, n;
    };
    CScanHead BeginScan(DWORD p, DWORD lineStart) {
        CScanHead head;
        head.w = m_dwMeasured == p ? m_nMeasured : Width(p, p);
        head.s = m_text.RestAt(p, head.avail);
        head.room = lineStart + LINE_MAX_BYTES - p;
        head.n = std::min(head.avail, head.room);
        return head;
    }
    // A scan from p took k bytes to width w, the last break opportunity
    // just before lastBreak (NONE: none): the new head.
    DWORD EndScan(DWORD p, DWORD k, std::int64_t w, DWORD lastBreak, size_t& breakAfter) {
        if (lastBreak != NONE)
            breakAfter = size_t(p) + lastBreak;
        p += k;
        m_dwMeasured = p;
        m_nMeasured = w;
        return p;
    }
    // The paragraph from p (its first byte) stands as it is, by the bound
    // of PassFittingParagraphs; dwNext is then the next paragraph's start.
    bool FitsAsItStands(DWORD p, DWORD& dwNext);
    int Advance1(BYTE b) {
        int a = m_advance[b];
        return a != ADVANCE_UNKNOWN ? a : Measure1(b);
    }
    // The advance of b1 b2 when they are one character under the document
    // encoding, else PAIR_NONE.
    int PairAdvance(BYTE b1, BYTE b2) {
        const int* row = m_pairAdvance[b1].get();
        int a = row ? row[b2] : ADVANCE_UNKNOWN;
        return a != ADVANCE_UNKNOWN ? a : MeasurePair(b1, b2);
    }
    // The advance of a character the device makes of b1 b2.
    int Advance2(BYTE b1, BYTE b2);
    int Measure1(BYTE b);
    int MeasurePair(BYTE b1, BYTE b2);
    void ResetWidth(DWORD lineStart) {
        m_dwLineStart = lineStart;
        m_dwMeasured = lineStart;
        m_nMeasured = 0;
        m_dwLastFrom = m_dwLastTo = NONE;
        m_dwStop = NONE;
    }

    CVelloraView* m_pView;
    CVelloraDoc* m_pDoc;
    CDC* m_pDC;
    SHORT m_cxWidth;
    CSoftBreakPass m_text;
    int m_nEncoding = ENC_LATIN1;
    int m_nTabWidth = 0;
    // The widest line that still fits (no limit with wrap off).
    std::int64_t m_nLimit = 0;
    // The device splits characters as the document does, so the fast walk's
    // running width is the one LineOut measures.
    bool m_bFast = false;
    // The same under UTF-8: the device splits runs into clusters as the
    // document does.
    bool m_bFastUtf8 = false;
    // Under UTF-8 (WrapAll only, which measures them): every character from
    // 0x21 to 0x7E advances m_nAsciiAdvance and the space m_nSpaceAdvance,
    // both at least 0, so a run of them is measured at once.
    bool m_bAsciiEven = false;
    int m_nAsciiAdvance = 0;
    int m_nSpaceAdvance = 0;
    // Which paragraphs Paragraph may pass without walking them.
    // UTF8_SUM: a paragraph without TAB or CR, shorter than the mark, whose
    // clusters' advances add up to the width at most.
    enum class CPassFitting { NONE, UNLIMITED, BOUNDED, UTF8_SUM };
    CPassFitting m_passFitting = CPassFitting::NONE;
    // For BOUNDED: the device's bounds of the advances per byte, those of
    // the bytes below 0x20 raised past any width.
    int m_bound[256];
    // Bytes whose bound is above that of every printable ASCII byte, LF and
    // the other bytes below 0x20 among them; a paragraph of up to
    // m_dwPlainFit bytes outside the set fits without a sum.
    CByteSet m_notPlain;
    DWORD m_dwPlainFit = 0;
    // For BOUNDED, in a font where the ASCII characters share one advance
    // (the space may have its own): Scan's long step over the bytes that fit
    // by their bounds, m_nPlainBound each.
    CRunMeasure m_runs;
    bool m_bRuns = false;
    int m_nPlainBound = 0;
    int m_cell[256];
    // Width cache of the line being filled: [m_dwLineStart, m_dwMeasured)
    // measures m_nMeasured and ends on a character boundary decided by
    // bytes that no longer change.
    DWORD m_dwLineStart = 0;
    DWORD m_dwMeasured = 0;
    std::int64_t m_nMeasured = 0;
    // Advances measured so far: one-byte characters, and double-byte ones by
    // lead byte (rows made when a lead is first met).
    int m_advance[256];
    std::unique_ptr<int[]> m_pairAdvance[256];
    // UTF-8 code points met, in rows of 256 by code point (rows made when
    // first met): the advance as a cluster of its own times 8 plus the
    // CODE_POINT_* bits, or CODE_POINT_UNKNOWN.
    std::vector<std::unique_ptr<int[]>> m_codePoints;
    // UTF-8 clusters of two to seven bytes: the bytes and the length packed.
    std::unordered_map<std::uint64_t, int> m_clusterAdvance;
    // ClusterAt's last answer (NONE: none since the text last moved).
    mutable DWORD m_dwClusterPos = NONE;
    // Where ScanUtf8 last stopped in front of a character that does not
    // fit, a cluster of its own with no old soft break within its reach,
    // and that character (NONE: none since the text or the line last
    // moved), so that the rule's step there needs no second look.
    DWORD m_dwStop = NONE;
    DWORD m_dwStopLen = 0;
    bool m_bStopWide = false;
    int m_nStopAdvance = 0;
    mutable DWORD m_dwClusterLen = 0;
    // What FitsAsItStands found of a paragraph from m_dwFitFrom that does
    // not fit (NONE: nothing since the last look): its first m_dwFitLen
    // bytes are characters that are clusters of their own and fit, m_nFitWidth
    // wide, the last break opportunity just before m_dwFitBreak (relative,
    // NONE: none), so that the first scan of its first line starts there.
    DWORD m_dwFitFrom = NONE;
    DWORD m_dwFitLen = 0;
    DWORD m_dwFitBreak = NONE;
    std::int64_t m_nFitWidth = 0;
    // WidthUtf8's last character: [from, to) ends the line at width w.
    DWORD m_dwLastFrom = NONE, m_dwLastTo = NONE;
    std::int64_t m_nLastWidth = 0;
};

bool CWrapPass::Begin() {
    if (!m_text.Begin())
        return false;
    m_nEncoding = m_pDoc->m_nEncoding;
    m_nTabWidth = m_pView->m_nTabWidth;
    // Saturate16(w) > cx exactly when w > cx, except that no width exceeds
    // the widest 16-bit one.
    m_nLimit = m_pView->m_bWrap != 1 || m_cxWidth == 32767 ? INT64_MAX : m_cxWidth;
    // The fast walk knows pairs only; clusters go through the plain walk.
    m_bFast = m_pDC->GetEncoding() == m_nEncoding && m_nEncoding != ENC_UTF8;
    m_bFastUtf8 = m_pDC->GetEncoding() == m_nEncoding && m_nEncoding == ENC_UTF8;
    for (int b = 0; b < 256; ++b) {
        BYTE c = BYTE(b);
        m_cell[b] = c == '\t'                                 ? CELL_TAB
                    : IsLineBreak(c)                          ? CELL_STOP
                    : c >= 0x80 && m_nEncoding != ENC_LATIN1 ? CELL_HIGH
                                                              : ADVANCE_UNKNOWN;
    }
    return true;
}

void CWrapPass::PassFittingParagraphs(bool bMeasure) {
    if (m_bFastUtf8) {
        const int a = Advance1('x'), space = Advance1(' ');
        bool same = a >= 0 && space >= 0;
        for (int b = 0x21; b < 0x7F; ++b)
            same = same && Advance1(BYTE(b)) == a;
        m_bAsciiEven = same;
        m_nAsciiAdvance = a;
        m_nSpaceAdvance = space;
    }
    if (m_nLimit == INT64_MAX) {
        m_passFitting = CPassFitting::UNLIMITED;  // only the 1024-byte mark breaks a line
    } else if (m_bFastUtf8) {
        m_passFitting = CPassFitting::UTF8_SUM;
    } else if (bMeasure && m_bFast) {
        m_pDC->GetByteAdvanceBounds(m_bound);
        for (int b = 0; b < 0x20; ++b)
            m_bound[b] = 1 << 21;  // past any width a bounded pass has (below 32767)
        // A UTF-8 cluster may be wider than its bytes' single advances add
        // up to (a wide ideograph, a ligature): paragraphs that hold one are
        // walked.
        if (m_nEncoding == ENC_UTF8)
            for (int b = 0x80; b < 0x100; ++b)
                m_bound[b] = 1 << 21;
        // In a fixed-pitch face nearly every byte has the same bound.
        int plain = 0;
        for (int b = 0x20; b < 0x7F; ++b)
            plain = std::max(plain, m_bound[b]);
        for (int b = 0; b < 256; ++b)
            if (m_bound[b] > plain)
                m_notPlain.Add(BYTE(b));
        m_dwPlainFit = m_nLimit < 0 ? 0
                       : plain > 0  ? DWORD(std::min<std::int64_t>(m_nLimit / plain, LINE_MAX_BYTES))
                                    : LINE_MAX_BYTES;
        m_passFitting = CPassFitting::BOUNDED;
        m_nPlainBound = plain;
        const int a = Advance1('x'), space = Advance1(' ');
        bool same = a >= 0 && space >= 0;
        for (int b = 0x21; b < 0x7F; ++b)
            same = same && Advance1(BYTE(b)) == a && m_cell[b] == a;
        m_bRuns = same && m_cell[BYTE(' ')] == space &&
                  m_runs.Prepare(m_nEncoding, a, space, m_notPlain, CELL_CODES);
    }
}

// The offset of the first byte below 0x20 in s[0, n), or n: eight bytes at a
// time, where the high bit of ((b & 0x7F) + 0x60) | b is clear exactly when
// b < 0x20 (no carry reaches the next byte).
DWORD FirstControlByte(const BYTE* s, DWORD n) {
    constexpr std::uint64_t ONES = 0x0101010101010101ull, LOW = ONES * 0x7F, HIGH = ONES * 0x80;
    DWORD i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, s + i, 8);
        const std::uint64_t control = ~(((x & LOW) + ONES * 0x60) | x) & HIGH;
        if (control != 0)
            return i + DWORD(std::countr_zero(control) / 8);
    }
    for (; i < n; ++i)
        if (s[i] < 0x20)
            return i;
    return n;
}

// A paragraph without CR or TAB measures at most the sum of its bytes'
// bounds, and so does the head of each of its lines: when that fits and the
// paragraph ends before the 1024-byte mark, the walk would put no break in
// it and take none out.
bool CWrapPass::FitsAsItStands(DWORD p, DWORD& dwNext) {
    m_dwFitFrom = NONE;
    if (m_passFitting == CPassFitting::NONE || p < m_text.Placed())
        return false;
    DWORD avail;
    const BYTE* s = m_text.RestAt(p, avail);
    const DWORD n = std::min(avail, LINE_MAX_BYTES - 1);
    if (m_passFitting == CPassFitting::UTF8_SUM) {
        // The width of the whole paragraph, cluster by cluster as the device
        // splits it: no prefix of it is wider.
        const BYTE* lf = static_cast<const BYTE*>(std::memchr(s, CH_LF, n));
        const DWORD len = lf ? DWORD(lf - s) : n;
        if (!lf && len != avail)  // reaches the mark
            return false;
        std::int64_t w = 0;
        // While every character so far is a cluster of its own: the last
        // break opportunity, as ScanUtf8 counts them.
        bool alone = true;
        DWORD lastBreak = NONE;
        auto TooWide = [&](DWORD i, std::int64_t before) {
            if (alone) {
                m_dwFitFrom = p;
                m_dwFitLen = i;
                m_nFitWidth = before;
                m_dwFitBreak = lastBreak;
            }
            return false;
        };
        CUnit unit = UnitAt(s, 0, len);
        for (DWORD i = 0; i < len;) {
            // Characters from 0x20 to 0x7E, the last one not joined by a
            // mark after it: measured at once.
            if (m_bAsciiEven && s[i] >= 0x20 && s[i] < 0x7F) {
                DWORD spaces, afterSpace;
                DWORD e = PrintableRun(s, i, len, spaces, afterSpace);
                if (e < len && s[e] >= 0x80 && !SureBoundary(CUnit{1, CODE_POINT_PLAIN, 0}, UnitAt(s, e, len))) {
                    if (s[e - 1] == ' ') {
                        --spaces;
                        afterSpace = NONE;
                        for (DWORD j = e - 1; j > i && afterSpace == NONE; --j)
                            if (s[j - 1] == ' ')
                                afterSpace = j;
                    }
                    --e;
                }
                if (e > i) {
                    const std::int64_t before = w;
                    w += std::int64_t(e - i - spaces) * m_nAsciiAdvance + std::int64_t(spaces) * m_nSpaceAdvance;
                    if (w > m_nLimit)
                        return TooWide(i, before);
                    if (afterSpace != NONE)
                        lastBreak = afterSpace;
                    i = e;
                    unit = UnitAt(s, i, len);
                    continue;
                }
            }
            if (s[i] >= 0x80) {
                if (const DWORD e = PlainRun(s, i, len, len, m_nLimit, w, lastBreak); e > i) {
                    i = e;
                    unit = UnitAt(s, i, len);
                    continue;
                }
            }
            if (s[i] < 0x20)  // a TAB or an old soft break: walked
                return false;
            const CUnit next = UnitAt(s, i + DWORD(unit.len), len);
            const std::int64_t before = w;
            const bool sure = SureBoundary(unit, next);
            const bool breaks = s[i] == ' ' || (unit.len > 1 && (unit.bits & CODE_POINT_WIDE));
            DWORD k;
            if (sure) {
                k = DWORD(unit.len);
                w += unit.advance;
                unit = next;
            } else {
                k = Utf8ClusterLength(s, i, len);
                w += ClusterAdvance(s + i, k);
                unit = UnitAt(s, i + k, len);
            }
            if (w > m_nLimit)
                return TooWide(i, before);
            if (!sure)
                alone = false;
            else if (breaks)
                lastBreak = i + k;
            i += k;
        }
        dwNext = p + len + (lf ? 1 : 0);
        return true;
    }
    if (m_passFitting == CPassFitting::BOUNDED) {
        // Plain bytes up to the LF or the end of the text: the length alone
        // bounds the width.
        const DWORD e = m_notPlain.FindFirst(s, std::min(n, m_dwPlainFit + 1));
        if (e <= m_dwPlainFit && (e < n ? s[e] == CH_LF : e == avail)) {
            dwNext = p + e + (e < n ? 1 : 0);
            return true;
        }
    }
    const BYTE* lf = static_cast<const BYTE*>(std::memchr(s, CH_LF, n));
    const DWORD len = lf ? DWORD(lf - s) : n;
    if (!lf && len != avail)  // reaches the mark
        return false;
    if (m_passFitting == CPassFitting::UNLIMITED) {
        if (FirstControlByte(s, len) != len)
            return false;
    } else {
        // Four sums, so that the look-ups do not wait on one another.
        std::int64_t w0 = 0, w1 = 0, w2 = 0, w3 = 0;
        DWORD i = 0;
        for (; i + 4 <= len; i += 4) {
            w0 += m_bound[s[i]];
            w1 += m_bound[s[i + 1]];
            w2 += m_bound[s[i + 2]];
            w3 += m_bound[s[i + 3]];
        }
        for (; i < len; ++i)
            w0 += m_bound[s[i]];
        if (w0 + w1 + w2 + w3 > m_nLimit)
            return false;
    }
    dwNext = p + len + (lf ? 1 : 0);
    return true;
}

// The document's CharLength and PrevCharLength, over the text as the walk
// sees it.
DWORD CWrapPass::CharLength(DWORD pos) const {
    if (std::uint64_t(pos) + 1 >= Length())
        return 1;
    if (m_nEncoding == ENC_UTF8) {
        // A cluster that reaches past the 1024-byte mark is cut there at a
        // code point, as a word is; the rest starts the next line.
        const DWORD len = ClusterAt(pos);
        const DWORD mark = m_dwLineStart + LINE_MAX_BYTES;
        if (pos + len <= mark || pos >= mark)
            return len;
        BYTE buf[LINE_MAX_BYTES + 4];  // enough to reach past the mark
        const DWORD n = Gather(pos, buf, std::min<DWORD>(len, mark - pos + 4), false);
        return Utf8CutCluster(buf, n, mark - pos);
    }
    return IsDoubleBytePair(m_nEncoding, At(pos), At(pos + 1)) ? 2 : 1;
}

bool CWrapPass::IsWide(DWORD pos, DWORD len) const {
    if (m_nEncoding != ENC_UTF8)
        return len == 2;
    BYTE buf[4];
    const DWORD n = Gather(pos, buf, std::min<DWORD>(len, 4), false);
    const int k = n > 0 ? Utf8SequenceLength(buf, 0, n) : 0;
    return k > 1 && IsWideCodePoint(Utf8CodePoint(buf, k));
}

DWORD CWrapPass::Gather(DWORD pos, BYTE* buf, DWORD n, bool bSkipBreaks) const {
    DWORD k = 0;
    for (DWORD i = pos; k < n && i < Length(); ++i) {
        const BYTE c = At(i);
        if (bSkipBreaks && c == CH_CR)
            continue;
        buf[k++] = c;
        if (c == CH_LF)
            break;
    }
    return k;
}

DWORD CWrapPass::ClusterAt(DWORD pos) const {
    // The walk asks for the same cluster several times (the old breaks in
    // it, its length, its width): the last answer is kept until the text
    // moves.
    if (pos == m_dwClusterPos)
        return m_dwClusterLen;
    m_dwClusterPos = pos;
    if (pos >= m_text.Placed()) {
        DWORD avail;
        const BYTE* s = m_text.RestAt(pos, avail);
        return m_dwClusterLen = Utf8ClusterLength(s, 0, avail);
    }
    // Bytes the pass has moved: a copy, made longer until the cluster ends
    // inside it.
    BYTE buf[LINE_MAX_BYTES + 64];
    for (DWORD want = 64;; want = std::min<DWORD>(want * 4, sizeof buf)) {
        const DWORD n = Gather(pos, buf, want, false);
        const DWORD len = Utf8ClusterLength(buf, 0, n);
        if (len < n || n < want || want == sizeof buf)
            return m_dwClusterLen = len;
    }
}

DWORD CWrapPass::OldBreakInCluster(DWORD pos) const {
    if (m_nEncoding != ENC_UTF8 || pos >= Length())
        return NONE;
    // Only a break within the cluster's reach can be inside it: one in the
    // bytes of a sequence that it cuts, or just behind the cluster.
    const DWORD len = ClusterAt(pos);
    DWORD cr = NONE;
    for (DWORD i = pos; i < Length() && i <= pos + len + 3 && cr == NONE; ++i)
        if (At(i) == CH_CR)
            cr = i;
    if (cr == NONE)
        return NONE;
    constexpr DWORD LOOK = 64;  // a cluster longer than this stays as it is
    BYTE joined[LOOK];
    const DWORD nJoined = Gather(pos, joined, LOOK, true);
    const DWORD reach = Utf8ClusterLength(joined, 0, nJoined);
    // The cluster of the text without the breaks holds the break when it
    // has more bytes than stand in front of it.
    return reach > cr - pos ? cr : NONE;
}

bool CWrapPass::PairsAcrossOldBreak(DWORD pos) const {
    if (m_nEncoding == ENC_UTF8)
        return false;  // OldBreakInCluster
    DWORD q = pos + 1;
    if (q >= Length() || At(q) != CH_CR)
        return false;
    while (q < Length() && At(q) == CH_CR)
        ++q;
    return q < Length() && IsDoubleBytePair(m_nEncoding, At(pos), At(q));
}

DWORD CWrapPass::PrevCharLength(DWORD pos) const {
    int enc = m_nEncoding;
    if (pos == 0 || pos > Length() || enc == ENC_LATIN1)
        return 1;
    if (IsLineBreak(At(pos - 1)))
        return 1;
    DWORD start = pos;
    while (start > 0 && !IsLineBreak(At(start - 1)))
        --start;
    if (enc == ENC_UTF8) {
        // The characters of the line as the walk takes them, the cut at the
        // mark included.
        DWORD s = start;
        for (DWORD i = start; i < pos;) {
            s = i;
            i += CharLength(i);
        }
        return pos - s;
    }
    DWORD s = start;
    for (DWORD i = start; i < pos;) {
        s = i;
        i += (std::uint64_t(i) + 1 < Length() && IsDoubleBytePair(enc, At(i), At(i + 1))) ? 2 : 1;
    }
    return pos - s;
}

int CWrapPass::Measure1(BYTE b) {
    int a = m_pDC->GetTextExtent(&b, 1).cx;
    if (a < CELL_CODES)  // no font measures that; keep asking
        return a;
    m_advance[b] = a;
    if (m_cell[b] == ADVANCE_UNKNOWN)
        m_cell[b] = a;
    return a;
}

int CWrapPass::MeasurePair(BYTE b1, BYTE b2) {
    std::unique_ptr<int[]>& row = m_pairAdvance[b1];
    if (!row) {
        // Without memory for the row nothing is kept: every pair of this
        // lead is measured again.
        row.reset(new (std::nothrow) int[256]);
        if (row)
            std::fill(row.get(), row.get() + 256, ADVANCE_UNKNOWN);
    }
    int a = PAIR_NONE;
    if (IsDoubleBytePair(m_nEncoding, b1, b2)) {
        BYTE pair[2] = {b1, b2};
        a = m_pDC->GetTextExtent(pair, 2).cx;
    }
    if (row && (a == PAIR_NONE || a >= CELL_CODES))
        row[b2] = a;
    return a;
}

int CWrapPass::Advance2(BYTE b1, BYTE b2) {
    if (m_bFast)  // the device pairs as the document does
        return PairAdvance(b1, b2);
    BYTE pair[2] = {b1, b2};
    return m_pDC->GetTextExtent(pair, 2).cx;
}

// Widths are additive, so the width of the line up to q is the width of
// the characters measured before plus those from there to q. The device
// context splits each run between tabs into characters by the pairing rule
// from the run's start, bounded by q; characters whose split cannot change
// any more (both bytes behind the head) are kept for the next call.
// Under UTF-8 the device measures whole runs (it splits them into clusters
// itself): the width up to the head is kept, the characters in front of it
// being settled, and the character at the head is measured on its own.
std::int64_t CWrapPass::WidthUtf8(DWORD q, DWORD p) {
    q = std::min<DWORD>(q, m_dwLineStart + LINE_MAX_BYTES);
    p = std::min(p, q);
    BYTE buf[LINE_MAX_BYTES];
    // The width from w on of [from, to): TABs to their stops, each run
    // between them measured by run(bytes, length).
    auto walk = [&](DWORD from, DWORD to, std::int64_t w, auto run) {
        const DWORD n = Gather(from, buf, to - from, false);
        for (DWORD i = 0; i < n;) {
            if (buf[i] == '\t') {
                w += TabAdvance(int(w), m_nTabWidth);
                ++i;
                continue;
            }
            DWORD j = i;
            while (j < n && buf[j] != '\t')
                ++j;
            w += run(buf + i, j - i);
            i = j;
        }
        return w;
    };
    // A context that splits otherwise than the document (only a test makes
    // one) measures the line from its start each time.
    if (m_nEncoding != ENC_UTF8 || m_pDC->GetEncoding() != ENC_UTF8)
        return walk(m_dwLineStart, q, 0,
                    [&](const BYTE* pch, DWORD len) { return std::int64_t(m_pDC->GetTextExtent(pch, int(len)).cx); });
    // Otherwise cluster by cluster, as the device splits a run, each
    // cluster's advance measured once a pass.
    auto clusters = [&](DWORD from, DWORD to, std::int64_t w) {
        return walk(from, to, w, [&](const BYTE* pch, DWORD len) {
            std::int64_t cx = 0;
            for (DWORD k = 0; k < len;) {
                const DWORD l = Utf8ClusterLength(pch, k, len);
                cx += ClusterAdvance(pch + k, l);
                k += l;
            }
            return cx;
        });
    };
    // The head has moved over the character measured last: its width is
    // the one kept.
    if (m_dwMeasured < p) {
        m_nMeasured = m_dwMeasured == m_dwLastFrom && p == m_dwLastTo ? m_nLastWidth
                                                                      : clusters(m_dwMeasured, p, m_nMeasured);
        m_dwMeasured = p;
    }
    if (p >= q)
        return m_nMeasured;
    m_nLastWidth = clusters(p, q, m_nMeasured);
    m_dwLastFrom = p;
    m_dwLastTo = q;
    return m_nLastWidth;
}

int CWrapPass::MeasureCodePoint(const BYTE* pch, int len, char32_t c) {
    const int a = m_pDC->GetTextExtent(pch, len).cx;
    if (a < -CODE_POINT_ADVANCE_MAX || a > CODE_POINT_ADVANCE_MAX)
        return a;  // measured each time
    // Without memory for the row nothing is kept either.
    const size_t row = c >> 8;
    try {
        if (row >= m_codePoints.size())
            m_codePoints.resize(row + 1);
    } catch (const std::bad_alloc&) {
        return a;
    }
    std::unique_ptr<int[]>& cells = m_codePoints[row];
    if (!cells) {
        cells.reset(new (std::nothrow) int[256]);
        if (!cells)
            return a;
        std::fill(cells.get(), cells.get() + 256, CODE_POINT_UNKNOWN);
    }
    cells[c & 0xFF] = int(unsigned(a) << 3) | CodePointClass(c);
    return a;
}

int CWrapPass::ClusterAdvance(const BYTE* pch, DWORD len) {
    if (len == 1)
        return Advance1(pch[0]);
    if (len <= 4 && Utf8SequenceLength(pch, 0, len) == int(len))
        return CodePointAdvance(pch, int(len));
    if (len > 7)
        return m_pDC->GetTextExtent(pch, int(len)).cx;
    std::uint64_t key = std::uint64_t(len) << 56;
    for (DWORD k = 0; k < len; ++k)
        key |= std::uint64_t(pch[k]) << (8 * k);
    auto it = m_clusterAdvance.find(key);
    if (it != m_clusterAdvance.end())
        return it->second;
    const int a = m_pDC->GetTextExtent(pch, int(len)).cx;
    try {
        m_clusterAdvance.emplace(key, a);
    } catch (const std::bad_alloc&) {
        // Without memory nothing is kept: the cluster is measured again.
    }
    return a;
}

std::int64_t CWrapPass::Width(DWORD q, DWORD p) {
    if (m_nEncoding == ENC_UTF8 || m_pDC->GetEncoding() == ENC_UTF8)
        return WidthUtf8(q, p);
    q = std::min<DWORD>(q, m_dwLineStart + LINE_MAX_BYTES);
    int enc = m_pDC->GetEncoding();
    int tab = m_nTabWidth;
    while (m_dwMeasured < q) {
        BYTE c = At(m_dwMeasured);
        if (c == '\t') {
            m_nMeasured += TabAdvance(int(m_nMeasured), tab);
            ++m_dwMeasured;
            continue;
        }
        if (m_dwMeasured + 1 >= p)
            break;
        BYTE c2 = At(m_dwMeasured + 1);
        if (IsDoubleBytePair(enc, c, c2)) {
            if (m_dwMeasured + 2 > q)
                break;
            m_nMeasured += Advance2(c, c2);
            m_dwMeasured += 2;
        } else {
            m_nMeasured += Advance1(c);
            ++m_dwMeasured;
        }
    }
    std::int64_t w = m_nMeasured;
    for (DWORD i = m_dwMeasured; i < q;) {
        BYTE c = At(i);
        if (c == '\t') {
            w += TabAdvance(int(w), tab);
            ++i;
        } else if (i + 1 < q && IsDoubleBytePair(enc, c, At(i + 1))) {
            w += Advance2(c, At(i + 1));
            i += 2;
        } else {
            w += Advance1(c);
            ++i;
        }
    }
    return w;
}

// The walk of the rule for the characters that fit, with the running width:
// a character at p fits when it is the line's first or when the width up to
// its end stays within the limit; spaces and tabs always do. A byte in front
// of a CR is left to the plain walk, which knows whether it pairs across the
// break.
DWORD CWrapPass::Scan(DWORD p, DWORD lineStart, size_t& breakAfter) {
    if (m_bFastUtf8)
        return ScanUtf8(p, lineStart, breakAfter);
    if (!m_bFast || p >= lineStart + LINE_MAX_BYTES || p < m_text.Placed())
        return p;
    const CScanHead head = BeginScan(p, lineStart);
    std::int64_t w = head.w;
    const BYTE* s = head.s;
    const DWORD avail = head.avail, room = head.room, n = head.n;
    const std::int64_t limit = m_nLimit;
    const int* cell = m_cell;
    // k of the line's first byte, whose character always fits.
    const DWORD first = lineStart == p ? 0 : NONE;
    DWORD lastBreak = NONE;  // k just after the last break opportunity seen here
    DWORD k = 0;
    // Bytes whose bounds add up to no more than what is left of the width
    // hold characters that fit, whatever they are: they go in long steps.
    while (m_bRuns && w <= limit) {
        const std::int64_t fit = m_nPlainBound > 0 ? (limit - w) / m_nPlainBound : LINE_MAX_BYTES;
        const DWORD m = DWORD(std::min<std::int64_t>(fit, n - k));
        CRunMeasure::CRun run;
        if (m < RUN_STEP_MIN || std::uint64_t(k) + m + 64 > avail ||
            !m_runs.Measure(s + k, m, m_pairAdvance, run))
            break;
        w += run.nWidth;
        if (run.dwLastBreak != NONE)
            lastBreak = k + run.dwLastBreak;
        k += run.dwBytes;
        if (run.dwBytes + 2 < m)
            break;  // stopped in front of a byte the step leaves to the walk
    }
    while (k < n) {
        BYTE c = s[k];
        int a = cell[c];
        if (a >= CELL_CODES) {  // a measured one-byte character
            bool space = c == ' ';
            if (w + a > limit && !space && k != first) [[unlikely]]
                break;
            w += a;
            ++k;
            lastBreak = space ? k : lastBreak;
            continue;
        }
        if (a == CELL_HIGH) {
            if (k + 1 < avail) {
                BYTE c2 = s[k + 1];
                int a2 = PairAdvance(c, c2);
                if (a2 != PAIR_NONE) {
                    if (k + 2 > room)  // straddles the 1024-byte mark
                        break;
                    if (w + a2 > limit && k != first)
                        break;
                    w += a2;
                    lastBreak = k += 2;
                    continue;
                }
                if (c2 == CH_CR)
                    break;
            }
            a = Advance1(c);  // a high byte that stays alone
            if (w + a > limit && k != first)
                break;
            w += a;
            ++k;
            continue;
        }
        if (a == CELL_TAB) {
            w += TabAdvance(int(w), m_nTabWidth);
            lastBreak = ++k;
            continue;
        }
        if (a == CELL_STOP)
            break;
        // A one-byte character not measured yet.
        a = Advance1(c);
        if (c == ' ') {
            w += a;
            lastBreak = ++k;
            continue;
        }
        if (w + a > limit && k != first)
            break;
        w += a;
        ++k;
    }
    return EndScan(p, k, w, lastBreak, breakAfter);
}

// The characters of one cluster each, as the device measures them, every
// break decision left to the rule: the walk stops in front of a character
// whose cluster may reach on (a mark, a joiner, a jamo, a regional
// indicator on either side), at the mark, at LF, and a few bytes short of
// an old soft break, which Skip may have to take out of a cluster.
DWORD CWrapPass::ScanUtf8(DWORD p, DWORD lineStart, size_t& breakAfter) {
    m_dwStop = NONE;
    const DWORD fitFrom = m_dwFitFrom;
    m_dwFitFrom = NONE;
    if (p >= lineStart + LINE_MAX_BYTES || p < m_text.Placed())
        return p;
    const CScanHead head = BeginScan(p, lineStart);
    std::int64_t w = head.w;
    const BYTE* s = head.s;
    const DWORD avail = head.avail, n = head.n;
    // OldBreakInCluster looks at a cluster's bytes and the three after it:
    // a character stays clear of the first CR by that much.
    const DWORD look = std::min(avail, n + 8);
    const BYTE* cr = static_cast<const BYTE*>(std::memchr(s, CH_CR, look));
    const DWORD crAt = cr ? DWORD(cr - s) : look + 8;
    const std::int64_t limit = m_nLimit;
    const DWORD first = lineStart == p ? 0 : NONE;  // k of the line's first character
    const std::int64_t widest = std::max(m_nAsciiAdvance, m_nSpaceAdvance);
    DWORD lastBreak = NONE;  // k just after the last break opportunity seen here
    DWORD k = 0;
    // The first line of a paragraph FitsAsItStands has just walked: what it
    // found to fit is not walked again.
    if (fitFrom == p && first == 0 && w == 0 && m_dwFitLen <= n && m_dwFitLen + 4 <= crAt) {
        k = m_dwFitLen;
        w = m_nFitWidth;
        lastBreak = m_dwFitBreak;
    }
    CUnit unit = UnitAt(s, k, avail);
    while (k < n) {
        // Characters from 0x20 to 0x7E, as many as surely fit, clear of an
        // old soft break by the reach of OldBreakInCluster, the last one not
        // joined by a mark after it: measured at once.
        if (m_bAsciiEven && s[k] >= 0x20 && s[k] < 0x7F && k + 4 < crAt && limit - w >= widest) {
            const DWORD most = widest > 0 ? DWORD(std::min<std::int64_t>((limit - w) / widest, n)) : n;
            DWORD spaces, afterSpace;
            DWORD e = PrintableRun(s, k, std::min({n, crAt - 4, k + most}), spaces, afterSpace);
            if (e < avail && s[e] >= 0x80 && !SureBoundary(CUnit{1, CODE_POINT_PLAIN, 0}, UnitAt(s, e, avail))) {
                if (s[e - 1] == ' ') {  // the space goes with its marks
                    --spaces;
                    afterSpace = NONE;
                    for (DWORD j = e - 1; j > k && afterSpace == NONE; --j)
                        if (s[j - 1] == ' ')
                            afterSpace = j;
                }
                --e;
            }
            const std::int64_t width = std::int64_t(e - k - spaces) * m_nAsciiAdvance +
                                       std::int64_t(spaces) * m_nSpaceAdvance;
            if (e > k) {
                w += width;
                if (afterSpace != NONE)
                    lastBreak = afterSpace;
                k = e;
                unit = UnitAt(s, k, avail);
                continue;
            }
        }
        // Plain code points known already, clear of an old soft break by the
        // reach of OldBreakInCluster, as many as fit: measured at once.
        if (s[k] >= 0x80 && k + 4 < crAt) {
            if (const DWORD e = PlainRun(s, k, std::min(n, crAt - 4), avail, limit, w, lastBreak); e > k) {
                k = e;
                unit = UnitAt(s, k, avail);
                continue;
            }
        }
        const BYTE c = s[k];
        if (c == '\t') {  // a cluster of its own whatever follows
            w += TabAdvance(int(w), m_nTabWidth);
            lastBreak = ++k;
            unit = UnitAt(s, k, avail);
            continue;
        }
        const DWORD len = DWORD(unit.len);
        if (c == CH_LF || k + len + 3 >= crAt || k + len > n)
            break;
        const CUnit next = UnitAt(s, k + len, avail);
        if (!SureBoundary(unit, next))
            break;
        const int a = unit.advance;
        if (c == ' ') {
            w += a;
            lastBreak = ++k;
        } else {
            const bool wide = len > 1 && (unit.bits & CODE_POINT_WIDE);
            if (w + a > limit && k != first) {
                m_dwStop = p + k;
                m_dwStopLen = len;
                m_bStopWide = wide;
                m_nStopAdvance = a;
                break;
            }
            w += a;
            k += len;
            if (wide)
                lastBreak = k;
        }
        unit = next;
    }
    return EndScan(p, k, w, lastBreak, breakAfter);
}

BOOL CWrapPass::Paragraph(DWORD& dwPos) {
    DWORD p = dwPos;
    while (p > 0 && At(p - 1) != CH_LF)
        --p;
    if (FitsAsItStands(p, dwPos))
        return FALSE;

    DWORD lineStart = p;
    DWORD lastRemoved = NONE;
    bool changed = false;
    bool touched = false;  // a break was removed or made
    ResetWidth(lineStart);
    const bool wrap = m_pView->m_bWrap == 1;
    // An old soft break at `at` goes; a break removed before and not made
    // again by now is gone for good.
    auto RemoveOld = [&](DWORD at) {
        m_text.RemoveBreak(at);
        m_dwFitFrom = NONE;
        m_dwClusterPos = NONE;
        m_dwStop = NONE;
        touched = true;
        if (lastRemoved != NONE)
            changed = true;
        lastRemoved = at;
    };
    // The text as the line-breaking rule walks it: the old soft breaks are
    // taken out as the walk meets them, the widths are the device's.
    struct CLine {
        CWrapPass& pass;
        decltype(RemoveOld)& removeOld;
        bool wrap;

        size_t Run(size_t p, size_t lineStart, size_t& breakAfter) {
            return pass.Scan(DWORD(p), DWORD(lineStart), breakAfter);
        }
        bool Ends(size_t p) const { return p >= pass.Length() || pass.At(DWORD(p)) == CH_LF; }
        bool Skip(size_t p) {
            if (pass.At(DWORD(p)) == CH_CR) {
                removeOld(DWORD(p));
                return true;
            }
            if (p == pass.m_dwStop)  // no old break within its reach
                return false;
            // Under UTF-8 an old soft break inside the cluster at p goes
            // first, so that none stays inside a character.
            const DWORD at = pass.OldBreakInCluster(DWORD(p));
            if (at == NONE)
                return false;
            removeOld(at);
            return true;
        }
        BYTE At(size_t p) const { return pass.At(DWORD(p)); }
        size_t Blank(size_t p, size_t, BYTE c) const {
            return c == ' ' && pass.m_nEncoding == ENC_UTF8 ? pass.CharLength(DWORD(p)) : 1;
        }
        bool Wide(size_t p, size_t len) const {
            return p == pass.m_dwStop ? pass.m_bStopWide : pass.IsWide(DWORD(p), DWORD(len));
        }
        size_t CharLength(size_t p) {
            // Pairings shift when an edit puts a byte in front of others, so
            // a byte may now pair across an old soft break: the break goes
            // first, so that none stays inside a character.
            if (p == pass.m_dwStop)
                return pass.m_dwStopLen;
            if (pass.PairsAcrossOldBreak(DWORD(p))) {
                do
                    removeOld(DWORD(p) + 1);
                while (pass.At(DWORD(p) + 1) == CH_CR);
            }
            return pass.CharLength(DWORD(p));
        }
        bool Fits(size_t p, size_t len, size_t lineStart) {
            if (p == pass.m_dwStop && p == pass.m_dwMeasured)
                return !wrap || lineStart >= p ||
                       Saturate16(pass.m_nMeasured + pass.m_nStopAdvance) <= pass.m_cxWidth;
            return !wrap || lineStart >= p ||
                   Saturate16(pass.Width(DWORD(p + len), DWORD(p))) <= pass.m_cxWidth;
        }
        size_t CharAtMark(size_t lineStart) const {
            DWORD cap = DWORD(lineStart) + LINE_MAX_BYTES + 1;
            return cap - pass.PrevCharLength(cap);
        }
    } line{*this, RemoveOld, wrap};

    for (;;) {
        size_t head = p;
        const size_t b = NextLineBreak(line, lineStart, head);
        p = DWORD(head);
        if (b == LINE_NO_BREAK)
            break;
        if (!m_text.Room()) {
            m_bFailed = true;
            dwPos = Length();
            return touched ? TRUE : FALSE;
        }
        if (b == lastRemoved)
            lastRemoved = NONE;
        else
            changed = true;
        m_text.InsertBreak(DWORD(b));
        m_dwClusterPos = NONE;
        m_dwStop = NONE;
        touched = true;
        lineStart = DWORD(b) + 1;
        p = lineStart;
        ResetWidth(lineStart);
    }

    if (p < Length())
        ++p;  // over the LF
    dwPos = p;
    if (lastRemoved != NONE)
        changed = true;
    return changed ? TRUE : FALSE;
}
}  // namespace

BOOL CVelloraView::WrapParagraph(CDC* pDC, SHORT cxWidth, DWORD& dwPos) {
    CVelloraDoc* pDoc = GetDocument();
    if (!pDoc || !pDoc->m_hText)
        return FALSE;
    CWrapPass pass(this, pDC, cxWidth);
    if (!pass.Begin()) {
        dwPos = pDoc->m_dwLength;
        return FALSE;
    }
    if (dwPos > pDoc->m_dwLength)
        dwPos = pDoc->m_dwLength;
    BOOL changed = pass.Paragraph(dwPos);
    pass.End();
    return changed;
}

BOOL CVelloraView::WrapAll(CDC* pDC, SHORT cxWidth) {
    CVelloraDoc* pDoc = GetDocument();
    if (!pDoc || !pDoc->m_hText || pDoc->m_dwLength == 0)
        return FALSE;
    CWrapPass pass(this, pDC, cxWidth);
    if (!pass.Begin())
        return FALSE;
    pass.PassFittingParagraphs(pDoc->m_dwLength >= m_dwMeasureAllFrom);
    BOOL changed = FALSE;
    DWORD dwPos = 0;
    while (dwPos < pDoc->m_dwLength)
        if (pass.Paragraph(dwPos))
            changed = TRUE;
    pass.End();
    return changed;
}

// ---------------------------------------------------------------------------
// Tab width and context preparation

void CVelloraView::UpdateTabWidth() {
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    int cx = dc.GetTextExtent("x", 1).cx;
    m_nTabWidth = Saturate16(std::int64_t(m_nTabStop) * cx);
}

void CVelloraView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    if (!pDC)
        return;
    if (CVelloraDoc* pDoc = GetDocument())
        pDC->SetEncoding(pDoc->m_nEncoding);
    // The session's zoom is the screen's only: a printed page keeps the
    // chosen size.
    if (m_bHasZoomFont && !pDC->IsPrinting() && !pInfo)
        pDC->SelectObject(&m_zoomFont);
    else if (m_bHasFont == 1)
        pDC->SelectObject(&m_font);
}
