// The view window's two standard scroll bars. The bars only show the state
// the view sets; every user action on them becomes a scroll code for the
// view's OnHScroll or OnVScroll, and the bar is then set back from the state.
#include <QGridLayout>
#include <QScrollBar>
#include <algorithm>

#include "framework/qt/qt_client_area.h"
#include "framework/qt/qt_view_window.h"

namespace {

// The scroll code of a scroll-bar action; -1 for one the view is not told of.
int ScrollCode(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return int(SB_LINEUP);
    case QAbstractSlider::SliderSingleStepAdd: return int(SB_LINEDOWN);
    case QAbstractSlider::SliderPageStepSub: return int(SB_PAGEUP);
    case QAbstractSlider::SliderPageStepAdd: return int(SB_PAGEDOWN);
    case QAbstractSlider::SliderToMinimum: return int(SB_TOP);
    case QAbstractSlider::SliderToMaximum: return int(SB_BOTTOM);
    // With tracking off, a moved thumb triggers this once, at its release.
    case QAbstractSlider::SliderMove: return int(SB_THUMBPOSITION);
    default: return -1;
    }
}

}  // namespace

void CQtViewWindow::CreateScrollBars() {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pClient, 0, 0);
    for (int nBar : {SB_HORZ, SB_VERT}) {
        auto* bar = new QScrollBar(nBar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, this);
        bar->setObjectName(nBar == SB_HORZ ? QStringLiteral("horizontalScrollBar")
                                           : QStringLiteral("verticalScrollBar"));
        // The thumb follows the mouse, but the view hears of the new
        // position only when it is let go.
        bar->setTracking(false);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, nBar](int action) { OnBarAction(nBar, action); });
        connect(bar, &QAbstractSlider::sliderMoved, this,
                [this, nBar](int nPos) { OnBarMoved(nBar, nPos); });
        m_pBars[nBar == SB_HORZ ? 0 : 1] = bar;
    }
    layout->addWidget(m_pBars[1], 0, 1);
    layout->addWidget(m_pBars[0], 1, 0);
}

QScrollBar* CQtViewWindow::GetScrollBarWidget(int nBar) const {
    return nBar == SB_HORZ ? m_pBars[0] : nBar == SB_VERT ? m_pBars[1] : nullptr;
}

CQtViewWindow::ScrollBarState* CQtViewWindow::Bar(int nBar) {
    if (nBar == SB_HORZ)
        return &m_bars[0];
    if (nBar == SB_VERT)
        return &m_bars[1];
    return nullptr;
}

void CQtViewWindow::SyncBar(int nBar) {
    ScrollBarState* state = Bar(nBar);
    QScrollBar* bar = GetScrollBarWidget(nBar);
    if (!state || !bar)
        return;
    m_bSyncing = true;
    int nMax = std::max(state->nMin, state->nMax);
    bar->setRange(state->nMin, nMax);
    bar->setPageStep(std::max(1, (nMax - state->nMin) / 10));
    bar->setValue(state->nPos);
    bar->setSliderPosition(state->nPos);
    bar->setVisible(state->bShown);
    m_bSyncing = false;
}

void CQtViewWindow::OnBarAction(int nBar, int action) {
    if (m_bSyncing || !m_bCreated)
        return;
    QScrollBar* bar = GetScrollBarWidget(nBar);
    int code = ScrollCode(action);
    if (code >= 0) {
        UINT nPos = UINT(std::max(0, bar->sliderPosition()));
        if (nBar == SB_HORZ)
            m_pView->OnHScroll(UINT(code), nPos);
        else
            m_pView->OnVScroll(UINT(code), nPos);
        if (code != int(SB_THUMBPOSITION)) {
            if (nBar == SB_HORZ)
                m_pView->OnHScroll(SB_ENDSCROLL, 0);
            else
                m_pView->OnVScroll(SB_ENDSCROLL, 0);
        }
    }
    // The slider applies its own idea of the new position when this returns;
    // make that the position the view has set.
    m_bSyncing = true;
    bar->setSliderPosition(Bar(nBar)->nPos);
    m_bSyncing = false;
}

void CQtViewWindow::OnBarMoved(int nBar, int nPos) {
    if (m_bSyncing || !m_bCreated)
        return;
    if (nBar == SB_HORZ)
        m_pView->OnHScroll(SB_THUMBTRACK, UINT(std::max(0, nPos)));
    else
        m_pView->OnVScroll(SB_THUMBTRACK, UINT(std::max(0, nPos)));
}

int CQtViewWindow::GetScrollPos(int nBar) {
    ScrollBarState* bar = Bar(nBar);
    return bar ? bar->nPos : 0;
}

int CQtViewWindow::SetScrollPos(int nBar, int nPos, BOOL) {
    ScrollBarState* bar = Bar(nBar);
    if (!bar)
        return 0;
    int old = bar->nPos;
    bar->nPos = std::clamp(nPos, bar->nMin, std::max(bar->nMin, bar->nMax));
    SyncBar(nBar);
    return old;
}

void CQtViewWindow::GetScrollRange(int nBar, int* pMin, int* pMax) {
    ScrollBarState* bar = Bar(nBar);
    *pMin = bar ? bar->nMin : 0;
    *pMax = bar ? bar->nMax : 0;
}

void CQtViewWindow::SetScrollRange(int nBar, int nMin, int nMax, BOOL) {
    ScrollBarState* bar = Bar(nBar);
    if (!bar)
        return;
    bar->nMin = nMin;
    bar->nMax = nMax;
    bar->nPos = std::clamp(bar->nPos, nMin, std::max(nMin, nMax));
    // An empty range hides a standard bar; a range again brings back a bar
    // hidden that way.
    if (nMin == nMax) {
        if (bar->bShown)
            bar->bHiddenByRange = true;
        bar->bShown = false;
    } else if (bar->bHiddenByRange) {
        bar->bHiddenByRange = false;
        bar->bShown = true;
    }
    SyncBar(nBar);
}

void CQtViewWindow::ShowScrollBar(int nBar, BOOL bShow) {
    for (int b : {SB_HORZ, SB_VERT})
        if (nBar == SB_BOTH || nBar == b) {
            Bar(b)->bShown = bShow != FALSE;
            Bar(b)->bHiddenByRange = false;
            SyncBar(b);
        }
}
