// Bodies of the battle, room and run operations that the turn machine, rooms and runs replace.
// The queries below are real; the rest are neutral placeholders.
#include "engine/core/broker.h"
#include "game/battle.h"
#include "game/deck.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/ui_messages.h"
#include "game/unit.h"

namespace fb {

// ---- Battle ----
Player* Battle::GetCurrentPlayer() const {
    // The bounds test has to run before the cast, because a negative index turned into size_t
    // would become a huge position. With two players, 0 and 1 give a player while -1 and 2 give
    // null, so callers must test the result.
    if (currentPlayerIndex < 0 || currentPlayerIndex >= static_cast<int>(players.size())) return nullptr;
    return players[static_cast<size_t>(currentPlayerIndex)].get();
}
void Battle::NextTurn() {}
void Battle::NextStep() {}
void Battle::EndTurnPhase() {}
bool Battle::CheckEndGame() { return false; }
void Battle::PlayAIMainPhase(Player*) {}
void Battle::PlayerCommand(const CardPtr&, const TargetPtr&, bool) {}
void Battle::CommenceAttackStep() {}
void Battle::ResolveAttackerDeclared(const TargetPtr&) {}
void Battle::ResolveAttackOnCreature(const std::shared_ptr<Unit>&, const std::shared_ptr<Unit>&, const TargetPtr&) {}
void Battle::ResolveDefenderChosen(const std::shared_ptr<Unit>&, bool) {}
void Battle::ResolveNoBlockers() {}
void Battle::UnitsFight(const std::shared_ptr<Unit>&, const std::shared_ptr<Unit>&) {}
void Battle::PlayAIAttackerStep() {}
void Battle::PlayAIDefenderStep() {}
void Battle::PlayAIWarcryTrigger(const CardPtr&) {}
bool Battle::MustChooseBlocker() { return false; }

// Walks the players in list order, so the units of player 0 come before those of player 1. Empty
// player slots are skipped, and the result is a new list that shares ownership of the units.
std::vector<std::shared_ptr<Unit>> Battle::GetAllBoardUnits() const {
    std::vector<std::shared_ptr<Unit>> out;
    for (const auto& p : players)
        if (p)
            for (auto& u : p->GetBoardUnits()) out.push_back(u);
    return out;
}
// Traps are gathered in the same player order; the caller gets its own list and can go on using it
// while cards move.
CardList Battle::GetAllPlacedTraps() const {
    CardList out;
    for (const auto& p : players)
        if (p)
            for (auto& c : p->GetPlacedTraps()) out.push_back(c);
    return out;
}
std::vector<std::shared_ptr<Dice>> Battle::GetAllDice() const {
    std::vector<std::shared_ptr<Dice>> out;
    for (const auto& p : players)
        if (p)
            for (auto& d : p->GetDice()) out.push_back(d);
    return out;
}
std::vector<std::shared_ptr<Fort>> Battle::GetAllForts() const {
    std::vector<std::shared_ptr<Fort>> out;
    for (const auto& p : players)
        if (p)
            for (auto& f : p->GetForts()) out.push_back(f);
    return out;
}
TargetList Battle::GetAllTargetsOnBoard() const {
    TargetList out;
    for (const auto& p : players)
        if (p)
            for (auto& t : p->GetAllTargets()) out.push_back(t);
    return out;
}
// Draws on each player's whole card list, so cards in the hand or draw pile count too. A card
// drops out only by its RemovedFromGame location or, for an effect, by its isRemoved flag.
CardList Battle::GetAllActiveCards() const {
    CardList out;
    for (const auto& p : players) {
        if (!p) continue;
        for (const CardPtr& c : p->cards) {
            if (!c || c->cardLocation == CardLocation::RemovedFromGame) continue;
            // The effect entry is null for a card that is not an effect, so the flag test applies
            // to effects alone.
            if (const Effect* e = c->Kinds().effect; e && e->isRemoved) continue;
            out.push_back(c);
        }
    }
    return out;
}
// Both stamps must match: in round 3 with player 1 to move, an event stamped round 3 and player 0
// is left out.
std::vector<GameEventPtr> Battle::GetEventsThisTurn() const {
    std::vector<GameEventPtr> out;
    for (const auto& e : gameEvents)
        if (e && e->roundNumber == roundNumber && e->currentPlayerIndex == currentPlayerIndex) out.push_back(e);
    return out;
}
// Looks back to the same player's turn one round earlier, not to the opponent's turn in between:
// round 3 with player 1 selects round 2 with player 1.
std::vector<GameEventPtr> Battle::GetEventsPreviousTurn() const {
    std::vector<GameEventPtr> out;
    for (const auto& e : gameEvents)
        if (e && e->roundNumber == roundNumber - 1 && e->currentPlayerIndex == currentPlayerIndex) out.push_back(e);
    return out;
}

// ---- RoomBattle ----
void RoomBattle::EnterRoom() { BeginBattle(); }
void RoomBattle::BeginBattle() {}
void RoomBattle::SetupRestOfBattle() {}
bool RoomBattle::PlayMainPhase(Player*) { return false; }
TargetPtr RoomBattle::BuildAttackTarget(Player*) { return nullptr; }
std::shared_ptr<Unit> RoomBattle::ChooseDefender(Player*) { return nullptr; }
TargetPtr RoomBattle::ChooseWarcryTarget(const CardPtr&) { return nullptr; }
CardList RoomBattle::GetRewardedCards() { return {}; }
std::vector<std::shared_ptr<RoomBattle>> RoomBattle::GetAllBattles() { return {}; }

// ---- Deck ----
CardList Deck::GetCardsInDeck() const { return {}; }
void Deck::SaveCards(const CardList&) {}
std::vector<Faction> Deck::GetDeckFactions() const { return {}; }
std::vector<int> Deck::GetDeckFactionCounts() const { return {}; }

// ---- RunData ----
int RunData::GetNextSaveID() { return ++nextSaveID; }
// Searches the card lists of the battle's players and returns the first match. Without a battle,
// or for a card that is in no player's list, the result is null.
CardPtr RunData::GetCardBySaveID(int cardSaveID) const {
    if (!battle) return nullptr;
    for (const auto& p : battle->players) {
        if (!p) continue;
        for (const CardPtr& c : p->cards)
            if (c && c->saveID == cardSaveID) return c;
    }
    return nullptr;
}
void RunData::BeginRun() {}
void RunData::PrepareStartingDeck() {}
std::shared_ptr<Deck> RunData::GetCurrentDeck() const { return nullptr; }
// The cast gives null both when there is no room and when the room is of another kind, so this
// also serves as the test for being in a battle room.
std::shared_ptr<RoomBattle> RunData::GetCurrentRoomBattle() const {
    return std::dynamic_pointer_cast<RoomBattle>(currentRoom);
}
bool RunData::IsTutorial() const {
    auto room = GetCurrentRoomBattle();
    return room && room->isTutorialBattle;
}
// Needs a battle object, a battle room and a room not yet completed; a leftover battle alone is
// not enough.
bool RunData::IsInBattle() const {
    auto room = GetCurrentRoomBattle();
    return battle && room && !room->battleCompleted;
}
void RunData::EnterNewRoom(const std::shared_ptr<Room>& room) {
    currentRoom = room;
    if (room) {
        // The current room and its link back to the run are set before EnterRoom, since code
        // started from there may ask for either.
        room->runData = this;
        room->EnterRoom();
    }
}
void RunData::NextRoom() {
    ++roomsVisited;
    EnterNewRoom(currentRoom);
}
void RunData::EndRun(bool escaped) {
    // Only an escape marks the run as completed; otherwise the flag keeps its value. The run stops
    // being active in both cases.
    if (escaped) isCompleted = true;
    inRun = false;
}
bool RunData::EndBattle(bool) { return false; }
// Once the battle is dropped, GetCardBySaveID returns null and IsInBattle returns false.
void RunData::ResetCardsAndBattle() { battle.reset(); }
std::vector<std::shared_ptr<RoomBattle>> RunData::GetAllBattles() const { return {}; }
CardList RunData::GetCollectionCards() const { return {}; }
int RunData::GetRealmIntForBattle(int) { return 0; }
std::string RunData::GetStoryMusicString() const { return {}; }
std::string RunData::GetBattleMusicString() const { return {}; }
void RunData::SaveRun() {}
void RunData::LoadRun() {}
void RunData::LoadBattleStructure() {}

}  // namespace fb
