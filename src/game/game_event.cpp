// The event pipeline: log, snapshot, delivery to the active listeners, the UI message and the
// event's JSON text.
#include "game/game_event.h"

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

// The visible cards in snapshot order: both hands (player 0 first), then the board units, the
// set traps, the dice and the forts, each of player 0 then player 1, every group in list order.
template <class F>
void ForEachVisibleCard(const Battle& battle, F&& f) {
    auto each = [&](auto&& keep) {
        for (const auto& p : battle.players)
            if (p)
                for (const CardPtr& c : p->cards)
                    if (c && keep(*c)) f(*c);
    };
    each([](const Card& c) { return c.cardLocation == CardLocation::Hand; });
    each([](const Card& c) { return c.cardLocation == CardLocation::Board && c.Kinds().unit; });
    each([](const Card& c) { return c.cardLocation == CardLocation::Traps; });
    each([](const Card& c) { return c.cardLocation != CardLocation::RemovedFromGame && c.Kinds().dice; });
    each([](const Card& c) { return c.cardLocation != CardLocation::RemovedFromGame && c.Kinds().fort; });
}

void TakeSnapshot(GameEvent& e, const Battle& battle) {
    size_t n = 0;
    ForEachVisibleCard(battle, [&n](const Card&) { ++n; });
    for (auto* list : {&e.saveIDs, &e.costStats, &e.initialCostStats, &e.powerStats, &e.initialPowerStats, &e.hpStats,
                       &e.baseHPStats}) {
        list->clear();
        list->reserve(n);
    }
    e.cardLocationValues.clear();
    e.cardLocationValues.reserve(n);

    SnapshotModifierScope modifiers(battle);
    ForEachVisibleCard(battle, [&e](const Card& visible) {
        Card& card = const_cast<Card&>(visible);  // the stat queries are not const; they change nothing
        e.saveIDs.push_back(card.saveID);
        e.costStats.push_back(card.GetCost(nullptr));
        e.initialCostStats.push_back(card.GetInitialCost());
        e.cardLocationValues.push_back(card.cardLocation);
        const CardKinds& kinds = card.Kinds();
        if (Unit* unit = kinds.unit) {
            e.powerStats.push_back(unit->GetPower(nullptr));
            e.initialPowerStats.push_back(unit->GetInitialPower());
            e.hpStats.push_back(unit->GetHP());
            e.baseHPStats.push_back(unit->initialHP);
        } else if (Fort* fort = kinds.fort) {
            e.powerStats.push_back(0);
            e.initialPowerStats.push_back(0);
            e.hpStats.push_back(fort->GetHP());
            e.baseHPStats.push_back(fort->initialHP);
        } else if (Dice* die = kinds.dice) {
            e.powerStats.push_back(0);
            e.initialPowerStats.push_back(0);
            e.hpStats.push_back(die->currentNumber);
            e.baseHPStats.push_back(0);
        } else {
            e.powerStats.push_back(0);
            e.initialPowerStats.push_back(0);
            e.hpStats.push_back(0);
            e.baseHPStats.push_back(0);
        }
    });

    e.currentManaValues.clear();
    e.maxManaValues.clear();
    e.drawPileValues.clear();
    e.discardPileValues.clear();
    for (const auto& p : battle.players) {
        if (!p) continue;
        e.currentManaValues.push_back(p->currentMana);
        e.maxManaValues.push_back(p->GetMaxMana());
        int draw = 0;
        int discard = 0;
        for (const auto& c : p->cards) {
            if (!c) continue;
            if (c->cardLocation == CardLocation::DrawPile) ++draw;
            if (c->cardLocation == CardLocation::DiscardPile) ++discard;
        }
        e.drawPileValues.push_back(draw);
        e.discardPileValues.push_back(discard);
    }

    e.lastDiscardPileSaveID = -1;
    e.firstDrawPileSaveID = -1;
    if (!battle.players.empty() && battle.players[0]) {
        for (const auto& c : battle.players[0]->cards) {
            if (!c) continue;
            if (c->cardLocation == CardLocation::DiscardPile) e.lastDiscardPileSaveID = c->saveID;
            if (c->cardLocation == CardLocation::DrawPile && e.firstDrawPileSaveID == -1)
                e.firstDrawPileSaveID = c->saveID;
        }
    }
}

// A list of listeners lent for one delivery. Deliveries nest (a listener raises events), so the
// lists are kept in a pool and reused: most events then allocate no list at all.
struct ListenerBuffer {
    using List = std::vector<std::pair<CardPtr, IGameEventOccurred*>>;
    static std::vector<List>& Pool() {
        static std::vector<List> pool;
        return pool;
    }
    ListenerBuffer() {
        if (!Pool().empty()) {
            list = std::move(Pool().back());
            Pool().pop_back();
        }
    }
    ~ListenerBuffer() {
        list.clear();  // the cards are not kept alive by the pool
        Pool().push_back(std::move(list));
    }
    ListenerBuffer(const ListenerBuffer&) = delete;
    ListenerBuffer& operator=(const ListenerBuffer&) = delete;
    List list;
};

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
    TakeSnapshot(*this, *battle);

    {
        // The listening active cards as they stand now (list order, player 0 first); a card
        // that joins during the delivery hears only later events.
        ListenerBuffer buffer;
        for (const auto& p : battle->players) {
            if (!p) continue;
            for (const CardPtr& c : p->cards)
                if (c && IsActiveCard(*c))
                    if (IGameEventOccurred* listener = c->Kinds().listener) buffer.list.emplace_back(c, listener);
        }
        for (const auto& [card, listener] : buffer.list) listener->GameEventOccured(self);
    }

    UIEventGameEventCreated message;
    message.gameEvent = self;
    engine::MessageBroker::Instance().Publish(message);

    AfterBroadCast();
    gameEventDataString.reset();
    gameEventDataString = SaveToString();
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
