#include "framework/qt/qt_timer_host.h"

CQtTimerHost::~CQtTimerHost() {
    for (auto& [nID, pTimer] : m_timers)
        delete pTimer.data();
}

UINT CQtTimerHost::SetTimer(UINT nElapse, std::function<void()> fnTick) {
    auto* pTimer = new QTimer;
    pTimer->setInterval(int(nElapse));
    // A coarse timer: a tick may come a little late, never early.
    pTimer->setTimerType(Qt::CoarseTimer);
    QObject::connect(pTimer, &QTimer::timeout, pTimer, std::move(fnTick));
    pTimer->start();
    UINT nID = m_nNextID++;
    m_timers[nID] = pTimer;
    return nID;
}

void CQtTimerHost::KillTimer(UINT nIDEvent) {
    auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end())
        return;
    if (QTimer* pTimer = it->second.data()) {
        pTimer->stop();
        // The timer may be the one whose tick is running now.
        pTimer->deleteLater();
    }
    m_timers.erase(it);
}
