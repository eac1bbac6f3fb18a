#pragma once
// The catalogue: the 150 collectible cards in their fixed order, and the one card outside it
// whose class name stands for an opponent without a picture of its own.
#include <string>
#include <vector>

#include "game/card.h"
#include "game/unit.h"

namespace fb {

// CardList::GetAllCards (declared with CardList in game/card.h, defined here): a new list of 150
// new cards, one of each catalogue class, in catalogue order: Yellow, Red, Green, Blue, Black;
// within a faction spells 01-06, then creatures 01-24. An id whose class is not registered is
// left out with a developer-log line.

// The 150 catalogue ids in catalogue order.
const std::vector<std::string>& CatalogueIDs();

// Default `enemyAvatarID` of every battle room; no part of the game makes one.
class DefaultEnemyAvatarCard : public Unit {
    FB_CLASS(DefaultEnemyAvatarCard)
public:
    DefaultEnemyAvatarCard();
};

// Registers DefaultEnemyAvatarCard and makes Card::GetAllCards answer with CardList::GetAllCards.
void RegisterCatalogue();

}  // namespace fb
