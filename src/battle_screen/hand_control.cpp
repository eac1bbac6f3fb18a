/*
 * Runs the human player's hand: it fans out the card widgets, animates them as battle events are
 * replayed, and turns pointer input into plays. Events arrive through ProcessGameEvent; a handler
 * that sends a card away takes its widget off the hand list, animates it, and lays out the rest
 * from the hand recorded in an event, not from the live rules state. A press on a playable card
 * sets originatingArrowVC; while that is set, Update steers the arrow or the drag and, on release,
 * asks play_rules for a verdict and passes a play to the battle. The origin, the hovered widget
 * and the hovered slot are observed values whose subscribers redraw the target highlights. A
 * widget must leave the list before the fan is laid out again, or the fan would pull it back.
 */
#include "battle_screen/hand_control.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle_screen/arrow_control.h"
#include "battle_screen/battle_menu.h"
#include "battle_screen/board_control.h"
#include "battle_screen/game_input.h"
#include "battle_screen/hand_fan_layout.h"
#include "battle_screen/visuals_control.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/tween_scene.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/spell.h"
#include "game/unit.h"
#include "shell/basic_menu.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/ui_events.h"
#include "shell/widgets/visible_card.h"

namespace fb {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kFanSeconds = 0.35f;
constexpr float kPanelSeconds = 0.25f;
constexpr float kReselectSeconds = 0.1f;
// In screen pixels, since it is compared with GameInput's pointer position and not with a world
// position.
constexpr float kZoomCloseDistance = 100;
// Share of the remaining distance a dragged card covers in one DragCard call: from 100 units away
// it is 60 away after one call, 36 after two and 21.6 after three.
constexpr float kDragFollow = 0.4f;
constexpr float kReturnSeconds = 0.35f;

// Null while there is no menu control or no run. A run may still have no battle, so callers that
// need one test run->battle as well.
RunData* Run() { return Mc() && Mc()->runData ? Mc()->runData.get() : nullptr; }

void HideZoom() { Publish(UIEventHideZoomedCard{}); }

// Without a menu control the term itself is shown, so a prompt still has text.
std::string Localized(const char* term) { return Mc() ? Mc()->GetLocalizedString(term) : term; }

bool IsUnitOrSpell(const Card& c) { return c.Kinds().unit || c.Kinds().spell; }

CardPtr CardOf(const VisibleCard* vc) { return vc ? vc->GetCard() : nullptr; }

// Converts the pointer from screen pixels to world units, which node positions use. Without a
// current scene the result is the world origin.
Vec3 PointerWorld() {
    engine::Scene* scene = engine::Scene::Current();
    const Vec3 p = GameInput::PointerPosition();
    return scene ? scene->ScreenToWorld({p.x, p.y}) : Vec3{};
}

// Switches both flags together, so that a widget that is being aimed, dragged or flown away does
// not catch the pointer meant for what lies under it. A widget without a canvas group is left as
// it is.
void SetHitTestable(VisibleCard* vc, bool on) {
    if (!vc || !vc->canvasGroup) return;
    vc->canvasGroup->interactable = on;
    vc->canvasGroup->blocksRaycasts = on;
}

}  // namespace

// ---- construction ----------------------------------------------------------------------------

HandControl* HandControl::Build(Node& holder, VisualsControl& visuals, BoardControl* board) {
    // The content may be null when the layout cannot be loaded. The component is added all the
    // same with its node pointers unset, which is why the methods below test handPanel and the
    // pile locations before using them.
    Node* content = ScreenLayout::Load("BattleHand", &holder, ScreenLayout::CurrentTerms());
    auto* hand = holder.AddComponent<HandControl>();
    hand->visualsControl = &visuals;
    hand->boardControl = board;
    if (content) {
        hand->handPanel = content->Find("HandPanel");
        hand->dragCardPanel = content->Find("DragCardPanel");
        hand->drawPileLocation = content->Find("DrawPileLocation");
        hand->discardPileLocation = content->Find("DiscardPileLocation");
        if (Node* arrowHolder = content->Find("ArrowHolder")) hand->arrowControl = ArrowControl::Create(arrowHolder);
    }
    if (!hand->handPanel) engine::LogError("Battle screen: the hand's layout lacks HandPanel");
    visuals.handControl = hand;
    return hand;
}

// The board may not have been known to Build, so it is fetched here from the battle menu if it is
// still unset.
void HandControl::Start() {
    if (!boardControl && visualsControl && visualsControl->battleMenu) boardControl = visualsControl->battleMenu->boardControl;
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<VisibleCardInteraction>(this, [this](const VisibleCardInteraction& m) { OnInteraction(m); });
    broker.Subscribe<UIEventBoardPositionHovered>(this, [this](const UIEventBoardPositionHovered& m) {
        // A new hover outdates an exit that was kept back for an earlier slot; left pending, it
        // would clear the new slot after the release.
        pendingSlotExit_ = false;
        hoveredBoardPosition.Set(m.boardPosition);
    });
    broker.Subscribe<UIEventBoardPositionUnhovered>(this, [this](const UIEventBoardPositionUnhovered& m) {
        // An exit can arrive after the enter of the next slot. If the pointer went from A to B and
        // the hover is already B, the late exit of A must not clear it. A message without a slot
        // clears whatever is hovered.
        if (m.boardPosition && hoveredBoardPosition.Value() != m.boardPosition) return;
        // Lifting a touch also takes the pointer off the slot. The exit waits until TargetingStep
        // has decided the release, otherwise the decision would find no slot under the card.
        if (InReleaseFrame()) {
            pendingSlotExit_ = true;
            return;
        }
        hoveredBoardPosition.Set(nullptr);
    });
    history.Start(this, [this] { return GetNode() && GetNode()->ActiveInHierarchy(); });
    // Done before the three subscriptions below, so that clearing the values does not trigger a
    // redraw of the highlights.
    ResetTargeting();
    subs_ += originatingArrowVC.Subscribe([this](VisibleCard* const&) { RenderBoardPositionHighlights(); });
    subs_ += hoveredVC.Subscribe([this](VisibleCard* const&) { RenderBoardPositionHighlights(); });
    subs_ += hoveredBoardPosition.Subscribe([this](BoardPosition* const&) { RenderBoardPositionHighlights(); });
}

