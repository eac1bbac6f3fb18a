/*
 * Applies the stored options to the audio mixer, the language and the screen's controls, writes
 * the player's changes back to the controller's settings, and offers ways out of the menu and a
 * set of battle test tools. Awake looks up the parts, OnFirstActive connects them to the handlers,
 * and LoadSettings fills them without notifying those handlers. Volume changes stay in memory
 * until something saves, such as resuming or going to the main menu. The battle tools reach the
 * current battle through the controller's run data, and those that change it finish with
 * StartBattleReplay.
 */
#include "shell/settings_menu.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/audio.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/platform_services.h"
#include "engine/sdl/layout.h"
#include "game/battle.h"
#include "game/card.h"
#include "game/dice.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/battle_link.h"
#include "shell/localized_text.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;

namespace {

// Looked up anew on each call, so no pointer to a battle is kept between presses. Null without a
// controller, a run or a battle.
Battle* CurrentBattle() {
    MenuControl* mc = MenuControl::Instance;
    return mc && mc->runData ? mc->runData->battle.get() : nullptr;
}

// Index 0 is the human and 1 the enemy throughout the tools below. Null when there is no battle,
// which callers use as their test for one.
Player* PlayerOf(int index) {
    Battle* b = CurrentBattle();
    return b ? b->GetPlayer(index) : nullptr;
}

// A new card of the collectible catalogue whose id is exactly `id`, or null.
CardPtr CatalogueCard(const std::string& id) {
    // The catalogue is searched first so that only a full, exact match reaches GetCardByUniqueID;
    // a partial or mistyped id ends as null and the tools then do nothing.
    for (const CardPtr& c : Card::GetAllCards())
        if (c && c->GetUniqueID() == id) return Card::GetCardByUniqueID(id);
    return nullptr;
}

// A field missing from the layout reads as empty text, so the tools need no null test of their
// own.
std::string InputText(engine::InputField* input) { return input ? input->Text() : std::string(); }

// The battle's log already holds the end of the game.
bool GameEnded(const Battle& battle) {
    for (const GameEventPtr& e : battle.gameEvents)
        if (EventCast<GameEventGameEnded>(e.get())) return true;
    return false;
}

}  // namespace

BasicMenu* SettingsMenu::Build(Node& screenNode) {
    // The layout has to exist before the component is added, because Awake finds its parts by node
    // name. The result is not tested: without a layout the screen still gets its component, with
    // its parts left null.
    ScreenLayout::LoadScreen("SettingsMenu", screenNode);
    return screenNode.AddComponent<SettingsMenu>();
}

std::string SettingsMenu::CommunityUrl() {
    const char* url = std::getenv("FB_COMMUNITY_URL");
    // The environment variable replaces the default address only when it is set and not empty.
    return url && *url ? std::string(url) : std::string(DefaultCommunityUrl);
}

void SettingsMenu::Awake() {
    Node& root = *GetNode();
    // Passing the screen's name makes each missing part leave a warning in the log. The part
    // itself stays null, which is why the code below tests these pointers before using them.
    const std::string me = ScreenName();
    masterVolumeSlider = FindWidget<engine::Slider>(root, "MasterVolumeSlider", me);
    sfxVolumeSlider = FindWidget<engine::Slider>(root, "SfxVolumeSlider", me);
    musicVolumeSlider = FindWidget<engine::Slider>(root, "MusicVolumeSlider", me);
    languageSetting = FindWidget<engine::Dropdown>(root, "LanguageSetting", me);
    displayHandToggle = FindWidget<engine::Toggle>(root, "DisplayHandToggle", me);
    resolutionDropdown = FindWidget<engine::Dropdown>(root, "ResolutionDropdown", me);
    fullscreenToggle = FindWidget<engine::Toggle>(root, "FullscreenToggle", me);
    resumeButton = FindWidget<engine::Button>(root, "ResumeButton", me);
    mainMenuButton = FindWidget<engine::Button>(root, "MainMenuButton", me);
    surrenderButton = FindWidget<engine::Button>(root, "SurrenderButton", me);
    creditsButton = FindWidget<engine::Button>(root, "CreditsButton", me);
    communityButton = FindWidget<engine::Button>(root, "CommunityButton", me);
    testItems = FindNode(root, "TestItems", me);
    testItems2 = FindNode(root, "TestItems2", me);
    auto tool = [&](const char* name) { return FindWidget<engine::Button>(root, name, me); };
    auto input = [&](const char* name) { return FindWidget<engine::InputField>(root, name, me); };
    cardIDToDrawPileInput = input("CardIDToDrawPileInput");
    cardIDToDrawPileButton = tool("CardIDToDrawPileButton");
    cardIDToEnemyHandInput = input("CardIDToEnemyHandInput");
    cardIDToEnemyHandButton = tool("CardIDToEnemyHandButton");
    cardIDToHandInput = input("CardIDToHandInput");
    cardIDToHandButton = tool("CardIDToHandButton");
    summonEnemyInput = input("SummonEnemyInput");
    summonEnemyButton = tool("SummonEnemyButton");
    changeDiceNumberInput = input("ChangeDiceNumberInput");
    changeDiceNumberButton = tool("ChangeDiceNumberButton");
    maxManaButton = tool("MaxManaButton");
    etchEnemyUnitButton = tool("EtchEnemyUnitButton");
    tapAllButton = tool("TapAllButton");
    untapAllButton = tool("UntapAllButton");
    winBattleButton = tool("WinBattleButton");
    wipeMemoryButton = tool("WipeMemoryButton");
    showAllCardsButton = tool("ShowAllCardsButton");
    nextBackground = tool("NextBackgroundButton");
    checkAchivementsButton = tool("CheckAchievementsButton");
}

