// The Yellow creatures: attack triggers (also for refused attacks), the block rules, the trap,
// warcries, draw and discard reactions, and the hard cards.
#include <gtest/gtest.h>

#include <functional>

#include "cards/effects/effects.h"
#include "cards/mechanisms/buffs.h"
#include "cards/yellow/yellow_creatures.h"
#include "game/game_events.h"
#include "support/card_battle.h"

namespace fb::test {
namespace {

using Lines = std::vector<std::string>;

// These helpers build the expected trace lines in full, so a test compares whole strings and a
// wrong source, target or amount fails it. Passive("YellowCreature01") gives "UnitTriggeredPassive
// unitSaveID=YellowCreature01".
std::string Passive(const std::string& id) { return "UnitTriggeredPassive unitSaveID=" + id; }
// The draw pile and isTurnAutoDrawn=false are fixed here, so a turn's automatic draw cannot stand
// in for one that a card caused. The default card name relies on FillerCard being what comes off
// the pile.
std::string Draw(const std::string& source, const std::string& card = "FillerCard") {
    return "PlayerDrawsCard cardSaveID=" + card + " oldLocation=DrawPile sourceCardSaveID=" + source + " isTurnAutoDrawn=false";
}
// The default effect is the one YellowCreature21 puts on itself for a discard; the
// YellowCreature18 test passes another name and keeps the fixed charges and existingEffect fields.
std::string Buff(const std::string& source, const std::string& effect = "PlusXYPowerHPModifierEOT") {
    return "EffectApplied effectSaveID=" + effect + " sourceCardSaveID=" + source + " charges=0 existingEffect=true";
}

// gtest runs SetUp once before each test body. Tests that loop over rows or play a second scene
// call it again by hand, so that units, dice and effects of one scene do not leak into the next;
// whatever a scene needs has to be summoned after that call.
class YellowCreatures : public CardBattle {
protected:
    // The events right after the attacker's UnitAttackDeclared, as many as `count`.
    Lines AfterDeclaration(size_t count) {
        Lines trace = CardTrace();
        // rfind with position 0 can match only at the start of the string, which makes it a prefix
        // test. The first declaration in the trace counts, so call Mark just before the attack to
        // be examined.
        auto at = std::find_if(trace.begin(), trace.end(), [](auto& l) { return l.rfind("UnitAttackDeclared", 0) == 0; });
        // The placeholder makes a missing declaration fail every comparison. An empty result would
        // let a row that expects no events pass although no attack had been declared.
        if (at == trace.end()) return {"(no declaration)"};
        ++at;
        // The count is cut to what is left: asked for 3 lines with 2 remaining, it returns 2, and
        // the comparison fails on size instead of reading past the end. Events after the first
        // `count` are not looked at.
        return Lines(at, at + static_cast<long>(std::min<size_t>(count, static_cast<size_t>(trace.end() - at))));
    }
};

// ---- attack triggers -----------------------------------------------------------------------

TEST_F(YellowCreatures, AttackTriggersFireAlsoWhenTheAttackIsThenRefused) {
    // Each row runs twice with the same expected lines: once with the attack going through, once
    // with YellowCreature18Effect on the attacked fort. That both runs agree shows the trigger
    // hangs on the declaration and not on the attack being carried out.
    struct Row {
        const char* name;
        const char* id;
        Faction die;  // Neutral: no die
        std::function<void(CardBattle&)> arrange;
        Lines expect;
    };
    // In the YellowCreature21 row the passive line comes twice: once for the attack, and again for
    // its reaction to the discard it has just caused. That reaction and its buff must come before
    // the draw.
    const std::vector<Row> rows = {
        {"draws one", "YellowCreature01", Faction::Neutral, nullptr, {Passive("YellowCreature01"), Draw("YellowCreature01")}},
        {"draws two with a Yellow die", "YellowCreature01", Faction::Yellow, nullptr,
         {Passive("YellowCreature01"), Draw("YellowCreature01"), Draw("YellowCreature01")}},
        {"Red die: own shield 1, enemy 3", "YellowCreature10", Faction::Red,
         [](CardBattle& t) {
             // The shield shows 4, so losing 1 leaves it standing at 3 and no ShieldDestroyed line
             // comes between the two damage lines.
             t.ShieldDie(0, 1, 4);  // Die0 lies on the attacker
             // This enemy stands in lane 0 while the attack goes to lane 2, so the 3 damage is not
             // bound to the attacked lane.
             t.Summon(1, "YellowCreature22", 0);
         },
         {Passive("YellowCreature10"), "DiceTookDamage diceSaveID=P0.Die1 sourceCardSaveID=YellowCreature10 amount=1",
          "UnitTookDamage unitSaveID=YellowCreature22 sourceCardSaveID=YellowCreature10 amount=3"}},
        {"no Red die: nothing", "YellowCreature10", Faction::Yellow, nullptr, {}},
        {"Yellow die: draws", "YellowCreature12", Faction::Yellow, nullptr, {Passive("YellowCreature12"), Draw("YellowCreature12")}},
        {"discards a Yellow card, grows, draws", "YellowCreature21", Faction::Neutral,
         [](CardBattle& t) { t.InHand(0, "YellowCreature04"); },
         {Passive("YellowCreature21"), "CardDiscarded sourceCardSaveID=YellowCreature21 cardSaveID=YellowCreature04",
          Passive("YellowCreature21"), Buff("YellowCreature21"), Draw("YellowCreature21")}},
        {"Yellow die: 1 to each enemy", "YellowCreature24", Faction::Yellow,
         [](CardBattle& t) {
             // Two enemies in different lanes show that the damage reaches beyond one target. The
             // lines are compared in order, lane 0 before lane 1.
             t.Summon(1, "YellowCreature22", 0);
             t.Summon(1, "YellowCreature02", 1);
         },
         {Passive("YellowCreature24"), "UnitTookDamage unitSaveID=YellowCreature22 sourceCardSaveID=YellowCreature24 amount=1",
          "UnitTookDamage unitSaveID=YellowCreature02 sourceCardSaveID=YellowCreature24 amount=1"}},
    };
    for (bool refused : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (refused ? " (refused)" : ""));
            SetUp();
            auto unit = Summon(0, row.id, 2);
            // The die is etched before the row's own set-up runs and takes Die0, which is why a
            // row that adds a shield for the same player uses another index.
            if (row.die != Faction::Neutral) EtchDie(unit, 2, row.die);
            // Rows without a set-up hold nullptr here; calling an empty std::function would throw
            // std::bad_function_call.
            if (row.arrange) row.arrange(*this);
            if (refused) FortOf(1, 2)->ApplyEffect(std::make_shared<YellowCreature18Effect>(), nullptr, 0);
            StartCombat();
            // Marking after all set-up keeps the summons, dice and combat start out of the events
            // that are examined.
            Mark();
            Attack(unit, FortOf(1, 2));
            EXPECT_EQ(AfterDeclaration(row.expect.size()), row.expect);
            // With nothing expected, AfterDeclaration(0) returns no lines whatever happened, so
            // the comparison above proves only that the attack was declared. This count proves
            // that no trigger fired.
            if (row.expect.empty()) {
                EXPECT_EQ(CountEvents("UnitTriggeredPassive"), 0);
            }
            // A refused attack must not cost the attacker its readiness, even though its trigger
            // has already run.
            if (refused) {
                EXPECT_EQ(CountEvents("UnitTapped"), 0);
                EXPECT_FALSE(unit->tapped);
            }
        }
    }
}

