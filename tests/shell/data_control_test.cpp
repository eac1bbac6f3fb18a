/*
 * Checks how a save record travels between an AppState in memory and an enciphered file on disk,
 * with DataControl pointed at a temporary folder and a state the test owns. The tests write
 * hand-made or damaged records, load them, and then look at three things together: the state, the
 * captured log lines and the files left in the folder. An unreadable file is moved to a ".bad"
 * name and leaves the state at its defaults, while an out-of-range number is clamped and the rest
 * of the record kept. Folder and state must be set before a load or save, because both calls work
 * on whichever were set last.
 */
#include "shell/data_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/core/log.h"
#include "shell/file_io.h"
#include "shell/string_util.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

// The members are destroyed in reverse order, so `data` goes before the `state` whose address it
// was given and before the folder it writes to. Tests that point `data` at a local state must set
// it again before using `data` once that local is gone.
struct SaveFixture : ::testing::Test {
    SaveFixture() {
        data.SetFolder(dir.path);
        data.SetState(&state);
    }
    // Asks `data` on each call, so after SetFolder the same helper names the file in the new
    // folder.
    std::string Path() const { return data.SavePath(); }
    // The file text of a JSON text, enciphered like a real save.
    static std::string Enciphered(const std::string& json) { return StringUtil::Crypt(json); }
    // Enciphers raw bytes, so a test can store plain text that isn't valid UTF-16. The padding is
    // 1 to 8 bytes, each holding the pad length: 3 bytes get five bytes of value 5, and a length
    // already divisible by 8 gets a whole extra block of eights.
    static std::string EncipheredBytes(const std::vector<uint8_t>& plain) {
        const size_t pad = 8 - plain.size() % 8;
        std::vector<uint8_t> padded(plain.size() + pad, static_cast<uint8_t>(pad));
        std::copy(plain.begin(), plain.end(), padded.begin());
        return StringUtil::Base64Encode(StringUtil::DesCbcEncrypt(StringUtil::key, StringUtil::iv, padded));
    }

    TempDir dir;
    AppState state;
    DataControl data;
};

