// The Black creatures, played through the rules on an arranged board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/black/black_creatures.h"
#include "cards/mechanisms/buffs.h"
#include "engine/core/random.h"
#include "game/game_events.h"
#include "support/black_battle.h"

namespace fb::test {
namespace {

class BlackCreatures : public BlackBattle {};

// A die of the right colour adds the card's own bonus on top of the die's +1/+1; any other
// colour, no die, the hand, and a card outside a battle show no bonus.
TEST_F(BlackCreatures, DieColourBonuses) {
    struct Row {
        const char* id;
        Faction die;  // Neutral: no die
        int power, hp;
    } rows[] = {
        {"BlackCreature05", Faction::Red, 5, 4},  {"BlackCreature05", Faction::Blue, 3, 3},
        {"BlackCreature05", Faction::Neutral, 2, 2}, {"BlackCreature07", Faction::Red, 4, 3},
        {"BlackCreature07", Faction::Black, 2, 2}, {"BlackCreature11", Faction::Blue, 7, 6},
        {"BlackCreature11", Faction::Red, 5, 4},  {"BlackCreature11", Faction::Neutral, 4, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.id) + " die " + std::string(ToString(row.die)));
        auto unit = Summon(0, row.id, 0);
        if (row.die != Faction::Neutral) EtchDie(unit, 3, row.die);
        EXPECT_EQ(unit->GetPower(), row.power);
        EXPECT_EQ(unit->GetInitialHP(), row.hp);
        unit->DestroyUnit(nullptr);  // hides the die again for the next row
    }
    auto inHand = std::dynamic_pointer_cast<Unit>(InHand(0, "BlackCreature05"));
    EXPECT_EQ(inHand->GetPower(), 2);
    EXPECT_EQ(inHand->GetInitialHP(), 2);
    BlackCreature11 loose;  // no run: the printed values
    EXPECT_EQ(loose.GetPower(), 4);
    EXPECT_EQ(loose.GetInitialHP(), 3);
}

// Targeted warcries: enemy board units for the computer, then own ones for the human only,
// each list filtered by the card's own test.
TEST_F(BlackCreatures, TargetedWarcryLists) {
    auto yellow = Summon(1, "YellowCreature04", 0);  // cost 1
    auto green = Summon(1, "GreenCreature05", 1);    // cost 5
    auto blue = Summon(1, "BlueCreature04", 2);      // cost 6
    auto own = Summon(0, "RedCreature01", 0);        // cost 2
    (void)yellow, (void)green, (void)blue, (void)own;
    struct Row {
        const char* id;
        std::vector<std::string> human, computer;
    } rows[] = {
        {"BlackCreature11", {"YellowCreature04", "RedCreature01"}, {"YellowCreature04"}},
        {"BlackCreature17",
         {"YellowCreature04", "GreenCreature05", "BlueCreature04", "RedCreature01"},
         {"YellowCreature04", "GreenCreature05", "BlueCreature04"}},
        {"BlackCreature18",
         {"YellowCreature04", "GreenCreature05", "BlueCreature04", "RedCreature01"},
         {"YellowCreature04", "GreenCreature05", "BlueCreature04"}},
        {"BlackCreature20", {"YellowCreature04", "GreenCreature05"}, {"YellowCreature04", "GreenCreature05"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        auto card = Summon(0, row.id, 1);
        auto* warcry = dynamic_cast<IWarcry*>(card.get());
        ASSERT_NE(warcry, nullptr);
        EXPECT_TRUE(warcry->RequiresWarcryTarget());
        EXPECT_EQ(Labels(warcry->GetValidWarcryTargets(false)), row.human);
        EXPECT_EQ(Labels(warcry->GetValidWarcryTargets(true)), row.computer);
        card->DestroyUnit(nullptr);
    }
}

// BlackCreature11 lists itself once its own cost is 4 or less.
TEST_F(BlackCreatures, BlackCreature11ListsItselfWhenCheap) {
    auto reaper = Summon(0, "BlackCreature11", 0);
    reaper->ApplyEffect(std::dynamic_pointer_cast<Effect>(Make("SetManaCost")), nullptr, 0);
    EXPECT_EQ(Labels(WarcryTargets(reaper)), std::vector<std::string>{"BlackCreature11"});
}

TEST_F(BlackCreatures, UntargetedWarcriesNeedNoTarget) {
    for (const char* id : {"BlackCreature02", "BlackCreature12", "BlackCreature14"}) {
        SCOPED_TRACE(id);
        auto card = Make(id);
        auto* warcry = dynamic_cast<IWarcry*>(card.get());
        ASSERT_NE(warcry, nullptr);
        EXPECT_FALSE(warcry->RequiresWarcryTarget());
        EXPECT_TRUE(warcry->GetValidWarcryTargets(false).empty());
        EXPECT_TRUE(warcry->GetValidWarcryTargets(true).empty());
    }
}

// BlackCreature02: a random enemy, then a random other own unit chosen after it.
TEST_F(BlackCreatures, BlackCreature02DestroysAnEnemyThenAnOwnUnit) {
    struct Row {
        bool enemy, ownOther;
        std::vector<std::string> destroyed;
    } rows[] = {
        {true, true, {"enemy<BlackCreature02", "mine<BlackCreature02"}},
        {false, true, {"mine<BlackCreature02"}},
        {true, false, {"enemy<BlackCreature02"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.destroyed.size());
        SetUp();
        if (row.enemy) Alias(Summon(1, "BlueCreature01", 0), "enemy");
        if (row.ownOther) Alias(Summon(0, "BlueCreature01", 2), "mine");
        Mark();
        auto exec = SummonWithWarcry(0, "BlackCreature02", 1);
        EXPECT_EQ(Destroyed(), row.destroyed);
        EXPECT_EQ(exec->cardLocation, CardLocation::Board);
        EXPECT_EQ(CountEvents("UnitAfterWarcry"), 1);
    }
}

// The trap units rise into their lane when an own creature of that lane dies in the enemy's
// turn, and only then.
TEST_F(BlackCreatures, TrapUnitsRiseOnlyOnTheirTrigger) {
    struct Row {
        const char* trap;
        int turn;        // whose turn the creature dies in
        int victimLane;  // lane of the own creature that dies
        bool laneFull;   // the other slot of the lane is held by an own creature that survives
        bool rises;
    } rows[] = {
        {"BlackCreature10", 1, 0, false, true},  {"BlackCreature20", 1, 0, false, true},
        {"BlackCreature10", 0, 0, false, false}, {"BlackCreature10", 1, 1, false, false},
        {"BlackCreature20", 1, 0, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.trap) + " turn " + std::to_string(row.turn) + " lane " +
                     std::to_string(row.victimLane));
        SetUp();
        auto trap = std::dynamic_pointer_cast<Unit>(SetTrap(0, row.trap, 0));
        auto victim = Summon(0, "BlueCreature01", row.victimLane, 0);
        if (row.laneFull) Summon(0, "RedCreature01", row.victimLane, 1);
        auto killer = Summon(1, "BlueCreature01", 2);
        SetTurn(row.turn);
        Mark();
        victim->DestroyUnit(killer.get());
        if (row.rises) {
            EXPECT_EQ(trap->cardLocation, CardLocation::Board);
            EXPECT_EQ(trap->laneIndex, 0);
            EXPECT_EQ(trap->slotIndex, 0);
            EXPECT_EQ(CountEvents("CardTrapTriggered"), 1);
            // No warcry and no passive from the trap slot.
            EXPECT_EQ(CountEvents("UnitBeforeWarcry"), 0);
            EXPECT_EQ(Passives(trap), 0);
        } else {
            EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
            EXPECT_EQ(CountEvents("CardTrapTriggered"), 0);
        }
    }
}

// Outside the trap slot a trap unit hears the same death and does nothing.
TEST_F(BlackCreatures, TrapUnitsNeverFireOutsideTheTrapSlot) {
    auto inHand = InHand(0, "BlackCreature10");
    auto inPile = InDrawPile(0, "BlackCreature20", 2);
    auto inDiscard = InDiscard(0, "BlackCreature10");
    for (const auto& card : {inHand, inPile, inDiscard}) card->laneIndex = 0;
    auto victim = Summon(0, "BlueCreature01", 0);
    SetTurn(1);
    Mark();
    victim->DestroyUnit(nullptr);
    EXPECT_EQ(CountEvents("CardTrapTriggered"), 0);
    EXPECT_EQ(CountEvents("UnitSummoned"), 0);
    EXPECT_EQ(inHand->cardLocation, CardLocation::Hand);
    EXPECT_EQ(inPile->cardLocation, CardLocation::DrawPile);
    EXPECT_EQ(inDiscard->cardLocation, CardLocation::DiscardPile);
}

// With both slots of its lane held the trap stays set (an own creature of that lane destroyed
// again from the hand, where destruction does not look at the zone).
TEST_F(BlackCreatures, TrapUnitWithoutAFreeSlotStaysSet) {
    auto trap = SetTrap(0, "BlackCreature10", 0);
    Summon(0, "RedCreature01", 0, 0);
    Summon(0, "RedCreature01", 0, 1);
    auto victim = std::dynamic_pointer_cast<Unit>(InHand(0, "BlueCreature01"));
    victim->laneIndex = 0;
    SetTurn(1);
    Mark();
    victim->DestroyUnit(nullptr);
    EXPECT_EQ(CountEvents("UnitDestroyed"), 1);
    EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
}

TEST_F(BlackCreatures, BlackCreature12DiscardsTwoRandomEnemyCards) {
    for (int handSize : {3, 1}) {
        SCOPED_TRACE(handSize);
        SetUp();
        for (int i = 0; i < handSize; ++i) InHand(1, "BlueCreature01");
        Mark();
        SummonWithWarcry(0, "BlackCreature12", 0);
        EXPECT_EQ(CountEvents("CardDiscarded"), std::min(handSize, 2));
        EXPECT_EQ(P(1).GetCardsAtLocation(CardLocation::Hand).size(), static_cast<size_t>(handSize - std::min(handSize, 2)));
    }
}

// BlackCreature13: a die put on it taps a random untapped enemy; with none, no passive either.
TEST_F(BlackCreatures, BlackCreature13TapsAnUntappedEnemy) {
    auto stalker = Summon(0, "BlackCreature13", 0);
    auto tapped = Summon(1, "BlueCreature01", 0);
    tapped->Tap(nullptr, false);
    Mark();
    EtchDie(stalker, 2, Faction::Black);
    EXPECT_EQ(Passives(stalker), 0);

    stalker->DestroyUnit(nullptr);
    stalker = Summon(0, "BlackCreature13", 0);
    auto fresh = Summon(1, "BlueCreature01", 1);
    Mark();
    EtchDie(stalker, 2, Faction::Red);
    EXPECT_EQ(Passives(stalker), 1);
    EXPECT_TRUE(fresh->tapped);
    EXPECT_EQ(Trace({"UnitTapped"}), std::vector<std::string>{"UnitTapped unitSaveID=BlueCreature01 attack=false"});
}

// BlackCreature14: nothing with an empty hand; the discarded unit never comes back.
TEST_F(BlackCreatures, BlackCreature14SwapsAHandCardForADeadCreature) {
    InDiscard(0, "RedCreature01");
    Mark();
    SummonWithWarcry(0, "BlackCreature14", 0);
    EXPECT_EQ(CountEvents("CardDiscarded"), 0);
    EXPECT_EQ(CountEvents("PlayerDrawsCard"), 0);

    for (int seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        engine::RulesRandom().Seed(static_cast<uint64_t>(seed));
        auto lone = InHand(0, "BlueCreature01");
        auto dead = InDiscard(0, "RedCreature01");
        SummonWithWarcry(0, "BlackCreature14", 0);
        EXPECT_EQ(lone->cardLocation, CardLocation::DiscardPile);
        EXPECT_EQ(dead->cardLocation, CardLocation::Hand);
    }
}

// BlackCreature15 revealed deep in the pile summons itself into the hit fort's lane.
TEST_F(BlackCreatures, BlackCreature15FortBreakSummonsIntoTheLane) {
    auto dead = std::dynamic_pointer_cast<Unit>(InDrawPile(0, "BlackCreature15", 5));
    FortOf(0, 2)->TakeDamage(nullptr, 1);
    EXPECT_EQ(dead->cardLocation, CardLocation::Board);
    EXPECT_EQ(dead->laneIndex, 2);

    SetUp();
    Summon(0, "RedCreature01", 1, 0);
    Summon(0, "RedCreature01", 1, 1);
    dead = std::dynamic_pointer_cast<Unit>(InDrawPile(0, "BlackCreature15", 3));
    FortOf(0, 1)->TakeDamage(nullptr, 1);
    EXPECT_EQ(dead->cardLocation, CardLocation::DiscardPile);
}

// BlackCreature17 brings back two of three cheap creatures (never a costly one, never the one it
// destroyed: a human may aim it at an own creature), and none onto a full board.
TEST_F(BlackCreatures, BlackCreature17RaisesTwoCheapCreatures) {
    for (const char* id : {"BlueCreature01", "YellowCreature04", "FillerCard"}) InDiscard(0, id);  // cost 1
    auto costly = InDiscard(0, "GreenCreature05");                                               // cost 5
    for (int seed = 0; seed < 4; ++seed) {
        SCOPED_TRACE(seed);
        engine::RulesRandom().Seed(static_cast<uint64_t>(seed));
        auto victim = Summon(0, "GreenCreature04", 2);  // cost 2, own
        Mark();
        auto necro = SummonWithWarcry(0, "BlackCreature17", 0, 0, victim);
        EXPECT_EQ(Destroyed(), std::vector<std::string>{"GreenCreature04<BlackCreature17"});
        EXPECT_EQ(CountEvents("UnitSummoned"), 3);  // itself, then two
        EXPECT_EQ(victim->cardLocation, CardLocation::DiscardPile);
        EXPECT_EQ(costly->cardLocation, CardLocation::DiscardPile);
        EXPECT_EQ(P(0).GetBoardUnits().size(), 3u);
        for (const auto& u : P(0).GetBoardUnits()) u->DestroyUnit(nullptr);
    }
}

TEST_F(BlackCreatures, BlackCreature17OnAFullBoardRaisesNothing) {
    InDiscard(0, "BlueCreature01");
    auto enemy = Summon(1, "RedCreature01", 0);
    for (int lane = 0; lane < 3; ++lane)
        for (int slot = 0; slot < 2; ++slot)
            if (lane || slot) Summon(0, "RedCreature01", lane, slot);
    Mark();
    SummonWithWarcry(0, "BlackCreature17", 0, 0, enemy);
    EXPECT_EQ(Destroyed(), std::vector<std::string>{"RedCreature01<BlackCreature17"});
    EXPECT_EQ(CountEvents("UnitSummoned"), 1);  // only itself
}

TEST_F(BlackCreatures, BlackCreature18DealsOnePerBlackCreature) {
    auto target = Summon(1, "GreenCreature05", 0);  // 8 hit points
    Summon(1, "BlackCreature03", 1);
    Mark();
    SummonWithWarcry(0, "BlackCreature18", 2, 0, target);
    EXPECT_EQ(Trace({"UnitTookDamage"}),
              std::vector<std::string>{"UnitTookDamage unitSaveID=GreenCreature05 sourceCardSaveID=BlackCreature18 amount=2"});

    // Alone with no other Black creature it deals 1.
    SetUp();
    target = Summon(1, "GreenCreature05", 0);
    SummonWithWarcry(0, "BlackCreature18", 2, 0, target);
    EXPECT_EQ(target->missingHP, 1);
}

TEST_F(BlackCreatures, OwnDeathAbilities) {
    auto thrall = Summon(0, "BlackCreature19", 0);
    auto scribe = Summon(0, "BlackCreature21", 1);
    auto die = EtchDie(thrall, 4, Faction::Red);
    auto buff = BuffUntilTurnEnds(*thrall, nullptr, 2, 2);
    thrall->TakeDamage(nullptr, 1);
    const size_t hand = P(0).GetCardsAtLocation(CardLocation::Hand).size();
    Mark();
    thrall->DestroyUnit(nullptr);
    // Back in the hand: its die hidden, its temporary effect gone, unhurt.
    EXPECT_EQ(thrall->cardLocation, CardLocation::Hand);
    EXPECT_EQ(die->cardLocation, CardLocation::Limbo);
    EXPECT_TRUE(std::static_pointer_cast<RelatedCard>(buff)->isRemoved);
    EXPECT_EQ(thrall->missingHP, 0);
    EXPECT_EQ(thrall->GetPower(), 4);
    EXPECT_EQ(Passives(thrall), 1);
    scribe->DestroyUnit(nullptr);
    EXPECT_EQ(scribe->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(Passives(scribe), 1);
    EXPECT_EQ(P(0).GetCardsAtLocation(CardLocation::Hand).size(), hand + 2);

    // With an empty draw pile the passive still shows and nothing else happens.
    EmptyDrawPile(0);
    scribe = Summon(0, "BlackCreature21", 1);
    Mark();
    scribe->DestroyUnit(nullptr);
    EXPECT_EQ(Passives(scribe), 1);
    EXPECT_EQ(CountEvents("PlayerDrawsCard"), 0);
}

// Each enemy it kills takes at most one more enemy of the same faction with it.
TEST_F(BlackCreatures, BlackCreature22ChainsOneKill) {
    auto chosen = Summon(0, "BlackCreature22", 0);
    auto first = Summon(1, "RedCreature01", 0);
    Alias(first, "first");
    Alias(Summon(1, "RedCreature02", 1), "second");
    Alias(Summon(1, "RedCreature08", 2), "third");
    Summon(1, "GreenCreature03", 2, 1);
    Mark();
    first->DestroyUnit(chosen.get());
    const auto destroyed = Destroyed();
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[0], "first<BlackCreature22");
    EXPECT_EQ(Passives(chosen), 1);
    EXPECT_EQ(chosen->xValue, 0);

    // A kill no other enemy shares a faction with does nothing and announces nothing.
    auto green = P(1).GetBoardUnits();
    for (auto& u : green)
        if (u->faction == Faction::Green) {
            Mark();
            u->DestroyUnit(chosen.get());
            EXPECT_EQ(Destroyed().size(), 1u);
            EXPECT_EQ(Passives(chosen), 0);
        }
}

// BlackCreature23 hitting a fort with a Black die: its random own unit may be itself, whose lane
// is then cleared on both sides before the enemy unit is picked.
TEST_F(BlackCreatures, BlackCreature23FortHitMayKillItself) {
    auto tyrant = Summon(0, "BlackCreature23", 1);
    EtchDie(tyrant, 4, Faction::Black);
    Alias(Summon(1, "RedCreature01", 1, 1), "laneFoe");
    Alias(Summon(1, "RedCreature01", 0), "otherFoe");
    Mark();
    FortOf(1, 2)->TakeDamage(tyrant.get(), 1);
    EXPECT_EQ(Destroyed(), (std::vector<std::string>{"BlackCreature23<BlackCreature23", "laneFoe<BlackCreature23",
                                                     "otherFoe<BlackCreature23"}));
    EXPECT_EQ(Passives(tyrant), 2);
}

// Its lane clearing walks the list taken after its own death and does not re-check zones: a unit
// a nested reaction already destroyed is destroyed again.
TEST_F(BlackCreatures, BlackCreature23ClearsItsLaneTwiceOver) {
    auto tyrant = Summon(0, "BlackCreature23", 0);
    auto other = Summon(1, "BlackCreature23", 0);      // its own death clears lane 0 again
    auto thrall = Summon(1, "BlackCreature19", 0, 1);  // back to its hand on each death
    Mark();
    tyrant->DestroyUnit(nullptr);
    // The other tyrant's nested walk destroys the thrall; the first walk then reaches it again.
    int thrallDeaths = 0;
    for (const auto& d : Destroyed()) thrallDeaths += d.rfind("BlackCreature19", 0) == 0;
    EXPECT_EQ(thrallDeaths, 2);
    EXPECT_EQ(thrall->cardLocation, CardLocation::Hand);
    EXPECT_EQ(other->cardLocation, CardLocation::DiscardPile);
    for (const auto& p : B().players)
        for (const auto& c : p->cards) EXPECT_EQ(std::count(p->cards.begin(), p->cards.end(), c), 1);
}

// BlackCreature24: every own discard, whatever its source, destroys a random other board unit
// while it sits on the board with a Black die.
TEST_F(BlackCreatures, BlackCreature24ReactsToEveryOwnDiscard) {
    auto queen = Summon(0, "BlackCreature24", 0);
    EtchDie(queen, 5, Faction::Black);
    Alias(Summon(1, "RedCreature01", 0), "foe");
    auto spare = InHand(0, "BlueCreature01");
    auto enemyCard = InHand(1, "FillerCard");
    Mark();
    spare->DiscardCard(enemyCard.get());  // discarded by the opponent's card
    EXPECT_EQ(Destroyed(), std::vector<std::string>{"foe<BlackCreature24"});
    EXPECT_EQ(Passives(queen), 1);

    // An own trap that springs, and a fort-break card discarded after its fort break.
    Alias(Summon(1, "RedCreature01", 1), "foe2");
    auto snare = SetTrap(0, "BlackSpell03", 2);
    Mark();
    snare->TriggerThisTrapAndDiscard();
    EXPECT_EQ(Destroyed(), std::vector<std::string>{"foe2<BlackCreature24"});
    Alias(Summon(1, "RedCreature01", 1), "foe3");
    InDrawPile(0, "BlackSpell01", 3);
    Mark();
    FortOf(0, 1)->TakeDamage(nullptr, 1);
    EXPECT_EQ(Destroyed(), std::vector<std::string>{"foe3<BlackCreature24"});

    // An opponent's own discard does not count.
    Mark();
    InHand(1, "BlueCreature01")->DiscardCard(nullptr);
    EXPECT_EQ(Passives(queen), 0);
}

}  // namespace
}  // namespace fb::test
