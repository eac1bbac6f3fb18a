#pragma once
// screen-bot's tour of the game's screens (tour.cpp, tour_draft.cpp).
#include <string>

#include "session.h"

namespace fb::bot {

// The tour, by pointer only: the title, Continue (or New Adventure on a fresh start), the
// adventure, its settings and back, then for each battle the conversation, the battle, the
// victory or defeat screen, the rewards and the conversation after a win, and the adventure
// again; then the collection from the adventure with a deck edited and saved, the card gallery
// with a card inspected, the title, and a whole draft with its first battle (tour_draft.cpp).
// A picture of every screen shown goes to the shots folder.
Summary RunTour(Session& session, Driver& driver);
// Writes the save of a campaign run with `battlesCompleted` battles done and the tutorials
// (battles and deck building) completed, by the game's own save code.
bool WriteTourSave(const std::string& dataDir, int battlesCompleted);

}  // namespace fb::bot
