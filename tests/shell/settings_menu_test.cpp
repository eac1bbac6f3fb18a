#include "shell/settings_menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/audio.h"
#include "engine/core/platform_services.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/unit.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/battle_link.h"
#include "shell/file_io.h"
#include "shell/main_menu.h"
#include "shell/popup.h"
#include "shell/ui_events.h"
#include "support/screen_driver.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

// Stands in for the battle screen: a screen that can be open, and a replay that counts its starts.
class StandInBattleScreen : public BasicMenu, public BattleScreenLink {
public:
    std::string ScreenName() const override { return "BattleMenu"; }
    BasicMenu* Screen() override { return this; }
    // A test sets the flag by hand to act as though a replay were under way.
    bool ReplayRunning() const override { return replayRunning; }
    void ProcessGameEvents() override { ++replays; }
    bool replayRunning = false;
    int replays = 0;
};

struct SettingsFixture : ::testing::Test {
    // The harness is declared before the input driver because the driver is built from it. Running
    // to 3.5 seconds puts the title's opening behind, so its buttons can be clicked.
    explicit SettingsFixture(bool testMode = false) : h(true, testMode), input(h) {
        h.RunUntil(3.5);
        settings = mc().GetMenu<SettingsMenu>();
        title = mc().GetMenu<MainMenu>();
    }
    // The link is a static pointer to a component in this harness's scene, so it must be cleared
    // before that scene goes and the next test starts.
    ~SettingsFixture() override { BattleScreenLink::current = nullptr; }
    MenuControl& mc() { return *h.control; }
    void OpenFromTitle() {
        input.Click(title->settingsButton);
        // A failed ASSERT returns from this helper and not from the test, which then carries on
        // with the screen closed.
        ASSERT_TRUE(settings->IsOpen());
    }
    // Presses a slider at one end of its track.
    void PressSliderEnd(engine::Slider* s, bool low) {
        engine::Vec3 c[4];
        s->GetNode()->WorldCorners(c);
        // The press lands just inside the track's edge, at the middle of its height, so that it
        // hits the slider and not what lies beside it.
        const float y = (c[0].y + c[2].y) / 2, inside = low ? c[0].x + 0.01f : c[2].x - 0.01f;
        auto& scene = h.app->GetScene();
        engine::Vec2 press = scene.WorldToScreen({inside, y, 0});
        // The drag ends 40 pixels beyond the track, so the value is held at the very end of its
        // range and the tests can compare with exact limits such as 0 and 1.
        engine::Vec2 past{press.x + (low ? -40.0f : 40.0f), press.y};
        input.script.MouseDown(press);
        // Press, move and release each get a frame of their own, so the slider sees them as
        // separate steps.
        input.Frame();
        input.script.MouseMove(past);
        input.Frame();
        input.script.MouseUp(past);
        input.Frame();
    }
    // A campaign run fighting Battle06 behind an open stand-in battle screen.
    std::shared_ptr<RunData> InBattle() {
        auto run = std::make_shared<RunData>();
        run->BeginRun();
        // The room is entered first because that is what gives the run a current room battle to
        // finish setting up on the next line.
        run->EnterNewRoom(Room::Create("Battle06"));
        run->GetCurrentRoomBattle()->SetupRestOfBattle();  // as the battle screen does
        mc().runData = run;
        engine::Node* n = mc().Root()->AddRectChild("StandInBattle");
        n->StretchToParent();
        n->SetAsFirstSibling();
        battleScreen = n->AddComponent<StandInBattleScreen>();
        BattleScreenLink::current = battleScreen;
        title->HideMenu(true);
        return run;
    }
    // Counts the game-ended events won by the given player. Index 0 is the human and 1 the enemy,
    // so a surrender shows up as a win for 1.
    int GameEnds(const Battle& b, int winner) {
        int n = 0;
        for (const auto& e : b.gameEvents)
            if (auto* g = EventCast<GameEventGameEnded>(e.get()); g && g->winningPlayerIndex == winner) ++n;
        return n;
    }

    ShellHarness h;
    ScreenDriver input;
    SettingsMenu* settings = nullptr;
    MainMenu* title = nullptr;
    StandInBattleScreen* battleScreen = nullptr;
};

