/*
 * Turns the polled input state into a small state machine: nothing held, the mouse held, or one
 * touch held. Track picks the step for the current state, and a step may move the position, take
 * hold of a pointer, or end the hold by Release or Cancel. Releases, cancels and key presses are
 * kept as the number of the frame in which they happened, so they expire by themselves when the
 * clock moves on.
 */
#include "battle_screen/game_input.h"

#include "engine/core/clock.h"
#include "engine/sdl/ui_pointer.h"
#include "shell/widgets/visible_card.h"

namespace fb {

using engine::InputState;
using engine::MouseButton;
using engine::PointerType;
using engine::TouchPhase;

void GameInput::Initialize() { Initialize(engine::Input::Main(), engine::Clock::Main()); }

void GameInput::Initialize(engine::Input& input, const engine::Clock& clock) {
    heldByMouse = false;
    heldByTouch = NoTouch;
    heldTouchStart = 0;
    position = {0, 0};
    // A stamp of -1 means that no such event has happened since initialization.
    releasedFrame = cancelledFrame = returnFrame = spaceFrame = -1;
    if (input_ && hook_) input_->RemoveAfterUpdateHook(hook_);
    VisibleCard::isFromHeldPointer = [](const engine::PointerEvent& e) { return IsFromHeldPointer(e); };
    input_ = &input;
    clock_ = &clock;
    hook_ = input.AddAfterUpdateHook([] { Track(); });
}

// Dropping the clock makes CurrentFrame fall back to the main clock, so the queries can still be
// called afterwards.
void GameInput::Shutdown() {
    if (input_ && hook_) input_->RemoveAfterUpdateHook(hook_);
    input_ = nullptr;
    clock_ = nullptr;
    hook_ = 0;
    VisibleCard::isFromHeldPointer = nullptr;
}

int GameInput::CurrentFrame() { return clock_ ? clock_->FrameCount() : engine::Clock::Main().FrameCount(); }

bool GameInput::PointerReleased() { return releasedFrame == CurrentFrame(); }
bool GameInput::PointerCancelled() { return cancelledFrame == CurrentFrame(); }
bool GameInput::ReturnPressed() { return returnFrame == CurrentFrame(); }
bool GameInput::SpacePressed() { return spaceFrame == CurrentFrame(); }

// With the mouse held, a source that is not a touch passes; with a touch held, the id must match
// too.
bool GameInput::IsFromHeldPointer(const engine::PointerSource& source) {
    if (!PointerHeld()) return true;
    const bool isTouch = source.type == PointerType::Touch;
    if (heldByMouse) return !isTouch;
    return isTouch && source.touchId == heldByTouch;
}

bool GameInput::IsFromHeldPointer(const engine::PointerEvent& e) { return IsFromHeldPointer(e.source); }

void GameInput::Release() {
    heldByMouse = false;
    heldByTouch = NoTouch;
    releasedFrame = CurrentFrame();
}

void GameInput::Cancel() {
    heldByMouse = false;
    heldByTouch = NoTouch;
    cancelledFrame = CurrentFrame();
}

void GameInput::Track() {
    if (!input_) return;
    const InputState& s = input_->State();
    if (s.keyboard.present) {
        if (s.keyboard.Pressed(engine::Key::Return)) returnFrame = CurrentFrame();
        if (s.keyboard.Pressed(engine::Key::Space)) spaceFrame = CurrentFrame();
    }
    if (heldByMouse)
        FollowMouse(s);
    else if (heldByTouch == NoTouch)
        LookForPress(s);
    else
        FollowTouch(s);
}

void GameInput::FollowMouse(const InputState& s) {
    // A mouse or touchscreen that disappears during a hold ends it as a cancel, not as a release.
    if (!s.mouse.present) return Cancel();
    position = s.mouse.position;
    if (s.mouse.Cancelled(MouseButton::Primary)) return Cancel();  // the window lost the focus
    if (!s.mouse.Held(MouseButton::Primary)) Release();
}

void GameInput::FollowTouch(const InputState& s) {
    if (!s.hasTouchscreen) return Cancel();
    // The start time is matched along with the id, so a later touch that reuses the id is not
    // taken for the held one. A touch that is gone counts as released at its last known position.
    const engine::TouchPoint* t = s.FindTouch(heldByTouch, heldTouchStart);
    if (!t) return Release();
    position = t->position;
    if (t->InProgress()) return;
    if (t->phase == TouchPhase::Ended)
        Release();
    else
        Cancel();
}

void GameInput::LookForPress(const InputState& s) {
    if (s.hasTouchscreen) {
        for (const auto& t : s.touches) {
            if (t.InProgress()) {
                heldByTouch = t.touchId;
                heldTouchStart = t.startTime;
                position = t.position;
                return;
            }
            // Such a tap gives a release without PointerHeld ever having been true.
            if (t.ReleasedThisUpdate()) {  // a tap shorter than one update
                position = t.position;
                return Release();
            }
        }
    }
    // Touches are looked at first, so a finger wins over the mouse button when both are down.
    if (s.mouse.present && s.mouse.Held(MouseButton::Primary)) {
        heldByMouse = true;
        position = s.mouse.position;
    } else if (s.mouse.present && s.mouse.Released(MouseButton::Primary)) {
        position = s.mouse.position;
        Release();
    } else if (s.hasLastPointer) {
        position = s.lastPointerPosition;
    }
}

}  // namespace fb
