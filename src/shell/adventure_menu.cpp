/*
 * Drives a run between its battles and plays the campaign's progress animation. Opening the
 * adventure compares the run's completed count with its battle list: an unfinished run shows its
 * next battle, while a finished one is flagged, saved and closed with notifications. The page
 * buttons move battleIndexShown and redraw; the redraw clamps that index and stores the matching
 * room in roomBattleShown, which is the room StartBattle uses, so a redraw has to come before a
 * start. The realms screen is reached through a broker message and hides itself when its chain of
 * tweens and a timer ends.
 */
#include "shell/adventure_menu.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/resources.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;

namespace {

void SetInteractable(engine::Button* b, bool on) {
    if (b) b->interactable = on;
}

}  // namespace

// ---- AdventureMenu --------------------------------------------------------------------------

BasicMenu* AdventureMenu::Build(Node& screenNode) {
    // The layout goes in first because Awake looks its widgets up by name.
    ScreenLayout::LoadScreen("AdventureMenu", screenNode);
    return screenNode.AddComponent<AdventureMenu>();
}

void AdventureMenu::Awake() {
    Node& root = *GetNode();
    const std::string me = ScreenName();
    battleNameText = FindWidget<engine::RichText>(root, "BattleNameText", me);
    battleDescriptionText = FindWidget<engine::RichText>(root, "BattleDescriptionText", me);
    battleImage = FindWidget<engine::Image>(root, "BattleImage", me);
    enemyImage = FindWidget<engine::Image>(root, "EnemyImage", me);
    settingsButton = FindWidget<engine::Button>(root, "SettingsButton", me);
    deckBuilderButton = FindWidget<engine::Button>(root, "DeckBuilderButton", me);
    startBattleButton = FindWidget<engine::Button>(root, "StartBattleButton", me);
    prevBattleButton = FindWidget<engine::Button>(root, "PrevBattleButton", me);
    nextBattleButton = FindWidget<engine::Button>(root, "NextBattleButton", me);
}

void AdventureMenu::OnFirstActive() {
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventShowAdventureMenu>(this, [this](const UIEventShowAdventureMenu&) { ShowAdventureMenu(); });
    // A null button is skipped, so a layout that lacks one still gets the others wired.
    auto wire = [this](engine::Button* b, void (AdventureMenu::*fn)()) {
        if (b) b->onClick.Subscribe([this, fn] { (this->*fn)(); }, this);
    };
    wire(prevBattleButton, &AdventureMenu::PrevPressed);
    wire(nextBattleButton, &AdventureMenu::NextPressed);
    wire(deckBuilderButton, &AdventureMenu::DeckBuilderPressed);
    wire(settingsButton, &AdventureMenu::SettingsPressed);
    wire(startBattleButton, &AdventureMenu::StartPressed);
}

void AdventureMenu::ShowAdventureMenu() {
    MenuControl& mc = *Mc();
    RunData& run = *mc.runData;
    const int done = run.battlesCompleted;
    const auto battles = run.GetAllBattles();
    if (done < static_cast<int>(battles.size())) {
        // Battle numbers passed to GetRealmIntForBattle start at 1, so done + 1 is the next battle
        // and done the last one won. The realms play when the next battle lies in a later realm;
        // with done at 0 there is no earlier battle to compare, so the start of a campaign is its
        // own case.
        if (run.isPvE && (done == 0 || RunData::GetRealmIntForBattle(done + 1) > RunData::GetRealmIntForBattle(done)))
            engine::MessageBroker::Instance().Publish(UIEventShowRealms{});
        ShowMenu(false);
        // The count of finished battles doubles as the zero-based index of the next one: with 3
        // done, index 3 is shown as battle 4.
        battleIndexShown = std::max(done, 0);
        RenderBattle(battles);
        return;
    }
    // Every battle is done: the run ends here and the screen is not shown.
    run.inRun = false;
    // Both flags are set before SaveData so that the saved progress holds the ended run, even if
    // the closing notifications are never dismissed.
    run.isCompleted = true;
    mc.dataControl.SaveData();
    if (run.isPvE) {
        ShowAftermath(1);
        return;
    }
    mc.ShowCentreNotification(mc.GetLocalizedString("FinishRunPrompt"), [] { Mc()->ShowMainMenu(); });
}

