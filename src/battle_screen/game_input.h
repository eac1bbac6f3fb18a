#pragma once
// The battle screen's tracker of the one held pointer (the mouse's primary button or one touch)
// and of the Enter and Space keys. It runs after every input update. The hand asks it where the
// held pointer is and whether it was released or cancelled in this frame; card widgets and board
// slots ask whether a pointer event comes from the held pointer, so that a second finger cannot
// disturb a drag.
//
// Frames are the clock's frame count; positions are screen pixels.
#include "engine/core/input.h"
#include "engine/core/vec.h"

namespace fb {

namespace engine {
class Clock;
struct PointerEvent;
}

class GameInput {
public:
    static constexpr int NoTouch = -1;

    // Clears the held state and hooks Track to run after every update of `input` (an earlier
    // hook is removed first, so it runs once per update). The application calls it once with
    // the main input and clock; tests pass their own.
    static void Initialize();
    static void Initialize(engine::Input& input, const engine::Clock& clock);
    // Unhooks from the input it was initialized with (before that input goes away).
    static void Shutdown();

    static engine::Vec3 PointerPosition() { return {position.x, position.y, 0}; }
    static bool PointerHeld() { return heldByMouse || heldByTouch != NoTouch; }
    static bool PointerReleased();
    static bool PointerCancelled();
    static bool ReturnPressed();
    static bool SpacePressed();

    // Whether a pointer event of the interface belongs to the held pointer (always, when
    // nothing is held).
    static bool IsFromHeldPointer(const engine::PointerSource& source);
    static bool IsFromHeldPointer(const engine::PointerEvent& eventData);

    // One tracking step over the current input state (run by the hook).
    static void Track();

    // The frame being run (the clock's frame count).
    static int CurrentFrame();

private:
    static void Release();
    static void Cancel();
    static void FollowMouse(const engine::InputState& s);
    static void FollowTouch(const engine::InputState& s);
    static void LookForPress(const engine::InputState& s);

    static inline bool heldByMouse = false;
    static inline int heldByTouch = NoTouch;
    static inline double heldTouchStart = 0;
    static inline engine::Vec2 position;
    static inline int releasedFrame = -1;
    static inline int cancelledFrame = -1;
    static inline int returnFrame = -1;
    static inline int spaceFrame = -1;

    static inline engine::Input* input_ = nullptr;
    static inline const engine::Clock* clock_ = nullptr;
    static inline engine::Input::HookId hook_ = 0;
};

}  // namespace fb
