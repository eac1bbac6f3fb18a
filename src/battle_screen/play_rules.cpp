/*
 * These functions decide what the human may do now, what letting go of a card means and which term
 * the end-turn button shows. They keep nothing between calls and answer from the battle plus the
 * replay flags. Both are needed because the battle's state can be ahead of what the screen has
 * replayed. CanEndTurn receives the may-act answer from its caller, and DecideRelease relies on
 * MatchValidTarget to turn a hovered card or slot into a target.
 */
#include "battle_screen/play_rules.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/battle.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"

namespace fb::play_rules {

namespace {

// Whether the log holds a turn start that the replay has not shown yet.
bool TurnStartNotYetShown(const Battle& battle, int lastGameEventIndex) {
    const auto& log = battle.gameEvents;
    // The scan begins just after the last event shown: with index 4 and seven events it looks at 5
    // and 6. The max keeps a negative index from turning into a huge unsigned one, so -1 scans the
    // whole log.
    for (size_t i = static_cast<size_t>(std::max(lastGameEventIndex + 1, 0)); i < log.size(); ++i)
        if (EventCast<GameEventTurnStarted>(log[i])) return true;
    return false;
}

}  // namespace

bool CanPlayerInteract(const RunData* run, const ReplayFlags& flags, bool originHeld, bool choicePanelOpen) {
    if (!run || !run->IsInBattle() || !run->battle) return false;
    const Battle& battle = *run->battle;
    if (battle.players.empty()) return false;
    const Player* current = battle.GetCurrentPlayer();
    const bool humansTurn = current && current->playerIndex == 0;
    // The human, player 0, may act on their own turn once no enemy events are being replayed, or
    // in the Defending step whoever's turn it is, since blockers are chosen during the opponent's
    // turn.
    if (!((humansTurn && !flags.processingEnemyEvents) || battle.currentStep == GameStep::Defending)) return false;
    // The screen shows the past: a turn the human has not seen start yet, or an opponent's turn
    // still being replayed, is not yet the human's to act in.
    if (!humansTurn && flags.processingEvents) return false;
    if (TurnStartNotYetShown(battle, flags.lastGameEventIndex)) return false;
    if (originHeld) return false;
    return !choicePanelOpen;
}

// Stricter than being allowed to act: a replay in progress blocks ending the turn even on the
// human's own turn. A pending warcry target, a compulsory blocker or a single active card that
// objects blocks it as well.
bool CanEndTurn(const RunData* run, const ReplayFlags& flags, bool playerMayAct) {
    if (!playerMayAct || flags.processingEvents || !run || !run->battle) return false;
    Battle& battle = *run->battle;
    if (battle.currentStep == GameStep::WarcryTrigger) return false;
    if (battle.currentStep == GameStep::Defending && battle.MustChooseBlocker()) return false;
    for (const CardPtr& c : battle.GetAllActiveCards())
        if (IPreventEndTurn* p = c->Kinds().preventEndTurn; p && !p->CanEndTurn()) return false;
    return true;
}

// While a warcry waits for its target, only the card that triggered it can be picked up.
bool MayPickUpInStep(const Battle& battle, const Card& card) {
    if (battle.currentStep != GameStep::WarcryTrigger) return true;
    return card.saveID == battle.PendingWarcryCardSaveID();
}

// One objecting modifier is enough to refuse the play; cards without such a modifier have no say.
bool IsPlayRefused(const Battle& battle, Card& card) {
    for (const CardPtr& c : battle.GetAllActiveCards())
        if (ICanPlayCardModifier* m = c->Kinds().canPlay; m && !m->CanPlayCard(&card)) return true;
    return false;
}

// Returns the first valid target that fits either key, in list order. A card is matched by its
// save ID; a slot must agree in location, slot, lane and player, so the same slot index in another
// lane does not count. Either key may be null, and with both null nothing matches.
TargetPtr MatchValidTarget(const TargetList& validTargets, const Card* card, const SlotKey* slot) {
    for (const TargetPtr& t : validTargets) {
        if (!t) continue;
        if (card && t->defenderSaveID == card->saveID) return t;
        if (slot && t->cardLocation == slot->cardLocation && t->slotIndex == slot->slotIndex &&
            t->laneIndex == slot->laneIndex && t->playerIndex == slot->playerIndex)
            return t;
    }
    return nullptr;
}

// During warcry targeting a failed release keeps the card in targeting instead of returning it.
// The target is filled in for the Play outcome only.
ReleaseDecision DecideRelease(Card& card, const Card* hoveredCard, const SlotKey* hoveredSlot, bool cancelled,
                              bool warcryTargeting) {
    ReleaseDecision d;
    if (cancelled || (!hoveredCard && !hoveredSlot)) {
        d.outcome = warcryTargeting ? ReleaseOutcome::InvalidTargetKeep : ReleaseOutcome::ReturnCard;
        return d;
    }
    TargetPtr match = MatchValidTarget(card.GetTargets(false), hoveredCard, hoveredSlot);
    // The cost is checked against the matched target, and only for cards not yet on the board.
    if (match && (card.cardLocation == CardLocation::Board || card.CanAffordCost(match))) {
        d.outcome = ReleaseOutcome::Play;
        d.target = std::move(match);
        return d;
    }
    if (warcryTargeting) {
        d.outcome = ReleaseOutcome::InvalidTargetKeep;
        return d;
    }
    // The match may be null here, and the cost is then asked for without a target. A hand card
    // that is too expensive therefore reports the mana even when dropped on a wrong place, while
    // an affordable one just returns.
    d.outcome = card.cardLocation == CardLocation::Hand && !card.CanAffordCost(match) ? ReleaseOutcome::NotEnoughMana
                                                                                      : ReleaseOutcome::ReturnCard;
    return d;
}

// While enemy events are being processed, highlights are allowed only when the human has to defend
// in the opponent's turn and the replay has come to rest.
bool OpponentEventsAllowHighlight(const Battle& battle, const ReplayFlags& flags) {
    if (!flags.processingEnemyEvents) return true;
    const Player* current = battle.GetCurrentPlayer();
    return current && current->playerIndex != 0 && battle.currentStep == GameStep::Defending && !flags.processingEvents;
}

// The cost is asked for without a target, so this is a hint made before one is chosen;
// DecideRelease checks again with the real target.
bool HandCardPlayable(Card& card) { return card.CanAffordCost(nullptr) && !card.GetTargets(false).empty(); }

bool BoardCardUsable(Card& card) { return !card.GetTargets(false).empty(); }

// Each name is fetched once, before sorting, rather than in every comparison. The stable sort
// keeps cards of equal name in their given order, and null cards count as an empty name, so they
// come first.
CardList SortedByName(const CardList& cards, const std::function<std::string(const Card&)>& nameOf) {
    std::vector<std::pair<std::string, CardPtr>> keyed;
    keyed.reserve(cards.size());
    for (const CardPtr& c : cards) keyed.emplace_back(c ? nameOf(*c) : std::string(), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CardList out;
    out.reserve(keyed.size());
    for (auto& [name, c] : keyed) out.push_back(std::move(c));
    return out;
}

// Null means that the step has no term of its own for that side, and the caller has to supply one.
const char* EndTurnTermOfStep(bool humansTurn, GameStep step) {
    if (humansTurn) {
        switch (step) {
            case GameStep::Main: return "End Main Phase";
            case GameStep::WarcryTrigger: return "Choose Warcry Target";
            case GameStep::Attacking: return "No Attackers";
            case GameStep::EndOfTurnDiscard: return "Discard Cards";
            default: return nullptr;
        }
    }
    switch (step) {
        case GameStep::End: return "Wait";
        case GameStep::Defending: return "No Blocker";
        default: return nullptr;
    }
}

const char* EndTurnTermOfLiveStep(const Battle& battle) {
    // Before the first turn (the set-up and the mulligans) nobody's turn has started.
    if (battle.currentStep == GameStep::Mulligan) return "Wait";
    const bool humansTurn = battle.currentPlayerIndex == 0;
    // In the opponent's Main step there is no term, so the result is "Enemy's Turn"; a step of the
    // human's without one gives "Wait".
    if (const char* term = EndTurnTermOfStep(humansTurn, battle.currentStep)) return term;
    return humansTurn ? "Wait" : "Enemy's Turn";
}

}  // namespace fb::play_rules