// The handlers registered in Start capture this object, so they have to go before it does.
void HandControl::OnDestroy() {
    engine::MessageBroker::Instance().UnsubscribeOwner(this);
    subs_.Clear();
}

// ---- small helpers ---------------------------------------------------------------------------

float HandControl::Seconds(float normal) const { return visualsControl ? visualsControl->Seconds(normal) : normal; }

CardList HandControl::HumanHand() const {
    Player* human = VisualsControl::Human();
    return human ? human->GetCardsAtLocation(CardLocation::Hand) : CardList{};
}

// The hand as it was when the event happened. The rules may already be several events ahead of the
// replay, and the live hand would then give the fan the wrong number of cards. Without a human
// player index 0 is asked for.
CardList HandControl::HandOfEvent(const GameEvent& e) const {
    Player* human = VisualsControl::Human();
    return e.GetHandCardsAtThisTime(human ? human->playerIndex : 0);
}

void HandControl::RefanWith(const GameEvent& e) {
    const CardList hand = HandOfEvent(e);
    ArrangeHand(&hand);
}

// Own widgets are those on the hand list and those of the board, the opponent's creatures
// included. Widgets shown elsewhere, such as in the opponent's hand, are not on either list and
// their messages are ignored.
bool HandControl::IsOwnWidget(const VisibleCard* vc) const {
    if (!vc) return false;
    if (std::find(visibleCardsInHand.begin(), visibleCardsInHand.end(), vc) != visibleCardsInHand.end()) return true;
    if (boardControl)
        for (const auto& b : boardControl->visibleCards)
            if (b.Get() == vc) return true;
    return false;
}

// The nearest own widget above this one in the node tree, such as the creature a die sits on. The
// walk starts at the parent, so a widget does not count as enclosing itself.
VisibleCard* HandControl::Enclosing(const VisibleCard* vc) const {
    if (!vc || !vc->GetNode()) return nullptr;
    for (engine::Node* n = vc->GetNode()->Parent(); n; n = n->Parent())
        if (auto* outer = n->GetComponent<VisibleCard>(); outer && IsOwnWidget(outer)) return outer;
    return nullptr;
}

// Takes the widget off the list without destroying its node; whoever calls this must destroy the
// node or see that it is destroyed later.
void HandControl::RemoveFromHand(VisibleCard* vc) {
    std::erase(visibleCardsInHand, vc);
}

BoardPosition* HandControl::SlotWhere(int player, CardLocation where, int lane, int slot) const {
    return boardControl ? boardControl->FindSlot(player, where, lane, slot) : nullptr;
}

bool HandControl::IsWarcryTargeting() const {
    RunData* run = Run();
    return run && run->battle && run->battle->currentStep == GameStep::WarcryTrigger;
}

// True in a frame in which the pointer was released or cancelled while a card is being aimed or
// dragged. Both exit handlers use it to hold back an exit until the decision is made.
bool HandControl::InReleaseFrame() const {
    return originatingArrowVC.Value() && (GameInput::PointerReleased() || GameInput::PointerCancelled());
}

// ---- fan -------------------------------------------------------------------------------------

VisibleCard* HandControl::GetVisibleCard(const Card* card, bool onlyInHand) const {
    if (!card) return nullptr;
    for (VisibleCard* vc : visibleCardsInHand)
        if (vc && vc->GetCard().get() == card) return vc;
    // Hand widgets were searched first, so a card found there wins over one on the board. Of the
    // rest, just creatures, traps, dice and forts are looked up on the board; a spell outside the
    // hand gives null.
    if (onlyInHand || !boardControl) return nullptr;
    const CardKinds& k = card->Kinds();
    if (k.unit || k.trap || k.dice || k.fort) return boardControl->GetVisibleCard(card);
    return nullptr;
}

void HandControl::ArrangeHand(const CardList* handCards) {
    if (!handPanel) return;
    // Remembered so that PanelStep does not lay the same width out a second time.
    lastPanelWidth = handPanel->RectSize().x;
    CardList current;
    if (!handCards) {
        current = HumanHand();
        handCards = &current;
    }
    // The card's place in the given hand, or -1 when the widget has no card or its card is not in
    // that hand.
    auto position = [handCards](VisibleCard* vc) {
        CardPtr c = CardOf(vc);
        auto it = std::find(handCards->begin(), handCards->end(), c);
        return it == handCards->end() || !c ? -1 : static_cast<int>(it - handCards->begin());
    };
    std::vector<std::pair<int, VisibleCard*>> order;
    for (VisibleCard* vc : visibleCardsInHand) order.emplace_back(position(vc), vc);
    // Widgets at -1 sort to the front, and the stable sort keeps their order among themselves. For
    // the hand A, B, C and the widgets C, X, A the positions are 2, -1, 0, which gives the order
    // X, A, C.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int sibling = 0;
    for (auto& [pos, vc] : order) {
        // A card being dragged hangs under dragCardPanel, so it gets no sibling index here and the
        // counter does not skip a number for it.
        if (vc->GetNode()->Parent() == handPanel) vc->GetNode()->SetSiblingIndex(sibling++);
        MoveAndRotateVCToHandPosition(vc, handCards);
    }
}

void HandControl::MoveAndRotateVCToHandPosition(VisibleCard* vc, const CardList* handCards) {
    if (!vc || !handPanel) return;
    CardList current;
    if (!handCards) {
        current = HumanHand();
        handCards = &current;
    }
    CardPtr card = CardOf(vc);
    auto it = std::find(handCards->begin(), handCards->end(), card);
    // An index of -1 goes to PlayerPose as it is when the card is not in the given hand.
    const int index = !card || it == handCards->end() ? -1 : static_cast<int>(it - handCards->begin());
    Vec2 pos;
    float rotZ = 0, u = 0;
    HandFanLayout::PlayerPose(static_cast<int>(handCards->size()), index, handPanel->RectSize().x, pos, rotZ, u);
    Node* n = vc->GetNode();
    // Ends a fan move or flight still running on this node; otherwise the old and new tweens would
    // both write its pose. The new ones start from wherever the widget stands now.
    engine::Tweens::Main().KillTarget(n);
    const Vec3 at = n->LocalPosition();
    // A card already within a hundredth of a unit of its place gets no move, while its rotation
    // and scale are still brought to their targets.
    if (std::hypot(at.x - pos.x, at.y - pos.y) > 0.01f)
        engine::MoveLocal(n, {pos.x, pos.y, 0}, kFanSeconds).SetEase(engine::Ease::InOutSine);
    engine::RotateLocal(n, {0, 0, rotZ}, kFanSeconds).SetEase(engine::Ease::InOutSine);
    engine::ScaleTo(n, handCardScale, kFanSeconds).SetEase(engine::Ease::InOutSine);
}

