/*
 * Implements the effects that answer rule queries about their parent card, and the removal shared
 * by the end-of-turn variants. A query about another card gets the neutral answer: the amount
 * unchanged, or no restriction.
 */
#include "cards/effects/effects.h"

#include "game/game_events.h"
#include "game/unit.h"

namespace fb {

void EndOfTurnRemoval::GameEventOccured(const std::shared_ptr<GameEvent>& gameEvent) {
    if (!EventCast<GameEventTurnEnded>(gameEvent)) return;
    Effect& self = Self();
    // An effect already taken off its card must not be removed a second time.
    if (self.isRemoved) return;
    self.RemoveThisEffect(&self);
}

// True means the targeting is allowed. It is refused only when a Black card names the parent
// itself.
bool ImmuneBlackEOT::CanCardTarget(Card* card, const TargetPtr& target) {
    if (!card || card->faction != Faction::Black) return true;
    if (!target || !parentCard) return true;
    CardPtr named = target->GetDefenderCard(runData);
    return named.get() != parentCard;
}

bool MustBeBlockedEOT::MustAttackerBeBlocked(Unit* card, const TargetPtr& target) {
    (void)target;
    return card && card == parentCard;
}

// The running power travels in target->amount and counts as 0 without a target.
int PlusXYPowerHPModifier::ModifyPower(Unit* sourceUnit, const TargetPtr& target) {
    const int running = target ? target->amount : 0;
    if (sourceUnit && sourceUnit == parentCard) {
        // Added in 64 bits and then clamped, so 2147483647 + 3 stays at 2147483647 instead of
        // overflowing.
        const int64_t sum = static_cast<int64_t>(running) + xValue;
        if (sum > INT32_MAX) return INT32_MAX;
        if (sum < INT32_MIN) return INT32_MIN;
        return static_cast<int>(sum);
    }
    return running;
}

int PlusXYPowerHPModifier::ModifyMaxHitPoints(Card* sourceCard, int amount) {
    if (sourceCard && sourceCard == parentCard) {
        const int64_t sum = static_cast<int64_t>(amount) + yValue;
        if (sum > INT32_MAX) return INT32_MAX;
        if (sum < INT32_MIN) return INT32_MIN;
        return static_cast<int>(sum);
    }
    return amount;
}

bool PreventAttackEOT::CanUnitAttack(Unit* card, const TargetPtr& target) {
    (void)target;
    return !(card && card == parentCard);
}

bool PreventBlockEOT::CanUnitBlock(Unit* card, Unit* attacker) {
    (void)attacker;
    return !(card && card == parentCard);
}

// Drops the incoming amount for the parent, which is why it has to come after the ordinary
// modifiers.
int SetManaCost::ModifyCost(Card* card, int amount) {
    return (card && card == parentCard) ? xValue : amount;
}

}  // namespace fb
