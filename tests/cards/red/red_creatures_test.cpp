// The Red creatures: combat starts, warcries and their target lists, deaths, the trap, fort
// breaks, attack triggers and the hard cards.
#include <gtest/gtest.h>

#include <functional>

#include "cards/effects/effects.h"
#include "game/game_events.h"
#include "support/card_battle.h"

namespace fb::test {
namespace {

using Lines = std::vector<std::string>;
// Neutral stands in for a colour as a marker, and its meaning depends on the table: in the combat
// start rows it means that a die of any colour works, in the death rows it means that no die is
// etched at all.
constexpr Faction kAny = Faction::Neutral;

// These helpers build the exact text of trace lines, so a change in an event's field names or
// order has to be repeated here.
std::string Passive(const std::string& id) { return "UnitTriggeredPassive unitSaveID=" + id; }
// The charges and existingEffect values are fixed in the text, so the helper fits only effects
// announced with exactly those values. The default effect is the one that lasts until end of turn;
// rows for lasting boosts pass PlusXYPowerHPModifier instead.
std::string Buff(const std::string& source, const std::string& effect = "PlusXYPowerHPModifierEOT") {
    return "EffectApplied effectSaveID=" + effect + " sourceCardSaveID=" + source + " charges=0 existingEffect=true";
}
// The line describes a draw caused by a card's effect: it names the source card and has
// isTurnAutoDrawn=false, which keeps it distinct from the draw of a turn.
std::string Draw(const std::string& source, const std::string& card = "FillerCard") {
    return "PlayerDrawsCard cardSaveID=" + card + " oldLocation=DrawPile sourceCardSaveID=" + source + " isTurnAutoDrawn=false";
}

class RedCreatures : public CardBattle {};

// ---- combat start --------------------------------------------------------------------------

struct CombatStartRow {
    const char* id;
    Faction die;    // kAny: a die of any colour
    Faction other;  // a colour that does not count (kAny when every colour counts)
    // Runs after the unit is on the board but before its die is etched; null when the row needs
    // nothing else in play.
    std::function<void(CardBattle&)> arrange;
    // Only the start of the trace is compared with this, so events that follow the listed ones do
    // not fail a row.
    Lines expect;
};

// Two tests walk this table: one gives each unit its die on the board, the other puts the same
// cards in the hand and the discard pile and expects silence. A row added here is therefore
// checked in both ways.
const std::vector<CombatStartRow>& CombatStartRows() {
    static const std::vector<CombatStartRow> rows = {
        {"RedCreature03", Faction::Yellow, Faction::Red, nullptr, {Passive("RedCreature03"), Draw("RedCreature03")}},
        {"RedCreature04", Faction::Black, Faction::Red, nullptr, {Passive("RedCreature04"), Buff("RedCreature04")}},
        {"RedCreature05", kAny, kAny, nullptr, {Passive("RedCreature05"), Buff("RedCreature05")}},
        {"RedCreature11", Faction::Black, Faction::Green,
         [](CardBattle& t) { t.Summon(1, "GreenCreature03", 2); },
         {Passive("RedCreature11"), "UnitTapped unitSaveID=GreenCreature03 attack=false"}},
        {"RedCreature12", kAny, kAny, nullptr, {Buff("RedCreature12", "InvadeEOT")}},
        {"RedCreature15", Faction::Green, Faction::Blue, nullptr, {Passive("RedCreature15"), Buff("RedCreature15")}},
        {"RedCreature17", kAny, kAny, [](CardBattle& t) { t.Summon(1, "YellowCreature02", 2); },
         {Passive("RedCreature17"), "UnitTapped unitSaveID=YellowCreature02 attack=false"}},
        {"RedCreature20", Faction::Red, Faction::Yellow, [](CardBattle& t) { t.ShieldDie(1, 0, 3); },
         {Passive("RedCreature20"), "DiceTookDamage diceSaveID=P1.Die0 sourceCardSaveID=RedCreature20 amount=2"}},
        {"RedCreature23", kAny, kAny, nullptr, {Passive("RedCreature23"), Buff("RedCreature23")}},
        // N = own Red units: itself and one more.
        {"RedCreature24", Faction::Red, Faction::Black,
         [](CardBattle& t) {
             // With this second Red unit N is 2, hence amount=2 in the expected line. The enemy
             // die shows 5, so it outlasts the hit.
             t.Summon(0, "RedCreature01", 2);
             t.ShieldDie(1, 0, 5);
         },
         {Passive("RedCreature24"), "DiceTookDamage diceSaveID=P1.Die0 sourceCardSaveID=RedCreature24 amount=2"}},
        {"YellowCreature23", kAny, kAny, [](CardBattle& t) { t.Summon(0, "RedCreature01", 2); },
         {Passive("YellowCreature23"), Buff("YellowCreature23")}},
    };
    return rows;
}

// Each row is played up to six times: two rounds times three variants. Only the variant with the
// right die may trigger, and round 1 must give the same result as round 2.
TEST_F(RedCreatures, CombatStartNeedsItsDieOnTheBoardInRoundOneToo) {
    for (const auto& row : CombatStartRows()) {
        for (int round : {2, 1}) {
            for (int variant = 0; variant < 3; ++variant) {  // right die, other colour, no die
                // When every colour counts there is no wrong colour to etch, so the middle variant
                // is left out.
                if (variant == 1 && row.other == kAny) continue;
                SCOPED_TRACE(std::string(row.id) + " round " + std::to_string(round) + " variant " + std::to_string(variant));
                // One test body plays many battles, so the fixture is torn down and set up by
                // hand. Without this, units and dice of earlier variants would stay in play and
                // change who is hit.
                TearDown();
                SetUp();
                SetTurn(0, round);
                auto unit = Summon(0, row.id, 1);
                if (row.arrange) row.arrange(*this);
                // A marker cannot be etched, so a row that accepts every colour gets a Blue die as
                // its sample.
                if (variant == 0) EtchDie(unit, 3, row.die == kAny ? Faction::Blue : row.die);
                if (variant == 1) EtchDie(unit, 3, row.other);
                // Marking after the setup keeps the summons and the etching out of the trace,
                // which then starts with what combat start causes.
                Mark();
                StartCombat();
                Lines trace = CardTrace();
                if (variant != 0) {
                    // Both event kinds are counted because RedCreature12 gains its effect without
                    // announcing a passive; counting passives alone would miss it. The sum is zero
                    // only if both counts are.
                    EXPECT_EQ(CountEvents("UnitTriggeredPassive") + CountEvents("EffectApplied"), 0);
                    continue;
                }
                // Cuts off events after the expected ones. The min matters: resizing to a longer
                // length would pad a short trace with empty strings, whereas now a missing event
                // shows up as a shorter list.
                trace.resize(std::min(trace.size(), row.expect.size()));
                EXPECT_EQ(trace, row.expect);
            }
        }
    }
}

// The cards get no dice here, so it is the zones that are covered: first one copy of each card in
// the hand, then one in the discard pile, all in the same battle.
TEST_F(RedCreatures, CombatStartDoesNothingOffTheBoard) {
    for (const auto& row : CombatStartRows()) InHand(0, row.id);
    for (const auto& row : CombatStartRows()) InDiscard(0, row.id);
    Summon(0, "FillerCard", 0);  // a unit that can attack keeps the combat open
    // Gives the units that damage enemy dice something to hit, so an empty trace is not just the
    // result of a missing target.
    ShieldDie(1, 0, 4);
    Mark();
    StartCombat();
    EXPECT_EQ(CardTrace(), Lines{});
}

// ---- warcry target lists -------------------------------------------------------------------

TEST_F(RedCreatures, WarcryTargetListsAreTheSameForTheHumanAndTheComputer) {
    // One shared board serves all the rows below, with units and dice on both sides, so that each
    // list shows what it leaves out as well as what it takes in.
    Summon(0, "RedCreature01", 0);
    ShieldDie(0, 0, 2);
    Summon(1, "BlueCreature01", 0);
    auto costly = Summon(1, "RedCreature17", 1);
    // RedCreature17 is also one of the cards tested below, so the enemy copy gets a label of its
    // own to keep the two apart.
    Alias(costly, "Enemy17");
    auto tapped = Summon(1, "YellowCreature09", 2);  // costs 3
    // Being tapped does not take a unit out of the lists: RedCreature18 below still names it.
    tapped->Tap(nullptr, false);
    ShieldDie(1, 0, 4);
    // An etched die is a valid target just like a shield die, which is why P1.Die1 appears beside
    // P1.Die0 in the lists of enemy dice.
    EtchDie(costly, 2, Faction::Red);  // P1.Die1 on the costly unit; P1.Die2 stays hidden

    struct Row {
        const char* id;
        Lines expect;
    };
    // The order inside each list is part of the check, since whole vectors are compared: for
    // RedCreature18 the units come in lane order, followed by the dice.
    const Row rows[] = {
        {"RedCreature04", {"P1.Die0", "P1.Die1"}},
        {"RedCreature17", {"BlueCreature01"}},
        {"RedCreature18", {"BlueCreature01", "Enemy17", "YellowCreature09", "P1.Die0", "P1.Die1"}},
        {"RedCreature21", {"P0.Die0"}},
        {"RedCreature22", {"P0.Die0"}},
        {"RedCreature23", {"P1.Die0", "P1.Die1"}},
        {"YellowCreature08", {"Enemy17"}},
        {"YellowCreature13", {"P1.Die0", "P1.Die1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // The board is not reset between rows, so the cards pile up in the hand. That does no
        // harm, as no expected list contains a card from the hand.
        auto card = InHand(0, row.id);
        auto* warcry = dynamic_cast<IWarcry*>(card.get());
        ASSERT_TRUE(warcry);
        EXPECT_TRUE(warcry->RequiresWarcryTarget());
        // The same expected list is used for both values of the flag, which is what makes the
        // human's and the computer's choices equal.
        for (bool forAI : {false, true}) {
            Lines labels;
            // Turns save ids into stable names such as P1.Die0, so the expected lists do not
            // depend on the ids given out in a run.
            for (auto& t : warcry->GetValidWarcryTargets(forAI)) labels.push_back(Label(t->defenderSaveID));
            EXPECT_EQ(labels, row.expect) << "forAI " << forAI;
        }
    }
    // These units have a warcry but choose no target by hand: they must say so and also offer an
    // empty list.
    for (const char* id : {"RedCreature05", "RedCreature07", "RedCreature19", "RedCreature20", "YellowCreature14",
                           "YellowCreature17", "YellowCreature20", "YellowCreature24"}) {
        SCOPED_TRACE(id);
        auto* warcry = dynamic_cast<IWarcry*>(InHand(0, id).get());
        ASSERT_TRUE(warcry);
        EXPECT_FALSE(warcry->RequiresWarcryTarget());
        EXPECT_TRUE(warcry->GetValidWarcryTargets(false).empty());
    }
}

TEST_F(RedCreatures, AWarcryWithNoValidTargetIsSkipped) {
    Summon(1, "YellowCreature02", 0);  // no Blue enemy for RedCreature17
    auto card = InHand(0, "RedCreature17");
    Mark();
    Play(card, Place(0, CardLocation::Board, 1, 0));
    EXPECT_EQ(CountEvents("UnitBeforeWarcry"), 0);
    // The skipped warcry neither stops the summon nor leaves the battle in another step: the play
    // ends in the main step with the unit on the board.
    EXPECT_EQ(B().currentStep, GameStep::Main);
    EXPECT_EQ(card->cardLocation, CardLocation::Board);
}

// ---- warcry effects ------------------------------------------------------------------------

struct WarcryRow {
    const char* name;
    const char* id;
    // Runs before the unit itself is summoned, unlike in the combat start table, so the board is
    // ready by the time targets are listed.
    std::function<void(CardBattle&)> arrange;
    // The target (null for an untargeted warcry), chosen once the card is on the board.
    std::function<TargetPtr(CardBattle&, const CardPtr&)> target;
    // Compared in full, so any extra event between the two markers fails the row.
    Lines expect;  // between UnitBeforeWarcry and UnitAfterWarcry
};

// Has the signature of WarcryRow::target, so rows can name it directly. It takes the first entry
// of the human's list and returns null when the list is empty. The card must implement IWarcry.
TargetPtr FirstWarcryTarget(CardBattle&, const CardPtr& card) {
    auto list = dynamic_cast<IWarcry*>(card.get())->GetValidWarcryTargets(false);
    return list.empty() ? nullptr : list.front();
}

// The warcry is run directly through PlayWarcryForCard instead of by playing the card from the
// hand, so neither mana nor the choice of a target takes part, and the trace holds just the warcry
// between its before and after events.
TEST_F(RedCreatures, WarcriesDoWhatTheirTextSays) {
    const std::vector<WarcryRow> rows = {
        {"die hit", "RedCreature04", [](CardBattle& t) { t.ShieldDie(1, 0, 3); }, FirstWarcryTarget,
         {"DiceTookDamage diceSaveID=P1.Die0 sourceCardSaveID=RedCreature04 amount=1"}},
        {"turn buff", "RedCreature05", nullptr, nullptr, {Buff("RedCreature05")}},
        {"enemy fort below 2", "RedCreature07", [](CardBattle& t) { t.FortOf(1, 2)->TakeDamage(nullptr, 1); }, nullptr,
         {Buff("RedCreature07", "PlusXYPowerHPModifier")}},
        {"enemy forts whole", "RedCreature07", nullptr, nullptr, {}},
        {"tap Blue", "RedCreature17", [](CardBattle& t) { t.Summon(1, "BlueCreature02", 2); }, FirstWarcryTarget,
         {"UnitTapped unitSaveID=BlueCreature02 attack=false"}},
        {"3 to a die", "RedCreature18", [](CardBattle& t) { t.ShieldDie(1, 2, 5); }, FirstWarcryTarget,
         {"DiceTookDamage diceSaveID=P1.Die2 sourceCardSaveID=RedCreature18 amount=3"}},
        {"3 to a unit", "RedCreature18", [](CardBattle& t) { t.Summon(1, "RedCreature09", 2); }, FirstWarcryTarget,
         {"UnitTookDamage unitSaveID=RedCreature09 sourceCardSaveID=RedCreature18 amount=3"}},
        // RedCreature01 costs 2, RedCreature08 costs 4, RedCreature19 itself 3.
        {"cheap units +1/+0", "RedCreature19",
         [](CardBattle& t) {
             // Two boosts are expected from three own units: RedCreature01 at cost 2 and
             // RedCreature19 itself at cost 3 qualify, RedCreature08 at cost 4 does not, so the
             // limit lies between 3 and 4.
             t.Summon(0, "RedCreature01", 0);
             t.Summon(0, "RedCreature08", 2);
         },
         nullptr, {Buff("RedCreature19", "PlusXYPowerHPModifier"), Buff("RedCreature19", "PlusXYPowerHPModifier")}},
        {"N Red units to its lane", "RedCreature20",
         [](CardBattle& t) {
             // This unit and RedCreature20 itself make N = 2, hence amount=2. The enemy in lane 1
             // shares the lane of RedCreature20 and is hit; the one in lane 2 must stay out of the
             // trace.
             t.Summon(0, "RedCreature01", 0);
             t.Summon(1, "YellowCreature09", 1, 1);
             t.Summon(1, "YellowCreature06", 2);
         },
         nullptr, {"UnitTookDamage unitSaveID=YellowCreature09 sourceCardSaveID=RedCreature20 amount=2"}},
        {"die at 1 stays 1", "RedCreature21", [](CardBattle& t) { t.ShieldDie(0, 0, 1); }, FirstWarcryTarget,
         {"DiceChangedNumber diceSaveID=P0.Die0 currentNumber=1 oldNumber=1"}},
        {"die to 6, then 6 damage", "RedCreature22",
         [](CardBattle& t) {
             // A die that already shows 6 still announces the change, with 6 as both the old and
             // the new number, and the damage follows all the same.
             t.ShieldDie(0, 0, 6);
             t.Summon(1, "RedCreature09", 0);
         },
         FirstWarcryTarget,
         {"DiceChangedNumber diceSaveID=P0.Die0 currentNumber=6 oldNumber=6",
          "UnitTookDamage unitSaveID=RedCreature09 sourceCardSaveID=RedCreature22 amount=6",
          "BeforeUnitDestroyed unitSaveID=RedCreature09 sourceCardSaveID=RedCreature22",
          "UnitDestroyed unitSaveID=RedCreature09 sourceCardSaveID=RedCreature22 oldLocation=Board oldLaneIndex=0 oldSlotIndex=0 "
          "oldEtchDiceSaveID=- oldDiceNumber=0"}},
        {"hide a die, then 5 damage", "RedCreature23",
         [](CardBattle& t) {
             t.ShieldDie(1, 1, 2);
             // 7 HP less 5 damage leaves 2, so no destruction events follow the hit.
             t.Summon(1, "YellowCreature22", 0);  // 4/7
         },
         FirstWarcryTarget,
         {"DiceChangeLocation diceSaveID=P1.Die1 augmentedCardSaveID=- laneIndex=-1 oldCardLocation=Limbo cardLocation=Limbo",
          "ShieldDestroyed diceSaveID=P1.Die1 sourceCardSaveID=RedCreature23",
          "UnitTookDamage unitSaveID=YellowCreature22 sourceCardSaveID=RedCreature23 amount=5"}},
    };
    for (const WarcryRow& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        if (row.arrange) row.arrange(*this);
        auto card = Summon(0, row.id, 1);
        // Asked for only now because the list is built from the finished board, with the unit
        // already in its lane.
        TargetPtr target = row.target ? row.target(*this, card) : nullptr;
        // A null target would make the warcry fizzle, as the next test shows, so a row that wants
        // a target stops here instead of failing later with a confusing trace.
        if (row.target) {
            ASSERT_TRUE(target);
        }
        Mark();
        P(0).PlayWarcryForCard(card, target);
        Lines expect = {"UnitBeforeWarcry unitSaveID=" + std::string(row.id)};
        expect.insert(expect.end(), row.expect.begin(), row.expect.end());
        expect.push_back("UnitAfterWarcry unitSaveID=" + std::string(row.id));
        EXPECT_EQ(CardTrace(), expect);
    }
}

// A warcry that needs a target is called once with none and once with one of the wrong kind. Both
// calls must still announce their start and end but change nothing in between.
TEST_F(RedCreatures, AWarcryGivenAMissingOrWrongTargetFizzles) {
    for (const char* id : {"RedCreature04", "RedCreature17", "RedCreature18", "RedCreature21", "RedCreature22",
                           "RedCreature23", "YellowCreature08", "YellowCreature13"}) {
        SCOPED_TRACE(id);
        auto card = Summon(0, id, 2, 1);
        // Built by hand because an enemy fort is in none of these cards' target lists.
        auto fort = std::make_shared<Target>();
        fort->defenderSaveID = FortOf(1, 0)->saveID;
        Mark();
        P(0).PlayWarcryForCard(card, nullptr);
        P(0).PlayWarcryForCard(card, fort);
        EXPECT_EQ(CountEvents("UnitBeforeWarcry"), 2);
        // Two calls with a before and an after event each make four events in total; a fifth would
        // mean that the warcry did something.
        EXPECT_EQ(EventNames().size(), 4u);
        // The battle is not reset between ids, so the unit has to leave lane 2, slot 1 before the
        // next one is summoned there. Its death events fall before the next Mark.
        card->DestroyUnit(nullptr);
    }
}

// ---- deaths --------------------------------------------------------------------------------

TEST_F(RedCreatures, DeathTriggersRunFromTheDiscardPile) {
    struct Row {
        const char* name;
        const char* id;
        Faction die;  // kAny: no die
        // Empty when the death must trigger nothing; then not even the passive may be announced.
        Lines expect;  // after the unit's own UnitDestroyed
    };
    const Row rows[] = {
        {"3 to a random enemy die", "RedCreature10", kAny,
         {Passive("RedCreature10"), "DiceTookDamage diceSaveID=P1.Die0 sourceCardSaveID=RedCreature10 amount=3"}},
        {"1 to each enemy unit, then each die", "RedCreature21", kAny,
         {Passive("RedCreature21"), "UnitTookDamage unitSaveID=YellowCreature04 sourceCardSaveID=RedCreature21 amount=1",
          "DiceTookDamage diceSaveID=P1.Die0 sourceCardSaveID=RedCreature21 amount=1"}},
        {"7 with its Red die", "RedCreature22", Faction::Red,
         {Passive("RedCreature22"), "UnitTookDamage unitSaveID=YellowCreature04 sourceCardSaveID=RedCreature22 amount=7",
          "BeforeUnitDestroyed unitSaveID=YellowCreature04 sourceCardSaveID=RedCreature22",
          "UnitDestroyed unitSaveID=YellowCreature04 sourceCardSaveID=RedCreature22 oldLocation=Board oldLaneIndex=2 "
          "oldSlotIndex=0 oldEtchDiceSaveID=- oldDiceNumber=0",
          "DiceTookDamage diceSaveID=P1.Die0 sourceCardSaveID=RedCreature22 amount=7",
          "DiceChangeLocation diceSaveID=P1.Die0 augmentedCardSaveID=- laneIndex=-1 oldCardLocation=Limbo cardLocation=Limbo",
          "ShieldDestroyed diceSaveID=P1.Die0 sourceCardSaveID=RedCreature22"}},
        {"nothing with another die", "RedCreature22", Faction::Blue, {}},
        {"nothing without a die", "RedCreature22", kAny, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        auto unit = Summon(0, row.id, 1);
        if (row.die != kAny) EtchDie(unit, 4, row.die);
        // With 2 HP it survives the 1 damage of RedCreature21 but dies to the 7 of RedCreature22,
        // which is why only the latter row lists its destruction.
        Summon(1, "YellowCreature04", 2);  // 1/2
        // The 5 on this die outlasts hits of 3 and 1, while 7 damage takes it off the shield; that
        // accounts for the extra ShieldDestroyed line.
        ShieldDie(1, 0, 5);
        Mark();
        unit->DestroyUnit(nullptr);
        Lines trace = CardTrace();
        // The lines up to the unit's own destruction are skipped, as they belong to the death and
        // not to the trigger. Searching with rfind from position 0 is a test for a prefix, so the
        // fields after the id do not matter.
        auto own = std::find_if(trace.begin(), trace.end(),
                                [&](const std::string& l) { return l.rfind("UnitDestroyed unitSaveID=" + std::string(row.id), 0) == 0; });
        // Must stop the test here, since the next line steps one past the found position.
        ASSERT_NE(own, trace.end());
        EXPECT_EQ(Lines(own + 1, trace.end()), row.expect);
        EXPECT_EQ(unit->cardLocation, CardLocation::DiscardPile);
    }
}

// ---- the trap ------------------------------------------------------------------------------

TEST_F(RedCreatures, RedCreature14SpringsOnlyOnAnOwnDeathInItsLaneInTheEnemysTurn) {
    struct Row {
        const char* name;
        int turn;        // whose turn it is
        int victimLane;  // lane of the own unit destroyed
        // When false, the same card stands in lane 0 as a creature, which shows that a death has
        // to find it set as a trap.
        bool set;        // set as a trap (else played as a creature)
        bool fires;
    };
    const Row rows[] = {
        {"enemy turn, its lane", 1, 1, true, true},
        {"own turn", 0, 1, true, false},
        {"another lane", 1, 2, true, false},
        {"on the board, not set", 1, 1, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        CardPtr trap = row.set ? SetTrap(0, "RedCreature14", 1) : Summon(0, "RedCreature14", 0, 1);
        auto victim = Summon(0, "RedCreature01", row.victimLane);
        // Both enemies stand outside lane 1, where the trap is set, so the expected damage to each
        // shows that it reaches beyond the trap's lane.
        Summon(1, "YellowCreature04", 0);
        Summon(1, "YellowCreature06", 2);
        SetTurn(row.turn);
        Mark();
        victim->DestroyUnit(nullptr);
        if (!row.fires) {
            EXPECT_EQ(CountEvents("CardTrapTriggered"), 0);
            // A trap that does not fire has to stay where it was, ready for a later death.
            EXPECT_EQ(trap->cardLocation, row.set ? CardLocation::Traps : CardLocation::Board);
            continue;
        }
        // The lane and slot are read back from the card, as this test does not fix where it lands;
        // the full board in the next test does. The order does matter: the card is discarded
        // first, then summoned, and then it deals its damage.
        EXPECT_EQ(Trace({"CardTrapTriggered", "CardDiscarded", "UnitSummoned", "UnitTookDamage"}),
                  (Lines{"CardTrapTriggered cardSaveID=RedCreature14", "CardDiscarded sourceCardSaveID=RedCreature14 cardSaveID=RedCreature14",
                         "UnitSummoned unitSaveID=RedCreature14 laneIndex=" + std::to_string(trap->laneIndex) +
                             " slotIndex=" + std::to_string(trap->slotIndex),
                         "UnitTookDamage unitSaveID=YellowCreature04 sourceCardSaveID=RedCreature14 amount=2",
                         "UnitTookDamage unitSaveID=YellowCreature06 sourceCardSaveID=RedCreature14 amount=2"}));
        EXPECT_EQ(trap->cardLocation, CardLocation::Board);
    }
}

TEST_F(RedCreatures, RedCreature14TakesTheFreedSlotOfAFullBoardAndNeverFiresFromOtherZones) {
    auto trap = SetTrap(0, "RedCreature14", 0);
    // Copies in the hand, the draw pile and the discard pile see the same death. They must not
    // move, and the single trigger counted below belongs to the set copy.
    auto inHand = InHand(0, "RedCreature14");
    auto inPile = InDrawPile(0, "RedCreature14", 1);
    auto inDiscard = InDiscard(0, "RedCreature14");
    // Takes all six slots, so the slot of the destroyed unit is the only place left for the trap.
    for (int lane = 0; lane < 3; ++lane)
        for (int slot = 0; slot < 2; ++slot) Summon(0, "RedCreature01", lane, slot);
    SetTurn(1);
    auto victim = P(0).GetUnitsInLane(0).back();
    // Saved before the unit dies, because its own index may no longer tell the slot afterwards.
    const int slot = victim->slotIndex;
    Mark();
    victim->DestroyUnit(nullptr);
    EXPECT_EQ(CountEvents("CardTrapTriggered"), 1);
    EXPECT_EQ(trap->cardLocation, CardLocation::Board);
    EXPECT_EQ(trap->laneIndex, 0);
    EXPECT_EQ(trap->slotIndex, slot);
    EXPECT_EQ(inHand->cardLocation, CardLocation::Hand);
    EXPECT_EQ(inPile->cardLocation, CardLocation::DrawPile);
    EXPECT_EQ(inDiscard->cardLocation, CardLocation::DiscardPile);
}

// ---- fort breaks ---------------------------------------------------------------------------

TEST_F(RedCreatures, FortBreaksRevealedDeepInThePileEndWhereTheirTextSays) {
    struct Row {
        const char* name;
        const char* id;
        std::function<void(CardBattle&)> arrange;
        CardLocation ends;
        int lane;  // lane it ends in on the board (-1: not on the board)
        // The source of CardDiscarded tells how the card was spent: RedCreature13 names itself
        // after dealing its damage, while a fort break that could do nothing names the fort.
        Lines expect;  // the fort break's own events
    };
    // Returns an arrange function for one lane. The lane number is captured by value, so the
    // function stays usable after fillLane has returned.
    const auto fillLane = [](int lane) {
        return [lane](CardBattle& t) {
            t.Summon(0, "RedCreature01", lane, 0);
            t.Summon(0, "RedCreature02", lane, 1);
        };
    };
    const std::vector<Row> rows = {
        {"into the fort's lane", "RedCreature06", nullptr, CardLocation::Board, 1,
         {"BeforeUnitSummoned unitSaveID=RedCreature06 laneIndex=1 slotIndex=0", "UnitSummoned unitSaveID=RedCreature06 laneIndex=1 slotIndex=0"}},
        {"that lane full: the first free slot", "RedCreature06", fillLane(1), CardLocation::Board, 0,
         {"BeforeUnitSummoned unitSaveID=RedCreature06 laneIndex=0 slotIndex=0", "UnitSummoned unitSaveID=RedCreature06 laneIndex=0 slotIndex=0"}},
        {"no free slot", "RedCreature06",
         [&](CardBattle& t) {
             for (int lane = 0; lane < 3; ++lane) fillLane(lane)(t);
         },
         CardLocation::DiscardPile, -1, {"CardDiscarded sourceCardSaveID=P0.Fort1 cardSaveID=RedCreature06"}},
        {"4 to the weakest enemy", "RedCreature13",
         [](CardBattle& t) {
             // The HP values 7, 5 and 4 all differ, so the weakest enemy is unambiguous, and the 4
             // damage is exactly enough to destroy it.
             t.Summon(1, "YellowCreature22", 0);  // 7 HP
             t.Summon(1, "YellowCreature02", 1);  // 5 HP
             t.Summon(1, "YellowCreature09", 2);  // 4 HP
         },
         CardLocation::DiscardPile, -1,
         {"UnitTookDamage unitSaveID=YellowCreature09 sourceCardSaveID=RedCreature13 amount=4",
          "BeforeUnitDestroyed unitSaveID=YellowCreature09 sourceCardSaveID=RedCreature13",
          "UnitDestroyed unitSaveID=YellowCreature09 sourceCardSaveID=RedCreature13 oldLocation=Board oldLaneIndex=2 oldSlotIndex=0 "
          "oldEtchDiceSaveID=- oldDiceNumber=0",
          "CardDiscarded sourceCardSaveID=RedCreature13 cardSaveID=RedCreature13"}},
        {"no enemy", "RedCreature13", nullptr, CardLocation::DiscardPile, -1,
         {"CardDiscarded sourceCardSaveID=P0.Fort1 cardSaveID=RedCreature13"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        if (row.arrange) row.arrange(*this);
        // Position 0 is the top of the pile, so at 3 the card lies below others and has to be
        // found deeper down.
        auto card = InDrawPile(0, row.id, 3);
        Mark();
        FortOf(0, 1)->TakeDamage(nullptr, 1);
        Lines trace = CardTrace();
        // Events before the fort break, such as the damage to the fort, are not part of the row's
        // expectation.
        auto begin = std::find_if(trace.begin(), trace.end(), [](auto& l) { return l.rfind("BeforeCardFortBreaks", 0) == 0; });
        ASSERT_NE(begin, trace.end());
        EXPECT_EQ(Lines(begin + 1, trace.end()), row.expect);
        EXPECT_EQ(card->cardLocation, row.ends);
        if (row.lane >= 0) {
            EXPECT_EQ(card->laneIndex, row.lane);
        }
    }
}

// ---- attacks, targeting and fort damage ----------------------------------------------------

TEST_F(RedCreatures, AttackTriggersActWhenTheAttackIsDeclared) {
    struct Row {
        const char* name;
        const char* id;
        bool die;
        Lines expect;  // right after UnitAttackDeclared
    };
    const Row rows[] = {
        {"taps a Blue enemy", "RedCreature03", true, {Passive("RedCreature03"), "UnitTapped unitSaveID=BlueCreature03 attack=false"}},
        {"needs a die", "RedCreature03", false, {}},
        {"2 to a random enemy", "RedCreature16", false,
         {Passive("RedCreature16"), "UnitTookDamage unitSaveID=BlueCreature03 sourceCardSaveID=RedCreature16 amount=2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        auto attacker = Summon(0, row.id, 2);
        // A Green die, although the combat start ability of the same card needs a Yellow one: the
        // attack trigger does not share that condition.
        if (row.die) EtchDie(attacker, 2, Faction::Green);
        // The attack is made in lane 2, so a tap or a hit on this unit shows that the trigger is
        // not bound to the attacker's lane.
        auto blue = Summon(1, "BlueCreature03", 0);  // 4/3, in another lane
        StartCombat();
        Mark();
        Attack(attacker, FortOf(1, 2));
        Lines trace = CardTrace();
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front().rfind("UnitAttackDeclared", 0), 0u);
        // Takes as many lines after the declaration as the row expects, but no more than the trace
        // has. The subtraction relies on the check above that the trace is not empty; otherwise
        // the unsigned size would wrap around.
        Lines after(trace.begin() + 1, trace.begin() + 1 + std::min(row.expect.size(), trace.size() - 1));
        EXPECT_EQ(after, row.expect);
        // With nothing expected the comparison above passes for any trace, so these rows need the
        // separate count of passives below.
        if (!row.expect.empty()) continue;
        EXPECT_EQ(CountEvents("UnitTriggeredPassive"), 0);
        (void)blue;
    }
}

TEST_F(RedCreatures, ATappedCandidateIsAnnouncedButNotTappedAgain) {
    auto brute = Summon(0, "RedCreature03", 2);
    EtchDie(brute, 2, Faction::Red);
    Summon(1, "BlueCreature03", 0)->Tap(nullptr, false);
    Summon(0, "FillerCard", 0);  // keeps the attack step open
    StartCombat();
    Mark();
    Attack(brute, FortOf(1, 2));
    EXPECT_EQ(CountEvents("UnitTriggeredPassive"), 1);
    // The one tap left is the attacker's own, caused by attacking. A second line would mean that
    // the unit tapped beforehand was tapped again.
    EXPECT_EQ(Trace({"UnitTapped"}), Lines{"UnitTapped unitSaveID=RedCreature03 attack=true"});
}

TEST_F(RedCreatures, RedCreature12CannotBeTargetedByBlueCards) {
    auto guard = Summon(0, "RedCreature12", 0);
    auto blueSpell = InHand(1, "RedSpell01");
    // Both spells are the same card and differ only in this field, so a different result can come
    // only from the faction.
    blueSpell->faction = Faction::Blue;
    auto redSpell = InHand(1, "RedSpell01");
    SetTurn(1);
    EXPECT_FALSE(TargetNaming(blueSpell, guard));
    EXPECT_TRUE(TargetNaming(redSpell, guard));
    // A Blue warcry is not filtered.
    auto blueWarcry = InHand(1, "RedCreature18");
    blueWarcry->faction = Faction::Blue;
    EXPECT_TRUE(Naming(dynamic_cast<IWarcry*>(blueWarcry.get())->GetValidWarcryTargets(false), guard));
}

TEST_F(RedCreatures, RedCreature15DealsTwoToAFort) {
    auto unit = Summon(0, "RedCreature15", 1);
    StartCombat();
    Mark();
    Attack(unit, FortOf(1, 1));
    EXPECT_EQ(Trace({"FortTookDamage"}), Lines{"FortTookDamage fortSaveID=P1.Fort1 sourceCardSaveID=RedCreature15 amount=2"});
    // The forts start at 2 HP, so a single attack brings this one down to 0.
    EXPECT_EQ(FortOf(1, 1)->GetHP(), 0);
}

// ---- RedCreature24 -------------------------------------------------------------------------

TEST_F(RedCreatures, RedCreature24HitsAShieldOnEveryRedSummonWhileOnTheBoard) {
    // A 6 outlasts both hits of 2 in this test and ends at 2. The die is thus still there for the
    // last check, where silence must come from the missing unit and not from a missing target.
    ShieldDie(1, 2, 6);
    auto legend = InHand(0, "RedCreature24");
    // Marked before the play, so that the hit caused by the unit's own arrival is counted.
    Mark();
    Play(legend, Place(0, CardLocation::Board, 0, 0));  // its own summon counts
    EXPECT_EQ(Trace({"DiceTookDamage"}), Lines{"DiceTookDamage diceSaveID=P1.Die2 sourceCardSaveID=RedCreature24 amount=2"});
    // A Red unit put on the board by a card (a trap) counts too; a Yellow one does not.
    SetTrap(0, "RedCreature14", 2);
    Summon(0, "YellowCreature04", 2, 0);
    auto victim = P(0).GetUnitsInLane(2).front();
    // RedCreature14 springs only in the enemy's turn, so the turn has to change before the unit in
    // its lane dies.
    SetTurn(1);
    Mark();
    // Sets off a chain: the death springs the trap, the trap puts the Red RedCreature14 on the
    // board, and that summon makes RedCreature24 hit the shield.
    victim->DestroyUnit(nullptr);
    EXPECT_EQ(Trace({"DiceTookDamage"}), Lines{"DiceTookDamage diceSaveID=P1.Die2 sourceCardSaveID=RedCreature24 amount=2"});
    // Off the board it hears nothing.
    legend->DiscardCard(nullptr);
    Mark();
    Summon(0, "RedCreature01", 1);
    EXPECT_EQ(CountEvents("DiceTookDamage"), 0);
}

TEST_F(RedCreatures, RedCreature24CombatStartWithNoEnemyShieldOnlyAnnouncesItself) {
    auto legend = Summon(0, "RedCreature24", 0);
    // The Red die meets the condition for combat start, so the passive is announced. It belongs to
    // player 0 and must not be taken as a target in place of the missing enemy shield.
    EtchDie(legend, 4, Faction::Red);
    Mark();
    StartCombat();
    EXPECT_EQ(CardTrace(), Lines{Passive("RedCreature24")});
}

}  // namespace
}  // namespace fb::test
