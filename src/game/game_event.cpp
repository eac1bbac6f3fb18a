// The event pipeline: log, snapshot, delivery to the active listeners, the UI message and the
// event's JSON text.
#include "game/game_event.h"

#include <algorithm>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/modifier_order.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/ui_messages.h"
#include "game/unit.h"

namespace fb {

namespace {

// Vectors lent for the time of one event. Events nest (a listener raises events), so they are
// kept in a pool and reused: most events then allocate none.
template <class T>
class Lent {
public:
    Lent() {
        if (!Pool().empty()) {
            value_ = std::move(Pool().back());
            Pool().pop_back();
        }
    }
    ~Lent() {
        value_.Clear();  // the pool holds no card alive
        Pool().push_back(std::move(value_));
    }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    T& operator*() { return value_; }
    T* operator->() { return &value_; }

private:
    static std::vector<T>& Pool() {
        static std::vector<T> pool;
        return pool;
    }
    T value_;
};

// What one pass over the players' cards finds for an event: the visible cards by group and the
// listening active cards.
struct EventCards {
    // Both hands (player 0 first), then the board units, the set traps, the dice and the forts,
    // each of player 0 then player 1, every group in list order.
    static constexpr int kGroups = 5;
    std::vector<Card*> visible[kGroups];
    // Every listening active card (list order, player 0 first), held while it hears the event.
    std::vector<std::pair<CardPtr, IGameEventOccurred*>> listeners;

