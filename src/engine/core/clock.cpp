/*
 * Moves the frame count and both times forward, scaling only game time.
 */
#include "engine/core/clock.h"

namespace fb::engine {

Clock& Clock::Main() {
    static Clock clock;
    return clock;
}

void Clock::Advance(double realSeconds) {
    if (!(realSeconds > 0)) realSeconds = 0;  // also NaN
    ++frameCount_;
    realDelta_ = realSeconds;
    delta_ = realSeconds * timeScale_;
    realTime_ += realDelta_;
    time_ += delta_;
}

// Frame count and deltas stay untouched; 2 s at scale 0.5 adds 1 s to time_.
void Clock::Skip(double realSeconds) {
    if (!(realSeconds > 0)) return;
    realTime_ += realSeconds;
    time_ += realSeconds * timeScale_;
}

}  // namespace fb::engine
