/*
 * Fits the interface to the screen's shape. CanvasAspectFit matches the canvas by width or height,
 * enlarges the camera's view on narrow screens and grows full-screen pictures to cover the canvas.
 * SafeAreaGroup scales and places one group inside the safe area by a rule read from the layout,
 * borrowing InterfaceScale from CanvasAspectFit to enlarge groups on narrow screens. Both check
 * for changes in LateUpdate and do their work when a remembered size differs.
 */
#include "shell/canvas_fit.h"

#include <algorithm>

#include "engine/sdl/layout_file.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

using engine::Node;
using engine::Rect;
using engine::Vec2;

void CanvasAspectFit::Awake() {
    scaler = GetNode()->GetComponentInParent<engine::CanvasScaler>();
    if (engine::Scene* scene = engine::Scene::Current()) {
        canvasCamera = &scene->MainCamera();
        // The camera's original size. Fit computes from this value and not from the current one,
        // so repeated resizes do not add up.
        cameraSize = canvasCamera->orthographicSize;
    }
}

void CanvasAspectFit::LateUpdate(float) {
    if (engine::Scene* scene = engine::Scene::Current()) Fit(scene->ScreenSize());
}

// Counts a childless node as art when its anchors meet in one point (within 0.00001) and it
// measures at least 3840 by 2100. A picture with stretched anchors already follows its parent and
// is left alone.
bool CanvasAspectFit::IsFullScreenArt(const Node& n) {
    if (!n.HasRect() || n.ChildCount() > 0) return false;
    engine::Vec2 d = n.AnchorMax() - n.AnchorMin();
    if (d.x * d.x + d.y * d.y >= 1e-10f) return false;
    engine::Vec2 size = n.RectSize();
    return size.x >= 3840 && size.y >= 2100;
}

// Returns 1 at the design aspect or wider and grows as the screen narrows. A square screen gives
// exactly DesignAspect, which is also the cap for upright ones. The negated test also catches NaN.
float CanvasAspectFit::InterfaceScale(float aspect) {
    if (!(aspect > 0)) return 1;
    return std::clamp(DesignAspect / aspect, 1.0f, DesignAspect);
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
    // The orthographic size sets the visible height, so on a narrow screen it grows by the same
    // ratio the width lost: half the design aspect doubles it and keeps the visible width.
    if (canvasCamera) canvasCamera->orthographicSize = narrow ? cameraSize * DesignAspect / a : cameraSize;
    for (auto* image : GetNode()->GetComponentsInChildren<engine::Image>(true)) {
        Node* n = image->GetNode();
        if (!IsFullScreenArt(*n)) continue;
        // emplace keeps an existing entry, so each fit starts from the scale the picture had when
        // first seen and not from one already enlarged.
        auto recorded = artScales.emplace(n, n->LocalScale()).first->second;
        bool inBattleScreen = false;
        if (Node* parent = n->Parent())
            if (auto* menu = parent->GetComponentInParent<BasicMenu>()) inBattleScreen = menu->ScreenName() == "BattleMenu";
        if (narrow) {
            // The canvas is taller than the design: grow to cover its height.
            float y = std::max(recorded.y, DesignAspect / a * DesignHeight / n->RectSize().y);
            // In the battle screen art grows along the one axis that falls short; elsewhere both
            // axes get the same factor.
            n->SetLocalScale({inBattleScreen ? recorded.x : y, y, recorded.z});
        } else {
            // As wide as the design or wider: grow to cover the width (no bars at the sides).
            float x = std::max(recorded.x, a / DesignAspect * DesignWidth / n->RectSize().x);
            n->SetLocalScale({x, inBattleScreen ? recorded.y : x, recorded.z});
        }
    }
}

// ---- interface groups ---------------------------------------------------------------------

