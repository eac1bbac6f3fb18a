#pragma once
// The real application headless with every screen, the battle screen among them, driven by a
// scripted input source; and small hand-made battles whose event logs tests fill themselves.
#include <memory>
#include <string>
#include <vector>

#include "battle_screen/battle_menu.h"
#include "battle_screen/visuals_control.h"
#include "engine/core/input.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "shell/support/shell_harness.h"

namespace fb {

struct BattleHarness {
    explicit BattleHarness(bool testMode = false, int width = 480, int height = 270);
    ~BattleHarness();

    // Runs frames of 1/60 s for `seconds` more of time.
    void Run(double seconds);
    // One frame of `dt`.
    void Frame(double dt = 1.0 / 60);

    MenuControl& mc() { return *shell.control; }
    BattleMenu& menu() { return *BattleMenu::Instance; }
    VisualsControl& visuals() { return *BattleMenu::Instance->visualsControl; }

    // A run of the first built-in deck entering the room as the game does (the battle screen
    // is opened by the start message); the rules' random source seeded first.
    std::shared_ptr<RunData> EnterRoom(const std::string& room, uint64_t seed);
    // Runs frames until the replay has shown the whole log and stopped (or `limit` seconds).
    bool RunUntilIdle(double limit = 120);
    // The run as the save file would give it back.
    std::shared_ptr<RunData> SavedAndLoaded();

    // A run with a battle of two bare players (no cards) as the controller's current run.
    std::shared_ptr<RunData> BareBattle();
    // Appends an event to the current battle's log (without raising it), with the current
    // player and step given.
    template <class E>
    std::shared_ptr<E> Log(int currentPlayer = 0, GameStep step = GameStep::Main, GamePhase phase = GamePhase::Main) {
        auto e = std::make_shared<E>();
        e->currentPlayerIndex = currentPlayer;
        e->currentStep = step;
        e->currentPhase = phase;
        e->runData = mc().runData.get();
        mc().runData->battle->gameEvents.push_back(e);
        return e;
    }

    ShellHarness shell;
    engine::ScriptedInput script;
};

}  // namespace fb
