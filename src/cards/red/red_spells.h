#pragma once
// The six Red spells.
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/spell.h"

namespace fb {

// Firebolt: Deal 2 damage to a creature; 4 with a Red Die showing 1-3, 5 with a Red Die showing 4-6.
class RedSpell01 : public Spell {
    FB_CLASS(RedSpell01)
public:
    RedSpell01();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Battle Fury: Trap: when an enemy attacks this lane's fort, your creatures get +5/+0 until end of turn.
class RedSpell02 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(RedSpell02)
public:
    RedSpell02();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Flame Wall: Trap: when an enemy attacks this lane's fort, deal damage equal to your highest Red Die to each enemy creature in this lane.
class RedSpell03 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(RedSpell03)
public:
    RedSpell03();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Dice Blast: Deal damage equal to your highest Red Die to a creature. Fort Break: deal that much damage to two random enemy creatures.
class RedSpell04 : public Spell, public IFortBreak {
    FB_CLASS(RedSpell04)
public:
    RedSpell04();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Lane Strike: Choose an enemy fort: deal 3 damage to each enemy creature in its lane. With a Yellow Die showing 1-2, draw a card.
class RedSpell05 : public Spell {
    FB_CLASS(RedSpell05)
public:
    RedSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Immolation: Destroy one of your creatures, then deal damage equal to its power to every creature.
class RedSpell06 : public Spell {
    FB_CLASS(RedSpell06)
public:
    RedSpell06();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

}  // namespace fb
