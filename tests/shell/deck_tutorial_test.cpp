/*
 * Drives the deck tutorial inside a running shell and checks which panels it brings up, in what
 * order, and when it counts as completed. The fixture sets up a campaign run with five finished
 * battles; showing battle index 5 then starts the lesson, ClickInfo moves on from an information
 * panel, and opening or using the collection moves on from an instruction. WatchPanels has to come
 * before the lesson starts, or its first panel is not recorded. A test that leaves it out gets the
 * shell's own popup and banner instead.
 */
#include "shell/deck_tutorial.h"

#include <gtest/gtest.h>

#include "shell/collection_menu.h"
#include "shell/popup.h"
#include "shell/ui_events.h"
#include "support/screen_pointer.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

struct DeckTutorialFixture : ::testing::Test {
    DeckTutorialFixture() {
        h.RunUntil(0.5);
        collection = mc().GetMenu<CollectionMenu>();
        tutorial = mc().Root()->Root()->GetComponentInChildren<DeckTutorial>(true);
        Campaign(5);
    }
    // The broker is a singleton that outlives the fixture, and the handlers capture `this`. Left
    // subscribed, they would write into a destroyed object during a later test.
    ~DeckTutorialFixture() override { engine::MessageBroker::Instance().UnsubscribeOwner(this); }
    MenuControl& mc() { return *h.control; }
    // Replaces the current run with a fresh one that holds a single deck. `done` is the number of
    // finished battles, and `pve` = false makes it a draft run for the case that must not start
    // the lesson.
    void Campaign(int done, bool pve = true) {
        auto run = std::make_shared<RunData>();
        run->inRun = true;
        run->isPvE = pve;
        run->battlesCompleted = done;
        auto d = std::make_shared<Deck>();
        d->deckType = DeckType::PvE;
        d->saveID = run->GetNextSaveID();
        run->decks.push_back(d);
        mc().runData = run;
    }
    // Stands in for the tutorial overlay: records the panels and keeps the information panel's action.
    void WatchPanels() {
        auto& broker = engine::MessageBroker::Instance();
        broker.Subscribe<UIEventShowTutorialInfo>(this, [this](const UIEventShowTutorialInfo& m) {
            shown.push_back(m.promptText);
            infoAction = m.actionToPerform;
        });
        // Instructions are recorded in the same list, so `shown` keeps the order across both
        // kinds. They leave `infoAction` alone, because the player gets past them by doing what
        // they ask.
        broker.Subscribe<UIEventShowTutorialInstruction>(this, [this](const UIEventShowTutorialInstruction& m) { shown.push_back(m.promptText); });
    }
    // The index counts from zero: 5 is the sixth battle.
    void ShowBattle(int index) {
        UIEventShowingAdventureBattle m;
        m.battleIndexShown = index;
        engine::MessageBroker::Instance().Publish(m);
    }
    void OpenCollection() {
        UIEventShowCollection m;
        m.inRun = true;
        engine::MessageBroker::Instance().Publish(m);
        p.Frame();
    }
    void ClickInfo() {
        // The action is taken out and the member cleared before the call, because running it can
        // publish the next information panel, which stores a new action. Clearing afterwards would
        // throw that one away.
        auto action = infoAction;
        infoAction = nullptr;
        ASSERT_TRUE(action);
        action();
    }
    std::string Term(const std::string& t) { return mc().GetLocalizedString(t); }

    ShellHarness h;
    // Has to stay below `h`: members are initialised in the order of declaration, and this one is
    // built from the harness's app.
    ScreenPointer p{*h.app};
    CollectionMenu* collection = nullptr;
    DeckTutorial* tutorial = nullptr;
    std::vector<std::string> shown;
    std::function<void()> infoAction;
};

TEST_F(DeckTutorialFixture, StartsOnlyAtTheSixthCampaignBattleAfterFiveWins) {
    ASSERT_NE(tutorial, nullptr);
    WatchPanels();
    struct Case {
        const char* what;
        int index, done;
        bool pve, completed, starts;
    };
    // The first row meets the conditions for a start; the others change one condition each, so a
    // failure points to the check that broke.
    const Case cases[] = {
        {"sixth battle after five wins", 5, 5, true, false, true},
        {"another battle shown", 4, 5, true, false, false},
        {"six wins", 5, 6, true, false, false},
        {"a draft run", 5, 5, false, false, false},
        {"completed before", 5, 5, true, true, false},
    };
    for (const auto& c : cases) {
        shown.clear();
        // The cases share one tutorial object. Without this reset the lesson begun by the first
        // case would still be marked as running in the next.
        tutorial->inTutorial = false;
        Campaign(c.done, c.pve);
        mc().settings.completedDeckTutorial = c.completed;
        ShowBattle(c.index);
        EXPECT_EQ(tutorial->inTutorial, c.starts) << c.what;
        EXPECT_EQ(shown, c.starts ? std::vector<std::string>{Term("DeckBuildingTutorialInformation01")} : std::vector<std::string>{}) << c.what;
    }
}

