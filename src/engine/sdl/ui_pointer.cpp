/*
 * Turns pointer samples into hover, press, click, drag, scroll and focus calls on the components
 * of scene nodes. UiPointersFrom converts the input state; Process then runs Handle for each
 * pointer with that pointer's own State and retires pointers that have vanished. Handle raycasts
 * the scene, compares the new hover path with the stored one, then works through the buttons and
 * the wheel. Handlers may destroy or disable nodes, so nodes kept between calls are held as
 * NodeRefs, and DeliverTo checks a node before calling its components. Focus is shared by all
 * pointers.
 */
#include "engine/sdl/ui_pointer.h"

#include <algorithm>

#include "engine/sdl/scene.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"

namespace fb::engine {
namespace {

bool Receives(Component& c) { return !c.IsDestroyed() && c.IsActiveAndEnabled(); }

// Calls fn on each live receiving component of `node` chosen by `takes`; true when one took it.
template <class Takes, class Fn>
bool DeliverTo(Node* node, Takes takes, Fn fn) {
    if (!node || node->IsDestroyed() || !node->ActiveInHierarchy()) return false;
    bool any = false;
    // Handlers run from a copy of the pointers, because one that adds a component could invalidate
    // an iteration over Components() itself.
    std::vector<Component*> list;
    for (auto& c : node->Components()) list.push_back(c.get());
    for (Component* c : list) {
        if (!Receives(*c) || !takes(*c)) continue;
        any = true;
        fn(*c);
        // A handler may have destroyed or hidden the node, in which case its remaining components
        // get nothing.
        if (node->IsDestroyed() || !node->ActiveInHierarchy()) break;
    }
    return any;
}

template <class Takes>
Node* FirstUp(Node* from, Takes takes) {
    // The search starts at `from` itself, so the nearest taker wins and a null start gives null.
    for (Node* n = from; n; n = n->Parent()) {
        for (auto& c : n->Components())
            if (Receives(*c) && takes(*c)) return n;
    }
    return nullptr;
}

bool TakesPress(Component& c) { return c.TakesPointerPress(); }
bool TakesEnterExit(Component& c) { return c.TakesPointerEnterExit(); }
bool TakesDrag(Component& c) { return c.TakesDrag(); }
bool TakesScroll(Component& c) { return c.TakesScroll(); }

void CollectHits(Node& node, const Affine2& parentWorld, Vec2 world, std::vector<Node*>& hits) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    // An enabled group that does not block raycasts removes its whole subtree from the search, not
    // just its own node.
    for (auto& c : node.Components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled() && !g->IsDestroyed() && !g->blocksRaycasts)
            return;
    Affine2 m = parentWorld * node.LocalMatrix();
    bool hit = false;
    for (auto& c : node.Components()) {
        if (!c->Enabled() || c->IsDestroyed() || !c->IsRaycastTarget()) continue;
        // A singular matrix, such as one from a zero scale, has no inverse to bring the point into
        // local space.
        if (m.Determinant() == 0) continue;
        if (c->HitTest(m.Inverse().Apply(world))) {
            hit = true;
            break;
        }
    }
    // Recorded before the mask check, as a RectMask limits the node's children and not the node
    // itself. Parents therefore come before their children in `hits`.
    if (hit) hits.push_back(&node);
    // Outside a mask nothing below it can be hit.
    if (node.HasRect() && node.GetComponent<RectMask>() && m.Determinant() != 0 &&
        !node.LocalRect().Contains(m.Inverse().Apply(world)))
        return;
    for (auto& ch : node.Children()) CollectHits(*ch, m, world, hits);
}

}  // namespace

bool GroupsAllowInteraction(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        for (auto& c : n->Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled() && !g->IsDestroyed()) {
                // Tested before ignoreParentGroups, so a non-interactable group refuses even when
                // it ignores its parents. An interactable one that ignores them settles the
                // answer, whatever the groups above say.
                if (!g->interactable) return false;
                if (g->ignoreParentGroups) return true;
            }
    }
    return true;
}

std::vector<Node*> UiPointerDispatcher::RaycastAll(Scene& scene, Vec2 screen) const {
    std::vector<Node*> hits;
    Vec2 world = scene.ScreenToWorld(screen).xy();
    CollectHits(scene.Root(), Affine2{}, world, hits);
    // Puts the topmost hit first. With siblings A and B and a child C of B all hit, the walk
    // collects A, B, C and the result is C, B, A.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Node* UiPointerDispatcher::Raycast(Scene& scene, Vec2 screen) const {
    auto hits = RaycastAll(scene, screen);
    return hits.empty() ? nullptr : hits.front();
}

