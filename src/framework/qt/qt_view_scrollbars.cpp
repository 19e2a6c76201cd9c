// The view window's two standard scroll bar widgets. The bars only show the
// state the view sets in the window model; every user action on them becomes
// a scroll code for the view's OnHScroll or OnVScroll, and the bar is then
// set back from the model.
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

void CQtViewWindow::ScrollBarChanged(int nBar) {
    const CScrollBarState& state = GetScrollBar(nBar);
    QScrollBar* bar = GetScrollBarWidget(nBar);
    if (!bar)
        return;
    m_bSyncing = true;
    int nMax = std::max(state.m_nMin, state.m_nMax);
    bar->setRange(state.m_nMin, nMax);
    bar->setPageStep(std::max(1, (nMax - state.m_nMin) / 10));
    bar->setValue(state.m_nPos);
    bar->setSliderPosition(state.m_nPos);
    bar->setVisible(state.m_bShown);
    m_bSyncing = false;
}

void CQtViewWindow::OnBarAction(int nBar, int action) {
    if (m_bSyncing || !IsCreated())
        return;
    QScrollBar* bar = GetScrollBarWidget(nBar);
    int code = ScrollCode(action);
    if (code >= 0) {
        UINT nPos = UINT(std::max(0, bar->sliderPosition()));
        if (nBar == SB_HORZ)
            GetView()->OnHScroll(UINT(code), nPos);
        else
            GetView()->OnVScroll(UINT(code), nPos);
        if (code != int(SB_THUMBPOSITION)) {
            if (nBar == SB_HORZ)
                GetView()->OnHScroll(SB_ENDSCROLL, 0);
            else
                GetView()->OnVScroll(SB_ENDSCROLL, 0);
        }
    }
    // The slider applies its own idea of the new position when this returns;
    // make that the position the view has set.
    m_bSyncing = true;
    bar->setSliderPosition(GetScrollBar(nBar).m_nPos);
    m_bSyncing = false;
}

void CQtViewWindow::OnBarMoved(int nBar, int nPos) {
    if (m_bSyncing || !IsCreated())
        return;
    if (nBar == SB_HORZ)
        GetView()->OnHScroll(SB_THUMBTRACK, UINT(std::max(0, nPos)));
    else
        GetView()->OnVScroll(SB_THUMBTRACK, UINT(std::max(0, nPos)));
}

