// A battle holding every keyword effect, both buffs, a set cost, the fort guard and set traps
// survives save, load and save with identical text, and plays on identically.
#include <gtest/gtest.h>

#include "cards/effects/effects.h"
#include "cards/mechanisms/buffs.h"
#include "cards/yellow/yellow_creatures.h"
#include "engine/core/random.h"
#include "support/card_battle.h"

namespace fb::test {
namespace {

class CardSaves : public CardBattle {};

template <class E>
void Attach(Card& card) {
    card.ApplyEffect(std::make_shared<E>(), nullptr, 0);
}

TEST_F(CardSaves, EveryEffectSurvivesSaveLoadSaveAndPlaysOnIdentically) {
    auto a = Summon(0, "RedCreature05", 0);
    auto b = Summon(0, "YellowCreature21", 1);
    auto c = Summon(1, "RedCreature23", 2);
    EtchDie(c, 4, Faction::Red);
    ShieldDie(0, 2, 5, Faction::Yellow);
    Attach<AssassinEOT>(*a);
    Attach<DeadlyEOT>(*a);
    Attach<InvadeEOT>(*a);
    Attach<ImmuneBlackEOT>(*b);
    Attach<MustBeBlockedEOT>(*b);
    Attach<PreventAttackEOT>(*c);
    Attach<PreventBlockEOT>(*c);
    Attach<Assassin>(*b);
    Attach<Deadly>(*b);
    Attach<Invade>(*c);
    BuffLasting(*a, a.get(), 2, -1);
    BuffUntilTurnEnds(*b, b.get(), 3, 3);
    auto cheap = InHand(0, "RedCreature17");
    auto set = std::make_shared<SetManaCost>();
    set->xValue = 1;
    cheap->ApplyEffect(set, nullptr, 0);
    FortOf(1, 0)->ApplyEffect(std::make_shared<YellowCreature18Effect>(), nullptr, 0);
    SetTrap(0, "RedSpell02", 1);
    SetTrap(1, "YellowCreature05", 2);
    ASSERT_EQ(cheap->GetCost(), 1);

    const std::string first = run->SaveToText();
    std::string error;
    std::shared_ptr<RunData> loaded = RunData::LoadFromText(first, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->SaveToText(), first);

    // Play on from the same point in both runs with the same random numbers.
    auto playOn = [&]() {
        engine::RulesRandom().Seed(77);
        Mark();
        EndTurn();     // the end-of-turn effects leave; player 1's turn begins (dice, draw)
        StartCombat(); // RedCreature23's combat start
        return Trace();
    };
    const auto original = playOn();
    EXPECT_EQ(a->GetRelatedCards().size(), 1u);  // only the lasting buff outlives the turn
    run = loaded;
    room = std::dynamic_pointer_cast<CardTestRoom>(run->currentRoom);
    ASSERT_TRUE(room);
    auto reloadedCheap = run->GetCardBySaveID(cheap->saveID);
    ASSERT_TRUE(reloadedCheap);
    EXPECT_EQ(reloadedCheap->GetCost(), 1);
    EXPECT_EQ(playOn(), original);
}

}  // namespace
}  // namespace fb::test
