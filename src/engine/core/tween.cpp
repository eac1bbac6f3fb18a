/*
 * Moves values from a start to an end over time. A Tween is only a handle: its setters look the
 * State up through Find and do nothing once the tween is over. To fills a State; Update then walks
 * a snapshot of the live ones, calling Start once after the delay, Apply while they move and
 * Finish at the end. Ending a tween only marks it dead in Remove; Sweep later empties its
 * callables and frees the slot, and runs only while depth_ is zero, because callbacks may re-enter
 * the class.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

namespace fb::engine {

Tweens& Tweens::Main() {
    static Tweens tweens(Clock::Main());
    return tweens;
}

// ---- Tween (handle) ----

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr) s->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr) {
        // A negative count is stored as -1, endless; 0 is raised to 1, so at least one cycle runs.
        s->loops = loops < 0 ? -1 : std::max(loops, 1);
        s->loopType = type;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Ignored once started, because Start has already folded the flag into the end value.
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr; s && !s->started) s->relative = relative;
    return *this;
}
Tween& Tween::SetShortestAngles(bool shortest) {
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr; s && !s->started) s->shortestAngles = shortest;
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    // Refused after the start: re-basing createdAt would send a moving tween back to the beginning
    // of its delay.
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr; s && !s->started && s->ignoreTimeScale != ignore) {
        // Re-base the creation time on the new clock so the delay counts from now.
        s->ignoreTimeScale = ignore;
        s->createdAt = owner_->Now(*s);
    }
    return *this;
}
Tween& Tween::SetId(int id) {
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr) s->id = id;
    return *this;
}
Tween& Tween::OnComplete(SmallFunction<void(), 64> fn) {
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr) s->onComplete = std::move(fn);
    return *this;
}
bool Tween::IsActive() const { return owner_ && owner_->Find(handle_); }

void Tween::Kill(bool complete) {
    Tweens::State* s = owner_ ? owner_->Find(handle_) : nullptr;
    if (!s) return;
    if (complete)
        owner_->Finish(*s, true);
    else
        owner_->Remove(*s);
}

// ---- Tweens ----

Tween Tweens::To(const void* target, int count, Getter get, Setter set, TweenValues end, float duration) {
    State* s = nullptr;
    if (!freeSlots_.empty()) {
        s = slots_[freeSlots_.back()].get();
        freeSlots_.pop_back();
    } else {
        // Each State sits behind a unique_ptr, so the raw pointers in tweens_ and in snapshots
        // stay valid when slots_ grows.
        slots_.push_back(std::make_unique<State>());
        s = slots_.back().get();
        s->slot = static_cast<uint32_t>(slots_.size() - 1);
    }
    const uint32_t slot = s->slot;
    *s = State{};
    s->slot = slot;
    // Serials start at 1 because Find takes handle 0 for no tween: serial 1 in slot 0 gives
    // 4294967296. A reused slot gets a new serial, which makes older handles on it stale.
    s->handle = (nextSerial_++ << 32) | slot;
    s->target = target;
    s->count = std::clamp(count, 0, 4);
    s->get = std::move(get);
    s->set = std::move(set);
    s->end = end;
    s->duration = duration > 0 ? duration : 0;
    s->createdAt = Now(*s);
    s->alive = true;
    tweens_.push_back(s);
    ++active_;
    return Tween(this, s->handle);
}

// A tween with no components and no duration, so its completion is its only effect. Update
// finishes it on the first pass that finds the delay over.
Tween Tweens::DelayedCall(float seconds, Callback fn, const void* target) {
    Tween t = To(target, 0, nullptr, nullptr, {}, 0);
    t.SetIgnoreTimeScale(true).SetDelay(seconds).OnComplete(std::move(fn));
    return t;
}

Tweens::State* Tweens::Find(uint64_t handle) const {
    const uint64_t slot = handle & 0xffffffffu;
    if (handle == 0 || slot >= slots_.size()) return nullptr;
    State* s = slots_[slot].get();
    return s->alive && s->handle == handle ? s : nullptr;
}

void Tweens::Start(State& s) {
    s.started = true;
    if (s.get) s.start = s.get();
    for (int i = 0; i < s.count; ++i) {
        // Done before the shortest turn, which therefore works on the sum: with both flags, a
        // relative 360 becomes no turn at all.
        if (s.relative) s.end[i] += s.start[i];
        if (s.shortestAngles) {
            // fmod leaves the difference between -360 and 360, so one correction is enough. From
            // 350 to 10, -340 becomes 20 and the end is stored as 370.
            float d = std::fmod(s.end[i] - s.start[i], 360.0f);
            if (d > 180) d -= 360;
            if (d < -180) d += 360;
            s.end[i] = s.start[i] + d;
        }
    }
}

void Tweens::Apply(State& s, float fraction) {
    if (!s.set || s.count == 0) return;
    TweenValues v = s.start;
    float e = EaseValue(s.ease, fraction);
    if (e == 1)
        v = s.end;  // exactly the end, not start + (end - start)
    else if (e != 0)
        for (int i = 0; i < s.count; ++i) v[i] = s.start[i] + (s.end[i] - s.start[i]) * e;
    s.set(v);
}

// Leaves the pointer in tweens_, so a pass over that list is not disturbed. The alive test keeps a
// second call from lowering active_ again.
void Tweens::Remove(State& s) {
    if (!s.alive) return;
    s.alive = false;
    --active_;
}

void Tweens::Finish(State& s, bool runCallback) {
    if (!s.alive) return;
    const uint64_t handle = s.handle;
    ++depth_;
    // A tween completed during its delay still needs its start value read and its end value
    // resolved before the jump.
    if (!s.started) Start(s);
    // Two yoyo cycles go out and back and finish at the start; three finish at the end. An endless
    // yoyo (loops -1) is sent to the end.
    bool backAtStart = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
    Apply(s, backAtStart ? 0.0f : 1.0f);
    if (s.alive && s.handle == handle) {  // else the setter killed it
        Remove(s);
        if (runCallback && s.onComplete) {
            Callback fn = std::move(s.onComplete);
            fn();
        }
    }
    --depth_;
}

std::vector<Tweens::Seen> Tweens::TakeBuffer() {
    if (buffers_.empty()) return {};
    std::vector<Seen> b = std::move(buffers_.back());
    buffers_.pop_back();
    return b;
}

void Tweens::GiveBack(std::vector<Seen>&& buffer) {
    buffer.clear();
    buffers_.push_back(std::move(buffer));
}

template <class Pred>
int Tweens::KillWhere(Pred pred, bool complete) {
    // Matches are gathered first because a completion callback may call To, which appends to
    // tweens_ and would invalidate the iteration.
    std::vector<Seen> hit = TakeBuffer();
    for (State* s : tweens_)
        if (s->alive && pred(*s)) hit.push_back({s, s->handle});
    int killed = 0;
    for (const Seen& h : hit) {
        if (!h.Current()) continue;  // a callback before it killed it already
        ++killed;
        if (complete)
            Finish(*h.state, true);
        else
            Remove(*h.state);
    }
    GiveBack(std::move(hit));
    return killed;
}

int Tweens::KillTarget(const void* target, bool complete) {
    // Null marks tweens without a target; matching it would kill unrelated delayed calls.
    if (!target) return 0;
    return KillWhere([target](const State& s) { return s.target == target; }, complete);
}

int Tweens::KillId(int id, bool complete) {
    // An unset id equals no number, so KillId(0) spares tweens that were given no id.
    return KillWhere([id](const State& s) { return s.id == id; }, complete);
}

void Tweens::KillAll() {
    for (State* s : tweens_) Remove(*s);
    if (depth_ == 0) Sweep();
}

void Tweens::Sweep() {
    std::erase_if(tweens_, [this](State* s) {
        if (s->alive) return false;
        s->get = nullptr;
        s->set = nullptr;
        s->onComplete = nullptr;
        freeSlots_.push_back(s->slot);
        return true;
    });
}

bool Tweens::IsTweening(const void* target) const {
    if (!target) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [target](const State* s) { return s->alive && s->target == target; });
}

bool Tweens::IsTweeningId(int id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const State* s) { return s->alive && s->id == id; });
}

int Tweens::ActiveCount() const { return active_; }

void Tweens::Update() {
    // Tweens made from here on wait for the next Update.
    std::vector<Seen> snapshot = TakeBuffer();
    for (State* s : tweens_)
        if (s->alive) snapshot.push_back({s, s->handle});
    ++depth_;
    for (const Seen& seen : snapshot) {
        if (!seen.Current()) continue;
        State& s = *seen.state;
        double t = Now(s) - s.createdAt;
        if (t < s.delay) continue;
        if (!s.started) Start(s);
        double local = t - s.delay;
        // Tested over all cycles together: 0.5 s with 3 loops finishes at 1.5 s. An instant tween
        // with a finite count also ends here.
        if (s.loops > 0 && local >= static_cast<double>(s.duration) * s.loops) {
            Finish(s, true);
            continue;
        }
        if (s.duration <= 0) {  // endless loop of an instant tween: hold the end
            Apply(s, 1.0f);
            continue;
        }
        // With a duration of 2 and 3.2 s elapsed, cycles is 1.6: the second cycle, at 0.6. A yoyo
        // runs that one backwards, at 0.4.
        double cycles = local / s.duration;
        double whole = std::floor(cycles);
        float f = static_cast<float>(cycles - whole);
        bool backwards = s.loopType == LoopType::Yoyo && static_cast<long long>(whole) % 2 == 1;
        Apply(s, backwards ? 1.0f - f : f);
    }
    --depth_;
    GiveBack(std::move(snapshot));
    if (depth_ == 0) Sweep();
}

}  // namespace fb::engine
