// Frame timers: each at its own rate, late ticks fire once, actions may remove timers.
#include "Timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

using platform::TimerScheduler;

TEST(TimerScheduler, EachTimerFiresAtItsOwnRate) {
    TimerScheduler s;
    std::string log;
    s.add(
        1.0 / 30.0, [&] { log += 'c'; }, 0.0);
    s.add(
        1.0 / 60.0, [&] { log += 'o'; }, 0.0);
    // Run one second of ticks, always waking exactly when the earliest timer is due.
    for (double now = s.nextDue(); now <= 1.0 + 1e-9; now = s.nextDue())
        s.fireDue(now);
    EXPECT_EQ(std::count(log.begin(), log.end(), 'c'), 30);
    EXPECT_EQ(std::count(log.begin(), log.end(), 'o'), 60);
}

TEST(TimerScheduler, LateTimerFiresOnceAndResumesFromNow) {
    TimerScheduler s;
    int fired = 0;
    s.add(
        0.1, [&] { ++fired; }, 0.0);
    EXPECT_DOUBLE_EQ(s.nextDue(), 0.1);
    EXPECT_EQ(s.fireDue(0.05), 0);
    // Ten intervals late: one frame, not ten.
    EXPECT_EQ(s.fireDue(1.05), 1);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(s.nextDue(), 1.15, 1e-9);
    EXPECT_EQ(s.fireDue(1.1), 0);
    EXPECT_EQ(s.fireDue(s.nextDue()), 1);
}

TEST(TimerScheduler, OnTimeTicksKeepTheirCadence) {
    TimerScheduler s;
    s.add(
        0.1, [] {}, 0.0);
    s.fireDue(0.13); // slightly late: the next tick stays on the 0.1 grid
    EXPECT_NEAR(s.nextDue(), 0.2, 1e-9);
}

TEST(TimerScheduler, DueTimersFireEarliestFirstAndMayRemoveEachOther) {
    TimerScheduler s;
    std::vector<int> order;
    TimerScheduler::Id b = 0;
    TimerScheduler::Id a = s.add(
        0.2, [&] { order.push_back(1); }, 0.0);
    b = s.add(
        0.3, [&] { order.push_back(2); }, 0.0);
    s.add(
        0.1,
        [&] {
            order.push_back(0);
            s.remove(b);
        },
        0.0);
    EXPECT_EQ(s.fireDue(0.35), 2);
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    EXPECT_TRUE(s.contains(a));
    EXPECT_FALSE(s.contains(b));
}

TEST(TimerScheduler, ActionRemovingItselfIsSafe) {
    TimerScheduler s;
    int fired = 0;
    TimerScheduler::Id id = 0;
    id = s.add(
        0.1,
        [&] {
            ++fired;
            s.remove(id);
        },
        0.0);
    s.fireDue(0.1);
    s.fireDue(0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(std::isinf(s.nextDue()));
}
