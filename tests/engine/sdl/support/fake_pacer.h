#pragma once
// A pacer for App::PacedStep whose clock moves only when the loop waits or sleeps, with mouse
// moves that arrive at set times; it counts the frames the loop runs.
#include <algorithm>
#include <deque>
#include <limits>
#include <utility>

#include "engine/core/input.h"
#include "engine/sdl/app.h"

namespace fb::engine {

class FakePacer : public FramePacer {
public:
    explicit FakePacer(ScriptedInput& input) : input_(input) {}

    double Now() override { return now; }
    bool WaitForEvent(double until) override {
        ++waits;
        if (!moves_.empty() && moves_.front().first <= until) {
            now = std::max(now, moves_.front().first);
            input_.MouseMove(moves_.front().second);
            moves_.pop_front();
            return true;
        }
        if (until == std::numeric_limits<double>::infinity()) ++waitsForever;
        // Nothing wakes the loop before the end of the run.
        now = std::max(now, std::min(until, horizon_));
        return false;
    }
    void SleepUntil(double until) override { now = std::max(now, until); }

    // A mouse move at `time` on this clock (times in order).
    void MoveAt(double time, Vec2 position) { moves_.emplace_back(time, position); }

    // Paced steps until this clock has moved `seconds` on (or the app quits); the frames run.
    int Run(App& app, double seconds) {
        const double end = now + seconds;
        horizon_ = end;
        int frames = 0;
        for (int guard = 0; now < end && !app.QuitRequested() && guard < 1000000; ++guard)
            if (app.PacedStep(*this)) ++frames;
        return frames;
    }

    double now = 0;
    int waits = 0;
    int waitsForever = 0;

private:
    ScriptedInput& input_;
    std::deque<std::pair<double, Vec2>> moves_;
    double horizon_ = 0;
};

}  // namespace fb::engine