SafeFit SafeAreaGroup::Solve(const SafePlacement& p, Vec2 size, Rect safe, float interfaceScale, float margin) {
    Rect area = safe;
    // A margin that would use up the area is ignored: with a height of 100, a margin of 50 leaves
    // the whole safe area in use.
    if (margin > 0 && 2 * margin < area.width && 2 * margin < area.height)
        area = {area.x + margin, area.y + margin, area.width - 2 * margin, area.height - 2 * margin};
    SafeFit fit;
    fit.scale = std::max(p.scale, 0.0f) * interfaceScale;
    // Shrinks a group that is too big: 400 wide in an area of 300 is limited to scale 0.75. A zero
    // size sets no limit and avoids the division.
    if (size.x > 0) fit.scale = std::min(fit.scale, area.width / size.x);
    if (size.y > 0) fit.scale = std::min(fit.scale, area.height / size.y);
    // The offset is multiplied by the final scale, so the gap to the anchor shrinks and grows with
    // the group.
    Vec2 at{area.x + p.anchor.x * area.width + p.offset.x * fit.scale, area.y + p.anchor.y * area.height + p.offset.y * fit.scale};
    // Whole: a group that an offset pushed past an edge comes back inside.
    auto keepInside = [](float& pivot, float pivotShare, float extent, float lo, float hi) {
        // With bounds 0 to 300, an extent of 100 and a pivot share of 0.5, a pivot at 280 spans
        // 230 to 330 and moves back by 30 to 250. The scale limits above make sure the extent fits
        // between the bounds.
        float start = pivot - pivotShare * extent;
        if (start < lo) pivot += lo - start;
        else if (start + extent > hi) pivot -= start + extent - hi;
    };
    keepInside(at.x, p.pivot.x, size.x * fit.scale, area.x, area.x + area.width);
    keepInside(at.y, p.pivot.y, size.y * fit.scale, area.y, area.y + area.height);
    fit.pivotPosition = at;
    return fit;
}

// Converts two opposite corners from pixels through world space to the parent's space. They are
// sorted again there, since the parent's transform may swap them, then cut to the parent's rect;
// no overlap gives nullopt.
std::optional<Rect> SafeAreaInParent(const Node& parent, Rect safeAreaPixels) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return std::nullopt;
    Vec2 lo = parent.InverseTransformPoint(scene->ScreenToWorld(safeAreaPixels.Min())).xy();
    Vec2 hi = parent.InverseTransformPoint(scene->ScreenToWorld(safeAreaPixels.Max())).xy();
    Rect pr = parent.LocalRect();
    float x0 = std::max(std::min(lo.x, hi.x), pr.x), x1 = std::min(std::max(lo.x, hi.x), pr.x + pr.width);
    float y0 = std::max(std::min(lo.y, hi.y), pr.y), y1 = std::min(std::max(lo.y, hi.y), pr.y + pr.height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void SafeAreaGroup::Fit(Vec2 screen, Rect safeAreaPixels) {
    Node* node = GetNode();
    Node* parent = node ? node->Parent() : nullptr;
    engine::Scene* scene = engine::Scene::Current();
    if (!parent || !parent->HasRect() || !node->HasRect() || !scene || screen.x <= 0 || screen.y <= 0) return;
    const std::optional<Rect> safe = SafeAreaInParent(*parent, safeAreaPixels);
    if (!safe) return;
    // Recorded after the early returns, so a failed attempt leaves the old values and Refit can
    // try again on a later update.
    seenScreen_ = screen;
    seenSafe_ = safeAreaPixels;
    seenParent_ = parent->RectSize();
    seenSize_ = node->RectSize();
    const bool upright = screen.x < screen.y;
    const bool uprightPlacement = upright && portrait;
    const SafePlacement& p = uprightPlacement ? *portrait : landscape;
    // A portrait placement without a margin of its own uses the general one.
    const float keep = uprightPlacement && portraitMargin ? *portraitMargin : margin;
    SafeFit fit = Solve(p, node->RectSize(), *safe, CanvasAspectFit::InterfaceScale(screen.x / screen.y), keep);
    // The solved position is that of the pivot, so the pivot has to be set to match it.
    node->SetPivot(p.pivot);
    node->SetLocalScale({fit.scale, fit.scale, 1});
    node->SetLocalPosition({fit.pivotPosition.x, fit.pivotPosition.y, node->LocalPosition().z});
}

void SafeAreaGroup::Refit() {
    engine::Scene* scene = engine::Scene::Current();
    Node* parent = GetNode() ? GetNode()->Parent() : nullptr;
    if (!scene || !parent) return;
    Vec2 screen = scene->ScreenSize();
    Rect safe = scene->SafeArea();
    // The group's own size is part of the test, so it is placed again when its content grows, even
    // on an unchanged screen.
    if (screen == seenScreen_ && safe == seenSafe_ && parent->RectSize() == seenParent_ && GetNode()->RectSize() == seenSize_) return;
    Fit(screen, safe);
}

void SafeAreaGroup::OnEnable() {
    seenScreen_ = {};  // placed anew: another rule may have moved the group while it was off
    Refit();
}

void SafeAreaGroup::LateUpdate(float) { Refit(); }

namespace {

// Members that are absent or malformed leave p as it came in, which lets a caller pass defaults.
void ReadPlacement(const json::Json& j, SafePlacement& p, const std::function<void(const std::string&)>& warn) {
    auto vec = [&](const char* key, Vec2& out) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
            out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
            return true;
        }
        warn(std::string("safeArea member '") + key + "' is not [x, y]");
        return false;
    };
    // The anchor also sets the pivot, so anchor [1, 0] alone pins the group's own [1, 0] corner to
    // that corner of the area. An explicit pivot is read afterwards and wins.
    if (vec("anchor", p.anchor)) p.pivot = p.anchor;
    vec("pivot", p.pivot);
    vec("pos", p.offset);
    if (auto it = j.find("scale"); it != j.end()) {
        if (it->is_number() && it->get<float>() > 0)
            p.scale = it->get<float>();
        else
            warn("safeArea member 'scale' is not a positive number");
    }
}

