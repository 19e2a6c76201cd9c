#include "framework/window/timer.h"

#include "framework/base/context.h"

namespace {
class NoTimers : public ITimerHost {
public:
    UINT SetTimer(UINT, std::function<void()>) override { return 0; }
    void KillTimer(UINT) override {}
};

// Holds no state: the timers while no backend is installed.
NoTimers g_noTimers;
}  // namespace

ITimerHost* AfxGetTimerHost() {
    ITimerHost* pHost = AfxGetContext().m_hosts.pTimers;
    return pHost ? pHost : &g_noTimers;
}
void AfxSetTimerHost(ITimerHost* pHost) { AfxGetContext().m_hosts.pTimers = pHost; }
