// Line layout: measuring, drawing and highlighting one display line, walking
// from a known line to another, the wrap layout that keeps the soft breaks
// (CR bytes) in step with a width, the tab width and the context preparation.
#include <cstring>
#include <iterator>

#include "framework/dbcs.h"
#include "view/vellora_view.h"
#include "view/view_geometry.h"
#include "view/view_text.h"

namespace {
// Advance of a TAB that starts at x w: to the next multiple of the tab width
// (a whole width when w already stands on one). A zero tab width, which no
// font gives, advances nothing rather than dividing by zero.
int TabAdvance(int w, int nTabWidth) { return nTabWidth > 0 ? nTabWidth - w % nTabWidth : 0; }

constexpr DWORD NONE = 0xFFFFFFFF;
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
// The rule is stated as a walk that removes each old soft break by moving the
// rest of the text down one byte and inserts each new one by moving it up,
// which costs the length of the text for every break. CWrapPass makes the
// same walk over one representation of the text that moves each byte once:
//
//   B[0, F)    the text already laid out (the walk's head p never passes F)
//   B[F, r)    spare room
//   B[r, E)    the text not yet reached, unchanged
//
// so the text the rule sees is B[0, F) followed by B[r, E), and its length
// m_dwLength is F + E - r at every step. Removing the CR at the head skips it
// (r + 1); inserting a CR at b <= F moves only the bytes [b, F) of the line
// being filled. When the spare room runs out, the unread rest moves up once
// into room that grows with the rest, so the rest is moved a bounded number
// of times over a whole pass; End closes the room again. Every decision, the
// caret, anchor and counter updates and the memory growth failure point are
// those of the one-byte-at-a-time rule.
namespace {
class CWrapPass {
public:
    CWrapPass(CVelloraView* pView, CDC* pDC, SHORT cxWidth)
        : m_pView(pView), m_pDoc(pView->GetDocument()), m_pDC(pDC), m_cxWidth(cxWidth) {
        std::fill(std::begin(m_advance), std::end(m_advance), -1);
    }
    ~CWrapPass() { End(); }
    CWrapPass(const CWrapPass&) = delete;
    CWrapPass& operator=(const CWrapPass&) = delete;

    // Holds the text; FALSE when it cannot be held.
    bool Begin() {
        m_pText = GlobalLock(m_pDoc->m_hText);
        if (!m_pText)
            return false;
        m_bHeld = true;
        m_F = m_r = 0;
        m_E = m_pDoc->m_dwLength;
        return true;
    }
    // Lays out the paragraph that holds dwPos; dwPos ends on the first byte
    // of the next paragraph, or at the end of the text (always after a
    // failure to grow the text, which sets m_bFailed).
    BOOL Paragraph(DWORD& dwPos);
    // Closes the spare room and releases the text.
    void End();

    bool m_bFailed = false;

private:
    DWORD Length() const { return m_pDoc->m_dwLength; }
    BYTE At(DWORD pos) const { return pos < m_F ? m_pText[pos] : m_pText[m_r + (pos - m_F)]; }
    // Moves the head of the laid-out part to the logical offset `to`; the
    // bytes passed are never CR.
    void Advance(DWORD to);
    void RemoveAt(DWORD p);
    // Needs spare room (Room()).
    void InsertAt(DWORD b);
    // Spare room for one more byte; false when the text cannot grow.
    bool Room();
    DWORD CharLength(DWORD pos) const;
    DWORD PrevCharLength(DWORD pos) const;
    // The width LineOut measures for [lineStart, q) with no flags.
    int Width(DWORD q);
    int Advance1(BYTE b);
    int Advance2(BYTE b1, BYTE b2);
    void ResetWidth(DWORD lineStart) {
        m_dwLineStart = lineStart;
        m_dwMeasured = lineStart;
        m_nMeasured = 0;
    }

