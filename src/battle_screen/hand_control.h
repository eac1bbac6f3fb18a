#pragma once
// HandControl: the human's hand on the battle screen and the whole of the human's card play.
//
// As a presenter it keeps the hand's card widgets in step with the replayed events (draws, plays,
// discards, flights to the board, fort-break reveals) and lays them out in a fan. As the play it
// turns pointer actions on the human's cards, in the hand or on the board, into rules commands:
// hovering zooms a card, pressing picks it up, dragging or the targeting arrow aims it, and a
// release over a valid slot or card sends Battle::PlayerCommand, saves the run and the save file
// and starts the replay of what followed. The same gesture plays a card, moves a creature or a
// die, declares an attack, names a blocker and gives a warcry its target; the battle's current
// step decides which.
//
// Layout (assets/layouts/BattleHand.json, built under the battle screen's HandHolder), nodes
// found by name: HandPanel (the fan's parent, moved between its shown and hidden heights),
// DragCardPanel (a dragged hand card is drawn here, above the fan), DrawPileLocation and
// DiscardPileLocation (where drawn cards come from), ArrowHolder (the targeting arrow).
//
// Release order of a touch: the pointer-exit of a lifted finger arrives in the same frame as the
// release, before the hand decides the release. Exits that arrive in that frame while a card is
// held are kept and applied after the decision, so that a drop by touch lands where the finger
// was.
#include <memory>
#include <vector>

#include "battle_screen/play_history.h"
#include "battle_screen/play_rules.h"
#include "battle_screen/presenter.h"
#include "engine/core/reactive.h"
#include "engine/sdl/math.h"
#include "engine/sdl/node.h"
#include "game/card.h"
#include "game/game_events.h"

namespace fb {

class ArrowControl;
class BoardControl;
class BoardPosition;
class VisualsControl;
class VisibleCard;
struct VisibleCardInteraction;

class HandControl : public engine::Component, public HandPresenter {
public:
    // Builds the hand's nodes from its layout under `holder` and adds the component there.
    static HandControl* Build(engine::Node& holder, VisualsControl& visuals, BoardControl* board);

    // ---- scene data ----
    VisualsControl* visualsControl = nullptr;
    BoardControl* boardControl = nullptr;
    engine::Node* handPanel = nullptr;
    engine::Node* dragCardPanel = nullptr;
    engine::Node* drawPileLocation = nullptr;
    engine::Node* discardPileLocation = nullptr;
    // Where a card discarded from the hand spins to (the HUD's discard-pile button).
    engine::Node* discardPileButton = nullptr;
    ArrowControl* arrowControl = nullptr;
    // The play history (its nodes are the HUD's); closed at every turn step, on a reset and
    // while a card is aimed.
    PlayHistory history;

    // ---- state ----
    std::vector<VisibleCard*> visibleCardsInHand;
    engine::ReactiveValue<VisibleCard*> originatingArrowVC{nullptr};
    engine::ReactiveValue<VisibleCard*> hoveredVC{nullptr};
    engine::ReactiveValue<BoardPosition*> hoveredBoardPosition{nullptr};
    engine::Color positiveHighlightColorStrong{0, 1, 0, 0.9f}, positiveHighlightColorWeak{0, 1, 0, 0.5f};
    engine::Color negativeHighlightColorStrong{1, 0, 0, 0.9f}, negativeHighlightColorWeak{1, 0, 0, 0.5f};
    engine::Color positiveHighlightVCsColorStrong{0, 1, 0, 0.9f}, positiveHighlightVCsColorWeak{0, 1, 0, 0.5f};
    engine::Color negativeHighlightVCsColorStrong{1, 0, 0, 0.9f}, negativeHighlightVCsColorWeak{1, 0, 0, 0.5f};
    float timeToReselect = 0;
    engine::Vec2 cursorOrigPosition;
    engine::Vec3 handCardScale{0.25f, 0.25f, 0.25f};
    float cachedShownOffset = -1200;
    float lastPanelWidth = -1;
    engine::Rect cachedSafeArea{-1, -1, -1, -1};
    int cachedScreenWidth = -1, cachedScreenHeight = -1;
    float cachedCanvasHeight = -1;

