#pragma once
// The twenty-four Black creatures. Each class is named by its catalogue id; its constructor sets
// the printed stats, and its abilities come only through the rule interfaces it implements.
#include <memory>

#include "cards/mechanisms/warcry.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/unit.h"

namespace fb {

// Gravebound Brute: A heap of old bones that never learned to lie still.
class BlackCreature01 : public Unit {
    FB_CLASS(BlackCreature01)
public:
    BlackCreature01();
};

// Warcry: destroys a random enemy creature, then a random other own creature.
// Pale Executioner: On Play: Destroy a random enemy creature, then a random other creature of yours.
class BlackCreature02 : public Unit, public UntargetedWarcry {
    FB_CLASS(BlackCreature02)
public:
    BlackCreature02();
    void PerformWarcry(const TargetPtr& target) override;
};

// Crypt Warden: It keeps the gates of the barrows shut from the inside.
class BlackCreature03 : public Unit {
    FB_CLASS(BlackCreature03)
public:
    BlackCreature03();
};

// Bone Reaver: Its scythe was forged from the ribs of fallen kings.
class BlackCreature04 : public Unit {
    FB_CLASS(BlackCreature04)
public:
    BlackCreature04();
};

// Assassin. A Red die on it adds +2 power and +1 hit point to the die's own +1/+1.
// Nightblade: Assassin. Red Etch: +2 power and +1 HP.
class BlackCreature05 : public Unit, public IPowerModifier, public IMaxHitPointsModifier {
    FB_CLASS(BlackCreature05)
public:
    BlackCreature05();
    int ModifyPower(Unit* sourceUnit, const TargetPtr& target) override;
    int ModifyMaxHitPoints(Card* sourceCard, int amount) override;
};

// Ghoul Runner: Fast, hungry and never tired.
class BlackCreature06 : public Unit {
    FB_CLASS(BlackCreature06)
public:
    BlackCreature06();
};

// A Red die on it adds +2 power and +1 hit point.
// Cinder Wisp: Red Etch: +2 power and +1 HP.
class BlackCreature07 : public Unit, public IPowerModifier, public IMaxHitPointsModifier {
    FB_CLASS(BlackCreature07)
public:
    BlackCreature07();
    int ModifyPower(Unit* sourceUnit, const TargetPtr& target) override;
    int ModifyMaxHitPoints(Card* sourceCard, int amount) override;
};

// Barrow Knight: Sworn to a lord whose name is long forgotten.
class BlackCreature08 : public Unit {
    FB_CLASS(BlackCreature08)
public:
    BlackCreature08();
};

// +2 power until the turn ends each time it is about to hit a shield die.
// Shieldbreaker Imp: Each time it attacks a Die shield, it gets +2 power until End of Turn.
class BlackCreature09 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlackCreature09)
public:
    BlackCreature09();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Deadly. Trap: rises into its lane when an own creature of that lane dies in the enemy's turn.
// Lurking Horror: Deadly. Trap: When one of your creatures in this lane is destroyed during the enemy's turn, it rises into that lane.
class BlackCreature10 : public Unit, public ITrap, public IGameEventOccurred {
    FB_CLASS(BlackCreature10)
public:
    BlackCreature10();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Warcry: destroys a creature costing 4 or less. A Blue die on it adds +2 power and +2 hit points.
// Tidecaller Reaper: On Play: Destroy a creature that costs 4 or less. Blue Etch: +2 power and +2 HP.
class BlackCreature11 : public Unit,
                        public TargetedWarcry,
                        public IPowerModifier,
                        public IMaxHitPointsModifier {
    FB_CLASS(BlackCreature11)
public:
    BlackCreature11();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    int ModifyPower(Unit* sourceUnit, const TargetPtr& target) override;
    int ModifyMaxHitPoints(Card* sourceCard, int amount) override;
};

// Warcry: the opponent discards two random hand cards.
// Mind Leech: On Play: Your opponent discards 2 random cards.
class BlackCreature12 : public Unit, public UntargetedWarcry {
    FB_CLASS(BlackCreature12)
public:
    BlackCreature12();
    void PerformWarcry(const TargetPtr& target) override;
};

// Assassin. When a die is put on it, taps a random untapped enemy creature.
// Shade Stalker: Assassin. When a Die is etched on it, tap a random untapped enemy creature.
class BlackCreature13 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlackCreature13)
public:
    BlackCreature13();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Warcry: discards a random own hand card, then returns a random other creature from the
