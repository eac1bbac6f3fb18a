/*
 * Adds the effect classes to the same registry as the cards. A lasting effect and its end-of-turn
 * variant are separate classes, so each needs its own entry.
 */
#include "cards/effects/register.h"

#include "cards/effects/effects.h"
#include "game/registry.h"

namespace fb {

void RegisterEffects() {
    auto& cards = Registry::Cards();
    cards.Add<Assassin>();
    cards.Add<AssassinEOT>();
    cards.Add<Deadly>();
    cards.Add<DeadlyEOT>();
    cards.Add<Invade>();
    cards.Add<InvadeEOT>();
    cards.Add<ImmuneBlackEOT>();
    cards.Add<MustBeBlockedEOT>();
    cards.Add<PlusXYPowerHPModifier>();
    cards.Add<PlusXYPowerHPModifierEOT>();
    cards.Add<PreventAttackEOT>();
    cards.Add<PreventBlockEOT>();
    cards.Add<SetManaCost>();
}

}  // namespace fb
