#include "battle_screen/battle_menu.h"

#include <algorithm>

#include "battle_screen/battle_hud.h"
#include "battle_screen/board_control.h"
#include "battle_screen/enemy_hand_control.h"
#include "battle_screen/game_input.h"
#include "battle_screen/hand_control.h"
#include "battle_screen/hit_effects.h"
#include "battle_screen/visuals_control.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "engine/sdl/resources.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/battle_link.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;

BattleMenu* BattleMenu::Instance = nullptr;

namespace {

MenuControl* Mc() { return MenuControl::Instance; }

template <class T>
T* ComponentNamed(Node& root, const char* name) {
    Node* n = root.Find(name);
    return n ? n->GetComponent<T>() : nullptr;
}

// The index of the last event of class E in the log, or -1.
template <class E>
long LastIndexOf(const std::vector<GameEventPtr>& log) {
    for (size_t i = log.size(); i-- > 0;)
        if (EventCast<E>(log[i])) return static_cast<long>(i);
    return -1;
}

// On a portrait screen the board grows until its lanes and the HUD columns at the screen's
// sides fill the width (3700 canvas units); on landscape screens it keeps its size.
class BoardFit : public engine::ComponentOf<BoardFit> {
public:
    void LateUpdate(float) override {
        Node* n = GetNode();
        Node* parent = n->Parent();
        if (!parent) return;
        const engine::Vec2 size = parent->RectSize();
        const float s = size.y > size.x ? std::max(1.0f, std::min(size.x / 3700.0f, size.y / 2160.0f)) : 1.0f;
        if (n->LocalScale().x != s) n->SetLocalScale(s);
    }
};

}  // namespace

BasicMenu* BattleMenu::Build(Node& screenNode) {
    if (!ScreenLayout::LoadScreen("BattleMenu", screenNode)) return nullptr;
    return screenNode.AddComponent<BattleMenu>();
}

namespace {

// How the shell's screens (settings, the end of a battle) reach this screen and its replay.
class BattleMenuLink : public BattleScreenLink {
public:
    BasicMenu* Screen() override { return BattleMenu::Instance; }
    bool ReplayRunning() const override {
        return BattleMenu::Instance && BattleMenu::Instance->visualsControl && BattleMenu::Instance->visualsControl->processingEvents;
    }
    void ProcessGameEvents() override {
        if (BattleMenu::Instance && BattleMenu::Instance->visualsControl) BattleMenu::Instance->visualsControl->ProcessGameEvents();
    }
};
BattleMenuLink link;

}  // namespace

BattleMenu::BattleMenu() = default;
BattleMenu::~BattleMenu() {
    if (Instance == this) {
        Instance = nullptr;
        if (BattleScreenLink::current == &link) BattleScreenLink::current = nullptr;
    }
}


void BattleMenu::Awake() {
    Instance = this;
    BattleScreenLink::current = &link;
    Node& root = *GetNode();
    visualsControl = root.AddComponent<VisualsControl>();
    VisualsControl& v = *visualsControl;
    v.battleMenu = this;
    if (MenuControl* mc = Mc()) v.soundControl.SetBank(&mc->sound);
    v.promptIndicator = ComponentNamed<engine::CanvasGroup>(root, "PromptIndicator");
    v.promptText = ComponentNamed<engine::RichText>(root, "PromptText");
    if (v.promptIndicator) v.promptIndicator->alpha = 0;
    v.battleInfo = ComponentNamed<engine::RichText>(root, "BattleInfo");
    v.currentBGImage = ComponentNamed<engine::Image>(root, "Background");
    v.battleBGsHolder = root.Find("BackgroundsHolder");
    for (const char* name : {"Images/UI/BattleBackground0", "Images/UI/BattleBackground1", "Images/UI/BattleBackground2"})
        if (auto s = engine::Resources::TryLoadSprite(name)) v.bgSprites.push_back(s);
    if (v.bgSprites.empty() && v.currentBGImage && v.currentBGImage->sprite) v.bgSprites.push_back(v.currentBGImage->sprite);

    if (Node* fit = root.Find("BoardFit")) fit->AddComponent<BoardFit>();
    if (Node* board = root.Find("Board")) {
        boardControl = board->AddComponent<BoardControl>();
        v.boardControl = boardControl;
        engine::ComponentRef<CameraShake> shake(CameraShake::On(root.Find("BoardShake")));
        boardControl->shakeFromHit = [shake](int damage) {
            if (CameraShake* s = shake.Get()) s->ShakeFromHit(damage);
        };
    } else {
        engine::LogError("Battle screen: the layout has no Board");
    }
    if (Node* enemyHand = root.Find("EnemyHandPanel")) {
        enemyHandControl = enemyHand->AddComponent<EnemyHandControl>();
        v.enemyHandControl = enemyHandControl;
    }
    // What the card widgets ask of the battle screen.
    VisibleCard::isFromHeldPointer = [](const engine::PointerEvent& e) { return GameInput::IsFromHeldPointer(e); };
    VisibleCard::boardScaleForCard = [](Card* card) { return BoardControl::GetScaleForCard(card); };
    VisibleCard::hoveringWorldPosition = [this] { return GetNode()->WorldPosition(); };

    handHolder = root.Find("HandHolder");
    hudHolder = root.Find("HudHolder");
    if (!handHolder || !hudHolder) engine::LogError("Battle screen: the layout lacks HandHolder or HudHolder");
    HandControl* hand = handHolder ? HandControl::Build(*handHolder, v, boardControl) : nullptr;
    if (hudHolder) BattleHudControl::Build(*hudHolder, v, hand, boardControl);
    // The presenters and the HUD hang on their named nodes and register with the renderer:
    // the board (BoardControl), the opponent's hand (EnemyHandControl), the human's hand under
    // HandHolder (visualsControl->handControl) and the HUD under HudHolder (visualsControl->hud).
}

