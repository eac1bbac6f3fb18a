/*
 * Drives the battle screen's static pointer and key state with scripted mouse, touch and keyboard
 * events. The fixture hands one Input and one Clock to GameInput, and each Frame() advances the
 * clock and feeds the script through Input, after which the tests read the state back through
 * static getters. One pointer at a time owns the drag. A held flag lasts as long as the press,
 * while released, cancelled and key flags are expected to last a single frame.
 */
#include "battle_screen/game_input.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/sdl/ui_pointer.h"

using fb::GameInput;
using namespace fb::engine;

namespace {

class GameInputTest : public ::testing::Test {
protected:
    Clock clock;
    Input input{clock};
    ScriptedInput script;

    void SetUp() override {
        input.SetTouchscreenPresent(true);
        GameInput::Initialize(input, clock);
    }
    // GameInput is static while input and clock are fixture members, so Shutdown has to run here,
    // before those members are destroyed.
    void TearDown() override { GameInput::Shutdown(); }
    void Frame() {
        // The clock moves before the update, so the events of this frame are handled at the new
        // time.
        clock.Advance(1.0 / 60);
        input.Update(script);
    }
    static Vec2 Pos() { return GameInput::PointerPosition().xy(); }
    static const PointerSource kMouse;
    static PointerSource Finger(int id) { return {PointerType::Touch, id}; }
};
// The mouse source carries id -1, while the fingers in these tests use positive ids.
const PointerSource GameInputTest::kMouse{PointerType::Mouse, -1};

TEST_F(GameInputTest, MouseDragIsHeldThenReleasedForOneFrame) {
    script.MouseMove({5, 5});
    Frame();
    EXPECT_FALSE(GameInput::PointerHeld());
    EXPECT_EQ(Pos(), (Vec2{5, 5}));  // follows the pointing device while nothing is held
    script.MouseDown({10, 10});
    Frame();
    EXPECT_TRUE(GameInput::PointerHeld());
    script.MouseMove({40, 30});
    Frame();
    EXPECT_EQ(Pos(), (Vec2{40, 30}));
    EXPECT_FALSE(GameInput::PointerReleased());
    // The release carries its own position: Pos() must become {50, 30}, not stay at the last move,
    // {40, 30}.
    script.MouseUp({50, 30});
    Frame();
    EXPECT_FALSE(GameInput::PointerHeld());
    EXPECT_TRUE(GameInput::PointerReleased());
    EXPECT_FALSE(GameInput::PointerCancelled());
    EXPECT_EQ(Pos(), (Vec2{50, 30}));
    Frame();
    EXPECT_FALSE(GameInput::PointerReleased());
}

TEST_F(GameInputTest, SecondFingerNeitherMovesNorReleasesTheDrag) {
    script.TouchDown(1, {100, 100});
    Frame();
    // Both events land in one frame, so the new finger must not take over the drag even when it
    // comes ahead of the owner's move.
    script.TouchDown(2, {500, 500}).TouchMove(1, {110, 105});
    Frame();
    EXPECT_EQ(Pos(), (Vec2{110, 105}));
    EXPECT_TRUE(GameInput::IsFromHeldPointer(Finger(1)));
    EXPECT_FALSE(GameInput::IsFromHeldPointer(Finger(2)));
    EXPECT_FALSE(GameInput::IsFromHeldPointer(kMouse));  // mouse events are ignored while a touch holds
    PointerEvent fromSecond;  // the interface's own event form
    fromSecond.source = Finger(2);
    EXPECT_FALSE(GameInput::IsFromHeldPointer(fromSecond));
    fromSecond.source = Finger(1);
    EXPECT_TRUE(GameInput::IsFromHeldPointer(fromSecond));
    // Lifting the second finger must leave the drag alone; the release comes with finger 1, which
    // started it.
    script.TouchUp(2, {500, 500});
    Frame();
    EXPECT_TRUE(GameInput::PointerHeld());
    EXPECT_FALSE(GameInput::PointerReleased());
    script.TouchUp(1, {120, 100});
    Frame();
    EXPECT_TRUE(GameInput::PointerReleased());
    EXPECT_EQ(Pos(), (Vec2{120, 100}));
    EXPECT_TRUE(GameInput::IsFromHeldPointer(Finger(2)));  // nothing held: everything counts
}

TEST_F(GameInputTest, TouchesAreIgnoredWhileTheMouseHolds) {
    script.MouseDown({10, 10});
    Frame();
    script.TouchDown(4, {300, 300});
    Frame();
    EXPECT_EQ(Pos(), (Vec2{10, 10}));
    EXPECT_TRUE(GameInput::IsFromHeldPointer(kMouse));
    EXPECT_FALSE(GameInput::IsFromHeldPointer(Finger(4)));
    script.TouchUp(4, {300, 300});
    Frame();
    EXPECT_TRUE(GameInput::PointerHeld());
}

TEST_F(GameInputTest, TapWithinOneUpdateIsAReleaseWithoutEverBeingHeld) {
    // Down and up reach the same Update, so the held state is already over when it can be read.
    // The release flag is the sole trace of the tap, and the position is that of the up event,
    // {72, 80}.
    script.TouchDown(1, {70, 80}).TouchUp(1, {72, 80});
    Frame();
    EXPECT_TRUE(GameInput::PointerReleased());
    EXPECT_FALSE(GameInput::PointerHeld());
    EXPECT_EQ(Pos(), (Vec2{72, 80}));
    script.Click({9, 9});  // the mouse's quick click likewise
    Frame();
    EXPECT_TRUE(GameInput::PointerReleased());
    EXPECT_EQ(Pos(), (Vec2{9, 9}));
}

TEST_F(GameInputTest, SystemCancelAndFocusLossCancelInsteadOfReleasing) {
    struct Case {
        const char* what;
        bool mouse;
        bool focusLoss;
    };
    // The cases share one GameInput, so the held check in the second and third also proves that a
    // cancel leaves the pointer free for a new press.
    for (Case c : {Case{"touch cancelled by the system", false, false}, Case{"touch, focus lost", false, true},
                   Case{"mouse, focus lost", true, true}}) {
        SCOPED_TRACE(c.what);
        if (c.mouse)
            script.MouseDown({1, 1});
        else
            script.TouchDown(3, {1, 1});
        Frame();
        ASSERT_TRUE(GameInput::PointerHeld());
        if (c.focusLoss)
            script.FocusLost();
        else
            script.TouchCancel(3);
        Frame();
        EXPECT_TRUE(GameInput::PointerCancelled());
        EXPECT_FALSE(GameInput::PointerReleased());
        EXPECT_FALSE(GameInput::PointerHeld());
        // A frame without new events must clear the cancelled flag, just as it clears the released
        // one.
        Frame();
        EXPECT_FALSE(GameInput::PointerCancelled());
    }
}

TEST_F(GameInputTest, MouseEventsSynthesizedFromTouchesAreIgnored) {
    script.SynthesizedClick({30, 30});
    Frame();
    EXPECT_FALSE(GameInput::PointerReleased());
    EXPECT_FALSE(GameInput::PointerHeld());
    // A real touch and the mouse click synthesized from it arrive together. If that click counted,
    // its button-up could end the drag; the finger must still hold and move the position to {60,
    // 60}.
    script.TouchDown(1, {50, 50}).SynthesizedClick({50, 50});
    Frame();
    script.TouchMove(1, {60, 60});
    Frame();
    EXPECT_TRUE(GameInput::PointerHeld());
    EXPECT_FALSE(GameInput::PointerReleased());
    EXPECT_EQ(Pos(), (Vec2{60, 60}));
}

TEST_F(GameInputTest, EnterAndSpaceAreTrueForExactlyOneFrame) {
    script.KeyDown(Key::Return);
    Frame();
    EXPECT_TRUE(GameInput::ReturnPressed());
    EXPECT_FALSE(GameInput::SpacePressed());
    // No key-up for Return is scripted, so its flag must drop by itself in the next frame although
    // the key was not let go.
    script.KeyDown(Key::Space);
    Frame();
    EXPECT_FALSE(GameInput::ReturnPressed());
    EXPECT_TRUE(GameInput::SpacePressed());
    Frame();
    EXPECT_FALSE(GameInput::SpacePressed());
}

TEST_F(GameInputTest, InitializeAgainClearsTheHeldState) {
    script.MouseDown({1, 1}).KeyDown(Key::Return);
    Frame();
    // Initialize is repeated without a Shutdown in between; it must reset flags and position at
    // once, before another frame runs.
    GameInput::Initialize(input, clock);
    EXPECT_FALSE(GameInput::PointerHeld());
    EXPECT_FALSE(GameInput::ReturnPressed());
    EXPECT_EQ(Pos(), (Vec2{0, 0}));
    Frame();
    EXPECT_TRUE(GameInput::PointerHeld());  // still hooked: the held button is picked up again
}

}  // namespace
