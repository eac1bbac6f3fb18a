#pragma once
// An effect on each creature (or die) of a list: the list of victims is taken once, before the
// first hit, and worked through in order. A member that left the board meanwhile is still dealt
// its damage when its turn comes (damage does not look at the zone); a creature that arrives
// meanwhile is spared.
#include <memory>
#include <vector>

#include "cards/mechanisms/picks.h"
#include "game/dice.h"

namespace fb {

void DamageEach(const UnitList& victims, Card* source, int amount);
void DestroyEach(const UnitList& victims, Card* source);
void DamageEachDie(const std::vector<std::shared_ptr<Dice>>& dice, Card* source, int amount);

// Both players in the battle's order (player 0, then player 1), starting from a card's owner.
std::vector<Player*> PlayersInOrder(const Card& self);

// Every board unit of both players: player 0's, then player 1's (Battle::GetAllBoardUnits).
UnitList AllBoardUnits(const Card& self);

// Every enemy board unit, taken now, takes `amount` from `self`.
void DamageEachEnemyUnit(Card& self, int amount);

}  // namespace fb
