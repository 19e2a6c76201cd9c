// Navigation in a text whose scroll unit is taller than the window (more
// than 32,767 pages of lines): the moves a user makes, each to the line the
// rule gives, with the caret's line in the window afterwards, the scroll
// bar's thumb on the unit the top line falls in, and the screen equal to a
// fresh paint. Used by the view tests on a tall text in a short window and
// by the large tests on five million lines.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "framework/window/messages.h"
#include "view_fixture.h"

// n lines of "x": line k starts at offset 2k.
inline std::string TallText(DWORD n) {
    std::string s;
    s.reserve(size_t(n) * 2);
    for (DWORD i = 0; i < n; ++i) {
        if (i)
            s += '\n';
        s += 'x';
    }
    return s;
}

inline ::testing::AssertionResult CaretInViewAndThumbFollows(CViewHarness& h) {
    const DWORD dwLine = h.m_doc.m_dwCaretLine;
    const DWORD dwTop = h.TopLine();
    const DWORD dwPage = DWORD(std::max(h.Wnd().GetImage().Height() / h.LineHeight(), 1));
    const int s = h.m_view.m_nVScrollScale;
    if (dwLine < dwTop || dwLine >= dwTop + dwPage)
        return ::testing::AssertionFailure()
               << "caret line " << dwLine << " outside the window's lines " << dwTop << ".."
               << dwTop + dwPage - 1;
    if (h.Wnd().GetScrollPos(SB_VERT) != int(dwTop / DWORD(s)))
        return ::testing::AssertionFailure()
               << "thumb at " << h.Wnd().GetScrollPos(SB_VERT) << ", top line " << dwTop
               << " is in unit " << dwTop / DWORD(s);
    if (auto r = h.CaretMatches(); !r)
        return r;
    return h.ScreenMatchesFreshPaint();
}

// One move from the caret on line dwFrom; bAway first drags the thumb to the
// top so that the caret's line is far below the window. The caret must end on
// dwFrom + nDelta (nDelta ignored with bToEnd: the last line).
struct TallMove {
    const char* name;
    DWORD dwFrom;
    bool bAway;
    UINT nKey;
    bool bCtrl;
    long nDelta;
    bool bToEnd;
};

inline ::testing::AssertionResult RunTallMove(CViewHarness& h, const TallMove& m, DWORD dwLines) {
    h.MoveCaretTo(2 * m.dwFrom);
    h.Paint();
    if (m.bAway)
        h.Wnd().VScroll(SB_THUMBPOSITION, 0);
    h.Paint();
    h.Wnd().KeyDown(m.nKey, 1, false, m.bCtrl);
    const DWORD dwWant = m.bToEnd ? dwLines - 1 : DWORD(long(m.dwFrom) + m.nDelta);
    if (h.m_doc.m_dwCaretLine != dwWant)
        return ::testing::AssertionFailure()
               << m.name << ": caret on line " << h.m_doc.m_dwCaretLine << ", not " << dwWant;
    if (auto r = CaretInViewAndThumbFollows(h); !r)
        return r << " (" << m.name << ")";
    return ::testing::AssertionSuccess();
}
