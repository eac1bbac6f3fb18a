#pragma once
// Interface pointer dispatch: hit-testing in draw order and pointer events on widgets.
//
// Each frame the dispatcher gets the state of every pointer (the mouse, each touch) and finds the
// topmost hit widget: the last drawn raycast-target graphic under the pointer, skipping inactive
// nodes and subtrees of canvas groups that do not block raycasts (they let the pointer through to
// what lies below). Then:
// - enter/exit go to every node on the path from the hit node to the root that the pointer
//   entered or left (exits deepest first, enters outermost first);
// - down goes to the first node up from the hit node with a press-taking component; up goes to
//   the node that took the down, wherever the pointer is; click follows when the up happens over
//   the same node; the secondary button does the same with button 1;
// - drags begin after the pointer moved kDragThreshold pixels with a button held.
// Before every call the receiver must still be alive, active and enabled, so a widget
// deactivated or destroyed by an earlier handler of the same frame gets nothing more.
#include <map>
#include <string_view>
#include <vector>

#include "engine/sdl/math.h"
#include "engine/sdl/node.h"

namespace fb::engine {

class Scene;

struct UiPointer {
    int id = -1;          // -1: the mouse; else a touch's id
    bool isTouch = false;
    long touchId = -1;
    Vec2 position;        // screen pixels, origin bottom-left, y up
    bool primaryDown = false;
    bool secondaryDown = false;
    bool primaryPressed = false;    // went down during this frame
    bool primaryReleased = false;   // went up during this frame
    bool secondaryPressed = false;
    bool secondaryReleased = false;
    Vec2 scroll;                    // wheel movement this frame
    bool cancelled = false;         // the press was cancelled: up without a click
    bool gone = false;              // the touch ended or the mouse left: exits are sent
};

// The interface pointers of an input update: the mouse (when present) and every listed touch.
std::vector<UiPointer> UiPointersFrom(const InputState& input);

struct PointerEvent {
    PointerSource source;  // the mouse, or the touch with its id
    int pointerId = -1;
    bool isTouch = false;
    long touchId = -1;
    int button = 0;  // 0 primary, 1 secondary
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    Vec2 scroll;
    Node* target = nullptr;       // the node receiving this event
    Node* hit = nullptr;          // the node under the pointer
    Node* pressed = nullptr;      // the node that took the down
};

class UiPointerDispatcher {
public:
    static constexpr float kDragThreshold = 10.0f;

    // One frame of pointer states. A pointer seen before and missing now is gone.
    void Process(Scene& scene, const std::vector<UiPointer>& pointers);
    // The topmost hit node at a screen point, or null.
    Node* Raycast(Scene& scene, Vec2 screen) const;
    // Every hit node at a screen point, topmost first.
    std::vector<Node*> RaycastAll(Scene& scene, Vec2 screen) const;
    // The node under a pointer in the last frame.
    Node* Hovered(int pointerId) const;
    // Whether any pointer is over an interface widget (the last frame).
    bool IsPointerOverWidget() const;
    // Keyboard focus (input fields): set by a press on a widget that takes focus.
    Component* Focused() const { return focused_.Get(); }
    void SetFocus(Component* c);
    void SendText(std::string_view utf8);
    void SendKey(Key key);
    // Forgets every pointer (scene rebuilt).
    void Reset();

private:
    struct PressState {
        NodeRef node;      // took the down (or null)
        NodeRef dragNode;  // takes drags
        bool dragging = false;
        Vec2 pressPosition;
    };
    struct State {
        std::vector<NodeRef> hoverPath;  // hit node first, root last
        PressState press[2];
        Vec2 lastPosition;
    };
    void Handle(Scene& scene, const UiPointer& p, State& st);
    std::map<int, State> states_;
    ComponentRef<Component> focused_;
};

// Interactivity of a node as the canvas groups above it allow.
bool GroupsAllowInteraction(const Node* node);

}  // namespace fb::engine
