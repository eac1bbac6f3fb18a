// The tutorial overlay: where its panels stand in battle and in the deck builder, the copies,
// the stored action of the information panels, prompts, and when it opens and closes.
#include <gtest/gtest.h>

#include "battle_screen/tutorial_menu.h"
#include "battles/tutorial_messages.h"
#include "engine/core/broker.h"
#include "engine/sdl/scene.h"
#include "game/game_events.h"
#include "shell/adventure_menu.h"
#include "shell/collection_menu.h"
#include "shell/main_menu.h"
#include "shell/widgets/deck_widgets.h"
#include "shell/popup.h"
#include "shell/ui_events.h"
#include "shell/support/screen_pointer.h"
#include "support/battle_harness.h"
#include "support/tutorial_panels.h"

namespace fb {
namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

struct OverlayFixture : ::testing::Test {
    OverlayFixture() : h(false, 1920, 1080) {}
    TutorialMenu& overlay() { return *TutorialMenu::Instance; }
    template <class M>
    void Publish(const M& m) {
        engine::MessageBroker::Instance().Publish(m);
        h.Frame();
    }
    void Instruction(TutorialInfoType type, Vec3 at = {}) { Publish(UIEventShowTutorialInstruction{"Do this", at, type}); }
    void Click(Node* n) {
        const Vec2 at = h.shell.app->GetScene().WorldToScreen(n->WorldPosition());
        h.script.MouseMove(at);
        h.Frame();
        h.script.Click(at);
        h.Frame();
    }
    struct Box {
        float left, right, bottom, top;
    };
    static Box BoxOf(Node* n) {
        Vec3 c[4];
        n->WorldCorners(c);
        return {c[0].x, c[2].x, c[0].y, c[2].y};
    }
    BattleHarness h;
};

TEST_F(OverlayFixture, InBattleAnInstructionStandsCentredAboveTheBoardInTheCompactFrame) {
    h.BareBattle();
    h.menu().ShowMenu(true);
    for (TutorialInfoType type : {TutorialInfoType::Left, TutorialInfoType::Right, TutorialInfoType::Centre}) {
        Instruction(type, {5, -2, 0});
        Node* panel = type == TutorialInfoType::Left ? overlay().instructionPanelLeft : overlay().instructionPanelRight;
        ASSERT_TRUE(panel->ActiveSelf());
        EXPECT_FLOAT_EQ(panel->RectSize().x, 2700);
        const Box b = BoxOf(panel);
        EXPECT_NEAR((b.left + b.right) / 2, 0.0f, 1e-3f);
        EXPECT_NEAR(b.bottom, TutorialMenu::AboveBoardHeight, 1e-3f);
        EXPECT_GT(b.top, b.bottom);
        // The compact frame is the centre information panel's.
        EXPECT_EQ(panel->GetComponent<engine::Image>()->sprite,
                  overlay().informationPanelCentre->GetNode()->GetComponent<engine::Image>()->sprite);
        Publish(UIEventHideTutorialPanels{});
        EXPECT_FALSE(panel->ActiveSelf());
    }
}

TEST_F(OverlayFixture, OutsideBattleAnInstructionKeepsItsFrameAndIsShiftedTowardTheMiddle) {
    Node* right = overlay().instructionPanelRight;
    Node* left = overlay().instructionPanelLeft;
    const auto ownSprite = right->GetComponent<engine::Image>()->sprite;
    Instruction(TutorialInfoType::Up);  // any type but Left: the right panel
    EXPECT_TRUE(right->ActiveSelf());
    EXPECT_FALSE(left->ActiveSelf());
    EXPECT_FLOAT_EQ(right->RectSize().x, 1200);
    EXPECT_NEAR(right->AnchoredPosition().x, -200, 1e-3f);
    EXPECT_EQ(right->GetComponent<engine::Image>()->sprite, ownSprite);
    Instruction(TutorialInfoType::Left);
    EXPECT_NEAR(left->AnchoredPosition().x, 200, 1e-3f);
    // Kept on screen: a place beyond the right edge ends inside it.
    Instruction(TutorialInfoType::Right, {40, 0, 0});
    const Box b = BoxOf(right);
    Vec3 c[4];
    overlay().GetNode()->WorldCorners(c);
    EXPECT_LE(b.right, c[2].x + 1e-3f);
}

TEST_F(OverlayFixture, CopiesOfTheSidePanelsAreShiftedTowardTheMiddleAndGoWithTheNextHide) {
    struct Case {
        TutorialInfoType type;
        float shift;
    };
    for (const Case& c : {Case{TutorialInfoType::Left, 75}, Case{TutorialInfoType::Right, -75}, Case{TutorialInfoType::Centre, 0},
                          Case{TutorialInfoType::Down, 0}, Case{TutorialInfoType::Up, 0}})
        Publish(UIEventSpawnExtraTutorialInfo{"A lane", {}, c.type});
    ASSERT_EQ(overlay().spawnedPanels.size(), 5u);
    const float shifts[] = {75, -75, 0, 0, 0};
    for (size_t i = 0; i < 5; ++i) {
        Node* copy = overlay().spawnedPanels[i];
        EXPECT_NEAR(copy->AnchoredPosition().x, shifts[i], 1e-3f);
        EXPECT_LT(copy->RectSize().x, 950);  // a label as wide as its words
        EXPECT_FALSE(copy->Child(1)->ActiveSelf());  // no "tap to continue" on a copy
    }
    EXPECT_FALSE(overlay().blockingPanel->ActiveSelf());
    Publish(UIEventSpawnExtraTutorialInfo{"ignored", {}, static_cast<TutorialInfoType>(7)});
    EXPECT_EQ(overlay().spawnedPanels.size(), 5u);
    Publish(UIEventHideTutorialPanels{});
    EXPECT_TRUE(overlay().spawnedPanels.empty());
}

TEST_F(OverlayFixture, AnInformationPanelRunsOnlyTheNewestActionOnceWhenClicked) {
    h.BareBattle();
    h.menu().ShowMenu(true);
    overlay().ShowMenu(true);
    int first = 0, second = 0;
    Publish(UIEventShowTutorialInfo{"First", {}, TutorialInfoType::Centre, [&] { ++first; }, false});
    // At world x 5 (1000 canvas units): the wide right panel, whose pointer is on its right edge,
    // ends short of that place by its 500 and stays whole on the screen.
    Publish(UIEventShowTutorialInfo{"Second", {5, 0, 0}, TutorialInfoType::Right, [&] { ++second; }, true});
    Node* panel = overlay().informationPanelRight->GetNode();
    EXPECT_TRUE(overlay().blockingPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(panel->RectSize().x, 1800);
    EXPECT_NEAR(panel->AnchoredPosition().x, 1000 - 500, 1e-3f);
    Click(panel);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(overlay().blockingPanel->ActiveSelf());
    overlay().PerformAction();  // nothing stored any more
    EXPECT_EQ(second, 1);
}

// The deck-building lesson shows its panels while the deck builder is open: they must be seen
// and take the click over that screen.
TEST_F(OverlayFixture, AnInformationPanelIsClickedOverTheDeckBuilder) {
    Publish(UIEventShowCollection{});
    h.Run(1.0);
    auto* collection = h.mc().FindMenu<CollectionMenu>();
    ASSERT_NE(collection, nullptr);
    ASSERT_TRUE(collection->IsOpen());
    overlay().ShowMenu(false);
    int clicked = 0;
    Publish(UIEventShowTutorialInfo{"Build a deck", {}, TutorialInfoType::Centre, [&] { ++clicked; }, false});
    Click(overlay().informationPanelCentre->GetNode());
    EXPECT_EQ(clicked, 1);
}

TEST_F(OverlayFixture, IsDrawnInFrontOfTheCardInspectorAndTheCardChoicePanel) {
    // Siblings under the controller are drawn in order: the overlay comes after both, and only
    // the controller's blocker and popups come later.
    const int overlayAt = overlay().GetNode()->SiblingIndex();
    int seen = 0;
    for (BasicMenu* m : h.mc().menues) {
        if (m->ScreenName() != "InfoMenu" && m->ScreenName() != "DiscoverMenu") continue;
        ++seen;
        EXPECT_LT(m->GetNode()->SiblingIndex(), overlayAt) << m->ScreenName();
    }
    EXPECT_EQ(seen, 2);
    for (BasicMenu* m : h.mc().menues) EXPECT_LE(m->GetNode()->SiblingIndex(), overlayAt) << m->ScreenName();
}

TEST_F(OverlayFixture, APromptsButtonHidesTheTutorialPanelsThenRunsItsAction) {
    Publish(UIEventSpawnExtraTutorialInfo{"A lane", {}, TutorialInfoType::Centre});
    Instruction(TutorialInfoType::Right);
    bool ran = false;
    size_t copiesWhenRun = 99;
    Publish(UIEventShowTutorialPrompt{"Read me", [&] {
                                          ran = true;
                                          copiesWhenRun = overlay().spawnedPanels.size();
                                      },
                                      false});
    ASSERT_NE(h.mc().currentPopup, nullptr);
    h.mc().BlockingPopupDismissed(true);
    EXPECT_TRUE(ran);
    EXPECT_EQ(copiesWhenRun, 0u);
    EXPECT_FALSE(overlay().instructionPanelRight->ActiveSelf());
}

TEST_F(OverlayFixture, OpensWhenTheReplayShowsTheTutorialsStartAndClosesWithTheBattleScreenOnly) {
    EXPECT_FALSE(overlay().IsOpen());
    Publish(UIEventRenderingGameEvent{std::make_shared<GameEventTurnEnded>()});
    EXPECT_FALSE(overlay().IsOpen());
    Publish(UIEventRenderingGameEvent{std::make_shared<GameEventTutorialStarted>()});
    EXPECT_TRUE(overlay().IsOpen());
    Publish(UIEventMenuClosed{&overlay()});
    EXPECT_TRUE(overlay().IsOpen());
    h.menu().ShowMenu(true);
    h.menu().HideMenu(true);
    h.Run(1.0);
    EXPECT_FALSE(overlay().IsOpen());
}

// Battle 1 entered as the game enters it: its opening prompt comes with the replay and the
// restriction that holds the player still until the lesson begins.
TEST_F(OverlayFixture, TheFirstTutorialBattleOpensTheOverlayWithItsFirstPrompt) {
    ASSERT_NE(h.EnterRoom("Battle01", 1), nullptr);
    h.Run(10.0);  // the opening hands are drawn and fanned before the tutorial begins
    EXPECT_TRUE(overlay().IsOpen());
    ASSERT_NE(h.mc().currentPopup, nullptr);
    h.mc().BlockingPopupDismissed(true);  // chain A's second link: the lane labels and a panel
    h.Run(0.5);
    EXPECT_EQ(overlay().spawnedPanels.size(), 3u);
    EXPECT_TRUE(overlay().informationPanelCentre->GetNode()->ActiveSelf());
}

// The opening lesson's second link, run by the first prompt's button, takes away the restriction
// that held the player still: the replay shows that removal at once, like every logged event,
// not with the next command.
TEST_F(OverlayFixture, EventsLoggedWhenAPromptIsDismissedAreReplayedAtOnce) {
    ASSERT_NE(h.EnterRoom("Battle01", 1), nullptr);
    ScreenPointer p(*h.shell.app);
    ASSERT_TRUE(h.RunUntilIdle(20));
    for (int panel = 0; panel < 20 && !overlay().instructionPanelRight->ActiveSelf(); ++panel) {
        if (Popup* prompt = h.mc().currentPopup; prompt && !prompt->isClosing)
            p.Click(prompt->buttonTrue->GetNode());
        else if (overlay().informationPanelCentre->GetNode()->ActiveSelf())
            p.Click(overlay().informationPanelCentre->GetNode());
        h.Run(0.5);
        SCOPED_TRACE(panel);
        const auto& log = VisualsControl::CurrentBattle()->gameEvents;
        EXPECT_FALSE(h.visuals().processingEvents);
        EXPECT_EQ(h.visuals().lastGameEventIndex + 1, static_cast<int>(log.size())) << log.back()->GetClassName();
    }
    EXPECT_TRUE(overlay().instructionPanelRight->ActiveSelf());
}

// A panel names the press of the pointer the player holds: a tap after a touch, a click after
// the mouse moved, in its own words and in its hint.
TEST_F(OverlayFixture, AnInformationPanelNamesThePressOfThePointerInUse) {
    auto textOf = [](Node* panel, const char* child) {
        return panel->Find(child)->GetComponent<engine::RichText>()->Text();
    };
    Node* panel = overlay().informationPanelCentre->GetNode();
    UIEventShowTutorialInfo info;
    info.promptText = "{Tap} this panel, then {tap} a card.";
    h.script.TouchDown(1, {10, 10});
    h.Frame();
    h.script.TouchUp(1, {10, 10});
    h.Frame();
    Publish(info);
    EXPECT_EQ(textOf(panel, "Text"), "Tap this panel, then tap a card.");
    EXPECT_EQ(textOf(panel, "ContinueHint"), "Tap to continue");
    h.script.MouseMove({20, 20});
    h.Frame();
    Publish(info);
    EXPECT_EQ(textOf(panel, "Text"), "Click this panel, then click a card.");
    EXPECT_EQ(textOf(panel, "ContinueHint"), "Click to continue");
}

// Battle 1's labels of the HUD: each side panel's arrow reaches the edge of the button it names,
// on a wide, a 16:9 and an upright screen alike.
TEST(OverlayPointers, ReachWhatTheyPointAtAtEveryShape) {
    const char* const steps[] = {"EndTurnButton", "DrawPileButton", "DiscardPileButton"};
    for (Vec2 size : {Vec2{1260, 540}, Vec2{960, 540}, Vec2{540, 1170}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        BattleHarness h;
        h.shell.app->SetRendering(false);  // the screen keeps the size set here
        h.shell.app->GetScene().SetScreenSize(size);
        h.Run(0.1);
        ASSERT_NE(h.EnterRoom("Battle01", 1), nullptr);
        h.Run(10.0);
        TutorialMenu& overlay = *TutorialMenu::Instance;
        ASSERT_NE(h.mc().currentPopup, nullptr);
        h.mc().BlockingPopupDismissed(true);  // the lane labels and a panel
        h.Run(0.5);
        overlay.informationPanelCentre->Click();
        for (const char* widget : steps) {
            SCOPED_TRACE(widget);
            h.Run(0.5);
            ASSERT_FALSE(overlay.spawnedPanels.empty());
            Node* label = overlay.spawnedPanels.back();
            Node* pointer = label->Find("Pointer");
            ASSERT_TRUE(pointer && pointer->ActiveInHierarchy());
            ASSERT_NE(overlay.AimedWidget(label), nullptr);
            EXPECT_EQ(overlay.AimedWidget(label)->Name(), widget);
            // Its arrow reaches the button from the side that is free, and nothing is covered.
            paneltest::PanelLook look;
            paneltest::LookAtPanels(look, widget);
            for (const std::string& fault : look.faults) ADD_FAILURE() << fault;
            ASSERT_NE(h.mc().currentPopup, nullptr);
            h.mc().BlockingPopupDismissed(true);
        }
    }
}

// The deck-building lesson followed as a player meets it, from the adventure into the deck
// builder, at every screen shape: each instruction stays on screen and leaves the control it
// asks for uncovered and pressable, and no panel of the lesson breaks the rules of the panels.
TEST(DeckLessonOverlay, EveryInstructionLeavesWhatItAsksForUncoveredAtEveryShape) {
    for (const auto& [width, height] : paneltest::EveryShape()) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(shape);
        BattleHarness h;
        h.shell.app->SetRendering(false);  // the screen keeps the size set here
        h.shell.app->GetScene().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        h.Run(0.1);
        ScreenPointer p(*h.shell.app);
        auto run = std::make_shared<RunData>();
        run->BeginRun();
        run->battlesCompleted = 5;
        h.mc().runData = run;
        if (auto* title = h.mc().FindMenu<MainMenu>()) title->HideMenu(true);
        engine::MessageBroker::Instance().Publish(UIEventShowAdventureMenu{});
        auto* adventure = h.mc().FindMenu<AdventureMenu>();
        auto* collection = h.mc().FindMenu<CollectionMenu>();
        ASSERT_TRUE(adventure && collection);
        TutorialMenu& overlay = *TutorialMenu::Instance;
        paneltest::PanelLook look;
        auto settle = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                p.Frame();
                paneltest::LookAtPanels(look, shape);
            }
        };
        auto info = [&] {
            settle(30);
            ASSERT_TRUE(overlay.informationPanelCentre->GetNode()->ActiveInHierarchy());
            p.Click(overlay.informationPanelCentre->GetNode());
        };
        // The instruction on screen leaves `asked` whole in sight and pressable, then it is pressed.
        auto instruction = [&](Node* asked) {
            settle(30);
            ASSERT_NE(asked, nullptr);
            Node* panel = overlay.instructionPanelLeft->ActiveInHierarchy() ? overlay.instructionPanelLeft : overlay.instructionPanelRight;
            ASSERT_TRUE(panel->ActiveInHierarchy());
            const auto box = paneltest::BoxOf(*panel);
            EXPECT_TRUE(paneltest::Inside(box, paneltest::BoxOf(*overlay.GetNode()))) << "off the screen";
            EXPECT_FALSE(paneltest::Covers(box, paneltest::BoxOf(*asked))) << "the panel covers " << asked->Name();
            EXPECT_TRUE(p.Reaches(asked)) << asked->Name();
            p.Click(asked);
        };
        settle(300);  // the adventure opens with the lesson's first panel
        info();
        instruction(adventure->deckBuilderButton->GetNode());
        settle(30);
        ASSERT_TRUE(collection->IsOpen());
        info();
        Node* create = nullptr;
        for (VisibleCard* widget : collection->ActiveGridWidgets())
            if (auto* deck = dynamic_cast<VisibleDeck*>(widget); deck && deck->createButton && deck->createButton->GetNode()->ActiveInHierarchy())
                create = deck->createButton->GetNode();
        instruction(create);
        ASSERT_NE(collection->editingDeck, nullptr);
        info();
        info();
        instruction(collection->ActiveGridWidgets().front()->GetNode());
        info();
        info();
        instruction(collection->backButton->GetNode());
        for (const std::string& fault : look.faults) ADD_FAILURE() << fault;
    }
}

}  // namespace
}  // namespace fb
