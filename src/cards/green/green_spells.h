/*
 * Declares the Green spells, each a Spell that overrides the steps it needs. Most choose targets
 * and then act in PerformCastSpell; extra interfaces mark the ones that also answer a broken fort
 * or game events.
 */
#pragma once
// The six Green spells.
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/spell.h"

namespace fb {

// The cast and the fort break share one summoning routine but filter differently: Green below cost
// 5 into any lane, or any faction below cost 8 into the fort's lane.
class GreenSpell01 : public Spell, public IFortBreak {
    FB_CLASS(GreenSpell01)
public:
    GreenSpell01();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

class GreenSpell02 : public Spell {
    FB_CLASS(GreenSpell02)
public:
    GreenSpell02();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

class GreenSpell03 : public Spell {
    FB_CLASS(GreenSpell03)
public:
    GreenSpell03();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Overrides no cast step: its effect sits in the event handler, which acts while the card lies
// among the traps.
class GreenSpell04 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(GreenSpell04)
public:
    GreenSpell04();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Keeps its bonuses in xValue (Green cards) and yValue (other cards) until its owner's turn ends.
class GreenSpell05 : public Spell, public IGameEventOccurred {
    FB_CLASS(GreenSpell05)
public:
    GreenSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

class GreenSpell06 : public Spell {
    FB_CLASS(GreenSpell06)
public:
    GreenSpell06();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

}  // namespace fb
