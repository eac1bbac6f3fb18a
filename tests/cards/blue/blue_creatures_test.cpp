// The Blue creatures and BlueCreature17Effect, played through the rules on a fixture battle.
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/effects/effects.h"
#include "cards/mechanisms/buffs.h"
#include "engine/core/log.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "support/ability_tables.h"

namespace fb::test {
namespace {

class BlueCreatures : public AbilityTables {
protected:
    std::shared_ptr<Unit> PlayUnit(const std::string& id, int lane = 0, int slot = 0) {
        auto unit = std::dynamic_pointer_cast<Unit>(InHand(0, id));
        Play(unit, Place(0, CardLocation::Board, lane, slot));
        return unit;
    }
    // Player p's creature at lane 0 is attacked by `attacker` of the other player, which may
    // attack creatures for the turn.
    void AttackCreature(const std::shared_ptr<Unit>& attacker, const std::shared_ptr<Unit>& defender) {
        Grant<AssassinEOT>(*attacker, nullptr);
        Attack(attacker, defender);
    }
    IWarcry* Warcry(const CardPtr& card) { return dynamic_cast<IWarcry*>(card.get()); }
};

TEST_F(BlueCreatures, CombatStartAbilities) {
    RunCombatStartTable({
        {"BlueCreature11", Faction::Blue, nullptr, "DiceChangedNumber", "diceSaveID=P0."},
        {"BlueCreature15", Faction::Blue, [this](CardBattle&, const std::shared_ptr<Unit>&) { InDiscard(0, "BlueSpell03"); },
         "PlayerDrawsCard", "sourceCardSaveID=BlueCreature15"},
        {"BlueCreature22", Faction::Blue, nullptr, "EffectApplied", "sourceCardSaveID=BlueCreature22"},
        {"BlueCreature23", std::nullopt, nullptr, "DiceChangedNumber", "diceSaveID=P0."},
        {"BlueCreature24", Faction::Blue,
         [this](CardBattle&, const std::shared_ptr<Unit>&) { Summon(1, "BlueCreature01", 0); }, "UnitTapped",
         "unitSaveID=BlueCreature01"},
    });
}

TEST_F(BlueCreatures, CombatStartEffects) {
    // BlueCreature11 raises each die in play by 1, BlueCreature23 by 2, never above 6.
    auto eleven = Summon(0, "BlueCreature11", 0);
    auto onEleven = EtchDie(eleven, 3, Faction::Blue);
    auto twentyThree = Summon(0, "BlueCreature23", 1);
    auto onTwentyThree = EtchDie(twentyThree, 5, Faction::Red);
    auto shield = ShieldDie(0, 2, 6, Faction::Green);
    StartCombat();
    // Listeners in list order: BlueCreature11 first (+1), then BlueCreature23 (+2, capped).
    EXPECT_EQ(onEleven->currentNumber, 6);
    EXPECT_EQ(onTwentyThree->currentNumber, 6);
    EXPECT_EQ(shield->currentNumber, 6);

    // BlueCreature24 taps three random untapped enemy creatures, or all of fewer.
    Fresh();
    auto kraken = Summon(0, "BlueCreature24", 0);
    EtchDie(kraken, 2, Faction::Blue);
    std::vector<std::shared_ptr<Unit>> enemies;
    for (int lane = 0; lane < 2; ++lane)
        for (int slot = 0; slot < 2; ++slot) enemies.push_back(Summon(1, "BlueCreature01", lane, slot));
    enemies[0]->Tap(nullptr, false);
    Mark();
    StartCombat();
    EXPECT_EQ(CountEvents("UnitTapped"), 3);
    for (auto& e : enemies) EXPECT_TRUE(e->tapped);
    EXPECT_LT(EventNames().size(), 40u);

    // BlueCreature22 is immune to Black cards until the turn ends.
    Fresh();
    auto assassin = Summon(0, "BlueCreature22", 0);
    EtchDie(assassin, 2, Faction::Blue);
    StartCombat();
    EXPECT_TRUE(assassin->HasEffect({"ImmuneBlackEOT"}));
    EndTurn();
    EXPECT_FALSE(assassin->HasEffect({"ImmuneBlackEOT"}));
}

TEST_F(BlueCreatures, BlueCreature05HasOneMoreHitPointInTheOpponentsTurn) {
    auto board = Summon(0, "BlueCreature05", 0);
    auto hand = InHand(0, "BlueCreature05");
    auto pile = InDrawPile(0, "BlueCreature05", 2);
    auto enemy = Summon(1, "BlueCreature05", 0);
    for (int turn : {0, 1}) {
        SCOPED_TRACE(turn);
        SetTurn(turn);
        const int own = turn == 0 ? 2 : 3;
        EXPECT_EQ(board->GetInitialHP(), own);
        EXPECT_EQ(std::static_pointer_cast<Unit>(hand)->GetInitialHP(), own);
        EXPECT_EQ(std::static_pointer_cast<Unit>(pile)->GetInitialHP(), own);
        EXPECT_EQ(enemy->GetInitialHP(), turn == 1 ? 2 : 3);
    }
    auto loose = MakeAs<Unit>("BlueCreature05");
    EXPECT_EQ(loose->GetInitialHP(), 2);
}

TEST_F(BlueCreatures, BlueCreature06) {
    struct Row {
        Faction die;  // Neutral for none
        bool enemyUntapped;
        int passives;
        CardLocation endsIn;
    };
    const Row rows[] = {
        {Faction::Green, true, 1, CardLocation::Hand},
        {Faction::Green, false, 0, CardLocation::Hand},
        {Faction::Blue, true, 1, CardLocation::DiscardPile},
        {Faction::Neutral, true, 1, CardLocation::DiscardPile},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.die));
        Fresh();
        auto wisp = Summon(0, "BlueCreature06", 0);
        if (row.die != Faction::Neutral) EtchDie(wisp, 2, row.die);
        auto enemy = Summon(1, "BlueCreature02", 1);
        if (!row.enemyUntapped) enemy->Tap(nullptr, false);
        Mark();
        wisp->DestroyUnit(enemy.get());
        EXPECT_EQ(CountEvents("UnitTriggeredPassive"), row.passives);
        EXPECT_TRUE(enemy->tapped);
        EXPECT_EQ(CountEvents("UnitTapped"), row.enemyUntapped ? 1 : 0);
        EXPECT_EQ(wisp->cardLocation, row.endsIn);
    }
}

