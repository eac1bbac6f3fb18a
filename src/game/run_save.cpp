// The saved form of a run.
//
// The run is written as the JSON of its public fields. Rooms, cards and events are written as
// plain records of their base class (a room as a GameItem, a card as a Card, an event as a
// GameEvent), each carrying its class name and its own JSON text; loading rebuilds every such
// object as its real class from those two alone. Decks, players, the battle and the attack
// target have no subclasses and are read directly.
//
// The run's text is written straight from the field visitors into one string and read back
// straight from the text (no JSON tree), by the same rules as the JSON tree form; both forms
// give the same text.
#include <limits>
#include <utility>

#include "engine/core/log.h"
#include "game/dice.h"
#include "game/game_events.h"
#include "game/json_text_reader.h"
#include "game/player.h"
#include "game/registry.h"
#include "game/run_data.h"
#include "game/unit.h"

namespace fb {

using json::Json;
using json::JsonReader;
using json::JsonWriter;
using json::ReadStatus;

namespace {

// ---- writing ----

Json PlainRoom(Room& room) {
    Json out = Json::object();
    JsonWriter w(out);
    // The qualified call selects GameItem's own field list. What a derived room adds is left out
    // of this record and travels in cardDataString, which SaveRun fills.
    room.GameItem::Fields(w);
    return out;
}

Json PlainCard(Card& card) {
    Json out = Json::object();
    JsonWriter w(out);
    // Card's field list is used even for a Unit or a Dice. LoadRun gets the derived fields back
    // from the card's own text.
    card.Card::Fields(w);
    return out;
}

Json PlainEvent(GameEvent& event) {
    Json out = Json::object();
    JsonWriter w(out);
    event.DataString();  // a raised event's text is written when first asked for
    event.GameEvent::Fields(w);
    return out;
}

Json PlayerJson(Player& player) {
    Json out = Json::object();
    // Members are named and ordered as in PlayerText, because both forms must give the same text.
    // A new saved player field has to be added here, in PlayerText, in ReadPlayer and in
    // ReadPlayerText.
    out["playerIndex"] = player.playerIndex;
    out["maxMana"] = player.maxMana;
    Json cards = Json::array();
    for (const CardPtr& card : player.cards) cards.push_back(card ? PlainCard(*card) : Json(nullptr));
    out["cards"] = std::move(cards);
    out["currentMana"] = player.currentMana;
    out["isAIControlled"] = player.isAIControlled;
    out["startingHandSize"] = player.startingHandSize;
    return out;
}

Json BattleJson(Battle& battle) {
    Json out = Json::object();
    // The same four-way agreement holds for the battle: BattleJson, BattleText, ReadBattle and
    // ReadBattleText name the same members in the same order.
    out["maxPlayerHandSize"] = battle.maxPlayerHandSize;
    Json events = Json::array();
    for (const GameEventPtr& event : battle.gameEvents) events.push_back(event ? PlainEvent(*event) : Json(nullptr));
    out["gameEvents"] = std::move(events);
    out["roundNumber"] = battle.roundNumber;
    out["startingPlayerIndex"] = battle.startingPlayerIndex;
    out["currentPlayerIndex"] = battle.currentPlayerIndex;
    Json players = Json::array();
    for (const auto& player : battle.players) players.push_back(player ? PlayerJson(*player) : Json(nullptr));
    out["players"] = std::move(players);
    out["currentPhase"] = json::Encode(battle.currentPhase);
    out["currentStep"] = json::Encode(battle.currentStep);
    out["attackingTarget"] = json::Encode(battle.attackingTarget);
    return out;
}

// ---- writing text (the same text as json::Dump of the JSON above) ----

// An object being written member by member.
class ObjectText {
public:
    explicit ObjectText(std::string& out) : out_(out) {}
    // Opens the object before the first member and puts a comma before later ones, then returns
    // the string so that the caller can append the value: a = 1 and b = 2 become {"a":1,"b":2
    // until Finish closes it. One value must follow each call. The name is copied without
    // escaping, so it must not contain quotes or backslashes.
    std::string& Key(const char* name) {
        out_ += first_ ? '{' : ',';
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\":";
        return out_;
    }
    template <class T>
    void operator()(const char* name, const T& value) {
        JsonTextWriter::Write(Key(name), value);
    }
    // With no member written the opening brace was never put out either, so both braces are added
    // here.
    void Finish() { out_ += first_ ? "{}" : "}"; }

private:
    // Held by reference: the target string has to outlive this object, and text appended to it
    // between two calls lands inside the object.
    std::string& out_;
    bool first_ = true;
};

// Writes `list` as an array, each entry with write(out, entry), null entries as null.
template <class List, class F>
void ArrayText(std::string& out, const List& list, F&& write) {
    out += '[';
    bool first = true;
    for (const auto& entry : list) {
        // The comma goes in front of every entry but the first, so the list never ends in one; an
        // empty list gives [].
        if (!first) out += ',';
        first = false;
        if (entry)
            write(out, *entry);
        else
            out += "null";
    }
    out += ']';
}

template <class F>
void PlainText(std::string& out, F&& fields) {
    // The callback receives the writer and visits the fields. Finish stays here, after the visit,
    // so that no caller can forget to close the object.
    JsonTextWriter w(out);
    fields(w);
    w.Finish();
}

void PlayerText(std::string& out, Player& player) {
    ObjectText o(out);
    o("playerIndex", player.playerIndex);
    o("maxMana", player.maxMana);
    // The lambda receives a Card that may be of a derived class and still visits Card's fields
    // alone, as PlainCard does.
    ArrayText(o.Key("cards"), player.cards,
              [](std::string& s, Card& card) { PlainText(s, [&](JsonTextWriter& w) { card.Card::Fields(w); }); });
    o("currentMana", player.currentMana);
    o("isAIControlled", player.isAIControlled);
    o("startingHandSize", player.startingHandSize);
    o.Finish();
}

void BattleText(std::string& out, Battle& battle) {
    ObjectText o(out);
    o("maxPlayerHandSize", battle.maxPlayerHandSize);
    ArrayText(o.Key("gameEvents"), battle.gameEvents, [](std::string& s, GameEvent& event) {
        event.DataString();  // a raised event's text is written when first asked for
        PlainText(s, [&](JsonTextWriter& w) { event.GameEvent::Fields(w); });
    });
    o("roundNumber", battle.roundNumber);
    o("startingPlayerIndex", battle.startingPlayerIndex);
    o("currentPlayerIndex", battle.currentPlayerIndex);
    ArrayText(o.Key("players"), battle.players, PlayerText);
    o("currentPhase", battle.currentPhase);
    o("currentStep", battle.currentStep);
    o("attackingTarget", battle.attackingTarget);
    o.Finish();
}

// About the length of the run's text, so that it is written into one allocation.
size_t TextSizeHint(const RunData& run) {
    size_t size = 4096 + run.decks.size() * 2048;
    if (run.currentRoom) size += run.currentRoom->cardDataString.size() * 5 / 4 + 512;
    if (!run.battle) return size;
    for (const GameEventPtr& event : run.battle->gameEvents)
        if (event) {
            // (an event whose text is not written yet: about the length it will have)
            const size_t text = event->DataStringPending() ? 768 + 40 * event->saveIDs.size()
                                : event->gameEventDataString ? event->gameEventDataString->size()
                                                             : 0;
            size += 2 * text + 256;
        }
    for (const auto& player : run.battle->players)
        if (player)
            for (const CardPtr& card : player->cards)
                if (card) size += card->cardDataString.size() * 5 / 4 + 512;
    return size;
}

// ---- reading (plain records) ----

// Reads the member `name` of `j` with `read` when it is present and not null.
template <class F>
void Member(const Json& j, const char* name, const std::string& path, ReadStatus& st, F&& read) {
    // A failure sticks: once one member was bad, the later ones are skipped and the first error is
    // the one reported.
    if (!st.ok) return;
    auto it = j.find(name);
    // An absent or null member leaves the target as its constructor made it, and that is not an
    // error.
    if (it == j.end() || it->is_null()) return;
    // The path grows with the depth for use in error messages: "currentRoom" at the top,
    // "battle.players" one level down.
    read(*it, path.empty() ? std::string(name) : path + "." + name);
}

template <class T, class F>
void ReadArray(const Json& j, const std::string& path, ReadStatus& st, std::vector<T>& out, F&& readOne) {
    if (!j.is_array()) return st.Fail(path, "expected an array");
    out.clear();
    // The loop ends at the first bad entry. What was collected so far stays in `out`, which does
    // no harm because the callers throw the whole run away when st is not ok.
    for (size_t i = 0; i < j.size() && st.ok; ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        // Null entries fail here as well; unlike a null member, they are not skipped.
        if (!j[i].is_object()) return st.Fail(at, "expected an object");
        out.push_back(readOne(j[i], at));
    }
}

std::shared_ptr<Player> ReadPlayer(const Json& j, const std::string& path, ReadStatus& st) {
    auto player = std::make_shared<Player>();
    JsonReader r(j, st, path);
    r("playerIndex", player->playerIndex);
    r("maxMana", player->maxMana);
    Member(j, "cards", path, st, [&](const Json& a, const std::string& at) {
        ReadArray(a, at, st, player->cards, [&](const Json& c, const std::string& cat) {
            // The real class is known by name alone at this point, so a plain Card holds the
            // record until LoadRun replaces it.
            auto card = std::make_shared<Card>();
            JsonReader cr(c, st, cat);
            card->Card::Fields(cr);
            return CardPtr(card);
        });
    });
    r("currentMana", player->currentMana);
    r("isAIControlled", player->isAIControlled);
    r("startingHandSize", player->startingHandSize);
    return player;
}

std::shared_ptr<Battle> ReadBattle(const Json& j, const std::string& path, ReadStatus& st) {
    if (!j.is_object()) {
        st.Fail(path, "expected an object");
        return nullptr;
    }
    auto battle = std::make_shared<Battle>();
    JsonReader r(j, st, path);
    r("maxPlayerHandSize", battle->maxPlayerHandSize);
    Member(j, "gameEvents", path, st, [&](const Json& a, const std::string& at) {
        ReadArray(a, at, st, battle->gameEvents, [&](const Json& e, const std::string& eat) {
            auto event = std::make_shared<GameEvent>();
            JsonReader er(e, st, eat);
            event->GameEvent::Fields(er);
            return event;
        });
    });
    r("roundNumber", battle->roundNumber);
    r("startingPlayerIndex", battle->startingPlayerIndex);
    r("currentPlayerIndex", battle->currentPlayerIndex);
    Member(j, "players", path, st, [&](const Json& a, const std::string& at) {
        ReadArray(a, at, st, battle->players,
                  [&](const Json& p, const std::string& pat) { return ReadPlayer(p, pat, st); });
    });
    r("currentPhase", battle->currentPhase);
    r("currentStep", battle->currentStep);
    r("attackingTarget", battle->attackingTarget);
    // A saved battle may have no target. An empty one is put in its place, so code after the read
    // can use attackingTarget without a null test.
    if (!battle->attackingTarget) battle->attackingTarget = std::make_shared<Target>();
    return battle;
}

// battlesCompleted is read at any size and then kept within the run's battles (their number
// depends on isPvE, read after it).
constexpr int64_t kWideMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kWideMax = std::numeric_limits<int64_t>::max();

void KeepBattlesInRange(RunData& read, int64_t battlesCompleted, ReadStatus& st) {
    // The upper end comes from BattleCount, so isPvE must have been read first: a saved 99 becomes
    // 50 in a campaign and 3 in a draft run, and the change is noted in the status.
    json::BringIntoRange(battlesCompleted, read.battlesCompleted, 0, read.BattleCount(), "battlesCompleted",
                         std::to_string(battlesCompleted), st);
}

// ---- reading text (plain records, by the same rules as the JSON above) ----

// Reads member `name` with read(scanner, path) when it is present and not null.
template <class F>
void MemberText(JsonTextReader& r, const char* name, F&& read) {
    r.Member(name, [&](JsonScanner& s, const JsonTextPath& at) {
        // TakeNull consumes the null, so the scanner moves on and the target keeps its default.
        // Any other value must be consumed completely by `read`.
        if (!s.TakeNull()) read(s, at);
    });
}

// Reads an array of records into `out` (replacing it); readOne(scanner, path) reads one object.
template <class T, class F>
void ReadArrayText(JsonScanner& s, const JsonTextPath& path, std::vector<T>& out, F&& readOne) {
    out.clear();
    JsonTextReader::ReadArray(s, path, [&](JsonScanner& es, const JsonTextPath& at) {
        T record = readOne(es, at);
        // A record cut short by an error is dropped instead of being stored half filled.
        if (es.Ok()) out.push_back(std::move(record));
    });
}

// Reads a plain event record: its class name and its text are kept, its lists only checked
// unless asked for (LoadRun rebuilds the event from its text, which holds them too).
class PlainEventReader {
public:
    [[maybe_unused]] static constexpr bool kReading = true;
    PlainEventReader(JsonTextReader& r, bool keepLists) : r_(r), keepLists_(keepLists) {}
    template <class T>
    void operator()(const char* name, T& value) {
        // Chosen at compile time from the field's type: vectors may be skipped, while all other
        // fields are read as usual in the branch below.
        if constexpr (json::IsVector<T>::value) {
            if (keepLists_) return r_(name, value);
            r_.Member(name, [](JsonScanner& s, const JsonTextPath& at) {
                // The list is still decoded, so a wrong type inside it fails the read, but the
                // result goes into a buffer nobody looks at. One buffer per type and thread is
                // reused from record to record, which avoids an allocation for each list.
                thread_local T scratch;
                DecodeText(s, scratch, at);
            });
        } else {
            r_(name, value);
        }
    }

private:
    // Borrowed from the caller, so this object must not outlive the ReadObject callback it is
    // created in.
    JsonTextReader& r_;
    bool keepLists_;
};

std::shared_ptr<Player> ReadPlayerText(JsonScanner& s, const JsonTextPath& path) {
    auto player = std::make_shared<Player>();
    // The visit does not return a result here. A failure is remembered by the reader, and
    // ReadRunText decides at the end whether the whole run is usable.
    JsonTextReader::ReadObject(s, path, [&](JsonTextReader& r) {
        r("playerIndex", player->playerIndex);
        r("maxMana", player->maxMana);
        MemberText(r, "cards", [&](JsonScanner& a, const JsonTextPath& at) {
            // As in the tree form, the cards are plain records holding a class name and a text, to
            // be exchanged in LoadRun.
            ReadArrayText(a, at, player->cards, [](JsonScanner& c, const JsonTextPath& cat) {
                auto card = std::make_shared<Card>();
                JsonTextReader::ReadObject(c, cat, [&](JsonTextReader& cr) { card->Card::Fields(cr); });
                return CardPtr(card);
            });
        });
        r("currentMana", player->currentMana);
        r("isAIControlled", player->isAIControlled);
        r("startingHandSize", player->startingHandSize);
    });
    return player;
}

std::shared_ptr<Battle> ReadBattleText(JsonScanner& s, const JsonTextPath& path, bool keepEventLists) {
    auto battle = std::make_shared<Battle>();
    JsonTextReader::ReadObject(s, path, [&](JsonTextReader& r) {
        r("maxPlayerHandSize", battle->maxPlayerHandSize);
        MemberText(r, "gameEvents", [&](JsonScanner& a, const JsonTextPath& at) {
            ReadArrayText(a, at, battle->gameEvents, [&](JsonScanner& e, const JsonTextPath& eat) {
                auto event = std::make_shared<GameEvent>();
                JsonTextReader::ReadObject(e, eat, [&](JsonTextReader& er) {
                    // Wraps the reader so that the event's ordinary field visitor can be used
                    // unchanged while its lists are kept or merely checked.
                    PlainEventReader plain(er, keepEventLists);
                    event->GameEvent::Fields(plain);
                });
                return event;
            });
        });
        r("roundNumber", battle->roundNumber);
        r("startingPlayerIndex", battle->startingPlayerIndex);
        r("currentPlayerIndex", battle->currentPlayerIndex);
        MemberText(r, "players", [&](JsonScanner& a, const JsonTextPath& at) {
            ReadArrayText(a, at, battle->players, ReadPlayerText);
        });
        r("currentPhase", battle->currentPhase);
        r("currentStep", battle->currentStep);
        r("attackingTarget", battle->attackingTarget);
    });
    // Done after the object is read, so that both an absent and a null target are covered, just as
    // in ReadBattle.
    if (!battle->attackingTarget) battle->attackingTarget = std::make_shared<Target>();
    return battle;
}

// Reads the run's text into plain records in `read` (a fresh run). The plain event records keep
// their lists only when asked for: a run about to be rebuilt needs none of them.
bool ReadRunText(std::string_view text, RunData& read, ReadStatus& st, bool& notJson, bool keepEventLists) {
    // Held in a local first, because the permitted range depends on isPvE, which stands later in
    // the text.
    int64_t battlesCompleted = 0;
    ReadJsonObjectText(text, st, notJson, [&](JsonTextReader& r) {
        MemberText(r, "currentRoom", [&](JsonScanner& s, const JsonTextPath& at) {
            auto plain = std::make_shared<Room>();
            // The room is attached only when its record was read completely; otherwise currentRoom
            // stays null.
            if (JsonTextReader::ReadObject(s, at, [&](JsonTextReader& rr) { plain->GameItem::Fields(rr); }))
                read.currentRoom = plain;
        });
        r("saveFormat", read.saveFormat);
        r("roomsVisited", read.roomsVisited);
        r("inRun", read.inRun);
        MemberText(r, "battle", [&](JsonScanner& s, const JsonTextPath& at) { read.battle = ReadBattleText(s, at, keepEventLists); });
        r("nextSaveID", read.nextSaveID);
        r("isCompleted", read.isCompleted);
        r("bgIndex", read.bgIndex);
        MemberText(r, "decks", [&](JsonScanner& a, const JsonTextPath& at) {
            ReadArrayText(a, at, read.decks, [](JsonScanner& d, const JsonTextPath& dat) {
                auto deck = std::make_shared<Deck>();
                JsonTextReader::ReadObject(d, dat, [&](JsonTextReader& dr) { deck->Fields(dr); });
                return deck;
            });
        });
        r("currentDeckSaveID", read.currentDeckSaveID);
        // The bounds span all of int64, so a count that is merely too large or negative does not
        // fail the read and is corrected afterwards.
        r.Bounded("battlesCompleted", battlesCompleted, kWideMin, kWideMax);
        r("isPvE", read.isPvE);
    });
    if (st.ok) KeepBattlesInRange(read, battlesCompleted, st);
    return st.ok;
}

// Reads an object's saved fields from its own text with readFields(reader); false (and a log
// line naming `className`) when the text is unreadable.
template <class F>
bool ReadOwnText(const std::string& className, const std::string& text, F&& readFields) {
    // A status of its own keeps the error of one object's text apart from the reading of the run
    // around it. The caller learns of it through the result, and the details go to the log.
    ReadStatus st;
    bool notJson = false;
    if (ReadJsonObjectText(text, st, notJson, readFields)) return true;
    engine::LogWarning(className + (notJson ? ": unreadable saved data (" + st.error + ")" : ": bad saved data: " + st.error));
    return false;
}

// Moves the saved fields of a run read aside into `into`.
void TakeSavedFields(RunData& into, RunData&& read) {
    // RunData cannot be copied, so the saved fields are taken over one at a time; a new saved
    // field that is left out here would keep its old value after ReadJson and ReadText. Moving the
    // battle also empties it in `read`, whose destructor then has no battle to touch.
    into.currentRoom = std::move(read.currentRoom);
    into.saveFormat = read.saveFormat;
    into.roomsVisited = read.roomsVisited;
    into.inRun = read.inRun;
    into.battle = std::move(read.battle);
    into.nextSaveID = read.nextSaveID;
    into.isCompleted = read.isCompleted;
    into.bgIndex = read.bgIndex;
    into.decks = std::move(read.decks);
    into.currentDeckSaveID = read.currentDeckSaveID;
    into.battlesCompleted = read.battlesCompleted;
    into.isPvE = read.isPvE;
}

}  // namespace

// ---- the saved form ----

Json RunData::WriteJson() const {
    // Const, so it cannot refresh anything: class names and object texts are written as SaveRun
    // last left them. The members follow the order of WriteText, because both must give the same
    // text.
    Json out = Json::object();
    out["currentRoom"] = currentRoom ? PlainRoom(*currentRoom) : Json(nullptr);
    out["saveFormat"] = saveFormat;
    out["roomsVisited"] = roomsVisited;
    out["inRun"] = inRun;
    out["battle"] = battle ? BattleJson(*battle) : Json(nullptr);
    out["nextSaveID"] = nextSaveID;
    out["isCompleted"] = isCompleted;
    out["bgIndex"] = bgIndex;
    Json deckList = Json::array();
    for (const auto& deck : decks) deckList.push_back(deck ? json::Encode(*deck) : Json(nullptr));
    out["decks"] = std::move(deckList);
    out["currentDeckSaveID"] = currentDeckSaveID;
    out["battlesCompleted"] = battlesCompleted;
    out["isPvE"] = isPvE;
    return out;
}

ReadStatus RunData::ReadJson(const Json& j) {
    ReadStatus st;
    if (!j.is_object()) {
        st.Fail("run", "expected an object");
        return st;
    }
    // Read into a fresh run first, so that a failure changes nothing here.
    RunData read;
    Member(j, "currentRoom", "", st, [&](const Json& room, const std::string& at) {
        // This return leaves the lambda alone. The failed status then makes the later Member calls
        // do nothing and keeps the fields from being taken over.
        if (!room.is_object()) return st.Fail(at, "expected an object");
        auto plain = std::make_shared<Room>();
        JsonReader r(room, st, at);
        plain->GameItem::Fields(r);
        read.currentRoom = plain;
    });
    JsonReader r(j, st);
    r("saveFormat", read.saveFormat);
    r("roomsVisited", read.roomsVisited);
    r("inRun", read.inRun);
    Member(j, "battle", "", st, [&](const Json& b, const std::string& at) { read.battle = ReadBattle(b, at, st); });
    r("nextSaveID", read.nextSaveID);
    r("isCompleted", read.isCompleted);
    r("bgIndex", read.bgIndex);
    Member(j, "decks", "", st, [&](const Json& a, const std::string& at) {
        ReadArray(a, at, st, read.decks, [&](const Json& d, const std::string& dat) {
            auto deck = std::make_shared<Deck>();
            JsonReader dr(d, st, dat);
            deck->Fields(dr);
            return deck;
        });
    });
    r("currentDeckSaveID", read.currentDeckSaveID);
    int64_t battlesCompleted = 0;
    r.Bounded("battlesCompleted", battlesCompleted, kWideMin, kWideMax);
    r("isPvE", read.isPvE);
    if (st.ok) KeepBattlesInRange(read, battlesCompleted, st);
    // The first point at which this run changes. The objects are still plain records, and LoadRun
    // has to follow before the room or the cards can be used as their real classes.
    if (st.ok) TakeSavedFields(*this, std::move(read));
    return st;
}

ReadStatus RunData::ReadText(std::string_view text) {
    ReadStatus st;
    bool notJson = false;
    RunData read;
    // The event lists are kept here, so that the records match those of ReadJson and can be
    // written out again without loss.
    if (ReadRunText(text, read, st, notJson, true)) TakeSavedFields(*this, std::move(read));
    else if (notJson) st.error = "not valid JSON: " + st.error;
    return st;
}

void RunData::SaveRun() {
    saveFormat = kSaveFormat;
    auto stamp = [](GameItem& item) {
        item.className = item.GetClassName();
        item.BeforeSerialise();
        item.cardDataString.clear();  // so that texts do not nest
        item.cardDataString = item.SaveToString();
    };
    if (currentRoom) stamp(*currentRoom);
    if (!battle) return;
    for (const GameEventPtr& event : battle->gameEvents)
        if (event) event->DataString();  // every event's text, written now if it was not yet
    for (const auto& player : battle->players) {
        if (!player) continue;
        for (const CardPtr& card : player->cards)
            if (card) stamp(*card);
    }
}

bool RunData::LoadRun(std::string* error) {
    auto fail = [&](const std::string& why) {
        engine::LogWarning("LoadRun: " + why + "; the run is left as read");
        if (error) *error = why;
        return false;
    };

    // Everything is rebuilt aside first; the run changes only once all of it was read.
    std::shared_ptr<Room> room = currentRoom;
    // A room read as a record is made again from its class name alone: a record without one
    // would be saved again as a plain room, which no load accepts. (A live room not yet stamped
    // with its class is kept as it is.)
    if (currentRoom && currentRoom->className.empty() && currentRoom->GetClassName() == Room::kClassName)
        return fail("currentRoom: a room record without a class name");
    if (currentRoom && !currentRoom->className.empty()) {
        room = Room::Create(currentRoom->className);
        if (!room) return fail("unknown room class \"" + currentRoom->className + "\"");
        if (!ReadOwnText(currentRoom->className, currentRoom->cardDataString,
                         [&](JsonTextReader& r) { room->ReadFieldsText(r); }))
            return fail("unreadable data of room " + currentRoom->className);
        room->cardDataString = currentRoom->cardDataString;
    }

    std::vector<CardList> cards;
    std::vector<GameEventPtr> events;
    if (battle) {
        for (const auto& player : battle->players) {
            if (!player) return fail("a battle player is missing");
            CardList rebuilt;
            rebuilt.reserve(player->cards.size());
            for (const CardPtr& record : player->cards) {
                if (!record) return fail("a card record is missing");
                CardPtr card = Registry::Cards().Create(record->className);
                if (!card) return fail("unknown card class \"" + record->className + "\"");
                if (!ReadOwnText(record->className, record->cardDataString,
                                 [&](JsonTextReader& r) { card->ReadFieldsText(r); }))
                    return fail("unreadable data of card " + record->className);
                card->cardDataString = record->cardDataString;
                rebuilt.push_back(std::move(card));
            }
            cards.push_back(std::move(rebuilt));
        }
        events.reserve(battle->gameEvents.size());
        for (size_t i = 0; i < battle->gameEvents.size(); ++i) {
            const GameEventPtr& record = battle->gameEvents[i];
            const std::string at = "battle.gameEvents[" + std::to_string(i) + "]: ";
            if (!record || !record->gameEventClassName) return fail(at + "an event record without a class name");
            const std::string& className = *record->gameEventClassName;
            GameEventPtr event = GameEvent::Create(className);
            if (!event) return fail(at + "unknown event class \"" + className + "\"");
            const auto& text = record->DataString();  // a live event's text may not be written yet
            if (!text || !ReadOwnText(className, *text, [&](JsonTextReader& r) { event->ReadFieldsText(r); }))
                return fail(at + "unreadable data of event " + className);
            // The event is saved again with the class name its data holds: one that names
            // another class (or none) would not load the next time.
            if (event->gameEventClassName != className)
                return fail(at + "event " + className + " holds the data of " +
                            (event->gameEventClassName ? "\"" + *event->gameEventClassName + "\"" : "no class"));
            events.push_back(std::move(event));
        }
    }

    // Nothing can fail from here on. The events take their texts from the records they replace.
    for (size_t i = 0; i < events.size(); ++i)
        events[i]->gameEventDataString = std::move(battle->gameEvents[i]->gameEventDataString);
    currentRoom = room;
    if (currentRoom) currentRoom->runData = this;
    if (!battle) {
        UpgradeSavedFormat();
        return true;
    }

    for (size_t i = 0; i < battle->players.size(); ++i) {
        Player& player = *battle->players[i];
        player.runData = this;
        player.cards = std::move(cards[i]);
        for (const CardPtr& card : player.cards) {
            card->runData = this;
            card->player = &player;
        }
    }
    // Related cards and parents are found by save id, so only once every card exists.
    for (const auto& player : battle->players)
        for (const CardPtr& card : player->cards) card->AfterDeSerialise();

    LoadBattleStructure(std::move(events));
    UpgradeSavedFormat();
    return true;
}

void RunData::LoadBattleStructure(std::vector<GameEventPtr> rebuiltEvents) {
    if (!battle) return;
    battle->runData = this;
    // Discards the plain records. The parameter is taken by value, so the rebuilt events are not
    // affected by this.
    battle->gameEvents.clear();
    for (GameEventPtr& event : rebuiltEvents) {
        event->runData = this;
        // Appended before its own AfterDeSerialise runs: at that moment the log holds this event
        // and the earlier ones, but none of the later ones.
        battle->gameEvents.push_back(event);
        event->AfterDeSerialise();
    }
}

void RunData::WriteText(std::string& out) const {
    // Members go straight into the caller's string after whatever it already holds; nothing is
    // cleared first.
    ObjectText o(out);
    if (currentRoom)
        PlainText(o.Key("currentRoom"), [&](JsonTextWriter& w) { currentRoom->GameItem::Fields(w); });
    else
        o.Key("currentRoom") += "null";
    o("saveFormat", saveFormat);
    o("roomsVisited", roomsVisited);
    o("inRun", inRun);
    if (battle)
        BattleText(o.Key("battle"), *battle);
    else
        o.Key("battle") += "null";
    o("nextSaveID", nextSaveID);
    o("isCompleted", isCompleted);
    o("bgIndex", bgIndex);
    // The whole list goes through the generic writer. Decks have no subclasses, so they need
    // neither a class name nor a text of their own.
    o("decks", decks);
    o("currentDeckSaveID", currentDeckSaveID);
    o("battlesCompleted", battlesCompleted);
    o("isPvE", isPvE);
    o.Finish();
}

std::string RunData::SaveToText() {
    // Has to come first: the size estimate adds up the object texts made here, and WriteText puts
    // them out.
    SaveRun();
    std::string out;
    out.reserve(TextSizeHint(*this));
    WriteText(out);
    return out;
}

std::unique_ptr<RunData> RunData::LoadFromText(const std::string& text, std::string* error) {
    // Read directly into the new run without a second object, because a run that fails is simply
    // destroyed and nobody has seen it.
    auto run = std::make_unique<RunData>();
    ReadStatus st;
    bool notJson = false;
    // The event lists are checked but not kept: LoadRun rebuilds the events from their own texts
    // and drops these records.
    if (!ReadRunText(text, *run, st, notJson, false)) {
        engine::LogWarning(std::string("LoadFromText: ") + (notJson ? "the saved run is not JSON (" + st.error + ")"
                                                                    : "bad saved run: " + st.error));
        if (error) *error = st.error;
        return nullptr;
    }
    // Notes are corrections, such as a battlesCompleted brought into range. They are logged and
    // the load goes on.
    for (const std::string& note : st.notes) engine::LogWarning("LoadFromText: " + note);
    // LoadRun has already logged the reason and filled `error`, so nothing is added here.
    if (!run->LoadRun(error)) return nullptr;
    return run;
}

}  // namespace fb
