// Room battles: building a battle when the room is entered, setting up the rest of it when the
// battle screen asks, and the neutral answers of the computer's decision slots.
#include "game/room_battle.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "game/battle.h"
#include "game/deck.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/ui_messages.h"
#include "game/unit.h"

namespace fb {

// Entering the room builds a fresh Battle with two players and their cards, stores it on the run
// and announces it through the message broker. The rest waits for a second call,
// SetupRestOfBattle, which refuses to work without that battle; it adds forts and dice, draws the
// opening hands, settles who starts, and then begins the first turn or opens the mulligans. The
// two halves share their state through runData->battle and the flags of the room. The decision
// methods below them are the computer's fallback answers, and all but ChooseDefender answer
// without looking at the battle.
void RoomBattle::EnterRoom() { BeginBattle(); }

void RoomBattle::BeginBattle() {
    RunData* run = runData;
    if (!run) {
        engine::LogError(GetClassName() + ": a battle room was entered outside a run; no battle begins");
        return;
    }
    CardList humanCards;
    if (isTutorialBattle) {
        humanCards = playerCards;
    } else {
        auto deck = run->GetCurrentDeck();
        // Giving up here comes before run->battle is assigned, so a run without a matching deck
        // keeps whatever battle it had.
        if (!deck) {
            engine::LogWarning(GetClassName() + ": the run has no deck with save id " +
                               std::to_string(run->currentDeckSaveID) + "; no battle begins");
            return;
        }
        humanCards = deck->GetCardsInDeck();
    }

    auto battle = std::make_shared<Battle>();
    battle->runData = run;
    // The run shares ownership of the battle, while the battle points back at the run with a plain
    // pointer that ~RunData clears.
    run->battle = battle;
    for (int index = 0; index < 2; ++index) {
        auto player = std::make_shared<Player>();
        player->runData = run;
        player->playerIndex = index;
        player->maxMana = 2;
        // Index 0 is the human and index 1 the computer. The two card loops below rely on that
        // order.
        player->isAIControlled = index == 1;
        battle->players.push_back(player);
    }
    for (const CardPtr& card : humanCards)
        if (card) battle->players[0]->AddCard(card, true);
    for (const CardPtr& card : enemyCards)
        if (card) battle->players[1]->AddCard(card, true);

    // Published last, so that a listener finds both players and their cards already handed over in
    // run->battle.
    engine::MessageBroker::Instance().Publish(UIEventStartBattle{});
}

void RoomBattle::SetupRestOfBattle() {
    Battle* battle = runData && runData->battle ? runData->battle.get() : nullptr;
    if (!battle || battle->players.size() != 2) {
        engine::LogError(GetClassName() + ": SetupRestOfBattle without a battle of two players");
        return;
    }
    battle->currentPhase = GamePhase::Setup;
    battle->BroadCastGameEvent(std::make_shared<GameEventGameStarted>());

    const auto players = battle->players;  // a copy: listeners never change the list, but be safe
    for (const auto& player : players) {
        const std::vector<Faction> factions = player->GetDeckFactions();
        // A deck with fewer than three factions leaves the later lanes Neutral: with two factions,
        // lanes 0 and 1 take them and lane 2 falls back.
        auto laneFaction = [&](int lane) {
            return lane < static_cast<int>(factions.size()) ? factions[static_cast<size_t>(lane)] : Faction::Neutral;
        };
        for (int lane = 0; lane < 3; ++lane) {
            auto fort = std::make_shared<Fort>();
            fort->cardLocation = CardLocation::Forts;
            fort->laneIndex = lane;
            fort->faction = laneFaction(lane);
            player->AddCard(fort, false);
        }
        for (int lane = 0; lane < 3; ++lane) {
            auto die = std::make_shared<Dice>();
            die->cardLocation = CardLocation::Limbo;
            die->laneIndex = lane;
            die->faction = laneFaction(lane);
            player->AddCard(die, false);
        }
    }
    // Shuffling has to come before the opening draws, or the hands would follow the order in which
    // the cards were added. noInitialShuffle asks for exactly that order.
    if (!noInitialShuffle)
        for (const auto& player : players) player->ShuffleDrawPile();
    for (const auto& player : players)
        for (int i = 0; i < player->startingHandSize; ++i) player->DrawACard(nullptr, true);

    battle->startingPlayerIndex = startingPlayerIndex;
    // The player who does not start is made the current one: a startingPlayerIndex of 0 gives 1,
    // any other value gives 0. That player also gets one more maxMana, so the 2 set in BeginBattle
    // becomes 3.
    battle->currentPlayerIndex = startingPlayerIndex == 0 ? 1 : 0;
    for (const auto& player : players)
        if (player->playerIndex == battle->currentPlayerIndex) player->maxMana += 1;

    if (noMulligan) {
        battle->NextTurn();
        return;
    }
    // The computer goes first, so players 0 (human) and 1 (computer) are handled as 1, 0. Its
    // mulligan is finished inside the loop, and the human's, announced last, is left open when the
    // method returns.
    std::vector<std::shared_ptr<Player>> order = players;
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a->isAIControlled && !b->isAIControlled; });
    for (const auto& player : order) {
        battle->currentStep = GameStep::Mulligan;
        auto started = std::make_shared<GameEventMulliganStarted>();
        started->playerIndex = player->playerIndex;
        battle->BroadCastGameEvent(started);
        if (!player->isAIControlled) continue;
        // The computer redraws its whole hand when nothing in it costs less than 2.
        const CardList hand = player->GetCardsAtLocation(CardLocation::Hand);
        const bool keep = std::any_of(hand.begin(), hand.end(), [](const CardPtr& c) { return c->GetCost(nullptr) < 2; });
        player->PerformMulligan(keep ? CardList{} : hand);
    }
}

bool RoomBattle::PlayMainPhase(Player* player) {
    (void)player;
    return false;
}

TargetPtr RoomBattle::BuildAttackTarget(Player* player) {
    (void)player;
    return nullptr;
}

std::shared_ptr<Unit> RoomBattle::ChooseDefender(Player* player) {
    if (!player) return nullptr;
    // The first unit in board order that has a target is chosen; there is no comparison between
    // candidates.
    for (const auto& unit : player->GetBoardUnits())
        if (!unit->GetTargets(false).empty()) return unit;
    return nullptr;
}

TargetPtr RoomBattle::ChooseWarcryTarget(const CardPtr& warcryCard) {
    (void)warcryCard;
    return nullptr;
}

CardList RoomBattle::GetRewardedCards() { return {}; }

std::vector<std::shared_ptr<RoomBattle>> RoomBattle::GetAllBattles() {
    std::vector<std::shared_ptr<RoomBattle>> out;
    int missing = 0;
    for (int number = 1; number <= 50; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "Battle%02d", number);
        // Numbers 1 and 50 give "Battle01" and "Battle50". An unregistered room adds no entry, so
        // the later ones move down: without Battle03, index 2 holds Battle04.
        if (auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create(name)))
            out.push_back(std::move(room));
        else
            ++missing;
    }
    if (missing > 0)
        engine::LogWarning("GetAllBattles: " + std::to_string(missing) + " campaign battle rooms are not registered");
    return out;
}

}  // namespace fb
