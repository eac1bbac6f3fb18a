#pragma once
// Delayed calls measured in real time (the clock's unscaled time).
//
// A call never runs inside the call that scheduled it: it runs from Update, and a call
// scheduled while Update is running waits for the next Update even when it is already due
// (so a 0 s call runs on the next tick). Due calls run in deadline order; equal deadlines run
// in scheduling order.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/small_function.h"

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
    // A callable of up to 64 bytes of captures is kept without a heap allocation.
    using Callback = SmallFunction<void(), 64>;
    TimerId After(double seconds, Callback fn, const void* owner = nullptr);

    // Drops a pending call; false when it already ran or was cancelled.
    bool Cancel(TimerId id);
    int CancelOwner(const void* owner);
    bool IsPending(TimerId id) const;
    int PendingCount() const { return static_cast<int>(queue_.size()); }

    // Runs every due call that was scheduled before this Update began. A call may schedule or
    // cancel others (itself included) freely. Returns how many ran.
    int Update();
    // The real time at which the next call is due; false when none waits.
    bool NextDeadline(double* deadline) const;
    // How close to its deadline a call counts as due.
    static constexpr double kDueTolerance = 1e-6;

    void Clear();

private:
    struct Entry {
        double deadline;
        TimerId id;  // scheduling order among equal deadlines
        Callback fn;
        const void* owner;
    };

    const Clock* clock_;
    // Few calls wait at once: a vector sorted by deadline, whose storage is kept from call to call.
    std::vector<Entry> queue_;
    TimerId nextId_ = 1;
};

}  // namespace fb::engine
