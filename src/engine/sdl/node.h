#pragma once
// The scene tree.
//
// A Node has a name, an active flag, an ordered list of children (the order is the draw order:
// later siblings are drawn over earlier ones and are hit first), a transform (local position,
// Euler angles in degrees and scale; drawing uses the z angle, x and y tilt angles are kept for
// behaviours that read them) and, optionally, a rectangle transform (anchors, pivot, size and
// anchored position inside the parent's rectangle). Components (widgets and behaviours) are
// attached to nodes.
//
// Ownership: a parent owns its children; a root node is owned by whoever made it (the Scene owns
// its root). Hold a NodeRef (or ComponentRef) to keep a pointer that may outlive the node.
//
// Destroy() hides the node at once (its components get OnDisable and OnDestroy, its tweens are
// killed without their callbacks, its broker and signal subscriptions end) and frees it at the
// end of the frame (Node::FlushDestroyed), so a handler may destroy its own node safely.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/input.h"
#include "engine/sdl/math.h"

namespace fb::engine {

class Node;
class Component;
struct PointerEvent;
class DrawContext;

// Old node -> new node, while a template is instantiated (so that cloned components can point at
// the copies of the nodes their template pointed at).
using NodeMap = std::unordered_map<const Node*, Node*>;
using ComponentMap = std::unordered_map<const Component*, Component*>;

class Component {
public:
    Component() = default;
    // A copy belongs to no node yet and has not started.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Node* GetNode() const { return node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its node active in the scene.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    // Runs Start once (the frame loop calls it before the first Update).
    void EnsureStarted() {
        if (started_) return;
        started_ = true;
        Start();
    }

    // A copy for Node::Instantiate; components that cannot be copied return null and are skipped.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a whole template was copied: point node and component fields at the copies.
    virtual void RemapReferences(const NodeMap&, const ComponentMap&) {}

    // Life cycle, called by the tree.
    virtual void Awake() {}  // once, when attached
    virtual void OnEnable() {}
    virtual void Start() {}  // once, before its first Update
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The node's rectangle size changed (layouts, fitted text).
    virtual void OnRectChanged() {}

    // Drawing: graphics override Draw; the renderer calls it for active, enabled components.
    virtual bool IsGraphic() const { return false; }
    virtual void Draw(DrawContext&) {}
    // Hit-testing: a graphic that is a raycast target can be hit by the pointer.
    virtual bool IsRaycastTarget() const { return false; }
    // Whether a hit at this local point counts (the rectangle by default).
    virtual bool HitTest(Vec2 localPoint) const;

    // Pointer events bubble from the hit node up to the first ancestor with a component that
    // takes the kind; enter and exit go to every node whose subtree the pointer enters or leaves.
    virtual bool TakesPointerEnterExit() const { return false; }
    virtual bool TakesPointerPress() const { return false; }  // down, up, click
    virtual bool TakesDrag() const { return false; }
    virtual bool TakesScroll() const { return false; }
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}
    // Keyboard text for the focused widget (input fields).
    virtual bool TakesFocus() const { return false; }
    virtual void OnTextInput(std::string_view /*utf8*/) {}
    virtual void OnKey(Key /*key*/) {}
    virtual void OnFocusLost() {}

private:
    friend class Node;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    std::shared_ptr<Component*> self_;
    template <class T>
    friend class ComponentRef;
};

// Helper base: a component whose Clone copies it.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Rectangle transform data.
struct RectData {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};
};

