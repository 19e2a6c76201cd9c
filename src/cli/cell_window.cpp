/*
 * Stands in for a real window with stored numbers: the client rectangle is the column and row
 * counts, and each scroll bar is a range and a position.
 */
#include "cli/cell_window.h"

#include "cli/cell_device.h"
#include "framework/messages.h"

void CCellWindow::GetClientRect(RECT* prc) { *prc = RECT{0, 0, m_cxColumns, m_cyRows}; }

CCellWindow::Bar& CCellWindow::BarOf(int nBar) { return nBar == SB_HORZ ? m_horz : m_vert; }

int CCellWindow::GetScrollPos(int nBar) { return BarOf(nBar).nPos; }

int CCellWindow::SetScrollPos(int nBar, int nPos, BOOL) {
    Bar& bar = BarOf(nBar);
    const int old = bar.nPos;
    // The range starts as 0..0, so a position set before SetScrollRange is stored as 0.
    bar.nPos = nPos < bar.nMin ? bar.nMin : nPos > bar.nMax ? bar.nMax : nPos;
    return old;
}

void CCellWindow::GetScrollRange(int nBar, int* pMin, int* pMax) {
    const Bar& bar = BarOf(nBar);
    *pMin = bar.nMin;
    *pMax = bar.nMax;
}

void CCellWindow::SetScrollRange(int nBar, int nMin, int nMax, BOOL bRedraw) {
    Bar& bar = BarOf(nBar);
    bar.nMin = nMin;
    bar.nMax = nMax;
    // Clamps the old position again: 40 becomes 10 when the range shrinks to 0..10.
    SetScrollPos(nBar, bar.nPos, bRedraw);
}

std::unique_ptr<IDevice> CCellWindow::GetClientDevice() {
    return std::make_unique<CCellDevice>(m_cxColumns, m_cyRows);
}

std::unique_ptr<IDevice> CCellWindow::BeginPaint() { return GetClientDevice(); }
