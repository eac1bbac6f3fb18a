/*
 * Checks the arithmetic of the card fan and of its vertical offset against worked numbers. One
 * table feeds card count, index and panel width to the player and enemy poses and compares
 * position, tilt and the normalised offset u. A second table feeds safe area, screen and canvas
 * heights to the lift, from which the shown and hidden offsets follow. The functions are static
 * and take all they need as arguments, so the cases are independent of each other.
 */
#include "battle_screen/hand_fan_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using fb::HandFanLayout;
using fb::engine::Vec2;

namespace {

enum class Side { Player, Enemy };

struct PoseCase {
    const char* what;
    Side side;
    int count, index;
    float panelWidth;
    float x, y, rotZ, u;
};

// The player rows follow from gap = total / (count + 1), x = (index - (count - 1) / 2) * gap and u
// = x / (total / 2), with y = 100 - 45u² and tilt = -4.5u. For card 0 of 5: total 1800, gap 300, x
// = -600, u = -2/3, y = 80, tilt 3. The enemy rows mirror this with y = -120 + 45u² and tilt 4.5u.
const PoseCase kPoses[] = {
    // five cards in a 2000 panel: total 1800, separation 300
    {"player 5/0", Side::Player, 5, 0, 2000, -600, 80, 3, -2.0f / 3},
    {"player 5/1", Side::Player, 5, 1, 2000, -300, 95, 1.5f, -1.0f / 3},
    {"player 5/2", Side::Player, 5, 2, 2000, 0, 100, 0, 0},
    {"player 5/3", Side::Player, 5, 3, 2000, 300, 95, -1.5f, 1.0f / 3},
    {"player 5/4", Side::Player, 5, 4, 2000, 600, 80, -3, 2.0f / 3},
    // three cards in a 3000 panel are capped at 330 apart
    {"player 3/0 capped", Side::Player, 3, 0, 3000, -330, 88.75f, 2.25f, -0.5f},
    {"player 3/1 capped", Side::Player, 3, 1, 3000, 0, 100, 0, 0},
    {"player 3/2 capped", Side::Player, 3, 2, 3000, 330, 88.75f, -2.25f, 0.5f},
    // the opponent's five in a 2000 panel: total 1600
    {"enemy 5/0", Side::Enemy, 5, 0, 2000, -533.3333f, -100, -3, -2.0f / 3},
    {"enemy 5/1", Side::Enemy, 5, 1, 2000, -266.6667f, -115, -1.5f, -1.0f / 3},
    {"enemy 5/2", Side::Enemy, 5, 2, 2000, 0, -120, 0, 0},
    {"enemy 5/3", Side::Enemy, 5, 3, 2000, 266.6667f, -115, 1.5f, 1.0f / 3},
    {"enemy 5/4", Side::Enemy, 5, 4, 2000, 533.3333f, -100, 3, 2.0f / 3},
    // a single card is centred and upright
    {"player single", Side::Player, 1, 0, 2000, 0, 100, 0, 0},
    {"enemy single", Side::Enemy, 1, 0, 2000, 0, -120, 0, 0},
    // a card missing from its list (index -1) lands on the left edge
    {"player index -1", Side::Player, 5, -1, 2000, -900, 55, 4.5f, -1},
    // a negative count counts as none: one gap of the whole (capped) width
    {"player count -3", Side::Player, -3, 0, 2000, 165, 55, -4.5f, 1},
    // a panel narrower than its margin: total width 1, cards stacked at the centre
    {"player narrow", Side::Player, 3, 1, 100, 0, 100, 0, 0},
    {"player narrow left", Side::Player, 3, 0, 100, -0.25f, 88.75f, 2.25f, -0.5f},
};

TEST(HandFanLayout, WorkedPoses) {
    for (const auto& c : kPoses) {
        SCOPED_TRACE(c.what);
        Vec2 pos;
        // The start value 99 occurs in no row, so a pose function that left the tilt or u
        // unwritten would fail.
        float rot = 99, u = 99;
        if (c.side == Side::Player)
            HandFanLayout::PlayerPose(c.count, c.index, c.panelWidth, pos, rot, u);
        else
            HandFanLayout::EnemyPose(c.count, c.index, c.panelWidth, pos, rot, u);
        EXPECT_NEAR(pos.x, c.x, 1e-3);
        EXPECT_NEAR(pos.y, c.y, 1e-3);
        EXPECT_NEAR(rot, c.rotZ, 1e-4);
        EXPECT_NEAR(u, c.u, 1e-5);
    }
}

TEST(HandFanLayout, OuterCornerRiseMatchesTheTiltedCard) {
    const double a = HandFanLayout::MaxTiltDeg * std::numbers::pi / 180;
    EXPECT_NEAR(HandFanLayout::OuterCornerRise,
                HandFanLayout::CardHalfHeight * std::cos(a) - HandFanLayout::CardHalfWidth * std::sin(a), 1e-4);
    // The clearance is half the canvas plus the offset, plus 55, the height of a card at u = ±1,
    // plus the corner rise: 1080 - 1200 + 55 + 308.3063 = 243.3063. The lift rows below use this
    // number.
    EXPECT_NEAR(HandFanLayout::OuterCornerClearance(2160, -1200), 1080 - 1200 + 55 + 308.3063f, 1e-3);
}

struct LiftCase {
    const char* what;
    float safeAreaYMin, screenHeight, canvasHeight;
    float lift;
};

// The lift is 135 plus the safe inset in canvas units, minus the clearance, kept within 0 to 90.
// An inset of 60 on a 1080 screen with a 2160 canvas is 120 units.
const LiftCase kLifts[] = {
    {"2160 canvas, no safe area", 0, 1080, 2160, 0},
    {"1080 canvas capped", 0, 1080, 1080, 90},
    // 135 + 300 - (1080 - 1200 + 363.3063) = 191.69 -> capped at 90
    {"large inset capped", 150, 1080, 2160, 90},
    // 135 + 120 - 243.3063 = 11.6937
    {"small inset lifts a little", 60, 1080, 2160, 11.6937f},
    {"negative inset counts as none", -500, 1080, 2160, 0},
    // no screen height: only the 135 margin counts, 135 - 243.3063 < 0
    {"zero screen height", 300, 0, 2160, 0},
    {"negative screen height, short canvas", 300, -10, 1400, 90},  // 135 - (700-1200+363.3) = 271.7 -> 90
    {"tall canvas far below", 0, 1080, 4000, 0},
};

TEST(HandFanLayout, SafeLiftStaysBetweenZeroAndTheCap) {
    for (const auto& c : kLifts) {
        SCOPED_TRACE(c.what);
        float lift = HandFanLayout::SafeLift(c.safeAreaYMin, c.screenHeight, c.canvasHeight);
        EXPECT_NEAR(lift, c.lift, 1e-3);
        float shown = HandFanLayout::ShownOffset(c.safeAreaYMin, c.screenHeight, c.canvasHeight);
        // The lift raises the resting offset of -1200, so the full lift of 90 gives -1110; the
        // hidden offset lies 400 below whichever shown offset results.
        EXPECT_NEAR(shown, -1200 + c.lift, 1e-3);
        EXPECT_NEAR(HandFanLayout::HiddenOffset(shown), shown - 400, 1e-3);
    }
    // A screen height of 0 must yield 0 units instead of a division by zero.
    EXPECT_EQ(HandFanLayout::SafeBottomUnits(100, 0, 2160), 0);
    EXPECT_EQ(HandFanLayout::SafeBottomUnits(-100, 1080, 2160), 0);
    EXPECT_FLOAT_EQ(HandFanLayout::SafeBottomUnits(54, 1080, 2160), 108);
}

}  // namespace
