// The Green spells, cast, set and revealed through the rules on a fixture battle.
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/effects/effects.h"
#include "cards/mechanisms/buffs.h"
#include "game/game_events.h"
#include "support/ability_tables.h"

namespace fb::test {
namespace {

class GreenSpells : public AbilityTables {
protected:
    // Casts a spell from player 0's hand on a target of its list (the first naming `on`, or the
    // first entry when `on` is null).
    void Cast(const CardPtr& spell, const CardPtr& on = nullptr) {
        TargetList targets = spell->GetTargets(false);
        ASSERT_FALSE(targets.empty()) << spell->GetClassName() << " has no target";
        Play(spell, on ? Naming(targets, on) : targets.front());
    }
    int Mana() { return P(0).currentMana; }
    void FillOwnSlots() {
        for (int lane = 0; lane < 3; ++lane)
            for (int slot = 0; slot < 2; ++slot) Summon(0, "BlueCreature01", lane, slot);
    }
};

TEST_F(GreenSpells, GreenSpell01SummonsACheapGreenCreatureFromTheHand) {
    struct Row {
        const char* inHand;
        bool fullBoard;
        bool castable;
    };
    const Row rows[] = {
        {"GreenCreature04", false, true},   // Green, cost 2
        {"GreenCreature14", false, false},  // Green, cost 5
        {"BlueCreature01", false, false},   // cheap but not Green
        {"GreenCreature04", true, false},   // no empty slot
        {nullptr, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inHand ? row.inHand : "empty hand");
        Fresh();
        CardPtr creature = row.inHand ? InHand(0, row.inHand) : nullptr;
        if (row.fullBoard) FillOwnSlots();
        auto spell = InHand(0, "GreenSpell01");
        TargetList targets = spell->GetTargets(false);
        EXPECT_EQ(!targets.empty(), row.castable);
        if (!row.castable) continue;
        EXPECT_EQ(targets.size(), P(0).GetAllTargets().size());
        Cast(spell);
        EXPECT_EQ(creature->cardLocation, CardLocation::Board);
        EXPECT_EQ(spell->cardLocation, CardLocation::DiscardPile);
    }
    // A creature whose cost was set to 0 counts as cheap.
    Fresh();
    auto big = InHand(0, "GreenCreature14");
    auto free = std::make_shared<SetManaCost>();
    big->ApplyEffect(free, nullptr, 0);
    EXPECT_FALSE(InHand(0, "GreenSpell01")->GetTargets(false).empty());
}

TEST_F(GreenSpells, FortBreaks) {
    RunFortBreakTable({
        {"GreenSpell01", [this](CardBattle&) { InHand(0, "RedCreature17"); }, CardLocation::DiscardPile},
    });
    // Any faction below cost 8, only into the damaged fort's lane; a full lane summons nothing.
    struct Row {
        const char* inHand;
        bool laneFull;
        bool summoned;
    };
    const Row rows[] = {
        {"RedCreature17", false, true},      // cost 7
        {"GreenCreature22", false, false},   // cost 8
        {"BlueCreature01", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inHand);
        Fresh();
        auto enemy = Summon(1, "BlueCreature02", 0);
        auto creature = InHand(0, row.inHand);
        if (row.laneFull) {
            Summon(0, "BlueCreature01", 2, 0);
            Summon(0, "BlueCreature01", 2, 1);
        }
        InDrawPile(0, "GreenSpell01", 1);
        FortOf(0, 2)->TakeDamage(enemy.get(), 1);
        EXPECT_EQ(creature->cardLocation == CardLocation::Board, row.summoned);
        if (row.summoned) { EXPECT_EQ(creature->laneIndex, 2); }
    }
}

TEST_F(GreenSpells, GreenSpell02MakesADrawnCreatureFree) {
    struct Row {
        const char* top;
        int yellow;          // the Yellow die's number, 0 for none
        bool yellowInLimbo;  // the die shows it but is hidden
        bool free;
    };
    const Row rows[] = {
        {"GreenCreature05", 5, false, true},
        {"GreenCreature05", 6, false, true},
        {"GreenCreature05", 4, false, false},
        {"GreenCreature05", 5, true, false},
        {"GreenSpell06", 6, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.top) + " " + std::to_string(row.yellow));
        Fresh();
        if (row.yellow) {
            auto die = ShieldDie(0, 1, row.yellow, Faction::Yellow);
            if (row.yellowInLimbo) die->HideDice(nullptr, false);
        }
        auto top = InDrawPile(0, row.top, 0);
        Cast(InHand(0, "GreenSpell02"));
        EXPECT_EQ(top->cardLocation, CardLocation::Hand);
        EXPECT_EQ(top->GetCost() == 0, row.free);
    }
}

TEST_F(GreenSpells, GreenSpell03TargetsEitherSideForTheHumanOnly) {
    auto own = Summon(0, "BlueCreature01", 0);
    auto enemy = Summon(1, "BlueCreature01", 0);
    auto spell = InHand(0, "GreenSpell03");
    EXPECT_TRUE(Naming(spell->GetTargets(false), own));
    EXPECT_TRUE(Naming(spell->GetTargets(false), enemy));
    EXPECT_TRUE(Naming(spell->GetTargets(true), own));
    EXPECT_FALSE(Naming(spell->GetTargets(true), enemy));
    Cast(spell, enemy);
    EXPECT_EQ(enemy->GetPower(), 1 + 2);
    EXPECT_EQ(enemy->GetHP(), 2 + 2);
}

TEST_F(GreenSpells, GreenSpell04Trap) {
    RunTrapTable({{"GreenSpell04", TrapTrigger::OwnUnitDies}});
    // It brings the creature back, untapped, unhurt and without the effects it lost.
    Fresh();
    auto trap = SetTrap(0, "GreenSpell04", 1);
    auto unit = Summon(0, "BlueCreature03", 1, 1);
    BuffUntilTurnEnds(*unit, nullptr, 2, 2);
    unit->Tap(nullptr, false);
    auto killer = Summon(1, "BlueCreature02", 0);
    SetTurn(1);
    Mark();
    unit->DestroyUnit(killer.get());
    EXPECT_EQ(Trace({"CardTrapTriggered", "BeforeUnitSummoned", "UnitSummoned"}),
              (std::vector<std::string>{"CardTrapTriggered cardSaveID=GreenSpell04",
                                        "BeforeUnitSummoned unitSaveID=BlueCreature03 laneIndex=1 slotIndex=0",
                                        "UnitSummoned unitSaveID=BlueCreature03 laneIndex=1 slotIndex=0"}));
    EXPECT_EQ(unit->cardLocation, CardLocation::Board);
    EXPECT_FALSE(unit->tapped);
    EXPECT_EQ(unit->GetPower(), 4);
    EXPECT_EQ(trap->cardLocation, CardLocation::DiscardPile);
}

TEST_F(GreenSpells, GreenSpell04WithNoRoomInTheLane) {
    // A creature destroyed outside the board (in the hand, last seen in lane 0) while lane 0 is
    // full: with a free slot elsewhere the trap fires and summons nothing; with none it stays set.
    for (bool slotElsewhere : {true, false}) {
        SCOPED_TRACE(slotElsewhere ? "a slot free in another lane" : "no slot free");
        Fresh();
        auto trap = SetTrap(0, "GreenSpell04", 0);
        FillOwnSlots();
        if (slotElsewhere) P(0).GetUnitsInLane(2).front()->DiscardCard(nullptr);
        auto victim = std::dynamic_pointer_cast<Unit>(InHand(0, "BlueCreature03"));
        victim->laneIndex = 0;
        auto killer = Summon(1, "BlueCreature02", 0);
        victim->DestroyUnit(killer.get());
        EXPECT_EQ(trap->cardLocation, slotElsewhere ? CardLocation::DiscardPile : CardLocation::Traps);
        EXPECT_EQ(victim->cardLocation, CardLocation::DiscardPile);
    }
    // A creature another card already put back on the board leaves the trap set.
    Fresh();
    auto returner = Summon(0, "GreenCreature20", 0, 0);
    EtchDie(returner, 3, Faction::Green);
    InDrawPile(0, "GreenCreature03", 0);
    auto trap = SetTrap(0, "GreenSpell04", 0);
    auto killer = Summon(1, "BlueCreature02", 0);
    returner->DestroyUnit(killer.get());
    EXPECT_EQ(returner->cardLocation, CardLocation::Board);
    EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
}

TEST_F(GreenSpells, GreenSpell05GivesManaForLaterPlaysThisTurn) {
    ShieldDie(0, 0, 2, Faction::Green);  // a Green die showing 1 to 3: the non-Green bonus too
    auto spell = InHand(0, "GreenSpell05");
    Cast(spell);
    EXPECT_EQ(spell->xValue, 1);
    EXPECT_EQ(spell->yValue, 1);
    const int afterCast = Mana();
    struct Step {
        const char* id;
        bool asTrap;
        int gain;
    };
    const Step steps[] = {
        {"GreenCreature04", false, 1},  // Green, from the hand
        {"BlueCreature01", false, 1},   // not Green, with the die bonus
        {"BlueSpell03", true, 1},       // a trap set from the hand counts
    };
    int expected = afterCast;
    int lane = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        auto card = InHand(0, step.id);
        const int cost = step.asTrap ? 2 : card->GetCost();
        Play(card, step.asTrap ? Place(0, CardLocation::Traps, 2) : Place(0, CardLocation::Board, lane++, 1));
        expected = std::clamp(expected - cost + step.gain, 0, 10);
        EXPECT_EQ(Mana(), expected);
    }
    // Moving a die gives nothing.
    auto die = DieOf(0, 0);
    Play(die, Place(0, CardLocation::Shield, 2));
    EXPECT_EQ(Mana(), expected);
    // Its owner's turn end clears both bonuses; the opponent's turn plays get nothing.
    EndTurn();
    EXPECT_EQ(spell->xValue, 0);
    EXPECT_EQ(spell->yValue, 0);
}

