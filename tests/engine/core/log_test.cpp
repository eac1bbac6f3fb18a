/*
 * Checks that a LogCapture collects the lines logged during its lifetime, and that a nested
 * capture keeps its lines from the outer one until it is destroyed.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

using namespace fb::engine;

TEST(DeveloperLog, CaptureCollectsLinesAndNests) {
    LogCapture outer;
    LogInfo("BootUp");
    {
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
