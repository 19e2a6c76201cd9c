// What the view tells an input method: the text around the caret (for
// conversions that read it, as Hanja conversion of Korean does), where a
// composition goes, and the selection of surrounding text a commit replaces.
//
// The input method asks on every key and a paragraph may be 64 MiB: the
// text it gets is bounded, and the walk to a character boundary before the
// caret starts after the nearest byte that can be part of no pair (below
// 0x40 in every double-byte encoding here: ASCII controls, digits, most
// punctuation, the line breaks) rather than at the paragraph's start
// (there only for a paragraph of nothing but pairs).
#include <algorithm>
#include <vector>

#include "framework/text/dbcs.h"
#include "view/vellora_view.h"
#include "view/view_geometry.h"
#include "view/view_text.h"

namespace {
// No double-byte encoding here has a lead or a trail byte below this.
constexpr BYTE NEVER_IN_A_PAIR = 0x40;
}  // namespace

BOOL CVelloraView::GetSurroundingText(CSurroundingText& out, DWORD nMaxChars) {
    CVelloraDoc* pDoc = GetDocument();
    CTextLock text(pDoc);
    const BYTE* lpText = text.get();
    if (!lpText)
        return FALSE;
    const DWORD dwLength = pDoc->m_dwLength;
    const DWORD dwCaret = pDoc->m_dwCaret;
    const int nEncoding = pDoc->m_nEncoding;
    // Back: a boundary at most about twice the characters away (pairs),
    // never past the paragraph's start.
    DWORD dwFrom = dwCaret;
    const DWORD dwReach = 3 * nMaxChars + 2;  // pairs, and soft breaks among them
    while (dwFrom > 0 && lpText[dwFrom - 1] != CH_LF && dwCaret - dwFrom < dwReach)
        --dwFrom;
    if (nEncoding != ENC_LATIN1) {
        // dwFrom may stand inside a pair: back on to just after a byte that
        // no pair holds (or the paragraph's start).
        while (dwFrom > 0 && lpText[dwFrom - 1] >= NEVER_IN_A_PAIR)
            --dwFrom;
    }
    // Forward to the caret by characters, keeping the last nMaxChars.
    // Soft breaks are no characters of the text.
    std::vector<DWORD> starts;
    for (DWORD i = dwFrom; i < dwCaret;) {
        if (lpText[i] != CH_CR)
            starts.push_back(i);
        i += pDoc->CharLength(i, lpText);
    }
    const DWORD dwStart = starts.size() > nMaxChars ? starts[starts.size() - nMaxChars] : dwFrom;
    DWORD dwEnd = dwCaret;
    for (DWORD n = 0; dwEnd < dwLength && lpText[dwEnd] != CH_LF && n < nMaxChars;) {
        n += lpText[dwEnd] != CH_CR;
        dwEnd += pDoc->CharLength(dwEnd, lpText);
    }
    dwEnd = std::min(dwEnd, dwLength);
    out.bytes.assign(reinterpret_cast<const char*>(lpText + dwStart), dwEnd - dwStart);
    out.nEncoding = nEncoding;
    out.dwStart = dwStart;
    out.dwCaret = dwCaret;
    out.dwAnchor = m_bSelection ? std::clamp(m_dwAnchor, dwStart, dwEnd) : dwCaret;
    return TRUE;
}

void CVelloraView::SelectText(DWORD dwFrom, DWORD dwTo) {
    CVelloraDoc* pDoc = GetDocument();
    dwTo = std::min(dwTo, pDoc->m_dwLength);
    dwFrom = std::min(dwFrom, dwTo);
    pDoc->GetUndoHistory().EndRun();
    if (dwFrom == dwTo) {
        if (m_bSelection)
            ClearSelection();
        CTextLock text(pDoc);
        if (const BYTE* lpText = text.get())
            SetCaretOffset(pDoc, lpText, dwFrom);
        ScrollCaretIntoView();
        PlaceCaret();
        return;
    }
    SelectRange(dwFrom, dwTo);
}

BOOL CVelloraView::GetCompositionSpan(CCompositionSpan& out) {
    CVelloraDoc* pDoc = GetDocument();
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    CViewGeometry g = GetViewGeometry(this, &dc);
    CTextLock text(pDoc);
    const BYTE* lpText = text.get();
    if (!lpText)
        return FALSE;
    const DWORD dwLength = pDoc->m_dwLength;
    const DWORD dwCaret = pDoc->m_dwCaret;
    const DWORD dwLineStart = DisplayLineStart(lpText, dwCaret);
    DWORD dwLineEnd = dwCaret;
    while (dwLineEnd < dwLength && !IsLineBreak(lpText[dwLineEnd]))
        ++dwLineEnd;
    auto xOf = [&](DWORD dwPos) {
        return int(g.x0) + LineOut(&dc, 0, 0, 0, lpText, dwLineStart, dwPos, 0, 0, 0);
    };
    // The typed text replaces a selection that lies on this line; one over
    // several lines stays as it is shown and the composition goes at the
    // caret.
    DWORD dwStart = dwCaret, dwEnd = dwCaret;
    if (m_bSelection && m_dwAnchor != dwCaret) {
        const DWORD a = std::min(m_dwAnchor, dwCaret), b = std::max(m_dwAnchor, dwCaret);
        if (a >= dwLineStart && b <= dwLineEnd) {
            dwStart = a;
            dwEnd = b;
        }
    }
    out.xStart = xOf(dwStart);
    out.xEnd = xOf(dwEnd);
    out.xTab = -1;
    for (DWORD i = dwEnd; i < dwLineEnd && i - dwLineStart < LINE_MAX_BYTES; ++i)
        if (lpText[i] == '\t') {
            out.xTab = xOf(i);
            break;
        }
    out.nTabWidth = m_nTabWidth;
    out.xOrigin = int(g.x0);
    return TRUE;
}
