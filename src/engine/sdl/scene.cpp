/*
 * Fits the outermost screen-space canvases to the camera's view and converts points between world,
 * screen and canvas space. A fit goes from the screen and camera sizes to pixels per world unit,
 * then through the scaler to the canvas's size and scale. The conversions read the camera at once,
 * but a canvas follows it only when UpdateCanvases runs, so a moved camera needs an update before
 * canvas points are converted. Canvas conversions go through the current scene, one pointer shared
 * by the whole process, and give zero without one.
 */
#include "engine/sdl/scene.h"

#include <cmath>

namespace fb::engine {
namespace {
Scene* gCurrent = nullptr;
}

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms gives a weighted geometric mean: with a width ratio of 0.5, a height
    // ratio of 1 and m = 0.5 the result is 2^-0.5, about 0.71, not 0.75.
    return std::exp2(Lerp(lw, lh, m));
}

Vec2 Canvas::Size() const { return GetNode() ? GetNode()->RectSize() : Vec2{}; }

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    Scene* s = Scene::Current();
    if (!s || !GetNode()) return {};
    Vec3 w = s->ScreenToWorld(screen);
    return GetNode()->WorldMatrix().Inverse().Apply(w.xy());
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    Scene* s = Scene::Current();
    if (!s || !GetNode()) return {};
    return s->WorldToScreen(Vec3(GetNode()->WorldMatrix().Apply(p), 0));
}

Scene::Scene() : root_(std::make_unique<Node>("SceneRoot")) {
    if (!gCurrent) gCurrent = this;
}

Scene::~Scene() {
    // The nodes go first, while gCurrent and the other members still stand; left to member order
    // root_ would go last, being declared first.
    root_.reset();
    if (gCurrent == this) gCurrent = nullptr;
}

Scene* Scene::Current() { return gCurrent; }
void Scene::SetCurrent(Scene* scene) { gCurrent = scene; }

void Scene::SetScreenSize(Vec2 pixels) {
    // At least one pixel each way keeps pixels per world unit above zero, which UpdateCanvases and
    // ScreenToWorld divide by.
    screen_ = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
    UpdateCanvases();
}

Rect Scene::SafeArea() const {
    if (safeAreaSet_) return safeArea_;
    return {0, 0, screen_.x, screen_.y};
}

void Scene::SetSafeArea(Rect pixels) {
    safeArea_ = pixels;
    safeAreaSet_ = true;
}

Node* Scene::CreateCanvas(const std::string& name, float matchWidthOrHeight) {
    Node* n = root_->AddRectChild(name);
    n->AddComponent<Canvas>();
    auto* scaler = n->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    UpdateCanvases();
    return n;
}

namespace {

// The first screen-space canvas at or below `n`, depth-first in draw order (inactive nodes too).
Canvas* FirstScreenCanvas(const Node& n) {
    for (const auto& c : n.Components())
        if (!c->IsDestroyed())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->mode == Canvas::Mode::ScreenSpace) return canvas;
    for (const auto& ch : n.Children()) {
        if (ch->IsDestroyed()) continue;
        if (Canvas* c = FirstScreenCanvas(*ch)) return c;
    }
    return nullptr;
}

// The canvases that no canvas holds, at or below `n` (a node with a canvas is not looked into).
void OutermostCanvases(const Node& n, std::vector<Canvas*>& out) {
    bool found = false;
    for (const auto& c : n.Components())
        if (!c->IsDestroyed())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
                out.push_back(canvas);
                found = true;
            }
    // A screen-space canvas inside a world canvas is therefore not fitted, though
    // FirstScreenCanvas can still return it.
    if (found) return;
    for (const auto& ch : n.Children())
        if (!ch->IsDestroyed()) OutermostCanvases(*ch, out);
}

}  // namespace

Canvas* Scene::MainCanvas() { return FirstScreenCanvas(*root_); }

float Scene::PixelsPerWorldUnit() const {
    // The defaults give 1080 / (2 x 5.4) = 100. A camera size of zero or less gives 1 instead of a
    // division by zero.
    return camera_.orthographicSize > 0 ? screen_.y / (2.0f * camera_.orthographicSize) : 1.0f;
}

void Scene::UpdateCanvases() {
    float worldPerPixel = 1.0f / PixelsPerWorldUnit();
    canvases_.clear();
    OutermostCanvases(*root_, canvases_);
    for (auto* c : canvases_) {
        if (c->mode != Canvas::Mode::ScreenSpace) continue;
        Node* n = c->GetNode();
        auto* scaler = n->GetComponent<CanvasScaler>();
        float scale = scaler ? scaler->ScaleFactor(screen_) : 1.0f;
        c->scaleFactor = scale;
        if (!n->HasRect()) n->EnableRect();
        n->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        n->SetPivot({0.5f, 0.5f});
        n->SetSizeDelta(screen_ / scale);
        n->SetWorldPosition({camera_.position.x, camera_.position.y, 0});
        float s = worldPerPixel * scale;
        // For 1920 x 1080 and a scale of 0.5 the canvas is 3840 units wide and s is 0.01 x 0.5 =
        // 0.005, so it spans 19.2 world units, the full 1920 pixels. The scale is local, so this
        // holds only below unscaled parents.
        n->SetLocalScale({s, s, s});
        n->SetLocalEulerAngles({0, 0, 0});
    }
}

Vec2 Scene::WorldToScreen(Vec3 w) const {
    float ppu = PixelsPerWorldUnit();
    return {(w.x - camera_.position.x) * ppu + screen_.x * 0.5f, (w.y - camera_.position.y) * ppu + screen_.y * 0.5f};
}

Vec3 Scene::ScreenToWorld(Vec2 s) const {
    float ppu = PixelsPerWorldUnit();
    return {(s.x - screen_.x * 0.5f) / ppu + camera_.position.x, (s.y - screen_.y * 0.5f) / ppu + camera_.position.y, 0};
}

Affine2 Scene::WorldToPixelGrid() const {
    float ppu = PixelsPerWorldUnit();
    // x' = (x - cx) * ppu + W/2 ; y' = H - ((y - cy) * ppu + H/2)
    return {ppu, 0, 0, -ppu, -camera_.position.x * ppu + screen_.x * 0.5f,
            camera_.position.y * ppu + screen_.y * 0.5f};
}

}  // namespace fb::engine
