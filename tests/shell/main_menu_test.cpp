/*
 * Runs the title screen inside a shell harness, puts campaign and draft runs into the menu
 * control's two slots, clicks the title's buttons and checks what follows. The fixture subscribes
 * to the messages the buttons publish, so a test reads the outcome from the received names, from
 * whether the title is still open and from which run is current. Runs are set before the title is
 * shown, since showing it settles the Continue button. The later tests build their own harness and
 * look at pixels, decoded pictures, idle frames, test mode and language.
 */
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/sdl/resources.h"
#include "game/battle.h"
#include "game/room_battle.h"
#include "shell/file_io.h"
#include "shell/popup.h"
#include "shell/ui_events.h"
#include "engine/sdl/support/fake_pacer.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

// The title after its opening, with stand-ins for the screens that answer its buttons.
struct TitleFixture : ::testing::Test {
    // Each subscriber appends a short name to received, so a test can compare both the order and
    // the number of messages, as in settings followed by draft. No adventure, draft or battle
    // screen has to react for the checks to work.
    TitleFixture() {
        h.RunUntil(0.5);
        title = h.control->GetMenu<MainMenu>();
        auto& broker = engine::MessageBroker::Instance();
        broker.Subscribe<UIEventShowAdventureMenu>(this, [this](const UIEventShowAdventureMenu&) { received.push_back("adventure"); });
        broker.Subscribe<UIEventLoadBattle>(this, [this](const UIEventLoadBattle&) { received.push_back("load battle"); });
        broker.Subscribe<UIEventShowDraftMenu>(this, [this](const UIEventShowDraftMenu&) { received.push_back("draft"); });
        broker.Subscribe<UIEventShowSettings>(this, [this](const UIEventShowSettings& m) {
            received.push_back(m.inRun ? "settings in run" : "settings");
        });
    }
    MenuControl& mc() { return *h.control; }
    static std::shared_ptr<RunData> Campaign(int battlesCompleted, bool inRun = true) {
        auto r = std::make_shared<RunData>();
        r->isPvE = true;
        r->inRun = inRun;
        r->battlesCompleted = battlesCompleted;
        return r;
    }
    // A run in the middle of a battle of the given room.
    static std::shared_ptr<RunData> InBattle(bool tutorial) {
        // The room and an empty battle are set directly, without entering the room or setting the
        // battle up. That is enough here because the tests stop at the message and do not play the
        // battle.
        auto r = Campaign(3);
        auto room = std::make_shared<RoomBattle>();
        room->isTutorialBattle = tutorial;
        r->currentRoom = room;
        r->battle = std::make_shared<Battle>();
        return r;
    }
    // Shows the title again before reading the button, so the answer follows the runs just placed
    // in the menu control.
    bool ContinueShown() {
        title->ShowMainMenu();
        return title->continueButton->GetNode()->ActiveSelf();
    }
    // Returns null when no popup is up, when it has no texts, or when its first text is not the
    // given term in the current language. A test can therefore check with one call that the right
    // popup is showing.
    Popup* PopupShowing(const std::string& bodyTerm) {
        Popup* p = mc().currentPopup;
        if (!p || p->labelTexts.empty() || p->labelTexts[0]->Text() != mc().GetLocalizedString(bodyTerm)) return nullptr;
        return p;
    }

    ShellHarness h;
    MainMenu* title = nullptr;
    std::vector<std::string> received;
};

TEST_F(TitleFixture, ContinueShownOnlyForACampaignRunInProgress) {
    struct Case {
        const char* what;
        std::shared_ptr<RunData> current, parked;
        bool shown;
    };
    // isPvE is left at its default, which is what sets this run apart from one made by Campaign.
    auto draft = [] {
        auto r = std::make_shared<RunData>();
        r->inRun = true;
        return r;
    };
    // The completed campaign differs from the one in progress by inRun being false as well as by
    // its 50 battles. The parked case shows that the second slot counts too, even while a draft is
    // current.
    const Case cases[] = {
        {"no runs", std::make_shared<RunData>(), std::make_shared<RunData>(), false},
        {"campaign in progress", Campaign(3), std::make_shared<RunData>(), true},
        {"campaign parked behind a draft", draft(), Campaign(3), true},
        {"completed campaign", Campaign(50, false), std::make_shared<RunData>(), false},
        {"draft only", draft(), std::make_shared<RunData>(), false},
    };
    for (const auto& c : cases) {
        mc().runData = c.current;
        mc().otherRunData = c.parked;
        EXPECT_EQ(ContinueShown(), c.shown) << c.what;
    }
}

