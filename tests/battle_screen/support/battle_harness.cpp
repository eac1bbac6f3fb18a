/*
 * Starts the whole application headless, steps it through simulated time and puts battles into it
 * for the tests. The constructor prepares screens and size, starts the application and then plugs
 * in the scripted input. Afterwards a test installs a run, either through EnterRoom, which plays
 * by the game's own entry, or through BareBattle, which builds two players without cards; both
 * replace the controller's current run.
 */
#include "support/battle_harness.h"

#include "battle_screen/battle_screens.h"
#include "battle_screen/game_input.h"
#include <gtest/gtest.h>
#include "cards/default_decks.h"
#include "engine/core/random.h"
#include "engine/sdl/app.h"
#include "game/deck.h"

namespace fb {

BattleHarness::BattleHarness(bool testMode, int width, int height) : shell(false, testMode) {
    // Without the victory and defeat screens: they take an ended battle out of the run, and
    // these tests read the battle after its end.
    shell.screens = AllScreenTemplates();
    std::erase_if(*shell.screens, [](const ScreenTemplate& t) { return t.name == "VictoryMenu" || t.name == "DefeatMenu"; });
    shell.app->GetScene().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    shell.Start();
    shell.app->SetInputSource(&script);
    GameInput::Initialize();
    shell.RunUntil(0.5);
}

BattleHarness::~BattleHarness() {
    GameInput::Shutdown();
    // The script is declared after the shell and so destroyed first; the application must let go
    // of it before that.
    if (shell.app) shell.app->SetInputSource(nullptr);
}

void BattleHarness::Frame(double dt) { shell.app->Frame(dt); }

void BattleHarness::Run(double seconds) {
    // The loop's 1e-9 keeps rounding from adding a frame when the summed steps of 1/60 s end just
    // below the goal.
    const double end = shell.app->Time() + seconds;
    while (shell.app->Time() + 1e-9 < end) shell.app->Frame(1.0 / 60);
}

std::shared_ptr<RunData> BattleHarness::EnterRoom(const std::string& roomName, uint64_t seed) {
    engine::RulesRandom().Seed(seed);
    auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create(roomName));
    if (!room) return nullptr;
    auto run = MainRun::RunWithFirstDefaultDeck();
    run->isPvE = true;
    // Installed before the room is entered, so whatever entering sets off finds this run as the
    // current one.
    mc().runData = run;
    run->EnterNewRoom(room);
    return run;
}

bool BattleHarness::RunUntilIdle(double limit) {
    const double end = shell.app->Time() + limit;
    while (shell.app->Time() < end) {
        Frame();
        Battle* b = VisualsControl::CurrentBattle();
        const VisualsControl& v = visuals();
        // A stopped replay isn't enough, since the flag is also down before one starts. The index
        // must have reached the end too: 11 for a log of 12.
        if (b && !b->gameEvents.empty() && !v.processingEvents &&
            static_cast<size_t>(v.lastGameEventIndex + 1) == b->gameEvents.size())
            return true;
    }
    return false;
}

std::shared_ptr<RunData> BattleHarness::SavedAndLoaded() {
    std::string error;
    std::shared_ptr<RunData> loaded = RunData::LoadFromText(mc().runData->SaveToText(), &error);
    EXPECT_TRUE(loaded) << error;
    return loaded;
}

std::shared_ptr<RunData> BattleHarness::BareBattle() {
    auto run = std::make_shared<RunData>();
    run->inRun = true;
    auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create("Battle06"));
    run->currentRoom = room;
    if (room) room->runData = run.get();
    run->battle = std::make_shared<Battle>();
    run->battle->runData = run.get();
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_shared<Player>();
        p->playerIndex = i;
        p->isAIControlled = i == 1;
        p->runData = run.get();
        run->battle->players.push_back(p);
    }
    mc().runData = run;
    return run;
}

}  // namespace fb
