// Every Blue card and BlueCreature17Effect resolves through the class registry with the stats,
// printed keyword and rule interfaces of its table.
#include <gtest/gtest.h>

#include "cards/register_cards.h"
#include "game/interfaces.h"
#include "game/spell.h"
#include "game/unit.h"
#include "support/catalogue_rows.h"
#include "support/interfaces.h"

namespace fb::test {
namespace {

// Expected values for each Blue card, walked row by row by the catalogue test. The numbers after
// the id are cost, power and hit points, so BlueCreature03 costs 3 and is a 4/3; spells carry -1
// for both power and hit points. The final flag is true just for BlueCreature11, 14 and 21, whose
// warcries wait for a chosen target; warcries that resolve by themselves have false.
// BlueCreature05 is listed with its base 2 hit points, not the 3 it has in the opponent's turn.
const CatalogueRow kBlue[] = {
    {"BlueCreature01", 1, 1, 2, "", "", 1, false},
    {"BlueCreature02", 2, 3, 2, "", "", 1, false},
    {"BlueCreature03", 3, 4, 3, "", "", 1, false},
    {"BlueCreature04", 6, 7, 7, "", "", 1, false},
    {"BlueCreature05", 2, 2, 2, "", "MaxHP", 1, false},
    {"BlueCreature06", 1, 0, 1, "", "Event", 1, false},
    {"BlueCreature07", 1, 1, 1, "", "Event", 1, false},
    {"BlueCreature08", 4, 2, 5, "", "Event", 1, false},
    {"BlueCreature09", 5, 4, 5, "", "Warcry Event", 1, false},
    {"BlueCreature10", 3, 1, 1, "", "Warcry", 1, false},
    {"BlueCreature11", 4, 3, 4, "", "Warcry Event", 1, true},
    {"BlueCreature12", 6, 6, 6, "", "Warcry Event", 1, false},
    {"BlueCreature13", 4, 3, 5, "", "Event", 1, false},
    {"BlueCreature14", 4, 2, 3, "", "Warcry", 1, true},
    {"BlueCreature15", 4, 2, 3, "", "Warcry Event", 1, false},
    {"BlueCreature16", 3, 3, 3, "", "Event", 1, false},
    {"BlueCreature17", 3, 2, 4, "", "Warcry", 1, false},
    {"BlueCreature18", 1, 1, 1, "", "Warcry", 1, false},
    {"BlueCreature19", 3, 2, 2, "", "Warcry", 1, false},
    {"BlueCreature20", 4, 2, 5, "", "Event", 1, false},
    {"BlueCreature21", 5, 4, 4, "", "Warcry", 1, true},
    {"BlueCreature22", 6, 3, 7, "Assassin", "Event PreventTargeting", 1, false},
    {"BlueCreature23", 5, 5, 5, "", "Event", 1, false},
    {"BlueCreature24", 10, 10, 10, "Invade", "Event", 1, false},
    {"BlueSpell01", 6, -1, -1, "", "FortBreak", 1, false},
    {"BlueSpell02", 3, -1, -1, "", "FortBreak", 1, false},
    {"BlueSpell03", 2, -1, -1, "", "Trap Event", 1, false},
    {"BlueSpell04", 2, -1, -1, "", "Trap Event", 1, false},
    {"BlueSpell05", 2, -1, -1, "", "", 1, false},
    {"BlueSpell06", 2, -1, -1, "", "FortBreak", 1, false},
};

TEST(BlueCatalogue, EveryBlueCardMatchesItsTable) {
    RegisterAllCards();
    // Only ids listed in kBlue are visited, so a new Blue card needs its own row to be covered.
    for (const CatalogueRow& row : kBlue) ExpectCardMatches(row, Faction::Blue);
}

// The effect has no row in kBlue, so its flags and interfaces are checked here.
TEST(BlueCatalogue, BlueCreature17EffectIsAPlainTrapCostEffect) {
    // Registration comes before the lookup by id, and is repeated here so that this test also
    // passes when run alone.
    RegisterAllCards();
    auto effect = std::dynamic_pointer_cast<Effect>(Card::GetCardByUniqueID("BlueCreature17Effect"));
    // The cast gives null for a missing card as well as for one that is not an Effect; stopping
    // here keeps the checks below from dereferencing it.
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->isInvisible);
    EXPECT_FALSE(effect->isPositive);
    EXPECT_FALSE(effect->multipleInstances);
    EXPECT_FALSE(effect->cannotBePurged);
    // The largest 32-bit signed int.
    EXPECT_EQ(effect->maxCharges, 2147483647);
    // The whole string is compared, so an added interface or a changed order fails too.
    EXPECT_EQ(InterfacesOf(*effect), "Event TrapCost");
}

}  // namespace
}  // namespace fb::test
