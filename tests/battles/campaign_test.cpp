// The campaign battle table.
#include <gtest/gtest.h>

#include <map>

#include "battles/campaign_battles.h"
#include "battles/tutorial_messages.h"
#include "cards/card_list.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "game/registry.h"
#include "game/run_data.h"

namespace fb {
namespace {

// Checks the fifty campaign rooms as data: the strategy class behind each, its avatar, offset,
// flags, rewards and enemy deck, and how a run gathers rewards into a collection. No battle is
// played; rooms come from RoomBattle::GetAllBattles or are built directly, and their fields are
// compared with literal rows or with campaign::BuiltInDecks. Ids turns a card list into class
// names, so decks and rewards compare by content and order, while checks on object identity
// compare the card or room pointers themselves.
std::vector<std::string> Ids(const CardList& cards) {
    std::vector<std::string> out;
    for (auto& c : cards) out.push_back(c->GetClassName());
    return out;
}

// The first cast that succeeds decides the letter, so the order would matter if one strategy class
// derived from another. A room that fits none gives "?", which matches no letter in the strategies
// string and fails the comparison.
const char* StrategyOf(RoomBattle& room) {
    if (dynamic_cast<AIBattleAggro*>(&room)) return "A";
    if (dynamic_cast<AIBattleCaster*>(&room)) return "C";
    if (dynamic_cast<AIBattleControl*>(&room)) return "K";
    if (dynamic_cast<AIBattleStandard*>(&room)) return "S";
    return "?";
}

TEST(Campaign, FiftyNewRoomsInOrderWithTheirStrategies) {
    // Battle01 .. Battle50: S standard, A aggro, C caster, K control.
    const std::string strategies = "SSSSSSSCSASSASKSCAKASSACKSASCKSSCKASACKSASKSSSSASK";
    // Two separate calls, so the loop can show that each builds its own room objects instead of
    // handing out shared ones.
    auto first = RoomBattle::GetAllBattles();
    auto second = RoomBattle::GetAllBattles();
    ASSERT_EQ(first.size(), 50u);
    ASSERT_EQ(second.size(), 50u);
    for (size_t i = 0; i < 50; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Battle%02zu", i + 1);
        EXPECT_EQ(first[i]->GetClassName(), name);
        EXPECT_EQ(second[i]->GetClassName(), name);
        EXPECT_NE(first[i], second[i]);
        EXPECT_EQ(std::string(StrategyOf(*first[i])), strategies.substr(i, 1)) << name;
        // Starts at Battle06. front() needs a non-empty deck, and the two rooms must hold
        // different card objects, or a change to a card in one would show in the other.
        if (i >= 5) {
            EXPECT_NE(first[i]->enemyCards.front(), second[i]->enemyCards.front()) << name;
        }
    }
}

TEST(Campaign, RowsOfTheTable) {
    auto all = RoomBattle::GetAllBattles();
    ASSERT_EQ(all.size(), 50u);
    struct Row {
        int number;
        const char* avatar;
        float offset;
        std::vector<std::string> rewards;
    };
    for (const Row& r : {Row{6, "RedCreature07", 0, {"RedCreature01", "RedCreature02", "RedCreature04", "RedCreature03", "RedCreature08", "RedCreature19"}},
                         Row{7, "RedCreature09", -178, {"RedSpell01", "RedSpell02", "RedSpell04"}},
                         Row{8, "Morvëk", 0, {"RedCreature07", "RedCreature12", "RedCreature14"}},
                         Row{9, "RedCreature09", -178, {"RedCreature22"}},
                         Row{22, "BlueCreature22", 0, {"BlueCreature18", "BlueCreature14", "BlueCreature23"}},
                         Row{34, "Doskä", 0, {}},
                         Row{38, "HárbeinDimmed", 0, {"BlackCreature04", "BlackCreature19", "BlackCreature13"}},
                         Row{45, "BlackCreature24", 0, {"BlackCreature24"}},
                         Row{50, "Doskä", 0, {}}}) {
        SCOPED_TRACE(r.number);
        // Battle numbers start at 1 and the list at 0, so row 6 reads all[5].
        RoomBattle& room = *all[static_cast<size_t>(r.number - 1)];
        EXPECT_EQ(room.enemyAvatarID, r.avatar);
        EXPECT_EQ(room.battleImageOffset, r.offset);
        EXPECT_EQ(Ids(room.GetRewardedCards()), r.rewards);
        EXPECT_FALSE(room.isTutorialBattle || room.noMulligan || room.noInitialShuffle);
        EXPECT_EQ(room.startingPlayerIndex, 0);
        EXPECT_TRUE(room.playerCards.empty());
        EXPECT_TRUE(room.rewardCardIDs.empty());
    }
    // Every battle from 5 on but 34 and 46..50 rewards something; 1..4 nothing.
    std::map<std::string, int> rewarded;
    for (size_t i = 0; i < 50; ++i) {
        const int number = static_cast<int>(i) + 1;
        const CardList rewards = all[i]->GetRewardedCards();
        const bool none = number <= 4 || number == 34 || number >= 46;
        EXPECT_EQ(rewards.empty(), none) << number;
        for (auto& c : rewards) ++rewarded[c->GetClassName()];
        // The enemy deck is the built-in deck of the battle's own number, card for card.
        if (number >= 6) {
            // at() throws when the name is absent, so a missing deck fails the test instead of
            // comparing as empty. Battle05 is outside this loop's rule because it uses
            // EnemyDeck01.
            char deck[16];
            std::snprintf(deck, sizeof deck, "EnemyDeck%02d", number);
            EXPECT_EQ(Ids(all[i]->enemyCards), campaign::BuiltInDecks().at(deck)) << number;
        }
    }
    // Totals over all fifty rooms: a card rewarded by two battles counts twice. Battle22 gives one
    // of the two BlueCreature23.
    EXPECT_EQ(rewarded["BlueCreature23"], 2);
    EXPECT_EQ(rewarded["BlackCreature19"], 2);
    for (const char* never : {"BlueCreature04", "BlackCreature10", "GreenCreature08", "GreenCreature12", "GreenCreature14"})
        EXPECT_EQ(rewarded.count(never), 0u) << never;
}

TEST(Campaign, Battle05IsTheLastTutorialAndRewardsEveryYellowCard) {
    Battle05 room;
    EXPECT_TRUE(room.isTutorialBattle);
    EXPECT_TRUE(room.noMulligan);
    // The shuffle still happens here, unlike in Battle01 to Battle04, which set noInitialShuffle
    // as well.
    EXPECT_FALSE(room.noInitialShuffle);
    EXPECT_EQ(room.battleImageOffset, -440.0f);
    EXPECT_EQ(room.enemyAvatarID, "YellowCreature24");
    EXPECT_EQ(Ids(room.enemyCards), campaign::BuiltInDecks().at("EnemyDeck01"));
    EXPECT_EQ(Ids(room.playerCards), campaign::BuiltInDecks().at("Yellow Mono"));
    std::vector<std::string> yellow;
    for (auto& c : Card::GetAllCards())
        if (c->faction == Faction::Yellow) yellow.push_back(c->GetClassName());
    ASSERT_EQ(yellow.size(), 30u);
    const CardList first = room.GetRewardedCards();
    EXPECT_EQ(Ids(first), yellow);
    // The second call must create new card objects. The list in first is still alive, so its
    // addresses cannot be reused and equal pointers would mean a shared card.
    EXPECT_NE(first.front(), room.GetRewardedCards().front());
}

TEST(Campaign, TutorialRoomsCarryTheirFlags) {
    Battle01 b1;
    Battle02 b2;
    Battle03 b3;
    Battle04 b4;
    struct Row {
        // A reference to the base class, so the four rooms must be declared before the rows and
        // outlive them.
        PvEBattle& room;
        bool noReplacing;
        const char* avatar;
        float offset;
    };
    for (const Row& r : {Row{b1, false, "GreenCreature03", 0}, Row{b2, true, "RedCreature04", 0},
                         Row{b3, false, "RedCreature03", 0}, Row{b4, true, "YellowCreature09", 400}}) {
        SCOPED_TRACE(r.avatar);
        EXPECT_TRUE(r.room.isTutorialBattle && r.room.noMulligan && r.room.noInitialShuffle && r.room.noEtching);
        EXPECT_EQ(r.room.noReplacing, r.noReplacing);
        EXPECT_EQ(r.room.enemyAvatarID, r.avatar);
        EXPECT_EQ(r.room.battleImageOffset, r.offset);
        EXPECT_TRUE(r.room.GetRewardedCards().empty());
    }
}

TEST(Campaign, AMissingDeckIsLoggedWithTheBattlesOwnNumber) {
    engine::LogCapture log;
    Battle29 room;
    const CardList before = room.enemyCards;
    // The empty table has no EnemyDeck29, so the call logs and leaves the deck alone. The
    // comparison with before is by pointer: the very same cards must still be there.
    campaign::FillEnemyCards(room, "EnemyDeck29", campaign::DeckTable{});
    EXPECT_TRUE(log.Contains("Battle29: Enemy Deck missing"));
    EXPECT_EQ(room.enemyCards, before);
    // An id that names no card is left out with a line.
    campaign::FillEnemyCards(room, "X", campaign::DeckTable{{"X", {"RedCreature01", "NoSuchCard", "RedCreature02"}}});
    // Two cards and nothing else: a fill that finds its deck replaces the old enemy cards instead
    // of adding to them.
    EXPECT_EQ(Ids(room.enemyCards), (std::vector<std::string>{"RedCreature01", "RedCreature02"}));
    EXPECT_TRUE(log.Contains("NoSuchCard"));
}

TEST(Campaign, CollectionCardsKeepDuplicates) {
    RunData run;
    run.isPvE = true;
    run.battlesCompleted = 22;
    std::map<std::string, int> count;
    for (auto& c : run.GetCollectionCards()) ++count[c->GetClassName()];
    EXPECT_EQ(count["BlueCreature23"], 2);
    EXPECT_EQ(count["YellowCreature01"], 1);
    // Battles 1 to 4 reward nothing, so the 30 cards are the yellow ones of Battle05; the battle
    // just completed is included.
    run.battlesCompleted = 5;
    EXPECT_EQ(run.GetCollectionCards().size(), 30u);
}

}  // namespace
}  // namespace fb
