#pragma once
// Unit: the creature card. Power, hit points, damage taken and a tapped state; it stands on the
// board in a lane (0..2) and slot (0..1), attacks, blocks, takes damage, heals and is destroyed.
#include <memory>

#include "game/card.h"

namespace fb {

class Dice;
class Fort;

class Unit : public Card {
    FB_CLASS(Unit)
public:
    int32_t missingHP = 0;
    int32_t initialPower = 0;
    int32_t initialHP = 0;
    bool tapped = false;

    template <class V>
    void Fields(V& v) {
        Card::Fields(v);
        v("missingHP", missingHP);
        v("initialPower", initialPower);
        v("initialHP", initialHP);
        v("tapped", tapped);
    }
    FB_SAVED_FIELDS()

    // ---- Card overrides ----
    TargetList GetTargets(bool forAI) override;
    TargetList GetOverridableTargets(bool forAI) override;

    // ---- own virtual operations, in slot order ----
    virtual TargetList GetValidSwappingTargets();
    virtual TargetList GetValidSummonTargets(bool forAI);
    virtual int GetInitialPower() { return initialPower; }
    // Damage an unblocked attack of this unit deals to a fort, before the damage modifiers.
    virtual int GetFortDamage() { return 1; }

    // ---- targets ----
    TargetList GetValidAttackingTargets(bool forAI);
    TargetList GetValidDefendingTargets(bool forAI);

    // ---- pipelines ----
    // Power for `target` (null: a fresh target). The running value is left in target->amount.
    int GetPower(const TargetPtr& target = nullptr);
    // Maximum hit points.
    int GetInitialHP();
    int GetHP(bool noAura = false);
    bool CanAttack(const TargetPtr& target);
    // `unit` is not read; callers pass null.
    bool CanBlock(Unit* unit, Unit* attacker);

    // ---- lane queries ----
    std::shared_ptr<Dice> GetAumentingDice();
    std::shared_ptr<Dice> GetShieldInLane();
    std::shared_ptr<Fort> GetFortInLane();
    CardPtr GetTrapInLane();

    // ---- state changes ----
    bool Tap(Card* sourceCard, bool attack);
    bool UnTap(Card* sourceCard);
    void ChangeBoardPosition(int newLaneIndex, int newSlotIndex);
    void TakeDamage(Card* sourceCard, int damageAmount);
    void DestroyUnit(Card* sourceCard);
    void HealUnit(Card* sourceCard, int healAmount);
    // Healed, untapped, non-permanent attached effects removed. No event of its own.
    void ResetUnit();
    void TriggerPassive();

    // An attached, not removed Assassin or AssassinEOT / Deadly or DeadlyEOT effect.
    bool HasAssassin() const;
    bool HasDeadly() const;
};

}  // namespace fb
