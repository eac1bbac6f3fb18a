/*
 * Computes card poses and panel heights purely from its arguments. Span picks the spacing, Pose
 * turns it into x and u, and PlayerPose or EnemyPose bends that into a tilted arc. Separately, the
 * offset functions go from safe area to lift to shown and hidden height.
 */
#include "battle_screen/hand_fan_layout.h"

#include <algorithm>

namespace fb {

void HandFanLayout::Span(int count, float maxSpan, float panelWidth, float margin, float& totalWidth,
                         float& separation) {
    totalWidth = std::min(panelWidth - margin, maxSpan);
    // The negated test also catches NaN, and the floor of 1 keeps Pose from dividing by zero.
    if (!(totalWidth >= 1)) totalWidth = 1;
    const int gaps = std::max(count, 0) + 1;
    separation = totalWidth / static_cast<float>(gaps);
    // Four human cards in a 2400-wide panel: 2200 / 5 = 440 is capped to 330, the span shrinks to
    // 1650, and the first card gets x = -495, u = -0.6.
    if (separation > MaxSeparation) {
        separation = MaxSeparation;
        totalWidth = static_cast<float>(gaps) * MaxSeparation;
    }
}

void HandFanLayout::Pose(int count, int index, float panelWidth, float maxSpan, float margin, engine::Vec2& pos,
                         float& u) {
    float total = 0, separation = 0;
    Span(count, maxSpan, panelWidth, margin, total, separation);
    const float half = total / 2;
    const float x = separation * static_cast<float>(index + 1) - half;
    u = x / half;
    pos = {x, u * u};  // y is finished by the caller
}

void HandFanLayout::PlayerPose(int count, int index, float panelWidth, engine::Vec2& pos, float& rotZ, float& u) {
    Pose(count, index, panelWidth, MaxHandSpan, PanelWidthMargin, pos, u);
    pos.y = BaseY - MaxArcDrop * u * u;
    rotZ = -MaxTiltDeg * u;
}

void HandFanLayout::EnemyPose(int count, int index, float panelWidth, engine::Vec2& pos, float& rotZ, float& u) {
    Pose(count, index, panelWidth, EnemyMaxHandSpan, EnemyPanelWidthMargin, pos, u);
    pos.y = -(EnemyBaseY - MaxArcDrop * u * u);
    rotZ = MaxTiltDeg * u;
}

float HandFanLayout::OuterCornerClearance(float canvasHeight, float panelY) {
    return canvasHeight / 2 + panelY + EndCardY + OuterCornerRise;
}

float HandFanLayout::SafeBottomUnits(float safeAreaYMin, float screenHeight, float canvasHeight) {
    if (!(screenHeight > 0)) return 0;
    return std::max(safeAreaYMin / screenHeight * canvasHeight, 0.0f);
}

float HandFanLayout::SafeLift(float safeAreaYMin, float screenHeight, float canvasHeight) {
    // Measured from the default height, not the panel's current one: a canvas height of 1800
    // without an inset gives 135 - 63.3 = 71.7.
    const float lift = GestureMargin + SafeBottomUnits(safeAreaYMin, screenHeight, canvasHeight) -
                       OuterCornerClearance(canvasHeight, DefaultShownOffset);
    return std::clamp(lift, 0.0f, MaxLift);
}

float HandFanLayout::ShownOffset(float safeAreaYMin, float screenHeight, float canvasHeight) {
    return DefaultShownOffset + SafeLift(safeAreaYMin, screenHeight, canvasHeight);
}

float HandFanLayout::HiddenOffset(float shownOffset) { return shownOffset - HiddenTravel; }

}  // namespace fb