VisibleCard* HandControl::CreateVCInHand(Card* card) {
    if (!handPanel) return nullptr;
    VisibleCard* vc = VisibleCard::Create(handPanel);
    if (!vc) return nullptr;
    vc->RenderCard(card);
    // Starts at 70 percent of the hand size and grows to full size in the fan's scale tween. The
    // caller has to lay the fan out afterwards, since nothing here places the widget.
    vc->GetNode()->SetLocalScale(handCardScale * 0.7f);
    visibleCardsInHand.push_back(vc);
    return vc;
}

// Makes the card the origin of targeting without a press. If it has no widget in the hand or on
// the board, the origin becomes null and no arrow is drawn.
void HandControl::SetupUpWarcryTargeting(Card* card) {
    VisibleCard* vc = GetVisibleCard(card, false);
    originatingArrowVC.Set(vc);
    if (vc && arrowControl) arrowControl->DrawArrow(vc->GetNode());
}

// ---- presenter -------------------------------------------------------------------------------

void HandControl::RenderCards() {
    // Brings the widgets in line with the live hand. Each widget that matches takes its card off
    // toCreate, so what remains are the cards without a widget, and a second widget for the same
    // card finds nothing left and is destroyed.
    CardList toCreate = HumanHand();
    // Walks a copy, because RemoveFromHand erases from the list itself.
    for (VisibleCard* vc : std::vector<VisibleCard*>(visibleCardsInHand)) {
        CardPtr c = CardOf(vc);
        auto it = c ? std::find(toCreate.begin(), toCreate.end(), c) : toCreate.end();
        if (it != toCreate.end()) {
            toCreate.erase(it);
        } else {
            RemoveFromHand(vc);
            Node::Destroy(vc->GetNode());
        }
    }
    for (const CardPtr& c : toCreate) CreateVCInHand(c.get());
    ArrangeHand(nullptr);
    // Reopens the targeting of a warcry that was pending when the state was drawn, for example
    // after loading a saved battle. The creature needs its widget by now, or there is nothing to
    // aim from.
    if (IsWarcryTargeting())
        if (RunData* run = Run())
            if (CardPtr warcry = run->GetCardBySaveID(run->battle->PendingWarcryCardSaveID()))
                SetupUpWarcryTargeting(warcry.get());
}

void HandControl::UpdateCards(const GameEvent& e) {
    for (VisibleCard* vc : visibleCardsInHand) {
        CardPtr c = CardOf(vc);
        if (!c) continue;
        // The figures come from the event's snapshot, so a card shows the cost and stats it had at
        // that moment of the replay. A card without a snapshot entry keeps what it shows.
        if (auto s = SnapshotStatsOf(e, c->saveID)) vc->UpdateStats(s->power, s->initialPower, s->hp, s->baseHP, s->cost, s->initialCost);
    }
}

void HandControl::ResetBattle() {
    for (VisibleCard* vc : visibleCardsInHand) Node::Destroy(vc->GetNode());
    visibleCardsInHand.clear();
    // Widgets that left the list but are still flying or fading are children of the panels too, so
    // the panels are emptied as well. Counting down keeps the remaining indexes valid if a
    // destroyed child leaves at once.
    if (handPanel)
        for (int i = handPanel->ChildCount() - 1; i >= 0; --i) Node::Destroy(handPanel->Child(i));
    if (dragCardPanel)
        for (int i = dragCardPanel->ChildCount() - 1; i >= 0; --i) Node::Destroy(dragCardPanel->Child(i));
    ResetTargeting();
    CancelTargeting();
    // An exit or event kept from the old battle must not act on the new one: the fade in
    // OnCardChangedLocation lays out the hand of lastPresentedEvent_ when it ends, and skips that
    // once it is null.
    pendingCardExit_ = pendingSlotExit_ = false;
    lastPresentedEvent_.reset();
    history.Hide();
    if (handPanel) {
        // The running tween is stopped before the panel is set in place, otherwise it would move
        // the panel away again.
        engine::Tweens::Main().KillTarget(handPanel);
        handPanel->SetAnchoredPosition({0, ShownOffset()});
    }
}

// Returns how long the replay is to wait for the animation; an empty duration means that the event
// has nothing to show here.
EventDuration HandControl::ProcessGameEvent(const GameEventPtr& gameEvent) {
    if (!gameEvent) return {};
    // Recorded for every event, also those without a handler below, because an animation that ends
    // later needs the hand of the latest one shown.
    lastPresentedEvent_ = gameEvent;
    if (!Run() || !VisualsControl::Human()) return {};
    if (auto* e = EventCast<GameEventTurnStepBegun>(gameEvent)) return OnTurnStepBegun(*e);
    if (auto* e = EventCast<GameEventAfterCardPlayed>(gameEvent)) return OnAfterCardPlayed(*e);
    if (auto* e = EventCast<GameEventBeforeSpellCast>(gameEvent)) return OnBeforeSpellCast(*e);
    if (auto* e = EventCast<GameEventBeforeTrapPlaced>(gameEvent)) return OnBeforeTrapPlaced(*e);
    if (auto* e = EventCast<GameEventBeforeUnitSummoned>(gameEvent)) return OnBeforeUnitSummoned(*e);
    if (auto* e = EventCast<GameEventCardChangedLocation>(gameEvent)) return OnCardChangedLocation(*e);
    if (auto* e = EventCast<GameEventCardDiscarded>(gameEvent)) return OnCardDiscarded(*e);
    if (auto* e = EventCast<GameEventPlayerDrawsCard>(gameEvent)) return OnPlayerDrawsCard(*e);
    if (auto* e = EventCast<GameEventBeforeCardFortBreaks>(gameEvent)) return OnBeforeCardFortBreaks(*e);
    return {};
}

