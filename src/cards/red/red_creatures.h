/*
 * Declares the creature classes that the game drives through the Unit base and a few small
 * interfaces. The bases listed for a class tell which hooks it answers: a warcry base for the
 * moment after the summon, IFortBreak for being drawn from a broken fort, IGameEventOccurred for
 * the event stream. For targeted warcries the game needs GetValidWarcryTargets before
 * PerformWarcry, whose argument is one of those targets. No class adds data members of its own, so
 * a new ability that must remember something would need new state.
 */
#pragma once
// The twenty-four Red creatures. Red hits dice and forts hard and rewards Red dice.
#include "cards/mechanisms/warcry.h"
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/unit.h"

namespace fb {

// No hook interface is listed, so the printed stats are the whole card.
class RedCreature01 : public Unit {
    FB_CLASS(RedCreature01)
public:
    RedCreature01();
};

class RedCreature02 : public Unit {
    FB_CLASS(RedCreature02)
public:
    RedCreature02();
};

// One handler serves two abilities: tapping a Blue enemy when this card attacks, and a draw at
// combat start with a Yellow die.
class RedCreature03 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature03)
public:
    RedCreature03();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Chips an enemy die on arrival; later grows for the turn at combat start if a Black die is there.
class RedCreature04 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature04)
public:
    RedCreature04();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// UntargetedWarcry supplies the empty target list, so only PerformWarcry is overridden and its
// argument is ignored.
class RedCreature05 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature05)
public:
    RedCreature05();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// The fort break summons this card itself instead of only leaving it drawn.
class RedCreature06 : public Unit, public IFortBreak {
    FB_CLASS(RedCreature06)
public:
    RedCreature06();
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

class RedCreature07 : public Unit, public UntargetedWarcry {
    FB_CLASS(RedCreature07)
public:
    RedCreature07();
    void PerformWarcry(const TargetPtr& target) override;
};

class RedCreature08 : public Unit {
    FB_CLASS(RedCreature08)
public:
    RedCreature08();
};

class RedCreature09 : public Unit {
    FB_CLASS(RedCreature09)
public:
    RedCreature09();
};

// Acts only through its own death, from the discard pile.
class RedCreature10 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature10)
public:
    RedCreature10();
    void GameEventOccured(const GameEventPtr& e) override;
};

class RedCreature11 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature11)
public:
    RedCreature11();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Mixes an event ability with a standing rule: CanCardTarget is a query and must not change any
// state.
class RedCreature12 : public Unit, public IGameEventOccurred, public IPreventTargeting {
    FB_CLASS(RedCreature12)
public:
    RedCreature12();
    void GameEventOccured(const GameEventPtr& e) override;
    bool CanCardTarget(Card* card, const TargetPtr& target) override;
};

// Deals its damage as a fort break card and never enters the board through that path.
class RedCreature13 : public Unit, public IFortBreak {
    FB_CLASS(RedCreature13)
public:
    RedCreature13();
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Both a creature and a trap. Its handler works only while the card is set in zone Traps, so once
// summoned to the board it does not spring again.
class RedCreature14 : public Unit, public ITrap, public IGameEventOccurred {
    FB_CLASS(RedCreature14)
public:
    RedCreature14();
    void GameEventOccured(const GameEventPtr& e) override;
};

class RedCreature15 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature15)
public:
    RedCreature15();
    // Changes damage to forts only; power and damage to units are untouched.
    int GetFortDamage() override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Reacts to its own attack declaration, with no die condition.
class RedCreature16 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature16)
public:
    RedCreature16();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Taps twice over its life: a chosen Blue unit on arrival, then a random untapped Yellow one at
// combat starts with any die.
class RedCreature17 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature17)
public:
    RedCreature17();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

class RedCreature18 : public Unit, public TargetedWarcry {
    FB_CLASS(RedCreature18)
public:
    RedCreature18();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

class RedCreature19 : public Unit, public UntargetedWarcry {
    FB_CLASS(RedCreature19)
public:
    RedCreature19();
    void PerformWarcry(const TargetPtr& target) override;
};

// The warcry depends on lane and Red unit count; the combat ability needs a Red die and ignores
// this card's zone.
class RedCreature20 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature20)
public:
    RedCreature20();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

class RedCreature21 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature21)
public:
    RedCreature21();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// The death ability depends on the die the unit had been etched with, so it can die without any
// effect.
class RedCreature22 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature22)
public:
    RedCreature22();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

class RedCreature23 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(RedCreature23)
public:
    RedCreature23();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Both abilities aim at the enemy's shield dice: one at combat start, one for each own Red unit
// summoned.
class RedCreature24 : public Unit, public IGameEventOccurred {
    FB_CLASS(RedCreature24)
public:
    RedCreature24();
    void GameEventOccured(const GameEventPtr& e) override;
};

}  // namespace fb
