#pragma once
// The six Yellow spells.
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/spell.h"

namespace fb {

// Blessing: Give one of your creatures +2/+2 until end of turn. Yellow Die 1-3: another of its side's creatures gets +2/+2. Yellow Die 4-6: draw a card.
class YellowSpell01 : public Spell {
    FB_CLASS(YellowSpell01)
public:
    YellowSpell01();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Sandstorm: Each player discards their hand and draws that many. A Green Die showing 1-3 keeps your first card. Yellow Die 1-3: draw a card.
class YellowSpell02 : public Spell {
    FB_CLASS(YellowSpell02)
public:
    YellowSpell02();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Blinding Trap: Trap: when an enemy attacks this lane's fort, creatures of its side in this lane can't attack until end of turn.
class YellowSpell03 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(YellowSpell03)
public:
    YellowSpell03();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Insight: Draw 2 cards. With a Yellow Die showing 1, draw another. Costs 0 while a Yellow Die of yours shows 6.
class YellowSpell04 : public Spell, public ICostModifier, public ISetModifierOverride {
    FB_CLASS(YellowSpell04)
public:
    YellowSpell04();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    int ModifyCost(Card* card, int amount) override;
};

// Sunburst: Choose an enemy fort: deal 3 damage to every creature and shield Die in its lane. Fort Break: deal 3 damage to each enemy creature in this lane.
class YellowSpell05 : public Spell, public IFortBreak {
    FB_CLASS(YellowSpell05)
public:
    YellowSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Last Stand: Trap: when an own creature in this lane is destroyed and you have fewer creatures than the enemy, destroy a random enemy creature.
class YellowSpell06 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(YellowSpell06)
public:
    YellowSpell06();
    void GameEventOccured(const GameEventPtr& e) override;
};

}  // namespace fb