// Gives the card if it belongs to the human player and null otherwise. The handlers below use it
// to pass over the opponent's events.
CardPtr HandControl::HumansCard(int saveID) const {
    RunData* run = Run();
    Player* human = VisualsControl::Human();
    CardPtr card = run ? run->GetCardBySaveID(saveID) : nullptr;
    return card && human && card->player == human ? card : nullptr;
}

EventDuration HandControl::OnTurnStepBegun(const GameEventTurnStepBegun& e) {
    history.Hide();
    Player* human = VisualsControl::Human();
    // The step is read from the event and not from the battle, so the arrow appears when the
    // replay reaches the warcry.
    if (human && e.currentPlayerIndex == human->playerIndex && e.currentStep == GameStep::WarcryTrigger)
        if (CardPtr c = Run()->GetCardBySaveID(e.warcryCardSaveID)) SetupUpWarcryTargeting(c.get());
    return {};
}

EventDuration HandControl::OnAfterCardPlayed(const GameEventAfterCardPlayed& e) {
    if (HumansCard(e.cardSaveID)) RefanWith(e);
    return {};
}

EventDuration HandControl::OnBeforeSpellCast(const GameEventBeforeSpellCast& e) {
    CardPtr card = HumansCard(e.cardSaveID);
    if (!card || !card->Kinds().spell) return {};
    VisibleCard* vc = GetVisibleCard(card.get(), true);
    // A spell cast without a widget in the hand gets one on the draw pile, so that there is still
    // something to show flying to the target.
    if (!vc && handPanel && drawPileLocation) {
        vc = VisibleCard::Create(handPanel);
        if (vc) {
            vc->GetNode()->SetWorldPosition(drawPileLocation->WorldPosition());
            vc->GetNode()->SetLocalEulerAngles(drawPileLocation->LocalEulerAngles());
            vc->GetNode()->SetLocalScale(handCardScale);
            vc->RenderCard(card.get());
        }
    }
    if (vc) {
        RemoveFromHand(vc);
        Node* n = vc->GetNode();
        if (e.target) {
            engine::Tweens::Main().KillTarget(n);
            // The target card's widget is preferred and the target's slot is second choice. With
            // neither, the spell stays where it is until it is destroyed.
            Node* dest = nullptr;
            if (CardPtr d = e.target->GetDefenderCard(Run()))
                if (VisibleCard* dv = GetVisibleCard(d.get(), false)) dest = dv->GetNode();
            if (!dest)
                if (BoardPosition* slot = e.target->GetBoardPosition()) dest = slot->GetNode();
            if (dest) {
                engine::MoveWorld(n, dest->WorldPosition(), kFanSeconds).SetEase(engine::Ease::InOutQuad);
                engine::RotateLocal(n, {0, 0, 0}, kFanSeconds).SetEase(engine::Ease::InOutQuad);
                engine::ScaleTo(n, handCardScale * 0.7f, kFanSeconds).SetEase(engine::Ease::InOutQuad);
            }
        } else {
            vc->MoveAndRotateToHoveringPosition();
        }
        engine::NodeRef ref(n);
        // This time and the flight's are plain kFanSeconds, not passed through Seconds as in
        // FlyToSlot, so the widget goes just as it arrives. The reference guards against a node
        // that was destroyed in the meantime, for instance by ResetBattle.
        engine::Tweens::Main().DelayedCall(kFanSeconds, [ref] {
            if (Node* node = ref.Get()) Node::Destroy(node);
        }, n);
    }
    RefanWith(e);
    return EventDuration::Of(kFanSeconds);
}

// Shared by traps and creatures: the hand's widget flies to the slot and is destroyed there. The
// widget that stays on the board belongs to BoardControl.
void HandControl::FlyToSlot(const CardPtr& card, BoardPosition* slot, const GameEvent& e) {
    VisibleCard* vc = GetVisibleCard(card.get(), true);
    if (!vc) return;
    RemoveFromHand(vc);
    Node* n = vc->GetNode();
    // If Seconds leaves 0.35 unchanged this is 0.36, a hundredth more than the wait both callers
    // return, so the hand's widget is still there when that wait ends.
    const float t = Seconds(kFanSeconds) + 0.01f;
    engine::Tweens::Main().KillTarget(n);
    // Without a slot the widget does not move, but it is still destroyed after the same time and
    // the fan still closes up. The move is in world space because widget and slot hang under
    // different parents.
    if (slot) {
        engine::MoveWorld(n, slot->GetNode()->WorldPosition(), t).SetEase(engine::Ease::OutQuad);
        engine::ScaleTo(n, 0.14f, t).SetEase(engine::Ease::InOutQuad);
    }
    SetHitTestable(vc, false);
    engine::NodeRef ref(n);
    engine::Tweens::Main().DelayedCall(t, [ref] {
        if (Node* node = ref.Get()) Node::Destroy(node);
    }, n);
    RefanWith(e);
}

EventDuration HandControl::OnBeforeTrapPlaced(const GameEventBeforeTrapPlaced& e) {
    CardPtr card = HumansCard(e.cardSaveID);
    if (!card) return {};
    // Trap slots carry slot index -1, as they are told apart by player and lane alone.
    FlyToSlot(card, SlotWhere(card->player->playerIndex, CardLocation::Traps, e.laneIndex, -1), e);
    return EventDuration::Of(kFanSeconds);
}

EventDuration HandControl::OnBeforeUnitSummoned(const GameEventBeforeUnitSummoned& e) {
    CardPtr card = HumansCard(e.unitSaveID);
    if (!card) return {};
    FlyToSlot(card, SlotWhere(card->player->playerIndex, CardLocation::Board, e.laneIndex, e.slotIndex), e);
    return EventDuration::Of(kFanSeconds);
}

