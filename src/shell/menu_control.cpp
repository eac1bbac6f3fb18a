/*
 * Carries the application from start to quit. Awake builds the blocker, the popup templates and
 * the screens; the first Start or Update then loads the saved data and settings and schedules the
 * title, which opens through a broker message. A popup stores one action per answer, and
 * BlockingPopupDismissed closes it and runs the chosen one. Delayed work sits in engine timers
 * owned by the controller, so that OnDestroy can cancel it.
 */
#include "shell/menu_control.h"

#include <algorithm>

#include "engine/core/platform_services.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "game/card.h"
#include "shell/canvas_fit.h"
#include "shell/file_io.h"
#include "shell/screen_layout.h"
#include "shell/settings_menu.h"
#include "shell/popup.h"
#include "shell/ui_events.h"
#include "shell/widgets/visible_card.h"

namespace fb {

using engine::Node;

MenuControl* MenuControl::Instance = nullptr;

MenuControl::MenuControl(MenuControlSetup setup)
    : testMode(setup.testMode),
      showEnemyHand(setup.showEnemyHand),
      basicMenuPrefabs(std::move(setup.screens)),
      gameCamera(setup.gameCamera),
      factionColors(std::move(setup.factionColors)),
      factionIcons(std::move(setup.factionIcons)),
      terms_(setup.terms),
      fonts_(setup.fonts),
      quit_(std::move(setup.quit)) {
    dataControl.SetState(this);
    dataControl.SetFolder(setup.saveFolder.empty() ? engine::PlatformServices::Main().PersistentDataPath() : setup.saveFolder);
    // The folder is copied into the callback at this moment, so SetFolder has to come first; a
    // later change of folder would not reach the reset.
    dataControl.SetPreferenceReset([folder = dataControl.Folder()] { engine::Preferences(folder + "/Preferences.json").DeleteAll(); });
    text.keywordTextColor = setup.keywordTextColor;
    text.SetTermSource(terms_);
    text.SetFontFallbacks(fonts_);
    sound.audioSources = setup.audio;
    sound.SetSoundBites(std::move(setup.soundBites));
}

MenuControl::~MenuControl() {
    // Cleared only when it still points here, so destroying an old controller does not unregister
    // a newer one.
    if (Instance == this) Instance = nullptr;
}

void MenuControl::Awake() {
    // Set before the screens are built, because their code reaches the controller through
    // Instance. The black blocker also goes up before them and covers the start.
    Instance = this;
    BuildBlocker();
    BlockScreen(true, true);
    GetNode()->AddComponent<CanvasAspectFit>();
    LoadPopupTemplates();
    BuildMenus();
}

void MenuControl::Start() { StartUp(); }

// Before the first frame's work: from Start, or from the first Update where Start is not called.
void MenuControl::Update(float) { StartUp(); }

void MenuControl::StartUp() {
    if (startedUp_) return;
    startedUp_ = true;
    // Fires at 0.1 s, ahead of the 0.3 s at which ShowMainMenu opens the title. With the delays
    // the other way round, this would hide the title again.
    engine::Timers::Main().After(0.1, [this] { HideSubMenus(); }, this);
    dataControl.LoadData();
    SettingsMenu::LoadSettings(*this, FindMenu<SettingsMenu>());
    ShowMainMenu();
    LogEvent("BootUp");
}

void MenuControl::OnDestroy() {
    // Pending callbacks capture this and would otherwise run on a destroyed controller.
    engine::Timers::Main().CancelOwner(this);
    BasicMenu::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

void MenuControl::BuildBlocker() {
    Node* n = GetNode()->AddRectChild("ScreenBlocker");
    n->StretchToParent();
    n->AddComponent<engine::Image>(nullptr, engine::Color::Black());
    screenBlocker = n->AddComponent<engine::CanvasGroup>();
}

void MenuControl::LoadPopupTemplates() {
    popupPrefabs.clear();
    // A layout that cannot be read is left out here without a message; OpenPopup logs an error
    // when that popup is asked for.
    for (const char* name : {"CentreNotificationPopupPrefab", "ChoicePopupPrefab"})
        if (auto layout = ScreenLayout::Read(name)) popupPrefabs.push_back({name, *layout});
}

// A screen that fails to build is logged, its node destroyed at once, and the rest carry on. The
// final loop runs backwards because each step moves a node to the front: for A, B, C it moves C,
// then B, then A, which leaves A, B, C.
void MenuControl::BuildMenus() {
    Node* root = GetNode();
    for (const auto& tmpl : basicMenuPrefabs) {
        Node* n = root->AddRectChild(tmpl.name);
        n->StretchToParent();
        BasicMenu* menu = tmpl.build ? tmpl.build(*n) : nullptr;
        if (!menu) {
            engine::LogError("Screen " + tmpl.name + " could not be built");
            Node::DestroyImmediate(n);
            continue;
        }
        menues.push_back(menu);
    }
    // Screens first among the controller's children, in template order: earlier ones drawn
    // behind later ones, all behind the blocker and the popups.
    for (auto it = menues.rbegin(); it != menues.rend(); ++it) (*it)->GetNode()->SetAsFirstSibling();
}

void MenuControl::HideSubMenus() {
    // Loops over a copy, so a change to the list while a screen hides cannot invalidate the
    // iteration.
    for (BasicMenu* m : std::vector<BasicMenu*>(menues)) m->HideMenu(true);
}

// Blacks out at once, then after 0.3 s opens the title under a 3 s fade. Clicks pass from the
// start of that fade, since UnBlockScreen releases input immediately.
void MenuControl::ShowMainMenu() {
    BlockScreen(true, true);
    engine::Timers::Main().After(
        0.3,
        [this] {
            UnBlockScreen(3.0f);
            engine::MessageBroker::Instance().Publish(UIEventShowMainMenu{});
            PlayMusic("Music", "MainMenu");
        },
        this);
}

// Input is blocked even without blackOut; the blocker is then just transparent. It moves above
// everything open now, but a popup opened later places itself above the blocker and stays usable.
void MenuControl::BlockScreen(bool blackOut, bool instantly) {
    if (!screenBlocker) return;
    Node* n = screenBlocker->GetNode();
    n->SetActive(true);
    n->SetAnchoredPosition({0, 0});
    n->SetAsLastSibling();
    auto& tweens = engine::Tweens::Main();
    // A running fade from UnBlockScreen would otherwise keep pulling alpha back to 0, even after
    // an instant blackout.
    tweens.KillTarget(screenBlocker);
    screenBlocker->blocksRaycasts = true;
    float target = blackOut ? 1.0f : 0.0f;
    if (instantly) {
        screenBlocker->alpha = target;
        return;
    }
    engine::CanvasGroup* g = screenBlocker;
    tweens.To<float>(g, [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, target, 0.25f).SetIgnoreTimeScale();
}

void MenuControl::UnBlockScreen(float fadeTime) {
    if (!screenBlocker) return;
    auto& tweens = engine::Tweens::Main();
    tweens.KillTarget(screenBlocker);
    screenBlocker->blocksRaycasts = false;
    engine::CanvasGroup* g = screenBlocker;
    tweens.To<float>(g, [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, 0.0f, fadeTime).SetIgnoreTimeScale();
}

void MenuControl::SwitchRunDataType(bool isPvE) {
    // Nothing happens when the type already fits, so repeated calls do not swap back and forth.
    // Going from campaign to draft parks the campaign in otherRunData, and asking for the campaign
    // again returns it.
    if (!runData || runData->isPvE == isPvE) return;
    std::swap(runData, otherRunData);
    // The parked slot may hold no run; the current one always exists.
    if (!runData) runData = std::make_shared<RunData>();
}

std::vector<std::shared_ptr<Deck>> MenuControl::GetDecks() const {
    // The result is a new list, the player's own decks first and the current run's after them.
    // Decks of the parked run are not included, and the deck objects are shared, not copied.
    std::vector<std::shared_ptr<Deck>> all = decks;
    if (runData) all.insert(all.end(), runData->decks.begin(), runData->decks.end());
    return all;
}

engine::Color MenuControl::GetColorForFaction(Faction faction) const {
    if (factionColors.empty()) return engine::Color::White();
    // Out-of-range values take the nearest entry: with 5 colours, a faction value of 7 gives index
    // 4. The empty list is handled above because its upper bound would be -1.
    int i = std::clamp(static_cast<int>(faction), 0, static_cast<int>(factionColors.size()) - 1);
    return factionColors[static_cast<size_t>(i)];
}

std::shared_ptr<engine::Sprite> MenuControl::GetFactionIcon(Faction faction) const {
    if (factionIcons.empty()) return nullptr;
    int i = std::clamp(static_cast<int>(faction), 0, static_cast<int>(factionIcons.size()) - 1);
    return engine::Resources::TryLoadSprite(factionIcons[static_cast<size_t>(i)]);
}

std::shared_ptr<engine::Sprite> MenuControl::GetSpriteByName(const std::string& fileName, const std::string& fullPath) const {
    auto sprite = engine::Resources::TryLoadSprite(fullPath.empty() ? "Images/" + fileName : fullPath);
    if (!sprite) engine::LogWarning("Cannot find sprite: Images/" + fileName);
    return sprite;
}

std::string MenuControl::GetVersionString() const { return engine::PlatformServices::Version(); }

void MenuControl::LogEvent(const std::string& eventString) const {
    if (!testMode) engine::LogInfo(eventString);
}

void MenuControl::Quit() {
    if (quit_) quit_();
    else engine::PlatformServices::Main().RequestQuit();
}

std::string MenuControl::ReplaceKeywords(const std::string& textToShow, Card* card) {
    std::string t = text.ReplaceCardIDsWithNames(textToShow);
    // Text that belongs to no card skips this step and still gets its names and colours.
    if (card) t = card->ReplaceTextWithStats(t);
    return text.ColourKeywords(t);
}

// Call it after SetLanguage, which drops the cached terms; the lookups here use that cache and
// would return the old language. Cards are searched from the scene root, so those outside the
// controller's own branch are refreshed too.
void MenuControl::RefreshLanguageOnScreen() {
    ScreenLayout::RefreshTexts(*GetNode(), [this](const std::string& term) { return GetLocalizedString(term); });
    for (VisibleCard* vc : GetNode()->Root()->GetComponentsInChildren<VisibleCard>(true)) vc->RefreshText();
    for (auto& refresh : languageRefreshers_) refresh();
}

// ---- popups ------------------------------------------------------------------------------

Popup* MenuControl::OpenPopup(const std::string& templateName) {
    // One popup at a time: the old one closes even if the template search below then fails.
    if (currentPopup) currentPopup->ClosePopup();
    const PopupTemplate* tmpl = nullptr;
    for (const auto& p : popupPrefabs)
        if (p.name == templateName) {
            tmpl = &p;
            break;
        }
    if (!tmpl) {
        engine::LogError("No popup template " + templateName);
        return nullptr;
    }
    Node* n = ScreenLayout::Build(tmpl->layout, GetNode(), [this](const std::string& term) { return GetLocalizedString(term); });
    if (!n) return nullptr;
    n->SetAsLastSibling();
    currentPopup = n->AddComponent<Popup>();
    return currentPopup;
}

void MenuControl::ShowCentreNotification(const std::string& bodyText, std::function<void()> actionToPerform, bool wideSize) {
    Popup* p = OpenPopup("CentreNotificationPopupPrefab");
    // A notification has a single answer, so the false action is emptied; one left from an earlier
    // choice popup could otherwise still run.
    actionToPerformAfterBlockingPopupFalse = nullptr;
    actionToPerformAfterBlockingPopupTrue = std::move(actionToPerform);
    dontCloseAfter = false;
    if (p) p->ShowPopup({bodyText}, wideSize);
    PlaySound("UI", "Info PopUp Open");
}

void MenuControl::ShowChoicePopup(const std::string& bodyText, const std::string& truePrompt, const std::string& falsePrompt,
                                  std::function<void()> actionToPerformIfTrue, std::function<void()> actionToPerformIfFalse) {
    Popup* p = OpenPopup("ChoicePopupPrefab");
    actionToPerformAfterBlockingPopupFalse = std::move(actionToPerformIfFalse);
    actionToPerformAfterBlockingPopupTrue = std::move(actionToPerformIfTrue);
    dontCloseAfter = false;
    // The false prompt comes before the true one in this list, the reverse of the parameter order.
    if (p) p->ShowPopup({bodyText, falsePrompt, truePrompt}, false);
    PlaySound("UI", "Info PopUp Open");
}

void MenuControl::BlockingPopupDismissed(bool choice) {
    // Closing comes before the action. When Confirm on the title opens the tutorial question,
    // closing afterwards would hit that new popup.
    if (!dontCloseAfter && currentPopup) currentPopup->ClosePopup();
    // A copy: the action may open the next popup, which replaces the stored actions.
    auto action = choice ? actionToPerformAfterBlockingPopupTrue : actionToPerformAfterBlockingPopupFalse;
    // An answer may have no action, as with Cancel on the title's new game prompt.
    if (action) action();
    PlaySound("UI", "Info PopUp Close");
}

}  // namespace fb
