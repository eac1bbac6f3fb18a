// The per-frame cost of the time layer with a busy battle screen's worth of animation: many
// tweens moving at once, delayed calls waiting, per-frame watches.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/clock.h"
#include "engine/core/reactive.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/core/vec.h"

using namespace fb::engine;

namespace {

// Times one simulated frame in which count endless tweens move at once, each on its own position.
void BM_TweenFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Clock clock;
    Tweens tweens(clock);
    std::vector<Vec3> positions(static_cast<size_t>(count));
    auto restart = [&](int i) {
        // The tween's callbacks keep this raw pointer, so the vector gets its full size beforehand
        // and must not grow while tweens run.
        Vec3* p = &positions[static_cast<size_t>(i)];
        tweens.To<Vec3>(p, [p] { return *p; }, [p](const Vec3& v) { *p = v; }, Vec3{float(i % 7), 1, 0}, 0.35f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    };
    for (int i = 0; i < count; ++i) restart(i);
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        tweens.Update();
        benchmark::DoNotOptimize(positions.data());
    }
    // Counts tweens, not frames: 1000 iterations with 100 tweens report 100,000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(400);

void BM_TimersAndWatchesFrame(benchmark::State& state) {
    Clock clock;
    Timers timers(clock);
    FrameStreams frames;
    int value = 0, seen = 0;
    std::vector<Subscription> subs;
    // Integer division changes the watched number on every tenth frame only, so nine frames in ten
    // time watches with nothing to report.
    for (int i = 0; i < 100; ++i)
        subs.push_back(frames.Watch<int>([&] { return value / 10; }, [&](const int&) { ++seen; }));
    for (auto _ : state) {
        clock.Advance(1.0 / 60);
        // A delay of 0.3 s spans about 18 steps of 1/60 s, so roughly 360 calls are waiting once
        // the loop has settled.
        for (int i = 0; i < 20; ++i) timers.After(0.3, [&] { ++seen; });
        ++value;
        frames.Update();
        timers.Update();
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_TimersAndWatchesFrame);

}  // namespace
