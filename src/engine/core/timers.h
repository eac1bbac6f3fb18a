#pragma once
// Delayed calls measured in real time (the clock's unscaled time).
//
// A call never runs inside the call that scheduled it: it runs from Update, and a call
// scheduled while Update is running waits for the next Update even when it is already due
// (so a 0 s call runs on the next tick). Due calls run in deadline order; equal deadlines run
// in scheduling order.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/core/clock.h"

namespace fb::engine {

using TimerId = uint64_t;

class Timers {
public:
    explicit Timers(const Clock& clock) : clock_(&clock) {}
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    // The timers of the application's frame loop, on Clock::Main().
    static Timers& Main();

    // Runs `fn` once, `seconds` of real time from now (negative counts as 0). `owner` lets
    // CancelOwner drop every call an object scheduled (call it from the object's destructor).
    TimerId After(double seconds, std::function<void()> fn, const void* owner = nullptr);

    // Drops a pending call; false when it already ran or was cancelled.
    bool Cancel(TimerId id);
    int CancelOwner(const void* owner);
    bool IsPending(TimerId id) const { return index_.count(id) != 0; }
    int PendingCount() const { return static_cast<int>(queue_.size()); }

    // Runs every due call that was scheduled before this Update began. A call may schedule or
    // cancel others (itself included) freely.
    void Update();
    // How close to its deadline a call counts as due.
    static constexpr double kDueTolerance = 1e-6;

    void Clear();

private:
    struct Entry {
        std::function<void()> fn;
        const void* owner;
    };
    using Key = std::pair<double, TimerId>;  // deadline, then scheduling order

    const Clock* clock_;
    std::map<Key, Entry> queue_;
    std::unordered_map<TimerId, Key> index_;
    TimerId nextId_ = 1;
};

}  // namespace fb::engine
