#pragma once
// The four characters of the computer opponent. Each is a PvEBattle that reorders the
// main-phase steps; Aggro and Control also have their own attack and block rules, and Control
// plays its costliest creature first.
#include <memory>
#include <string>

#include "battles/pve_battle.h"

namespace fb {

// The default order and rules of PvEBattle.
class AIBattleStandard : public PvEBattle {
    FB_CLASS(AIBattleStandard)
};

// Creatures first, shields moved onto creatures from round 2, no caution, blocks only when it
// must or when a single fort stands.
class AIBattleAggro : public PvEBattle {
    FB_CLASS(AIBattleAggro)
public:
    bool PlayMainPhase(Player* player) override;
    TargetPtr BuildAttackTarget(Player* player) override;
    std::shared_ptr<Unit> ChooseDefender(Player* player) override;

protected:
    // Moves the first shield die onto the weakest creature without a die (round 2 on).
    bool PlaceShieldDieOnCreature(Player* player);
};

// Spells first.
class AIBattleCaster : public PvEBattle {
    FB_CLASS(AIBattleCaster)
public:
    bool PlayMainPhase(Player* player) override;
};

// Costliest creature first, caution only until round 9, blocks with creatures that destroy the
// attacker and survive it.
class AIBattleControl : public PvEBattle {
    FB_CLASS(AIBattleControl)
public:
    bool PlayMainPhase(Player* player) override;
    TargetPtr BuildAttackTarget(Player* player) override;
    std::shared_ptr<Unit> ChooseDefender(Player* player) override;

protected:
    bool PlayCreaturesWithoutReplacing(Player* player) override;
};

// The strategy of that name ("standard", "aggro", "caster" or "control"), or null.
std::shared_ptr<PvEBattle> StrategyByName(const std::string& name);

}  // namespace fb
