#pragma once
// Player: one side of a battle (index 0 the human, 1 the computer). It owns every card it uses in
// one ordered list; a card's zone is its own cardLocation. List order means something: the top
// of the draw pile is the first DrawPile card, the top of the discard pile the last DiscardPile
// card, the hand is in draw order, and events reach the cards in list order.
//
// Every query returns a new list; never hold an iterator into `cards` across an operation that
// can raise an event.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/card.h"

namespace fb {

class Unit;
class Spell;
class Dice;
class Fort;
class Battle;

class Player {
public:
    // (not saved)
    RunData* runData = nullptr;
    // ---- saved, in declared order ----
    int32_t playerIndex = 0;
    int32_t maxMana = 0;
    // Saved by the run as class name + data string per card, in list order (not by Fields).
    CardList cards;
    int32_t currentMana = 0;
    bool isAIControlled = false;
    int32_t startingHandSize = 5;

    // The plain saved fields (the card list is saved by the run).
    template <class V>
    void Fields(V& v) {
        v("playerIndex", playerIndex);
        v("maxMana", maxMana);
        v("currentMana", currentMana);
        v("isAIControlled", isAIControlled);
        v("startingHandSize", startingHandSize);
    }

    // ---- zone queries (new lists, list order) ----
    CardList GetCardsAtLocation(CardLocation cardLocation) const;
    std::vector<std::shared_ptr<Fort>> GetForts() const;
    std::vector<std::shared_ptr<Dice>> GetDice() const;
    std::vector<std::shared_ptr<Unit>> GetBoardUnits() const;
    CardList GetPlacedTraps() const;
    std::vector<std::shared_ptr<Unit>> GetUnitsInLane(int laneIndex) const;
    TargetList GetEmptyUnitSlots() const;
    // The grid of target places and cards: per lane Traps, Forts, Shield, Board 0, Board 1
    // (bare places); then set traps, board units, dice and forts.
    TargetList GetAllTargets() const;
    Player* GetOpponent() const;
    bool IsAIControlled() const { return isAIControlled; }
    bool CheckIsLastStand() const;
    std::shared_ptr<Unit> GetARandomEnemyUnit() const;
    int GetMaxMana() const;
    // The colours of lanes 0, 1, 2.
    std::vector<Faction> GetDeckFactions() const;

    // ---- card flow ----
    CardPtr DrawACard(Card* sourceCard = nullptr, bool isTurnAutoDrawn = false);
    // Draws the first draw-pile card of class T (or derived); null when there is none.
    template <class T>
    CardPtr DrawNextCardOfType(Card* sourceCard = nullptr) {
        for (const CardPtr& c : GetCardsAtLocation(CardLocation::DrawPile))
            if (dynamic_cast<T*>(c.get())) return c->DrawCard(sourceCard, false);
        return nullptr;
    }
    void ShuffleDrawPile();
    void ShuffleDiscardIntoDrawPile();
    void DiscardARandomHandCard(Card* sourceCard = nullptr);
    CardPtr AddCard(const CardPtr& card, bool noCreateTrigger = false);
    CardPtr CreateCardInHand(const CardPtr& cardToCreate);
    CardPtr PlaceTrap(const CardPtr& card, int laneIndex);
    std::shared_ptr<Unit> SummonUnit(const std::shared_ptr<Unit>& card, int laneIndex, int slotIndex);
    void ResolveSpell(const std::shared_ptr<Spell>& card, const TargetPtr& target);
    void SwapUnitsOnBoard(const std::shared_ptr<Unit>& unit1, const std::shared_ptr<Unit>& unit2);
    // `target` null when the warcry needs none. Does nothing for a card without a warcry.
    void PlayWarcryForCard(const CardPtr& warcryCard, const TargetPtr& target);

    // ---- mana (kept within 0..10) ----
    void ReplenishMana();
    void ChangeMana(int amount);
    void ChangeMaxMana(int amount);

    // ---- choices ----
    void PerformMulligan(const CardList& cardsToReplace);
    void PerformEndOfTurnDiscard(const CardList& cardsToDiscard);

    // ---- helpers ----
    Battle* GetBattle() const;
    void Raise(const std::shared_ptr<GameEvent>& gameEvent) const;
    // Index of `card` in `cards` (by identity), or -1.
    int IndexOf(const Card* card) const;
    // Moves `card` (by identity) to the end or the front of the list; nothing if absent.
    void MoveToEnd(const Card* card);
    void MoveToFront(const Card* card);
};

}  // namespace fb
