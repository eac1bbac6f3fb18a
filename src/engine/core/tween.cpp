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
        s->loops = loops < 0 ? -1 : std::max(loops, 1);
        s->loopType = type;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr; s && !s->started) s->relative = relative;
    return *this;
}
Tween& Tween::SetShortestAngles(bool shortest) {
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr; s && !s->started) s->shortestAngles = shortest;
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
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
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* s = owner_ ? owner_->Find(handle_) : nullptr) s->onComplete = std::move(fn);
    return *this;
}
bool Tween::IsActive() const { return owner_ && owner_->Find(handle_); }

void Tween::Kill(bool complete) {
    if (!owner_) return;
    auto it = owner_->byHandle_.find(handle_);
    if (it == owner_->byHandle_.end()) return;
    auto s = it->second;
    if (complete)
        owner_->Finish(s, true);
    else
        owner_->Remove(handle_);
}

// ---- Tweens ----

Tween Tweens::To(const void* target, int count, Getter get, Setter set, TweenValues end, float duration) {
    auto s = std::make_shared<State>();
    s->handle = nextHandle_++;
    s->target = target;
    s->count = std::clamp(count, 0, 4);
    s->get = std::move(get);
    s->set = std::move(set);
    s->end = end;
    s->duration = duration > 0 ? duration : 0;
    s->createdAt = Now(*s);
    tweens_.push_back(s);
    byHandle_.emplace(s->handle, s);
    return Tween(this, s->handle);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, const void* target) {
    Tween t = To(target, 0, nullptr, nullptr, {}, 0);
    t.SetIgnoreTimeScale(true).SetDelay(seconds).OnComplete(std::move(fn));
    return t;
}

Tweens::State* Tweens::Find(uint64_t handle) const {
    auto it = byHandle_.find(handle);
    return it == byHandle_.end() ? nullptr : it->second.get();
}

void Tweens::Start(State& s) {
    s.started = true;
    if (s.get) s.start = s.get();
    for (int i = 0; i < s.count; ++i) {
        if (s.relative) s.end[i] += s.start[i];
        if (s.shortestAngles) {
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

void Tweens::Remove(uint64_t handle) {
    auto it = byHandle_.find(handle);
    if (it == byHandle_.end()) return;
    it->second->alive = false;
    byHandle_.erase(it);
}

void Tweens::Finish(const std::shared_ptr<State>& s, bool runCallback) {
    if (!s->alive) return;
    if (!s->started) Start(*s);
    bool backAtStart = s->loopType == LoopType::Yoyo && s->loops > 0 && s->loops % 2 == 0;
    Apply(*s, backAtStart ? 0.0f : 1.0f);
    if (!s->alive) return;  // the setter killed it
    Remove(s->handle);
    if (runCallback && s->onComplete) {
        auto fn = std::move(s->onComplete);
        fn();
    }
}

template <class Pred>
int Tweens::KillWhere(Pred pred, bool complete) {
    std::vector<std::shared_ptr<State>> hit;
    for (const auto& s : tweens_)
        if (s->alive && pred(*s)) hit.push_back(s);
    for (const auto& s : hit) {
        if (complete)
            Finish(s, true);
        else
            Remove(s->handle);
    }
    return static_cast<int>(hit.size());
}

int Tweens::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const State& s) { return s.target == target; }, complete);
}

int Tweens::KillId(int id, bool complete) {
    return KillWhere([id](const State& s) { return s.id == id; }, complete);
}

void Tweens::KillAll() {
    for (const auto& s : tweens_) s->alive = false;
    tweens_.clear();
    byHandle_.clear();
}

bool Tweens::IsTweening(const void* target) const {
    if (!target) return false;
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [target](const auto& s) { return s->alive && s->target == target; });
}

bool Tweens::IsTweeningId(int id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const auto& s) { return s->alive && s->id == id; });
}

int Tweens::ActiveCount() const { return static_cast<int>(byHandle_.size()); }

void Tweens::Update() {
    // Tweens made from here on wait for the next Update. (A nested Update gets a new buffer.)
    std::vector<std::shared_ptr<State>> snapshot = std::move(spare_);
    snapshot.assign(tweens_.begin(), tweens_.end());
    for (const auto& s : snapshot) {
        if (!s->alive) continue;
        double t = Now(*s) - s->createdAt;
        if (t < s->delay) continue;
        if (!s->started) Start(*s);
        double local = t - s->delay;
        if (s->loops > 0 && local >= static_cast<double>(s->duration) * s->loops) {
            Finish(s, true);
            continue;
        }
        if (s->duration <= 0) {  // endless loop of an instant tween: hold the end
            Apply(*s, 1.0f);
            continue;
        }
        double cycles = local / s->duration;
        double whole = std::floor(cycles);
        float f = static_cast<float>(cycles - whole);
        bool backwards = s->loopType == LoopType::Yoyo && static_cast<long long>(whole) % 2 == 1;
        Apply(*s, backwards ? 1.0f - f : f);
    }
    snapshot.clear();
    spare_ = std::move(snapshot);
    std::erase_if(tweens_, [](const auto& s) { return !s->alive; });
}

}  // namespace fb::engine
