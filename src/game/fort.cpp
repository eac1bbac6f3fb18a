// Fort: damage with the reveal or draw, healing and destruction.
#include "game/fort.h"

#include "game/battle.h"
#include "game/clamp.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/modifier_order.h"
#include "game/player.h"
#include "game/run_data.h"

namespace fb {

void Fort::TakeDamage(Card* sourceCard, int damageAmount) {
    CardPtr keep = SharedFromThis();
    int damage = damageAmount;
    // Modifiers form a chain: each receives the damage left by the one before, so their order can
    // change the result.
    if (Battle* battle = GetBattle())
        for (const auto& m : ActiveModifiers<IDamageModifier>(*battle)) damage = m.hook->ModifyDamage(this, sourceCard, damage);
    // Damage reduced to nothing ends here: no event, no card drawn and no fort break.
    if (damage <= 0) return;

    missingHP = AddSat(missingHP, damage);
    auto took = std::make_shared<GameEventFortTookDamage>();
    took->fortSaveID = saveID;
    took->sourceCardSaveID = SaveIDOf(sourceCard);
    took->amount = damage;
    Raise(took);

    if (player) {
        // Takes the first fort break card in draw pile order, wherever it lies in the pile; an
        // ordinary draw happens only when there is none.
        CardPtr breaker;
        for (const auto& c : player->GetCardsAtLocation(CardLocation::DrawPile)) {
            if (dynamic_cast<IFortBreak*>(c.get())) {
                breaker = c;
                break;
            }
        }
        if (breaker) {
            auto drawn = std::make_shared<GameEventFortBreakCardDrawn>();
            drawn->cardSaveID = breaker->saveID;
            drawn->fortSaveID = saveID;
            drawn->sourceCardSaveID = SaveIDOf(sourceCard);
            drawn->damageAmount = damage;
            Raise(drawn);
            // The card waits in Limbo while its effect runs. If it is still there afterwards it is
            // discarded; if the effect moved it elsewhere, it stays where it was put.
            breaker->ChangeLocation(this, CardLocation::Limbo, false);
            auto before = std::make_shared<GameEventBeforeCardFortBreaks>();
            before->cardSaveID = breaker->saveID;
            before->sourceCardSaveID = SaveIDOf(sourceCard);
            Raise(before);
            if (auto* fortBreak = dynamic_cast<IFortBreak*>(breaker.get())) fortBreak->PerformFortBreak(drawn);
            if (breaker->cardLocation == CardLocation::Limbo) breaker->DiscardCard(this);
        } else if (CardPtr card = player->DrawACard(this, false)) {
            auto drawn = std::make_shared<GameEventNonFortBreakCardDrawnAfterFortDamage>();
            drawn->cardSaveID = card->saveID;
            drawn->fortSaveID = saveID;
            drawn->sourceCardSaveID = SaveIDOf(sourceCard);
            drawn->damageAmount = damage;
            Raise(drawn);
        }
    }

    // Hit points are read only now, after the drawn card has acted, so a fort break that heals
    // this fort can still keep it standing.
    if (GetHP() <= 0) {
        DestroyFort(sourceCard);
        if (Battle* battle = GetBattle()) battle->CheckEndGame();
    }
}

void Fort::HealFort(Card* sourceCard, int healAmount) {
    // Healing stops at full health: 1 missing and 3 healed gives -2, stored as 0. The event still
    // reports the 3 asked for.
    missingHP = std::max<int32_t>(0, SubSat(missingHP, healAmount));
    auto e = std::make_shared<GameEventFortHealed>();
    e->fortSaveID = saveID;
    e->sourceCardSaveID = SaveIDOf(sourceCard);
    e->amount = healAmount;
    Raise(e);
}

void Fort::DestroyFort(Card* sourceCard) {
    // Raises the missing hit points to the maximum, so a fort destroyed outright counts as fallen
    // too. A larger value is kept: with a maximum of 2, 0 missing becomes 2, but 3 stays 3.
    const int maxHP = GetInitialHP();
    if (missingHP < maxHP) missingHP = maxHP;
    auto e = std::make_shared<GameEventFortDestroyed>();
    e->fortSaveID = saveID;
    e->sourceCardSaveID = SaveIDOf(sourceCard);
    Raise(e);
}

}  // namespace fb
