// The catalogue: 150 new cards in fixed order with the printed stats of the stats table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cards/card_list.h"
#include "cards/register_cards.h"
#include "engine/core/log.h"
#include "game/card.h"
#include "game/registry.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {
namespace {

// Compares the registered catalogue with a hand-written copy of its printed stats. The strings in
// kRows are parsed by PrintedCatalogue into Printed records, which the stats test looks up by id
// for each card that CardList returns; kInnate and IsLegendId supply the expected keyword and
// rarity. The fixture registers the cards before each test, because the list and the registry
// lookups depend on it. The other tests pin the order of the ids, the making of new objects on
// every call, and the ids that resolve without being listed.
struct Printed {
    std::string id;
    Faction faction;
    bool creature;
    // For spells, power and hp stay 0 and are not compared; the stats test reads them for
    // creatures only.
    int cost, power, hp;
};

// The stats table as printed: spells 01-06 cost; creatures 01-24 cost/power/hp.
struct FactionRow {
    // Used as the prefix of the ids, so "Red" leads to RedSpell01 and RedCreature01.
    const char* name;
    Faction faction;
    // Costs separated by spaces; the position in the string gives the card its number, so an entry
    // dropped in the middle shifts all later ones.
    const char* spells;
    const char* creatures;
};
const FactionRow kRows[] = {
    {"Yellow", Faction::Yellow, "1 4 2 4 5 2",
     "6/5/3 4/4/5 3/4/2 1/1/2 3/1/5 2/2/3 2/3/1 2/2/2 3/3/4 5/4/3 5/4/4 4/2/6 4/3/3 5/4/4 3/3/3 1/1/1 "
     "4/4/4 3/1/3 2/1/2 2/1/2 1/1/1 6/4/7 5/4/5 8/6/6"},
    {"Red", Faction::Red, "3 2 2 3 3 5",
     "2/3/2 3/4/3 5/5/5 1/1/1 2/2/2 3/1/4 2/2/2 4/6/3 4/5/4 1/1/1 5/6/5 4/4/3 4/4/3 3/3/2 6/5/5 2/2/1 "
     "7/6/6 4/3/2 3/3/3 3/2/3 1/2/1 7/6/6 6/5/5 4/2/2"},
    {"Green", Faction::Green, "2 2 2 2 1 8",
     "3/3/3 4/5/4 4/5/4 2/2/3 5/4/8 4/4/3 2/1/4 4/5/4 3/0/5 3/3/2 5/3/3 3/1/1 1/1/1 5/4/4 3/1/1 3/4/2 "
     "3/3/3 3/3/3 5/4/4 4/4/3 3/3/3 8/8/8 4/3/5 6/6/6"},
    {"Blue", Faction::Blue, "6 3 2 2 2 2",
     "1/1/2 2/3/2 3/4/3 6/7/7 2/2/2 1/0/1 1/1/1 4/2/5 5/4/5 3/1/1 4/3/4 6/6/6 4/3/5 4/2/3 4/2/3 3/3/3 "
     "3/2/4 1/1/1 3/2/2 4/2/5 5/4/4 6/3/7 5/5/5 10/10/10"},
    {"Black", Faction::Black, "2 2 2 10 6 3",
     "5/6/6 4/4/4 3/3/4 3/4/3 2/2/2 2/3/2 1/1/1 4/5/4 1/1/1 6/5/3 5/4/3 5/3/4 4/4/4 3/2/3 2/2/2 2/2/1 "
     "6/1/1 3/3/3 3/4/2 8/5/5 1/1/1 8/5/5 7/7/7 5/5/5"},
};

// Pads to two digits, as the ids need: 4 becomes "04" and 24 stays "24".
std::string Two(int n) { return std::string(n < 10 ? "0" : "").append(std::to_string(n)); }

// Builds 5 rows x (6 spells + 24 creatures) = 150 records. The loop bounds are fixed, so a row
// with too few entries raises no error here but leaves zeros in its last records.
std::vector<Printed> PrintedCatalogue() {
    std::vector<Printed> out;
    for (const FactionRow& row : kRows) {
        std::istringstream spells(row.spells);
        for (int i = 1; i <= 6; ++i) {
            Printed p{std::string(row.name) + "Spell" + Two(i), row.faction, false, 0, 0, 0};
            spells >> p.cost;
            out.push_back(p);
        }
        std::istringstream creatures(row.creatures);
        for (int i = 1; i <= 24; ++i) {
            Printed p{std::string(row.name) + "Creature" + Two(i), row.faction, true, 0, 0, 0};
            char slash;
            // Reads "6/5/3" as cost 6, power 5, hp 3. The separator is read into slash and not
            // checked, and >> skips the spaces between entries.
            creatures >> p.cost >> slash >> p.power >> slash >> p.hp;
            out.push_back(p);
        }
    }
    return out;
}

// Maps a card id to the class name of its one innate effect. A card that is not in the map is
// expected to have none, so a new keyword card needs an entry here.
const std::map<std::string, std::string> kInnate = {
    {"BlackCreature05", "Assassin"}, {"BlackCreature13", "Assassin"}, {"BlueCreature22", "Assassin"},
    {"RedCreature11", "Assassin"},   {"BlackCreature10", "Deadly"},   {"BlackCreature16", "Deadly"},
    {"BlackCreature24", "Deadly"},   {"GreenCreature24", "Deadly"},   {"BlueCreature24", "Invade"},
    {"GreenCreature18", "Invade"},   {"YellowCreature12", "Invade"},
};

// Creatures 22 to 24 of each faction: 3 x 5 factions gives the 15 legends counted at the end of
// the stats test.
bool IsLegendId(const std::string& id) {
    return id.find("Creature") != std::string::npos &&
           (id.ends_with("22") || id.ends_with("23") || id.ends_with("24"));
}

class Catalogue : public ::testing::Test {
protected:
    // Runs before each test, so RegisterAllCards must bear being called repeatedly in one process.
    void SetUp() override { RegisterAllCards(); }
};

TEST_F(Catalogue, IdsFollowTheFixedOrder) {
    const auto& ids = CatalogueIDs();
    // Has to stop the test on a wrong size, since the indexes below reach 149.
    ASSERT_EQ(ids.size(), 150u);
    EXPECT_EQ(ids[0], "YellowSpell01");
    // Each faction takes 30 places, its 6 spells first. Its first creature is therefore at offset
    // 6, and the next faction starts 30 further on.
    EXPECT_EQ(ids[6], "YellowCreature01");
    EXPECT_EQ(ids[30], "RedSpell01");
    EXPECT_EQ(ids[60], "GreenSpell01");
    EXPECT_EQ(ids[90], "BlueSpell01");
    EXPECT_EQ(ids[120], "BlackSpell01");
    EXPECT_EQ(ids[149], "BlackCreature24");
    // The set drops duplicates, so a size of 150 shows that no id occurs twice.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 150u);
}

// Every card the list holds has the printed stats of its row; the list keeps catalogue order.
TEST_F(Catalogue, EachCardHasThePrintedStats) {
    // Made before the list is built, so that the log check further down covers messages from that
    // call.
    engine::LogCapture log;
    const auto cards = CardList::GetAllCards();
    std::map<std::string, Printed> printed;
    for (const Printed& p : PrintedCatalogue()) printed[p.id] = p;

    // The ids are filtered by what the registry holds, so a card that is not registered does not
    // upset the order check; it fails the size check of 150 instead.
    std::vector<std::string> expectedOrder;
    for (const std::string& id : CatalogueIDs())
        if (Registry::Cards().Contains(id)) expectedOrder.push_back(id);
    std::vector<std::string> order;
    for (const CardPtr& card : cards) order.push_back(card->GetUniqueID());
    EXPECT_EQ(order, expectedOrder);

    for (const CardPtr& card : cards) {
        const std::string id = card->GetUniqueID();
        SCOPED_TRACE(id);
        // Ends the test on an unknown id; the operator[] below would otherwise insert an empty
        // record and compare against that.
        ASSERT_TRUE(printed.count(id));
        const Printed& p = printed[id];
        EXPECT_EQ(card->faction, p.faction);
        EXPECT_EQ(card->rarity, IsLegendId(id) ? Rarity::Legend : Rarity::Basic);
        EXPECT_EQ(card->initialCost, p.cost);
        // A card fresh from the list belongs to no battle yet: no save id, no player, and the draw
        // pile as its location.
        EXPECT_EQ(card->saveID, 0);
        EXPECT_EQ(card->cardLocation, CardLocation::DrawPile);
        EXPECT_EQ(card->player, nullptr);
        if (p.creature) {
            auto* unit = dynamic_cast<Unit*>(card.get());
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(unit->initialPower, p.power);
            EXPECT_EQ(unit->initialHP, p.hp);
        } else {
            auto* spell = dynamic_cast<Spell*>(card.get());
            ASSERT_NE(spell, nullptr);
            EXPECT_EQ(spell->initialSpellPower, 0);
        }
        // The whole list of names is compared, so a surplus effect fails just as a missing one
        // does.
        std::vector<std::string> innate;
        for (const auto& e : card->innateEffects) innate.push_back(e->GetClassName());
        const auto it = kInnate.find(id);
        EXPECT_EQ(innate, it == kInnate.end() ? std::vector<std::string>{} : std::vector<std::string>{it->second});
    }
    EXPECT_EQ(cards.size(), 150u);
    EXPECT_FALSE(log.Contains("left out of the catalogue"));
    std::map<Faction, int> perFaction;
    int legends = 0;
    for (const CardPtr& card : cards) {
        ++perFaction[card->faction];
        legends += card->rarity == Rarity::Legend;
    }
    for (const FactionRow& row : kRows) EXPECT_EQ(perFaction[row.faction], 30) << row.name;
    EXPECT_EQ(legends, 15);
}

TEST_F(Catalogue, EveryCallMakesNewObjects) {
    const auto first = CardList::GetAllCards();
    const auto second = CardList::GetAllCards();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Both lists are still alive here, so two different addresses do mean two different
        // objects.
        EXPECT_NE(first[i], second[i]);
        EXPECT_EQ(first[i]->GetUniqueID(), second[i]->GetUniqueID());
    }
}

