/*
 * Declares creature classes that join the battle through the interfaces they inherit. Unit is the
 * common base; the warcry bases bring PerformWarcry, and for targeted ones GetValidWarcryTargets,
 * which supplies the choices that PerformWarcry later receives. IGameEventOccurred delivers battle
 * events, and the modifier interfaces let a card change a number or refuse a target when asked.
 * The classes list no data members of their own, so handlers work from the event, the board and
 * inherited state.
 */
#pragma once
// The twenty-four Blue creatures and BlueCreature17Effect. Blue taps enemy creatures, sends
// cards back to a hand and bends its owner's dice; many of its abilities want a Blue die.
#include "cards/mechanisms/warcry.h"
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/unit.h"

namespace fb {

// This and the next three creatures have stats only: they override nothing and react to no event.
class BlueCreature01 : public Unit {
    FB_CLASS(BlueCreature01)
public:
    BlueCreature01();
};

class BlueCreature02 : public Unit {
    FB_CLASS(BlueCreature02)
public:
    BlueCreature02();
};

class BlueCreature03 : public Unit {
    FB_CLASS(BlueCreature03)
public:
    BlueCreature03();
};

class BlueCreature04 : public Unit {
    FB_CLASS(BlueCreature04)
public:
    BlueCreature04();
};

// One more maximum hit point while the opponent's turn runs.
class BlueCreature05 : public Unit, public IMaxHitPointsModifier {
    FB_CLASS(BlueCreature05)
public:
    BlueCreature05();
    int ModifyMaxHitPoints(Card* sourceCard, int amount) override;
};

// When destroyed, taps a random untapped enemy creature, and draws a card if the die recorded with
// its destruction was Green.
class BlueCreature06 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature06)
public:
    BlueCreature06();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Gains a lasting 1 and 1 whenever a trap triggers while it is on the board.
class BlueCreature07 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature07)
public:
    BlueCreature07();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Just before it blocks, taps a random untapped enemy creature in its lane.
class BlueCreature08 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature08)
public:
    BlueCreature08();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Taps itself on its warcry; after it attacks, a defender still on the board goes back to a hand.
class BlueCreature09 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(BlueCreature09)
public:
    BlueCreature09();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// With ten own spells played this battle, summons the costliest creature from the draw pile into a
// random empty slot.
class BlueCreature10 : public Unit, public UntargetedWarcry {
    FB_CLASS(BlueCreature10)
public:
    BlueCreature10();
    void PerformWarcry(const TargetPtr& target) override;
};

// Sets the other own dice to the chosen die's number; with a Blue die, raises own dice by one at
// combat start.
class BlueCreature11 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(BlueCreature11)
public:
    BlueCreature11();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Draws three and then discards two at random; attacking with a Blue die brings back a random
// spell from the discard pile.
class BlueCreature12 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(BlueCreature12)
public:
    BlueCreature12();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Damaging a fort hides a random enemy die; with a Blue die it untaps at the end of its owner's
// turn.
class BlueCreature13 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature13)
public:
    BlueCreature13();
    void GameEventOccured(const GameEventPtr& e) override;
};

class BlueCreature14 : public Unit, public TargetedWarcry {
    FB_CLASS(BlueCreature14)
public:
    BlueCreature14();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Brings back a random spell by warcry, and a random trap at combat start with a Blue die.
class BlueCreature15 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(BlueCreature15)
public:
    BlueCreature15();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Untaps on destroying a creature; if destroyed with a Blue die, sends the creature that killed it
// to a hand.
class BlueCreature16 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature16)
public:
    BlueCreature16();
    void GameEventOccured(const GameEventPtr& e) override;
};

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

// Gains 2 on the second buff value if the own fort in its lane has more than 1 hit point.
class BlueCreature18 : public Unit, public UntargetedWarcry {
    FB_CLASS(BlueCreature18)
public:
    BlueCreature18();
    void PerformWarcry(const TargetPtr& target) override;
};

class BlueCreature19 : public Unit, public UntargetedWarcry {
    FB_CLASS(BlueCreature19)
public:
    BlueCreature19();
    void PerformWarcry(const TargetPtr& target) override;
};

class BlueCreature20 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature20)
public:
    BlueCreature20();
    void GameEventOccured(const GameEventPtr& e) override;
};

class BlueCreature21 : public Unit, public TargetedWarcry {
    FB_CLASS(BlueCreature21)
public:
    BlueCreature21();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// Cannot be targeted by Red cards; with a Blue die, gains ImmuneBlackEOT at combat start.
class BlueCreature22 : public Unit, public IPreventTargeting, public IGameEventOccurred {
    FB_CLASS(BlueCreature22)
public:
    BlueCreature22();
    bool CanCardTarget(Card* card, const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

class BlueCreature23 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature23)
public:
    BlueCreature23();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Attacking discards up to three cards from its owner's draw pile, and damage to one enemy fort
// spreads 1 to the others still standing.
class BlueCreature24 : public Unit, public IGameEventOccurred {
    FB_CLASS(BlueCreature24)
public:
    BlueCreature24();
    void GameEventOccured(const GameEventPtr& e) override;
};

}  // namespace fb