// Each notification's callback asks for the next number, so the texts follow one another:
// ShowAdventureMenu starts with 1 (Aftermath01), 4 leads to 5, and the callback of 5 opens the
// main menu instead of going on.
void AdventureMenu::ShowAftermath(int number) {
    char id[16];
    std::snprintf(id, sizeof id, "Aftermath%02d", number);
    MenuControl& mc = *Mc();
    if (number >= 5) {
        mc.ShowCentreNotification(mc.GetItemDescription(id), [] { Mc()->ShowMainMenu(); });
        return;
    }
    mc.ShowCentreNotification(mc.GetItemDescription(id), [this, number] { ShowAftermath(number + 1); });
}

// For callers without a battle list at hand; those that have one pass it on, which saves building
// it twice.
void AdventureMenu::RenderBattle() { RenderBattle(Mc()->runData->GetAllBattles()); }

void AdventureMenu::RenderBattle(const std::vector<std::shared_ptr<RoomBattle>>& battles) {
    MenuControl& mc = *Mc();
    RunData& run = *mc.runData;
    // One list per redraw: every widget below reads this one.
    const int count = static_cast<int>(battles.size());
    if (count == 0) {
        engine::LogError("Adventure: the run has no battles to show");
        return;
    }
    // Brings an index left from an earlier showing back into the list. The empty list has to be
    // turned away first, since std::clamp needs its upper bound to be no lower than 0.
    battleIndexShown = std::clamp(battleIndexShown, 0, count - 1);
    roomBattleShown = battles[static_cast<size_t>(battleIndexShown)];
    if (!roomBattleShown) {
        engine::LogError("Adventure: battle " + std::to_string(battleIndexShown + 1) + " could not be made");
        return;
    }
    // The room gets a plain pointer to the controller's run and does not own it. It is set before
    // the room is asked for its id and pictures.
    roomBattleShown->runData = &run;

    SetInteractable(deckBuilderButton, !roomBattleShown->isTutorialBattle && run.isPvE);
    // Battle 6 (index 5) stays locked until the settings record the deck tutorial as completed;
    // test mode lifts the lock.
    SetInteractable(startBattleButton, mc.testMode || battleIndexShown != 5 || mc.settings.completedDeckTutorial);
    SetInteractable(prevBattleButton, run.isPvE && battleIndexShown > 0);
    // The furthest index the next button may reach, by the same bounds as NextPressed. With 10
    // battles, 4 completed and index 3 shown, the limit is 4 and the button is on; at index 4 the
    // limit is min(9, 5, 4) = 4, so it is off. Test mode drops the bound by completed battles.
    int limit = std::min(count - 1, battleIndexShown + 1);
    if (!mc.testMode) limit = std::min(limit, run.battlesCompleted);
    SetInteractable(nextBattleButton, run.isPvE && battleIndexShown < limit);

    const std::string id = roomBattleShown->GetUniqueID();
    if (battleNameText) battleNameText->SetText(std::to_string(battleIndexShown + 1) + " - " + mc.GetItemName(id));
    if (battleDescriptionText) battleDescriptionText->SetText(mc.GetItemDescription(id));
    // A missing preview leaves the portrait empty, without a log line.
    SetPicture(enemyImage, engine::Resources::TryLoadSprite("BattlePreview/" + roomBattleShown->enemyAvatarID));
    if (battleImage) {
        // A battle whose own picture is not found shows the Battle09 picture instead.
        auto sprite = mc.GetSpriteByName(roomBattleShown->GetSpriteFilename());
        if (!sprite) sprite = mc.GetSpriteByName("Battle09");
        SetPicture(battleImage, sprite);
    }

    // Sent last, so listeners hear of the index after the widgets already show that battle.
    UIEventShowingAdventureBattle shown;
    shown.battleIndexShown = battleIndexShown;
    engine::MessageBroker::Instance().Publish(shown);
}

