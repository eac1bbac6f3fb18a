/*
 * Feeds scripted mouse, touch, key and focus events to Input and checks the state after each
 * update. Events are queued on the script first; Frame then advances the clock by a sixtieth of a
 * second and passes the script to Update. Presses and releases show for one update, so a further
 * Frame without new events checks that they are gone.
 */
#include "engine/core/input.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"

using namespace fb::engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    Clock clock;
    Input input{clock};
    ScriptedInput script;
    const InputState& S() const { return input.State(); }
    void Frame() {
        clock.Advance(1.0 / 60);
        input.Update(script);
    }
};

TEST_F(InputTest, SynthesizedMouseEventsAreDropped) {
    input.SetTouchscreenPresent(true);
    script.TouchDown(3, {10, 20}).SynthesizedClick({10, 20});
    Frame();
    EXPECT_FALSE(S().mouse.Pressed(MouseButton::Primary));
    EXPECT_FALSE(S().mouse.Released(MouseButton::Primary));
    EXPECT_EQ(S().mouse.position, (Vec2{0, 0}));
    ASSERT_EQ(S().touches.size(), 1u);
    EXPECT_EQ(S().lastPointer, PointerType::Touch);
    // No real mouse event yet: hit-testing sees only the finger, not a mouse parked at (0, 0).
    ASSERT_EQ(S().Pointers().size(), 1u);
    EXPECT_EQ(S().Pointers()[0].source.type, PointerType::Touch);
}

TEST_F(InputTest, PressAndReleaseInOneUpdateAreBothSeen) {
    // Both pointers go down and up within one frame; comparing only the final positions of buttons
    // would miss them.
    script.Click({5, 5}).TouchDown(1, {7, 7}).TouchUp(1, {8, 8});
    Frame();
    EXPECT_TRUE(S().mouse.Pressed(MouseButton::Primary));
    EXPECT_TRUE(S().mouse.Released(MouseButton::Primary));
    EXPECT_FALSE(S().mouse.Held(MouseButton::Primary));
    ASSERT_EQ(S().touches.size(), 1u);
    EXPECT_TRUE(S().touches[0].beganThisUpdate);
    EXPECT_TRUE(S().touches[0].ReleasedThisUpdate());
    EXPECT_EQ(S().touches[0].position, (Vec2{8, 8}));
    // A finished touch stays listed for the update in which it ended and disappears on the next.
    Frame();
    EXPECT_TRUE(S().touches.empty());
    EXPECT_FALSE(S().mouse.Released(MouseButton::Primary));
}

TEST_F(InputTest, TouchesKeepTheirStartTimeAndPhases) {
    clock.Advance(2);
    script.TouchDown(1, {1, 1});
    Frame();
    double start = S().touches.at(0).startTime;
    script.TouchMove(1, {4, 4});
    Frame();
    EXPECT_EQ(S().touches.at(0).phase, TouchPhase::Moved);
    // No event arrives for the finger in this frame, which turns Moved into Stationary.
    Frame();
    EXPECT_EQ(S().touches.at(0).phase, TouchPhase::Stationary);
    // The lookup takes the id together with the start time, so that time must stay the same while
    // the finger moves or rests.
    EXPECT_NE(S().FindTouch(1, start), nullptr);
    script.TouchCancel(1);
    Frame();
    EXPECT_EQ(S().touches.at(0).phase, TouchPhase::Cancelled);
}

TEST_F(InputTest, FocusLossCancelsHeldPointersWithoutARelease) {
    script.MouseDown({1, 1}).TouchDown(2, {3, 3});
    Frame();
    // No button or finger release is scripted: the focus loss alone has to end both pointers, and
    // as cancelled, so that no click results.
    script.FocusLost();
    Frame();
    EXPECT_TRUE(S().focusLost);
    EXPECT_FALSE(S().mouse.Held(MouseButton::Primary));
    EXPECT_TRUE(S().mouse.Cancelled(MouseButton::Primary));
    EXPECT_FALSE(S().mouse.Released(MouseButton::Primary));
    EXPECT_EQ(S().touches.at(0).phase, TouchPhase::Cancelled);
    auto pointers = S().Pointers();
    // The mouse is listed beside the finger here because it has had a real event.
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_TRUE(pointers[1].cancelled);
    EXPECT_FALSE(pointers[1].released);
}

TEST_F(InputTest, KeysLastOneUpdateAndHooksRunAfterEachUpdate) {
    int runs = 0;
    bool sawReturn = false;
    auto id = input.AddAfterUpdateHook([&] {
        ++runs;
        // The hook reads the state of the update that has just finished, so it sees Return in the
        // first frame and not in the second.
        sawReturn = S().keyboard.Pressed(Key::Return);
    });
    script.KeyDown(Key::Return).Text("é");
    Frame();
    EXPECT_TRUE(sawReturn);
    EXPECT_EQ(S().keyboard.text, "é");
    Frame();
    EXPECT_FALSE(sawReturn);
    input.RemoveAfterUpdateHook(id);
    Frame();
    // Three frames ran, but the hook was removed before the last.
    EXPECT_EQ(runs, 2);
}

}  // namespace