EventDuration HandControl::OnCardChangedLocation(const GameEventCardChangedLocation& e) {
    CardPtr card = HumansCard(e.cardSaveID);
    // Only cards leaving the hand matter here; the wait further down is returned for them even if
    // no widget was found.
    if (e.oldLocation != CardLocation::Hand || !card) return {};
    if (VisibleCard* vc = GetVisibleCard(card.get(), true)) {
        RemoveFromHand(vc);
        Node* n = vc->GetNode();
        // Only a return to the draw pile is animated. For any other destination the widget goes at
        // once and the fan closes up straight away.
        if (e.newLocation != CardLocation::DrawPile) {
            Node::Destroy(n);
            RefanWith(e);
        } else {
            const float t = Seconds(kFanSeconds);
            engine::Tweens::Main().KillTarget(n);
            // The canvas group is a tween target of its own, so stopping the node's tweens would
            // leave an earlier fade running against the new one.
            if (vc->canvasGroup) engine::Tweens::Main().KillTarget(vc->canvasGroup);
            vc->StopHighlight();
            if (drawPileLocation) engine::MoveWorld(n, drawPileLocation->WorldPosition(), t).SetEase(engine::Ease::InOutQuad);
            engine::ScaleTo(n, handCardScale * 0.5f, t).SetEase(engine::Ease::InOutQuad);
            // In this branch the fan closes up when the card has faded out and not before. Without
            // a canvas group there is nothing to fade, and a delayed call of the same length runs
            // the same ending.
            engine::NodeRef ref(n);
            auto done = [this, ref] {
                if (Node* node = ref.Get()) Node::Destroy(node);
                // The hand as the latest shown event saw it: later events may have changed it.
                if (lastPresentedEvent_) RefanWith(*lastPresentedEvent_);
            };
            if (vc->canvasGroup)
                engine::FadeTo(vc->canvasGroup, 0, t).SetEase(engine::Ease::InOutQuad).OnComplete(done);
            else
                engine::Tweens::Main().DelayedCall(t, done, n);
        }
    }
    return EventDuration::Of(kFanSeconds);
}

EventDuration HandControl::OnCardDiscarded(const GameEventCardDiscarded& e) {
    CardPtr card = HumansCard(e.cardSaveID);
    if (!card) return {};
    if (VisibleCard* vc = GetVisibleCard(card.get(), true)) {
        RemoveFromHand(vc);
        RefanWith(e);
        Node* n = vc->GetNode();
        engine::Tweens::Main().KillTarget(n);
        const float t = Seconds(0.2f);
        // The button of the HUD is preferred when it is set, with the layout's own location as the
        // fallback.
        Node* to = discardPileButton ? discardPileButton : discardPileLocation;
        if (to) engine::MoveWorld(n, to->WorldPosition(), t);
        engine::ScaleTo(n, handCardScale * 0.25f, t);
        engine::RotateLocalBy(n, {0, 0, 360}, t);
        engine::NodeRef ref(n);
        engine::Tweens::Main().DelayedCall(t, [ref] {
            if (Node* node = ref.Get()) Node::Destroy(node);
        }, n);
    }
    // No wait is asked for, so several discards in a row can fly at the same time.
    return {};
}

EventDuration HandControl::OnPlayerDrawsCard(const GameEventPlayerDrawsCard& e) {
    CardPtr card = HumansCard(e.cardSaveID);
    if (!card) return {};
    if (VisibleCard* vc = CreateVCInHand(card.get())) {
        // A card taken back from the discard pile starts there, any other on the draw pile. The
        // position must be set before the fan is laid out, because the fan's tweens start from
        // where the widget stands.
        Node* from = e.oldLocation == CardLocation::DiscardPile && discardPileLocation ? discardPileLocation : drawPileLocation;
        if (from) vc->GetNode()->SetWorldPosition(from->WorldPosition());
        if (drawPileLocation) vc->GetNode()->SetLocalEulerAngles(drawPileLocation->LocalEulerAngles());
    }
    RefanWith(e);
    // Slightly shorter than the 0.35 seconds of the fan move, so the next event can start while
    // this card is still settling.
    return EventDuration::Of(0.3f);
}

EventDuration HandControl::OnBeforeCardFortBreaks(const GameEventBeforeCardFortBreaks& e) {
    CardPtr card = HumansCard(e.cardSaveID);
    if (!card) return {};
    const float t = Seconds(3.0f);
    // Shows the card enlarged from nothing at the hovering position and destroys it after t. It is
    // not put on the hand list, so the fan passes it over and IsOwnWidget turns away its pointer
    // messages.
    if (handPanel)
        if (VisibleCard* vc = VisibleCard::Create(handPanel)) {
            vc->RenderCard(card.get());
            if (drawPileLocation) vc->GetNode()->SetWorldPosition(drawPileLocation->WorldPosition());
            vc->GetNode()->SetLocalScale(0.0f);
            SetHitTestable(vc, false);
            vc->MoveAndRotateToHoveringPosition();
            engine::NodeRef ref(vc->GetNode());
            engine::Tweens::Main().DelayedCall(t, [ref] {
                if (Node* node = ref.Get()) Node::Destroy(node);
            }, vc->GetNode());
        }
    return EventDuration::Of(3.0f);
}

// ---- pointer messages ------------------------------------------------------------------------

void HandControl::OnInteraction(const VisibleCardInteraction& m) {
    // The messages are broadcast for card widgets in general, so those of other screens and of a
    // hidden hand are dropped here.
    if (!GetNode() || !GetNode()->ActiveInHierarchy() || !IsOwnWidget(m.vc)) return;
    switch (m.interactionType) {
        case UIInteractionType::PointerEnter: PointerEnter(m.vc); break;
        case UIInteractionType::PointerExit: PointerExit(m.vc); break;
        case UIInteractionType::PointerDown: PointerDownVisibleCard(m.vc); break;
        default: break;
    }
}

void HandControl::PointerEnter(VisibleCard* vc) {
    // The enters of one frame come outermost first along the pointer's path, so the last of them
    // is the topmost widget (a die on its creature, reached by a tap or a quick move) and takes
    // the hover. Between frames the reselect time keeps a widget flickering under the pointer from
    // taking it.
    const int frame = GameInput::CurrentFrame();
    if (timeToReselect >= kReselectSeconds && frame != enterFrame_) return;
    enterFrame_ = frame;
    // The pointer is over another widget now; an exit kept back for the earlier one would
    // otherwise clear this hover after the release.
    pendingCardExit_ = false;
    hoveredVC.Set(vc);
    timeToReselect = kReselectSeconds;
    // While a card is being aimed the hover serves to find the target, and the zoomed card stays
    // the one that was picked up.
    if (originatingArrowVC.Value()) return;
    CardPtr card = CardOf(vc);
    // A face-down widget is not zoomed, as that would reveal its card. Dice, forts and traps get
    // no zoom from hovering.
    if (card && IsUnitOrSpell(*card) && !vc->backShowing) {
        UIEventShowZoomedCard zoom;
        zoom.card = card;
        zoom.vc = vc;
        Publish(zoom);
    }
}