TEST_F(YellowCreatures, YellowCreature15DrawsAfterThreeDeclaredAttacks) {
    for (int attacks : {2, 3}) {
        SCOPED_TRACE(attacks);
        SetUp();
        auto tactician = Summon(0, "YellowCreature15", 0);
        // The tactician is itself one of the attackers, so its own attack counts towards the
        // three.
        std::vector<std::shared_ptr<Unit>> attackers = {tactician, Summon(0, "RedCreature01", 1), Summon(0, "RedCreature02", 2)};
        // One attack is refused: it still counts.
        FortOf(1, 2)->ApplyEffect(std::make_shared<YellowCreature18Effect>(), nullptr, 0);
        StartCombat();
        // Attacker i goes for the fort of lane i, so i = 2 meets the guarded fort. With three
        // attacks the last one is the refused one, and the draw comes only if it is counted; with
        // two the guarded fort is not attacked.
        for (int i = 0; i < attacks; ++i) Attack(attackers[static_cast<size_t>(i)], FortOf(1, i));
        // The mark is set after the attacks, so what is examined is the end of the turn, which is
        // when the draw is due.
        Mark();
        EndTurn();
        const Lines draws = Trace({"UnitTriggeredPassive", "PlayerDrawsCard"});
        if (attacks == 3) {
            // This is an ASSERT because the next lines index the vector. The size is a lower
            // bound, since ending the turn may bring further draws that this test does not care
            // about.
            ASSERT_GE(draws.size(), 2u);
            EXPECT_EQ(draws[0], Passive("YellowCreature15"));
            EXPECT_EQ(draws[1], Draw("YellowCreature15"));
        } else {
            EXPECT_EQ(CountEvents("UnitTriggeredPassive"), 0);
        }
    }
}

