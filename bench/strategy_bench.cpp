// One decision of each computer strategy on a full board: the main-phase question on a hand
// it cannot pay for (every step looks at every card and target, nothing is played), the next
// attack, the blocker and a warcry target. Only the choice is timed: none of them gives the
// battle a command, so no event is raised or delivered.
#include <benchmark/benchmark.h>

#include <memory>

#include "battles/register_battles.h"
#include "battles/strategies.h"
#include "cards/card_list.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/unit.h"

namespace {

using namespace fb;

// A battle position written straight into the fields, with no round played to reach it. The
// constructor leaves phase and step alone, so each benchmark sets them before it asks its
// question. The raw pointers stay valid only while `run` keeps the battle and its players.
struct FullBoard {
    std::shared_ptr<RunData> run = std::make_shared<RunData>();
    Battle* battle = nullptr;
    Player* players[2] = {nullptr, nullptr};

    // Zone, lane and slot are written after AddCard, so these values are the ones that stand. The
    // card comes back with its own type, which lets the caller go on to set fields such as those
    // of a Dice.
    template <class T>
    std::shared_ptr<T> Put(Player* p, std::shared_ptr<T> card, CardLocation zone, int lane, int slot) {
        p->AddCard(card, true);
        card->cardLocation = zone;
        card->laneIndex = lane;
        card->slotIndex = slot;
        return card;
    }

    // The caller keeps its own typed pointer to the room, through which it calls the strategy,
    // while the run shares ownership of the same object.
    explicit FullBoard(const std::shared_ptr<RoomBattle>& room) {
        // Runs again for each board built, so registering has to tolerate repeated calls.
        RegisterAllBattles();
        auto b = std::make_shared<Battle>();
        b->runData = run.get();
        run->battle = b;
        run->currentRoom = room;
        room->runData = run.get();
        battle = b.get();
        const CardList catalogue = Card::GetAllCards();
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_shared<Player>();
            p->runData = run.get();
            p->playerIndex = i;
            // Player 1 is the computer, the side whose decisions are timed.
            p->isAIControlled = i == 1;
            p->maxMana = 10;
            b->players.push_back(p);
            players[i] = p.get();
        }
        // A second loop, so that both players are in the battle before the first card is added.
        for (Player* p : players) {
            for (int lane = 0; lane < 3; ++lane) Put(p, std::make_shared<Fort>(), CardLocation::Forts, lane, -1);
            for (int lane = 0; lane < 3; ++lane) {
                auto d = Put(p, std::make_shared<Dice>(), CardLocation::Shield, lane, -1);
                d->augmentedUnitSaveID = -1;
                // The dice show 2, 3 and 4 in lanes 0, 1 and 2.
                d->currentNumber = 2 + lane;
            }
            int placed = 0;
            for (const CardPtr& c : catalogue) {
                // Takes the first six units in catalogue order, the same for both players. They
                // fill lane by lane: the third (placed = 2) goes to lane 1, slot 0, the sixth to
                // lane 2, slot 1. A catalogue with fewer units leaves slots empty.
                if (placed >= 6 || !std::dynamic_pointer_cast<Unit>(c)) continue;
                CardPtr unit = Card::GetCardByUniqueID(c->GetClassName());
                Put(p, unit, CardLocation::Board, placed / 2, placed % 2);
                ++placed;
            }
            // Steps of 21 spread the hand over the catalogue (entries 0, 21, 42 up to 126), and
            // the remainder wraps the index when the catalogue is shorter. It must not be empty,
            // or the remainder divides by zero.
            for (int i = 0; i < 7; ++i)
                Put(p, Card::GetCardByUniqueID(catalogue[static_cast<size_t>(i * 21 % catalogue.size())]->GetClassName()),
                    CardLocation::Hand, 0, 0);
            // Steps of 7 pass through every multiple of 21 used above, so each card of the hand
            // has a namesake in the draw pile.
            for (int i = 0; i < 20; ++i)
                Put(p, Card::GetCardByUniqueID(catalogue[static_cast<size_t>(i * 7 % catalogue.size())]->GetClassName()),
                    CardLocation::DrawPile, 0, 0);
        }
        battle->roundNumber = 5;
        // The computer is on turn by default; BlockDecision hands the turn to player 0.
        battle->currentPlayerIndex = 1;
    }
};

