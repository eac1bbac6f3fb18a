// The four tutorial battles played through the rules by a player who does what each
// instruction asks, and the script machinery they share.
#include <gtest/gtest.h>

#include "battles/tutorial_battles.h"
#include "battles/tutorial_cards.h"
#include "engine/core/random.h"
#include "game/fort.h"
#include "support/tutorial_driver.h"

namespace fb {
namespace {

using tutorialtest::Driver;
using Strings = std::vector<std::string>;

// The messages but the hides.
Strings Shown(const Driver& d) {
    Strings out;
    for (const auto& m : d.messages)
        if (m != "Hide") out.push_back(m);
    return out;
}

Strings Instructions(const Driver& d) {
    Strings out;
    for (const auto& m : d.messages)
        if (m.starts_with("Instruction:")) out.push_back(m.substr(12));
    return out;
}

Strings Steps(const std::string& battle, int first, int last) {
    Strings out;
    for (int i = first; i <= last; ++i) out.push_back(battle + "TutorialInstruction0" + std::to_string(i));
    return out;
}
Strings Steps(const std::string& battle, int last) {
    Strings out = Steps(battle, 1, std::min(last, 9));
    for (int i = 10; i <= last; ++i) out.push_back(battle + "TutorialInstruction" + std::to_string(i));
    return out;
}

// At every decision the player takes under an instruction, the one restriction in force is the
// instruction's own.
void ExpectEachStepRestrictedByItsInstruction(const Driver& d) {
    for (const auto& lesson : d.lessons) {
        if (lesson.instruction.empty()) {
            EXPECT_TRUE(lesson.restrictions.empty());
            continue;
        }
        EXPECT_EQ(lesson.restrictions, Strings{lesson.instruction});
    }
}

TEST(TutorialBattles, Battle01TeachesPlayingEndingAndAttackingToVictory) {
    engine::RulesRandom().Seed(1);
    Driver d(std::make_shared<Battle01>());
    d.PlayToEnd();
    EXPECT_EQ(d.Winner(), 0);
    EXPECT_FALSE(d.stuck);
    const Strings expected = {
        "Prompt:Battle01TutorialInformation01",
        "Extra:Battle01TutorialLine01", "Extra:Battle01TutorialLine02", "Extra:Battle01TutorialLine03",
        "Info:Battle01TutorialInformation02",
        "Extra:Battle01TutorialLine04", "Prompt:Battle01TutorialInformation03",
        "Extra:Battle01TutorialLine05", "Prompt:Battle01TutorialInformation04",
        "Extra:Battle01TutorialLine06", "Prompt:Battle01TutorialInformation05",
        "Extra:Battle01TutorialLine07", "Prompt:Battle01TutorialInformation06",
        "Extra:Battle01TutorialLine08", "Prompt:Battle01TutorialInformation07",
        "Extra:Battle01TutorialLine09", "Prompt:Battle01TutorialInformation08",
        "Instruction:Battle01TutorialInstruction01",
        "Info:Battle01TutorialInformation09", "Info:Battle01TutorialInformation10",
        "Instruction:Battle01TutorialInstruction02",
        "Prompt:Battle01TutorialInformation11",  // the end of the first turn holds the replay
        "Prompt:Battle01TutorialInformation12", "Instruction:Battle01TutorialInstruction03",
        "Instruction:Battle01TutorialInstruction04",  // shown at once with the third card
        "Prompt:Battle01TutorialInformation13", "Instruction:Battle01TutorialInstruction05",
        "Info:Battle01TutorialInformation16", "Instruction:Battle01TutorialInstruction06",  // the first shield hit
        "Info:Battle01TutorialInformation14",                                               // the first fight
        "Info:Battle01TutorialInformation15", "Instruction:Battle01TutorialInstruction07",
    };
    EXPECT_EQ(Shown(d), expected);
    EXPECT_EQ(d.pauses, 3);
    ExpectEachStepRestrictedByItsInstruction(d);
    EXPECT_EQ(Instructions(d), Steps("Battle01", 7));
}

TEST(TutorialBattles, Battle02ReachesVictoryOverTwentySeeds) {
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        engine::RulesRandom().Seed(static_cast<uint64_t>(seed));
        Driver d(std::make_shared<Battle02>());
        d.PlayToEnd();
        EXPECT_EQ(d.Winner(), 0);
        EXPECT_FALSE(d.stuck);
        EXPECT_EQ(Instructions(d), Steps("Battle02", 11));
        ExpectEachStepRestrictedByItsInstruction(d);
    }
}

TEST(TutorialBattles, Battle03IsWonInOneTurnOfFourPlays) {
    engine::RulesRandom().Seed(1);
    Driver d(std::make_shared<Battle03>());
    d.PlayToEnd();
    EXPECT_EQ(d.Winner(), 0);
    EXPECT_EQ(d.battle().roundNumber, 10);
    const Strings expected = {
        "Prompt:Battle03TutorialInformation01", "Instruction:Battle03TutorialInstruction01",
        "Instruction:Battle03TutorialInstruction02",
        "Info:Battle03TutorialInformation02", "Prompt:Battle03TutorialInformation03",
        "Instruction:Battle03TutorialInstruction03",
        "Prompt:Battle03TutorialInformation04", "Prompt:Battle03TutorialInformation05",
        "Instruction:Battle03TutorialInstruction04",
        "Prompt:Battle03TutorialInformation06", "Instruction:Battle03TutorialInstruction05",
        "Prompt:Battle03TutorialInformation07", "Instruction:Battle03TutorialInstruction06",
    };
    EXPECT_EQ(Shown(d), expected);
    ExpectEachStepRestrictedByItsInstruction(d);
    EXPECT_EQ(d.lessons.size(), 6u);
}

TEST(TutorialBattles, Battle04SpringsBothTrapsThenPlaysFreelyToVictoryOverTwentySeeds) {
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        engine::RulesRandom().Seed(static_cast<uint64_t>(seed));
        Driver d(std::make_shared<Battle04>());
        d.PlayToEnd();
        EXPECT_EQ(d.Winner(), 0);
        EXPECT_FALSE(d.stuck);
        EXPECT_EQ(Instructions(d), Steps("Battle04", 5));
        ExpectEachStepRestrictedByItsInstruction(d);
        ASSERT_FALSE(d.lessons.empty());
        EXPECT_TRUE(d.lessons.back().restrictions.empty());  // free play after the second turn begins
        // The computer's first turn: both traps sprang and its six small creatures fell.
        int trapsSprung = 0, computerLosses = 0;
        for (const auto& e : d.battle().gameEvents) {
            if (e->roundNumber != 5 || e->currentPlayerIndex != 1) continue;
            trapsSprung += EventCast<GameEventCardTrapTriggered>(e) != nullptr;
            if (auto* dead = EventCast<GameEventUnitDestroyed>(e))
                computerLosses += d.run().GetCardBySaveID(dead->unitSaveID)->player == &d.computer();
        }
        EXPECT_EQ(trapsSprung, 2);
        EXPECT_EQ(computerLosses, 6);
    }
}

