/*
 * Builds the ordered list of catalogue ids from a naming pattern and turns it into cards through
 * the registry. RegisterCatalogue hands that builder to Card, so it has to run before Card is
 * asked for all cards.
 */
#include "cards/card_list.h"

#include <cstdio>

#include "cards/mechanisms/stats.h"
#include "engine/core/log.h"
#include "game/registry.h"

namespace fb {
namespace {

// Five factions with 6 spells and 24 creatures each give 150 ids. Blue is fourth, so BlueSpell01
// sits at index 90.
std::vector<std::string> BuildCatalogueIDs() {
    static const char* const kFactions[] = {"Yellow", "Red", "Green", "Blue", "Black"};
    std::vector<std::string> ids;
    ids.reserve(150);
    char number[8];
    for (const char* faction : kFactions) {
        for (int i = 1; i <= 6; ++i) {
            std::snprintf(number, sizeof number, "%02d", i);
            ids.push_back(std::string(faction) + "Spell" + number);
        }
        for (int i = 1; i <= 24; ++i) {
            std::snprintf(number, sizeof number, "%02d", i);
            ids.push_back(std::string(faction) + "Creature" + number);
        }
    }
    return ids;
}

}  // namespace

const std::vector<std::string>& CatalogueIDs() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const std::vector<std::string> ids = BuildCatalogueIDs();
    return ids;
}

CardList CardList::GetAllCards() {
    CardList cards;
    cards.reserve(CatalogueIDs().size());
    for (const std::string& id : CatalogueIDs()) {
        if (CardPtr card = Card::GetCardByUniqueID(id))
            cards.push_back(std::move(card));
        else
            engine::LogWarning("CardList: no card class for " + id + ", left out of the catalogue");
    }
    return cards;
}

DefaultEnemyAvatarCard::DefaultEnemyAvatarCard() { SetCreatureStats(*this, Faction::Yellow, 2, 2, 2); }

void RegisterCatalogue() {
    Registry::Cards().Add<DefaultEnemyAvatarCard>();
    Card::SetAllCardsProvider(&CardList::GetAllCards);
}

}  // namespace fb
