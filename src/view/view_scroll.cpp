// Scroll bars: the vertical range and its scale, the horizontal range,
// scrolling the caret into view, and the two scroll bar handlers.
#include <cstring>

#include "framework/window/wheel.h"
#include "view/vellora_view.h"
#include "view/view_geometry.h"
#include "view/view_text.h"

void CVelloraView::UpdateVScrollRange() {
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    int lh = LineHeightOf(&dc);
    CRect rc;
    GetClientRect(&rc);
    DWORD dwPage = DWORD(std::max(rc.Height() / lh, 1));
    DWORD dwLineCount = GetDocument()->m_dwLineCount;
    DWORD dwScale = 1, dwMax = 0;
    if (dwLineCount > dwPage) {
        dwScale = (dwLineCount - dwPage - 1) / 32767 + 1;
        dwMax = (dwLineCount - dwPage - 1) / dwScale + 1;
    }
    // Beyond 32767 x 32767 lines the scale and the position stand at their
    // 16-bit limits instead of wrapping round.
    SHORT nScale = Saturate16(dwScale);
    SHORT nMax = Saturate16(dwMax);
    // A new scale gives every scroll position another top line: the pixels
    // on the screen no longer belong to the position, so all are painted.
    if (nScale != m_nVScrollScale) {
        InvalidateRect(nullptr, TRUE);
        m_dwTopLineOffset = 0;
    }
    m_nVScrollScale = nScale;
    if (GetScrollPos(SB_VERT) > nMax || (GetScrollPos(SB_VERT) == nMax && m_dwTopLineOffset != 0))
        OnVScroll(SB_THUMBPOSITION, UINT(nMax));
    SetScrollRange(SB_VERT, 0, std::max<int>(nMax, 1), TRUE);
    m_nVScrollMax = nMax;
}

void CVelloraView::ScrollCaretIntoView() {
    CVelloraDoc* pDoc = GetDocument();
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    CViewGeometry g = GetViewGeometry(this, &dc);
    const DWORD dwPage = DWORD(std::max(g.rc.Height(), 0) / g.lh);
    const DWORD s = DWORD(std::max<int>(m_nVScrollScale, 1));
    const DWORD dwLine = pDoc->m_dwCaretLine;
    if (s > dwPage) {
        // A scroll unit taller than the window: no multiple of the scale
        // need hold the caret's line in the window, so the top line is set
        // by display lines, as with a scale of 1 (the scroll bar shows the
        // unit it falls in).
        const DWORD dwRows = std::max<DWORD>(dwPage, 1);
        if (dwLine < g.dwTopLine)
            ScrollLines(std::int64_t(dwLine) - std::int64_t(g.dwTopLine));
        else if (std::uint64_t(dwLine) >= std::uint64_t(g.dwTopLine) + dwRows)
            ScrollLines(std::int64_t(dwLine) - std::int64_t(dwRows - 1) - std::int64_t(g.dwTopLine));
    } else if (dwLine < g.dwTopLine) {
        OnVScroll(SB_THUMBPOSITION, UINT(dwLine / s));
    } else if (std::uint64_t(dwLine) >= std::uint64_t(g.dwTopLine) + std::max(s, dwPage)) {
        std::uint64_t q = (std::uint64_t(dwLine) + s - (dwPage > 0 ? dwPage - 1 : 0) - 1) / s;
        OnVScroll(SB_THUMBPOSITION, UINT(std::min<std::uint64_t>(q, 0x7FFFFFFF)));
    }

    CTextLock text(pDoc);
    if (!text.HasStorage())
        return;
    const BYTE* lpText = text.get();
    if (!lpText)
        return;

    // The widest line in the window, measured again only when it may have
    // changed.
    const DWORD dwTop = GetTopLine();
    const DWORD dwLength = pDoc->m_dwLength;
    CWidestLine key = WidestLineKey(dwTop, g.dwLines, g.lh);
    if (!KnowsWidestLine(key)) {
        const std::uint64_t qwEndLine = std::uint64_t(dwTop) + g.dwLines;
        DWORD dwPos = pDoc->m_dwCaret, dwLn = pDoc->m_dwCaretLine;
        SeekLineStart(lpText, dwPos, dwLn, dwTop);
        SHORT nWidest = 0;
        DWORD dwStart = dwPos;
        for (DWORD i = dwPos; i <= dwLength && dwLn < qwEndLine; ++i) {
            bool bEnd = i >= dwLength;
            if (!bEnd && !IsLineBreak(lpText[i]))
                continue;
            if (dwLn >= dwTop) {
                WORD nFlags = (bEnd || lpText[i] == CH_LF) ? LINE_EOL_CELL : 0;
                nWidest = std::max(nWidest, LineOut(&dc, 0, 0, 0, lpText, dwStart, i, 0, 0, nFlags));
            }
            if (bEnd)
                break;
            dwStart = i + 1;
            ++dwLn;
        }
        key.nWidest = nWidest;
        key.bKnown = true;
        m_widest = key;
    }
    SetHScrollRange(m_widest.nWidest);

    // The caret's character.
    const DWORD dwCaret = pDoc->m_dwCaret;
    DWORD dwLineStart = DisplayLineStart(lpText, dwCaret);
    int xBefore = LineOut(&dc, 0, 0, 0, lpText, dwLineStart, dwCaret, 0, 0, 0);
    int xAfter;
    if (dwCaret >= dwLength || lpText[dwCaret] == CH_LF)
        xAfter = LineOut(&dc, 0, 0, 0, lpText, dwLineStart, dwCaret, 0, 0, LINE_EOL_CELL);
    else if (lpText[dwCaret] == CH_CR)
        xAfter = xBefore;
    else
        xAfter = LineOut(&dc, 0, 0, 0, lpText, dwLineStart, dwCaret + pDoc->CharLength(dwCaret, lpText),
                         0, 0, 0);
    if (g.x0 + xBefore < g.rc.left)
        OnHScroll(SB_THUMBPOSITION, UINT(xBefore - g.rc.left));
    else if (g.x0 + xAfter > g.rc.right)
        OnHScroll(SB_THUMBPOSITION, UINT(xAfter - g.rc.right));
}

