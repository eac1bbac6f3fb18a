/*
 * Tests the battle simulator's rule checks on hand-broken boards, and its whole runs by the totals
 * in their summaries. SimBoard builds a board that passes the checks; the first test breaks a
 * fresh one for each case and searches the joined findings for fixed texts. The counter test keeps
 * one GameEndCounter while the event log grows, is replaced and is emptied, then hands it another
 * battle. The last two tests register the battles before calling sim::Run and read the Summary it
 * returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle_sim.h"
#include "battles/register_battles.h"
#include "support/test_battle.h"

namespace fb::test {
namespace {

// A legal board: forts and shields on both sides, a creature carrying a die, a set trap.
struct SimBoard : TestBattle {
    // Kept as a member because the cases duplicate or break this creature's save id, owner link
    // and list entry.
    std::shared_ptr<TestUnit> unit;
    std::shared_ptr<fb::Dice> carried;
    SimBoard() {
        AddFortsAndDice(p0);
        AddFortsAndDice(p1);
        unit = MakeUnit(p0, 1, 0);
        carried = Put(p0, std::make_shared<fb::Dice>(), CardLocation::Augments);
        // A die is tied to its creature by save id, not by pointer. The id has to be that of a
        // creature its owner has on the board; the case that sets 9999 breaks just this link.
        carried->augmentedUnitSaveID = unit->saveID;
        // The cases count on these places: another trap in lane 2 for player 1 is a broken rule
        // only because this one already lies there, as is another creature on lane 1 slot 0 for
        // player 0.
        Put(p1, std::make_shared<TestTrapSpell>(), CardLocation::Traps, 2);
        InPile(p0);
        InPile(p1, CardLocation::Hand);
    }
};

// Puts each finding on its own line, so one substring search covers them all and an empty string
// means there were none.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(BattleSimChecks, EachBrokenRuleIsNamed) {
    struct Case {
        const char* name;
        std::function<void(SimBoard&)> breakIt;
        std::vector<std::string> expected;  // every text appears in the findings
        // Texts that must not appear. Two different cards sharing a save id use it to show that
        // "twice" is kept for the same card listed twice.
        std::vector<std::string> absent = {};
    };
    const std::vector<Case> cases = {
        {"a card listed twice", [](SimBoard& b) { b.p0->cards.push_back(b.unit); },
         {"is in a card list twice", "save id not unique"}},
        {"two cards with one save id", [](SimBoard& b) { b.InPile(b.p1)->saveID = b.unit->saveID; },
         {"save id not unique"}, {"twice"}},
        {"a card without a save id, listed twice",
         [](SimBoard& b) {
             auto c = b.InPile(b.p1);
             // With id 0 on the doubled card both findings are still expected, so the checks may
             // not pass over cards without an id.
             c->saveID = 0;
             b.p1->cards.push_back(c);
         },
         {"is in a card list twice", "save id not unique"}},
        {"two creatures in one slot", [](SimBoard& b) { b.MakeUnit(b.p0, 1, 0); }, {"two creatures on lane 1 slot 0"}},
        {"a creature off the board", [](SimBoard& b) { b.MakeUnit(b.p1, 3, 0); }, {"stands outside the board"}},
        {"a spell on the board", [](SimBoard& b) { b.Put(b.p1, std::make_shared<TestSpell>(), CardLocation::Board, 0, 1); },
         {"on the board is not a creature"}},
        {"two traps in a lane", [](SimBoard& b) { b.Put(b.p1, std::make_shared<TestTrapSpell>(), CardLocation::Traps, 2); },
         {"player 1: two traps in lane 2"}},
        {"two shields in a lane", [](SimBoard& b) { b.Put(b.p0, std::make_shared<fb::Dice>(), CardLocation::Shield, 1); },
         {"player 0: two shields in lane 1"}},
        {"a shield that is no die", [](SimBoard& b) { b.Put(b.p0, std::make_shared<TestSpell>(), CardLocation::Shield, 5); },
         {"is a shield but no die", "shield outside the lanes"}},
        {"a die on no creature", [](SimBoard& b) { b.carried->augmentedUnitSaveID = 9999; },
         {"lies on no creature of its owner on the board"}},
        {"two dice on one creature",
         [](SimBoard& b) {
             auto d = b.Put(b.p0, std::make_shared<fb::Dice>(), CardLocation::Augments);
             d->augmentedUnitSaveID = b.unit->saveID;
         },
         {"two dice on creature"}},
        {"mana out of range",
         [](SimBoard& b) {
             // One value too high and one too low, on different players: a single pass has to
             // report both instead of stopping at the first.
             b.p0->currentMana = 11;
             b.p1->maxMana = -1;
         },
         {"player 0: mana 11", "player 1: maximum mana -1"}},
        {"a wrong owner link", [](SimBoard& b) { b.unit->player = b.p1; }, {"owner link is wrong"}},
        {"two game ends",
         [](SimBoard& b) {
             b.battle->gameEvents.push_back(std::make_shared<GameEventGameEnded>());
             b.battle->gameEvents.push_back(std::make_shared<GameEventTurnEnded>());
             b.battle->gameEvents.push_back(std::make_shared<GameEventGameEnded>());
         },
         {"2 game ends"}},
    };
    {
        // The untouched board must give no findings, or a text found in a case below could come
        // from the setup and not from the break.
        SimBoard clean;
        EXPECT_EQ(Joined(sim::CheckInvariants(*clean.run)), "");
    }
    for (const Case& c : cases) {
        SimBoard b;
        c.breakIt(b);
        const std::string found = Joined(sim::CheckInvariants(*b.run));
        // Only the listed texts are searched for, so further findings do not fail a case unless
        // `absent` names them.
        for (const std::string& text : c.expected)
            EXPECT_NE(found.find(text), std::string::npos) << c.name << ": expected \"" << text << "\" in\n" << found;
        for (const std::string& text : c.absent)
            EXPECT_EQ(found.find(text), std::string::npos) << c.name << ": unexpected \"" << text << "\" in\n" << found;
    }
}

TEST(BattleSimChecks, TheGameEndCounterReadsNewEventsAndStartsOverOnAnotherLog) {
    SimBoard b;
    sim::GameEndCounter ends;
    // A value that is no player index, so the -1 expected below shows that Count wrote "no winner"
    // itself.
    int winner = 7;
    EXPECT_EQ(ends.Count(*b.battle, &winner), 0);
    EXPECT_EQ(winner, -1);
    b.battle->gameEvents.push_back(std::make_shared<GameEventTurnEnded>());
    auto end = std::make_shared<GameEventGameEnded>();
    end->winningPlayerIndex = 1;
    b.battle->gameEvents.push_back(end);
    EXPECT_EQ(ends.Count(*b.battle, &winner), 1);
    EXPECT_EQ(winner, 1);
    // Its winner is left at the default, which reads as player 0 at the end of this test. A
    // counter that took the latest end would therefore change the winner from 1 to 0.
    auto second = std::make_shared<GameEventGameEnded>();
    b.battle->gameEvents.push_back(second);
    EXPECT_EQ(ends.Count(*b.battle, &winner), 2);
    EXPECT_EQ(winner, 1) << "the first end decides";
    EXPECT_NE(Joined(sim::CheckInvariants(*b.run, &ends)).find("2 game ends"), std::string::npos);

    // The log replaced by one of the same length without an end (a loaded copy): counted anew.
    std::vector<GameEventPtr> copy;
    // A counter that only compared lengths would see nothing new here and keep answering 2.
    for (int i = 0; i < 3; ++i) copy.push_back(std::make_shared<GameEventTurnEnded>());
    b.battle->gameEvents = copy;
    EXPECT_EQ(ends.Count(*b.battle), 0);
    b.battle->gameEvents.clear();
    EXPECT_EQ(ends.Count(*b.battle), 0);

    // Another battle.
    SimBoard other;
    other.battle->gameEvents.push_back(std::make_shared<GameEventGameEnded>());
    // The counter still holds state from the first battle, and `winner` is still 1, so both the
    // count of 1 and the winner 0 must come from the new log.
    EXPECT_EQ(ends.Count(*other.battle, &winner), 1);
    EXPECT_EQ(winner, 0);
}

TEST(BattleSimRandomDecks, RoomsOfOneStrategyClassPlayTheirOwnDecks) {
    RegisterAllBattles();
    // Battle06 and Battle07 are both standard opponents: with random decks only the room tells
    // their battles apart.
    sim::Options options;
    options.rooms = {"Battle06", "Battle07"};
    options.firstSeed = 1;
    options.lastSeed = 2;
    options.randomDecks = true;
    // Two rooms with two seeds each make four battles, and four fingerprints mean that no two of
    // them played out alike.
    const sim::Summary random = sim::Run(options);
    EXPECT_EQ(random.battles, 4);
    EXPECT_EQ(random.fingerprints.size(), 4u);
    EXPECT_NE(sim::SummaryText(random).find("battles: 4 (4 distinct)"), std::string::npos) << sim::SummaryText(random);
    EXPECT_NE(sim::SummaryJson(random).find("\"distinctBattles\":4"), std::string::npos);

    // One room and one seed twice over: one distinct battle.
    options.rooms = {"Battle06", "Battle06"};
    options.lastSeed = 1;
    // Two battles are played but share one fingerprint, so a room and a seed must decide the whole
    // battle, random deck included.
    const sim::Summary same = sim::Run(options);
    EXPECT_EQ(same.battles, 2);
    EXPECT_EQ(same.fingerprints.size(), 1u);
}

TEST(BattleSimTutorials, TheGuidedTutorialsPlayWithTheirScriptsToAnEnd) {
    RegisterAllBattles();
    // Their scripts' timed actions run and their prompts are dismissed; player 0's strategy meets
    // the restrictions, and the runs are saved and loaded along the way. With random decks the
    // tutorials keep their own cards, which their lessons name.
    for (const bool randomDecks : {false, true}) {
        SCOPED_TRACE(randomDecks ? "random decks" : "own decks");
        sim::Options options;
        options.rooms = {"Battle01", "Battle02", "Battle03", "Battle04"};
        options.firstSeed = options.lastSeed = 3;
        options.randomDecks = randomDecks;
        options.checkSave = 5;
        const sim::Summary summary = sim::Run(options);
        EXPECT_EQ(summary.battles, 4);
        // Four rooms with one seed make four battles; wins adding up to four mean that each of
        // them found a winner.
        EXPECT_EQ(summary.wins[0] + summary.wins[1], 4) << sim::SummaryText(summary);
        EXPECT_TRUE(summary.violations.empty()) << sim::SummaryText(summary);
        EXPECT_GT(summary.events, 4 * 100);
    }
    EXPECT_EQ(sim::AllRooms().front(), "Battle01");
    // A room added to or removed from the list has to change this number too.
    EXPECT_EQ(sim::AllRooms().size(), 53u);
}

}  // namespace
}  // namespace fb::test
