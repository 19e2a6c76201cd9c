// Painting: every display line in the window, with the selection inverted.
#include "view/vellora_view.h"
#include "view/view_geometry.h"
#include "view/view_text.h"

void CVelloraView::OnDraw(CDC* pDC) {
    OnPrepareDC(pDC, nullptr);
    CViewGeometry g = GetViewGeometry(this, pDC);
    CVelloraDoc* pDoc = GetDocument();
    CTextLock text(pDoc);
    const BYTE* lpText = text.get();
    if (!lpText)
        return;
    DWORD dwSelStart = std::min(m_dwAnchor, pDoc->m_dwCaret);
    DWORD dwSelEnd = std::max(m_dwAnchor, pDoc->m_dwCaret);

    DWORD dwPos = pDoc->m_dwCaret, dwLine = pDoc->m_dwCaretLine;
    SeekLineStart(lpText, dwPos, dwLine, g.dwTopLine);
    const DWORD dwLength = pDoc->m_dwLength;
    const std::uint64_t qwEndLine = std::uint64_t(g.dwTopLine) + g.dwLines;
    // Lines outside the clip box are only measured (for the widest line):
    // drawing them would change no pixel, and after a keystroke the clip is
    // the rest of one line.
    // A screen paint with the window's widest line already known (the
    // keystroke's updates measured it) measures only what it draws.
    CRect rcClip;
    const bool bClipAll = pDC->GetClipBox(&rcClip) == NULLREGION;
    const bool bPrinting = pDC->IsPrinting() != FALSE;
    CWidestLine key = WidestLineKey(g.dwTopLine, g.dwLines, g.lh);
    const bool bKnown = !bPrinting && KnowsWidestLine(key);
    SHORT nWidest = 0;
    DWORD dwStart = dwPos;
    for (DWORD i = dwPos; dwLine < qwEndLine; ++i) {
        bool bEnd = i >= dwLength;
        if (!bEnd && !IsLineBreak(lpText[i]))
            continue;
        // A text with fewer lines than the top line leaves its last line
        // above the window: it is neither drawn nor measured.
        if (dwLine >= g.dwTopLine) {
            const std::int64_t y = g.LineY(dwLine);
            WORD nFlags = 0;
            if (!bClipAll && y < rcClip.bottom && y + g.lh > rcClip.top)
                nFlags = LINE_DRAW | LINE_INVERT;
            if (bEnd || lpText[i] == CH_LF)
                nFlags |= LINE_EOL_CELL;
            if (!bKnown || (nFlags & LINE_DRAW)) {
                SHORT w = LineOut(pDC, Saturate16(g.x0), Saturate16(g.LineY(dwLine)),
                                  Saturate16(g.lh), lpText, dwStart, i, dwSelStart, dwSelEnd, nFlags);
                if (nFlags & LINE_DRAW)
                    MarkMatches(pDC, Saturate16(g.x0), Saturate16(g.LineY(dwLine)), Saturate16(g.lh),
                                lpText, dwStart, i);
                nWidest = std::max(nWidest, w);
            }
        }
        if (bEnd)
            break;
        dwStart = i + 1;
        ++dwLine;
    }
    if (bKnown) {
        nWidest = m_widest.nWidest;
    } else if (!bPrinting) {
        key.nWidest = nWidest;
        key.bKnown = true;
        m_widest = key;
    }
    SetHScrollRange(nWidest);
}