TEST_F(BlueCreatures, BlueCreature07GrowsWithEveryTrapFired) {
    auto savant = Summon(0, "BlueCreature07", 2);
    SetTrap(1, "BlueSpell04", 0);
    SetTrap(1, "BlueSpell03", 1);
    for (int lane : {0, 1}) {
        auto attacker = Summon(0, "BlueCreature01", lane, 1);
        if (B().currentStep != GameStep::Attacking) StartCombat();
        Attack(attacker, FortOf(1, lane));
    }
    EXPECT_EQ(savant->GetPower(), 1 + 2);
    EXPECT_EQ(savant->GetHP(), 1 + 2);
    savant->DrawCard(nullptr, false);
    EXPECT_EQ(savant->GetPower(), 1);
    EXPECT_EQ(savant->GetInitialHP(), 1);
}

TEST_F(BlueCreatures, BlueCreature08TapsAnEnemyOfItsLaneWhenFought) {
    for (bool block : {true, false}) {
        SCOPED_TRACE(block ? "blocks" : "attacked directly");
        Fresh();
        auto warden = Summon(0, "BlueCreature08", 0);
        SetTurn(1);
        auto attacker = Summon(1, "BlueCreature01", 0);
        auto other = Summon(1, "BlueCreature01", 0, 1);
        auto elsewhere = Summon(1, "BlueCreature01", 1);
        StartCombat();
        if (block) {
            Attack(attacker, FortOf(0, 0));
            Block(warden);
        } else {
            AttackCreature(attacker, warden);
        }
        EXPECT_TRUE(other->tapped);
        EXPECT_FALSE(elsewhere->tapped);
    }
}

