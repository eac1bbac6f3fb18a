#pragma once
// Random picks: the candidates, gathered in list order, are shuffled and the first is taken.
#include <functional>
#include <memory>
#include <vector>

#include "game/player.h"
#include "game/shuffle.h"
#include "game/unit.h"

namespace fb {

// Shuffles the candidates and returns the first; an empty value when there is none.
template <class T>
T PickRandom(std::vector<T> candidates) {
    if (candidates.empty()) return T{};
    Shuffle(candidates);
    return candidates.front();
}

using UnitList = std::vector<std::shared_ptr<Unit>>;

UnitList BoardUnitsWhere(const Player& player, const std::function<bool(Unit&)>& test);
CardList HandCards(const Player& player);

}  // namespace fb
