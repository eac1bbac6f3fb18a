/*
 * Maps battle events to sounds: ProcessGameEvent gets a name from BattleSoundFor and plays it from
 * the "Battle" bank. The tests run top to bottom and the first match wins; an event that matches
 * none is silent.
 */
#include "shell/sound_control.h"

#include "game/card.h"
#include "game/dice.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "shell/menu_control.h"
#include "shell/sound.h"

namespace fb {

namespace {

// True when the event is of one of the listed types or derives from one, so a derived event
// needing its own sound must be tested before its base.
template <class... E>
bool IsAny(const GameEvent* e) {
    return (... || (dynamic_cast<const E*>(e) != nullptr));
}

CardPtr CardNow(const GameEvent* e, int saveID) { return e->runData ? e->runData->GetCardBySaveID(saveID) : nullptr; }

}  // namespace

// The views returned refer to string literals, so they outlive the event.
std::optional<std::string_view> SoundControl::BattleSoundFor(const GameEvent* e) {
    if (!e) return std::nullopt;
    if (IsAny<GameEventDiceTookDamage>(e)) return "Block";
    if (IsAny<GameEventFortTookDamage>(e)) return "FortDamage";
    if (IsAny<GameEventUnitHealed, GameEventFortHealed>(e)) return "Heal";
    if (auto* d = dynamic_cast<const GameEventUnitTookDamage*>(e)) {
        CardPtr source = CardNow(e, d->sourceCardSaveID);
        // A source that is not found or has no player counts as the enemy's.
        bool byPlayer = source && source->player && source->player->playerIndex == 0;
        return byPlayer ? "Damage" : "DamageByEnemy";
    }
    if (IsAny<GameEventUnitDestroyed, GameEventFortDestroyed, GameEventShieldDestroyed>(e)) return "Damage";
    if (IsAny<GameEventPlayerDrawsCard>(e)) return "DrawCard";
    if (IsAny<GameEventCardDiscarded>(e)) return "DiscardCard";
    if (auto* p = dynamic_cast<const GameEventBeforeCardPlayed*>(e)) {
        // A die makes no sound here. A card that is not found casts to null and still gets
        // "PlayCard".
        if (dynamic_cast<Dice*>(CardNow(e, p->cardSaveID).get())) return std::nullopt;
        return "PlayCard";
    }
    if (IsAny<GameEventUnitSummoned>(e)) return "Summon";
    if (IsAny<GameEventDiceChangeLocation>(e)) return "DiceRoll";
    if (IsAny<GameEventDiceChangedNumber>(e)) return "DiceChangeNumber";
    if (IsAny<GameEventBeforeUnitsFightAnimation, GameEventBeforeUnitAttacksFort, GameEventBeforeUnitAttacksShield>(e)) return "Attack";
    if (IsAny<GameEventGameStarted>(e)) return "StartGame";
    return std::nullopt;
}

void SoundControl::ProcessGameEvent(const std::shared_ptr<GameEvent>& gameEvent) {
    auto sound = BattleSoundFor(gameEvent.get());
    // A bank set on this object takes precedence over the controller's; with neither, nothing
    // plays.
    SoundBank* bank = bank_ ? bank_ : (MenuControl::Instance ? &MenuControl::Instance->sound : nullptr);
    if (sound && bank) bank->PlaySound("Battle", *sound);
}

}  // namespace fb
