/*
 * Runs the tweens that move, rotate, scale and fade scene nodes, and checks where they end and
 * what happens when their target is destroyed. Each test starts tweens on nodes under a shared
 * root, then drives time by hand through Step.
 */
#include "engine/sdl/tween_scene.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"

using namespace fb::engine;

namespace {

// The scene tweens run on the main clock and tween list, as in the game.
class SceneTweenTest : public ::testing::Test {
protected:
    Node root{"Root"};
    void SetUp() override {
        // The main clock and tween list outlive each test, so both are cleared here to keep
        // leftovers from leaking in.
        Clock::Main().Reset();
        Tweens::Main().KillAll();
    }
    void TearDown() override { Tweens::Main().KillAll(); }
    static void Step(double s) {
        // The clock must move first, because the tween update reads the time from it.
        Clock::Main().Advance(s);
        Tweens::Main().Update();
    }
};

TEST_F(SceneTweenTest, DestroyingTheTargetStopsItsTweensWithoutCallbacks) {
    Node* card = root.AddChild("Card");
    auto* group = card->AddComponent<CanvasGroup>();
    bool moved = false, faded = false;
    MoveLocal(card, {4, 0, 0}, 1).OnComplete([&] { moved = true; });
    FadeTo(group, 0, 1).OnComplete([&] { faded = true; });
    Step(0);
    Step(0.5);
    EXPECT_TRUE(Tweens::Main().IsTweening(card));
    Node::Destroy(card);
    // The tweens are gone as soon as the node is marked destroyed, before FlushDestroyed frees it.
    EXPECT_FALSE(Tweens::Main().IsTweening(card));
    EXPECT_EQ(Tweens::Main().ActiveCount(), 0);
    Node::FlushDestroyed();
    Step(1);  // nothing touches the freed node
    EXPECT_FALSE(moved);
    EXPECT_FALSE(faded);
}

TEST_F(SceneTweenTest, MovesRotationsAndScalesLandOnTheirEnds) {
    Node* n = root.AddRectChild("Panel");
    n->SetLocalEulerAngles({0, 0, 350});
    MoveAnchored(n, {0, -1110}, 0.25f).SetEase(Ease::InOutQuad);
    RotateLocal(n, {0, 0, 10}, 0.25f).SetEase(Ease::Linear);
    ScaleTo(n, 0.2f, 0.25f);
    Step(0);
    Step(0.125);
    // From 350 to 10 the short way is 20 degrees forward, to 370; half of the 0.25 s gives 360.
    EXPECT_NEAR(n->LocalEulerAngles().z, 360, 1e-3);  // the short way, through 0
    // The total of 0.325 s overshoots the 0.25 s duration, and the values must stop exactly at
    // their ends.
    Step(0.2);
    EXPECT_EQ(n->AnchoredPosition(), (Vec2{0, -1110}));
    EXPECT_NEAR(n->LocalEulerAngles().z, 370, 1e-3);
    EXPECT_EQ(n->LocalScale(), (Vec3{0.2f, 0.2f, 0.2f}));

    Node* m = root.AddChild("Spinner");
    m->SetLocalEulerAngles({0, 0, 15});
    // The turn is relative and keeps its full 360 degrees: 15 + 180 = 195 halfway, then 15 + 360 =
    // 375.
    RotateLocalBy(m, {0, 0, 360}, 1).SetEase(Ease::Linear);
    Step(0);
    Step(0.5);
    EXPECT_NEAR(m->LocalEulerAngles().z, 195, 1e-3);  // really turning, not standing still
    Step(0.5);
    EXPECT_NEAR(m->LocalEulerAngles().z, 375, 1e-3);
}

TEST_F(SceneTweenTest, WorldMoveUnderAScaledParent) {
    Node* parent = root.AddChild("Parent");
    parent->SetLocalScale(2);
    parent->SetLocalPosition({1, 1, 0});
    Node* child = parent->AddChild("Child");
    MoveWorld(child, {5, 3, 0}, 0.1f);
    Step(0);
    Step(0.2);
    EXPECT_NEAR(child->WorldPosition().x, 5, 1e-4);
    EXPECT_NEAR(child->WorldPosition().y, 3, 1e-4);
    // The parent sits at x 1 with scale 2, so world x 5 is local (5 - 1) / 2 = 2.
    EXPECT_NEAR(child->LocalPosition().x, 2, 1e-4);
}

}  // namespace
