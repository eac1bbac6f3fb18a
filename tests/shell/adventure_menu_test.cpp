/*
 * Drives the adventure screen the way a player does, through clicks, waits and published UI
 * events, and checks what the buttons, texts, realm marker and popups show afterwards. A shared
 * fixture owns the harness and listens on the message broker, turning events from the screens into
 * counters and a list of battle ids that the tests read. Tests either click through from the title
 * or install a run with a chosen number of completed battles and publish the event that opens the
 * adventure. The waits matter: the realm screen covers the adventure for about four seconds, and
 * popups need time to grow in before they are clicked.
 */
#include "shell/adventure_menu.h"

#include <gtest/gtest.h>

#include "shell/dialogue_menu.h"

#include "engine/core/log.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/file_io.h"
#include "shell/main_menu.h"
#include "shell/popup.h"
#include "shell/ui_events.h"
#include "support/screen_driver.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

// The title after its opening (buttons faded in), with the adventure's screens registered.
struct AdventureFixture : ::testing::Test {
    explicit AdventureFixture(bool testMode = false) : h(true, testMode), input(h) {
        h.RunUntil(3.5);
        adventure = mc().GetMenu<AdventureMenu>();
        realms = mc().GetMenu<RealmsMenu>();
        title = mc().GetMenu<MainMenu>();
        auto& broker = engine::MessageBroker::Instance();
        // The handlers capture this, so they must not outlive the fixture; the destructor removes
        // them from the shared broker by owner.
        broker.Subscribe<UIEventShowRealms>(this, [this](const UIEventShowRealms&) { ++realmShows; });
        broker.Subscribe<UIEventShowPreBattleDialogue>(this, [this](const UIEventShowPreBattleDialogue& m) {
            dialogues.push_back(m.nextBattle ? m.nextBattle->GetUniqueID() : "none");
        });
        broker.Subscribe<UIEventStartBattle>(this, [this](const UIEventStartBattle&) { ++battlesStarted; });
        // One sum records both how often and how the collection opened: 1 means a single opening
        // within a run, while 100 would mean one outside a run.
        broker.Subscribe<UIEventShowCollection>(this, [this](const UIEventShowCollection& m) { collections += m.inRun ? 1 : 100; });
    }
    ~AdventureFixture() override { engine::MessageBroker::Instance().UnsubscribeOwner(this); }
    MenuControl& mc() { return *h.control; }

    // Opens the adventure for a campaign run with `done` battles completed.
    void OpenCampaign(int done) {
        // Replaces whatever run the menus held. The completed count is set after BeginRun, so
        // starting the run cannot overwrite it, and before the event, because the screen picks its
        // battle from it.
        auto run = std::make_shared<RunData>();
        run->BeginRun();
        run->battlesCompleted = done;
        mc().runData = run;
        title->HideMenu(true);
        engine::MessageBroker::Instance().Publish(UIEventShowAdventureMenu{});
        input.Frame();
    }
    // A null button counts as not interactable.
    bool Interactable(engine::Button* b) { return b && b->IsInteractable(); }
    // The index counts from 0 and the label from 1, so index 5 gives "6 - " and the sixth battle's
    // name. The index must lie within GetAllBattles.
    std::string Name(int index) { return std::to_string(index + 1) + " - " + mc().GetItemName(RoomBattle::GetAllBattles()[static_cast<size_t>(index)]->GetUniqueID()); }
    engine::Vec3 Beside(int label) { return realms->AvatarPlace(label); }
    void ExpectAvatarAt(int label, const char* when) {
        // Compares world positions in x and y with a small tolerance; depth is ignored.
        engine::Vec3 at = realms->avatarIcon->WorldPosition(), want = Beside(label);
        EXPECT_NEAR(at.x, want.x, 1e-3) << when;
        EXPECT_NEAR(at.y, want.y, 1e-3) << when;
    }

    // Must stay declared before input, which is constructed from it; members are built in
    // declaration order.
    ShellHarness h;
    ScreenDriver input;
    AdventureMenu* adventure = nullptr;
    RealmsMenu* realms = nullptr;
    MainMenu* title = nullptr;
    int realmShows = 0;
    int battlesStarted = 0;
    int collections = 0;
    std::vector<std::string> dialogues;
};

