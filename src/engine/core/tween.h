#pragma once
// Tweens: values that move from where they are to an end value over time, with an easing
// curve, an optional delay, loops and a completion callback; and delayed calls on the same
// machinery (so that killing by id cancels them too).
//
// A tween works on a target key (any object address, usually a scene node or widget) through
// getter and setter callbacks, so it knows nothing of the scene. The start value is read when
// the tween starts moving, after its delay. Killing a tween (by handle, target or id) stops
// it where it is and its completion callback never runs.
//
// Time: game time of the clock by default (scaled); SetIgnoreTimeScale(true) uses real time.
// Tweens are advanced by Update, once per frame; a tween made during Update is first advanced
// by the next one, so nothing made inside a callback ever runs inside that callback.
//
//   Tweens::Main().To(node, getPos, setPos, Vec3{1, 2, 0}, 0.35f).SetEase(Ease::InOutSine)
//       .OnComplete([] { ... });
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/ease.h"
#include "engine/core/small_function.h"
#include "engine/core/vec.h"

namespace fb::engine {

class Tweens;

// Up to four animated components (a float, a 2- or 3-vector, a colour).
using TweenValues = std::array<float, 4>;

enum class LoopType {
    Restart,  // every cycle runs start -> end
    Yoyo,     // cycles alternate start -> end, end -> start
};

// Converts the value types tweens move to and from their components.
template <class T>
struct TweenTraits;
template <>
struct TweenTraits<float> {
    static constexpr int kCount = 1;
    static TweenValues Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const TweenValues& a) { return a[0]; }
};
template <>
struct TweenTraits<Vec2> {
    static constexpr int kCount = 2;
    static TweenValues Pack(Vec2 v) { return {v.x, v.y, 0, 0}; }
    static Vec2 Unpack(const TweenValues& a) { return {a[0], a[1]}; }
};
template <>
struct TweenTraits<Vec3> {
    static constexpr int kCount = 3;
    static TweenValues Pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
    static Vec3 Unpack(const TweenValues& a) { return {a[0], a[1], a[2]}; }
};

// A handle on one tween for setting it up and asking after it. Setting up a tween that has
// already finished or been killed does nothing. Copyable; holds no ownership.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: number of cycles, -1 for ever. A yoyo with an even count ends where it started.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value (a move by, a rotate by 360).
    Tween& SetRelative(bool relative = true);
    // Angle components (degrees): the end is turned by whole circles to lie within 180 of the
    // start, so a rotate-to takes the short way round.
    Tween& SetShortestAngles(bool shortest = true);
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // A number shared by tweens that are killed together (KillId).
    Tween& SetId(int id);
    // Runs once, when the tween reaches its end (never when it is killed). A callable of up to
    // 64 bytes of captures is kept in the tween itself.
    Tween& OnComplete(SmallFunction<void(), 64> fn);

    bool IsActive() const;
    // Stops it; with complete, it first jumps to its end and runs its completion callback.
    void Kill(bool complete = false);

    uint64_t Handle() const { return handle_; }

private:
    friend class Tweens;
    Tween(Tweens* owner, uint64_t handle) : owner_(owner), handle_(handle) {}
    Tweens* owner_ = nullptr;
    uint64_t handle_ = 0;
};

class Tweens {
public:
    using Getter = SmallFunction<TweenValues(), 48>;
    using Setter = SmallFunction<void(const TweenValues&), 48>;
    using Callback = SmallFunction<void(), 64>;

    explicit Tweens(const Clock& clock) : clock_(&clock) {}
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The tweens of the application's frame loop, on Clock::Main().
    static Tweens& Main();

    // Moves `count` components from the getter's value to `end` in `duration` seconds.
    Tween To(const void* target, int count, Getter get, Setter set, TweenValues end, float duration);

    // get: any callable returning a T; set: any callable taking a const T&.
    template <class T, class G, class S>
    Tween To(const void* target, G get, S set, T end, float duration) {
        using Tr = TweenTraits<T>;
        return To(
            target, Tr::kCount, [g = std::move(get)] { return Tr::Pack(g()); },
            [s = std::move(set)](const TweenValues& v) { s(Tr::Unpack(v)); }, Tr::Pack(end), duration);
    }

    // Runs `fn` once after `seconds`, in real time unless told otherwise. Cancelled by Kill,
    // KillTarget (with a target) and KillId (with an id), like any tween.
    Tween DelayedCall(float seconds, Callback fn, const void* target = nullptr);

    // Kills every tween of the target; returns how many. With complete, each first jumps to
    // its end and runs its completion callback.
    int KillTarget(const void* target, bool complete = false);
    int KillId(int id, bool complete = false);
    void KillAll();

    bool IsTweening(const void* target) const;
    bool IsTweeningId(int id) const;
    int ActiveCount() const;

    // Advances every tween made before this call.
    void Update();

private:
    friend class Tween;
    // Tweens live in slots that are reused once a tween has ended, with their callables' storage,
    // so that starting and ending tweens allocates nothing once the slots exist. A handle holds
    // the slot's index in its low 32 bits and a serial number above it.
    struct State {
        uint64_t handle = 0;
        const void* target = nullptr;
        std::optional<int> id;
        int count = 0;
        Getter get;
        Setter set;
        TweenValues start{}, end{};
        float duration = 0;
        float delay = 0;
        Ease ease = kDefaultEase;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool relative = false;
        bool shortestAngles = false;
        bool ignoreTimeScale = false;
        bool started = false;
        bool alive = false;
        double createdAt = 0;   // in the tween's own time base
        Callback onComplete;
        uint32_t slot = 0;
    };
    // A tween as a pass over the list saw it: its slot may be reused by a newer tween meanwhile.
    struct Seen {
        State* state;
        uint64_t handle;
        bool Current() const { return state->alive && state->handle == handle; }
    };
    State* Find(uint64_t handle) const;
    double Now(const State& s) const { return s.ignoreTimeScale ? clock_->RealTime() : clock_->Time(); }
    void Start(State& s);
    void Apply(State& s, float fraction);
    // Jumps to the end (applying the final value) and, when asked, runs the completion.
    void Finish(State& s, bool runCallback);
    void Remove(State& s);
    template <class Pred>
    int KillWhere(Pred pred, bool complete);
    // Scratch lists for passes over the tweens; nested passes (from callbacks) take their own.
    std::vector<Seen> TakeBuffer();
    void GiveBack(std::vector<Seen>&& buffer);

    const Clock* clock_;
    std::vector<std::unique_ptr<State>> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<State*> tweens_;  // in creation order
    std::vector<std::vector<Seen>> buffers_;
    int active_ = 0;
    // Passes and callbacks under way: slots are only reused once none is (a setter that kills
    // its own tween must not see its callable replaced while it runs).
    int depth_ = 0;
    void Sweep();
    uint64_t nextSerial_ = 1;
};

}  // namespace fb::engine
