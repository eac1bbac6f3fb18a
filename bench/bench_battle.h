#pragma once
// A battle of catalogue cards for the benchmarks: a run in a room whose computer plays the first
// affordable card on its first target and attacks with every ready unit, and a human side driven
// the same simple way from outside.
#include <memory>
#include <string>

#include "cards/default_decks.h"
#include "cards/register_cards.h"
#include "engine/core/random.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/registry.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "game/support/simple_decisions.h"

namespace fb::bench {

class BenchOpponent : public RoomBattle {
    FB_CLASS(BenchOpponent)
public:
    bool attacks = true;
    bool PlayMainPhase(Player* player) override {
        Battle& battle = *runData->battle;
        for (const CardPtr& card : player->GetCardsAtLocation(CardLocation::Hand)) {
            const bool isUnit = dynamic_cast<Unit*>(card.get()) != nullptr;
            for (const TargetPtr& t : card->GetTargets(true)) {
                if (isUnit && (t->cardLocation != CardLocation::Board || t->defenderSaveID != -1)) continue;
                if (!card->CanAffordCost(t)) continue;
                battle.PlayerCommand(card, t, true);
                return true;
            }
        }
        return false;
    }
    TargetPtr BuildAttackTarget(Player* player) override {
        if (!attacks) return nullptr;
        for (const auto& unit : player->GetBoardUnits())
            for (const TargetPtr& t : unit->GetTargets(false)) {
                t->sourceCardSaveID = unit->saveID;
                return t;
            }
        return nullptr;
    }
    TargetPtr ChooseWarcryTarget(const CardPtr& warcryCard) override {
        auto* warcry = dynamic_cast<IWarcry*>(warcryCard.get());
        auto targets = warcry ? warcry->GetValidWarcryTargets(true) : TargetList{};
        return targets.empty() ? nullptr : targets.front();
    }
};

inline void RegisterBenchClasses() {
    RegisterAllCards();
    Registry::Rooms().Add<BenchOpponent>();
}

// A run in a battle of `humanDeck` against `enemyDeck` (names of built-in decks), set up and in
// the human's first main step.
inline std::unique_ptr<RunData> MakeBenchRun(const std::string& humanDeck, const std::string& enemyDeck, bool attacks,
                                             uint64_t seed) {
    RegisterBenchClasses();
    engine::RulesRandom().Seed(seed);
    auto run = std::make_unique<RunData>();
    auto deck = MainRun::GetDefaultDeck(humanDeck);
    deck->saveID = run->GetNextSaveID();
    run->decks.push_back(deck);
    run->currentDeckSaveID = deck->saveID;
    auto room = std::make_shared<BenchOpponent>();
    room->attacks = attacks;
    room->noMulligan = true;
    room->enemyCards = MainRun::GetDefaultDeck(enemyDeck)->GetCardsInDeck();
    run->EnterNewRoom(room);
    room->SetupRestOfBattle();
    return run;
}

// One human decision, played the simple way (never blocking); false once the battle has ended.
inline bool HumanDecision(RunData& run, bool attacks) {
    return fixture::PlaySimpleDecision(run, {.attacks = attacks, .blocks = false});
}

}  // namespace fb::bench
