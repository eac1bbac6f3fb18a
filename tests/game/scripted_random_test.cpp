// The rules' random source can be replaced for a test: every roll and shuffle scripted exactly.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.h"
#include "game/dice.h"
#include "game/shuffle.h"
#include "support/battle_fixture.h"

namespace fb {
namespace {

using engine::ScriptedRandom;

// Each entry of an order names the old index of the element wanted at that place. With values of
// index times 10, {2, 0, 4, 1, 3} must give 20, 0, 40, 10, 30. The empty and one-element lists
// cover the cases where no draw is made.
TEST(ScriptedRandom, ShuffleAnswersPutEveryListInTheOrderAsked) {
    const std::vector<std::vector<int>> orders = {{}, {0}, {1, 0}, {0, 1}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}, {1, 2, 3, 4, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        std::vector<int> list(order.size());
        for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int>(i) * 10;
        ScriptedRandom script(ScriptedRandom::ShuffleAnswers(order));
        Shuffle(list, script);
        std::vector<int> want;
        for (int from : order) want.push_back(from * 10);
        EXPECT_EQ(list, want);
        EXPECT_TRUE(script.Faults().empty());
        EXPECT_EQ(script.Left(), 0u);
        // One draw per index but the last, each from [i, n).
        ASSERT_EQ(script.Draws().size(), order.empty() ? 0 : order.size() - 1);
        // The ASSERT above ends the test on a wrong count, so this loop never indexes past the
        // order. Five elements give the ranges [0, 5), [1, 5), [2, 5) and [3, 5).
        for (size_t i = 0; i < script.Draws().size(); ++i) {
            EXPECT_EQ(script.Draws()[i].min, static_cast<int>(i));
            EXPECT_EQ(script.Draws()[i].maxExclusive, static_cast<int>(order.size()));
        }
    }
}

TEST(ScriptedRandom, FaultsAreRecordedAndAnswerTheMinimum) {
    ScriptedRandom script{3, 9};
    EXPECT_EQ(script.Range(1, 7), 3);
    // The rejected 9 is still used up, which is why the next call runs past the end instead of
    // meeting 9 again.
    EXPECT_EQ(script.Range(1, 7), 1) << "9 lies outside [1, 7)";
    EXPECT_EQ(script.Range(2, 5), 2) << "past the end of the script";
    ASSERT_EQ(script.Faults().size(), 2u);
    EXPECT_NE(script.Faults()[0].find("9 is outside [1, 7)"), std::string::npos) << script.Faults()[0];
    EXPECT_NE(script.Faults()[1].find("past the end"), std::string::npos) << script.Faults()[1];
    // A draw records the answer actually handed out, so the second one holds the fallback 1 and
    // not the scripted 9.
    EXPECT_EQ(script.Draws(), (std::vector<ScriptedRandom::Draw>{{1, 7, 3}, {1, 7, 1}, {2, 5, 2}}));
}

TEST(ScriptedRandom, AScopeReplacesTheRulesSourceAndLeavesTheSeededOneAlone) {
    engine::RulesRandom().Seed(5);
    const auto seeded = engine::RulesRandom().GetState();
    {
        ScriptedRandom outer{4};
        engine::ScopedRulesSource useOuter(outer);
        {
            // The script is declared before its scope, so it is destroyed after it and the
            // installed source never outlives its object.
            ScriptedRandom inner{2};
            engine::ScopedRulesSource useInner(inner);
            EXPECT_EQ(engine::RulesSource().Range(0, 10), 2);
        }
        // Had the inner draw reached the outer script, the 4 would be gone and this call would
        // answer the minimum 0 with a fault.
        EXPECT_EQ(engine::RulesSource().Range(0, 10), 4);
        EXPECT_TRUE(outer.Faults().empty());
    }
    EXPECT_EQ(&engine::RulesSource(), &engine::RulesRandom());
    EXPECT_EQ(engine::RulesRandom().GetState(), seeded) << "the scripted draws took nothing from the seeded source";
}

TEST(ScriptedRandom, ABattleShufflesAndRollsExactlyAsScripted) {
    // Both draw piles reversed, then the human's three dice of the first turn.
    std::vector<int> reversed(40);
    for (int i = 0; i < 40; ++i) reversed[static_cast<size_t>(i)] = 39 - i;
    ScriptedRandom script;
    script.Add(ScriptedRandom::ShuffleAnswers(reversed));
    script.Add(ScriptedRandom::ShuffleAnswers(reversed));
    script.Add({6, 1, 4});
    // The script must be installed before MakeGame, because the shuffles and the first roll happen
    // inside that call.
    engine::ScopedRulesSource scripted(script);

    fixture::GameOptions options;
    options.noInitialShuffle = false;
    auto game = fixture::MakeGame(options);
    EXPECT_TRUE(script.Faults().empty()) << ::testing::PrintToString(script.Faults());
    // All 81 answers are used: 39 for each 40-card shuffle and 3 for the dice.
    EXPECT_EQ(script.Left(), 0u);

    // The deck's last five cards are the opening hand, the last on top; the first is now at the bottom.
    for (Player* player : {&game.human(), &game.computer()}) {
        std::vector<int32_t> hand, pile;
        for (const auto& c : player->GetCardsAtLocation(CardLocation::Hand)) hand.push_back(c->saveID);
        for (const auto& c : player->GetCardsAtLocation(CardLocation::DrawPile)) pile.push_back(c->saveID);
        ASSERT_EQ(hand.size(), player == &game.human() ? 6u : 5u) << "the human has drawn for the first turn";
        EXPECT_TRUE(std::is_sorted(hand.rbegin(), hand.rend()));
        EXPECT_TRUE(std::is_sorted(pile.rbegin(), pile.rend()));
        // Both lists fall from front to back, so this compares the hand's smallest id with the
        // pile's largest and thereby covers every pair.
        EXPECT_GT(hand.back(), pile.front());
    }
    std::vector<int> rolled;
    for (const auto& die : game.human().GetDice()) rolled.push_back(die->GetNumber());
    EXPECT_EQ(rolled, (std::vector<int>{6, 1, 4}));
}

}  // namespace
}  // namespace fb
