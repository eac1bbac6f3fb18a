#pragma once
// The battle screen's decisions about the human's actions, apart from any widget: when the human
// may act, when the turn may be ended, what a release of a picked-up card does, which cards get
// an idle highlight, and the order of the pile lists. The hand and the HUD ask these; tests ask
// them directly.
//
// Every rule decision (validity, cost, what a play does) stays the rules engine's: these only
// read the battle and the replay's flags.
#include <functional>
#include <memory>
#include <string>

#include "game/card.h"
#include "game/enums.h"
#include "game/target.h"

namespace fb {

class Battle;
class RunData;

// The replay's flags as the screen last left them.
struct ReplayFlags {
    bool processingEvents = false;
    bool processingEnemyEvents = false;
    int lastGameEventIndex = -1;
};

// A board slot by its four values (the slot widget carries the same).
struct SlotKey {
    int playerIndex = -1;
    CardLocation cardLocation = CardLocation::Limbo;
    int laneIndex = -1;
    int slotIndex = -1;
};

namespace play_rules {

// Whether the human may act now: a battle in progress with players; the human's turn with no
// opponent event being shown, or the Defending step (in the opponent's turn only once its
// replay has stopped); no turn start still waiting to be shown; no card picked up; no card-choice
// panel open.
bool CanPlayerInteract(const RunData* run, const ReplayFlags& flags, bool originHeld, bool choicePanelOpen);

// Whether the end-turn control is available, given CanPlayerInteract's answer: no replay
// running, not the warcry step, no forced block, and no active card refusing the end of turn.
bool CanEndTurn(const RunData* run, const ReplayFlags& flags, bool playerMayAct);

// Whether a press on this card of the human may pick it up in the current step: in the warcry
// step only the creature whose warcry is awaited may.
bool MayPickUpInStep(const Battle& battle, const Card& card);

// Whether an active card refuses the human playing this hand card.
bool IsPlayRefused(const Battle& battle, Card& card);

// The first target in list order naming `card` (when given) or, when `slot` is given, the slot's
// place; null when none.
TargetPtr MatchValidTarget(const TargetList& validTargets, const Card* card, const SlotKey* slot);

enum class ReleaseOutcome {
    Play,               // send the command with the matched target, save, replay
    ReturnCard,         // the card goes back, nothing shown
    NotEnoughMana,      // "NotEnoughManaPrompt", then the card goes back
    InvalidTargetKeep,  // warcry targeting: "InvalidTarget", targeting goes on
};

struct ReleaseDecision {
    ReleaseOutcome outcome = ReleaseOutcome::ReturnCard;
    TargetPtr target;  // the matched target of a play
};

// What releasing the picked-up `card` over `hoveredCard` and/or `hoveredSlot` does. `cancelled`:
// the system cancelled the touch.
ReleaseDecision DecideRelease(Card& card, const Card* hoveredCard, const SlotKey* hoveredSlot, bool cancelled,
                              bool warcryTargeting);

// Whether the idle highlight may be shown while the opponent's events are replayed: only once
// the replay has stopped in the opponent's Defending step.
bool OpponentEventsAllowHighlight(const Battle& battle, const ReplayFlags& flags);
// A hand card gets the idle highlight when it can pay its cost without a target and has a target.
bool HandCardPlayable(Card& card);
// A board card of the human gets it when it has a target.
bool BoardCardUsable(Card& card);

// The end-turn button's label term once the step `step` has begun in the human's turn or the
// opponent's; null when the step leaves the label as the turn's start set it.
const char* EndTurnTermOfStep(bool humansTurn, GameStep step);
// The label term of a battle as it stands (a battle drawn from the live rules state, started or
// loaded): its step's, else its turn start's ("Wait" in the human's turn, "Enemy's Turn" in the
// opponent's); "Wait" before the first turn.
const char* EndTurnTermOfLiveStep(const Battle& battle);

// A stable order by the given name (equal names keep list order).
CardList SortedByName(const CardList& cards, const std::function<std::string(const Card&)>& nameOf);

}  // namespace play_rules
}  // namespace fb
