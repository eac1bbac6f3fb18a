/*
 * Saves a run in the middle of a battle, loads it again and compares the two, down to the text of
 * the file. RunInBattle builds the run that the tests start from. Loading gives a plain record
 * first, and LoadRun must then rebuild the live battle from it; SaveRun goes the other way and has
 * to come before the text is written. The last test gives the title screen a run that reads well
 * as a record but can't be rebuilt.
 */
#include <gtest/gtest.h>

#include "cards/register_cards.h"
#include "engine/core/random.h"
#include "game/battle.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/data_control.h"
#include "shell/file_io.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

// A campaign run in the middle of a battle: the default deck against another default deck,
// set up and past the mulligan.
std::shared_ptr<RunData> RunInBattle() {
    RegisterAllCards();
    // A fixed seed makes the rules' random choices repeat, so a failing comparison can be
    // reproduced.
    engine::RulesRandom().Seed(7);
    auto run = std::make_shared<RunData>();
    run->BeginRun();
    auto room = std::make_shared<RoomBattle>();
    auto enemyDeck = std::make_shared<Deck>();
    // The enemy plays the same card ids as the run's own first deck, but with a deck object of its
    // own.
    enemyDeck->cardIDs = run->decks.front()->cardIDs;
    room->enemyCards = enemyDeck->GetCardsInDeck();
    run->EnterNewRoom(room);
    room->SetupRestOfBattle();
    // A battle that waits at the mulligan is moved on with an empty selection and a turn change;
    // one that is already past that step is left alone.
    if (run->battle && run->battle->currentStep == GameStep::Mulligan) {
        run->battle->players[0]->PerformMulligan({});
        run->battle->NextTurn();
    }
    // Callers turn the run into text straight away, so the record has to hold the battle as it
    // stands now.
    run->SaveRun();
    return run;
}

TEST(SaveWithBattle, TheRunInProgressComesBackWhole) {
    TempDir dir;
    AppState state;
    state.runData = RunInBattle();
    ASSERT_TRUE(state.runData->battle);
    ASSERT_TRUE(state.runData->IsInBattle());
    // The second run gets values of its own, so that a loss or a swap of the two runs in the file
    // would show.
    state.otherRunData->inRun = true;
    state.otherRunData->battlesCompleted = 1;
    DataControl data(&state);
    data.SetFolder(dir.path);
    ASSERT_TRUE(data.SaveData());
    // The text is kept in memory because the second save further down writes over this same file.
    std::string text = *ReadWholeFile(data.SavePath());

    AppState loaded;
    DataControl reader(&loaded);
    reader.SetFolder(dir.path);
    ASSERT_TRUE(reader.LoadData());
    RunData& run = *loaded.runData;
    std::string error;
    // LoadData has only read the record; the battle that is compared below exists once this call
    // has succeeded.
    ASSERT_TRUE(run.LoadRun(&error)) << error;
    ASSERT_TRUE(run.battle);
    EXPECT_TRUE(run.IsInBattle());
    const Battle& a = *state.runData->battle;
    const Battle& b = *run.battle;
    EXPECT_EQ(b.roundNumber, a.roundNumber);
    EXPECT_EQ(b.currentStep, a.currentStep);
    EXPECT_EQ(b.gameEvents.size(), a.gameEvents.size());
    ASSERT_EQ(b.players.size(), 2u);
    for (size_t p = 0; p < 2; ++p) {
        // Equal sizes are asserted first because the loop indexes both lists with the same
        // counter.
        ASSERT_EQ(b.players[p]->cards.size(), a.players[p]->cards.size());
        for (size_t i = 0; i < a.players[p]->cards.size(); ++i) {
            // Cards are compared place by place, so their order must survive as well. Game events
            // name cards by save id, so a changed id would cut loaded events off from their cards.
            EXPECT_EQ(b.players[p]->cards[i]->GetClassName(), a.players[p]->cards[i]->GetClassName());
            EXPECT_EQ(b.players[p]->cards[i]->saveID, a.players[p]->cards[i]->saveID);
            EXPECT_EQ(b.players[p]->cards[i]->cardLocation, a.players[p]->cards[i]->cardLocation);
        }
    }
    EXPECT_EQ(loaded.otherRunData->battlesCompleted, 1);
    // Saving the loaded state writes the same file again.
    run.SaveRun();
    // The reader uses the same folder, so its save replaces the first file and the path below
    // gives the new text.
    ASSERT_TRUE(reader.SaveData());
    EXPECT_EQ(*ReadWholeFile(data.SavePath()), text);
}

