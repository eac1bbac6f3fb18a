/*
 * Checks the services that deal with the system around the program: the data folder, opening
 * links, starting programs, quit and reload requests, and stored preferences. The tests work on
 * real environment variables, files and child processes, so they restore or remove what they
 * change. One test runs on the shared Main clock, timers, tweens and frame streams, and shows that
 * a reset drops the callbacks waiting there.
 */
#include "engine/core/platform_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reactive.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"

using namespace fb::engine;
namespace fs = std::filesystem;

namespace {

// Only builds the path and creates nothing. The process id keeps simultaneous runs apart, and
// `what` does the same for the tests within a run.
fs::path TempDir(const char* what) {
    return fs::temp_directory_path() / (std::string("fb_ps_") + what + "_" + std::to_string(::getpid()));
}

// Puts an environment variable back as it was when the test ends.
struct EnvRestore {
    std::string name;
    // Empty when the variable was not set at all, which differs from being set to an empty string.
    std::optional<std::string> old;
    explicit EnvRestore(std::string n) : name(std::move(n)) {
        // Copies the text, because a later setenv may invalidate the pointer getenv returned.
        if (const char* v = std::getenv(name.c_str())) old = v;
    }
    ~EnvRestore() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(PlatformServices, DataPathOverrideThenXdgThenHome) {
    // Saved before the first setenv below, and put back when the test ends.
    EnvRestore keepXdg("XDG_DATA_HOME"), keepHome("HOME");
    PlatformServices ps;
    fs::path dir = TempDir("data");
    ps.SetPersistentDataPath(dir.string());
    EXPECT_EQ(ps.PersistentDataPath(), dir.string());
    EXPECT_TRUE(fs::is_directory(dir));

    fs::path xdg = TempDir("xdg");
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    PlatformServices fresh;
    EXPECT_EQ(fresh.PersistentDataPath(), (xdg / "Fortbreak").string());
    // A relative XDG_DATA_HOME is passed over, so the path now comes from HOME with .local/share
    // added.
    setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    setenv("HOME", xdg.c_str(), 1);
    PlatformServices homeOnly;
    EXPECT_EQ(homeOnly.PersistentDataPath(), (xdg / ".local/share/Fortbreak").string());
    fs::remove_all(dir);
    fs::remove_all(xdg);
    EXPECT_FALSE(PlatformServices::Version().empty());
}

TEST(PlatformServices, OnlyPlainWebLinksAreOpened) {
    PlatformServices ps;
    std::vector<std::string> opened;
    ps.SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    LogCapture log;
    // Eight links, each refused with one log line: other schemes, an option-like word, an address
    // without a host, a space, a line break and an empty string.
    for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://", "http://a b",
                            "https://x.org/\n--reset", "", "ftp://x.org"})
        EXPECT_FALSE(ps.OpenUrl(bad)) << bad;
    // Shell characters in the query are accepted and must reach the opener unchanged.
    EXPECT_TRUE(ps.OpenUrl("https://community.example.org/fortbreak?x=1&y=$(rm)"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://community.example.org/fortbreak?x=1&y=$(rm)"}));
    EXPECT_EQ(log.Count("Refused"), 8);
}

TEST(PlatformServices, SpawnStartsTheProgramDirectlyAndReportsAMissingOne) {
    fs::path marker = TempDir("spawn");
    // The argument reaches the program as one word: nothing interprets it as shell syntax.
    ASSERT_TRUE(SpawnDetached("touch", {marker.string()}));
    // The spawn call does not wait for the program, so this polls every 10 ms for up to 2 seconds.
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) usleep(10000);
    EXPECT_TRUE(fs::exists(marker));
    fs::remove(marker);
    EXPECT_FALSE(SpawnDetached("fb-no-such-program-anywhere", {"x"}));
}

TEST(PlatformServices, QuitAndReloadRequests) {
    PlatformServices ps;
    EXPECT_FALSE(ps.QuitRequested());
    ps.RequestQuit();
    EXPECT_TRUE(ps.QuitRequested());
    ps.RequestReload();
    // Taking the request also clears it, so one request leads to one reload.
    EXPECT_TRUE(ps.TakeReloadRequest());
    EXPECT_FALSE(ps.TakeReloadRequest());
}

TEST(PlatformServices, ResetFrameServicesLeavesNoStaleCallback) {
    int calls = 0;
    int target = 0;
    // All three callbacks would be due in the updates below if the reset had left them in place.
    Tweens::Main().DelayedCall(0, [&] { ++calls; }, &target);
    Timers::Main().After(0, [&] { ++calls; });
    Subscription every = FrameStreams::Main().EveryUpdate([&] { ++calls; });
    ResetFrameServices();
    Clock::Main().Advance(1);
    FrameStreams::Main().Update();
    Timers::Main().Update();
    Tweens::Main().Update();
    EXPECT_EQ(calls, 0);
    every.Dispose();  // an old handle stays harmless
}

TEST(Preferences, KeepsValuesAcrossInstancesAndDeleteAllRemovesTheFile) {
    fs::path dir = TempDir("prefs");
    fs::create_directories(dir);
    std::string file = (dir / "Preferences.json").string();
    {
        Preferences p(file);
        p.Set("a", "1");
        p.Set("b", "2");
        p.Set("a", "3");
        p.Delete("b");
    }
    // The first instance is already destroyed, so these values can only come from the file.
    Preferences again(file);
    EXPECT_EQ(again.Get("a"), "3");
    EXPECT_EQ(again.Get("b"), std::nullopt);
    again.DeleteAll();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Preferences(file).Get("a"), std::nullopt);
    fs::remove_all(dir);
}

}  // namespace
