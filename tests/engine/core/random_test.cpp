/*
 * Checks that a seed fixes the whole sequence, that ranges include their lower bound but not the
 * upper one, and that a saved state replays what followed it.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <map>

using fb::engine::Random;

TEST(Random, KnownAnswerPinsTheSequence) {
    // If this changes, every seeded battle and every saved replay changes with it.
    Random r(42);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(r.Range(0, 100));
    Random again(42);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(again.Range(0, 100), got[i]);
    EXPECT_EQ(got, (std::vector<int>{21, 50, 91, 45, 68, 15, 65, 26}));
}

TEST(Random, RangeStaysInsideAndCoversEveryValue) {
    Random r(7);
    std::map<int, int> seen;
    for (int i = 0; i < 6000; ++i) {
        int v = r.Range(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 7);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 6u);
    // 6000 draws over six values average 1000 each, and the fixed seed makes the counts the same
    // on every run.
    for (auto [v, n] : seen) EXPECT_GT(n, 800) << v;
}

TEST(Random, EmptyAndExtremeRanges) {
    Random r(1);
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 2^32 - 1, does not fit a signed 32-bit int.
        int v = r.Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
    }
    float f = r.Range(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LT(f, 1.5f);
}

TEST(Random, StateRestoresTheSequence) {
    Random r(99);
    r.Range(0, 10);
    // Saved after one draw, so restoring has to return to the middle of the sequence, not to the
    // seed.
    auto s = r.GetState();
    int a = r.Range(0, 1000), b = r.Range(0, 1000);
    r.SetState(s);
    EXPECT_EQ(r.Range(0, 1000), a);
    EXPECT_EQ(r.Range(0, 1000), b);
}
