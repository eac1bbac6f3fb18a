/*
 * Declares one class per Green creature, each derived from Unit and from an interface for each
 * further hook it answers. The base list therefore shows which calls can reach a card: game events
 * arrive at GameEventOccured, warcries at PerformWarcry, broken forts at PerformFortBreak, while
 * questions about targeting, damage and cost go to functions that return an answer. A class with
 * no override relies on what Unit does and on what its constructor sets. Adding a hook to a class
 * means adding its interface to the base list as well.
 */
#pragma once
// The twenty-four Green creatures. Green grows its own creatures, counts the factions beside it,
// tears down enemy traps and brings creatures back onto the board.
#include "cards/mechanisms/warcry.h"
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/unit.h"

namespace fb {

// Being both a creature and a trap, it can lie among the traps or stand on the board, so its event
// handler has to tell the two apart. The trap helpers do that by testing cardLocation.
class GreenCreature01 : public Unit, public ITrap, public IGameEventOccurred {
    FB_CLASS(GreenCreature01)
public:
    GreenCreature01();
    // Overrides must keep this exact spelling: renaming it in one class alone fails to compile,
    // because override then matches no virtual function.
    void GameEventOccured(const GameEventPtr& e) override;
};

class GreenCreature02 : public Unit, public UntargetedWarcry, public IFortBreak {
    FB_CLASS(GreenCreature02)
public:
    GreenCreature02();
    void PerformWarcry(const TargetPtr& target) override;
    // Receives the concrete event type, so members such as fortSaveID can be read without an
    // EventAs cast.
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

// Has no override, so whatever sets it apart from a plain Unit is arranged in the constructor.
// GreenCreature04, GreenCreature05 and GreenCreature07 are built the same way.
class GreenCreature03 : public Unit {
    FB_CLASS(GreenCreature03)
public:
    GreenCreature03();
};

class GreenCreature04 : public Unit {
    FB_CLASS(GreenCreature04)
public:
    GreenCreature04();
};

class GreenCreature05 : public Unit {
    FB_CLASS(GreenCreature05)
public:
    GreenCreature05();
};

class GreenCreature06 : public Unit, public IPreventTargeting {
    FB_CLASS(GreenCreature06)
public:
    GreenCreature06();
    // Answers for one card and one target at a time. The card comes as a raw pointer, which
    // carries no ownership.
    bool CanCardTarget(Card* card, const TargetPtr& target) override;
};

class GreenCreature07 : public Unit {
    FB_CLASS(GreenCreature07)
public:
    GreenCreature07();
};

class GreenCreature08 : public Unit, public UntargetedWarcry {
    FB_CLASS(GreenCreature08)
public:
    GreenCreature08();
    void PerformWarcry(const TargetPtr& target) override;
};

class GreenCreature09 : public Unit, public IGameEventOccurred {
    FB_CLASS(GreenCreature09)
public:
    GreenCreature09();
    // Virtual, so this result takes the place of the value Unit would give.
    int GetFortDamage() override;
    void GameEventOccured(const GameEventPtr& e) override;
};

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

class GreenCreature11 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(GreenCreature11)
public:
    GreenCreature11();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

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

class GreenCreature13 : public Unit, public UntargetedWarcry {
    FB_CLASS(GreenCreature13)
public:
    GreenCreature13();
    void PerformWarcry(const TargetPtr& target) override;
};

class GreenCreature14 : public Unit, public IFortBreak {
    FB_CLASS(GreenCreature14)
public:
    GreenCreature14();
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

class GreenCreature15 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(GreenCreature15)
public:
    GreenCreature15();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

class GreenCreature16 : public Unit, public IGameEventOccurred {
    FB_CLASS(GreenCreature16)
public:
    GreenCreature16();
    void GameEventOccured(const GameEventPtr& e) override;
};

class GreenCreature17 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(GreenCreature17)
public:
    GreenCreature17();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

class GreenCreature18 : public Unit, public IGameEventOccurred {
    FB_CLASS(GreenCreature18)
public:
    GreenCreature18();
    void GameEventOccured(const GameEventPtr& e) override;
};

class GreenCreature19 : public Unit, public IPreventTargeting {
    FB_CLASS(GreenCreature19)
public:
    GreenCreature19();
    bool CanCardTarget(Card* card, const TargetPtr& target) override;
};

class GreenCreature20 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(GreenCreature20)
public:
    GreenCreature20();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

class GreenCreature21 : public Unit, public TargetedWarcry {
    FB_CLASS(GreenCreature21)
public:
    GreenCreature21();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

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

class GreenCreature23 : public Unit, public IGameEventOccurred, public UntargetedWarcry {
    FB_CLASS(GreenCreature23)
public:
    GreenCreature23();
    void GameEventOccured(const GameEventPtr& e) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// With neither a warcry nor a modifier, its one declared entry point is the event handler, which
// has to sort out the events it cares about.
class GreenCreature24 : public Unit, public IGameEventOccurred {
    FB_CLASS(GreenCreature24)
public:
    GreenCreature24();
    void GameEventOccured(const GameEventPtr& e) override;
};

}  // namespace fb
