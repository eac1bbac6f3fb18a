#pragma once
// Keyword and modifier effects: small Effect classes that cards attach with Card::ApplyEffect.
// Assassin, Deadly and Invade are markers that the rules look for; the rest change a number or
// a permission of their parent through the rule interfaces. Each *EOT variant removes itself
// when any turn ends.
#include "game/card.h"
#include "game/interfaces.h"

namespace fb {

class GameEventTurnEnded;

// Mixin of the end-of-turn effects: on any GameEventTurnEnded the effect removes itself.
// An effect attached while that event is being delivered does not hear it (it was not an active
// card when the delivery list was built) and lasts until the next end of turn.
class EndOfTurnRemoval : public IGameEventOccurred {
public:
    void GameEventOccured(const std::shared_ptr<GameEvent>& gameEvent) override;

protected:
    virtual Effect& Self() = 0;
};

class Assassin : public Effect {
    FB_CLASS(Assassin)
public:
    Assassin() { isPositive = true; }
};

class AssassinEOT : public Assassin, public EndOfTurnRemoval {
    FB_CLASS(AssassinEOT)
protected:
    Effect& Self() override { return *this; }
};

class Deadly : public Effect {
    FB_CLASS(Deadly)
public:
    Deadly() { isPositive = true; }
};

class DeadlyEOT : public Deadly, public EndOfTurnRemoval {
    FB_CLASS(DeadlyEOT)
protected:
    Effect& Self() override { return *this; }
};

class Invade : public Effect {
    FB_CLASS(Invade)
public:
    Invade() { isPositive = true; }
};

class InvadeEOT : public Invade, public EndOfTurnRemoval {
    FB_CLASS(InvadeEOT)
protected:
    Effect& Self() override { return *this; }
};

// Black cards cannot target the parent until the turn ends.
class ImmuneBlackEOT : public Effect, public IPreventTargeting, public EndOfTurnRemoval {
    FB_CLASS(ImmuneBlackEOT)
public:
    bool CanCardTarget(Card* card, const TargetPtr& target) override;

protected:
    Effect& Self() override { return *this; }
};

// No card applies it. It demands a block when the would-be blocker asked about is its parent.
class MustBeBlockedEOT : public Effect, public IMustBeBlocked, public EndOfTurnRemoval {
    FB_CLASS(MustBeBlockedEOT)
public:
    bool MustAttackerBeBlocked(Unit* card, const TargetPtr& target) override;

protected:
    Effect& Self() override { return *this; }
};

// +xValue power and +yValue maximum hit points on the parent; either may be negative.
class PlusXYPowerHPModifier : public Effect, public IPowerModifier, public IMaxHitPointsModifier {
    FB_CLASS(PlusXYPowerHPModifier)
public:
    PlusXYPowerHPModifier() {
        multipleInstances = true;
        isInvisible = true;
        isPositive = true;
    }
    int ModifyPower(Unit* sourceUnit, const TargetPtr& target) override;
    int ModifyMaxHitPoints(Card* sourceCard, int amount) override;
};

class PlusXYPowerHPModifierEOT : public PlusXYPowerHPModifier, public EndOfTurnRemoval {
    FB_CLASS(PlusXYPowerHPModifierEOT)
protected:
    Effect& Self() override { return *this; }
};

class PreventAttackEOT : public Effect, public IPreventAttack, public EndOfTurnRemoval {
    FB_CLASS(PreventAttackEOT)
public:
    bool CanUnitAttack(Unit* card, const TargetPtr& target) override;

protected:
    Effect& Self() override { return *this; }
};

class PreventBlockEOT : public Effect, public IPreventBlock, public EndOfTurnRemoval {
    FB_CLASS(PreventBlockEOT)
public:
    bool CanUnitBlock(Unit* card, Unit* attacker) override;

protected:
    Effect& Self() override { return *this; }
};

// Sets the parent's cost to xValue, after every ordinary cost modifier.
class SetManaCost : public Effect, public ICostModifier, public ISetModifierOverride {
    FB_CLASS(SetManaCost)
public:
    SetManaCost() { isInvisible = true; }
    int ModifyCost(Card* card, int amount) override;
};

}  // namespace fb
