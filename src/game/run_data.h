#pragma once
// RunData: one run (a campaign or a draft run), the root of everything the rules keep between
// two calls: its decks, the current room, during a fight the Battle, and the save-id counter.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
    // A battle that outlives its run (held elsewhere) no longer points at it.
    ~RunData();
    RunData(const RunData&) = delete;
    RunData& operator=(const RunData&) = delete;

    // The format every save writes. A change to the saved form raises it by one and adds the
    // step that brings a run of the format before it up to date (run_migration.cpp).
    static constexpr int32_t kSaveFormat = 1;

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

    // How many battles a run has: battlesCompleted stays within 0 and this.
    static constexpr int32_t kCampaignBattleCount = 50;
    static constexpr int32_t kDraftBattleCount = 3;
    int32_t BattleCount() const { return isPvE ? kCampaignBattleCount : kDraftBattleCount; }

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
    // Entry battlesCompleted of GetAllBattles (the battle offered next), or null past the list.
    std::shared_ptr<RoomBattle> GetNextBattle() const;
    CardList GetCollectionCards() const;
    static int GetRealmIntForBattle(int battleNumber);
    std::string GetStoryMusicString() const;
    std::string GetBattleMusicString() const;
    // Prepares the saved form: format 1, and the current room and every card of both players
    // stamped with its class name and its own JSON text.
    void SaveRun();
    // Rebuilds the run after its saved form was read (ReadJson): the room, every card and every
    // event as its real class, and the links that are not saved. When a class is unknown or a
    // record unreadable, it returns false with a log line (and the reason in `error`), and the
    // run is left exactly as read.
    bool LoadRun(std::string* error = nullptr);
    // Rebuilds the event log from the events rebuilt by LoadRun.
    void LoadBattleStructure(std::vector<GameEventPtr> rebuiltEvents);
    // Runs, in order, the upgrade step of every format from the run's saved one on, up to
    // kSaveFormat, once LoadRun has rebuilt the run (the format field itself is kept as read).
    void UpgradeSavedFormat();
    // The step from format 0.
    void RemoveOldEtchBonuses();

    // ---- the saved form as JSON ----
    // The run's JSON: its fields by name, enumerations as numbers, absent objects as null; the
    // room as a plain GameItem record, each card as a plain Card record, each event as a plain
    // GameEvent record, every one of them carrying its class name and its own JSON text (run
    // SaveRun first).
    json::Json WriteJson() const;
    // Reads that JSON into plain records (LoadRun rebuilds them next). On failure (a member of
    // the wrong type) the run is left unchanged and the status says where. A battlesCompleted
    // outside 0 to BattleCount() is brought into that range, with a line in the status' notes.
    json::ReadStatus ReadJson(const json::Json& j);
    // Reads the run's JSON text into the same plain records as ReadJson reads from its tree,
    // straight from the text; on failure the run is left unchanged and the status says where (or
    // that the text is not JSON).
    json::ReadStatus ReadText(std::string_view text);
    // Appends the JSON text of WriteJson to `out`, written straight from the fields (the same
    // text as json::Dump(WriteJson()), without the tree; run SaveRun first).
    void WriteText(std::string& out) const;
    // SaveRun, then the JSON text of the run.
    std::string SaveToText();
    // Reads a text as ReadJson reads its JSON (straight from the text, without a tree), then
    // LoadRun; null (with a log line and the reason in `error`) when the text cannot be read or
    // rebuilt.
    static std::unique_ptr<RunData> LoadFromText(const std::string& text, std::string* error = nullptr);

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
