// The framework's timers on the Qt backend: they tick from the event loop
// at their period until killed, a tick may kill its own timer, and ids
// are never 0.
#include <QTest>
#include <chrono>

#include "framework/window/timer.h"
#include "gui_support.h"

using QtTimers = QtBackendTest;

TEST_F(QtTimers, TickFromTheEventLoopUntilKilled) {
    ITimerHost* pHost = AfxGetTimerHost();
    int nFast = 0, nOnce = 0;
    UINT nOnceID = 0;
    const UINT nFastID = pHost->SetTimer(10, [&] { ++nFast; });
    nOnceID = pHost->SetTimer(10, [&] {
        ++nOnce;
        pHost->KillTimer(nOnceID);
    });
    EXPECT_NE(nFastID, 0u);
    EXPECT_NE(nOnceID, 0u);
    EXPECT_NE(nFastID, nOnceID);
    // Nothing ticks outside the event loop.
    EXPECT_EQ(nFast, 0);
    QTest::qWait(200);
    EXPECT_GE(nFast, 3);
    EXPECT_EQ(nOnce, 1);
    pHost->KillTimer(nFastID);
    const int nKilledAt = nFast;
    QTest::qWait(60);
    EXPECT_EQ(nFast, nKilledAt);
    pHost->KillTimer(12345);  // unknown: ignored
}