Node* UiPointerDispatcher::Hovered(int pointerId) const {
    auto it = states_.find(pointerId);
    if (it == states_.end() || it->second.hoverPath.empty()) return nullptr;
    // The path runs from the hit node up to the root, so its front is the innermost node.
    return it->second.hoverPath.front().Get();
}

bool UiPointerDispatcher::IsPointerOverWidget() const {
    for (auto& [id, st] : states_)
        if (!st.hoverPath.empty() && st.hoverPath.front().Get()) return true;
    return false;
}

void UiPointerDispatcher::Reset() {
    // Drops hover, presses and drags without sending exit, up or end-drag events, and focus goes
    // without OnFocusLost.
    states_.clear();
    focused_.Reset(nullptr);
}

void UiPointerDispatcher::SetFocus(Component* c) {
    Component* old = focused_.Get();
    if (old == c) return;
    // The new focus is stored before the old component hears of the loss, so a handler that asks
    // or changes the focus works on the current state.
    focused_.Reset(c);
    if (old && !old->IsDestroyed()) old->OnFocusLost();
}

void UiPointerDispatcher::SendText(std::string_view utf8) {
    // A disabled component keeps the focus but receives no input until it is active again.
    if (Component* c = focused_.Get(); c && Receives(*c)) c->OnTextInput(utf8);
}

void UiPointerDispatcher::SendKey(Key key) {
    if (Component* c = focused_.Get(); c && Receives(*c)) c->OnKey(key);
}

std::vector<UiPointer> UiPointersFrom(const InputState& input) {
    std::vector<UiPointer> out;
    for (const PointerSample& s : input.Pointers()) {
        UiPointer p;
        p.isTouch = s.source.type == PointerType::Touch;
        // The id keys the stored State between calls; the mouse uses -1, so a touch needs a
        // different id.
        p.id = p.isTouch ? s.source.touchId : -1;
        p.touchId = p.isTouch ? s.source.touchId : -1;
        p.position = s.position;
        p.primaryDown = s.held;
        p.primaryPressed = s.pressed;
        // A cancelled pointer also counts as released, so its press is closed with an up; Handle
        // checks `cancelled` separately to withhold the click.
        p.primaryReleased = s.released || s.cancelled;
        p.cancelled = s.cancelled;
        p.secondaryPressed = s.secondaryPressed;
        p.secondaryReleased = s.secondaryReleased;
        if (!p.isTouch) {
            p.secondaryDown = input.mouse.Held(MouseButton::Secondary);
            p.scroll = {0, input.mouse.wheel};
        }
        out.push_back(p);
    }
    return out;
}

void UiPointerDispatcher::Process(Scene& scene, const std::vector<UiPointer>& pointers) {
    for (const UiPointer& p : pointers) Handle(scene, p, states_[p.id]);
    // Pointers that were there and are not any more leave what they were over.
    std::vector<int> missing;
    // The ids are gathered first because erasing from states_ inside this loop would invalidate
    // its iterator.
    for (auto& [id, st] : states_)
        if (std::none_of(pointers.begin(), pointers.end(), [id = id](const UiPointer& p) { return p.id == id; }))
            missing.push_back(id);
    for (int id : missing) {
        UiPointer gone;
        gone.id = id;
        // Staying at the last position gives a zero delta, so no drag step is sent; `gone` makes
        // the hit null, which exits the whole hover path and closes open presses.
        gone.position = states_[id].lastPosition;
        gone.gone = true;
        Handle(scene, gone, states_[id]);
        states_.erase(id);
    }
    for (const UiPointer& p : pointers)
        if (p.gone) states_.erase(p.id);
}

