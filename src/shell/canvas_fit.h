#pragma once
// Screen fitting: every screen is laid out once, on the 3840 x 2160 (16:9) design canvas, and
// fits every aspect ratio from 9:21 portrait to 21:9 landscape by two rules.
//
// - Full-screen art fills and crops: CanvasAspectFit (added to the controller at start-up) makes
//   the canvas match the screen's width below 16:9 and its height above, and grows every
//   full-screen picture until it covers the screen (inside the battle screen only along the long
//   side, so the board keeps its width).
// - Text, logos and controls stay whole and pressable: they sit in groups, each with a
//   SafeAreaGroup ("safeArea" in a layout file), which anchors the group to a point of the screen's
//   safe area and scales it by the interface scale: design units are as many pixels as on a 16:9
//   screen with the same short side, so a control is as large on a phone held upright as on the
//   same phone held sideways. A group may ask for more on a portrait screen (thumbs reach the
//   lower half) and may sit elsewhere there; it never grows past the safe area (less a margin)
//   and is moved inside it when its offset would push it out.
#include <map>
#include <optional>

#include "engine/core/json.h"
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
    // How much interface groups grow on a screen of this aspect (width / height): 1 at 16:9 and
    // wider, 16:9 / aspect below it, and 16:9 on portrait screens (where the width is the short side).
    static float InterfaceScale(float aspect);
};

// Where an interface group goes on one shape of screen.
struct SafePlacement {
    engine::Vec2 anchor{0.5f, 0.5f};  // the point of the safe area (0..1 each way)
    engine::Vec2 pivot{0.5f, 0.5f};   // the point of the group that is put there
    engine::Vec2 offset{0, 0};        // from the anchor, in design units (grows with the group)
    float scale = 1;                  // times the interface scale
};

// The group's scale and where its pivot goes, in the parent's plane.
struct SafeFit {
    float scale = 1;
    engine::Vec2 pivotPosition;
};

// The screen's safe area (screen pixels) in the plane of `parent`, cut to the parent's own
// rectangle; nothing when they do not overlap or there is no scene.
std::optional<engine::Rect> SafeAreaInParent(const engine::Node& parent, engine::Rect safeAreaPixels);

class SafeAreaGroup : public engine::ComponentOf<SafeAreaGroup> {
public:
    SafePlacement landscape;
    // Where the group goes on a screen taller than wide; unset: as on a landscape screen.
    std::optional<SafePlacement> portrait;
    // Design units kept clear inside the safe area's edges (a portrait placement may keep another).
    float margin = 40;
    std::optional<float> portraitMargin;

    // The rule: a group of `size` design units in the safe area `safe` (parent units).
    static SafeFit Solve(const SafePlacement& p, engine::Vec2 size, engine::Rect safe, float interfaceScale, float margin);
    // Places the group for a screen of this size and safe area (screen pixels).
    void Fit(engine::Vec2 screen, engine::Rect safeAreaPixels);
    // Re-fits when the screen, its safe area, the parent's rectangle or the group's own size changed.
    void LateUpdate(float dt) override;
    void OnEnable() override;

    // Reads a layout's "safeArea" member: {anchor, pivot, pos, scale, margin, portrait: {anchor,
    // pivot, pos, scale, margin}}; anything missing keeps its default, the pivot defaults to the anchor.
    static void FromLayout(const json::Json& value, engine::Node& node, const std::function<void(const std::string&)>& warn);
    // Makes the layout files understand "safeArea" (once).
    static void RegisterLayoutMember();

private:
    void Refit();
    engine::Vec2 seenScreen_;
    engine::Rect seenSafe_;
    engine::Vec2 seenParent_;
    engine::Vec2 seenSize_;
};

}  // namespace fb
