/*
 * Keeps the scene tree running: ownership and order of nodes, active state, 2D transforms with
 * optional anchored rectangles, component callbacks, cloning and two-step destruction. Activation,
 * attachment and ending all go through CallEnable and CallDisable, whose per-component flag keeps
 * OnEnable and OnDisable paired. World values are computed on demand by walking parent_, so
 * nothing is cached and no dirty flags need care. Destroy and DestroyComponent end an object at
 * once but leave it in its vector and queue it in function-level static lists; FlushDestroyed
 * later frees it. Until then, loops over children and components must skip entries whose
 * destroyed_ is set.
 */
#include "engine/sdl/node.h"

#include <algorithm>

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/signal.h"

namespace fb::engine {
namespace {

// Hooks paired with the id that removes them. The function-local static is built on first use, so
// a hook can be registered during static initialisation of another source file.
std::vector<std::pair<int, std::function<void(const void*)>>>& EndHooks() {
    static std::vector<std::pair<int, std::function<void(const void*)>>> hooks;
    return hooks;
}

// Ended nodes and components waiting to be freed at the end of the frame.
std::vector<NodeRef>& PendingNodes() {
    static std::vector<NodeRef> pending;
    return pending;
}
// The raw pointer is used only for comparing addresses inside the node's component list. It may
// dangle if the node was freed first, which is why the NodeRef is checked before it is used.
struct PendingComponent {
    NodeRef node;
    Component* component;
};
std::vector<PendingComponent>& PendingComponents() {
    static std::vector<PendingComponent> pending;
    return pending;
}

// Shared last step for nodes and components. The key is the object's address, so whatever was
// registered under a node's address is separate from what its components registered under theirs.
void RunEndHooks(const void* key) {
    // Tweens die without their completion callbacks; delayed calls the object owned are dropped.
    Tweens::Main().KillTarget(key);
    Timers::Main().CancelOwner(key);
    // Iterates over a copy, so a hook may add or remove hooks without invalidating this loop. Such
    // changes take effect from the next ended object.
    auto hooks = EndHooks();
    for (auto& h : hooks) h.second(key);
    MessageBroker::Instance().UnsubscribeOwner(key);
    Signals::DropOwner(key);
}

}  // namespace

// ---- Component --------------------------------------------------------------------------------

Component::~Component() {
    // self_ exists only if some ComponentRef was made for this component. Clearing the shared slot
    // turns all those refs null at the moment of freeing, not already at OnDestroy.
    if (self_) *self_ = nullptr;
}

// On an inactive node only the flag changes; PropagateActive reads it when the node becomes active
// and calls OnEnable then.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_ || destroyed_) return;
    if (node_->ActiveInHierarchy()) {
        if (enabled)
            node_->CallEnable(*this);
        else
            node_->CallDisable(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && node_->ActiveInHierarchy();
}

bool Component::HitTest(Vec2 localPoint) const { return node_ && node_->LocalRect().Contains(localPoint); }

// ---- Node: tree -------------------------------------------------------------------------------

Node::Node(std::string name) : name_(std::move(name)), self_(std::make_shared<Node*>(this)) {}

// A node freed without Destroy, such as a root dropped by its owner, still gets the full ending
// here. The self_ slot is cleared last, so NodeRefs keep resolving while children and components
// are being freed.
Node::~Node() {
    if (!destroyed_) End();
    // Children go before components so that a child's OnDestroy may still read its parents.
    children_.clear();
    components_.clear();
    *self_ = nullptr;
}

// The handle shares self_, so it still returns an ended node until the destructor runs.
// FlushDestroyed depends on this to reach the nodes it must free.
NodeRef Node::Ref() const { return NodeRef(this); }

// Ids count up from 1 and are not reused after removal, so removing an old id twice cannot drop
// someone else's hook.
int Node::AddEndHook(std::function<void(const void*)> hook) {
    static int next = 1;
    EndHooks().emplace_back(next, std::move(hook));
    return next++;
}

void Node::RemoveEndHook(int id) {
    std::erase_if(EndHooks(), [id](auto& h) { return h.first == id; });
}

Node* Node::AddChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    Node* raw = child.get();
    AdoptChild(std::move(child), static_cast<int>(children_.size()));
    return raw;
}

Node* Node::AddRectChild(std::string name) {
    Node* n = AddChild(std::move(name));
    n->EnableRect();
    return n;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

int Node::ChildCount() const {
    int n = 0;
    for (auto& c : children_) n += c->destroyed_ ? 0 : 1;
    return n;
}

// The index counts live children only, so it can differ from the position in Children(). A
// negative or too large index gives null.
Node* Node::Child(int index) const {
    int i = 0;
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (i++ == index) return c.get();
    }
    return nullptr;
}

// Counts the live siblings in front of this node. With children A, X (destroyed), B, the index of
// B is 1 although its vector position is 2.
int Node::SiblingIndex() const {
    if (!parent_) return 0;
    int i = 0;
    for (auto& c : parent_->children_) {
        if (c.get() == this) return i;
        if (!c->destroyed_) ++i;
    }
    return 0;
}

// The node is taken out before the target is searched, so the index refers to the list without it.
// Moving A to 2 in A B C D leaves B C D, stops at D and gives B C A D. Too large an index runs to
// the end and appends.
void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sibs = parent_->children_;
    auto it = std::find_if(sibs.begin(), sibs.end(), [this](auto& c) { return c.get() == this; });
    if (it == sibs.end()) return;
    std::unique_ptr<Node> me = std::move(*it);
    sibs.erase(it);
    // Index among live siblings -> position in the vector.
    int live = 0;
    size_t pos = 0;
    index = std::max(index, 0);
    for (; pos < sibs.size(); ++pos) {
        if (sibs[pos]->destroyed_) continue;
        if (live == index) break;
        ++live;
    }
    sibs.insert(sibs.begin() + static_cast<long>(pos), std::move(me));
}

