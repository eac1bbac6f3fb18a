#pragma once
// The tutorial messages: published by the tutorial scripts, drawn by the battle screen's
// tutorial overlay. Part of the UI message catalogue (shell/ui_events.h includes this), kept
// here so that the scripts can publish them without depending on the shell.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/vec.h"

namespace fb {

enum class TutorialInfoType { Centre = 0, Left = 1, Right = 2, Down = 3, Up = 4 };

// A box in world units: its lower-left and upper-right corners.
struct WorldArea {
    engine::Vec3 min, max;
};

// A centre popup whose button runs the action.
struct UIEventShowTutorialPrompt {
    std::string promptText;
    std::function<void()> actionToPerform;
    bool wideSize = false;
};

// A blocking information panel at a world position whose button runs the action.
struct UIEventShowTutorialInfo {
    std::string promptText;
    engine::Vec3 infoPosition;
    TutorialInfoType infoType = TutorialInfoType::Centre;
    std::function<void()> actionToPerform;
    bool wideSize = false;
    // The centre of the widget a side panel's pointer points at (as the screen hooks gave it):
    // the panel is moved until its pointer reaches the widget's edge.
    std::optional<engine::Vec3> pointsAt = std::nullopt;
};

// A left or right instruction panel.
struct UIEventShowTutorialInstruction {
    std::string promptText;
    engine::Vec3 infoPosition;
    TutorialInfoType infoType = TutorialInfoType::Centre;
    // What the instruction asks the player to press: the panel leaves it uncovered.
    std::optional<WorldArea> keepClear = std::nullopt;
    // The centre of the widget the instruction was placed by (as the screen hooks gave it): the
    // panel leaves that widget uncovered too.
    std::optional<engine::Vec3> pointsAt = std::nullopt;
};

// One more information panel.
struct UIEventSpawnExtraTutorialInfo {
    std::string infoText;
    engine::Vec3 infoPosition;
    TutorialInfoType infoType = TutorialInfoType::Centre;
    std::optional<engine::Vec3> pointsAt = std::nullopt;  // as for an information panel
};

// Hides every tutorial panel.
struct UIEventHideTutorialPanels {};

}  // namespace fb
