#pragma once
// Dice: one of a player's three dice. Zones Limbo (hidden), Shield (lane 0..2) or Augments
// (on the unit named by augmentedUnitSaveID, lane -1).
#include "game/card.h"

namespace fb {

class Unit;

class Dice : public Card {
    FB_CLASS(Dice)
public:
    int32_t augmentedUnitSaveID = 0;
    int32_t currentNumber = 1;

    template <class V>
    void Fields(V& v) {
        Card::Fields(v);
        v("augmentedUnitSaveID", augmentedUnitSaveID);
        v("currentNumber", currentNumber);
    }
    FB_SAVED_FIELDS()

    TargetList GetOverridableTargets(bool forAI) override;

    int GetNumber() const { return currentNumber; }
    void ChangeNumber(int newNumber);
    void TakeDamage(Card* sourceCard, int damageAmount);
    void ChangeToShield(int newLaneIndex);
    void AugmentUnit(Unit* unit);
    void HideDice(Card* sourceCard, bool destroyed);
    std::shared_ptr<Unit> GetAugmentedUnit() const;
    void DestroyUnitsWithNoHealth();
};

}  // namespace fb
