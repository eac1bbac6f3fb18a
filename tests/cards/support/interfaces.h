#pragma once
// The rule interfaces a card implements, as a short canonical string ("Warcry Event"), so a
// table row can say exactly which interfaces its card has.
#include <string>

#include "game/card.h"
#include "game/interfaces.h"

namespace fb::test {

inline std::string InterfacesOf(Card& c) {
    std::string out;
    auto add = [&](bool has, const char* name) {
        if (!has) return;
        if (!out.empty()) out += " ";
        out += name;
    };
    add(dynamic_cast<IWarcry*>(&c), "Warcry");
    add(dynamic_cast<IFortBreak*>(&c), "FortBreak");
    add(dynamic_cast<ITrap*>(&c), "Trap");
    add(dynamic_cast<IGameEventOccurred*>(&c), "Event");
    add(dynamic_cast<ICostModifier*>(&c), "Cost");
    add(dynamic_cast<ITrapCostModifier*>(&c), "TrapCost");
    add(dynamic_cast<IDamageModifier*>(&c), "Damage");
    add(dynamic_cast<IPowerModifier*>(&c), "Power");
    add(dynamic_cast<IMaxHitPointsModifier*>(&c), "MaxHP");
    add(dynamic_cast<ISetModifierOverride*>(&c), "SetOverride");
    add(dynamic_cast<IPreventTargeting*>(&c), "PreventTargeting");
    add(dynamic_cast<IPreventBlock*>(&c), "PreventBlock");
    add(dynamic_cast<IPreventAttack*>(&c), "PreventAttack");
    add(dynamic_cast<IMustBeBlocked*>(&c), "MustBeBlocked");
    add(dynamic_cast<ICanPlayCardModifier*>(&c), "CanPlay");
    add(dynamic_cast<IPreventEndTurn*>(&c), "PreventEndTurn");
    return out;
}

}  // namespace fb::test
