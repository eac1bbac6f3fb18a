#pragma once
// The six Green spells.
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/spell.h"

namespace fb {

// Call of the Grove: Summon a random Green creature costing less than 5 from your hand. Fort Break: Summon a random creature costing less than 8 from your hand into this lane.
class GreenSpell01 : public Spell, public IFortBreak {
    FB_CLASS(GreenSpell01)
public:
    GreenSpell01();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Forager's Luck: Draw a card. If it is a creature and you have a Yellow Die showing 5 or 6, it costs 0.
class GreenSpell02 : public Spell {
    FB_CLASS(GreenSpell02)
public:
    GreenSpell02();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Wild Growth: Give a creature +2/+2.
class GreenSpell03 : public Spell {
    FB_CLASS(GreenSpell03)
public:
    GreenSpell03();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Rooted Return: Trap: When one of your creatures in this lane dies, summon it back into this lane.
class GreenSpell04 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(GreenSpell04)
public:
    GreenSpell04();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Keeps its bonuses in xValue (Green cards) and yValue (other cards) until its owner's turn ends.
// Sap Surge: For the rest of this turn, gain 1 mana whenever you play a Green card from your hand. If you have a Green Die showing 1 to 3, also whenever you play a non-Green card.
class GreenSpell05 : public Spell, public IGameEventOccurred {
    FB_CLASS(GreenSpell05)
public:
    GreenSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Strangling Vines: Take control of an enemy creature costing 4 or less.
class GreenSpell06 : public Spell {
    FB_CLASS(GreenSpell06)
public:
    GreenSpell06();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

}  // namespace fb
