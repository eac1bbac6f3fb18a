#pragma once
// RunData: one run (a campaign or a draft run), the root of everything the rules keep between
// two calls: its decks, the current room, during a fight the Battle, and the save-id counter.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/battle.h"
#include "game/card.h"
#include "game/deck.h"
#include "game/room.h"
#include "game/room_battle.h"

namespace fb {

class RunData {
public:
    RunData() = default;
    RunData(const RunData&) = delete;
    RunData& operator=(const RunData&) = delete;

    // ---- fields, in declared order (all saved; rooms, cards and events by class name) ----
    std::shared_ptr<Room> currentRoom;
    int32_t saveFormat = 0;
    int32_t roomsVisited = 0;
    bool inRun = false;
    std::shared_ptr<Battle> battle;
    int32_t nextSaveID = 0;
    bool isCompleted = false;
    int32_t bgIndex = 0;
    std::vector<std::shared_ptr<Deck>> decks;
    int32_t currentDeckSaveID = 0;
    int32_t battlesCompleted = 0;
    bool isPvE = false;

    // Pre-increment: the first id of a run is 1.
    int GetNextSaveID();
    // The first card with that save id (player 0's cards, then player 1's, every zone), or null.
    CardPtr GetCardBySaveID(int cardSaveID) const;
    void BeginRun();
    void PrepareStartingDeck();
    std::shared_ptr<Deck> GetCurrentDeck() const;
    std::shared_ptr<RoomBattle> GetCurrentRoomBattle() const;
    bool IsTutorial() const;
    // A battle exists, the current room is a RoomBattle and it is not completed.
    bool IsInBattle() const;
    void EnterNewRoom(const std::shared_ptr<Room>& room);
    void NextRoom();
    void EndRun(bool escaped);
    bool EndBattle(bool forceVictory);
    void ResetCardsAndBattle();
    std::vector<std::shared_ptr<RoomBattle>> GetAllBattles() const;
    CardList GetCollectionCards() const;
    static int GetRealmIntForBattle(int battleNumber);
    std::string GetStoryMusicString() const;
    std::string GetBattleMusicString() const;
    void SaveRun();
    void LoadRun();
    void LoadBattleStructure();
    void RemoveOldEtchBonuses();

    // Every card of player 0 of kind T (any zone, removed ones included), then the current room
    // when it is of that kind. Needs a battle.
    template <class T>
    std::vector<T*> GetAllModifiersOfType() const {
        std::vector<T*> out;
        if (!battle || battle->players.empty() || !battle->players[0]) return out;
        for (const CardPtr& c : battle->players[0]->cards)
            if (auto* m = dynamic_cast<T*>(c.get())) out.push_back(m);
        if (auto* r = dynamic_cast<T*>(currentRoom.get())) out.push_back(r);
        return out;
    }
};

}  // namespace fb
