// The turn machine: the start of a turn, the end of the main phase, the end of a turn and the
// end of the battle.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/dice.h"
#include "game/fort.h"
#include "support/battle_fixture.h"

namespace fb {
namespace {

using fixture::CountEvents;
using fixture::EventNames;
using fixture::GameOptions;
using fixture::MakeGame;
using fixture::PlaceUnit;
using Names = std::vector<std::string>;

// Reads the step stored in the event when it was logged, which may differ from the battle's
// present step.
GameStep StepOf(const GameEventPtr& e) { return e->currentStep; }

TEST(TurnMachine, FirstTurnStartsRoundOneWithTheExactEventsOfATurnStart) {
    // Fixes the sequence of random numbers so that a failure repeats. The dice checks below only
    // ask for 1 to 6 and do not depend on this seed.
    engine::RulesRandom().Seed(7);
    auto game = MakeGame();  // no mulligan: the first turn begins at once
    Battle& battle = game.battle();
    // Events from setting up the game come before the first round change and are skipped. Without
    // a round change, from ends at the size of the log and the assertion stops the test before an
    // index is used.
    size_t from = 0;
    while (from < battle.gameEvents.size() && battle.gameEvents[from]->GetClassName() != "GameEventRoundChanged") ++from;
    ASSERT_LT(from, battle.gameEvents.size());

    const Names dieRoll = {"GameEventDiceChangedNumber", "GameEventDiceChangeLocation"};
    Names expected = {"GameEventRoundChanged", "GameEventTurnStarted", "GameEventTurnPhaseBegun", "GameEventTurnStepBegun"};
    // Each die raises its pair of events before the next die starts, so the dice fill offsets 4 to
    // 9. The seven names added afterwards fill 10 to 16, which makes 17 events. The comparison
    // runs to the end of the log, so an extra event after the main step fails it too.
    for (int die = 0; die < 3; ++die) expected.insert(expected.end(), dieRoll.begin(), dieRoll.end());
    for (const char* name : {"GameEventTurnStepBegun", "GameEventPlayerDrawsCard", "GameEventTurnStepBegun",
                             "GameEventPlayerChangedMaxMana", "GameEventPlayerReplenishedMana",
                             "GameEventTurnPhaseBegun", "GameEventTurnStepBegun"})
        expected.push_back(name);
    EXPECT_EQ(EventNames(battle, from), expected);

    // The steps as the snapshots saw them.
    const auto& log = battle.gameEvents;
    EXPECT_EQ(StepOf(log[from + 3]), GameStep::Stand);
    EXPECT_EQ(StepOf(log[from + 10]), GameStep::Draw);
    EXPECT_EQ(StepOf(log[from + 12]), GameStep::Resource);
    // Offset 15 is a phase event, so here the phase is checked; the step event of the main phase
    // follows at 16.
    EXPECT_EQ(log[from + 15]->currentPhase, GamePhase::Main);
    EXPECT_EQ(StepOf(log[from + 16]), GameStep::Main);

    EXPECT_EQ(battle.roundNumber, 1);
    EXPECT_EQ(battle.currentPlayerIndex, 0);
    EXPECT_EQ(battle.currentStep, GameStep::Main);
    // The maximum is raised before the mana is refilled, as the event order above shows, so the
    // refill already reaches the new maximum of 3.
    EXPECT_EQ(game.human().maxMana, 3);
    EXPECT_EQ(game.human().currentMana, 3);
    // Die i shields lane i, with a number from 1 to 6.
    auto dice = game.human().GetDice();
    for (int lane = 0; lane < 3; ++lane) {
        EXPECT_EQ(dice[lane]->cardLocation, CardLocation::Shield);
        EXPECT_EQ(dice[lane]->laneIndex, lane);
        EXPECT_GE(dice[lane]->currentNumber, 1);
        EXPECT_LE(dice[lane]->currentNumber, 6);
    }
}

TEST(TurnMachine, EndingTheHumanTurnPlaysTheWholeComputerTurnAndReturnsInTheNextHumanMain) {
    auto game = MakeGame();
    Battle& battle = game.battle();
    // The only unit on the board when the human's turn ends, which is why exactly one heal event
    // is expected below. It gets one although nothing has hurt it.
    auto unit = PlaceUnit(game.human(), 0, 0);
    const size_t from = battle.gameEvents.size();
    // Has to exist before NextStep, so that the skipped combats of both turns fall into the
    // capture.
    engine::LogCapture log;

    // This one call returns only after the human's turn has ended, the computer has played its
    // turn and the human's second turn has reached its main step.
    battle.NextStep();

    const Names names = EventNames(battle, from);
    // Two phase events in a row, combat and then end, with no step event between them: that is how
    // a skipped combat looks in the log.
    const Names roundOneEnd = {"GameEventTurnPhaseBegun", "GameEventTurnPhaseBegun", "GameEventUnitHealed",
                               "GameEventTurnEnded", "GameEventTurnStarted"};
    ASSERT_GE(names.size(), roundOneEnd.size());
    // The size assertion above guarantees the five names; without it, begin() + 5 could run past
    // the end.
    EXPECT_EQ(Names(names.begin(), names.begin() + 5), roundOneEnd);
    EXPECT_EQ(battle.gameEvents[from]->currentPhase, GamePhase::Combat);
    EXPECT_EQ(battle.gameEvents[from + 1]->currentPhase, GamePhase::End);
    // The player has already changed when the turn start is logged, so that event carries the
    // computer's index.
    EXPECT_EQ(battle.gameEvents[from + 4]->currentPlayerIndex, 1);
    // No attack step in round 1, for either side.
    EXPECT_EQ(log.Count("Skipping combat round 1"), 2);
    for (size_t i = from; i < battle.gameEvents.size(); ++i)
        if (battle.gameEvents[i]->GetClassName() == "GameEventTurnStepBegun") {
            EXPECT_NE(battle.gameEvents[i]->currentStep, GameStep::Attacking) << i;
        }

    // The computer's turn is round 1 too; the round changes only when the human's turn comes again.
    int roundChanges = 0;
    for (size_t i = from; i < battle.gameEvents.size(); ++i)
        if (battle.gameEvents[i]->GetClassName() == "GameEventRoundChanged") {
            ++roundChanges;
            // The round change is raised after the turn has passed back, so its snapshot names
            // player 0.
            EXPECT_EQ(battle.gameEvents[i]->currentPlayerIndex, 0);
        }
    EXPECT_EQ(roundChanges, 1);
    EXPECT_EQ(battle.roundNumber, 2);
    EXPECT_EQ(battle.currentPlayerIndex, 0);
    EXPECT_EQ(battle.currentPhase, GamePhase::Main);
    EXPECT_EQ(battle.currentStep, GameStep::Main);
    EXPECT_FALSE(game.computer().GetBoardUnits().empty()) << "the fixture computer played its creatures";
}

TEST(TurnMachine, StepsThatWaitForNoSignalIgnoreNextStep) {
    for (GameStep step : {GameStep::Mulligan, GameStep::WarcryTrigger, GameStep::ResolvingDamage, GameStep::End,
                          GameStep::EndOfTurnDiscard}) {
        // Each step gets a new game, because forcing the step leaves a battle whose step and phase
        // may not fit together.
        auto game = MakeGame();
        Battle& battle = game.battle();
        // Written straight into the field, without the events that normally lead there, so the
        // test covers only how NextStep treats the value. Such steps are left through other calls:
        // a mulligan, for example, by PerformMulligan and then NextTurn.
        battle.currentStep = step;
        const size_t before = battle.gameEvents.size();
        battle.NextStep();
        EXPECT_EQ(battle.gameEvents.size(), before) << ToString(step);
        EXPECT_EQ(battle.currentStep, step);
        EXPECT_EQ(battle.currentPlayerIndex, 0);
    }
}

TEST(TurnMachine, EveryBoardUnitOfBothSidesHealsAtTheEndOfATurn) {
    auto game = MakeGame(fixture::WithRoom("RoomBattle"));
    Battle& battle = game.battle();
    auto hurt = PlaceUnit(game.human(), 0, 0, 1, 4);
    auto whole = PlaceUnit(game.computer(), 1, 0, 1, 3);
    // 3 of its 4 hit points are gone, so a full heal has to report 3.
    hurt->missingHP = 3;
    const size_t from = battle.gameEvents.size();
    battle.NextStep();  // round 1: the turn ends at once

    std::vector<std::pair<int, int>> healed;  // unit, amount
    for (size_t i = from; i < battle.gameEvents.size(); ++i)
        if (auto e = std::dynamic_pointer_cast<GameEventUnitHealed>(battle.gameEvents[i])) {
            healed.emplace_back(e->unitSaveID, e->amount);
            // NextStep also plays the computer's turn, which ends with heals of its own. The first
            // two events are the ones from the end of the human's turn.
            if (healed.size() == 2) break;
        }
    // Player 0's unit comes before player 1's, and the unhurt unit reports an amount of 0 instead
    // of being left out.
    EXPECT_EQ(healed, (std::vector<std::pair<int, int>>{{hurt->saveID, 3}, {whole->saveID, 0}}));
    EXPECT_EQ(hurt->missingHP, 0);
}

// Puts every card of `player`'s draw pile into the discard pile.
void EmptyDrawPile(Player& player) {
    // Only the zone field changes: the cards stay in the player's list and no event is logged.
    for (const CardPtr& c : player.GetCardsAtLocation(CardLocation::DrawPile)) c->cardLocation = CardLocation::DiscardPile;
}
void FellForts(Player& player) {
    // Uses up the hit points through the field alone, without DestroyFort, so no event is logged
    // and the battle does not notice until it next checks for an end.
    for (const auto& fort : player.GetForts()) fort->missingHP = fort->initialHP;
}

TEST(TurnMachine, CheckEndGameTriesPlayerZerosLossFirstAndEndsTheBattleOnce) {
    struct Case {
        const char* name;
        bool humanForts, computerForts, humanPile, computerPile;  // true: lost
        int winner;                                               // -1: not decided
    };
    // The rows with two losses pin the order of the checks: forts before piles, and player 0
    // before player 1 within each kind. Both sides' forts fallen gives winner 1. Computer forts
    // fallen with the human pile empty gives winner 0, because the forts are looked at before the
    // pile.
    const Case cases[] = {
        {"nothing lost", false, false, false, false, -1},
        {"human forts fallen", true, false, false, false, 1},
        {"computer forts fallen", false, true, false, false, 0},
        {"both sides' forts fallen", true, true, false, false, 1},
        {"human pile empty", false, false, true, false, 1},
        {"computer pile empty", false, false, false, true, 0},
        {"both piles empty", false, false, true, true, 1},
        {"computer forts fallen, human pile empty", false, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = MakeGame();
        if (c.humanForts) FellForts(game.human());
        if (c.computerForts) FellForts(game.computer());
        if (c.humanPile) EmptyDrawPile(game.human());
        if (c.computerPile) EmptyDrawPile(game.computer());
        Battle& battle = game.battle();
        EXPECT_EQ(battle.CheckEndGame(), c.winner >= 0);
        // A decided battle answers true again, but the second call finds the end already logged
        // and adds no event, so the count below stays at 1.
        EXPECT_EQ(battle.CheckEndGame(), c.winner >= 0) << "asked again";
        EXPECT_EQ(CountEvents(battle, "GameEventGameEnded"), c.winner >= 0 ? 1 : 0);
        // Null in the undecided case, where there is no winner to compare.
        if (auto ended = battle.FindGameEnded()) {
            EXPECT_EQ(ended->winningPlayerIndex, c.winner);
        }
    }
}

TEST(TurnMachine, ABattleThatHasEndedStopsAtTheEndOfTheTurn) {
    auto game = MakeGame();
    Battle& battle = game.battle();
    // Nothing is checked at this point; the fallen forts are noticed inside NextStep, when the
    // turn ends.
    FellForts(game.computer());
    battle.NextStep();
    EXPECT_EQ(CountEvents(battle, "GameEventGameEnded"), 1);
    EXPECT_EQ(battle.currentPlayerIndex, 0) << "the turn does not pass";
    // With the end as the last entry, no later turn start can have been logged.
    EXPECT_EQ(battle.gameEvents.back()->GetClassName(), "GameEventGameEnded");
    // A surrender raised afterwards finds the earlier end and adds nothing.
    auto surrender = std::make_shared<GameEventGameEnded>();
    surrender->winningPlayerIndex = 1;
    battle.BroadCastGameEvent(surrender);
    EXPECT_EQ(CountEvents(battle, "GameEventGameEnded"), 1);
    // The first result stands: the winner remains 0 although the surrender names 1.
    EXPECT_EQ(battle.FindGameEnded()->winningPlayerIndex, 0);
}

TEST(TurnMachine, TheHandIsCutToSevenAtTheEndOfATurn) {
    // The human is asked for the surplus and the turn waits; the computer discards its first cards.
    auto game = MakeGame(fixture::WithRoom("RoomBattle"));
    Battle& battle = game.battle();
    Player& human = game.human();
    for (int i = 0; i < 3; ++i) human.DrawACard(nullptr, false);  // 6 + 3 = 9 cards
    // In round 1 there is no combat, so this goes directly to the end phase and stops there to
    // wait for the discard.
    battle.NextStep();
    EXPECT_EQ(battle.currentPhase, GamePhase::End);
    EXPECT_EQ(battle.currentStep, GameStep::EndOfTurnDiscard);
    EXPECT_EQ(battle.currentPlayerIndex, 0);
    auto started = std::dynamic_pointer_cast<GameEventEndOfTurnDiscardStarted>(battle.gameEvents.back());
    ASSERT_TRUE(started);
    // 9 cards less the limit of 7.
    EXPECT_EQ(started->numberOfCardsToDiscard, 2);

    Player& computer = game.computer();
    for (int i = 0; i < 3; ++i) computer.DrawACard(nullptr, false);  // 5 + 3, and its turn draw makes 9
    // Taken before the computer's turn. Its turn draw comes later, so the first two cards here are
    // the ones it is expected to give up when it goes from 9 to 7.
    const CardList computerHand = computer.GetCardsAtLocation(CardLocation::Hand);
    CardList chosen = human.GetCardsAtLocation(CardLocation::Hand);
    chosen.resize(2);
    human.PerformEndOfTurnDiscard(chosen);
    // Choosing the cards does not pass the turn by itself. NextTurn takes up the waiting turn
    // change, and the computer's whole turn runs before it returns.
    battle.NextTurn();

    std::shared_ptr<GameEventEndOfTurnDiscardCardsChosen> computerDiscard;
    // The player index singles out the computer's discard from one made in the human's turn. If
    // several match, the last one is kept.
    for (const auto& e : battle.gameEvents)
        if (auto d = std::dynamic_pointer_cast<GameEventEndOfTurnDiscardCardsChosen>(e); d && e->currentPlayerIndex == 1)
            computerDiscard = d;
    ASSERT_TRUE(computerDiscard);
    EXPECT_EQ(computerDiscard->cardSaveIDsToDiscard, (std::vector<int32_t>{computerHand[0]->saveID, computerHand[1]->saveID}));
    EXPECT_EQ(computer.GetCardsAtLocation(CardLocation::Hand).size(), 7u);
    EXPECT_EQ(battle.currentPlayerIndex, 0);
    EXPECT_EQ(battle.currentStep, GameStep::Main);
}

TEST(TurnMachine, AHandOfSevenKeepsEveryCard) {
    auto game = MakeGame(fixture::WithRoom("RoomBattle"));
    game.human().DrawACard(nullptr, false);  // 7 cards
    game.battle().NextStep();
    // Seven is still allowed; an eighth card would be the first surplus one.
    EXPECT_EQ(CountEvents(game.battle(), "GameEventEndOfTurnDiscardStarted"), 0);
    // Being back in the main step shows that the turn passed to the computer and returned without
    // waiting for a discard.
    EXPECT_EQ(game.battle().currentStep, GameStep::Main);
}

TEST(TurnMachine, PreviousTurnMeansTheCurrentPlayersOwnPreviousTurn) {
    auto game = MakeGame(fixture::WithRoom("RoomBattle"));
    Battle& battle = game.battle();
    battle.NextStep();  // round 1 ends for both; round 2, the human
    battle.NextStep();  // round 2 combat: nothing can attack, so the turn ends; round 3
    ASSERT_EQ(battle.roundNumber, 3);
    // The computer also had a turn in round 2, after this one. Taking simply the latest finished
    // turn would give events with player index 1.
    for (const auto& e : battle.GetEventsPreviousTurn()) {
        EXPECT_EQ(e->roundNumber, 2);
        EXPECT_EQ(e->currentPlayerIndex, 0);
    }
    // The loop above also passes on an empty list, so this check is what gives it force.
    EXPECT_FALSE(battle.GetEventsPreviousTurn().empty());
    for (const auto& e : battle.GetEventsThisTurn()) {
        EXPECT_EQ(e->roundNumber, 3);
        EXPECT_EQ(e->currentPlayerIndex, 0);
    }
}

TEST(TurnMachine, ActiveCardsLeaveOutRemovedCardsAndRemovedEffects) {
    auto game = MakeGame();
    Player& human = game.human();
    auto unit = PlaceUnit(human, 0, 0);
    auto kept = unit->ApplyEffect(std::make_shared<fixture::Invade>(), nullptr, 1);
    auto discarded = human.GetCardsAtLocation(CardLocation::DrawPile).front();
    discarded->DiscardCard(nullptr);
    // The first card has already left the draw pile, so front() now gives a different one.
    auto removed = human.GetCardsAtLocation(CardLocation::DrawPile).front();
    removed->RemoveFromGame(nullptr);
    auto gone = unit->ApplyEffect(std::make_shared<Effect>(), nullptr, 1);
    gone->RemoveThisEffect(nullptr);
    const CardList active = game.battle().GetAllActiveCards();
    // Compares pointers, so it finds this very card and not another of the same class.
    auto has = [&](const CardPtr& c) { return std::find(active.begin(), active.end(), c) != active.end(); };
    // Lying in the discard pile does not make a card inactive, unlike removal from the game.
    EXPECT_TRUE(has(discarded));
    EXPECT_TRUE(has(kept));
    EXPECT_FALSE(has(removed));
    EXPECT_FALSE(has(gone));
}

}  // namespace
}  // namespace fb
