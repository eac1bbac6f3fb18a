// The test-mode opponent, its battles and the five test cards.
#include <gtest/gtest.h>

#include "battles/debug_battles.h"
#include "cards/effects/effects.h"
#include "engine/core/random.h"
#include "support/ai_board.h"

namespace fb::aitest {
namespace {

// With 3 mana the cost 3 creature is played and nothing is left for the other (3 - 3 = 0). With 2
// mana it is out of reach and the cost 1 creature goes instead. Comparing each location with the
// mana value checks both the card played and the card left in hand.
TEST(TestOpponent, PlaysTheCostliestAffordableCardFirst) {
    for (int mana : {3, 2}) {
        SCOPED_TRACE(mana);
        auto room = std::make_shared<TestAIBattle>();
        AiBoard b(room);
        b.computer->currentMana = mana;
        auto cheap = b.InHand(b.computer, std::make_shared<Creature>(1, 1, 1));
        auto dear = b.InHand(b.computer, std::make_shared<Creature>(3, 3, 3));
        ASSERT_TRUE(room->PlayMainPhase(b.computer));
        EXPECT_EQ(dear->cardLocation == CardLocation::Board, mana == 3);
        EXPECT_EQ(cheap->cardLocation == CardLocation::Board, mana == 2);
    }
}

// The sitting creatures are 1/1 and the new one is 3/3, so a replacement would look like a gain.
// Twenty seeds are tried so that one lucky draw cannot hide a wrong choice of slot.
TEST(TestOpponent, NeverReplacesWhileASlotIsFree) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::RulesRandom().Seed(seed);
        auto room = std::make_shared<TestAIBattle>();
        AiBoard b(room);
        // i / 2 is the lane and i % 2 the slot: 0 to 4 fill both slots of lanes 0 and 1 and slot 0
        // of lane 2, which leaves lane 2, slot 1 as the only free place.
        for (int i = 0; i < 5; ++i) b.OnBoard(b.computer, i / 2, i % 2, 1, 1, 0);
        auto creature = b.InHand(b.computer, std::make_shared<Creature>(3, 3, 1));
        ASSERT_TRUE(room->PlayMainPhase(b.computer));
        EXPECT_EQ(creature->laneIndex, 2);
        EXPECT_EQ(creature->slotIndex, 1);
        // Five before plus the new one: six units prove that none was pushed off the board.
        EXPECT_EQ(b.computer->GetBoardUnits().size(), 6u);
    }
}

TEST(TestOpponent, KeepsAtMostOneDieOnACreature) {
    auto room = std::make_shared<TestAIBattle>();
    AiBoard b(room);
    // Added before the lane 0 creature, so the die shows that list order decides, not lane order.
    auto first = b.OnBoard(b.computer, 2, 0);
    b.OnBoard(b.computer, 0, 0);
    ASSERT_TRUE(room->PlayMainPhase(b.computer));
    EXPECT_EQ(b.dice[1][0]->augmentedUnitSaveID, first->saveID);
    // False means no move is left; a main phase that kept finding dice to move would never end.
    EXPECT_FALSE(room->PlayMainPhase(b.computer));
}

// The forts of lanes 0 and 2 still stand while that of lane 1 is down, so a null target shows that
// the creature does not turn to another lane.
TEST(TestOpponent, AttacksOnlyTheFortOfItsOwnLane) {
    auto room = std::make_shared<TestAIBattle>();
    AiBoard b(room);
    b.battle->currentPhase = GamePhase::Combat;
    b.battle->currentStep = GameStep::Attacking;
    auto unit = b.OnBoard(b.computer, 1, 0, 3);
    b.FellFort(b.human, 1);
    EXPECT_EQ(room->BuildAttackTarget(b.computer), nullptr);
    b.forts[0][1]->missingHP = 0;
    auto target = room->BuildAttackTarget(b.computer);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->defenderSaveID, b.forts[0][1]->saveID);
    EXPECT_EQ(target->sourceCardSaveID, unit->saveID);
}

// The attack is in lane 2. The 9/9 in lane 0 was added first but is passed over for its lane, and
// the 1/1 is taken before the stronger 9/9 beside it, so strength plays no part.
TEST(TestOpponent, BlocksWithTheFirstAbleCreature) {
    auto room = std::make_shared<TestAIBattle>();
    AiBoard b(room);
    b.OnBoard(b.computer, 0, 0, 9, 9);
    auto first = b.OnBoard(b.computer, 2, 0, 1, 1);
    b.OnBoard(b.computer, 2, 1, 9, 9);
    b.Attack(b.OnBoard(b.human, 2, 0, 2, 2), 2);
    EXPECT_EQ(room->ChooseDefender(b.computer), first);
}

