/*
 * Drives the title screen: Build lays out the nodes and adds the component, Awake finds the
 * widgets, and OnFirstActive ties buttons and broker messages to the handlers. Handlers reach
 * other screens by publishing messages, and those that leave the title first ask HasReceiver, so
 * the title is not hidden when nothing would take its place. The runs live in MenuControl as a
 * current and a parked slot; Continue, New Game and Draft bring the run type they need into the
 * current slot.
 */
#include "shell/main_menu.h"

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "game/card.h"
#include "game/deck.h"
#include "game/room.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/screen_layout.h"
#include "shell/menu_control.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;

namespace {

// Whether some screen answers a message. Where none does (a test that builds only some of the
// screens), the button changes nothing visible and says so in the developer log.
template <class M>
bool HasReceiver(const char* messageName) {
    if (engine::MessageBroker::Instance().SubscriberCount<M>() > 0) return true;
    engine::LogWarning(std::string("No screen answers ") + messageName + " yet; the title stays");
    return false;
}

// Rebuilds a saved run; a run that cannot be rebuilt is logged (the caller opens the adventure
// without its battle).
bool LoadSavedRun(RunData& run) {
    // A false return and an exception end alike: ok stays false and the reason lands in the log,
    // so the caller has one failure case to handle.
    std::string error;
    bool ok = false;
    try {
        ok = run.LoadRun(&error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!ok)
        engine::LogError("Continue: the saved run could not be loaded (" + error + "); opening the adventure without its battle");
    return ok;
}

// A room by class name, or null with a log line (a build without that room's library registered).
std::shared_ptr<Room> MakeRoom(const char* className) {
    auto room = Room::Create(className);
    if (!room) engine::LogWarning(std::string("Test battle room ") + className + " is not available");
    return room;
}

}  // namespace

BasicMenu* MainMenu::Build(Node& screenNode) {
    ScreenLayout::LoadScreen("MainMenu", screenNode);
    return screenNode.AddComponent<MainMenu>();
}

// Only looks the widgets up; wiring waits for OnFirstActive. Later code tests each pointer before
// use, so a reduced layout still works, and new code here should do the same.
void MainMenu::Awake() {
    Node& root = *GetNode();
    const std::string me = ScreenName();
    versionText = FindWidget<engine::RichText>(root, "VersionText");
    continueButton = FindWidget<engine::Button>(root, "ContinueButton", me);
    newGameButton = FindWidget<engine::Button>(root, "NewGameButton", me);
    draftButton = FindWidget<engine::Button>(root, "DraftButton", me);
    settingsButton = FindWidget<engine::Button>(root, "SettingsButton", me);
    quitButton = FindWidget<engine::Button>(root, "QuitButton", me);
    buttonHolderCanvasGroup = FindWidget<engine::CanvasGroup>(root, "ButtonHolder");
    testButtons = FindNode(root, "TestButtons");
    for (int i = 0; i < 8; ++i) testButton[static_cast<size_t>(i)] = FindWidget<engine::Button>(root, "TestButton" + std::to_string(i));
}

void MainMenu::OnFirstActive() {
    MenuControl* mc = MenuControl::Instance;
    if (versionText && mc) versionText->SetText("v" + mc->GetVersionString());
    if (testButtons) testButtons->SetActive(mc && mc->testMode);
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventShowMainMenu>(this, [this](const UIEventShowMainMenu&) { ShowMainMenu(); });
    broker.Subscribe<UIEventToolTipHovered>(this, [](const UIEventToolTipHovered&) {
        if (MenuControl::Instance) MenuControl::Instance->PlaySound("SFX", "Hover");
    });
    // Ties a button to a member function, with this screen as the owner of the subscription. A
    // button absent from the layout is skipped.
    auto wire = [this](engine::Button* b, void (MainMenu::*fn)()) {
        if (b) b->onClick.Subscribe([this, fn] { (this->*fn)(); }, this);
    };
    wire(continueButton, &MainMenu::ContinuePressed);
    wire(newGameButton, &MainMenu::NewGamePressed);
    wire(draftButton, &MainMenu::DraftPressed);
    wire(settingsButton, &MainMenu::SettingsPressed);
    wire(quitButton, &MainMenu::QuitPressed);
    for (int i = 0; i < 8; ++i) {
        auto* b = testButton[static_cast<size_t>(i)];
        if (!b) continue;
        if (i < 7)
            b->onClick.Subscribe([this, i] { TestButtonPressed(i); }, this);
        else
            b->GetNode()->SetActive(false);  // the eighth has no action, so it is not shown
    }
}

void MainMenu::ShowMainMenu() {
    OpenMenu();
    if (draftButton) draftButton->interactable = true;
    MenuControl& mc = *Mc();
    // Both slots are checked because a draft may have parked the campaign. With a draft in runData
    // and a campaign under way in otherRunData, Continue still shows, and ContinuePressed swaps
    // the campaign back.
    auto inProgress = [](const std::shared_ptr<RunData>& r) { return r && r->inRun && r->isPvE; };
    if (continueButton) continueButton->GetNode()->SetActive(inProgress(mc.runData) || inProgress(mc.otherRunData));
    Publish(UIEventCloseVFX{});
    if (engine::CanvasGroup* g = buttonHolderCanvasGroup) {
        auto& tweens = engine::Tweens::Main();
        // A fade left from an earlier showing would keep writing alpha and fight the reset to 0,
        // so it is stopped first. The new one waits 1.5 s and runs 0.7 s, leaving the buttons
        // fully visible after 2.2 s even when game time is paused.
        tweens.KillTarget(g);
        g->alpha = 0;
        tweens.To<float>(g, [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, 1.0f, 0.7f)
            .SetDelay(1.5f)
            .SetEase(engine::Ease::OutCubic)
            .SetIgnoreTimeScale();
    }
}

bool MainMenu::HasPlayedTutorial() {
    MenuControl* mc = MenuControl::Instance;
    if (!mc) return false;
    if (mc->settings.completedTutorial) return true;
    // Looks at the current slot alone, which is why NewGamePressed switches to the campaign before
    // asking. 4 completed battles give false, 5 give true; a run begun by skipping starts at
    // TutorialBattles, 5, and therefore counts as played.
    return mc->runData && mc->runData->isPvE && mc->runData->battlesCompleted > 4;
}

void MainMenu::ContinuePressed() {
    MenuControl& mc = *Mc();
    // Must come before runData is dereferenced below, or a draft in the current slot would be
    // loaded in place of the campaign.
    mc.SwitchRunDataType(true);
    mc.PlaySound("SFX", "PressButton");
    RunData& run = *mc.runData;
    // A saved run that cannot be rebuilt opens the adventure without its battle.
    if (!LoadSavedRun(run)) run.battle.reset();
    // A tutorial battle is not resumed directly: it takes the adventure path below, like a run
    // with no battle.
    if (run.IsInBattle() && !run.IsTutorial()) {
        if (!HasReceiver<UIEventLoadBattle>("UIEventLoadBattle")) return;
        HideMenu(false);
        Publish(UIEventLoadBattle{});
        return;
    }
    if (!HasReceiver<UIEventShowAdventureMenu>("UIEventShowAdventureMenu")) return;
    HideMenu(false);
    engine::LogInfo("showing adv menu");
    Publish(UIEventShowAdventureMenu{});
}

void MainMenu::NewGamePressed() {
    MenuControl& mc = *Mc();
    mc.PlaySound("SFX", "PressButton");
    mc.SwitchRunDataType(true);
    if (!mc.runData || !mc.runData->inRun) {
        OfferTutorialSkip();
        return;
    }
    // Cancel has no action, so the popup just closes and the existing run is kept. Confirm may
    // lead straight to a second popup, the tutorial question.
    mc.ShowChoicePopup(mc.GetLocalizedString("ExistingRunDetectedPrompt"), mc.GetLocalizedString("Confirm"),
                       mc.GetLocalizedString("Cancel"), [this] { OfferTutorialSkip(); }, nullptr);
}

// A player who has not played the tutorial gets it without being asked. Otherwise the first button
// skips it by starting at 5 completed battles, and the second starts at 0.
void MainMenu::OfferTutorialSkip() {
    if (!HasPlayedTutorial()) {
        StartNewRun(0);
        return;
    }
    MenuControl& mc = *Mc();
    mc.ShowChoicePopup(mc.GetLocalizedString("SkipTutorialPrompt"), mc.GetLocalizedString("Skip Tutorial"),
                       mc.GetLocalizedString("Play Tutorial"), [this] { StartNewRun(TutorialBattles); }, [this] { StartNewRun(0); });
}

void MainMenu::StartNewRun(int battlesCompleted) {
    bool adventure = HasReceiver<UIEventShowAdventureMenu>("UIEventShowAdventureMenu");
    if (adventure) HideMenu(false);
    MenuControl& mc = *Mc();
    // The previous run in the current slot is dropped here, while the parked one is untouched. The
    // new run is complete before the message goes out, so the adventure screen finds it in place.
    mc.runData = std::make_shared<RunData>();
    mc.runData->BeginRun();
    mc.runData->battlesCompleted = battlesCompleted;
    if (adventure) Publish(UIEventShowAdventureMenu{});
}

void MainMenu::DraftPressed() {
    MenuControl& mc = *Mc();
    mc.PlaySound("SFX", "PressButton");
    // Checked before the switch of run type, so the campaign stays current when no draft screen
    // can open.
    if (!HasReceiver<UIEventShowDraftMenu>("UIEventShowDraftMenu")) return;
    HideMenu(false);
    mc.SwitchRunDataType(false);
    Publish(UIEventShowDraftMenu{});
}

void MainMenu::SettingsPressed() {
    Mc()->PlaySound("SFX", "PressButton");
    UIEventShowSettings m;
    m.inRun = false;
    // Called for its log line alone; the message is published either way, and the title stays open
    // behind the settings.
    HasReceiver<UIEventShowSettings>("UIEventShowSettings");
    Publish(m);
}

void MainMenu::QuitPressed() {
    Mc()->PlaySound("SFX", "PressButton");
    Mc()->Quit();
}

// Index 0 enters a fixed test room, 1 to 5 each build a deck from one faction, and 6 opens the
// collection without touching the run. The battle buttons replace the current run.
void MainMenu::TestButtonPressed(int index) {
    MenuControl& mc = *Mc();
    if (index == 6) {
        UIEventShowCollection m;
        m.inRun = false;
        HasReceiver<UIEventShowCollection>("UIEventShowCollection");
        Publish(m);
        return;
    }
    mc.PlaySound("SFX", "PressButton");
    if (!HasReceiver<UIEventStartBattle>("UIEventStartBattle")) return;
    HideMenu(false);
    auto run = std::make_shared<RunData>();
    mc.runData = run;
    if (index == 0) {
        run->BeginRun();
        if (auto room = MakeRoom("TestBattle")) run->EnterNewRoom(room);
        return;
    }
    static const Faction factions[] = {Faction::Yellow, Faction::Red, Faction::Blue, Faction::Green, Faction::Black};
    // Indexes 0 and 6 have returned by now, so index - 1 stays within 0 to 4; index 2, for
    // example, picks factions[1], Red.
    Faction faction = factions[index - 1];
    run->inRun = true;
    auto deck = std::make_shared<Deck>();
    deck->collectionName = "Starting Deck";
    deck->saveID = run->GetNextSaveID();
    CardList enemy;
    for (const CardPtr& c : CardList::GetAllCards())
        if (c && c->faction == faction) {
            deck->cardIDs.push_back(c->GetUniqueID());
            enemy.push_back(Card::GetCardByUniqueID(c->GetUniqueID()));
        }
    run->decks.push_back(deck);
    run->currentDeckSaveID = deck->saveID;
    auto room = MakeRoom(index == 1 ? "TestYellowBattle" : "TestDeckBuilderBattle");
    if (!room) return;
    // Only the deck builder room receives the enemy cards, and it must have them before
    // EnterNewRoom is called.
    if (index > 1)
        if (auto* rb = dynamic_cast<RoomBattle*>(room.get())) rb->enemyCards = enemy;
    run->EnterNewRoom(room);
}

}  // namespace fb
