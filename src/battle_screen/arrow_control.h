#pragma once
// The three-piece targeting arrow in the world plane: from an object to the pointer (the hand's
// targeting) or between two objects (an attack shown against the human). The arrow is shown
// exactly while its own node is active; while shown it is redrawn every frame.
#include "battle_screen/arrow_geometry.h"
#include "engine/sdl/node.h"

namespace fb {

namespace engine {
class Scene;
}

class ArrowControl : public engine::ComponentOf<ArrowControl> {
public:
    // The pieces (scene data): the tip, the stretched shaft and the base.
    engine::Node* topArrow = nullptr;
    engine::Node* middleArrow = nullptr;
    engine::Node* baseArrow = nullptr;
    // World points of the last drawing: the origin and the aimed point.
    engine::Vec2 basePos;
    engine::Vec2 pointerPos;
    // The origin and, in the two-object mode, the target.
    engine::NodeRef obj;
    engine::NodeRef obj2;
    bool forcedOnMode = false;
    // Whose camera turns the pointer into a world point; the current scene when unset.
    engine::Scene* scene = nullptr;

    // Builds an arrow node under `parent` with its three pieces (the generated arrow art, or
    // plain colour without it), hidden.
    static ArrowControl* Create(engine::Node* parent);

    void DrawArrow(engine::Node* origin);
    void DrawArrowBetween(engine::Node* origin, engine::Node* target);
    void HideArrow();

    // One drawing (run every frame while shown and an origin is set).
    using engine::Component::Draw;
    void Draw();
    void Update(float) override { Draw(); }
    void RemapReferences(const engine::NodeMap& nodes, const engine::ComponentMap&) override;
};

}  // namespace fb