    void Clear() {
        for (auto& group : visible) group.clear();
        listeners.clear();
    }
};

void GatherCards(const Battle& battle, EventCards& found) {
    for (const auto& p : battle.players) {
        if (!p) continue;
        for (const CardPtr& c : p->cards) {
            if (!c) continue;
            if (c->cardLocation == CardLocation::Hand) found.visible[0].push_back(c.get());
            if (AsBoardUnit(*c)) found.visible[1].push_back(c.get());
            if (IsSetTrap(*c)) found.visible[2].push_back(c.get());
            if (AsLiveDie(*c)) found.visible[3].push_back(c.get());
            if (AsLiveFort(*c)) found.visible[4].push_back(c.get());
            if (IGameEventOccurred* listener = c->Kinds().listener; listener && IsActiveCard(*c))
                found.listeners.emplace_back(c, listener);
        }
    }
}

// The snapshot of the visible state, shared with `previous` (the event raised just before) when
// nothing it shows has changed since.
void TakeSnapshot(GameEvent& e, const Battle& battle, const EventCards& found, const GameEvent* previous) {
    // (a snapshot raises no event, so no two are taken at once)
    static GameEvent::SnapshotNumbers lists;
    auto& [saveIDs, costStats, initialCostStats, powerStats, initialPowerStats, hpStats, baseHPStats, currentManaValues,
           maxManaValues, drawPileValues, discardPileValues, cardLocationValues] = lists;
    for (auto& list : lists) list.clear();

    SnapshotModifierScope modifiers(battle);
    for (const auto& group : found.visible) {
        for (Card* visible : group) {
            Card& card = *visible;
            saveIDs.push_back(card.saveID);
            costStats.push_back(card.GetCost(nullptr));
            initialCostStats.push_back(card.GetInitialCost());
            cardLocationValues.push_back(static_cast<int32_t>(card.cardLocation));
            const CardKinds& kinds = card.Kinds();
            if (Unit* unit = kinds.unit) {
                powerStats.push_back(unit->GetPower(nullptr));
                initialPowerStats.push_back(unit->GetInitialPower());
                hpStats.push_back(unit->GetHP());
                baseHPStats.push_back(unit->initialHP);
            } else if (Fort* fort = kinds.fort) {
                powerStats.push_back(0);
                initialPowerStats.push_back(0);
                hpStats.push_back(fort->GetHP());
                baseHPStats.push_back(fort->initialHP);
            } else if (Dice* die = kinds.dice) {
                powerStats.push_back(0);
                initialPowerStats.push_back(0);
                hpStats.push_back(die->currentNumber);
                baseHPStats.push_back(0);
            } else {
                powerStats.push_back(0);
                initialPowerStats.push_back(0);
                hpStats.push_back(0);
                baseHPStats.push_back(0);
            }
        }
    }

    e.lastDiscardPileSaveID = -1;
    e.firstDrawPileSaveID = -1;
    for (size_t i = 0; i < battle.players.size(); ++i) {
        const Player* p = battle.players[i].get();
        if (!p) continue;
        currentManaValues.push_back(p->currentMana);
        maxManaValues.push_back(p->GetMaxMana());
        int draw = 0;
        int discard = 0;
        for (const auto& c : p->cards) {
            if (!c) continue;
            if (c->cardLocation == CardLocation::DrawPile) {
                if (i == 0 && draw == 0) e.firstDrawPileSaveID = c->saveID;
                ++draw;
            } else if (c->cardLocation == CardLocation::DiscardPile) {
                if (i == 0) e.lastDiscardPileSaveID = c->saveID;
                ++discard;
            }
        }
        drawPileValues.push_back(draw);
        discardPileValues.push_back(discard);
    }
    e.SetSnapshot(lists, previous);
}

}  // namespace

void Battle::BroadCastGameEvent(const GameEventPtr& gameEvent) {
    if (!gameEvent) return;
    // One end per battle: a later end (a surrender after the battle was decided) adds nothing.
    if (EventCast<GameEventGameEnded>(gameEvent) && HasGameEnded()) return;
    if (eventDepth >= kMaxEventDepth) {
        engine::LogError("Event chain deeper than " + std::to_string(kMaxEventDepth) + ": " +
                         gameEvent->GetClassName() + " dropped");
        return;
    }
    gameEvent->runData = runData;
    ++eventDepth;
    struct DepthGuard {
        Battle& b;
        ~DepthGuard() { --b.eventDepth; }
    } guard{*this};
    gameEvent->BroadCastGameEvent();
}

void GameEvent::BroadCastGameEvent() {
    GameEventPtr self = weak_from_this().lock();
    std::shared_ptr<Battle> battle = runData ? runData->battle : nullptr;
    if (!self || !battle) {
        engine::LogWarning(GetClassName() + " raised outside a battle; ignored");
        return;
    }
    // A snapshot's cached modifier lists never serve an event raised inside it.
    struct CacheGuard {
        detail::SnapshotModifiers* saved = detail::CurrentSnapshotModifiers();
        CacheGuard() { detail::CurrentSnapshotModifiers() = nullptr; }
        ~CacheGuard() { detail::CurrentSnapshotModifiers() = saved; }
    } cacheGuard;
    BeforeBroadCast();
    currentPhase = battle->currentPhase;
    currentStep = battle->currentStep;
    battle->gameEvents.push_back(self);
    gameEventClassName = GetClassName();
    roundNumber = battle->roundNumber;
    currentPlayerIndex = battle->currentPlayerIndex;
    {
        // The snapshot and the listeners see the same state: nothing changes between the two.
        Lent<EventCards> found;
        GatherCards(*battle, *found);
        const size_t logged = battle->gameEvents.size();
        TakeSnapshot(*this, *battle, *found, logged >= 2 ? battle->gameEvents[logged - 2].get() : nullptr);
        for (const auto& [card, listener] : found->listeners) listener->GameEventOccured(self);
    }

    UIEventGameEventCreated message;
    message.gameEvent = self;
    engine::MessageBroker::Instance().Publish(message);

    AfterBroadCast();
    gameEventDataString.reset();
    if (HoldsSharedTarget())
        gameEventDataString = SaveToString();
    else
        dataStringPending_ = true;
}

const std::optional<std::string>& GameEvent::DataString() {
    if (dataStringPending_) {
        dataStringPending_ = false;
        gameEventDataString = SaveToString();
    }
    return gameEventDataString;
}

void GameEvent::SetSnapshot(const SnapshotNumbers& lists, const GameEvent* same) {
    const auto views = SnapshotLists();
    if (same && same != this && same->snapshotBlock_) {
        const auto theirs = same->SnapshotLists();
        bool equal = true;
        for (size_t i = 0; i < kSnapshotLists && equal; ++i)
            equal = lists[i].size() == theirs[i]->size_ && std::equal(lists[i].begin(), lists[i].end(), theirs[i]->data_);
        if (equal) {
            snapshotBlock_ = same->snapshotBlock_;
            for (size_t i = 0; i < kSnapshotLists; ++i) {
                views[i]->data_ = theirs[i]->data_;
                views[i]->size_ = theirs[i]->size_;
            }
            return;
        }
    }
    size_t total = 0;
    for (const auto& list : lists) total += list.size();
    std::shared_ptr<int32_t[]> block = total ? std::make_shared<int32_t[]>(total) : nullptr;
    int32_t* at = block.get();
    for (size_t i = 0; i < kSnapshotLists; ++i) {
        views[i]->data_ = at;
        views[i]->size_ = static_cast<uint32_t>(lists[i].size());
        if (!lists[i].empty()) at = std::copy(lists[i].begin(), lists[i].end(), at);
    }
    snapshotBlock_ = std::move(block);
}

json::Json GameEvent::ToJson() {
    json::Json out = json::Json::object();
    json::JsonWriter w(out);
    WriteFields(w);
    return out;
}

std::string GameEvent::SaveToString() {
    BeforeSerialise();
    std::string out;
    out.reserve(768 + 40 * saveIDs.size());  // the snapshot lists make most of the text
    JsonTextWriter w(out);
    WriteFieldsText(w);
    w.Finish();
    return out;
}

bool GameEvent::ReadFromString(const std::string& text) {
    std::string error;
    auto parsed = json::Parse(text, &error);
    if (!parsed || !parsed->is_object()) {
        engine::LogWarning(GetClassName() + ": unreadable saved event (" + (parsed ? "not an object" : error) + ")");
        return false;
    }
    json::ReadStatus status;
    json::JsonReader r(*parsed, status);
    ReadFields(r);
    if (!status.ok) {
        engine::LogWarning(GetClassName() + ": bad saved event: " + status.error);
        return false;
    }
    return true;
}

CardList GameEvent::GetHandCardsAtThisTime(int playerIndex) const {
    CardList out;
    if (!runData) return out;
    const size_t n = std::min(saveIDs.size(), cardLocationValues.size());
    for (size_t i = 0; i < n; ++i) {
        if (cardLocationValues[i] != CardLocation::Hand) continue;
        CardPtr card = runData->GetCardBySaveID(saveIDs[i]);
        if (card && card->player && card->player->playerIndex == playerIndex) out.push_back(std::move(card));
    }
    return out;
}

}  // namespace fb
