#pragma once
// Where the cards of both hands sit in their fans, and how high the human's hand panel stands
// so that its outer cards clear the device's safe area.
//
// Lengths are canvas units; positions are local to the hand panel with y up; angles are
// degrees, positive counter-clockwise. No state, no scene objects.
#include "engine/core/vec.h"

namespace fb {

class HandFanLayout {
public:
    static constexpr float CardHalfWidth = 200;
    static constexpr float CardHalfHeight = 325;
    static constexpr float MaxSeparation = 330;
    static constexpr float BaseY = 100;
    static constexpr float MaxArcDrop = 45;
    static constexpr float MaxTiltDeg = 4.5f;
    static constexpr float PanelWidthMargin = 200;
    static constexpr float MaxHandSpan = 3040;
    static constexpr float EnemyBaseY = 120;
    static constexpr float EnemyPanelWidthMargin = 400;
    static constexpr float EnemyMaxHandSpan = 2840;
    static constexpr float DefaultShownOffset = -1200;
    static constexpr float HiddenTravel = 400;
    static constexpr float GestureMargin = 135;
    static constexpr float MaxLift = 90;

    // Height of the outer (lower) top corner of a card tilted by MaxTiltDeg above its centre:
    // CardHalfHeight cos 4.5 - CardHalfWidth sin 4.5.
    static constexpr float OuterCornerRise = 308.3063f;
    // Height of a card at the very end of the fan's arc: BaseY - MaxArcDrop.
    static constexpr float EndCardY = BaseY - MaxArcDrop;

    // Pose of card `index` of `count` in the human's fan; index 0 is leftmost, -1 lands on the
    // left edge. u runs from -1 at the left edge to +1 at the right.
    static void PlayerPose(int count, int index, float panelWidth, engine::Vec2& pos, float& rotZ, float& u);
    // The same for the opponent's fan, which hangs downwards, mirrored.
    static void EnemyPose(int count, int index, float panelWidth, engine::Vec2& pos, float& rotZ, float& u);

    // Height above the canvas's bottom edge of the outer top corners of the outermost cards of a
    // fan whose panel sits at panelY (measured from the canvas's middle).
    static float OuterCornerClearance(float canvasHeight, float panelY);
    // The safe area's bottom inset (pixels) in canvas units; 0 for a non-positive screen height.
    static float SafeBottomUnits(float safeAreaYMin, float screenHeight, float canvasHeight);
    // How far the human's panel is raised for the safe area, 0 to MaxLift.
    static float SafeLift(float safeAreaYMin, float screenHeight, float canvasHeight);
    static float ShownOffset(float safeAreaYMin, float screenHeight, float canvasHeight);
    static float HiddenOffset(float shownOffset);

private:
    static void Span(int count, float maxSpan, float panelWidth, float margin, float& totalWidth, float& separation);
    static void Pose(int count, int index, float panelWidth, float maxSpan, float margin, engine::Vec2& pos, float& u);
};

}  // namespace fb