// Round 3's last lesson forbids ending the turn until the computer's lane-2 fort falls. When
// the attacks of that turn do not break it, the battle must still go on to its end.
TEST(TutorialBattles, Battle02GoesOnWhenTheLastLessonsAttacksFail) {
    engine::RulesRandom().Seed(3);
    Driver d(std::make_shared<Battle02>());
    d.Settle();
    while (!tutorial::HasRestriction(d.computer(), "Battle02TutorialInstruction11") && d.Act()) d.Settle();
    ASSERT_TRUE(tutorial::HasRestriction(d.computer(), "Battle02TutorialInstruction11"));
    auto fort = d.computer().GetForts().at(2);
    fort->initialHP = 40;                         // the attacks of this turn cannot break it
    d.human().GetForts().at(1)->initialHP = 40;   // nor the computer's next turn the human's last fort
    for (int i = 0; i < 20; ++i) {                // nor the draws empty a draw pile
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
    EXPECT_GT(d.battle().roundNumber, 3);
    EXPECT_FALSE(d.stuck) << d.lessons.back().instruction;
    EXPECT_EQ(d.Winner(), 0);
}

// The winning attack of round 3 ends the battle and then the turn in the same command: the
// battle stays as the attack left it, its last lesson's restriction still in force.
TEST(TutorialBattles, Battle02EndsAsTheWinningAttackLeftIt) {
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        engine::RulesRandom().Seed(static_cast<uint64_t>(seed));
        Driver d(std::make_shared<Battle02>());
        d.PlayToEnd();
        ASSERT_EQ(d.Winner(), 0);
        const auto& log = d.battle().gameEvents;
        size_t ended = 0;
        while (ended < log.size() && !EventCast<GameEventGameEnded>(log[ended])) ++ended;
        for (size_t i = ended; i < log.size(); ++i)
            EXPECT_EQ(EventCast<GameEventCardRemoved>(log[i]), nullptr) << log[i]->GetClassName() << " at " << i;
        EXPECT_TRUE(tutorial::HasRestriction(d.computer(), "Battle02TutorialInstruction11"));
    }
}