void SettingsMenu::OnFirstActive() {
    engine::MessageBroker::Instance().Subscribe<UIEventShowSettings>(this, [this](const UIEventShowSettings&) { ShowSettings(); });
    // The three volume sliders only push their values into the rest members here; the mixer and
    // the settings are changed in the VolumeChanged methods.
    if (masterVolumeSlider) masterVolumeSlider->onValueChanged.Subscribe([this](float v) { masterRest_.Push(v); }, this);
    if (sfxVolumeSlider) sfxVolumeSlider->onValueChanged.Subscribe([this](float v) { sfxRest_.Push(v); }, this);
    if (musicVolumeSlider) musicVolumeSlider->onValueChanged.Subscribe([this](float v) { musicRest_.Push(v); }, this);
    if (languageSetting) languageSetting->onValueChanged.Subscribe([this](int v) { ChangedLanguage(v); }, this);
    if (displayHandToggle)
        displayHandToggle->onValueChanged.Subscribe(
            [this](bool on) {
                Mc()->settings.displayHand = on;
                if (IsOpen()) Mc()->PlaySound("SFX", "PressButton");
            },
            this);
    // Skips buttons the layout lacks. The handlers capture nothing and get the screen as an
    // argument, so one helper serves every plain button.
    auto wire = [this](engine::Button* b, auto fn) {
        if (b) b->onClick.Subscribe([this, fn] { fn(this); }, this);
    };
    if (resolutionDropdown)
        resolutionDropdown->onValueChanged.Subscribe(
            [this](int) {
                // ToggleFullscreen raises this flag while it refills the list, so that a change
                // reported by the list is not taken for the player's choice and applied a second
                // time.
                if (!quietResolutionList_) SetNewScreenResolution();
            },
            this);
    if (fullscreenToggle) fullscreenToggle->onValueChanged.Subscribe([this](bool) { ToggleFullscreen(); }, this);
    wire(resumeButton, [](SettingsMenu* s) { s->ResumePressed(); });
    wire(mainMenuButton, [](SettingsMenu* s) { s->GoToMainMenu(); });
    wire(surrenderButton, [](SettingsMenu* s) { s->Surrender(); });
    wire(creditsButton, [](SettingsMenu* s) { s->CreditsPressed(); });
    wire(communityButton, [](SettingsMenu* s) { s->CommunityPressed(); });
    wire(cardIDToDrawPileButton, [](SettingsMenu* s) { s->CardToDrawPile(); });
    wire(cardIDToEnemyHandButton, [](SettingsMenu* s) { s->CardToEnemyHand(); });
    wire(cardIDToHandButton, [](SettingsMenu* s) { s->CardToHand(); });
    wire(summonEnemyButton, [](SettingsMenu* s) { s->SummonEnemy(); });
    wire(changeDiceNumberButton, [](SettingsMenu* s) { s->ChangeDiceNumber(); });
    wire(maxManaButton, [](SettingsMenu* s) { s->MaxMana(); });
    wire(etchEnemyUnitButton, [](SettingsMenu* s) { s->EtchEnemyUnit(); });
    wire(tapAllButton, [](SettingsMenu* s) { s->TapAll(true); });
    wire(untapAllButton, [](SettingsMenu* s) { s->TapAll(false); });
    wire(winBattleButton, [](SettingsMenu* s) { s->TestWinBattle(); });
    wire(wipeMemoryButton, [](SettingsMenu* s) { s->WipeMemory(); });
    wire(showAllCardsButton, [](SettingsMenu* s) { s->ShowAllCards(); });
    wire(nextBackground, [](SettingsMenu* s) { s->NextBackgroundPressed(); });
    wire(checkAchivementsButton, [](SettingsMenu* s) { s->CheckAchievements(); });
}

