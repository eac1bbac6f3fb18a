#pragma once
// Dice conditions of the card abilities and the dice lists they search.
#include <memory>
#include <optional>
#include <vector>

#include "game/dice.h"
#include "game/enums.h"
#include "game/player.h"
#include "game/unit.h"

namespace fb {

// The die an ability needs on its creature: any die, or one of a colour.
struct DieNeed {
    std::optional<Faction> faction;
    bool Accepts(const Dice& die) const { return !faction || die.faction == *faction; }
};
inline DieNeed AnyDie() { return {}; }
inline DieNeed DieOf(Faction f) { return {f}; }

// The die lying on `unit` when it meets `need`, else null.
std::shared_ptr<Dice> AugmentingDie(Unit& unit, DieNeed need);
inline bool HasDie(Unit& unit, DieNeed need) { return AugmentingDie(unit, need) != nullptr; }

// A die in play is a shield or a die on a unit: any zone of GetDice but Limbo.
std::vector<std::shared_ptr<Dice>> DiceInPlay(const Player& player);
std::vector<std::shared_ptr<Dice>> DiceInPlayOf(const Player& player, Faction faction);
std::vector<std::shared_ptr<Dice>> ShieldDice(const Player& player);
// A die of `faction` in play showing a number from lo to hi.
bool DieInPlayShows(const Player& player, Faction faction, int lo, int hi);
// The die of `faction` in play with the highest number (the first of equals), or null.
std::shared_ptr<Dice> HighestDieInPlay(const Player& player, Faction faction);

}  // namespace fb
