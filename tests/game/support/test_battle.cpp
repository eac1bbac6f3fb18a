/*
 * Builds a two-player battle by hand without starting it, so the event log is empty and neither
 * player has cards until a test puts some in. The run owns the battle; the raw pointers are
 * shortcuts into it.
 */
#include "test_battle.h"

#include "engine/core/broker.h"

namespace fb::test {

TestBattle::TestBattle() {
    auto b = std::make_shared<Battle>();
    b->runData = run.get();
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_shared<Player>();
        p->runData = run.get();
        p->playerIndex = i;
        p->isAIControlled = i == 1;
        p->maxMana = 2;
        b->players.push_back(p);
    }
    run->battle = b;
    room->runData = run.get();
    run->currentRoom = room;
    battle = b.get();
    p0 = b->players[0].get();
    p1 = b->players[1].get();
    b->currentPlayerIndex = 0;
    b->currentPhase = GamePhase::Main;
    b->currentStep = GameStep::Main;
    // Combat is skipped in round 1, so the battle stands one round later.
    b->roundNumber = 2;
}

// The broker is one instance for the whole process and outlives the battle; it is cleared before
// the run and its cards are released.
TestBattle::~TestBattle() { engine::MessageBroker::Instance().Clear(); }

void TestBattle::AddFortsAndDice(Player* player) {
    for (int lane = 0; lane < 3; ++lane) Put(player, std::make_shared<Fort>(), CardLocation::Forts, lane, 0);
    for (int lane = 0; lane < 3; ++lane) {
        auto d = Put(player, std::make_shared<fb::Dice>(), CardLocation::Shield, lane, 0);
        // -1 means that the die sits on no unit.
        d->augmentedUnitSaveID = -1;
    }
}

std::vector<std::string> TestBattle::EventNames(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < battle->gameEvents.size(); ++i) out.push_back(battle->gameEvents[i]->GetClassName());
    return out;
}

int IndexIn(const Player& player, const Card& card) { return player.IndexOf(&card); }

}  // namespace fb::test
