/*
 * Takes a run from the end of a fight through the victory or defeat screen to what comes next:
 * rewards, conversation, adventure, or the close of the campaign. InBattle puts the run in the
 * middle of a fight, End publishes the messages that finish it, and Saved reads the save file into
 * a state of its own for comparison. The fixture only listens in on the reward and dialogue
 * messages; the shell's own menus answer them too, so the tests have to click through those
 * screens to get further.
 */
#include "shell/end_game.h"

#include <gtest/gtest.h>

#include "game/battle.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/adventure_menu.h"
#include "shell/dialogue_menu.h"
#include "shell/main_menu.h"
#include "shell/popup.h"
#include "shell/ui_events.h"
#include "shell/widgets/discover_menu.h"
#include "support/screen_driver.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

// The end of a fight as the battle screen hands it over, with stand-ins for the reward panel.
struct EndGameFixture : ::testing::Test {
    EndGameFixture() : input(h) {
        h.RunUntil(0.5);
        victory = mc().GetMenu<VictoryMenu>();
        defeat = mc().GetMenu<DefeatMenu>();
        adventure = mc().GetMenu<AdventureMenu>();
        // Hidden at the start, so that finding the main menu open after the fiftieth victory means
        // that the end of the campaign opened it.
        mc().GetMenu<MainMenu>()->HideMenu(true);
        auto& broker = engine::MessageBroker::Instance();
        broker.Subscribe<UIEventShowBattleRewards>(this, [this](const UIEventShowBattleRewards& m) { rewards.push_back(m); });
        broker.Subscribe<UIEventShowPostBattleDialogue>(this, [this](const UIEventShowPostBattleDialogue& m) {
            // A message without a battle is recorded as "none" instead of being dereferenced.
            dialogues.push_back(m.lastBattle ? m.lastBattle->GetUniqueID() : "none");
        });
    }
    ~EndGameFixture() override { engine::MessageBroker::Instance().UnsubscribeOwner(this); }
    MenuControl& mc() { return *h.control; }

    // A campaign (or draft) run in the middle of a fight against `room`.
    std::shared_ptr<RunData> InBattle(const std::string& room, int done, bool campaign = true) {
        auto run = std::make_shared<RunData>();
        run->inRun = true;
        run->isPvE = campaign;
        run->battlesCompleted = done;
        run->currentRoom = Room::Create(room);
        // An empty battle object is enough to mark the fight as going on. The tests check that
        // ending the fight releases it.
        run->battle = std::make_shared<Battle>();
        mc().runData = run;
        return run;
    }
    void End(bool won) {
        if (won) {
            UIEventPlayVictoryAnimation m;
            // The menu is not opened directly. Its message sits in the action of the animation
            // message, so it appears only when whoever plays the animation runs that action.
            m.action = [] { engine::MessageBroker::Instance().Publish(UIEventShowVictory{}); };
            engine::MessageBroker::Instance().Publish(m);
        } else {
            UIEventPlayDefeatAnimation m;
            m.action = [] { engine::MessageBroker::Instance().Publish(UIEventShowDefeat{}); };
            engine::MessageBroker::Instance().Publish(m);
        }
        input.Frame();
    }
    // What the save file holds.
    AppState Saved() {
        // Reads into a local state through a second DataControl, so the live run and settings stay
        // untouched and cannot hide something that was not written.
        AppState state;
        DataControl reader;
        reader.SetState(&state);
        reader.SetFolder(h.dir.path);
        reader.LoadData();
        return state;
    }

    ShellHarness h;
    ScreenDriver input;
    VictoryMenu* victory = nullptr;
    DefeatMenu* defeat = nullptr;
    AdventureMenu* adventure = nullptr;
    std::vector<UIEventShowBattleRewards> rewards;
    std::vector<std::string> dialogues;
};

TEST_F(EndGameFixture, VictoryOverBattle05CompletesTheTutorialThenRewardsDialogueAndAdventure) {
    // The fifth battle with four behind it: winning brings the count to 5 and completes the
    // tutorial.
    auto run = InBattle("Battle05", 4);
    End(true);
    ASSERT_TRUE(victory->IsOpen());
    EXPECT_TRUE(run->GetCurrentRoomBattle()->battleCompleted);
    EXPECT_FALSE(run->battle);
    EXPECT_EQ(run->battlesCompleted, 5);
    EXPECT_TRUE(mc().settings.completedTutorial);
    EXPECT_EQ(victory->skeletonGraphic->CurrentAnimation(), "intro");
    EXPECT_EQ(input.Sounds("SFX/Victory"), 1);
    // The file is read before Continue is pressed, which shows that the result is saved as soon as
    // the victory is shown.
    AppState saved = Saved();
    EXPECT_EQ(saved.runData->battlesCompleted, 5);
    EXPECT_FALSE(saved.runData->battle);
    EXPECT_TRUE(saved.settings.completedTutorial);
    // Long enough for the intro to end and give way to the looping idle animation.
    input.Wait(1.2);
    EXPECT_EQ(victory->skeletonGraphic->CurrentAnimation(), "idle");
    EXPECT_TRUE(victory->skeletonGraphic->CurrentLoops());

    input.Click(victory->continueButton);
    EXPECT_FALSE(victory->IsOpen());
    ASSERT_EQ(rewards.size(), 1u);
    // The number follows the catalogue, so adding or removing a Yellow card changes it.
    EXPECT_EQ(rewards[0].cardsToShow.size(), 30u) << "every Yellow card";
    EXPECT_EQ(rewards[0].promptToShow, mc().GetLocalizedString("BattleRewardsPrompt"));
    EXPECT_TRUE(dialogues.empty()) << "the conversation waits for the reward panel";
    auto* panel = mc().GetMenu<DiscoverMenu>();
    ASSERT_TRUE(panel->IsOpen()) << "the card-choice panel shows the rewards";
    input.Wait(0.5);
    input.Click(panel->confirmButton);
    EXPECT_EQ(dialogues, std::vector<std::string>{"Battle05"});
    // Battle05 has no conversation written for it in this test's terms, or the dialogue ends
    // with Continue presses; either way the adventure follows.
    auto* dialogue = mc().GetMenu<DialogueMenu>();
    // The limit of ten presses keeps a dialogue that fails to close from looping for ever; the
    // check after it then reports the failure.
    for (int i = 0; i < 10 && dialogue->IsOpen(); ++i) input.Click(dialogue->continueButton);
    ASSERT_TRUE(adventure->IsOpen());
    // The index counts from zero, so five finished battles point to the sixth.
    EXPECT_EQ(adventure->battleIndexShown, 5);
    EXPECT_TRUE(mc().GetMenu<RealmsMenu>()->IsOpen()) << "battle 6 opens a new realm";
}

