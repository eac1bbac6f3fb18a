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

void TakeSnapshot(GameEvent& e, const Battle& battle) {
    CardList visible;
    for (const auto& p : battle.players)
        if (p)
            for (auto& c : p->GetCardsAtLocation(CardLocation::Hand)) visible.push_back(c);
    for (auto& u : battle.GetAllBoardUnits()) visible.push_back(u);
    for (auto& c : battle.GetAllPlacedTraps()) visible.push_back(c);
    for (auto& d : battle.GetAllDice()) visible.push_back(d);
    for (auto& f : battle.GetAllForts()) visible.push_back(f);

    const size_t n = visible.size();
    for (auto* list : {&e.saveIDs, &e.costStats, &e.initialCostStats, &e.powerStats, &e.initialPowerStats, &e.hpStats,
                       &e.baseHPStats}) {
        list->clear();
        list->reserve(n);
    }
    e.cardLocationValues.clear();
    e.cardLocationValues.reserve(n);

    SnapshotModifierScope modifiers(battle);
    for (const CardPtr& card : visible) {
        e.saveIDs.push_back(card->saveID);
        e.costStats.push_back(card->GetCost(nullptr));
        e.initialCostStats.push_back(card->GetInitialCost());
        e.cardLocationValues.push_back(card->cardLocation);
        const CardKinds& kinds = card->Kinds();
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
    }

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

}  // namespace

void Battle::BroadCastGameEvent(const GameEventPtr& gameEvent) {
    if (!gameEvent) return;
    // One end per battle: a later end (a surrender after the battle was decided) adds nothing.
    if (dynamic_cast<GameEventGameEnded*>(gameEvent.get())) {
        for (const auto& logged : gameEvents)
            if (dynamic_cast<GameEventGameEnded*>(logged.get())) return;
    }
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

    const CardList listeners = battle->GetAllActiveCards();
    for (const CardPtr& card : listeners)
        if (IGameEventOccurred* listener = card->Kinds().listener) listener->GameEventOccured(self);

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
    out.reserve(1024);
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