TEST_F(SettingsFixture, SlidersReachTheMixerOnceTheyRest) {
    OpenFromTitle();
    auto& audio = engine::Audio::Main();
    const int before = input.Sounds("TestVolume");
    PressSliderEnd(settings->sfxVolumeSlider, true);
    PressSliderEnd(settings->musicVolumeSlider, true);
    // The sliders have moved, but no time has been waited out yet, so the music group still has
    // its starting level.
    EXPECT_EQ(audio.GroupDecibels(engine::Audio::kMusicGroup), 0.0f) << "nothing before the slider rests";
    // The sliders pass on their value after a short rest, and this wait is long enough for it.
    input.Wait(0.06);
    EXPECT_FLOAT_EQ(audio.GroupDecibels(engine::Audio::kEffectsGroup), -56.0f);
    EXPECT_FLOAT_EQ(audio.GroupDecibels(engine::Audio::kMusicGroup), -80.0f);
    EXPECT_EQ(mc().settings.sfxVol, 0.0f);
    EXPECT_EQ(mc().settings.musicVol, 0.0f);
    EXPECT_EQ(input.Sounds("TestVolume"), before + 1) << "the effects slider sounds, the music slider does not";

    // A burst of moves reaches the handler once, with the last value.
    PressSliderEnd(settings->masterVolumeSlider, true);
    // Both presses fall before the rest is over. Had the first reached the handler too, the test
    // sound would have played twice; the listener volume of 1 shows that the last value won.
    PressSliderEnd(settings->masterVolumeSlider, false);
    input.Wait(0.06);
    EXPECT_EQ(audio.ListenerVolume(), 1.0f);
    EXPECT_EQ(input.Sounds("TestVolume"), before + 2);
    PressSliderEnd(settings->sfxVolumeSlider, false);
    input.Wait(0.06);
    EXPECT_FLOAT_EQ(audio.GroupDecibels(engine::Audio::kEffectsGroup), 0.0f);
    EXPECT_FALSE(FileExists(mc().dataControl.SavePath())) << "slider changes wait for the next save";

    input.Click(settings->resumeButton);
    EXPECT_FALSE(settings->IsOpen());
    // Leaving the screen with Resume is what writes the slider changes to disk.
    ASSERT_TRUE(FileExists(mc().dataControl.SavePath()));
}

TEST_F(SettingsFixture, LanguageChangedOnTheScreenSavesHiddenItDoesNot) {
    OpenFromTitle();
    input.Click(settings->languageSetting);
    // The open list hangs beside the menu root and not under it, so the search starts from the
    // root's parent. Item4 is the entry with index 4, which is the language number expected below.
    engine::Node* german = mc().Root()->Parent()->Find("Item4");
    ASSERT_TRUE(german);
    const int presses = input.Sounds("PressButton");
    input.Click(german);
    EXPECT_EQ(mc().settings.languageInt, 4);
    EXPECT_TRUE(mc().settings.languageChosen);
    EXPECT_EQ(input.Sounds("PressButton"), presses + 1);
    ASSERT_TRUE(FileExists(mc().dataControl.SavePath()));
    // Removing the file lets a later check tell a new save from this one.
    std::filesystem::remove(mc().dataControl.SavePath());

    input.Click(settings->resumeButton);
    // Closing the screen saves as well, so the file is removed once more before the hidden change
    // is tried.
    std::filesystem::remove(mc().dataControl.SavePath());
    // Set back by hand because the pick above turned it on; the hidden change must leave it off.
    mc().settings.languageChosen = false;
    settings->languageSetting->SetValue(0);  // a change while the screen is hidden
    EXPECT_EQ(mc().settings.languageInt, 0);
    EXPECT_FALSE(mc().settings.languageChosen);
    EXPECT_FALSE(FileExists(mc().dataControl.SavePath()));
}