TEST_F(EndGameFixture, VictoryCountsProgressByThePlaceInTheList) {
    struct Case {
        const char* room;
        int doneBefore;
        bool campaign;
        int doneAfter;
        bool tutorialFlag;
        int draftWins;
    };
    // The new count is the battle's place in the list unless the old count is higher. Battle04
    // turns 3 into 4; Battle12 with 20 finished stays at 20; DraftBattle1 goes from 0 to 2 in one
    // step, so the count is not simply raised by one. TestBattle has no place and leaves 7 as it
    // is, and its tutorial flag stays off although 7 is more than five.
    const Case cases[] = {
        {"Battle04", 3, true, 4, false, 0},
        {"Battle12", 20, true, 20, true, 0},  // won again: progress never decreases
        {"DraftBattle1", 0, false, 2, false, 1},
        {"TestBattle", 7, true, 7, false, 0},  // not in the list
    };
    for (const Case& c : cases) {
        // Settings and statistics belong to the shell and are shared by the cases, so both are
        // reset; the run is new each time.
        mc().settings.completedTutorial = false;
        mc().stats.draftBattlesWon = 0;
        auto run = InBattle(c.room, c.doneBefore, c.campaign);
        ASSERT_TRUE(run->currentRoom) << c.room;
        End(true);
        EXPECT_EQ(run->battlesCompleted, c.doneAfter) << c.room;
        EXPECT_EQ(mc().settings.completedTutorial, c.tutorialFlag) << c.room;
        EXPECT_EQ(mc().stats.draftBattlesWon, c.draftWins) << c.room;
        EXPECT_FALSE(run->battle) << c.room;
        victory->HideMenu(true);
    }
}

TEST_F(EndGameFixture, DefeatKeepsProgressAndOffersTheBattleAgain) {
    auto run = InBattle("Battle16", 15);
    End(false);
    ASSERT_TRUE(defeat->IsOpen());
    EXPECT_EQ(run->battlesCompleted, 15);
    // The flag is set after a defeat as well: it says that the fight is over, not that it was won.
    EXPECT_TRUE(run->GetCurrentRoomBattle()->battleCompleted);
    EXPECT_FALSE(run->battle);
    EXPECT_FALSE(run->IsInBattle());
    EXPECT_EQ(input.Sounds("SFX/Defeat"), 1);
    EXPECT_EQ(Saved().runData->battlesCompleted, 15);
    input.Click(defeat->continueButton);
    EXPECT_FALSE(defeat->IsOpen());
    EXPECT_TRUE(rewards.empty());
    EXPECT_TRUE(dialogues.empty());
    ASSERT_TRUE(adventure->IsOpen());
    // Fifteen battles are finished and the index counts from zero, so 15 is Battle16, the one just
    // lost.
    EXPECT_EQ(adventure->battleIndexShown, 15) << "the same battle again";
    EXPECT_TRUE(mc().GetMenu<RealmsMenu>()->IsOpen()) << "the realm animation depends only on the count";
}

TEST_F(EndGameFixture, FiftiethVictoryClosesTheCampaign) {
    auto run = InBattle("Battle50", 49);
    End(true);
    EXPECT_EQ(run->battlesCompleted, 50);
    // With no rewards to show, Continue skips the reward panel and goes on to the conversation, if
    // there is one.
    input.Click(victory->continueButton);
    EXPECT_TRUE(rewards.empty()) << "Battle50 rewards nothing";
    auto* dialogue = mc().GetMenu<DialogueMenu>();
    for (int i = 0; i < 10 && dialogue->IsOpen(); ++i) input.Click(dialogue->continueButton);
    EXPECT_FALSE(adventure->IsOpen());
    for (int i = 1; i <= 5; ++i) {
        // The current popup is fetched anew in each round, because confirming one brings up the
        // next; there are five in a row.
        Popup* p = mc().currentPopup;
        ASSERT_TRUE(p) << i;
        input.Wait(0.3);  // the popup grows in
        input.Click(p->buttonTrue);
    }
    // Lets the last popup finish before the main menu is expected.
    input.Wait(0.4);
    EXPECT_TRUE(mc().GetMenu<MainMenu>()->IsOpen());
    AppState saved = Saved();
    // The closed campaign is saved as completed and no longer in progress, so the two flags have
    // to change together.
    EXPECT_FALSE(saved.runData->inRun);
    EXPECT_TRUE(saved.runData->isCompleted);
}

}  // namespace
}  // namespace fb
