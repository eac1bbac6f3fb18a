#pragma once
// Rectangles of widgets on the screen (pixels, origin bottom-left) and the shapes of screen every
// screen must fit, from a phone held upright to a wide monitor.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/sdl/math.h"
#include "engine/sdl/node.h"
#include "engine/sdl/scene.h"

namespace fb {

struct ScreenShape {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

inline const std::vector<ScreenShape>& EveryScreenShape() {
    static const std::vector<ScreenShape> shapes{{1080, 2340}, {768, 1024}, {1024, 768},  {960, 540},
                                                 {1280, 720},  {1920, 1080}, {3840, 2160}, {2340, 1080}};
    return shapes;
}

// The bounding rectangle of a node's rectangle on the screen.
inline engine::Rect ScreenRectOf(const engine::Scene& scene, const engine::Node& n) {
    engine::Vec3 c[4];
    n.WorldCorners(c);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const engine::Vec3& w : c) {
        const engine::Vec2 p = scene.WorldToScreen(w);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The rectangles share more than a sliver of half a pixel.
inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// `inner` lies within `outer`, allowing half a pixel.
inline bool Within(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

inline engine::Rect ScreenArea(const engine::Scene& scene) { return {0, 0, scene.ScreenSize().x, scene.ScreenSize().y}; }

}  // namespace fb
