// Runs: save ids, card lookup, the start of a campaign run, rooms, and the realm and music tables.
#include "game/run_data.h"

#include <array>

#include "engine/core/log.h"
#include "game/player.h"

namespace fb {

// Keeps the progress of one run and answers questions about it: which deck, room and battle are
// current, which battle comes next and which music fits. Decks and cards draw their save ids from
// one counter, so the order of calls decides the numbers. A room is given its pointer to the run
// before it is entered, because a battle room builds its battle through that pointer.
// battlesCompleted serves as a zero-based index into the battle list, while the realm table counts
// battles from 1, hence the added 1 there. Destroying the run clears the back pointer of its
// battle.
RunData::~RunData() {
    if (battle) battle->runData = nullptr;
}

int RunData::GetNextSaveID() { return ++nextSaveID; }

CardPtr RunData::GetCardBySaveID(int cardSaveID) const {
    if (!battle) return nullptr;
    for (const auto& p : battle->players) {
        if (!p) continue;
        for (const CardPtr& c : p->cards)
            if (c && c->saveID == cardSaveID) return c;
    }
    return nullptr;
}

void RunData::BeginRun() {
    inRun = true;
    isPvE = true;
    auto defaults = Deck::GetDefaultDecks();
    if (defaults.empty() || !defaults.front()) {
        engine::LogWarning("BeginRun: no built-in decks are installed; the run starts without a deck");
    } else {
        auto deck = defaults.front();
        // In a new run the counter stands at 0, so this deck gets save id 1.
        deck->saveID = GetNextSaveID();
        decks.push_back(deck);
    }
    // The front deck becomes current, which need not be the one just added: a run that already
    // held decks goes on with its first.
    if (!decks.empty() && decks.front()) currentDeckSaveID = decks.front()->saveID;
    SaveRun();
}

void RunData::PrepareStartingDeck() {
    if (!battle || battle->players.empty() || !battle->players[0]) return;
    // Player 0's cards alone are numbered. A second call would hand out new ids, and any id
    // remembered from the first would no longer find its card.
    for (const CardPtr& c : battle->players[0]->cards)
        if (c) c->saveID = GetNextSaveID();
}

std::shared_ptr<Deck> RunData::GetCurrentDeck() const {
    for (const auto& deck : decks)
        if (deck && deck->saveID == currentDeckSaveID) return deck;
    return nullptr;
}

std::shared_ptr<RoomBattle> RunData::GetCurrentRoomBattle() const {
    return std::dynamic_pointer_cast<RoomBattle>(currentRoom);
}

bool RunData::IsTutorial() const {
    auto room = GetCurrentRoomBattle();
    return room && room->isTutorialBattle;
}

bool RunData::IsInBattle() const {
    auto room = GetCurrentRoomBattle();
    return battle && room && !room->battleCompleted;
}

void RunData::EnterNewRoom(const std::shared_ptr<Room>& room) {
    currentRoom = room;
    if (!room) return;
    // Must come before EnterRoom: RoomBattle::BeginBattle logs an error and builds nothing when
    // runData is null.
    room->runData = this;
    room->EnterRoom();
}

void RunData::NextRoom() {
    ++roomsVisited;
    EnterNewRoom(currentRoom);
}

void RunData::EndRun(bool escaped) {
    if (escaped) isCompleted = true;
    inRun = false;
}

bool RunData::EndBattle(bool forceVictory) {
    (void)forceVictory;
    return false;
}

void RunData::ResetCardsAndBattle() { battle.reset(); }

std::vector<std::shared_ptr<RoomBattle>> RunData::GetAllBattles() const {
    if (isPvE) return RoomBattle::GetAllBattles();
    std::vector<std::shared_ptr<RoomBattle>> out;
    for (const char* name : {"DraftBattle0", "DraftBattle1", "DraftBattle2"}) {
        if (auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create(name)))
            out.push_back(std::move(room));
        else
            engine::LogWarning(std::string("GetAllBattles: the room ") + name + " is not registered");
    }
    return out;
}

std::shared_ptr<RoomBattle> RunData::GetNextBattle() const {
    auto all = GetAllBattles();
    // Both ends are checked before the cast, since a negative count would turn into a huge index.
    // With 50 entries and 50 battles completed the answer is null.
    if (battlesCompleted < 0 || battlesCompleted >= static_cast<int>(all.size())) return nullptr;
    return all[static_cast<size_t>(battlesCompleted)];
}

CardList RunData::GetCollectionCards() const {
    CardList out;
    if (battlesCompleted <= 0) return out;
    // Every room's rewards are new cards, so one fresh list of rooms serves every index.
    const auto all = GetAllBattles();
    for (int index = 0; index < battlesCompleted; ++index) {
        if (index >= static_cast<int>(all.size())) break;  // never read past the list
        if (!all[static_cast<size_t>(index)]) continue;
        for (CardPtr& card : all[static_cast<size_t>(index)]->GetRewardedCards()) out.push_back(std::move(card));
    }
    return out;
}

int RunData::GetRealmIntForBattle(int battleNumber) {
    // The highest bound is tested first, so the first match decides: battles 1 to 5 give 0, 6 to
    // 15 give 1, and 46 upwards give 5.
    if (battleNumber > 45) return 5;
    if (battleNumber > 35) return 4;
    if (battleNumber > 25) return 3;
    if (battleNumber > 15) return 2;
    if (battleNumber > 5) return 1;
    return 0;
}

namespace {

// Indexed by the results of GetRealmIntForBattle, 0 to 5, so the order and the length have to
// match it.
constexpr std::array<const char*, 6> kRealms = {"Alfheim", "Musphelheim", "Midgard", "Vanaheim", "Helheim", "Asgard"};

// The realm of a tutorial battle room, or -1.
int TutorialRealm(const std::string& roomClass) {
    static constexpr std::array<const char*, 5> kTutorials = {"Battle01", "Battle02", "Battle03", "Battle04", "Battle05"};
    for (size_t i = 0; i < kTutorials.size(); ++i)
        if (roomClass == kTutorials[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string RunData::GetStoryMusicString() const {
    auto room = GetCurrentRoomBattle();
    const std::string roomClass = room ? room->GetClassName() : std::string();
    int realm = TutorialRealm(roomClass);
    // Outside the tutorial rooms the count decides: 5 completed battles make this battle 6, realm
    // 1, and the name "StoryMusphelheim".
    if (realm < 0) realm = GetRealmIntForBattle(battlesCompleted + 1);
    return std::string("Story") + kRealms[static_cast<size_t>(realm)];
}

std::string RunData::GetBattleMusicString() const {
    auto room = GetCurrentRoomBattle();
    const std::string roomClass = room ? room->GetClassName() : std::string();
    int realm = TutorialRealm(roomClass);
    // The three draft rooms have fixed realms whatever the count says: "DraftBattle1" gives 2 and
    // "BattleMidgard". The story music has no such cases and goes by the count.
    if (roomClass == "DraftBattle0") realm = 1;
    if (roomClass == "DraftBattle1") realm = 2;
    if (roomClass == "DraftBattle2") realm = 3;
    if (realm < 0) realm = GetRealmIntForBattle(battlesCompleted + 1);
    return std::string("Battle") + kRealms[static_cast<size_t>(realm)];
}

}  // namespace fb
