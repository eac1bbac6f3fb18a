/*
 * Checks the types that push changes to subscribers: streams, the message broker, reactive values
 * and lists, watched values and the debouncer. Handlers append to local vectors, whose contents
 * then show order and count. A Subscription ends its subscription when disposed or destroyed, so
 * the tests hold it in a named local even where nothing reads it. Watched values and debounced
 * calls move only when the test updates the frame streams or the timers.
 */
#include "engine/core/reactive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/broker.h"
#include "engine/core/clock.h"

using namespace fb::engine;

namespace {

struct Tapped {
    int widget = 0;
};

// A screen-like object that ends its own subscription (by being destroyed) while it is
// being delivered to.
struct Listener {
    Subscription sub;
    // Borrowed from the test, which keeps the vector alive longer than the listener.
    std::vector<int>* log;
};

TEST(Reactive, SubscriberDestroyedDuringItsOwnDeliveryGetsNothingMore) {
    Stream<int> clicks;
    std::vector<int> got;
    auto listener = std::make_unique<Listener>();
    listener->log = &got;
    listener->sub = clicks.Subscribe([&](const int& v) {
        listener->log->push_back(v);
        // `listener` is null from here on, so nothing in the handler may use it after this line.
        listener.reset();  // destroys the subscription running this very handler
    });
    Subscription later = clicks.Subscribe([&](const int& v) { got.push_back(100 + v); });
    clicks.Emit(1);
    clicks.Emit(2);
    // The later subscriber still gets the 1 during which the first one vanished, as 101; the
    // second emit reaches it alone.
    EXPECT_EQ(got, (std::vector<int>{1, 101, 102}));
    EXPECT_EQ(clicks.SubscriberCount(), 1);
}

TEST(Reactive, BrokerSubscriberRemovedDuringItsOwnDelivery) {
    MessageBroker broker;
    int owner = 0, hits = 0;
    broker.Subscribe<Tapped>(&owner, [&](const Tapped&) {
        ++hits;
        broker.UnsubscribeOwner(&owner);
    });
    broker.Publish(Tapped{});
    broker.Publish(Tapped{});
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(broker.TotalSubscriberCount(), 0);
}

TEST(Reactive, OneShotAndFilteredSubscriptionsOnStreamsAndBroker) {
    Stream<int> s;
    std::vector<std::string> got;
    Subscription even = s.SubscribeWhere([](const int& v) { return v % 2 == 0; },
                                         [&](const int& v) { got.push_back("even " + std::to_string(v)); });
    Subscription once = s.SubscribeOnce([&](const int& v) { got.push_back("once " + std::to_string(v)); });
    // Values that fail the filter do not use up the one shot: 1 and 2 pass by, 3 triggers it, and
    // 4 comes too late.
    Subscription firstBig = s.SubscribeOnce([&](const int& v) { got.push_back("big " + std::to_string(v)); },
                                            [](const int& v) { return v > 2; });
    for (int v : {1, 2, 3, 4}) s.Emit(v);
    EXPECT_EQ(got, (std::vector<std::string>{"once 1", "even 2", "big 3", "even 4"}));
    EXPECT_EQ(s.SubscriberCount(), 1);

    MessageBroker broker;
    int owner = 0;
    std::vector<int> seen;
    broker.SubscribeWhere<Tapped>(&owner, [](const Tapped& t) { return t.widget == 7; },
                                  [&](const Tapped& t) { seen.push_back(t.widget); });
    broker.SubscribeFirstWhere<Tapped>(&owner, [](const Tapped& t) { return t.widget > 5; },
                                       [&](const Tapped& t) { seen.push_back(-t.widget); });
    // 3 matches neither filter. The first 7 reaches both handlers in subscription order, giving 7
    // and -7. 9 passes only the second filter, which is already spent, and the last 7 reaches the
    // first handler alone.
    for (int w : {3, 7, 9, 7}) broker.Publish(Tapped{w});
    EXPECT_EQ(seen, (std::vector<int>{7, -7, 7}));
    EXPECT_EQ(broker.SubscriberCount<Tapped>(), 1);
}

TEST(Reactive, ValueTellsOnSubscriptionThenOnChangeOnly) {
    ReactiveValue<int> v(3);
    std::vector<int> got;
    Subscription s = v.Subscribe([&](const int& x) { got.push_back(x); });
    v.Set(3);
    v.Set(5);
    v = 5;
    v.SetAndNotify(5);
    // The 3 comes from subscribing and the first 5 from the change. Assigning 5 again is silent,
    // while SetAndNotify repeats it.
    EXPECT_EQ(got, (std::vector<int>{3, 5, 5}));
    s.Dispose();
    v.Set(9);
    EXPECT_EQ(got.size(), 3u);
}

TEST(Reactive, ValueSetFromAHandlerLeavesEverySubscriberAtTheNewestValue) {
    ReactiveValue<int> v(0);
    int last = -1;
    // Runs before `view` because it subscribed first. The inner Set calls it again with 10, which
    // fails the test and ends the recursion; the outer delivery must then not hand 50 to `view`.
    Subscription clamp = v.SubscribeChanges([&](const int& x) {
        if (x > 10) v.Set(10);
    });
    Subscription view = v.SubscribeChanges([&](const int& x) { last = x; });
    v.Set(50);
    EXPECT_EQ(v.Value(), 10);
    EXPECT_EQ(last, 10);  // never left at the stale 50
}

TEST(Reactive, ListAnnouncesChanges) {
    ReactiveList<std::string> list;
    std::vector<std::string> log;
    Subscription a = list.ObserveAdd().Subscribe(
        [&](const ListChange<std::string>& c) { log.push_back("+" + c.value + "@" + std::to_string(c.index)); });
    Subscription r = list.ObserveRemove().Subscribe(
        [&](const ListChange<std::string>& c) { log.push_back("-" + c.value + "@" + std::to_string(c.index)); });
    Subscription n = list.ObserveCountChanged().Subscribe([&](const int& c) { log.push_back(std::to_string(c)); });
    list.Add("a");
    list.Insert(0, "b");
    EXPECT_FALSE(list.Remove("zz"));
    // "a" sits at index 1 by now, because "b" was inserted in front of it.
    list.Remove("a");
    // Only one element is left, so this index is out of range; the call changes and announces
    // nothing.
    list.RemoveAt(5);
    // Clearing reports the new count but no removal for "b".
    list.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"+a@0", "1", "+b@0", "2", "-a@1", "1", "0"}));
}