// discard pile to the hand.
// Grave Robber: On Play: Discard a random card, then return a random other creature from your discard pile to your hand.
class BlackCreature14 : public Unit, public UntargetedWarcry {
    FB_CLASS(BlackCreature14)
public:
    BlackCreature14();
    void PerformWarcry(const TargetPtr& target) override;
};

// Fort break: summons itself into the damaged fort's lane when a slot there is free.
// Restless Dead: Fort Break: Summon it into the lane of the damaged fort.
class BlackCreature15 : public Unit, public IFortBreak {
    FB_CLASS(BlackCreature15)
public:
    BlackCreature15();
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& gameEvent) override;
};

// Venom Crawler: Deadly.
class BlackCreature16 : public Unit {
    FB_CLASS(BlackCreature16)
public:
    BlackCreature16();
};

// Warcry: destroys another creature, then summons up to two random cheap creatures (cost 2 or
// less) from the own discard pile.
// Necromancer: On Play: Destroy another creature, then summon up to 2 random creatures that cost 2 or less from your discard pile.
class BlackCreature17 : public Unit, public TargetedWarcry {
    FB_CLASS(BlackCreature17)
public:
    BlackCreature17();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Warcry: another creature takes damage equal to the number of Black creatures on the board.
// Dread Caller: On Play: Deal damage to another creature equal to the number of Black creatures on the board.
class BlackCreature18 : public Unit, public TargetedWarcry {
    FB_CLASS(BlackCreature18)
public:
    BlackCreature18();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// When destroyed, returns to its owner's hand.
// Undying Thrall: On Death: Return it to your hand.
class BlackCreature19 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlackCreature19)
public:
    BlackCreature19();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Warcry: destroys a Green or Yellow creature. Also a trap unit like BlackCreature10.
// Blight Hunter: On Play: Destroy a Green or Yellow creature. Trap: When one of your creatures in this lane is destroyed during the enemy's turn, it rises into that lane.
class BlackCreature20 : public Unit, public TargetedWarcry, public ITrap, public IGameEventOccurred {
    FB_CLASS(BlackCreature20)
public:
    BlackCreature20();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// When destroyed, its owner draws a card.
// Corpse Scribe: On Death: Draw a card.
class BlackCreature21 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlackCreature21)
public:
    BlackCreature21();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Black die: Assassin until the turn ends when its combat starts. Each enemy creature it
// destroys takes one random enemy creature of the same faction with it. `xValue` is 1 only
// while that extra destruction runs, so the chain stops there.
// Chosen of the Pale Queen: Black Etch: Gets Assassin until End of Turn when combat starts. When it destroys an enemy creature, destroy a random enemy creature of the same faction.
class BlackCreature22 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlackCreature22)
public:
    BlackCreature22();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Black die: when it damages a fort, destroys a random own creature (maybe itself), then a
// random enemy creature. When destroyed, destroys every creature in its lane, both sides.
// The Bone Tyrant: Black Etch: When it damages a fort, destroy a random creature of yours, then a random enemy creature. On Death: Destroy every creature in its lane.
class BlackCreature23 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlackCreature23)
public:
    BlackCreature23();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Deadly. On attack, discards a random own hand card. Black die: every discard of an own card
// destroys a random other creature on the board.
// Queen of Ashes: Deadly. On Attack: Discard a random card. Black Etch: Whenever you discard a card, destroy a random other creature.
class BlackCreature24 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlackCreature24)
public:
    BlackCreature24();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

}  // namespace fb