TEST_F(TitleFixture, ContinueResumesTheBattleOrOpensTheAdventure) {
    struct Case {
        const char* what;
        std::shared_ptr<RunData> run;
        const char* expected;
    };
    const Case cases[] = {
        {"battle in progress", InBattle(false), "load battle"},
        {"tutorial battle", InBattle(true), "adventure"},
        {"between battles", Campaign(4), "adventure"},
    };
    for (const auto& c : cases) {
        // Names left by the previous case would otherwise be compared with this one's single
        // expected entry.
        received.clear();
        mc().runData = c.run;
        title->ShowMainMenu();
        // The capture starts after the title is shown, so it holds just what the click logs.
        engine::LogCapture log;
        title->continueButton->Click();
        EXPECT_EQ(received, std::vector<std::string>{c.expected}) << c.what;
        EXPECT_FALSE(title->IsOpen()) << c.what;
        // Checks both directions: the log line must be there when the adventure opens and absent
        // when the battle is loaded.
        EXPECT_EQ(log.Contains("showing adv menu"), std::string(c.expected) == "adventure") << c.what;
    }
    // A parked campaign run behind a current draft run is swapped in first.
    auto campaign = InBattle(false);
    auto draft = std::make_shared<RunData>();
    draft->inRun = true;
    mc().runData = draft;
    mc().otherRunData = campaign;
    received.clear();
    title->ShowMainMenu();
    title->continueButton->Click();
    // The shared pointers themselves are compared, so the two runs must have changed places and
    // not been copied.
    EXPECT_EQ(mc().runData, campaign);
    EXPECT_EQ(mc().otherRunData, draft);
    EXPECT_EQ(received, std::vector<std::string>{"load battle"});
}

TEST_F(TitleFixture, NewAdventure) {
    // Fresh start: straight into a new run, no popup.
    title->newGameButton->Click();
    // A new harness has no run in progress and no finished tutorial, so neither the question nor
    // the offer to skip comes up.
    EXPECT_EQ(mc().currentPopup, nullptr);
    EXPECT_EQ(received, std::vector<std::string>{"adventure"});
    EXPECT_EQ(mc().runData->battlesCompleted, 0);
    EXPECT_FALSE(title->IsOpen());

    // A run in progress past the tutorials: asked first, then offered the skip.
    auto old = Campaign(6);
    // The test keeps its own pointer to this run, so it can tell below whether the current run was
    // replaced or left alone.
    mc().runData = old;
    received.clear();
    title->ShowMainMenu();
    title->newGameButton->Click();
    Popup* ask = PopupShowing("ExistingRunDetectedPrompt");
    ASSERT_TRUE(ask);
    EXPECT_TRUE(title->IsOpen()) << "the title stays behind the popup";
    EXPECT_EQ(ask->labelTexts[2]->Text(), mc().GetLocalizedString("Confirm"));
    // Confirming leads to a second popup, which is looked up again by its own term. The run is
    // still the old one at that point; the choice in the second popup replaces it.
    ask->buttonTrue->Click();
    Popup* skip = PopupShowing("SkipTutorialPrompt");
    ASSERT_TRUE(skip);
    EXPECT_EQ(mc().runData, old) << "nothing is replaced before the choice";
    skip->buttonTrue->Click();
    EXPECT_NE(mc().runData, old);
    // Skipping starts the new run as if the tutorial battles were done, so its count begins at
    // TutorialBattles instead of 0.
    EXPECT_EQ(mc().runData->battlesCompleted, MainMenu::TutorialBattles);
    EXPECT_EQ(received, std::vector<std::string>{"adventure"});
    EXPECT_FALSE(FileExists(mc().dataControl.SavePath())) << "starting a run writes nothing";

    // Cancel keeps the run; Play Tutorial starts at the first battle.
    mc().runData = old;
    title->ShowMainMenu();
    title->newGameButton->Click();
    PopupShowing("ExistingRunDetectedPrompt")->buttonFalse->Click();
    EXPECT_EQ(mc().runData, old);
    EXPECT_EQ(mc().currentPopup, nullptr);
    // With an empty run and the tutorials finished, the first question has no cause, so the skip
    // offer comes up directly.
    mc().settings.completedTutorial = true;
    mc().runData = std::make_shared<RunData>();
    title->newGameButton->Click();
    Popup* offer = PopupShowing("SkipTutorialPrompt");
    ASSERT_TRUE(offer) << "a player who finished the tutorials is offered the skip";
    offer->buttonFalse->Click();
    EXPECT_EQ(mc().runData->battlesCompleted, 0);
}

