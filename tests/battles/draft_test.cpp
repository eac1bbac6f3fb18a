// The draft opponents' random decks.
#include <gtest/gtest.h>

#include <set>

#include "battles/draft_battles.h"
#include "cards/card_list.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace fb {
namespace {

// Checks the decks that BuildDraftDeck draws for the three draft opponents, whose rooms start
// without enemy cards. The call fills a room from the global card list, using the shared rules
// random source and the requested numbers of basic and legend picks. Seeds are set before drawing,
// so a failing deck can be drawn again.
TEST(DraftDecks, FortyCardsOfThreeColoursWithTheTabledRarities) {
    struct Row {
        std::shared_ptr<RoomBattle> room;
        int basics, legends;
        const char* avatar;
    };
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Seeded once for all three rooms, so each room draws from where the one before it
        // stopped.
        engine::RulesRandom().Seed(seed);
        for (const Row& r : {Row{std::make_shared<DraftBattle0>(), 31, 9, "DraftBattle0"},
                             Row{std::make_shared<DraftBattle1>(), 28, 12, "DraftBattle1"},
                             Row{std::make_shared<DraftBattle2>(), 25, 15, "DraftBattle2"}}) {
            SCOPED_TRACE(r.avatar);
            EXPECT_EQ(r.room->enemyAvatarID, r.avatar);
            EXPECT_TRUE(r.room->enemyCards.empty());
            BuildDraftDeck(*r.room, r.basics, r.legends);
            const CardList& deck = r.room->enemyCards;
            ASSERT_EQ(deck.size(), 40u);
            std::set<Faction> colours;
            int basics = 0;
            for (size_t i = 0; i < deck.size(); ++i) {
                colours.insert(deck[i]->faction);
                if (deck[i]->rarity == Rarity::Basic) {
                    ++basics;
                    // picked while the deck held 9 cards or fewer: cheap
                    if (i <= 9) {
                        EXPECT_LT(deck[i]->initialCost, 4) << deck[i]->GetClassName() << " at " << i;
                    }
                }
            }
            EXPECT_LE(colours.size(), 3u);
            // The two counts of a row add up to 40, as in 31 + 9, so an exact basic count also
            // fixes the number of other cards.
            EXPECT_EQ(basics, r.basics);
        }
    }
}

TEST(DraftDecks, LaterBasicPicksMayCostMoreAndDecksDifferPerEntry) {
    std::set<std::vector<std::string>> decks;
    bool dearLateBasic = false;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::RulesRandom().Seed(seed);
        DraftBattle0 room;
        BuildDraftDeck(room, 31, 9);
        std::vector<std::string> ids;
        for (size_t i = 0; i < room.enemyCards.size(); ++i) {
            ids.push_back(room.enemyCards[i]->GetClassName());
            if (i > 9 && room.enemyCards[i]->rarity == Rarity::Basic && room.enemyCards[i]->initialCost >= 4)
                dearLateBasic = true;
        }
        // The whole ordered list is the key, so ten entries mean that no two seeds gave the same
        // sequence.
        decks.insert(ids);
    }
    EXPECT_TRUE(dearLateBasic);
    EXPECT_EQ(decks.size(), 10u);
}

TEST(DraftDecks, AnEmptyPoolSkipsThePickWithALogLine) {
    Card::SetAllCardsProvider([] { return CardList{}; });
    engine::LogCapture log;
    DraftBattle2 room;
    BuildDraftDeck(room, 2, 1);
    // The provider is global, so it is put back as soon as the deck is built; later tests need the
    // full list.
    Card::SetAllCardsProvider(&CardList::GetAllCards);
    EXPECT_TRUE(room.enemyCards.empty());
    // Two basic picks and one legend pick make three skipped picks, with one line each.
    EXPECT_EQ(log.Count("pick is skipped"), 3);
}

}  // namespace
}  // namespace fb