// ---- blocking ------------------------------------------------------------------------------

TEST_F(YellowCreatures, BlockRulesOfYellowAttackersAndBlockers) {
    // `canBlock` is whether this blocker may block this attacker, `forced` whether the defending
    // player has to choose a blocker. `forced` is not read when `canBlock` is false.
    struct Row {
        const char* name;
        const char* attacker;
        Faction attackerDie;  // Neutral: none
        const char* blocker;
        bool canBlock;
        bool forced;
    };
    // The refusals come in pairs around a limit: against YellowCreature07 power 1 fails and 2
    // passes, against YellowCreature22 with its Yellow die 3 fails and 4 passes. Rows with a Red
    // die show that the colour matters and not just having a die.
    const Row rows[] = {
        {"a plain attack", "YellowCreature02", Faction::Neutral, "RedCreature01", true, false},
        {"YellowCreature03 never blocks", "RedCreature01", Faction::Neutral, "YellowCreature03", false, false},
        {"YellowCreature03 with a Yellow die must be blocked", "YellowCreature03", Faction::Yellow, "RedCreature01", true, true},
        {"YellowCreature03 without it may not be", "YellowCreature03", Faction::Red, "RedCreature01", true, false},
        {"YellowCreature07: power 1 refused", "YellowCreature07", Faction::Neutral, "YellowCreature04", false, false},
        {"YellowCreature07: power 2 allowed", "YellowCreature07", Faction::Neutral, "YellowCreature06", true, false},
        {"YellowCreature22 with a Yellow die: power 3 refused", "YellowCreature22", Faction::Yellow, "YellowCreature09", false, false},
        {"YellowCreature22 with a Yellow die: power 4 allowed", "YellowCreature22", Faction::Yellow, "YellowCreature02", true, false},
        {"YellowCreature22 without it: power 3 allowed", "YellowCreature22", Faction::Red, "YellowCreature09", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        auto attacker = Summon(0, row.attacker, 1);
        if (row.attackerDie != Faction::Neutral) EtchDie(attacker, 2, row.attackerDie);
        auto blocker = Summon(1, row.blocker, 1);
        // One call covers the rules of both sides: YellowCreature03 refuses as the blocker, while
        // YellowCreature07 and YellowCreature22 as attackers rule out weak blockers.
        EXPECT_EQ(blocker->CanBlock(nullptr, attacker.get()), row.canBlock);
        if (!row.canBlock) continue;
        StartCombat();
        Attack(attacker, FortOf(1, 1));
        // The attack has to pause in the defending step, because the two checks below ask about a
        // choice of blocker that is still open.
        ASSERT_EQ(B().currentStep, GameStep::Defending);
        EXPECT_FALSE(blocker->GetTargets(false).empty());
        EXPECT_EQ(B().MustChooseBlocker(), row.forced);
    }
}

// ---- the trap ------------------------------------------------------------------------------

TEST_F(YellowCreatures, YellowCreature05ComesOutToGuardAThinLane) {
    // The trap lies in lane 1 and fires when a fort in that lane is attacked while fewer than two
    // own units stand there. The three rows that do not fire each break one of those conditions.
    struct Row {
        const char* name;
        int ownUnitsInLane;
        int attackedLane;
        bool attackUnit;
        bool fires;
    };
    const Row rows[] = {
        {"empty lane", 0, 1, false, true},
        {"one unit there", 1, 1, false, true},
        {"two units there", 2, 1, false, false},
        {"another lane's fort", 0, 2, false, false},
        {"an attack on a unit", 1, 1, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        auto trap = SetTrap(0, "YellowCreature05", 1);
        std::shared_ptr<Unit> first;
        for (int i = 0; i < row.ownUnitsInLane; ++i) {
            auto u = Summon(0, "YellowCreature22", 1, i);
            // The first own unit is kept as the target for the row that attacks a unit. Such a row
            // needs ownUnitsInLane to be at least 1, or the target would be null.
            if (!first) first = u;
        }
        // The trap belongs to player 0, so the turn passes to player 1 before the attacker is
        // summoned and combat starts.
        SetTurn(1);
        auto attacker = Summon(1, "RedCreature11", row.attackedLane);  // Assassin
        StartCombat();
        Mark();
        // Both arms are converted to CardPtr so that the conditional has a single type for a unit
        // and a fort.
        Attack(attacker, row.attackUnit ? CardPtr(first) : CardPtr(FortOf(0, row.attackedLane)));
        if (!row.fires) {
            EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
            continue;
        }
        // The trap card is discarded first and then summoned from there as a unit. It takes the
        // next slot in the lane: with one unit already in slot 0 the expected line says
        // slotIndex=1.
        EXPECT_EQ(Trace({"CardTrapTriggered", "CardDiscarded", "UnitSummoned"}),
                  (Lines{"CardTrapTriggered cardSaveID=YellowCreature05", "CardDiscarded sourceCardSaveID=YellowCreature05 cardSaveID=YellowCreature05",
                         "UnitSummoned unitSaveID=YellowCreature05 laneIndex=1 slotIndex=" + std::to_string(row.ownUnitsInLane)}));
        // The attack goes on: the summoned unit may block it.
        EXPECT_EQ(B().currentStep, GameStep::Defending);
        // The trap pointer and the summoned unit are the same object, so the cast gives the unit
        // that now stands on the board.
        EXPECT_FALSE(std::dynamic_pointer_cast<Unit>(trap)->GetTargets(false).empty());
    }
}

// Against an unchanged 6 a blow of 3 would leave the shield standing at 3. The passive sets it to
// 1 first, so the same blow destroys it. The damage line still reports the full 3 and is not cut
// to the 1 that was left.
TEST_F(YellowCreatures, YellowCreature13SetsTheBlockingShieldToOneBeforeTheBlow) {
    auto dazzler = Summon(0, "YellowCreature13", 1);  // power 3
    ShieldDie(1, 1, 6);
    Summon(0, "FillerCard", 0);  // keeps the attack step open
    StartCombat();
    Mark();
    Attack(dazzler, FortOf(1, 1));
    EXPECT_EQ(Trace({"ShieldWillBlockAttacker", "UnitTriggeredPassive", "DiceChangedNumber", "DiceTookDamage", "ShieldDestroyed"}),
              (Lines{"ShieldWillBlockAttacker attackerSaveID=YellowCreature13 shieldSaveID=P1.Die1", Passive("YellowCreature13"),
                     "DiceChangedNumber diceSaveID=P1.Die1 currentNumber=1 oldNumber=6",
                     "DiceTookDamage diceSaveID=P1.Die1 sourceCardSaveID=YellowCreature13 amount=3",
                     "ShieldDestroyed diceSaveID=P1.Die1 sourceCardSaveID=YellowCreature13"}));
}

// ---- warcries ------------------------------------------------------------------------------

TEST_F(YellowCreatures, WarcriesDoWhatTheirTextSays) {
    struct Row {
        const char* name;
        const char* id;
        std::function<void(CardBattle&)> arrange;
        bool targeted;
        Lines expect;  // between the warcry events
    };
    // Rows for random effects offer a single candidate, one card in hand or one enemy shield, so
    // their outcome is fixed. A row that puts in a second candidate could no longer name the
    // expected card or die.
    const std::vector<Row> rows = {
        {"taps a costly enemy", "YellowCreature08", [](CardBattle& t) { t.Summon(1, "RedCreature17", 0); }, true,
         {"UnitTapped unitSaveID=RedCreature17 attack=false"}},
        {"an enemy die to 1", "YellowCreature13", [](CardBattle& t) { t.ShieldDie(1, 2, 5); }, true,
         {"DiceChangedNumber diceSaveID=P1.Die2 currentNumber=1 oldNumber=5"}},
        {"untaps its lane", "YellowCreature14",
         [](CardBattle& t) {
             // Lane 1 is where the card under test is summoned. The unit tapped in lane 2 is the
             // counterexample: an UnitUnTapped line for it would break the exact comparison.
             t.Summon(0, "RedCreature01", 1, 1)->Tap(nullptr, false);
             t.Summon(0, "RedCreature02", 2)->Tap(nullptr, false);
         },
         false, {"UnitUnTapped unitSaveID=RedCreature01"}},
        {"alone: draws nothing", "YellowCreature17", nullptr, false, {}},
        {"three Yellow units: draws one", "YellowCreature17",
         [](CardBattle& t) {
             // The card counts itself, so these two make three Yellow units and give one draw.
             t.Summon(0, "YellowCreature04", 0);
             t.Summon(0, "YellowCreature06", 2);
         },
         false, {Draw("YellowCreature17")}},
        {"four Yellow units: draws two", "YellowCreature17",
         [](CardBattle& t) {
             // Three others and the card itself make four, which is where the second draw comes
             // in.
             t.Summon(0, "YellowCreature04", 0);
             t.Summon(0, "YellowCreature06", 2);
             t.Summon(0, "YellowCreature09", 0, 1);
         },
         false, {Draw("YellowCreature17"), Draw("YellowCreature17")}},
        {"discards a random card", "YellowCreature20", [](CardBattle& t) { t.InHand(0, "RedCreature01"); }, false,
         {"CardDiscarded sourceCardSaveID=YellowCreature20 cardSaveID=RedCreature01"}},
        {"empty hand: nothing", "YellowCreature20", nullptr, false, {}},
        {"hides a random enemy shield", "YellowCreature24", [](CardBattle& t) { t.ShieldDie(1, 1, 3); }, false,
         {"DiceChangeLocation diceSaveID=P1.Die1 augmentedCardSaveID=- laneIndex=-1 oldCardLocation=Limbo cardLocation=Limbo",
          "ShieldDestroyed diceSaveID=P1.Die1 sourceCardSaveID=YellowCreature24"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        if (row.arrange) row.arrange(*this);
        // The card enters after the row's set-up, so its warcry finds the other units, dice and
        // hand cards already in place.
        auto card = Summon(0, row.id, 1);
        auto* warcry = dynamic_cast<IWarcry*>(card.get());
        TargetPtr target;
        if (row.targeted) {
            // Each targeted row sets up one enemy unit or shield to aim at, so the first entry is
            // the one its expected line names. The ASSERT comes before front(), which is undefined
            // on an empty list.
            auto list = warcry->GetValidWarcryTargets(false);
            ASSERT_FALSE(list.empty());
            target = list.front();
        }
        Mark();
        // The warcry is started directly and after the mark, so the trace holds it alone, without
        // the summon.
        P(0).PlayWarcryForCard(card, target);
        // The before and after events are expected in every row, also where the warcry has nothing
        // to do. The whole trace is compared, so an extra effect fails as well as a missing one.
        Lines expect = {"UnitBeforeWarcry unitSaveID=" + std::string(row.id)};
        expect.insert(expect.end(), row.expect.begin(), row.expect.end());
        expect.push_back("UnitAfterWarcry unitSaveID=" + std::string(row.id));
        EXPECT_EQ(CardTrace(), expect);
    }
}

// Each unit fails on one point: the first is too cheap, the second is tapped, the third is the
// player's own. RedCreature17 untapped is a valid target in the warcry rows, so here it drops out
// for being tapped.
TEST_F(YellowCreatures, YellowCreature08FindsNoCheapOrTappedEnemyAndNoOwnUnit) {
    Summon(1, "YellowCreature02", 0);                         // costs 4
    Summon(1, "RedCreature17", 1)->Tap(nullptr, false);       // costs 7, tapped
    Summon(0, "RedCreature22", 2);                            // own, costs 7
    auto card = InHand(0, "YellowCreature08");
    EXPECT_TRUE(dynamic_cast<IWarcry*>(card.get())->GetValidWarcryTargets(false).empty());
}

// ---- reactions -----------------------------------------------------------------------------

TEST_F(YellowCreatures, YellowCreature11DrawsOnKillsAndUntapsOnOwnDraws) {
    // Two reactions are kept apart: a kill draws a card even without a die, while an own draw
    // announces and untaps only with the Yellow die. That is why the draw from the kill is
    // followed by no passive line at first.
    auto sage = Summon(0, "YellowCreature11", 0);
    auto victim = Summon(1, "YellowCreature04", 0);
    Mark();
    victim->DestroyUnit(sage.get());  // a kill without a die: one draw, no untap
    EXPECT_EQ(Trace({"PlayerDrawsCard", "UnitTriggeredPassive", "UnitUnTapped"}), Lines{Draw("YellowCreature11")});

    EtchDie(sage, 3, Faction::Yellow);
    // Tapping before the mark gives the untap something to do and keeps the tap itself out of the
    // examined events.
    sage->Tap(nullptr, false);
    Mark();
    P(0).DrawACard(nullptr, true);  // the turn's draw counts too
    EXPECT_EQ(Trace({"UnitTriggeredPassive", "UnitUnTapped"}), (Lines{Passive("YellowCreature11"), "UnitUnTapped unitSaveID=YellowCreature11"}));
    Mark();
    P(0).DrawACard(nullptr, false);  // untapped already: announced all the same
    EXPECT_EQ(Trace({"UnitTriggeredPassive", "UnitUnTapped"}), Lines{Passive("YellowCreature11")});
    Mark();
    P(1).DrawACard(nullptr, false);  // the enemy's draw does not count
    EXPECT_EQ(CountEvents("UnitTriggeredPassive"), 0);
}

// The shields are damaged without a source, so the reaction cannot depend on who broke them. Each
// shows 1, and 1 damage is enough to destroy it.
TEST_F(YellowCreatures, YellowCreature14UntapsWhenAnOwnShieldFalls) {
    auto captain = Summon(0, "YellowCreature14", 1);
    EtchDie(captain, 2, Faction::Yellow);
    auto shield = ShieldDie(0, 1, 1);  // Die0 lies on the captain
    captain->Tap(nullptr, false);
    Mark();
    shield->TakeDamage(nullptr, 1);
    EXPECT_EQ(Trace({"UnitTriggeredPassive", "UnitUnTapped"}), (Lines{Passive("YellowCreature14"), "UnitUnTapped unitSaveID=YellowCreature14"}));
    // Untapped: nothing.
    auto second = ShieldDie(0, 2, 1);
    // Here being untapped silences the passive altogether, unlike YellowCreature11, which still
    // announces itself when there is nothing to untap.
    Mark();
    second->TakeDamage(nullptr, 1);
    EXPECT_EQ(CountEvents("UnitTriggeredPassive"), 0);
}

// This is a chain of two cards: the attack trigger of YellowCreature10 deals 1 to its own side's
// shield, the shield showing 1 falls, and YellowCreature14 of the same player untaps. The source
// of the break is an own unit, and the loss counts all the same.
TEST_F(YellowCreatures, YellowCreature10BreakingAnOwnShieldIsHeardAsAnOwnShieldLost) {
    auto zealot = Summon(0, "YellowCreature10", 2);
    EtchDie(zealot, 2, Faction::Red);  // Die0
    auto captain = Summon(0, "YellowCreature14", 1);
    EtchDie(captain, 3, Faction::Yellow);  // Die1
    captain->Tap(nullptr, false);
    ShieldDie(0, 2, 1);  // the only own shield, showing 1
    Summon(0, "FillerCard", 0);  // keeps the attack step open
    StartCombat();
    Mark();
    Attack(zealot, FortOf(1, 2));
    EXPECT_EQ(Trace({"ShieldDestroyed", "UnitUnTapped"}),
              (Lines{"ShieldDestroyed diceSaveID=P0.Die2 sourceCardSaveID=YellowCreature10",
                     "UnitUnTapped unitSaveID=YellowCreature14"}));
}

// The dice are damaged directly with the unit named as the source, so the reaction follows the
// damage and needs no attack. YellowCreature22 also untaps, which is why it is tapped first.
TEST_F(YellowCreatures, YellowCreature16And22DrawWhenTheyBreakAShield) {
    auto cracker = Summon(0, "YellowCreature16", 0);
    auto champion = Summon(0, "YellowCreature22", 1);
    champion->Tap(nullptr, false);
    Mark();
    ShieldDie(1, 0, 1)->TakeDamage(cracker.get(), 1);
    ShieldDie(1, 1, 1)->TakeDamage(champion.get(), 4);
    ShieldDie(1, 2, 1)->TakeDamage(champion.get(), 4);  // the second this turn: nothing
    EXPECT_EQ(Trace({"UnitTriggeredPassive", "PlayerDrawsCard", "UnitUnTapped"}),
              (Lines{Passive("YellowCreature16"), Draw("YellowCreature16"), Passive("YellowCreature22"), Draw("YellowCreature22"),
                     "UnitUnTapped unitSaveID=YellowCreature22"}));
}

TEST_F(YellowCreatures, YellowCreature18GuardsItsFortAfterDeathAndStopsAttacksOnFortBreak) {
    auto monk = Summon(0, "YellowCreature18", 2);
    Mark();
    // The death comes before the turn passes to the enemy, so the guard has to last into the
    // enemy's turn to be of any use there.
    monk->DestroyUnit(nullptr);
    EXPECT_EQ(Trace({"UnitTriggeredPassive", "EffectApplied"}),
              (Lines{Passive("YellowCreature18"), Buff("YellowCreature18", "YellowCreature18Effect")}));
    auto fort = FortOf(0, 2);
    // The guard shows up as one card related to the fort. The list being empty again after the
    // enemy's EndTurn is how its removal is checked.
    ASSERT_EQ(fort->GetRelatedCards().size(), 1u);
    SetTurn(1);
    auto attacker = Summon(1, "RedCreature02", 2);
    StartCombat();
    Lines targets;
    // The attacker stands in lane 2, right opposite the guarded fort, and may still choose the
    // other two; only P0.Fort2 drops out.
    for (auto& t : attacker->GetValidAttackingTargets(false)) targets.push_back(Label(t->defenderSaveID));
    EXPECT_EQ(targets, (Lines{"P0.Fort0", "P0.Fort1"}));
    EndTurn();
    EXPECT_TRUE(fort->GetRelatedCards().empty());

    // Fort break: every enemy unit on the board may not attack until the turn ends.
    SetUp();
    auto card = InDrawPile(0, "YellowCreature18", 2);
    auto a = Summon(1, "RedCreature01", 0);
    auto b = Summon(1, "RedCreature02", 1);
    SetTurn(1);
    // Damage to the fort brings the card out of the draw pile, runs its fort break effect and
    // leaves it in the discard pile, with itself named as the source of the discard.
    FortOf(0, 0)->TakeDamage(a.get(), 1);
    EXPECT_EQ(card->cardLocation, CardLocation::DiscardPile);
    EXPECT_TRUE(a->GetValidAttackingTargets(false).empty());
    EXPECT_TRUE(b->GetValidAttackingTargets(false).empty());
    EXPECT_EQ(Trace({"CardDiscarded"}), Lines{"CardDiscarded sourceCardSaveID=YellowCreature18 cardSaveID=YellowCreature18"});
}

TEST_F(YellowCreatures, YellowCreature19WeakensABoardUnitKillerAndRaisesAStandingFort) {
    struct Row {
        const char* name;
        bool killerIsBoardUnit;
        bool effect;
    };
    for (const Row& row : {Row{"a unit on the board", true, true}, Row{"a spell", false, false}}) {
        SCOPED_TRACE(row.name);
        SetUp();
        auto martyr = Summon(0, "YellowCreature19", 0);
        auto killer = Summon(1, "RedCreature09", 0);
        auto spell = InHand(1, "RedSpell01");
        Mark();
        martyr->DestroyUnit(row.killerIsBoardUnit ? static_cast<Card*>(killer.get()) : spell.get());
        EXPECT_EQ(CountEvents("UnitTriggeredPassive"), row.effect ? 1 : 0);
        // The killer has power 5, and 5 - 999 would be -994; the expected 0 shows that power does
        // not go below zero. A spell as killer leaves the unit beside it at 5.
        EXPECT_EQ(killer->GetPower(), row.effect ? 0 : 5);
        if (row.effect) {
            killer->DiscardCard(nullptr);  // reset: the -999 goes
            EXPECT_EQ(killer->GetPower(), 5);
        }
    }
    // Fort break: +1 maximum hit point to a standing fort, nothing for a fallen one.
    SetUp();
    auto revealed = InDrawPile(0, "YellowCreature19", 3);
    auto fort = FortOf(0, 1);
    fort->TakeDamage(nullptr, 1);
    // The fort starts with 2 hit points. It drops to 1 from the damage, then the bonus raises the
    // maximum to 3 and the current value back to 2.
    EXPECT_EQ(fort->GetInitialHP(), 3);
    EXPECT_EQ(fort->GetHP(), 2);
    EXPECT_EQ(revealed->cardLocation, CardLocation::DiscardPile);
    SetUp();
    InDrawPile(0, "YellowCreature19", 1);
    auto fallen = FortOf(0, 1);
    Mark();
    // 2 damage takes all of the fort's hit points, so it has fallen when the effect would apply
    // and the maximum stays at 2.
    fallen->TakeDamage(nullptr, 2);
    EXPECT_EQ(fallen->GetInitialHP(), 2);
    EXPECT_EQ(CountEvents("EffectApplied"), 0);
}

TEST_F(YellowCreatures, YellowCreature20DiscardsOnDeathAndDrawsAtItsTurnsEnd) {
    auto scholar = Summon(0, "YellowCreature20", 0);
    InHand(0, "RedCreature01");
    Mark();
    scholar->DestroyUnit(nullptr);
    EXPECT_EQ(Trace({"UnitTriggeredPassive", "CardDiscarded"}),
              (Lines{Passive("YellowCreature20"), "CardDiscarded sourceCardSaveID=YellowCreature20 cardSaveID=RedCreature01"}));
    Mark();
    // The same unit is destroyed a second time just to raise its death trigger again, now that its
    // one hand card is gone.
    scholar->DestroyUnit(nullptr);  // an empty hand: no announcement
    EXPECT_EQ(CountEvents("UnitTriggeredPassive"), 0);

    SetUp();
    Summon(0, "YellowCreature20", 0);
    Mark();
    EndTurn();
    const Lines turnEnd = Trace({"UnitTriggeredPassive", "PlayerDrawsCard"});
    ASSERT_GE(turnEnd.size(), 2u);
    EXPECT_EQ(turnEnd[0], Passive("YellowCreature20"));
    EXPECT_EQ(turnEnd[1], Draw("YellowCreature20"));
}

// The acolyte has power 1, and each of its player's two discards adds 1, which makes 3. The
// enemy's discard adds nothing, or the result would be 4.
TEST_F(YellowCreatures, YellowCreature21GrowsFromEveryOwnDiscardWhileOnTheBoard) {
    auto acolyte = Summon(0, "YellowCreature21", 0);
    auto a = InHand(0, "RedCreature01");
    auto b = InHand(0, "RedCreature02");
    auto enemyCard = InHand(1, "RedCreature01");
    a->DiscardCard(nullptr);
    b->DiscardCard(nullptr);
    enemyCard->DiscardCard(nullptr);
    EXPECT_EQ(acolyte->GetPower(), 3);
    EXPECT_EQ(acolyte->GetInitialHP(), 3);
    // The growth lasts until a turn of the enemy ends, so player 1 is made the current player
    // first. Broadcasting the event alone tests the expiry without running a whole turn.
    B().currentPlayerIndex = 1;
    B().BroadCastGameEvent(std::make_shared<GameEventTurnEnded>());
    EXPECT_EQ(acolyte->GetPower(), 1);
}

TEST_F(YellowCreatures, YellowCreature21KeepsTheGrowthOfTheEndOfTurnDiscardThroughTheEnemysTurn) {
    auto acolyte = Summon(0, "YellowCreature21", 0);
    // Nine cards are enough to make the turn stop at the discard step. Discarding two there raises
    // the power from 1 to 3.
    for (int i = 0; i < 9; ++i) InHand(0, "FillerCard");
    EndTurn();
    ASSERT_EQ(B().currentStep, GameStep::EndOfTurnDiscard);
    auto hand = P(0).GetCardsAtLocation(CardLocation::Hand);
    P(0).PerformEndOfTurnDiscard(CardList{hand[0], hand[1]});
    // EndTurn stopped at the discard step, so the test has to move on to the enemy's turn itself.
    B().NextTurn();
    EXPECT_EQ(acolyte->GetPower(), 3);
    EndTurn();  // the enemy's turn ends
    EXPECT_EQ(acolyte->GetPower(), 1);
}

TEST_F(YellowCreatures, YellowCreature23UntapsUnitsWithoutADieWhenItDiesWithItsYellowDie) {
    // The Blue die is the control: the priestess still has a die when she dies, but of the wrong
    // colour, and nothing untaps.
    for (Faction die : {Faction::Yellow, Faction::Blue}) {
        SCOPED_TRACE(static_cast<int>(die));
        SetUp();
        auto priestess = Summon(0, "YellowCreature23", 0);
        EtchDie(priestess, 2, die);
        auto bare = Summon(0, "RedCreature01", 1);
        auto etched = Summon(0, "RedCreature02", 2);
        EtchDie(etched, 2, Faction::Red);
        // Both units are tapped, so the die on one of them is what decides that it stays tapped.
        bare->Tap(nullptr, false);
        etched->Tap(nullptr, false);
        Mark();
        priestess->DestroyUnit(nullptr);
        EXPECT_EQ(Trace({"UnitUnTapped"}), die == Faction::Yellow ? Lines{"UnitUnTapped unitSaveID=RedCreature01"} : Lines{});
    }
}

TEST_F(YellowCreatures, YellowCreature24CostsLessForEachCreatureInTheHand) {
    auto colossus = std::dynamic_pointer_cast<Unit>(Make("YellowCreature24"));
    EXPECT_EQ(colossus->GetCost(), 8);  // outside a battle its hook is not asked
    P(0).AddCard(colossus, true);
    colossus->DrawCard(nullptr, false);
    // The printed cost of 8 falls by 1 for each creature in hand, and the card counts itself
    // there: 8 - 1 = 7.
    EXPECT_EQ(colossus->GetCost(), 7);  // itself
    InHand(0, "RedCreature01");
    InHand(0, "RedSpell01");  // spells do not count
    EXPECT_EQ(colossus->GetCost(), 6);
    for (int i = 0; i < 8; ++i) InHand(0, "RedCreature02");
    // The hand now holds ten creatures: itself, RedCreature01 and eight more. 8 - 10 would be -2,
    // and the cost stops at 0.
    EXPECT_EQ(colossus->GetCost(), 0);
    P(0).SummonUnit(colossus, 1, 0);
    EXPECT_EQ(colossus->GetCost(), 8);  // on the board
}

}  // namespace
}  // namespace fb::test
