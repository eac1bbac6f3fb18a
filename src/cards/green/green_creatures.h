#pragma once
// The twenty-four Green creatures. Green grows its own creatures, counts the factions beside it,
// tears down enemy traps and brings creatures back onto the board.
#include "cards/mechanisms/warcry.h"
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/unit.h"

namespace fb {

// Thicket Lurker: Trap: When one of your creatures in this lane dies during your opponent's turn, summon this into that lane.
class GreenCreature01 : public Unit, public ITrap, public IGameEventOccurred {
    FB_CLASS(GreenCreature01)
public:
    GreenCreature01();
    // Overrides must keep this exact spelling: renaming it in one class alone fails to compile,
    // because override then matches no virtual function.
    void GameEventOccured(const GameEventPtr& e) override;
};

// Moss Sage: On Play: Draw a card. Fort Break: Draw 2 cards.
class GreenCreature02 : public Unit, public UntargetedWarcry, public IFortBreak {
    FB_CLASS(GreenCreature02)
public:
    GreenCreature02();
    void PerformWarcry(const TargetPtr& target) override;
    // Receives the concrete event type, so members such as fortSaveID can be read without an
    // EventAs cast.
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Boulder Boar: No ability.
class GreenCreature03 : public Unit {
    FB_CLASS(GreenCreature03)
public:
    GreenCreature03();
};

// Fern Sprite: No ability.
class GreenCreature04 : public Unit {
    FB_CLASS(GreenCreature04)
public:
    GreenCreature04();
};

// Old Oakback: No ability.
class GreenCreature05 : public Unit {
    FB_CLASS(GreenCreature05)
public:
    GreenCreature05();
};

// Ashbark Sentinel: Red cards can not target this.
class GreenCreature06 : public Unit, public IPreventTargeting {
    FB_CLASS(GreenCreature06)
public:
    GreenCreature06();
    // Answers for one card and one target at a time. The card comes as a raw pointer, which
    // carries no ownership.
    bool CanCardTarget(Card* card, const TargetPtr& target) override;
};

// Burrow Tortoise: No ability.
class GreenCreature07 : public Unit {
    FB_CLASS(GreenCreature07)
public:
    GreenCreature07();
};

// Grove Diplomat: On Play: Gain +1/+1 for each of your creatures that is not Green.
class GreenCreature08 : public Unit, public UntargetedWarcry {
    FB_CLASS(GreenCreature08)
public:
    GreenCreature08();
    void PerformWarcry(const TargetPtr& target) override;
};

// Rampart Beetle: Deals 2 damage to forts. Yellow Etch: When this blocks or is attacked, draw a card.
class GreenCreature09 : public Unit, public IGameEventOccurred {
    FB_CLASS(GreenCreature09)
public:
    GreenCreature09();
    // Virtual, so this result takes the place of the value Unit would give.
    int GetFortDamage() override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Bramble Snare: Trap: While set, the fort in this lane takes no damage. The first creature to attack or damage that fort is destroyed.
class GreenCreature10 : public Unit, public ITrap, public IDamageModifier, public IGameEventOccurred {
    FB_CLASS(GreenCreature10)
public:
    GreenCreature10();
    // Returns a damage number, so a hit this card does not change has to come back as
    // damageAmount, not as 0.
    int ModifyDamage(Card* defender, Card* sourceCard, int damageAmount) override;
    void GameEventOccured(const GameEventPtr& e) override;

private:
    // The fort of this trap's owner in this trap's lane, while the trap is set.
    bool GuardsFort(const Card* card) const;
};

// Pack Stalker: On Play: Gain +1 power for each enemy creature. Green Etch: At the start of combat, gain Assassin until end of turn.
class GreenCreature11 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(GreenCreature11)
public:
    GreenCreature11();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Snare Sniffer: On Play: Destroy an enemy Trap. Green Etch: At the start of combat, your other Green creatures get +1/+1 until end of turn.
class GreenCreature12 : public Unit, public IGameEventOccurred, public TargetedWarcry {
    FB_CLASS(GreenCreature12)
public:
    GreenCreature12();
    void GameEventOccured(const GameEventPtr& e) override;
    // Works with PerformWarcry: this builds the list to choose from, that acts on the choice. With
    // forAI the list can differ for the computer player, as in TargetsNaming.
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Wandering Seedling: On Play: If you played a card that is not Green from your hand this turn, gain +2/+2.
class GreenCreature13 : public Unit, public UntargetedWarcry {
    FB_CLASS(GreenCreature13)
public:
    GreenCreature13();
    void PerformWarcry(const TargetPtr& target) override;
};

// Wall Warden: Fort Break: Summon this into the lane of the damaged fort.
class GreenCreature14 : public Unit, public IFortBreak {
    FB_CLASS(GreenCreature14)
public:
    GreenCreature14();
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Circle Druid: On Play: If your creatures come from 3 or more factions, gain +3/+3. Green Etch: At the start of combat, if your creatures come from 3 or more factions, draw a card.
class GreenCreature15 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(GreenCreature15)
public:
    GreenCreature15();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Shellcracker: When this destroys a shield Die, draw a card.
class GreenCreature16 : public Unit, public IGameEventOccurred {
    FB_CLASS(GreenCreature16)
public:
    GreenCreature16();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Harmony Keeper: On Play: If your creatures come from 3 or more factions, raise each of your Dice by 1. Etch: At the start of combat, if your creatures come from 3 or more factions, your other creatures get +1/+1 until end of turn.
class GreenCreature17 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(GreenCreature17)
public:
    GreenCreature17();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Stampede Elk: Invade Etch: At the start of combat, gain +3 power until end of turn.
class GreenCreature18 : public Unit, public IGameEventOccurred {
    FB_CLASS(GreenCreature18)
public:
    GreenCreature18();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Mirrorbark Ent: Blue and Yellow cards can not target this.
class GreenCreature19 : public Unit, public IPreventTargeting {
    FB_CLASS(GreenCreature19)
public:
    GreenCreature19();
    bool CanCardTarget(Card* card, const TargetPtr& target) override;
};

// Brood Mother: On Play: Draw a card. If it is a Green creature, summon it. Green Etch, On Death: Discard the top card of your draw pile. If it is a Green creature, return this to its slot.
class GreenCreature20 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(GreenCreature20)
public:
    GreenCreature20();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Sunroot Tender: On Play: Give one of your Yellow creatures +1/+2.
class GreenCreature21 : public Unit, public TargetedWarcry {
    FB_CLASS(GreenCreature21)
public:
    GreenCreature21();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Worldroot Colossus: Deals 2 damage to forts. Costs 2 less for each of your destroyed forts. Etch: At the start of combat, gain Invade until end of turn.
class GreenCreature22 : public Unit, public IGameEventOccurred, public ICostModifier {
    FB_CLASS(GreenCreature22)
public:
    GreenCreature22();
    int GetFortDamage() override;
    void GameEventOccured(const GameEventPtr& e) override;
    // As with ModifyDamage, a number goes in and a number comes out, so a card that is not
    // affected needs amount returned unchanged.
    int ModifyCost(Card* card, int amount) override;
};

// Trapbreaker Matriarch: On Play: Destroy every enemy Trap. Green Etch: At the start of combat, destroy a random enemy Trap.
class GreenCreature23 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(GreenCreature23)
public:
    GreenCreature23();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Venomfang Hydra: Deadly On Attack: Draw a card. Yellow Etch: When this damages a fort, heal a random fort of yours by 1.
class GreenCreature24 : public Unit, public IGameEventOccurred {
    FB_CLASS(GreenCreature24)
public:
    GreenCreature24();
    void GameEventOccured(const GameEventPtr& e) override;
};

}  // namespace fb
