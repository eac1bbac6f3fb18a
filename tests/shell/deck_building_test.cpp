/*
 * Checks deck validity, the deck summaries and the collection filter against the real card
 * catalogue. The fixture registers the cards and keeps the whole catalogue in `all`; the tests
 * pick cards from it by predicate, join them into decks or pools and compare the results with
 * values worked out by hand or counted from the catalogue. The expectations therefore rest on what
 * the catalogue holds and in what order, so a change of cards can upset a test here although the
 * deck code is unchanged.
 */
#include "shell/deck_building.h"

#include <gtest/gtest.h>

#include "cards/register_cards.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {
namespace {

using namespace deck_building;

struct DeckBuildingTest : ::testing::Test {
    DeckBuildingTest() {
        RegisterAllCards();
        all = CardList::GetAllCards();
    }
    // `n` new objects of the first catalogue card that passes `pred`, skipping the first `skip` such cards.
    CardList Copies(int n, const std::function<bool(const Card&)>& pred, int skip = 0) {
        // `skip` is tested and lowered only for cards that pass `pred`. With skip = 2 the first
        // match sees 2, the second sees 1, and the third sees 0 and is taken.
        for (const CardPtr& c : all)
            if (pred(*c) && skip-- <= 0) {
                CardList out;
                for (int i = 0; i < n; ++i) out.push_back(Card::GetCardByUniqueID(c->GetUniqueID()));
                return out;
            }
        // This marks the test as failed but does not stop it; the caller goes on with an empty
        // list.
        ADD_FAILURE() << "no such card";
        return {};
    }
    static auto Of(Faction f) {
        return [f](const Card& c) { return c.faction == f; };
    }
    static CardList Join(std::initializer_list<CardList> parts) {
        CardList out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    CardList all;
};

TEST_F(DeckBuildingTest, DeckValidity) {
    // Thirteen different Yellow cards three times each (39), then a fourteenth.
    CardList yellow39;
    // k is the number of Yellow cards to skip, so round 0 copies the first one, round 1 the
    // second, up to the thirteenth. The catalogue needs at least fourteen Yellow cards for this
    // test.
    for (int k = 0; k < 13; ++k) {
        CardList three = Copies(3, Of(Faction::Yellow), k);
        yellow39.insert(yellow39.end(), three.begin(), three.end());
    }
    // The first Yellow Legend has to lie beyond the first thirteen Yellow cards. Otherwise the
    // Legend case below would hold six copies of it instead of three.
    CardList legend = Copies(3, [](const Card& c) { return c.faction == Faction::Yellow && c.rarity == Rarity::Legend; });
    struct Case {
        const char* what;
        CardList cards;
        bool valid;
    };
    // The rejected decks that hold cards break a single rule each: 39 cards is one short, the
    // fourth copy comes in a deck of exactly 40, and the four-faction deck has 42 cards. The
    // accepted decks of 41 and 42 cards show that 40 is a minimum and not an exact size.
    const Case cases[] = {
        {"40 cards of one faction", Join({yellow39, Copies(1, Of(Faction::Yellow), 13)}), true},
        {"39 cards", yellow39, false},
        {"empty", {}, false},
        {"a fourth copy", Join({yellow39, Copies(1, Of(Faction::Yellow), 0)}), false},
        {"three factions", Join({yellow39, Copies(1, Of(Faction::Red)), Copies(1, Of(Faction::Blue))}), true},
        {"four factions",
         Join({yellow39, Copies(1, Of(Faction::Red)), Copies(1, Of(Faction::Blue)), Copies(1, Of(Faction::Green))}), false},
        {"three copies of a Legend count like any card", Join({yellow39, legend}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckDeckValidity(c.cards), c.valid) << c.what;
}

TEST_F(DeckBuildingTest, RowsFactionsAndCostCurve) {
    // The predicate receives a const card, but GetCost is not const, hence the cast.
    auto cost = [](int n) { return [n](const Card& c) { return const_cast<Card&>(c).GetCost(nullptr) == n; }; };
    int dearest = 0;
    for (const CardPtr& c : all) dearest = std::max(dearest, c->GetCost(nullptr));
    // Keeps the dearest card apart from those of cost 1 and 2, so that the deck has three
    // different ids and its cost order is known.
    ASSERT_GE(dearest, 4);
    CardList dear = Copies(2, cost(dearest));
    CardList cheap = Copies(3, cost(1));
    CardList two = Copies(1, cost(2));
    CardList deck = Join({dear, cheap, two});

    // The deck was joined with the dearest cards first, so rows in the order 1, 2, dearest show
    // that they are sorted by cost and do not follow the deck.
    auto rows = DeckRows(deck);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].card, cheap[0]);  // the first card of its id stands for the row
    EXPECT_EQ(rows[0].count, 3);
    EXPECT_EQ(rows[1].card, two[0]);
    EXPECT_EQ(rows[2].count, 2);

    // Three bars: costs 0 and 1, and the last one 2 or more.
    EXPECT_EQ(CostCurve(deck, 3), (std::vector<int>{0, 3, 3}));
    // With one bar for each cost from 0 to the dearest, the last bar holds just the two dearest
    // cards.
    EXPECT_EQ(CostCurve(deck, dearest + 1).back(), 2);
    EXPECT_EQ(CostCurve({}, 8), std::vector<int>(8, 0));

    // The Red cards come from two different ids with a Blue card between them: 2 + 1 = 3 shows
    // that cards are counted per faction, neither per id nor per run of neighbours.
    auto factions = FactionCounts(Join({Copies(2, Of(Faction::Red)), Copies(1, Of(Faction::Blue)), Copies(1, Of(Faction::Red), 1)}));
    ASSERT_EQ(factions.size(), 2u);
    EXPECT_EQ(factions[0].faction, Faction::Red);
    EXPECT_EQ(factions[0].count, 3);
    EXPECT_EQ(factions[1].faction, Faction::Blue);
}

TEST_F(DeckBuildingTest, PoolFilterOrdersAndMatchesNamesIdsAndFactions) {
    CardList pool;
    for (int i = 0; i < 3; ++i) pool.insert(pool.end(), all.begin(), all.end());
    PoolNames names;
    // One card gets a name with a non-ASCII letter and without its own id. A search for that id
    // can then succeed only through the id, not through the name.
    names.itemName = [](const std::string& id) { return id == "YellowCreature01" ? "Sönnenwächter" : "Card " + id; };
    names.factionName = [](Faction f) { return f == Faction::Yellow ? std::string("Жёлтые") : std::string("Other"); };

    CardList creatures = FilterPool(pool, CollectionTab::Creatures, "", names);
    int units = 0;
    for (const CardPtr& c : all) units += dynamic_cast<Unit*>(c.get()) != nullptr;
    ASSERT_EQ(static_cast<int>(creatures.size()), units);  // each id once
    for (size_t i = 1; i < creatures.size(); ++i) {
        const Card& a = *creatures[i - 1];
        const Card& b = *creatures[i];
        // The key orders by faction, then cost, then id. The strict comparison also fails on two
        // equal neighbours, so it catches a repeated id.
        auto key = [](const Card& c) { return std::tuple(static_cast<int>(c.faction), const_cast<Card&>(c).GetCost(nullptr), c.GetUniqueID()); };
        EXPECT_LT(key(a), key(b));
    }
    for (const CardPtr& c : FilterPool(pool, CollectionTab::Spells, "", names)) EXPECT_NE(dynamic_cast<Spell*>(c.get()), nullptr);
    EXPECT_TRUE(FilterPool(pool, CollectionTab::Decks, "", names).empty());

    // The localized faction name, typed in another case.
    CardList yellow = FilterPool(pool, CollectionTab::Creatures, "ЖЁЛТ", names);
    ASSERT_FALSE(yellow.empty());
    for (const CardPtr& c : yellow) EXPECT_EQ(c->faction, Faction::Yellow);
    // The item name with a non-ASCII letter, and the id.
    CardList byName = FilterPool(pool, CollectionTab::Creatures, "SÖNNEN", names);
    ASSERT_EQ(byName.size(), 1u);
    EXPECT_EQ(byName[0]->GetUniqueID(), "YellowCreature01");
    EXPECT_EQ(FilterPool(pool, CollectionTab::Creatures, "yellowcreature01", names).size(), 1u);
    EXPECT_TRUE(FilterPool(pool, CollectionTab::Creatures, "no such text", names).empty());
}

}  // namespace
}  // namespace fb
