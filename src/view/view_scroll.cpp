// Scroll bars: the vertical range and its scale, the horizontal range,
// scrolling the caret into view, and the two scroll bar handlers.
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
    if (nScale != m_nVScrollScale)
        InvalidateRect(nullptr, TRUE);
    m_nVScrollScale = nScale;
    if (GetScrollPos(SB_VERT) > nMax)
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
    if (dwLine < g.dwTopLine) {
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

    // The widest line in the window.
    const DWORD dwTop = DWORD(std::max(GetScrollPos(SB_VERT), 0)) * s;
    const DWORD dwLength = pDoc->m_dwLength;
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
    SetHScrollRange(nWidest);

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
    CRect rc;
    GetClientRect(&rc);
    int lh = GetLineHeight();
    int s = std::max<int>(m_nVScrollScale, 1);
    int d = MoveScrollPos(SB_VERT, nSBCode, nPos, 1, std::max(rc.Height() / lh / s, 1),
                          m_nVScrollMax);
    if (d == 0)
        return;
    // The pixel move is at most 32767 either way; a move of the client
    // height or more (also one whose scroll unit alone exceeds 16 bits)
    // repaints everything instead.
    int nUnit = std::max<int>(Saturate16(std::int64_t(s) * lh), 1);
    int nLimit = 32767 / nUnit;
    int k = std::clamp(d, -nLimit, nLimit);
    std::int64_t dy = std::int64_t(k) * nUnit;
    int cy = rc.Height();
    if (k == d && -cy < dy && dy < cy)
        ScrollWindow(0, int(dy));
    else
        InvalidateRect(nullptr, TRUE);
    PlaceCaret();
}
