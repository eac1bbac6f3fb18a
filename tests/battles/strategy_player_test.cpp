// Player 0 played by a strategy from outside (the driver of battle-sim and screen-bot): asking
// again changes nothing, and the strategy's choosing leaves the rules' random source alone.
#include <gtest/gtest.h>

#include "battles/strategies.h"
#include "battles/strategy_player.h"
#include "cards/default_decks.h"
#include "engine/core/broker.h"
#include "engine/core/random.h"
#include "game/battle.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"

namespace fb {
namespace {

TEST(StrategyPlayer, AStepPlayer0IsDoneWithStaysDoneAndTheRulesSourceIsLeftAlone) {
    for (const char* p0 : {"standard", "aggro", "caster", "control"}) {
        SCOPED_TRACE(p0);
        engine::RulesRandom().Seed(5);
        auto run = MainRun::RunWithFirstDefaultDeck();
        run->isPvE = true;
        auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create("Battle20"));
        ASSERT_TRUE(room);
        run->EnterNewRoom(room);
        room->SetupRestOfBattle();
        Battle& b = *run->battle;
        Player& human = *b.players[0];
        human.PerformMulligan({});
        b.NextTurn();
        StrategyPlayer player(StrategyByName(p0), 5);
        // Through the first turn of player 0 that reaches its attacks.
        int ended = 0;
        for (int call = 0; call < 300 && ended < 3 && !b.HasGameEnded(); ++call) {
            const GameStep step = b.currentStep;
            const StrategyPlayer::Move move = player.Act(b);
            if (move != StrategyPlayer::Move::EndStep) {
                if (move == StrategyPlayer::Move::Wait) b.NextStep();
                continue;
            }
            // Asked again before the step is ended: the same answer, nothing drawn, nothing logged.
            const auto state = engine::RulesRandom().GetState();
            const size_t events = b.gameEvents.size();
            for (int again = 0; again < 3; ++again) EXPECT_EQ(player.Act(b), StrategyPlayer::Move::EndStep);
            EXPECT_EQ(engine::RulesRandom().GetState(), state) << ToString(step);
            EXPECT_EQ(b.gameEvents.size(), events);
            b.NextStep();
            ++ended;
        }
        EXPECT_EQ(ended, 3);
        EXPECT_TRUE(player.TakeProblems().empty());
        engine::MessageBroker::Instance().Clear();
    }
}

}  // namespace
}  // namespace fb
