#pragma once
// The scene: a root node, the main (orthographic) camera, the screen size and safe area, and the
// interface canvases.
//
// Coordinate spaces:
// - world: the camera's plane; the camera shows 2 x orthographicSize world units of height.
// - canvas: the units of an interface canvas (reference 3840 x 2160). A canvas scaler fits the
//   canvas to the screen by matching its width, its height or a blend; with a 16:9 screen and the
//   default camera one world unit is 200 canvas units.
// - screen: pixels with the origin at the bottom-left corner of the window and y up.
#include <memory>
#include <vector>

#include "engine/sdl/math.h"
#include "engine/sdl/node.h"

namespace fb::engine {

struct Camera {
    Vec2 position{0, 0};
    float orthographicSize = 5.4f;  // half the visible height in world units
    Color background = Color::Hex(0x14161C);
};

class CanvasScaler : public ComponentOf<CanvasScaler> {
public:
    Vec2 referenceResolution{3840, 2160};
    // 0 matches the screen's width, 1 its height; values between blend the two on a log scale.
    float matchWidthOrHeight = 1.0f;
    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactor(Vec2 screen) const;
};

// An interface canvas. A screen-space canvas covers the camera's view: the scene sets its size
// from the scaler and keeps it in front of the camera each frame. A world canvas is placed like
// any node.
class Canvas : public ComponentOf<Canvas> {
public:
    enum class Mode { ScreenSpace, World };
    Mode mode = Mode::ScreenSpace;
    // Screen pixels per canvas unit, as last fitted.
    float scaleFactor = 1.0f;

    Vec2 Size() const;  // canvas units
    Vec2 ScreenToCanvas(Vec2 screen) const;  // canvas units, origin at the canvas centre
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& Root() { return *root_; }
    Camera& MainCamera() { return camera_; }
    const Camera& MainCamera() const { return camera_; }

    Vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(Vec2 pixels);
    // The safe area in screen pixels (the whole screen unless set: a desktop has no insets).
    Rect SafeArea() const;
    void SetSafeArea(Rect pixels);
    void ClearSafeArea() { safeAreaSet_ = false; }

    // A screen-space canvas with a scaler, under the root.
    Node* CreateCanvas(const std::string& name, float matchWidthOrHeight = 1.0f);
    // The first screen-space canvas below the root, or null.
    Canvas* MainCanvas();
    // Fits every screen-space canvas to the screen and the camera (the frame loop calls it).
    void UpdateCanvases();

    float PixelsPerWorldUnit() const;
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // The map from world units to SDL's pixel grid (origin top-left, y down), for drawing.
    Affine2 WorldToPixelGrid() const;

    // The scene the application is showing, if any (set by the App).
    static Scene* Current();
    static void SetCurrent(Scene* scene);

private:
    std::unique_ptr<Node> root_;
    Camera camera_;
    Vec2 screen_{1920, 1080};
    Rect safeArea_{};
    bool safeAreaSet_ = false;
    std::vector<Canvas*> canvases_;  // UpdateCanvases' list, kept to save allocations
};

}  // namespace fb::engine