TEST_F(BlueCreatures, BlueCreature09) {
    auto brute = PlayUnit("BlueCreature09");
    EXPECT_TRUE(brute->tapped);
    // After a fight as the attacker, the surviving defender goes back to its owner's hand; also
    // when the attacker died in that fight.
    for (bool attackerDies : {false, true}) {
        SCOPED_TRACE(attackerDies);
        Fresh();
        auto attacker = Summon(0, "BlueCreature09", 0);
        if (attackerDies) attacker->TakeDamage(nullptr, 4);
        auto defender = Summon(1, "GreenCreature05", 0);  // 4/8: survives, and spares a healthy attacker
        StartCombat();
        AttackCreature(attacker, defender);
        EXPECT_EQ(attacker->cardLocation, attackerDies ? CardLocation::DiscardPile : CardLocation::Board);
        EXPECT_EQ(defender->cardLocation, CardLocation::Hand);
        EXPECT_EQ(defender->player, &P(1));
    }
}

TEST_F(BlueCreatures, BlueCreature10CountsSpellsOverTheWholeLog) {
    for (int spells : {9, 10}) {
        SCOPED_TRACE(spells);
        Fresh();
        for (int i = 0; i < spells; ++i) {
            P(0).ChangeMana(10);
            auto spell = InHand(0, i % 2 ? "BlueSpell03" : "GreenSpell05");
            if (i % 2)
                Play(spell, Place(0, CardLocation::Traps, i % 3));
            else
                Play(spell, spell->GetTargets(false).front());
        }
        // The dearest creature of the pile, the one nearer the top among equals.
        auto cheap = InDrawPile(0, "BlueCreature01", 0);
        auto dear = InDrawPile(0, "BlueCreature04", 1);
        auto alsoDear = InDrawPile(0, "BlueCreature04", 2);
        P(0).ChangeMana(10);
        PlayUnit("BlueCreature10", 2, 1);
        EXPECT_EQ(dear->cardLocation, spells == 10 ? CardLocation::Board : CardLocation::DrawPile);
        EXPECT_EQ(alsoDear->cardLocation, CardLocation::DrawPile);
        EXPECT_EQ(cheap->cardLocation, CardLocation::DrawPile);
    }
}

TEST_F(BlueCreatures, BlueCreature11SetsTheOtherDiceToTheChosenNumber) {
    auto chosen = ShieldDie(0, 0, 4, Faction::Blue);
    auto other = ShieldDie(0, 1, 1, Faction::Red);
    auto hidden = DieOf(0, 2);
    auto caller = PlayUnit("BlueCreature11", 1);
    ASSERT_EQ(B().currentStep, GameStep::WarcryTrigger);
    // The targets: the owner's dice in play, for the human and the computer alike.
    for (bool forAI : {false, true}) {
        TargetList targets = Warcry(caller)->GetValidWarcryTargets(forAI);
        EXPECT_EQ(targets.size(), 2u);
        EXPECT_FALSE(Naming(targets, hidden));
    }
    Mark();
    Play(caller, Naming(Warcry(caller)->GetValidWarcryTargets(false), chosen));
    EXPECT_EQ(other->currentNumber, 4);
    EXPECT_EQ(hidden->currentNumber, 1);
    EXPECT_EQ(CountEvents("DiceChangedNumber"), 1);
    // With no die in play the warcry does not happen.
    Fresh();
    Mark();
    PlayUnit("BlueCreature11");
    EXPECT_EQ(CountEvents("UnitBeforeWarcry"), 0);
    EXPECT_EQ(B().currentStep, GameStep::Main);
}

TEST_F(BlueCreatures, BlueCreature12) {
    // Draws three, then discards two random hand cards, also with an empty draw pile.
    for (bool emptyPile : {false, true}) {
        SCOPED_TRACE(emptyPile);
        Fresh();
        InHand(0, "BlueCreature01");
        InHand(0, "BlueCreature01");
        if (emptyPile) EmptyDrawPile(0);
        auto oracle = InHand(0, "BlueCreature12");
        Mark();
        Play(oracle, Place(0, CardLocation::Board, 0, 0));
        EXPECT_EQ(CountEvents("PlayerDrawsCard"), emptyPile ? 0 : 3);
        EXPECT_EQ(CountEvents("CardDiscarded"), 2);
        EXPECT_EQ(P(0).GetCardsAtLocation(CardLocation::Hand).size(), emptyPile ? 0u : 3u);
    }
    // Attacking with a Blue die brings a random spell back from the discard pile.
    Fresh();
    auto oracle = Summon(0, "BlueCreature12", 0);
    EtchDie(oracle, 2, Faction::Blue);
    auto spell = InDiscard(0, "BlueSpell05");
    InDiscard(0, "BlueCreature01");
    StartCombat();
    Attack(oracle, FortOf(1, 0));
    EXPECT_EQ(spell->cardLocation, CardLocation::Hand);
}