// The catalogue is also reached as Card::GetAllCards.
TEST_F(Catalogue, CardGetAllCardsIsTheCatalogue) {
    // Ids are compared rather than pointers, because each call makes its own objects.
    std::vector<std::string> viaCard, viaList;
    for (const CardPtr& card : Card::GetAllCards()) viaCard.push_back(card->GetUniqueID());
    for (const CardPtr& card : CardList::GetAllCards()) viaList.push_back(card->GetUniqueID());
    EXPECT_EQ(viaCard, viaList);
    EXPECT_EQ(viaCard.size(), 150u);
}

TEST_F(Catalogue, AvatarCardResolvesButIsNotListed) {
    CardPtr avatar = Card::GetCardByUniqueID("DefaultEnemyAvatarCard");
    ASSERT_NE(avatar, nullptr);
    // Points into the object that avatar owns, so avatar must stay in scope.
    auto* unit = dynamic_cast<Unit*>(avatar.get());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->faction, Faction::Yellow);
    EXPECT_EQ(unit->rarity, Rarity::Basic);
    EXPECT_EQ(unit->initialCost, 2);
    EXPECT_EQ(unit->initialPower, 2);
    EXPECT_EQ(unit->initialHP, 2);
    EXPECT_TRUE(unit->innateEffects.empty());
    for (const CardPtr& card : CardList::GetAllCards()) EXPECT_NE(card->GetUniqueID(), "DefaultEnemyAvatarCard");
}

TEST_F(Catalogue, EveryEffectClassResolves) {
    // Effects are created through the same registry as cards, by class name. The name must survive
    // the round trip from Create to GetClassName.
    const std::vector<std::string> effects = {
        "PreventBlockEOT", "PreventAttackEOT", "PlusXYPowerHPModifierEOT", "PlusXYPowerHPModifier",
        "MustBeBlockedEOT", "InvadeEOT", "Invade", "AssassinEOT", "Assassin", "ImmuneBlackEOT",
        "SetManaCost", "Deadly", "DeadlyEOT", "BlueCreature17Effect", "YellowCreature18Effect"};
    for (const std::string& id : effects) {
        SCOPED_TRACE(id);
        CardPtr card = Registry::Cards().Create(id);
        ASSERT_NE(card, nullptr);
        EXPECT_NE(dynamic_cast<Effect*>(card.get()), nullptr);
        EXPECT_EQ(card->GetClassName(), id);
    }
}

}  // namespace
}  // namespace fb
