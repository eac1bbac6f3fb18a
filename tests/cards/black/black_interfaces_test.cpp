// Each Black card resolves through the registry and implements exactly the rule interfaces of
// its table.
#include <gtest/gtest.h>

#include <string>

#include "cards/register_cards.h"
#include "game/card.h"
#include "game/spell.h"
#include "game/unit.h"
#include "support/interfaces.h"

namespace fb::test {
namespace {

// Looks up each id of a fixed table in the card registry and checks the card found against its
// row. One test walks the whole table after registering the cards, and the id does triple duty as
// lookup key, expected class name and hint for the expected base class. A new card is covered by
// adding a row.
struct Row {
    const char* id;
    // Compared as one whole text with the result of InterfacesOf, so order and spacing count:
    // "Trap Event" does not match "Event Trap".
    const char* interfaces;
};

const Row kRows[] = {
    {"BlackCreature01", ""},
    {"BlackCreature02", "Warcry"},
    {"BlackCreature03", ""},
    {"BlackCreature04", ""},
    {"BlackCreature05", "Power MaxHP"},
    {"BlackCreature06", ""},
    {"BlackCreature07", "Power MaxHP"},
    {"BlackCreature08", ""},
    {"BlackCreature09", "Event"},
    {"BlackCreature10", "Trap Event"},
    {"BlackCreature11", "Warcry Power MaxHP"},
    {"BlackCreature12", "Warcry"},
    {"BlackCreature13", "Event"},
    {"BlackCreature14", "Warcry"},
    {"BlackCreature15", "FortBreak"},
    {"BlackCreature16", ""},
    {"BlackCreature17", "Warcry"},
    {"BlackCreature18", "Warcry"},
    {"BlackCreature19", "Event"},
    {"BlackCreature20", "Warcry Trap Event"},
    {"BlackCreature21", "Event"},
    {"BlackCreature22", "Event"},
    {"BlackCreature23", "Event"},
    {"BlackCreature24", "Event"},
    {"BlackSpell01", "FortBreak"},
    {"BlackSpell02", ""},
    {"BlackSpell03", "Trap Event"},
    {"BlackSpell04", "Event Cost SetOverride"},
    {"BlackSpell05", "FortBreak"},
    {"BlackSpell06", ""},
};

TEST(BlackCards, InterfacesAreExactlyThoseOfTheTable) {
    RegisterAllCards();
    for (const Row& row : kRows) {
        const std::string id = row.id;
        SCOPED_TRACE(id);
        CardPtr card = Card::GetCardByUniqueID(id);
        // Fatal because the next lines dereference the card; a missing one ends the test, while a
        // failed EXPECT lets later rows run.
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetClassName(), id);
        EXPECT_EQ(card->faction, Faction::Black);
        EXPECT_EQ(InterfacesOf(*card), row.interfaces);
        if (id.find("Spell") != std::string::npos)
            EXPECT_NE(dynamic_cast<Spell*>(card.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<Unit*>(card.get()), nullptr);
    }
}

}  // namespace
}  // namespace fb::test
