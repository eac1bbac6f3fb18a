// The slow moments of entering a battle, timed frame by frame in the application as the executable
// builds it (headless, 1920 x 1080): the frame in which the battle screen opens (the room entered
// in it, as the campaign's button does), and the mulligan panel's opening, from the frame it is
// offered in until it has been up for half a second. Each iteration starts the application at the
// title untimed. The time is the frame's (manual time); the medians of the repetitions are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "live_battle.h"
#include "engine/sdl/renderer.h"

using namespace fb;
using namespace fb::engine;

namespace {

struct Opening {
    double firstFrameMs = 0;      // the room entered and the battle screen's first frame
    double openingWorstMs = 0;    // the slowest frame after it until the mulligan is offered
    double offeredFrameMs = 0;    // the frame the mulligan panel is offered in
    double panelWorstMs = 0;      // the slowest frame of its first half second
    bool ok = false;
};

template <typename F>
double Ms(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

Opening OpenBattle(int drawThreads) {
    Opening o;
    bench::LiveBattle live;
    if (!live.Open()) return o;
    if (drawThreads > 0) live.app().GetRenderer()->SetDrawThreads(drawThreads);
    App& app = live.app();
    o.firstFrameMs = Ms([&] {
        live.Enter("Battle20", 4);
        app.Frame(1.0 / 60);
    });
    for (int i = 0; i < 600 && !live.ChoiceOffered(); ++i) {
        const double ms = Ms([&] { app.Frame(1.0 / 60); });
        if (live.ChoiceOffered())
            o.offeredFrameMs = ms;
        else
            o.openingWorstMs = std::max(o.openingWorstMs, ms);
    }
    if (!live.ChoiceOffered()) return o;
    for (int i = 0; i < 30; ++i) o.panelWorstMs = std::max(o.panelWorstMs, Ms([&] { app.Frame(1.0 / 60); }));
    o.ok = true;
    return o;
}

void Report(benchmark::State& state, bool screenOpening) {
    double firstFrames = 0, offered = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const Opening o = OpenBattle(static_cast<int>(state.range(0)));
        if (!o.ok) {
            state.SkipWithError("the battle did not open headless up to its mulligan");
            return;
        }
        const double opening = std::max(o.firstFrameMs, o.openingWorstMs), panel = std::max(o.offeredFrameMs, o.panelWorstMs);
        state.SetIterationTime((screenOpening ? opening : panel) / 1000.0);
        firstFrames += o.firstFrameMs;
        offered += o.offeredFrameMs;
        ++n;
    }
    // Means over the iterations: the frame that enters the room, and the frame the mulligan is offered in.
    state.counters["entering_frame_ms"] = firstFrames / static_cast<double>(std::max<int64_t>(n, 1));
    state.counters["mulligan_offered_ms"] = offered / static_cast<double>(std::max<int64_t>(n, 1));
}

// Time: the slowest frame of the battle screen's opening, from the one that enters the room to the
// last before the mulligan is offered.
void BM_BattleScreenOpening(benchmark::State& state) { Report(state, true); }
// Time: the slowest frame of the mulligan panel's opening (the frame it is offered in included).
void BM_MulliganPanelOpening(benchmark::State& state) { Report(state, false); }

void OpeningArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime();
}
BENCHMARK(BM_BattleScreenOpening)->Apply(OpeningArgs);
BENCHMARK(BM_MulliganPanelOpening)->Apply(OpeningArgs);

}  // namespace
