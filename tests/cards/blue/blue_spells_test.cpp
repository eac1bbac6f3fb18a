// The Blue spells, cast, set and revealed through the rules on a fixture battle.
#include <gtest/gtest.h>

#include "cards/effects/effects.h"
#include "cards/mechanisms/buffs.h"
#include "game/game_events.h"
#include "support/ability_tables.h"

namespace fb::test {
namespace {

// Lays out creatures, forts, shields and draw piles by hand, triggers a spell by casting it, by
// damaging a fort or by attacking into it, then checks card state and recorded events. Two table
// runs cover the triggers shared by several spells, and the remaining tests cover what each spell
// does once triggered. Where a test goes through several cases, Fresh() comes before the next
// layout, and Mark() stands between the set-up and the action whose events are counted.
class BlueSpells : public AbilityTables {
protected:
    // Without a named card the first offered target is taken, so a test that cares which target is
    // hit must pass one. A failed ASSERT here leaves only this helper: the test is marked failed,
    // but the caller's next lines still run.
    void Cast(const CardPtr& spell, const CardPtr& on = nullptr) {
        TargetList targets = spell->GetTargets(false);
        ASSERT_FALSE(targets.empty()) << spell->GetClassName() << " has no target";
        Play(spell, on ? Naming(targets, on) : targets.front());
    }
};

TEST_F(BlueSpells, Traps) {
    RunTrapTable({
        {"BlueSpell03", TrapTrigger::EnemyAttacksFort},
        {"BlueSpell04", TrapTrigger::EnemyAttacksFort},
    });
}

TEST_F(BlueSpells, FortBreaks) {
    RunFortBreakTable({
        {"BlueSpell01", nullptr, CardLocation::DiscardPile},
        {"BlueSpell02", nullptr, CardLocation::DiscardPile},
        {"BlueSpell06", nullptr, CardLocation::DiscardPile},
    });
    // BlueSpell01 taps the enemy creatures of the damaged fort's lane, then draws.
    auto enemy = Summon(1, "BlueCreature02", 0);
    auto inLane = Summon(1, "BlueCreature01", 0, 1);
    // The control creature: it belongs to the same player but stands in lane 1, so it must stay
    // untapped when the fort in lane 0 is damaged.
    auto elsewhere = Summon(1, "BlueCreature01", 1);
    InDrawPile(0, "BlueSpell01", 2);
    Mark();
    FortOf(0, 0)->TakeDamage(enemy.get(), 1);
    EXPECT_TRUE(enemy->tapped);
    EXPECT_TRUE(inLane->tapped);
    EXPECT_FALSE(elsewhere->tapped);
    EXPECT_TRUE(HasLine(Trace(), "PlayerDrawsCard", "sourceCardSaveID=BlueSpell01"));
    // BlueSpell02 discards itself first, then draws two; with one card left it draws that one.
    Fresh();
    enemy = Summon(1, "BlueCreature02", 0);
    // The pile must hold exactly two cards: the spell at 1, which the damage reveals, and the
    // creature at 0, which is then the only card left for a draw of two.
    EmptyDrawPile(0);
    InDrawPile(0, "BlueCreature01", 0);
    auto card = InDrawPile(0, "BlueSpell02", 1);
    Mark();
    FortOf(0, 0)->TakeDamage(enemy.get(), 1);
    // Comparing the whole filtered list, rather than looking for single lines, is what pins the
    // order of discard before draw and shows that no second draw is recorded.
    EXPECT_EQ(Trace({"CardDiscarded", "PlayerDrawsCard"}),
              (std::vector<std::string>{"CardDiscarded sourceCardSaveID=BlueSpell02 cardSaveID=BlueSpell02",
                                        "PlayerDrawsCard cardSaveID=BlueCreature01 oldLocation=DrawPile "
                                        "sourceCardSaveID=BlueSpell02 isTurnAutoDrawn=false"}))
        << Joined(Trace());
    EXPECT_EQ(CountEvents("CardDiscarded"), 1);
}

TEST_F(BlueSpells, BlueSpell01TapsTheChosenFortsLane) {
    auto enemy = Summon(1, "BlueCreature02", 2);
    auto elsewhere = Summon(1, "BlueCreature02", 1);
    auto spell = InHand(0, "BlueSpell01");
    // Every enemy fort is a target, whatever its hit points.
    FortOf(1, 2)->TakeDamage(enemy.get(), 2);
    // The human and the computer get the same three forts here, the damaged one included, unlike
    // BlueSpell02, whose computer list is shorter.
    for (bool forAI : {false, true}) {
        TargetList targets = spell->GetTargets(forAI);
        ASSERT_EQ(targets.size(), 3u);
        for (auto& t : targets) EXPECT_EQ(t->cardLocation, CardLocation::Forts);
    }
    Cast(spell, FortOf(1, 2));
    EXPECT_TRUE(enemy->tapped);
    EXPECT_FALSE(elsewhere->tapped);
}

TEST_F(BlueSpells, BlueSpell02) {
    auto own = Summon(0, "BlueCreature01", 0);
    auto enemy = Summon(1, "BlueCreature01", 0);
    auto spell = InHand(0, "BlueSpell02");
    TargetList human = spell->GetTargets(false);
    ASSERT_EQ(human.size(), 2u);
    EXPECT_EQ(human[0]->defenderSaveID, enemy->saveID);  // enemy creatures first
    EXPECT_EQ(human[1]->defenderSaveID, own->saveID);
    // The computer is offered only the enemy creature, although tapping its own is legal too.
    TargetList computer = spell->GetTargets(true);
    ASSERT_EQ(computer.size(), 1u);
    EXPECT_EQ(computer[0]->defenderSaveID, enemy->saveID);
    Mark();
    // The own creature has to be named, because the first target in the list is the enemy one.
    Cast(spell, own);
    EXPECT_TRUE(own->tapped);
    EXPECT_EQ(CountEvents("PlayerDrawsCard"), 1);
}

TEST_F(BlueSpells, BlueSpell03And04FireEvenWhenAShieldWillStopTheAttack) {
    for (const char* id : {"BlueSpell03", "BlueSpell04"}) {
        SCOPED_TRACE(id);
        Fresh();
        auto trap = SetTrap(0, id, 0);
        ShieldDie(0, 0, 6, Faction::Blue);
        auto own = Summon(0, "BlueCreature01", 0);
        // Tapped beforehand, so that finding it untapped after the attack can only come from the
        // trap.
        own->Tap(nullptr, false);
        SetTurn(1);
        auto attacker = Summon(1, "BlueCreature02", 0);
        // A second attacker in lane 1, outside the trap's lane, shows that combat can go on after
        // the first attack has been ended.
        auto other = Summon(1, "BlueCreature02", 1);
        StartCombat();
        Mark();
        Attack(attacker, FortOf(0, 0));
        EXPECT_EQ(trap->cardLocation, CardLocation::DiscardPile);
        // The id is a plain char pointer, so it is wrapped in a string to compare text and not
        // addresses.
        if (std::string(id) == "BlueSpell03") {
            EXPECT_FALSE(own->tapped);  // untapped, so it can block
            EXPECT_TRUE(HasLine(Trace(), "PlayerDrawsCard", "sourceCardSaveID=BlueSpell03"));
            // The trap does not replace the shield: both act on the same attack, each once.
            EXPECT_EQ(CountEvents("ShieldWillBlockAttacker"), 1);
        } else {
            // The attacker stands in the trap's lane: tapped with attack false, its attack
            // ends without effect; the next attack may follow.
            EXPECT_TRUE(HasLine(Trace(), "UnitTapped", "unitSaveID=BlueCreature02 attack=false"));
            EXPECT_EQ(CountEvents("ShieldWillBlockAttacker"), 0);
            EXPECT_EQ(CountEvents("DiceTookDamage"), 0);
            EXPECT_EQ(B().currentStep, GameStep::Attacking);
            EXPECT_FALSE(other->tapped);
        }
    }
}

// The trap sits in lane 0 and taps what stands there. The attacker comes from lane 1, so only the
// bystander is tapped and the attack still reaches the fort, which ends at 1 hit point.
TEST_F(BlueSpells, BlueSpell04LetsAnAttackerFromAnotherLaneAttackOn) {
    SetTrap(0, "BlueSpell04", 0);
    SetTurn(1);
    auto attacker = Summon(1, "BlueCreature02", 1);
    auto bystander = Summon(1, "BlueCreature01", 0);
    StartCombat();
    Attack(attacker, FortOf(0, 0));
    EXPECT_TRUE(bystander->tapped);
    EXPECT_EQ(FortOf(0, 0)->GetHP(), 1);
}

TEST_F(BlueSpells, BlueSpell05ArmsEveryOwnCreature) {
    auto a = Summon(0, "BlueCreature01", 0);
    auto b = Summon(0, "BlueCreature22", 1);  // printed Assassin: still gets the end-of-turn one
    auto c = Summon(0, "BlueCreature02", 2);
    // This creature already carries the effect before the cast, which sets up the duplicate case
    // checked below.
    auto existing = Grant<AssassinEOT>(*c, nullptr);
    auto enemy = Summon(1, "BlueCreature01", 0);
    auto spell = InHand(0, "BlueSpell05");
    EXPECT_TRUE(Naming(spell->GetTargets(false), a));
    EXPECT_FALSE(Naming(spell->GetTargets(false), enemy));
    Mark();
    Cast(spell, a);
    // Three events for three creatures, so the one that already had the effect is reported as
    // well.
    EXPECT_EQ(CountEvents("EffectApplied"), 3);
    EXPECT_TRUE(a->HasEffect({"AssassinEOT"}));
    EXPECT_TRUE(b->HasEffect({"AssassinEOT"}));
    // Applying it again leaves one instance, not two, in line with an effect that does not allow
    // multiple instances.
    EXPECT_EQ(c->GetRelatedCards("AssassinEOT").size(), 1u);
    EXPECT_TRUE(HasLine(Trace(), "EffectApplied", "existingEffect=false"));
    StartCombat();
    EXPECT_TRUE(Naming(a->GetValidAttackingTargets(false), enemy));
    EndTurn();
    EXPECT_FALSE(a->HasEffect({"AssassinEOT"}));
    // Only the granted effect runs out with the turn. The printed keyword is separate and outlasts
    // it.
    EXPECT_TRUE(b->HasAssassin());
}

TEST_F(BlueSpells, BlueSpell06) {
    struct Row {
        int shown;
        Faction colour;
        bool draws, summons;
    };
    // Colour and number act separately. With 1 shown, going from Green to Red loses the summon but
    // keeps the draw; staying Green and going from 1 to 3 loses the draw but keeps the summon; 4
    // loses both.
    const Row rows[] = {
        {1, Faction::Green, true, true},
        {1, Faction::Red, true, false},
        {3, Faction::Green, false, true},
        {4, Faction::Green, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.shown) + " " + std::to_string(static_cast<int>(row.colour)));
        Fresh();
        ShieldDie(0, 1, row.shown, row.colour);
        EmptyDrawPile(0);
        InDrawPile(0, "BlueSpell01", 0);
        auto creature = InDrawPile(0, "BlueCreature03", 1);
        auto spell = InHand(0, "BlueSpell06");
        Mark();
        Cast(spell);
        // Only whether a draw happened is compared, not how many cards were drawn.
        EXPECT_EQ(CountEvents("PlayerDrawsCard") > 0, row.draws) << Joined(Trace());
        EXPECT_EQ(creature->cardLocation == CardLocation::Board, row.summons);
    }
    // With every own slot taken the creature goes to the hand.
    Fresh();
    ShieldDie(0, 1, 2, Faction::Green);
    // Three lanes of two slots make six creatures, which leaves no room for a summon.
    for (int lane = 0; lane < 3; ++lane)
        for (int slot = 0; slot < 2; ++slot) Summon(0, "BlueCreature01", lane, slot);
    EmptyDrawPile(0);
    auto creature = InDrawPile(0, "BlueCreature03", 0);
    Cast(InHand(0, "BlueSpell06"));
    EXPECT_EQ(creature->cardLocation, CardLocation::Hand);
}

}  // namespace
}  // namespace fb::test
