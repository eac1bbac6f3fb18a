#pragma once
// GameEvent: the base of the event records. Raising an event (Battle::BroadCastGameEvent)
// appends it to the battle's log, snapshots the visible state, delivers it to every active
// listening card, publishes UIEventGameEventCreated and keeps the event's JSON text.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/json.h"
#include "game/card.h"
#include "game/enums.h"
#include "game/snapshot_list.h"
#include "game/target.h"

namespace fb {

class RunData;

// Declares the class name and the class tag of an event record. The event records are final
// classes: EventCast tells them apart by their tag.
#define FB_EVENT_CLASS(Name)                                                         \
    FB_CLASS(Name)                                                                   \
public:                                                                              \
    using EventRecordClass = Name;                                                   \
    static constexpr char kEventClassTag[] = #Name;                                  \
    const void* EventClassTag() const override { return kEventClassTag; }            \
    bool HoldsSharedTarget() const override { return ::fb::detail::HoldsSharedTarget<Name>(); }

namespace detail {

// Finds whether a record's saved fields hold a Target: targets are shared objects that the rules
// go on changing (a power asked on the attack's target writes its running amount into it).
struct SharedTargetProbe {
    bool found = false;
    template <class T>
    void operator()(const char*, T&) {}
    void operator()(const char*, TargetPtr&) { found = true; }
};

// Whether a field visitor reads (has kReading, and it is true).
template <class V>
constexpr bool ReadsFields() {
    if constexpr (requires { V::kReading; })
        return V::kReading;
    else
        return false;
}
template <class V>
constexpr bool kReadsFields = ReadsFields<V>();

template <class E>
bool HoldsSharedTarget() {
    static const bool held = [] {
        E record;
        SharedTargetProbe probe;
        record.Fields(probe);
        return probe.found;
    }();
    return held;
}

}  // namespace detail

class GameEvent : public std::enable_shared_from_this<GameEvent> {
public:
    GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;
    virtual ~GameEvent() = default;

    // (not saved)
    RunData* runData = nullptr;
    // ---- saved, in declared order ----
    std::optional<std::string> gameEventClassName;
    // The event's own JSON text. A raised event writes it when it is first asked for: read it
    // through DataString().
    std::optional<std::string> gameEventDataString;
    int32_t roundNumber = 0;
    // The snapshot: read-only lists in one block (SetSnapshot writes them).
    SnapshotList<int32_t> saveIDs;
    SnapshotList<int32_t> costStats;
    SnapshotList<int32_t> initialCostStats;
    SnapshotList<int32_t> powerStats;
    SnapshotList<int32_t> initialPowerStats;
    SnapshotList<int32_t> hpStats;
    SnapshotList<int32_t> baseHPStats;
    SnapshotList<int32_t> currentManaValues;
    SnapshotList<int32_t> maxManaValues;
    SnapshotList<int32_t> drawPileValues;
    SnapshotList<int32_t> discardPileValues;
    SnapshotList<CardLocation> cardLocationValues;
    int32_t currentPlayerIndex = 0;
    GamePhase currentPhase = GamePhase::Setup;
    GameStep currentStep = GameStep::Mulligan;
    int32_t lastDiscardPileSaveID = 0;
    int32_t firstDrawPileSaveID = 0;

    template <class V>
    void Fields(V& v) {
        v("gameEventClassName", gameEventClassName);
        v("gameEventDataString", gameEventDataString);
        v("roundNumber", roundNumber);
        SnapshotFields(v);
        v("currentPlayerIndex", currentPlayerIndex);
        v("currentPhase", currentPhase);
        v("currentStep", currentStep);
        v("lastDiscardPileSaveID", lastDiscardPileSaveID);
        v("firstDrawPileSaveID", firstDrawPileSaveID);
    }

    // The snapshot's lists in their saved order (cardLocationValues last, as numbers).
    static constexpr size_t kSnapshotLists = 12;
    static constexpr const char* kSnapshotListNames[kSnapshotLists] = {
        "saveIDs",          "costStats",         "initialCostStats", "powerStats",
        "initialPowerStats", "hpStats",          "baseHPStats",      "currentManaValues",
        "maxManaValues",    "drawPileValues",    "discardPileValues", "cardLocationValues"};
    using SnapshotNumbers = std::vector<int32_t>[kSnapshotLists];
    // Puts the lists into one new block, or shares the block of `same` when its lists are these.
    void SetSnapshot(const SnapshotNumbers& lists, const GameEvent* same = nullptr);
    // Whether the two events hold one and the same snapshot block (the later saw nothing change).
    bool SharesSnapshotWith(const GameEvent& other) const {
        return snapshotBlock_ && snapshotBlock_ == other.snapshotBlock_;
    }

    virtual std::string GetClassName() const { return "GameEvent"; }
    // One object for every event of one class, a different one for each class (see EventCast;
    // it holds the class name so that no two tags could ever be merged into one).
    static constexpr char kEventClassTag[] = "GameEvent";
    virtual const void* EventClassTag() const { return kEventClassTag; }
    // Whether the saved fields hold a Target (see detail::SharedTargetProbe).
    virtual bool HoldsSharedTarget() const { return false; }
    virtual void WriteFields(json::JsonWriter& w) { Fields(w); }
    virtual void WriteFieldsText(JsonTextWriter& w) { Fields(w); }
    virtual void ReadFields(json::JsonReader& r) { Fields(r); }
    virtual void ReadFieldsText(JsonTextReader& r) { Fields(r); }