// ---- settings ------------------------------------------------------------------------------

void SettingsMenu::LoadSettings() { LoadSettings(*Mc(), this); }

// Works with a null screen too: the settings, the mixer and the language are still applied, and
// only the controls are skipped. Run it after the settings have been read, since it both uses and
// adjusts them.
void SettingsMenu::LoadSettings(MenuControl& mc, SettingsMenu* screen) {
    Settings& s = mc.settings;
    // Applying stored values makes no sound, whatever the controls report.
    const bool wasSuppressed = mc.sound.Suppressed();
    mc.sound.SetSuppressed(true);
    // The sliders show the stored values, and the mixer gets them at once (the same work as
    // their handlers, without the test sound of a player's move).
    if (screen && screen->masterVolumeSlider) screen->masterVolumeSlider->SetValueWithoutNotify(s.masterVolume);
    if (screen && screen->sfxVolumeSlider) screen->sfxVolumeSlider->SetValueWithoutNotify(s.sfxVol);
    if (screen && screen->musicVolumeSlider) screen->musicVolumeSlider->SetValueWithoutNotify(s.musicVol);
    auto& audio = engine::Audio::Main();
    audio.SetListenerVolume(s.masterVolume);
    // Both formulas are linear in decibels. At 0.5 the effects group gets -0.5 * 80 * 0.7 = -28
    // dB, and the music group below gets -0.5 * 80 = -40 dB.
    audio.SetGroupDecibels(engine::Audio::kEffectsGroup, Settings::EffectsDecibels(s.sfxVol));
    audio.SetGroupDecibels(engine::Audio::kMusicGroup, Settings::MusicDecibels(s.musicVol));

    // English is 0, the same as the default, so the number alone cannot tell a choice from an
    // untouched setting. The system's language is tried only while languageChosen is false; a
    // player who picked English keeps it. The guess does not set languageChosen.
    if (!s.languageChosen && s.languageInt == 0)
        if (ITermSource* terms = mc.text.TermSource())
            s.languageInt = LocalizedText::ChooseStartLanguage(LocalizedText::SystemLanguageName(), *terms);
    if (engine::Dropdown* list = screen ? screen->languageSetting : nullptr) {
        list->ClearOptions();
        list->AddOptions(std::vector<std::string>(LocalizedText::LanguageMenuNames.begin(), LocalizedText::LanguageMenuNames.end()));
        // Set without notifying, because ChangedLanguage would treat a value arriving while the
        // screen is open as the player's choice and save it.
        list->SetValueWithoutNotify(s.languageInt);
        list->RefreshShownValue();
    }
    mc.SetLanguage(s.languageInt);

    // The hand-display option is always off in play, and its toggle hidden.
    engine::Toggle* toggle = screen ? screen->displayHandToggle : nullptr;
    if (toggle) toggle->SetIsOnWithoutNotify(s.displayHand);
    // Overwrites the stored value in the settings themselves, so a later save writes false as
    // well.
    s.displayHand = false;
    if (toggle) {
        toggle->SetIsOnWithoutNotify(false);
        toggle->GetNode()->SetActive(false);
    }
    mc.sound.SetSuppressed(wasSuppressed);
}

void SettingsMenu::ShowSettings() {
    ShowMenu(false);
    MenuControl& mc = *Mc();
    if (testItems) testItems->SetActive(mc.testMode);
    if (testItems2) testItems2->SetActive(mc.testMode);
    // Surrender needs both a run in progress and the battle screen open, since EndBattle refuses
    // without that screen.
    if (surrenderButton) surrenderButton->GetNode()->SetActive(mc.runData && mc.runData->inRun && BattleScreenOpen());
    if (resolutionDropdown) resolutionDropdown->GetNode()->SetActive(false);
    if (fullscreenToggle) fullscreenToggle->GetNode()->SetActive(false);
    // The rows stack by what is shown: placed now, so the controls are where they are drawn.
    engine::Layout::Rebuild(GetNode());
    mc.LogEvent("ShowSettingsMenu");
}

