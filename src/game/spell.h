#pragma once
// Spell: a card played from the hand onto a target for a one-time effect.
#include "game/card.h"

namespace fb {

class Spell : public Card {
    FB_CLASS(Spell)
public:
    int32_t initialSpellPower = 0;
    bool isOffensive = false;

    template <class V>
    void Fields(V& v) {
        Card::Fields(v);
        v("initialSpellPower", initialSpellPower);
        v("isOffensive", isOffensive);
    }
    FB_SAVED_FIELDS()

    // The base targets only in the owner's main step; otherwise none.
    TargetList GetTargets(bool forAI) override;
    std::string ReplaceTextWithStats(std::string textToShow) override;

    virtual int GetInitialSpellPower() { return initialSpellPower; }
    // The spell's effect; runs while the spell is in Limbo. `target` may be null.
    virtual void PerformCastSpell(const TargetPtr& target) { (void)target; }

    int GetSpellPower(DamageTag damageTag = DamageTag::Normal);
};

}  // namespace fb