void HandControl::PointerExit(VisibleCard* vc) {
    // The lift of the pointer that ends a drag also sends this exit. It is kept until
    // DecideRelease has read the hovered widget, and TargetingStep then applies it.
    if (InReleaseFrame() && hoveredVC.Value() == vc) {
        pendingCardExit_ = true;
        return;
    }
    // A die sits on its creature's widget: leaving the die leaves the pointer over the creature,
    // which sends no new enter, so the hover falls back to the widget around the one left.
    if (hoveredVC.Value() == vc || !hoveredVC.Value()) hoveredVC.Set(Enclosing(vc));
    CardPtr card = CardOf(vc);
    // The zoom stays open when the pointer leaves one of the human's own cards in hand, on the
    // board or among the traps while no events are being replayed. In other cases it closes with
    // the exit.
    const bool keep = visualsControl && !visualsControl->processingEvents && card && card->player &&
                      card->player->playerIndex == 0 &&
                      (card->cardLocation == CardLocation::Hand || card->cardLocation == CardLocation::Board ||
                       card->cardLocation == CardLocation::Traps);
    if (!keep) HideZoom();
}

// Picks a card up if it is the human's, lies in a zone that can be played from, and the step
// allows it. The checks run from general to specific, and only a refused hand card gets a prompt
// and a sound.
void HandControl::PointerDownVisibleCard(VisibleCard* vc) {
    if (!GetNode() || !GetNode()->ActiveInHierarchy() || !visualsControl || !visualsControl->GetNode()->ActiveInHierarchy())
        return;
    if (!visualsControl->CanPlayerInterract()) return;
    CardPtr card = CardOf(vc);
    if (!card || !card->player || card->player->playerIndex != 0) return;
    switch (card->cardLocation) {
        case CardLocation::Limbo:
        case CardLocation::DrawPile:
        case CardLocation::DiscardPile:
        case CardLocation::RemovedFromGame: return;
        default: break;
    }
    RunData* run = Run();
    Battle& battle = *run->battle;
    if (!play_rules::MayPickUpInStep(battle, *card)) return;
    if (card->cardLocation == CardLocation::Hand && play_rules::IsPlayRefused(battle, *card)) {
        visualsControl->ShowPromptIndicator(Localized("Can not play this card"));
        if (Mc()) Mc()->PlaySound("UI", "Cannot Play Card");
        HideZoom();
        return;
    }
    // A card with no possible target is not picked up, but a creature or spell among them is still
    // zoomed below.
    if (!card->GetTargets(false).empty()) {
        // The widget moves under the pointer from here on; if it still took hits, it would hide
        // the slot or card being aimed at.
        SetHitTestable(vc, false);
        originatingArrowVC.Set(vc);
        if (arrowControl) arrowControl->DrawArrow(vc->GetNode());
        const Vec3 p = GameInput::PointerPosition();
        // Where the press began; TargetingStep measures from here how far the pointer has moved
        // and closes the zoom beyond kZoomCloseDistance.
        cursorOrigPosition = {p.x, p.y};
        TweenPanelTo(HiddenOffset());
    }
    if (IsUnitOrSpell(*card)) {
        UIEventShowZoomedCard zoom;
        zoom.card = card;
        zoom.vc = vc;
        Publish(zoom);
    }
}

// ---- targeting -------------------------------------------------------------------------------

void HandControl::Update(float dt) {
    // Runs before PanelStep, so that a release decided in this frame is already reflected when the
    // panel checks whether the hand is idle.
    TargetingStep();
    if (timeToReselect > 0) timeToReselect -= dt;
    PanelStep();
}

void HandControl::TargetingStep() {
    VisibleCard* origin = originatingArrowVC.Value();
    if (!origin) return;
    CardPtr card = CardOf(origin);
    RunData* run = Run();
    // The card or the battle may have gone while the pointer was held, so targeting is dropped
    // instead of working with what is left.
    if (!card || !run || !run->battle) {
        CancelTargeting();
        return;
    }
    const GameStep step = run->battle->currentStep;
    // Spells, creatures in the attacking or defending step, and warcries are aimed with the arrow
    // while the card stays put. Anything else follows the pointer: a creature from the hand in
    // another step is carried to its slot.
    const bool useArrow = card->Kinds().spell || (card->Kinds().unit && (step == GameStep::Attacking || step == GameStep::Defending)) ||
                          IsWarcryTargeting();
    if (useArrow) {
        if (arrowControl) arrowControl->DrawArrow(origin->GetNode());
    } else {
        // Only hand cards change parent, which also keeps them out of the fan's sibling order in
        // ArrangeHand.
        if (card->cardLocation == CardLocation::Hand && dragCardPanel && origin->GetNode()->Parent() != dragCardPanel)
            origin->GetNode()->SetParent(dragCardPanel, true);
        DragCard();
        // A fan tween started by a new layout would pull the card back to its place while it is
        // being dragged.
        engine::Tweens::Main().KillTarget(origin->GetNode());
        if (arrowControl) arrowControl->HideArrow();
    }
    history.Hide();
    const Vec3 p = GameInput::PointerPosition();
    // With the press at (500, 300), a pointer at (560, 380) is exactly 100 pixels away and the
    // zoom stays; at (561, 380) it closes.
    if (std::hypot(p.x - cursorOrigPosition.x, p.y - cursorOrigPosition.y) > kZoomCloseDistance) HideZoom();
    const bool released = GameInput::PointerReleased();
    const bool cancelled = GameInput::PointerCancelled();
    if (!released && !cancelled) return;
    HideZoom();
    // Has to come before the kept-back exits below, since it reads the hovered widget and slot
    // that they clear.
    DecideRelease(cancelled);
    // The exits of the lifted touch, kept back for the decision, now take effect.
    if (pendingCardExit_) {
        pendingCardExit_ = false;
        if (VisibleCard* h = hoveredVC.Value()) PointerExit(h);
    }
    if (pendingSlotExit_) {
        pendingSlotExit_ = false;
        hoveredBoardPosition.Set(nullptr);
    }
}

