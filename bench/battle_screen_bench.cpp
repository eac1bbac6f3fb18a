// A headless 1920 x 1080 frame of the real battle screen in the middle of a campaign battle: the
// rules advance a seeded battle to full boards, both hands fanned, and every timed frame shows the
// replay of the latest decision (the computer's turns among them) with cards moving, turning and
// scaling. Reports the median of the
// repetitions, and how many heap allocations a replayed frame makes when it creates no scene
// object (no widget, effect or number): over every such frame, over those of the computer's turns
// (the human's turns also ask the rules, per event, which of the human's cards may act), and over
// those that show an event.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "battle_screen/battle_menu.h"
#include "battle_screen/battle_screens.h"
#include "battle_screen/board_control.h"
#include "battle_screen/game_input.h"
#include "battle_screen/visuals_control.h"
#include "battles/strategies.h"
#include "cards/default_decks.h"
#include "engine/core/broker.h"
#include "engine/core/clock.h"
#include "engine/core/platform_services.h"
#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/app.h"
#include "engine/sdl/blend.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/scene.h"
#include "game/battle.h"
#include "game/deck.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/room.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/menu_control.h"
#include "shell/shell_app.h"
#include "shell/ui_events.h"
#include "shell/widgets/discover_menu.h"
#include "shell/widgets/visible_card.h"

#include "counting_new.h"  // every heap allocation of this program is counted
#include "live_battle.h"

using namespace fb;
using namespace fb::engine;

namespace {

using bench::LiveBattle;

int CountNodes(Node& root) {
    int n = 0;
    root.Visit([&](Node&) { ++n; });
    return n;
}

// A battle of the campaign room at the human's main step of round 3, rendered; null (the
// benchmark skipped) when it cannot be had.
std::unique_ptr<LiveBattle> StartMidBattle(benchmark::State& state, uint64_t seed) {
    auto live = std::make_unique<LiveBattle>();
    if (!live->Start("Battle06", seed)) {
        state.SkipWithError("the battle did not start headless");
        return nullptr;
    }
    if (!live->AdvanceToRound(3)) {
        state.SkipWithError("the battle ended before full boards");
        return nullptr;
    }
    return live;
}

void BM_BattleScreenFrame(benchmark::State& state) {
    uint64_t seed = 3;
    auto live = StartMidBattle(state, seed);
    if (!live) return;
    // The argument: threads drawing the frame's bands (0: as many as the renderer takes by itself).
    auto drawThreads = [&](LiveBattle& battle) {
        if (state.range(0) > 0) battle.app().GetRenderer()->SetDrawThreads(static_cast<int>(state.range(0)));
    };
    drawThreads(*live);
    const int boardWidgets = static_cast<int>(BattleMenu::Instance->boardControl->visibleCards.size());
    live->Step();
    live->app().Frame(1.0 / 60);
    uint64_t quietFrames = 0, quietAllocations = 0, framesAllocating = 0, replays = 1, battles = 1;
    struct Share {
        uint64_t frames = 0, allocations = 0, allocating = 0;
        void Add(uint64_t made) {
            ++frames;
            allocations += made;
            if (made) ++allocating;
        }
        double PerFrame() const { return static_cast<double>(allocations) / static_cast<double>(std::max<uint64_t>(frames, 1)); }
        double Allocating() const { return static_cast<double>(allocating) / static_cast<double>(std::max<uint64_t>(frames, 1)); }
    } computerTurn, showingEvent;
    for (auto _ : state) {
        if (live->Idle()) {
            state.PauseTiming();
            // The battle goes on, the next decision and its replay; a new battle after its end.
            if (!live->Step()) {
                live.reset();
                live = StartMidBattle(state, ++seed);
                ++battles;
                if (!live) {
                    state.ResumeTiming();
                    break;
                }
                drawThreads(*live);
                live->Step();
            }
            ++replays;
            state.ResumeTiming();
        }
        Node& root = live->app().GetScene().Root();
        const int nodesBefore = CountNodes(root);
        const bool computers = live->visuals().processingEnemyEvents;
        const int eventBefore = live->visuals().lastGameEventIndex;
        const uint64_t allocationsBefore = bench::gAllocations.load(std::memory_order_relaxed);
        live->app().Frame(1.0 / 60);
        const uint64_t made = bench::gAllocations.load(std::memory_order_relaxed) - allocationsBefore;
        state.PauseTiming();
        if (CountNodes(root) <= nodesBefore) {
            ++quietFrames;
            quietAllocations += made;
            if (made) ++framesAllocating;
            if (computers) computerTurn.Add(made);
            if (live->visuals().lastGameEventIndex != eventBefore) showingEvent.Add(made);
        }
        state.ResumeTiming();
    }
    state.counters["battles"] = static_cast<double>(battles);
    state.counters["board_widgets"] = boardWidgets;
    state.counters["decisions_replayed"] = static_cast<double>(replays);
    state.counters["allocs_per_frame_no_new_node"] =
        static_cast<double>(quietAllocations) / static_cast<double>(std::max<uint64_t>(quietFrames, 1));
    state.counters["frames_allocating"] =
        static_cast<double>(framesAllocating) / static_cast<double>(std::max<uint64_t>(quietFrames, 1));
    state.counters["draw_threads"] = live ? live->app().GetRenderer()->DrawThreads() : 0;
    state.counters["computer_turn_frames"] = static_cast<double>(computerTurn.frames);
    state.counters["computer_turn_allocs_per_frame"] = computerTurn.PerFrame();
    state.counters["computer_turn_frames_allocating"] = computerTurn.Allocating();
    state.counters["event_frames_allocs_per_frame"] = showingEvent.PerFrame();
    state.SetLabel(blend::KernelName());
}
BENCHMARK(BM_BattleScreenFrame)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
