/*
 * Runs the battle screen as a whole: it assembles the presenters on the layout's nodes, fits them
 * to the screen's shape, and starts or resumes a battle behind a blackout. Awake creates the
 * renderer first, then the board and the hands, then the HUD, and a fitting component that watches
 * the canvas every frame. Start and load messages from the broker lead through owned timers to a
 * reset, a full drawing and the reveal. The shell reaches the screen through a link object that
 * looks it up in the static Instance. Timers and widget callbacks capture the screen, so teardown
 * has to release them.
 */
#include "battle_screen/battle_menu.h"

#include <algorithm>

#include "battle_screen/battle_hud.h"
#include "battle_screen/board_control.h"
#include "battle_screen/enemy_hand_control.h"
#include "battle_screen/game_input.h"
#include "battle_screen/hand_control.h"
#include "battle_screen/hand_fan_layout.h"
#include "battle_screen/hit_effects.h"
#include "battle_screen/visuals_control.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/scene.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/battle_link.h"
#include "shell/canvas_fit.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;

// Set in Awake and cleared when that same screen is destroyed; the shell's link reads it and copes
// with null.
BattleMenu* BattleMenu::Instance = nullptr;

namespace {

// Unlike the HUD's lookup this one is silent: a missing node or component just gives null.
template <class T>
T* ComponentNamed(Node& root, const char* name) {
    Node* n = root.Find(name);
    return n ? n->GetComponent<T>() : nullptr;
}

// The index of the last event of class E in the log, or -1.
template <class E>
long LastIndexOf(const std::vector<GameEventPtr>& log) {
    // Counts down without the unsigned index going below zero: a log of 3 visits 2, 1 and 0, and
    // an empty log skips the loop and gives -1.
    for (size_t i = log.size(); i-- > 0;)
        if (EventCast<E>(log[i])) return static_cast<long>(i);
    return -1;
}

// Fits the screen to its shape. Wide screens keep the layout file's places. On a screen taller
// than wide the board stretches between the HUD rows and its slots take their upright places, the
// HUD's controls grow by the interface scale into rows above and below the board, and the human's
// hand grows and shows its cards whole (UprightLayout). Board widgets move to their slots' new
// places when the shape changes with a battle on the screen.
class BattleScreenFit : public engine::ComponentOf<BattleScreenFit> {
public:
    BattleMenu* menu = nullptr;
    HandControl* hand = nullptr;
    BattleHudControl* hud = nullptr;

    // Runs after the frame's updates and does the full fit only when the canvas, the screen, the
    // safe area or the hand's shown offset has changed since the last one.
    void LateUpdate(float) override {
        engine::Scene* scene = engine::Scene::Current();
        Node* root = GetNode();
        if (!scene || !root || !menu) return;
        const engine::Vec2 canvas = root->RectSize();
        const engine::Vec2 screen = scene->ScreenSize();
        const engine::Rect safe = scene->SafeArea();
        const float shown = hand ? hand->ShownOffset() : HandFanLayout::DefaultShownOffset;
        if (canvas == seenCanvas_ && screen == seenScreen_ && safe == seenSafe_ && shown == seenShown_) {
            // With an unchanged shape there may still be a widget move that a replay held up; it
            // is tried again each frame until it goes through.
            if (replacePending_) ReplaceBoardWidgets();
            return;
        }
        seenCanvas_ = canvas;
        seenScreen_ = screen;
        seenSafe_ = safe;
        seenShown_ = shown;
        // The places are recorded once, before the first Apply moves anything. A later capture
        // would take fitted values for the layout's own.
        if (!captured_) Capture(*root);
        UprightLayout layout;
        if (canvas.y > canvas.x && screen.x > 0 && screen.y > 0) {
            // Canvas units per screen pixel. A canvas 1600 high on a screen of 3200 pixels gives
            // 0.5, so a safe-area inset of 100 pixels at the bottom becomes 50 units.
            const float toCanvas = canvas.y / screen.y;
            const float safeBottom = std::max(safe.y, 0.0f) * toCanvas;
            // The safe area is measured from the bottom, so the top inset is what remains above
            // it: 3200 - (100 + 3000) leaves 100 pixels, or 50 units at a factor of 0.5. Negative
            // insets count as zero.
            const float safeTop = std::max(screen.y - (safe.y + safe.height), 0.0f) * toCanvas;
            layout = UprightLayout::Solve(canvas, safeTop, safeBottom, CanvasAspectFit::InterfaceScale(screen.x / screen.y));
        }
        // Tested against the old layout before it is overwritten. Going to, from or between
        // upright shapes moves the slots; from one wide shape to another they stay, and the
        // widgets need no move.
        const bool slotsChange = layout.upright || menu->upright.upright;
        menu->upright = layout;
        Apply(layout, canvas, shown);
        if (hud) hud->FitToScreen(layout);
        if (slotsChange) ReplaceBoardWidgets();
    }

private:
    struct Kept {
        Node* node = nullptr;
        engine::Vec3 position, scale;
        engine::Vec2 anchored, size;
    };
    // The layout's own transforms of every node Apply may move, looked up by node pointer.
    std::vector<Kept> kept_;
    bool captured_ = false;
    bool replacePending_ = false;
    engine::Vec2 seenCanvas_, seenScreen_;
    engine::Rect seenSafe_;
    float seenShown_ = 0;
    Node *boardFit_ = nullptr, *picture_ = nullptr, *boardShake_ = nullptr, *handHolder_ = nullptr;
    Node *diceHolder_ = nullptr, *discard_ = nullptr, *enemyDiscard_ = nullptr, *prompt_ = nullptr;
    std::vector<BoardPosition*> slots_;

