// SaveRun plus the JSON text of a run holding a long battle, and the load back (LoadFromText:
// parse, plain records, rebuild of every card and event). Reported for battles of 30 and 60
// rounds, so that the cost of twice the log is visible: it should grow linearly (at most 2.2
// times the time). Aim: 20 ms or less each for 30 rounds.
//
// Both sides play 80-card decks (each built-in deck twice) so that a battle in which nobody
// attacks lasts 60 rounds; the same decks serve both lengths, so only the log differs.
#include <benchmark/benchmark.h>

#include <map>

#include "bench_battle.h"
#include "engine/core/log.h"

namespace {

using namespace fb;

std::unique_ptr<RunData> MakeLongRun() {
    bench::RegisterBenchClasses();
    engine::RulesRandom().Seed(30);
    auto run = std::make_unique<RunData>();
    auto deck = MainRun::GetDefaultDeck("Yellow Mono");
    const std::vector<std::string> once = deck->cardIDs;
    deck->cardIDs.insert(deck->cardIDs.end(), once.begin(), once.end());
    deck->saveID = run->GetNextSaveID();
    run->decks.push_back(deck);
    run->currentDeckSaveID = deck->saveID;
    auto room = std::make_shared<bench::BenchOpponent>();
    room->attacks = false;
    room->noMulligan = true;
    for (int copy = 0; copy < 2; ++copy)
        for (CardPtr& card : MainRun::GetDefaultDeck("Blue Mono")->GetCardsInDeck())
            room->enemyCards.push_back(std::move(card));
    run->EnterNewRoom(room);
    room->SetupRestOfBattle();
    return run;
}

// A battle played to `rounds` rounds; nobody attacks, so it runs long.
RunData& LongBattle(int rounds) {
    static std::map<int, std::unique_ptr<RunData>> cache;
    auto& slot = cache[rounds];
    if (!slot) {
        engine::LogCapture quiet;
        slot = MakeLongRun();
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
BENCHMARK(BM_SaveRun)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_LoadRun(benchmark::State& state) {
    RunData& run = LongBattle(static_cast<int>(state.range(0)));
    const std::string text = run.SaveToText();
    for (auto _ : state) {
        auto loaded = RunData::LoadFromText(text);
        if (!loaded) state.SkipWithError("the run did not load");
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["rounds"] = run.battle->roundNumber;
    state.counters["events"] = static_cast<double>(run.battle->gameEvents.size());
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadRun)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
