#pragma once
// Raw input: the state of the mouse, the touch screen and the keyboard after each input update,
// built from a stream of device events. An input source (SDL's event queue in the application,
// a script in tests) produces the events; Input folds them into the state once per frame and
// then runs its after-update hooks (the battle screen's pointer tracker is one).
//
// Rules applied to every source alike:
// - mouse events synthesized from touches are dropped (the touch itself is the input);
// - a touch marks the touch screen as present;
// - a touch that ends stays in the list for the update in which it ended (phase Ended or
//   Cancelled) and is gone in the next; a touch that begins and ends within one update is
//   listed once, ended;
// - a mouse press and release within one update leaves the button up with both
//   pressed-this-update and released-this-update set;
// - losing the window focus cancels every touch in progress and lifts the held mouse buttons
//   without a release (cancelled-this-update); nothing counts as released.
//
// Positions are screen pixels with the origin at the window's bottom-left, x right and y up
// (the SDL source flips SDL's y); scripted positions are given in the same form.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/vec.h"

namespace fb::engine {

class Clock;

enum class PointerType { Mouse, Touch };
enum class MouseButton { Primary = 0, Secondary = 1, Middle = 2 };
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };
enum class Key { Return, Space, Escape, Backspace, Delete, Tab, Left, Right, Up, Down, Home, End };

// Which pointer a pointer event came from: the mouse, or the touch with this id.
struct PointerSource {
    PointerType type = PointerType::Mouse;
    int touchId = -1;
    bool operator==(const PointerSource&) const = default;
};

struct TouchPoint {
    int touchId = 0;
    double startTime = 0;  // real time of the press; with the id it identifies the touch
    Vec2 position;
    Vec2 startPosition;
    TouchPhase phase = TouchPhase::Began;
    bool beganThisUpdate = false;

    bool InProgress() const { return phase != TouchPhase::Ended && phase != TouchPhase::Cancelled; }
    // The press ended during this update (lifted, not cancelled).
    bool ReleasedThisUpdate() const { return phase == TouchPhase::Ended; }
};

struct MouseState {
    bool present = true;
    bool seen = false;  // a real mouse event has arrived (a touch-only device never sets it)
    Vec2 position;
    std::array<bool, 3> held{};
    std::array<bool, 3> pressedThisUpdate{};
    std::array<bool, 3> releasedThisUpdate{};
    std::array<bool, 3> cancelledThisUpdate{};  // held when the focus was lost
    float wheel = 0;                            // scroll this update, positive away from the user

    bool Held(MouseButton b) const { return held[static_cast<int>(b)]; }
    bool Pressed(MouseButton b) const { return pressedThisUpdate[static_cast<int>(b)]; }
    bool Released(MouseButton b) const { return releasedThisUpdate[static_cast<int>(b)]; }
    bool Cancelled(MouseButton b) const { return cancelledThisUpdate[static_cast<int>(b)]; }
};

struct KeyboardState {
    bool present = true;
    std::vector<Key> pressedThisUpdate;  // in order, repeats included
    std::string text;                    // UTF-8 typed this update

    bool Pressed(Key k) const;
};

// One pointer as the interface's hit-testing sees it.
struct PointerSample {
    PointerSource source;
    Vec2 position;
    bool held = false;  // primary button or finger down
    bool pressed = false;
    bool released = false;
    bool cancelled = false;
    bool secondaryPressed = false;
    bool secondaryReleased = false;
};

struct InputState {
    MouseState mouse;
    bool hasTouchscreen = false;
    std::vector<TouchPoint> touches;  // in the order they began
    KeyboardState keyboard;
    bool focusLost = false;  // during this update
    bool quitRequested = false;
    // The device that moved last (what "the current pointing device" means) and its position.
    PointerType lastPointer = PointerType::Mouse;
    bool hasLastPointer = false;
    Vec2 lastPointerPosition;

    const TouchPoint* FindTouch(int touchId, double startTime) const;
    // The mouse (once present and seen) and every touch listed this update, for hit-testing.
    std::vector<PointerSample> Pointers() const;
};

struct InputEvent {
    enum class Kind {
        MouseMove, MouseDown, MouseUp, MouseWheel,
        TouchDown, TouchMove, TouchUp, TouchCancel,
        KeyDown, Text, FocusLost, FocusGained, Quit,
    };
    Kind kind = Kind::MouseMove;
    Vec2 position;
    MouseButton button = MouseButton::Primary;
    int touchId = 0;
    Key key = Key::Return;
    std::string text;
    float wheel = 0;
    // A mouse event the platform made up from a touch, or a touch made up from the mouse.
    bool synthesizedFromTouch = false;
};

// Produces the events of one input update (the SDL queue; a test script).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

class Input {
public:
    explicit Input(const Clock& clock) : clock_(&clock) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input of the application's frame loop, on Clock::Main().
    static Input& Main();

    // One input update: clears the per-update flags, folds in the source's events, then runs
    // the after-update hooks.
    void Update(InputSource& source);
    // The same in steps, for callers that feed events themselves.
    void BeginUpdate();
    void Feed(const InputEvent& event);
    void EndUpdate();

    const InputState& State() const { return state_; }
    void SetMousePresent(bool present) { state_.mouse.present = present; }
    void SetTouchscreenPresent(bool present) { state_.hasTouchscreen = present; }
    void SetKeyboardPresent(bool present) { state_.keyboard.present = present; }

    using HookId = int;
    HookId AddAfterUpdateHook(std::function<void()> hook);
    void RemoveAfterUpdateHook(HookId id);

    // Forgets every pointer, key and hook (tests; application reload).
    void Reset();

private:
    TouchPoint* LiveTouch(int touchId);
    void Pointed(PointerType type, Vec2 position);

    const Clock* clock_;
    InputState state_;
    std::vector<std::pair<HookId, std::shared_ptr<std::function<void()>>>> hooks_;
    std::vector<std::pair<HookId, std::shared_ptr<std::function<void()>>>> spareHooks_;  // EndUpdate's snapshot
    HookId nextHook_ = 1;
};

// An input source driven by a test or a demo: queue events, then Input::Update takes them.
class ScriptedInput : public InputSource {
public:
    ScriptedInput& MouseMove(Vec2 p);
    ScriptedInput& MouseDown(Vec2 p, MouseButton b = MouseButton::Primary);
    ScriptedInput& MouseUp(Vec2 p, MouseButton b = MouseButton::Primary);
    // A press and its release in the same update.
    ScriptedInput& Click(Vec2 p, MouseButton b = MouseButton::Primary);
    ScriptedInput& Wheel(float amount);
    // A mouse press and release that the platform synthesized from a touch.
    ScriptedInput& SynthesizedClick(Vec2 p);
    ScriptedInput& TouchDown(int id, Vec2 p);
    ScriptedInput& TouchMove(int id, Vec2 p);
    ScriptedInput& TouchUp(int id, Vec2 p);
    ScriptedInput& TouchCancel(int id);
    ScriptedInput& KeyDown(Key k);
    ScriptedInput& Text(std::string utf8);
    ScriptedInput& FocusLost();
    ScriptedInput& Quit();
    ScriptedInput& Push(InputEvent e);

    void Poll(std::vector<InputEvent>& out) override;
    bool Empty() const { return queued_.empty(); }

private:
    std::vector<InputEvent> queued_;
};

}  // namespace fb::engine
