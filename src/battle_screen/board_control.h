#pragma once
// The board of the battle screen: one widget for every creature on the board, every die, every
// fort and every trap set face down, placed on the board's 30 slots (BoardPosition). As a
// presenter of the replay it animates each event on the board (summons, moves, swaps, taps, the
// three attack lunges, dice rolls and moves, trap reveals, removals, damage numbers and the
// camera shake) and says how long to wait; it can also rebuild the whole board from the live
// rules state.
//
// A lookup that fails (a card with no widget, a slot or snapshot entry that is missing) skips
// only the part of the event that needed it.
#include <functional>
#include <vector>

#include "battle_screen/presenter.h"
#include "engine/sdl/node.h"
#include "engine/sdl/ui_pointer.h"
#include "engine/sdl/widgets.h"
#include "game/enums.h"
#include "shell/widgets/visible_card.h"

namespace fb {

class ArrowControl;
class Unit;
class Dice;
class Fort;
class GameEventUnitSummoned;
struct Target;

// One slot of the board. The hand aims at it; the rules find it through Target.
class BoardPosition : public engine::ComponentOf<BoardPosition> {
public:
    int32_t playerIndex = 0;
    CardLocation cardLocation = CardLocation::Board;
    int32_t laneIndex = 0;
    int32_t slotIndex = -1;  // 0 or 1 on Board; -1 for Traps, Forts and Shield
    engine::Image* backgroundImage = nullptr;

    void ShowHighlighted(engine::Color color);
    void StopHighlight();
    bool Matches(const Target& target) const;

    bool TakesPointerEnterExit() const override { return true; }
    void OnPointerEnter(const engine::PointerEvent& e) override;
    void OnPointerExit(const engine::PointerEvent& e) override;
};

class BoardControl : public engine::Component, public BattlePresenter {
public:
    static constexpr float unitsScale = 0.16f;
    static constexpr float fortsScale = 0.7f;
    static constexpr float diceScale = 1.0f;

    // ---- scene data ----
    engine::Node* diceHolder = nullptr;
    engine::Node* visibleUnitsHolder = nullptr;
    engine::Node* discardPileVC = nullptr;
    // Where the opponent's removed cards fly (the HUD's opponent discard-pile button when it
    // sets one, else the board's own spot).
    engine::Node* enemyDiscardPile = nullptr;
    std::vector<BoardPosition*> boardPositions;
    ArrowControl* attackerArrowControl = nullptr;
    // Shakes the board after a hit (the effects layer's camera shake); unset: no shake.
    std::function<void(int damage)> shakeFromHit;

    // ---- state ----
    std::vector<engine::ComponentRef<VisibleCard>> visibleCards;

    // ---- the presenter ----
    EventDuration ProcessGameEvent(const GameEventPtr& gameEvent) override;
    void UpdateCards(const GameEvent& gameEvent) override { UpdateBoardCards(gameEvent); }
    void RenderCards() override { RenderBoardCards(); }
    void ResetBattle() override;

    void UpdateBoardCards(const GameEvent& gameEvent);
    void RenderBoardCards();
    // Puts the widgets of the board's cards on their slots where the slots stand now (after the
    // slots moved for another shape of screen).
    void ReplaceOnSlots();
    VisibleCard* GetVisibleCard(const Card* card) const;
    VisibleCard* GetVisibleCardBySaveID(int saveID) const;
    static engine::Vec3 GetScaleForCard(Card* card);
    static engine::Vec3 GetDiceShieldScale() { return {diceScale, diceScale, diceScale}; }
    static engine::Vec3 GetAugmentedDiceScale() {
        const float s = diceScale / unitsScale;
        return {s, s, s};
    }
    void CreateFort(Fort* fort);
    void CreateDice(Dice* dice);
    void PlayerSummonsCard(Unit* unit, int laneIndex, int slotIndex, const GameEventUnitSummoned* summon);
    void PlayerPlacesTrap(Card* card, int laneIndex, float timer);
    void PlayerDiscardsCard(Card* card);
    void ShakeCamera(int damageAmount);

    // The first slot of that side, zone and lane (and slot index, for Board), or null.
    BoardPosition* FindSlot(int playerIndex, CardLocation zone, int laneIndex, int slotIndex = -1) const;
    // The slot a target names, or null.
    BoardPosition* FindSlot(const Target& target) const;

    void Awake() override;
    void OnDestroy() override;

private:
    float Seconds(float normal) const;
    void MoveDie(VisibleCard* die, CardLocation zone, int augmentedSaveID, int laneIndex, int ownerIndex, float d);
    void Lunge(int attackerID, int defenderID, float t, float fa, float fd, bool defenderMoves, int vfxType);
    void MoveToBoardSlot(int unitSaveID, int laneIndex, int slotIndex, float d);
    void DamageNumber(int saveID, int amount);
    void Forget(VisibleCard* vc);
};

}  // namespace fb
