#pragma once
// The built-in decks: seven player decks and the computer's decks of the campaign battles.
#include <memory>
#include <string>
#include <vector>

#include "game/deck.h"
#include "game/run_data.h"

namespace fb {

class MainRun {
public:
    // A new list of new decks on every call, in the fixed order of the table: callers may change
    // what they get without touching later calls. Every deck has save id 0.
    static std::vector<std::shared_ptr<Deck>> GetDefaultDecks();

    // The first built-in deck named `collectionName`, or null.
    static std::shared_ptr<Deck> GetDefaultDeck(const std::string& collectionName);

    // A new run, in its course, whose only and current deck is the first built-in deck with a
    // save id of its own: what a battle entered straight from its room (tools, tests) plays with.
    static std::shared_ptr<RunData> RunWithFirstDefaultDeck();
};

// Expands a short card id ("YC04", "US03") to its catalogue id ("YellowCreature04", "BlueSpell03").
// Returns an empty string for text that is not a short id.
std::string ExpandShortCardID(const std::string& shortID);

// Makes the rules' run start from these decks (RunData::BeginRun). Called by RegisterDefaultDecks
// and by the cards library's registration.
void RegisterDefaultDecks();

}  // namespace fb