    // ---- presenter ----
    EventDuration ProcessGameEvent(const GameEventPtr& gameEvent) override;
    void UpdateCards(const GameEvent& gameEvent) override;
    void RenderCards() override;
    void ResetBattle() override;
    engine::Node* HandPanel() const override { return handPanel; }
    bool HoldsTargetingOrigin() const override { return originatingArrowVC.Value() != nullptr; }
    VisibleCard* GetVisibleCard(const Card* card, bool onlyInHand) const override;

    void ArrangeHand(const CardList* handCards);
    void MoveAndRotateVCToHandPosition(VisibleCard* vc, const CardList* handCards);
    VisibleCard* CreateVCInHand(Card* card);
    void SetupUpWarcryTargeting(Card* card);

    // ---- play ----
    void PointerDownVisibleCard(VisibleCard* vc);
    static TargetPtr MatchValidTarget(const TargetList& validTargets, Card* card, BoardPosition* boardPos);
    void RenderBoardPositionHighlights();
    void DragCard();
    void CancelTargeting();
    void ResetTargeting();
    bool IsWarcryTargeting() const;
    float ShownOffset();
    float HiddenOffset();

    // ---- component ----
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void OnInteraction(const VisibleCardInteraction& m);
    bool IsOwnWidget(const VisibleCard* vc) const;
    // The hand's or board's widget that holds this one (the creature under a die), or null.
    VisibleCard* Enclosing(const VisibleCard* vc) const;
    void PointerEnter(VisibleCard* vc);
    void PointerExit(VisibleCard* vc);
    void TargetingStep();
    void DecideRelease(bool cancelled);
    void ReturnCard(VisibleCard* vc, Card& card);
    void Closing();
    void RefreshShownOffset();
    void PanelStep();
    void TweenPanelTo(float y);
    void RemoveFromHand(VisibleCard* vc);
    CardList HumanHand() const;
    CardList HandOfEvent(const GameEvent& e) const;
    void RefanWith(const GameEvent& e);
    // The replay's events, one method per event class; the rest mean nothing to the hand.
    EventDuration OnTurnStepBegun(const GameEventTurnStepBegun& e);
    EventDuration OnAfterCardPlayed(const GameEventAfterCardPlayed& e);
    EventDuration OnBeforeSpellCast(const GameEventBeforeSpellCast& e);
    EventDuration OnBeforeTrapPlaced(const GameEventBeforeTrapPlaced& e);
    EventDuration OnBeforeUnitSummoned(const GameEventBeforeUnitSummoned& e);
    EventDuration OnCardChangedLocation(const GameEventCardChangedLocation& e);
    EventDuration OnCardDiscarded(const GameEventCardDiscarded& e);
    EventDuration OnPlayerDrawsCard(const GameEventPlayerDrawsCard& e);
    EventDuration OnBeforeCardFortBreaks(const GameEventBeforeCardFortBreaks& e);
    // The human's card of this save id, or null.
    CardPtr HumansCard(int saveID) const;
    // A hand card flown to its board slot and gone when it lands; the fan closes up.
    void FlyToSlot(const CardPtr& card, BoardPosition* slot, const GameEvent& e);
    BoardPosition* SlotWhere(int player, CardLocation where, int lane, int slot) const;
    float Seconds(float normal) const;
    // The exits kept back while a release is decided (see the file comment).
    bool InReleaseFrame() const;

    engine::SubscriptionBag subs_;
    GameEventPtr lastPresentedEvent_;
    bool pendingCardExit_ = false;
    int enterFrame_ = -1;  // the frame of the last accepted pointer enter
    bool pendingSlotExit_ = false;
};

}  // namespace fb
