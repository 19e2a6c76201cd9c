// Timers for tests: nothing fires until the test advances the clock.
#pragma once
#include <functional>
#include <map>

#include "framework/window/timer.h"

class CManualTimers : public ITimerHost {
public:
    UINT SetTimer(UINT nElapse, std::function<void()> fnTick) override;
    void KillTimer(UINT nIDEvent) override;

    // Moves the clock on by nMilliseconds, firing each timer as often as
    // its period passes, in the order the ticks fall due.
    void Advance(UINT nMilliseconds);
    int GetCount() const { return int(m_timers.size()); }

private:
    struct Timer {
        UINT nElapse;
        unsigned long long due;
        std::function<void()> fnTick;
    };
    std::map<UINT, Timer> m_timers;
    unsigned long long m_now = 0;
    UINT m_nNextID = 1;
};
