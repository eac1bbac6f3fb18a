// SaveRun plus the JSON text of a run holding a long battle, and the load back (LoadFromText:
// parse, plain records, rebuild of every card and event). Reported for battles of 15 and 30
// rounds: the cost should grow linearly with the log (twice the log, at most 2.2 times the time).
// Aim: 20 ms or less each for 30 rounds.
#include <benchmark/benchmark.h>

#include <map>

#include "bench_battle.h"
#include "engine/core/log.h"

namespace {

using namespace fb;

// A battle played to `rounds` rounds; nobody attacks, so it runs long.
RunData& LongBattle(int rounds) {
    static std::map<int, std::unique_ptr<RunData>> cache;
    auto& slot = cache[rounds];
    if (!slot) {
        engine::LogCapture quiet;
        slot = bench::MakeBenchRun("Yellow Mono", "Blue Mono", /*attacks=*/false, 30);
        static_cast<bench::BenchOpponent*>(slot->currentRoom.get())->attacks = false;
        while (slot->battle->roundNumber < rounds && bench::HumanDecision(*slot, /*attacks=*/false)) {
        }
    }
    return *slot;
}

void BM_SaveRun(benchmark::State& state) {
    RunData& run = LongBattle(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = run.SaveToText();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["rounds"] = run.battle->roundNumber;
    state.counters["events"] = static_cast<double>(run.battle->gameEvents.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveRun)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_LoadRun(benchmark::State& state) {
    RunData& run = LongBattle(static_cast<int>(state.range(0)));
    const std::string text = run.SaveToText();
    for (auto _ : state) {
        auto loaded = RunData::LoadFromText(text);
        if (!loaded) state.SkipWithError("the run did not load");
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["events"] = static_cast<double>(run.battle->gameEvents.size());
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadRun)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
