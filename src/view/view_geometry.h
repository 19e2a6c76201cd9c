// The view's shared geometry, recomputed at every use from a prepared device
// context and the scroll bars: line height, client rectangle, top line, x
// origin and the number of lines in the window.
#pragma once
#include <algorithm>
#include <cstdint>

#include "framework/base/geometry.h"
#include "framework/window/dc.h"
#include "framework/window/font.h"
#include "framework/window/messages.h"
#include "view/vellora_view.h"

// Ascent + descent + external leading of the font selected into pDC. A font
// with no height would divide by zero in every row computation, so it
// counts as one pixel.
inline int LineHeightOf(const CDC* pDC) {
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    return std::max(tm.tmAscent + tm.tmDescent + tm.tmExternalLeading, 1);
}

struct CViewGeometry {
    int lh;           // line height, at least 1
    CRect rc;         // client rectangle
    DWORD dwTopLine;  // vertical scroll position x m_nVScrollScale, plus the wheel's offset
    int x0;           // minus the horizontal scroll position
    DWORD dwLines;    // lines in the window: client height / lh + 1

    // Client y of the top of display line dwLine (may lie outside).
    std::int64_t LineY(DWORD dwLine) const {
        return (std::int64_t(dwLine) - std::int64_t(dwTopLine)) * lh;
    }
    bool LineInWindow(DWORD dwLine) const {
        return dwLine >= dwTopLine && std::uint64_t(dwLine) < std::uint64_t(dwTopLine) + dwLines;
    }
};

inline CViewGeometry GetViewGeometry(const CVelloraView* pView, const CDC* pDC) {
    CViewGeometry g;
    g.lh = LineHeightOf(pDC);
    pView->GetClientRect(&g.rc);
    g.dwTopLine = pView->GetTopLine();
    g.x0 = -pView->GetScrollPos(SB_HORZ);
    g.dwLines = DWORD(std::max(g.rc.Height(), 0) / g.lh + 1);
    return g;
}