TEST(TestBattles, EnemyDecks) {
    TestBattle test;
    ASSERT_EQ(test.enemyCards.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(test.enemyCards[i]->GetClassName(), i < 5 ? "TestUnitYellow" : "TestUnitRed");
    TestYellowBattle yellow;
    EXPECT_EQ(yellow.enemyCards.size(), 30u);
    for (auto& card : yellow.enemyCards) EXPECT_EQ(card->faction, Faction::Yellow);
    EXPECT_TRUE(TestDeckBuilderBattle().enemyCards.empty());
    // The casts give both pointers one type, without which the braced list has no type to deduce.
    for (const RoomBattle* r : {static_cast<RoomBattle*>(&test), static_cast<RoomBattle*>(&yellow)}) {
        EXPECT_FALSE(r->isTutorialBattle || r->noMulligan || r->noInitialShuffle);
    }
}

// The sections share one board and build on each other: the spell's target count and its first
// target depend on the creatures put down earlier.
TEST(TestCards, StatsAndBehaviour) {
    auto room = std::make_shared<TestAIBattle>();
    AiBoard b(room);
    // The red assassin goes for the human's weakest creature.
    b.battle->currentPhase = GamePhase::Combat;
    b.battle->currentStep = GameStep::Attacking;
    auto red = b.Put(b.computer, std::make_shared<TestUnitRed>(), CardLocation::Board, 0, 0);
    EXPECT_EQ(red->GetPower(), 1);
    EXPECT_EQ(red->GetHP(), 3);
    EXPECT_TRUE(red->HasAssassin());
    b.OnBoard(b.human, 0, 0, 3);
    // Power 1 against 3, and in another lane than the red creature, so the choice follows weakness
    // and not the lane.
    auto weak = b.OnBoard(b.human, 1, 0, 1);
    auto attack = room->BuildAttackTarget(b.computer);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->defenderSaveID, weak->saveID);

    auto green = b.Put(b.computer, std::make_shared<TestUnitGreen>(), CardLocation::Board, 1, 0);
    EXPECT_TRUE(green->HasEffect({"Invade"}));
    EXPECT_EQ(green->GetPower(), 3);

    // The yellow warcry sets one die of the opponent to 1.
    b.battle->currentPhase = GamePhase::Main;
    // The attack section left the battle in combat; the cards below are played in the main step.
    b.battle->currentStep = GameStep::Main;
    b.SetDie(b.human, 2, 6);
    auto yellow = b.Put(b.computer, std::make_shared<TestUnitYellow>(), CardLocation::Board, 2, 0);
    EXPECT_TRUE(yellow->RequiresWarcryTarget());
    TargetList dice = yellow->GetValidWarcryTargets(true);
    ASSERT_EQ(dice.size(), 3u);
    // Put only places the creature, so the warcry is run by hand. Index 2 is the die of lane 2,
    // set to 6 above so that the change to 1 shows.
    yellow->PerformWarcry(dice[2]);
    EXPECT_EQ(b.dice[0][2]->currentNumber, 1);

    // The yellow spell: +2/+2 on an own creature until the end of the turn.
    auto spell = b.InHand(b.computer, std::make_shared<TestSpellYellow>());
    EXPECT_EQ(spell->GetCost(), 1);
    TargetList own = spell->GetTargets(true);
    EXPECT_EQ(own.size(), 3u);  // red, green, yellow
    // The first target is the red creature, the first one added: 1/3 becomes 3/5.
    b.battle->PlayerCommand(spell, own.front(), true);
    EXPECT_EQ(red->GetPower(), 3);
    EXPECT_EQ(red->GetHP(), 5);

    // The trap spell in hand can only be set in a trap slot, and then does nothing.
    auto trap = b.InHand(b.computer, std::make_shared<TestSpellTrapYellow>());
    TargetList slots = trap->GetTargets(true);
    ASSERT_FALSE(slots.empty());
    for (auto& t : slots) EXPECT_EQ(t->cardLocation, CardLocation::Traps);
    const size_t before = b.LogSize();
    b.battle->PlayerCommand(trap, slots.front(), true);
    EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
    // The end of a turn is announced to see that the set trap stays in its slot and does not
    // react.
    b.battle->BroadCastGameEvent(std::make_shared<GameEventTurnEnded>());
    EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
    EXPECT_GT(b.LogSize(), before);
}

}  // namespace
}  // namespace fb::aitest