void Node::SetAsLastSibling() {
    if (!parent_) return;
    // The vector size counts this node and destroyed ones too, so it is past the last live sibling
    // and the node is appended.
    SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// A child's whole subtree is searched before the next sibling, so a deep match under the first
// child wins over a direct second child of that name.
Node* Node::Find(std::string_view name) const {
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == name) return c.get();
        if (Node* f = c->Find(name)) return f;
    }
    return nullptr;
}

// Each step takes the first live child with the name and does not backtrack: with two children
// "a", only the first is searched for "b" in "a/b". An empty path returns this node, a missing
// step null.
Node* Node::FindPath(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : n->children_)
            if (!c->destroyed_ && c->name_ == step) {
                next = c.get();
                break;
            }
        n = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

void Node::Visit(const std::function<void(Node&)>& fn) {
    if (destroyed_) return;
    fn(*this);
    // Indexing with a fresh size on each pass lets the callback append children, which are then
    // visited as well. A range-for would break when the vector grows.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(fn);
}

void Node::AdoptChild(std::unique_ptr<Node> child, int index) {
    // A child without a parent counts as active by its own flag, so hanging it under an inactive
    // node reads as a change to inactive.
    bool wasActive = child->parent_ ? child->ActiveInHierarchy() : child->activeSelf_;
    child->parent_ = this;
    index = std::clamp(index, 0, static_cast<int>(children_.size()));
    children_.insert(children_.begin() + index, std::move(child));
    Node* c = children_[static_cast<size_t>(index)].get();
    bool nowActive = c->ActiveInHierarchy();
    if (wasActive != nowActive) c->PropagateActive(nowActive);
}

// Hands ownership to the caller: ignoring the result frees the node. parent_ is left pointing at
// the old parent, so a caller that keeps the node must reset it.
std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& sibs = parent_->children_;
    auto it = std::find_if(sibs.begin(), sibs.end(), [this](auto& c) { return c.get() == this; });
    if (it == sibs.end()) return nullptr;
    std::unique_ptr<Node> me = std::move(*it);
    sibs.erase(it);
    return me;
}