TEST_F(SettingsFixture, SurrenderOnlyOverARunningBattleAndOnlyOnce) {
    OpenFromTitle();
    EXPECT_FALSE(settings->surrenderButton->GetNode()->ActiveSelf()) << "no battle behind the title";
    input.Click(settings->resumeButton);

    auto run = InBattle();
    battleScreen->ShowMenu(false);
    engine::MessageBroker::Instance().Publish(UIEventShowSettings{});
    ASSERT_TRUE(settings->surrenderButton->GetNode()->ActiveSelf());
    // Kept to show at the end that the surrender added to the battle's events.
    const size_t events = run->battle->gameEvents.size();
    input.Click(settings->surrenderButton);
    EXPECT_FALSE(settings->IsOpen());
    EXPECT_EQ(GameEnds(*run->battle, 1), 1);
    EXPECT_EQ(battleScreen->replays, 1) << "the replay starts to show the defeat";
    // Reads the save back through a separate reader into an empty state, so the check is on what
    // is on disk and not on the run in memory.
    AppState saved;
    DataControl reader;
    reader.SetState(&saved);
    reader.SetFolder(h.dir.path);
    ASSERT_TRUE(reader.LoadData());
    // The saved run must have its battle or be in no room at all; a room without its battle could
    // not be resumed.
    ASSERT_TRUE(saved.runData->battle || !saved.runData->currentRoom);

    // A second surrender after the end raises no second defeat.
    engine::MessageBroker::Instance().Publish(UIEventShowSettings{});
    input.Click(settings->surrenderButton);
    EXPECT_EQ(GameEnds(*run->battle, 1), 1);
    // The counts are unchanged from the first surrender, so the second click added neither a
    // defeat nor a replay.
    EXPECT_EQ(battleScreen->replays, 1);
    EXPECT_GT(run->battle->gameEvents.size(), events);

    // Surrendering during a running replay leaves the replay to reach the new event.
    auto next = InBattle();
    battleScreen->ShowMenu(false);
    battleScreen->replayRunning = true;
    engine::MessageBroker::Instance().Publish(UIEventShowSettings{});
    input.Click(settings->surrenderButton);
    EXPECT_EQ(GameEnds(*next->battle, 1), 1);
    EXPECT_EQ(battleScreen->replays, 0);
}

// A display and a window that record what is asked of them.
struct FakeWindow : engine::WindowModes {
    // Installs itself as the process's window while it lives, and the destructor takes it out
    // again, so the next test does not reach a destroyed object.
    FakeWindow() { Install(this); }
    ~FakeWindow() override { Install(nullptr); }
    std::vector<engine::DisplayMode> SupportedModes() override { return modes; }
    engine::DisplayMode CurrentMode() override { return current; }
    engine::DisplayMode WindowSize() override { return window; }
    bool FullScreen() override { return fullScreen; }
    // Records the request but leaves the window's size and state alone, so a test can see the
    // full-screen state passed at the moment of the call.
    void Apply(const engine::DisplayMode& mode, bool full) override { applied.push_back({mode, full}); }
    void SetFullScreen(bool on) override {
        fullScreen = on;
        fullScreenSet.push_back(on);
    }
    // The list holds one size at two refresh rates and one mode twice, so the tests can check that
    // the rate is compared and which of two equal entries is selected.
    std::vector<engine::DisplayMode> modes{{2560, 1440, 144}, {1920, 1080, 144}, {1920, 1080, 60}, {1280, 720, 60}, {1280, 720, 60}};
    engine::DisplayMode current{1920, 1080, 60};
    engine::DisplayMode window{1366, 768, 0};
    bool fullScreen = false;
    std::vector<std::pair<engine::DisplayMode, bool>> applied;
    std::vector<bool> fullScreenSet;
};