void BattleMenu::OnFirstActive() { Subscribe(); }

void BattleMenu::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventStartBattle>(this, [this](const UIEventStartBattle&) { StartNewBattle(); });
    broker.Subscribe<UIEventLoadBattle>(this, [this](const UIEventLoadBattle&) { LoadBattle(); });
}

void BattleMenu::OnDestroy() {
    engine::Timers::Main().CancelOwner(this);
    VisibleCard::isFromHeldPointer = nullptr;
    VisibleCard::boardScaleForCard = nullptr;
    VisibleCard::hoveringWorldPosition = nullptr;
    BasicMenu::OnDestroy();
    if (Instance == this) {
        Instance = nullptr;
        if (BattleScreenLink::current == &link) BattleScreenLink::current = nullptr;
    }
}

Player* BattleMenu::GetPlayer() { return VisualsControl::Human(); }

void BattleMenu::ResetBattle() {
    if (visualsControl) visualsControl->ResetBattle();
}

void BattleMenu::ShowAndReset() {
    ShowMenu(false);
    if (!visualsControl) return;
    visualsControl->ResetBattle();
    visualsControl->SetupBattle();
}

void BattleMenu::StartNewBattle() {
    MenuControl* mc = Mc();
    if (!mc) return;
    // A newer start replaces one still on its way (its room would be set up twice).
    engine::Timers::Main().CancelOwner(this);
    mc->BlockScreen(true, false);
    engine::Timers::Main().After(
        kBlackOutSeconds,
        [this] {
            MenuControl* mc = Mc();
            if (!mc) return;
            ShowAndReset();
            mc->UnBlockScreen(0.25f);
            engine::Timers::Main().After(
                kNewBattleSetupDelay,
                [this] {
                    MenuControl* mc = Mc();
                    if (!mc || !mc->runData) return;
                    RunData& run = *mc->runData;
                    if (visualsControl) visualsControl->RenderAll();
                    auto room = run.GetCurrentRoomBattle();
                    if (!room || !run.battle) {
                        engine::LogError("Battle screen: a battle was started but the run holds none");
                        return;
                    }
                    room->SetupRestOfBattle();
                    run.SaveRun();
                    mc->dataControl.SaveData();
                    if (visualsControl) visualsControl->ProcessGameEvents();
                },
                this);
            if (mc->runData) mc->PlayMusic("Music", mc->runData->GetBattleMusicString());
        },
        this);
    engine::MessageBroker::Instance().Publish(UIEventStartVFX{});
}

void BattleMenu::LoadBattle() {
    MenuControl* mc = Mc();
    if (!mc) return;
    engine::Timers::Main().CancelOwner(this);
    mc->BlockScreen(true, false);
    engine::Timers::Main().After(
        kBlackOutSeconds,
        [this] {
            ShowAndReset();
            engine::Timers::Main().After(kLoadDrawDelay, [this] { DrawLoadedBattle(); }, this);
        },
        this);
    engine::MessageBroker::Instance().Publish(UIEventStartVFX{});
}

void BattleMenu::DrawLoadedBattle() {
    MenuControl* mc = Mc();
    if (!mc) return;
    VisualsControl* v = visualsControl;
    if (v) v->RenderAll();
    Battle* battle = VisualsControl::CurrentBattle();
    const bool ended = battle && battle->HasGameEnded();
    if (battle && v && !ended) {
        const auto& log = battle->gameEvents;
        const long mulligan = LastIndexOf<GameEventMulliganStarted>(log);
        if (mulligan >= 0 && LastIndexOf<GameEventMulliganCardsChosen>(log) < mulligan)
            v->ShowPlayerMulligan(EventCast<GameEventMulliganStarted>(log[static_cast<size_t>(mulligan)]));
        const long discard = LastIndexOf<GameEventEndOfTurnDiscardStarted>(log);
        if (discard >= 0 && LastIndexOf<GameEventEndOfTurnDiscardCardsChosen>(log) < discard)
            v->ShowEOTDiscard(*EventCast<GameEventEndOfTurnDiscardStarted>(log[static_cast<size_t>(discard)]));
    }
    mc->UnBlockScreen(0.25f);
    if (ended && v) {
        // Saved after its end: nothing is left to replay, so the hand-over happens now.
        v->HandOverFinishedBattle();
        return;
    }
    if (mc->runData) mc->PlayMusic("Music", mc->runData->GetBattleMusicString());
}

}  // namespace fb
