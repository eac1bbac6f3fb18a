// The Black spells, cast through the rules on an arranged board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/black/black_spells.h"
#include "engine/core/log.h"
#include "game/game_events.h"
#include "support/black_battle.h"

namespace fb::test {
namespace {

class BlackSpells : public BlackBattle {};

// BlackSpell01 cannot be cast when it would only blunt an own die.
TEST_F(BlackSpells, BlackSpell01CastableUnlessItOnlyBluntsAnOwnDie) {
    struct Row {
        int ownDie;  // number of an own shield die, 0 for none
        bool enemyHand;
        bool castable;
    } rows[] = {{3, false, false}, {3, true, true}, {1, false, true}, {0, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.ownDie) + (row.enemyHand ? " with enemy hand" : " no enemy hand"));
        SetUp();
        if (row.ownDie) ShieldDie(0, 1, row.ownDie);
        if (row.enemyHand) InHand(1, "BlueCreature01");
        auto hex = InHand(0, "BlackSpell01");
        EXPECT_EQ(!hex->GetTargets(false).empty(), row.castable);
        EXPECT_EQ(!hex->GetTargets(true).empty(), row.castable);
    }
}

TEST_F(BlackSpells, BlackSpell01BluntsADieAndTakesACard) {
    auto die = ShieldDie(0, 1, 5);
    ShieldDie(0, 2, 1);
    auto enemyCard = InHand(1, "BlueCreature01");
    auto hex = InHand(0, "BlackSpell01");
    Mark();
    Cast(hex);
    EXPECT_EQ(die->currentNumber, 1);
    EXPECT_EQ(enemyCard->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(Trace({"DiceChangedNumber", "CardDiscarded"}),
              (std::vector<std::string>{"DiceChangedNumber diceSaveID=P0.Die1 currentNumber=1 oldNumber=5",
                                        "CardDiscarded sourceCardSaveID=BlackSpell01 cardSaveID=BlueCreature01"}));
}

// Fort-break cards revealed deep in the pile: each acts and ends in the discard pile.
TEST_F(BlackSpells, FortBreaksFromDeepInThePile) {
    {
        auto hex = InDrawPile(0, "BlackSpell01", 6);
        auto enemyCard = InHand(1, "BlueCreature01");
        FortOf(0, 0)->TakeDamage(nullptr, 1);
        EXPECT_EQ(enemyCard->cardLocation, CardLocation::DiscardPile);
        EXPECT_EQ(hex->cardLocation, CardLocation::DiscardPile);
    }
    SetUp();
    {
        auto tide = InDrawPile(0, "BlackSpell05", 4);
        auto enemy = Summon(1, "RedCreature01", 2);
        auto own = Summon(0, "RedCreature01", 2);
        FortOf(0, 1)->TakeDamage(nullptr, 1);
        EXPECT_EQ(enemy->cardLocation, CardLocation::DiscardPile);
        EXPECT_EQ(own->cardLocation, CardLocation::Board);
        EXPECT_EQ(tide->cardLocation, CardLocation::DiscardPile);
    }
}

// BlackSpell02 aims at creatures carrying a die: enemy ones for the computer, own ones too for
// the human.
TEST_F(BlackSpells, BlackSpell02Targets) {
    auto enemy = Summon(1, "RedCreature01", 0);
    Summon(1, "BlueCreature01", 1);  // no die
    auto own = Summon(0, "RedCreature01", 0);
    EtchDie(enemy, 2, Faction::Red);
    EtchDie(own, 2, Faction::Red);
    auto sever = InHand(0, "BlackSpell02");
    EXPECT_EQ(Labels(sever->GetTargets(false)), (std::vector<std::string>{"RedCreature01", "RedCreature01"}));
    EXPECT_EQ(Naming(sever->GetTargets(false), own) != nullptr, true);
    EXPECT_EQ(Labels(sever->GetTargets(true)), std::vector<std::string>{"RedCreature01"});
    EXPECT_EQ(Naming(sever->GetTargets(true), own), nullptr);
}

// Its second step tests the own Black dice after the destruction: an own die that left play with
// its creature no longer counts.
TEST_F(BlackSpells, BlackSpell02DestroysADieWithAHighBlackDie) {
    struct Row {
        bool aimAtOwn;
        bool enemyDieDestroyed;
    } rows[] = {{false, true}, {true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.aimAtOwn ? "own creature" : "enemy creature");
        SetUp();
        auto enemy = Summon(1, "RedCreature01", 0);
        EtchDie(enemy, 2, Faction::Red);
        auto enemyShield = ShieldDie(1, 1, 3);
        auto own = Summon(0, "RedCreature01", 0);
        EtchDie(own, 5, Faction::Black);  // the only own Black die above 3
        auto sever = InHand(0, "BlackSpell02");
        Mark();
        Cast(sever, row.aimAtOwn ? CardPtr(own) : CardPtr(enemy));
        EXPECT_EQ(CountEvents("ShieldDestroyed"), row.enemyDieDestroyed ? 1 : 0);
        if (row.enemyDieDestroyed) { EXPECT_EQ(enemyShield->cardLocation, CardLocation::Limbo); }
    }
}

// As a spell it has no target: it can only be set.
TEST_F(BlackSpells, BlackSpell03CanOnlyBeSet) {
    auto snare = InHand(0, "BlackSpell03");
    for (const auto& t : snare->GetTargets(false)) EXPECT_EQ(t->cardLocation, CardLocation::Traps);
    EXPECT_EQ(snare->GetTargets(false).size(), 3u);
}

TEST_F(BlackSpells, BlackSpell04ThrowsEverythingAwayAndDrawsFive) {
    auto handCard = InHand(0, "BlueCreature01");
    auto unit = Summon(0, "RedCreature01", 0);
    auto trap = SetTrap(0, "BlackSpell03", 1);
    auto shield = ShieldDie(0, 2, 4);
    auto etched = EtchDie(unit, 3, Faction::Red);
    auto pact = InHand(0, "BlackSpell04");
    const size_t pile = P(0).GetCardsAtLocation(CardLocation::DrawPile).size();
    Mark();
    Cast(pact);
    EXPECT_EQ(handCard->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(unit->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(trap->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(shield->cardLocation, CardLocation::Limbo);
    EXPECT_EQ(etched->cardLocation, CardLocation::Limbo);
    EXPECT_EQ(CountEvents("ShieldDestroyed"), 1);  // the die on the creature left with it
    EXPECT_EQ(P(0).GetCardsAtLocation(CardLocation::Hand).size(), 5u);
    EXPECT_EQ(P(0).GetCardsAtLocation(CardLocation::DrawPile).size(), pile - 5);
    EXPECT_EQ(pact->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(pact->xValue, 1);
}

TEST_F(BlackSpells, BlackSpell04DrawsWhatIsLeft) {
    EmptyDrawPile(0);
    InDrawPile(0, "BlueCreature01");
    InDrawPile(0, "BlueCreature01");
    engine::LogCapture log;
    Cast(InHand(0, "BlackSpell04"));
    EXPECT_EQ(P(0).GetCardsAtLocation(CardLocation::Hand).size(), 2u);
    EXPECT_EQ(log.Count("Player has no cards to draw, lose game"), 3);
}

// After it, every card of the caster costs 0 until any turn ends; setting a trap keeps its cost
// and the opponent's costs are untouched.
TEST_F(BlackSpells, BlackSpell04MakesTheCastersCardsFree) {
    Cast(InHand(0, "BlackSpell04"));
    auto second = InHand(0, "BlackSpell04");
    auto creature = InHand(0, "GreenCreature05");
    auto snare = InHand(0, "BlackSpell03");
    auto enemyCard = InHand(1, "GreenCreature05");
    EXPECT_EQ(second->GetCost(), 0);
    EXPECT_EQ(creature->GetCost(), 0);
    EXPECT_EQ(snare->GetCost(Place(0, CardLocation::Traps, 0)), 2);
    EXPECT_EQ(enemyCard->GetCost(), 5);
    // Any player's end of turn ends it.
    SetTurn(1);
    B().BroadCastGameEvent(std::make_shared<GameEventTurnEnded>());
    EXPECT_EQ(second->GetCost(), 10);
    EXPECT_EQ(creature->GetCost(), 5);
}

// BlackSpell05 clears the enemy creatures of the chosen fort's lane.
TEST_F(BlackSpells, BlackSpell05ClearsTheLaneOfAnEnemyFort) {
    auto a = Summon(1, "RedCreature01", 1, 0);
    auto b = Summon(1, "RedCreature01", 1, 1);
    auto spared = Summon(1, "RedCreature01", 2);
    auto own = Summon(0, "RedCreature01", 1);
    auto tide = InHand(0, "BlackSpell05");
    EXPECT_EQ(Labels(tide->GetTargets(false)), (std::vector<std::string>{"P1.Fort0", "P1.Fort1", "P1.Fort2"}));
    EXPECT_EQ(Labels(tide->GetTargets(true)), (std::vector<std::string>{"P1.Fort0", "P1.Fort1", "P1.Fort2"}));
    Mark();
    Cast(tide, FortOf(1, 1));
    EXPECT_EQ(a->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(b->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(spared->cardLocation, CardLocation::Board);
    EXPECT_EQ(own->cardLocation, CardLocation::Board);

    Mark();
    Cast(InHand(0, "BlackSpell05"), FortOf(1, 0));
    EXPECT_EQ(CountEvents("UnitDestroyed"), 0);
}

// BlackSpell06 destroys cheap creatures of both sides; a Black 6 raises the bar to 3.
TEST_F(BlackSpells, BlackSpell06CullsCheapCreatures) {
    struct Row {
        bool blackSix;
        std::vector<std::string> survivors;
    } rows[] = {{false, {"three", "five"}}, {true, {"five"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.blackSix);
        SetUp();
        Alias(Summon(0, "BlueCreature01", 0), "one");    // cost 1, own
        Alias(Summon(1, "GreenCreature04", 0), "two");  // cost 2
        Alias(Summon(1, "RedCreature02", 1), "three");  // cost 3
        Alias(Summon(1, "GreenCreature05", 2), "five"); // cost 5
        if (row.blackSix) ShieldDie(0, 1, 6, Faction::Black);
        Cast(InHand(0, "BlackSpell06"));
        std::vector<std::string> survivors;
        for (const auto& u : B().GetAllBoardUnits()) survivors.push_back(Label(u.get()));
        EXPECT_EQ(survivors, row.survivors);
    }
}

}  // namespace
}  // namespace fb::test