TEST_F(TitleFixture, DraftSettingsAndQuit) {
    auto campaign = Campaign(2);
    auto draft = std::make_shared<RunData>();
    mc().runData = campaign;
    mc().otherRunData = draft;
    title->settingsButton->Click();
    EXPECT_TRUE(title->IsOpen());
    title->draftButton->Click();
    EXPECT_EQ(mc().runData, draft) << "the parked draft run becomes current";
    // The settings entry is the plain one and not the in-run one, although a campaign run in
    // progress is current: from the title, settings open as outside a run. The title stayed open
    // behind them, so the draft button could be clicked without showing it again.
    EXPECT_EQ(received, (std::vector<std::string>{"settings", "draft"}));
    EXPECT_FALSE(title->IsOpen());

    // The draft button closed the title, so it has to be shown again before its quit button is
    // used.
    title->ShowMainMenu();
    title->quitButton->Click();
    EXPECT_EQ(h.quits, 1);
    EXPECT_FALSE(FileExists(mc().dataControl.SavePath())) << "nothing is saved on quitting";
}

TEST_F(TitleFixture, HoverAnywherePlaysTheHoverSound) {
    // The title is hidden first to show that the sound does not depend on it being open.
    title->HideMenu(true);
    engine::MessageBroker::Instance().Publish(UIEventToolTipHovered{});
    engine::MessageBroker::Instance().Publish(UIEventToolTipHovered{});
    int hovers = 0;
    // Each comparison adds 0 or 1, so this counts the effects whose clip path contains the hover
    // prefix.
    for (const auto& e : h.audio.effects) hovers += e.clip.find("SFX/Hover_") != std::string::npos;
    EXPECT_EQ(hovers, 2);
}

TEST(TitleScreen, ShowsItsArtAndButtonsAfterTheFade) {
    ShellHarness h;
    h.RunUntil(3.5);
    auto* title = h.control->GetMenu<MainMenu>();
    engine::Renderer* r = h.app->GetRenderer();
    ASSERT_TRUE(r);
    // The New Adventure button's centre shows its bronze face, not the black of the blocker.
    engine::Vec3 corners[4];
    title->newGameButton->GetNode()->WorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so half their sum is the button's centre.
    engine::Vec2 p = h.app->GetScene().WorldToScreen((corners[0] + corners[2]) * 0.5f);
    // Screen positions count up from the bottom and pixel rows down from the top, so y is turned
    // over: a p.y of 100 reads row 170.
    engine::Color c = r->PixelAt(static_cast<int>(p.x), static_cast<int>(270 - p.y));
    EXPECT_GT(c.r, 0.3f);
    EXPECT_GT(c.r, c.b) << "warm button colour";
    // Somewhere on the art, nothing is black.
    engine::Color sky = r->PixelAt(240, 20);
    EXPECT_GT(sky.r + sky.g + sky.b, 0.1f);
    // Set the variable to a file path to keep the picture for viewing; without it nothing is
    // written.
    if (const char* out = std::getenv("FB_TITLE_SCREENSHOT")) r->SavePng(out);
}

TEST(TitleScreen, ItsFirstFrameReadsNoPictureAndTheTitleNoneOfTheBattles) {
    const char* pictures[] = {"Images/UI/Title", "Images/UI/MenuBackground", "Images/UI/Board"};
    // Sprites are shared across the process and an earlier test may have decoded them, so their
    // pixels are dropped before the harness starts. Otherwise the zero checks below could fail for
    // reasons outside this test.
    for (const char* p : pictures) engine::Resources::LoadSprite(p)->Release();
    ShellHarness h;
    h.app->Frame(1.0 / 60);  // black: the blocker covers every screen
    for (const char* p : pictures) EXPECT_EQ(engine::Resources::LoadSprite(p)->DecodedBytes(), 0u) << p;
    h.RunUntil(4);
    // The title's own picture must be decoded by now, which shows that the zero counts come from
    // late reading and not from a counter that stays at zero.
    EXPECT_GT(engine::Resources::LoadSprite("Images/UI/Title")->DecodedBytes(), 0u);
    EXPECT_EQ(engine::Resources::LoadSprite("Images/UI/Board")->DecodedBytes(), 0u) << "the battle's board is not read on the title";
}

