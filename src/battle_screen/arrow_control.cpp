/*
 * Builds the targeting arrow from three sprites and places them anew at each drawing. DrawArrow
 * and DrawArrowBetween store the ends and the mode, switch the node on and call Draw, which Update
 * then repeats. Draw turns the ends into flat world points, has ArrowGeometry compute the pose and
 * sets the pieces' position, turn and stretch. A lost target or a pose that cannot be shown
 * switches the arrow's own node off.
 */
#include "battle_screen/arrow_control.h"

#include "battle_screen/game_input.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/widgets.h"

namespace fb {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {

// Sizes of the pieces in world units. The shaft is modelled 1 / ShaftStretch long, so that its
// stretch of ShaftStretch per world unit makes it exactly as long as the arrow.
constexpr float kShaftWidth = 0.35f;
constexpr float kTipSize = 0.9f;
constexpr float kBaseSize = 0.5f;

Node* Piece(Node* parent, const char* name, const char* sprite, Vec2 size, Vec2 pivot) {
    Node* n = parent->AddRectChild(name);
    n->SetPivot(pivot);
    n->SetSizeDelta(size);
    auto* img = n->AddComponent<engine::Image>(engine::Resources::TryLoadSprite(sprite));
    if (!img->sprite) img->color = engine::Color::Hex(0xF0503C);
    // The arrow ends near the pointer, so its pieces must not catch the hits meant for what lies
    // beneath.
    img->raycastTarget = false;
    return n;
}

}  // namespace

ArrowControl* ArrowControl::Create(Node* parent) {
    if (!parent) return nullptr;
    Node* root = parent->AddChild("Arrow");
    auto* arrow = root->AddComponent<ArrowControl>();
    arrow->baseArrow = Piece(root, "BaseArrow", "Images/UI/ArrowBody", {kBaseSize, kBaseSize}, {0.5f, 0});
    arrow->middleArrow =
        Piece(root, "MiddleArrow", "Images/UI/ArrowBody", {kShaftWidth, 1 / ArrowGeometry::ShaftStretch}, {0.5f, 0});
    // The pivot is at the top edge, so placing the piece at pose.tip puts its point there.
    arrow->topArrow = Piece(root, "TopArrow", "Images/UI/ArrowHead", {kTipSize, kTipSize}, {0.5f, 1});
    root->SetActive(false);
    return arrow;
}

void ArrowControl::DrawArrow(Node* origin) {
    forcedOnMode = false;
    obj = origin;
    // Must come before Draw, which returns at once on an inactive node.
    if (GetNode()) GetNode()->SetActive(true);
    Draw();
}

void ArrowControl::DrawArrowBetween(Node* origin, Node* target) {
    forcedOnMode = true;
    obj = origin;
    obj2 = target;
    if (GetNode()) GetNode()->SetActive(true);
    Draw();
}

void ArrowControl::HideArrow() {
    if (GetNode()) GetNode()->SetActive(false);
}

void ArrowControl::Draw() {
    Node* self = GetNode();
    Node* origin = obj.Get();
    if (!self || !self->ActiveInHierarchy() || !origin || origin->IsDestroyed()) return;
    const Vec2 b = origin->WorldPosition().xy();
    Vec2 p;
    if (forcedOnMode) {
        Node* target = obj2.Get();
        if (!target || target->IsDestroyed()) {  // the target went away: nothing left to point at
            HideArrow();
            return;
        }
        p = target->WorldPosition().xy();
    } else {
        engine::Scene* s = scene ? scene : engine::Scene::Current();
        if (!s) return;
        p = s->ScreenToWorld(GameInput::PointerPosition().xy()).xy();
    }
    basePos = b;
    pointerPos = p;
    const ArrowPose pose = ArrowGeometry::Compute(b, p);
    // After this, Draw alone does not bring the arrow back; the node has to be activated again
    // first.
    if (!pose.visible) {
        HideArrow();
        return;
    }
    const Vec3 turn{0, 0, pose.angleZ};
    if (topArrow) {
        topArrow->SetWorldPosition({pose.tip, 0});
        topArrow->SetWorldEulerAngles(turn);
    }
    for (Node* n : {baseArrow, middleArrow}) {
        if (!n) continue;
        n->SetWorldPosition({b, 0});
        n->SetWorldEulerAngles(turn);
    }
    // Only the shaft stretches: an arrow 1.6 long gets a y scale of 0.48, and 0.48 times the
    // modelled 3.33 is 1.6.
    if (middleArrow) middleArrow->SetLocalScale(pose.shaftScale);
}

void ArrowControl::RemapReferences(const engine::NodeMap& nodes, const engine::ComponentMap&) {
    // A piece that is not in the map keeps its present pointer.
    auto remap = [&](Node*& n) {
        if (auto it = nodes.find(n); it != nodes.end()) n = it->second;
    };
    remap(topArrow);
    remap(middleArrow);
    remap(baseArrow);
}

}  // namespace fb