TEST_F(AdventureFixture, NewAdventureOpensTheFirstBattleAndPlaysTheRealms) {
    input.Click(title->newGameButton);
    ASSERT_TRUE(adventure->IsOpen());
    EXPECT_FALSE(title->IsOpen());
    EXPECT_EQ(adventure->battleNameText->Text(), Name(0));
    // A starts-with check written out literally, so the numbering is tested without relying on the
    // Name helper.
    EXPECT_EQ(adventure->battleNameText->Text().rfind("1 - ", 0), 0u);
    EXPECT_FALSE(Interactable(adventure->prevBattleButton));
    EXPECT_FALSE(Interactable(adventure->nextBattleButton));
    EXPECT_FALSE(Interactable(adventure->deckBuilderButton)) << "Battle01 is a tutorial battle";
    EXPECT_TRUE(Interactable(adventure->startBattleButton));
    EXPECT_EQ(adventure->battleDescriptionText->Text(), mc().GetItemDescription("Battle01"));
    EXPECT_TRUE(adventure->battleImage->sprite) << "every battle has a picture";

    // The realm animation: the marker stays at the first realm, and the screen hides at 4.0 s.
    ASSERT_EQ(realmShows, 1);
    EXPECT_TRUE(realms->IsOpen());
    EXPECT_EQ(realms->realmLabels[0]->Text(), mc().GetLocalizedString("Realm0"));
    ExpectAvatarAt(0, "at the start");
    // 3.9 s and then another 0.15 s bracket the 4.0 s at which the screen hides: still open at
    // 3.9, gone by 4.05.
    input.Wait(3.9);
    EXPECT_TRUE(realms->IsOpen());
    ExpectAvatarAt(0, "at the end");
    EXPECT_EQ(realms->avatarGroup->alpha, 1.0f) << "the blinking ends fully visible";
    input.Wait(0.15);
    EXPECT_FALSE(realms->IsOpen());
    EXPECT_TRUE(adventure->IsOpen());
}

TEST_F(AdventureFixture, RealmAnimationMovesTheMarkerIntoTheNewRealm) {
    struct Case {
        int done;
        bool plays;
        // Realm labels before and after the move; not read when plays is false.
        int from, to;
    };
    // The move plays on the count that enters a realm and not on the next one: 5 completed battles
    // move the marker from 0 to 1, while 6 show no animation.
    for (const Case& c : {Case{5, true, 0, 1}, Case{15, true, 1, 2}, Case{45, true, 4, 5}, Case{6, false, 0, 0}, Case{34, false, 0, 0}}) {
        // The cases share one fixture, so the counter starts again for each.
        realmShows = 0;
        OpenCampaign(c.done);
        EXPECT_EQ(realmShows, c.plays ? 1 : 0) << c.done;
        if (!c.plays) continue;
        ExpectAvatarAt(c.from, "before the move");
        // By 2.3 s the marker has arrived and the screen is still up; the further 2.0 s pass the
        // 4.0 s hide time, so the next case starts with the realm screen closed.
        input.Wait(2.3);
        ExpectAvatarAt(c.to, "after the move");
        input.Wait(2.0);
        EXPECT_FALSE(realms->IsOpen()) << c.done;
    }
}

TEST_F(AdventureFixture, PagingStopsAtTheNextBattleToFight) {
    // Twelve completed battles put the next fight at index 12, the thirteenth battle. Two steps
    // back reach index 10, and two forward return to the limit.
    OpenCampaign(12);
    EXPECT_EQ(adventure->battleIndexShown, 12);
    EXPECT_FALSE(Interactable(adventure->nextBattleButton));
    input.Click(adventure->prevBattleButton);
    input.Click(adventure->prevBattleButton);
    EXPECT_EQ(adventure->battleIndexShown, 10);
    EXPECT_EQ(adventure->battleNameText->Text(), Name(10));
    EXPECT_EQ(input.Sounds("PressButton"), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Interactable(adventure->nextBattleButton));
        input.Click(adventure->nextBattleButton);
    }
    EXPECT_EQ(adventure->battleIndexShown, 12);
    EXPECT_FALSE(Interactable(adventure->nextBattleButton)) << "never beyond the next battle to fight";
    EXPECT_TRUE(Interactable(adventure->deckBuilderButton));
    input.Click(adventure->deckBuilderButton);
    EXPECT_EQ(collections, 1) << "the deck builder opens over the run";
}

TEST_F(AdventureFixture, SkippedTutorialWaitsForTheDeckBuildingTutorial) {
    // A player who has played the tutorial skips it from the title.
    mc().settings.completedTutorial = true;
    input.Click(title->newGameButton);
    Popup* skip = mc().currentPopup;
    ASSERT_TRUE(skip);
    input.Wait(0.3);  // the popup grows in
    input.Click(skip->buttonTrue);
    ASSERT_TRUE(adventure->IsOpen());
    EXPECT_EQ(adventure->battleIndexShown, 5);
    EXPECT_EQ(adventure->battleNameText->Text(), Name(5));
    EXPECT_TRUE(Interactable(adventure->deckBuilderButton));
    EXPECT_FALSE(Interactable(adventure->startBattleButton)) << "battle 6 waits for the deck-building tutorial";

    mc().settings.completedDeckTutorial = true;
    // The setting changed while the screen was open, so it is drawn again before the button is
    // checked.
    adventure->RenderBattle();
    EXPECT_TRUE(Interactable(adventure->startBattleButton));
}