CVelloraView::CWidestLine CVelloraView::WidestLineKey(DWORD dwTop, DWORD dwLines, int lh) const {
    const CVelloraDoc* pDoc = GetDocument();
    CWidestLine key;
    key.nRevision = pDoc->TextRevision();
    key.hText = pDoc->m_hText;
    key.dwLength = pDoc->m_dwLength;
    key.dwLineCount = pDoc->m_dwLineCount;
    key.dwTop = dwTop;
    key.dwLines = dwLines;
    key.lh = lh;
    key.nEncoding = pDoc->m_nEncoding;
    key.nTabWidth = m_nTabWidth;
    key.bHasFont = m_bHasFont;
    key.logFont = m_logFont;
    return key;
}

bool CVelloraView::KnowsWidestLine(const CWidestLine& key) const {
    const CWidestLine& w = m_widest;
    return w.bKnown && w.nRevision == key.nRevision && w.hText == key.hText &&
           w.dwLength == key.dwLength && w.dwLineCount == key.dwLineCount && w.dwTop == key.dwTop &&
           w.dwLines == key.dwLines && w.lh == key.lh && w.nEncoding == key.nEncoding &&
           w.nTabWidth == key.nTabWidth && w.bHasFont == key.bHasFont &&
           std::memcmp(&w.logFont, &key.logFont, sizeof(LOGFONT)) == 0;
}

void CVelloraView::SetHScrollRange(SHORT nWidest) {
    CRect rc;
    GetClientRect(&rc);
    int nRange = std::max(nWidest - rc.Width(), 0);
    if (GetScrollPos(SB_HORZ) > nRange)
        OnHScroll(SB_THUMBPOSITION, UINT(nRange));
    SetScrollRange(SB_HORZ, 0, std::max(nRange, 1), TRUE);
    m_nHScrollMax = Saturate16(nRange);
}

namespace {
// The position a scroll code asks for, from nOld: a line or a page either
// way, the thumb's position, an end of the range [nMin, nMax]; kept within
// nMin and the view's own maximum nMaxPos.
int ScrollTarget(UINT nSBCode, UINT nPos, int nOld, int nMin, int nMax, int nMaxPos, int nLine,
                 int nPage) {
    int nNew;
    switch (nSBCode) {
    case SB_LINEUP: nNew = nOld - nLine; break;
    case SB_LINEDOWN: nNew = nOld + nLine; break;
    case SB_PAGEUP: nNew = nOld - nPage; break;
    case SB_PAGEDOWN: nNew = nOld + nPage; break;
    case SB_THUMBPOSITION: nNew = static_cast<int>(nPos); break;
    case SB_TOP: nNew = nMin; break;
    case SB_BOTTOM: nNew = nMax; break;
    default: nNew = nOld; break;
    }
    if (nNew < nMin)
        nNew = nMin;
    else if (nNew > nMaxPos)
        nNew = nMaxPos;
    return nNew;
}
}  // namespace

int CVelloraView::MoveScrollPos(int nBar, UINT nSBCode, UINT nPos, int nLine, int nPage,
                                int nMaxPos) {
    int nOld = GetScrollPos(nBar);
    int nMin = 0, nMax = 0;
    GetScrollRange(nBar, &nMin, &nMax);
    int nNew = ScrollTarget(nSBCode, nPos, nOld, nMin, nMax, nMaxPos, nLine, nPage);
    if (nNew != nOld)
        SetScrollPos(nBar, nNew, TRUE);
    return nOld - nNew;
}

