/*
 * Takes the game from a finished fight back to the adventure. EndGameControl hides the battle
 * screen and runs the action carried by the animation message. The result screens then answer
 * their own show messages by updating the shared run, saving it and playing the intro. Continue
 * after a win passes through rewards and conversation, each step handing the next one on as a
 * callback, while after a defeat it goes straight to the adventure. Both result screens need the
 * controller's runData to be set, as they dereference it unchecked.
 */
#include "shell/end_game.h"

#include "battles/draft_battles.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/resources.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/battle_link.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;

namespace {

// The still animation: a picture on the layout's "SkeletonGraphic" node, driven like a player.
engine::SkeletonGraphic* MakeSkeleton(Node& root, const std::string& screen, const char* picture) {
    Node* n = FindNode(root, "SkeletonGraphic", screen);
    if (!n) return nullptr;
    // A player already on the node is reused, along with any picture it has; the named picture is
    // loaded only when there is none.
    auto* s = n->GetComponent<engine::SkeletonGraphic>();
    if (!s) s = n->AddComponent<engine::SkeletonGraphic>();
    // The picture must not catch clicks meant for the controls around it.
    s->raycastTarget = false;
    s->preserveAspect = true;
    s->durations["intro"] = 1.0f;
    // Without its picture the player still runs (the screen reads its animations), drawing nothing.
    if (!s->sprite) s->SetSprite(engine::Resources::TryLoadSprite(picture));
    if (!s->sprite) s->SetColor(engine::Color::Clear());
    return s;
}

void PlayIntro(engine::SkeletonGraphic* skeleton) {
    if (!skeleton) return;
    // Setting the animation replaces whatever track 0 was playing, so the intro starts afresh at
    // each showing. The looping idle is queued behind it.
    skeleton->SetAnimation(0, "intro", false);
    skeleton->AddAnimation(0, "idle", true, 0);
}

void SetBattlePicture(engine::Image* image, const std::shared_ptr<RoomBattle>& battle) {
    SetPicture(image, battle ? Mc()->GetSpriteByName(battle->GetSpriteFilename()) : nullptr);
}

// Publishes the post-battle conversation of `battle`, then the adventure.
void PostBattleDialogue(const std::shared_ptr<RoomBattle>& battle) {
    UIEventShowPostBattleDialogue m;
    m.lastBattle = battle;
    // The adventure opens from the callback, after the last line of the conversation, or at once
    // when the battle has none.
    m.actionToPerform = [] { engine::MessageBroker::Instance().Publish(UIEventShowAdventureMenu{}); };
    engine::MessageBroker::Instance().Publish(m);
}

}  // namespace

// ---- EndGameControl -------------------------------------------------------------------------

void EndGameControl::Awake() {
    auto& broker = engine::MessageBroker::Instance();
    // The handlers use no member state; `this` serves as the owner key by which OnDestroy removes
    // both subscriptions.
    broker.Subscribe<UIEventPlayVictoryAnimation>(this, [](const UIEventPlayVictoryAnimation& m) { ShowVictoryAnim(m.action); });
    broker.Subscribe<UIEventPlayDefeatAnimation>(this, [](const UIEventPlayDefeatAnimation& m) { ShowDefeatAnim(m.action); });
}

void EndGameControl::OnDestroy() { engine::MessageBroker::Instance().UnsubscribeOwner(this); }

void EndGameControl::ShowVictoryAnim(const std::function<void()>& action) {
    // The battle screen is hidden before the action opens the next one. An empty action leaves it
    // hidden with nothing opened in its place.
    if (BasicMenu* battle = FindBattleScreen()) battle->HideMenu(false);
    if (action) action();
}

// Both outcomes are handled alike here; the difference lies in the action that the message
// carries.
void EndGameControl::ShowDefeatAnim(const std::function<void()>& action) { ShowVictoryAnim(action); }

// ---- VictoryMenu ----------------------------------------------------------------------------

BasicMenu* VictoryMenu::Build(Node& screenNode) {
    // The layout comes first because Awake finds its widgets by name. The hook below is added only
    // if the parent has none: a second one would subscribe again and run every action twice.
    ScreenLayout::LoadScreen("VictoryMenu", screenNode);
    // The end-of-battle hook lives on the controller's node, beside the screens.
    if (Node* parent = screenNode.Parent(); parent && !parent->GetComponent<EndGameControl>()) parent->AddComponent<EndGameControl>();
    return screenNode.AddComponent<VictoryMenu>();
}

void VictoryMenu::Awake() {
    Node& root = *GetNode();
    bgImage = FindWidget<engine::Image>(root, "BgImage", ScreenName());
    continueButton = FindWidget<engine::Button>(root, "ContinueButton", ScreenName());
    skeletonGraphic = MakeSkeleton(root, ScreenName(), "Images/UI/VictoryEmblem");
}

