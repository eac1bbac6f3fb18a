// Every Blue card and BlueCreature17Effect resolves through the class registry with the stats,
// printed keyword and rule interfaces of its table.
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
    bool targetedWarcry;  // warcry creatures only
};

const Row kBlue[] = {
    {"BlueCreature01", 1, 1, 2, "", "", false},
    {"BlueCreature02", 2, 3, 2, "", "", false},
    {"BlueCreature03", 3, 4, 3, "", "", false},
    {"BlueCreature04", 6, 7, 7, "", "", false},
    {"BlueCreature05", 2, 2, 2, "", "MaxHP", false},
    {"BlueCreature06", 1, 0, 1, "", "Event", false},
    {"BlueCreature07", 1, 1, 1, "", "Event", false},
    {"BlueCreature08", 4, 2, 5, "", "Event", false},
    {"BlueCreature09", 5, 4, 5, "", "Warcry Event", false},
    {"BlueCreature10", 3, 1, 1, "", "Warcry", false},
    {"BlueCreature11", 4, 3, 4, "", "Warcry Event", true},
    {"BlueCreature12", 6, 6, 6, "", "Warcry Event", false},
    {"BlueCreature13", 4, 3, 5, "", "Event", false},
    {"BlueCreature14", 4, 2, 3, "", "Warcry", true},
    {"BlueCreature15", 4, 2, 3, "", "Warcry Event", false},
    {"BlueCreature16", 3, 3, 3, "", "Event", false},
    {"BlueCreature17", 3, 2, 4, "", "Warcry", false},
    {"BlueCreature18", 1, 1, 1, "", "Warcry", false},
    {"BlueCreature19", 3, 2, 2, "", "Warcry", false},
    {"BlueCreature20", 4, 2, 5, "", "Event", false},
    {"BlueCreature21", 5, 4, 4, "", "Warcry", true},
    {"BlueCreature22", 6, 3, 7, "Assassin", "Event PreventTargeting", false},
    {"BlueCreature23", 5, 5, 5, "", "Event", false},
    {"BlueCreature24", 10, 10, 10, "Invade", "Event", false},
    {"BlueSpell01", 6, -1, -1, "", "FortBreak", false},
    {"BlueSpell02", 3, -1, -1, "", "FortBreak", false},
    {"BlueSpell03", 2, -1, -1, "", "Trap Event", false},
    {"BlueSpell04", 2, -1, -1, "", "Trap Event", false},
    {"BlueSpell05", 2, -1, -1, "", "", false},
    {"BlueSpell06", 2, -1, -1, "", "FortBreak", false},
};

TEST(BlueCatalogue, EveryBlueCardMatchesItsTable) {
    RegisterAllCards();
    for (const Row& row : kBlue) {
        SCOPED_TRACE(row.id);
        CardPtr card = Card::GetCardByUniqueID(row.id);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetUniqueID(), row.id);
        EXPECT_EQ(card->faction, Faction::Blue);
        const std::string id = row.id;
        const bool legend = id == "BlueCreature22" || id == "BlueCreature23" || id == "BlueCreature24";
        EXPECT_EQ(card->rarity, legend ? Rarity::Legend : Rarity::Basic);
        EXPECT_EQ(card->initialCost, row.cost);
        std::string innate;
        for (auto& e : card->innateEffects) innate += e->GetClassName();
        EXPECT_EQ(innate, row.innate);
        EXPECT_EQ(InterfacesOf(*card), row.interfaces);
        if (row.power >= 0) {
            auto unit = std::dynamic_pointer_cast<Unit>(card);
            ASSERT_TRUE(unit);
            EXPECT_EQ(unit->initialPower, row.power);
            EXPECT_EQ(unit->initialHP, row.hp);
            EXPECT_EQ(unit->GetFortDamage(), 1);
            if (auto* warcry = dynamic_cast<IWarcry*>(card.get())) {
                EXPECT_EQ(warcry->RequiresWarcryTarget(), row.targetedWarcry);
            }
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<Spell>(card));
        }
    }
}

TEST(BlueCatalogue, BlueCreature17EffectIsAPlainTrapCostEffect) {
    RegisterAllCards();
    auto effect = std::dynamic_pointer_cast<Effect>(Card::GetCardByUniqueID("BlueCreature17Effect"));
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->isInvisible);
    EXPECT_FALSE(effect->isPositive);
    EXPECT_FALSE(effect->multipleInstances);
    EXPECT_FALSE(effect->cannotBePurged);
    EXPECT_EQ(effect->maxCharges, 2147483647);
    EXPECT_EQ(InterfacesOf(*effect), "Event TrapCost");
}

}  // namespace
}  // namespace fb::test