// A negative margin becomes 0; nullopt means absent or not a number, and the callers then keep
// their fallback.
std::optional<float> ReadMargin(const json::Json& j, const std::function<void(const std::string&)>& warn) {
    auto it = j.find("margin");
    if (it == j.end()) return std::nullopt;
    if (it->is_number()) return std::max(0.0f, it->get<float>());
    warn("safeArea member 'margin' is not a number");
    return std::nullopt;
}

}  // namespace

void SafeAreaGroup::FromLayout(const json::Json& value, Node& node, const std::function<void(const std::string&)>& warn) {
    if (!value.is_object()) {
        warn("safeArea of '" + node.Name() + "' is not an object");
        return;
    }
    if (!node.HasRect()) {
        warn("safeArea of '" + node.Name() + "' needs a rect");
        return;
    }
    auto* group = node.GetComponent<SafeAreaGroup>();
    if (!group) group = node.AddComponent<SafeAreaGroup>();
    ReadPlacement(value, group->landscape, warn);
    if (std::optional<float> m = ReadMargin(value, warn)) group->margin = *m;
    if (auto it = value.find("portrait"); it != value.end()) {
        if (it->is_object()) {
            // Starts as a copy of the landscape rule, which must be read by now, so a portrait
            // entry needs to list just what differs.
            SafePlacement p = group->landscape;
            ReadPlacement(*it, p, warn);
            group->portrait = p;
            group->portraitMargin = ReadMargin(*it, warn);
        } else {
            warn("safeArea member 'portrait' is not an object");
        }
    }
    group->seenScreen_ = {};  // placed by the new rule at the next chance
    group->Refit();
}

// The flag makes repeated calls return at once, so the member is registered a single time.
void SafeAreaGroup::RegisterLayoutMember() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterLayoutMember("safeArea", &SafeAreaGroup::FromLayout);
}

}  // namespace fb
