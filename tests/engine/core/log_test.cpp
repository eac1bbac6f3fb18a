/*
 * Exercises the developer log in two ways: through LogCapture objects that collect lines in
 * memory, and through a real file with both standard streams captured. The log's file and verbose
 * switch are shared by the whole process, so the second test turns verbose off and closes the file
 * when its cases are done.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace fb::engine;

TEST(DeveloperLog, CaptureCollectsLinesAndNests) {
    LogCapture outer;
    LogInfo("BootUp");
    {
        // While inner lives it takes the lines alone: outer ends with two lines and no match for
        // "Enemy". Its destruction at the closing brace hands logging back to outer.
        LogCapture inner;
        LogWarning("Battle29: Enemy Deck missing");
        EXPECT_TRUE(inner.Contains("Enemy Deck missing"));
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    LogError("bad save");
    ASSERT_EQ(outer.Lines().size(), 2u);
    EXPECT_EQ(outer.Lines()[0], "BootUp");
    EXPECT_EQ(outer.Lines()[1], "error: bad save");
    EXPECT_EQ(outer.Count("Enemy"), 0);
}

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(DeveloperLog, EveryLineToTheFileWarningsAlsoToStandardErrorAndAllToStandardOutputWhenVerbose) {
    if (std::getenv("FB_LOG_QUIET")) GTEST_SKIP() << "standard error is silenced here";
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("fb-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "DeveloperLog.txt").string();
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // OpenLogFile moves it to the .previous file.
    std::ofstream(path) << "the previous run\n";
    ASSERT_TRUE(OpenLogFile(path));

    struct Case {
        bool verbose;
        LogLevel level;
        const char* line;
        bool onStandardError, onStandardOutput;
    };
    const Case cases[] = {
        {false, LogLevel::Info, "BootUp", false, false},
        {false, LogLevel::Warning, "no picture at Images/Missing", true, false},
        {false, LogLevel::Error, "bad save", true, false},
        {true, LogLevel::Info, "ShowSettingsMenu", false, true},
    };
    for (const Case& c : cases) {
        SetLogVerbose(c.verbose);
        // Captured anew for each case, so a line from an earlier case cannot satisfy a later one.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Log(c.level, c.line);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(c.line) != std::string::npos, c.onStandardError) << c.line << ": " << err;
        EXPECT_EQ(out.find(c.line) != std::string::npos, c.onStandardOutput) << c.line << ": " << out;
    }
    SetLogVerbose(false);
    // Closed before the file is read back, so the comparison does not depend on buffered text.
    CloseLogFile();
    // All four lines are here, including the first BootUp, which reached neither standard stream.
    EXPECT_EQ(ReadAll(path),
              "[fortbreak] BootUp\n[fortbreak] warning: no picture at Images/Missing\n[fortbreak] error: bad save\n"
              "[fortbreak] ShowSettingsMenu\n");
    EXPECT_EQ(ReadAll(path + ".previous"), "the previous run\n");

    // A file that cannot be written: said on standard error, and the log goes on without it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenLogFile((dir / "no-such-folder" / "DeveloperLog.txt").string()));
    LogWarning("still heard");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Cannot write the developer log"), std::string::npos) << err;
    EXPECT_NE(err.find("still heard"), std::string::npos) << err;
    std::filesystem::remove_all(dir);
}
