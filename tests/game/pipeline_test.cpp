/*
 * Checks how a card's cost, power, hit points, damage and permissions are worked out by passing a
 * question through the active modifier cards. For numbers the value runs from card to card, player
 * 0's before player 1's, with set-overrides asked last, and limits are applied to the result.
 * Permissions to attack or block end at the first refusal, while target filtering asks all cards.
 * The last test shows which modifiers still count without a run or outside a battle.
 */
#include <gtest/gtest.h>

#include "support/test_battle.h"

namespace fb::test {
namespace {

// An effect that changes power by itself. It adds to the running value in x->amount, so the 100
// stands out in the sum.
class OwnModifier : public Effect, public IPowerModifier {
    FB_CLASS(OwnModifier)
public:
    int ModifyPower(Unit*, const TargetPtr& x) override { return x->amount + 100; }
};

// Puts a hook card where it acts as an active modifier. The override variant differs only in being
// asked after the ordinary ones.
std::shared_ptr<HookCard> Hook(TestBattle& t, Player* p, bool setOverride = false) {
    std::shared_ptr<HookCard> h = setOverride ? std::make_shared<OverrideHookCard>() : std::make_shared<HookCard>();
    return t.Put(p, h, CardLocation::BattleModifiers);
}

TEST(Pipelines, FoldInListOrderWithSetOverridesLast) {
    TestBattle t;
    auto unit = t.MakeUnit(t.p0, 0, 0, 2, 2);
    unit->initialCost = 3;
    std::vector<std::string> order;
    auto setter = Hook(t, t.p0, true);  // first in the list, asked last
    setter->cost = [&](Card*, int) { order.push_back("set"); return 0; };
    auto theirs = Hook(t, t.p1);
    theirs->cost = [&](Card*, int v) { order.push_back("p1"); return v + 1; };
    auto mine = Hook(t, t.p0);
    mine->cost = [&](Card*, int v) { order.push_back("p0"); return v + 1; };
    // The printed 3 becomes 4 and then 5, and the setter, asked last, replaces it with 0. Asked in
    // list position it would have given 2.
    EXPECT_EQ(unit->GetCost(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"p0", "p1", "set"}));

    setter->cost = nullptr;
    mine->cost = [](Card*, int v) { return v - 2; };
    theirs->cost = [](Card*, int v) { return v - 2; };
    // 3 - 2 - 2 is -1, which is raised to 0 at the end. The setter's empty callback leaves the
    // value alone.
    EXPECT_EQ(unit->GetCost(), 0) << "a cost never comes out below 0";
}

TEST(Pipelines, ALongListOfModifiersKeepsTheSameOrder) {
    // More modifiers than a fold keeps in place; every seventh a set-override.
    TestBattle t;
    auto unit = t.MakeUnit(t.p0, 0, 0, 2, 2);
    std::vector<std::string> order, expected, overrides;
    std::vector<std::shared_ptr<HookCard>> hooks;
    for (int i = 0; i < 45; ++i) {
        Player* owner = i % 2 ? t.p1 : t.p0;
        const bool isOverride = i % 7 == 3;
        auto h = Hook(t, owner, isOverride);
        const std::string name = std::to_string(i);
        h->cost = [&order, name](Card*, int v) { order.push_back(name); return v + 1; };
        hooks.push_back(h);
    }
    // Rebuilds the expected order: player 0's even numbers, then player 1's odd ones. The
    // overrides 3, 10, 17, 24, 31 and 38 are kept apart in the same way and follow as 10, 24, 38,
    // 3, 17, 31.
    for (Player* owner : {t.p0, t.p1})
        for (int i = 0; i < 45; ++i)
            if ((i % 2 ? t.p1 : t.p0) == owner) (i % 7 == 3 ? overrides : expected).push_back(std::to_string(i));
    expected.insert(expected.end(), overrides.begin(), overrides.end());
    // Overrides add 1 here too, so a total of 45 means no modifier was left out or asked twice.
    EXPECT_EQ(unit->GetCost(), unit->GetInitialCost() + 45);
    EXPECT_EQ(order, expected);
}

TEST(Pipelines, PowerCarriesItsRunningValueInTheTarget) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto unit = t.MakeUnit(t.p0, 0, 0, 2, 2);
    t.p0->GetDice()[0]->AugmentUnit(unit.get());
    std::vector<int> seen;
    auto h = Hook(t, t.p1);
    h->power = [&](Unit*, const TargetPtr& target) {
        seen.push_back(target->amount);
        return target->amount - 5;
    };
    auto target = std::make_shared<Target>();
    EXPECT_EQ(unit->GetPower(target), 0);
    EXPECT_EQ(seen, std::vector<int>{3});  // printed 2 + 1 for the die
    // The modifier turns 3 into -2. The caller's target keeps that raw value, while the returned
    // power is raised to 0.
    EXPECT_EQ(target->amount, -2);
    EXPECT_EQ(unit->GetPower(), 0);
}

