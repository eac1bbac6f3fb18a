// Rooms entered in a run: Battle05's set-up and prompt, and the draft decks across entries and
// a save and load.
#include <gtest/gtest.h>

#include <algorithm>

#include "battles/campaign_battles.h"
#include "battles/draft_battles.h"
#include "battles/tutorial_messages.h"
#include "cards/default_decks.h"
#include "engine/core/broker.h"
#include "engine/core/random.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"

namespace fb {
namespace {

std::vector<std::string> Ids(const CardList& cards) {
    std::vector<std::string> out;
    for (auto& c : cards) out.push_back(c->GetClassName());
    return out;
}

struct CampaignRun {
    std::unique_ptr<RunData> run = std::make_unique<RunData>();
    explicit CampaignRun(bool campaign) {
        run->inRun = true;
        run->isPvE = campaign;
        auto deck = MainRun::GetDefaultDecks().at(1);  // not the first: Battle05 must ignore it
        deck->saveID = run->GetNextSaveID();
        run->decks.push_back(deck);
        run->currentDeckSaveID = deck->saveID;
    }
    ~CampaignRun() { engine::MessageBroker::Instance().Clear(); }
};

TEST(Battle05, PlaysTheFirstDeckWithoutAMulliganAndQueuesOnePrompt) {
    engine::RulesRandom().Seed(5);
    CampaignRun r(true);
    auto room = std::make_shared<Battle05>();
    const auto yellowMono = Ids(room->playerCards);
    r.run->EnterNewRoom(room);
    ASSERT_NE(r.run->battle, nullptr);
    std::vector<std::string> prompts;
    engine::MessageBroker::Instance().Subscribe<UIEventShowTutorialPrompt>(
        this, [&](const UIEventShowTutorialPrompt& m) { prompts.push_back(m.promptText); });
    campaign::SetTextLookup([](const std::string& term) { return "<" + term + ">"; });
    room->SetupRestOfBattle();

    Battle& battle = *r.run->battle;
    int started = 0, mulligans = 0;
    std::vector<GameEventPerformAction*> actions;
    for (auto& e : battle.gameEvents) {
        started += dynamic_cast<GameEventTutorialStarted*>(e.get()) != nullptr;
        mulligans += dynamic_cast<GameEventMulliganStarted*>(e.get()) != nullptr;
        if (auto* a = dynamic_cast<GameEventPerformAction*>(e.get())) actions.push_back(a);
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(mulligans, 0);
    EXPECT_EQ(battle.currentPlayerIndex, 0);
    EXPECT_EQ(battle.currentStep, GameStep::Main);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_TRUE(prompts.empty());  // shown when the replay reaches the event
    actions.front()->actionToPerform();  // the text is looked up when the replay runs the action
    campaign::SetTextLookup({});
    EXPECT_EQ(prompts, std::vector<std::string>{"<Battle05TutorialInformation01>"});

    // The human's cards are the first built-in deck, whatever the run's current deck.
    std::vector<std::string> humanDeck;
    for (auto& c : battle.players[0]->cards)
        if (c->GetClassName() != "Fort" && c->GetClassName() != "Dice" && c->GetClassName() != "Battle05Tutorial")
            humanDeck.push_back(c->GetClassName());
    std::sort(humanDeck.begin(), humanDeck.end());
    auto expected = yellowMono;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(humanDeck, expected);
    EXPECT_EQ(battle.players[0]->GetCardsAtLocation(CardLocation::BattleModifiers).size(), 1u);
}

TEST(DraftDecks, DrawnAnewOnEachEntryAndKeptThroughASaveAndLoad) {
    CampaignRun r(false);
    auto rooms = r.run->GetAllBattles();
    ASSERT_EQ(rooms.size(), 3u);
    engine::RulesRandom().Seed(1);
    r.run->EnterNewRoom(rooms[1]);
    const auto firstDeck = Ids(rooms[1]->enemyCards);
    ASSERT_EQ(firstDeck.size(), 40u);

    // A saved battle comes back with the same deck; loading does not draw a new one.
    const std::string text = r.run->SaveToText();
    engine::RulesRandom().Seed(99);
    auto loaded = RunData::LoadFromText(text);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<DraftBattle1>(loaded->currentRoom), nullptr);
    ASSERT_NE(loaded->battle, nullptr);
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    CardList deck;
    for (auto& c : loaded->battle->players[1]->cards)
        if (!dynamic_cast<Effect*>(c.get())) deck.push_back(c);  // the keywords sit in the list too
    EXPECT_EQ(sorted(Ids(deck)), sorted(firstDeck));

    // Entering the battle again after a defeat draws a new deck.
    auto again = r.run->GetAllBattles();
    r.run->EnterNewRoom(again[1]);
    EXPECT_NE(Ids(again[1]->enemyCards), firstDeck);
}

}  // namespace
}  // namespace fb
