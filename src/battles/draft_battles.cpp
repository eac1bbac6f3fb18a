/*
 * Draws a new random enemy deck whenever a draft room is entered, then runs the normal room entry,
 * which therefore finds the deck in place. The three rooms differ in their mix of Basic and Legend
 * picks: 31 and 9, 28 and 12, 25 and 15, forty picks in each case.
 */
#include "battles/draft_battles.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/shuffle.h"

namespace fb {

void BuildDraftDeck(RoomBattle& room, int basicPicks, int legendPicks) {
    std::vector<Rarity> schedule(static_cast<size_t>(basicPicks), Rarity::Basic);
    schedule.insert(schedule.end(), static_cast<size_t>(legendPicks), Rarity::Legend);
    // Mixes the rarities so that Legend picks fall anywhere in the order.
    Shuffle(schedule);

    std::vector<Faction> colours = {Faction::Black, Faction::Blue, Faction::Red, Faction::Green, Faction::Yellow};
    Shuffle(colours);
    // Keeps the first three of the five shuffled colours.
    colours.resize(3);

    // One catalogue list serves every pick: each pick shuffles the same pool as a fresh list
    // would hold and takes a new card of the class it lands on.
    const CardList catalogue = Card::GetAllCards();
    room.enemyCards.clear();
    for (Rarity rarity : schedule) {
        // Cards already drawn count whatever their rarity, so early Legend picks use up part of
        // the cheap stretch.
        const bool cheapOnly = rarity == Rarity::Basic && room.enemyCards.size() <= 9;
        std::vector<const Card*> pool;
        for (const CardPtr& card : catalogue) {
            if (!card || card->rarity != rarity) continue;
            if (std::find(colours.begin(), colours.end(), card->faction) == colours.end()) continue;
            if (cheapOnly && card->initialCost >= 4) continue;
            pool.push_back(card.get());
        }
        if (pool.empty()) {
            engine::LogWarning(room.GetClassName() + ": no catalogue card fits a " +
                               std::string(rarity == Rarity::Basic ? "Basic" : "Legend") + " pick; the pick is skipped");
            continue;
        }
        // Drawn cards stay in the catalogue, so a deck may hold duplicates.
        Shuffle(pool);
        if (CardPtr pick = Card::GetCardByUniqueID(pool.front()->GetClassName()))
            room.enemyCards.push_back(std::move(pick));
    }
}

void DraftBattle0::EnterRoom() {
    BuildDraftDeck(*this, 31, 9);
    RoomBattle::EnterRoom();
}

void DraftBattle1::EnterRoom() {
    BuildDraftDeck(*this, 28, 12);
    RoomBattle::EnterRoom();
}

void DraftBattle2::EnterRoom() {
    BuildDraftDeck(*this, 25, 15);
    RoomBattle::EnterRoom();
}

}  // namespace fb
