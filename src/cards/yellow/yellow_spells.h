/*
 * Declares six spells with three ways of acting. 01, 02, 04 and 05 are cast through a target list
 * and a cast method; 03 and 06 are traps driven by game events.
 */
#pragma once
// The six Yellow spells.
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/spell.h"

namespace fb {

class YellowSpell01 : public Spell {
    FB_CLASS(YellowSpell01)
public:
    YellowSpell01();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Takes no real choice of target: its list is the caster's own side, and the cast affects both
// hands.
class YellowSpell02 : public Spell {
    FB_CLASS(YellowSpell02)
public:
    YellowSpell02();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

class YellowSpell03 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(YellowSpell03)
public:
    YellowSpell03();
    void GameEventOccured(const GameEventPtr& e) override;
};

// ModifyCost lets a die in play set its cost, separately from the extra draw on cast.
class YellowSpell04 : public Spell, public ICostModifier, public ISetModifierOverride {
    FB_CLASS(YellowSpell04)
public:
    YellowSpell04();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    int ModifyCost(Card* card, int amount) override;
};

// Can act without being cast, when it is drawn from a broken fort.
class YellowSpell05 : public Spell, public IFortBreak {
    FB_CLASS(YellowSpell05)
public:
    YellowSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

class YellowSpell06 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(YellowSpell06)
public:
    YellowSpell06();
    void GameEventOccured(const GameEventPtr& e) override;
};

}  // namespace fb