    // ---- virtual operations, in slot order (all empty) ----
    virtual void BeforeBroadCast() {}
    virtual void AfterBroadCast() {}
    virtual void BeforeSerialise() {}
    virtual void AfterDeSerialise() {}

    // The pipeline. Use Battle::BroadCastGameEvent, which sets runData first.
    void BroadCastGameEvent();
    // BeforeSerialise, then the JSON text of the saved fields.
    std::string SaveToString();
    // The event's text as it was when the event had been raised (null for an event never raised
    // nor loaded). The pipeline leaves the text of a raised event to be written here, when a
    // save, a digest or a test first asks: its fields stay as they were raised, except a shared
    // Target, which is why an event holding one is written at once.
    const std::optional<std::string>& DataString();
    // Whether the text is still to be written.
    bool DataStringPending() const { return dataStringPending_; }
    json::Json ToJson();
    // Reads the saved fields from JSON text; false (and a log line) when unreadable.
    bool ReadFromString(const std::string& text);
    // That player's hand as the snapshot saw it (cards looked up in today's run; save ids that
    // name no card any more are skipped).
    CardList GetHandCardsAtThisTime(int playerIndex) const;
    // A new event of the class named `className`, or null. Never throws.
    static std::shared_ptr<GameEvent> Create(std::string_view className);

private:
    // The text writer writes the lists as they are; readers read numbers that become the new
    // block; any other visitor is given copies.
    template <class V>
    void SnapshotFields(V& v) {
        if constexpr (detail::kReadsFields<V>) {
            // (an event's fields are never read inside another event's)
            static SnapshotNumbers read;
            static std::vector<CardLocation> locations;
            const auto lists = SnapshotLists();
            for (size_t i = 0; i < kSnapshotLists; ++i)
                read[i].assign(lists[i]->data_, lists[i]->data_ + lists[i]->size_);
            locations.assign(cardLocationValues.begin(), cardLocationValues.end());
            for (size_t i = 0; i + 1 < kSnapshotLists; ++i) v(kSnapshotListNames[i], read[i]);
            v(kSnapshotListNames[kSnapshotLists - 1], locations);
            read[kSnapshotLists - 1].clear();
            for (CardLocation location : locations)
                read[kSnapshotLists - 1].push_back(static_cast<int32_t>(location));
            SetSnapshot(read);
        } else if constexpr (std::is_same_v<V, JsonTextWriter>) {
            for (size_t i = 0; i + 1 < kSnapshotLists; ++i) v(kSnapshotListNames[i], NumberList(i));
            v(kSnapshotListNames[kSnapshotLists - 1], cardLocationValues);
        } else {
            for (size_t i = 0; i + 1 < kSnapshotLists; ++i) {
                std::vector<int32_t> copy = NumberList(i).ToVector();
                v(kSnapshotListNames[i], copy);
            }
            std::vector<CardLocation> copy = cardLocationValues.ToVector();
            v(kSnapshotListNames[kSnapshotLists - 1], copy);
        }
    }
    // List i of the first eleven (the lists of numbers).
    const SnapshotList<int32_t>& NumberList(size_t i) const {
        return *static_cast<const SnapshotList<int32_t>*>(SnapshotLists()[i]);
    }
    // The twelve lists in saved order.
    std::array<SnapshotListBase*, kSnapshotLists> SnapshotLists() {
        return {&saveIDs,     &costStats,         &initialCostStats, &powerStats,     &initialPowerStats, &hpStats,
                &baseHPStats, &currentManaValues, &maxManaValues,    &drawPileValues, &discardPileValues, &cardLocationValues};
    }
    std::array<const SnapshotListBase*, kSnapshotLists> SnapshotLists() const {
        return {&saveIDs,     &costStats,         &initialCostStats, &powerStats,     &initialPowerStats, &hpStats,
                &baseHPStats, &currentManaValues, &maxManaValues,    &drawPileValues, &discardPileValues, &cardLocationValues};
    }

    bool dataStringPending_ = false;
    std::shared_ptr<const int32_t[]> snapshotBlock_;  // every list points into it
};

using GameEventPtr = std::shared_ptr<GameEvent>;

// The event as an E, or null, as dynamic_cast answers; for an event record (a final class) by a
// comparison of class tags, which is what the listeners ask of every event they hear.
template <class E>
E* EventCast(GameEvent* e) {
    if constexpr (std::is_final_v<E>) {
        static_assert(std::is_same_v<typename E::EventRecordClass, E>,
                      "an event record declares its class with FB_EVENT_CLASS");
        return e && e->EventClassTag() == E::kEventClassTag ? static_cast<E*>(e) : nullptr;
    } else {
        return dynamic_cast<E*>(e);
    }
}
template <class E>
const E* EventCast(const GameEvent* e) {
    return EventCast<E>(const_cast<GameEvent*>(e));
}
template <class E>
E* EventCast(const GameEventPtr& e) {
    return EventCast<E>(e.get());
}

}  // namespace fb
