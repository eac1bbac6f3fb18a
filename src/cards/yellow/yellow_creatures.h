/*
 * Declares the Yellow creatures as Unit subclasses whose extra base classes say when the game may
 * call them. The event interface brings in game events, the warcry bases bring in an effect with
 * or without a chosen target, and the block, cost and fort break interfaces answer narrower calls.
 * A creature with several bases has several independent entry points, and the only state declared
 * here is what the base classes carry. 02, 04, 06 and 09 have no extra base and differ only in the
 * stats their constructors set.
 */
#pragma once
// The twenty-four Yellow creatures and the effect YellowCreature18 leaves on a fort.
// Yellow draws cards, untaps and bends the rules of attacking and blocking.
#include "cards/mechanisms/warcry.h"
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/unit.h"

namespace fb {

class YellowCreature01 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature01)
public:
    YellowCreature01();
    void GameEventOccured(const GameEventPtr& e) override;
};

class YellowCreature02 : public Unit {
    FB_CLASS(YellowCreature02)
public:
    YellowCreature02();
};

// Its two interfaces cover opposite roles. CanUnitBlock limits this unit as a blocker, while
// MustAttackerBeBlocked applies when it attacks.
class YellowCreature03 : public Unit, public IPreventBlock, public IMustBeBlocked {
    FB_CLASS(YellowCreature03)
public:
    YellowCreature03();
    bool CanUnitBlock(Unit* card, Unit* attacker) override;
    bool MustAttackerBeBlocked(Unit* card, const TargetPtr& target) override;
};

class YellowCreature04 : public Unit {
    FB_CLASS(YellowCreature04)
public:
    YellowCreature04();
};

// A unit that can also lie as a trap. Its handler reacts to an attack on a fort in its lane and
// summons the card from there.
class YellowCreature05 : public Unit, public ITrap, public IGameEventOccurred {
    FB_CLASS(YellowCreature05)
public:
    YellowCreature05();
    void GameEventOccured(const GameEventPtr& e) override;
};

class YellowCreature06 : public Unit {
    FB_CLASS(YellowCreature06)
public:
    YellowCreature06();
};

// Answers for blockers of any attacker, so the method has to compare the attacker with itself
// before refusing.
class YellowCreature07 : public Unit, public IPreventBlock {
    FB_CLASS(YellowCreature07)
public:
    YellowCreature07();
    bool CanUnitBlock(Unit* card, Unit* attacker) override;
};

// The two warcry methods form a pair: the first filters the possible targets, the second acts on
// the chosen one and fizzles if it is no longer a unit.
class YellowCreature08 : public Unit, public TargetedWarcry {
    FB_CLASS(YellowCreature08)
public:
    YellowCreature08();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

class YellowCreature09 : public Unit {
    FB_CLASS(YellowCreature09)
public:
    YellowCreature09();
};

class YellowCreature10 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature10)
public:
    YellowCreature10();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Combines two unrelated reactions in one handler, a draw for a kill and an untap for a draw, each
// tested on its own.
class YellowCreature11 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature11)
public:
    YellowCreature11();
    void GameEventOccured(const GameEventPtr& e) override;
};

class YellowCreature12 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature12)
public:
    YellowCreature12();
    void GameEventOccured(const GameEventPtr& e) override;
};

// Turns enemy dice to 1 by two routes: a chosen die on its warcry, and later the shield die that
// is about to block it.
class YellowCreature13 : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(YellowCreature13)
public:
    YellowCreature13();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

// Both entry points untap, but the warcry serves the owner's units in its lane and the event
// handler only this unit.
class YellowCreature14 : public Unit, public UntargetedWarcry, public IGameEventOccurred {
    FB_CLASS(YellowCreature14)
public:
    YellowCreature14();
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& e) override;
};

class YellowCreature15 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature15)
public:
    YellowCreature15();
    void GameEventOccured(const GameEventPtr& e) override;
};

class YellowCreature16 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature16)
public:
    YellowCreature16();
    void GameEventOccured(const GameEventPtr& e) override;
};

class YellowCreature17 : public Unit, public UntargetedWarcry {
    FB_CLASS(YellowCreature17)
public:
    YellowCreature17();
    void PerformWarcry(const TargetPtr& target) override;
};

// Acts in one of two situations: when destroyed as a unit it leaves YellowCreature18Effect on a
// fort, and as a fort break card it holds back the enemy units.
class YellowCreature18 : public Unit, public IGameEventOccurred, public IFortBreak {
    FB_CLASS(YellowCreature18)
public:
    YellowCreature18();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// The death reaction weakens the unit that killed it, while the fort break strengthens the fort
// named by the event.
class YellowCreature19 : public Unit, public IGameEventOccurred, public IFortBreak {
    FB_CLASS(YellowCreature19)
public:
    YellowCreature19();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

class YellowCreature20 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(YellowCreature20)
public:
    YellowCreature20();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

class YellowCreature21 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature21)
public:
    YellowCreature21();
    void GameEventOccured(const GameEventPtr& e) override;
};

// The handler rewards this unit for a destroyed shield, and CanUnitBlock makes it harder to block
// while it carries a Yellow die.
class YellowCreature22 : public Unit, public IGameEventOccurred, public IPreventBlock {
    FB_CLASS(YellowCreature22)
public:
    YellowCreature22();
    void GameEventOccured(const GameEventPtr& e) override;
    bool CanUnitBlock(Unit* card, Unit* attacker) override;
};

class YellowCreature23 : public Unit, public IGameEventOccurred {
    FB_CLASS(YellowCreature23)
public:
    YellowCreature23();
    void GameEventOccured(const GameEventPtr& e) override;
};

// ModifyCost matters before the card is on the board, the warcry when it performs its entry
// effect, and the handler when it attacks. Each checks its own conditions and shares no state with
// the others.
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
