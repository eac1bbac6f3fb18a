// The computer's search for a move: what it finds once per search, and that every move ends it.
#include <gtest/gtest.h>

#include "support/ai_board.h"

namespace fb::aitest {
namespace {

using ai::HeldCard;
using ai::Search;
using ai::TargetsOf;

TEST(Search, FindsEachCardAsTheRunDoes) {
    AiBoard b;
    b.OnBoard(b.computer, 0, 1);
    b.OnBoard(b.human, 2, 0);
    b.InHand(b.human, std::make_shared<TargetSpell>());
    auto named = [](int saveID) {
        auto t = std::make_shared<Target>();
        t->defenderSaveID = saveID;
        return t;
    };
    TargetList targets = {nullptr, named(-1), named(0), named(9999)};
    for (Player* p : {b.human, b.computer})
        for (const CardPtr& c : p->cards) targets.push_back(named(c->saveID));
    Search search(*b.computer);
    for (const TargetPtr& t : targets) {
        SCOPED_TRACE(t ? t->defenderSaveID : -2);
        EXPECT_EQ(HeldCard(*b.computer, t), t ? t->GetDefenderCard(b.run.get()) : nullptr);
    }
}

// The targets of a card are asked once per search (the same target objects come back), also
// through a search that joins an open one; each kind of move ends the search, even one opened
// by the caller, so that the next question sees the battle the move left.
TEST(Search, TargetsAskedOncePerSearchAndEveryMoveEndsIt) {
    struct Row {
        const char* name;
        std::function<bool(AiBoard&)> move;
    };
    const Row rows[] = {
        {"a card played", [](AiBoard& b) {
             auto creature = b.InHand(b.computer, std::make_shared<Creature>());
             return ai::PlayOnFirstAffordable(*b.computer, creature, TargetsOf(*creature, true));
         }},
        {"a creature moved", [](AiBoard& b) {
             auto creature = b.OnBoard(b.computer, 0, 0);
             return ai::GiveCommand(*b.computer, creature, b.computer->GetEmptyUnitSlots().back(), false);
         }},
        {"a die put on a creature", [](AiBoard& b) {
             return ai::PlaceDieOn(b.dice[1][0], b.OnBoard(b.computer, 0, 0));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AiBoard b;
        b.OnBoard(b.human, 1, 0);
        auto probe = b.InHand(b.computer, std::make_shared<TargetSpell>());
        ASSERT_FALSE(TargetsOf(*probe, true).empty());
        EXPECT_NE(TargetsOf(*probe, true).front(), TargetsOf(*probe, true).front());  // no search: asked anew

        Search outer(*b.computer);
        const TargetPtr first = TargetsOf(*probe, true).front();
        {
            Search joined(*b.computer);
            EXPECT_EQ(TargetsOf(*probe, true).front(), first);
        }
        EXPECT_EQ(TargetsOf(*probe, true).front(), first);  // the joined search left it open

        ASSERT_TRUE(row.move(b));
        EXPECT_NE(TargetsOf(*probe, true).front(), first);
        EXPECT_NE(TargetsOf(*probe, true).front(), TargetsOf(*probe, true).front());
    }
}

}  // namespace
}  // namespace fb::aitest
