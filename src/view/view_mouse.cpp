// Mouse selection: the left button puts the caret at the point and captures
// the mouse; moves while captured extend the selection from there. Shift
// with a click extends the selection to the point; a double-click selects
// the word there (framework/text/word_break.h), a third click the display line.
// The right button opens the edit commands as a menu.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/docview/app.h"
#include "framework/docview/frame_wnd.h"
#include "framework/text/text_decoder.h"
#include "framework/text/word_break.h"
#include "res/resource.h"
#include "view/vellora_view.h"
#include "view/view_text.h"

namespace {
// The bytes around the click that a double-click looks at for its word.
constexpr DWORD WORD_REACH = 512;
}  // namespace

void CVelloraView::OnLButtonDown(UINT nFlags, CPoint point) {
    CVelloraDoc* pDoc = GetDocument();
    pDoc->GetUndoHistory().EndRun();
    SetCapture();
    m_selectUnit = SelectUnit::Chars;
    if (nFlags & MK_SHIFT) {
        // The selection goes from where it started (or the caret) to here.
        const DWORD dwOld = pDoc->m_dwCaret;
        if (!m_bSelection) {
            m_bSelection = TRUE;
            m_dwAnchor = dwOld;
        }
        SetCaretFromPoint(Saturate16(point.x), Saturate16(point.y));
        InvertRange(dwOld, pDoc->m_dwCaret);
        return;
    }
    if (m_bSelection)
        ClearSelection();
    // Client points travel as 16-bit coordinates; far-off points saturate.
    SetCaretFromPoint(Saturate16(point.x), Saturate16(point.y));
}

void CVelloraView::OnMouseMove(UINT /*nFlags*/, CPoint point) {
    if (GetCapture() != this)
        return;
    CVelloraDoc* pDoc = GetDocument();
    if (m_selectUnit != SelectUnit::Chars) {
        // By whole words or lines from the one double- or triple-clicked:
        // the selection keeps it and reaches the unit under the point. The
        // old one goes first, so that each is inverted whole.
        if (m_bSelection)
            ClearSelection();
        SetCaretFromPoint(Saturate16(point.x), Saturate16(point.y));
        DWORD dwStart = pDoc->m_dwCaret, dwEnd = pDoc->m_dwCaret, dwNext = 0;
        if (m_selectUnit == SelectUnit::Words) {
            if (!WordAtCaret(point, dwStart, dwEnd))
                dwStart = dwEnd = pDoc->m_dwCaret;
        } else if (DisplayLineAtCaret(dwStart, dwEnd, dwNext)) {
            dwEnd = dwNext;
        }
        if (dwStart < m_dwUnitStart)
            SelectRange(m_dwUnitEnd, dwStart);
        else
            SelectRange(m_dwUnitStart, std::max(dwEnd, m_dwUnitEnd));
        return;
    }
    DWORD old = pDoc->m_dwCaret;
    if (!m_bSelection) {
        m_bSelection = TRUE;
        m_dwAnchor = pDoc->m_dwCaret;
    }
    SetCaretFromPoint(Saturate16(point.x), Saturate16(point.y));
    InvertRange(old, pDoc->m_dwCaret);
}

void CVelloraView::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
    if (GetCapture() != this)
        return;
    ReleaseCapture();
    OfferPrimarySelection();
}

bool CVelloraView::DisplayLineAtCaret(DWORD& dwStart, DWORD& dwEnd, DWORD& dwNext) {
    CVelloraDoc* pDoc = GetDocument();
    CTextLock text(pDoc);
    const BYTE* lpText = text.get();
    if (!lpText)
        return false;
    const DWORD dwLength = pDoc->m_dwLength;
    dwStart = DisplayLineStart(lpText, pDoc->m_dwCaret);
    dwEnd = pDoc->m_dwCaret;
    while (dwEnd < dwLength && !IsLineBreak(lpText[dwEnd]))
        ++dwEnd;
    dwNext = dwEnd < dwLength ? dwEnd + 1 : dwEnd;
    return true;
}