void UiPointerDispatcher::Handle(Scene& scene, const UiPointer& p, State& st) {
    PointerEvent ev;
    ev.source = PointerSource{p.isTouch ? PointerType::Touch : PointerType::Mouse, p.isTouch ? static_cast<int>(p.touchId) : -1};
    ev.pointerId = p.id;
    ev.isTouch = p.isTouch;
    ev.touchId = p.touchId;
    ev.position = p.position;
    ev.delta = p.position - st.lastPosition;
    ev.scroll = p.scroll;
    st.lastPosition = p.position;

    Node* hit = p.gone ? nullptr : Raycast(scene, p.position);
    ev.hit = hit;

    // Enter and exit along the paths.
    std::vector<Node*> newPath;
    for (Node* n = hit; n; n = n->Parent()) newPath.push_back(n);
    // The stored path is replaced before any event goes out, so a handler calling Hovered sees the
    // new node.
    std::vector<NodeRef> oldPath = st.hoverPath;
    st.hoverPath.clear();
    for (Node* n : newPath) st.hoverPath.push_back(NodeRef(n));
    for (auto& ref : oldPath) {
        Node* n = ref.Get();
        // Nodes on both paths get neither exit nor enter. Moving from a button to the panel that
        // holds it exits only the button.
        if (!n || std::find(newPath.begin(), newPath.end(), n) != newPath.end()) continue;
        ev.target = n;
        DeliverTo(n, TakesEnterExit, [&](Component& c) { c.OnPointerExit(ev); });
    }
    // Enters run from the outermost node inwards, the reverse of the exits above.
    for (auto it = newPath.rbegin(); it != newPath.rend(); ++it) {
        Node* n = *it;
        bool was = std::any_of(oldPath.begin(), oldPath.end(), [n](const NodeRef& r) { return r.Get() == n; });
        if (was) continue;
        ev.target = n;
        DeliverTo(n, TakesEnterExit, [&](Component& c) { c.OnPointerEnter(ev); });
    }

    // Button 0 is the primary and 1 the secondary. Both send down, up and click, but only the
    // primary moves focus and drags.
    for (int button = 0; button < 2; ++button) {
        bool pressed = button == 0 ? p.primaryPressed : p.secondaryPressed;
        bool released = button == 0 ? p.primaryReleased : p.secondaryReleased;
        bool down = button == 0 ? p.primaryDown : p.secondaryDown;
        PressState& ps = st.press[button];
        ev.button = button;
        if (pressed) {
            Node* target = FirstUp(hit, TakesPress);
            ps = PressState{};
            ps.node = NodeRef(target);
            ps.pressPosition = p.position;
            ev.pressPosition = p.position;
            ev.pressed = target;
            ev.target = target;
            if (target) DeliverTo(target, TakesPress, [&](Component& c) { c.OnPointerDown(ev); });
            if (button == 0) {
                // The drag target is found separately from the press target, so a press can go to
                // a button while the drag goes to a list around it.
                ps.dragNode = NodeRef(FirstUp(hit, TakesDrag));
                Node* focusNode = FirstUp(hit, [](Component& c) { return c.TakesFocus(); });
                Component* focus = nullptr;
                if (focusNode)
                    for (auto& c : focusNode->Components())
                        if (Receives(*c) && c->TakesFocus()) focus = c.get();
                // Pressing where nothing takes focus passes null and so clears the focus.
                SetFocus(focus);
            }
        }
        ev.pressPosition = ps.pressPosition;
        ev.pressed = ps.node.Get();
        // Dragging.
        if (button == 0 && (down || released) && ps.dragNode && !pressed) {
            Node* dn = ps.dragNode.Get();
            // Measured from the press point rather than from the last move, so slow movement adds
            // up. A release is let in as well, so a quick flick still begins its drag before
            // ending it.
            if (!ps.dragging && (p.position - ps.pressPosition).Length() >= kDragThreshold) {
                ps.dragging = true;
                ev.target = dn;
                DeliverTo(dn, TakesDrag, [&](Component& c) { c.OnBeginDrag(ev); });
            }
            if (ps.dragging && ev.delta.SqrLength() > 0) {
                ev.target = dn;
                // The node is fetched again because OnBeginDrag may have destroyed it; DeliverTo
                // ignores null.
                DeliverTo(ps.dragNode.Get(), TakesDrag, [&](Component& c) { c.OnDrag(ev); });
            }
        }
        // A pointer that vanishes during a press has no release, so the press is ended here for
        // it.
        if (released || (p.gone && (ps.node || ps.dragNode))) {
            Node* target = ps.node.Get();
            ev.target = target;
            // The up goes to the node that took the down, wherever the pointer is now.
            if (target) DeliverTo(target, TakesPress, [&](Component& c) { c.OnPointerUp(ev); });
            // Click: released over the node that took the down (it may have gone meanwhile).
            Node* now = FirstUp(hit, TakesPress);
            // ps.node is read again since OnPointerUp may have destroyed the target. Having
            // dragged does not rule out the click.
            if (target && now == target && ps.node.Get() && !p.gone && !p.cancelled)
                DeliverTo(target, TakesPress, [&](Component& c) { c.OnPointerClick(ev); });
            if (ps.dragging) {
                ev.target = ps.dragNode.Get();
                DeliverTo(ps.dragNode.Get(), TakesDrag, [&](Component& c) { c.OnEndDrag(ev); });
            }
            // Clearing the state keeps a later call from sending a second up or end of drag for
            // this press.
            ps = PressState{};
        }
    }
    if (p.scroll.SqrLength() > 0) {
        // The wheel goes to the nearest scroll taker under the pointer, whatever is pressed or
        // dragged.
        Node* target = FirstUp(hit, TakesScroll);
        ev.target = target;
        if (target) DeliverTo(target, TakesScroll, [&](Component& c) { c.OnScroll(ev); });
    }
}

}  // namespace fb::engine