void AdventureMenu::StartBattle() {
    MenuControl& mc = *Mc();
    // A local reference keeps this room alive and fixed even if a later redraw puts another into
    // roomBattleShown.
    std::shared_ptr<RoomBattle> battle = roomBattleShown;
    // A campaign run whose deck was deleted has nothing to fight with: the player is asked for a
    // deck and stays here.
    if (battle && mc.runData->isPvE && !battle->isTutorialBattle) {
        auto deck = mc.runData->GetCurrentDeck();
        if (!deck || deck->cardIDs.empty()) {
            mc.ShowCentreNotification(mc.GetLocalizedString("NotEnoughCardsInDeckPrompt"), nullptr);
            return;
        }
    }
    // Hidden after the deck check, so a refused start leaves the screen open under the prompt.
    HideMenu(false);
    if (!battle) return;
    if (!mc.runData->isPvE) {
        mc.runData->EnterNewRoom(battle);
        return;
    }
    UIEventShowPreBattleDialogue m;
    m.nextBattle = battle;
    // Runs later, when the dialogue's receiver calls it. The captured shared pointer keeps the
    // room until then, and the controller is looked up again because it may be gone by that time.
    m.actionToPerform = [battle] {
        if (MenuControl::Instance) MenuControl::Instance->runData->EnterNewRoom(battle);
    };
    engine::MessageBroker::Instance().Publish(m);
}

void AdventureMenu::PrevPressed() {
    battleIndexShown = std::max(battleIndexShown - 1, 0);
    RenderBattle();
    Mc()->PlaySound("SFX", "PressButton");
}

// Moves one page on, but not past the next unfinished battle outside test mode: with 3 completed
// and index 3 shown, min(4, 3) keeps index 3.
void AdventureMenu::NextPressed() {
    MenuControl& mc = *Mc();
    const auto battles = mc.runData->GetAllBattles();
    battleIndexShown = std::min(static_cast<int>(battles.size()) - 1, battleIndexShown + 1);
    if (!mc.testMode) battleIndexShown = std::min(battleIndexShown, mc.runData->battlesCompleted);
    RenderBattle(battles);
    mc.PlaySound("SFX", "PressButton");
}

void AdventureMenu::DeckBuilderPressed() {
    UIEventShowCollection m;
    m.inRun = true;
    engine::MessageBroker::Instance().Publish(m);
    Mc()->PlaySound("SFX", "PressButton");
}

void AdventureMenu::SettingsPressed() {
    UIEventShowSettings m;
    m.inRun = true;
    engine::MessageBroker::Instance().Publish(m);
}

// The sound also plays when StartBattle turned the start down for want of a deck.
void AdventureMenu::StartPressed() {
    StartBattle();
    Mc()->PlaySound("SFX", "PressButton");
}

// ---- RealmsMenu ------------------------------------------------------------------------------

BasicMenu* RealmsMenu::Build(Node& screenNode) {
    ScreenLayout::LoadScreen("RealmsMenu", screenNode);
    return screenNode.AddComponent<RealmsMenu>();
}

void RealmsMenu::Awake() {
    Node& root = *GetNode();
    const std::string me = ScreenName();
    realmLabels.clear();
    // The result is stored at its place even if it is null, so index i keeps meaning realm i;
    // readers test each entry before use.
    for (int i = 0; i < RealmCount; ++i) realmLabels.push_back(FindWidget<engine::RichText>(root, "Realm" + std::to_string(i), me));
    avatarIcon = FindNode(root, "AvatarIcon", me);
    if (avatarIcon) {
        // The blink animates the opacity of a canvas group, so the marker gets one if the layout
        // gave it none.
        avatarGroup = avatarIcon->GetComponent<engine::CanvasGroup>();
        if (!avatarGroup) avatarGroup = avatarIcon->AddComponent<engine::CanvasGroup>();
    }
}

