#include "engine/core/timers.h"

#include <vector>

namespace fb::engine {

Timers& Timers::Main() {
    static Timers timers(Clock::Main());
    return timers;
}

TimerId Timers::After(double seconds, std::function<void()> fn, const void* owner) {
    if (!(seconds > 0)) seconds = 0;
    TimerId id = nextId_++;
    Key key{clock_->RealTime() + seconds, id};
    queue_.emplace(key, Entry{std::move(fn), owner});
    index_.emplace(id, key);
    return id;
}

bool Timers::Cancel(TimerId id) {
    auto it = index_.find(id);
    if (it == index_.end()) return false;
    queue_.erase(it->second);
    index_.erase(it);
    return true;
}

int Timers::CancelOwner(const void* owner) {
    std::vector<TimerId> ids;
    for (const auto& [key, entry] : queue_)
        if (entry.owner == owner) ids.push_back(key.second);
    for (TimerId id : ids) Cancel(id);
    return static_cast<int>(ids.size());
}

void Timers::Update() {
    const TimerId firstLate = nextId_;  // scheduled during this Update: wait for the next one
    // Frame times add up with rounding (six frames of 1/60 s make 0.09999...): a call due within
    // a microsecond counts as due.
    const double now = clock_->RealTime() + kDueTolerance;
    for (;;) {
        auto it = queue_.begin();
        while (it != queue_.end() && it->first.first <= now && it->first.second >= firstLate) ++it;
        if (it == queue_.end() || it->first.first > now) return;
        std::function<void()> fn = std::move(it->second.fn);
        index_.erase(it->first.second);
        queue_.erase(it);
        if (fn) fn();
    }
}

void Timers::Clear() {
    queue_.clear();
    index_.clear();
}

}  // namespace fb::engine