TEST_F(GreenSpells, GreenSpell05WithoutTheDieGivesForGreenCardsOnly) {
    auto first = InHand(0, "GreenSpell05");
    auto second = InHand(0, "GreenSpell05");
    Cast(first);
    Cast(second);  // a Green card played from the hand: the first copy pays 1 back
    EXPECT_EQ(first->yValue, 0);
    const int before = Mana();
    Play(InHand(0, "GreenCreature04"), Place(0, CardLocation::Board, 0, 0));
    EXPECT_EQ(Mana(), before - 2 + 2);  // each copy gives its own mana
    const int mid = Mana();
    Play(InHand(0, "BlueCreature01"), Place(0, CardLocation::Board, 1, 0));
    EXPECT_EQ(Mana(), mid - 1);
}

TEST_F(GreenSpells, GreenSpell05KeepsItsBonusesAcrossSaveAndLoad) {
    ShieldDie(0, 0, 2, Faction::Green);
    auto spell = InHand(0, "GreenSpell05");
    auto creature = InHand(0, "BlueCreature01");
    Cast(spell);
    const int spellID = spell->saveID;
    const int creatureID = creature->saveID;
    ExpectSaveLoadSaveAndPlayOn([&] {
        CardPtr bonus = run->GetCardBySaveID(spellID);
        ASSERT_TRUE(bonus);
        EXPECT_EQ(bonus->xValue, 1);
        EXPECT_EQ(bonus->yValue, 1);
        const int mana = P(0).currentMana;
        Play(run->GetCardBySaveID(creatureID), Place(0, CardLocation::Board, 1, 0));
        EXPECT_EQ(P(0).currentMana, mana - 1 + 1);
        EndTurn();
        EXPECT_EQ(bonus->xValue, 0);
        EXPECT_EQ(bonus->yValue, 0);
    });
}

