/*
 * Moves and resizes layout nodes when the screen turns between landscape and portrait. Two
 * components do it: one swaps a node between two stored rects, the other computes a rect that
 * fills the safe area at the interface scale. Both test for a change in LateUpdate and touch the
 * node only when something they remember differs. The registration at the end lets layout JSON
 * attach them to nodes.
 */
#include "shell/collection_portrait.h"

#include <algorithm>

#include "engine/sdl/layout_file.h"
#include "engine/sdl/scene.h"
#include "shell/canvas_fit.h"

namespace fb {

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

// A square screen counts as landscape, and so does having no current scene.
bool Upright() {
    engine::Scene* scene = engine::Scene::Current();
    return scene && scene->ScreenSize().x < scene->ScreenSize().y;
}

}  // namespace

// Only the x scale is read, and ApplyTo writes it to both x and y with z at 1, so a placement
// holds uniform scales only.
RectPlacement RectPlacement::Of(const Node& n) {
    RectPlacement p;
    p.anchorMin = n.AnchorMin();
    p.anchorMax = n.AnchorMax();
    p.pivot = n.Pivot();
    p.size = n.SizeDelta();
    p.pos = n.AnchoredPosition();
    p.scale = n.LocalScale().x;
    return p;
}

void RectPlacement::ApplyTo(Node& n) const {
    n.SetAnchors(anchorMin, anchorMax);
    n.SetPivot(pivot);
    n.SetSizeDelta(size);
    n.SetAnchoredPosition(pos);
    n.SetLocalScale({scale, scale, 1});
}

void PortraitRect::OnEnable() { Fit(Upright()); }

void PortraitRect::LateUpdate(float) { Fit(Upright()); }

void PortraitRect::Set(const RectPlacement& landscapeRect, const RectPlacement& portraitRect) {
    landscape = landscapeRect;
    portrait = portraitRect;
    // Forgetting the last shape makes the Fit below apply the new rects even if the screen has not
    // turned.
    seen_.reset();
    placed_ = true;
    Fit(Upright());
}

// Works once per turn of the screen, so changes other code makes to the rect in between stay until
// the next turn. Before Set it does nothing, otherwise an early OnEnable would put the default 100
// by 100 rect on the node.
void PortraitRect::Fit(bool upright) {
    if (!placed_ || (seen_ && *seen_ == upright)) return;
    seen_ = upright;
    if (Node* n = GetNode()) (upright ? portrait : landscape).ApplyTo(*n);
}

void PortraitFit::OnEnable() {
    // No real screen has this size, so if the Fit below returns early, LateUpdate tries again.
    seenScreen_ = {-1, -1};
    if (engine::Scene* scene = engine::Scene::Current()) Fit(scene->ScreenSize(), scene->SafeArea());
}

void PortraitFit::LateUpdate(float) {
    engine::Scene* scene = engine::Scene::Current();
    Node* node = GetNode();
    if (!scene || !node || !node->Parent()) return;
    const Vec2 screen = scene->ScreenSize();
    const Rect safe = scene->SafeArea();
    // The parent can change size while the screen does not, so its size is compared as well.
    if (screen == seenScreen_ && safe == seenSafe_ && node->Parent()->RectSize() == seenParent_ && node->SizeDelta() == seenSize_)
        return;
    Fit(screen, safe);
}

void PortraitFit::Fit(Vec2 screen, Rect safeAreaPixels) {
    Node* node = GetNode();
    Node* parent = node ? node->Parent() : nullptr;
    engine::Scene* scene = engine::Scene::Current();
    if (!parent || !parent->HasRect() || !node->HasRect() || !scene || screen.x <= 0 || screen.y <= 0) return;
    seenScreen_ = screen;
    seenSafe_ = safeAreaPixels;
    seenParent_ = parent->RectSize();
    if (screen.x >= screen.y) {
        // Landscape: the layout stretches over its parent as designed.
        node->SetAnchors({0, 0}, {1, 1});
        node->SetPivot({0.5f, 0.5f});
        // With anchors at the parent's corners, a size of zero means exactly as large as the
        // parent.
        node->SetSizeDelta({0, 0});
        node->SetAnchoredPosition({0, 0});
        node->SetLocalScale(1.0f);
        // Read back from the node rather than computed, so that the comparison in LateUpdate
        // matches exactly and does not refit without need.
        seenSize_ = node->SizeDelta();
        return;
    }
    // The safe area in the parent's plane, no larger than the parent.
    const std::optional<Rect> safe = SafeAreaInParent(*parent, safeAreaPixels);
    if (!safe) return;
    const float x0 = safe->x, x1 = safe->x + safe->width, y0 = safe->y, y1 = safe->y + safe->height;
    const float k = CanvasAspectFit::InterfaceScale(screen.x / screen.y);
    node->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    node->SetPivot({0.5f, 0.5f});
    // The size is divided by the scale that is applied next. With a safe area 1000 wide and k = 2
    // the node is 500 wide, and doubled it covers 1000 again.
    node->SetSizeDelta({(x1 - x0) / k, (y1 - y0) / k});
    node->SetLocalScale({k, k, 1});
    // The pivot is the node's middle, so this puts it on the safe area's centre, which a notch can
    // shift from the parent's centre.
    node->SetLocalPosition({(x0 + x1) / 2, (y0 + y1) / 2, node->LocalPosition().z});
    seenSize_ = node->SizeDelta();
}

void RegisterPortraitLayoutMembers() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterLayoutMember("portraitFit", [](const json::Json& v, Node& node, const std::function<void(const std::string&)>& warn) {
        if (!v.is_boolean()) {
            warn("portraitFit of '" + node.Name() + "' is not true or false");
            return;
        }
        // False adds nothing, and a node that has the component does not get a second one.
        if (v.get<bool>() && node.HasRect() && !node.GetComponent<PortraitFit>()) node.AddComponent<PortraitFit>();
    });
    engine::RegisterLayoutMember("portraitRect", [](const json::Json& v, Node& node, const std::function<void(const std::string&)>& warn) {
        if (!v.is_object() || !node.HasRect()) {
            warn("portraitRect of '" + node.Name() + "' is not an object on a node with a rect");
            return;
        }
        auto* pr = node.GetComponent<PortraitRect>();
        if (!pr) pr = node.AddComponent<PortraitRect>();
        // The landscape rect is whatever the node has now, so its own rect must be in place first.
        // Adding the component above has not moved it, since nothing is applied before Set.
        const RectPlacement landscape = RectPlacement::Of(node);
        RectPlacement portrait = landscape;
        // A missing member silently keeps the landscape value; a malformed one keeps it too, with
        // a warning.
        auto vec = [&](const char* key, Vec2& out) {
            auto it = v.find(key);
            if (it == v.end()) return;
            if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
                out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
            else
                warn(std::string("portraitRect member '") + key + "' of '" + node.Name() + "' is not [x, y]");
        };
        vec("anchorMin", portrait.anchorMin);
        vec("anchorMax", portrait.anchorMax);
        vec("pivot", portrait.pivot);
        vec("size", portrait.size);
        vec("pos", portrait.pos);
        if (auto it = v.find("scale"); it != v.end()) {
            if (it->is_number() && it->get<float>() > 0)
                portrait.scale = it->get<float>();
            else
                warn("portraitRect member 'scale' of '" + node.Name() + "' is not a positive number");
        }
        pr->Set(landscape, portrait);
    });
}

}  // namespace fb
