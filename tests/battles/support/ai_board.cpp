/*
 * Arranges a two-player battle by writing its state directly, with no room entry or mulligan. The
 * constructor links run, battle and players first, then gives each side three forts and three dice
 * through Put, so a test adds only its own cards. Attack jumps the same way to a pending attack.
 */
#include "ai_board.h"

#include "engine/core/broker.h"

namespace fb::aitest {

// A test's own list wins. Otherwise the opponent's targets are kept only where the card behind
// them is a unit, so forts and dice drop out.
TargetList TargetSpell::GetOverridableTargets(bool forAI) {
    (void)forAI;
    if (targets) return targets(*this);
    TargetList out;
    Player* enemy = player ? player->GetOpponent() : nullptr;
    if (!enemy) return out;
    for (auto& t : enemy->GetAllTargets())
        if (dynamic_cast<Unit*>(t->GetDefenderCard(runData).get())) out.push_back(t);
    return out;
}

AiBoard::AiBoard(std::shared_ptr<RoomBattle> room) {
    auto b = std::make_shared<Battle>();
    b->runData = run.get();
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_shared<Player>();
        p->runData = run.get();
        p->playerIndex = i;
        p->isAIControlled = i == 1;
        p->maxMana = 5;
        p->currentMana = 5;
        b->players.push_back(p);
    }
    run->battle = b;
    if (room) {
        room->runData = run.get();
        run->currentRoom = room;
    }
    // Borrowed pointers: the run owns the battle, and the battle its players.
    battle = b.get();
    human = b->players[0].get();
    computer = b->players[1].get();
    b->currentPlayerIndex = 1;
    b->currentPhase = GamePhase::Main;
    b->currentStep = GameStep::Main;
    b->roundNumber = 2;
    for (Player* p : {human, computer}) {
        for (int lane = 0; lane < 3; ++lane)
            forts[p->playerIndex].push_back(Put(p, std::make_shared<Fort>(), CardLocation::Forts, lane, -1));
        for (int lane = 0; lane < 3; ++lane) {
            auto d = Put(p, std::make_shared<Dice>(), CardLocation::Shield, lane, -1);
            d->augmentedUnitSaveID = -1;
            dice[p->playerIndex].push_back(d);
        }
    }
}

// The broker is one shared instance, so it is emptied here to keep this board's subscribers from
// reaching the next test.
AiBoard::~AiBoard() { engine::MessageBroker::Instance().Clear(); }

// Logs no event itself. `lane` must be 0 to 2, as it indexes the forts unchecked.
void AiBoard::Attack(const std::shared_ptr<Unit>& attacker, int lane) {
    Player* defender = attacker->player->GetOpponent();
    battle->currentPlayerIndex = attacker->player->playerIndex;
    battle->currentPhase = GamePhase::Combat;
    battle->currentStep = GameStep::Defending;
    battle->attackingTarget = std::make_shared<Target>();
    battle->attackingTarget->sourceCardSaveID = attacker->saveID;
    battle->attackingTarget->defenderSaveID = forts[defender->playerIndex][static_cast<size_t>(lane)]->saveID;
    battle->attackingTarget->cardLocation = CardLocation::Forts;
    battle->attackingTarget->laneIndex = lane;
}

}  // namespace fb::aitest