// Works in three stages: read the old pose and active state, move the ownership, then write the
// pose back relative to the new parent. Passing the current parent again moves the node to the end
// of its siblings.
bool Node::SetParent(Node* parent, bool worldPositionStays) {
    if (!parent || parent == this || parent->IsChildOf(this)) {
        LogWarning("Scene: refused to move node '" + name_ + "' under " +
                   (parent ? "'" + parent->name_ + "' (itself or below it)" : std::string("no parent")));
        return false;
    }
    if (!parent_) {
        LogWarning("Scene: node '" + name_ + "' is a root owned elsewhere and cannot be moved");
        return false;
    }
    // These must be read before detaching, because world values walk parent_ and, for rectangles,
    // LocalPosition depends on the old parent's size.
    Affine2 world = WorldMatrix();
    Vec3 worldPos = WorldPosition();
    Vec3 worldEuler = WorldEulerAngles();
    Vec3 keptLocal = LocalPosition();
    bool wasActive = ActiveInHierarchy();
    std::unique_ptr<Node> me = DetachFromParent();
    parent_ = nullptr;
    me->parent_ = parent;
    parent->children_.push_back(std::move(me));
    if (worldPositionStays) {
        // Solves parentWorld * local = world for the local matrix. The flag given to Decompose is
        // false only when the node's own scale is negative in y but not in x, since a mirrored
        // matrix can be split into angle and scale in more than one way.
        Affine2 local = parent->WorldMatrix().Inverse() * world;
        Trs2 trs = Decompose(local, !(scale_.y < 0 && scale_.x >= 0));
        float parentZ = parent->WorldPosition().z;
        // Depth is a plain sum along the parents, so subtraction undoes it: world z 5 under a
        // parent at 2 becomes local 3.
        SetLocalPosition({trs.position.x, trs.position.y, worldPos.z - parentZ});
        Vec3 parentEuler = parent->WorldEulerAngles();
        euler_ = {worldEuler.x - parentEuler.x, worldEuler.y - parentEuler.y, trs.rotationDeg};
        scale_ = {trs.scale.x, trs.scale.y, scale_.z};
    } else {
        // Writing the same local position again recomputes anchoredPosition against the new
        // parent's rectangle; the old offset was measured from another reference point.
        SetLocalPosition(keptLocal);
    }
    bool nowActive = ActiveInHierarchy();
    // Moving between two active parents triggers no OnEnable or OnDisable; only a real change of
    // state does.
    if (wasActive != nowActive) PropagateActive(nowActive);
    return true;
}

// ---- active flag ------------------------------------------------------------------------------

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_ || n->destroyed_) return false;
    return true;
}

// Under an inactive parent only the flag is stored, as the subtree's effective state stays
// inactive. The flag is set before the handlers run, so they already see the new state.
void Node::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = active;
    if (parentActive) PropagateActive(active);
}

// Handlers may add components or children, hence the index loops. A component attached on the way
// may already have been enabled by Attach; CallEnable then ignores the second request. Children
// switched off themselves are skipped because their subtree is inactive either way.
void Node::PropagateActive(bool becameActive) {
    // Components of this node first, then the children that follow it.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_ || !c.enabled_) continue;
        if (becameActive)
            CallEnable(c);
        else
            CallDisable(c);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        Node& ch = *children_[i];
        if (ch.destroyed_ || !ch.activeSelf_) continue;
        ch.PropagateActive(becameActive);
    }
}

void Node::CallEnable(Component& c) {
    if (c.enabledCalled_) return;
    // The flag is set before the handler, so an OnEnable that disables its own component still
    // gets the matching OnDisable.
    c.enabledCalled_ = true;
    c.OnEnable();
}

void Node::CallDisable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

// ---- transform --------------------------------------------------------------------------------

Rect Node::ParentLocalRect() const {
    if (!parent_) return {};
    return parent_->LocalRect();
}

Vec2 Node::ParentRectSize() const {
    if (!parent_ || !parent_->hasRect_) return {0, 0};
    return parent_->RectSize();
}

// The pivot picks a point between the anchors, which is then scaled into the parent's rectangle.
// For a parent 200 wide with pivot 0.5 (x from -100), anchors 0 to 1 and pivot 0.25 give -100 +
// 200 * 0.25 = -50.
Vec2 Node::AnchorReference() const {
    Rect pr = ParentLocalRect();
    Vec2 t = Lerp(rect_.anchorMin, rect_.anchorMax, rect_.pivot);
    return {pr.x + pr.width * t.x, pr.y + pr.height * t.y};
}