void SettingsMenu::MasterVolumeChanged(float v) {
    engine::Audio::Main().SetListenerVolume(v);
    Mc()->settings.masterVolume = v;
    // The test sound is for a player moving the slider, so a change that arrives while the screen
    // is closed stays silent. It is played after the new volume is set and is therefore heard at
    // that level.
    if (IsOpen()) Mc()->PlaySound("SFX", "TestVolume");
}

void SettingsMenu::SfxVolumeChanged(float v) {
    engine::Audio::Main().SetGroupDecibels(engine::Audio::kEffectsGroup, Settings::EffectsDecibels(v));
    Mc()->settings.sfxVol = v;
    if (IsOpen()) Mc()->PlaySound("SFX", "TestVolume");
}

// Unlike the other two volumes this one plays no test sound.
void SettingsMenu::MusicVolumeChanged(float v) {
    engine::Audio::Main().SetGroupDecibels(engine::Audio::kMusicGroup, Settings::MusicDecibels(v));
    Mc()->settings.musicVol = v;
}

void SettingsMenu::ChangedLanguage(int value) {
    MenuControl& mc = *Mc();
    // Stored before the save below, so that the file gets the new language. Only a change made on
    // the open screen counts as a choice and is saved at once; otherwise it is just applied.
    mc.settings.languageInt = value;
    if (IsOpen()) {
        mc.settings.languageChosen = true;
        mc.PlaySound("SFX", "PressButton");
        mc.dataControl.SaveData();
    }
    // The language is switched first, because the refresh that follows redraws the texts from it.
    mc.SetLanguage(value);
    mc.RefreshLanguageOnScreen();
}

// ---- leaving -------------------------------------------------------------------------------

void SettingsMenu::ResumePressed() {
    // The volume handlers change the settings only in memory; this save is what keeps them when
    // the player resumes.
    Mc()->dataControl.SaveData();
    Mc()->PlaySound("SFX", "PressButton");
    CloseMenu();
}

void SettingsMenu::GoToMainMenu() {
    MenuControl& mc = *Mc();
    mc.dataControl.SaveData();
    mc.PlaySound("SFX", "PressButton");
    mc.HideSubMenus();
    mc.ShowMainMenu();
}

// Ends the battle in favour of player `winner`: 0 for the human, 1 for the enemy. Returns false
// and changes nothing when there is no battle, its screen is not open, or the log already holds an
// end. Otherwise the menu closes, the end is broadcast and the replay is started to show it.
bool SettingsMenu::EndBattle(int winner) {
    Battle* battle = CurrentBattle();
    if (!battle || !BattleScreenOpen()) return false;
    // Once the game has ended, a second end would raise a second victory or defeat.
    if (GameEnded(*battle)) {
        engine::LogWarning("Settings: the battle has already ended; nothing to surrender");
        return false;
    }
    CloseMenu();
    auto ended = std::make_shared<GameEventGameEnded>();
    ended->winningPlayerIndex = winner;
    battle->BroadCastGameEvent(ended);
    StartBattleReplay();
    return true;
}

void SettingsMenu::Surrender() {
    // Tested here as well as in EndBattle, so that a press outside a battle neither saves nor
    // makes a sound.
    if (!BattleScreenOpen()) return;
    MenuControl& mc = *Mc();
    // The save holds the battle as it was before the surrender.
    mc.dataControl.SaveData();
    mc.PlaySound("SFX", "PressButton");
    EndBattle(1);
}

void SettingsMenu::TestWinBattle() { EndBattle(0); }

void SettingsMenu::WipeMemory() {
    // The data is reset before the reload is requested, so the application does not start again
    // from the old save.
    Mc()->dataControl.ResetData();
    engine::PlatformServices::Main().RequestReload();
}

void SettingsMenu::CreditsPressed() {
    MenuControl& mc = *Mc();
    mc.PlaySound("SFX", "PressButton");
    mc.ShowCentreNotification(mc.GetLocalizedString("CreditsList"), nullptr, true);
}

