// The fuzz targets' seed corpus (fuzz/corpus): real saved runs and save files, played and saved
// by the game's own code. Every seed must still load as the formats change; the runs named
// refused-* are inputs the loader must refuse. With FB_WRITE_FUZZ_SEEDS=1 in the environment the
// seeds are first written anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "battles/register_battles.h"
#include "cards/default_decks.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/battle.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/data_control.h"
#include "shell/file_io.h"

namespace fb {
namespace {

// Seed names are joined to this path, so the leading run/ or save/ in a name picks the folder. The
// load loop walks the same two folders.
const std::filesystem::path kCorpus = std::filesystem::path(FB_ASSET_DIR) / ".." / "fuzz" / "corpus";

// A campaign run takes default deck 0; a draft run takes deck 2 and marks it as a draft deck. The
// deck's ID is drawn from the run itself and stored both on the deck and as the current one, so
// the run's current deck is the one just added.
std::shared_ptr<RunData> StartedRun(bool campaign) {
    auto run = std::make_shared<RunData>();
    run->inRun = true;
    run->isPvE = campaign;
    auto deck = MainRun::GetDefaultDecks().at(campaign ? 0 : 2);
    if (!campaign) deck->deckType = DeckType::Draft;
    deck->saveID = run->GetNextSaveID();
    run->decks.push_back(deck);
    run->currentDeckSaveID = deck->saveID;
    return run;
}

// Seeding the rules' random source first makes the battle repeatable for the same room, seed and
// turns. A turns value of -1 leaves the battle as set up, because a round number of zero or more
// already ends the loop; 1 plays until the round number passes 1.
std::shared_ptr<RunData> InBattle(const char* roomName, int seed, int turns) {
    engine::RulesRandom().Seed(static_cast<uint64_t>(seed));
    // rfind with position 0 is a prefix test: DraftBattle1 matches and gives a draft run, while
    // Battle06 does not and gives a campaign run.
    auto run = StartedRun(std::string(roomName).rfind("Draft", 0) != 0);
    run->battlesCompleted = run->isPvE ? 7 : 1;
    auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create(roomName));
    run->EnterNewRoom(room);
    room->SetupRestOfBattle();
    // The human ends each turn at once; the computer plays its own turns inside those calls.
    Battle& b = *run->battle;
    // The limit of 200 calls ends the loop even if the battle stops advancing.
    for (int calls = 0; calls < 200 && !b.HasGameEnded() && b.roundNumber <= turns; ++calls) {
        Player& human = *b.players[0];
        switch (b.currentStep) {
            case GameStep::Mulligan:
                human.PerformMulligan({});
                b.NextTurn();
                break;
            case GameStep::EndOfTurnDiscard: {
                CardList hand = human.GetCardsAtLocation(CardLocation::Hand);
                // Keeps just the surplus cards as the ones to discard: a hand of 9 gives 2, a hand
                // of 7 or fewer gives none. The size test comes before the subtraction because an
                // unsigned 5 - 7 would wrap round.
                hand.resize(std::min<size_t>(hand.size(), hand.size() > 7 ? hand.size() - 7 : 0));
                human.PerformEndOfTurnDiscard(hand);
                b.NextTurn();
                break;
            }
            default:
                b.NextStep();
        }
    }
    // The broker is one instance for the whole process, so it is cleared before the next battle is
    // built.
    engine::MessageBroker::Instance().Clear();
    return run;
}

// The seeds by file name: saved runs, and save files as JSON (.json) or as the file (.txt).
std::map<std::string, std::string> MakeSeeds() {
    std::map<std::string, std::string> seeds;
    auto between = StartedRun(true);
    between->battlesCompleted = 6;
    between->currentRoom = Room::Create("Battle06");
    auto draft = StartedRun(false);
    auto fight = InBattle("Battle06", 3, -1);
    auto later = InBattle("DraftBattle1", 5, 1);
    seeds["run/between-battles.json"] = between->SaveToText();
    seeds["run/campaign-set-up.json"] = fight->SaveToText();
    seeds["run/draft-round-1.json"] = later->SaveToText();

    // Both run slots and the settings, decks and stats are filled because the load test requires
    // them in each save seed.
    SaveProgress progress;
    progress.runData = between;
    progress.otherRunData = draft;
    progress.settings = Settings{};
    progress.settings->languageInt = 4;
    progress.settings->completedTutorial = true;
    progress.decks = std::vector<std::shared_ptr<Deck>>{MainRun::GetDefaultDecks().at(1)};
    progress.completedAchievementIDs = std::vector<std::string>{"Achievement01", "Achievement07"};
    progress.stats = Stats{2};
    seeds["save/between-battles.json"] = progress.ToJsonText();
    seeds["save/between-battles.txt"] = progress.SaveToString();
    // The two texts above are already made, so changing the run here affects just the next seed.
    progress.runData = fight;
    seeds["save/campaign-set-up.json"] = progress.ToJsonText();
    return seeds;
}

TEST(FuzzSeeds, EverySeedIsASaveThatLoads) {
    RegisterAllBattles();
    if (std::getenv("FB_WRITE_FUZZ_SEEDS")) {
        for (const auto& [name, text] : MakeSeeds()) {
            std::filesystem::create_directories((kCorpus / name).parent_path());
            ASSERT_TRUE(WriteFileAtomically((kCorpus / name).string(), text)) << name;
        }
    }
    // Refused inputs are in neither count.
    int runs = 0, saves = 0;
    engine::LogCapture quiet;
    for (const char* kind : {"run", "save"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kCorpus / kind)) {
            SCOPED_TRACE(entry.path().string());
            const auto text = ReadWholeFile(entry.path().string());
            ASSERT_TRUE(text);
            std::string error;
            if (entry.path().filename().string().rfind("refused-", 0) == 0) {
                // Inputs the loader once took and could not save again: refused with a reason.
                auto run = RunData::LoadFromText(*text, &error);
                EXPECT_FALSE(run);
                EXPECT_FALSE(error.empty());
            } else if (std::string(kind) == "run") {
                ++runs;
                auto run = RunData::LoadFromText(*text, &error);
                ASSERT_TRUE(run) << error;
                const std::string first = run->SaveToText();
                auto again = RunData::LoadFromText(first, &error);
                ASSERT_TRUE(again) << error;
                // Compares the second save with the first, not with the file's text, so a seed
                // written in an older form passes as long as saving has settled after one load.
                EXPECT_EQ(again->SaveToText(), first);
            } else {
                ++saves;
                const bool file = entry.path().extension() == ".txt";
                // A .txt seed is in the save file's own form, and the others are plain JSON; each
                // form has its own loader.
                auto p = file ? SaveProgress::CreateFromJSONString(*text, &error) : SaveProgress::FromJsonText(*text, &error);
                ASSERT_TRUE(p) << error;
                EXPECT_TRUE(p->runData && p->settings && p->decks && p->otherRunData && p->stats);
            }
        }
    }
    // MakeSeeds writes three seeds of each kind, so an emptied folder fails here instead of
    // passing with nothing checked.
    EXPECT_GE(runs, 3);
    EXPECT_GE(saves, 3);
}

}  // namespace
}  // namespace fb
