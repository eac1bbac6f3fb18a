#pragma once
// The opponent's hand: one face-down card widget per card, in a fan hanging down from its panel
// at the top of the screen. As a presenter of the replay it draws the opponent's cards in, flies
// its creatures and traps to their slots, spins its discards away and turns the spells it casts
// face up for a moment over their target. It has no interaction of its own.
#include <vector>

#include "battle_screen/presenter.h"
#include "engine/sdl/node.h"
#include "game/card.h"
#include "shell/widgets/visible_card.h"

namespace fb {

class Player;

class EnemyHandControl : public engine::Component, public BattlePresenter {
public:
    static constexpr float handCardScale = 0.2f;
    // How long a spell the opponent casts stays face up (also when the replay is sped up).
    static constexpr float kRevealedSpellSeconds = 1.35f;

    // ---- scene data ----
    engine::Node* handPanel = nullptr;
    engine::Node* drawPileLocation = nullptr;
    // Where the opponent's discards spin to (the HUD's opponent discard-pile button when it sets
    // one, else the board's spot).
    engine::Node* discardPileLocation = nullptr;

    // ---- state ----
    std::vector<engine::ComponentRef<VisibleCard>> visibleCardsInHand;
    float lastPanelWidth = -1;

    // ---- the presenter ----
    EventDuration ProcessGameEvent(const GameEventPtr& gameEvent) override;
    void RenderCards() override { RenderHandCards(); }
    void ResetBattle() override;

    void RenderHandCards();
    // Lays the fan out for this hand (null: the opponent's current hand).
    void ArrangeHand(const CardList* handCards);
    void MoveAndRotateVCToHandPosition(VisibleCard* vc, const CardList& handCards);
    VisibleCard* CreateVCInHand(Card* card);
    VisibleCard* GetVisibleCard(const Card* card, bool onlyInHand) const;

    void Awake() override;
    void Update(float dt) override;

private:
    float Seconds(float normal) const;
    CardList OpponentHand() const;
    CardList HandAt(const GameEvent& e) const;
    void Refan(const GameEvent& e);
    // Takes the card's widget out of the hand list (it stays a child of the panel).
    VisibleCard* TakeFromHand(const Card* card);
    void FlyToSlot(const Card* card, CardLocation zone, int laneIndex, int slotIndex, float t, const GameEvent& e);
    void RevealSpell(const GameEventPtr& e, Card* spell);
    void DestroyAfter(VisibleCard* vc, float seconds);
    // The latest event shown: a re-fan that happens later (after a fade) uses its hand.
    GameEventPtr latestEvent_;
};

}  // namespace fb
