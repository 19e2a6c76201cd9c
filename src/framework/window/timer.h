// Timers: a callback the backend calls every nElapse milliseconds, on the
// thread that runs the message loop and between messages (never inside a
// handler), until the timer is killed. The Qt backend drives them with
// QTimer; the headless backend lets a test advance the time by hand.
#pragma once
#include <functional>

#include "framework/base/types.h"

class ITimerHost {
public:
    virtual ~ITimerHost() = default;
    // A new timer's id (never 0), or 0 when the host has no timers.
    virtual UINT SetTimer(UINT nElapse, std::function<void()> fnTick) = 0;
    // Stops the timer; a tick in progress runs to its end. Unknown ids are
    // ignored.
    virtual void KillTimer(UINT nIDEvent) = 0;
};

// The installed host; never null (the default has no timers).
ITimerHost* AfxGetTimerHost();
void AfxSetTimerHost(ITimerHost* pHost);