TEST_F(AdventureFixture, StartInTheCampaignGoesThroughTheDialogueIntoTheBattle) {
    OpenCampaign(7);
    input.Wait(4.5);  // past the realm animation
    input.Click(adventure->startBattleButton);
    EXPECT_FALSE(adventure->IsOpen());
    // Comparing the whole list also proves the dialogue was requested exactly once. Seven
    // completed battles lead to index 7, which is Battle08.
    EXPECT_EQ(dialogues, std::vector<std::string>{"Battle08"});
    // The conversation, one Continue per line, ends by entering the battle.
    auto* dialogue = mc().GetMenu<DialogueMenu>();
    // The bound of 10 keeps a dialogue that stays open from looping forever. The count is checked
    // before each click, so the battle can start only from the click that ends the conversation.
    for (int i = 0; i < 10 && dialogue->IsOpen(); ++i) {
        EXPECT_EQ(battlesStarted, 0);
        input.Click(dialogue->continueButton);
    }
    EXPECT_EQ(battlesStarted, 1);
    ASSERT_TRUE(mc().runData->GetCurrentRoomBattle());
    EXPECT_EQ(mc().runData->GetCurrentRoomBattle()->GetUniqueID(), "Battle08");
    EXPECT_TRUE(mc().runData->battle);
    EXPECT_FALSE(FileExists(mc().dataControl.SavePath())) << "entering a battle saves nothing here";
}

TEST_F(AdventureFixture, DraftRunStartsAtOnceAndEndsWithTheFinishPrompt) {
    auto run = std::make_shared<RunData>();
    run->BeginRun();  // a run with a deck to fight with
    run->isPvE = false;
    mc().runData = run;
    title->HideMenu(true);
    engine::MessageBroker::Instance().Publish(UIEventShowAdventureMenu{});
    // No frame runs between the publish and these checks, so the screen must respond within
    // Publish itself.
    EXPECT_EQ(realmShows, 0);
    EXPECT_FALSE(Interactable(adventure->prevBattleButton));
    EXPECT_FALSE(Interactable(adventure->nextBattleButton));
    EXPECT_FALSE(Interactable(adventure->deckBuilderButton));
    EXPECT_EQ(adventure->battleNameText->Text(), "1 - " + mc().GetItemName("DraftBattle0"));
    input.Click(adventure->startBattleButton);
    EXPECT_TRUE(dialogues.empty());
    EXPECT_EQ(battlesStarted, 1);

    // Drops the fight just started and marks three battles as completed, which is where a draft
    // run ends. The local pointer shares the run with the menus, so the flags below can be read
    // from it.
    run->battle.reset();
    run->battlesCompleted = 3;
    engine::MessageBroker::Instance().Publish(UIEventShowAdventureMenu{});
    EXPECT_FALSE(adventure->IsOpen());
    EXPECT_FALSE(run->inRun);
    EXPECT_TRUE(run->isCompleted);
    Popup* done = mc().currentPopup;
    ASSERT_TRUE(done);
    EXPECT_EQ(done->labelTexts[0]->Text(), mc().GetLocalizedString("FinishRunPrompt"));
    input.Wait(0.3);
    input.Click(done->buttonTrue);
    input.Wait(0.4);
    EXPECT_TRUE(title->IsOpen());
}

TEST_F(AdventureFixture, FinishedCampaignShowsTheFiveClosingTextsThenTheTitle) {
    OpenCampaign(50);
    EXPECT_FALSE(adventure->IsOpen());
    EXPECT_EQ(realmShows, 0);
    EXPECT_FALSE(mc().runData->inRun);
    EXPECT_TRUE(mc().runData->isCompleted);
    ASSERT_TRUE(FileExists(mc().dataControl.SavePath()));
    for (const char* id : {"Aftermath01", "Aftermath02", "Aftermath03", "Aftermath04", "Aftermath05"}) {
        // Fetched anew on every pass, because each confirmation brings up the next popup.
        Popup* p = mc().currentPopup;
        ASSERT_TRUE(p) << id;
        EXPECT_EQ(p->labelTexts[0]->Text(), mc().GetItemDescription(id));
        EXPECT_FALSE(title->IsOpen()) << id;
        input.Wait(0.3);  // the popup grows in
        input.Click(p->buttonTrue);
    }
    input.Wait(0.4);
    EXPECT_TRUE(title->IsOpen());
    EXPECT_EQ(mc().currentPopup, nullptr);
}

struct AdventureTestMode : AdventureFixture {
    // TEST_F default-constructs its fixture, so test mode needs a type of its own to pass the flag
    // on.
    AdventureTestMode() : AdventureFixture(true) {}
};

TEST_F(AdventureTestMode, NextPagesPastTheProgressUpToTheLastBattle) {
    OpenCampaign(0);
    input.Wait(4.5);
    // Click i shows index i, so the six clicks include index 5, where start is otherwise held back
    // until the deck-building tutorial is done.
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(Interactable(adventure->nextBattleButton)) << i;
        input.Click(adventure->nextBattleButton);
        EXPECT_TRUE(Interactable(adventure->startBattleButton)) << "start is always enabled in test mode, index " << i;
    }
    // Jumps close to the end by setting the index and redrawing, instead of clicking 42 more times
    // from index 6. One more click reaches index 49, the fiftieth battle, where paging stops even
    // in test mode.
    adventure->battleIndexShown = 48;
    adventure->RenderBattle();
    input.Click(adventure->nextBattleButton);
    EXPECT_EQ(adventure->battleIndexShown, 49);
    EXPECT_EQ(adventure->battleNameText->Text(), Name(49));
    EXPECT_FALSE(Interactable(adventure->nextBattleButton));
}

}  // namespace
}  // namespace fb
