// The caret: its line height, its placement, the point-to-position walk, the
// selection highlight toggle, and the caret's life with the focus.
#include <cstdlib>

#include "view/vellora_view.h"
#include "view/view_geometry.h"
#include "view/view_text.h"

// Prepares the DC as OnDraw does, so that the height agrees with the painted lines.
SHORT CVelloraView::GetLineHeight() {
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    return Saturate16(LineHeightOf(&dc));
}

// The caret is hidden while its line is outside the window or a non-empty selection is active.
// Without the focus there is no caret to move.
void CVelloraView::PlaceCaret() {
    if (!m_bHasFocus)
        return;
    m_nCaretX = 0;
    m_nCaretY = 0;
    bool bVisible = false;
    CVelloraDoc* pDoc = GetDocument();
    {
        CTextLock text(pDoc);
        // Without storage the caret stands at (0, 0); a text that has storage but cannot be locked
        // hides it instead.
        if (!text.HasStorage()) {
            bVisible = true;
        } else if (const BYTE* lpText = text.get()) {
            CClientDC dc(this);
            OnPrepareDC(&dc, nullptr);
            CViewGeometry g = GetViewGeometry(this, &dc);
            DWORD dwLineStart = DisplayLineStart(lpText, pDoc->m_dwCaret);
            if (g.LineInWindow(pDoc->m_dwCaretLine)) {
                bVisible = true;
                // With no flags LineOut only measures: x0 = -30 and a width of 100 put the caret
                // at 70.
                SHORT w = LineOut(&dc, 0, 0, 0, lpText, dwLineStart, pDoc->m_dwCaret, 0, 0, 0);
                m_nCaretX = Saturate16(g.x0 + w);
                m_nCaretY = Saturate16(g.LineY(pDoc->m_dwCaretLine));
            }
        }
    }
    if (m_bSelection && pDoc->m_dwCaret != m_dwAnchor)
        bVisible = false;
    if (bVisible) {
        SetCaretPos(CPoint(m_nCaretX, m_nCaretY));
        // Show and hide calls accumulate in the window system, so the flag keeps them strictly
        // paired.
        if (!m_bCaretShown) {
            ShowCaret();
            m_bCaretShown = TRUE;
        }
    } else if (m_bCaretShown) {
        HideCaret();
        m_bCaretShown = FALSE;
    }
}

void CVelloraView::SetCaretFromPoint(SHORT x, SHORT y) {
    CVelloraDoc* pDoc = GetDocument();
    {
        CClientDC dc(this);
        OnPrepareDC(&dc, nullptr);
        CViewGeometry g = GetViewGeometry(this, &dc);
        // Rounds down above the window too, where plain division would give row 0: with lh 16, y =
        // -1 gives -1 and y = -17 gives -2.
        int row = y >= 0 ? y / g.lh : (y + 1) / g.lh - 1;
        CTextLock text(pDoc);
        if (const BYTE* lpText = text.get()) {
            std::int64_t target = std::int64_t(g.dwTopLine) + row;
            target = std::clamp<std::int64_t>(target, 0, std::int64_t(pDoc->m_dwLineCount) - 1);
            DWORD dwPos = pDoc->m_dwCaret, dwLine = pDoc->m_dwCaretLine;
            SeekLineStart(lpText, dwPos, dwLine, DWORD(target));
            const DWORD dwLength = pDoc->m_dwLength;
            int nBest = 32767;
            DWORD dwBest = dwPos;
            for (DWORD b = dwPos;;) {
                // A soft break is no caret position here, so a click right of a wrapped line lands
                // before its last character; an LF or the end of the text does count.
                if (b < dwLength && lpText[b] == CH_CR)
                    break;
                int xb = g.x0 + LineOut(&dc, 0, 0, 0, lpText, dwPos, b, 0, 0, 0);
                // On a tie the earlier position stays: for edges at 10 and 18, x = 14 picks 10.
                if (std::abs(xb - x) < nBest) {
                    nBest = std::abs(xb - x);
                    dwBest = b;
                }
                if (b >= dwLength || lpText[b] == CH_LF || xb > x)
                    break;
                b += pDoc->CharLength(b, lpText);
            }
            pDoc->SetCaret(dwBest, dwLine);
        }
    }
    // Scrolling comes first because PlaceCaret works from the top line it leaves.
    ScrollCaretIntoView();
    PlaceCaret();
}

// Toggles the highlight of the visible part of the range; a second call with the same range
// restores it.
void CVelloraView::InvertRange(DWORD a, DWORD b) {
    CVelloraDoc* pDoc = GetDocument();
    if (a == b)
        return;
    if (a > b)
        std::swap(a, b);
    CTextLock text(pDoc);
    const BYTE* lpText = text.get();
    if (!lpText)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    CViewGeometry g = GetViewGeometry(this, &dc);
    DWORD dwPos = pDoc->m_dwCaret, dwLine = pDoc->m_dwCaretLine;
    SeekLineStart(lpText, dwPos, dwLine, g.dwTopLine);
    const DWORD dwLength = pDoc->m_dwLength;
    // 64 bits keep the sum from wrapping at the largest line numbers.
    const std::uint64_t qwEndLine = std::uint64_t(g.dwTopLine) + g.dwLines;
    DWORD dwStart = dwPos;
    for (DWORD i = dwPos; dwLine < qwEndLine; ++i) {
        bool bEnd = i >= dwLength;
        if (!bEnd && !IsLineBreak(lpText[i]))
            continue;
        if (dwLine >= g.dwTopLine) {
            WORD nFlags = LINE_INVERT;
            // A soft break gets no end-of-line cell.
            if (bEnd || lpText[i] == CH_LF)
                nFlags |= LINE_EOL_CELL;
            LineOut(&dc, Saturate16(g.x0), Saturate16(g.LineY(dwLine)), Saturate16(g.lh), lpText,
                    dwStart, i, a, b, nFlags);
        }
        if (bEnd)
            break;
        dwStart = i + 1;
        ++dwLine;
    }
}

void CVelloraView::ClearSelection() {
    // Must run before the caret or anchor moves, as the two still describe what is highlighted.
    InvertRange(m_dwAnchor, GetDocument()->m_dwCaret);
    m_bSelection = FALSE;
}

void CVelloraView::OnSetFocus() {
    Default();
    CreateCaret(2, GetLineHeight());
    // Set before PlaceCaret, which returns at once without it. A new caret starts hidden, hence
    // m_bCaretShown is FALSE.
    m_bHasFocus = TRUE;
    m_bCaretShown = FALSE;
    PlaceCaret();
}

void CVelloraView::OnKillFocus() {
    // Cleared first, so that PlaceCaret leaves the destroyed caret alone.
    m_bHasFocus = FALSE;
    DestroyCaret();
    m_bCaretShown = FALSE;
    Default();
}