// Between two rectangles x and y are derived on each call, so resizing the parent moves this node
// without writing to it. The x and y in position_ may be out of date then; z is always taken from
// there.
Vec3 Node::LocalPosition() const {
    if (hasRect_ && parent_ && parent_->hasRect_) {
        Vec2 p = AnchorReference() + rect_.anchoredPosition;
        return {p.x, p.y, position_.z};
    }
    return position_;
}

void Node::SetLocalPosition(Vec3 p) {
    position_ = p;
    if (hasRect_) {
        if (parent_ && parent_->hasRect_)
            rect_.anchoredPosition = p.xy() - AnchorReference();
        else
            rect_.anchoredPosition = p.xy();
    }
}

Affine2 Node::LocalMatrix() const { return Affine2::Trs(LocalPosition().xy(), euler_.z, scale_.xy()); }

Affine2 Node::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    // Each parent multiplies from the left, since a point passes through the node's own matrix
    // first and the root's last.
    for (const Node* n = parent_; n; n = n->parent_) m = n->LocalMatrix() * m;
    return m;
}

Vec3 Node::WorldPosition() const {
    Vec2 p = parent_ ? parent_->WorldMatrix().Apply(LocalPosition().xy()) : LocalPosition().xy();
    float z = 0;
    // z is added up without scale or rotation; the matrices are purely two-dimensional.
    for (const Node* n = this; n; n = n->parent_) z += n->LocalPosition().z;
    return {p.x, p.y, z};
}

void Node::SetWorldPosition(Vec3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    Vec2 local = parent_->WorldMatrix().Inverse().Apply(p.xy());
    SetLocalPosition({local.x, local.y, p.z - parent_->WorldPosition().z});
}

Vec3 Node::WorldEulerAngles() const {
    float x = 0, y = 0;
    for (const Node* n = this; n; n = n->parent_) {
        x += n->euler_.x;
        y += n->euler_.y;
    }
    return {x, y, Decompose(WorldMatrix()).rotationDeg};
}

void Node::SetWorldEulerAngles(Vec3 d) {
    if (!parent_) {
        euler_ = d;
        return;
    }
    Affine2 pw = parent_->WorldMatrix();
    Trs2 p = Decompose(pw);
    Vec3 pe = parent_->WorldEulerAngles();
    // A mirrored parent reverses the sense of rotation, so the local angle needs the opposite
    // sign: parent 30, wanted 50 gives -20 instead of 20. The loops then bring it into (-180,
    // 180]; for parent 170 and wanted -170, -340 becomes 20.
    float sign = pw.Determinant() < 0 ? -1.0f : 1.0f;
    float z = sign * (d.z - p.rotationDeg);
    while (z > 180.0f) z -= 360.0f;
    while (z <= -180.0f) z += 360.0f;
    euler_ = {d.x - pe.x, d.y - pe.y, z};
}

Vec3 Node::LossyScale() const {
    Trs2 t = Decompose(WorldMatrix(), !(scale_.y < 0 && scale_.x >= 0));
    float z = 1;
    for (const Node* n = this; n; n = n->parent_) z *= n->scale_.z;
    return {t.scale.x, t.scale.y, z};
}

Vec3 Node::TransformPoint(Vec3 local) const {
    Vec2 p = WorldMatrix().Apply(local.xy());
    return {p.x, p.y, WorldPosition().z + local.z};
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    Vec2 p = WorldMatrix().Inverse().Apply(world.xy());
    return {p.x, p.y, world.z - WorldPosition().z};
}

// ---- rectangle transform ------------------------------------------------------------------------

void Node::EnableRect() {
    if (hasRect_) return;
    Vec3 p = position_;
    // Must be set before SetLocalPosition, which derives anchoredPosition only for nodes with a
    // rectangle.
    hasRect_ = true;
    SetLocalPosition(p);
}

Vec2 Node::AnchoredPosition() const { return rect_.anchoredPosition; }

// anchoredPosition is left alone, so the node shifts if its reference point moves. Only this
// node's own components are notified.
void Node::SetAnchors(Vec2 min, Vec2 max) {
    rect_.anchorMin = min;
    rect_.anchorMax = max;
    NotifyRectChanged();
}

