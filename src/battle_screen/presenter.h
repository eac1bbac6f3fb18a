#pragma once
// The battle screen's presenters: the human's hand, the opponent's hand and the board. The
// replay (VisualsControl) hands every logged event, one at a time, to each of them in this
// order: hand, opponent's hand, board; each starts whatever it shows at once and says how long
// the replay must wait before the next event. The replay then copies the event's stat snapshot
// into the widgets. A new or loaded battle is drawn straight from the live rules state after a
// reset.
//
// Rules every presenter keeps:
// - ProcessGameEvent runs once per replayed event, synchronously; its animations may run longer
//   than the time it returns. An event that means nothing to it returns {0, 0}.
// - Animation times take their sped-up value while the replay is sped up (Seconds below).
// - It reads the event's own fields and snapshot; cards named by save id are looked up in the
//   live run (RunData::GetCardBySaveID). It never commands the battle.
// - It may throw: the replay logs the error and counts the event as 0 s.
#include <cstdint>
#include <optional>

#include "game/game_event.h"

namespace fb {

namespace engine {
class Node;
}

class Card;
class VisibleCard;

// Every animation time of the battle screen while the replay is sped up.
inline constexpr float kSpedUpSeconds = 0.05f;

// How long the replay waits after an event: the normal time and the time while sped up.
struct EventDuration {
    float normal = 0;
    float spedUp = 0;

    // The usual pair: `normal`, or 0.05 s sped up.
    static EventDuration Of(float normal) { return {normal, kSpedUpSeconds}; }
    // The same time in both modes.
    static EventDuration Both(float seconds) { return {seconds, seconds}; }
    float Pick(bool spedUp) const { return spedUp ? this->spedUp : normal; }
    bool operator==(const EventDuration&) const = default;
};

class BattlePresenter {
public:
    virtual ~BattlePresenter() = default;

    // Starts the event's animation; returns the wait before the next event.
    virtual EventDuration ProcessGameEvent(const GameEventPtr& gameEvent) = 0;
    // Copies the event's stat snapshot into the widgets (see SnapshotStatsOf). Presenters
    // without stats (the opponent's hand) keep the default.
    virtual void UpdateCards(const GameEvent& gameEvent) { (void)gameEvent; }
    // Rebuilds the widgets from the live rules state, without animation.
    virtual void RenderCards() = 0;
    // Destroys every widget and clears the presenter's state.
    virtual void ResetBattle() = 0;
};

// What the rest of the battle screen asks of the human's hand beyond the replay.
class HandPresenter : public BattlePresenter {
public:
    // The panel the fan hangs in (a triggered trap is lifted to the centre under it).
    virtual engine::Node* HandPanel() const = 0;
    // Whether a card is held as the origin of a targeting arrow or drag.
    virtual bool HoldsTargetingOrigin() const = 0;
    // The hand's widget of a card, else (unless onlyInHand) the board's.
    virtual VisibleCard* GetVisibleCard(const Card* card, bool onlyInHand) const = 0;
};

// One card's entry in an event's stat snapshot.
struct SnapshotStats {
    int32_t power = 0, initialPower = 0, hp = 0, baseHP = 0, cost = 0, initialCost = 0;
};

// The snapshot values of the card with this save id, or none when the event does not list it
// (or its lists are shorter than its save ids).
std::optional<SnapshotStats> SnapshotStatsOf(const GameEvent& gameEvent, int32_t saveID);

}  // namespace fb
