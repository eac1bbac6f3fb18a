/*
 * Raises game-ended and trap events on a real battle inside a running shell and compares the
 * achievement ids recorded afterwards. Each test builds a run in a chosen room and may change its
 * deck or forts before it broadcasts the event through the battle itself. The run is installed in
 * the menu control before any event goes out. Completed ids pile up in the control, not in the
 * run, so they carry over from one run to the next within a test.
 */
#include "shell/achievements.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/battle.h"
#include "game/deck.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

using Ids = std::vector<std::string>;

// The shell started with its achievements listening, and a real battle set up as the battle
// screen sets it up; events are raised through the rules' own pipeline.
struct AchievementsFixture : ::testing::Test {
    AchievementsFixture() { h.RunUntil(0.5); }
    MenuControl& mc() { return *h.control; }

    // The mode and the number of completed battles are set before the room is entered, so anything
    // that reads them on entry already sees the values of the case.
    std::shared_ptr<RunData> InBattle(const std::string& room, bool campaign = true, int done = 0) {
        auto run = std::make_shared<RunData>();
        run->BeginRun();
        run->isPvE = campaign;
        run->battlesCompleted = done;
        run->EnterNewRoom(Room::Create(room));
        run->GetCurrentRoomBattle()->SetupRestOfBattle();
        mc().runData = run;
        return run;
    }
    // No battle is fought: the event alone ends it, so the winner is whatever the case names, and
    // decks and forts stay as the test left them.
    void End(RunData& run, int winner) {
        auto ended = std::make_shared<GameEventGameEnded>();
        ended->winningPlayerIndex = winner;
        run.battle->BroadCastGameEvent(ended);
    }
    // Only the card's save id is filled in, so the side a trap belongs to follows from whose card
    // it is. The chosen player must hold at least one card.
    void Trap(RunData& run, int playerIndex) {
        auto trap = std::make_shared<GameEventCardTrapTriggered>();
        trap->cardSaveID = run.battle->GetPlayer(playerIndex)->cards.front()->saveID;
        run.battle->BroadCastGameEvent(trap);
    }
    Ids Completed() { return mc().completedAchievementIDs; }

    ShellHarness h;
};

TEST_F(AchievementsFixture, BattleEndsCompleteTheirRows) {
    struct Case {
        const char* name;
        const char* room;
        bool campaign;
        int done;
        int winner;
        int deckSize;      // 0: the starting deck as it is
        int fortsLeft;     // of player 0; 0: all of them
        Ids want;
    };
    // The completed count is one less than the number of the battle being fought, as in Battle06
    // with 5 done. Rows next to each other differ in one condition, so each limit is tried from
    // both sides, such as 60 and 59 cards.
    const Case cases[] = {
        {"Battle06 won", "Battle06", true, 5, 0, 0, 0, {"Achievement01"}},
        {"Battle06 lost", "Battle06", true, 5, 1, 0, 0, {}},
        {"Battle50 won", "Battle50", true, 49, 0, 0, 0, {"Achievement06"}},
        {"first draft win", "DraftBattle0", false, 0, 0, 0, 0, {}},
        {"second draft win", "DraftBattle1", false, 1, 0, 0, 0, {}},
        {"third draft win", "DraftBattle2", false, 2, 0, 0, 0, {"Achievement07"}},
        {"60-card deck", "Battle10", true, 9, 0, 60, 0, {"Achievement08"}},
        {"59-card deck", "Battle10", true, 9, 0, 59, 0, {}},
        {"60-card deck, lost", "Battle10", true, 9, 1, 60, 0, {}},
        {"two forts left", "Battle10", true, 9, 0, 0, 2, {}},
        {"one fort left", "Battle10", true, 9, 0, 0, 1, {"Achievement09"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one shell, so an id left by an earlier row would otherwise appear in this
        // one's result.
        mc().completedAchievementIDs.clear();
        auto run = InBattle(c.room, c.campaign, c.done);
        if (c.deckSize) {
            auto deck = run->GetCurrentDeck();
            ASSERT_TRUE(deck);
            // Grows the deck by repeating its first card, or cuts it short, until it has exactly
            // the wanted size.
            deck->cardIDs.resize(static_cast<size_t>(c.deckSize), deck->cardIDs.front());
        }
        if (c.fortsLeft) {
            auto forts = run->battle->GetPlayer(0)->GetForts();
            // Strictly more forts than are to be left, so that at least one is really brought
            // down.
            ASSERT_GT(forts.size(), static_cast<size_t>(c.fortsLeft));
            // Damage equal to the initial HP leaves a fort with nothing; the first fortsLeft forts
            // are not touched.
            for (size_t i = static_cast<size_t>(c.fortsLeft); i < forts.size(); ++i) forts[i]->missingHP = forts[i]->GetInitialHP();
        }
        End(*run, c.winner);
        EXPECT_EQ(Completed(), c.want);
    }
}

TEST_F(AchievementsFixture, ACompletedAchievementIsRecordedOnce) {
    auto run = InBattle("Battle06", true, 5);
    End(*run, 0);
    // A second, separate run: the id must be held back by the control's list, since this run knows
    // nothing of the first.
    auto again = InBattle("Battle06", true, 5);
    End(*again, 0);
    EXPECT_EQ(Completed(), Ids{"Achievement01"});
}

TEST_F(AchievementsFixture, TheSixthTrapOfThePlayerCompletesTheTrapRow) {
    auto run = InBattle("Battle10", true, 9);
    for (int i = 0; i < 5; ++i) Trap(*run, 0);
    // With these the battle has seen eight traps, so a count that mixed the two sides would
    // already have passed six.
    for (int i = 0; i < 3; ++i) Trap(*run, 1);  // the computer's traps do not count
    EXPECT_TRUE(Completed().empty());
    Trap(*run, 0);
    EXPECT_EQ(Completed(), Ids{"Achievement10"});
    Trap(*run, 0);
    EXPECT_EQ(Completed(), Ids{"Achievement10"});
}

}  // namespace
}  // namespace fb
