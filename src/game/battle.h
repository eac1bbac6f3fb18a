#pragma once
// Battle: the state of one fight between player 0 (the human) and player 1 (the computer), and
// the turn machine. It owns the two players and the game-event log.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/card.h"
#include "game/enums.h"
#include "game/game_event.h"
#include "game/player.h"
#include "game/target.h"

namespace fb {

class Unit;
class Dice;
class Fort;
class RunData;
class GameEventGameEnded;

class Battle {
public:
    Battle() = default;
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // ---- fields, in declared order (all saved but runData) ----
    int32_t maxPlayerHandSize = 7;
    // The event log, in the order the events were raised. Saved by the run as class name +
    // data string per event.
    std::vector<GameEventPtr> gameEvents;
    int32_t roundNumber = 0;
    RunData* runData = nullptr;
    int32_t startingPlayerIndex = 0;
    int32_t currentPlayerIndex = 1;
    // Index 0 the human, index 1 the computer. Saved by the run.
    std::vector<std::shared_ptr<Player>> players;
    GamePhase currentPhase = GamePhase::Setup;
    GameStep currentStep = GameStep::Mulligan;
    TargetPtr attackingTarget = std::make_shared<Target>();

    // The plain saved fields (the log and the players are saved by the run).
    template <class V>
    void Fields(V& v) {
        v("maxPlayerHandSize", maxPlayerHandSize);
        v("roundNumber", roundNumber);
        v("startingPlayerIndex", startingPlayerIndex);
        v("currentPlayerIndex", currentPlayerIndex);
        v("currentPhase", currentPhase);
        v("currentStep", currentStep);
        v("attackingTarget", attackingTarget);
    }

    // ---- events ----
    // The one way every rule raises an event.
    void BroadCastGameEvent(const GameEventPtr& gameEvent);

    // ---- turns ----
    Player* GetCurrentPlayer() const;
    void NextTurn();
    void NextStep();
    void EndTurnPhase();
    bool CheckEndGame();
    void PlayAIMainPhase(Player* aIPlayer);

    // ---- commands, attacks and combat ----
    void PlayerCommand(const CardPtr& card, const TargetPtr& target, bool payCost);
    void CommenceAttackStep();
    void ResolveAttackerDeclared(const TargetPtr& target);
    void ResolveAttackOnCreature(const std::shared_ptr<Unit>& attacker, const std::shared_ptr<Unit>& defender,
                                 const TargetPtr& target);
    void ResolveDefenderChosen(const std::shared_ptr<Unit>& defender, bool isBlocking);
    void ResolveNoBlockers();
    void UnitsFight(const std::shared_ptr<Unit>& attacker, const std::shared_ptr<Unit>& defender);
    void PlayAIAttackerStep(Player* aIPlayer);
    void PlayAIDefenderStep(Player* aIPlayer);
    void PlayAIWarcryTrigger(const CardPtr& warcryCard);
    bool MustChooseBlocker();

    // ---- queries (new lists: player 0's part, then player 1's) ----
    std::vector<std::shared_ptr<Unit>> GetAllBoardUnits() const;
    CardList GetAllPlacedTraps() const;
    std::vector<std::shared_ptr<Dice>> GetAllDice() const;
    std::vector<std::shared_ptr<Fort>> GetAllForts() const;
    TargetList GetAllTargetsOnBoard() const;
    // Every card of player 0, then player 1, in list order, without cards in RemovedFromGame
    // and removed effects: the listeners of events and the sources of every pipeline.
    CardList GetAllActiveCards() const;
    std::vector<GameEventPtr> GetEventsThisTurn() const;
    std::vector<GameEventPtr> GetEventsPreviousTurn() const;

    // ---- helpers ----
    // The entry of `players` at that index, or null.
    Player* GetPlayer(int playerIndex) const;
    // Whether the log holds a GameEventGameEnded (a battle ends once).
    bool HasGameEnded() const;
    // While the step is WarcryTrigger: the save id of the creature whose warcry target is
    // awaited (named by the last GameEventTurnStepBegun that named one); 0 in every other step.
    int32_t PendingWarcryCardSaveID() const;
    std::shared_ptr<GameEventGameEnded> FindGameEnded() const;

    // Safety net: raising stops below this depth of nested events (with a log line).
    static constexpr int kMaxEventDepth = 200;
    int eventDepth = 0;  // (not saved)

    // Safety net: the computer's main-phase moves and attacks of one turn stop at this bound
    // (with a log line). Ordinary play never comes near it.
    static constexpr int kMaxComputerActionsPerTurn = 200;
    int computerActionsThisTurn = 0;  // (not saved)

    // ---- attacks that change nothing ----
    // Whether, from the battle's present state, that attacker has already attacked that
    // defender in this turn's attack step and left every number of the battle as it was: the
    // same attack would do so again. Strategies never declare such an attack.
    bool IsFutileAttack(int32_t attackerSaveID, int32_t defenderSaveID) const;
    // Safety net: the attack step ends (with a log line) once this many attacks in a row have
    // changed nothing, whoever declares them.
    static constexpr int kMaxUnchangedAttacks = 50;

private:
    void CommandInMain(const CardPtr& card, const TargetPtr& target, bool payCost);
    void SetPhaseAndStep(GamePhase phase, GameStep step);
    // Sets the step and raises GameEventTurnStepBegun.
    void RaiseStepBegun(GameStep step);
    // Counts one computer decision; false (with a log line) once the bound is reached.
    bool CountComputerAction(const char* what);
    // Called at the start of every attack step with the attack just resolved (-1 when none):
    // compares the battle with the start of the previous attack step and returns how many
    // attacks in a row have changed nothing.
    int NoteAttackOutcome(int32_t attackerSaveID, int32_t defenderSaveID);
    // Every number of the battle that an attack can change, in card-list order.
    std::vector<int32_t> AttackStepState();
    void ForgetAttacksThisTurn();

    // (not saved: a loaded battle starts these afresh)
    std::vector<int32_t> attackersThisTurn_;  // units that declared an attack this turn
    std::vector<int32_t> lastAttackStepState_;  // empty: not taken at the last attack step
    std::vector<std::pair<int32_t, int32_t>> futileAttacks_;  // (attacker, defender) from that state
    int unchangedAttacks_ = 0;
};

}  // namespace fb
