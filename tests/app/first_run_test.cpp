// The game as a player first gets it: the executable's build makes what it shows, and its first
// title has its art and says nothing of missing pictures, sounds or fonts.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/support/temp_dir.h"

namespace fb {
namespace {

// Runs a shell command; its output (both streams) and exit code.
struct Ran {
    std::string output;
    int code = -1;
};
Ran Shell(const std::string& command) {
    Ran r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FirstRun, BuildingTheGameAloneDrawsItsPicturesAndSounds) {
    // A fresh release tree, configured only: what would building the game alone run?
    if (std::string(FB_NINJA).find("ninja") == std::string::npos) GTEST_SKIP() << "needs Ninja (the presets' generator)";
    TempDir tree;
    Ran configure = Shell(std::string(FB_CMAKE) + " -S " + Quote(FB_SOURCE_DIR) + " -B " + Quote(tree.path) +
                        " -G Ninja -DCMAKE_BUILD_TYPE=Release -DFB_BUILD_TESTS=OFF -DFB_BUILD_BENCH=OFF");
    ASSERT_EQ(configure.code, 0) << configure.output;
    Ran plan = Shell(std::string(FB_NINJA) + " -C " + Quote(tree.path) + " -t commands fortbreak");
    ASSERT_EQ(plan.code, 0) << plan.output;
    EXPECT_NE(plan.output.find("fortbreak-assetgen " + tree.path + "/generated-assets"), std::string::npos) << plan.output;
}

TEST(FirstRun, TheTitleShowsItsArtAndNothingIsMissing) {
    TempDir dir;
    std::string shot = dir.path + "/title.png";
    Ran game = Shell(std::string("SDL_AUDIODRIVER=dummy ") + Quote(FB_GAME_EXE) + " --headless --seconds 4 --size 640x360 --data-dir " +
                   Quote(dir.path) + " --screenshot " + Quote(shot));
    ASSERT_EQ(game.code, 0) << game.output;
    // The terminal stays quiet; the developer log is a file in the data folder.
    EXPECT_EQ(game.output.find("[fortbreak]"), std::string::npos) << game.output;
    const std::string log = ReadFile(dir.path + "/DeveloperLog.txt");
    EXPECT_NE(log.find("BootUp"), std::string::npos) << log;
    for (const char* missing : {"no picture", "Soundbite missing", "no font", "Cannot find sprite"})
        EXPECT_EQ(log.find(missing), std::string::npos) << log;

    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_TRUE(raw) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(s);
    // The art is warm and dark; a title without its pictures is white, or black behind the blocker.
    int white = 0, warm = 0, total = s->w * s->h;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
            if (p[0] > p[2] + 25) ++warm;
        }
    SDL_FreeSurface(s);
    EXPECT_LT(white, total / 50) << "white pixels: " << white << " of " << total;
    EXPECT_GT(warm, total / 4) << "warm pixels: " << warm << " of " << total;
}

TEST(FirstRun, VerbosePrintsTheDeveloperLog) {
    TempDir dir;
    Ran game = Shell(std::string("SDL_AUDIODRIVER=dummy ") + Quote(FB_GAME_EXE) + " --headless --seconds 0.5 --size 160x90 --verbose --data-dir " +
                   Quote(dir.path) + " 2>/dev/null");
    ASSERT_EQ(game.code, 0) << game.output;
    EXPECT_NE(game.output.find("[fortbreak] BootUp"), std::string::npos) << game.output;
}

}  // namespace
}  // namespace fb