    // Null nodes are skipped, so Capture can pass whatever it found. Nodes without a rect keep
    // zeros for the anchored values, which Restore does not use for them.
    void Keep(Node* n) {
        if (n) kept_.push_back({n, n->LocalPosition(), n->LocalScale(), n->HasRect() ? n->AnchoredPosition() : engine::Vec2{}, n->HasRect() ? n->SizeDelta() : engine::Vec2{}});
    }
    const Kept* Original(const Node* n) const {
        for (const Kept& k : kept_)
            if (k.node == n) return &k;
        return nullptr;
    }
    void Restore(Node* n) {
        const Kept* k = Original(n);
        if (!k) return;
        n->SetLocalScale(k->scale);
        // Nodes with a rect are placed by size and anchored position, others by local position;
        // only the matching pair was recorded meaningfully.
        if (n->HasRect()) {
            n->SetSizeDelta(k->size);
            n->SetAnchoredPosition(k->anchored);
        } else {
            n->SetLocalPosition(k->position);
        }
    }
    void Capture(Node& root) {
        captured_ = true;
        boardFit_ = root.Find("BoardFit");
        picture_ = root.Find("Background");
        boardShake_ = root.Find("BoardShake");
        handHolder_ = root.Find("HandHolder");
        diceHolder_ = root.Find("DiceHolder");
        discard_ = root.Find("DiscardPileVC");
        enemyDiscard_ = root.Find("EnemyDiscardPileVC");
        prompt_ = root.Find("PromptIndicator");
        for (Node* n : {boardFit_, picture_, boardShake_, handHolder_, diceHolder_, discard_, enemyDiscard_, prompt_}) Keep(n);
        if (hand) Keep(hand->handPanel), Keep(hand->dragCardPanel);
        // A copy of the board's slot pointers taken now; slots added to the board afterwards would
        // not be fitted.
        if (menu->boardControl) slots_ = menu->boardControl->boardPositions;
        for (BoardPosition* bp : slots_) Keep(bp->GetNode());
    }
    void Apply(const UprightLayout& l, engine::Vec2 canvas, float shown) {
        // Everything goes back to the layout's values first, so each fit starts from the same
        // state whatever shape came before. For a wide screen this is the whole job.
        for (const Kept& k : std::vector<Kept>(kept_)) Restore(k.node);
        if (!l.upright) return;
        const float s = l.boardScale;
        if (boardFit_) boardFit_->SetAnchoredPosition({0, l.boardY});
        if (prompt_) prompt_->SetAnchoredPosition({0, l.boardY});
        if (picture_) picture_->SetLocalScale({l.pictureScale.x, l.pictureScale.y, 1});
        if (boardShake_) boardShake_->SetLocalScale(s);
        if (diceHolder_) diceHolder_->SetAnchoredPosition(l.diceHolder);
        if (discard_) discard_->SetAnchoredPosition(l.discardSpot);
        if (enemyDiscard_) enemyDiscard_->SetAnchoredPosition(l.enemyDiscardSpot);
        for (BoardPosition* bp : slots_) {
            // A slot without a lane from 0 to 2 keeps its restored place; the check also guards
            // the index into laneX.
            if (bp->laneIndex < 0 || bp->laneIndex > 2) continue;
            const float lane = l.laneX[static_cast<size_t>(bp->laneIndex)];
            // Mirrors the two sides about the board's middle: with a back row at 200, player 0
            // stands at -200 and the other player at 200.
            const float side = bp->playerIndex == 0 ? -1.0f : 1.0f;
            float x = 0, y = side * l.backRowY;
            switch (bp->cardLocation) {
                case CardLocation::Board:
                    // Creatures have a row of their own and two columns in a lane; any slot index
                    // other than 0 takes the second column.
                    x = bp->slotIndex == 0 ? l.creatureX0 : l.creatureX1;
                    y = side * l.creatureRowY;
                    break;
                case CardLocation::Traps: x = l.trapX; break;
                case CardLocation::Forts: x = l.fortX; break;
                case CardLocation::Shield: x = l.shieldX; break;
                default: break;
            }
            bp->GetNode()->SetAnchoredPosition({lane + x, y});
        }
        if (hand && hand->handPanel) {
            const float k = l.handScale;
            hand->handPanel->SetLocalScale(k);
            // The width is divided by the scale so that the panel still spans the canvas after
            // scaling: 1080 / 1.5 is 720, and 720 drawn at 1.5 covers 1080 again. The height keeps
            // its layout value.
            hand->handPanel->SetSizeDelta({canvas.x / k, hand->handPanel->SizeDelta().y});
            // The panel stands at `shown` below the holder, its cards BaseY above the panel.
            if (handHolder_)
                handHolder_->SetAnchoredPosition({handHolder_->AnchoredPosition().x, l.handCardsY - shown - HandFanLayout::BaseY * k});
            // A dragged card takes the board's scale and not the hand's, matching the cards it is
            // held over.
            if (hand->dragCardPanel) hand->dragCardPanel->SetLocalScale(s);
        }
    }
    // Board widgets at rest go to their slots' places; during a replay, once it stops.
    void ReplaceBoardWidgets() {
        VisualsControl* v = menu->visualsControl;
        if (!menu->boardControl || !v) return;
        // Moving widgets in the middle of a replay would cut across its animations, so the request
        // is only noted and LateUpdate repeats it.
        if (v->processingEvents) {
            replacePending_ = true;
            return;
        }
        replacePending_ = false;
        menu->boardControl->ReplaceOnSlots();
    }
};

}  // namespace