// ---- the machinery ----

TEST(TutorialScripts, ATimedActionFollowsTheEventThatQueuedItAndCountsIncludeTheSetUp) {
    engine::RulesRandom().Seed(1);
    Driver d(std::make_shared<Battle01>());
    const auto& log = d.battle().gameEvents;
    size_t started = log.size();
    for (size_t i = 0; i < log.size(); ++i)
        if (EventCast<GameEventTutorialStarted>(log[i])) started = i;
    ASSERT_LT(started + 1, log.size());
    EXPECT_NE(EventCast<GameEventPerformAction>(log[started + 1]), nullptr);
    // Round 1 raises a combat-phase event though it has no combat; battle 1 counts it, so its
    // combat lesson comes in round 2.
    d.PlayToEnd();
    bool round1Combat = false;
    size_t lessonE = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (EventCast<GameEventTurnPhaseBegun>(log[i]) && log[i]->currentPhase == GamePhase::Combat &&
            log[i]->roundNumber == 1)
            round1Combat = true;
        if (EventCast<GameEventTurnPhaseBegun>(log[i]) && log[i]->currentPhase == GamePhase::Combat &&
            log[i]->roundNumber == 2 && log[i]->currentPlayerIndex == 0)
            lessonE = i;
    }
    EXPECT_TRUE(round1Combat);
    ASSERT_GT(lessonE, 0u);
    // The rule removes the last step's restriction at once, then queues its chain: the removal's
    // event comes first, the timed action right after it.
    EXPECT_NE(EventCast<GameEventCardRemoved>(log[lessonE + 1]), nullptr);
    EXPECT_NE(EventCast<GameEventPerformAction>(log[lessonE + 2]), nullptr);
}

TEST(TutorialScripts, APausedReplayWaitsForThePromptToBeDismissed) {
    engine::RulesRandom().Seed(1);
    Driver d(std::make_shared<Battle01>());
    d.Settle();
    d.Act();  // the creature
    d.Settle();
    ASSERT_TRUE(tutorial::HasRestriction(d.computer(), "Battle01TutorialInstruction02"));
    d.battle().NextStep();  // end the turn: the computer's turn runs in the same call
    d.Replay();
    EXPECT_TRUE(d.paused);
    EXPECT_LT(d.shown, d.battle().gameEvents.size());
    EXPECT_EQ(d.messages.back(), "Prompt:Battle01TutorialInformation11");
    d.Settle();
    EXPECT_FALSE(d.paused);
    EXPECT_EQ(d.shown, d.battle().gameEvents.size());
}