// A missing file also makes LoadData return false, but without a log line, which separates a first
// start from a damaged save.
TEST_F(SaveFixture, NoFileKeepsTheStartUpState) {
    engine::LogCapture log;
    EXPECT_FALSE(data.LoadData());
    EXPECT_FALSE(state.runData->inRun);
    EXPECT_EQ(state.settings, Settings{});
    EXPECT_TRUE(state.completedAchievementIDs.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// Each case must fail as a whole: one "unreadable" line, default state, and the original text
// moved to the ".bad" file.
TEST_F(SaveFixture, BadFilesStartFreshAndAreKeptAside) {
    // The key is shared by the whole program, so it is put back before the lambda returns.
    // Otherwise the later cases would be enciphered with the other key and would fail for the
    // wrong reason.
    const std::string otherKey = [] {
        CipherKey saved = StringUtil::key;
        StringUtil::SetKey({0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef});
        std::string t = StringUtil::Crypt(R"({"stats":{"draftBattlesWon":3}})");
        StringUtil::SetKey(saved);
        return t;
    }();
    struct Case {
        const char* name;
        std::string text;
    };
    // The cases follow the order of decoding, so each one gets a step further than the last:
    // Base64, cipher blocks, padding, UTF-16, JSON syntax, then member types. Twelve bytes are one
    // and a half 8-byte blocks, and eight zero bytes end in a pad length of 0, which is outside 1
    // to 8. Several of the later records also hold a valid draftBattlesWon of 4, to show that
    // nothing is applied from a record that fails elsewhere.
    const Case cases[] = {
        {"empty", ""},
        {"not Base64", "this is not a save file"},
        {"wrong key", otherKey},
        {"not whole blocks", StringUtil::Base64Encode(std::vector<uint8_t>(12, 7))},
        {"bad padding", StringUtil::Base64Encode(StringUtil::DesCbcEncrypt(StringUtil::key, StringUtil::iv, std::vector<uint8_t>(8, 0)))},
        {"odd byte count", EncipheredBytes({'{', 0, '}'})},
        {"truncated JSON", Enciphered(R"({"settings":{"masterVolume":0.5)")},
        {"not an object", Enciphered("[1,2,3]")},
        {"member of the wrong type", Enciphered(R"({"settings":{"masterVolume":"loud"},"stats":{"draftBattlesWon":4}})")},
        {"list of the wrong type", Enciphered(R"({"completedAchievementIDs":[1,2]})")},
        {"run that is not an object", Enciphered(R"({"runData":[1],"stats":{"draftBattlesWon":4}})")},
        {"run member of the wrong type", Enciphered(R"({"runData":{"inRun":"yes"},"stats":{"draftBattlesWon":4}})")},
        {"other run cut short", Enciphered(R"({"otherRunData":{"inRun":true,"decks":[})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        data.SetFolder(caseDir.path);
        AppState fresh;
        data.SetState(&fresh);
        ASSERT_TRUE(WriteFileAtomically(Path(), c.text));
        // Capturing starts after the file is written, so the count below covers the load alone.
        engine::LogCapture log;
        EXPECT_FALSE(data.LoadData());
        EXPECT_EQ(fresh.stats.draftBattlesWon, 0);
        EXPECT_EQ(fresh.settings, Settings{});
        EXPECT_EQ(log.Count("unreadable"), 1);
        EXPECT_FALSE(FileExists(Path()));
        EXPECT_EQ(ReadWholeFile(Path() + ".bad"), c.text);
        // The next save writes a new file and leaves the bad one alone.
        fresh.stats.draftBattlesWon = 2;
        EXPECT_TRUE(data.SaveData());
        EXPECT_EQ(ReadWholeFile(Path() + ".bad"), c.text);
        // A second state proves that the 2 comes from the new file and not from memory.
        AppState again;
        data.SetState(&again);
        EXPECT_TRUE(data.LoadData());
        EXPECT_EQ(again.stats.draftBattlesWon, 2);
    }
}

// Settings outside their range are pulled to the nearest limit and the load still succeeds.
TEST_F(SaveFixture, OutOfRangeSettingsAreClamped) {
    ASSERT_TRUE(WriteFileAtomically(Path(), Enciphered(R"({"settings":{"languageInt":99,"masterVolume":3.5,"sfxVol":-1}})")));
    engine::LogCapture log;
    EXPECT_TRUE(data.LoadData());
    EXPECT_EQ(state.settings.languageInt, 12);
    EXPECT_EQ(state.settings.masterVolume, 1.0f);
    EXPECT_EQ(state.settings.sfxVol, 0.0f);
    EXPECT_EQ(state.settings.musicVol, 1.0f) << "an absent field keeps its default";
    // The three are languageInt, masterVolume and sfxVol. The count is taken before the second
    // load, which logs a line of its own.
    EXPECT_EQ(log.Count("is outside"), 3) << "one line for each value brought into range";
    EXPECT_TRUE(log.Contains("settings.masterVolume: 3.5 is outside 0 to 1; 1 is used"));
    // The state still holds 12 from the first load, so reading 0 afterwards shows that the lower
    // limit was applied.
    ASSERT_TRUE(WriteFileAtomically(Path(), Enciphered(R"({"settings":{"languageInt":-4}})")));
    EXPECT_TRUE(data.LoadData());
    EXPECT_EQ(state.settings.languageInt, 0);
}

// Each odd record must log exactly one line, and that line must name the member and the value
// used, or the reason the file was set aside.
TEST_F(SaveFixture, OddCornersGiveOneClearLineAndKeepTheRest) {
    // Far beyond the 512 levels allowed. A parser that recursed without a limit could exhaust the
    // stack here.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* name;
        std::string json;     // the record, enciphered into the file (unless `folder`)
        bool folder = false;  // the save path is a folder
        bool read = true;     // false: the file is set aside
        const char* line = "";
        // Called for each case with `read` true, so such a case must supply one; calling an empty
        // std::function throws.
        std::function<void(const AppState&)> check = nullptr;
    };
    // A fragment without outer braces, which the cases join to their own member. A final count of
    // 4 means the rest was kept, and 0 means the whole record was refused.
    const std::string stats = R"("stats":{"draftBattlesWon":4})";
    // The large numbers catch narrowing before the range check. 2147483648 is one more than a
    // signed 32-bit integer holds and could wrap to a negative number, giving 0 instead of 50.
    // 1099511627776 is 2 to the power 40, whose low 32 bits are all zero, so a cut-down value
    // would pass as language 0 without a log line.
    const Case cases[] = {
        {"battles below zero", R"({"runData":{"isPvE":true,"battlesCompleted":-5},)" + stats + "}", false, true,
         "runData.battlesCompleted: -5 is outside 0 to 50; 0 is used",
         [](const AppState& s) { EXPECT_EQ(s.runData->battlesCompleted, 0); }},
        {"battles beyond 32 bits", R"({"runData":{"isPvE":true,"battlesCompleted":2147483648},)" + stats + "}", false,
         true, "runData.battlesCompleted: 2147483648 is outside 0 to 50; 50 is used",
         [](const AppState& s) {
             EXPECT_EQ(s.runData->battlesCompleted, 50);
             EXPECT_TRUE(s.runData->isPvE);
         }},
        {"a draft run past its three battles", R"({"otherRunData":{"battlesCompleted":7,"inRun":true},)" + stats + "}",
         false, true, "otherRunData.battlesCompleted: 7 is outside 0 to 3; 3 is used",
         [](const AppState& s) {
             EXPECT_EQ(s.otherRunData->battlesCompleted, 3);
             EXPECT_TRUE(s.otherRunData->inRun);
         }},
        {"a language past the list", R"({"settings":{"languageInt":99,"sfxVol":0.5},)" + stats + "}", false, true,
         "settings.languageInt: 99 is outside 0 to 12; 12 is used",
         [](const AppState& s) {
             EXPECT_EQ(s.settings.languageInt, 12);
             EXPECT_EQ(s.settings.sfxVol, 0.5f);
         }},
        {"a language beyond 32 bits", R"({"settings":{"languageInt":1099511627776},)" + stats + "}", false, true,
         "settings.languageInt: 1099511627776 is outside 0 to 12; 12 is used",
         [](const AppState& s) { EXPECT_EQ(s.settings.languageInt, 12); }},
        {"a language far below zero", R"({"settings":{"languageInt":-1e30},)" + stats + "}", false, true,
         "settings.languageInt: -1e+30 is outside 0 to 12; 0 is used",
         [](const AppState& s) { EXPECT_EQ(s.settings.languageInt, 0); }},
        {"an unknown deck type", R"({"decks":[{"cardIDs":[],"deckType":99}],)" + stats + "}", false, false,
         "decks[0].deckType: unknown value 99"},
        {"an unknown deck type in a run", R"({"runData":{"decks":[{"deckType":-1}]},)" + stats + "}", false, false,
         "runData: decks[0].deckType: unknown value -1"},
        {"brackets nested 100,000 deep", deep, false, false, "values nested more than 512 levels deep"},
        {"a member nested 100,000 deep", "{\"stats\":" + deep + "}", false, false, "values nested more than 512 levels deep"},
        {"JSON of another kind", "[1,2]", false, false, "the save record is not a JSON object"},
        {"a folder", "", true, false, "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        data.SetFolder(caseDir.path);
        AppState loaded;
        data.SetState(&loaded);
        if (c.folder) {
            // Creates the save path itself as a folder with something in it, so the check further
            // down can tell a move from a delete.
            ASSERT_TRUE(std::filesystem::create_directories(Path() + "/inside"));
        } else {
            ASSERT_TRUE(WriteFileAtomically(Path(), Enciphered(c.json)));
        }
        engine::LogCapture log;
        EXPECT_EQ(data.LoadData(), c.read);
        ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
        EXPECT_NE(log.Lines()[0].find(c.line), std::string::npos) << log.Lines()[0];
        if (c.read) {
            EXPECT_EQ(loaded.stats.draftBattlesWon, 4) << "the rest of the file is kept";
            c.check(loaded);
        } else {
            EXPECT_EQ(loaded.stats.draftBattlesWon, 0);
            EXPECT_TRUE(FileExists(Path() + ".bad")) << "set aside, not lost";
            if (c.folder) {
                EXPECT_TRUE(FileExists(Path() + ".bad/inside"));
            }
            // Succeeds because moving the bad file or folder away has freed the save path.
            EXPECT_TRUE(data.SaveData()) << "and the next save writes a new file";
        }
    }
}

// Loading merges into the current state: members that are absent or null leave what was there
// before, so the achievement set beforehand survives.
TEST_F(SaveFixture, PartialRecordsReplaceOnlyWhatTheyHold) {
    state.completedAchievementIDs = {"Achievement01"};
    ASSERT_TRUE(WriteFileAtomically(Path(), Enciphered(R"({"runData":null,"stats":{"draftBattlesWon":7}})")));
    EXPECT_TRUE(data.LoadData());
    EXPECT_EQ(state.stats.draftBattlesWon, 7);
    ASSERT_TRUE(state.runData) << "a null run leaves the empty run in place";
    EXPECT_EQ(state.completedAchievementIDs, std::vector<std::string>{"Achievement01"});
}

// A save goes through a ".tmp" file beside the real one, so a failure at that stage leaves the
// previous save as it was.
TEST_F(SaveFixture, FailedWriteKeepsTheOldFile) {
    state.stats.draftBattlesWon = 1;
    ASSERT_TRUE(data.SaveData());
    std::string before = *ReadWholeFile(Path());
    // The temporary file's name is taken by a folder: the write cannot even start.
    std::filesystem::create_directories(Path() + ".tmp/blocker");
    state.stats.draftBattlesWon = 5;
    engine::LogCapture log;
    EXPECT_FALSE(data.SaveData());
    EXPECT_TRUE(log.Contains("Save failed"));
    // The file still holds the record with 1 win, although the state in memory has moved on to 5.
    EXPECT_EQ(ReadWholeFile(Path()), before);
}

}  // namespace
}  // namespace fb

namespace fb {
namespace {

std::shared_ptr<Deck> MakeDeck(int id, const char* name, std::vector<std::string> cards, DeckType type) {
    auto d = std::make_shared<Deck>();
    d->saveID = id;
    d->collectionName = name;
    d->cardIDs = std::move(cards);
    d->deckType = type;
    return d;
}

// Saves a filled state, takes the file apart by hand to pin its format, then loads it into a
// second state and compares.
TEST_F(SaveFixture, RoundTripAndFileForm) {
    state.settings.masterVolume = 0.25f;
    state.settings.languageInt = 4;
    state.settings.completedTutorial = true;
    state.decks = {MakeDeck(0, "Sun and Sea", {"YellowCreature01", "BlueSpell02", "YellowCreature01"}, DeckType::Normal)};
    state.runData->inRun = true;
    state.runData->isPvE = true;
    state.runData->battlesCompleted = 6;
    state.runData->nextSaveID = 12;
    state.runData->currentDeckSaveID = 1;
    state.runData->decks = {MakeDeck(1, "Yellow Mono", {"YellowCreature02"}, DeckType::PvE)};
    state.otherRunData->inRun = true;
    state.otherRunData->battlesCompleted = 2;
    state.completedAchievementIDs = {"Achievement01", "Achievement07"};
    state.stats.draftBattlesWon = 3;

    ASSERT_TRUE(data.SaveData());
    std::string text = *ReadWholeFile(Path());
    ASSERT_TRUE(data.SaveData());
    EXPECT_EQ(*ReadWholeFile(Path()), text) << "the same state gives the same file (a fresh IV for every call)";
    // Base64 turns each 3 bytes into 4 characters and pads the last group, so the length is a
    // multiple of 4.
    EXPECT_EQ(text.size() % 4, 0u);

    // Deciphered: UTF-16LE JSON, the six members in order.
    auto cipher = StringUtil::Base64Decode(text);
    ASSERT_TRUE(cipher);
    auto plain = StringUtil::DesCbcDecrypt(StringUtil::key, StringUtil::iv, *cipher);
    // The last byte tells how many padding bytes to drop.
    plain.resize(plain.size() - plain.back());
    ASSERT_EQ(plain.size() % 2, 0u);
    // The low byte of "{" comes first, followed by a zero high byte, and no byte order mark stands
    // before it.
    EXPECT_EQ(plain[0], '{');
    EXPECT_EQ(plain[1], 0);
    auto json = json::Parse(*StringUtil::Utf16LeToUtf8(plain));
    ASSERT_TRUE(json);
    std::vector<std::string> members;
    for (auto it = json->begin(); it != json->end(); ++it) members.push_back(it.key());
    // This order isn't alphabetical, so the check depends on the parsed object keeping its members
    // in file order.
    EXPECT_EQ(members, (std::vector<std::string>{"runData", "settings", "decks", "otherRunData", "completedAchievementIDs", "stats"}));
    EXPECT_EQ((*json)["decks"][0]["deckType"], 0) << "enumerations are numbers";
    EXPECT_FALSE((*json)["settings"].contains("sfxVolScale"));

    AppState loaded;
    data.SetState(&loaded);
    ASSERT_TRUE(data.LoadData());
    EXPECT_EQ(loaded.settings, state.settings);
    EXPECT_EQ(loaded.stats, state.stats);
    EXPECT_EQ(loaded.completedAchievementIDs, state.completedAchievementIDs);
    ASSERT_EQ(loaded.decks.size(), 1u);
    // YellowCreature01 is in the deck twice, so this also checks that duplicates and card order
    // survive.
    EXPECT_EQ(loaded.decks[0]->cardIDs, state.decks[0]->cardIDs);
    EXPECT_EQ(loaded.decks[0]->collectionName, "Sun and Sea");
    EXPECT_TRUE(loaded.runData->inRun && loaded.runData->isPvE);
    EXPECT_EQ(loaded.runData->battlesCompleted, 6);
    EXPECT_EQ(loaded.runData->nextSaveID, 12);
    ASSERT_EQ(loaded.runData->decks.size(), 1u);
    EXPECT_EQ(loaded.runData->decks[0]->deckType, DeckType::PvE);
    EXPECT_EQ(loaded.otherRunData->battlesCompleted, 2);
    // The other run is PvE and this one isn't, which would expose the two records being swapped or
    // sharing a flag.
    EXPECT_FALSE(loaded.otherRunData->isPvE);
    // Saving what was loaded writes the same file again.
    ASSERT_TRUE(data.SaveData());
    // `data` now points at `loaded`, so equal text also covers saved members not compared above,
    // such as currentDeckSaveID.
    EXPECT_EQ(*ReadWholeFile(Path()), text);
}

}  // namespace
}  // namespace fb

namespace fb {
namespace {

// ResetData deletes the save and calls the preference callback once. Deleting again with no file
// present must be harmless.
TEST_F(SaveFixture, ResetDeletesTheFileAndThePreferences) {
    int resets = 0;
    data.SetPreferenceReset([&] { ++resets; });
    ASSERT_TRUE(data.SaveData());
    data.ResetData();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(FileExists(Path()));
    data.DeleteSaveFiles();  // nothing left to delete: no harm
    // The path is relative to the save folder and brings its own leading slash.
    EXPECT_EQ(DataControl::GetPathString(), "/SaveData.txt");
}

}  // namespace
}  // namespace fb
