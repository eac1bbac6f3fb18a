/*
 * Checks the arrow's pure geometry from a table of base and pointer pairs, without a scene or
 * input. For each pair the computed pose must echo both points and, if visible, match the expected
 * tip, length, angle and shaft scale, which must also agree with each other.
 */
#include "battle_screen/arrow_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using fb::ArrowGeometry;
using fb::ArrowPose;
using fb::engine::Vec2;

namespace {

struct ArrowCase {
    const char* what;
    Vec2 base, pointer;
    bool visible;
    Vec2 tip;
    float length;
    float angleZ;
};

// In hidden cases the tip, length and angle are only fillers; the loop skips them.
const ArrowCase kCases[] = {
    // 5 units away: the tip stops 0.4 short, on the line from B
    {"tip short of the pointer", {0, 0}, {3, 4}, true, {2.76f, 3.68f}, 4.6f, -36.8699f},
    {"straight up from an offset base", {1, 1}, {1, 3}, true, {1, 2.6f}, 1.6f, 0},
    {"pointing left", {0, 0}, {-2, 0}, true, {-1.6f, 0}, 1.6f, 90},
    // closer than 0.4: the tip lies beyond the origin, away from the pointer
    {"pointer within 0.4 of the origin", {0, 0}, {0.3f, 0}, true, {-0.1f, 0}, 0.1f, 90},
    {"pointer exactly 0.4 away", {0, 0}, {0, 0.4f}, false, {0, 0}, 0, 0},
    {"pointer on the origin", {2, 2}, {2, 2}, false, {0, 0}, 0, 0},
};

TEST(ArrowGeometry, TipBaseAndShaftForEachCase) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ArrowPose p = ArrowGeometry::Compute(c.base, c.pointer);
        EXPECT_EQ(p.visible, c.visible);
        EXPECT_EQ(p.basePos, c.base);
        EXPECT_EQ(p.pointerPos, c.pointer);
        if (!c.visible) continue;
        EXPECT_NEAR(p.tip.x, c.tip.x, 1e-5);
        EXPECT_NEAR(p.tip.y, c.tip.y, 1e-5);
        EXPECT_NEAR(p.length, c.length, 1e-5);
        EXPECT_NEAR(p.angleZ, c.angleZ, 1e-3);
        EXPECT_NEAR(p.shaftScale.y, 0.3f * c.length, 1e-5);
        EXPECT_EQ(p.shaftScale.x, 1);
        // local up turned by angleZ points along v
        float a = p.angleZ * 3.14159265f / 180;
        // For 90 degrees this gives (-1, 0), pointing left. Scaled by the length it must equal
        // direction, which is therefore the whole vector from base to tip and not a unit vector.
        Vec2 up{-std::sin(a), std::cos(a)};
        EXPECT_NEAR(up.x * p.length, p.direction.x, 1e-4);
        EXPECT_NEAR(up.y * p.length, p.direction.y, 1e-4);
    }
}

}  // namespace
