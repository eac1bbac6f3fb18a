#pragma once
// MainMenu: the title screen. Continues the campaign run in progress, starts a new campaign run
// (offering to skip the tutorial battles to a player who has played them), opens the draft and
// the settings, quits, and in test mode sends the player straight into test battles.
#include <array>
#include <memory>

#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

class Room;

class MainMenu : public BasicMenu {
public:
    static constexpr int TutorialBattles = 5;

    engine::RichText* versionText = nullptr;
    engine::Button* continueButton = nullptr;
    engine::Button* newGameButton = nullptr;
    engine::Button* draftButton = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Button* quitButton = nullptr;
    engine::CanvasGroup* buttonHolderCanvasGroup = nullptr;
    engine::Node* testButtons = nullptr;
    std::array<engine::Button*, 8> testButton{};

    // Builds the title's nodes from its layout under `screenNode` and adds the screen.
    static BasicMenu* Build(engine::Node& screenNode);

    std::string ScreenName() const override { return "MainMenu"; }
    void Awake() override;

    void ShowMainMenu();
    static bool HasPlayedTutorial();
    void OfferTutorialSkip();
    void StartNewRun(int battlesCompleted);

    // The button handlers (public so that tests press them as a player would).
    void ContinuePressed();
    void NewGamePressed();
    void DraftPressed();
    void SettingsPressed();
    void QuitPressed();
    void TestButtonPressed(int index);

protected:
    void OnFirstActive() override;
};

}  // namespace fb