// The layout has to be loaded before the component is added, because Awake looks its nodes up by
// name. A failed load returns null and adds no component.
BasicMenu* BattleMenu::Build(Node& screenNode) {
    if (!ScreenLayout::LoadScreen("BattleMenu", screenNode)) return nullptr;
    return screenNode.AddComponent<BattleMenu>();
}

namespace {

// How the shell's screens (settings, the end of a battle) reach this screen and its replay.
class BattleMenuLink : public BattleScreenLink {
public:
    // Each call looks up Instance afresh, so this object holds no pointer that could outlive a
    // screen.
    BasicMenu* Screen() override { return BattleMenu::Instance; }
    bool ReplayRunning() const override {
        return BattleMenu::Instance && BattleMenu::Instance->visualsControl && BattleMenu::Instance->visualsControl->processingEvents;
    }
    void ProcessGameEvents() override {
        if (BattleMenu::Instance && BattleMenu::Instance->visualsControl) BattleMenu::Instance->visualsControl->ProcessGameEvents();
    }
};
// A single object for the whole program. Its address marks the link as this screen's, so teardown
// clears the shell's pointer only if it still points here.
BattleMenuLink link;

}  // namespace

BattleMenu::BattleMenu() = default;
// Repeats the last step of OnDestroy for a screen destroyed without that call. The comparison with
// this keeps an old screen from unregistering a newer one.
BattleMenu::~BattleMenu() {
    if (Instance == this) {
        Instance = nullptr;
        if (BattleScreenLink::current == &link) BattleScreenLink::current = nullptr;
    }
}


