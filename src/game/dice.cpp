// Dice: numbers, shields, lying on units, hits and hiding.
#include "game/dice.h"

#include "game/battle.h"
#include "game/clamp.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/unit.h"

namespace fb {

namespace {

// Call this after the die has moved: the event takes the new place from the die's own fields, and
// only the old zone has to be passed in.
void RaiseLocation(Dice& die, CardLocation oldLocation) {
    auto e = std::make_shared<GameEventDiceChangeLocation>();
    e->diceSaveID = die.saveID;
    e->augmentedCardSaveID = die.augmentedUnitSaveID;
    e->laneIndex = die.laneIndex;
    e->oldCardLocation = oldLocation;
    e->cardLocation = die.cardLocation;
    die.Raise(e);
}

// `other` takes this die's former place.
void TakePlace(Dice& other, CardLocation location, int32_t lane, int32_t augmented) {
    const CardLocation otherOld = other.cardLocation;
    other.cardLocation = location;
    other.laneIndex = lane;
    other.augmentedUnitSaveID = augmented;
    RaiseLocation(other, otherOld);
}

}  // namespace

// The number is stored as given, with no clamping and no check for zero; only TakeDamage hides a
// die that runs out.
void Dice::ChangeNumber(int newNumber) {
    auto e = std::make_shared<GameEventDiceChangedNumber>();
    e->diceSaveID = saveID;
    e->oldNumber = currentNumber;
    currentNumber = newNumber;
    e->currentNumber = currentNumber;
    Raise(e);
}

void Dice::TakeDamage(Card* sourceCard, int damageAmount) {
    // Holds a reference so that the die outlives whatever the raised events set off.
    CardPtr keep = SharedFromThis();
    currentNumber = SubSat(currentNumber, damageAmount);
    auto e = std::make_shared<GameEventDiceTookDamage>();
    e->diceSaveID = saveID;
    e->sourceCardSaveID = SaveIDOf(sourceCard);
    e->amount = damageAmount;
    Raise(e);
    // A die at 3 that takes 5 drops to -2, is hidden as destroyed and then goes back to 1, so a
    // hidden die is ready for use again. The reset comes after HideDice has raised its events.
    if (currentNumber <= 0) {
        HideDice(sourceCard, true);
        currentNumber = 1;
    }
}

void Dice::ChangeToShield(int newLaneIndex) {
    CardPtr keep = SharedFromThis();
    // The old place is copied before anything moves, because a die already in the target lane is
    // sent there. If this die lay on unit 12 and another holds lane 1, moving to lane 1 puts the
    // other on unit 12 with lane -1.
    const CardLocation oldLocation = cardLocation;
    const int32_t oldLane = laneIndex;
    const int32_t oldAugmented = augmentedUnitSaveID;
    if (player) {
        for (auto& d : player->GetDice()) {
            if (d->cardLocation == CardLocation::Shield && d->laneIndex == newLaneIndex) {
                TakePlace(*d, oldLocation, oldLane, oldAugmented);
                break;
            }
        }
    }
    cardLocation = CardLocation::Shield;
    laneIndex = newLaneIndex;
    augmentedUnitSaveID = -1;
    RaiseLocation(*this, oldLocation);
    // Runs once both dice are in their new places, since the swap may leave one of the player's
    // units without hit points.
    DestroyUnitsWithNoHealth();
}

void Dice::AugmentUnit(Unit* unit) {
    if (!unit) return;
    CardPtr keep = SharedFromThis();
    const CardLocation oldLocation = cardLocation;
    const int32_t oldLane = laneIndex;
    const int32_t oldAugmented = augmentedUnitSaveID;
    // The same swap as in ChangeToShield: a die already on the unit goes to this die's former
    // place, be it a shield lane, another unit or Limbo.
    if (auto current = unit->GetAumentingDice()) TakePlace(*current, oldLocation, oldLane, oldAugmented);
    cardLocation = CardLocation::Augments;
    laneIndex = -1;
    augmentedUnitSaveID = unit->saveID;
    RaiseLocation(*this, oldLocation);
    DestroyUnitsWithNoHealth();
}

// Clears lane and unit along with the zone, so no stale link to a unit remains. With `destroyed`
// set, a second event naming the source follows the move event.
void Dice::HideDice(Card* sourceCard, bool destroyed) {
    cardLocation = CardLocation::Limbo;
    laneIndex = -1;
    augmentedUnitSaveID = -1;
    auto e = std::make_shared<GameEventDiceChangeLocation>();
    e->diceSaveID = saveID;
    e->augmentedCardSaveID = -1;
    e->laneIndex = -1;
    e->cardLocation = CardLocation::Limbo;
    Raise(e);
    if (destroyed) {
        auto d = std::make_shared<GameEventShieldDestroyed>();
        d->diceSaveID = saveID;
        d->sourceCardSaveID = SaveIDOf(sourceCard);
        Raise(d);
    }
}

std::shared_ptr<Unit> Dice::GetAugmentedUnit() const {
    // Both 0, the field's initial value, and -1, set when a die leaves a unit, mean that there is
    // no unit.
    if (!runData || augmentedUnitSaveID <= 0) return nullptr;
    return std::dynamic_pointer_cast<Unit>(runData->GetCardBySaveID(augmentedUnitSaveID));
}

void Dice::DestroyUnitsWithNoHealth() {
    if (!player) return;
    // Victims are picked before the first one is destroyed, so the board is not walked while
    // destruction may be changing it.
    std::vector<std::shared_ptr<Unit>> victims;
    for (auto& u : player->GetBoardUnits())
        if (u->GetHP() <= 0) victims.push_back(u);
    for (auto& u : victims) u->DestroyUnit(this);
}

TargetList Dice::GetOverridableTargets(bool forAI) {
    (void)forAI;
    Battle* battle = GetBattle();
    if (!battle || battle->currentStep != GameStep::Main || !player) return {};
    TargetList out;
    for (auto& t : player->GetAllTargets()) {
        // A die is no target for itself; -1 marks a target that names no card, so it must not
        // count as a match.
        if (t->defenderSaveID != -1 && t->defenderSaveID == saveID) continue;
        CardPtr named = t->GetDefenderCard(runData);
        // Forts and traps are ruled out both by the target's zone and by the card it names, as
        // either may be the only sign.
        if (t->cardLocation == CardLocation::Forts || dynamic_cast<Fort*>(named.get()) ||
            (named && named->cardLocation == CardLocation::Forts))
            continue;
        if (t->cardLocation == CardLocation::Traps || (named && named->cardLocation == CardLocation::Traps)) continue;
        // An empty board slot has no unit to lie on, but a target without a card in another zone,
        // such as Shield, is kept.
        if (t->cardLocation == CardLocation::Board && !named) continue;
        out.push_back(t);
    }
    return out;
}

}  // namespace fb
