// A whole computer turn in the middle of a battle (round 8 or later, both boards full): from the
// human's end-turn press to the human's next main step, with the computer's moves and attacks.
// The computer is the simple bench opponent until the real strategies exist. Aim: 2 ms or less.
#include <benchmark/benchmark.h>

#include "bench_battle.h"
#include "engine/core/log.h"

namespace {

using namespace fb;

struct MidBattle {
    std::string text;
    engine::Random::State random;
    int round = 0;
};

const MidBattle& Prepared() {
    static const MidBattle prepared = [] {
        MidBattle m;
        auto run = bench::MakeBenchRun("Red Mono", "Green Mono", /*attacks=*/false, 8);
        auto* room = static_cast<bench::BenchOpponent*>(run->currentRoom.get());
        room->attacks = false;  // let both boards fill up first
        Battle& battle = *run->battle;
        while ((battle.roundNumber < 8 || battle.currentStep != GameStep::Main) &&
               bench::HumanDecision(*run, /*attacks=*/false)) {
        }
        // Top both boards up to six creatures.
        for (const auto& player : battle.players)
            for (const auto& slot : player->GetEmptyUnitSlots()) {
                auto unit = std::dynamic_pointer_cast<Unit>(Card::GetCardByUniqueID("RedCreature09"));
                player->AddCard(unit, true);
                player->SummonUnit(unit, slot->laneIndex, slot->slotIndex);
            }
        m.round = battle.roundNumber;
        m.text = run->SaveToText();
        m.random = engine::RulesRandom().GetState();
        return m;
    }();
    return prepared;
}

void BM_ComputerTurn(benchmark::State& state) {
    const MidBattle& m = Prepared();
    engine::LogCapture quiet;  // the developer log stays out of the timing
    int64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = RunData::LoadFromText(m.text);
        engine::RulesRandom().SetState(m.random);
        Battle& battle = *run->battle;
        const size_t before = battle.gameEvents.size();
        state.ResumeTiming();
        battle.NextStep();  // into combat; the human does not attack
        while (battle.currentPlayerIndex != 0 || battle.currentStep != GameStep::Main) {
            if (battle.HasGameEnded() || battle.currentStep == GameStep::EndOfTurnDiscard) break;
            battle.NextStep();  // ends the attack step, or declines a block
        }
        state.PauseTiming();
        events += static_cast<int64_t>(battle.gameEvents.size() - before);
        quiet.Clear();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["round"] = m.round;
    state.counters["events_per_turn"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComputerTurn)->Unit(benchmark::kMillisecond);

}  // namespace