class NodeRef;

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- identity -------------------------------------------------------------------------
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // ---- tree -----------------------------------------------------------------------------
    // Makes a child at the end of the children.
    Node* AddChild(std::string name = "Node");
    // Makes a child with a rectangle transform (interface nodes).
    Node* AddRectChild(std::string name = "Node");
    Node* Parent() const { return parent_; }
    Node* Root();
    // Moves this node under `parent` (last sibling). With worldPositionStays the world pose is
    // kept (the local transform changes), else the local transform is kept. Refuses (with a log
    // line) a null parent, the node itself or one of its descendants.
    bool SetParent(Node* parent, bool worldPositionStays = true);
    // Live children (destroyed ones wait for the end of the frame and are not counted).
    int ChildCount() const;
    Node* Child(int index) const;
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True for the node itself and for every node below `ancestor`.
    bool IsChildOf(const Node* ancestor) const;
    // Depth-first search below this node (not the node itself), inactive nodes included.
    Node* Find(std::string_view name) const;
    // Child path "a/b/c" from this node, each step a direct child.
    Node* FindPath(std::string_view path) const;
    // Visits this node and every descendant, parents first, in draw order.
    void Visit(const std::function<void(Node&)>& fn);

    // ---- active flag ----------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // ---- transform ------------------------------------------------------------------------
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 LocalEulerAngles() const { return euler_; }
    void SetLocalEulerAngles(Vec3 degrees) { euler_ = degrees; }
    float LocalRotationZ() const { return euler_.z; }
    void SetLocalRotationZ(float degrees) { euler_.z = degrees; }
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }
    void SetLocalScale(float s) { scale_ = {s, s, s}; }

    // The map from this node's local plane to its parent's.
    Affine2 LocalMatrix() const;
    // The map from this node's local plane to the world plane.
    Affine2 WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    // z: the drawn angle in the world; x and y: the tilt angles added up along the parents.
    Vec3 WorldEulerAngles() const;
    void SetWorldEulerAngles(Vec3 degrees);
    // The world scale (x negative when the node is drawn mirrored).
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // ---- rectangle transform ----------------------------------------------------------------
    bool HasRect() const { return hasRect_; }
    // Gives the node a rectangle transform (keeping its local position).
    void EnableRect();
    const RectData& RectTransform() const { return rect_; }
    Vec2 AnchorMin() const { return rect_.anchorMin; }
    Vec2 AnchorMax() const { return rect_.anchorMax; }
    Vec2 Pivot() const { return rect_.pivot; }
    Vec2 SizeDelta() const { return rect_.sizeDelta; }
    Vec2 AnchoredPosition() const;
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchorMin(Vec2 v) { SetAnchors(v, rect_.anchorMax); }
    void SetAnchorMax(Vec2 v) { SetAnchors(rect_.anchorMin, v); }
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 s);
    void SetAnchoredPosition(Vec2 p);
    // The rectangle's size in its own units (stretching anchors included).
    Vec2 RectSize() const;
    // Sets the size keeping the anchors (sizeDelta adjusted for stretching anchors).
    void SetRectSize(Vec2 size);
    void SetRectWidth(float w) { SetRectSize({w, RectSize().y}); }
    void SetRectHeight(float h) { SetRectSize({RectSize().x, h}); }
    // The rectangle in this node's local plane (the pivot at the origin).
    Rect LocalRect() const;
    // Stretches to fill the parent (anchors 0..1, zero size delta and position).
    void StretchToParent();
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vec3 out[4]) const;

    // ---- components -----------------------------------------------------------------------
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c) {
        Component* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This node first, then its descendants depth-first in draw order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        return FindComponentBelow<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        if (!includeInactive && !ActiveInHierarchy()) return out;
        CollectBelow<T>(includeInactive, out);
        return out;
    }
    // This node first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Removes a component (OnDisable, OnDestroy, then freed at the end of the frame).
    void DestroyComponent(Component* c);

    // ---- life time ------------------------------------------------------------------------
    bool IsDestroyed() const { return destroyed_; }
    // Ends the node now (see the file comment); freed by FlushDestroyed.
    static void Destroy(Node* node);
    // Ends and frees at once (not from inside the node's own handlers).
    static void DestroyImmediate(Node* node);
    // Frees what Destroy ended. The frame loop calls it once per frame.
    static void FlushDestroyed();
    // Copies a template node with its subtree and components under `parent` (last sibling).
    // The copy keeps the template's local transform, or with worldPositionStays its world pose.
    static Node* Instantiate(const Node& tmpl, Node* parent, bool worldPositionStays = false);

    // A handle that turns null when the node is destroyed.
    NodeRef Ref() const;

    // Hooks run when a node or component ends (key = its address), after its tweens are killed
    // and its delayed calls dropped.
    static int AddEndHook(std::function<void(const void*)> hook);
    static void RemoveEndHook(int id);

private:
    friend class Component;
    friend class NodeRef;
    void Attach(std::unique_ptr<Component> c);
    void AdoptChild(std::unique_ptr<Node> child, int index);
    std::unique_ptr<Node> DetachFromParent();
    Vec2 AnchorReference() const;  // where anchoredPosition (0,0) puts the pivot, in the parent
    Vec2 ParentRectSize() const;
    Rect ParentLocalRect() const;
    void PropagateActive(bool becameActive);
    void CallEnable(Component& c);
    void CallDisable(Component& c);
    void End();  // the Destroy work without freeing
    static void EndComponent(Component& c);
    Node* CloneInto(Node* parent, NodeMap& nodes, ComponentMap& comps) const;
    void NotifyRectChanged();
    template <class T>
    T* FindComponentBelow(bool includeInactive) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_) {
            if (ch->destroyed_ || (!includeInactive && !ch->activeSelf_)) continue;
            if (auto* t = ch->FindComponentBelow<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void CollectBelow(bool includeInactive, std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) {
            if (ch->destroyed_ || (!includeInactive && !ch->activeSelf_)) continue;
            ch->CollectBelow<T>(includeInactive, out);
        }
    }

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    Vec3 position_;  // local position (x, y used when there is no parent rectangle)
    Vec3 euler_;
    Vec3 scale_{1, 1, 1};
    bool hasRect_ = false;
    RectData rect_;
    std::shared_ptr<Node*> self_;
};

class NodeRef {
public:
    NodeRef() = default;
    NodeRef(const Node* n) : ptr_(n ? n->self_ : nullptr) {}
    Node* Get() const { return ptr_ ? *ptr_ : nullptr; }
    Node* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const NodeRef& o) const { return Get() == o.Get(); }

private:
    std::shared_ptr<Node*> ptr_;
};

template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* c) { Reset(c); }
    void Reset(T* c) {
        if (!c) {
            ptr_.reset();
            return;
        }
        Component* base = c;
        if (!base->self_) base->self_ = std::make_shared<Component*>(base);
        ptr_ = base->self_;
    }
    T* Get() const { return ptr_ && *ptr_ ? static_cast<T*>(*ptr_) : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::shared_ptr<Component*> ptr_;
};

}  // namespace fb::engine
