// From a pointer release over a valid slot to the command's first replayed frame: the release
// frame of the real battle screen at 1920 x 1080 headless, in which the hand decides the
// release, sends the command, writes the run and the save file and shows the first new event.
// Also a frame of dragging a card across the board.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle_screen/battle_menu.h"
#include "battle_screen/battle_screens.h"
#include "battle_screen/board_control.h"
#include "battle_screen/game_input.h"
#include "battle_screen/hand_control.h"
#include "battle_screen/visuals_control.h"
#include "battles/register_battles.h"
#include "cards/default_decks.h"
#include "engine/core/broker.h"
#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/platform_services.h"
#include "engine/core/random.h"
#include "engine/sdl/app.h"
#include "engine/sdl/scene.h"
#include "game/battle.h"
#include "game/deck.h"
#include "game/player.h"
#include "game/room.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/menu_control.h"
#include "shell/shell_app.h"
#include "shell/support/temp_dir.h"
#include "shell/ui_events.h"
#include "shell/widgets/visible_card.h"

using namespace fb;

namespace {

// The real application with every screen, headless, and a campaign battle loaded on it.
struct Screen {
    // Declared before the application, so the directory outlives it and is still there while the
    // application is torn down.
    TempDir dir;
    std::unique_ptr<engine::App> app;
    engine::ScriptedInput script;

    // Every repetition builds its own screen in the same process, so the frame services and the
    // main clock are reset before the new application exists.
    Screen() {
        engine::ResetFrameServices();
        engine::Clock::Main().Reset();
        engine::AppOptions o;
        o.headless = true;
        o.width = 1920;
        o.height = 1080;
        o.dataDir = dir.path;
        app = std::make_unique<engine::App>(o);
        app->Start();
        ShellOptions shell;
        shell.dataDir = dir.path;
        shell.headless = true;
        shell.screens = AllScreenTemplates();
        StartShell(*app, shell);
        GameInput::Initialize();
        app->SetInputSource(&script);
        Run(0.5);
    }
    ~Screen() {
        // The application holds a bare pointer to the script, which is declared after it and so
        // would be destroyed first. Detaching the script and then destroying the application here
        // keeps that pointer from dangling.
        GameInput::Shutdown();
        app->SetInputSource(nullptr);
        app.reset();
        engine::ResetFrameServices();
    }
    void Run(double seconds) {
        // The 1e-9 absorbs rounding in the summed frame times; without it a wait could run one
        // frame too many. 0.5 seconds are 30 frames.
        const double end = app->Time() + seconds;
        while (app->Time() + 1e-9 < end) app->Frame(1.0 / 60);
    }
    // A fresh battle begun as the game begins one, the mulligan kept, run until the human's
    // main step waits with the hand drawn.
    void LoadBattle(int seed) {
        engine::RulesRandom().Seed(static_cast<uint64_t>(seed));
        auto run = MainRun::RunWithFirstDefaultDeck();
        run->isPvE = true;
        MenuControl& mc = *MenuControl::Instance;
        mc.runData = run;
        ChoiceCallback mulligan;
        auto& broker = engine::MessageBroker::Instance();
        // The handler writes to a local through a reference, so the subscription has to end before
        // this function returns; the unsubscribe after the wait does that.
        broker.Subscribe<UIEventShowMulligan>(this, [&mulligan](const UIEventShowMulligan& m) { mulligan = m.actionToPerformOnConfirm; });
        run->EnterNewRoom(Room::Create("Battle06"));
        for (int i = 0; i < 600 && !mulligan; ++i) app->Frame(1.0 / 60);
        broker.UnsubscribeOwner(this);
        // The choice is confirmed by calling its callback directly, not through the popup, so the
        // popup has to be closed by hand.
        for (BasicMenu* m : mc.menues)
            if (m->ScreenName() == "DiscoverMenu") m->HideMenu(true);
        if (mulligan) mulligan({});
        VisualsControl& v = *BattleMenu::Instance->visualsControl;
        // Waits for the replay to finish as well as for the human's turn, giving up after 3600
        // frames, a minute of game time.
        for (int i = 0; i < 3600 && (v.processingEvents || run->battle->currentPlayerIndex != 0); ++i) app->Frame(1.0 / 60);
        // Written straight into the player, so that the affordability test of the release
        // benchmark has 10 mana to work with.
        run->battle->players[0]->currentMana = 10;
        Run(0.2);
    }
};

HandControl* Hand() { return static_cast<HandControl*>(BattleMenu::Instance->visualsControl->handControl); }

}  // namespace

