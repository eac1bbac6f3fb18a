#pragma once
// The six Black spells. Each class is named by its catalogue id.
#include <memory>

#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/spell.h"

namespace fb {

// Sets a random own die above 1 to 1 and makes the opponent discard a random card; as a fort
// break, only the discard. It cannot be cast when that would only blunt an own die.
class BlackSpell01 : public Spell, public IFortBreak {
    FB_CLASS(BlackSpell01)
public:
    BlackSpell01();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& gameEvent) override;
};

// Destroys a creature that carries a die; with an own Black die above 3 in play, also destroys
// a random enemy die in play.
class BlackSpell02 : public Spell {
    FB_CLASS(BlackSpell02)
public:
    BlackSpell02();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Trap: destroys a creature that attacks the fort of its lane.
class BlackSpell03 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(BlackSpell03)
public:
    BlackSpell03();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Throws away the caster's hand, board, traps and dice, draws five, and then every card of the
// caster costs 0 until a turn ends. `xValue` is 1 while that lasts (kept across save and load).
class BlackSpell04 : public Spell, public ICostModifier, public ISetModifierOverride, public IGameEventOccurred {
    FB_CLASS(BlackSpell04)
public:
    BlackSpell04();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    int ModifyCost(Card* card, int amount) override;
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Destroys every enemy creature in the lane of the chosen enemy fort; as a fort break, a random
// enemy creature.
class BlackSpell05 : public Spell, public IFortBreak {
    FB_CLASS(BlackSpell05)
public:
    BlackSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& gameEvent) override;
};

// Destroys every creature on the board costing 2 or less (3 or less with an own Black 6 in play).
class BlackSpell06 : public Spell {
    FB_CLASS(BlackSpell06)
public:
    BlackSpell06();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

}  // namespace fb
