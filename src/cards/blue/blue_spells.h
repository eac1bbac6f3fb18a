/*
 * Declares the Blue spell classes, whose rules are in blue_spells.cpp. The base classes show how
 * the game reaches a card: Spell for casting, IFortBreak for the effect on being drawn from a
 * broken fort, and ITrap with IGameEventOccurred for cards that wait for an event.
 */
#pragma once
// The six Blue spells.
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/spell.h"

namespace fb {

// Both effects tap the opponent's units in one fort's lane; only the fort break also draws.
class BlueSpell01 : public Spell, public IFortBreak {
    FB_CLASS(BlueSpell01)
public:
    BlueSpell01();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

class BlueSpell02 : public Spell, public IFortBreak {
    FB_CLASS(BlueSpell02)
public:
    BlueSpell02();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Overrides no cast method, because its whole effect runs from GameEventOccured.
class BlueSpell03 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(BlueSpell03)
public:
    BlueSpell03();
    void GameEventOccured(const GameEventPtr& e) override;
};

class BlueSpell04 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(BlueSpell04)
public:
    BlueSpell04();
    void GameEventOccured(const GameEventPtr& e) override;
};

class BlueSpell05 : public Spell {
    FB_CLASS(BlueSpell05)
public:
    BlueSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Casting depends on the owner's dice, while the fort break goes straight to the summon.
class BlueSpell06 : public Spell, public IFortBreak {
    FB_CLASS(BlueSpell06)
public:
    BlueSpell06();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;

private:
    // The first creature of the owner's draw pile onto a random empty slot, or into the hand.
    void SummonFirstCreatureOfPile();
};

}  // namespace fb