// Creates the parts in the order of their needs: the renderer comes first because the hand and the
// HUD are built with a reference to it, and the board comes before both.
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
    // The prompt starts out fully transparent.
    if (v.promptIndicator) v.promptIndicator->alpha = 0;
    v.battleInfo = ComponentNamed<engine::RichText>(root, "BattleInfo");
    v.currentBGImage = ComponentNamed<engine::Image>(root, "Background");
    v.battleBGsHolder = root.Find("BackgroundsHolder");
    for (const char* name : {"Images/UI/BattleBackground0", "Images/UI/BattleBackground1", "Images/UI/BattleBackground2"})
        if (auto s = engine::Resources::TryLoadSprite(name)) v.bgSprites.push_back(s);
    // If none of the background pictures can be loaded, the layout's own picture becomes the
    // single entry, so the list is empty only when that is missing too.
    if (v.bgSprites.empty() && v.currentBGImage && v.currentBGImage->sprite) v.bgSprites.push_back(v.currentBGImage->sprite);

    if (Node* board = root.Find("Board")) {
        boardControl = board->AddComponent<BoardControl>();
        v.boardControl = boardControl;
        // The shake is held by a component reference and resolved at every hit, so a hit after the
        // component has gone does nothing.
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
    // This captures the screen in a static callback, so OnDestroy must reset it along with its
    // neighbours.
    VisibleCard::hoveringWorldPosition = [this] { return GetNode()->WorldPosition(); };

    handHolder = root.Find("HandHolder");
    hudHolder = root.Find("HudHolder");
    if (!handHolder || !hudHolder) engine::LogError("Battle screen: the layout lacks HandHolder or HudHolder");
    // The hand is built before the HUD, which binds the play history to it and lends it the
    // discard pile's node. Either is null if its holder is missing, and the rest of the screen
    // goes on without it.
    HandControl* hand = handHolder ? HandControl::Build(*handHolder, v, boardControl) : nullptr;
    BattleHudControl* hud = hudHolder ? BattleHudControl::Build(*hudHolder, v, hand, boardControl) : nullptr;
    // Given the hand and the HUD even when they are null; its code tests both.
    auto* fit = root.AddComponent<BattleScreenFit>();
    fit->menu = this;
    fit->hand = hand;
    fit->hud = hud;
    // The presenters and the HUD hang on their named nodes and register with the renderer:
    // the board (BoardControl), the opponent's hand (EnemyHandControl), the human's hand under
    // HandHolder (visualsControl->handControl) and the HUD under HudHolder (visualsControl->hud).
}

void BattleMenu::OnFirstActive() { Subscribe(); }

void BattleMenu::Subscribe() {
    // Subscribing twice would start each battle twice, so repeated calls return here.
    if (subscribed_) return;
    subscribed_ = true;
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventStartBattle>(this, [this](const UIEventStartBattle&) { StartNewBattle(); });
    broker.Subscribe<UIEventLoadBattle>(this, [this](const UIEventLoadBattle&) { LoadBattle(); });
}

// Pending timers and the static widget callbacks refer to this object and are released first, then
// the base class cleans up, and the shared pointers are cleared last if they are still this
// screen's.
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

// Gives the world height just above the opponent's slots, or nothing on a wide screen, without a
// board, or when player 1 has no slots.
std::optional<float> BattleMenu::UprightAboveBoardY() const {
    if (!upright.upright || !boardControl) return std::nullopt;
    std::optional<float> top;
    for (BoardPosition* bp : boardControl->boardPositions) {
        if (bp->playerIndex != 1) continue;
        engine::Vec3 c[4];
        bp->GetNode()->WorldCorners(c);
        // The first corner seeds the maximum through value_or, so boards lying wholly below zero
        // work too: corners at -3 and -1 give -1, not 0.
        for (const engine::Vec3& v : c) top = std::max(top.value_or(v.y), v.y);
    }
    if (!top) return std::nullopt;
    // A margin of the layout's, in world units.
    engine::Vec3 c[4];
    GetNode()->WorldCorners(c);
    // World units per canvas unit, from the height of the root's corners: 10 world units over 2000
    // canvas units is 0.005. A root of zero height gives 0, which drops the margin and avoids a
    // division by zero.
    const float worldPerUnit = GetNode()->RectSize().y > 0 ? (c[1].y - c[0].y) / GetNode()->RectSize().y : 0;
    return *top + UprightLayout::Margin * worldPerUnit;
}

