// Decks: a named list of card ids with a kind.
#include "game/deck.h"

#include <algorithm>

namespace fb {

// Each call makes new cards, so an id listed twice gives two separate objects and changes to them
// never reach the deck.
CardList Deck::GetCardsInDeck() const {
    CardList cards;
    cards.reserve(cardIDs.size());
    for (const std::string& id : cardIDs)
        if (CardPtr card = Card::GetCardByUniqueID(id)) cards.push_back(std::move(card));  // unknown ids are skipped
    return cards;
}

void Deck::SaveCards(const CardList& cards) {
    cardIDs.clear();
    for (const CardPtr& card : cards)
        if (card) cardIDs.push_back(card->GetUniqueID());
}

// Lists each faction once, in order of first appearance: Red, Neutral, Blue, Red gives Red, Blue.
std::vector<Faction> Deck::GetDeckFactions() const {
    std::vector<Faction> factions;
    for (const CardPtr& card : GetCardsInDeck())
        if (card->faction != Faction::Neutral && std::find(factions.begin(), factions.end(), card->faction) == factions.end())
            factions.push_back(card->faction);
    return factions;
}

// Counts run parallel to GetDeckFactions: Red, Neutral, Blue, Red gives 2, 1, with the neutral
// card left out of both lists.
std::vector<int> Deck::GetDeckFactionCounts() const {
    const CardList cards = GetCardsInDeck();
    std::vector<int> counts;
    for (Faction faction : GetDeckFactions())
        counts.push_back(static_cast<int>(
            std::count_if(cards.begin(), cards.end(), [faction](const CardPtr& c) { return c->faction == faction; })));
    return counts;
}

namespace {
// A function-local static is built on first use, so a source can be installed even during static
// initialisation.
Deck::DefaultDecksSource& Source() {
    static Deck::DefaultDecksSource source;
    return source;
}
}  // namespace

void Deck::SetDefaultDecksSource(DefaultDecksSource source) { Source() = std::move(source); }

std::vector<std::shared_ptr<Deck>> Deck::GetDefaultDecks() {
    // Calling an empty std::function would throw, hence the test first.
    if (!Source()) return {};
    return Source()();
}

}  // namespace fb
