// The headless timers: nothing ticks until the test advances the clock;
// then each timer ticks once per period passed, in the order the ticks
// fall due, and a tick may set or kill timers.
#include <gtest/gtest.h>

#include <string>

#include "framework/headless/manual_timers.h"

TEST(ManualTimers, TickInTheOrderTheyFallDue) {
    CManualTimers timers;
    std::string log;
    const UINT a = timers.SetTimer(300, [&] { log += "a"; });
    UINT b = 0;
    b = timers.SetTimer(200, [&] {
        log += "b";
        if (log.size() > 3)
            timers.KillTimer(b);
    });
    EXPECT_EQ(timers.GetCount(), 2);
    timers.Advance(199);
    EXPECT_EQ(log, "");
    timers.Advance(1);
    EXPECT_EQ(log, "b");  // 200
    // 300 a, 400 b, then both at 600: the one set first ticks first; b
    // kills itself on its fourth letter of the log.
    timers.Advance(400);
    EXPECT_EQ(log, "bab" "ab");
    EXPECT_EQ(timers.GetCount(), 1);  // b killed itself at 600
    timers.Advance(300);
    EXPECT_EQ(log, "babab" "a");
    timers.KillTimer(a);
    timers.Advance(10000);
    EXPECT_EQ(log, "bababa");
    EXPECT_EQ(timers.GetCount(), 0);
}