void HandControl::DragCard() {
    VisibleCard* origin = originatingArrowVC.Value();
    if (!origin) return;
    CardPtr card = CardOf(origin);
    Node* n = origin->GetNode();
    // A card already on the board is drawn over its siblings while it is dragged; a hand card has
    // moved to dragCardPanel instead.
    if (card && card->cardLocation != CardLocation::Hand) n->SetAsLastSibling();
    // The dragged card takes the size it has on the board, so it can be judged against the slots.
    const Vec3 scale = BoardControl::GetScaleForCard(card.get());
    n->SetLocalScale(scale);
    if (origin->canvasGroup) origin->canvasGroup->blocksRaycasts = false;
    origin->tiltCard = true;
    const Vec3 p = n->WorldPosition();
    const Vec3 w = PointerWorld();
    n->SetWorldPosition({p.x + (w.x - p.x) * kDragFollow, p.y + (w.y - p.y) * kDragFollow, 0});
}

void HandControl::DecideRelease(bool cancelled) {
    VisibleCard* origin = originatingArrowVC.Value();
    CardPtr card = CardOf(origin);
    RunData* run = Run();
    if (!origin || !card || !run || !run->battle) {
        CancelTargeting();
        return;
    }
    BoardPosition* slot = hoveredBoardPosition.Value();
    // play_rules works with plain slot numbers and not with scene components. Without a hovered
    // slot a null pointer is passed in place of the key.
    SlotKey key;
    if (slot) key = {slot->playerIndex, slot->cardLocation, slot->laneIndex, slot->slotIndex};
    CardPtr over = CardOf(hoveredVC.Value());
    // Over a die on a creature the die is judged first, then the creature beneath it, so a play
    // aimed at the creature is not missed by landing on its die.
    if (VisibleCard* beneath = Enclosing(hoveredVC.Value())) {
        const TargetList targets = card->GetTargets(false);
        CardPtr under = CardOf(beneath);
        if (!play_rules::MatchValidTarget(targets, over.get(), slot ? &key : nullptr) &&
            play_rules::MatchValidTarget(targets, under.get(), slot ? &key : nullptr))
            over = under;
    }
    const bool warcry = IsWarcryTargeting();
    const auto d = play_rules::DecideRelease(*card, over.get(), slot ? &key : nullptr, cancelled, warcry);
    switch (d.outcome) {
        case play_rules::ReleaseOutcome::Play: {
            // The command changes the rules state, and running it through CommitPlayerAction
            // leaves it to visualsControl how this is wrapped. Targeting ends afterwards; if the
            // play leaves the battle waiting for a warcry target, Closing returns early and the
            // panel stays lowered.
            visualsControl->CommitPlayerAction([&] { run->battle->PlayerCommand(card, d.target, true); });
            CancelTargeting();
            Closing();
            return;
        }
        // The origin is kept, so the arrow goes on following the pointer and the next release is
        // judged anew.
        case play_rules::ReleaseOutcome::InvalidTargetKeep:
            visualsControl->ShowPromptIndicator(Localized("InvalidTarget"));
            return;
        case play_rules::ReleaseOutcome::NotEnoughMana:
            visualsControl->ShowPromptIndicator(Localized("NotEnoughManaPrompt"));
            [[fallthrough]];
        case play_rules::ReleaseOutcome::ReturnCard:
            ReturnCard(origin, *card);
            Closing();
            return;
    }
}

// A hand card goes back to its place in the live hand, a card from the board to its original
// position there.
void HandControl::ReturnCard(VisibleCard* vc, Card& card) {
    if (card.cardLocation == CardLocation::Hand) {
        MoveAndRotateVCToHandPosition(vc, nullptr);
    } else {
        vc->ResetToOriginalPosition(kReturnSeconds);
    }
}

void HandControl::Closing() {
    // While a warcry still needs its target, the arrow, the origin and the lowered panel have to
    // stay as they are.
    if (IsWarcryTargeting()) return;
    TweenPanelTo(ShownOffset());
    if (VisibleCard* origin = originatingArrowVC.Value()) {
        SetHitTestable(origin, true);
        origin->StopHighlight();
        origin->tiltCard = false;
        // Puts a dragged hand card back under the hand panel at the same place in the world. A
        // widget of the board is not on the list and keeps its parent.
        if (std::find(visibleCardsInHand.begin(), visibleCardsInHand.end(), origin) != visibleCardsInHand.end() && handPanel)
            origin->GetNode()->SetParent(handPanel, true);
    }
    originatingArrowVC.Set(nullptr);
    if (arrowControl) arrowControl->HideArrow();
    Publish(UIEventRefreshValidTargetHighlights{});
}

// Unlike Closing it ends targeting even during a warcry and starts no panel tween; PanelStep then
// brings the panel up once it finds the hand idle.
void HandControl::CancelTargeting() {
    if (VisibleCard* origin = originatingArrowVC.Value()) {
        SetHitTestable(origin, true);
        origin->StopHighlight();
    }
    originatingArrowVC.Set(nullptr);
    if (arrowControl) arrowControl->HideArrow();
}

// Clears the values without touching the origin widget, which ResetBattle may have destroyed just
// before.
void HandControl::ResetTargeting() {
    if (arrowControl) arrowControl->HideArrow();
    originatingArrowVC.Set(nullptr);
    hoveredVC.Set(nullptr);
    hoveredBoardPosition.Set(nullptr);
}

TargetPtr HandControl::MatchValidTarget(const TargetList& validTargets, Card* card, BoardPosition* boardPos) {
    SlotKey key;
    if (boardPos) key = {boardPos->playerIndex, boardPos->cardLocation, boardPos->laneIndex, boardPos->slotIndex};
    return play_rules::MatchValidTarget(validTargets, card, boardPos ? &key : nullptr);
}

