#pragma once
// The ten tracked achievements. AchievementsMenu, a screen without visible content, hears every
// game event at the moment the rules raise it (UIEventGameEventCreated) and hands it to each
// achievement not completed yet. A completed achievement's id (its class name) joins the
// controller's completedAchievementIDs, saved with the progress by the next save, and is
// reported to the platform achievements hook, which does nothing in this build.
//
//   Achievement01..06  won Battle06, Battle16, Battle25, Battle35, Battle45, Battle50
//   Achievement07      won a draft battle with 2 or more battles of the run completed (the third)
//   Achievement08      won with a current deck of 60 or more cards
//   Achievement09      won with exactly one fort of the player standing
//   Achievement10      the player's sixth trap triggered in one battle
#include <memory>
#include <string>
#include <vector>

#include "shell/basic_menu.h"

namespace fb {

class GameEvent;

// The platform achievements hook: every operation is empty.
class SteamLogic {
public:
    void SetAchievementComplete(const std::string& /*achievementID*/) {}
    void ResetAchievements() {}
    void SyncAchievements() {}
    static SteamLogic& Main();
};

class Achievement {
public:
    virtual ~Achievement() = default;
    virtual void CheckGameEvent(GameEvent& /*gameEvent*/) {}
    virtual std::string GetUniqueID() const = 0;
    void Complete();
};

class AchievementsMenu : public BasicMenu {
public:
    std::vector<std::unique_ptr<Achievement>> achievements;

    static BasicMenu* Build(engine::Node& screenNode);
    std::string ScreenName() const override { return "AchievementsMenu"; }

    // Hands one raised event to the achievements not yet completed.
    void CheckGameEvent(GameEvent& gameEvent);

protected:
    void OnFirstActive() override;
};

}  // namespace fb
