// The campaign's own words in the English term table: every battle has a name, a description and
// a conversation before and after it whose speakers stand in the scene, and every character who
// appears in a conversation has a portrait among the generated pictures.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Reads the file anew on each call. A missing or malformed file makes the parse throw, which fails
// the calling test.
nlohmann::json EnglishTerms() {
    std::ifstream in(std::string(FB_ASSET_DIR) + "/lang/English.json");
    return nlohmann::json::parse(in);
}

std::string LineBase(int battle, const char* when, int line) {
    char buf[48];
    std::snprintf(buf, sizeof buf, line < 10 ? "Battle%02d%s%02d" : "Battle%02d%s%d", battle, when, line);
    return buf;
}

// A missing term and one that is not a string both come back as "", so callers need only test for
// empty.
std::string Text(const nlohmann::json& terms, const std::string& term) {
    auto it = terms.find(term);
    return it != terms.end() && it->is_string() ? it->get<std::string>() : std::string();
}

TEST(CampaignWords, EveryBattleHasItsTextsAndTwoConversations) {
    const auto terms = EnglishTerms();
    for (int b = 1; b <= 50; ++b) {
        char id[16];
        std::snprintf(id, sizeof id, "Battle%02d", b);
        SCOPED_TRACE(id);
        EXPECT_FALSE(Text(terms, std::string(id) + "ItemName").empty());
        EXPECT_FALSE(Text(terms, std::string(id) + "ItemDescription").empty());
        for (const char* when : {"Before", "After"}) {
            int lines = 0;
            while (!Text(terms, LineBase(b, when, lines + 1) + "Speaker").empty()) ++lines;
            EXPECT_GE(lines, 3) << when;
            EXPECT_LE(lines, 6) << when;
            for (int i = 1; i <= lines; ++i) {
                const std::string base = LineBase(b, when, i);
                // Unfilled slots put "" in the cast, which cannot pass for the speaker: the count
                // above covers only lines whose speaker is not empty.
                std::set<std::string> cast;
                for (int slot = 1; slot <= 4; ++slot) cast.insert(Text(terms, base + "Character" + std::to_string(slot)));
                EXPECT_TRUE(cast.count(Text(terms, base + "Speaker"))) << base << ": the speaker is not in the scene";
                EXPECT_FALSE(Text(terms, base + "Dialogue").empty()) << base;
            }
        }
    }
}

TEST(CampaignWords, RealmsAndClosingTexts) {
    const auto terms = EnglishTerms();
    // Realms count from 0 without padding, the aftermath texts below from 1 with two digits.
    for (int r = 0; r < 6; ++r) EXPECT_FALSE(Text(terms, "Realm" + std::to_string(r)).empty()) << r;
    for (int a = 1; a <= 5; ++a) {
        char id[32];
        std::snprintf(id, sizeof id, "Aftermath%02dItemDescription", a);
        EXPECT_FALSE(Text(terms, id).empty()) << id;
    }
    EXPECT_FALSE(Text(terms, "FinishRunPrompt").empty());
}

TEST(CampaignWords, EveryCharacterHasAPortrait) {
    const auto terms = EnglishTerms();
    std::set<std::string> cast;
    for (const auto& [term, text] : terms.items())
        if (term.rfind("Battle", 0) == 0 && term.find("Character") != std::string::npos && text.is_string() &&
            !text.get<std::string>().empty())
            cast.insert(text.get<std::string>());
    // Without this, a table with no matching terms would pass the loop below unchecked.
    ASSERT_FALSE(cast.empty());
    for (const auto& name : cast)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(std::string(FB_GENERATED_ASSET_DIR) + "/Dialogue/" + name + ".png")))
            << name;
}

// The lessons name the player's press with the gesture mark ("{Tap}", "{tap}"), filled in with
// "Tap" or "Click" for the pointer in use: no lesson text says "tap" or "click" itself.
TEST(CampaignWords, LessonsNameThePressByThePointerInUse) {
    const auto terms = EnglishTerms();
    // The word boundaries let "tape" through but catch "taps" and "clicking".
    const std::regex literal("\\b([Tt]ap|[Cc]lick)(s|ping|ing|ed)?\\b");
    int marked = 0;
    for (const auto& [term, text] : terms.items()) {
        // The prefix "Battle0" takes in battles 1 to 9; "Battle10" does not match.
        const bool lesson = term.rfind("Battle0", 0) == 0 || term.rfind("DeckBuildingTutorial", 0) == 0 ||
                            term.rfind("Tutorial", 0) == 0 || term == "DeckRulesPrompt";
        if (!lesson || !text.is_string() || term.find("ItemDescription") != std::string::npos) continue;
        std::string words = text.get<std::string>();
        // Adds at most one per text, however many marks it holds.
        marked += words.find("{Tap}") != std::string::npos || words.find("{tap}") != std::string::npos;
        // The marks go first, since a brace is a word boundary and "{Tap}" would itself match the
        // pattern. Both are 5 characters long.
        for (const char* mark : {"{Tap}", "{tap}"})
            for (size_t at = words.find(mark); at != std::string::npos; at = words.find(mark)) words.erase(at, 5);
        EXPECT_FALSE(std::regex_search(words, literal)) << term << ": " << text.get<std::string>();
    }
    EXPECT_GE(marked, 6);
    EXPECT_EQ(Text(terms, "GestureTap"), "tap");
    EXPECT_EQ(Text(terms, "GestureClick"), "click");
}

}  // namespace