// Redraws the highlights in full at each call, so a target that has lost the hover falls back from
// the strong to the weak colour without anyone tracking the previous one. The human's side uses
// the positive colours, the opponent's the negative ones.
void HandControl::RenderBoardPositionHighlights() {
    RunData* run = Run();
    if (!run || !run->battle || run->battle->players.empty()) return;
    Battle& battle = *run->battle;
    VisibleCard* origin = originatingArrowVC.Value();
    CardPtr card = CardOf(origin);
    if (origin && card) {
        const TargetList targets = card->GetTargets(false);
        if (boardControl)
            for (BoardPosition* slot : boardControl->boardPositions) {
                if (!slot) continue;
                // Slots are matched without a card and, further down, cards without a slot, so
                // each lights up on its own account.
                if (MatchValidTarget(targets, nullptr, slot)) {
                    const bool strong = slot == hoveredBoardPosition.Value();
                    const bool own = slot->playerIndex == 0;
                    slot->ShowHighlighted(own ? (strong ? positiveHighlightColorStrong : positiveHighlightColorWeak)
                                              : (strong ? negativeHighlightColorStrong : negativeHighlightColorWeak));
                } else {
                    slot->StopHighlight();
                }
            }
        // Collects the cards on the board that could be targets. Dice in limbo are left out, and a
        // candidate without a widget is passed over in the loop.
        CardList candidates = battle.GetAllPlacedTraps();
        for (auto& u : battle.GetAllBoardUnits()) candidates.push_back(u);
        for (auto& f : battle.GetAllForts()) candidates.push_back(f);
        for (auto& d : battle.GetAllDice())
            if (d->cardLocation != CardLocation::Limbo) candidates.push_back(d);
        for (const CardPtr& c : candidates) {
            VisibleCard* vc = GetVisibleCard(c.get(), false);
            if (!vc) continue;
            if (MatchValidTarget(targets, c.get(), nullptr)) {
                const bool strong = vc == hoveredVC.Value();
                const bool own = c->player && c->player->playerIndex == 0;
                vc->ShowHighlighted(own ? (strong ? positiveHighlightVCsColorStrong : positiveHighlightVCsColorWeak)
                                        : (strong ? negativeHighlightVCsColorStrong : negativeHighlightVCsColorWeak));
            } else {
                vc->StopHighlight();
            }
        }
    } else {
        // With no card being aimed, the highlights of the slots and of the cards on the board are
        // switched off.
        if (boardControl)
            for (BoardPosition* slot : boardControl->boardPositions)
                if (slot) slot->StopHighlight();
        for (const TargetPtr& t : battle.GetAllTargetsOnBoard())
            if (CardPtr d = t ? t->GetDefenderCard(run) : nullptr)
                if (VisibleCard* vc = GetVisibleCard(d.get(), false)) vc->StopHighlight();
    }
    Publish(UIEventRefreshValidTargetHighlights{});
}

// ---- panel -----------------------------------------------------------------------------------

void HandControl::TweenPanelTo(float y) {
    if (!handPanel) return;
    // Stops the opposite move if it is still running, so lowering and raising the panel in quick
    // succession ends where the last call says.
    engine::Tweens::Main().KillTarget(handPanel);
    engine::MoveAnchored(handPanel, {0, y}, kPanelSeconds).SetEase(engine::Ease::InOutQuad);
}

void HandControl::RefreshShownOffset() {
    engine::Scene* scene = engine::Scene::Current();
    // Without a scene the last computed offset stays in use.
    if (!scene) return;
    const engine::Rect safe = scene->SafeArea();
    const Vec2 screen = scene->ScreenSize();
    // Stands in for the canvas height while there is no main canvas.
    float canvasHeight = 2160;
    if (engine::Canvas* canvas = scene->MainCanvas()) canvasHeight = canvas->Size().y;
    // Equality within a relative tolerance: at a height of 2160 two values count as equal when
    // they differ by less than about 0.002. The second term keeps the limit above zero when both
    // values are zero.
    auto approx = [](float a, float b) {
        return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::min());
    };
    // ShownOffset is asked for in each idle frame, so the offset is worked out again only when the
    // safe area, the screen size or the canvas height has changed.
    if (safe == cachedSafeArea && static_cast<int>(screen.x) == cachedScreenWidth && static_cast<int>(screen.y) == cachedScreenHeight &&
        approx(canvasHeight, cachedCanvasHeight))
        return;
    cachedSafeArea = safe;
    cachedScreenWidth = static_cast<int>(screen.x);
    cachedScreenHeight = static_cast<int>(screen.y);
    cachedCanvasHeight = canvasHeight;
    // The hand hangs from a holder 1080 units above the canvas's bottom edge, so the fan's
    // clearance is measured in a 2160-unit band whatever the canvas's height; the safe area's
    // inset is converted with the canvas's real height.
    const float inset = HandFanLayout::SafeBottomUnits(safe.y, screen.y, canvasHeight);
    // Raises the fan by as much as its outer corners fall short of the margin plus the inset. If
    // margin and inset came to 100 and the clearance to 70, the lift would be 30, cut to MaxLift
    // if that is smaller; with enough clearance it is 0.
    const float lift = std::clamp(HandFanLayout::GestureMargin + inset -
                                      HandFanLayout::OuterCornerClearance(2160, HandFanLayout::DefaultShownOffset),
                                  0.0f, HandFanLayout::MaxLift);
    cachedShownOffset = HandFanLayout::DefaultShownOffset + lift;
}

float HandControl::ShownOffset() {
    RefreshShownOffset();
    return cachedShownOffset;
}

// Derived from the shown offset, so a lift for the safe area carries over to the lowered position.
float HandControl::HiddenOffset() { return HandFanLayout::HiddenOffset(ShownOffset()); }

void HandControl::PanelStep() {
    if (!handPanel) return;
    const bool idle = !originatingArrowVC.Value() && !IsWarcryTargeting();
    // A panel in motion is left to its tween. Otherwise it is set straight to the shown offset
    // when it is more than half a unit off, as after a change of screen shape or a cancelled
    // targeting.
    if (idle && !engine::Tweens::Main().IsTweening(handPanel)) {
        const float shown = ShownOffset();
        if (std::fabs(handPanel->AnchoredPosition().y - shown) > 0.5f) handPanel->SetAnchoredPosition({0, shown});
    }
    const float width = handPanel->RectSize().x;
    // The first measurement is only stored, as a negative width means that nothing has been laid
    // out yet.
    if (lastPanelWidth < 0) {
        lastPanelWidth = width;
    } else if (idle && std::fabs(width - lastPanelWidth) > 0.5f && !GameInput::PointerHeld() && visualsControl &&
               !visualsControl->processingEvents && Run() && Run()->battle) {
        // Stored here as well because an empty hand skips ArrangeHand. While the pointer is held
        // or events are replayed the old width is kept, so the change is noticed again later and
        // the fan is laid out then.
        lastPanelWidth = width;
        if (!visibleCardsInHand.empty()) ArrangeHand(nullptr);
    }
}

}  // namespace fb
