// The built-in decks: names, kinds, sizes, and every id naming a card of the catalogue.
#include <gtest/gtest.h>

#include <map>

#include "cards/default_decks.h"
#include "cards/register_cards.h"
#include "game/registry.h"
#include "game/run_data.h"

namespace fb {
namespace {

// Checks the built-in decks that MainRun builds: their order, kinds, sizes and card ids. A deck
// holds its cards as id strings, so the tests of the lists alone register nothing, while those
// that turn ids into cards or go through Deck call RegisterAllCards first. Samples are checked in
// detail, and totals over all decks cover the rest.
TEST(DefaultDecks, FiftyThreeDecksInTheirFixedOrderWithTheirKindsAndSizes) {
    const auto decks = MainRun::GetDefaultDecks();
    ASSERT_EQ(decks.size(), 53u);
    size_t ids = 0;
    for (size_t i = 0; i < decks.size(); ++i) {
        EXPECT_EQ(decks[i]->deckType, i < 7 ? DeckType::PvE : DeckType::Other) << i;
        EXPECT_EQ(decks[i]->saveID, 0);
        ids += decks[i]->cardIDs.size();
    }
    // The sum over all 53 decks notices a card added to or dropped from a deck that is not among
    // the sampled rows.
    EXPECT_EQ(ids, 2142u);

    struct Expected {
        size_t index;
        const char* name;
        size_t cards;
        const char* first;
        const char* last;
    };
    // EnemyDeck01 is at index 7 and there are no numbers 02 to 05, so from EnemyDeck06 on number n
    // is at index n + 2: 25 is at 27 and 50 at 52.
    const Expected rows[] = {
        {0, "Yellow Mono", 40, "YellowSpell01", "YellowCreature24"},
        {5, "Tri Color GYU", 42, "BlueCreature06", "YellowCreature22"},
        {6, "Tri Color BRY", 42, "RedCreature04", "BlackCreature23"},
        {7, "EnemyDeck01", 40, "YellowSpell01", "YellowCreature24"},
        {8, "EnemyDeck06", 40, "RedSpell01", "RedCreature09"},
        {10, "EnemyDeck08", 41, "BlackCreature24", "BlackCreature21"},
        {27, "EnemyDeck25", 41, "BlackSpell04", "RedCreature11"},
        {32, "EnemyDeck30", 42, "GreenCreature22", "YellowCreature17"},
        {50, "EnemyDeck48", 41, "RedCreature22", "YellowCreature03"},
        {52, "EnemyDeck50", 41, "RedCreature22", "RedCreature17"},
    };
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.name);
        const auto& deck = *decks[e.index];
        EXPECT_EQ(deck.collectionName, e.name);
        EXPECT_EQ(deck.cardIDs.size(), e.cards);
        EXPECT_EQ(deck.cardIDs.front(), e.first);
        EXPECT_EQ(deck.cardIDs.back(), e.last);
    }
    // The enemy decks of the campaign: EnemyDeck01 and EnemyDeck06 to EnemyDeck50, once each.
    std::map<std::string, int> names;
    for (const auto& deck : decks) ++names[*deck->collectionName];
    EXPECT_EQ(names["EnemyDeck01"], 1);
    // These 45 names, EnemyDeck01 and the seven PvE decks make up the 53. A missing name is
    // inserted with count 0 and so fails.
    for (int n = 6; n <= 50; ++n) EXPECT_EQ(names["EnemyDeck" + std::string(n < 10 ? "0" : "") + std::to_string(n)], 1) << n;
    EXPECT_EQ(decks[0]->cardIDs, decks[7]->cardIDs) << "EnemyDeck01 is Yellow Mono";
    EXPECT_EQ(decks[9]->cardIDs, decks[11]->cardIDs) << "EnemyDeck07 and EnemyDeck09 are the same list";
}

TEST(DefaultDecks, EnemyDeck26HoldsOneCreatureEightTimes) {
    auto deck = MainRun::GetDefaultDeck("EnemyDeck26");
    ASSERT_TRUE(deck);
    std::map<std::string, int> counts;
    for (const auto& id : deck->cardIDs) ++counts[id];
    EXPECT_EQ(counts.size(), 9u);
    // One id eight times and eight ids four times: 8 + 32 = 40 cards.
    for (const auto& [id, n] : counts) EXPECT_EQ(n, id == "GreenCreature06" ? 8 : 4) << id;
}

TEST(DefaultDecks, EveryCallBuildsNewDecks) {
    // The first result is altered on purpose. If the decks were shared between calls, the second
    // result would show the Normal type and an empty list.
    auto first = MainRun::GetDefaultDecks();
    first[0]->deckType = DeckType::Normal;
    first[0]->cardIDs.clear();
    auto second = MainRun::GetDefaultDecks();
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(second[0]->deckType, DeckType::PvE);
    EXPECT_EQ(second[0]->cardIDs.size(), 40u);
}

TEST(DefaultDecks, EveryIdNamesACatalogueCard) {
    RegisterAllCards();
    for (const auto& deck : MainRun::GetDefaultDecks()) {
        SCOPED_TRACE(*deck->collectionName);
        const CardList cards = deck->GetCardsInDeck();
        EXPECT_EQ(cards.size(), deck->cardIDs.size());
        // Bounded by both sizes, so a deck that yields too few cards is reported above instead of
        // being read past its end.
        for (size_t i = 0; i < cards.size() && i < deck->cardIDs.size(); ++i) {
            EXPECT_EQ(cards[i]->GetUniqueID(), deck->cardIDs[i]);
            EXPECT_EQ(cards[i]->saveID, 0);
            EXPECT_EQ(cards[i]->cardLocation, CardLocation::DrawPile);
        }
    }
}

TEST(DefaultDecks, TheRunsFindThemOnceTheCatalogueIsRegistered) {
    RegisterAllCards();
    // Asks Deck instead of MainRun, the way the runs reach the decks, and expects the same 53 in
    // the same order.
    auto decks = Deck::GetDefaultDecks();
    ASSERT_EQ(decks.size(), 53u);
    EXPECT_EQ(decks[0]->collectionName, "Yellow Mono");
}

// A short id is a colour letter, S or C for the kind, and two digits. Blue is written U, because B
// stands for Black.
TEST(DefaultDecks, ShortIdsExpandToCatalogueIds) {
    EXPECT_EQ(ExpandShortCardID("YC04"), "YellowCreature04");
    EXPECT_EQ(ExpandShortCardID("US03"), "BlueSpell03");
    EXPECT_EQ(ExpandShortCardID("BC22"), "BlackCreature22");
    // The malformed cases include an unknown colour, an unknown kind, one digit, a letter in place
    // of a digit, and three digits.
    for (const char* bad : {"", "XC01", "YX01", "YC0", "YC0A", "YC001"}) EXPECT_EQ(ExpandShortCardID(bad), "") << bad;
}

}  // namespace
}  // namespace fb