// Only the release frame is timed. Each iteration loads a new battle, and the seed starts at 1 in
// each repetition, so all repetitions time the same seeds, 1 to 20.
static void BM_ReleaseToFirstReplayedFrame(benchmark::State& state) {
    RegisterAllBattles();
    Screen s;
    int seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        s.LoadBattle(seed++);
        Battle& b = *MenuControl::Instance->runData->battle;
        HandControl* hand = Hand();
        VisibleCard* vc = nullptr;
        BoardPosition* slot = nullptr;
        // Takes the first affordable unit with a target that matches a board position in player,
        // location, lane and slot. The first match is kept, and a card without one is passed over.
        for (VisibleCard* w : hand->visibleCardsInHand) {
            CardPtr c = w->GetCard();
            if (!c || !c->Kinds().unit || !c->CanAffordCost(nullptr)) continue;
            for (const TargetPtr& t : c->GetTargets(false))
                for (BoardPosition* p : hand->boardControl->boardPositions)
                    if (!slot && p->playerIndex == t->playerIndex && p->cardLocation == t->cardLocation &&
                        p->laneIndex == t->laneIndex && p->slotIndex == t->slotIndex)
                        slot = p;
            if (slot) {
                vc = w;
                break;
            }
        }
        if (!vc || !slot) {
            state.SkipWithError("no creature to play");
            break;
        }
        engine::Scene& scene = s.app->GetScene();
        const engine::Vec2 from = scene.WorldToScreen(vc->GetNode()->WorldPosition() + engine::Vec3{0, 1.2f, 0});
        const engine::Vec2 to = scene.WorldToScreen(slot->GetNode()->WorldPosition());
        s.script.MouseMove(from);
        s.app->Frame(1.0 / 60);
        s.script.MouseDown(from);
        s.app->Frame(1.0 / 60);
        // Eight equal steps, a frame each: step 4 is halfway and step 8 exactly on the slot, so
        // the pointer already rests there when the button goes up.
        for (int i = 1; i <= 8; ++i) {
            s.script.MouseMove(from + (to - from) * (static_cast<float>(i) / 8));
            s.app->Frame(1.0 / 60);
        }
        const size_t events = b.gameEvents.size();
        s.script.MouseUp(to);
        state.ResumeTiming();
        s.app->Frame(1.0 / 60);  // the release frame
        state.PauseTiming();
        // The old count is also the index of the first new event. With 40 events before the
        // release, the replay must have reached index 40 or later.
        if (b.gameEvents.size() == events || BattleMenu::Instance->visualsControl->lastGameEventIndex < static_cast<int>(events))
            state.SkipWithError("the release gave no replayed command");
        // The next pass begins by pausing the clock, so it must be running again here.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReleaseToFirstReplayedFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);

// The button goes down before the timed loop and is never released, so every timed frame belongs
// to one long drag.
static void BM_DragFrame(benchmark::State& state) {
    RegisterAllBattles();
    Screen s;
    s.LoadBattle(1);
    HandControl* hand = Hand();
    VisibleCard* vc = hand->visibleCardsInHand.empty() ? nullptr : hand->visibleCardsInHand.front();
    if (!vc) {
        state.SkipWithError("no hand card");
        return;
    }
    engine::Scene& scene = s.app->GetScene();
    const engine::Vec2 from = scene.WorldToScreen(vc->GetNode()->WorldPosition() + engine::Vec3{0, 1.2f, 0});
    s.script.MouseMove(from);
    s.app->Frame(1.0 / 60);
    s.script.MouseDown(from);
    s.app->Frame(1.0 / 60);
    float x = -8;
    for (auto _ : state) {
        // Sweeps in quarter units up to 8.25, the first value above 8, then jumps back to -8 in a
        // single frame. A full sweep is 66 frames, so 200 iterations cross the board about three
        // times.
        x = x > 8 ? -8 : x + 0.25f;
        s.script.MouseMove(scene.WorldToScreen({x, 0, 0}));
        s.app->Frame(1.0 / 60);
    }
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3)->ReportAggregatesOnly(true);
