/*
 * Opens, closes and destroys a small screen and checks what it announces and what it still hears.
 * The screen subscribes when it first becomes active, and that subscription lasts through hiding
 * until its node is destroyed.
 */
#include "shell/basic_menu.h"

#include <gtest/gtest.h>

#include "engine/core/broker.h"
#include "shell/ui_events.h"

namespace fb {
namespace {

// Subscribes with itself as owner and counts both calls, so a second run of OnFirstActive would
// show in firstActive.
struct CountingScreen : BasicMenu {
    int firstActive = 0;
    int heard = 0;
    void OnFirstActive() override {
        ++firstActive;
        engine::MessageBroker::Instance().Subscribe<UIEventRefreshUI>(this, [this](const UIEventRefreshUI&) { ++heard; });
    }
};

TEST(BasicMenu, ShowHideMessagesAndSubscriptions) {
    auto& broker = engine::MessageBroker::Instance();
    std::vector<std::string> seen;
    // Only the address matters: it is the key under which the two handlers are registered. They
    // hold references to locals, so they must be removed before the function returns.
    int owner = 0;
    broker.Subscribe<UIEventMenuOpened>(&owner, [&](const UIEventMenuOpened&) { seen.push_back("opened"); });
    broker.Subscribe<UIEventMenuClosed>(&owner, [&](const UIEventMenuClosed&) { seen.push_back("closed"); });
    {
        engine::Node root("root");
        auto* screen = root.AddChild("screen")->AddComponent<CountingScreen>();
        EXPECT_EQ(screen->firstActive, 1);
        screen->OpenMenu();
        screen->OpenMenu();  // again: announced again
        screen->CloseMenu();
        screen->CloseMenu();  // already hidden: nothing
        EXPECT_EQ(seen, (std::vector<std::string>{"opened", "opened", "closed"}));
        EXPECT_FALSE(screen->IsOpen());
        broker.Publish(UIEventRefreshUI{});
        EXPECT_EQ(screen->heard, 1) << "a hidden screen still hears its messages";
        screen->OpenMenu();
        EXPECT_EQ(screen->firstActive, 1) << "subscribes once";
        // Only the parent is switched off; the screen was opened just before and must still report
        // itself closed.
        root.SetActive(false);
        EXPECT_FALSE(screen->IsOpen()) << "a hidden parent hides it";
        engine::Node::DestroyImmediate(screen->GetNode());
        // Finishes the pending destruction now, so that the subscriber count below is read after
        // the screen is gone.
        engine::Node::FlushDestroyed();
    }
    EXPECT_EQ(broker.SubscriberCount<UIEventRefreshUI>(), 0) << "destroying the screen ends its subscriptions";
    broker.UnsubscribeOwner(&owner);
}

}  // namespace
}  // namespace fb
