// Every Green card resolves through the class registry with the stats, printed keyword and rule
// interfaces of its table.
#include <gtest/gtest.h>

#include "cards/register_cards.h"
#include "game/interfaces.h"
#include "game/spell.h"
#include "game/unit.h"
#include "support/interfaces.h"

namespace fb::test {
namespace {

struct Row {
    const char* id;
    int cost, power, hp;  // power and hp -1 for spells
    const char* innate;
    const char* interfaces;
    int fortDamage;       // creatures only
    bool targetedWarcry;  // warcry creatures only
};

const Row kGreen[] = {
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
    RegisterAllCards();
    for (const Row& row : kGreen) {
        SCOPED_TRACE(row.id);
        CardPtr card = Card::GetCardByUniqueID(row.id);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetUniqueID(), row.id);
        EXPECT_EQ(card->faction, Faction::Green);
        const std::string id = row.id;
        const bool legend = id == "GreenCreature22" || id == "GreenCreature23" || id == "GreenCreature24";
        EXPECT_EQ(card->rarity, legend ? Rarity::Legend : Rarity::Basic);
        EXPECT_EQ(card->initialCost, row.cost);
        EXPECT_EQ(card->xValue, 0);
        EXPECT_EQ(card->yValue, 0);
        std::string innate;
        for (auto& e : card->innateEffects) innate += e->GetClassName();
        EXPECT_EQ(innate, row.innate);
        EXPECT_EQ(InterfacesOf(*card), row.interfaces);
        if (row.power >= 0) {
            auto unit = std::dynamic_pointer_cast<Unit>(card);
            ASSERT_TRUE(unit);
            EXPECT_EQ(unit->initialPower, row.power);
            EXPECT_EQ(unit->initialHP, row.hp);
            EXPECT_EQ(unit->GetFortDamage(), row.fortDamage);
            if (auto* warcry = dynamic_cast<IWarcry*>(card.get())) {
                EXPECT_EQ(warcry->RequiresWarcryTarget(), row.targetedWarcry);
            }
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<Spell>(card));
        }
    }
}

}  // namespace
}  // namespace fb::test
