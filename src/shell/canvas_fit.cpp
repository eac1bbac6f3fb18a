#include "shell/canvas_fit.h"

#include <algorithm>

#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

using engine::Node;

void CanvasAspectFit::Awake() {
    scaler = GetNode()->GetComponentInParent<engine::CanvasScaler>();
    if (engine::Scene* scene = engine::Scene::Current()) {
        canvasCamera = &scene->MainCamera();
        cameraSize = canvasCamera->orthographicSize;
    }
}

void CanvasAspectFit::LateUpdate(float) {
    if (engine::Scene* scene = engine::Scene::Current()) Fit(scene->ScreenSize());
}

bool CanvasAspectFit::IsFullScreenArt(const Node& n) {
    if (!n.HasRect() || n.ChildCount() > 0) return false;
    engine::Vec2 d = n.AnchorMax() - n.AnchorMin();
    if (d.x * d.x + d.y * d.y >= 1e-10f) return false;
    engine::Vec2 size = n.RectSize();
    return size.x >= 3840 && size.y >= 2100;
}

void CanvasAspectFit::Fit(engine::Vec2 screen) {
    if (!scaler) return;
    if (screen.x == width && screen.y == height) return;
    width = screen.x;
    height = screen.y;
    if (height <= 0) return;
    float a = width / height;
    bool narrow = a < DesignAspect;
    scaler->matchWidthOrHeight = narrow ? 0.0f : 1.0f;
    if (canvasCamera) canvasCamera->orthographicSize = narrow ? cameraSize * DesignAspect / a : cameraSize;
    for (auto* image : GetNode()->GetComponentsInChildren<engine::Image>(true)) {
        Node* n = image->GetNode();
        if (!IsFullScreenArt(*n)) continue;
        auto recorded = artScales.emplace(n, n->LocalScale()).first->second;
        if (!narrow) {
            n->SetLocalScale(recorded);
            continue;
        }
        float y = std::max(recorded.y, DesignAspect / a * DesignHeight / n->RectSize().y);
        bool inBattleScreen = false;
        if (Node* parent = n->Parent())
            if (auto* menu = parent->GetComponentInParent<BasicMenu>()) inBattleScreen = menu->ScreenName() == "BattleMenu";
        n->SetLocalScale({inBattleScreen ? recorded.x : y, y, recorded.z});
    }
}

}  // namespace fb
