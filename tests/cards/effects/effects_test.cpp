// The keyword and modifier effects: end-of-turn removal, exact-class merging, lasting and
// end-of-turn stat buffs, the cost set-override and the refusals.
#include <gtest/gtest.h>

#include "cards/effects/effects.h"
#include "cards/mechanisms/buffs.h"
#include "game/game_events.h"
#include "support/card_battle.h"

namespace fb::test {
namespace {

// A rule card of the fixture: on GameEventTurnEnded it attaches an AssassinEOT to `onto`.
class AttachOnTurnEnd : public BattleModifier, public IGameEventOccurred {
    FB_CLASS(AttachOnTurnEnd)
public:
    // Not owned: the test's own pointer keeps the card alive. While it is null the rule does
    // nothing.
    Card* onto = nullptr;
    // Lets the test inspect the effect, and also limits the rule to attaching once. Without that
    // guard the second turn end would attach another and overwrite this one.
    std::shared_ptr<Effect> attached;
    void GameEventOccured(const GameEventPtr& e) override {
        if (dynamic_cast<GameEventTurnEnded*>(e.get()) && onto && !attached)
            attached = onto->ApplyEffect(std::make_shared<AssassinEOT>(), this, 0);
    }
};

// An ordinary cost modifier of +1 for every card.
class PlusOneCost : public BattleModifier, public ICostModifier {
    FB_CLASS(PlusOneCost)
public:
    // The card is ignored, so the modifier also reaches cards of the player who does not hold it.
    int ModifyCost(Card*, int amount) override { return amount + 1; }
};

class Effects : public CardBattle {
protected:
    // Sends only the event, without going through a real change of turn. The index is set first,
    // so that listeners see whose turn is ending; it is not passed on to the other player
    // afterwards.
    void RaiseTurnEnded(int currentPlayer) {
        B().currentPlayerIndex = currentPlayer;
        B().BroadCastGameEvent(std::make_shared<GameEventTurnEnded>());
    }
};

template <class E>
std::shared_ptr<Effect> Attach(Card& card) {
    // Attaches with no source and no charges. The result is the effect in force, which is the
    // earlier one if the new one was merged into it.
    return card.ApplyEffect(std::make_shared<E>(), nullptr, 0);
}

TEST_F(Effects, EveryEndOfTurnEffectLeavesWhenEitherPlayersTurnEnds) {
    for (int endingPlayer : {0, 1}) {
        SCOPED_TRACE(endingPlayer);
        // The ending player's number doubles as the lane, so the second pass finds a free slot
        // although the first unit is still on the board.
        auto unit = Summon(0, "RedCreature01", endingPlayer, 0);
        std::vector<std::shared_ptr<Effect>> effects = {
            Attach<AssassinEOT>(*unit),      Attach<DeadlyEOT>(*unit),        Attach<InvadeEOT>(*unit),
            Attach<ImmuneBlackEOT>(*unit),   Attach<MustBeBlockedEOT>(*unit), Attach<PlusXYPowerHPModifierEOT>(*unit),
            Attach<PreventAttackEOT>(*unit), Attach<PreventBlockEOT>(*unit),
        };
        // The control: a lasting modifier must outlive the same event, and is the one related card
        // left at the end.
        auto lasting = Attach<PlusXYPowerHPModifier>(*unit);
        Mark();
        RaiseTurnEnded(endingPlayer);
        for (auto& e : effects) {
            SCOPED_TRACE(e->GetClassName());
            EXPECT_TRUE(e->isRemoved);
            EXPECT_EQ(e->cardLocation, CardLocation::RemovedFromGame);
        }
        EXPECT_FALSE(lasting->isRemoved);
        EXPECT_TRUE(unit->GetRelatedCards().size() == 1);
        auto removals = Trace({"CardRemoved"});
        ASSERT_EQ(removals.size(), effects.size());
        // Each end-of-turn effect removes itself, so it appears both as the source and as the card
        // removed.
        EXPECT_EQ(removals[0], "CardRemoved sourceCardSaveID=AssassinEOT cardSaveID=AssassinEOT");
    }
}

TEST_F(Effects, AnEffectAttachedWhileTheTurnEndsLastsUntilTheNextEnd) {
    auto unit = Summon(0, "RedCreature01", 0);
    auto rule = std::make_shared<AttachOnTurnEnd>();
    rule->cardLocation = CardLocation::BattleModifiers;
    rule->onto = unit.get();
    // The rule must be among the player's cards, at the BattleModifiers location, before the event
    // is sent.
    P(0).AddCard(rule, true);

    // The effect is attached while this event is being handed out and must not leave on that same
    // event; the next turn end takes it away.
    RaiseTurnEnded(0);
    ASSERT_TRUE(rule->attached);
    EXPECT_FALSE(rule->attached->isRemoved);
    EXPECT_TRUE(unit->HasAssassin());
    RaiseTurnEnded(1);
    EXPECT_TRUE(rule->attached->isRemoved);
    EXPECT_FALSE(unit->HasAssassin());
}

TEST_F(Effects, OnlyEffectsOfExactlyTheSameClassMerge) {
    auto unit = Summon(0, "RedCreature11", 0);  // printed Assassin
    Mark();
    auto first = Attach<AssassinEOT>(*unit);
    auto second = Attach<AssassinEOT>(*unit);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Trace({"EffectApplied"}),
              (std::vector<std::string>{"EffectApplied effectSaveID=AssassinEOT sourceCardSaveID=- charges=0 existingEffect=true",
                                        "EffectApplied effectSaveID=AssassinEOT sourceCardSaveID=- charges=0 existingEffect=false"}));
    EXPECT_EQ(unit->GetRelatedCards().size(), 2u);  // the printed Assassin and one AssassinEOT

