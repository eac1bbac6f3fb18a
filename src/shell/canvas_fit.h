#pragma once
// CanvasAspectFit: keeps the interface and the full-screen art filling screens of any aspect
// ratio around the 16:9 design size. Narrower screens match the canvas to their width, widen the
// camera's view and grow full-screen art to cover the height.
#include <map>

#include "engine/sdl/node.h"
#include "engine/sdl/scene.h"

namespace fb {

class CanvasAspectFit : public engine::ComponentOf<CanvasAspectFit> {
public:
    static constexpr float DesignWidth = 3840;
    static constexpr float DesignHeight = 2160;
    static constexpr float DesignAspect = 1.7777778f;

    std::map<const engine::Node*, engine::Vec3> artScales;
    engine::CanvasScaler* scaler = nullptr;
    engine::Camera* canvasCamera = nullptr;
    float cameraSize = 0;
    float width = 0;
    float height = 0;

    void Awake() override;
    void LateUpdate(float dt) override;
    // The work of one frame for a screen of this size (LateUpdate passes the scene's).
    void Fit(engine::Vec2 screen);

    // Full-screen art: point anchors, no children, a rectangle of at least 3840 x 2100.
    static bool IsFullScreenArt(const engine::Node& n);
};

}  // namespace fb