TEST_F(GreenSpells, GreenSpell06TakesControlOfAnEnemyCreature) {
    auto taken = Summon(1, "GreenCreature18", 1, 1);  // printed Invade
    EtchDie(taken, 3, Faction::Blue);
    auto buff = BuffLasting(*taken, nullptr, 1, 1);
    taken->TakeDamage(nullptr, 1);
    taken->Tap(nullptr, false);
    const int oldID = taken->saveID;
    const int oldBuffID = buff->saveID;
    auto spell = InHand(0, "GreenSpell06");
    Mark();
    Cast(spell, taken);
    auto names = EventNames();
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("CardRemoved"), at("PlayerCreatesCard"));
    EXPECT_LT(at("PlayerCreatesCard"), at("BeforeUnitSummoned"));
    EXPECT_LT(at("BeforeUnitSummoned"), at("UnitSummoned"));
    // The creature and its effect now belong to player 0 with new save ids.
    EXPECT_EQ(taken->player, &P(0));
    EXPECT_EQ(taken->cardLocation, CardLocation::Board);
    EXPECT_FALSE(taken->tapped);
    EXPECT_EQ(taken->missingHP, 0);
    EXPECT_NE(taken->saveID, oldID);
    EXPECT_NE(buff->saveID, oldBuffID);
    EXPECT_EQ(buff->player, &P(0));
    EXPECT_EQ(taken->GetPower(), 3 + 1);  // keeps its effect, lost the die
    EXPECT_TRUE(taken->HasEffect({"Invade"}));
    ASSERT_EQ(taken->relatedCards.size(), 2u);  // the printed Invade and the boost, once each
    for (auto& related : taken->relatedCards)
        EXPECT_EQ(std::count(P(0).cards.begin(), P(0).cards.end(), std::static_pointer_cast<Card>(related)), 1);
    EXPECT_FALSE(taken->GetAumentingDice());
    // The old ids name nothing; every card sits in exactly one list.
    EXPECT_FALSE(run->GetCardBySaveID(oldID));
    EXPECT_FALSE(run->GetCardBySaveID(oldBuffID));
    for (auto& card : P(0).cards) EXPECT_EQ(std::count(P(1).cards.begin(), P(1).cards.end(), card), 0);
    EXPECT_EQ(std::count(P(0).cards.begin(), P(0).cards.end(), std::static_pointer_cast<Card>(taken)), 1);
    // The taken creature plays on for its new owner, also after a save and a load.
    EXPECT_TRUE(Naming(P(0).GetAllTargets(), taken));
    const int newID = taken->saveID;
    ExpectSaveLoadSaveAndPlayOn([&] {
        auto unit = std::dynamic_pointer_cast<Unit>(run->GetCardBySaveID(newID));
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->player, &P(0));
        EXPECT_FALSE(run->GetCardBySaveID(oldID));
        StartCombat();
        Attack(unit, FortOf(1, 0));
        EXPECT_EQ(FortOf(1, 0)->GetHP(), 1);
    });
}

TEST_F(GreenSpells, GreenSpell06Targets) {
    auto cheap = Summon(1, "GreenCreature04", 0);
    auto dear = Summon(1, "GreenCreature05", 1);
    auto own = Summon(0, "GreenCreature04", 0);
    auto spell = InHand(0, "GreenSpell06");
    for (bool forAI : {false, true}) {
        TargetList targets = spell->GetTargets(forAI);
        EXPECT_TRUE(Naming(targets, cheap));
        EXPECT_FALSE(Naming(targets, dear));
        EXPECT_FALSE(Naming(targets, own));
    }
    // With every own slot taken it does nothing and is spent.
    Fresh();
    cheap = Summon(1, "GreenCreature04", 0);
    FillOwnSlots();
    spell = InHand(0, "GreenSpell06");
    Cast(spell, cheap);
    EXPECT_EQ(cheap->player, &P(1));
    EXPECT_EQ(cheap->cardLocation, CardLocation::Board);
    EXPECT_EQ(spell->cardLocation, CardLocation::DiscardPile);
}

}  // namespace
}  // namespace fb::test