void SettingsMenu::CommunityPressed() {
    Mc()->PlaySound("SFX", "PressButton");
    engine::PlatformServices::Main().OpenUrl(CommunityUrl());
}

// ---- resolution ----------------------------------------------------------------------------

void SettingsMenu::SetResOptions() {
    auto& window = engine::WindowModes::Main();
    const bool fullScreen = fullscreenToggle && fullscreenToggle->IsOn();
    const engine::DisplayMode current = window.CurrentMode();
    resolutions.clear();
    if (fullScreen) {
        resolutions = window.SupportedModes();
    } else {
        // The fixed sizes borrow the display's refresh rate, and so does `now` below. The
        // comparison therefore depends on width and height alone: a 1920 x 1080 window matches a
        // 1920 x 1080 row at whatever rate.
        for (const auto& [w, h] : WindowSizes) resolutions.push_back({w, h, current.refreshRate});
    }
    engine::DisplayMode now = current;
    if (!fullScreen) {
        const engine::DisplayMode size = window.WindowSize();
        now = {size.width, size.height, current.refreshRate};
    }
    // Stays at the first row when no entry equals the present mode, for example after the window
    // was given a size outside the list.
    int selected = 0;
    std::vector<std::string> names;
    for (size_t i = 0; i < resolutions.size(); ++i) {
        const engine::DisplayMode& r = resolutions[i];
        names.push_back(std::to_string(r.width) + " x " + std::to_string(r.height));
        if (r == now) selected = static_cast<int>(i);
    }
    // The modes are already stored by now, so SetResolution can work even when the layout has no
    // dropdown.
    if (!resolutionDropdown) return;
    resolutionDropdown->ClearOptions();
    resolutionDropdown->AddOptions(names);
    resolutionDropdown->SetValueWithoutNotify(selected);
    resolutionDropdown->RefreshShownValue();
    resolutionDropdown->interactable = true;
}

void SettingsMenu::SetNewScreenResolution() {
    if (!IsOpen() || !resolutionDropdown) return;
    Mc()->PlaySound("SFX", "PressButton");
    SetResolution(resolutionDropdown->Value());
}

void SettingsMenu::SetResolution(int resolutionIndex) {
    // Guards against an index from an older list, and refuses every index while the list is empty.
    if (resolutionIndex < 0 || resolutionIndex >= static_cast<int>(resolutions.size())) return;
    auto& window = engine::WindowModes::Main();
    window.Apply(resolutions[static_cast<size_t>(resolutionIndex)], window.FullScreen());
}

void SettingsMenu::ToggleFullscreen() {
    if (!IsOpen()) return;
    Mc()->PlaySound("SFX", "PressButton");
    quietResolutionList_ = true;
    // The order counts: the list is refilled from the toggle's new state, its first entry is
    // applied under the window's present mode, and only then is the mode switched. SetResOptions
    // may have selected another row, so the dropdown is set back to 0 to match what was applied.
    SetResOptions();
    SetResolution(0);
    engine::WindowModes::Main().SetFullScreen(fullscreenToggle && fullscreenToggle->IsOn());
    if (resolutionDropdown) resolutionDropdown->SetValueWithoutNotify(0);
    quietResolutionList_ = false;
}

// ---- debug tools ---------------------------------------------------------------------------

void SettingsMenu::CardToDrawPile() {
    Player* human = PlayerOf(0);
    if (!human || !BattleScreenOpen()) return;
    const std::string id = InputText(cardIDToDrawPileInput);
    CardPtr card = CatalogueCard(id);
    if (!card) return;
    CardPtr added = human->AddCard(card);
    // Everything after this works on the card AddCard returned, not on the one passed in. The card
    // goes to the draw pile before being moved to the front, which is the top of the pile named in
    // the message.
    if (!added) return;
    added->ChangeLocation(added.get(), CardLocation::DrawPile, false);
    human->MoveToFront(added.get());
    StartBattleReplay();
    Mc()->ShowCentreNotification(id + " added to top of draw pile.", nullptr);
}

void SettingsMenu::CardToEnemyHand() {
    Player* enemy = PlayerOf(1);
    if (!enemy || !BattleScreenOpen()) return;
    if (CardPtr card = CatalogueCard(InputText(cardIDToEnemyHandInput))) {
        enemy->CreateCardInHand(card);
        StartBattleReplay();
    }
}

