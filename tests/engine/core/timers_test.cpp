/*
 * Checks when and in which order Timers runs delayed calls, and how they are cancelled. No call
 * runs by itself: Step advances the clock and then updates the timers, and the callbacks leave
 * their names in `order`.
 */
#include "engine/core/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fb::engine;

namespace {

class TimersTest : public ::testing::Test {
protected:
    Clock clock;
    Timers timers{clock};
    std::vector<std::string> order;
    void Step(double seconds) {
        clock.Advance(seconds);
        timers.Update();
    }
};

TEST_F(TimersTest, ZeroDelayRunsOnTheNextTickNotInsideTheSchedulingCall) {
    timers.After(0, [&] {
        order.push_back("a");
        timers.After(0, [&] { order.push_back("b"); });  // due at once, but waits for the next tick
    });
    EXPECT_TRUE(order.empty());
    Step(0);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    Step(0);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TimersTest, DueCallsRunByDeadlineThenSchedulingOrder) {
    timers.After(0.3, [&] { order.push_back("late"); });
    timers.After(0.1, [&] { order.push_back("early 1"); });
    timers.After(0.1, [&] { order.push_back("early 2"); });
    timers.After(0.5, [&] { order.push_back("not yet"); });
    Step(0.05);
    EXPECT_TRUE(order.empty());
    // The clock is now at 0.4 s, so three calls fall due in a single update. "late" was scheduled
    // first but runs last, because its deadline is later.
    Step(0.35);
    EXPECT_EQ(order, (std::vector<std::string>{"early 1", "early 2", "late"}));
    EXPECT_EQ(timers.PendingCount(), 1);
}

TEST_F(TimersTest, RealTimeIgnoresTheTimeScale) {
    // Scaled time stands still, yet Advance still moves the real time that the delays are measured
    // in.
    clock.SetTimeScale(0);
    timers.After(0.1, [&] { order.push_back("ran"); });
    Step(0.2);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(TimersTest, CancelByIdOwnerAndFromAnEarlierCall) {
    int owner = 0;
    TimerId victim = 0;
    // Has the same deadline as its victim and runs first by scheduling order, so a call already
    // due in this very update must still be cancellable. The id is captured by reference because
    // it is assigned only on the next line.
    timers.After(0.1, [&] { timers.Cancel(victim); });
    victim = timers.After(0.1, [&] { order.push_back("victim"); });
    timers.After(0.1, [&] { order.push_back("owned"); }, &owner);
    TimerId dropped = timers.After(0.1, [&] { order.push_back("dropped"); });
    EXPECT_TRUE(timers.Cancel(dropped));
    // The timer is already gone, so a second cancel reports false.
    EXPECT_FALSE(timers.Cancel(dropped));
    EXPECT_EQ(timers.CancelOwner(&owner), 1);
    Step(1);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(timers.PendingCount(), 0);
}

}  // namespace
