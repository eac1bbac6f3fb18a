/*
 * Loads language tables from JSON strings and from a temporary folder, then checks which text a
 * term resolves to and what is logged on the way. Get falls back from the current language to
 * English and then to the term itself, while Lookup answers for exactly one language. LogCapture
 * counts the lines, so the tests also pin how often a problem is reported.
 */
#include "engine/core/term_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/log.h"

using namespace fb::engine;

namespace {

class TermStoreTest : public ::testing::Test {
protected:
    TermStore store;
    void SetUp() override {
        // "Only" is left out of the French table so that the fallback to English can be told apart
        // from a direct hit.
        ASSERT_TRUE(store.LoadTable("English", R"({"Play": "Play", "Quit": "Quit", "Only": "English only"})"));
        ASSERT_TRUE(store.LoadTable("French", R"({"Play": "Jouer", "Quit": "Quitter"})"));
    }
};

TEST_F(TermStoreTest, CurrentLanguageThenEnglishThenTheTermLoggedOnce) {
    store.SetCurrentLanguage("French");
    EXPECT_EQ(store.Get("Play"), "Jouer");
    EXPECT_EQ(store.Get("Only"), "English only");
    LogCapture log;
    EXPECT_EQ(store.Get("NoSuchTerm"), "NoSuchTerm");
    EXPECT_EQ(store.Get("NoSuchTerm"), "NoSuchTerm");
    EXPECT_EQ(log.Count("Missing term: NoSuchTerm"), 1);
    store.SetCurrentLanguage("Klingon");  // no table: English throughout
    EXPECT_EQ(store.Get("Play"), "Play");
}

TEST_F(TermStoreTest, LookupHasNoFallback) {
    EXPECT_EQ(store.Lookup("French", "Quit"), "Quitter");
    EXPECT_EQ(store.Lookup("French", "Only"), std::nullopt);
    EXPECT_EQ(store.Lookup("German", "Play"), std::nullopt);
    EXPECT_TRUE(store.HasTerm("Only"));
    EXPECT_FALSE(store.HasTerm("Nope"));
    EXPECT_EQ(store.Languages(), (std::vector<std::string>{"English", "French"}));
}

TEST_F(TermStoreTest, BadTablesAndEntriesAreSkippedWithALogLine) {
    LogCapture log;
    EXPECT_FALSE(store.LoadTable("German", "{ not json"));
    EXPECT_FALSE(store.LoadTable("Greek", "[1, 2]"));
    // One bad entry does not reject the table: the number under "Play" is dropped and "Quit"
    // stays. With the unparsable German text and the Greek array, that makes the three log lines
    // counted below.
    EXPECT_TRUE(store.LoadTable("Dutch", R"({"Play": 5, "Quit": "Stoppen"})"));
    EXPECT_EQ(store.Lookup("Dutch", "Quit"), "Stoppen");
    EXPECT_EQ(store.Lookup("Dutch", "Play"), std::nullopt);
    EXPECT_FALSE(store.HasLanguage("German"));
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(TermStoreFolder, ReadsEveryTableOfAFolderAndLogsAMissingOne) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("fb_terms_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "English.json") << R"({"Hello": "Hello"})";
    std::ofstream(dir / "Chinese Traditional.json") << R"({"Hello": "你好"})";
    std::ofstream(dir / "broken.json") << "{";
    std::ofstream(dir / "notes.txt") << "ignored";
    TermStore store;
    LogCapture log;
    // Two of the four files count: broken.json fails to parse and notes.txt is not a table. The
    // file name without its extension, space included, becomes the language name.
    EXPECT_EQ(store.LoadFolder(dir.string()), 2);
    store.SetCurrentLanguage("Chinese Traditional");
    EXPECT_EQ(store.Get("Hello"), "你好");
    EXPECT_EQ(store.LoadFolder((dir / "absent").string()), 0);
    // One line for broken.json and one for the absent folder; notes.txt is passed over silently.
    EXPECT_EQ(log.Lines().size(), 2u);

    // A folder with no table it can read says so once, beside the line for each bad file.
    fs::remove(dir / "English.json");
    fs::remove(dir / "Chinese Traditional.json");
    // The first pass deletes broken.json and leaves only notes.txt, giving one line. The end of
    // the body writes the file again, so the second pass meets it and gets two.
    for (int bad : {0, 1}) {
        SCOPED_TRACE(bad);
        if (!bad) fs::remove(dir / "broken.json");
        LogCapture quiet;
        // A new store for each pass, since the outer one still holds the tables loaded earlier.
        TermStore none;
        EXPECT_EQ(none.LoadFolder(dir.string()), 0);
        EXPECT_EQ(quiet.Count("Term tables: none read from"), 1);
        EXPECT_EQ(quiet.Lines().size(), bad ? 2u : 1u);
        std::ofstream(dir / "broken.json") << "{";
    }
    fs::remove_all(dir);
}

}  // namespace
