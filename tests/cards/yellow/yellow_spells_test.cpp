// The Yellow spells: boosts and draws by the dice, the hand swap, the two traps, the self-costing
// draw spell and the lane wave.
#include <gtest/gtest.h>

#include "game/game_events.h"
#include "support/card_battle.h"

namespace fb::test {
namespace {

using Lines = std::vector<std::string>;

// The source name is part of the line, so draws made by another card or by the turn do not match.
std::string Draw(const std::string& source, const std::string& card = "FillerCard") {
    return "PlayerDrawsCard cardSaveID=" + card + " oldLocation=DrawPile sourceCardSaveID=" + source + " isTurnAutoDrawn=false";
}

class YellowSpells : public CardBattle {
protected:
    // A null target means that the spell's first legal target will do, which suits spells whose
    // target the test does not care about. Such a spell must have at least one, since front() on
    // an empty list is undefined.
    void Cast(const CardPtr& spell, const CardPtr& target) {
        TargetPtr t = target ? TargetNaming(spell, target) : spell->GetTargets(false).front();
        // A failed ASSERT leaves only this helper and not the calling test, so the checks after a
        // failed Cast still run and may report follow-up errors.
        ASSERT_TRUE(t) << spell->GetClassName() << " cannot target " << Label(target.get());
        spell->player->ResolveSpell(std::dynamic_pointer_cast<Spell>(spell), t);
    }
};

TEST_F(YellowSpells, YellowSpell01BoostsAndTheDiceAddMore) {
    struct Row {
        const char* name;
        std::vector<int> yellowDice;
        int boosts;
        int draws;
    };
    // The Yellow dice 1 and 2 count as low and give a second boost; 5 and 6 count as high and give
    // a draw. With {1, 6} both happen: two boosts and one draw.
    const Row rows[] = {
        {"no Yellow die", {}, 1, 0},
        {"low die: another unit too", {2}, 2, 0},
        {"high die: a draw", {5}, 1, 1},
        {"one of each: both", {1, 6}, 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        auto target = Summon(0, "YellowCreature04", 0);
        // This second creature is there to receive the extra boost of a low die.
        Summon(0, "YellowCreature06", 1);
        for (size_t i = 0; i < row.yellowDice.size(); ++i)
            ShieldDie(0, static_cast<int>(i), row.yellowDice[i], Faction::Yellow);
        auto spell = InHand(0, "YellowSpell01");
        Mark();
        Cast(spell, target);
        EXPECT_EQ(CountEvents("EffectApplied"), row.boosts);
        EXPECT_EQ(CountEvents("PlayerDrawsCard"), row.draws);
        // The target goes from power 1 to 3 in every row. The second boost must therefore land on
        // the other creature, or the target would end higher.
        EXPECT_EQ(target->GetPower(), 3);
    }
    // A lone creature gets only its own boost.
    SetUp();
    auto lone = Summon(0, "YellowCreature04", 0);
    // The die is low, so a second boost would be due, but there is no other creature to take it.
    ShieldDie(0, 0, 2, Faction::Yellow);
    Mark();
    Cast(InHand(0, "YellowSpell01"), lone);
    EXPECT_EQ(CountEvents("EffectApplied"), 1);
    // Only own creatures are targets.
    Summon(1, "YellowCreature02", 0);
    Lines targets;
    for (auto& t : InHand(0, "YellowSpell01")->GetTargets(false)) targets.push_back(Label(t->defenderSaveID));
    EXPECT_EQ(targets, Lines{"YellowCreature04"});
}

// Each player discards the hand and draws as many cards as were discarded. Without the Green die
// that is 2 + 3 = 5 discards. With it the caster keeps the first card, discards one and draws one,
// so the hand is 2 again. The spell itself adds no discard line.
TEST_F(YellowSpells, YellowSpell02SwapsBothHandsAndAGreenDieKeepsOne) {
    for (bool green : {false, true}) {
        SCOPED_TRACE(green);
        SetUp();
        auto keep = InHand(0, "RedCreature01");
        InHand(0, "RedCreature02");
        InHand(1, "RedCreature08");
        InHand(1, "RedCreature09");
        InHand(1, "RedSpell01");
        if (green) ShieldDie(0, 0, 3, Faction::Green);
        auto spell = InHand(0, "YellowSpell02");
        Mark();
        Cast(spell, nullptr);
        Lines discards = Trace({"CardDiscarded"});
        EXPECT_EQ(discards.size(), green ? 4u : 5u);
        EXPECT_EQ(keep->cardLocation, green ? CardLocation::Hand : CardLocation::DiscardPile);
        // Player 0 entirely before player 1.
        EXPECT_EQ(discards.back(), "CardDiscarded sourceCardSaveID=YellowSpell02 cardSaveID=RedSpell01");
        EXPECT_EQ(P(0).GetCardsAtLocation(CardLocation::Hand).size(), 2u);
        EXPECT_EQ(P(1).GetCardsAtLocation(CardLocation::Hand).size(), 3u);
    }
    // A short draw pile draws what is left; a low Yellow die draws one more for the caster.
    SetUp();
    InHand(1, "RedCreature08");
    InHand(1, "RedCreature09");
    // Player 1 discards two cards but finds a single one in the pile, so the hand ends at 1. The
    // caster discards one, draws one and gets one more for the Yellow 1, which makes 2.
    EmptyDrawPile(1);
    InDrawPile(1, "RedCreature01");
    ShieldDie(0, 0, 1, Faction::Yellow);
    InHand(0, "RedCreature02");
    auto spell = InHand(0, "YellowSpell02");
    Cast(spell, nullptr);
    EXPECT_EQ(P(1).GetCardsAtLocation(CardLocation::Hand).size(), 1u);
    EXPECT_EQ(P(0).GetCardsAtLocation(CardLocation::Hand).size(), 2u);
}

TEST_F(YellowSpells, YellowSpell03StopsTheAttackersLane) {
    auto trap = SetTrap(0, "YellowSpell03", 1);
    ShieldDie(0, 1, 6);  // a shield would have stopped the attack anyway
    SetTurn(1);
    auto attacker = Summon(1, "RedCreature02", 0);  // attacks lane 1 from lane 0
    auto laneMate = Summon(1, "RedCreature01", 1);
    auto other = Summon(1, "RedCreature09", 2);
    StartCombat();
    Mark();
    Attack(attacker, FortOf(0, 1));
    EXPECT_EQ(trap->cardLocation, CardLocation::DiscardPile);
    // One effect goes to the attacker, although it stands in lane 0, and one to its lane mate in
    // the attacked lane 1. The unit in lane 2 stays free to attack.
    EXPECT_EQ(CountEvents("EffectApplied"), 2);
    EXPECT_FALSE(attacker->tapped);  // refused before it tapped
    EXPECT_TRUE(attacker->GetValidAttackingTargets(false).empty());
    EXPECT_TRUE(laneMate->GetValidAttackingTargets(false).empty());
    EXPECT_FALSE(other->GetValidAttackingTargets(false).empty());
}

TEST_F(YellowSpells, YellowSpell04CostsNothingWithAYellowSixInPlay) {
    auto spell = Make("YellowSpell04");
    EXPECT_EQ(spell->GetCost(), 4);  // outside a battle
    P(0).AddCard(spell, true);
    spell->DrawCard(nullptr, false);
    EXPECT_EQ(spell->GetCost(), 4);
    auto die = DieOf(0, 2);
    // Colour and number are set while the die is still in Limbo, so the cost of 4 below shows that
    // the place of the die matters and not just its face.
    die->faction = Faction::Yellow;
    die->ChangeNumber(6);
    EXPECT_EQ(spell->GetCost(), 4);  // a 6 in Limbo does not count
    auto unit = Summon(0, "RedCreature01", 0);
    die->AugmentUnit(unit.get());
    EXPECT_EQ(spell->GetCost(), 0);  // a 6 on a creature counts
    Mark();
    ShieldDie(0, 0, 1, Faction::Yellow);
    Cast(spell, nullptr);
    EXPECT_EQ(Trace({"PlayerDrawsCard"}), (Lines{Draw("YellowSpell04"), Draw("YellowSpell04"), Draw("YellowSpell04")}));
}

TEST_F(YellowSpells, YellowSpell05HitsBothSidesOfTheLaneAndItsShields) {
    auto mine = Summon(0, "YellowCreature22", 2);   // 4/7
    auto theirs = Summon(1, "YellowCreature02", 2); // 4/5
    Summon(1, "YellowCreature09", 1);               // other lane
    ShieldDie(0, 2, 3);
    ShieldDie(1, 2, 6);
    auto spell = InHand(0, "YellowSpell05");
    Mark();
    Cast(spell, FortOf(1, 2));
    // The caster's side is hit first, and on each side the unit before the shield. Both shields
    // take 3: the one showing 3 is destroyed, the one showing 6 is left at 3. The unit in lane 1
    // must not appear.
    EXPECT_EQ(Trace({"UnitTookDamage", "DiceTookDamage", "ShieldDestroyed"}),
              (Lines{"UnitTookDamage unitSaveID=YellowCreature22 sourceCardSaveID=YellowSpell05 amount=3",
                     "DiceTookDamage diceSaveID=P0.Die2 sourceCardSaveID=YellowSpell05 amount=3",
                     "ShieldDestroyed diceSaveID=P0.Die2 sourceCardSaveID=YellowSpell05",
                     "UnitTookDamage unitSaveID=YellowCreature02 sourceCardSaveID=YellowSpell05 amount=3",
                     "DiceTookDamage diceSaveID=P1.Die2 sourceCardSaveID=YellowSpell05 amount=3"}));
    EXPECT_EQ(DieOf(1, 2)->currentNumber, 3);

    // Fort break: only the attacking side's units in the damaged fort's lane.
    SetUp();
    auto card = InDrawPile(0, "YellowSpell05", 2);
    // This own unit stands in the damaged fort's lane and must be spared, as must the enemy's
    // shield there and the enemy unit in lane 1.
    Summon(0, "YellowCreature22", 0);
    Summon(1, "YellowCreature02", 0);
    Summon(1, "YellowCreature09", 1);
    ShieldDie(1, 0, 5);
    Mark();
    FortOf(0, 0)->TakeDamage(nullptr, 1);
    EXPECT_EQ(Trace({"UnitTookDamage", "DiceTookDamage"}),
              Lines{"UnitTookDamage unitSaveID=YellowCreature02 sourceCardSaveID=YellowSpell05 amount=3"});
    EXPECT_EQ(card->cardLocation, CardLocation::DiscardPile);
    (void)mine;
    (void)theirs;
}

// The count has to be taken after the loss. Before it the first case stands at two against two,
// and only the death makes it one against two, so the trap fires. In the second case the death
// leaves one against one, which is not outnumbered.
TEST_F(YellowSpells, YellowSpell06AvengesALossWhenOutnumbered) {
    for (bool outnumbered : {true, false}) {
        SCOPED_TRACE(outnumbered);
        SetUp();
        auto trap = SetTrap(0, "YellowSpell06", 0);
        auto victim = Summon(0, "YellowCreature04", 0);
        Summon(0, "YellowCreature06", 1);
        Summon(1, "RedCreature01", 0);
        if (outnumbered) Summon(1, "RedCreature02", 1);
        Mark();
        victim->DestroyUnit(nullptr);  // in its owner's own turn: no turn test
        EXPECT_EQ(trap->cardLocation, outnumbered ? CardLocation::DiscardPile : CardLocation::Traps);
        EXPECT_EQ(P(1).GetBoardUnits().size(), 1u);  // two minus the avenged one, or the one untouched
        EXPECT_EQ(CountEvents("CardTrapTriggered"), outnumbered ? 1 : 0);
    }
}

TEST_F(YellowSpells, YellowTrapsNeverFireFromTheHandThePileOrTheDiscard) {
    // Each id adds three copies in a fixed order: hand, draw pile, discard pile. The last loop
    // relies on it through i % 3: index 4 is the draw pile copy of YellowSpell03, since 4 % 3 = 1.
    std::vector<CardPtr> copies;
    for (const char* id : {"YellowCreature05", "YellowSpell03", "YellowSpell06"}) {
        copies.push_back(InHand(0, id));
        copies.push_back(InDrawPile(0, id, 4));
        copies.push_back(InDiscard(0, id));
    }
    auto victim = Summon(0, "YellowCreature04", 0);
    Summon(1, "RedCreature01", 1);
    Summon(1, "RedCreature02", 2);
    SetTurn(1);
    auto attacker = Summon(1, "RedCreature09", 0);
    StartCombat();
    Mark();
    // The death comes first because it also empties lane 0, so the attack that follows meets a
    // fort with no own unit beside it, as YellowCreature05 wants.
    victim->DestroyUnit(attacker.get());  // an own death in lane 0, outnumbered
    Attack(attacker, FortOf(0, 0));       // an attack on lane 0's fort with no own unit there
    EXPECT_EQ(CountEvents("CardTrapTriggered"), 0);
    for (size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(copies[i]->cardLocation, i % 3 == 0 ? CardLocation::Hand : i % 3 == 1 ? CardLocation::DrawPile
                                                                                        : CardLocation::DiscardPile);
}

}  // namespace
}  // namespace fb::test