void CVelloraView::OnHScroll(UINT nSBCode, UINT nPos) {
    CRect rc;
    GetClientRect(&rc);
    int cx = rc.Width();
    int d = MoveScrollPos(SB_HORZ, nSBCode, nPos, std::max(cx / 10, 1), std::max(cx / 2, 1),
                          m_nHScrollMax);
    if (d == 0)
        return;
    if (-cx < d && d < cx)
        ScrollWindow(d, 0);
    else
        InvalidateRect(nullptr, TRUE);
    PlaceCaret();
}

void CVelloraView::OnVScroll(UINT nSBCode, UINT nPos) {
    // Requests that move nothing leave a wheel's offset alone too.
    if (nSBCode == SB_ENDSCROLL || nSBCode == SB_THUMBTRACK)
        return;
    CRect rc;
    GetClientRect(&rc);
    int lh = GetLineHeight();
    int s = std::max<int>(m_nVScrollScale, 1);
    const int nPage = rc.Height() / lh;
    // A page is less than one scroll unit here: a page step moves a page of
    // display lines, not a unit that would pass lines the user never saw.
    if (s > nPage && (nSBCode == SB_PAGEUP || nSBCode == SB_PAGEDOWN)) {
        const int nRows = std::max(nPage, 1);
        ScrollLines(nSBCode == SB_PAGEUP ? -nRows : nRows);
        return;
    }
    const DWORD dwOldTop = GetTopLine();
    int d = MoveScrollPos(SB_VERT, nSBCode, nPos, 1, std::max(nPage / s, 1), m_nVScrollMax);
    // A top line the wheel left between two of the scale's lines goes to the
    // position's first line even when the position stays.
    if (d == 0 && m_dwTopLineOffset == 0)
        return;
    m_dwTopLineOffset = 0;
    MoveTopLine(dwOldTop, GetTopLine(), lh, rc.Height());
}

DWORD CVelloraView::GetTopLine() const {
    std::uint64_t q = std::uint64_t(std::max(GetScrollPos(SB_VERT), 0)) *
                          DWORD(std::max<int>(m_nVScrollScale, 1)) +
                      m_dwTopLineOffset;
    return DWORD(std::min<std::uint64_t>(q, 0xFFFFFFFF));
}

void CVelloraView::MoveTopLine(DWORD dwOldTop, DWORD dwNewTop, int lh, int cy) {
    // The pixels move when some of them stay in the window; a move of the
    // client height or more repaints everything instead.
    std::int64_t dy = (std::int64_t(dwOldTop) - std::int64_t(dwNewTop)) * lh;
    if (-cy < dy && dy < cy)
        ScrollWindow(0, int(dy));
    else
        InvalidateRect(nullptr, TRUE);
    PlaceCaret();
}

void CVelloraView::ScrollLines(std::int64_t nLines) {
    const DWORD s = DWORD(std::max<int>(m_nVScrollScale, 1));
    const std::int64_t nMaxTop = std::int64_t(std::max<int>(m_nVScrollMax, 0)) * s;
    const DWORD dwOldTop = GetTopLine();
    const DWORD dwNewTop = DWORD(std::clamp<std::int64_t>(std::int64_t(dwOldTop) + nLines, 0, nMaxTop));
    if (dwNewTop == dwOldTop)
        return;
    SetScrollPos(SB_VERT, int(dwNewTop / s), TRUE);
    m_dwTopLineOffset = dwNewTop % s;
    CRect rc;
    GetClientRect(&rc);
    MoveTopLine(dwOldTop, dwNewTop, GetLineHeight(), rc.Height());
}

BOOL CVelloraView::OnMouseWheel(UINT nFlags, short zDelta, CPoint) {
    if (nFlags & MK_CONTROL)
        return ZoomByWheel(zDelta);
    // A turn the other way starts afresh.
    if ((m_nWheelRest < 0 && zDelta > 0) || (m_nWheelRest > 0 && zDelta < 0))
        m_nWheelRest = 0;
    const UINT nSetting = AfxGetWheelScrollLines();
    if (nSetting == 0)
        return FALSE;
    std::int64_t nLinesPerNotch;
    if (nSetting == WHEEL_PAGESCROLL) {
        CRect rc;
        GetClientRect(&rc);
        nLinesPerNotch = std::max(rc.Height() / GetLineHeight(), 1);
    } else {
        nLinesPerNotch = std::min<UINT>(nSetting, 32767);
    }
    // Fine wheels and touchpads send parts of a notch: they add up until a
    // line is due, and what is left waits for the next turn.
    std::int64_t nTurn = std::int64_t(m_nWheelRest) + std::int64_t(zDelta) * nLinesPerNotch;
    std::int64_t nLines = nTurn / WHEEL_DELTA;
    m_nWheelRest = int(nTurn - nLines * WHEEL_DELTA);
    // Turning away from the user scrolls towards the start.
    if (nLines != 0)
        ScrollLines(-nLines);
    return TRUE;
}