TEST(TitleScreen, OnceOpenedItDrawsNoFramesUntilThePointerMoves) {
    ShellHarness h;
    engine::ScriptedInput script;
    h.app->SetInputSource(&script);
    engine::FakePacer pacer(script);
    pacer.Run(*h.app, 8);  // the opening: the blocker's fade and the buttons'
    auto* title = h.control->GetMenu<MainMenu>();
    ASSERT_TRUE(title->IsOpen());
    EXPECT_TRUE(h.app->Still());
    // Run returns the number of frames drawn, so an idle minute must give 0.
    EXPECT_EQ(pacer.Run(*h.app, 60), 0) << "an idle title draws nothing";
    // The pointer coming onto New Adventure lights it up; then the title is still again.
    engine::Vec3 corners[4];
    title->newGameButton->GetNode()->WorldCorners(corners);
    // The move is set one second ahead, inside the five seconds run next, so the title is idle
    // again before the pointer arrives.
    pacer.MoveAt(pacer.now + 1, h.app->GetScene().WorldToScreen((corners[0] + corners[2]) * 0.5f));
    const int frames = pacer.Run(*h.app, 5);
    EXPECT_GE(frames, 1);
    // The highlight may take several frames, but the upper limit catches a title that goes on
    // drawing after it has finished.
    EXPECT_LE(frames, 30);
    EXPECT_TRUE(h.app->Still());
    // The script is declared after the harness and so destroyed before it; the application must
    // let go of it first. The main input is shared, so it is reset to keep the pointer's place out
    // of the next test.
    h.app->SetInputSource(nullptr);
    engine::Input::Main().Reset();
}

}  // namespace
}  // namespace fb

namespace fb {
namespace {

TEST(TitleScreen, TestButtonsInTestMode) {
    ShellHarness h(true, true);
    h.RunUntil(0.5);
    auto* title = h.control->GetMenu<MainMenu>();
    EXPECT_TRUE(title->testButtons->ActiveSelf());
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(title->testButton[static_cast<size_t>(i)]->GetNode()->ActiveInHierarchy()) << i;
    // Eight buttons exist, but the last has no action; indexes 0 to 6 are the ones shown.
    EXPECT_FALSE(title->testButton[7]->GetNode()->ActiveInHierarchy()) << "a button with no action is not shown";
    std::vector<bool> collections;
    // The address of this local is the key of the subscription. The handler refers to locals of
    // the test, so it is removed by that key before they go out of scope.
    int owner = 0;
    engine::MessageBroker::Instance().Subscribe<UIEventShowCollection>(&owner, [&](const UIEventShowCollection& m) {
        collections.push_back(m.inRun);
    });
    // Counted just before the click, so sounds from the opening do not matter.
    size_t sounds = h.audio.effects.size();
    title->testButton[6]->Click();
    EXPECT_EQ(collections, std::vector<bool>{false});
    EXPECT_EQ(h.audio.effects.size(), sounds) << "the collection test button plays no sound";
    EXPECT_TRUE(title->IsOpen());
    engine::MessageBroker::Instance().UnsubscribeOwner(&owner);
}

}  // namespace
}  // namespace fb

namespace fb {
namespace {

TEST(TitleScreen, ChangeOfLanguageRereadsTheButtons) {
    ShellHarness h;
    h.RunUntil(0.5);
    auto* title = h.control->GetMenu<MainMenu>();
    // Looks the label up on each call, so the text read after the change of language is the
    // current one.
    auto label = [&] { return title->quitButton->GetNode()->Find("Label")->GetComponent<engine::RichText>()->Text(); };
    EXPECT_EQ(label(), "<b>" + h.control->GetLocalizedString("TitleQuit") + "</b>");
    engine::TermStore::Main().SetTerm("German", "TitleQuit", "Beenden");
    h.control->SetLanguage(static_cast<int>(Languages::German));
    // Texts already looked up are dropped before the screen is refreshed, so the labels are built
    // from the new language's table.
    h.control->text.ClearCache();
    h.control->RefreshLanguageOnScreen();
    EXPECT_EQ(label(), "<b>Beenden</b>");
    // A term the German table lacks keeps its English text.
    auto draft = title->draftButton->GetNode()->Find("Label")->GetComponent<engine::RichText>()->Text();
    // A missing English term would give a question mark and fail the comparison, instead of
    // throwing on an empty optional.
    EXPECT_EQ(draft, "<b>" + engine::TermStore::Main().Lookup("English", "TitleDraft").value_or("?") + "</b>");
    h.control->SetLanguage(0);
    engine::TermStore::Main().Clear();  // the next start-up reads the tables again
}

}  // namespace
}  // namespace fb
