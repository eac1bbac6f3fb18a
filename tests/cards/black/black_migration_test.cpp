// Runs saved in format 0 carry a stale until-end-of-turn die bonus on three Black creatures;
// the migration removes it, and only it.
#include <gtest/gtest.h>

#include <string>

#include "cards/effects/effects.h"
#include "support/card_battle.h"

namespace fb::test {
namespace {

class OldEtchBonuses : public CardBattle {};

TEST_F(OldEtchBonuses, RemovedOnlyWhereTheOldRulesGaveThem) {
    struct Row {
        const char* id;
        Faction die;  // Neutral: no die
        int x, y;
        GamePhase phase;
        int owner;  // the current player is 0
        bool removed;
    } rows[] = {
        {"BlackCreature05", Faction::Red, 2, 1, GamePhase::Combat, 0, true},
        {"BlackCreature07", Faction::Red, 2, 1, GamePhase::Combat, 0, true},
        {"BlackCreature11", Faction::Blue, 2, 2, GamePhase::Combat, 0, true},
        {"BlackCreature05", Faction::Red, 2, 2, GamePhase::Combat, 0, false},    // other size
        {"BlackCreature11", Faction::Blue, 2, 1, GamePhase::Combat, 0, false},   // other size
        {"BlackCreature05", Faction::Red, 2, 1, GamePhase::Main, 0, false},      // not in combat
        {"BlackCreature05", Faction::Blue, 2, 1, GamePhase::Combat, 0, false},   // other die
        {"BlackCreature05", Faction::Neutral, 2, 1, GamePhase::Combat, 0, false},  // no die
        {"BlackCreature05", Faction::Red, 2, 1, GamePhase::Combat, 1, false},    // not the current player
        {"BlackCreature03", Faction::Red, 2, 1, GamePhase::Combat, 0, false},    // another class
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.id) + " " + std::string(ToString(row.die)) + " " + std::to_string(row.x) + "/" +
                     std::to_string(row.y) + " " + std::string(ToString(row.phase)) + " owner " + std::to_string(row.owner));
        SetUp();
        auto unit = Summon(row.owner, row.id, 0);
        if (row.die != Faction::Neutral) EtchDie(unit, 3, row.die);
        auto old = std::make_shared<PlusXYPowerHPModifierEOT>();
        old->xValue = row.x;
        old->yValue = row.y;
        auto applied = unit->ApplyEffect(old, unit.get(), 0);
        auto kept = std::make_shared<PlusXYPowerHPModifierEOT>();
        kept->xValue = 1;
        kept->yValue = 0;
        unit->ApplyEffect(kept, unit.get(), 0);
        B().currentPhase = row.phase;
        const size_t events = B().gameEvents.size();

        run->RemoveOldEtchBonuses();

        EXPECT_EQ(applied->isRemoved, row.removed);
        EXPECT_EQ(applied->cardLocation, row.removed ? CardLocation::RemovedFromGame : CardLocation::Attached);
        EXPECT_FALSE(kept->isRemoved);
        EXPECT_EQ(B().gameEvents.size(), events);  // no event
    }
}

// With the stale copy gone the creature shows exactly today's bonus.
TEST_F(OldEtchBonuses, TheCreatureKeepsItsCurrentBonus) {
    auto unit = Summon(0, "BlackCreature05", 0);
    EtchDie(unit, 3, Faction::Red);
    auto old = std::make_shared<PlusXYPowerHPModifierEOT>();
    old->xValue = 2;
    old->yValue = 1;
    unit->ApplyEffect(old, unit.get(), 0);
    EXPECT_EQ(unit->GetPower(), 7);
    B().currentPhase = GamePhase::Combat;
    run->RemoveOldEtchBonuses();
    EXPECT_EQ(unit->GetPower(), 5);
    EXPECT_EQ(unit->GetInitialHP(), 4);
}

}  // namespace
}  // namespace fb::test