    CVelloraView* m_pView;
    CVelloraDoc* m_pDoc;
    CDC* m_pDC;
    SHORT m_cxWidth;
    BYTE* m_pText = nullptr;
    bool m_bHeld = false;
    DWORD m_F = 0, m_r = 0, m_E = 0;
    // Width cache of the line being filled: [m_dwLineStart, m_dwMeasured)
    // measures m_nMeasured and ends on a character boundary decided by
    // bytes that no longer change.
    DWORD m_dwLineStart = 0;
    DWORD m_dwMeasured = 0;
    int m_nMeasured = 0;
    int m_advance[256];
};

void CWrapPass::Advance(DWORD to) {
    if (to <= m_F)
        return;
    DWORD k = to - m_F;
    if (m_r != m_F)
        std::memmove(m_pText + m_F, m_pText + m_r, k);
    m_F += k;
    m_r += k;
}

void CWrapPass::RemoveAt(DWORD p) {
    if (p == m_F) {
        ++m_r;
    } else {  // not reached by the walk; kept general
        std::memmove(m_pText + p, m_pText + p + 1, m_F - p - 1);
        --m_F;
    }
    CVelloraDoc* d = m_pDoc;
    --d->m_dwLength;
    --d->m_dwLineCount;
    if (d->m_dwCaret > p) {
        --d->m_dwCaret;
        --d->m_dwCaretLine;
    }
    if (m_pView->m_dwAnchor > p)
        --m_pView->m_dwAnchor;
}

void CWrapPass::InsertAt(DWORD b) {
    std::memmove(m_pText + b + 1, m_pText + b, m_F - b);
    m_pText[b] = CH_CR;
    ++m_F;
    CVelloraDoc* d = m_pDoc;
    ++d->m_dwLength;
    ++d->m_dwLineCount;
    if (d->m_dwCaret >= b) {
        ++d->m_dwCaret;
        ++d->m_dwCaretLine;
    }
    if (m_pView->m_dwAnchor >= b)
        ++m_pView->m_dwAnchor;
}

bool CWrapPass::Room() {
    if (m_r > m_F)
        return true;
    // No spare room: the length is E. The rule asks for one more byte here,
    // and the block grows exactly when that byte does not fit.
    DWORD dwRest = m_E - m_r;
    if (m_E >= m_pDoc->m_dwCapacity) {
        DWORD dwExtra = std::max<DWORD>(8 * TEXT_GROWTH_STEP, dwRest / 8);
        BYTE* p = m_pDoc->GrowBuffer(m_pText, dwExtra);
        if (!p) {
            // Not that much: the one byte the rule asks for.
            m_pText = GlobalLock(m_pDoc->m_hText);
            p = m_pText ? m_pDoc->GrowBuffer(m_pText, 1) : nullptr;
        }
        if (!p) {
            m_pText = GlobalLock(m_pDoc->m_hText);
            m_bHeld = m_pText != nullptr;
            return false;
        }
        m_pText = p;
    }
    DWORD d = m_pDoc->m_dwCapacity - m_E;
    std::memmove(m_pText + m_r + d, m_pText + m_r, dwRest);
    m_r += d;
    m_E += d;
    return true;
}

void CWrapPass::End() {
    if (!m_bHeld)
        return;
    if (m_r != m_F) {
        std::memmove(m_pText + m_F, m_pText + m_r, m_E - m_r);
        m_E = m_F + (m_E - m_r);
        m_r = m_F;
    }
    GlobalUnlock(m_pDoc->m_hText);
    m_bHeld = false;
}

// The document's CharLength and PrevCharLength, over the text as the walk
// sees it.
DWORD CWrapPass::CharLength(DWORD pos) const {
    if (std::uint64_t(pos) + 1 >= Length())
        return 1;
    return IsDoubleBytePair(m_pDoc->m_nEncoding, At(pos), At(pos + 1)) ? 2 : 1;
}

DWORD CWrapPass::PrevCharLength(DWORD pos) const {
    int enc = m_pDoc->m_nEncoding;
    if (pos == 0 || pos > Length() || enc == ENC_LATIN1)
        return 1;
    if (IsLineBreak(At(pos - 1)))
        return 1;
    DWORD start = pos;
    while (start > 0 && !IsLineBreak(At(start - 1)))
        --start;
    DWORD s = start;
    for (DWORD i = start; i < pos;) {
        s = i;
        i += (std::uint64_t(i) + 1 < Length() && IsDoubleBytePair(enc, At(i), At(i + 1))) ? 2 : 1;
    }
    return pos - s;
}

int CWrapPass::Advance1(BYTE b) {
    if (m_advance[b] < 0)
        m_advance[b] = m_pDC->GetTextExtent(&b, 1).cx;
    return m_advance[b];
}

int CWrapPass::Advance2(BYTE b1, BYTE b2) {
    BYTE pair[2] = {b1, b2};
    return m_pDC->GetTextExtent(pair, 2).cx;
}

// Widths are additive, so the width of the line up to q is the width of
// the characters measured before plus those from there to q. The device
// context splits each run between tabs into characters by the pairing rule
// from the run's start, bounded by q; characters whose split cannot change
// any more (both bytes laid out) are kept for the next call.
int CWrapPass::Width(DWORD q) {
    q = std::min<DWORD>(q, m_dwLineStart + LINE_MAX_BYTES);
    int enc = m_pDC->GetEncoding();
    int tab = m_pView->m_nTabWidth;
    while (m_dwMeasured < q) {
        BYTE c = At(m_dwMeasured);
        if (c == '\t') {
            m_nMeasured += TabAdvance(m_nMeasured, tab);
            ++m_dwMeasured;
            continue;
        }
        if (m_dwMeasured + 1 >= m_F)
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
    int w = m_nMeasured;
    for (DWORD i = m_dwMeasured; i < q;) {
        BYTE c = At(i);
        if (c == '\t') {
            w += TabAdvance(w, tab);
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

BOOL CWrapPass::Paragraph(DWORD& dwPos) {
    DWORD p = dwPos;
    while (p > 0 && At(p - 1) != CH_LF)
        --p;
    // Before the paragraph nothing changes: the laid-out part starts there.
    if (p > m_F && m_r == m_F)
        m_F = m_r = p;
    else
        Advance(p);

    DWORD lineStart = p;
    bool breakSeen = false;
    DWORD breakPos = 0;
    DWORD lastRemoved = NONE;
    bool changed = false;
    bool touched = false;  // a break was removed or made
    ResetWidth(lineStart);
    const bool wrap = m_pView->m_bWrap == 1;

    for (;;) {
        if (p >= Length())
            break;
        BYTE c = At(p);
        if (c == CH_LF)
            break;
        if (c == CH_CR) {
            RemoveAt(p);
            touched = true;
            if (lastRemoved != NONE)
                changed = true;
            lastRemoved = p;
            continue;
        }
        if (c == ' ' || c == '\t') {
            Advance(p + 1);
            ++p;
            breakSeen = true;
            breakPos = p;
            continue;
        }
        DWORD len = CharLength(p);
        bool fits = true;
        if (p >= lineStart + LINE_MAX_BYTES)
            fits = false;
        else if (wrap && lineStart < p && Saturate16(Width(p + len)) > m_cxWidth)
            fits = false;
        if (fits) {
            Advance(p + len);
            p += len;
            if (len == 2) {
                breakSeen = true;
                breakPos = p;
            }
            continue;
        }
        if (!Room()) {
            m_bFailed = true;
            dwPos = Length();
            return touched ? TRUE : FALSE;
        }
        DWORD b;
        if (len == 2 || !breakSeen) {
            b = p;
        } else {
            DWORD cap = lineStart + LINE_MAX_BYTES + 1;
            cap -= PrevCharLength(cap);
            b = std::min(breakPos, cap);
        }
        if (b == lastRemoved)
            lastRemoved = NONE;
        else
            changed = true;
        InsertAt(b);
        touched = true;
        breakSeen = false;
        lineStart = b + 1;
        p = b + 1;
        ResetWidth(lineStart);
    }

    if (p < Length()) {
        Advance(p + 1);
        ++p;
    }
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
    if (m_bHasFont == 1)
        pDC->SelectObject(&m_font);
}
