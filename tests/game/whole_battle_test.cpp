// Whole battles between two 40-card decks, driven only by calls: player 0 by the test, player 1
// by the fixture computer. The invariants hold after every call and the battle ends exactly once.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/registry.h"
#include "support/battle_fixture.h"

namespace fb {
namespace {

using namespace fixture;

GameOptions MixedDecks(bool mulligan) {
    GameOptions o;
    o.noMulligan = !mulligan;
    o.noInitialShuffle = false;
    const char* kinds[] = {"FixtureCreature",      "FixtureWarcryCreature", "FixtureTrapCreature",
                           "FixtureBoltSpell",     "FixtureAmbushTrap",     "FixtureSiegeCreature",
                           "FixtureEnragedCreature", "FixtureInvaderCreature"};
    for (int i = 0; i < 40; ++i) {
        o.humanDeck.push_back(kinds[i % 8]);
        o.enemyDeck.push_back(kinds[(i * 3 + 1) % 8]);
    }
    return o;
}

TEST(WholeBattle, SeededBattlesEndOnceWithTheInvariantsHoldingAfterEveryCall) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        engine::RulesRandom().Seed(seed);
        engine::LogCapture log;
        Game game = MakeGame(MixedDecks(seed % 2 == 0));
        ASSERT_EQ(CheckInvariants(game.battle()), "");
        int calls = 0;
        while (calls < 2000 && PlayHumanDecision(game)) {
            ++calls;
            ASSERT_EQ(CheckInvariants(game.battle()), "") << "after call " << calls;
        }
        Battle& battle = game.battle();
        EXPECT_TRUE(battle.HasGameEnded()) << "no end after " << calls << " calls";
        EXPECT_EQ(CountEvents(battle, "GameEventGameEnded"), 1);
        EXPECT_GE(battle.roundNumber, 2);
        EXPECT_GT(CountEvents(battle, "GameEventUnitAttackDeclared"), 0);
        EXPECT_GT(std::static_pointer_cast<FixtureOpponentBattle>(game.room)->mainPhaseMoves, 0);
        EXPECT_FALSE(log.Contains("action limit")) << "the safety bound is never reached in play";
        // Nothing more happens once the battle is over.
        const size_t events = battle.gameEvents.size();
        EXPECT_FALSE(PlayHumanDecision(game));
        EXPECT_EQ(battle.gameEvents.size(), events);
    }
}

// A computer that never stops playing: the bound ends its main phase with a log line.
class EndlessOpponent : public RoomBattle {
    FB_CLASS(EndlessOpponent)
public:
    int asked = 0;
    bool PlayMainPhase(Player*) override {
        ++asked;
        return true;
    }
};

TEST(WholeBattle, TheComputersMainPhaseAlwaysEnds) {
    Registry::Rooms().Add<EndlessOpponent>();
    Game game = MakeGame(WithRoom("EndlessOpponent"));
    engine::LogCapture log;
    game.battle().NextStep();  // the computer's turn
    auto room = std::static_pointer_cast<EndlessOpponent>(game.room);
    EXPECT_EQ(room->asked, Battle::kMaxComputerActionsPerTurn);
    EXPECT_TRUE(log.Contains("action limit"));
    EXPECT_EQ(game.battle().currentPlayerIndex, 0);
    EXPECT_EQ(game.battle().currentStep, GameStep::Main);
}

}  // namespace
}  // namespace fb
