/*
 * Holds the installed timer host, at first one that has no timers; installing null goes back to
 * that default.
 */
#include "framework/timer.h"

namespace {
class NoTimers : public ITimerHost {
public:
    UINT SetTimer(UINT, std::function<void()>) override { return 0; }
    void KillTimer(UINT) override {}
};

NoTimers g_noTimers;
ITimerHost* g_pTimers = &g_noTimers;
}  // namespace

ITimerHost* AfxGetTimerHost() { return g_pTimers; }
void AfxSetTimerHost(ITimerHost* pHost) { g_pTimers = pHost ? pHost : &g_noTimers; }
