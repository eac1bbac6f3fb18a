/*
 * Turns two points into the arrow's pose; from (0, 0) to (0, 2) the tip lands at (0, 1.6) and the
 * shaft's y scale is 0.48.
 */
#include "battle_screen/arrow_geometry.h"

#include <cmath>
#include <numbers>

namespace fb {

ArrowPose ArrowGeometry::Compute(engine::Vec2 base, engine::Vec2 pointer) {
    ArrowPose pose;
    pose.basePos = base;
    pose.pointerPos = pointer;
    const engine::Vec2 back = base - pointer;
    const float distance = back.Length();
    if (!(distance > 0)) return pose;  // P on B: no direction at all
    pose.tip = pointer + back * (TipGap / distance);
    pose.direction = pose.tip - base;
    pose.length = pose.direction.Length();
    if (!(pose.length > 0)) return pose;
    pose.visible = true;
    // Negating x makes counterclockwise turns positive: pointing right, along (1, 0), gives -90.
    pose.angleZ = std::atan2(-pose.direction.x, pose.direction.y) * 180.0f / std::numbers::pi_v<float>;
    pose.shaftScale = {1, ShaftStretch * pose.length, 1};
    return pose;
}

}  // namespace fb
