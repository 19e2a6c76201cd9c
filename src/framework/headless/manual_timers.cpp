/*
 * Runs timers against a clock that moves only inside Advance, which repeatedly picks the earliest
 * due tick and runs it.
 */
#include "framework/headless/manual_timers.h"

UINT CManualTimers::SetTimer(UINT nElapse, std::function<void()> fnTick) {
    // With a period of 0, due would never move on and Advance would loop forever.
    if (nElapse == 0)
        nElapse = 1;
    UINT nID = m_nNextID++;
    m_timers[nID] = Timer{nElapse, m_now + nElapse, std::move(fnTick)};
    return nID;
}

void CManualTimers::KillTimer(UINT nIDEvent) { m_timers.erase(nIDEvent); }

void CManualTimers::Advance(UINT nMilliseconds) {
    const unsigned long long end = m_now + nMilliseconds;
    for (;;) {
        // The next tick due by the end; a tick may set or kill timers.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            if (it->second.due <= end && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        if (next == m_timers.end())
            break;
        m_now = next->second.due;
        // Rescheduled and copied before the call, since the tick may kill its own timer and erase
        // this entry. Periods 10 and 25 advanced by 30 fire at 10, 20, 25 and 30.
        next->second.due += next->second.nElapse;
        std::function<void()> fnTick = next->second.fnTick;
        fnTick();
    }
    m_now = end;
}
