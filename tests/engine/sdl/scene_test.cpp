/*
 * Exercises the node tree without drawing anything: parenting, sibling order, activation,
 * destruction, copying, rectangle layout and the conversions between world, canvas and screen.
 * Most tests build a small tree under a root on the stack and compare its transforms or links
 * after each change. Component callbacks are observed through small recording components, which
 * write into the test's own variables. The coordinate test needs a current scene instead, so it
 * sets one and clears it again before that scene goes out of scope.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/broker.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/signal.h"
#include "engine/sdl/widgets.h"

namespace fb::engine {
namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Comparing the whole map catches a lost mirroring or a changed stretch, which position and angle
// alone could miss.
void ExpectSameMap(const Affine2& a, const Affine2& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.a, b.a, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.c, b.c, eps);
    EXPECT_NEAR(a.d, b.d, eps);
    EXPECT_NEAR(a.tx, b.tx, eps);
    EXPECT_NEAR(a.ty, b.ty, eps);
}

// A local transform; rot is in degrees about the z axis.
struct Pose {
    Vec3 pos;
    float rot;
    Vec3 scale;
};

struct ReparentCase {
    const char* name;
    Pose oldParent, newParent, child;
};

TEST(SceneTree, ReparentingKeepsTheWorldPose) {
    // Each parent here scales x and y by the same magnitude, at most with a flipped sign. A new
    // case should keep to that: an unequal scale above a rotated child can skew it, and a
    // position, an angle and a scale cannot express skew.
    const ReparentCase cases[] = {
        {"plain to rotated", {{0, 0}, 0, {1, 1, 1}}, {{3, -2}, 30, {1, 1, 1}}, {{1, 2}, 10, {1, 1, 1}}},
        {"rotated to scaled", {{1, 1}, 45, {1, 1, 1}}, {{-4, 2}, 0, {2, 2, 1}}, {{2, 0}, -20, {0.5f, 0.5f, 1}}},
        {"to mirrored", {{0, 0}, 0, {1, 1, 1}}, {{5, 5}, 0, {-1, 1, 1}}, {{1, 1}, 25, {1, 1, 1}}},
        {"mirrored child to mirrored parent", {{2, 0}, 15, {1, 1, 1}}, {{0, 3}, -40, {-1, 1, 1}},
         {{0.5f, -1}, 70, {-1, 1, 1}}},
        {"scaled and rotated to rotated and mirrored", {{-1, 2}, 90, {3, 3, 1}}, {{2, 2}, 120, {-0.5f, 0.5f, 1}},
         {{1, 1}, 5, {1, 2, 1}}},
        {"upside-down parent", {{0, 0}, 0, {1, 1, 1}}, {{1, 0}, 180, {1, -1, 1}}, {{2, 3}, 33, {1.5f, 1.5f, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node root("root");
        auto place = [](Node* n, const Pose& p) {
            n->SetLocalPosition(p.pos);
            n->SetLocalEulerAngles({0, 0, p.rot});
            n->SetLocalScale(p.scale);
        };
        Node* a = root.AddChild("a");
        Node* b = root.AddChild("b");
        place(a, c.oldParent);
        place(b, c.newParent);
        Node* child = a->AddChild("child");
        place(child, c.child);
        // The world pose has to be read before the move, since it is what the new local transform
        // must reproduce under b.
        Affine2 before = child->WorldMatrix();
        Vec3 worldPos = child->WorldPosition();
        float worldRot = child->WorldEulerAngles().z;
        ASSERT_TRUE(child->SetParent(b));
        EXPECT_EQ(child->Parent(), b);
        ExpectSameMap(child->WorldMatrix(), before);
        ExpectNear(child->WorldPosition().xy(), worldPos.xy());
        // Angles a full turn apart are the same rotation: -170 and 190 differ by 360, whose
        // remainder is 0.
        EXPECT_NEAR(std::remainder(child->WorldEulerAngles().z - worldRot, 360.0f), 0.0f, 1e-2f);
        // Moving back without keeping the world pose keeps the local transform instead.
        Vec3 local = child->LocalPosition();
        ASSERT_TRUE(child->SetParent(a, false));
        ExpectNear(child->LocalPosition().xy(), local.xy());
    }
}

TEST(SceneTree, RefusesCyclesAndKeepsDrawOrder) {
    Node root("root");
    Node* a = root.AddChild("a");
    Node* b = a->AddChild("b");
    // Accepting either move would make a its own ancestor, so SetParent returns false and leaves
    // the tree as it was.
    EXPECT_FALSE(a->SetParent(b));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_EQ(a->Parent(), &root);

    Node* c = root.AddChild("c");
    Node* d = root.AddChild("d");
    // The children start as a, c, d. This gives d, a, c; moving a last gives d, c, a; and index 0
    // for c gives c, d, a.
    d->SetAsFirstSibling();
    EXPECT_EQ(root.Child(0), d);
    EXPECT_EQ(root.Child(1), a);
    a->SetAsLastSibling();
    EXPECT_EQ(root.Child(2), a);
    c->SetSiblingIndex(0);
    EXPECT_EQ(c->SiblingIndex(), 0);
    // Find reaches b although it is a grandchild, while FindPath takes each name as one step down
    // from the root, so a bare "b" finds nothing.
    EXPECT_EQ(root.Find("b"), b);
    EXPECT_EQ(root.FindPath("a/b"), b);
    EXPECT_EQ(root.FindPath("b"), nullptr);
}

// Appends each callback to a vector it does not own. The tests declare that vector before the root
// node, so it is destroyed after the tree and stays valid for callbacks during teardown.
class Recorder : public ComponentOf<Recorder> {
public:
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    std::vector<std::string>* log;
    void OnEnable() override { log->push_back(GetNode()->Name() + " enable"); }
    void OnDisable() override { log->push_back(GetNode()->Name() + " disable"); }
    void OnDestroy() override { log->push_back(GetNode()->Name() + " destroy"); }
};

TEST(SceneTree, ActiveOnlyWhenEveryParentIsActive) {
    std::vector<std::string> log;
    Node root("root");
    Node* p = root.AddChild("p");
    Node* c = p->AddChild("c");
    c->AddComponent<Recorder>(&log);
    EXPECT_EQ(log, std::vector<std::string>{"c enable"});
    // Switching off p next adds no entry because c is already disabled, and switching c back on
    // adds none while p is off. Only p's return enables c, which makes three entries in all.
    c->SetActive(false);
    p->SetActive(false);
    c->SetActive(true);  // its parent is still inactive
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_FALSE(c->ActiveInHierarchy());
    p->SetActive(true);
    EXPECT_TRUE(c->ActiveInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c enable", "c disable", "c enable"}));
    // Moving under an inactive parent disables too.
    Node* off = root.AddChild("off");
    off->SetActive(false);
    c->SetParent(off);
    EXPECT_EQ(log.back(), "c disable");
}

TEST(SceneTree, DestroyEndsSubscriptionsAndTweensAndFreesAtFrameEnd) {
    std::vector<const void*> ended;
    // The hook holds a reference to the local vector, so it must be removed before the test
    // returns; otherwise nodes ended in later tests would write to a dead object.
    int hook = Node::AddEndHook([&](const void* key) { ended.push_back(key); });
    std::vector<std::string> log;
    struct Ping {};
    Node root("root");
    Node* n = root.AddChild("n");
    auto* rec = n->AddComponent<Recorder>(&log);
    // The two subscriptions have different owners, the component here and the node for the signal
    // below, so destroying the node must end both kinds.
    MessageBroker::Instance().Subscribe<Ping>(rec, [](const Ping&) {});
    Signal<> clicks;
    clicks.Subscribe([] {}, n);
    NodeRef ref = n;
    // Destroy works in two stages: subscriptions, hooks, callbacks and the link to the parent are
    // dealt with at once, while the node itself lives until FlushDestroyed, when the reference
    // turns false.
    Node::Destroy(n);
    EXPECT_EQ(MessageBroker::Instance().SubscriberCount<Ping>(), 0);
    EXPECT_EQ(clicks.SubscriberCount(), 0);
    EXPECT_NE(std::find(ended.begin(), ended.end(), n), ended.end());
    EXPECT_NE(std::find(ended.begin(), ended.end(), rec), ended.end());
    EXPECT_EQ(log, (std::vector<std::string>{"n enable", "n disable", "n destroy"}));
    EXPECT_TRUE(ref);  // still there until the frame ends, but hidden
    EXPECT_EQ(root.ChildCount(), 0);
    Node::FlushDestroyed();
    EXPECT_FALSE(ref);
    Node::RemoveEndHook(hook);
}

class Pointer : public ComponentOf<Pointer> {
public:
    Node* target = nullptr;
    int awakened = 0;
    void Awake() override { ++awakened; }
    // A target outside the copied subtree is not in the map and is kept as it is, so the copy then
    // points to the same node as the original.
    void RemapReferences(const NodeMap& nodes, const ComponentMap&) override {
        if (auto it = nodes.find(target); it != nodes.end()) target = it->second;
    }
};

TEST(SceneTree, InstantiateCopiesTheSubtreeAndRemapsReferences) {
    Node root("root");
    Node* tmpl = root.AddRectChild("Card");
    tmpl->SetSizeDelta({400, 650});
    Node* art = tmpl->AddRectChild("Art");
    auto* ptr = tmpl->AddComponent<Pointer>();
    ptr->target = art;
    tmpl->SetActive(false);
    Node* holder = root.AddChild("holder");
    // The copy takes over the template's inactive state, so a caller has to activate it before it
    // shows.
    Node* copy = Node::Instantiate(*tmpl, holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), holder);
    EXPECT_EQ(copy->RectSize(), (Vec2{400, 650}));
    EXPECT_FALSE(copy->ActiveSelf());
    auto* cp = copy->GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->target, copy->Find("Art"));
    EXPECT_NE(cp->target, art);
    EXPECT_EQ(cp->awakened, ptr->awakened + 1);  // the count is copied, then Awake runs once
}

TEST(RectTransform, AnchorsPivotAndStretching) {
    Node root("root");
    Node* panel = root.AddRectChild("panel");
    panel->SetSizeDelta({1000, 500});
    Node* corner = panel->AddRectChild("corner");
    // Both anchors sit on the parent's top-right corner, which is (500, 250) from the centre of a
    // 1000 x 500 panel. Adding the offset of (-10, -10) gives the local position (490, 240).
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({100, 50});
    corner->SetAnchoredPosition({-10, -10});
    // Top-right corner of the panel, 10 units in.
    ExpectNear(corner->LocalPosition().xy(), {490, 240});
    Node* fill = panel->AddRectChild("fill");
    fill->StretchToParent();
    // On a stretched rectangle the size delta is added to the parent's size: 1000 - 40 = 960 and
    // 500 - 40 = 460. Widening the panel to 2000 therefore gives 1960.
    fill->SetSizeDelta({-40, -40});
    EXPECT_EQ(fill->RectSize(), (Vec2{960, 460}));
    panel->SetSizeDelta({2000, 500});
    EXPECT_EQ(fill->RectSize(), (Vec2{1960, 460}));
    ExpectNear(corner->LocalPosition().xy(), {990, 240});
    // Setting the local position moves the anchored position to match.
    corner->SetLocalPosition({0, 0, 0});
    // The anchor is now at (1000, 250), so a local position of zero lies (-1000, -250) away from
    // it.
    ExpectNear(corner->AnchoredPosition(), {-1000, -250});
}

TEST(Coordinates, WorldCanvasAndScreenRoundTrip) {
    struct Case {
        Vec2 screen;
        // At 1 the canvas height is held at 2160 units, at 0 the width at 3840. A 1280 x 960
        // screen with 0 thus has 3 canvas units per pixel.
        float match;
        Vec2 camera;
    };
    const Case cases[] = {{{1920, 1080}, 1, {0, 0}}, {{1280, 960}, 0, {2, -1}}, {{2560, 1080}, 1, {0, 3}},
                          {{800, 1280}, 0, {0, 0}}};
    for (const auto& c : cases) {
        Scene scene;
        Scene::SetCurrent(&scene);
        scene.MainCamera().position = c.camera;
        Node* canvasNode = scene.CreateCanvas("Canvas", c.match);
        scene.SetScreenSize(c.screen);
        Canvas* canvas = canvasNode->GetComponent<Canvas>();
        for (Vec2 s : {Vec2{0, 0}, Vec2{c.screen.x, c.screen.y}, Vec2{123.5f, 456.25f}}) {
            ExpectNear(scene.WorldToScreen(scene.ScreenToWorld(s)), s);
            // Canvas coordinates run into the thousands, where float steps are coarser, hence the
            // wider tolerance.
            ExpectNear(canvas->CanvasToScreen(canvas->ScreenToCanvas(s)), s, 1e-2f);
        }
        Vec3 w{1.5f, -2.25f, 0};
        ExpectNear(scene.ScreenToWorld(scene.WorldToScreen(w)).xy(), w.xy());
        if (c.match == 1) {
            EXPECT_NEAR(canvas->Size().y, 2160, 1e-2f);
        } else {
            EXPECT_NEAR(canvas->Size().x, 3840, 1e-2f);
        }
        // The canvas centre sits on the camera.
        ExpectNear(canvas->CanvasToScreen({0, 0}), c.screen * 0.5f, 1e-2f);
        // Cleared while the scene still exists, so the current scene is not left pointing at a
        // destroyed object.
        Scene::SetCurrent(nullptr);
    }
    // At 16:9 with the default camera one world unit is 200 canvas units.
    Scene scene;
    Scene::SetCurrent(&scene);
    Node* canvasNode = scene.CreateCanvas("Canvas");
    scene.SetScreenSize({1920, 1080});
    Node* child = canvasNode->AddRectChild("child");
    // 200 / 200 = 1 and -400 / 200 = -2; y points up in both spaces, so the signs carry over.
    child->SetAnchoredPosition({200, -400});
    ExpectNear(child->WorldPosition().xy(), {1, -2});
    Scene::SetCurrent(nullptr);
}

}  // namespace
}  // namespace fb::engine
