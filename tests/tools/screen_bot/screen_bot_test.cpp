// screen-bot's command line and summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/json.h"
#include "screen_bot.h"

namespace fb::bot {
namespace {

bool Parse(std::vector<std::string> args, Options& o, std::string& error) {
    args.insert(args.begin(), "screen-bot");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseArguments(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(ScreenBotArguments, ReadsEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--battle", "Battle06", "--seed", "7", "--p0", "aggro", "--data-dir", "/tmp/x", "--size", "1080x2340",
                       "--shots", "out", "--turns", "6", "--json", "--drive", "strategy", "--render-every", "30",
                       "--draw-threads", "1"},
                      o, error))
        << error;
    EXPECT_EQ(o.battle, "Battle06");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.p0, "aggro");
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 2340);
    EXPECT_EQ(o.shots, "out");
    EXPECT_EQ(o.turns, 6);
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.renderEvery, 30);
    EXPECT_EQ(o.drawThreads, 1);
}

TEST(ScreenBotArguments, HelpAsksForTheUsageOnly) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--help"}, o, error)) << error;
    EXPECT_TRUE(o.help);
    EXPECT_NE(Usage().find("--tour [--from-battle N]"), std::string::npos);
    EXPECT_NE(Usage().find("[--data-dir DIR] [--shots DIR]"), std::string::npos) << "the tour's usage names --data-dir";
}

TEST(ScreenBotArguments, TourParts) {
    struct Case {
        const char* part;
        int battles;
        bool draft;
    };
    for (const Case& c : {Case{"all", 2, true}, Case{"campaign", 2, false}, Case{"draft", 0, true}}) {
        Options o;
        std::string error;
        ASSERT_TRUE(Parse({"--tour", "--tour-part", c.part}, o, error)) << error;
        EXPECT_EQ(o.tourBattles, c.battles) << c.part;
        EXPECT_EQ(o.tourDraft, c.draft) << c.part;
    }
}

TEST(ScreenBotArguments, RefusesBadInput) {
    const std::vector<std::vector<std::string>> cases = {
        {"--seed", "1"},                               // no battle
        {"--battle", "Battle06", "--size", "1920"},    // no height
        {"--battle", "Battle06", "--size", "0x0"},     // too small
        {"--battle", "Battle06", "--seed", "-3"},      // negative seed
        {"--battle", "Battle06", "--turns", "many"},   // not a number
        {"--battle", "Battle06", "--p0", "clever"},    // no such strategy
        {"--battle", "Battle06", "--drive", "magic"},  // no such driver
        {"--battle", "Battle06", "--frobnicate"},      // unknown flag
        {"--battle"},                                  // value missing
        {"--battle", "Battle06", "--input", "pen"},    // no such pointer
        {"--battle", "Battle06", "--from-battle", "5"},  // a start point without the tour
        {"--tour", "--from-battle", "50"},             // past the campaign's last battle
        {"--tour", "--tour-part", "half"},             // no such part
        {"--battle", "Battle06", "--tour-part", "draft"},  // a part without the tour
        {"--battle", "Battle06", "--draw-threads", "0"},   // no thread to draw on
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(c, o, error)) << c.back();
        EXPECT_FALSE(error.empty()) << c.back();
    }
}

TEST(ScreenBotSummary, JsonCarriesTheListedFieldsAndFailsOnErrors) {
    Summary s;
    s.battle = "Battle06";
    s.seed = 1;
    s.turns = 6;
    s.errors = {"error: something"};
    auto j = json::Parse(SummaryJson(s));
    ASSERT_TRUE(j);
    for (const char* field : {"battle", "seed", "turns", "events", "replayedEvents", "result", "errors", "frameMsMedian",
                              "frameMsMax", "frameMsP99", "framesOver16ms", "seconds"})
        EXPECT_TRUE(j->contains(field)) << field;
    EXPECT_EQ((*j)["result"], "unfinished");
    EXPECT_TRUE(s.Failed());
    s.errors.clear();
    EXPECT_FALSE(s.Failed());
    s.stalled = true;
    EXPECT_TRUE(s.Failed());
    // Played to the end, a battle that never ended fails; a turn limit makes it a normal stop.
    s.stalled = false;
    s.endWanted = true;
    EXPECT_TRUE(s.Failed());
    s.result = "defeat";
    EXPECT_FALSE(s.Failed());
    // A guided tutorial played to the end is won by following it: a defeat there fails.
    s.victoryWanted = true;
    EXPECT_TRUE(s.Failed());
    s.result = "victory";
    EXPECT_FALSE(s.Failed());
}

TEST(ScreenBotSummary, TourJsonListsScreensAndBattles) {
    Summary s;
    s.tour = true;
    s.battlesWanted = 2;
    s.screens = {"MainMenu", "AdventureMenu"};
    s.battles = {{"Battle06", "victory"}};
    auto j = json::Parse(SummaryJson(s));
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["screens"][1], "AdventureMenu");
    EXPECT_EQ((*j)["battles"][0]["result"], "victory");
    EXPECT_TRUE(j->contains("errors") && j->contains("seconds"));
    EXPECT_TRUE(s.Failed());  // one battle of the two wanted
    s.battles.push_back({"Battle07", "defeat"});
    EXPECT_FALSE(s.Failed());
}

}  // namespace
}  // namespace fb::bot