void SettingsMenu::CardToHand() {
    Player* human = PlayerOf(0);
    if (!human || !BattleScreenOpen()) return;
    if (CardPtr card = CatalogueCard(InputText(cardIDToHandInput))) {
        human->CreateCardInHand(card);
        StartBattleReplay();
    }
}

void SettingsMenu::SummonEnemy() {
    Player* enemy = PlayerOf(1);
    if (!enemy || !BattleScreenOpen()) return;
    const std::string id = InputText(summonEnemyInput);
    CardPtr card = CatalogueCard(id);
    if (!card) return;
    // Tested before anything is created, so a card that is not a unit does not end up in the
    // enemy's hand.
    if (!std::dynamic_pointer_cast<Unit>(card)) {
        engine::LogWarning("Summon enemy: " + id + " is not a creature card; nothing summoned");
        return;
    }
    // Takes the first board target in the order GetAllTargets gives. Finding it before creating
    // the card means that when there is none the enemy's hand stays as it was.
    TargetPtr place;
    for (const TargetPtr& t : enemy->GetAllTargets())
        if (t && t->cardLocation == CardLocation::Board) {
            place = t;
            break;
        }
    if (!place) return;
    // The unit goes through the hand first, and it is the created copy that is summoned. The cast
    // is repeated because CreateCardInHand's result is a separate value that may be null.
    auto unit = std::dynamic_pointer_cast<Unit>(enemy->CreateCardInHand(card));
    if (!unit) return;
    enemy->SummonUnit(unit, place->laneIndex, place->slotIndex);
    StartBattleReplay();
}

void SettingsMenu::ChangeDiceNumber() {
    const std::string text = InputText(changeDiceNumberInput);
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be one number: "4" passes, while "4x" stops before its end, " 4" does
    // not parse, and a value too large for an int gives an error.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return;
    for (int p = 0; p < 2; ++p)
        if (Player* player = PlayerOf(p))
            for (const auto& die : player->GetDice()) die->ChangeNumber(number);
    StartBattleReplay();
}

void SettingsMenu::MaxMana() {
    if (!BattleScreenOpen()) return;
    // Both sides get the same changes, with the maximum changed before the mana itself.
    for (int p = 0; p < 2; ++p)
        if (Player* player = PlayerOf(p)) {
            player->ChangeMaxMana(10);
            player->ChangeMana(10);
            player->ChangeMana(1);
        }
    StartBattleReplay();
}

void SettingsMenu::EtchEnemyUnit() {
    Player* enemy = PlayerOf(1);
    if (!enemy) return;
    // Picks the first enemy unit without an augmenting die and, separately, the first die located
    // in Augments. Both are needed; if either is missing, no unit is changed.
    std::shared_ptr<Unit> bare;
    for (const auto& u : enemy->GetBoardUnits())
        if (u && !u->GetAumentingDice()) {
            bare = u;
            break;
        }
    std::shared_ptr<Dice> die;
    for (const auto& d : enemy->GetDice())
        if (d && d->cardLocation == CardLocation::Augments) {
            die = d;
            break;
        }
    if (bare && die) die->AugmentUnit(bare.get());
    StartBattleReplay();
}

void SettingsMenu::TapAll(bool tap) {
    // Covers both players' boards. PlayerOf gives null without a battle, so the loop then touches
    // nothing.
    for (int p = 0; p < 2; ++p)
        if (Player* player = PlayerOf(p))
            for (const auto& u : player->GetBoardUnits()) {
                if (!u) continue;
                if (tap) u->Tap(u.get(), false);
                else u->UnTap(u.get());
            }
    StartBattleReplay();
}

void SettingsMenu::ShowAllCards() {
    // The menu closes before the message is published, so whoever answers it finds the settings
    // already told to close.
    CloseMenu();
    engine::MessageBroker::Instance().Publish(UIEventShowAllCards{});
}

void SettingsMenu::NextBackgroundPressed() { engine::MessageBroker::Instance().Publish(UIEventNextBackground{}); }

void SettingsMenu::CheckAchievements() {
    std::string list;
    // The line break goes before every id but the first: "a" and "b" give two lines with no empty
    // one at either end. With nothing completed the notification has no text.
    for (const auto& id : Mc()->completedAchievementIDs) list += (list.empty() ? "" : "\n") + id;
    Mc()->ShowCentreNotification(list, nullptr);
}

}  // namespace fb
