#pragma once
// Player 0 driven from outside the simplest way, one decision per call, through the calls the
// battle screen makes: keep the opening hand, discard the first surplus cards, give a warcry its
// first target, play the first affordable card on its first free slot or target, attack with the
// first ready unit, and block now and then. Header-only so the benchmarks share it with the tests.
#include <memory>

#include "game/battle.h"
#include "game/card.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/target.h"
#include "game/unit.h"

namespace fb::fixture {

// A target naming the card where it lies (a creature on the board keeps its slot).
inline TargetPtr TargetOf(const CardPtr& card) {
    auto t = std::make_shared<Target>();
    t->defenderSaveID = card->saveID;
    t->cardLocation = card->cardLocation;
    t->laneIndex = card->laneIndex;
    t->slotIndex = dynamic_cast<Unit*>(card.get()) && card->cardLocation == CardLocation::Board ? card->slotIndex : -1;
    t->playerIndex = card->player ? card->player->playerIndex : -1;
    return t;
}

struct DecisionStyle {
    bool attacks = true;  // declare attacks (else end the attack step at once)
    bool blocks = true;   // block with the first able unit every other time
};

// One decision of player 0; false once the battle has ended or nothing could be done.
inline bool PlaySimpleDecision(RunData& run, DecisionStyle style = {}) {
    Battle& battle = *run.battle;
    Player& human = *battle.players[0];
    if (battle.HasGameEnded()) return false;
    switch (battle.currentStep) {
        case GameStep::Mulligan:
            human.PerformMulligan({});
            battle.NextTurn();
            return true;
        case GameStep::EndOfTurnDiscard: {
            CardList hand = human.GetCardsAtLocation(CardLocation::Hand);
            hand.resize(hand.size() - static_cast<size_t>(battle.maxPlayerHandSize));
            human.PerformEndOfTurnDiscard(hand);
            battle.NextTurn();
            return true;
        }
        case GameStep::WarcryTrigger: {
            for (auto it = battle.gameEvents.rbegin(); it != battle.gameEvents.rend(); ++it) {
                auto step = std::dynamic_pointer_cast<GameEventTurnStepBegun>(*it);
                if (!step || step->warcryCardSaveID == 0) continue;
                CardPtr card = run.GetCardBySaveID(step->warcryCardSaveID);
                auto targets = card ? card->GetTargets(false) : TargetList{};
                battle.PlayerCommand(card, targets.empty() ? nullptr : targets.front(), true);
                return true;
            }
            return false;
        }
        case GameStep::Main:
            for (const CardPtr& card : human.GetCardsAtLocation(CardLocation::Hand)) {
                const bool isUnit = dynamic_cast<Unit*>(card.get()) != nullptr;
                for (const TargetPtr& t : card->GetTargets(false)) {
                    if (isUnit && (t->cardLocation != CardLocation::Board || t->defenderSaveID != -1)) continue;
                    if (!card->CanAffordCost(t)) continue;
                    battle.PlayerCommand(card, t, true);
                    return true;
                }
            }
            battle.NextStep();
            return true;
        case GameStep::Attacking:
            if (style.attacks)
                for (const auto& unit : human.GetBoardUnits()) {
                    auto targets = unit->GetTargets(false);
                    if (targets.empty()) continue;
                    battle.PlayerCommand(unit, targets.front(), true);
                    return true;
                }
            battle.NextStep();
            return true;
        case GameStep::Defending:
            if (style.blocks && battle.gameEvents.size() % 2 == 0) {
                for (const auto& unit : human.GetBoardUnits())
                    if (!unit->GetTargets(false).empty()) {
                        battle.PlayerCommand(unit, TargetOf(unit), true);
                        return true;
                    }
            }
            battle.NextStep();
            return true;
        default:
            return false;
    }
}

}  // namespace fb::fixture
