/*
 * Folds raw input events into one InputState per update, which readers then query as mouse, touch
 * and keyboard state or as a uniform list of pointers. Update fixes the order: BeginUpdate clears
 * what belongs to the last update, the source's events are fed one by one, and EndUpdate runs the
 * hooks on the finished state. Held buttons and live touches carry over between updates, while
 * press, release and cancel marks last for one. ScriptedInput is a source that queues hand-made
 * events until the next poll.
 */
#include "engine/core/input.h"

#include <algorithm>

#include "engine/core/clock.h"

namespace fb::engine {

bool KeyboardState::Pressed(Key k) const {
    return std::find(pressedThisUpdate.begin(), pressedThisUpdate.end(), k) != pressedThisUpdate.end();
}

// Ids can be reused, so the start time tells a later touch from the one a caller remembers. Exact
// comparison works because the value is copied from the clock, not recalculated.
const TouchPoint* InputState::FindTouch(int touchId, double startTime) const {
    for (const auto& t : touches)
        if (t.touchId == touchId && t.startTime == startTime) return &t;
    return nullptr;
}

std::vector<PointerSample> InputState::Pointers() const {
    std::vector<PointerSample> out;
    // The mouse is listed only after a real mouse event has given it a position; before that its
    // coordinates mean nothing.
    if (mouse.present && mouse.seen) {
        PointerSample m;
        m.source = {PointerType::Mouse, -1};
        m.position = mouse.position;
        m.held = mouse.Held(MouseButton::Primary);
        m.pressed = mouse.Pressed(MouseButton::Primary);
        m.released = mouse.Released(MouseButton::Primary);
        m.cancelled = mouse.Cancelled(MouseButton::Primary);
        m.secondaryPressed = mouse.Pressed(MouseButton::Secondary);
        m.secondaryReleased = mouse.Released(MouseButton::Secondary);
        out.push_back(m);
    }
    // Finished touches are still in the list for the update in which they ended, which is how
    // released and cancelled get reported. A tap that begins and ends within one update shows both
    // pressed and released, with held false.
    for (const auto& t : touches) {
        PointerSample s;
        s.source = {PointerType::Touch, t.touchId};
        s.position = t.position;
        s.held = t.InProgress();
        s.pressed = t.beganThisUpdate;
        s.released = t.phase == TouchPhase::Ended;
        s.cancelled = t.phase == TouchPhase::Cancelled;
        out.push_back(s);
    }
    return out;
}

Input& Input::Main() {
    static Input input(Clock::Main());
    return input;
}

void Input::Update(InputSource& source) {
    BeginUpdate();
    std::vector<InputEvent> events;
    source.Poll(events);
    for (const auto& e : events) Feed(e);
    EndUpdate();
}

void Input::BeginUpdate() {
    auto& m = state_.mouse;
    m.pressedThisUpdate = {};
    m.releasedThisUpdate = {};
    m.cancelledThisUpdate = {};
    m.wheel = 0;
    state_.keyboard.pressedThisUpdate.clear();
    state_.keyboard.text.clear();
    state_.focusLost = false;
    // Must come before the loop below: resetting a finished touch to Stationary would bring it
    // back to life.
    std::erase_if(state_.touches, [](const TouchPoint& t) { return !t.InProgress(); });
    for (auto& t : state_.touches) {
        t.beganThisUpdate = false;
        t.phase = TouchPhase::Stationary;
    }
}

// The pointer goes into the touches vector, so it is valid only until a touch is added or removed.
TouchPoint* Input::LiveTouch(int touchId) {
    for (auto& t : state_.touches)
        if (t.touchId == touchId && t.InProgress()) return &t;
    return nullptr;
}

void Input::Pointed(PointerType type, Vec2 position) {
    state_.lastPointer = type;
    state_.hasLastPointer = true;
    state_.lastPointerPosition = position;
}

void Input::Feed(const InputEvent& e) {
    using K = InputEvent::Kind;
    auto& m = state_.mouse;
    const int b = static_cast<int>(e.button);
    switch (e.kind) {
        case K::MouseMove:
        case K::MouseDown:
        case K::MouseUp:
        case K::MouseWheel:
            // The touch also arrives as touch events of its own; taking its mouse copy too would
            // count one tap twice and make the mouse the last pointer.
            if (e.synthesizedFromTouch) return;
            if (e.kind == K::MouseWheel) {
                // Adds up, so several wheel events in one update are not lost. Position and last
                // pointer stay as they were.
                m.wheel += e.wheel;
                return;
            }
            m.seen = true;
            m.position = e.position;
            Pointed(PointerType::Mouse, e.position);
            // Only changes of the held state count: a repeated down makes no second press, and an
            // up that arrives after FocusLost has dropped the button makes no release. A down and
            // up in one update leave both marks set and held false.
            if (e.kind == K::MouseDown && !m.held[b]) {
                m.held[b] = true;
                m.pressedThisUpdate[b] = true;
            } else if (e.kind == K::MouseUp && m.held[b]) {
                m.held[b] = false;
                m.releasedThisUpdate[b] = true;
            }
            return;
        case K::TouchDown: {
            if (e.synthesizedFromTouch) return;
            state_.hasTouchscreen = true;  // a touch proves the screen takes touches, whatever the source
            // The old touch stays listed as cancelled until the next BeginUpdate, beside the new
            // one with the same id; LiveTouch then finds only the new one.
            if (TouchPoint* old = LiveTouch(e.touchId)) old->phase = TouchPhase::Cancelled;  // id reused
            TouchPoint t;
            t.touchId = e.touchId;
            t.startTime = clock_->RealTime();
            t.position = t.startPosition = e.position;
            t.phase = TouchPhase::Began;
            t.beganThisUpdate = true;
            state_.touches.push_back(t);
            Pointed(PointerType::Touch, e.position);
            return;
        }
        case K::TouchMove:
        case K::TouchUp:
            if (e.synthesizedFromTouch) return;
            if (TouchPoint* t = LiveTouch(e.touchId)) {
                t->position = e.position;
                // A move in the update of the touch's start keeps phase Began, so the start is not
                // hidden; position follows the move while startPosition stays.
                if (e.kind == K::TouchUp)
                    t->phase = TouchPhase::Ended;
                else if (t->phase != TouchPhase::Began)
                    t->phase = TouchPhase::Moved;
                Pointed(PointerType::Touch, e.position);
            }
            return;
        case K::TouchCancel:
            if (TouchPoint* t = LiveTouch(e.touchId)) t->phase = TouchPhase::Cancelled;
            return;
        case K::KeyDown:
            state_.keyboard.pressedThisUpdate.push_back(e.key);
            return;
        case K::Text:
            state_.keyboard.text += e.text;
            return;
        case K::FocusLost:
            state_.focusLost = true;
            for (auto& t : state_.touches)
                if (t.InProgress()) t.phase = TouchPhase::Cancelled;
            // Marked as cancelled, not released, so that a press cut off by losing focus does not
            // read as a completed click.
            for (int i = 0; i < 3; ++i)
                if (m.held[i]) {
                    m.held[i] = false;
                    m.cancelledThisUpdate[i] = true;
                }
            return;
        case K::FocusGained:
            return;
        case K::Quit:
            state_.quitRequested = true;
            return;
    }
}

void Input::EndUpdate() {
    // A hook may add or remove hooks: they run from a snapshot (a nested call gets a new one).
    auto hooks = std::move(spareHooks_);
    // The snapshot shares ownership of the callables, so a hook that removes itself is not
    // destroyed while it runs.
    hooks.assign(hooks_.begin(), hooks_.end());
    for (auto& [id, fn] : hooks) {
        // A hook removed by an earlier one in this pass is skipped; one added in this pass first
        // runs in the next update.
        bool stillThere = std::any_of(hooks_.begin(), hooks_.end(), [id = id](const auto& h) { return h.first == id; });
        if (stillThere && fn && *fn) (*fn)();
    }
    hooks.clear();
    spareHooks_ = std::move(hooks);
}

Input::HookId Input::AddAfterUpdateHook(std::function<void()> hook) {
    HookId id = nextHook_++;
    hooks_.emplace_back(id, std::make_shared<std::function<void()>>(std::move(hook)));
    return id;
}

void Input::RemoveAfterUpdateHook(HookId id) {
    std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

// nextHook_ is left alone, so an id kept from before the reset can never remove a newer hook.
void Input::Reset() {
    state_ = InputState();
    hooks_.clear();
}

// ---- ScriptedInput ----

ScriptedInput& ScriptedInput::Push(InputEvent e) {
    queued_.push_back(std::move(e));
    return *this;
}

namespace {
InputEvent Mouse(InputEvent::Kind k, Vec2 p, MouseButton b, bool synthesized = false) {
    InputEvent e;
    e.kind = k;
    e.position = p;
    e.button = b;
    e.synthesizedFromTouch = synthesized;
    return e;
}
InputEvent Touch(InputEvent::Kind k, int id, Vec2 p) {
    InputEvent e;
    e.kind = k;
    e.touchId = id;
    e.position = p;
    return e;
}
InputEvent Simple(InputEvent::Kind k) {
    InputEvent e;
    e.kind = k;
    return e;
}
}  // namespace

ScriptedInput& ScriptedInput::MouseMove(Vec2 p) { return Push(Mouse(InputEvent::Kind::MouseMove, p, MouseButton::Primary)); }
ScriptedInput& ScriptedInput::MouseDown(Vec2 p, MouseButton b) { return Push(Mouse(InputEvent::Kind::MouseDown, p, b)); }
ScriptedInput& ScriptedInput::MouseUp(Vec2 p, MouseButton b) { return Push(Mouse(InputEvent::Kind::MouseUp, p, b)); }
// Both events come out of the same poll, so the click is pressed and released within one update.
ScriptedInput& ScriptedInput::Click(Vec2 p, MouseButton b) { return MouseDown(p, b).MouseUp(p, b); }
ScriptedInput& ScriptedInput::Wheel(float amount) {
    InputEvent e = Simple(InputEvent::Kind::MouseWheel);
    e.wheel = amount;
    return Push(e);
}
// Feed drops both events, so this click must leave the mouse state untouched.
ScriptedInput& ScriptedInput::SynthesizedClick(Vec2 p) {
    Push(Mouse(InputEvent::Kind::MouseDown, p, MouseButton::Primary, true));
    return Push(Mouse(InputEvent::Kind::MouseUp, p, MouseButton::Primary, true));
}
ScriptedInput& ScriptedInput::TouchDown(int id, Vec2 p) { return Push(Touch(InputEvent::Kind::TouchDown, id, p)); }
ScriptedInput& ScriptedInput::TouchMove(int id, Vec2 p) { return Push(Touch(InputEvent::Kind::TouchMove, id, p)); }
ScriptedInput& ScriptedInput::TouchUp(int id, Vec2 p) { return Push(Touch(InputEvent::Kind::TouchUp, id, p)); }
ScriptedInput& ScriptedInput::TouchCancel(int id) { return Push(Touch(InputEvent::Kind::TouchCancel, id, {})); }
ScriptedInput& ScriptedInput::KeyDown(Key k) {
    InputEvent e = Simple(InputEvent::Kind::KeyDown);
    e.key = k;
    return Push(e);
}
ScriptedInput& ScriptedInput::Text(std::string utf8) {
    InputEvent e = Simple(InputEvent::Kind::Text);
    e.text = std::move(utf8);
    return Push(e);
}
ScriptedInput& ScriptedInput::FocusLost() { return Push(Simple(InputEvent::Kind::FocusLost)); }
ScriptedInput& ScriptedInput::Quit() { return Push(Simple(InputEvent::Kind::Quit)); }

// Hands over the whole queue at once. To spread a gesture over several updates, as a drag needs,
// push its events between calls to Update.
void ScriptedInput::Poll(std::vector<InputEvent>& out) {
    for (auto& e : queued_) out.push_back(std::move(e));
    queued_.clear();
}

}  // namespace fb::engine
