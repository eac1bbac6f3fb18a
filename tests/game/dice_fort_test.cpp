/*
 * Drives dice and forts directly, without going through player commands, and checks where they end
 * up and which events they raise. Dice move between shield lanes, creatures and limbo, and a move
 * onto an occupied place turns into an exchange, so each step in a test depends on where earlier
 * ones left the dice. Damage to a fort reaches into the owner's draw pile, either revealing a
 * fort-break card or drawing a card, before the fall of the fort and the end of the game are
 * handled.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/test_battle.h"

namespace fb::test {
namespace {

TEST(Dice, MovingOntoAShieldOrACarriedCreatureExchangesTheDice) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto dice = t.p0->GetDice();
    // The die of lane 0 moves to lane 2 and the die it meets there takes over lane 0. Each of the
    // two raises its own location event.
    dice[0]->ChangeToShield(2);
    EXPECT_EQ(dice[0]->laneIndex, 2);
    EXPECT_EQ(dice[2]->cardLocation, CardLocation::Shield);
    EXPECT_EQ(dice[2]->laneIndex, 0);
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventDiceChangeLocation", "GameEventDiceChangeLocation"}));

    auto unit = t.MakeUnit(t.p0, 1, 0);
    dice[1]->AugmentUnit(unit.get());
    // The displaced die goes where the incoming one came from, lane 2, and not back to lane 1,
    // which it left when it was attached.
    dice[0]->AugmentUnit(unit.get());  // the lane-2 shield onto a creature that carries a die
    EXPECT_EQ(dice[1]->cardLocation, CardLocation::Shield);
    EXPECT_EQ(dice[1]->laneIndex, 2);
    EXPECT_EQ(dice[0]->cardLocation, CardLocation::Augments);
    EXPECT_EQ(dice[0]->augmentedUnitSaveID, unit->saveID);
    // The link has to resolve both ways, from the creature to its die and from the die to its
    // creature.
    EXPECT_EQ(unit->GetAumentingDice(), dice[0]);
    EXPECT_EQ(dice[0]->GetAugmentedUnit(), unit);

    // A die that already shields its lane raises two location events and changes nothing.
    const size_t log = t.LogSize();
    dice[2]->ChangeToShield(0);
    EXPECT_EQ(t.EventNames(log), (std::vector<std::string>{"GameEventDiceChangeLocation", "GameEventDiceChangeLocation"}));
    EXPECT_EQ(dice[2]->laneIndex, 0);
}

TEST(Dice, TakingTheDieFromAWoundedCreatureDestroysIt) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto unit = t.MakeUnit(t.p0, 0, 0, 2, 2);
    auto die = t.p0->GetDice()[0];
    die->AugmentUnit(unit.get());
    // Set directly, so no damage handling runs: with 2 hit points and 2 missing, just the attached
    // die keeps the creature alive.
    unit->missingHP = 2;
    // Hiding the die runs no test: the creature stays at 0 hit points.
    die->HideDice(nullptr, true);
    EXPECT_EQ(unit->cardLocation, CardLocation::Board);
    die->AugmentUnit(unit.get());
    // Clearing the lane first makes the next move a plain one. With a shield still there, the dice
    // would be exchanged and the creature would get another die.
    t.p0->GetDice()[1]->HideDice(nullptr, true);  // lane 1 has no shield now
    die->ChangeToShield(1);
    EXPECT_EQ(unit->cardLocation, CardLocation::DiscardPile);
    auto destroyed = t.Last<GameEventUnitDestroyed>();
    ASSERT_TRUE(destroyed);
    // The die that left is named as the source of the destruction.
    EXPECT_EQ(destroyed->sourceCardSaveID, die->saveID);
}

TEST(Dice, AShieldHitDownToZeroIsHiddenAndShowsOneAgain) {
    TestBattle t;
    t.AddFortsAndDice(t.p1);
    auto attacker = t.MakeUnit(t.p0, 0, 0, 4, 2);
    auto shield = t.p1->GetDice()[0];
    // 3 - 4 falls below zero, so the shield is destroyed and its number is put back to 1 instead
    // of keeping the remainder.
    shield->currentNumber = 3;
    shield->TakeDamage(attacker.get(), 4);
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventDiceTookDamage", "GameEventDiceChangeLocation",
                                                         "GameEventShieldDestroyed"}));
    EXPECT_EQ(t.Last<GameEventShieldDestroyed>()->sourceCardSaveID, attacker->saveID);
    EXPECT_EQ(shield->cardLocation, CardLocation::Limbo);
    EXPECT_EQ(shield->currentNumber, 1);
    auto hide = t.Last<GameEventDiceChangeLocation>();
    EXPECT_EQ(hide->laneIndex, -1);
    EXPECT_EQ(hide->oldCardLocation, CardLocation::Limbo);

    shield->currentNumber = -2147483647 - 1;  // a saved file may hold anything
    // Subtracting 5 from the smallest 32-bit value would overflow, so the damage step has to allow
    // for it and still end at 1. There is also no attacker to name this time.
    shield->TakeDamage(nullptr, 5);
    EXPECT_EQ(shield->currentNumber, 1);
}

TEST(Dice, MoveTargetsAreShieldPlacesOwnUnitsAndOtherDice) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto unit = t.MakeUnit(t.p0, 1, 1);
    // A card in the trap zone must not appear among the targets.
    t.Put(t.p0, std::make_shared<TestTrapSpell>(), CardLocation::Traps, 0);
    auto dice = t.p0->GetDice();
    auto targets = dice[0]->GetTargets(false);
    // Three shield places, one own unit and two other dice, in that order; the checks below rely
    // on it.
    ASSERT_EQ(targets.size(), 3u + 1u + 2u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(targets[static_cast<size_t>(i)]->cardLocation, CardLocation::Shield);
        // -1 marks a bare place that names no card.
        EXPECT_EQ(targets[static_cast<size_t>(i)]->defenderSaveID, -1);
    }
    EXPECT_EQ(targets[3]->defenderSaveID, unit->saveID);
    EXPECT_EQ(targets[4]->defenderSaveID, dice[1]->saveID);
    EXPECT_EQ(targets[5]->defenderSaveID, dice[2]->saveID);
    t.battle->currentStep = GameStep::Attacking;
    EXPECT_TRUE(dice[0]->GetTargets(false).empty());
}

TEST(Fort, DamageRevealsTheFirstFortBreakCardAnywhereInThePile) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto top = t.InPile(t.p0);
    auto second = t.InPile(t.p0);
    // Third in the pile, behind two ordinary cards, so the search has to look past the top. The
    // skipped cards stay in the pile.
    auto breaker = t.Put(t.p0, std::make_shared<TestFortBreakSpell>(), CardLocation::DrawPile);
    auto attacker = t.MakeUnit(t.p1, 0, 0);
    auto fort = t.p0->GetForts()[0];
    fort->TakeDamage(attacker.get(), 1);
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventFortTookDamage", "GameEventFortBreakCardDrawn",
                                                         "GameEventCardChangedLocation", "GameEventBeforeCardFortBreaks",
                                                         "GameEventCardDiscarded"}));
    EXPECT_EQ(breaker->breaks, 1);
    EXPECT_EQ(breaker->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(t.Last<GameEventCardDiscarded>()->sourceCardSaveID, fort->saveID);
    EXPECT_EQ(top->cardLocation, CardLocation::DrawPile);
    EXPECT_EQ(second->cardLocation, CardLocation::DrawPile);
    EXPECT_EQ(fort->GetHP(), 1);

    // A fort-break card that its fort break sends elsewhere is not discarded afterwards.
    auto keeper = t.Put(t.p0, std::make_shared<TestFortBreakSpell>(), CardLocation::DrawPile);
    // The card draws itself into the hand during its own fort break, so the discard that normally
    // follows has to check where the card is now.
    keeper->onBreak = [](TestFortBreakSpell& self) { self.DrawCard(nullptr, false); };
    fort->TakeDamage(attacker.get(), 1);
    EXPECT_EQ(keeper->cardLocation, CardLocation::Hand);
    // Reveal first, then the fall and the end check (player 1 of this fixture has no fort standing).
    const auto names = t.EventNames();
    // Guards the index below: with fewer than two names the unsigned subtraction would wrap
    // around.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "GameEventFortDestroyed");
    EXPECT_EQ(names.back(), "GameEventGameEnded");
    EXPECT_EQ(fort->GetHP(), 0);
}

TEST(Fort, WithoutAFortBreakCardTheOwnerDraws) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto top = t.InPile(t.p0);
    t.InPile(t.p0);
    auto fort = t.p0->GetForts()[1];
    // No card in this pile has a fort break, so the owner draws the top one, with the fort as the
    // source of the draw.
    fort->TakeDamage(nullptr, 1);
    EXPECT_EQ(t.EventNames(), (std::vector<std::string>{"GameEventFortTookDamage", "GameEventPlayerDrawsCard",
                                                         "GameEventNonFortBreakCardDrawnAfterFortDamage"}));
    EXPECT_EQ(top->cardLocation, CardLocation::Hand);
    EXPECT_EQ(t.Last<GameEventPlayerDrawsCard>()->sourceCardSaveID, fort->saveID);

    // An empty pile only logs; a fallen fort can be healed back.
    TestBattle empty;
    empty.AddFortsAndDice(empty.p0);
    auto last = empty.p0->GetForts()[2];
    engine::LogCapture log;
    // Two damage takes the fort from 2 to 0 in one hit. The failed draw adds no event, yet the
    // fall and the end check still follow.
    last->TakeDamage(nullptr, 2);
    EXPECT_TRUE(log.Contains("Player has no cards to draw, lose game"));
    EXPECT_EQ(empty.EventNames(), (std::vector<std::string>{"GameEventFortTookDamage", "GameEventFortDestroyed",
                                                             "GameEventGameEnded"}));
    EXPECT_EQ(last->GetHP(), 0);
    last->HealFort(nullptr, 1);
    EXPECT_EQ(last->GetHP(), 1);
    EXPECT_EQ(empty.Last<GameEventFortHealed>()->amount, 1);
}

}  // namespace
}  // namespace fb::test
