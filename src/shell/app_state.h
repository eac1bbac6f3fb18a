#pragma once
// The state that lives as long as the application: the current run and the parked run of the
// other kind, the collection decks, the settings, the statistics and the completed
// achievements. The controller holds it; the save file writes and reads it.
#include <memory>
#include <string>
#include <vector>

#include "game/deck.h"
#include "game/run_data.h"
#include "shell/settings.h"

namespace fb {

struct AppState {
    std::vector<std::shared_ptr<Deck>> decks;
    std::shared_ptr<RunData> runData = std::make_shared<RunData>();
    std::shared_ptr<RunData> otherRunData = std::make_shared<RunData>();
    Settings settings;
    Stats stats;
    std::vector<std::string> completedAchievementIDs;
};

}  // namespace fb
