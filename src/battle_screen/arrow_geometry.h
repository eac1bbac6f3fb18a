#pragma once
// Geometry of the three-piece targeting arrow, apart from any scene object so it can be checked
// on its own: where the base, the shaft and the tip go for an arrow from B to the aimed point P.
//
// Our arrow pieces are flat sprites drawn along their local up axis (the base piece at its
// bottom edge, the shaft from its bottom edge upwards, the tip with its point at its top). The
// forward axis of the pieces of a 3-D arrow is their local up here: looking along v becomes a
// turn about z that points local up along v, and the shaft's stretch along forward becomes a
// stretch of its local y.
#include "engine/core/vec.h"

namespace fb {

struct ArrowPose {
    bool visible = false;
    engine::Vec2 basePos;     // B
    engine::Vec2 pointerPos;  // P
    engine::Vec2 tip;         // T, TipGap short of P on the way from B
    engine::Vec2 direction;   // v = T - B
    float length = 0;         // e = |v|
    float angleZ = 0;         // degrees turning local up (0, 1) onto v, for all three pieces
    engine::Vec3 shaftScale{1, 1, 1};  // (1, ShaftStretch * e, 1)
};

class ArrowGeometry {
public:
    static constexpr float TipGap = 0.4f;        // world units between the tip and the aimed point
    static constexpr float ShaftStretch = 0.3f;  // shaft scale per world unit of length

    // Not visible when the tip would not lie beyond the base (P on B, or P exactly TipGap
    // from B). A P closer than TipGap puts the tip beyond B, on the side away from P.
    static ArrowPose Compute(engine::Vec2 base, engine::Vec2 pointer);
};

}  // namespace fb
