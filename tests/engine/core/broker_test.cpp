/*
 * Checks how MessageBroker routes messages by their C++ type and how it copes with subscriptions
 * that change during delivery. Handlers record what they receive, so the tests can compare order
 * as well as count. Owners are local ints of which only the address matters: it is the key by
 * which subscriptions are removed.
 */
#include "engine/core/broker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fb::engine::MessageBroker;

namespace {
struct Ping {
    int n = 0;
};
struct Pong {
    std::string text;
};

class BrokerTest : public ::testing::Test {
protected:
    // The handlers hold references to locals of the test body, which are gone by now, so none may
    // stay subscribed.
    void TearDown() override { broker.Clear(); }
    MessageBroker broker;
};
}  // namespace

TEST_F(BrokerTest, DeliversByExactTypeInSubscriptionOrder) {
    std::vector<std::string> got;
    int a, b;
    broker.Subscribe<Ping>(&a, [&](const Ping& p) { got.push_back(std::string("a").append(std::to_string(p.n))); });
    broker.Subscribe<Pong>(&a, [&](const Pong& p) { got.push_back(p.text); });
    broker.Subscribe<Ping>(&b, [&](const Ping& p) { got.push_back(std::string("b").append(std::to_string(p.n))); });
    broker.Publish(Ping{1});
    broker.Publish(Pong{"pong"});
    // The Pong comes last because it was published last, even though its handler was subscribed
    // between the two Ping handlers.
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "pong"}));
}

TEST_F(BrokerTest, OwnerRemovalEndsEverySubscriptionOfThatOwner) {
    int owner, other;
    int hits = 0;
    broker.Subscribe<Ping>(&owner, [&](const Ping&) { ++hits; });
    broker.Subscribe<Pong>(&owner, [&](const Pong&) { ++hits; });
    broker.Subscribe<Ping>(&other, [&](const Ping&) { ++hits; });
    broker.UnsubscribeOwner(&owner);
    broker.Publish(Ping{});
    broker.Publish(Pong{});
    // The single hit is the other owner's Ping; nobody is left to hear the Pong.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(broker.TotalSubscriberCount(), 1);
}

TEST_F(BrokerTest, ReentrantDeliveryIsSafe) {
    std::vector<std::string> got;
    int o1, o2, o3;
    // o1 removes itself and o2 during its own delivery, subscribes o3 and publishes a Pong.
    broker.Subscribe<Ping>(&o1, [&](const Ping&) {
        got.push_back("o1");
        broker.UnsubscribeOwner(&o1);
        broker.UnsubscribeOwner(&o2);
        // A subscription made during delivery must not join the message already on its way.
        broker.Subscribe<Ping>(&o3, [&](const Ping&) { got.push_back("o3"); });
        broker.Publish(Pong{"nested"});
    });
    broker.Subscribe<Ping>(&o2, [&](const Ping&) { got.push_back("o2"); });
    broker.Subscribe<Pong>(&o2, [&](const Pong& p) { got.push_back(p.text); });
    broker.Publish(Ping{});
    // o2 was removed before its Ping turn and before the nested Pong; o3 hears only later pings.
    EXPECT_EQ(got, (std::vector<std::string>{"o1"}));
    broker.Publish(Ping{});
    EXPECT_EQ(got, (std::vector<std::string>{"o1", "o3"}));
}

TEST_F(BrokerTest, OnceSubscriptionFiresOnce) {
    int owner, hits = 0;
    broker.SubscribeOnce<Ping>(&owner, [&](const Ping&) {
        ++hits;
        // The subscription has to be gone before its handler runs, or this call would re-enter the
        // handler without end.
        broker.Publish(Ping{});  // nested publish must not reach it again
    });
    broker.Publish(Ping{});
    broker.Publish(Ping{});
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(broker.SubscriberCount<Ping>(), 0);
}