void RealmsMenu::OnFirstActive() {
    engine::MessageBroker::Instance().Subscribe<UIEventShowRealms>(this, [this](const UIEventShowRealms&) { ShowRealms(); });
}

// The timer and tween callbacks hold plain pointers to this screen, the marker and its group, so
// they are stopped before the screen goes away.
void RealmsMenu::OnDestroy() {
    engine::Timers::Main().CancelOwner(this);
    if (avatarIcon) engine::Tweens::Main().KillTarget(avatarIcon);
    if (avatarGroup) engine::Tweens::Main().KillTarget(avatarGroup);
    BasicMenu::OnDestroy();
}

// The raise is added in the label's parent space and then turned into world space, so it scales
// with the parent: a label at local (100, 20) gives (100, 165) there. A label without a parent
// gives its own position unraised, and an unknown index or missing label gives the zero vector.
engine::Vec3 RealmsMenu::AvatarPlace(int index) const {
    if (index < 0 || index >= static_cast<int>(realmLabels.size()) || !realmLabels[static_cast<size_t>(index)]) return {};
    const Node* label = realmLabels[static_cast<size_t>(index)]->GetNode();
    const Node* band = label->Parent();
    if (!band) return label->WorldPosition();
    const engine::Vec3 local = label->LocalPosition();
    return band->TransformPoint({local.x, local.y + AvatarRaise, local.z});
}

void RealmsMenu::ShowRealms() {
    ShowMenu(false);
    // AvatarPlace reads the label positions below, so the layout has to be up to date before that.
    engine::Layout::Rebuild(GetNode());
    MenuControl& mc = *Mc();
    for (int i = 0; i < static_cast<int>(realmLabels.size()); ++i)
        if (realmLabels[static_cast<size_t>(i)]) realmLabels[static_cast<size_t>(i)]->SetText(mc.GetLocalizedString("Realm" + std::to_string(i)));
    if (!avatarIcon || !avatarGroup) return;

    // A new showing replaces an animation still running.
    auto& tweens = engine::Tweens::Main();
    tweens.KillTarget(avatarIcon);
    tweens.KillTarget(avatarGroup);
    engine::Timers::Main().CancelOwner(this);

    const int last = static_cast<int>(realmLabels.size()) - 1;
    // The realm of the next battle, kept within the labels. The marker starts one realm earlier
    // and travels here; for realm 0 start and end are the same place.
    const int idx = std::clamp(RunData::GetRealmIntForBattle(mc.runData->battlesCompleted + 1), 0, last);
    auto at = [this](int i) { return AvatarPlace(i); };
    avatarIcon->SetWorldPosition(at(std::max(idx - 1, 0)));
    // An animation stopped in the middle of a blink may have left the marker partly faded.
    avatarGroup->alpha = 1;

    Node* icon = avatarIcon;
    engine::CanvasGroup* group = avatarGroup;
    // The whole showing lasts about 4 seconds: 0.7 of delay, 1.5 of travel, four blinks of 0.2
    // each, then 1 second before the screen hides. The marker and its group serve as tween
    // targets, which is how KillTarget finds them when a new showing starts.
    tweens.To<engine::Vec3>(icon, [icon] { return icon->WorldPosition(); }, [icon](const engine::Vec3& p) { icon->SetWorldPosition(p); },
                            at(idx), 1.5f)
        .SetDelay(0.7f)
        .SetEase(engine::Ease::InOutBack)
        .SetIgnoreTimeScale()
        .OnComplete([this, group] {
            // Four half-blinks back and forth: out, in, out, in, ending fully visible.
            engine::Tweens::Main()
                .To<float>(group, [group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 0.0f, 0.2f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(4, engine::LoopType::Yoyo)
                .SetIgnoreTimeScale()
                .OnComplete([this] { engine::Timers::Main().After(1.0, [this] { HideMenu(false); }, this); });
        });
}

}  // namespace fb
