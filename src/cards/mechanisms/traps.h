#pragma once
// The two kinds of trap: one springs when an enemy attacks the fort of its lane, the other when
// an own creature of its lane is destroyed. Both act only while the card lies in zone Traps.
#include <memory>
#include <optional>

#include "game/card.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/unit.h"

namespace fb {

struct FortAttack {
    GameEventUnitAttackDeclared* event = nullptr;
    std::shared_ptr<Fort> fort;
    // The card named by the event's unitSaveID when it is a Unit, else null.
    std::shared_ptr<Unit> attacker;
};

// GameEventUnitAttackDeclared whose target names a Fort of the trap's owner in the trap's lane,
// while the trap is set. An attack on a unit or on another lane's fort does not count.
std::optional<FortAttack> FortAttackedInTrapLane(const Card& trap, GameEvent& e);

// GameEventUnitDestroyed of a unit of the trap's owner whose old lane is the trap's lane, while
// the trap is set; with enemyTurnOnly, only when the event was raised in the opponent's turn.
GameEventUnitDestroyed* OwnUnitDiedInTrapLane(const Card& trap, GameEvent& e, bool enemyTurnOnly);

// The first empty unit slot of `player` in `lane` (slot 0 before 1), or null.
TargetPtr FirstEmptySlotInLane(const Player& player, int lane);
// A random empty unit slot of `player` (shuffled, first), or null.
TargetPtr RandomEmptySlot(const Player& player);

// Fires the trap (trap event, then it is discarded) and summons it into `slot`.
void SpringAndSummonSelf(Unit& trap, const Target& slot);

}  // namespace fb