TEST(TutorialScripts, CallbacksDoNothingOnceTheirBattleHasEndedOrBeenReplaced) {
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "ended");
        engine::RulesRandom().Seed(1);
        Driver d(std::make_shared<Battle01>());
        std::function<void()> opening;
        for (const auto& e : d.battle().gameEvents)
            if (auto* a = EventCast<GameEventPerformAction>(e)) opening = a->actionToPerform;
        ASSERT_TRUE(opening);
        std::weak_ptr<Battle> old = d.run().battle;
        if (replaced) {
            d.run().currentRoom = std::make_shared<Battle01>();
            d.run().currentRoom->runData = &d.run();
            d.run().currentRoom->EnterRoom();  // a new battle takes the old one's place
            ASSERT_TRUE(old.expired());
        } else {
            d.battle().BroadCastGameEvent(std::make_shared<GameEventGameEnded>());
        }
        const size_t before = d.messages.size();
        opening();
        EXPECT_EQ(d.messages.size(), before);
    }
}

TEST(TutorialScripts, AStepWhoseWidgetIsGoneEndsItsChainAndAMissingFortIsNoCrash) {
    engine::RulesRandom().Seed(1);
    Driver d(std::make_shared<Battle01>());
    d.Settle();
    d.Act();  // the creature: chain B points at it
    d.widgetsMissing = true;
    d.Settle();
    EXPECT_TRUE(tutorial::HasRestriction(d.computer(), "Battle01TutorialInstruction01"));  // never swapped
    EXPECT_FALSE(tutorial::HasRestriction(d.computer(), "Battle01TutorialInstruction02"));

    std::vector<std::shared_ptr<Fort>> none;
    EXPECT_EQ(tutorial::Nth(none, 1), nullptr);
    for (const auto& fort : d.computer().GetForts()) fort->RemoveFromGame(nullptr);
    d.widgetsMissing = false;
    const size_t before = d.messages.size();
    tutorial::RunLink(d.run().battle, [](tutorial::Step& s) {
        s.Instruction("Battle01TutorialInstruction05", s.AtCard(tutorial::Nth(s.computer.GetForts(), 1).get(), tutorial::kRight),
                      TutorialInfoType::Left);
        s.Add("Battle01TutorialInstruction05");
    });
    EXPECT_EQ(d.messages.size(), before);
    EXPECT_FALSE(tutorial::HasRestriction(d.computer(), "Battle01TutorialInstruction05"));
}

TEST(TutorialScripts, ASwapRemovesTheFirstOldRestrictionWhenThereIsOneAndAddsTheNewSilently) {
    engine::RulesRandom().Seed(1);
    Driver d(std::make_shared<Battle03>());
    Player& computer = d.computer();
    auto countOf = [&](const std::string& name) {
        int n = 0;
        for (const CardPtr& c : computer.cards) n += c->GetClassName() == name;
        return n;
    };
    const size_t events = d.battle().gameEvents.size();
    tutorial::RunLink(d.run().battle, [](tutorial::Step& s) { s.Swap("Battle03TutorialInstruction04", "Battle03TutorialInstruction05"); });
    EXPECT_TRUE(tutorial::HasRestriction(computer, "Battle03TutorialInstruction00"));  // nothing to replace: still there
    EXPECT_TRUE(tutorial::HasRestriction(computer, "Battle03TutorialInstruction05"));
    for (size_t i = events; i < d.battle().gameEvents.size(); ++i)
        EXPECT_EQ(EventCast<GameEventPlayerCreatesCard>(d.battle().gameEvents[i]), nullptr);
    tutorial::RunLink(d.run().battle, [](tutorial::Step& s) { s.Swap("Battle03TutorialInstruction00", "Battle03TutorialInstruction01"); });
    EXPECT_FALSE(tutorial::HasRestriction(computer, "Battle03TutorialInstruction00"));
    EXPECT_EQ(countOf("Battle03TutorialInstruction00"), 1);  // kept in the list, removed from the game
    EXPECT_TRUE(tutorial::HasRestriction(computer, "Battle03TutorialInstruction01"));
    // The run's saved form holds the new restriction.
    auto loaded = RunData::LoadFromText(d.run().SaveToText());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(tutorial::HasRestriction(*loaded->battle->players[1], "Battle03TutorialInstruction01"));
}

}  // namespace
}  // namespace fb
