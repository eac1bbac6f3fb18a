#pragma once
// SettingsMenu: three volume sliders (master, effects, music), the interface language, the
// credits, the community page, and the buttons that resume, return to the title or surrender
// the battle in progress; in test mode also the debug tools that change the running battle. It
// applies the saved settings at start-up (LoadSettings).
//
// The community page's address is a setting: FB_COMMUNITY_URL when set, else the built-in
// default. It is opened only when it is a plain http(s) address, by the platform's link opener
// (never through a shell).
#include <array>
#include <string>
#include <vector>

#include "engine/core/reactive.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"
#include "engine/sdl/window_modes.h"
#include "shell/basic_menu.h"

namespace fb {

class MenuControl;
class Player;

class SettingsMenu : public BasicMenu {
public:
    static constexpr double SliderRestSeconds = 0.05;
    // The window sizes offered outside full screen.
    static constexpr std::array<std::array<int, 2>, 4> WindowSizes{{{1280, 720}, {1366, 768}, {1920, 1080}, {3840, 2160}}};
    static constexpr const char* DefaultCommunityUrl = "https://community.fortbreak.example.org/";

    engine::Slider* masterVolumeSlider = nullptr;
    engine::Slider* sfxVolumeSlider = nullptr;
    engine::Slider* musicVolumeSlider = nullptr;
    engine::Dropdown* languageSetting = nullptr;
    engine::Toggle* displayHandToggle = nullptr;
    engine::Dropdown* resolutionDropdown = nullptr;
    engine::Toggle* fullscreenToggle = nullptr;
    // The entries of the resolution list, in its order.
    std::vector<engine::DisplayMode> resolutions;
    engine::Button* resumeButton = nullptr;
    engine::Button* mainMenuButton = nullptr;
    engine::Button* surrenderButton = nullptr;
    engine::Button* creditsButton = nullptr;
    engine::Button* communityButton = nullptr;
    engine::Node* testItems = nullptr;
    engine::Node* testItems2 = nullptr;

    engine::InputField* cardIDToDrawPileInput = nullptr;
    engine::Button* cardIDToDrawPileButton = nullptr;
    engine::InputField* cardIDToEnemyHandInput = nullptr;
    engine::Button* cardIDToEnemyHandButton = nullptr;
    engine::InputField* cardIDToHandInput = nullptr;
    engine::Button* cardIDToHandButton = nullptr;
    engine::InputField* summonEnemyInput = nullptr;
    engine::Button* summonEnemyButton = nullptr;
    engine::InputField* changeDiceNumberInput = nullptr;
    engine::Button* changeDiceNumberButton = nullptr;
    engine::Button* maxManaButton = nullptr;
    engine::Button* etchEnemyUnitButton = nullptr;
    engine::Button* tapAllButton = nullptr;
    engine::Button* untapAllButton = nullptr;
    engine::Button* winBattleButton = nullptr;
    engine::Button* wipeMemoryButton = nullptr;
    engine::Button* showAllCardsButton = nullptr;
    engine::Button* nextBackground = nullptr;
    engine::Button* checkAchivementsButton = nullptr;

    static BasicMenu* Build(engine::Node& screenNode);
    std::string ScreenName() const override { return "SettingsMenu"; }
    void Awake() override;

    // The community page's address (the setting described above).
    static std::string CommunityUrl();

    // Applies the stored settings to the audio, the language and, when the screen exists, its
    // controls: once at start-up, after the save file is read. No sound plays meanwhile.
    void LoadSettings();
    static void LoadSettings(MenuControl& mc, SettingsMenu* screen);
    void ShowSettings();
    void ChangedLanguage(int value);
    void GoToMainMenu();
    void ResumePressed();
    void Surrender();
    void TestWinBattle();
    void WipeMemory();
    void CreditsPressed();
    void CommunityPressed();

    // The resolution controls (hidden whenever the screen opens). SetResOptions fills the list:
    // the display's modes in full screen, else the four window sizes at the current refresh rate,
    // and selects the last entry that matches the current size (in full screen also the refresh
    // rate), else the first.
    void SetResOptions();
    void SetNewScreenResolution();
    void SetResolution(int resolutionIndex);
    void ToggleFullscreen();

    // The debug tools.
    void CardToDrawPile();
    void CardToEnemyHand();
    void CardToHand();
    void SummonEnemy();
    void ChangeDiceNumber();
    void MaxMana();
    void EtchEnemyUnit();
    void TapAll(bool tap);
    void ShowAllCards();
    void NextBackgroundPressed();
    void CheckAchievements();

    // The volume handlers, as the sliders reach them once they rest.
    void MasterVolumeChanged(float v);
    void SfxVolumeChanged(float v);
    void MusicVolumeChanged(float v);

protected:
    void OnFirstActive() override;

private:
    // Ends the battle on screen with `winner`; false when there is no battle to end.
    bool EndBattle(int winner);
    // While the resolution list is rebuilt, its change handler stays silent.
    bool quietResolutionList_ = false;
    engine::Debouncer<float> masterRest_{SliderRestSeconds, [this](const float& v) { MasterVolumeChanged(v); }};
    engine::Debouncer<float> sfxRest_{SliderRestSeconds, [this](const float& v) { SfxVolumeChanged(v); }};
    engine::Debouncer<float> musicRest_{SliderRestSeconds, [this](const float& v) { MusicVolumeChanged(v); }};
};

}  // namespace fb