void Node::SetPivot(Vec2 pivot) {
    rect_.pivot = pivot;
    NotifyRectChanged();
}

void Node::SetSizeDelta(Vec2 s) {
    rect_.sizeDelta = s;
    NotifyRectChanged();
}

void Node::SetAnchoredPosition(Vec2 p) {
    rect_.anchoredPosition = p;
    // Without a parent rectangle LocalPosition reads position_, so x and y are copied there to
    // keep both in step.
    if (!(parent_ && parent_->hasRect_)) position_ = {p.x, p.y, position_.z};
}

// The anchored share of the parent plus sizeDelta: in a parent 400 wide, anchors 0.25 to 0.75 with
// delta 20 give 200 + 20 = 220. With equal anchors the parent drops out and sizeDelta is the size.
Vec2 Node::RectSize() const {
    if (!hasRect_) return {0, 0};
    Vec2 ps = ParentRectSize();
    return {ps.x * (rect_.anchorMax.x - rect_.anchorMin.x) + rect_.sizeDelta.x,
            ps.y * (rect_.anchorMax.y - rect_.anchorMin.y) + rect_.sizeDelta.y};
}

// Inverse of RectSize: for a width of 300 in that same 400 wide parent, the delta becomes 300 -
// 200 = 100.
void Node::SetRectSize(Vec2 size) {
    Vec2 ps = ParentRectSize();
    SetSizeDelta({size.x - ps.x * (rect_.anchorMax.x - rect_.anchorMin.x),
                  size.y - ps.y * (rect_.anchorMax.y - rect_.anchorMin.y)});
}

Rect Node::LocalRect() const {
    Vec2 s = RectSize();
    // Pivot 0.25 and width 200 give a range from -50 to 150.
    return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y, s.x, s.y};
}

void Node::StretchToParent() {
    EnableRect();
    // The fields are written directly, so components get one notification after everything is in
    // place instead of one per setter.
    rect_.anchorMin = {0, 0};
    rect_.anchorMax = {1, 1};
    rect_.sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
    NotifyRectChanged();
}

void Node::WorldCorners(Vec3 out[4]) const {
    Rect r = LocalRect();
    Affine2 m = WorldMatrix();
    float z = WorldPosition().z;
    Vec2 pts[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m.Apply(pts[i]), z);
}

void Node::NotifyRectChanged() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_) components_[i]->OnRectChanged();
}

// ---- components -------------------------------------------------------------------------------

void Node::Attach(std::unique_ptr<Component> c) {
    // node_ and the list entry come before Awake, so Awake can use GetNode and find its sibling
    // components.
    c->node_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    ref.Awake();
    // Checked after Awake, which may have disabled or destroyed the component or deactivated the
    // node.
    if (ref.enabled_ && ActiveInHierarchy() && !ref.destroyed_) CallEnable(ref);
}

void Node::EndComponent(Component& c) {
    if (c.destroyed_) return;
    // OnDisable runs while the component still counts as live; in OnDestroy it is already marked,
    // so GetComponent no longer returns it.
    if (c.node_) c.node_->CallDisable(c);
    c.destroyed_ = true;
    c.OnDestroy();
    RunEndHooks(&c);
}

void Node::DestroyComponent(Component* c) {
    if (!c || c->node_ != this || c->destroyed_) return;
    EndComponent(*c);
    // The entry stays in components_ until the flush, so loops now running over that vector keep
    // valid indexes.
    PendingComponents().push_back({Ref(), c});
}

// ---- life time ------------------------------------------------------------------------------

void Node::End() {
    if (destroyed_) return;
    // Disable the whole subtree first (as if deactivated), then end it bottom-up.
    if (ActiveInHierarchy()) PropagateActive(false);
    // Parents are not marked destroyed yet, so each child may find itself active and propagate
    // again; CallDisable ignores the repeat.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->End();
    for (size_t i = 0; i < components_.size(); ++i) EndComponent(*components_[i]);
    destroyed_ = true;
    RunEndHooks(this);
}

void Node::Destroy(Node* node) {
    if (!node || node->destroyed_) return;
    node->End();
    PendingNodes().push_back(node->Ref());
}