bool CVelloraView::WordAtCaret(CPoint point, DWORD& dwStart, DWORD& dwEnd) {
    CVelloraDoc* pDoc = GetDocument();
    DWORD dwLineStart = 0, dwLineEnd = 0, dwNext = 0;
    if (!DisplayLineAtCaret(dwLineStart, dwLineEnd, dwNext) || dwLineStart == dwLineEnd)
        return false;
    CTextLock text(pDoc);
    const BYTE* lpText = text.get();
    if (!lpText)
        return false;
    // The character under the point: the caret stands at the boundary
    // nearest to it, so the click was on the character before the caret
    // when it lies left of the caret, or the caret is at the line's end.
    const DWORD dwCaret = pDoc->m_dwCaret;
    DWORD dwHit = dwCaret;
    if (dwCaret > dwLineStart && (dwCaret == dwLineEnd || point.x < m_nCaretX))
        dwHit = dwCaret - pDoc->PrevCharLength(dwCaret, lpText);
    // Characters from a known boundary (the line's start) to the reach
    // around the hit; each code point remembers its character's bytes.
    struct Unit {
        DWORD dwStart, dwLength;
    };
    std::vector<char32_t> cps;
    std::vector<Unit> units;
    std::size_t nHit = 0;
    CTextDecoder& decoder = GetTextDecoder(pDoc->m_nEncoding);
    const DWORD dwFrom = dwHit > dwLineStart + WORD_REACH ? dwHit - WORD_REACH : dwLineStart;
    const DWORD dwTo = std::min<DWORD>(dwLineEnd, dwHit + WORD_REACH);
    for (DWORD b = dwLineStart; b < dwTo;) {
        const DWORD n = std::min(pDoc->CharLength(b, lpText), dwLineEnd - b);
        if (b >= dwFrom) {
            if (b == dwHit)
                nHit = cps.size();
            for (char32_t c : decoder.DecodeUnit(lpText + b, int(n))) {
                cps.push_back(c);
                units.push_back({b, n});
            }
        }
        b += n;
    }
    if (cps.empty())
        return false;
    std::size_t s = 0, e = 0;
    FindWordBounds(std::u32string_view(cps.data(), cps.size()), std::min(nHit, cps.size() - 1), s, e);
    // Whole characters only: a unit of two code points goes whole.
    dwStart = units[s].dwStart;
    dwEnd = units[e - 1].dwStart + units[e - 1].dwLength;
    return true;
}

void CVelloraView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    OnLButtonDown(nFlags & ~MK_SHIFT, point);
    DWORD dwStart = 0, dwEnd = 0;
    if (!WordAtCaret(point, dwStart, dwEnd))
        return;
    SelectRange(dwStart, dwEnd);
    // A drag from here goes on by whole words.
    m_selectUnit = SelectUnit::Words;
    m_dwUnitStart = dwStart;
    m_dwUnitEnd = dwEnd;
}

void CVelloraView::OnLButtonTripleClk(UINT nFlags, CPoint point) {
    OnLButtonDown(nFlags & ~MK_SHIFT, point);
    DWORD dwLineStart = 0, dwLineEnd = 0, dwNext = 0;
    if (DisplayLineAtCaret(dwLineStart, dwLineEnd, dwNext) && dwNext > dwLineStart) {
        SelectRange(dwLineStart, dwNext);
        m_selectUnit = SelectUnit::Lines;
        m_dwUnitStart = dwLineStart;
        m_dwUnitEnd = dwNext;
    }
}

void CVelloraView::OnContextMenu(CPoint point) {
    // A click outside any selection moves the caret there first, as the
    // left button does; a selection stays for Cut and Copy.
    if (!m_bSelection || m_dwAnchor == GetDocument()->m_dwCaret) {
        OnLButtonDown(0, point);
        OnLButtonUp(0, point);
    }
    static constexpr UINT kItems[] = {ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_CUT, ID_EDIT_COPY,
                                      ID_EDIT_PASTE, 0, ID_SELECTALL};
    if (CFrameWnd* pFrame = AfxGetMainWnd())
        pFrame->TrackPopupMenu(kItems);
}
