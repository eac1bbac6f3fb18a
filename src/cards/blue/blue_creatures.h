#pragma once
// The twenty-four Blue creatures and BlueCreature17Effect. Blue taps enemy creatures, sends
// cards back to a hand and bends its owner's dice; many of its abilities want a Blue die.
#include "cards/mechanisms/warcry.h"
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/unit.h"

namespace fb {

// Reef Skitterer: No ability.
class BlueCreature01 : public Unit {
    FB_CLASS(BlueCreature01)
public:
    BlueCreature01();
};

// Harbor Duelist: No ability.
class BlueCreature02 : public Unit {
    FB_CLASS(BlueCreature02)
public:
    BlueCreature02();
};

// Wave Rider: No ability.
class BlueCreature03 : public Unit {
    FB_CLASS(BlueCreature03)
public:
    BlueCreature03();
};

// Deep Leviathan: No ability.
class BlueCreature04 : public Unit {
    FB_CLASS(BlueCreature04)
public:
    BlueCreature04();
};

// One more maximum hit point while the opponent's turn runs.
// Tidewatch Guard: Has +1 HP during your opponent's turn.
class BlueCreature05 : public Unit, public IMaxHitPointsModifier {
    FB_CLASS(BlueCreature05)
public:
    BlueCreature05();
    int ModifyMaxHitPoints(Card* sourceCard, int amount) override;
};

// Drifting Wisp: On Death: Tap a random enemy creature. Green Etch, On Death: Return this to your hand.
class BlueCreature06 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature06)
public:
    BlueCreature06();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Trap Savant: Whenever a Trap is triggered, gain +1/+1.
class BlueCreature07 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature07)
public:
    BlueCreature07();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Coral Warden: When this blocks or is attacked, tap a random enemy creature in this lane.
class BlueCreature08 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature08)
public:
    BlueCreature08();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Undertow Brute: On Play: Tap this. After this fights as the attacker, return the creature it fought to its owner's hand.
class BlueCreature09 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(BlueCreature09)
public:
    BlueCreature09();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Archive Mage: On Play: If you have played 10 or more spells this battle, summon the most expensive creature of your draw pile.
class BlueCreature10 : public Unit, public UntargetedWarcry {
    FB_CLASS(BlueCreature10)
public:
    BlueCreature10();
    void PerformWarcry(const TargetPtr& target) override;
};

// Tide Caller: On Play: Choose one of your Dice. Your other Dice take its number. Blue Etch: At the start of combat, raise each of your Dice by 1.
class BlueCreature11 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(BlueCreature11)
public:
    BlueCreature11();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Sea Oracle: On Play: Draw 3 cards, then discard 2 random cards. Blue Etch, On Attack: Return a random spell from your discard pile to your hand.
class BlueCreature12 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(BlueCreature12)
public:
    BlueCreature12();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Shield Breaker: When this damages a fort, destroy a random enemy Die. Blue Etch, End of Turn: Untap this.
class BlueCreature13 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature13)
public:
    BlueCreature13();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Riptide Djinn: On Play: Return an enemy creature to its owner's hand.
class BlueCreature14 : public Unit, public TargetedWarcry {
    FB_CLASS(BlueCreature14)
public:
    BlueCreature14();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Salvage Diver: On Play: Return a random spell from your discard pile to your hand. Blue Etch: At the start of combat, return a random Trap from your discard pile to your hand.
class BlueCreature15 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(BlueCreature15)
public:
    BlueCreature15();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Whirlpool Fencer: After this destroys a creature, untap it. Blue Etch, On Death: Return the creature that destroyed this to its owner's hand.
class BlueCreature16 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature16)
public:
    BlueCreature16();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Trapwright: On Play: Your next Trap costs 0 to set.
class BlueCreature17 : public Unit, public UntargetedWarcry {
    FB_CLASS(BlueCreature17)
public:
    BlueCreature17();
    void PerformWarcry(const TargetPtr& target) override;
};

// Attached by BlueCreature17's warcry: its owner's traps cost nothing to set, until the owner
// sets one.
class BlueCreature17Effect : public Effect, public IGameEventOccurred, public ITrapCostModifier {
    FB_CLASS(BlueCreature17Effect)
public:
    void GameEventOccured(const GameEventPtr& e) override;
    int ModifyTrapCost(Card* card, int amount) override;
};

// Moat Sprite: On Play: If the fort in this lane has more than 1 HP, gain +0/+2.
class BlueCreature18 : public Unit, public UntargetedWarcry {
    FB_CLASS(BlueCreature18)
public:
    BlueCreature18();
    void PerformWarcry(const TargetPtr& target) override;
};

// Kelp Scout: On Play: If you have a Green or Yellow creature, draw a card.
class BlueCreature19 : public Unit, public UntargetedWarcry {
    FB_CLASS(BlueCreature19)
public:
    BlueCreature19();
    void PerformWarcry(const TargetPtr& target) override;
};

// Ice Golem: On Death: Tap a random enemy creature with less than 6 power.
class BlueCreature20 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature20)
public:
    BlueCreature20();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Frostbinder: On Play: Tap an enemy creature with 4 or less power.
class BlueCreature21 : public Unit, public TargetedWarcry {
    FB_CLASS(BlueCreature21)
public:
    BlueCreature21();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Silent Tidecutter: Assassin Red cards can not target this. Blue Etch: At the start of combat, gain Immune to Black cards until end of turn.
class BlueCreature22 : public Unit, public IPreventTargeting, public IGameEventOccurred {
    FB_CLASS(BlueCreature22)
public:
    BlueCreature22();
    bool CanCardTarget(Card* card, const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Storm Admiral: After this fights as the attacker, untap it. Etch: At the start of combat, raise each of your Dice by 2.
class BlueCreature23 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature23)
public:
    BlueCreature23();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Abyssal Kraken: Invade On Attack: Discard the top 3 cards of your draw pile. When this damages a fort, deal 1 damage to each other enemy fort. Blue Etch: At the start of combat, tap 3 random enemy creatures.
class BlueCreature24 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature24)
public:
    BlueCreature24();
    void GameEventOccured(const GameEventPtr& e) override;
};

}  // namespace fb
