#include "engine/core/timers.h"

#include <algorithm>

namespace fb::engine {

Timers& Timers::Main() {
    static Timers timers(Clock::Main());
    return timers;
}

TimerId Timers::After(double seconds, Callback fn, const void* owner) {
    if (!(seconds > 0)) seconds = 0;
    TimerId id = nextId_++;
    const double deadline = clock_->RealTime() + seconds;
    // Ids grow, so a new call goes after every call with the same deadline.
    auto at = std::upper_bound(queue_.begin(), queue_.end(), deadline,
                               [](double d, const Entry& e) { return d < e.deadline; });
    queue_.insert(at, Entry{deadline, id, std::move(fn), owner});
    return id;
}

bool Timers::IsPending(TimerId id) const {
    return std::any_of(queue_.begin(), queue_.end(), [id](const Entry& e) { return e.id == id; });
}

bool Timers::Cancel(TimerId id) {
    auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == queue_.end()) return false;
    queue_.erase(it);
    return true;
}

int Timers::CancelOwner(const void* owner) {
    return static_cast<int>(std::erase_if(queue_, [owner](const Entry& e) { return e.owner == owner; }));
}

bool Timers::NextDeadline(double* deadline) const {
    if (queue_.empty()) return false;
    if (deadline) *deadline = queue_.front().deadline;
    return true;
}

int Timers::Update() {
    int ran = 0;
    const TimerId firstLate = nextId_;  // scheduled during this Update: wait for the next one
    // Frame times add up with rounding (six frames of 1/60 s make 0.09999...): a call due within
    // a microsecond counts as due.
    const double now = clock_->RealTime() + kDueTolerance;
    for (;;) {
        auto it = queue_.begin();
        while (it != queue_.end() && it->deadline <= now && it->id >= firstLate) ++it;
        if (it == queue_.end() || it->deadline > now) return ran;
        Callback fn = std::move(it->fn);
        queue_.erase(it);
        ++ran;
        if (fn) fn();
    }
}

void Timers::Clear() { queue_.clear(); }

}  // namespace fb::engine