TEST_F(BlueCreatures, BlueCreature13) {
    auto breaker = Summon(0, "BlueCreature13", 0);
    auto enemyDie = ShieldDie(1, 2, 4, Faction::Red);
    Summon(0, "BlueCreature01", 1);  // still able to attack: the turn stays open
    StartCombat();
    Mark();
    Attack(breaker, FortOf(1, 0));
    EXPECT_EQ(enemyDie->cardLocation, CardLocation::Limbo) << Joined(Trace());
    EXPECT_TRUE(HasLine(Trace(), "ShieldDestroyed", "sourceCardSaveID=BlueCreature13")) << Joined(Trace());
    // With a Blue die it untaps at its owner's turn end, and signals even when untapped.
    Fresh();
    breaker = Summon(0, "BlueCreature13", 0);
    EtchDie(breaker, 2, Faction::Blue);
    Summon(0, "BlueCreature01", 1);
    StartCombat();
    Attack(breaker, FortOf(1, 0));
    ASSERT_TRUE(breaker->tapped);
    Mark();
    EndTurn();
    EXPECT_FALSE(breaker->tapped);
    EXPECT_EQ(CountEvents("UnitTriggeredPassive"), 1);
}

TEST_F(BlueCreatures, WarcryTargets) {
    auto enemySmall = Summon(1, "BlueCreature02", 0);
    auto enemyBig = Summon(1, "BlueCreature04", 1);
    auto enemyTapped = Summon(1, "BlueCreature01", 2);
    enemyTapped->Tap(nullptr, false);
    auto own = Summon(0, "BlueCreature01", 2);
    struct Row {
        const char* id;
        std::vector<std::shared_ptr<Unit>> expected;
    };
    const Row rows[] = {
        {"BlueCreature14", {enemySmall, enemyBig, enemyTapped}},
        {"BlueCreature21", {enemySmall}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        auto card = Make(row.id);
        P(0).AddCard(card, true);
        for (bool forAI : {false, true}) {
            TargetList targets = Warcry(card)->GetValidWarcryTargets(forAI);
            ASSERT_EQ(targets.size(), row.expected.size());
            for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(targets[i]->defenderSaveID, row.expected[i]->saveID);
        }
    }
    // BlueCreature14 sends the creature back to its owner's hand; BlueCreature21 taps it.
    auto djinn = PlayUnit("BlueCreature14", 0, 1);
    Play(djinn, Naming(Warcry(djinn)->GetValidWarcryTargets(false), enemyBig));
    EXPECT_EQ(enemyBig->cardLocation, CardLocation::Hand);
    EXPECT_EQ(enemyBig->player, &P(1));
    auto binder = PlayUnit("BlueCreature21", 1, 0);
    Play(binder, Naming(Warcry(binder)->GetValidWarcryTargets(false), enemySmall));
    EXPECT_TRUE(enemySmall->tapped);
}

TEST_F(BlueCreatures, BouncesHideTheDieResetTheCreatureAndReturnItToItsOwnersHand) {
    auto enemy = Summon(1, "BlueCreature03", 1);
    auto die = EtchDie(enemy, 3, Faction::Red);
    BuffLasting(*enemy, nullptr, 2, 2);
    enemy->TakeDamage(nullptr, 2);
    enemy->Tap(nullptr, false);
    auto djinn = PlayUnit("BlueCreature14", 0);
    Mark();
    Play(djinn, Naming(Warcry(djinn)->GetValidWarcryTargets(false), enemy));
    EXPECT_EQ(Trace({"CardChangedLocation", "CardRemoved", "PlayerDrawsCard"}),
              (std::vector<std::string>{
                  "CardChangedLocation cardSaveID=P1.Die0 oldLocation=Augments newLocation=Limbo "
                  "sourceCardSaveID=BlueCreature14",
                  "CardRemoved sourceCardSaveID=BlueCreature03 cardSaveID=PlusXYPowerHPModifier",
                  "PlayerDrawsCard cardSaveID=BlueCreature03 oldLocation=Board sourceCardSaveID=BlueCreature14 "
                  "isTurnAutoDrawn=false",
              }))
        << Joined(Trace());
    EXPECT_EQ(die->cardLocation, CardLocation::Limbo);
    EXPECT_EQ(enemy->cardLocation, CardLocation::Hand);
    EXPECT_EQ(enemy->player, &P(1));
    EXPECT_EQ(enemy->missingHP, 0);
    EXPECT_FALSE(enemy->tapped);
    EXPECT_EQ(enemy->GetPower(), 4);
}

TEST_F(BlueCreatures, UntargetedWarcries) {
    // BlueCreature15: a random spell back from the discard pile.
    auto spell = InDiscard(0, "BlueSpell02");
    InDiscard(0, "BlueCreature01");
    PlayUnit("BlueCreature15");
    EXPECT_EQ(spell->cardLocation, CardLocation::Hand);
    // BlueCreature18: +0/+2 when the fort of its lane has more than 1 hit point.
    for (int fortDamage : {0, 1}) {
        SCOPED_TRACE(fortDamage);
        Fresh();
        auto enemy = Summon(1, "BlueCreature02", 2);
        if (fortDamage) FortOf(0, 1)->TakeDamage(enemy.get(), fortDamage);
        auto sprite = PlayUnit("BlueCreature18", 1);
        EXPECT_EQ(sprite->GetHP(), fortDamage ? 1 : 3);
    }
    // BlueCreature19: a draw when a Green or Yellow creature stands on the owner's side.
    for (const char* ally : {"GreenCreature04", "YellowCreature04", "RedCreature01"}) {
        SCOPED_TRACE(ally);
        Fresh();
        Summon(0, ally, 2);
        Mark();
        PlayUnit("BlueCreature19");
        EXPECT_EQ(HasLine(Trace(), "PlayerDrawsCard", "cardSaveID=FillerCard"),
                  std::string(ally) != "RedCreature01");
    }
}

TEST_F(BlueCreatures, BlueCreature16UntapsAfterAKillAndCanAttackAgain) {
    auto fencer = Summon(0, "BlueCreature16", 0);
    auto blocker = Summon(1, "BlueCreature01", 0);
    StartCombat();
    Attack(fencer, FortOf(1, 0));
    ASSERT_EQ(B().currentStep, GameStep::Defending);
    // Player 1 blocks with its creature, which dies.
    Block(blocker);
    EXPECT_EQ(blocker->cardLocation, CardLocation::DiscardPile);
    EXPECT_FALSE(fencer->tapped);
    EXPECT_EQ(B().currentStep, GameStep::Attacking);
    Mark();
    Attack(fencer, FortOf(1, 0));
    EXPECT_EQ(FortOf(1, 0)->GetHP(), 1);
    EXPECT_TRUE(fencer->tapped);
    // The attacks still end: with nothing left to attack with, the turn passes by itself.
    EXPECT_EQ(B().currentPlayerIndex, 1);
}

TEST_F(BlueCreatures, BlueCreature16DyingWithABlueDieBouncesItsKiller) {
    SetTurn(1);
    auto fencer = Summon(0, "BlueCreature16", 0);
    EtchDie(fencer, 2, Faction::Blue);
    auto attacker = Summon(1, "BlueCreature04", 0);
    StartCombat();
    Attack(attacker, FortOf(0, 0));
    Mark();
    Block(fencer);
    EXPECT_EQ(fencer->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(attacker->cardLocation, CardLocation::Hand);
    EXPECT_EQ(attacker->player, &P(1));
    // Sent back before it would take the blocker's blow.
    EXPECT_FALSE(HasLine(Trace(), "UnitTookDamage", "unitSaveID=BlueCreature04")) << Joined(Trace());
}

TEST_F(BlueCreatures, BlueCreature17EffectMakesTheNextTrapFree) {
    // Two BlueCreature17 each attach an effect; setting one trap ends both.
    auto first = PlayUnit("BlueCreature17", 0);
    auto second = PlayUnit("BlueCreature17", 1);
    ASSERT_EQ(first->GetRelatedCards().size(), 1u);
    ASSERT_EQ(second->GetRelatedCards().size(), 1u);
    // Playing a trap creature onto a unit slot costs its printed cost and keeps the effects.
    auto trapUnit = InHand(0, "GreenCreature01");
    int mana = P(0).currentMana;
    Play(trapUnit, Place(0, CardLocation::Board, 2, 0));
    EXPECT_EQ(P(0).currentMana, mana - 3);
    EXPECT_EQ(first->GetRelatedCards().size(), 1u);
    // The opponent's traps still cost 2 to set.
    auto enemyTrap = InHand(1, "BlueSpell04");
    EXPECT_EQ(enemyTrap->GetCost(Place(1, CardLocation::Traps, 0)), 2);
    // Setting a trap onto a lane that already holds an own trap is free and ends the effect.
    SetTrap(0, "BlueSpell03", 1);
    auto trap = InHand(0, "BlueSpell04");
    TargetPtr onTrap = Naming(trap->GetTargets(false), P(0).GetPlacedTraps().front());
    ASSERT_TRUE(onTrap);
    EXPECT_EQ(trap->GetCost(onTrap), 0);
    mana = P(0).currentMana;
    Mark();
    Play(trap, onTrap);
    EXPECT_EQ(P(0).currentMana, mana);
    EXPECT_TRUE(first->GetRelatedCards().empty());
    EXPECT_TRUE(second->GetRelatedCards().empty());
    EXPECT_EQ(CountEvents("CardRemoved"), 2);
    // The next trap costs 2 again.
    EXPECT_EQ(InHand(0, "BlueSpell03")->GetCost(Place(0, CardLocation::Traps, 0)), 2);
}

TEST_F(BlueCreatures, BlueCreature17EffectSurvivesSaveAndLoad) {
    auto maker = PlayUnit("BlueCreature17", 0);
    auto trap = InHand(0, "BlueSpell04");
    const int makerID = maker->saveID;
    const int trapID = trap->saveID;
    ExpectSaveLoadSaveAndPlayOn([&] {
        CardPtr m = run->GetCardBySaveID(makerID);
        CardPtr t = run->GetCardBySaveID(trapID);
        ASSERT_TRUE(m && t);
        ASSERT_EQ(m->GetRelatedCards().size(), 1u);
        EXPECT_EQ(m->GetRelatedCards().front()->parentCard, m.get());
        EXPECT_EQ(t->GetCost(Place(0, CardLocation::Traps, 0)), 0);
        const int mana = P(0).currentMana;
        Play(t, Place(0, CardLocation::Traps, 0));
        EXPECT_EQ(P(0).currentMana, mana);
        EXPECT_TRUE(m->GetRelatedCards().empty());
    });
}

TEST_F(BlueCreatures, BlueCreature17EffectEndsWhenItsCreatureLeavesTheBoard) {
    auto maker = PlayUnit("BlueCreature17", 0);
    auto trap = InHand(0, "BlueSpell04");
    EXPECT_EQ(trap->GetCost(Place(0, CardLocation::Traps, 0)), 0);
    maker->DrawCard(nullptr, false);
    EXPECT_EQ(trap->GetCost(Place(0, CardLocation::Traps, 0)), 2);
}

TEST_F(BlueCreatures, BlueCreature20SignalsTwiceBeforeItTaps) {
    auto golem = Summon(0, "BlueCreature20", 0);
    auto big = Summon(1, "BlueCreature04", 0);
    auto small = Summon(1, "BlueCreature02", 1);
    Mark();
    golem->DestroyUnit(big.get());
    EXPECT_EQ(Trace({"UnitTriggeredPassive", "UnitTapped"}),
              (std::vector<std::string>{"UnitTriggeredPassive unitSaveID=BlueCreature20",
                                        "UnitTriggeredPassive unitSaveID=BlueCreature20",
                                        "UnitTapped unitSaveID=BlueCreature02 attack=false"}));
    EXPECT_FALSE(big->tapped);
    // With no creature below power 6 it signals once.
    Fresh();
    golem = Summon(0, "BlueCreature20", 0);
    big = Summon(1, "BlueCreature04", 0);
    Mark();
    golem->DestroyUnit(big.get());
    EXPECT_EQ(CountEvents("UnitTriggeredPassive"), 1);
    EXPECT_EQ(CountEvents("UnitTapped"), 0);
}

TEST_F(BlueCreatures, BlueCreature22CannotBeTargetedByRedCards) {
    auto legend = Summon(0, "BlueCreature22", 0);
    SetTurn(1);
    EXPECT_FALSE(TargetNaming(InHand(1, "RedSpell01"), legend));
    EXPECT_TRUE(TargetNaming(InHand(1, "BlueSpell02"), legend));
    // A Red creature's attack list (with Assassin) leaves it out too.
    auto red = Summon(1, "RedCreature01", 1);
    Grant<AssassinEOT>(*red, nullptr);
    StartCombat();
    EXPECT_FALSE(Naming(red->GetTargets(false), legend));
}

TEST_F(BlueCreatures, BlueCreature23AttacksAgainAfterEachFightUntilTheTurnEnds) {
    auto admiral = Summon(0, "BlueCreature23", 0);
    Grant<AssassinEOT>(*admiral, nullptr);
    std::vector<std::shared_ptr<Unit>> victims;
    for (int lane = 0; lane < 3; ++lane) victims.push_back(Summon(1, "BlueCreature01", lane));
    StartCombat();
    for (auto& victim : victims) {
        Attack(admiral, victim);
        EXPECT_EQ(victim->cardLocation, CardLocation::DiscardPile);
        EXPECT_FALSE(admiral->tapped);
    }
    // Its attacks on forts tap it for good: no fight follows.
    Attack(admiral, FortOf(1, 0));
    EXPECT_EQ(FortOf(1, 0)->GetHP(), 1);
    // Tapped for good, it has nothing left to attack with: the turn passes by itself.
    EXPECT_EQ(B().currentPlayerIndex, 1);
    // Dying in the fight it still signals, already untapped.
    Fresh();
    admiral = Summon(0, "BlueCreature23", 0);
    Grant<AssassinEOT>(*admiral, nullptr);
    auto giant = Summon(1, "BlueCreature04", 0);
    StartCombat();
    Mark();
    Attack(admiral, giant);
    EXPECT_EQ(admiral->cardLocation, CardLocation::DiscardPile);
    EXPECT_TRUE(HasLine(Trace(), "UnitTriggeredPassive", "unitSaveID=BlueCreature23"));
    EXPECT_EQ(CountEvents("UnitUnTapped"), 0);
}

// A computer that attacks with it again and again, as no strategy does: its fights hurt no one,
// so it untaps after each.
class EndlessAdmiralRoom : public CardTestRoom {
    FB_CLASS(EndlessAdmiralRoom)
public:
    std::shared_ptr<Unit> attacker, defender;
    TargetPtr BuildAttackTarget(Player*) override {
        auto t = std::make_shared<Target>();
        t->sourceCardSaveID = attacker->saveID;
        t->defenderSaveID = defender->saveID;
        t->cardLocation = CardLocation::Board;
        t->laneIndex = defender->laneIndex;
        t->slotIndex = defender->slotIndex;
        t->playerIndex = 0;
        return t;
    }
};

TEST_F(BlueCreatures, BlueCreature23ComputerTurnStillEnds) {
    auto endless = std::make_shared<EndlessAdmiralRoom>();
    run->currentRoom = endless;
    room = endless;
    P(1).isAIControlled = true;
    SetTurn(1);
    endless->attacker = Summon(1, "BlueCreature23", 0);
    BuffLasting(*endless->attacker, nullptr, -5, 0);
    Grant<AssassinEOT>(*endless->attacker, nullptr);
    endless->defender = Summon(0, "BlueCreature06", 0);  // power 0: nobody is hurt
    engine::LogCapture log;
    Mark();
    B().NextStep();
    // The first attack, then the bound's worth of attacks that change nothing.
    EXPECT_TRUE(log.Contains("attacks that changed nothing"));
    EXPECT_EQ(B().currentPlayerIndex, 0);
    EXPECT_EQ(B().currentStep, GameStep::Main);
    EXPECT_EQ(CountEvents("UnitAttackDeclared"), Battle::kMaxUnchangedAttacks + 1);
    EXPECT_EQ(endless->defender->cardLocation, CardLocation::Board);
}

TEST_F(BlueCreatures, BlueCreature24AttackDiscardsThreeThenPassesItsBlowToTheOtherForts) {
    auto kraken = Summon(0, "BlueCreature24", 0);
    StartCombat();
    Mark();
    Attack(kraken, FortOf(1, 1));
    EXPECT_EQ(Trace({"UnitTriggeredPassive", "CardDiscarded", "FortTookDamage", "NonFortBreakCardDrawnAfterFortDamage",
                     "FortDestroyed", "GameEnded"}),
              (std::vector<std::string>{
                  "UnitTriggeredPassive unitSaveID=BlueCreature24",
                  "CardDiscarded sourceCardSaveID=BlueCreature24 cardSaveID=FillerCard",
                  "CardDiscarded sourceCardSaveID=BlueCreature24 cardSaveID=FillerCard",
                  "CardDiscarded sourceCardSaveID=BlueCreature24 cardSaveID=FillerCard",
                  "FortTookDamage fortSaveID=P1.Fort1 sourceCardSaveID=BlueCreature24 amount=1",
                  "UnitTriggeredPassive unitSaveID=BlueCreature24",
                  "FortTookDamage fortSaveID=P1.Fort0 sourceCardSaveID=P1.Fort0 amount=1",
                  "NonFortBreakCardDrawnAfterFortDamage cardSaveID=FillerCard fortSaveID=P1.Fort0 "
                  "sourceCardSaveID=P1.Fort0 damageAmount=1",
                  "FortTookDamage fortSaveID=P1.Fort2 sourceCardSaveID=P1.Fort2 amount=1",
                  "NonFortBreakCardDrawnAfterFortDamage cardSaveID=FillerCard fortSaveID=P1.Fort2 "
                  "sourceCardSaveID=P1.Fort2 damageAmount=1",
                  "NonFortBreakCardDrawnAfterFortDamage cardSaveID=FillerCard fortSaveID=P1.Fort1 "
                  "sourceCardSaveID=BlueCreature24 damageAmount=1",
              }))
        << Joined(Trace());
    for (int lane = 0; lane < 3; ++lane) EXPECT_EQ(FortOf(1, lane)->GetHP(), 1);
}

TEST_F(BlueCreatures, BlueCreature24ChainEndsTheBattleOnce) {
    // Every enemy fort at 1: the chain brings them all down; the fort that falls last ends the
    // battle, and the first fort's own destruction check finds the battle already ended.
    auto kraken = Summon(0, "BlueCreature24", 0);
    auto spell = InHand(0, "BlueSpell01");
    for (int lane = 0; lane < 3; ++lane) FortOf(1, lane)->TakeDamage(spell.get(), 1);
    FortOf(1, 0)->TakeDamage(spell.get(), 1);  // fort 0 already down: skipped
    StartCombat();
    Mark();
    Attack(kraken, FortOf(1, 1));
    EXPECT_EQ(Trace({"FortTookDamage", "FortDestroyed", "GameEnded"}),
              (std::vector<std::string>{
                  "FortTookDamage fortSaveID=P1.Fort1 sourceCardSaveID=BlueCreature24 amount=1",
                  "FortTookDamage fortSaveID=P1.Fort2 sourceCardSaveID=P1.Fort2 amount=1",
                  "FortDestroyed fortSaveID=P1.Fort2 sourceCardSaveID=P1.Fort2",
                  "GameEnded forced=false winningPlayerIndex=0",
                  "FortDestroyed fortSaveID=P1.Fort1 sourceCardSaveID=BlueCreature24",
              }))
        << Joined(Trace());
    EXPECT_EQ(CountEvents("GameEnded"), 1);
    // Fewer than three cards in the draw pile: it discards what there is.
    Fresh();
    kraken = Summon(0, "BlueCreature24", 0);
    EmptyDrawPile(0);
    InDrawPile(0, "BlueCreature01", 0);
    StartCombat();
    Mark();
    Attack(kraken, FortOf(1, 0));
    EXPECT_EQ(CountEvents("CardDiscarded"), 1);
}

}  // namespace
}  // namespace fb::test
