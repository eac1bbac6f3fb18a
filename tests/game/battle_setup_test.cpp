// The start of a battle: BeginBattle and SetupRestOfBattle in their exact order, and their variants.
#include <gtest/gtest.h>

#include "engine/core/broker.h"
#include "engine/core/random.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/ui_messages.h"
#include "support/battle_fixture.h"

namespace fb {
namespace {

using namespace fixture;
using Names = std::vector<std::string>;

Names Repeat(const char* name, int n) { return Names(static_cast<size_t>(n), name); }
// Lets the expected event lists below be written as sums. The left side is taken by value and
// returned, so a chain of sums changes none of its operands.
Names operator+(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The parameters say what should happen, while the game's options say what to leave out, hence the
// negations. Both decks hold 20 cards, nearly all alike, so that costs and lane colours are
// predictable.
GameOptions Options(bool mulligan, bool shuffle, int starting = 0) {
    GameOptions o;
    o.noMulligan = !mulligan;
    o.noInitialShuffle = !shuffle;
    o.startingPlayerIndex = starting;
    o.humanDeck = std::vector<std::string>(20, "FixtureCreature");
    o.humanDeck[0] = "FixtureInvaderCreature";  // printed Invade: applied when it joins its player
    o.enemyDeck = std::vector<std::string>(20, "FixtureTrapCreature");  // cost 3: the computer redraws
    return o;
}

TEST(BattleSetup, BeginBattleBuildsTwoPlayersAndPublishesTheStart) {
    int started = 0;
    // The address of `started` serves as the owner key for unsubscribing below.
    engine::MessageBroker::Instance().Subscribe<UIEventStartBattle>(&started, [&](const UIEventStartBattle&) { ++started; });
    auto options = Options(true, true);
    // Without set-up the battle stops right after BeginBattle, so the state can be checked before
    // any fort, die or drawn card exists.
    options.setup = false;
    auto game = MakeGame(options);
    // The broker outlives this test and the handler refers to a local variable, so it is removed
    // before any ASSERT can return early.
    engine::MessageBroker::Instance().UnsubscribeOwner(&started);
    EXPECT_EQ(started, 1);
    Battle& battle = game.battle();
    EXPECT_EQ(battle.runData, game.run.get());
    ASSERT_EQ(battle.players.size(), 2u);
    EXPECT_FALSE(game.human().isAIControlled);
    EXPECT_TRUE(game.computer().isAIControlled);
    EXPECT_EQ(game.human().maxMana, 2);
    EXPECT_EQ(game.computer().maxMana, 2);
    EXPECT_EQ(game.human().currentMana, 0);
    // The very enemy cards of the room, in order, every one in the draw pile; the deck's first
    // card on top.
    auto piles = game.computer().GetCardsAtLocation(CardLocation::DrawPile);
    ASSERT_EQ(piles.size(), game.room->enemyCards.size());
    // Compares pointers: the battle uses the room's card objects themselves, not copies.
    for (size_t i = 0; i < piles.size(); ++i) EXPECT_EQ(piles[i], game.room->enemyCards[i]);
    EXPECT_EQ(game.human().GetCardsAtLocation(CardLocation::DrawPile).front()->GetClassName(), "FixtureInvaderCreature");
    // The only events so far: the printed keyword, applied as the card joined.
    EXPECT_EQ(EventNames(battle), (Names{"GameEventEffectApplied"}));
    EXPECT_EQ(battle.currentPhase, GamePhase::Setup);
    EXPECT_EQ(battle.currentStep, GameStep::Mulligan);
}

TEST(BattleSetup, SetupRestOfBattleRaisesItsEventsInTheirOrderAndTheComputerMulligansFirst) {
    // Seeded before MakeGame, which already shuffles and draws, so every run plays out the same.
    engine::RulesRandom().Seed(3);
    auto game = MakeGame(Options(true, true));
    Battle& battle = game.battle();
    // The computer replaces its whole hand: five cards go back, the pile is shuffled and five new
    // ones are drawn.
    const Names mulliganWhole = Names{"GameEventMulliganStarted", "GameEventMulliganCardsChosen"} +
                                Repeat("GameEventCardChangedLocation", 5) + Names{"GameEventPlayerShuffledDrawPile"} +
                                Repeat("GameEventPlayerDrawsCard", 5) + Names{"GameEventMulliganAfterCompleted"};
    // The last entry is the human's mulligan, which has started and waits for a choice.
    const Names expected = Names{"GameEventEffectApplied", "GameEventGameStarted"} +
                           Repeat("GameEventPlayerCreatesCard", 12) + Repeat("GameEventPlayerShuffledDrawPile", 2) +
                           Repeat("GameEventPlayerDrawsCard", 10) + mulliganWhole + Names{"GameEventMulliganStarted"};
    EXPECT_EQ(EventNames(battle), expected);

    // Forts then dice of player 0, lanes 0..2, before any of player 1's.
    std::vector<std::pair<int, std::string>> created;
    for (const auto& e : battle.gameEvents)
        if (auto c = std::dynamic_pointer_cast<GameEventPlayerCreatesCard>(e)) {
            // The event carries only a save id, so the card is looked up through the run to learn
            // its owner and lane.
            CardPtr card = game.run->GetCardBySaveID(c->cardSaveID);
            created.emplace_back(card->player->playerIndex, card->GetClassName() + std::to_string(card->laneIndex));
        }
    ASSERT_EQ(created.size(), 12u);
    const char* kinds[] = {"Fort0", "Fort1", "Fort2", "Dice0", "Dice1", "Dice2"};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(created[i].first, i < 6 ? 0 : 1) << i;
        EXPECT_EQ(created[i].second, kinds[i % 6]) << i;
    }
    // Lanes take the deck's colours; the dice wait in Limbo for the first roll.
    for (const auto& fort : game.computer().GetForts()) EXPECT_EQ(fort->faction, Faction::Green);
    // The lanes do not follow the card counts: a single Black card is enough to claim the middle
    // lane.
    const Faction humanLanes[] = {Faction::Red, Faction::Black, Faction::Red};  // 19 Red cards, 1 Black
    for (int lane = 0; lane < 3; ++lane) {
        auto die = game.human().GetDice()[static_cast<size_t>(lane)];
        EXPECT_EQ(die->cardLocation, CardLocation::Limbo);
        EXPECT_EQ(die->faction, humanLanes[lane]);
        EXPECT_EQ(game.human().GetForts()[static_cast<size_t>(lane)]->faction, humanLanes[lane]);
    }
    // The draws: player 0's whole hand, then player 1's.
    std::vector<int> drawers;
    for (const auto& e : battle.gameEvents)
        if (auto d = std::dynamic_pointer_cast<GameEventPlayerDrawsCard>(e); d && d->isTurnAutoDrawn)
            drawers.push_back(game.run->GetCardBySaveID(d->cardSaveID)->player->playerIndex);
    EXPECT_EQ(drawers, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
    // The entries before it add up to 1 + 1 + 12 + 2 + 10 = 26, so the first mulligan event sits
    // at index 26.
    auto firstMulligan = std::dynamic_pointer_cast<GameEventMulliganStarted>(battle.gameEvents[26]);
    ASSERT_TRUE(firstMulligan);
    EXPECT_EQ(firstMulligan->playerIndex, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<GameEventMulliganStarted>(battle.gameEvents.back())->playerIndex, 0);

    // The human starts: the computer is current until the first turn and has one more mana.
    EXPECT_EQ(battle.startingPlayerIndex, 0);
    // The first turn passes play to the other player, so the one who does not start has to be
    // current now.
    EXPECT_EQ(battle.currentPlayerIndex, 1);
    EXPECT_EQ(game.human().maxMana, 2);
    // 2 to begin with, and 1 for not starting.
    EXPECT_EQ(game.computer().maxMana, 3);
    EXPECT_EQ(battle.currentPhase, GamePhase::Setup);
    EXPECT_EQ(battle.currentStep, GameStep::Mulligan);
    EXPECT_EQ(game.human().GetCardsAtLocation(CardLocation::Hand).size(), 5u);

    // The human's choice, then the first turn: round 1, the human's main step.
    game.human().PerformMulligan({});
    battle.NextTurn();
    EXPECT_EQ(battle.roundNumber, 1);
    EXPECT_EQ(battle.currentPlayerIndex, 0);
    EXPECT_EQ(battle.currentStep, GameStep::Main);
}

TEST(BattleSetup, AComputerHandWithACheapCardIsKept) {
    // Without a shuffle the deck order is the draw order, so the card at index 2 is certain to be
    // in the opening five.
    auto options = Options(true, false);
    options.enemyDeck[2] = "FixtureCreature";  // cost 1, drawn into the opening hand
    auto game = MakeGame(options);
    std::shared_ptr<GameEventMulliganCardsChosen> chosen;
    // The human has not chosen yet, so the event found here is the computer's.
    for (const auto& e : game.battle().gameEvents)
        if (auto c = std::dynamic_pointer_cast<GameEventMulliganCardsChosen>(e)) chosen = c;
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->playerIndex, 1);
    // One cheap card is enough to keep the whole hand, including the four that cost 3.
    EXPECT_TRUE(chosen->cardSaveIDsToReplace.empty());
    EXPECT_EQ(chosen->saveIDsToKeep.size(), 5u);
}

TEST(BattleSetup, VariantsWithoutMulliganWithoutShuffleAndWithTheComputerStarting) {
    {
        SCOPED_TRACE("no mulligan, no shuffle");
        auto options = Options(false, false);
        // The cards all differ, so their names reveal the draw order. The seventh has to stay in
        // the pile.
        options.humanDeck = {"FixtureWarcryCreature", "FixtureSiegeCreature", "FixtureTrapCreature",
                             "FixtureEnragedCreature", "FixtureCreature", "FixtureBoltSpell", "FixtureInvaderCreature"};
        auto game = MakeGame(options);
        Battle& battle = game.battle();
        EXPECT_EQ(CountEvents(battle, "GameEventMulliganStarted"), 0);
        EXPECT_EQ(CountEvents(battle, "GameEventPlayerShuffledDrawPile"), 0);
        // The first ids are drawn in order: five for the hand, the sixth by the first turn.
        Names hand;
        for (const CardPtr& c : game.human().GetCardsAtLocation(CardLocation::Hand)) hand.push_back(c->GetClassName());
        EXPECT_EQ(hand, (Names(options.humanDeck.begin(), options.humanDeck.begin() + 6)));
        EXPECT_EQ(battle.roundNumber, 1);
        EXPECT_EQ(battle.currentPlayerIndex, 0);
        EXPECT_EQ(battle.currentStep, GameStep::Main);
        // 2 to begin with, and 1 for the human's first turn.
        EXPECT_EQ(game.human().maxMana, 3);
        EXPECT_EQ(game.computer().maxMana, 3) << "2, and 1 for not starting";
    }
    {
        SCOPED_TRACE("the computer starts");
        auto game = MakeGame(Options(false, true, 1));
        Battle& battle = game.battle();
        EXPECT_EQ(battle.startingPlayerIndex, 1);
        // The computer took round 1 inside set-up; the human's first turn is round 1 as well.
        EXPECT_EQ(battle.roundNumber, 1);
        EXPECT_EQ(battle.currentPlayerIndex, 0);
        EXPECT_EQ(battle.currentStep, GameStep::Main);
        EXPECT_EQ(game.human().maxMana, 4) << "2, 1 for not starting, 1 for its turn";
        // 2, and 1 for the turn it has already taken; the starting player gets no extra mana.
        EXPECT_EQ(game.computer().maxMana, 3);
        auto firstTurn = std::find_if(battle.gameEvents.begin(), battle.gameEvents.end(),
                                      [](const GameEventPtr& e) { return e->GetClassName() == "GameEventTurnStarted"; });
        ASSERT_NE(firstTurn, battle.gameEvents.end());
        // The computer's turn has to be the first one in the log, which the final state alone
        // would not show.
        EXPECT_EQ((*firstTurn)->currentPlayerIndex, 1);
    }
}

TEST(BattleSetup, ATutorialBattleGivesTheHumanTheRoomsOwnCardObjects) {
    // This test builds its run by hand instead of through MakeGame, so it registers the fixture
    // classes itself.
    RegisterFixtureClasses();
    RunData run;
    auto room = std::make_shared<FixtureOpponentBattle>();
    room->isTutorialBattle = true;
    auto mine = std::make_shared<FixtureCreature>(4, 4, 4);
    room->playerCards = {mine};
    room->enemyCards = {std::make_shared<FixtureCreature>()};
    // Entering the room creates the battle, so the room's card lists must be filled before this
    // call.
    run.EnterNewRoom(room);  // no deck needed
    ASSERT_TRUE(run.battle);
    // Pointer equality again: the human plays with the very card the room holds.
    EXPECT_EQ(run.battle->players[0]->cards.front(), mine);
    EXPECT_EQ(room->playerCards.front(), mine) << "the room keeps them too";
    EXPECT_EQ(mine->player, run.battle->players[0].get());
    // The card was made by hand, and joining the battle must give it a save id by which events can
    // name it.
    EXPECT_GT(mine->saveID, 0);
    EXPECT_TRUE(run.IsTutorial());
}

}  // namespace
}  // namespace fb
