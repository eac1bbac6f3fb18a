#pragma once
// The twenty-four Red creatures. Red hits dice and forts hard and rewards Red dice.
#include "cards/mechanisms/warcry.h"
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/unit.h"

namespace fb {

// Ember Cub: No ability.
class RedCreature01 : public Unit {
    FB_CLASS(RedCreature01)
public:
    RedCreature01();
};

// Ash Raider: No ability.
class RedCreature02 : public Unit {
    FB_CLASS(RedCreature02)
public:
    RedCreature02();
};

// Storm Brute: On Attack (Etch): tap a random Blue enemy creature. Etch Yellow: at the start of combat, draw a card.
class RedCreature03 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature03)
public:
    RedCreature03();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Spark Imp: On Play: deal 1 damage to an enemy Die. Etch Black: at the start of combat, +1/+1 until end of turn.
class RedCreature04 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature04)
public:
    RedCreature04();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Flame Squire: On Play: +1/+0 until end of turn. Etch: at the start of combat, +1/+1 until end of turn.
class RedCreature05 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature05)
public:
    RedCreature05();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Ember Sentry: Fort Break: summon this into the damaged fort's lane, or any free slot.
class RedCreature06 : public Unit, public IFortBreak {
    FB_CLASS(RedCreature06)
public:
    RedCreature06();
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Siege Hound: On Play: if an enemy fort has less than 2 health, +2/+2.
class RedCreature07 : public Unit, public UntargetedWarcry {
    FB_CLASS(RedCreature07)
public:
    RedCreature07();
    void PerformWarcry(const TargetPtr& target) override;
};

// Blaze Ogre: No ability.
class RedCreature08 : public Unit {
    FB_CLASS(RedCreature08)
public:
    RedCreature08();
};

// Cinder Knight: No ability.
class RedCreature09 : public Unit {
    FB_CLASS(RedCreature09)
public:
    RedCreature09();
};

// Fuse Goblin: On Death: deal 3 damage to a random enemy Die.
class RedCreature10 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature10)
public:
    RedCreature10();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Red Stalker: Assassin Etch Black: at the start of combat, tap a random Green enemy creature.
class RedCreature11 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature11)
public:
    RedCreature11();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Warbanner Bearer: Blue cards can't target this. Etch: at the start of combat, gain Invade until end of turn.
class RedCreature12 : public Unit, public IGameEventOccurred, public IPreventTargeting {
    FB_CLASS(RedCreature12)
public:
    RedCreature12();
    void GameEventOccured(const GameEventPtr& e) override;
    bool CanCardTarget(Card* card, const TargetPtr& target) override;
};

// Vengeful Brand: Fort Break: deal 4 damage to the enemy creature with the least health.
class RedCreature13 : public Unit, public IFortBreak {
    FB_CLASS(RedCreature13)
public:
    RedCreature13();
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Ambush Pyre: Trap: when an own creature in this lane is destroyed in the enemy's turn, summon this to a random free slot and deal 2 damage to each enemy creature.
class RedCreature14 : public Unit, public ITrap, public IGameEventOccurred {
    FB_CLASS(RedCreature14)
public:
    RedCreature14();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Siege Breaker: Deals 2 damage to forts. Etch Green: at the start of combat, +1/+1 until end of turn.
class RedCreature15 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature15)
public:
    RedCreature15();
    // Changes damage to forts only; power and damage to units are untouched.
    int GetFortDamage() override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Reckless Torch: On Attack: deal 2 damage to a random enemy creature.
class RedCreature16 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature16)
public:
    RedCreature16();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Thunder Titan: On Play: tap a Blue enemy creature. Etch: at the start of combat, tap a random untapped Yellow enemy creature.
class RedCreature17 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature17)
public:
    RedCreature17();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Flame Archer: On Play: deal 3 damage to an enemy creature or Die.
class RedCreature18 : public Unit, public TargetedWarcry {
    FB_CLASS(RedCreature18)
public:
    RedCreature18();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Rally Drummer: On Play: your creatures that cost less than 4 get +1/+0.
class RedCreature19 : public Unit, public UntargetedWarcry {
    FB_CLASS(RedCreature19)
public:
    RedCreature19();
    void PerformWarcry(const TargetPtr& target) override;
};

// Lane Burner: On Play: deal damage equal to your Red creatures to each enemy creature in this lane. Etch Red: at the start of combat, deal 2 damage to a random enemy Die.
class RedCreature20 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature20)
public:
    RedCreature20();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Dice Tinker: On Play: lower a Die of yours by 1 (not below 1). On Death: deal 1 damage to each enemy creature, then to each enemy Die.
class RedCreature21 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature21)
public:
    RedCreature21();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Inferno Lord: On Play: set a Die of yours to 6, then deal 6 damage to a random enemy creature. On Death (Etch Red): deal 7 damage to each enemy creature, then to each enemy Die.
class RedCreature22 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature22)
public:
    RedCreature22();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Pyre Queen: On Play: destroy an enemy Die, then deal 5 damage to a random enemy creature. Etch: at the start of combat, +2/+0 until end of turn.
class RedCreature23 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature23)
public:
    RedCreature23();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Dice Breaker: Whenever you summon a Red creature, deal 2 damage to a random enemy shield Die. Etch Red: at the start of combat, deal damage equal to your Red creatures to a random enemy shield Die.
class RedCreature24 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature24)
public:
    RedCreature24();
    void GameEventOccured(const GameEventPtr& e) override;
};

}  // namespace fb
