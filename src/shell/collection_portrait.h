#pragma once
// Portrait screens for the card screens laid out over the whole canvas (the collection, the
// draft, the gallery). Their layouts stretch with the screen, which on a landscape screen is
// enough; on a portrait screen the canvas is as wide as the design's long side, so everything
// would shrink to a thumbnail. There:
//
// - "portraitFit": true on the screen's content node scales it by the interface scale (a control
//   is as large as on the same phone held sideways) and sizes it to fill the safe area at that
//   scale;
// - "portraitRect": {anchorMin, anchorMax, pivot, size, pos, scale} on any node gives the rect
//   (and local scale) it takes on a portrait screen; the layout's own "rect" holds on a
//   landscape one. Members left out keep the landscape values.
#include <optional>

#include "engine/core/json.h"
#include "engine/sdl/node.h"

namespace fb {

struct RectPlacement {
    engine::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, size{100, 100}, pos{0, 0};
    float scale = 1;

    static RectPlacement Of(const engine::Node& n);
    void ApplyTo(engine::Node& n) const;
};

class PortraitRect : public engine::ComponentOf<PortraitRect> {
public:
    RectPlacement landscape, portrait;

    // The two placements, the one for the current screen applied.
    void Set(const RectPlacement& landscapeRect, const RectPlacement& portraitRect);
    void OnEnable() override;
    void LateUpdate(float dt) override;
    // Puts the node in the placement for a screen of this shape.
    void Fit(bool upright);

private:
    std::optional<bool> seen_;
    bool placed_ = false;  // nothing is moved before Set
};

class PortraitFit : public engine::ComponentOf<PortraitFit> {
public:
    void OnEnable() override;
    void LateUpdate(float dt) override;
    // Scales and sizes the node for a screen of this size and safe area (screen pixels).
    void Fit(engine::Vec2 screen, engine::Rect safeAreaPixels);

private:
    engine::Vec2 seenScreen_{-1, -1};
    engine::Rect seenSafe_;
    engine::Vec2 seenParent_;
    engine::Vec2 seenSize_;  // what the fit left, so that a stretch by someone else is undone
};

// Makes the layout files understand "portraitRect" and "portraitFit" (once).
void RegisterPortraitLayoutMembers();

}  // namespace fb