TEST_F(SettingsFixture, ResolutionListOffersTheWindowSizesOrTheDisplaysModes) {
    FakeWindow display;
    OpenFromTitle();
    EXPECT_FALSE(settings->resolutionDropdown->GetNode()->ActiveSelf()) << "hidden when the screen opens";
    EXPECT_FALSE(settings->fullscreenToggle->GetNode()->ActiveSelf());
    const std::vector<std::string> sizes{"1280 x 720", "1366 x 768", "1920 x 1080", "3840 x 2160"};
    const std::vector<std::string> modes{"2560 x 1440", "1920 x 1080", "1920 x 1080", "1280 x 720", "1280 x 720"};
    struct Case {
        const char* what;
        bool fullScreen;
        engine::DisplayMode current, window;
        // Refers to one of the two lists above, which must outlive the cases.
        const std::vector<std::string>& names;
        int selected;
    } cases[] = {
        {"a window of one of the four sizes", false, {1920, 1080, 60}, {1366, 768, 0}, sizes, 1},
        {"a window of another size", false, {1920, 1080, 60}, {1000, 700, 0}, sizes, 0},
        {"full screen: size and refresh rate match", true, {1920, 1080, 60}, {1920, 1080, 0}, modes, 2},
        {"full screen: the last of two equal modes", true, {1280, 720, 60}, {1280, 720, 0}, modes, 4},
        {"full screen: no mode matches", true, {1920, 1080, 75}, {1920, 1080, 0}, modes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display.current = c.current;
        display.window = c.window;
        // The toggle is set without notifying, because its handler would change the window and
        // spoil the final check that nothing was applied.
        settings->fullscreenToggle->SetIsOnWithoutNotify(c.fullScreen);
        settings->SetResOptions();
        EXPECT_EQ(settings->resolutionDropdown->options, c.names);
        // In full screen, 1920 x 1080 at 60 selects entry 2, since entry 1 has the same size at
        // 144. With nothing equal, as for a window of 1000 x 700 or a rate of 75, the selection
        // falls back to 0.
        EXPECT_EQ(settings->resolutionDropdown->Value(), c.selected);
        EXPECT_TRUE(settings->resolutionDropdown->interactable);
        if (!c.fullScreen) {
            for (const engine::DisplayMode& r : settings->resolutions) EXPECT_EQ(r.refreshRate, 60) << "the current refresh rate";
        }
    }
    EXPECT_TRUE(display.applied.empty()) << "filling the list changes nothing";
}

TEST_F(SettingsFixture, ResolutionChangesApplyOnlyOnTheVisibleScreen) {
    FakeWindow display;
    OpenFromTitle();
    settings->SetResOptions();
    const int presses = input.Sounds("PressButton");
    // Entry 2 of the window sizes is 1920 x 1080, and the rate of 60 is taken from the current
    // mode.
    settings->resolutionDropdown->SetValue(2);
    ASSERT_EQ(display.applied.size(), 1u);
    EXPECT_EQ(display.applied[0].first, (engine::DisplayMode{1920, 1080, 60}));
    EXPECT_FALSE(display.applied[0].second) << "with the current full-screen state";
    EXPECT_EQ(input.Sounds("PressButton"), presses + 1);

    // Into full screen: the list becomes the display's modes, entry 0 is applied with the old
    // state, then the state changes; the rebuilt list does not apply a second time.
    display.applied.clear();
    settings->fullscreenToggle->SetIsOn(true);
    ASSERT_EQ(display.applied.size(), 1u);
    EXPECT_EQ(display.applied[0].first, (engine::DisplayMode{2560, 1440, 144}));
    // Still false because the mode is applied before the full-screen state changes.
    EXPECT_FALSE(display.applied[0].second);
    EXPECT_EQ(display.fullScreenSet, std::vector<bool>{true});
    EXPECT_EQ(settings->resolutionDropdown->Value(), 0);
    EXPECT_EQ(settings->resolutionDropdown->options.size(), display.modes.size());
    // Entry 3 is now looked up among the display's modes and applied with the new state, true.
    settings->SetResolution(3);
    EXPECT_EQ(display.applied.back(), (std::pair<engine::DisplayMode, bool>{{1280, 720, 60}, true}));
    // The list has five entries, so 9 is out of range and the count stays at the two calls made
    // since the clear.
    settings->SetResolution(9);
    EXPECT_EQ(display.applied.size(), 2u) << "an entry that is not there changes nothing";

    input.Click(settings->resumeButton);
    display.applied.clear();
    settings->resolutionDropdown->SetValue(1);
    settings->fullscreenToggle->SetIsOn(false);
    EXPECT_TRUE(display.applied.empty()) << "nothing while the screen is hidden";
    // Still the one change made while the screen was visible.
    EXPECT_EQ(display.fullScreenSet.size(), 1u);
}

// A save file in the harness's folder holding these settings, before the shell starts.
void StoreSettings(ShellHarness& h, const Settings& settings) {
    AppState stored;
    stored.settings = settings;
    DataControl writer;
    writer.SetState(&stored);
    writer.SetFolder(h.dir.path);
    writer.SaveData();
}

TEST(SettingsStartUp, DisplayHandIsOffAfterStartUp) {
    // Passing false holds back the start, so the save file can be put in the harness's folder
    // first.
    ShellHarness h(false);
    Settings stored;
    stored.displayHand = true;
    stored.languageChosen = true;
    stored.languageInt = 12;
    StoreSettings(h, stored);
    h.Start();
    h.RunUntil(0.2);
    MenuControl& mc = *h.control;
    // Stored as true and yet off, so start-up overrides this setting while it keeps the language
    // from the same file.
    EXPECT_FALSE(mc.settings.displayHand);
    auto* settings = mc.GetMenu<SettingsMenu>();
    EXPECT_FALSE(settings->displayHandToggle->GetNode()->ActiveSelf());
    EXPECT_EQ(mc.settings.languageInt, 12) << "a picked language is kept";
    EXPECT_EQ(settings->languageSetting->Value(), 12);
    // With 13 entries, 12 is the last valid index, so this also tries the end of the list.
    EXPECT_EQ(settings->languageSetting->options.size(), 13u);
}

TEST(SettingsStartUp, StoredSettingsApplyWithoutTheSettingsScreen) {
    ShellHarness h(false);
    Settings stored;
    stored.masterVolume = 0.4f;
    stored.musicVol = 0.5f;
    stored.displayHand = true;
    stored.languageChosen = true;
    stored.languageInt = 4;
    StoreSettings(h, stored);
    // With no screens at all, the settings screen cannot be what applies the stored values;
    // start-up itself has to do it.
    h.screens = std::vector<ScreenTemplate>{};
    h.Start();
    h.RunUntil(0.2);
    auto& audio = engine::Audio::Main();
    EXPECT_FLOAT_EQ(audio.ListenerVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio.GroupDecibels(engine::Audio::kMusicGroup), Settings::MusicDecibels(0.5f));
    EXPECT_EQ(h.control->text.CurrentLanguageInt(), 4);
    EXPECT_FALSE(h.control->settings.displayHand);
}

struct SettingsTestMode : SettingsFixture {
    // The test framework builds fixtures without arguments, so this subclass supplies the
    // test-mode flag.
    SettingsTestMode() : SettingsFixture(true) {}
};

TEST_F(SettingsTestMode, DebugToolsChangeTheBattleOnScreen) {
    auto run = InBattle();
    battleScreen->ShowMenu(false);
    engine::MessageBroker::Instance().Publish(UIEventShowSettings{});
    ASSERT_TRUE(settings->testItems->ActiveSelf());
    Player* enemy = run->battle->GetPlayer(1);
    // Taken before any tool is used, so a refused summon can be told from one that added a card.
    const size_t enemyCards = enemy->cards.size();

    // A spell is not a creature: summon enemy ignores it, with a log line.
    engine::LogCapture log;
    input.Type(settings->summonEnemyInput, "RedSpell01");
    input.Click(settings->summonEnemyButton);
    EXPECT_EQ(enemy->cards.size(), enemyCards);
    EXPECT_TRUE(log.Contains("RedSpell01 is not a creature"));
    // An id that names no card does nothing.
    input.Type(settings->cardIDToHandInput, "NoSuchCard");
    input.Click(settings->cardIDToHandButton);
    // Neither the refused spell nor the unknown card has started a replay.
    EXPECT_EQ(battleScreen->replays, 0);

    input.Type(settings->summonEnemyInput, "RedCreature01");
    input.Click(settings->summonEnemyButton);
    ASSERT_EQ(enemy->GetBoardUnits().size(), 1u);
    EXPECT_EQ(enemy->GetBoardUnits()[0]->GetUniqueID(), "RedCreature01");
    EXPECT_EQ(battleScreen->replays, 1);

    input.Type(settings->cardIDToDrawPileInput, "GreenCreature01");
    input.Click(settings->cardIDToDrawPileButton);
    Player* human = run->battle->GetPlayer(0);
    // The front of the card list is the top of the draw pile, which is where the tool must put the
    // card.
    EXPECT_EQ(human->cards.front()->GetUniqueID(), "GreenCreature01");
    EXPECT_EQ(human->cards.front()->cardLocation, CardLocation::DrawPile);
    ASSERT_TRUE(mc().currentPopup);
    EXPECT_EQ(mc().currentPopup->labelTexts[0]->Text(), "GreenCreature01 added to top of draw pile.");

    // The popup is given time to settle before it is clicked, and again after, so that it no
    // longer covers the win button.
    input.Wait(0.3);
    input.Click(mc().currentPopup->buttonTrue);
    input.Wait(0.3);
    input.Click(settings->winBattleButton);
    // Winner 0 is the human player, the opposite of a surrender.
    EXPECT_EQ(GameEnds(*run->battle, 0), 1);
    EXPECT_FALSE(settings->IsOpen());
}

}  // namespace
}  // namespace fb
