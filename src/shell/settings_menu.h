#pragma once
// SettingsMenu: three volume sliders (master, effects, music), the interface language, the
// credits, the community page, and the buttons that resume, return to the title or surrender
// the battle in progress; in test mode also the debug tools that change the running battle. It
// applies the saved settings at start-up (LoadSettings).
//
// The community page's address is a setting: FB_COMMUNITY_URL when set, else the built-in
// default. It is opened only when it is a plain http(s) address, by the platform's link opener
// (never through a shell).
#include <string>

#include "engine/core/reactive.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

class MenuControl;
class Player;

class SettingsMenu : public BasicMenu {
public:
    static constexpr double SliderRestSeconds = 0.05;
    static constexpr const char* DefaultCommunityUrl = "https://community.fortbreak.example.org/";

    engine::Slider* masterVolumeSlider = nullptr;
    engine::Slider* sfxVolumeSlider = nullptr;
    engine::Slider* musicVolumeSlider = nullptr;
    engine::Dropdown* languageSetting = nullptr;
    engine::Toggle* displayHandToggle = nullptr;
    engine::Dropdown* resolutionDropdown = nullptr;
    engine::Toggle* fullscreenToggle = nullptr;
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
    engine::Debouncer<float> masterRest_{SliderRestSeconds, [this](const float& v) { MasterVolumeChanged(v); }};
    engine::Debouncer<float> sfxRest_{SliderRestSeconds, [this](const float& v) { SfxVolumeChanged(v); }};
    engine::Debouncer<float> musicRest_{SliderRestSeconds, [this](const float& v) { MusicVolumeChanged(v); }};
};

}  // namespace fb
