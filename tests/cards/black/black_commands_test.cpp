// The Black cards whose abilities hang on the turn machine: plays through the command, combat,
// the end of a turn, and the saved form of a battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/effects/effects.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "support/black_battle.h"

namespace fb::test {
namespace {

class BlackCommands : public BlackBattle {};

// BlackCreature09: +2 for every shield attack of the turn, all gone at the next end of turn.
TEST_F(BlackCommands, BlackCreature09StacksPerShieldAttack) {
    auto imp = Summon(0, "BlackCreature09", 0);
    Summon(0, "RedCreature01", 2);  // keeps the attack step open while the imp is tapped
    ShieldDie(1, 0, 6);
    StartCombat();
    Attack(imp, FortOf(1, 0));
    EXPECT_EQ(imp->GetPower(), 3);
    // The bonus counts for the blow itself: the die showing 6 lost 3.
    EXPECT_EQ(DieOf(1, 0)->currentNumber, 3);
    imp->UnTap(nullptr);
    Attack(imp, FortOf(1, 0));
    EXPECT_EQ(imp->GetPower(), 5);
    EXPECT_EQ(DieOf(1, 0)->cardLocation, CardLocation::Limbo);
    EndTurn();
    EXPECT_EQ(imp->GetPower(), 1);
}

// From the hand a trap unit is an ordinary creature at its own cost, or set for the trap cost.
TEST_F(BlackCommands, TrapUnitFromTheHand) {
    auto horror = PlayCreature(0, "BlackCreature10", 1);
    EXPECT_EQ(horror->cardLocation, CardLocation::Board);
    EXPECT_EQ(P(0).currentMana, 4);

    auto hunter = InHand(0, "BlackCreature20");
    Mark();
    Play(hunter, Place(0, CardLocation::Traps, 2));
    EXPECT_EQ(hunter->cardLocation, CardLocation::Traps);
    EXPECT_EQ(P(0).currentMana, 2);
    EXPECT_EQ(CountEvents("UnitBeforeWarcry"), 0);
}

// A targeted warcry with an empty list does not happen at all: nothing is raised from the
// discard pile either.
TEST_F(BlackCommands, BlackCreature17WithoutTargetsSkipsItsWarcry) {
    InDiscard(0, "BlueCreature01");
    Mark();
    PlayCreature(0, "BlackCreature17", 0);
    EXPECT_EQ(B().currentStep, GameStep::Main);
    EXPECT_EQ(CountEvents("UnitBeforeWarcry"), 0);
    EXPECT_EQ(CountEvents("UnitSummoned"), 1);
}

// The human gives the target in the warcry step; the computer's target comes from its room.
TEST_F(BlackCommands, TargetedWarcryThroughTheCommands) {
    auto victim = Summon(1, "RedCreature01", 0);
    auto reaper = std::dynamic_pointer_cast<Unit>(InHand(0, "BlackCreature11"));
    Play(reaper, Place(0, CardLocation::Board, 1, 0));
    ASSERT_EQ(B().currentStep, GameStep::WarcryTrigger);
    Mark();
    B().PlayerCommand(reaper, Naming(WarcryTargets(reaper), victim), true);
    EXPECT_EQ(Destroyed(), std::vector<std::string>{"RedCreature01<BlackCreature11"});
    EXPECT_EQ(B().currentStep, GameStep::Main);

    SetUp();
    P(1).isAIControlled = true;
    SetTurn(1);
    auto mine = Summon(0, "RedCreature01", 0);
    auto theirs = std::dynamic_pointer_cast<Unit>(InHand(1, "BlackCreature11"));
    room->nextWarcryTarget = Naming(WarcryTargets(theirs, true), mine);
    ASSERT_TRUE(room->nextWarcryTarget);
    Mark();
    Play(theirs, Place(1, CardLocation::Board, 1, 0));
    EXPECT_EQ(Destroyed(), std::vector<std::string>{"RedCreature01<BlackCreature11"});
}

// BlackCreature22's combat start: with a Black die, also in round 1 where no attack follows.
TEST_F(BlackCommands, BlackCreature22GainsAssassinWhenCombatStarts) {
    struct Row {
        Faction die;  // Neutral: no die
        int round;
        bool assassin;
    } rows[] = {{Faction::Black, 1, true}, {Faction::Black, 2, true}, {Faction::Red, 2, false}, {Faction::Neutral, 2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(ToString(row.die)) + " round " + std::to_string(row.round));
        SetUp();
        SetTurn(0, row.round);
        auto chosen = Summon(0, "BlackCreature22", 0);
        if (row.die != Faction::Neutral) EtchDie(chosen, 3, row.die);
        Mark();
        StartCombat();
        // In round 1 the turn ends at once and the effect with it, so count the grant.
        EXPECT_EQ(CountEvents("EffectApplied"), row.assassin ? 1 : 0);
        EXPECT_EQ(Passives(chosen), row.assassin ? 1 : 0);
        if (row.round == 2) { EXPECT_EQ(chosen->HasAssassin(), row.assassin); }
    }
    // Off the board it does not fire.
    SetUp();
    InHand(0, "BlackCreature22");
    Mark();
    StartCombat();
    EXPECT_EQ(CountEvents("EffectApplied"), 0);
}

// On attack it discards a random hand card, and with a Black die that own discard destroys
// another unit.
TEST_F(BlackCommands, BlackCreature24DiscardsWhenItAttacks) {
    auto queen = Summon(0, "BlackCreature24", 0);
    EtchDie(queen, 5, Faction::Black);
    Alias(Summon(1, "RedCreature01", 1), "foe");
    InHand(0, "BlueCreature01");
    StartCombat();
    Mark();
    Attack(queen, FortOf(1, 2));
    EXPECT_EQ(CountEvents("CardDiscarded"), 1);
    EXPECT_EQ(Destroyed(), std::vector<std::string>{"foe<BlackCreature24"});
    EXPECT_EQ(Passives(queen), 2);
}

// The discard down to the hand limit at the end of the owner's turn is an own discard too.
TEST_F(BlackCommands, BlackCreature24HearsTheEndOfTurnDiscard) {
    P(1).isAIControlled = true;
    SetTurn(1);
    auto queen = Summon(1, "BlackCreature24", 0);
    EtchDie(queen, 5, Faction::Black);
    Alias(Summon(0, "RedCreature01", 1), "foe");
    for (int i = 0; i < 8; ++i) InHand(1, "BlueCreature01");
    Mark();
    B().NextStep();  // the computer's main step ends; round 2 combat with no attack, then the end
    EXPECT_EQ(Destroyed().front(), "foe<BlackCreature24");
}

// BlackSpell03 springs on an attack on the fort of its own lane only.
TEST_F(BlackCommands, BlackSpell03SpringsOnlyOnItsFort) {
    struct Row {
        const char* attacked;  // "fort0", "fort1" or "unit"
        bool springs;
    } rows[] = {{"fort0", true}, {"fort1", false}, {"unit", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attacked);
        SetUp();
        auto snare = SetTrap(1, "BlackSpell03", 0);
        auto attacker = Summon(0, "BlackCreature05", 0);  // Assassin: may attack a creature
        auto defender = Summon(1, "BlueCreature01", 1);  // 1 power: the attacker survives the fight
        Summon(0, "RedCreature01", 2);
        StartCombat();
        Mark();
        const std::string what = row.attacked;
        Attack(attacker, what == "unit" ? CardPtr(defender) : CardPtr(FortOf(1, what == "fort0" ? 0 : 1)));
        if (row.springs) {
            EXPECT_EQ(snare->cardLocation, CardLocation::DiscardPile);
            EXPECT_EQ(attacker->cardLocation, CardLocation::DiscardPile);
            EXPECT_FALSE(attacker->tapped);
            EXPECT_EQ(CountEvents("FortTookDamage"), 0);
            EXPECT_EQ(Trace({"CardTrapTriggered"}), std::vector<std::string>{"CardTrapTriggered cardSaveID=BlackSpell03"});
        } else {
            EXPECT_EQ(snare->cardLocation, CardLocation::Traps);
            EXPECT_EQ(attacker->cardLocation, CardLocation::Board);
        }
    }
}

// BlackSpell04 played through the command: its owner's next cards are free until the turn ends.
TEST_F(BlackCommands, BlackSpell04FreeCardsUntilTheTurnEnds) {
    auto pact = InHand(0, "BlackSpell04");
    Play(pact, pact->GetTargets(false).front());
    EXPECT_EQ(P(0).currentMana, 0);
    auto creature = P(0).GetCardsAtLocation(CardLocation::Hand).front();
    EXPECT_EQ(creature->GetCost(), 0);
    EndTurn();
    EXPECT_EQ(pact->xValue, 0);
    EXPECT_EQ(creature->GetCost(), creature->initialCost);
}

// A battle holding the Black cards that keep state survives save, load and save with the same
// text, and plays on the same way.
TEST_F(BlackCommands, StateKeepingCardsSurviveSaveAndLoad) {
    auto pact = InHand(0, "BlackSpell04");
    Play(pact, pact->GetTargets(false).front());
    ASSERT_EQ(pact->xValue, 1);
    auto chosen = Summon(0, "BlackCreature22", 0);
    EtchDie(chosen, 6, Faction::Black);
    Summon(1, "RedCreature01", 0);
    Summon(1, "RedCreature02", 1);
    Summon(1, "RedCreature08", 2);

    run->SaveRun();
    const std::string saved = run->SaveToText();
    std::string error;
    auto loaded = RunData::LoadFromText(saved, &error);
    ASSERT_TRUE(loaded) << error;
    loaded->SaveRun();
    EXPECT_EQ(loaded->SaveToText(), saved);

    auto loadedPact = loaded->GetCardBySaveID(pact->saveID);
    ASSERT_TRUE(loadedPact);
    EXPECT_EQ(loadedPact->xValue, 1);
    for (const CardPtr& card : loaded->battle->players[0]->GetCardsAtLocation(CardLocation::Hand))
        EXPECT_EQ(card->GetCost(), 0) << card->GetClassName();

    // The same kill with the same random numbers chains the same way in both.
    auto act = [](RunData& r, int killerID, int victimID) {
        engine::RulesRandom().Seed(77);
        auto victim = std::dynamic_pointer_cast<Unit>(r.GetCardBySaveID(victimID));
        victim->DestroyUnit(r.GetCardBySaveID(killerID).get());
        r.SaveRun();
        return r.SaveToText();
    };
    const int victimID = P(1).GetBoardUnits().front()->saveID;
    EXPECT_EQ(act(*loaded, chosen->saveID, victimID), act(*run, chosen->saveID, victimID));
    EXPECT_EQ(chosen->xValue, 0);
}

// A run saved in format 0 in the middle of the owner's combat loses the stale die bonus of its
// BlackCreature05 when loaded; one saved today keeps everything.
TEST_F(BlackCommands, OldFormatRunLosesTheStaleBonusOnLoad) {
    auto blade = Summon(0, "BlackCreature05", 0);
    EtchDie(blade, 3, Faction::Red);
    auto old = std::make_shared<PlusXYPowerHPModifierEOT>();
    old->xValue = 2;
    old->yValue = 1;
    blade->ApplyEffect(old, blade.get(), 0);
    B().currentPhase = GamePhase::Combat;
    B().currentStep = GameStep::Attacking;
    ASSERT_EQ(blade->GetPower(), 7);

    for (int format : {0, 1}) {
        SCOPED_TRACE(format);
        auto j = json::Parse(run->SaveToText());
        ASSERT_TRUE(j);
        (*j)["saveFormat"] = format;
        std::string error;
        auto loaded = RunData::LoadFromText(json::Dump(*j), &error);
        ASSERT_TRUE(loaded) << error;
        auto unit = std::dynamic_pointer_cast<Unit>(loaded->GetCardBySaveID(blade->saveID));
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->GetPower(), format == 0 ? 5 : 7);
        EXPECT_EQ(unit->GetInitialHP(), format == 0 ? 4 : 5);
    }
}

}  // namespace
}  // namespace fb::test
