// Runs: save ids, the start of a campaign run, decks, the battle list, collection cards, realms
// and music keys.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/deck.h"
#include "game/registry.h"
#include "game/run_data.h"
#include "support/battle_fixture.h"

namespace fb {
namespace {

// Rooms named like the campaign's and the draft's, each rewarding one card named after itself.
template <int N>
class NamedBattle : public RoomBattle {
public:
    // N below 100 is a campaign battle, padded to two digits: 5 gives "Battle05" and 50 gives
    // "Battle50". From 100 on it is a draft battle, so 102 gives "DraftBattle2".
    std::string GetClassName() const override {
        if (N >= 100) return "DraftBattle" + std::to_string(N - 100);
        return std::string("Battle") + (N < 10 ? "0" : "") + std::to_string(N);
    }
    // The reward carries N in xValue, so a test can tell which battle a collection card came from.
    CardList GetRewardedCards() override {
        auto card = std::make_shared<fixture::FixtureCreature>();
        card->xValue = N;
        return {card};
    }
};

// The sequence runs from 0 to 49, so Ns + 1 covers battles 1 to 50. A temporary room supplies its
// own name as the key, which keeps the registered name and GetClassName equal.
template <int... Ns>
void RegisterNamedBattles(std::integer_sequence<int, Ns...>) {
    (Registry::Rooms().Add<NamedBattle<Ns + 1>>(NamedBattle<Ns + 1>().GetClassName()), ...);
}

// Each test that needs these rooms calls this itself, so it does not depend on another test having
// run before it.
void RegisterFixtureRooms() {
    RegisterNamedBattles(std::make_integer_sequence<int, 50>{});
    Registry::Rooms().Add<NamedBattle<100>>("DraftBattle0");
    Registry::Rooms().Add<NamedBattle<101>>("DraftBattle1");
    Registry::Rooms().Add<NamedBattle<102>>("DraftBattle2");
}

std::shared_ptr<Deck> DeckOf(std::vector<std::string> ids, const char* name = "Fixture") {
    auto deck = std::make_shared<Deck>();
    deck->collectionName = name;
    deck->cardIDs = std::move(ids);
    return deck;
}

TEST(RunData, SaveIdsStartAtOneAndTheFirstDefaultDeckBecomesTheRunsDeck) {
    // The source belongs to the Deck class and not to one run, so it outlives this test's run
    // unless it is set back to nullptr at the end.
    Deck::SetDefaultDecksSource([] {
        auto first = DeckOf({"FixtureCreature"}, "Yellow Mono");
        first->deckType = DeckType::PvE;
        return std::vector<std::shared_ptr<Deck>>{first, DeckOf({}, "Green Mono")};
    });
    RunData run;
    run.BeginRun();
    EXPECT_TRUE(run.inRun);
    EXPECT_TRUE(run.isPvE);
    // The source offers two decks and the run takes just the first. That deck uses up save id 1,
    // which is why GetNextSaveID gives 2 below.
    ASSERT_EQ(run.decks.size(), 1u);
    EXPECT_EQ(run.decks[0]->saveID, 1);
    EXPECT_EQ(run.currentDeckSaveID, 1);
    EXPECT_EQ(run.GetCurrentDeck(), run.decks[0]);
    EXPECT_EQ(run.saveFormat, 1) << "BeginRun saves";
    EXPECT_EQ(run.GetNextSaveID(), 2);
    Deck::SetDefaultDecksSource(nullptr);
}

TEST(RunData, ABattleBegunWithoutTheCurrentDeckLogsAndBeginsNothing) {
    fixture::RegisterFixtureClasses();
    RunData run;
    run.decks.push_back(DeckOf({"FixtureCreature"}));
    run.decks[0]->saveID = run.GetNextSaveID();
    // The one deck holds id 1, so 99 matches nothing and the lookup gives null.
    run.currentDeckSaveID = 99;  // the deck was deleted in the collection
    EXPECT_EQ(run.GetCurrentDeck(), nullptr);
    // The capture has to exist before EnterNewRoom, whose message it is meant to hold.
    engine::LogCapture log;
    run.EnterNewRoom(std::make_shared<fixture::FixtureOpponentBattle>());
    EXPECT_EQ(run.battle, nullptr);
    EXPECT_TRUE(log.Contains("no deck with save id 99"));
    EXPECT_FALSE(run.IsInBattle());
}

TEST(RunData, DecksSkipUnknownIdsAndListTheirFactionsInOrderOfFirstAppearance) {
    fixture::RegisterFixtureClasses();
    // FixtureTrapCreature is Green, FixtureCreature Red, FixtureWarcryCreature Blue.
    auto deck = DeckOf({"FixtureTrapCreature", "NoSuchCard", "FixtureCreature", "FixtureTrapCreature",
                        "FixtureWarcryCreature", "FixtureEnragedCreature"});
    const CardList cards = deck->GetCardsInDeck();
    // Six ids go in and the unknown one is dropped without leaving a gap, so index 1 is the third
    // id of the list.
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(cards[1]->GetUniqueID(), "FixtureCreature");
    EXPECT_EQ(deck->GetDeckFactions(), (std::vector<Faction>{Faction::Green, Faction::Red, Faction::Blue}));
    // The counts run parallel to the factions above: two Green, one Red, one Blue. The Neutral
    // card is in the deck but adds to neither list.
    EXPECT_EQ(deck->GetDeckFactionCounts(), (std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(DeckOf({})->GetDeckFactions().empty());
    EXPECT_TRUE(DeckOf({"FixtureEnragedCreature"})->GetDeckFactionCounts().empty()) << "Neutral cards count for nothing";

    // SaveCards replaces the id list with those of the given cards. Both cards[2] and cards[0] are
    // FixtureTrapCreature, so the result also shows that duplicates are kept.
    deck->SaveCards({cards[2], cards[0]});
    EXPECT_EQ(deck->cardIDs, (std::vector<std::string>{"FixtureTrapCreature", "FixtureTrapCreature"}));
}

TEST(RunData, CardsBySaveIdAreFoundInEveryZoneAndNothingWithoutABattle) {
    RunData none;
    EXPECT_EQ(none.GetCardBySaveID(1), nullptr);
    auto game = fixture::MakeGame(fixture::GameOptions{});
    Player& human = game.human();
    auto discarded = human.cards.front();
    // The location is set directly and the card stays in its player's list. The lookup goes by
    // save id alone, so neither the discard pile nor removal from the game hides a card.
    discarded->cardLocation = CardLocation::DiscardPile;
    auto removed = game.computer().cards.back();
    removed->cardLocation = CardLocation::RemovedFromGame;
    EXPECT_EQ(game.run->GetCardBySaveID(discarded->saveID), discarded);
    EXPECT_EQ(game.run->GetCardBySaveID(removed->saveID), removed);
    EXPECT_EQ(game.run->GetCardBySaveID(123456), nullptr);
}

TEST(RunData, TheBattleListsOfACampaignAndADraftRun) {
    RegisterFixtureRooms();
    RunData campaign;
    campaign.isPvE = true;
    auto battles = campaign.GetAllBattles();
    ASSERT_EQ(battles.size(), 50u);
    EXPECT_EQ(battles.front()->GetClassName(), "Battle01");
    EXPECT_EQ(battles.back()->GetClassName(), "Battle50");
    EXPECT_NE(campaign.GetAllBattles().front(), battles.front()) << "new rooms on every call";

    // isPvE is left at its default here, which makes this a draft run with three battles.
    RunData draft;
    auto drafts = draft.GetAllBattles();
    ASSERT_EQ(drafts.size(), 3u);
    EXPECT_EQ(drafts[2]->GetClassName(), "DraftBattle2");

    // battlesCompleted serves as a zero-based index into the battle list: 2 is the third and last
    // draft battle, 3 is one past the end and -1 lies before the start. Both of the latter give
    // null.
    draft.battlesCompleted = 2;
    EXPECT_EQ(draft.GetNextBattle()->GetClassName(), "DraftBattle2");
    draft.battlesCompleted = 3;
    EXPECT_EQ(draft.GetNextBattle(), nullptr);
    draft.battlesCompleted = -1;
    EXPECT_EQ(draft.GetNextBattle(), nullptr);
}

TEST(RunData, CollectionCardsAreTheRewardsOfTheBattlesWonAndNeverReadPastTheList) {
    RegisterFixtureRooms();
    RunData run;
    run.isPvE = true;
    EXPECT_TRUE(run.GetCollectionCards().empty());
    run.battlesCompleted = 3;
    auto cards = run.GetCollectionCards();
    ASSERT_EQ(cards.size(), 3u);
    // Rewards come in battle order, so the third card is the one from Battle03.
    EXPECT_EQ(cards[2]->xValue, 3);
    run.isPvE = false;
    // The count is held to the length of the list: 1000 wins in a draft run still give the rewards
    // of its three battles.
    run.battlesCompleted = 1000;  // a damaged save
    EXPECT_EQ(run.GetCollectionCards().size(), 3u);
}

TEST(RunData, RealmsOfBattleNumbers) {
    // The pairs sit on both sides of each change of realm, at 6, 16, 26, 36 and 46. Numbers below
    // 1 stay in realm 0 and numbers above 50 stay in realm 5.
    const std::pair<int, int> cases[] = {{-3, 0}, {1, 0}, {5, 0}, {6, 1}, {15, 1}, {16, 2}, {25, 2},
                                         {26, 3}, {35, 3}, {36, 4}, {45, 4}, {46, 5}, {50, 5}, {99, 5}};
    for (auto [number, realm] : cases) EXPECT_EQ(RunData::GetRealmIntForBattle(number), realm) << number;
}

TEST(RunData, MusicKeysByRoomAndRealm) {
    RegisterFixtureRooms();
    struct Case {
        const char* room;  // nullptr: no room
        int battlesCompleted;
        const char* story;
        const char* battle;
    };
    // Room and count vary separately because both matter: Battle01 and Battle04 give different
    // keys at the same count of 0. In the draft rows the story key stays StoryAlfheim while the
    // battle key changes, so the two keys need not name the same realm.
    const Case cases[] = {
        {"Battle01", 0, "StoryAlfheim", "BattleAlfheim"},
        {"Battle04", 0, "StoryVanaheim", "BattleVanaheim"},
        {"Battle05", 40, "StoryHelheim", "BattleHelheim"},
        {"DraftBattle0", 0, "StoryAlfheim", "BattleMusphelheim"},
        {"DraftBattle2", 2, "StoryAlfheim", "BattleVanaheim"},
        {"Battle17", 16, "StoryMidgard", "BattleMidgard"},
        {"Battle50", 49, "StoryAsgard", "BattleAsgard"},
        {nullptr, 30, "StoryVanaheim", "BattleVanaheim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room ? c.room : "no room");
        RunData run;
        if (c.room) run.currentRoom = Room::Create(c.room);
        run.battlesCompleted = c.battlesCompleted;
        EXPECT_EQ(run.GetStoryMusicString(), c.story);
        EXPECT_EQ(run.GetBattleMusicString(), c.battle);
    }
}

}  // namespace
}  // namespace fb