TEST_F(DeckTutorialFixture, PanelsAdvanceInOrderAndClosingTheCollectionCompletesIt) {
    WatchPanels();
    ShowBattle(5);
    ClickInfo();
    OpenCollection();  // the deck-builder button's message
    ClickInfo();
    // The last widget of the deck list carries the button for a new deck. Pressing it is the deed
    // that the second instruction waits for.
    p.Click(collection->ActiveGridWidgets().back()->GetNode()->Find("CreateButton"));
    ASSERT_NE(collection->editingDeck, nullptr);
    // Two information panels follow each other here, the third and the fourth, so two clicks are
    // needed before the next instruction appears.
    ClickInfo();
    ClickInfo();
    ASSERT_FALSE(collection->ActiveGridWidgets().empty());
    // While a deck is edited the grid offers cards, and a click puts one in the deck. That gets
    // the lesson past its third instruction.
    p.Click(collection->ActiveGridWidgets().front()->GetNode());
    EXPECT_EQ(collection->deckCards.size(), 1u);
    // These clicks close the fifth and sixth information panels and leave the last instruction
    // showing.
    ClickInfo();
    ClickInfo();
    // Back while editing returns to the deck list; the tutorial shows nothing more and waits.
    p.Click(collection->backButton->GetNode());
    EXPECT_TRUE(collection->IsOpen());
    EXPECT_TRUE(tutorial->inTutorial);
    // Ten panels, six of information and four of instruction. The comparison is exact, so a panel
    // that is repeated, skipped or out of place fails the test.
    const std::vector<std::string> expected = {
        Term("DeckBuildingTutorialInformation01"), Term("DeckBuildingTutorialInstruction01"), Term("DeckBuildingTutorialInformation02"),
        Term("DeckBuildingTutorialInstruction02"), Term("DeckBuildingTutorialInformation03"), Term("DeckBuildingTutorialInformation04"),
        Term("DeckBuildingTutorialInstruction03"), Term("DeckBuildingTutorialInformation05"), Term("DeckBuildingTutorialInformation06"),
        Term("DeckBuildingTutorialInstruction04"),
    };
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(mc().settings.completedDeckTutorial);

    // The second press of Back closes the collection itself, and only that ends the lesson and
    // sets the flag.
    p.Click(collection->backButton->GetNode());
    EXPECT_FALSE(collection->IsOpen());
    EXPECT_FALSE(tutorial->inTutorial);
    EXPECT_TRUE(mc().settings.completedDeckTutorial);
    // The flag is cleared in memory first, so that finding it set after LoadData proves it came
    // from the save file.
    mc().settings.completedDeckTutorial = false;
    ASSERT_TRUE(mc().dataControl.LoadData());
    EXPECT_TRUE(mc().settings.completedDeckTutorial);
    // A later wait finds the tutorial over.
    size_t before = shown.size();
    OpenCollection();
    EXPECT_EQ(shown.size(), before);
}

// The collection closes while the second information panel still waits for its click. Completion
// thus depends on leaving the collection, not on having seen the panels to the end.
TEST_F(DeckTutorialFixture, ClosingTheCollectionEarlyCompletesItToo) {
    WatchPanels();
    ShowBattle(5);
    ClickInfo();
    OpenCollection();
    p.Click(collection->backButton->GetNode());
    EXPECT_FALSE(tutorial->inTutorial);
    EXPECT_TRUE(mc().settings.completedDeckTutorial);
}

TEST_F(DeckTutorialFixture, ARestartLeavesTheEarlierPassesWaitsWithoutEffect) {
    WatchPanels();
    ShowBattle(5);
    ClickInfo();  // the first pass waits for the collection
    ShowBattle(5);  // the player pages away and back: the lesson begins again
    ClickInfo();
    // Drops the panels of both passes, so that the list holds just what opening the collection
    // brings.
    shown.clear();
    OpenCollection();
    // One advance: the second panel of the collection, not a panel skipped by a second advance.
    EXPECT_EQ(shown, std::vector<std::string>{Term("DeckBuildingTutorialInformation02")});
    EXPECT_EQ(tutorial->step, 2);
}

TEST_F(DeckTutorialFixture, WithoutTheOverlayThePanelsUseTheShellsOwnWidgets) {
    // Nothing in this test subscribes to the panel messages, and that is what makes the tutorial
    // fall back on the shell's popup and banner.
    ShowBattle(5);
    Popup* popup = mc().currentPopup;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->labelTexts[0]->Text(), Term("DeckBuildingTutorialInformation01"));
    // Gives the popup time to open before its button is clicked.
    p.Frames(40);
    p.Click(popup->buttonTrue->GetNode());
    engine::Node* banner = mc().Root()->Find("DeckTutorialBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetComponentInChildren<engine::RichText>()->Text(), Term("DeckBuildingTutorialInstruction01"));
    OpenCollection();
    // The banner belongs to the instruction to open the collection, so it has to be gone once that
    // has happened.
    EXPECT_EQ(mc().Root()->Find("DeckTutorialBanner"), nullptr);
}

}  // namespace
}  // namespace fb
