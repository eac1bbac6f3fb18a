// Every Red and Yellow card and every keyword effect resolves through the class registry with
// the stats, printed keyword and rule interfaces of its table.
#include <gtest/gtest.h>

#include "cards/register_cards.h"
#include "game/registry.h"
#include "game/spell.h"
#include "game/unit.h"
#include "support/interfaces.h"
#include "cards/effects/effects.h"

namespace fb::test {
namespace {

// Checks that looking up an id in the registry gives an object matching a hand-written row, first
// for the sixty Red and Yellow cards and then for fourteen effects. Both tests register the cards
// themselves, so either can run alone, and registering has to stand being repeated in one process.
// Lookup goes through Card for cards and effects alike, and casts then settle whether the result
// is a unit, a spell or an effect. Interfaces are compared as one piece of text, so their order in
// a row matters: "Warcry Event" does not match "Event Warcry".
struct Row {
    const char* id;
    Faction faction;
    int cost, power, hp;  // power and hp -1 for spells
    const char* innate;   // "" for none
    const char* interfaces;
};

constexpr Faction R = Faction::Red, Y = Faction::Yellow;

// The loop follows this table and not the registry, so a newly registered card goes unnoticed by
// this test until it gets a row. Rarity has no column because it is worked out from the id.
const Row kRows[] = {
    {"RedCreature01", R, 2, 3, 2, "", ""},
    {"RedCreature02", R, 3, 4, 3, "", ""},
    {"RedCreature03", R, 5, 5, 5, "", "Event"},
    {"RedCreature04", R, 1, 1, 1, "", "Warcry Event"},
    {"RedCreature05", R, 2, 2, 2, "", "Warcry Event"},
    {"RedCreature06", R, 3, 1, 4, "", "FortBreak"},
    {"RedCreature07", R, 2, 2, 2, "", "Warcry"},
    {"RedCreature08", R, 4, 6, 3, "", ""},
    {"RedCreature09", R, 4, 5, 4, "", ""},
    {"RedCreature10", R, 1, 1, 1, "", "Event"},
    {"RedCreature11", R, 5, 6, 5, "Assassin", "Event"},
    {"RedCreature12", R, 4, 4, 3, "", "Event PreventTargeting"},
    {"RedCreature13", R, 4, 4, 3, "", "FortBreak"},
    {"RedCreature14", R, 3, 3, 2, "", "Trap Event"},
    {"RedCreature15", R, 6, 5, 5, "", "Event"},
    {"RedCreature16", R, 2, 2, 1, "", "Event"},
    {"RedCreature17", R, 7, 6, 6, "", "Warcry Event"},
    {"RedCreature18", R, 4, 3, 2, "", "Warcry"},
    {"RedCreature19", R, 3, 3, 3, "", "Warcry"},
    {"RedCreature20", R, 3, 2, 3, "", "Warcry Event"},
    {"RedCreature21", R, 1, 2, 1, "", "Warcry Event"},
    {"RedCreature22", R, 7, 6, 6, "", "Warcry Event"},
    {"RedCreature23", R, 6, 5, 5, "", "Warcry Event"},
    {"RedCreature24", R, 4, 2, 2, "", "Event"},
    {"RedSpell01", R, 3, -1, -1, "", ""},
    {"RedSpell02", R, 2, -1, -1, "", "Trap Event"},
    {"RedSpell03", R, 2, -1, -1, "", "Trap Event"},
    {"RedSpell04", R, 3, -1, -1, "", "FortBreak"},
    {"RedSpell05", R, 3, -1, -1, "", ""},
    {"RedSpell06", R, 5, -1, -1, "", ""},
    {"YellowCreature01", Y, 6, 5, 3, "", "Event"},
    {"YellowCreature02", Y, 4, 4, 5, "", ""},
    {"YellowCreature03", Y, 3, 4, 2, "", "PreventBlock MustBeBlocked"},
    {"YellowCreature04", Y, 1, 1, 2, "", ""},
    {"YellowCreature05", Y, 3, 1, 5, "", "Trap Event"},
    {"YellowCreature06", Y, 2, 2, 3, "", ""},
    {"YellowCreature07", Y, 2, 3, 1, "", "PreventBlock"},
    {"YellowCreature08", Y, 2, 2, 2, "", "Warcry"},
    {"YellowCreature09", Y, 3, 3, 4, "", ""},
    {"YellowCreature10", Y, 5, 4, 3, "", "Event"},
    {"YellowCreature11", Y, 5, 4, 4, "", "Event"},
    {"YellowCreature12", Y, 4, 2, 6, "Invade", "Event"},
    {"YellowCreature13", Y, 4, 3, 3, "", "Warcry Event"},
    {"YellowCreature14", Y, 5, 4, 4, "", "Warcry Event"},
    {"YellowCreature15", Y, 3, 3, 3, "", "Event"},
    {"YellowCreature16", Y, 1, 1, 1, "", "Event"},
    {"YellowCreature17", Y, 4, 4, 4, "", "Warcry"},
    {"YellowCreature18", Y, 3, 1, 3, "", "FortBreak Event"},
    {"YellowCreature19", Y, 2, 1, 2, "", "FortBreak Event"},
    {"YellowCreature20", Y, 2, 1, 2, "", "Warcry Event"},
    {"YellowCreature21", Y, 1, 1, 1, "", "Event"},
    {"YellowCreature22", Y, 6, 4, 7, "", "Event PreventBlock"},
    {"YellowCreature23", Y, 5, 4, 5, "", "Event"},
    {"YellowCreature24", Y, 8, 6, 6, "", "Warcry Event Cost"},
    {"YellowSpell01", Y, 1, -1, -1, "", ""},
    {"YellowSpell02", Y, 4, -1, -1, "", ""},
    {"YellowSpell03", Y, 2, -1, -1, "", "Trap Event"},
    {"YellowSpell04", Y, 4, -1, -1, "", "Cost SetOverride"},
    {"YellowSpell05", Y, 5, -1, -1, "", "FortBreak"},
    {"YellowSpell06", Y, 2, -1, -1, "", "Trap Event"},
};

TEST(CoreCatalogue, RedAndYellowCardsMatchTheirTables) {
    RegisterAllCards();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.id);
        CardPtr card = Card::GetCardByUniqueID(row.id);
        // A missing card ends the whole test, since the lines below dereference it. The EXPECT
        // checks let the remaining rows run, and the trace names the row that failed.
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetUniqueID(), row.id);
        EXPECT_EQ(card->faction, row.faction);
        const std::string id = row.id;
        // Creatures 22 to 24 of either colour are legends. "RedCreature22" contains "Creature2"
        // and ends in 2, so it counts; "RedCreature21" fails on its last digit, "RedCreature12"
        // has no "Creature2", and spells never contain it.
        const bool legend = id.find("Creature2") != std::string::npos && id.back() >= '2' && id.back() <= '4';
        EXPECT_EQ(card->rarity, legend ? Rarity::Legend : Rarity::Basic);
        EXPECT_EQ(card->initialCost, row.cost);
        // This also holds for the rows with the Cost interface, such as YellowCreature24, which
        // must still report 8 here.
        EXPECT_EQ(card->GetCost(), row.cost);  // no run: the printed cost
        // Power alone decides the branch: -1 means a spell, while 0 or more demands a unit. A
        // creature with 0 power would therefore still be checked as a creature.
        if (row.power >= 0) {
            auto unit = std::dynamic_pointer_cast<Unit>(card);
            ASSERT_TRUE(unit);
            EXPECT_EQ(unit->initialPower, row.power);
            EXPECT_EQ(unit->initialHP, row.hp);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<Spell>(card));
        }
        // Class names are joined without a separator, so a card with no innate effect gives an
        // empty string and RedCreature11 gives "Assassin". A card with two would need both names
        // run together in its row, in the order the card holds them.
        std::string innate;
        for (auto& e : card->innateEffects) innate += e->GetClassName();
        EXPECT_EQ(innate, row.innate);
        EXPECT_EQ(InterfacesOf(*card), row.interfaces);
    }
}

