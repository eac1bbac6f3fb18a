// The campaign's screens at 1920 x 1080 headless, each timed from the click (or the battle
// screen's hand-over) that opens it to the end of its first full frame: the adventure from the
// title's Continue, the dialogue from the adventure's start button, the settings from the
// adventure's settings button, and victory and defeat from the end of a battle (the run saved, as
// the game does).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/broker.h"
#include "engine/core/tween.h"
#include "game/battle.h"
#include "game/room.h"
#include "game/run_data.h"
#include "shell/adventure_menu.h"
#include "shell/dialogue_menu.h"
#include "shell/end_game.h"
#include "shell/main_menu.h"
#include "shell/settings_menu.h"
#include "shell/ui_events.h"
#include "headless_shell.h"
#include "shell/support/screen_pointer.h"

using namespace fb;

namespace {

// Battles completed in the benchmark's run: the adventure shows battle 13, inside a realm (no
// realm animation on top).
constexpr int kDone = 12;

struct CampaignBench : bench::HeadlessShell {
    explicit CampaignBench(benchmark::State& state) : HeadlessShell(state, "campaign") {
        if (!app) return;
        pointer = std::make_unique<ScreenPointer>(*app);
        Settle(3.5);
        mc->settings.completedTutorial = true;
        mc->settings.completedDeckTutorial = true;
        NewRun();
        mc->dataControl.SaveData();
    }
    ~CampaignBench() { pointer.reset(); }

    // A campaign run with kDone battles behind it and its deck.
    void NewRun() {
        auto run = std::make_shared<RunData>();
        run->BeginRun();
        run->battlesCompleted = kDone;
        run->SaveRun();
        mc->runData = run;
    }
    // Every screen closed, animations and waits dropped.
    void CloseAll() {
        for (BasicMenu* m : {static_cast<BasicMenu*>(mc->GetMenu<MainMenu>()), static_cast<BasicMenu*>(mc->GetMenu<AdventureMenu>()),
                             static_cast<BasicMenu*>(mc->GetMenu<RealmsMenu>()), static_cast<BasicMenu*>(mc->GetMenu<DialogueMenu>()),
                             static_cast<BasicMenu*>(mc->GetMenu<SettingsMenu>()), static_cast<BasicMenu*>(mc->GetMenu<VictoryMenu>()),
                             static_cast<BasicMenu*>(mc->GetMenu<DefeatMenu>())})
            if (m && m->IsOpen()) m->HideMenu(true);
        engine::Tweens::Main().KillAll();
        app->Frame(1.0 / 60);
    }
    void OpenAdventure() {
        CloseAll();
        engine::MessageBroker::Instance().Publish(UIEventShowAdventureMenu{});
        app->Frame(1.0 / 60);
        engine::Tweens::Main().KillAll();
    }
    // The pointer rests on the widget; the timed part is the press there and the next frame.
    void Aim(const engine::Node* n) { pointer->MoveTo(n); }
    void Press(const engine::Node* n) {
        pointer->script.Click(pointer->PointOf(n));
        app->Frame(1.0 / 60);
    }

    std::unique_ptr<ScreenPointer> pointer;
};

// Runs `open` timed, `prepare` and the check that the screen is shown untimed.
template <class Menu>
void Measure(benchmark::State& state, CampaignBench& b, const std::function<void()>& prepare, const std::function<void()>& open) {
    Menu* menu = b.mc->GetMenu<Menu>();
    if (!menu) {
        state.SkipWithError("screen not built");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        open();
        state.PauseTiming();
        if (!menu->IsOpen()) {
            state.SkipWithError("the screen did not open");
            break;
        }
        state.ResumeTiming();
    }
}

void BM_OpenAdventureFromContinue(benchmark::State& state) {
    CampaignBench b(state);
    if (!b.app) return;
    MainMenu* title = b.mc->GetMenu<MainMenu>();
    Measure<AdventureMenu>(
        state, b,
        [&] {
            b.CloseAll();
            title->ShowMainMenu();
            b.app->Frame(1.0 / 60);
            engine::Tweens::Main().KillAll();
            if (auto* g = title->buttonHolderCanvasGroup) g->alpha = 1;
            b.Aim(title->continueButton->GetNode());
        },
        [&] { b.Press(title->continueButton->GetNode()); });
}

void BM_OpenDialogueFromStart(benchmark::State& state) {
    CampaignBench b(state);
    if (!b.app) return;
    AdventureMenu* adventure = b.mc->GetMenu<AdventureMenu>();
    Measure<DialogueMenu>(
        state, b,
        [&] {
            b.OpenAdventure();
            b.Aim(adventure->startBattleButton->GetNode());
        },
        [&] { b.Press(adventure->startBattleButton->GetNode()); });
}

void BM_OpenSettingsFromAdventure(benchmark::State& state) {
    CampaignBench b(state);
    if (!b.app) return;
    AdventureMenu* adventure = b.mc->GetMenu<AdventureMenu>();
    Measure<SettingsMenu>(
        state, b,
        [&] {
            b.OpenAdventure();
            b.Aim(adventure->settingsButton->GetNode());
        },
        [&] { b.Press(adventure->settingsButton->GetNode()); });
}

// The run in the middle of battle 13, then the battle screen's hand-over at its end.
template <class Menu, class Shown>
void EndOfBattle(benchmark::State& state) {
    CampaignBench b(state);
    if (!b.app) return;
    Measure<Menu>(
        state, b,
        [&] {
            b.CloseAll();
            b.NewRun();
            auto& run = *b.mc->runData;
            run.currentRoom = Room::Create(RoomBattle::GetAllBattles()[kDone]->GetUniqueID());
            run.battle = std::make_shared<Battle>();
        },
        [&] {
            engine::MessageBroker::Instance().Publish(Shown{});
            b.app->Frame(1.0 / 60);
        });
}

void BM_OpenVictory(benchmark::State& state) { EndOfBattle<VictoryMenu, UIEventShowVictory>(state); }
void BM_OpenDefeat(benchmark::State& state) { EndOfBattle<DefeatMenu, UIEventShowDefeat>(state); }

#define CAMPAIGN_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true)
CAMPAIGN_BENCH(BM_OpenAdventureFromContinue);
CAMPAIGN_BENCH(BM_OpenDialogueFromStart);
CAMPAIGN_BENCH(BM_OpenSettingsFromAdventure);
CAMPAIGN_BENCH(BM_OpenVictory);
CAMPAIGN_BENCH(BM_OpenDefeat);

}  // namespace
