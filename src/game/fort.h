#pragma once
// Fort: one of a player's three forts (zone Forts, lane 0..2). A fallen fort stays in its zone
// and can be healed back.
#include "game/card.h"

namespace fb {

class Fort : public Card {
    FB_CLASS(Fort)
public:
    int32_t initialHP = 2;
    int32_t missingHP = 0;

    template <class V>
    void Fields(V& v) {
        Card::Fields(v);
        v("initialHP", initialHP);
        v("missingHP", missingHP);
    }
    FB_SAVED_FIELDS()

    int GetHP();
    // Maximum hit points: initialHP through the maximum-hit-point modifiers, not clamped.
    int GetInitialHP();
    void TakeDamage(Card* sourceCard, int damageAmount);
    void HealFort(Card* sourceCard, int healAmount);
    void DestroyFort(Card* sourceCard);
};

}  // namespace fb
