#pragma once
// Stat buffs that last (until the creature is reset) or end with the turn, and keyword grants.
// Each buff is a new multiple-instance effect, so buffs add up.
#include <memory>

#include "game/card.h"

namespace fb {

// +power/+hp until the next GameEventTurnEnded (PlusXYPowerHPModifierEOT).
std::shared_ptr<Effect> BuffUntilTurnEnds(Card& target, Card* source, int power, int hp);
// +power/+hp until the creature leaves the board and is reset (PlusXYPowerHPModifier).
std::shared_ptr<Effect> BuffLasting(Card& target, Card* source, int power, int hp);

// A new effect of class E applied to `target` with 0 charges.
template <class E>
std::shared_ptr<Effect> Grant(Card& target, Card* source) {
    return target.ApplyEffect(std::make_shared<E>(), source, 0);
}

}  // namespace fb