// The file's text is written and read without a tree for the runs; it is the tree's text all
// the same, and reads back into the same record.
TEST(SaveWithBattle, TheRecordTextIsTheTreesText) {
    SaveProgress p;
    p.runData = RunInBattle();
    p.otherRunData = std::make_shared<RunData>();
    p.otherRunData->battlesCompleted = 3;
    p.settings = Settings{};
    // The quotation marks inside the second name make the direct text writer prove that it escapes
    // strings as the tree does.
    p.completedAchievementIDs = std::vector<std::string>{"First", "Second \"quoted\""};
    const std::string text = p.ToJsonText();
    EXPECT_EQ(text, json::Dump(p.ToJson()));

    std::string error;
    // The blank and the line breaks around the record check that white space outside it is
    // accepted.
    auto back = SaveProgress::FromJsonText(" \n" + text + "\n", &error);
    ASSERT_TRUE(back) << error;
    ASSERT_TRUE(back->runData && back->otherRunData);
    EXPECT_EQ(back->otherRunData->battlesCompleted, 3);
    // The list of decks was not set before writing, so it must come back as absent and not as an
    // empty list.
    EXPECT_FALSE(back->decks);
    // The same record as the tree reads.
    auto viaTree = SaveProgress::FromJson(*json::Parse(text), &error);
    ASSERT_TRUE(viaTree) << error;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two complete save texts.
    EXPECT_TRUE(back->ToJsonText() == viaTree->ToJsonText());
    // The runs are plain records until rebuilt, as before.
    ASSERT_TRUE(back->runData->LoadRun(&error)) << error;
    // Rebuilding the run and recording it again must change nothing, or each load and save would
    // alter the file.
    back->runData->SaveRun();
    EXPECT_TRUE(back->ToJsonText() == text);
}

}  // namespace
}  // namespace fb

#include "shell/main_menu.h"
#include "shell/ui_events.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

TEST(SaveWithBattle, ContinueWithAnUnloadableRunOpensTheAdventure) {
    // A saved run whose room names a class nobody knows.
    auto good = RunInBattle();
    json::Json j = good->WriteJson();
    ASSERT_TRUE(j["currentRoom"].is_object());
    j["currentRoom"]["className"] = "NoSuchRoom";
    auto broken = std::make_shared<RunData>();
    // Reading succeeds in spite of the unknown room class, because the name is looked up only when
    // the run is rebuilt. The failure therefore comes at the press of Continue.
    ASSERT_TRUE(broken->ReadJson(j).ok);

    ShellHarness h;
    h.RunUntil(0.5);
    std::vector<std::string> received;
    int owner = 0;
    auto& broker = engine::MessageBroker::Instance();
    // The address of the local owner is the key for both subscriptions. The broker outlives this
    // test and the handlers hold references to its locals, so UnsubscribeOwner must be reached; an
    // ASSERT that returned early in between would leave them dangling.
    broker.Subscribe<UIEventShowAdventureMenu>(&owner, [&](const UIEventShowAdventureMenu&) { received.push_back("adventure"); });
    broker.Subscribe<UIEventLoadBattle>(&owner, [&](const UIEventLoadBattle&) { received.push_back("load battle"); });
    h.control->runData = broken;
    auto* title = h.control->GetMenu<MainMenu>();
    title->ShowMainMenu();
    engine::LogCapture log;
    title->continueButton->Click();
    // Comparing the whole list also shows that no battle load was announced and that the adventure
    // was opened just once.
    EXPECT_EQ(received, std::vector<std::string>{"adventure"});
    EXPECT_TRUE(log.Contains("could not be loaded"));
    EXPECT_FALSE(h.control->runData->battle) << "the adventure opens without the battle";
    broker.UnsubscribeOwner(&owner);
}

}  // namespace
}  // namespace fb
