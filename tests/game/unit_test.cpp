/*
 * Checks creatures in a hand-built battle: each test places its cards, sets the step where it
 * matters and calls the unit directly. The targets a unit gets depend on its zone and the battle's
 * step: summoning places from the hand, swaps in the main step, forts or enemy units when
 * attacking, the attacker when defending. Target lists are turned into strings and compared whole,
 * so their order counts as well as their content. The damage and state tests compare logged events
 * and the fields left behind.
 */
#include <gtest/gtest.h>

#include "support/test_battle.h"

namespace fb::test {
namespace {

// A free slot reads like "Board 1/1"; a target naming the card with save id 12 in lane 0, slot 0
// reads "Board 0/0 #12". A defenderSaveID of -1 means that no card is named.
std::vector<std::string> Describe(const TargetList& list) {
    std::vector<std::string> out;
    for (const auto& t : list)
        out.push_back(std::string(ToString(t->cardLocation)) + " " + std::to_string(t->laneIndex) + "/" +
                      std::to_string(t->slotIndex) + (t->defenderSaveID == -1 ? "" : " #" + std::to_string(t->defenderSaveID)));
    return out;
}

// Spells a card just as Describe spells a target that names it, so the two formats must change
// together. Off the board the slot is written as -1: a fort put in lane 2, slot 0 reads 2/-1.
std::string Named(const Card& c) {
    return std::string(ToString(c.cardLocation)) + " " + std::to_string(c.laneIndex) + "/" +
           std::to_string(c.cardLocation == CardLocation::Board ? c.slotIndex : -1) + " #" + std::to_string(c.saveID);
}

TEST(UnitTargets, SummonTargetsAreFreeSlotsThenUnitsOfFullLanes) {
    TestBattle t;
    // Lane 0 becomes full, lane 1 keeps slot 1 free and lane 2 stays empty. That leaves three free
    // slots, and only a and b can be replaced; c is not offered because its lane still has room.
    auto a = t.MakeUnit(t.p0, 0, 0);
    auto b = t.MakeUnit(t.p0, 0, 1);
    auto c = t.MakeUnit(t.p0, 1, 0);
    auto plain = t.Put(t.p0, std::make_shared<TestUnit>(1, 1, 1), CardLocation::Hand);
    EXPECT_EQ(Describe(plain->GetValidSummonTargets(false)),
              (std::vector<std::string>{"Board 1/1", "Board 2/0", "Board 2/1", Named(*a), Named(*b)}));
    EXPECT_EQ(Describe(plain->GetTargets(false)), Describe(plain->GetValidSummonTargets(false)));

    // The computer never replaces a costlier unit; one of equal cost stays.
    a->initialCost = 2;
    b->initialCost = 1;
    EXPECT_EQ(Describe(plain->GetValidSummonTargets(true)),
              (std::vector<std::string>{"Board 1/1", "Board 2/0", "Board 2/1", Named(*b)}));

    // A trap unit also gets the trap places, and in the main step the trap entries twice.
    auto setTrap = t.Put(t.p0, std::make_shared<TestTrapSpell>(), CardLocation::Traps, 2);
    auto trapUnit = t.Put(t.p0, std::make_shared<TestTrapUnit>(), CardLocation::Hand);
    // Places go lane by lane, the trap place before the free board slots. Lane 0 has no free slot,
    // so its trap place is followed directly by that of lane 1. Cards that can be replaced come
    // last.
    const std::vector<std::string> summon = {"Traps 0/-1", "Traps 1/-1", "Board 1/1", "Traps 2/-1", "Board 2/0",
                                             "Board 2/1", Named(*setTrap), Named(*a), Named(*b)};
    EXPECT_EQ(Describe(trapUnit->GetValidSummonTargets(false)), summon);
    auto all = summon;
    for (const char* s : {"Traps 0/-1", "Traps 1/-1", "Traps 2/-1"}) all.push_back(s);
    all.push_back(Named(*setTrap));
    EXPECT_EQ(Describe(trapUnit->GetTargets(false)), all);
    (void)c;
}

TEST(UnitTargets, SwapTargetsAreEmptyOwnSlotsThenOtherOwnUnits) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto a = t.MakeUnit(t.p0, 0, 0);
    auto b = t.MakeUnit(t.p0, 2, 1);
    // A new TestBattle stands in the main step, where a unit on the board gets swap targets. All
    // three lanes are open to it, and its own slot 0/0 is not in the list.
    EXPECT_EQ(Describe(a->GetTargets(false)),
              (std::vector<std::string>{"Board 0/1", "Board 1/0", "Board 1/1", "Board 2/0", Named(*b)}));
}

TEST(UnitTargets, AttackTargetsAreStandingFortsAndWithAssassinEnemyUnitsFirst) {
    TestBattle t;
    t.AddFortsAndDice(t.p1);
    t.battle->currentStep = GameStep::Attacking;
    auto attacker = t.MakeUnit(t.p0, 0, 0);
    auto enemy = t.MakeUnit(t.p1, 2, 0);
    auto forts = t.p1->GetForts();
    forts[1]->DestroyFort(nullptr);
    // The attacker in lane 0 may choose a fort in another lane; the destroyed fort of lane 1 is
    // left out.
    EXPECT_EQ(Describe(attacker->GetTargets(false)), (std::vector<std::string>{Named(*forts[0]), Named(*forts[2])}));
    attacker->ApplyEffect(std::make_shared<AssassinEOT>(), nullptr, 1);
    // The enemy is in lane 2, so the effect is not bound to the attacker's lane either.
    EXPECT_EQ(Describe(attacker->GetTargets(false)),
              (std::vector<std::string>{Named(*enemy), Named(*forts[0]), Named(*forts[2])}));
    attacker->tapped = true;
    EXPECT_TRUE(attacker->GetTargets(false).empty());
    attacker->tapped = false;
    // Untapped again first, so the zone alone accounts for the empty list.
    attacker->cardLocation = CardLocation::Hand;
    EXPECT_TRUE(attacker->GetValidAttackingTargets(false).empty());
}

TEST(UnitTargets, ABlockerMustStandUntappedInTheAttackedLane) {
    TestBattle t;
    t.AddFortsAndDice(t.p1);
    t.battle->currentStep = GameStep::Defending;
    auto attacker = t.MakeUnit(t.p0, 1, 0);
    auto sameLane = t.MakeUnit(t.p1, 1, 1);
    auto otherLane = t.MakeUnit(t.p1, 2, 0);
    // The attack is written into the battle by hand instead of being declared. Attacker and fort
    // are both in lane 1, as is the unit that can block.
    t.battle->attackingTarget->sourceCardSaveID = attacker->saveID;
    t.battle->attackingTarget->defenderSaveID = t.p1->GetForts()[1]->saveID;
    EXPECT_EQ(Describe(sameLane->GetTargets(false)), std::vector<std::string>{Named(*attacker)});
    EXPECT_TRUE(otherLane->GetTargets(false).empty());
    sameLane->tapped = true;
    EXPECT_TRUE(sameLane->GetTargets(false).empty());
    // An attack naming nobody gives nothing rather than failing.
    sameLane->tapped = false;
    // No card here has this save id. The blocker is untapped again, so the empty list comes from
    // the missing attacker.
    t.battle->attackingTarget->sourceCardSaveID = 999;
    EXPECT_TRUE(sameLane->GetTargets(false).empty());
}

TEST(UnitDamage, DeadlyDestroysOnAnyDamageFromACreatureOnly) {
    struct Case {
        const char* name;
        bool sourceIsDeadlyUnit;
        bool sourceIsSpell;
        int damage;
        bool destroyed;
    };
    // The victim has 10 hit points, so 1 damage destroys it only through Deadly, while 10 damage
    // leaves exactly 0 and needs no effect. The first row shows that Deadly does nothing at 0
    // damage.
    const Case cases[] = {
        {"deadly, 0 damage", true, false, 0, false},
        {"deadly, 1 damage", true, false, 1, true},
        {"plain unit, 1 damage", false, false, 1, false},
        {"spell, 1 damage", false, true, 1, false},
        {"exactly 0 hit points", false, false, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBattle t;
        auto victim = t.MakeUnit(t.p1, 0, 0, 1, 10);
        CardPtr source;
        if (c.sourceIsSpell) {
            auto spell = t.Put(t.p0, std::make_shared<TestSpell>(), CardLocation::Limbo);
            spell->ApplyEffect(std::make_shared<Deadly>(), nullptr, 1);  // spells are never Deadly
            source = spell;
        } else {
            auto unit = t.MakeUnit(t.p0, 0, 0);
            if (c.sourceIsDeadlyUnit) unit->ApplyEffect(std::make_shared<Deadly>(), nullptr, 1);
            source = unit;
        }
        const size_t log = t.LogSize();
        victim->TakeDamage(source.get(), c.damage);
        EXPECT_EQ(victim->cardLocation == CardLocation::DiscardPile, c.destroyed);
        auto names = t.EventNames(log);
        // The damage event comes first in every row, even for 0 damage.
        EXPECT_EQ(names.front(), "GameEventUnitTookDamage");
        if (c.destroyed) {
            EXPECT_EQ(names.back(), "GameEventUnitDestroyed");
            EXPECT_EQ(t.Last<GameEventUnitDestroyed>()->sourceCardSaveID, source->saveID);
        }
    }
}

TEST(UnitDamage, DestroyingACreatureWithADieRaisesItsEventsInOrder) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto unit = t.MakeUnit(t.p0, 2, 1, 2, 2);
    auto die = t.p0->GetDice()[0];
    die->currentNumber = 4;
    die->AugmentUnit(unit.get());
    unit->ApplyEffect(std::make_shared<Assassin>(), nullptr, 1);
    unit->ApplyEffect(std::make_shared<AssassinEOT>(), nullptr, 1);
    const int place = IndexIn(*t.p0, *unit);
    const size_t log = t.LogSize();
    unit->DestroyUnit(nullptr);
    // The die leaves first, then the two effects are removed with one event each, and the
    // destruction is reported last.
    EXPECT_EQ(t.EventNames(log),
              (std::vector<std::string>{"GameEventBeforeUnitDestroyed", "GameEventDiceChangeLocation",
                                        "GameEventCardRemoved", "GameEventCardRemoved", "GameEventUnitDestroyed"}));
    auto e = t.Last<GameEventUnitDestroyed>();
    // By now the die and the unit have moved, so the former die, number and place can be read only
    // from the event's old fields.
    EXPECT_EQ(e->oldEtchDiceSaveID, die->saveID);
    EXPECT_EQ(e->oldDiceNumber, 4);
    EXPECT_EQ(e->oldLaneIndex, 2);
    EXPECT_EQ(e->oldSlotIndex, 1);
    EXPECT_EQ(e->oldLocation, CardLocation::Board);
    // -1 because DestroyUnit was given no source.
    EXPECT_EQ(e->sourceCardSaveID, -1);
    EXPECT_EQ(IndexIn(*t.p0, *unit), place);  // a destroyed unit keeps its place
    EXPECT_EQ(unit->laneIndex, 2);
    EXPECT_EQ(die->cardLocation, CardLocation::Limbo);
    EXPECT_EQ(die->laneIndex, -1);
}

TEST(UnitState, TapHealAndMoveReportWhatTheyDid) {
    TestBattle t;
    auto unit = t.MakeUnit(t.p0, 0, 0, 2, 5);
    EXPECT_TRUE(unit->Tap(nullptr, true));
    EXPECT_FALSE(unit->Tap(nullptr, false));
    EXPECT_TRUE(unit->UnTap(nullptr));
    EXPECT_FALSE(unit->UnTap(nullptr));
    // Four calls but two events: a call that changes nothing returns false and logs nothing.
    EXPECT_EQ(t.LogSize(), 2u);
    unit->missingHP = 2;
    unit->HealUnit(unit.get(), 10);
    EXPECT_EQ(unit->missingHP, 0);
    // The event reports the 10 asked for, though only 2 were missing; missingHP stops at 0 instead
    // of reaching -8.
    EXPECT_EQ(t.Last<GameEventUnitHealed>()->amount, 10);
    unit->ChangeBoardPosition(2, 1);
    auto moved = t.Last<GameEventUnitChangedBoardPosition>();
    EXPECT_EQ((std::vector<int>{moved->oldLaneIndex, moved->oldSlotIndex, moved->laneIndex, moved->slotIndex}),
              (std::vector<int>{0, 0, 2, 1}));
    auto other = t.MakeUnit(t.p0, 1, 0);
    t.p0->SwapUnitsOnBoard(unit, other);
    auto swapped = t.Last<GameEventUnitsSwappedPosition>();
    // Before the call, unit was at 2/1 and other at 1/0. The event holds the places after the
    // swap.
    EXPECT_EQ((std::vector<int>{swapped->unit1LaneIndex, swapped->unit1SlotIndex, swapped->unit2LaneIndex,
                                swapped->unit2SlotIndex}),
              (std::vector<int>{1, 0, 2, 1}));
}

TEST(Targets, AMissingOrWrongKindOfTargetGivesNoCard) {
    TestBattle t;
    auto spell = t.Put(t.p0, std::make_shared<TestSpell>(), CardLocation::Hand);
    auto fortTarget = std::make_shared<Target>();
    t.AddFortsAndDice(t.p1);
    fortTarget->defenderSaveID = t.p1->GetForts()[0]->saveID;
    EXPECT_EQ(spell->TargetedCard<Unit>(nullptr), nullptr);
    EXPECT_EQ(spell->TargetedCard<Unit>(std::make_shared<Target>()), nullptr);
    EXPECT_EQ(spell->TargetedCard<Unit>(fortTarget), nullptr);
    // The same target does find the fort, so the null above comes from the wrong type and not from
    // a missing card.
    EXPECT_NE(spell->TargetedCard<Fort>(fortTarget), nullptr);
    // A default target names neither a card nor a place, and both lookups answer with null instead
    // of failing.
    EXPECT_EQ(Target().GetDefenderCard(t.run.get()), nullptr);
    EXPECT_EQ(Target().GetBoardPosition(), nullptr);
}

}  // namespace
}  // namespace fb::test
