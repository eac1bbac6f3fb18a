#pragma once
// What the deck builder and the draft screen work out from a list of cards, apart from any
// widget: the deck rules, the rows of a deck panel, its faction counts and cost curve, and the
// pool of a collection tab after the search.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/card.h"
#include "game/enums.h"

namespace fb {

// The tabs of the collection screen (numbered from 0).
enum class CollectionTab : int { Decks = 0, Creatures = 1, Spells = 2 };
const char* CollectionTabName(CollectionTab tab);

namespace deck_building {

// At most 3 distinct non-Neutral factions, no card id 4 times or more, at least 40 cards.
bool CheckDeckValidity(const CardList& cards);

struct DeckRow {
    CardPtr card;  // the first card of its id in the list
    int count = 0;
};
// One row per distinct id, ordered by cost (no target), then by id.
std::vector<DeckRow> DeckRows(const CardList& cards);

struct FactionCount {
    Faction faction = Faction::Neutral;
    int count = 0;
};
// The distinct non-Neutral factions in first-appearance order, each with its number of cards.
std::vector<FactionCount> FactionCounts(const CardList& cards);

// Bar i counts the cards of cost i; the last bar also every card that costs more.
std::vector<int> CostCurve(const CardList& cards, int bars);

// How many cards of the list have that id.
int CountOfID(const CardList& cards, const std::string& id);

// The pool cards shown on a card tab: creatures or spells, those whose lower-cased item name, id
// or localized faction name holds the lower-cased filter, ordered by faction, cost and id, the
// first card of each id. The Decks tab shows no cards.
struct PoolNames {
    std::function<std::string(const std::string& id)> itemName;
    std::function<std::string(Faction faction)> factionName;
};
CardList FilterPool(const CardList& pool, CollectionTab tab, std::string_view filterText, const PoolNames& names);

}  // namespace deck_building
}  // namespace fb
