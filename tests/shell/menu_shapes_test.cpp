// The title, adventure, realm and settings screens at every shape of screen: each control whole on
// the screen and reached by the pointer, and nothing laid over another.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/broker.h"
#include "game/run_data.h"
#include "shell/adventure_menu.h"
#include "shell/main_menu.h"
#include "shell/settings_menu.h"
#include "shell/ui_events.h"
#include "support/screen_driver.h"
#include "support/screen_rects.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

// One shape of screen: the application after the title's opening, drawn nowhere (only laid out).
struct AtShape {
    AtShape(const ScreenShape& shape, bool testMode) : h(true, testMode, shape.width, shape.height), input(h) {
        h.app->SetRendering(false);
        h.RunUntil(3.5);
    }
    engine::Rect RectOf(const engine::Node* n) { return ScreenRectOf(h.app->GetScene(), *n); }
    template <class W>
    engine::Rect RectOf(const W* w) {
        return RectOf(w->GetNode());
    }
    // Each node is whole on the screen, reached by the pointer at its centre, and clear of the others.
    void ExpectApart(const std::vector<const engine::Node*>& nodes) {
        const engine::Rect screen = ScreenArea(h.app->GetScene());
        for (size_t i = 0; i < nodes.size(); ++i) {
            ASSERT_TRUE(nodes[i]);
            EXPECT_TRUE(Within(RectOf(nodes[i]), screen)) << nodes[i]->Name() << " is not whole on the screen";
            EXPECT_TRUE(input.Reachable(*nodes[i])) << nodes[i]->Name() << " is covered";
            for (size_t k = i + 1; k < nodes.size(); ++k)
                EXPECT_FALSE(Overlap(RectOf(nodes[i]), RectOf(nodes[k]))) << nodes[i]->Name() << " lies on " << nodes[k]->Name();
        }
    }
    void ExpectClear(const engine::Node* a, const engine::Node* b) {
        ASSERT_TRUE(a && b);
        EXPECT_FALSE(Overlap(RectOf(a), RectOf(b))) << a->Name() << " lies on " << b->Name();
    }
    MenuControl& mc() { return *h.control; }

    ShellHarness h;
    ScreenDriver input;
};

TEST(MenuShapes, AdventureAndRealmsAtEveryShape) {
    for (const ScreenShape& shape : EveryScreenShape()) {
        SCOPED_TRACE(shape.Name());
        AtShape s(shape, false);
        auto run = std::make_shared<RunData>();
        run->BeginRun();
        run->battlesCompleted = 15;  // the next battle opens a realm: the realm bar shows
        s.mc().runData = run;
        s.mc().GetMenu<MainMenu>()->HideMenu(true);
        engine::MessageBroker::Instance().Publish(UIEventShowAdventureMenu{});
        s.input.Wait(0.2);
        auto* adventure = s.mc().GetMenu<AdventureMenu>();
        auto* realms = s.mc().GetMenu<RealmsMenu>();
        ASSERT_TRUE(realms->IsOpen());

        // The realm bar keeps clear of the Settings button; the marker, on each realm's step,
        // of every realm's name.
        const engine::Node* band = realms->GetNode()->Find("RealmBand");
        ASSERT_TRUE(band);
        s.ExpectClear(band, adventure->settingsButton->GetNode());
        EXPECT_TRUE(Within(s.RectOf(band), ScreenArea(s.h.app->GetScene())));
        for (int i = 0; i < RealmsMenu::RealmCount; ++i) {
            realms->avatarIcon->SetWorldPosition(realms->AvatarPlace(i));
            for (engine::RichText* label : realms->realmLabels) s.ExpectClear(realms->avatarIcon, label->GetNode());
        }

        s.input.Wait(5);  // the realm bar has gone
        ASSERT_FALSE(realms->IsOpen());
        const engine::Node* panel = adventure->GetNode()->Find("BattlePanel");
        s.ExpectApart({adventure->prevBattleButton->GetNode(), adventure->nextBattleButton->GetNode(),
                       adventure->deckBuilderButton->GetNode(), adventure->startBattleButton->GetNode(),
                       adventure->settingsButton->GetNode()});
        for (const engine::Button* arrow : {adventure->prevBattleButton, adventure->nextBattleButton}) s.ExpectClear(arrow->GetNode(), panel);
        EXPECT_TRUE(Within(s.RectOf(panel), ScreenArea(s.h.app->GetScene())));
    }
}

TEST(MenuShapes, TitleAndSettingsInTestModeAtEveryShape) {
    for (const ScreenShape& shape : EveryScreenShape()) {
        SCOPED_TRACE(shape.Name());
        AtShape s(shape, true);
        auto* title = s.mc().GetMenu<MainMenu>();
        auto* settings = s.mc().GetMenu<SettingsMenu>();

        // The title: its buttons and the test battles' buttons apart.
        std::vector<const engine::Node*> titleButtons{title->newGameButton->GetNode(), title->draftButton->GetNode(),
                                                      title->settingsButton->GetNode(), title->quitButton->GetNode()};
        for (int i = 0; i < 7; ++i) titleButtons.push_back(title->testButton[static_cast<size_t>(i)]->GetNode());
        s.ExpectApart(titleButtons);

        s.input.Click(title->settingsButton);
        s.input.Wait(0.3);
        ASSERT_TRUE(settings->IsOpen());
        const engine::Node* panel = settings->GetNode()->Find("SettingsPanel");
        s.ExpectClear(settings->testItems, panel);
        s.ExpectClear(settings->testItems2, panel);
        s.ExpectApart({settings->masterVolumeSlider->GetNode(), settings->sfxVolumeSlider->GetNode(),
                       settings->musicVolumeSlider->GetNode(), settings->languageSetting->GetNode(),
                       settings->creditsButton->GetNode(), settings->communityButton->GetNode(),
                       settings->resumeButton->GetNode(), settings->mainMenuButton->GetNode(), settings->testItems,
                       settings->testItems2});
        EXPECT_TRUE(Within(s.RectOf(panel), ScreenArea(s.h.app->GetScene())));
        for (const engine::Button* tool : {settings->cardIDToDrawPileButton, settings->changeDiceNumberButton, settings->maxManaButton,
                                           settings->checkAchivementsButton})
            EXPECT_TRUE(s.input.Reachable(*tool->GetNode())) << tool->GetNode()->Name();

        // A thumb at either end of its track stays on it.
        for (engine::Slider* slider : {settings->masterVolumeSlider, settings->sfxVolumeSlider, settings->musicVolumeSlider})
            for (float v : {0.0f, 1.0f}) {
                slider->SetValueWithoutNotify(v);
                const engine::Rect track = s.RectOf(slider), thumb = s.RectOf(slider->handleRect);
                EXPECT_GE(thumb.x, track.x - 0.5f) << slider->GetNode()->Name() << " at " << v;
                EXPECT_LE(thumb.x + thumb.width, track.x + track.width + 0.5f) << slider->GetNode()->Name() << " at " << v;
            }

        // The open language list lies inside the panel.
        s.input.Click(settings->languageSetting);
        ASSERT_TRUE(settings->languageSetting->IsExpanded());
        const engine::Node* list = s.mc().GetNode()->Root()->Find("DropdownList");
        ASSERT_TRUE(list && list->Find("Items"));
        EXPECT_TRUE(Within(s.RectOf(list->Find("Items")), s.RectOf(panel))) << "the language list runs out of the panel";
        settings->languageSetting->Hide();
    }
}

}  // namespace
}  // namespace fb
