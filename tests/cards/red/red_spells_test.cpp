// The Red spells: damage by the highest Red die, the two fort traps, the fort break and the
// sacrifice wave.
#include <gtest/gtest.h>

#include "game/game_events.h"
#include "support/card_battle.h"

namespace fb::test {
namespace {

using Lines = std::vector<std::string>;

// Adds spell casting to the battle fixture. The tests share one rhythm: set up units and dice,
// call Mark, act, then compare the events recorded since that mark. Reading the trace does not
// consume it, so several checks can follow one Mark.
class RedSpells : public CardBattle {
protected:
    // Resolves a spell of the hand on `target`, which must be one of its targets.
    void Cast(const CardPtr& spell, const CardPtr& target) {
        TargetPtr t = TargetNaming(spell, target);
        // A failed ASSERT leaves Cast but not the calling test, which runs on to its own
        // expectations; a bad target can therefore show up as several failures.
        ASSERT_TRUE(t) << spell->GetClassName() << " cannot target " << Label(target.get());
        spell->player->ResolveSpell(std::dynamic_pointer_cast<Spell>(spell), t);
    }
};

TEST_F(RedSpells, RedSpell01DealsMoreWithARedDie) {
    struct Row {
        const char* name;
        // Runs after both units are on the board, because a row may etch its die on the own unit.
        std::function<void(CardBattle&, const std::shared_ptr<Unit>&)> dice;
        int damage;
    };
    // The dice are not summed: Red 5 and Red 2 give 5, not 7. The damage is not simply the die's
    // value either, since a lone Red 3 gives 4. With no Red die that counts, the spell deals 2.
    const Row rows[] = {
        {"Red 5 and Red 2", [](CardBattle& t, auto&) { t.ShieldDie(0, 0, 5, Faction::Red), t.ShieldDie(0, 1, 2, Faction::Red); }, 5},
        {"only a Red 3 on an own unit", [](CardBattle& t, auto& own) { t.EtchDie(own, 3, Faction::Red); }, 4},
        {"Red dice hidden", [](CardBattle& t, auto&) { t.DieOf(0, 0)->faction = Faction::Red; }, 2},
        {"a Blue 6", [](CardBattle& t, auto&) { t.ShieldDie(0, 0, 6, Faction::Blue); }, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // gtest has already run SetUp once before the body; calling it again per row keeps one
        // row's units, dice and cards out of the next row's exact comparisons.
        SetUp();
        auto own = Summon(0, "RedCreature01", 1);
        // Its 7 HP outlast the largest expected hit, 5, so no row involves a death.
        auto enemy = Summon(1, "YellowCreature22", 0);  // 4/7
        row.dice(*this, own);
        auto spell = InHand(0, "RedSpell01");
        Mark();
        Cast(spell, enemy);
        EXPECT_EQ(Trace({"UnitTookDamage"}),
                  Lines{"UnitTookDamage unitSaveID=YellowCreature22 sourceCardSaveID=RedSpell01 amount=" + std::to_string(row.damage)});
    }
}

TEST_F(RedSpells, UnitSpellsAimAtOwnUnitsOnlyForTheHuman) {
    auto own = Summon(0, "RedCreature01", 1);
    Alias(own, "Own");
    Summon(1, "YellowCreature04", 0);
    for (const char* id : {"RedSpell01", "RedSpell04"}) {
        SCOPED_TRACE(id);
        auto spell = InHand(0, id);
        Lines human, computer;
        for (auto& t : spell->GetTargets(false)) human.push_back(Label(t->defenderSaveID));
        for (auto& t : spell->GetTargets(true)) computer.push_back(Label(t->defenderSaveID));
        // The order is compared too: the enemy unit is listed before the own one.
        EXPECT_EQ(human, (Lines{"YellowCreature04", "Own"}));
        EXPECT_EQ(computer, Lines{"YellowCreature04"});
    }
    // The sacrifice spell needs an own unit, so here the computer is offered exactly the kind of
    // target withheld from it above.
    Lines sacrifice;
    for (auto& t : InHand(0, "RedSpell06")->GetTargets(true)) sacrifice.push_back(Label(t->defenderSaveID));
    EXPECT_EQ(sacrifice, Lines{"Own"});
    Lines forts;
    for (auto& t : InHand(0, "RedSpell05")->GetTargets(false)) forts.push_back(Label(t->defenderSaveID));
    EXPECT_EQ(forts, (Lines{"P1.Fort0", "P1.Fort1", "P1.Fort2"}));
}

TEST_F(RedSpells, FortTrapsFireOnlyOnAnAttackOnTheirLanesFort) {
    struct Row {
        const char* name;
        int trapLane;
        bool attackUnit;  // an Assassin attacks a unit in that lane instead
        bool fires;
    };
    const Row rows[] = {
        {"its lane's fort", 1, false, true},
        {"another lane's fort", 2, false, false},
        {"a unit", 1, true, false},
    };
    // Two traps times three rows make six separate battles.
    for (const char* id : {"RedSpell02", "RedSpell03"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(id) + " " + row.name);
            SetUp();
            auto trap = SetTrap(0, id, row.trapLane);
            // Three more copies of the trap lie in hand, draw pile and discard pile. They must
            // neither fire nor move, so a trigger that ignored the card's location would fail
            // here.
            auto inHand = InHand(0, id);
            auto inPile = InDrawPile(0, id, 3);  // below the card the fort's damage draws
            auto inDiscard = InDiscard(0, id);
            auto defender = Summon(0, "YellowCreature22", 0);
            // With 4 as the highest Red die, RedSpell03 deals 4, which the 6/5 attacker survives
            // with 1 HP.
            ShieldDie(0, 0, 1, Faction::Red);
            ShieldDie(0, 1, 4, Faction::Red);
            SetTurn(1);
            auto attacker = Summon(1, "RedCreature11", 1);  // Assassin, 6/5
            StartCombat();
            Mark();
            // Both arms are converted to CardPtr because the conditional operator needs a common
            // type for a unit and a fort.
            Attack(attacker, row.attackUnit ? CardPtr(defender) : CardPtr(FortOf(0, 1)));
            EXPECT_EQ(CountEvents("CardTrapTriggered"), row.fires ? 1 : 0);
            EXPECT_EQ(trap->cardLocation, row.fires ? CardLocation::DiscardPile : CardLocation::Traps);
            EXPECT_EQ(inHand->cardLocation, CardLocation::Hand);
            EXPECT_EQ(inPile->cardLocation, CardLocation::DrawPile);
            EXPECT_EQ(inDiscard->cardLocation, CardLocation::DiscardPile);
        }
    }
}

TEST_F(RedSpells, RedSpell02BoostsEveryOwnUnitUntilTheEnemysTurnEnds) {
    SetTrap(0, "RedSpell02", 0);
    auto a = Summon(0, "RedCreature01", 1);
    auto b = Summon(0, "RedCreature02", 2);
    SetTurn(1);
    auto attacker = Summon(1, "RedCreature09", 0);
    Summon(1, "RedCreature01", 2);  // a second attacker keeps the attack step open
    StartCombat();
    Mark();
    Attack(attacker, FortOf(0, 0));
    // The trap is discarded before its effect lands; the two identical EffectApplied lines stand
    // for the two own units.
    EXPECT_EQ(Trace({"CardTrapTriggered", "CardDiscarded", "EffectApplied"}),
              (Lines{"CardTrapTriggered cardSaveID=RedSpell02", "CardDiscarded sourceCardSaveID=RedSpell02 cardSaveID=RedSpell02",
                     "EffectApplied effectSaveID=PlusXYPowerHPModifierEOT sourceCardSaveID=RedSpell02 charges=0 existingEffect=true",
                     "EffectApplied effectSaveID=PlusXYPowerHPModifierEOT sourceCardSaveID=RedSpell02 charges=0 existingEffect=true"}));
    // The boost is 5: RedCreature01 goes from 3 to 8 and RedCreature02 from 4 to 9.
    EXPECT_EQ(a->GetPower(), 8);
    EXPECT_EQ(b->GetPower(), 9);
    // Ends player 1's turn, the one in which the trap fired, so the boost has to be gone before
    // its owner's next turn.
    EndTurn();
    EXPECT_EQ(a->GetPower(), 3);
}

TEST_F(RedSpells, RedSpell03BurnsTheAttackersLane) {
    struct Row {
        const char* name;
        int redDie;  // 0: no Red die in play
        Lines expect;
    };
    const Row rows[] = {
        {"highest Red die 4", 4,
         {"UnitTookDamage unitSaveID=RedCreature02 sourceCardSaveID=RedSpell03 amount=4",
          "UnitTookDamage unitSaveID=YellowCreature09 sourceCardSaveID=RedSpell03 amount=4"}},
        {"no Red die: fired, no damage", 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        SetTrap(0, "RedSpell03", 1);
        if (row.redDie) ShieldDie(0, 2, row.redDie, Faction::Red);
        SetTurn(1);
        auto attacker = Summon(1, "RedCreature02", 1, 0);  // 4/3: dies to 4
        // Shares the attacker's lane and is burned after it, showing that the trap hits the lane
        // and not just the attacker.
        Summon(1, "YellowCreature09", 1, 1);               // 3/4
        Summon(1, "YellowCreature02", 2);                  // other lane
        StartCombat();
        Mark();
        Attack(attacker, FortOf(0, 1));
        EXPECT_EQ(CountEvents("CardTrapTriggered"), 1);
        // In the row without a Red die this list is empty while the trigger count above is still
        // 1: the trap is spent for nothing.
        EXPECT_EQ(Trace({"UnitTookDamage"}), row.expect);
        if (row.redDie) {
            // The attacker died on its declaration: no tap, no damage to the fort.
            EXPECT_EQ(CountEvents("UnitTapped"), 0);
            EXPECT_EQ(CountEvents("FortTookDamage"), 0);
        }
    }
}

TEST_F(RedSpells, RedSpell04FortBreakHitsTwoRandomEnemyUnits) {
    struct Row {
        const char* name;
        int enemies;
        bool redDie;
        int hits;
    };
    // With a Red die the hits are the smaller of 2 and the number of enemies: 3 give 2, 1 gives 1,
    // 0 gives 0. Without one, even three enemies take none.
    const Row rows[] = {{"three enemies", 3, true, 2}, {"one enemy", 1, true, 1}, {"no enemy", 0, true, 0}, {"no Red die", 3, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        auto card = InDrawPile(0, "RedSpell04", 3);
        if (row.redDie) ShieldDie(0, 0, 3, Faction::Red);
        for (int i = 0; i < row.enemies; ++i) Summon(1, "YellowCreature22", i);
        Mark();
        // One point of damage with no source card is enough to set off the fort break.
        FortOf(0, 1)->TakeDamage(nullptr, 1);
        EXPECT_EQ(Trace({"FortBreakCardDrawn"}).size(), 1u);
        EXPECT_EQ(CountEvents("UnitTookDamage"), row.hits);
        // The victims are random, so the checks cover the number of hits and the amount, which
        // equals the Red 3, and never which unit was struck.
        for (auto& line : Trace({"UnitTookDamage"})) EXPECT_NE(line.find("amount=3"), std::string::npos);
        EXPECT_EQ(card->cardLocation, CardLocation::DiscardPile);
        // The card resolves straight from the draw pile into the discard pile, without counting as
        // an ordinary draw.
        EXPECT_EQ(CountEvents("PlayerDrawsCard"), 0);
    }
}

TEST_F(RedSpells, RedSpell05HitsTheFortsLaneAndDrawsWithALowYellowDie) {
    Summon(1, "YellowCreature22", 2, 0);
    Summon(1, "YellowCreature02", 2, 1);
    Summon(1, "YellowCreature09", 0);
    ShieldDie(0, 0, 2, Faction::Yellow);
    auto spell = InHand(0, "RedSpell05");
    Mark();
    Cast(spell, FortOf(1, 2));
    // FortTookDamage is in the filter to prove its absence: the fort is the target, but the units
    // in its lane take the damage. YellowCreature09 in lane 0 is untouched, and the draw comes
    // after both hits.
    EXPECT_EQ(Trace({"UnitTookDamage", "PlayerDrawsCard", "FortTookDamage"}),
              (Lines{"UnitTookDamage unitSaveID=YellowCreature22 sourceCardSaveID=RedSpell05 amount=3",
                     "UnitTookDamage unitSaveID=YellowCreature02 sourceCardSaveID=RedSpell05 amount=3",
                     "PlayerDrawsCard cardSaveID=FillerCard oldLocation=DrawPile sourceCardSaveID=RedSpell05 isTurnAutoDrawn=false"}));
}

TEST_F(RedSpells, RedSpell06SacrificesThenHitsEveryUnitTakenAfterTheDeath) {
    auto victim = Summon(0, "RedCreature21", 0);  // power 2; on death 1 to each enemy unit and die
    auto sturdy = Summon(0, "YellowCreature22", 1);  // 4/7
    auto frail = Summon(1, "YellowCreature16", 0);   // 1/1: killed by the death trigger first
    auto other = Summon(1, "YellowCreature02", 1);   // 4/5
    auto spell = InHand(0, "RedSpell06");
    Mark();
    Cast(spell, victim);
    const Lines first = Trace({"UnitTookDamage", "UnitDestroyed"});
    ASSERT_FALSE(first.empty());
    // rfind with position 0 can match only at the start of the line, so comparing with 0 is a
    // starts-with test.
    EXPECT_EQ(first.front().rfind("UnitDestroyed unitSaveID=RedCreature21", 0), 0u);  // the sacrifice comes first
    // The wave's list is taken after the destruction and its reactions: YellowCreature16, killed
    // by the death trigger, is no longer on the board and is not in it.
    Lines wave;
    // Filtering by source separates the wave from the death trigger, whose 1 damage is also in the
    // trace.
    for (auto& line : Trace({"UnitTookDamage"}))
        if (line.find("sourceCardSaveID=RedSpell06") != std::string::npos) wave.push_back(line);
    // The amount is the sacrificed unit's power, 2, and the caster's own YellowCreature22 is hit
    // as well, ahead of the enemy.
    EXPECT_EQ(wave, (Lines{"UnitTookDamage unitSaveID=YellowCreature22 sourceCardSaveID=RedSpell06 amount=2",
                           "UnitTookDamage unitSaveID=YellowCreature02 sourceCardSaveID=RedSpell06 amount=2"}));
    EXPECT_EQ(frail->cardLocation, CardLocation::DiscardPile);
    (void)sturdy;
    (void)other;
}

TEST_F(RedSpells, RedSpell06WaveStillHitsAUnitThatDiedInTheWave) {
    auto victim = Summon(0, "RedCreature09", 0);     // power 5
    // The wave reaches own units before enemy ones. Its 5 damage kills this unit first, and the
    // death trigger then kills the 1/1 while that unit is still waiting in the list already taken.
    auto dying = Summon(0, "RedCreature21", 1);      // dies in the wave; its trigger hits the enemy
    auto frail = Summon(1, "YellowCreature16", 0);   // 1/1: dies to that trigger before its turn in the wave
    auto spell = InHand(0, "RedSpell06");
    Mark();
    Cast(spell, victim);
    Lines frailLines = Trace({"UnitTookDamage", "UnitDestroyed"});
    int hitsOnFrail = 0, deathsOfFrail = 0;
    for (auto& line : frailLines) {
        if (line.rfind("UnitTookDamage unitSaveID=YellowCreature16", 0) == 0) ++hitsOnFrail;
        if (line.rfind("UnitDestroyed unitSaveID=YellowCreature16", 0) == 0) ++deathsOfFrail;
    }
    EXPECT_EQ(hitsOnFrail, 2);   // 1 from the trigger, then 5 from the wave
    EXPECT_EQ(deathsOfFrail, 2); // destroyed again where it lies
    EXPECT_EQ(frail->cardLocation, CardLocation::DiscardPile);
    // The second destruction must not enter the card twice among its player's cards.
    EXPECT_EQ(std::count(P(1).cards.begin(), P(1).cards.end(), frail), 1);
    (void)dying;
}

}  // namespace
}  // namespace fb::test