void Node::DestroyImmediate(Node* node) {
    if (!node) return;
    // Has no effect if Destroy already ended the node, in which case this call just frees it
    // early; its queued NodeRef then reads null. A root is ended but stays with its owner.
    node->End();
    if (node->parent_) node->DetachFromParent();  // frees it
}

void Node::FlushDestroyed() {
    // Freeing may end more nodes (handlers that destroy others): loop until nothing is left.
    // The lists trade storage with spares, so that a frame's destructions allocate nothing once
    // the lists have grown.
    thread_local std::remove_reference_t<decltype(PendingComponents())> spareComps;
    thread_local std::remove_reference_t<decltype(PendingNodes())> spareNodes;
    while (!PendingNodes().empty() || !PendingComponents().empty()) {
        auto comps = std::move(spareComps);
        comps.clear();
        // Swapping empties the shared list before anything is freed, so destructions started by
        // destructors land there and are picked up by the next pass.
        comps.swap(PendingComponents());
        for (auto& pc : comps) {
            Node* n = pc.node.Get();
            if (!n) continue;  // freed with its node
            auto& v = n->components_;
            std::erase_if(v, [&](const std::unique_ptr<Component>& u) { return u.get() == pc.component; });
        }
        comps.clear();
        spareComps = std::move(comps);
        auto nodes = std::move(spareNodes);
        nodes.clear();
        nodes.swap(PendingNodes());
        for (auto& ref : nodes) {
            Node* n = ref.Get();
            // The discarded result frees the node. The ref is null if an ancestor earlier in the
            // list took the node with it, and a root is left to its owner.
            if (n && n->parent_) n->DetachFromParent();
        }
        nodes.clear();
        spareNodes = std::move(nodes);
    }
}

// Records each old and new pair in the maps while copying, for RemapReferences to use. Destroyed
// components and children are left out.
Node* Node::CloneInto(Node* parent, NodeMap& nodes, ComponentMap& comps) const {
    auto copy = std::make_unique<Node>(name_);
    Node* c = copy.get();
    c->activeSelf_ = activeSelf_;
    c->position_ = position_;
    c->euler_ = euler_;
    c->scale_ = scale_;
    c->hasRect_ = hasRect_;
    c->rect_ = rect_;
    nodes[this] = c;
    for (auto& comp : components_) {
        if (comp->destroyed_) continue;
        std::unique_ptr<Component> cc = comp->Clone();
        if (!cc) continue;
        // Linked by hand rather than through Attach, which would run Awake while references still
        // point into the template.
        cc->node_ = c;
        comps[comp.get()] = cc.get();
        c->components_.push_back(std::move(cc));
    }
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        copy.release();  // the caller adopts the root of the copy
    }
    for (auto& ch : children_)
        if (!ch->destroyed_) ch->CloneInto(c, nodes, comps);
    return c;
}

Node* Node::Instantiate(const Node& tmpl, Node* parent, bool worldPositionStays) {
    if (!parent) {
        LogWarning("Scene: cannot instantiate '" + tmpl.name_ + "' without a parent");
        return nullptr;
    }
    NodeMap nodes;
    ComponentMap comps;
    // The copy is finished before it is hung under the parent, so a template may be instantiated
    // below itself without the copy being copied again.
    Node* root = tmpl.CloneInto(nullptr, nodes, comps);
    std::unique_ptr<Node> owned(root);
    owned->parent_ = parent;
    parent->children_.push_back(std::move(owned));
    if (worldPositionStays) {
        // Position and angles are matched to the template's world pose; the local scale stays as
        // copied.
        root->SetWorldPosition(tmpl.WorldPosition());
        root->SetWorldEulerAngles(tmpl.WorldEulerAngles());
    }
    // Needs the complete maps, as a component may refer to any node in the copy. The map is
    // unordered, so one component's remapping must not rely on another's having run.
    for (auto& [from, to] : comps) to->RemapReferences(nodes, comps);
    // Awake for the whole copy, then enable what is active, parents first.
    root->Visit([](Node& n) {
        for (size_t i = 0; i < n.components_.size(); ++i) n.components_[i]->Awake();
    });
    if (root->ActiveInHierarchy()) root->PropagateActive(true);
    return root;
}

}  // namespace fb::engine
