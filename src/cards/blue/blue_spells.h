#pragma once
// The six Blue spells.
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/spell.h"

namespace fb {

// Tidal Lock: Choose an enemy fort: tap every enemy creature in its lane. Fort Break: Tap every enemy creature in this lane and draw a card.
class BlueSpell01 : public Spell, public IFortBreak {
    FB_CLASS(BlueSpell01)
public:
    BlueSpell01();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Frost Bind: Tap a creature and draw a card. Fort Break: Draw 2 cards.
class BlueSpell02 : public Spell, public IFortBreak {
    FB_CLASS(BlueSpell02)
public:
    BlueSpell02();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Rally Bell: Trap: When the fort in this lane is attacked, untap your creatures in this lane and draw a card.
class BlueSpell03 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(BlueSpell03)
public:
    BlueSpell03();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Freezing Mist: Trap: When the fort in this lane is attacked, tap every enemy creature in this lane.
class BlueSpell04 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(BlueSpell04)
public:
    BlueSpell04();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Shadow Current: Your creatures gain Assassin until end of turn.
class BlueSpell05 : public Spell {
    FB_CLASS(BlueSpell05)
public:
    BlueSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// Scrying Pool: If one of your Dice shows 1, draw a card. If one of your Green Dice shows 1 to 3, summon the first creature of your draw pile. Fort Break: Summon the first creature of your draw pile.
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
