#pragma once
// The twenty-four Yellow creatures and the effect YellowCreature18 leaves on a fort.
// Yellow draws cards, untaps and bends the rules of attacking and blocking.
#include "cards/mechanisms/warcry.h"
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/unit.h"

namespace fb {

// Sunlit Courier: On Attack: draw a card; with a Yellow Die (Etch), draw another.
class YellowCreature01 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature01)
public:
    YellowCreature01();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Dune Warden: No ability.
class YellowCreature02 : public Unit {
    FB_CLASS(YellowCreature02)
public:
    YellowCreature02();
};

// Glare Duelist: Can't block. Etch Yellow: its attacks must be blocked when possible.
class YellowCreature03 : public Unit, public IPreventBlock, public IMustBeBlocked {
    FB_CLASS(YellowCreature03)
public:
    YellowCreature03();
    bool CanUnitBlock(Unit* card, Unit* attacker) override;
    bool MustAttackerBeBlocked(Unit* card, const TargetPtr& target) override;
};

// Sand Sprite: No ability.
class YellowCreature04 : public Unit {
    FB_CLASS(YellowCreature04)
public:
    YellowCreature04();
};

// Mirage Guard: Trap: when an enemy attacks this lane's fort and you have at most one creature there, summon this into that lane.
class YellowCreature05 : public Unit, public ITrap, public IGameEventOccurred {
    FB_CLASS(YellowCreature05)
public:
    YellowCreature05();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Dawn Scout: No ability.
class YellowCreature06 : public Unit {
    FB_CLASS(YellowCreature06)
public:
    YellowCreature06();
};

// Bright Lancer: Creatures with 1 power or less can't block this.
class YellowCreature07 : public Unit, public IPreventBlock {
    FB_CLASS(YellowCreature07)
public:
    YellowCreature07();
    bool CanUnitBlock(Unit* card, Unit* attacker) override;
};

// Blinding Flash: On Play: tap an untapped enemy creature that costs more than 4.
class YellowCreature08 : public Unit, public TargetedWarcry {
    FB_CLASS(YellowCreature08)
public:
    YellowCreature08();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Oasis Keeper: No ability.
class YellowCreature09 : public Unit {
    FB_CLASS(YellowCreature09)
public:
    YellowCreature09();
};

// Solar Zealot: On Attack (Etch Red): deal 1 damage to a random own shield Die, then 3 damage to a random enemy creature.
class YellowCreature10 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature10)
public:
    YellowCreature10();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Gilded Sage: Whenever it destroys a creature, draw a card. Etch Yellow: whenever you draw, untap this.
class YellowCreature11 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature11)
public:
    YellowCreature11();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Sun Chariot: Invade On Attack (Etch Yellow): draw a card.
class YellowCreature12 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature12)
public:
    YellowCreature12();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Dazzler: On Play: set an enemy Die to 1. Whenever a shield Die blocks this, set that Die to 1.
class YellowCreature13 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(YellowCreature13)
public:
    YellowCreature13();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Dawn Captain: On Play: untap your tapped creatures in this lane. Etch Yellow: when a shield Die of yours is destroyed, untap this.
class YellowCreature14 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(YellowCreature14)
public:
    YellowCreature14();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Tactician: End of Turn: if you declared 3 or more attacks this turn, draw a card.
class YellowCreature15 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature15)
public:
    YellowCreature15();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Shield Cracker: Whenever it destroys a shield Die, draw a card.
class YellowCreature16 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature16)
public:
    YellowCreature16();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Caravan Leader: On Play: draw a card for every two Yellow creatures you have.
class YellowCreature17 : public Unit, public UntargetedWarcry {
    FB_CLASS(YellowCreature17)
public:
    YellowCreature17();
    void PerformWarcry(const TargetPtr& target) override;
};

// Sanctuary Monk: On Death: enemies can't attack this lane's fort until end of turn. Fort Break: enemy creatures can't attack until end of turn.
class YellowCreature18 : public Unit, public IGameEventOccurred, public IFortBreak {
    FB_CLASS(YellowCreature18)
public:
    YellowCreature18();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Martyr of Dawn: On Death: the creature that destroyed this gets -999 power. Fort Break: your damaged fort gains 1 maximum health.
class YellowCreature19 : public Unit, public IGameEventOccurred, public IFortBreak {
    FB_CLASS(YellowCreature19)
public:
    YellowCreature19();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Restless Scholar: On Play: discard a random card. On Death: discard a random card. End of Turn: draw a card.
class YellowCreature20 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(YellowCreature20)
public:
    YellowCreature20();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Ember Acolyte: Whenever you discard a card, +1/+1 until end of turn. On Attack: discard a random card; if it was Yellow, draw a card.
class YellowCreature21 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature21)
public:
    YellowCreature21();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Radiant Champion: The first time each turn it destroys a shield Die, draw a card and untap. Etch Yellow: creatures with less than 4 power can't block it.
class YellowCreature22 : public Unit, public IGameEventOccurred, public IPreventBlock {
    FB_CLASS(YellowCreature22)
public:
    YellowCreature22();
    void GameEventOccured(const GameEventPtr& e) override;
    bool CanUnitBlock(Unit* card, Unit* attacker) override;
};

// High Priestess: Etch: at the start of combat, your other creatures without a Die get +1/+1 until end of turn. On Death (Etch Yellow): untap your creatures without a Die.
class YellowCreature23 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature23)
public:
    YellowCreature23();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Sun Colossus: Costs 1 less for each creature in your hand. On Play: destroy a random enemy shield Die. On Attack (Etch Yellow): deal 1 damage to each enemy creature.
class YellowCreature24 : public Unit, public IGameEventOccurred, public ICostModifier, public UntargetedWarcry {
    FB_CLASS(YellowCreature24)
public:
    YellowCreature24();
    void GameEventOccured(const GameEventPtr& e) override;
    int ModifyCost(Card* card, int amount) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Left on its fort by YellowCreature18's death: no unit may attack that fort until a turn ends.
class YellowCreature18Effect : public Effect, public IGameEventOccurred, public IPreventAttack {
    FB_CLASS(YellowCreature18Effect)
public:
    void GameEventOccured(const GameEventPtr& e) override;
    bool CanUnitAttack(Unit* card, const TargetPtr& target) override;
};

}  // namespace fb
