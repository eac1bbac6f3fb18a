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

// Every heap allocation of this program is counted.
namespace {
std::atomic<uint64_t> gAllocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Kept out of line, new and delete both, so that the compiler does not pair an inlined malloc or
// free with a new expression.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace fb;
using namespace fb::engine;

namespace {

// The application as the executable builds it, headless at 1920 x 1080, with a campaign battle
// that the rules play on: the human by the standard strategy, the computer by its room.
class LiveBattle {
public:
    bool Start(const std::string& roomName, uint64_t seed) {
        dir_ = std::filesystem::temp_directory_path() / ("fb_battle_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ResetFrameServices();
        Clock::Main().Reset();
        Scene::SetCurrent(nullptr);
        AppOptions o;
        o.headless = true;
        o.width = 1920;
        o.height = 1080;
        app_ = std::make_unique<App>(o);
        if (!app_->Start()) return false;
        ShellOptions shell;
        shell.headless = true;
        shell.dataDir = dir_.string();
        shell.screens = AllScreenTemplates();
        control_ = StartShell(*app_, shell);
        GameInput::Initialize();
        RunFor(0.5);

        auto& broker = MessageBroker::Instance();
        broker.Subscribe<UIEventShowMulligan>(this, [this](const UIEventShowMulligan& m) {
            choice_ = m.actionToPerformOnConfirm;
            choiceMin_ = 0;
        });
        broker.Subscribe<UIEventShowEndTurnDiscard>(this, [this](const UIEventShowEndTurnDiscard& m) {
            choice_ = m.actionToPerformOnConfirm;
            choiceMin_ = m.minChosen;
        });
        broker.Subscribe<UIEventShowDiscover>(this, [this](const UIEventShowDiscover& m) {
            choice_ = m.actionToPerformOnConfirm;
            choiceMin_ = std::max(m.minChosen, std::min(1, m.maxChosen));
        });

        RulesRandom().Seed(seed);
        auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create(roomName));
        if (!room) return false;
        auto run = MainRun::RunWithFirstDefaultDeck();
        run->isPvE = true;
        control_->runData = run;
        run->EnterNewRoom(room);
        return RunUntilIdle();
    }

    ~LiveBattle() {
        MessageBroker::Instance().UnsubscribeOwner(this);
        GameInput::Shutdown();
        app_.reset();
        ResetFrameServices();
        Clock::Main().Reset();
        Tweens::Main().KillAll();
        Timers::Main().Clear();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    App& app() { return *app_; }
    Battle* battle() { return control_->runData ? control_->runData->battle.get() : nullptr; }
    VisualsControl& visuals() { return *BattleMenu::Instance->visualsControl; }

    void RunFor(double seconds) {
        const double end = app_->Time() + seconds;
        while (app_->Time() + 1e-9 < end) app_->Frame(1.0 / 60);
    }
    // True when the replay has shown every event of the log.
    bool Idle() {
        Battle* b = VisualsControl::CurrentBattle();
        const VisualsControl& v = visuals();
        return b && !b->gameEvents.empty() && !v.processingEvents &&
               static_cast<size_t>(v.lastGameEventIndex + 1) == b->gameEvents.size();
    }
    bool RunUntilIdle(double limit = 120) {
        const double end = app_->Time() + limit;
        while (app_->Time() < end) {
            app_->Frame(1.0 / 60);
            if (Idle()) return true;
        }
        return false;
    }

    // One decision of the rules (a human action, a step passed, a pending choice confirmed), its
    // events left for the replay. False once the battle is over.
    bool Advance() {
        Battle* b = battle();
        if (!b || b->HasGameEnded()) return false;
        Player* human = b->players[0].get();
        const bool mine = b->currentPlayerIndex == 0;
        if (choice_) {
            // The cards are chosen in their popup (which then closes), the way a player does.
            auto confirm = std::exchange(choice_, nullptr);
            const int count = std::exchange(choiceMin_, 0);
            DiscoverMenu* menu = nullptr;
            for (DiscoverMenu* m : app_->GetScene().Root().GetComponentsInChildren<DiscoverMenu>(true)) menu = m;
            if (menu && static_cast<int>(menu->visibleCards.size()) >= count) {
                for (int i = 0; i < count; ++i) menu->ClickedVisibleCard(menu->visibleCards[static_cast<size_t>(i)]);
                if (count != 1 || menu->minChosen != 1 || menu->maxChosen != 1) menu->PressedContinue();
            } else {
                std::vector<int> chosen;
                for (int i = 0; i < count; ++i) chosen.push_back(i);
                confirm(chosen);
            }
        } else if (b->currentStep == GameStep::Main && mine && strategy_.PlayMainPhase(human)) {
        } else if (b->currentStep == GameStep::Attacking && mine) {
            TargetPtr chosen = strategy_.BuildAttackTarget(human);
            CardPtr attacker = chosen ? control_->runData->GetCardBySaveID(chosen->sourceCardSaveID) : nullptr;
            TargetPtr target;
            if (attacker)
                for (const TargetPtr& t : attacker->GetTargets(false))
                    if (t->defenderSaveID == chosen->defenderSaveID) target = t;
            if (target) b->PlayerCommand(attacker, target, true);
            else b->NextStep();
        } else if (b->currentStep == GameStep::Defending && !mine) {
            if (auto blocker = strategy_.ChooseDefender(human)) b->PlayerCommand(blocker, nullptr, true);
            else b->NextStep();
        } else if (b->currentStep == GameStep::WarcryTrigger && mine) {
            bool commanded = false;
            for (auto it = b->gameEvents.rbegin(); it != b->gameEvents.rend() && !commanded; ++it)
                if (auto* step = EventCast<GameEventTurnStepBegun>(*it); step && step->warcryCardSaveID > 0) {
                    CardPtr card = control_->runData->GetCardBySaveID(step->warcryCardSaveID);
                    TargetList valid = card ? card->GetTargets(false) : TargetList{};
                    if (!valid.empty()) b->PlayerCommand(card, valid.front(), true);
                    commanded = true;
                }
            if (!commanded) b->NextStep();
        } else {
            b->NextStep();
        }
        return true;
    }

    // One decision of the rules and the start of its replay. False once the battle is over.
    bool Step() {
        if (!Advance()) return false;
        control_->runData->SaveRun();
        visuals().ProcessGameEvents();
        return true;
    }

    // Plays on, with the replay drawn but not rendered, to the human's main step of `round`.
    bool AdvanceToRound(int round) {
        app_->SetRendering(false);
        bool reached = false;
        for (int calls = 0; calls < 2000 && !reached; ++calls) {
            if (!RunUntilIdle()) break;
            Battle* b = battle();
            if (!b || b->HasGameEnded()) break;
            reached = b->roundNumber >= round && b->currentPlayerIndex == 0 && b->currentStep == GameStep::Main && !choice_;
            if (!reached) Step();
        }
        app_->SetRendering(true);
        RunFor(1.0);
        return reached;
    }

    std::filesystem::path dir_;
    std::unique_ptr<App> app_;
    MenuControl* control_ = nullptr;
    AIBattleStandard strategy_;
    std::function<void(const std::vector<int>&)> choice_;
    int choiceMin_ = 0;
};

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
        const uint64_t allocationsBefore = gAllocations.load(std::memory_order_relaxed);
        live->app().Frame(1.0 / 60);
        const uint64_t made = gAllocations.load(std::memory_order_relaxed) - allocationsBefore;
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
