#pragma once
// Deck: a named list of card ids with a kind.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/card.h"
#include "game/enums.h"
#include "game/game_item.h"

namespace fb {

class Deck : public GameItem {
    FB_CLASS(Deck)
public:
    std::optional<std::string> collectionName;
    std::vector<std::string> cardIDs;
    DeckType deckType = DeckType::Normal;

    template <class V>
    void Fields(V& v) {
        GameItem::Fields(v);
        v("collectionName", collectionName);
        v("cardIDs", cardIDs);
        v("deckType", deckType);
    }
    FB_SAVED_FIELDS()

    CardList GetCardsInDeck() const;
    void SaveCards(const CardList& cards);
    std::vector<Faction> GetDeckFactions() const;
    std::vector<int> GetDeckFactionCounts() const;

    // The built-in decks (MainRun::GetDefaultDecks of the card catalogue, which installs itself
    // here with RegisterDefaultDecks): new objects on every call; empty until installed.
    using DefaultDecksSource = std::function<std::vector<std::shared_ptr<Deck>>()>;
    static void SetDefaultDecksSource(DefaultDecksSource source);
    static std::vector<std::shared_ptr<Deck>> GetDefaultDecks();
};

}  // namespace fb
