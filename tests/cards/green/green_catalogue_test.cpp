// Every Green card resolves through the class registry with the stats, printed keyword and rule
// interfaces of its table.
#include <gtest/gtest.h>

#include "cards/register_cards.h"
#include "game/interfaces.h"
#include "game/spell.h"
#include "game/unit.h"
#include "support/catalogue_rows.h"
#include "support/interfaces.h"

namespace fb::test {
namespace {

// Lists the 24 creatures and 6 spells of the Green faction, one row per card, and has each row
// checked by ExpectCardMatches. The numbers after the id are cost, power and hit points, followed
// by the printed keyword and the names of the rule interfaces the card has. Spells have no power
// or hit points and carry -1 in both places. A change to a Green card's stats, keyword or
// interfaces must be made here too.
const CatalogueRow kGreen[] = {
    {"GreenCreature01", 3, 3, 3, "", "Trap Event", 1, false},
    {"GreenCreature02", 4, 5, 4, "", "Warcry FortBreak", 1, false},
    {"GreenCreature03", 4, 5, 4, "", "", 1, false},
    {"GreenCreature04", 2, 2, 3, "", "", 1, false},
    {"GreenCreature05", 5, 4, 8, "", "", 1, false},
    {"GreenCreature06", 4, 4, 3, "", "PreventTargeting", 1, false},
    {"GreenCreature07", 2, 1, 4, "", "", 1, false},
    {"GreenCreature08", 4, 5, 4, "", "Warcry", 1, false},
    {"GreenCreature09", 3, 0, 5, "", "Event", 2, false},
    {"GreenCreature10", 3, 3, 2, "", "Trap Event Damage", 1, false},
    {"GreenCreature11", 5, 3, 3, "", "Warcry Event", 1, false},
    {"GreenCreature12", 3, 1, 1, "", "Warcry Event", 1, true},
    {"GreenCreature13", 1, 1, 1, "", "Warcry", 1, false},
    {"GreenCreature14", 5, 4, 4, "", "FortBreak", 1, false},
    {"GreenCreature15", 3, 1, 1, "", "Warcry Event", 1, false},
    {"GreenCreature16", 3, 4, 2, "", "Event", 1, false},
    {"GreenCreature17", 3, 3, 3, "", "Warcry Event", 1, false},
    {"GreenCreature18", 3, 3, 3, "Invade", "Event", 1, false},
    {"GreenCreature19", 5, 4, 4, "", "PreventTargeting", 1, false},
    {"GreenCreature20", 4, 4, 3, "", "Warcry Event", 1, false},
    {"GreenCreature21", 3, 3, 3, "", "Warcry", 1, true},
    {"GreenCreature22", 8, 8, 8, "", "Event Cost", 2, false},
    {"GreenCreature23", 4, 3, 5, "", "Warcry Event", 1, false},
    {"GreenCreature24", 6, 6, 6, "Deadly", "Event", 1, false},
    {"GreenSpell01", 2, -1, -1, "", "FortBreak", 0, false},
    {"GreenSpell02", 2, -1, -1, "", "", 0, false},
    {"GreenSpell03", 2, -1, -1, "", "", 0, false},
    {"GreenSpell04", 2, -1, -1, "", "Trap Event", 0, false},
    {"GreenSpell05", 1, -1, -1, "", "Event", 0, false},
    {"GreenSpell06", 8, -1, -1, "", "", 0, false},
};

TEST(GreenCatalogue, EveryGreenCardMatchesItsTable) {
    // Has to come first, because the rows name cards by id and those ids resolve only once the
    // classes are registered.
    RegisterAllCards();
    // The rows do not hold a faction, so it is passed separately and applies to the whole table.
    for (const CatalogueRow& row : kGreen) ExpectCardMatches(row, Faction::Green);
}

}  // namespace
}  // namespace fb::test