void VictoryMenu::OnFirstActive() {
    engine::MessageBroker::Instance().Subscribe<UIEventShowVictory>(this, [this](const UIEventShowVictory&) { ShowVictory(); });
    if (continueButton) continueButton->onClick.Subscribe([this] { ContinuePressed(); }, this);
}

void VictoryMenu::ShowVictory() {
    MenuControl& mc = *Mc();
    RunData& run = *mc.runData;
    // Kept in a member because the fight is dropped from the run below, while Continue still needs
    // the room for its rewards and conversation.
    lastBattle = run.GetCurrentRoomBattle();
    if (!lastBattle) {
        engine::LogError("Victory: the run has no battle room; nothing is recorded");
    } else {
        lastBattle->battleCompleted = true;
        SetBattlePicture(bgImage, lastBattle);
        if (dynamic_cast<DraftBattle*>(lastBattle.get())) ++mc.stats.draftBattlesWon;
        run.battle.reset();
        // Position counts from 1, and 0 means the battle is not in the run's list. Rooms are
        // matched by id, not by pointer.
        int position = 0;
        const std::string id = lastBattle->GetUniqueID();
        const auto all = run.GetAllBattles();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] && all[i]->GetUniqueID() == id) {
                position = static_cast<int>(i) + 1;
                break;
            }
        // Progress only rises: a win at index 5 gives position 6 and lifts 5 to 6, while winning
        // the battle at index 2 again gives 3 and leaves 6 alone. An unlisted battle, at 0,
        // changes nothing.
        if (run.battlesCompleted < position) run.battlesCompleted = position;
        // Position 5 is the battle at index 4, so the fifth campaign win or a later one sets the
        // flag; draft runs never do.
        if (position >= 5 && run.isPvE) mc.settings.completedTutorial = true;
        // Saved last, so that the room, the statistics, the progress and the flag go out together.
        mc.dataControl.SaveRunAndData();
    }
    ShowMenu(false);
    PlayIntro(skeletonGraphic);
    mc.PlaySound("SFX", "Victory");
}

void VictoryMenu::ContinuePressed() {
    HideMenu(false);
    std::shared_ptr<RoomBattle> battle = lastBattle;
    // With no room or no rewards the card panel is skipped and the conversation follows directly.
    if (!battle || battle->GetRewardedCards().empty()) {
        PostBattleDialogue(battle);
        return;
    }
    UIEventShowBattleRewards m;
    m.promptToShow = Mc()->GetLocalizedString("BattleRewardsPrompt");
    m.cardsToShow = battle->GetRewardedCards();
    // The callback holds its own shared reference to the room, so it does not depend on lastBattle
    // staying the same. The indices of the chosen cards are not used here.
    m.actionToPerform = [battle](const std::vector<int>&) { PostBattleDialogue(battle); };
    engine::MessageBroker::Instance().Publish(m);
}

// ---- DefeatMenu -----------------------------------------------------------------------------

BasicMenu* DefeatMenu::Build(Node& screenNode) {
    ScreenLayout::LoadScreen("DefeatMenu", screenNode);
    return screenNode.AddComponent<DefeatMenu>();
}

void DefeatMenu::Awake() {
    Node& root = *GetNode();
    bgImage = FindWidget<engine::Image>(root, "BgImage", ScreenName());
    continueButton = FindWidget<engine::Button>(root, "ContinueButton", ScreenName());
    skeletonGraphic = MakeSkeleton(root, ScreenName(), "Images/UI/DefeatEmblem");
}

void DefeatMenu::OnFirstActive() {
    engine::MessageBroker::Instance().Subscribe<UIEventShowDefeat>(this, [this](const UIEventShowDefeat&) { ShowDefeat(); });
    if (continueButton) continueButton->onClick.Subscribe([this] { ContinuePressed(); }, this);
}

void DefeatMenu::ShowDefeat() {
    MenuControl& mc = *Mc();
    RunData& run = *mc.runData;
    // The room is fetched before the fight is dropped. It stays a local, since Continue has no use
    // for it after a defeat.
    auto room = run.GetCurrentRoomBattle();
    if (room) room->battleCompleted = true;
    else engine::LogError("Defeat: the run has no battle room; nothing is recorded");
    // Unlike after a win, the fight is dropped and the run saved even when no room was found.
    // battlesCompleted is left alone, which keeps the lost battle next in line.
    run.battle.reset();
    mc.dataControl.SaveRunAndData();
    SetBattlePicture(bgImage, room);
    ShowMenu(false);
    PlayIntro(skeletonGraphic);
    mc.PlaySound("SFX", "Defeat");
}

void DefeatMenu::ContinuePressed() {
    HideMenu(false);
    engine::MessageBroker::Instance().Publish(UIEventShowAdventureMenu{});
}

}  // namespace fb
