// The four tutorial battles played through the rules by following their instructions.
#include <gtest/gtest.h>

#include "battles/tutorial_battles.h"
#include "battles/tutorial_cards.h"
#include "engine/core/random.h"
#include "game/fort.h"
#include "support/tutorial_driver.h"

namespace fb {
namespace {

using tutorialtest::Driver;

// Round 3's last lesson forbids ending the turn until the computer's lane-2 fort falls. When
// the attacks of that turn do not break it, the battle must still go on to its end.
TEST(TutorialBattles, Battle02GoesOnWhenTheLastLessonsAttacksFail) {
    engine::RulesRandom().Seed(3);
    Driver d(std::make_shared<Battle02>());
    d.Settle();
    while (!tutorial::HasRestriction(d.computer(), "Battle02TutorialInstruction11") && d.Act()) d.Settle();
    ASSERT_TRUE(tutorial::HasRestriction(d.computer(), "Battle02TutorialInstruction11"));
    auto fort = d.computer().GetForts().at(2);
    fort->initialHP = 40;  // the attacks of this turn cannot break it
    d.human().GetForts().at(1)->initialHP = 40;  // nor the computer's next turn the human's last fort
    for (int i = 0; i < 20; ++i) {  // nor empty the computer's draw pile
        auto card = std::make_shared<TutorialRedCreature01>();
        card->cardLocation = CardLocation::DrawPile;
        d.computer().AddCard(card, true);
        auto own = std::make_shared<TutorialYellowCreature06>();
        own->cardLocation = CardLocation::DrawPile;
        d.human().AddCard(own, true);
    }
    while (d.battle().roundNumber == 3 && d.battle().currentPlayerIndex == 0 && d.Act()) d.Settle();
    fort->initialHP = 2;
    d.PlayToEnd();
    EXPECT_FALSE(d.stuck) << d.lessons.back().instruction;
    EXPECT_EQ(d.Winner(), 0);
}

TEST(TutorialBattles, Seeds) {
    for (int n : {2, 4})
        for (int seed = 1; seed <= 20; ++seed) {
            engine::RulesRandom().Seed(seed);
            std::shared_ptr<RoomBattle> room;
            if (n == 2) room = std::make_shared<Battle02>();
            if (n == 4) room = std::make_shared<Battle04>();
            Driver d(room);
            int decisions = d.PlayToEnd();
            printf("battle %d seed %d: decisions %d winner %d stuck %d round %d last [%s]\n", n, seed, decisions, d.Winner().value_or(-1), d.stuck, d.battle().roundNumber, d.lessons.back().instruction.c_str());
        }
}

TEST(TutorialBattles, Dump) {
    for (int n = 1; n <= 4; ++n) {
        engine::RulesRandom().Seed(1);
        std::shared_ptr<RoomBattle> room;
        if (n == 1) room = std::make_shared<Battle01>();
        if (n == 2) room = std::make_shared<Battle02>();
        if (n == 3) room = std::make_shared<Battle03>();
        if (n == 4) room = std::make_shared<Battle04>();
        Driver d(room);
        int decisions = d.PlayToEnd();
        printf("== battle %d: decisions %d winner %d stuck %d pauses %d round %d\n", n, decisions, d.Winner().value_or(-1), d.stuck, d.pauses, d.battle().roundNumber);
        for (auto& m : d.messages) printf("  %s\n", m.c_str());
        for (auto& l : d.lessons) {
            printf("  L [%s]", l.instruction.c_str());
            for (auto& r : l.restrictions) printf(" %s", r.c_str());
            printf("\n");
        }
    }
}

}  // namespace
}  // namespace fb