Player* BattleMenu::GetPlayer() { return VisualsControl::Human(); }

void BattleMenu::ResetBattle() {
    if (visualsControl) visualsControl->ResetBattle();
}

// The order counts: the screen is shown, the remains of the last battle are cleared, and only then
// is the new one set up.
void BattleMenu::ShowAndReset() {
    ShowMenu(false);
    if (!visualsControl) return;
    visualsControl->ResetBattle();
    visualsControl->SetupBattle();
}

// Works in timed steps: black out, reset the screen while it is dark, begin the reveal, and after
// a further delay draw the battle and let the room finish its setup. Every timer is owned by the
// screen, so one cancel stops the whole chain at whichever step it has reached.
void BattleMenu::StartNewBattle() {
    MenuControl* mc = Mc();
    if (!mc) return;
    // A newer start replaces one still on its way (its room would be set up twice).
    engine::Timers::Main().CancelOwner(this);
    mc->BlockScreen(true, false);
    engine::Timers::Main().After(
        kBlackOutSeconds,
        [this] {
            // Looked up again, since the menu control found when the timer was set may have gone
            // by the time it fires.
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
                    // Draws the state as it stands before the setup adds its events, so that the
                    // replay starts from what is on the screen.
                    if (visualsControl) visualsControl->RenderAll();
                    auto room = run.GetCurrentRoomBattle();
                    if (!room || !run.battle) {
                        engine::LogError("Battle screen: a battle was started but the run holds none");
                        return;
                    }
                    auto setUp = [&room] { room->SetupRestOfBattle(); };
                    // Goes through the renderer where there is one; without it the room is still
                    // set up, just not shown.
                    if (visualsControl) visualsControl->CommitPlayerAction(setUp);
                    else setUp();
                },
                this);
            // The music starts with the reveal and does not wait for the delayed setup.
            if (mc->runData) mc->PlayMusic("Music", mc->runData->GetBattleMusicString());
        },
        this);
    engine::MessageBroker::Instance().Publish(UIEventStartVFX{});
}

// Shares the blackout and reset with a new battle, but the screen stays dark until the loaded
// state has been drawn; DrawLoadedBattle lifts the block.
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

// Draws a saved battle directly from its state, then reopens a choice the human had not finished
// when it was saved. The event log tells which: a started event with no later chosen event is
// still open.
void BattleMenu::DrawLoadedBattle() {
    MenuControl* mc = Mc();
    if (!mc) return;
    VisualsControl* v = visualsControl;
    if (v) v->RenderAll();
    Battle* battle = VisualsControl::CurrentBattle();
    const bool ended = battle && battle->HasGameEnded();
    if (battle && v && !ended) {
        const auto& log = battle->gameEvents;
        // With the start at index 4 and no choice the second search gives -1, which is below 4, so
        // the mulligan is shown again; a choice at 6 means it is done.
        const long mulligan = LastIndexOf<GameEventMulliganStarted>(log);
        if (mulligan >= 0 && LastIndexOf<GameEventMulliganCardsChosen>(log) < mulligan)
            v->ShowPlayerMulligan(EventCast<GameEventMulliganStarted>(log[static_cast<size_t>(mulligan)]));
        // The last events are compared because this discard can come up in many turns: a start at
        // 40 is still open if the latest choice is at 25, from an earlier turn, and settled if it
        // is at 42.
        const long discard = LastIndexOf<GameEventEndOfTurnDiscardStarted>(log);
        if (discard >= 0 && LastIndexOf<GameEventEndOfTurnDiscardCardsChosen>(log) < discard)
            v->ShowEOTDiscard(*EventCast<GameEventEndOfTurnDiscardStarted>(log[static_cast<size_t>(discard)]));
    }
    // Reached with or without a battle, so a load that finds none does not leave the screen black.
    mc->UnBlockScreen(0.25f);
    if (ended && v) {
        // Saved after its end: nothing is left to replay, so the hand-over happens now.
        v->HandOverFinishedBattle();
        // Leaves before the battle music, which would otherwise start for a battle that is already
        // over.
        return;
    }
    if (mc->runData) mc->PlayMusic("Music", mc->runData->GetBattleMusicString());
}

}  // namespace fb