template <class Strategy>
void MainPhaseDecision(benchmark::State& state) {
    auto room = std::make_shared<Strategy>();
    FullBoard board(room);
    board.battle->currentPhase = GamePhase::Main;
    board.battle->currentStep = GameStep::Main;
    // All passes share one board, so a card played in one would change what the next one measures.
    // Only the current mana is emptied; maxMana stays at 10.
    board.players[1]->currentMana = 0;  // nothing affordable: the whole decision, no action
    for (auto _ : state) benchmark::DoNotOptimize(room->PlayMainPhase(board.players[1]));
}

template <class Strategy>
void AttackDecision(benchmark::State& state) {
    auto room = std::make_shared<Strategy>();
    FullBoard board(room);
    board.battle->currentPhase = GamePhase::Combat;
    board.battle->currentStep = GameStep::Attacking;
    // The chosen attack is dropped and never stored in the battle, so every pass decides from the
    // same position.
    for (auto _ : state) benchmark::DoNotOptimize(room->BuildAttackTarget(board.players[1]));
}

template <class Strategy>
void BlockDecision(benchmark::State& state) {
    auto room = std::make_shared<Strategy>();
    FullBoard board(room);
    board.battle->currentPlayerIndex = 0;
    board.battle->currentPhase = GamePhase::Combat;
    board.battle->currentStep = GameStep::Defending;
    // Needs at least one unit on player 0's board, since front() of an empty list is undefined.
    auto attacker = board.players[0]->GetBoardUnits().front();
    board.battle->attackingTarget = std::make_shared<Target>();
    // The attack names its cards by save ID, not by pointer: player 0's first unit against the
    // computer's first fort.
    board.battle->attackingTarget->sourceCardSaveID = attacker->saveID;
    board.battle->attackingTarget->defenderSaveID = board.players[1]->GetForts().front()->saveID;
    for (auto _ : state) benchmark::DoNotOptimize(room->ChooseDefender(board.players[1]));
}

// The same for every strategy: a random pick among the warcry's targets for the computer. The
// creature is the first catalogue one whose warcry needs a target and has some on this board.
void WarcryDecision(benchmark::State& state) {
    auto room = std::make_shared<AIBattleStandard>();
    FullBoard board(room);
    board.battle->currentPhase = GamePhase::Main;
    board.battle->currentStep = GameStep::Main;
    Player* computer = board.players[1];
    auto standing = computer->GetBoardUnits().back();
    // Frees one place on the computer's board; its lane and slot are then used for the warcry
    // candidates.
    standing->cardLocation = CardLocation::DiscardPile;
    CardPtr warcryCard;
    for (const CardPtr& c : Card::GetAllCards()) {
        auto* warcry = dynamic_cast<IWarcry*>(c.get());
        if (!warcry || !warcry->RequiresWarcryTarget()) continue;
        // The candidate must stand on the board under its player before its targets are asked for,
        // because they depend on the position.
        CardPtr card = board.Put(computer, Card::GetCardByUniqueID(c->GetClassName()), CardLocation::Board,
                                 standing->laneIndex, standing->slotIndex);
        if (!card->Kinds().warcry->GetValidWarcryTargets(true).empty()) {
            warcryCard = card;
            break;
        }
        // A rejected candidate leaves the board before the next one takes the same slot, so the
        // two never share it. It stays among the player's cards, in the discard pile.
        card->cardLocation = CardLocation::DiscardPile;
    }
    if (!warcryCard) {
        state.SkipWithError("no catalogue warcry has a target on this board");
        return;
    }
    // The label shows which creature was timed, since a change in the catalogue can make the
    // search stop at another one.
    state.SetLabel(warcryCard->GetClassName());
    for (auto _ : state) benchmark::DoNotOptimize(room->ChooseWarcryTarget(warcryCard));
}

// Each line is a benchmark with a board of its own. AIBattleCaster is timed for the main phase
// only, the other three also for attack and block.
BENCHMARK(MainPhaseDecision<AIBattleStandard>);
BENCHMARK(MainPhaseDecision<AIBattleAggro>);
BENCHMARK(MainPhaseDecision<AIBattleCaster>);
BENCHMARK(MainPhaseDecision<AIBattleControl>);
BENCHMARK(AttackDecision<AIBattleStandard>);
BENCHMARK(AttackDecision<AIBattleAggro>);
BENCHMARK(AttackDecision<AIBattleControl>);
BENCHMARK(BlockDecision<AIBattleStandard>);
BENCHMARK(BlockDecision<AIBattleAggro>);
BENCHMARK(BlockDecision<AIBattleControl>);
BENCHMARK(WarcryDecision);

}  // namespace
