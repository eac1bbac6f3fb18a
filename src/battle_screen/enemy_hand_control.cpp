/*
 * Shows the opponent's hand as a fan of cards and animates cards entering and leaving it as battle
 * events are replayed. ProcessGameEvent picks a branch by event type and skips cards the opponent
 * does not own. A card that leaves is first taken out of visibleCardsInHand, then flown, faded or
 * destroyed, while the remaining cards are fanned again from the hand recorded in the event.
 * RenderHandCards instead matches the widgets to the live rules state. Awake has to run first,
 * because the animations rely on the panel and draw pile location it sets.
 */
#include "battle_screen/enemy_hand_control.h"

#include <algorithm>
#include <cmath>

#include "battle_screen/battle_menu.h"
#include "battle_screen/board_control.h"
#include "battle_screen/hand_fan_layout.h"
#include "battle_screen/visuals_control.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/sdl/tween_scene.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/target.h"
#include "shell/menu_control.h"

namespace fb {

using engine::Node;
using engine::Vec3;

namespace {

CardPtr CardByID(int saveID) {
    MenuControl* mc = MenuControl::Instance;
    return mc && mc->runData ? mc->runData->GetCardBySaveID(saveID) : nullptr;
}

BoardControl* Board() { return BattleMenu::Instance ? BattleMenu::Instance->boardControl : nullptr; }

}  // namespace

// The panel stands in when no draw pile node is found, so drawPileLocation is set either way; the
// animations below dereference it without a check.
void EnemyHandControl::Awake() {
    handPanel = GetNode();
    if (Node* holder = handPanel->Parent()) drawPileLocation = holder->Find("EnemyDrawPileLocation");
    if (!drawPileLocation) drawPileLocation = handPanel;
}

// Without a battle menu or its visuals control, the normal duration comes back unchanged.
float EnemyHandControl::Seconds(float normal) const {
    BattleMenu* menu = BattleMenu::Instance;
    return menu && menu->visualsControl ? menu->visualsControl->Seconds(normal) : normal;
}

CardList EnemyHandControl::OpponentHand() const {
    Player* opponent = VisualsControl::Opponent();
    return opponent ? opponent->GetCardsAtLocation(CardLocation::Hand) : CardList{};
}

// The hand as the event recorded it. The live hand may already be ahead of what the replay is
// showing.
CardList EnemyHandControl::HandAt(const GameEvent& e) const {
    Player* opponent = VisualsControl::Opponent();
    return opponent ? e.GetHandCardsAtThisTime(opponent->playerIndex) : CardList{};
}

// ArrangeHand reads a null pointer as "use the live hand", so even an empty recorded hand is
// passed by address.
void EnemyHandControl::Refan(const GameEvent& e) {
    const CardList hand = HandAt(e);
    ArrangeHand(&hand);
}

// ---- widgets ---------------------------------------------------------------------------------

VisibleCard* EnemyHandControl::CreateVCInHand(Card* card) {
    VisibleCard* vc = VisibleCard::Create(handPanel);
    if (!vc) return nullptr;
    MenuControl* mc = MenuControl::Instance;
    // The card is shown face up only when both test flags are set. Otherwise its back is drawn,
    // and the widget is still looked up by its card later.
    if (mc && mc->testMode && mc->showEnemyHand) vc->RenderCard(card);
    else vc->RenderBackOfCard(card);
    // Starts at 70% of the hand size; the next ArrangeHand grows it to full size. No position is
    // set here, so the caller has to place or arrange the widget.
    vc->GetNode()->SetLocalScale(0.7f * handCardScale);
    visibleCardsInHand.emplace_back(vc);
    return vc;
}

// Searches the hand first. The board is asked only when onlyInHand is false and the card is a unit
// or a trap.
VisibleCard* EnemyHandControl::GetVisibleCard(const Card* card, bool onlyInHand) const {
    if (!card) return nullptr;
    for (const auto& ref : visibleCardsInHand)
        if (VisibleCard* vc = ref.Get(); vc && !vc->IsDestroyed() && vc->GetCard().get() == card) return vc;
    if (onlyInHand) return nullptr;
    const CardKinds& kinds = card->Kinds();
    if (!kinds.unit && !kinds.trap) return nullptr;
    BoardControl* board = Board();
    return board ? board->GetVisibleCard(card) : nullptr;
}

// Takes the widget off the list without destroying it, so the caller must see to its end. If it
// stayed listed, the next ArrangeHand would kill its flight and pull it back into the fan. The
// search is limited to the hand so that a board widget is never taken by mistake.
VisibleCard* EnemyHandControl::TakeFromHand(const Card* card) {
    VisibleCard* vc = GetVisibleCard(card, true);
    if (!vc) return nullptr;
    std::erase_if(visibleCardsInHand, [vc](const engine::ComponentRef<VisibleCard>& r) { return !r.Get() || r.Get() == vc; });
    return vc;
}

void EnemyHandControl::DestroyAfter(VisibleCard* vc, float seconds) {
    // Holds a reference rather than a pointer, because ResetBattle may destroy the node before the
    // delay runs out.
    engine::NodeRef ref = vc->GetNode()->Ref();
    engine::Tweens::Main().DelayedCall(seconds, [ref] {
        if (Node* n = ref.Get()) Node::Destroy(n);
    });
}

void EnemyHandControl::ArrangeHand(const CardList* handCards) {
    if (!handPanel) return;
    // Recording the width here keeps Update from laying out the hand again for the same size.
    lastPanelWidth = handPanel->RectSize().x;
    const CardList current = handCards ? CardList{} : OpponentHand();
    const CardList& hand = handCards ? *handCards : current;
    // A widget whose card is not in the hand gets -1 and sorts to the front. With hand A, B, C and
    // widgets C, X, A, the positions are 2, -1, 0 and the order becomes X, A, C.
    auto position = [&hand](VisibleCard* vc) {
        CardPtr c = vc ? vc->GetCard() : nullptr;
        auto it = c ? std::find(hand.begin(), hand.end(), c) : hand.end();
        return it == hand.end() ? -1 : static_cast<int>(it - hand.begin());
    };
    // Dead references must go first, since the sorted list is used below without null checks.
    std::erase_if(visibleCardsInHand, [](const engine::ComponentRef<VisibleCard>& r) { return !r.Get(); });
    std::vector<VisibleCard*> sorted;
    for (const auto& r : visibleCardsInHand) sorted.push_back(r.Get());
    std::stable_sort(sorted.begin(), sorted.end(), [&](VisibleCard* a, VisibleCard* b) { return position(a) < position(b); });
    for (size_t i = 0; i < sorted.size(); ++i) {
        sorted[i]->GetNode()->SetSiblingIndex(static_cast<int>(i));
        MoveAndRotateVCToHandPosition(sorted[i], hand);
    }
}

void EnemyHandControl::MoveAndRotateVCToHandPosition(VisibleCard* vc, const CardList& hand) {
    if (!vc || !handPanel) return;
    CardPtr card = vc->GetCard();
    auto it = card ? std::find(hand.begin(), hand.end(), card) : hand.end();
    // The pose is worked out from the size of the hand, not the number of widgets, so a card
    // without a widget still counts. A card that is not in the hand passes -1 as its index.
    const int index = it == hand.end() ? -1 : static_cast<int>(it - hand.begin());
    engine::Vec2 pos;
    float rot = 0, u = 0;
    HandFanLayout::EnemyPose(static_cast<int>(hand.size()), index, handPanel->RectSize().x, pos, rot, u);
    Node* n = vc->GetNode();
    // Stops earlier tweens on this node, which would otherwise compete with the new ones when two
    // events follow closely.
    engine::Tweens::Main().KillTarget(n);
    // The move is skipped when the card is already within 0.01 of its place; rotation and scale
    // are still tweened, as the card may be mid-turn or still growing.
    if ((n->AnchoredPosition() - pos).Length() > 0.01f) engine::MoveAnchored(n, pos, 0.35f).SetEase(engine::Ease::InOutSine);
    engine::RotateLocal(n, {0, 0, rot}, 0.35f).SetEase(engine::Ease::InOutSine);
    engine::ScaleTo(n, handCardScale, 0.35f).SetEase(engine::Ease::InOutSine);
}

void EnemyHandControl::RenderHandCards() {
    // Starts as the whole live hand; each card that has a widget is crossed off, leaving those
    // that need one. With hand A, B, C and widgets A, X, A is kept, X is destroyed, and B and C
    // are created.
    CardList toCreate = OpponentHand();
    // Loops over a copy because the body erases from visibleCardsInHand. A second widget for the
    // same card finds its entry already crossed off and is destroyed.
    for (const auto& ref : std::vector<engine::ComponentRef<VisibleCard>>(visibleCardsInHand)) {
        VisibleCard* vc = ref.Get();
        CardPtr c = vc ? vc->GetCard() : nullptr;
        auto it = c ? std::find(toCreate.begin(), toCreate.end(), c) : toCreate.end();
        if (it != toCreate.end()) {
            toCreate.erase(it);
            continue;
        }
        std::erase_if(visibleCardsInHand, [vc](const engine::ComponentRef<VisibleCard>& r) { return !r.Get() || r.Get() == vc; });
        if (vc) Node::Destroy(vc->GetNode());
    }
    for (const CardPtr& c : toCreate) CreateVCInHand(c.get());
    ArrangeHand(nullptr);
}

void EnemyHandControl::ResetBattle() {
    for (const auto& ref : visibleCardsInHand)
        if (VisibleCard* vc = ref.Get()) Node::Destroy(vc->GetNode());
    visibleCardsInHand.clear();
    // Cards in flight have left the list but are still children of the panel, so they are cleared
    // here. Counting down keeps the indexes valid if a child is detached at once.
    if (handPanel)
        for (int i = handPanel->ChildCount() - 1; i >= 0; --i) Node::Destroy(handPanel->Child(i));
    // With no latest event, a fade that finishes after the reset does not fan the hand again.
    latestEvent_.reset();
}

void EnemyHandControl::Update(float) {
    if (!handPanel) return;
    const float width = handPanel->RectSize().x;
    // A negative width means nothing has been laid out yet, so the first frame only records the
    // size.
    if (lastPanelWidth < 0) {
        lastPanelWidth = width;
        return;
    }
    if (std::fabs(width - lastPanelWidth) <= 0.5f) return;
    BattleMenu* menu = BattleMenu::Instance;
    // Waits while events are being replayed, because ArrangeHand(nullptr) would show the live hand
    // too early. The stored width is left alone, so a later frame still notices the change.
    if (!menu || !menu->visualsControl || menu->visualsControl->processingEvents || !VisualsControl::CurrentBattle()) return;
    lastPanelWidth = width;
    if (!visibleCardsInHand.empty()) ArrangeHand(nullptr);
}

// ---- per-event animation ---------------------------------------------------------------------

void EnemyHandControl::FlyToSlot(const Card* card, CardLocation zone, int laneIndex, int slotIndex, float t, const GameEvent& e) {
    VisibleCard* vc = TakeFromHand(card);
    BoardControl* board = Board();
    // Without a slot the card only shrinks where it is before being destroyed.
    BoardPosition* slot = board && card && card->player ? board->FindSlot(card->player->playerIndex, zone, laneIndex, slotIndex) : nullptr;
    if (vc) {
        if (slot) engine::MoveWorld(vc->GetNode(), slot->GetNode()->WorldPosition(), t + 0.01f).SetEase(engine::Ease::OutQuad);
        engine::ScaleTo(vc->GetNode(), 0.14f, t + 0.01f).SetEase(engine::Ease::InOutQuad);
        if (vc->canvasGroup) vc->canvasGroup->interactable = false;
        // Uses the same time as the move, so a t of 0.35 gives 0.36 seconds for both and the
        // widget goes as it arrives.
        DestroyAfter(vc, t + 0.01f);
    }
    // Runs even when no widget was found, so the fan still matches the event's hand.
    Refan(e);
}

void EnemyHandControl::RevealSpell(const GameEventPtr& e, Card* spell) {
    auto* cast = EventCast<GameEventBeforeSpellCast>(e);
    VisibleCard* vc = TakeFromHand(spell);
    // A spell with no widget in the hand gets one at the draw pile, so the reveal still plays.
    if (!vc) {
        vc = VisibleCard::Create(handPanel);
        if (!vc) return;
        vc->GetNode()->SetWorldPosition(drawPileLocation->WorldPosition());
        vc->GetNode()->SetLocalEulerAngles(drawPileLocation->LocalEulerAngles());
        vc->GetNode()->SetLocalScale(handCardScale);
    }
    vc->RenderCard(spell);
    Node* n = vc->GetNode();
    if (cast && cast->target) {
        engine::Tweens::Main().KillTarget(n);
        const Target& target = *cast->target;
        MenuControl* mc = MenuControl::Instance;
        CardPtr defender = mc && mc->runData ? target.GetDefenderCard(mc->runData.get()) : nullptr;
        // The board is searched too, since the defender is usually there and not in this hand.
        VisibleCard* onto = defender ? GetVisibleCard(defender.get(), false) : nullptr;
        BoardPosition* slot = target.GetBoardPosition();
        // The defender's widget is preferred over the slot. With neither, the spell stays where it
        // is, face up, until it is destroyed.
        Node* destination = onto ? onto->GetNode() : slot ? slot->GetNode() : nullptr;
        if (destination) {
            // Two world units short of the target, on the side facing the middle of the board.
            const float offset = !slot ? 0.0f : slot->playerIndex == 0 ? 2.0f : -2.0f;
            // The offset depends on the slot even when flying onto a widget. For player 0 a target
            // at y = -3 gives y = -1; with no slot the spell lands exactly on the target.
            const Vec3 to = destination->WorldPosition() + Vec3{0, offset, 0};
            engine::MoveWorld(n, to, 0.35f).SetEase(engine::Ease::InOutQuad);
            engine::RotateLocal(n, {0, 0, 0}, 0.35f).SetEase(engine::Ease::InOutQuad);
            engine::ScaleTo(n, handCardScale, 0.35f).SetEase(engine::Ease::InOutQuad);
        }
    } else {
        vc->MoveAndRotateToHoveringPosition();
    }
    // ProcessGameEvent passes this same constant to EventDuration::Of, so the two must change
    // together.
    DestroyAfter(vc, kRevealedSpellSeconds);
    Refan(*e);
}

EventDuration EnemyHandControl::ProcessGameEvent(const GameEventPtr& gameEvent) {
    GameEvent* e = gameEvent.get();
    if (!e) return {};
    // Stored for every event, including those with no branch below, because a fade still running
    // reads it when it ends.
    latestEvent_ = gameEvent;
    Player* opponent = VisualsControl::Opponent();
    // Gives null for an unknown card, a missing opponent or a card of the other player, so each
    // branch can simply stop on null.
    auto theirs = [opponent](int saveID) -> CardPtr {
        CardPtr c = CardByID(saveID);
        return c && opponent && c->player == opponent ? c : nullptr;
    };
    if (auto* played = EventCast<GameEventAfterCardPlayed>(e)) {
        if (theirs(played->cardSaveID)) Refan(*e);
        return {};
    }
    if (auto* cast = EventCast<GameEventBeforeSpellCast>(e)) {
        CardPtr spell = theirs(cast->cardSaveID);
        if (!spell || !spell->Kinds().spell) return {};
        RevealSpell(gameEvent, spell.get());
        return EventDuration::Of(kRevealedSpellSeconds);
    }
    if (auto* trap = EventCast<GameEventBeforeTrapPlaced>(e)) {
        CardPtr card = theirs(trap->cardSaveID);
        if (!card) return {};
        const float t = Seconds(0.35f);
        // Traps have no slot index, hence the -1.
        FlyToSlot(card.get(), CardLocation::Traps, trap->laneIndex, -1, t, *e);
        return EventDuration::Of(0.35f);
    }
    if (auto* summon = EventCast<GameEventBeforeUnitSummoned>(e)) {
        CardPtr card = theirs(summon->unitSaveID);
        if (!card) return {};
        FlyToSlot(card.get(), CardLocation::Board, summon->laneIndex, summon->slotIndex, Seconds(0.35f), *e);
        return EventDuration::Of(0.35f);
    }
    if (auto* moved = EventCast<GameEventCardChangedLocation>(e)) {
        CardPtr card = moved->oldLocation == CardLocation::Hand ? theirs(moved->cardSaveID) : nullptr;
        if (!card) return {};
        VisibleCard* vc = TakeFromHand(card.get());
        // Any destination but the draw pile removes the widget at once and closes the gap. On the
        // way to the draw pile, the gap is closed only when the fade ends.
        if (vc && moved->newLocation != CardLocation::DrawPile) {
            Node::Destroy(vc->GetNode());
            Refan(*e);
        } else if (vc) {
            const float t = Seconds(0.35f);
            Node* n = vc->GetNode();
            engine::Tweens::Main().KillTarget(n);
            vc->StopHighlight();
            engine::MoveWorld(n, drawPileLocation->WorldPosition(), t).SetEase(engine::Ease::InOutQuad);
            engine::ScaleTo(n, 0.5f * handCardScale, t).SetEase(engine::Ease::InOutQuad);
            engine::NodeRef ref = n->Ref();
            auto done = [this, ref] {
                if (Node* gone = ref.Get()) Node::Destroy(gone);
                // The hand as the latest shown event saw it, not as it was when the card left.
                if (latestEvent_) Refan(*latestEvent_);
            };
            // Without a canvas group there is nothing to fade, so a timer of the same length runs
            // the same clean-up.
            if (vc->canvasGroup) engine::FadeTo(vc->canvasGroup, 0, t).SetEase(engine::Ease::InOutQuad).OnComplete(done);
            else engine::Tweens::Main().DelayedCall(t, done, n);
        }
        return EventDuration::Of(0.35f);
    }
    if (auto* discarded = EventCast<GameEventCardDiscarded>(e)) {
        CardPtr card = theirs(discarded->cardSaveID);
        VisibleCard* vc = card ? TakeFromHand(card.get()) : nullptr;
        if (!vc) return {};
        // The widget is already off the list, so this closes the gap without touching the card
        // about to fly.
        Refan(*e);
        Node* n = vc->GetNode();
        engine::Tweens::Main().KillTarget(n);
        // This control's own pile location comes first, then the board's. With neither, the card
        // spins and shrinks in place.
        Node* pile = discardPileLocation;
        if (!pile && Board()) pile = Board()->enemyDiscardPile;
        if (pile) engine::MoveWorld(n, pile->WorldPosition(), 0.2f);
        engine::ScaleTo(n, 0.25f * handCardScale, 0.2f);
        engine::RotateLocalBy(n, {0, 0, 360}, 0.2f);
        DestroyAfter(vc, 0.2f);
        // The 0.2 second flight adds no wait of its own, so the next event may begin while it
        // plays.
        return {};
    }
    if (auto* drawn = EventCast<GameEventPlayerDrawsCard>(e)) {
        CardPtr card = theirs(drawn->cardSaveID);
        if (!card) return {};
        if (VisibleCard* vc = CreateVCInHand(card.get())) {
            // Placed at the draw pile before Refan, so the tween to the fan starts from there.
            vc->GetNode()->SetWorldPosition(drawPileLocation->WorldPosition());
            vc->GetNode()->SetLocalEulerAngles(drawPileLocation->LocalEulerAngles());
        }
        Refan(*e);
        return EventDuration::Of(0.3f);
    }
    if (auto* breaks = EventCast<GameEventBeforeCardFortBreaks>(e)) {
        CardPtr card = theirs(breaks->cardSaveID);
        if (!card) return {};
        // This widget is never added to visibleCardsInHand, so fanning the hand leaves it alone;
        // DestroyAfter is what ends it.
        if (VisibleCard* vc = VisibleCard::Create(handPanel)) {
            vc->RenderCard(card.get());
            vc->GetNode()->SetWorldPosition(drawPileLocation->WorldPosition());
            vc->GetNode()->SetLocalScale(0.0f);
            vc->MoveAndRotateToHoveringPosition();
            DestroyAfter(vc, Seconds(3.0f));
        }
        return EventDuration::Of(3.0f);
    }
    return {};
}

}  // namespace fb
