/*
 * Builds a campaign battle through the rules and by default stops at the human's first main step.
 * MakeRulesBattle relies on the battles having been registered before the first test, and seeds
 * the random source before creating the run so that a seed repeats its battle.
 */
#include "support/rules_battle.h"

#include <gtest/gtest.h>

#include "battles/register_battles.h"
#include "cards/default_decks.h"
#include "engine/core/random.h"
#include "game/deck.h"
#include "game/room.h"
#include "game/room_battle.h"

namespace fb::screentest {

namespace {

struct Registration : ::testing::Environment {
    void SetUp() override { RegisterAllBattles(); }
};
// googletest owns the environment and calls SetUp before the first test; the variable exists for
// that side effect.
[[maybe_unused]] auto* const kRegistration = ::testing::AddGlobalTestEnvironment(new Registration);

}  // namespace

CardPtr RulesBattle::HandCard(const std::function<bool(Card&)>& pred) const {
    for (const CardPtr& c : human().GetCardsAtLocation(CardLocation::Hand))
        if (pred(*c)) return c;
    return nullptr;
}

RulesBattle MakeRulesBattle(const std::string& roomName, int seed, bool keepMulligan) {
    engine::RulesRandom().Seed(static_cast<uint64_t>(seed));
    RulesBattle b;
    b.run = MainRun::RunWithFirstDefaultDeck();
    b.run->isPvE = true;
    auto room = Room::Create(roomName);
    b.run->EnterNewRoom(room);
    if (!b.run->battle) {
        ADD_FAILURE() << roomName << " built no battle";
        return b;
    }
    b.run->GetCurrentRoomBattle()->SetupRestOfBattle();
    if (keepMulligan && b.battle().currentStep == GameStep::Mulligan) {
        // An empty selection keeps the whole hand.
        b.human().PerformMulligan({});
        b.battle().NextTurn();
    }
    return b;
}

}  // namespace fb::screentest
