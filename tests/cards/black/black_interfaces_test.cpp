// Each Black card implements exactly the rule interfaces of its table, and its printed keyword.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "cards/register_cards.h"
#include "game/card.h"
#include "game/interfaces.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {
namespace {

std::set<std::string> InterfacesOf(Card& c) {
    std::set<std::string> out;
    if (dynamic_cast<IWarcry*>(&c)) out.insert("IWarcry");
    if (dynamic_cast<IFortBreak*>(&c)) out.insert("IFortBreak");
    if (dynamic_cast<ITrap*>(&c)) out.insert("ITrap");
    if (dynamic_cast<IGameEventOccurred*>(&c)) out.insert("IGameEventOccurred");
    if (dynamic_cast<ICostModifier*>(&c)) out.insert("ICostModifier");
    if (dynamic_cast<ITrapCostModifier*>(&c)) out.insert("ITrapCostModifier");
    if (dynamic_cast<IDamageModifier*>(&c)) out.insert("IDamageModifier");
    if (dynamic_cast<IPowerModifier*>(&c)) out.insert("IPowerModifier");
    if (dynamic_cast<IMaxHitPointsModifier*>(&c)) out.insert("IMaxHitPointsModifier");
    if (dynamic_cast<ISetModifierOverride*>(&c)) out.insert("ISetModifierOverride");
    if (dynamic_cast<IPreventTargeting*>(&c)) out.insert("IPreventTargeting");
    if (dynamic_cast<IPreventBlock*>(&c)) out.insert("IPreventBlock");
    if (dynamic_cast<IPreventAttack*>(&c)) out.insert("IPreventAttack");
    if (dynamic_cast<IMustBeBlocked*>(&c)) out.insert("IMustBeBlocked");
    if (dynamic_cast<ICanPlayCardModifier*>(&c)) out.insert("ICanPlayCardModifier");
    if (dynamic_cast<IPreventEndTurn*>(&c)) out.insert("IPreventEndTurn");
    if (dynamic_cast<IDiscover*>(&c)) out.insert("IDiscover");
    return out;
}

const std::set<std::string> kNone;
const std::set<std::string> kWarcry = {"IWarcry"};
const std::set<std::string> kEvents = {"IGameEventOccurred"};
const std::set<std::string> kStats = {"IPowerModifier", "IMaxHitPointsModifier"};

const std::map<std::string, std::set<std::string>> kHooks = {
    {"BlackCreature01", kNone},
    {"BlackCreature02", kWarcry},
    {"BlackCreature03", kNone},
    {"BlackCreature04", kNone},
    {"BlackCreature05", kStats},
    {"BlackCreature06", kNone},
    {"BlackCreature07", kStats},
    {"BlackCreature08", kNone},
    {"BlackCreature09", kEvents},
    {"BlackCreature10", {"ITrap", "IGameEventOccurred"}},
    {"BlackCreature11", {"IWarcry", "IPowerModifier", "IMaxHitPointsModifier"}},
    {"BlackCreature12", kWarcry},
    {"BlackCreature13", kEvents},
    {"BlackCreature14", kWarcry},
    {"BlackCreature15", {"IFortBreak"}},
    {"BlackCreature16", kNone},
    {"BlackCreature17", kWarcry},
    {"BlackCreature18", kWarcry},
    {"BlackCreature19", kEvents},
    {"BlackCreature20", {"IWarcry", "ITrap", "IGameEventOccurred"}},
    {"BlackCreature21", kEvents},
    {"BlackCreature22", kEvents},
    {"BlackCreature23", kEvents},
    {"BlackCreature24", kEvents},
    {"BlackSpell01", {"IFortBreak"}},
    {"BlackSpell02", kNone},
    {"BlackSpell03", {"ITrap", "IGameEventOccurred"}},
    {"BlackSpell04", {"ICostModifier", "ISetModifierOverride", "IGameEventOccurred"}},
    {"BlackSpell05", {"IFortBreak"}},
    {"BlackSpell06", kNone},
};

TEST(BlackCards, InterfacesAreExactlyThoseOfTheTable) {
    RegisterAllCards();
    for (const auto& [id, hooks] : kHooks) {
        SCOPED_TRACE(id);
        CardPtr card = Card::GetCardByUniqueID(id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetClassName(), id);
        EXPECT_EQ(card->faction, Faction::Black);
        EXPECT_EQ(InterfacesOf(*card), hooks);
        if (id.find("Spell") != std::string::npos)
            EXPECT_NE(dynamic_cast<Spell*>(card.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<Unit*>(card.get()), nullptr);
    }
}

}  // namespace
}  // namespace fb