    RaiseTurnEnded(0);
    EXPECT_TRUE(first->isRemoved);
    EXPECT_TRUE(unit->HasAssassin());  // the printed one stays

    // A second SetManaCost keeps the first one and its value.
    auto card = InHand(0, "RedCreature02");
    // Here the kept value matters: the second effect asks for 5 but is merged into the first, so
    // the cost remains 0.
    auto set = std::make_shared<SetManaCost>();
    set->xValue = 0;
    card->ApplyEffect(set, nullptr, 0);
    auto again = std::make_shared<SetManaCost>();
    again->xValue = 5;
    EXPECT_EQ(card->ApplyEffect(again, nullptr, 0), set);
    EXPECT_EQ(card->GetCost(), 0);
}

TEST_F(Effects, LastingBuffsStayUntilResetAndTurnBuffsLeaveAtTheTurnsEnd) {
    auto unit = Summon(0, "YellowCreature21", 0);  // 1/1, listens only on the board
    BuffLasting(*unit, nullptr, 2, 2);
    BuffLasting(*unit, nullptr, 2, 2);
    // The two buffs add up: 1 + 2 + 2 = 5.
    EXPECT_EQ(unit->GetPower(), 5);
    EXPECT_EQ(unit->GetInitialHP(), 5);
    // The etched die shows 3 but adds only 1/1, giving 6/6.
    EtchDie(unit, 3, Faction::Neutral);
    EXPECT_EQ(unit->GetPower(), 6);
    EXPECT_EQ(unit->GetInitialHP(), 6);

    BuffUntilTurnEnds(*unit, nullptr, 1, 3);
    unit->TakeDamage(nullptr, 8);  // 9 hit points, 1 left
    EXPECT_EQ(unit->GetHP(), 1);
    // The turn buff takes its 3 hit points away from a creature that has taken 8 damage, and the
    // creature must still stay on the board.
    RaiseTurnEnded(1);
    EXPECT_EQ(unit->GetPower(), 6);
    EXPECT_EQ(unit->cardLocation, CardLocation::Board);

    // A negative buff takes the running value below 0; the power never shows below 0.
    auto minus = BuffLasting(*unit, nullptr, -10, 0);
    auto t = std::make_shared<Target>();
    // The target receives the running value, 6 - 10 = -4, while the returned power stops at 0.
    EXPECT_EQ(unit->GetPower(t), 0);
    EXPECT_EQ(t->amount, -4);

    // Leaving the board resets the creature: the lasting buffs go.
    unit->DiscardCard(nullptr);
    EXPECT_EQ(unit->GetRelatedCards().size(), 0u);
    // Back to the printed 1, so the bonus of the die is gone as well as the buffs.
    EXPECT_EQ(unit->GetPower(), 1);
}

TEST_F(Effects, SetManaCostFoldsAfterOrdinaryCostModifiers) {
    auto card = InHand(0, "RedCreature09");  // cost 4
    auto set = std::make_shared<SetManaCost>();
    set->xValue = 0;
    card->ApplyEffect(set, nullptr, 0);
    auto plus = std::make_shared<PlusOneCost>();
    plus->cardLocation = CardLocation::BattleModifiers;
    P(1).AddCard(plus, true);  // after the effect in the active-card order
    // Taken in plain order, the cost would be set to 0 and then raised to 1. A result of 0 shows
    // that the set value is applied last.
    EXPECT_EQ(card->GetCost(), 0);
    auto other = InHand(0, "RedCreature08");
    // Printed cost 4, plus 1: proof that the modifier really is active.
    EXPECT_EQ(other->GetCost(), 5);
    // Playing it from the hand pays 0.
    Mark();
    Play(card, Place(0, CardLocation::Board, 1, 0));
    // Paying nothing still sends the mana event, with amount 0 and the mana left at 10.
    EXPECT_EQ(Trace({"PlayerChangedMana"}), std::vector<std::string>{"PlayerChangedMana playerIndex=0 currentMana=10 amount=0"});
}

TEST_F(Effects, RefusalsConcernOnlyTheParent) {
    auto unit = Summon(0, "RedCreature01", 0);
    auto other = Summon(0, "RedCreature02", 1);
    Attach<ImmuneBlackEOT>(*unit);
    auto red = InHand(1, "RedSpell01");
    auto black = InHand(1, "RedSpell01");
    // Both spells are the same card, so the overwritten faction is the only difference between
    // them.
    black->faction = Faction::Black;
    SetTurn(1);
    EXPECT_TRUE(TargetNaming(red, unit));
    EXPECT_FALSE(TargetNaming(black, unit));
    EXPECT_TRUE(TargetNaming(black, other));

    // Back to player 0, whose creatures are the ones asked for attack targets.
    SetTurn(0);
    Attach<PreventAttackEOT>(*unit);
    StartCombat();
    EXPECT_TRUE(unit->GetValidAttackingTargets(false).empty());
    EXPECT_FALSE(other->GetValidAttackingTargets(false).empty());
}

TEST_F(Effects, PreventBlockAndMustBeBlockedAnswerForTheirParent) {
    auto attacker = Summon(0, "RedCreature02", 0);
    // Both of player 1's creatures stand in lane 0, the lane of the attacked fort, so the effect
    // is what sets them apart when they are asked for blocks.
    auto blocker = Summon(1, "RedCreature01", 0, 0);
    auto free = Summon(1, "RedCreature08", 0, 1);
    Attach<PreventBlockEOT>(*blocker);
    Attach<MustBeBlockedEOT>(*free);
    StartCombat();
    Attack(attacker, FortOf(1, 0));
    ASSERT_EQ(B().currentStep, GameStep::Defending);
    EXPECT_TRUE(blocker->GetTargets(false).empty());
    EXPECT_FALSE(free->GetTargets(false).empty());
    EXPECT_TRUE(B().MustChooseBlocker());
}

}  // namespace
}  // namespace fb::test
