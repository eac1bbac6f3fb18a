#pragma once
// One row of a faction's card table and the check that a registered card matches it: stats,
// rarity (creatures 22 to 24 are the Legends), printed keyword, rule interfaces, fort damage
// and whether a warcry needs a target.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/card.h"
#include "game/interfaces.h"
#include "game/spell.h"
#include "game/unit.h"
#include "support/interfaces.h"

namespace fb::test {

struct CatalogueRow {
    const char* id;
    int cost, power, hp;  // power and hp -1 for spells
    const char* innate;
    const char* interfaces;
    int fortDamage;       // creatures only
    bool targetedWarcry;  // warcry creatures only
};

inline void ExpectCardMatches(const CatalogueRow& row, Faction faction) {
    SCOPED_TRACE(row.id);
    CardPtr card = Card::GetCardByUniqueID(row.id);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetUniqueID(), row.id);
    EXPECT_EQ(card->faction, faction);
    const std::string id = row.id;
    const std::string number = id.substr(id.size() - 2);
    const bool legend = id.find("Creature") != std::string::npos && (number == "22" || number == "23" || number == "24");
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

}  // namespace fb::test