TEST(CoreCatalogue, EffectClassesMatchTheirTable) {
    RegisterAllCards();
    struct EffectRow {
        const char* id;
        bool positive, invisible, multiple;
        const char* interfaces;
    };
    // The ids ending in EOT all list Event among their interfaces, and only the two PlusXY
    // modifiers may be present more than once.
    const EffectRow rows[] = {
        {"Assassin", true, false, false, ""},
        {"AssassinEOT", true, false, false, "Event"},
        {"Deadly", true, false, false, ""},
        {"DeadlyEOT", true, false, false, "Event"},
        {"Invade", true, false, false, ""},
        {"InvadeEOT", true, false, false, "Event"},
        {"ImmuneBlackEOT", false, false, false, "Event PreventTargeting"},
        {"MustBeBlockedEOT", false, false, false, "Event MustBeBlocked"},
        {"PlusXYPowerHPModifier", true, true, true, "Power MaxHP"},
        {"PlusXYPowerHPModifierEOT", true, true, true, "Event Power MaxHP"},
        {"PreventAttackEOT", false, false, false, "Event PreventAttack"},
        {"PreventBlockEOT", false, false, false, "Event PreventBlock"},
        {"SetManaCost", false, true, false, "Cost SetOverride"},
        {"YellowCreature18Effect", false, false, false, "Event PreventAttack"},
    };
    for (const EffectRow& row : rows) {
        SCOPED_TRACE(row.id);
        // The cast gives null both for an unknown id and for a card that is not an effect, so the
        // one assertion below covers both.
        auto effect = std::dynamic_pointer_cast<Effect>(Card::GetCardByUniqueID(row.id));
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->isPositive, row.positive);
        EXPECT_EQ(effect->isInvisible, row.invisible);
        EXPECT_EQ(effect->multipleInstances, row.multiple);
        // Permanence and charges are the same for every effect listed, so they are fixed here
        // instead of taking up columns.
        EXPECT_FALSE(effect->isPermanent);
        EXPECT_EQ(effect->charges, 0);
        EXPECT_EQ(effect->maxCharges, 2147483647);
        EXPECT_EQ(InterfacesOf(*effect), row.interfaces);
    }
    // The end-of-turn keywords count as their keyword.
    EXPECT_TRUE(std::dynamic_pointer_cast<Assassin>(Card::GetCardByUniqueID("AssassinEOT")));
    // The cast succeeds only if the end-of-turn class derives from the keyword class, so code that
    // looks for Deadly by type finds both. The reverse is not checked.
    EXPECT_TRUE(std::dynamic_pointer_cast<Deadly>(Card::GetCardByUniqueID("DeadlyEOT")));
    EXPECT_TRUE(std::dynamic_pointer_cast<Invade>(Card::GetCardByUniqueID("InvadeEOT")));
}

}  // namespace
}  // namespace fb::test
