#pragma once
// The frame clock. The application advances it once per frame from SDL's timer; tests advance
// it by hand, so the same timers, tweens and streams run both ways.
//
// Two times run side by side: real time (never scaled) and game time (real time times the
// time scale). Delayed calls of the shell and battle screen use real time.

namespace fb::engine {

class Clock {
public:
    // The clock the application's frame loop advances.
    static Clock& Main();

    // Starts the next frame, `realSeconds` after the previous one (negative counts as 0).
    void Advance(double realSeconds);
    // Moves both times on by `realSeconds` (game time scaled) between frames, with no frame of
    // its own: the frame loop's wait while nothing moves. The next frame's deltas stay its own.
    void Skip(double realSeconds);

    int FrameCount() const { return frameCount_; }
    double RealTime() const { return realTime_; }
    double Time() const { return time_; }
    double RealDeltaTime() const { return realDelta_; }
    double DeltaTime() const { return delta_; }

    float TimeScale() const { return timeScale_; }
    // Scales game time from the next Advance on; negative counts as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Back to frame 0 at time 0 with time scale 1 (tests; application reload).
    void Reset() { *this = Clock(); }

private:
    int frameCount_ = 0;
    double realTime_ = 0;
    double time_ = 0;
    double realDelta_ = 0;
    double delta_ = 0;
    float timeScale_ = 1;
};

}  // namespace fb::engine