TEST(Reactive, WatchedValueEmitsAtSetUpThenOnlyOnChange) {
    FrameStreams frames;
    int chosen = 0;
    std::vector<int> got;
    Subscription w = frames.Watch<int>([&] { return chosen; }, [&](const int& c) { got.push_back(c); });
    EXPECT_EQ(got, (std::vector<int>{0}));
    frames.Update();
    chosen = 2;
    frames.Update();
    // The value is still 2, so this update adds nothing.
    frames.Update();
    chosen = 1;
    frames.Update();
    EXPECT_EQ(got, (std::vector<int>{0, 2, 1}));
    w.Dispose();
    chosen = 5;
    frames.Update();
    EXPECT_EQ(got.size(), 3u);
    // Disposing the handle also takes the watch out of the frame streams.
    EXPECT_EQ(frames.Count(), 0);
}

TEST(Reactive, ThreeSliderMovesWithin30msGiveOneCallWithTheLastValue50msLater) {
    Clock clock;
    Timers timers(clock);
    std::vector<std::pair<double, float>> calls;
    // Each push restarts the 50 ms wait and replaces the value to be delivered.
    Debouncer<float> volume(0.05, [&](const float& v) { calls.emplace_back(clock.RealTime(), v); }, timers);
    auto frame = [&](double dt) {
        clock.Advance(dt);
        timers.Update();
    };
    volume.Push(0.9f);
    frame(0.015);
    volume.Push(0.6f);
    frame(0.015);
    volume.Push(0.3f);  // at 30 ms
    // Ten frames of 5 ms go from 30 to 80 ms, the last push plus the full wait. Counted from the
    // first push, the call would have come at 50 ms.
    for (int i = 0; i < 10; ++i) frame(0.005);  // up to 80 ms
    frame(0.005);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].second, 0.3f);
    EXPECT_NEAR(calls[0].first, 0.080, 1e-9);
    // Another 200 ms without a push must bring no second call.
    for (int i = 0; i < 20; ++i) frame(0.01);
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
