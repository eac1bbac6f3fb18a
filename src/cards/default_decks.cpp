/*
 * Turns a compact table of deck rows into Deck objects and supplies them as the game's default
 * decks. Each row's text is split into short ids, which ExpandShortCardID converts to catalogue
 * ids. The run and lookup functions build on GetDefaultDecks, so each call works on decks of its
 * own.
 */
#include "cards/default_decks.h"

#include <sstream>

namespace fb {

namespace {

// A deck's cards are before, then run repeated times over, then after. A run of two ids with times
// 3 adds six cards.
struct DeckRow {
    const char* name;
    DeckType type;
    const char* before;  // ids before the repeated run
    const char* run;
    int times;
    const char* after;  // ids after the repeated run
};

constexpr DeckRow kDecks[] = {
#include "cards/default_decks_table.inc"
};

void AppendShortIDs(const char* text, std::vector<std::string>& out) {
    std::istringstream in(text);
    std::string word;
    while (in >> word) out.push_back(ExpandShortCardID(word));
}

}  // namespace

// Checks the form only, not whether such a card exists. Blue is written U because B stands for
// Black: "GC17" becomes "GreenCreature17".
std::string ExpandShortCardID(const std::string& shortID) {
    if (shortID.size() != 4) return {};
    const char* faction = nullptr;
    switch (shortID[0]) {
        case 'Y': faction = "Yellow"; break;
        case 'R': faction = "Red"; break;
        case 'G': faction = "Green"; break;
        case 'U': faction = "Blue"; break;
        case 'B': faction = "Black"; break;
        default: return {};
    }
    const char* kind = shortID[1] == 'S' ? "Spell" : shortID[1] == 'C' ? "Creature" : nullptr;
    if (!kind || shortID[2] < '0' || shortID[2] > '9' || shortID[3] < '0' || shortID[3] > '9') return {};
    return std::string(faction) + kind + shortID.substr(2);
}

std::vector<std::shared_ptr<Deck>> MainRun::GetDefaultDecks() {
    std::vector<std::shared_ptr<Deck>> decks;
    decks.reserve(std::size(kDecks));
    for (const DeckRow& row : kDecks) {
        auto deck = std::make_shared<Deck>();
        deck->collectionName = row.name;
        deck->deckType = row.type;
        AppendShortIDs(row.before, deck->cardIDs);
        for (int i = 0; i < row.times; ++i) AppendShortIDs(row.run, deck->cardIDs);
        AppendShortIDs(row.after, deck->cardIDs);
        decks.push_back(std::move(deck));
    }
    return decks;
}

std::shared_ptr<RunData> MainRun::RunWithFirstDefaultDeck() {
    auto run = std::make_shared<RunData>();
    run->inRun = true;
    auto decks = GetDefaultDecks();
    auto deck = decks.empty() ? std::make_shared<Deck>() : decks.front();
    // The deck comes from the table with save id 0, so it needs its own id before the run can
    // point to it as the current deck.
    deck->saveID = run->GetNextSaveID();
    run->decks.push_back(deck);
    run->currentDeckSaveID = deck->saveID;
    return run;
}

std::shared_ptr<Deck> MainRun::GetDefaultDeck(const std::string& collectionName) {
    // The list is temporary; the returned shared pointer keeps the matching deck alive after the
    // list is gone.
    for (auto& deck : GetDefaultDecks())
        if (deck->collectionName == collectionName) return deck;
    return nullptr;
}

void RegisterDefaultDecks() { Deck::SetDefaultDecksSource(&MainRun::GetDefaultDecks); }

}  // namespace fb
