/*
 * Starts the shell headless and follows its first seconds in frames of 1/60 s, then tries screen
 * blocking, screen lookup, run switching and decks. The harness builds the application, RunUntil
 * moves time on, and between frames the checks read MenuControl, the recorded audio and the
 * captured log. RunUntil stops on the first frame at or past its target, so the sample times are
 * picked to lie between the moments at which something changes. Two tests first run to 3.5 s, so
 * that the start-up fades are over before they act.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/sdl/ui_pointer.h"
#include "shell/main_menu.h"
#include "shell/ui_events.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

TEST(StartUp, HeadlessWithoutSaveFile) {
    engine::LogCapture log;
    // Start is held back so that the subscription below is in place before the shell runs and no
    // early event is missed.
    ShellHarness h(false);
    int shown = 0;
    engine::MessageBroker::Instance().Subscribe<UIEventShowMainMenu>(&shown, [&](const UIEventShowMainMenu&) { ++shown; });
    h.Start();
    MenuControl& mc = *h.control;
    ASSERT_EQ(MenuControl::Instance, &mc);
    auto* title = mc.GetMenu<MainMenu>();
    ASSERT_TRUE(title);
    engine::Node* blocker = mc.screenBlocker->GetNode();
    // (240, 135) is the middle of the harness's default screen of 480 by 270 pixels.
    auto centre = [&] { return h.app->Pointers().Raycast(h.app->GetScene(), {240, 135}); };

    // Black and swallowing input at once; the screens exist, visible behind it.
    EXPECT_EQ(mc.screenBlocker->alpha, 1.0f);
    EXPECT_TRUE(mc.screenBlocker->blocksRaycasts);
    EXPECT_TRUE(title->IsOpen());
    EXPECT_EQ(blocker->SiblingIndex(), blocker->Parent()->ChildCount() - 1) << "the blocker is drawn over the screens";
    h.RunUntil(0.05);
    EXPECT_EQ(centre(), blocker);
    EXPECT_TRUE(log.Contains("BootUp"));

    // 0.14 s is 8.4 frames, so nine frames have run by then (0.15 s) and the hide at 0.1 s is
    // past.
    h.RunUntil(0.14);
    EXPECT_FALSE(title->IsOpen()) << "every screen hidden at 0.1 s";
    EXPECT_EQ(shown, 0);

    h.RunUntil(0.28);  // the frame before 0.3 s
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(h.audio.music.empty());
    h.RunUntil(0.34);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(title->IsOpen());
    ASSERT_EQ(h.audio.music.size(), 1u);
    EXPECT_NE(h.audio.music[0].clip.find("Music/MainMenu_"), std::string::npos);
    EXPECT_FALSE(mc.screenBlocker->blocksRaycasts) << "input is released when the fade starts";
    EXPECT_NE(centre(), blocker);
    EXPECT_GT(mc.screenBlocker->alpha, 0.9f);

    // The buttons wait 1.5 s, then fade in over 0.7 s; the blocker fades out over 3 s.
    h.RunUntil(1.8);
    EXPECT_EQ(title->buttonHolderCanvasGroup->alpha, 0.0f);
    // The title comes at 0.3 s, so the buttons fade from 1.8 s to 2.5 s and the blocker from 0.3 s
    // to 3.3 s. The samples at 2.2, 2.6, 3.2 and 3.4 s fall on either side of those two ends.
    h.RunUntil(2.2);
    float mid = title->buttonHolderCanvasGroup->alpha;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    h.RunUntil(2.6);
    EXPECT_EQ(title->buttonHolderCanvasGroup->alpha, 1.0f);
    h.RunUntil(3.2);
    EXPECT_GT(mc.screenBlocker->alpha, 0.0f);
    h.RunUntil(3.4);
    EXPECT_EQ(mc.screenBlocker->alpha, 0.0f);
    EXPECT_EQ(shown, 1);

    // A fresh start: empty runs, default settings, no achievements, no continue button.
    EXPECT_FALSE(mc.runData->inRun);
    EXPECT_FALSE(mc.otherRunData->inRun);
    EXPECT_EQ(mc.settings.masterVolume, 0.7f);
    EXPECT_FALSE(mc.settings.displayHand) << "the hand option is switched off at start-up";
    EXPECT_TRUE(mc.completedAchievementIDs.empty());
    EXPECT_FALSE(title->continueButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(title->testButtons->ActiveSelf());
    EXPECT_TRUE(h.audio.effects.empty()) << "applying the settings plays nothing";
}

// The set-up runs before the first frame moves the clock, so the two delays land on the frames
// at 0.1 s and 0.3 s, not one frame later.
TEST(StartUp, HideAt0_1AndTitleAt0_3) {
    ShellHarness h;
    double hiddenAt = -1, shownAt = -1;
    engine::MessageBroker::Instance().Subscribe<UIEventShowMainMenu>(&shownAt, [&](const UIEventShowMainMenu&) {
        if (shownAt < 0) shownAt = h.app->Time();
    });
    auto* title = h.control->GetMenu<MainMenu>();
    while (h.app->Time() < 0.5) {
        h.app->Frame(1.0 / 60);
        // Sampled after each frame: a hide one frame late would read 0.1167 s, far outside the
        // tolerance of 1e-6.
        if (hiddenAt < 0 && !title->IsOpen()) hiddenAt = h.app->Time();
    }
    EXPECT_NEAR(hiddenAt, 0.1, 1e-6);
    EXPECT_NEAR(shownAt, 0.3, 1e-6);
    // The callback refers to locals of this test, so it has to go before they do.
    engine::MessageBroker::Instance().UnsubscribeOwner(&shownAt);
}

TEST(StartUp, EachShowMainMenuRunsItsOwnDelayedStep) {
    ShellHarness h;
    h.RunUntil(3.5);
    int shown = 0;
    engine::MessageBroker::Instance().Subscribe<UIEventShowMainMenu>(&shown, [&](const UIEventShowMainMenu&) { ++shown; });
    h.control->ShowMainMenu();
    h.RunUntil(3.6);
    h.control->ShowMainMenu();
    EXPECT_EQ(h.control->screenBlocker->alpha, 1.0f);
    h.RunUntil(4.2);
    // Both calls, about 0.1 s apart, reach their event: the second neither replaces the first nor
    // merges with it.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(h.audio.music.size(), 1u) << "the title music is not restarted";
}

TEST(StartUp, BlockerAndRegistry) {
    ShellHarness h;
    MenuControl& mc = *h.control;
    h.RunUntil(3.5);
    mc.BlockScreen(false, true);
    EXPECT_EQ(mc.screenBlocker->alpha, 0.0f);
    EXPECT_TRUE(mc.screenBlocker->blocksRaycasts) << "a transparent blocker still swallows input";
    // This call reaches black through a fade: partway after 0.13 s, complete by 0.3 s.
    mc.BlockScreen(true, false);
    h.RunUntil(3.63);
    EXPECT_GT(mc.screenBlocker->alpha, 0.0f);
    EXPECT_LT(mc.screenBlocker->alpha, 1.0f);
    h.RunUntil(3.8);
    EXPECT_EQ(mc.screenBlocker->alpha, 1.0f);
    mc.UnBlockScreen(0.5f);
    // No frame has run since the call, so input is released at once and does not wait for the 0.5
    // s fade.
    EXPECT_FALSE(mc.screenBlocker->blocksRaycasts);

    engine::LogCapture log;
    // A type local to this test cannot have been registered, which makes the lookup fail for
    // certain.
    struct NoSuchScreen : BasicMenu {};
    EXPECT_EQ(mc.GetMenu<NoSuchScreen>(), nullptr);
    EXPECT_TRUE(log.Contains("No screen registered"));
    EXPECT_EQ(mc.GetMenu<BasicMenu>(), mc.menues.front()) << "a base class finds the first screen";

    // Indexes read from a save are clamped before use.
    EXPECT_EQ(mc.GetColorForFaction(static_cast<Faction>(99)), mc.factionColors.back());
    EXPECT_EQ(mc.GetColorForFaction(static_cast<Faction>(-1)), mc.factionColors.front());
    // The comparison below is with the whole log, so the lines from the failed lookup have to go
    // first.
    log.Clear();
    mc.LogEvent("ShowSettingsMenu");
    mc.testMode = true;
    mc.LogEvent("ShowCollectionMenu");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"ShowSettingsMenu"}) << "test mode silences LogEvent";
    EXPECT_EQ(mc.GetSpriteByName("NoSuchPicture"), nullptr);
    EXPECT_TRUE(log.Contains("Cannot find sprite: Images/NoSuchPicture"));
}

TEST(StartUp, SwitchRunDataTypeAndDecks) {
    ShellHarness h;
    MenuControl& mc = *h.control;
    auto draft = mc.runData;  // an empty run counts as a draft run
    auto parked = mc.otherRunData;
    // Marking the other run as a campaign gives the two runs different types. A switch then swaps
    // the two pointers only if the current run is not already of the wanted type, and no run data
    // is copied.
    parked->isPvE = true;
    mc.SwitchRunDataType(false);
    EXPECT_EQ(mc.runData, draft) << "already a draft run";
    mc.SwitchRunDataType(true);
    EXPECT_EQ(mc.runData, parked);
    EXPECT_EQ(mc.otherRunData, draft);
    mc.SwitchRunDataType(true);
    EXPECT_EQ(mc.runData, parked) << "already a campaign run";

    auto deck = std::make_shared<Deck>();
    mc.decks = {deck};
    parked->decks = {std::make_shared<Deck>()};
    // The parked run is the current one by now, so its deck is counted with the shell's own: 1 + 1
    // = 2, the shell's first.
    EXPECT_EQ(mc.GetDecks().size(), 2u);
    EXPECT_EQ(mc.GetDecks().front(), deck);
}

}  // namespace
}  // namespace fb
