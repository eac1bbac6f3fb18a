#pragma once
// The end of a battle. EndGameControl, a behaviour of the controller's node, answers the battle
// screen's victory and defeat animation messages: it hides the battle screen and runs the
// message's action, which opens VictoryMenu or DefeatMenu.
//
// VictoryMenu records the win (the room completed, the fight dropped from the run, progress
// counted up to the battle's place in the run's list, the tutorial flag, the draft count) and
// saves; its Continue leads through the battle's rewards (the card-choice panel), the
// post-battle conversation and back to the adventure. DefeatMenu records the loss (the room
// completed, the fight dropped, progress unchanged) and saves; its Continue returns to the
// adventure, which offers the same battle again.
#include <memory>

#include "engine/sdl/controls.h"
#include "engine/sdl/skeleton_graphic.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

class RoomBattle;

class EndGameControl : public engine::ComponentOf<EndGameControl> {
public:
    void Awake() override;
    void OnDestroy() override;
    static void ShowVictoryAnim(const std::function<void()>& action);
    static void ShowDefeatAnim(const std::function<void()>& action);
};

class VictoryMenu : public BasicMenu {
public:
    engine::Image* bgImage = nullptr;
    engine::Button* continueButton = nullptr;
    engine::SkeletonGraphic* skeletonGraphic = nullptr;
    std::shared_ptr<RoomBattle> lastBattle;

    static BasicMenu* Build(engine::Node& screenNode);
    std::string ScreenName() const override { return "VictoryMenu"; }
    void Awake() override;

    void ShowVictory();
    void ContinuePressed();

protected:
    void OnFirstActive() override;
};

class DefeatMenu : public BasicMenu {
public:
    engine::Image* bgImage = nullptr;
    engine::Button* continueButton = nullptr;
    engine::SkeletonGraphic* skeletonGraphic = nullptr;

    static BasicMenu* Build(engine::Node& screenNode);
    std::string ScreenName() const override { return "DefeatMenu"; }
    void Awake() override;

    void ShowDefeat();
    void ContinuePressed();

protected:
    void OnFirstActive() override;
};

}  // namespace fb