TEST(Pipelines, MaximumHitPointsAndBounds) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto unit = t.MakeUnit(t.p0, 0, 0, 2, 2);
    auto fort = t.p0->GetForts()[0];
    auto h = Hook(t, t.p0);
    h->maxHP = [](Card*, int v) { return v - 4; };
    EXPECT_EQ(unit->GetInitialHP(), 0);   // floored
    // 2 - 4 gives -2 for both cards; only the unit's value is raised to 0.
    EXPECT_EQ(fort->GetInitialHP(), -2);  // not floored
    EXPECT_EQ(fort->GetHP(), -2);
    h->maxHP = nullptr;
    h->trapCost = [](Card*, int v) { return v - 3; };
    auto trap = t.Put(t.p0, std::make_shared<TestTrapSpell>(), CardLocation::Hand);
    trap->initialCost = 5;
    auto slot = std::make_shared<Target>();
    slot->cardLocation = CardLocation::Traps;
    // The trap slot as target brings the trap cost modifier in; without a target the printed 5
    // stands.
    EXPECT_EQ(trap->GetCost(slot), -1);  // the cost of setting a trap has no floor
    EXPECT_EQ(trap->GetCost(), 5);
    t.p0->currentMana = 0;
    // A cost of -1 can be paid with no mana at all.
    EXPECT_TRUE(trap->CanAffordCost(slot));
}

TEST(Pipelines, FortDamageOfZeroDoesNothingAtAll) {
    TestBattle t;
    t.AddFortsAndDice(t.p0);
    // A card waits in the draw pile so that a draw caused by the damage would show up in the hand.
    t.InPile(t.p0);
    auto fort = t.p0->GetForts()[0];
    auto h = Hook(t, t.p1);
    h->damage = [](Card*, Card*, int) { return 0; };
    const size_t log = t.LogSize();
    fort->TakeDamage(nullptr, 2);
    EXPECT_EQ(fort->missingHP, 0);
    EXPECT_EQ(t.LogSize(), log);
    EXPECT_EQ(t.p0->GetCardsAtLocation(CardLocation::Hand).size(), 0u);
}

TEST(Pipelines, AttackAndBlockStopAtTheFirstRefusalWhileTargetsAskEveryCard) {
    TestBattle t;
    t.AddFortsAndDice(t.p1);
    auto unit = t.MakeUnit(t.p0, 0, 0);
    auto first = Hook(t, t.p0);
    auto second = Hook(t, t.p1);
    first->attack = [](Unit*, const TargetPtr&) { return false; };
    first->block = [](Unit*, Unit*) { return false; };
    EXPECT_FALSE(unit->CanAttack(std::make_shared<Target>()));
    EXPECT_FALSE(unit->CanBlock(nullptr, unit.get()));
    // One question for the attack and one for the block. The second card is not asked, because the
    // first has already refused both.
    EXPECT_EQ(first->asked, 2);
    EXPECT_EQ(second->asked, 0);

    // Targets: a candidate goes when any card refuses it, and every card is asked about each.
    first->attack = nullptr;
    first->asked = second->asked = 0;
    auto spell = t.Put(t.p0, std::make_shared<TestSpell>(), CardLocation::Hand);
    // Returns a fixed list of candidates, so only the modifiers decide what remains.
    struct TargetingSpell : TestSpell {
        TargetList candidates;
        TargetList GetOverridableTargets(bool) override { return candidates; }
    };
    auto aiming = t.Put(t.p0, std::make_shared<TargetingSpell>(), CardLocation::Hand);
    auto a = std::make_shared<Target>();
    auto b = std::make_shared<Target>();
    auto c = std::make_shared<Target>();
    aiming->candidates = {a, b, c};
    first->target = [&](Card*, const TargetPtr& x) { return x != b; };
    second->target = [&](Card*, const TargetPtr& x) { return x != c; };
    EXPECT_EQ(aiming->GetTargets(false), (TargetList{a}));
    // Three candidates make three questions per card, even for the one the first card has already
    // refused.
    EXPECT_EQ(first->asked, 3);
    EXPECT_EQ(second->asked, 3);
    // Spells have no targets outside their owner's main step.
    t.battle->currentPlayerIndex = 1;
    EXPECT_TRUE(aiming->GetTargets(false).empty());
    (void)spell;
}

TEST(Pipelines, TheThreeFormsNoRunOutsideABattleAndInABattle) {
    // No run: printed values, floored, no modifier.
    TestUnit loose(3, 4, 2);
    loose.initialCost = -1;
    EXPECT_EQ(loose.GetCost(), 0);
    EXPECT_EQ(loose.GetPower(), 3);
    EXPECT_EQ(loose.GetInitialHP(), 4);

    TestBattle t;
    t.AddFortsAndDice(t.p0);
    auto unit = t.MakeUnit(t.p0, 0, 0, 3, 4);
    t.p0->GetDice()[0]->AugmentUnit(unit.get());
    auto aura = Hook(t, t.p1);
    aura->power = [](Unit*, const TargetPtr& x) { return x->amount + 10; };
    unit->ApplyEffect(std::shared_ptr<Effect>(), nullptr, 0);  // a null effect attaches nothing
    // A modifier of the unit's own, attached as a related card.
    unit->ApplyEffect(std::make_shared<OwnModifier>(), nullptr, 1);
    EXPECT_EQ(unit->GetPower(), 3 + 1 + 10 + 100);  // in a battle: die, every active card
    t.room->battleCompleted = true;
    // Once the battle is completed, the die's 1 and the other player's 10 drop out, and the unit's
    // own effect still adds its 100.
    EXPECT_EQ(unit->GetPower(), 3 + 100);  // outside: only its own related cards, no die
    EXPECT_EQ(unit->GetInitialHP(), 4);
}

}  // namespace
}  // namespace fb::test
