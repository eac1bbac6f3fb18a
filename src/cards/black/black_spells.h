#pragma once
// The six Black spells. Each class is named by its catalogue id.
#include <memory>

#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/spell.h"

namespace fb {

// Sets a random own die above 1 to 1 and makes the opponent discard a random card; as a fort
// break, only the discard. It cannot be cast when that would only blunt an own die.
// Hex of Dulling: Set a random Die of yours that shows more than 1 to 1. Your opponent discards a random card. Fort Break: Your opponent discards a random card.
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
// Sever the Etch: Destroy a creature that has an etched Die. Then, if you have a Black Die above 3, destroy a random enemy Die.
class BlackSpell02 : public Spell {
    FB_CLASS(BlackSpell02)
public:
    BlackSpell02();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Trap: destroys a creature that attacks the fort of its lane.
// Snare of Thorns: Trap: When a creature attacks the fort of this lane, destroy it.
class BlackSpell03 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(BlackSpell03)
public:
    BlackSpell03();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Throws away the caster's hand, board, traps and dice, draws five, and then every card of the
// caster costs 0 until a turn ends. `xValue` is 1 while that lasts (kept across save and load).
// Pact of Oblivion: Discard your hand and destroy your creatures, traps and Dice. Draw 5 cards. Your cards cost 0 until End of Turn.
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
// Night Tide: Choose an enemy fort: destroy every enemy creature in its lane. Fort Break: Destroy a random enemy creature.
class BlackSpell05 : public Spell, public IFortBreak {
    FB_CLASS(BlackSpell05)
public:
    BlackSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& gameEvent) override;
};

// Destroys every creature on the board costing 2 or less (3 or less with an own Black 6 in play).
// Culling: Destroy every creature that costs 2 or less, or 3 or less if you have a Black Die showing 6.
class BlackSpell06 : public Spell {
    FB_CLASS(BlackSpell06)
public:
    BlackSpell06();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

}  // namespace fb
