// The Green creatures: combat starts, traps, fort breaks, warcries and the cards with rules of
// their own, each played through the rules on a fixture battle.
#include <gtest/gtest.h>

#include "cards/effects/effects.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "support/ability_tables.h"

namespace fb::test {
namespace {

class GreenCreatures : public AbilityTables {
protected:
    // Plays a creature from player 0's hand onto lane/slot, paying its cost.
    std::shared_ptr<Unit> PlayUnit(const std::string& id, int lane = 0, int slot = 0) {
        auto unit = std::dynamic_pointer_cast<Unit>(InHand(0, id));
        Play(unit, Place(0, CardLocation::Board, lane, slot));
        return unit;
    }
    // A Red and a Yellow ally beside a Green card: three factions.
    void ThreeFactions() {
        Summon(0, "RedCreature01", 2, 0);
        Summon(0, "YellowCreature04", 2, 1);
    }
};

TEST_F(GreenCreatures, CombatStartAbilities) {
    const auto threeFactions = [this](CardBattle&, const std::shared_ptr<Unit>&) { ThreeFactions(); };
    RunCombatStartTable({
        {"GreenCreature11", Faction::Green, nullptr, "EffectApplied", "sourceCardSaveID=GreenCreature11"},
        {"GreenCreature12", Faction::Green,
         [this](CardBattle&, const std::shared_ptr<Unit>&) { Summon(0, "GreenCreature03", 0, 0); },
         "EffectApplied", "sourceCardSaveID=GreenCreature12"},
        {"GreenCreature15", Faction::Green, threeFactions, "PlayerDrawsCard", "sourceCardSaveID=GreenCreature15"},
        {"GreenCreature17", std::nullopt, threeFactions, "EffectApplied", "sourceCardSaveID=GreenCreature17"},
        {"GreenCreature18", std::nullopt, nullptr, "EffectApplied", "sourceCardSaveID=GreenCreature18"},
        {"GreenCreature22", std::nullopt, nullptr, "EffectApplied", "sourceCardSaveID=GreenCreature22"},
        {"GreenCreature23", Faction::Green,
         [this](CardBattle&, const std::shared_ptr<Unit>&) { SetTrap(1, "GreenSpell04", 0); }, "CardDiscarded",
         "sourceCardSaveID=GreenCreature23"},
    });
}

TEST_F(GreenCreatures, CombatStartEffects) {
    // What each ability gives, read from the board while the combat runs.
    auto unit = Summon(0, "GreenCreature18", 0);
    EtchDie(unit, 3, Faction::Blue);
    auto ally = Summon(0, "GreenCreature12", 1);
    EtchDie(ally, 3, Faction::Green);
    auto green = Summon(0, "GreenCreature03", 2);
    auto other = Summon(0, "RedCreature01", 2, 1);
    StartCombat();
    // Its own +3/+0 until end of turn, its die, and GreenCreature12's +1/+1 for Green allies.
    EXPECT_EQ(unit->GetPower(), 3 + 1 + 3 + 1);
    EXPECT_EQ(unit->GetHP(), 3 + 1 + 1);
    EXPECT_EQ(green->GetPower(), 5 + 1 + 0);  // GreenCreature12 raises the other Green creatures
    EXPECT_EQ(other->GetPower(), 3);
    EXPECT_EQ(ally->GetPower(), 1 + 1);
    EndTurn();
    EXPECT_EQ(unit->GetPower(), 3 + 1);
    EXPECT_EQ(green->GetPower(), 5);
}

TEST_F(GreenCreatures, Traps) {
    RunTrapTable({
        {"GreenCreature01", TrapTrigger::OwnUnitDiesEnemyTurn},
        {"GreenCreature10", TrapTrigger::EnemyAttacksFort},
    });
}

TEST_F(GreenCreatures, GreenCreature01ComesOutIntoTheFreedSlot) {
    auto trap = SetTrap(0, "GreenCreature01", 0);
    auto killer = Summon(1, "BlueCreature02", 2);
    auto victim = Summon(0, "BlueCreature01", 0, 1);
    SetTurn(1);
    Mark();
    victim->DestroyUnit(killer.get());
    EXPECT_EQ(Trace({"CardTrapTriggered", "CardDiscarded", "BeforeUnitSummoned", "UnitSummoned"}),
              (std::vector<std::string>{"CardTrapTriggered cardSaveID=GreenCreature01",
                                        "CardDiscarded sourceCardSaveID=GreenCreature01 cardSaveID=GreenCreature01",
                                        "BeforeUnitSummoned unitSaveID=GreenCreature01 laneIndex=0 slotIndex=0",
                                        "UnitSummoned unitSaveID=GreenCreature01 laneIndex=0 slotIndex=0"}));
    EXPECT_EQ(trap->cardLocation, CardLocation::Board);
}

TEST_F(GreenCreatures, GreenCreature01StaysSetWhenItsLaneIsFullAgain) {
    // GreenCreature20 hears its own death first and returns to its slot, so the lane is full
    // again when the trap hears the same death.
    auto returner = Summon(0, "GreenCreature20", 0, 0);
    EtchDie(returner, 3, Faction::Green);
    Summon(0, "BlueCreature01", 0, 1);
    InDrawPile(0, "GreenCreature03", 0);
    auto trap = SetTrap(0, "GreenCreature01", 0);
    auto killer = Summon(1, "BlueCreature02", 2);
    SetTurn(1);
    returner->DestroyUnit(killer.get());
    EXPECT_EQ(returner->cardLocation, CardLocation::Board);
    EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
    // In its owner's own turn it does not spring at all.
    Fresh();
    trap = SetTrap(0, "GreenCreature01", 0);
    auto victim = Summon(0, "BlueCreature01", 0);
    killer = Summon(1, "BlueCreature02", 2);
    victim->DestroyUnit(killer.get());
    EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
}

TEST_F(GreenCreatures, GreenCreature10GuardsTheFortOfItsLane) {
    auto trap = SetTrap(0, "GreenCreature10", 0);
    auto spell = InHand(1, "RedSpell01");
    // Damage from a card that is not a living board unit does nothing and leaves the trap set.
    Mark();
    FortOf(0, 0)->TakeDamage(spell.get(), 2);
    EXPECT_EQ(FortOf(0, 0)->GetHP(), 2);
    EXPECT_TRUE(Trace().empty()) << Joined(Trace());
    EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
    // Another lane's fort is not guarded.
    FortOf(0, 1)->TakeDamage(spell.get(), 1);
    EXPECT_EQ(FortOf(0, 1)->GetHP(), 1);
    // A living board unit as the source is destroyed, and its damage still does nothing.
    auto unit = Summon(1, "BlueCreature02", 2);
    Mark();
    FortOf(0, 0)->TakeDamage(unit.get(), 1);
    EXPECT_EQ(FortOf(0, 0)->GetHP(), 2);
    EXPECT_EQ(unit->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(trap->cardLocation, CardLocation::DiscardPile);
    EXPECT_TRUE(HasLine(Trace(), "UnitDestroyed", "sourceCardSaveID=GreenCreature10")) << Joined(Trace());
}

TEST_F(GreenCreatures, GreenCreature10DestroysTheAttackerBeforeAnyShield) {
    SetTrap(0, "GreenCreature10", 0);
    ShieldDie(0, 0, 6, Faction::Green);
    SetTurn(1);
    auto attacker = Summon(1, "BlueCreature04", 0);
    StartCombat();
    Mark();
    Attack(attacker, FortOf(0, 0));
    EXPECT_EQ(EventNames().at(0), "UnitAttackDeclared");
    EXPECT_EQ(EventNames().at(1), "CardTrapTriggered");
    EXPECT_EQ(attacker->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(CountEvents("ShieldWillBlockAttacker"), 0);
    EXPECT_EQ(CountEvents("UnitTapped"), 0);
    EXPECT_EQ(FortOf(0, 0)->GetHP(), 2);
}

TEST_F(GreenCreatures, FortBreaks) {
    RunFortBreakTable({
        {"GreenCreature02", nullptr, CardLocation::DiscardPile},
        {"GreenCreature14", nullptr, CardLocation::Board},
        {"GreenCreature14",
         [this](CardBattle&) {
             Summon(0, "BlueCreature01", 0, 0);
             Summon(0, "BlueCreature01", 0, 1);
         },
         CardLocation::DiscardPile},
    });
    // GreenCreature14 came out in the lane of the damaged fort; GreenCreature02 drew two cards.
    Fresh();
    auto enemy = Summon(1, "BlueCreature02", 0);
    auto card = InDrawPile(0, "GreenCreature14", 2);
    FortOf(0, 1)->TakeDamage(enemy.get(), 1);
    EXPECT_EQ(card->laneIndex, 1);
    Fresh();
    enemy = Summon(1, "BlueCreature02", 0);
    InDrawPile(0, "GreenCreature02", 2);
    const size_t hand = P(0).GetCardsAtLocation(CardLocation::Hand).size();
    Mark();
    FortOf(0, 1)->TakeDamage(enemy.get(), 1);
    EXPECT_EQ(P(0).GetCardsAtLocation(CardLocation::Hand).size(), hand + 2);
    EXPECT_EQ(CountEvents("PlayerDrawsCard"), 2);
}

TEST_F(GreenCreatures, WarcryTargets) {
    // GreenCreature12: one entry per set enemy trap, for the human and the computer alike.
    auto trap = SetTrap(1, "GreenSpell04", 1);
    auto unit = Make("GreenCreature12");
    auto* warcry = dynamic_cast<IWarcry*>(unit.get());
    ASSERT_TRUE(warcry);
    P(0).AddCard(unit, true);
    for (bool forAI : {false, true}) {
        TargetList targets = warcry->GetValidWarcryTargets(forAI);
        ASSERT_EQ(targets.size(), 1u);
        EXPECT_EQ(targets[0]->defenderSaveID, trap->saveID);
    }
    // GreenCreature21: the owner's Yellow creatures on the board only.
    auto yellow = Summon(0, "YellowCreature04", 1);
    Summon(0, "RedCreature01", 2);
    Summon(1, "YellowCreature04", 0);
    auto helper = Make("GreenCreature21");
    P(0).AddCard(helper, true);
    auto* helperWarcry = dynamic_cast<IWarcry*>(helper.get());
    ASSERT_TRUE(helperWarcry);
    for (bool forAI : {false, true}) {
        TargetList targets = helperWarcry->GetValidWarcryTargets(forAI);
        ASSERT_EQ(targets.size(), 1u);
        EXPECT_EQ(targets[0]->defenderSaveID, yellow->saveID);
    }
}

TEST_F(GreenCreatures, TargetedWarcriesWithNoTargetDoNotHappen) {
    for (const char* id : {"GreenCreature12", "GreenCreature21"}) {
        SCOPED_TRACE(id);
        Fresh();
        Mark();
        PlayUnit(id);
        EXPECT_EQ(CountEvents("UnitBeforeWarcry"), 0);
        EXPECT_EQ(B().currentStep, GameStep::Main);
    }
    // With a target the human is asked for it, then the warcry runs.
    Fresh();
    auto trap = SetTrap(1, "BlueSpell04", 2);
    auto sniffer = PlayUnit("GreenCreature12");
    ASSERT_EQ(B().currentStep, GameStep::WarcryTrigger);
    Play(sniffer, TargetNaming(sniffer, trap));
    EXPECT_EQ(trap->cardLocation, CardLocation::DiscardPile);
    Fresh();
    auto yellow = Summon(0, "YellowCreature04", 1);
    auto helper = PlayUnit("GreenCreature21");
    ASSERT_EQ(B().currentStep, GameStep::WarcryTrigger);
    Play(helper, TargetNaming(helper, yellow));
    EXPECT_EQ(B().currentStep, GameStep::Main);
    EXPECT_EQ(yellow->GetPower(), 1 + 1);
    EXPECT_EQ(yellow->GetHP(), 2 + 2);
}

TEST_F(GreenCreatures, UntargetedWarcries) {
    struct Row {
        const char* id;
        std::function<void()> arrange;
        int power, hp;  // of the played creature afterwards
    };
    const Row rows[] = {
        {"GreenCreature08", [this] { ThreeFactions(); }, 5 + 2, 4 + 2},
        {"GreenCreature08", [this] { Summon(0, "GreenCreature03", 1); }, 5, 4},
        {"GreenCreature11",
         [this] {
             Summon(1, "BlueCreature01", 0);
             Summon(1, "BlueCreature01", 1);
         },
         3 + 2, 3},
        {"GreenCreature11", nullptr, 3, 3},
        {"GreenCreature13", [this] { PlayUnit("RedCreature04", 2, 0); }, 1 + 2, 1 + 2},
        {"GreenCreature13", [this] { PlayUnit("GreenCreature04", 2, 0); }, 1, 1},
        {"GreenCreature13", nullptr, 1, 1},
        {"GreenCreature15", [this] { ThreeFactions(); }, 1 + 3, 1 + 3},
        {"GreenCreature15",
         [this] {
             Summon(0, "GreenCreature03", 2);
             Summon(0, "RedCreature01", 2, 1);
         },
         1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Fresh();
        if (row.arrange) row.arrange();
        Mark();
        auto unit = PlayUnit(row.id);
        EXPECT_EQ(unit->GetPower(), row.power) << Joined(Trace());
        EXPECT_EQ(unit->GetHP(), row.hp);
    }
    // GreenCreature11 with no enemy creature still attaches its +0/+0.
    Fresh();
    Mark();
    PlayUnit("GreenCreature11");
    EXPECT_TRUE(HasLine(Trace(), "EffectApplied", "sourceCardSaveID=GreenCreature11")) << Joined(Trace());
    // GreenCreature08 with no other faction attaches nothing.
    Fresh();
    Mark();
    PlayUnit("GreenCreature08");
    EXPECT_EQ(CountEvents("EffectApplied"), 0);
}

TEST_F(GreenCreatures, GreenCreature17RaisesTheDiceInPlay) {
    ThreeFactions();
    auto low = ShieldDie(0, 0, 5, Faction::Green);
    auto top = ShieldDie(0, 1, 6, Faction::Green);
    auto hidden = DieOf(0, 2);
    Mark();
    PlayUnit("GreenCreature17", 1, 0);
    EXPECT_EQ(low->currentNumber, 6);
    EXPECT_EQ(top->currentNumber, 6);
    EXPECT_EQ(hidden->currentNumber, 1);
    EXPECT_EQ(CountEvents("DiceChangedNumber"), 1);
}

TEST_F(GreenCreatures, GreenCreature20SummonsAGreenDraw) {
    auto green = InDrawPile(0, "GreenCreature03", 0);
    PlayUnit("GreenCreature20");
    EXPECT_EQ(green->cardLocation, CardLocation::Board);
    Fresh();
    auto blue = InDrawPile(0, "BlueCreature01", 0);
    PlayUnit("GreenCreature20");
    EXPECT_EQ(blue->cardLocation, CardLocation::Hand);
}

TEST_F(GreenCreatures, GreenCreature20ComesBackFromDeathWithAGreenDie) {
    struct Row {
        const char* top;
        Faction die;
        CardLocation endsIn;
    };
    const Row rows[] = {
        {"GreenCreature03", Faction::Green, CardLocation::Board},
        {"BlueCreature01", Faction::Green, CardLocation::DiscardPile},
        {"GreenSpell03", Faction::Green, CardLocation::DiscardPile},
        {"GreenCreature03", Faction::Red, CardLocation::DiscardPile},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.top);
        Fresh();
        auto unit = Summon(0, "GreenCreature20", 1, 1);
        EtchDie(unit, 4, row.die);
        auto top = InDrawPile(0, row.top, 0);
        auto killer = Summon(1, "BlueCreature02", 0);
        unit->DestroyUnit(killer.get());
        EXPECT_EQ(unit->cardLocation, row.endsIn);
        // The top card is discarded only with a Green die.
        EXPECT_EQ(top->cardLocation, row.die == Faction::Green ? CardLocation::DiscardPile : CardLocation::DrawPile);
        if (row.endsIn == CardLocation::Board) {
            EXPECT_EQ(unit->laneIndex, 1);
            EXPECT_EQ(unit->slotIndex, 1);
            EXPECT_FALSE(unit->tapped);
            EXPECT_EQ(unit->missingHP, 0);
        }
    }
}

TEST_F(GreenCreatures, GreenCreature22CostsLessForEachFallenFort) {
    auto card = InHand(0, "GreenCreature22");
    auto enemy = Summon(1, "BlueCreature02", 0);
    EXPECT_EQ(card->GetCost(), 8);
    FortOf(0, 0)->TakeDamage(enemy.get(), 2);
    EXPECT_EQ(card->GetCost(), 6);
    FortOf(0, 1)->TakeDamage(enemy.get(), 2);
    EXPECT_EQ(card->GetCost(), 4);
    // Outside a battle it shows its printed cost.
    EXPECT_EQ(Make("GreenCreature22")->GetCost(), 8);
}

TEST_F(GreenCreatures, GreenCreature23DiscardsEveryEnemyTrap) {
    auto a = SetTrap(1, "GreenSpell04", 0);
    auto b = SetTrap(1, "BlueSpell03", 2);
    auto own = SetTrap(0, "BlueSpell03", 1);
    PlayUnit("GreenCreature23");
    EXPECT_EQ(a->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(b->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(own->cardLocation, CardLocation::Traps);
}

TEST_F(GreenCreatures, Listeners) {
    // GreenCreature09 draws when it blocks with a Yellow die, and deals 2 to a fort.
    auto wall = Summon(0, "GreenCreature09", 0);
    EtchDie(wall, 2, Faction::Yellow);
    SetTurn(1);
    auto attacker = Summon(1, "BlueCreature02", 0);
    StartCombat();
    Attack(attacker, FortOf(0, 0));
    Mark();
    Block(wall);
    EXPECT_TRUE(HasLine(Trace(), "UnitTriggeredPassive", "unitSaveID=GreenCreature09")) << Joined(Trace());
    EXPECT_TRUE(HasLine(Trace(), "PlayerDrawsCard", "sourceCardSaveID=GreenCreature09"));

    // GreenCreature16 draws when it breaks a shield.
    Fresh();
    auto breaker = Summon(0, "GreenCreature16", 0);
    ShieldDie(1, 0, 1, Faction::Blue);
    StartCombat();
    Mark();
    Attack(breaker, FortOf(1, 0));
    EXPECT_TRUE(HasLine(Trace(), "ShieldDestroyed", "sourceCardSaveID=GreenCreature16")) << Joined(Trace());
    EXPECT_TRUE(HasLine(Trace(), "PlayerDrawsCard", "sourceCardSaveID=GreenCreature16"));

    // GreenCreature24 draws on its attack and heals a random own fort after it hurts a fort.
    Fresh();
    auto hydra = Summon(0, "GreenCreature24", 0);
    EtchDie(hydra, 2, Faction::Yellow);
    StartCombat();
    Mark();
    Attack(hydra, FortOf(1, 0));
    auto trace = Trace();
    EXPECT_TRUE(HasLine(trace, "PlayerDrawsCard", "sourceCardSaveID=GreenCreature24")) << Joined(trace);
    EXPECT_TRUE(HasLine(trace, "FortHealed", "sourceCardSaveID=GreenCreature24 amount=1")) << Joined(trace);

    // It draws on its declaration also when a trap then destroys it.
    Fresh();
    hydra = Summon(0, "GreenCreature24", 0);
    SetTrap(1, "GreenCreature10", 0);
    Summon(0, "BlueCreature01", 1);
    StartCombat();
    Mark();
    Attack(hydra, FortOf(1, 0));
    EXPECT_EQ(hydra->cardLocation, CardLocation::DiscardPile);
    EXPECT_TRUE(HasLine(Trace(), "PlayerDrawsCard", "sourceCardSaveID=GreenCreature24")) << Joined(Trace());
}

TEST_F(GreenCreatures, GreenCreature09DealsTwoToAFortOnlyWithPower) {
    for (bool withDie : {false, true}) {
        SCOPED_TRACE(withDie);
        Fresh();
        auto wall = Summon(0, "GreenCreature09", 0);
        if (withDie) EtchDie(wall, 2, Faction::Red);
        Summon(0, "BlueCreature01", 1);
        StartCombat();
        Attack(wall, FortOf(1, 0));
        EXPECT_EQ(FortOf(1, 0)->GetHP(), withDie ? 0 : 2);
    }
}

TEST_F(GreenCreatures, FactionsThatCannotTarget) {
    auto red = Summon(0, "GreenCreature06", 0);
    auto blueYellow = Summon(0, "GreenCreature19", 1);
    struct Row {
        const char* spell;
        bool reachesRedRefuser, reachesBlueYellowRefuser;
    };
    // Spells of player 1 aimed at player 0's creatures.
    const Row rows[] = {
        {"RedSpell01", false, true},
        {"BlueSpell02", true, false},
        {"GreenSpell03", true, true},
    };
    SetTurn(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.spell);
        auto spell = InHand(1, row.spell);
        EXPECT_EQ(TargetNaming(spell, red) != nullptr, row.reachesRedRefuser);
        EXPECT_EQ(TargetNaming(spell, blueYellow) != nullptr, row.reachesBlueYellowRefuser);
    }
    // The owner's own Blue spell cannot aim at GreenCreature19 either.
    SetTurn(0);
    auto own = InHand(0, "BlueSpell02");
    EXPECT_FALSE(TargetNaming(own, blueYellow));
    EXPECT_TRUE(TargetNaming(own, red));
    // Nor can the owner's dice of those colours be moved onto them.
    auto redDie = ShieldDie(0, 0, 3, Faction::Red);
    auto blueDie = ShieldDie(0, 1, 3, Faction::Blue);
    EXPECT_FALSE(TargetNaming(redDie, red));
    EXPECT_TRUE(TargetNaming(redDie, blueYellow));
    EXPECT_FALSE(TargetNaming(blueDie, blueYellow));
    EXPECT_TRUE(TargetNaming(blueDie, red));
}

}  // namespace
}  // namespace fb::test
