#pragma once
// The event tests that the card abilities are built from. Each returns the typed event (or
// true) when the event is the one the ability waits for, else null (or false).
#include <memory>

#include "cards/mechanisms/die.h"
#include "game/card.h"
#include "game/game_events.h"

namespace fb {

template <class E>
E* EventAs(GameEvent& e) {
    return EventCast<E>(&e);
}
template <class E>
E* EventAs(const GameEventPtr& e) {
    return EventCast<E>(e.get());
}

// The card of `saveID` in the card's run, or null (also for a card without a run).
CardPtr CardBySaveID(const Card& self, int32_t saveID);
template <class T>
std::shared_ptr<T> CardAs(const Card& self, int32_t saveID) {
    return std::dynamic_pointer_cast<T>(CardBySaveID(self, saveID));
}

// The owner's opponent, or null.
Player* Opponent(const Card& self);
int OwnerIndex(const Card& self);

// The start of combat in the owner's turn: GameEventTurnPhaseBegun of phase Combat whose
// current player is the owner, the card on the Board (unless requireBoard is false) and the die
// condition met. Raised in round 1 too, where no attack follows.
bool IsCombatStart(Unit& self, GameEvent& e, DieNeed need, bool requireBoard = true);
// The same without any die condition.
bool IsCombatStartNoDie(Unit& self, GameEvent& e, bool requireBoard = true);

// GameEventUnitAttackDeclared whose unitSaveID is this card.
GameEventUnitAttackDeclared* AttackDeclaredBy(const Card& self, GameEvent& e);
// GameEventUnitDestroyed of this card (no zone test: the card already lies in the discard pile).
GameEventUnitDestroyed* DestroyedSelf(const Card& self, GameEvent& e);
// Any GameEventTurnEnded.
bool IsTurnEnd(GameEvent& e);
// GameEventTurnEnded of the owner's turn, the card on the Board when requireBoard.
bool IsOwnTurnEnd(const Card& self, GameEvent& e, bool requireBoard);
// The event was raised in the opponent's turn.
bool IsOpponentsTurn(const Card& self, const GameEvent& e);

}  // namespace fb
