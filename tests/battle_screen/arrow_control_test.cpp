/*
 * Drives an arrow control with scripted mouse moves and checks where its parts land and when its
 * node is active. The fixture puts the arrow and an origin node in a scene; PointAt feeds a world
 * point through the input, after which the test draws the arrow again. Two tests aim at a node
 * instead, and the last one renders the scene and reads pixels back.
 */
#include "battle_screen/arrow_control.h"

#include <gtest/gtest.h>

#include "battle_screen/game_input.h"
#include "engine/core/clock.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/scene.h"

using fb::ArrowControl;
using fb::GameInput;
using namespace fb::engine;

namespace {

class ArrowControlTest : public ::testing::Test {
protected:
    Clock clock;
    // Built from clock, so it has to stay declared after it: members are constructed in
    // declaration order.
    Input input{clock};
    ScriptedInput script;
    Scene scene;
    ArrowControl* arrow = nullptr;
    Node* origin = nullptr;

    void SetUp() override {
        GameInput::Initialize(input, clock);
        arrow = ArrowControl::Create(&scene.Root());
        arrow->scene = &scene;
        origin = scene.Root().AddChild("Card");
        origin->SetLocalPosition({1, -2, 0});
    }
    // GameInput is reached through static calls and was handed this fixture's input and clock, so
    // it is shut down before those members are destroyed.
    void TearDown() override { GameInput::Shutdown(); }
    void PointAt(Vec2 world) {
        script.MouseMove(scene.WorldToScreen({world, 0}));
        clock.Advance(1.0 / 60);
        input.Update(script);
    }
    static void ExpectNear(Vec3 a, Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3);
        EXPECT_NEAR(a.y, b.y, 1e-3);
    }
};

TEST_F(ArrowControlTest, FollowsThePointerWithTheTipShortOfIt) {
    EXPECT_FALSE(arrow->GetNode()->ActiveSelf());
    PointAt({4, 2});  // 5 units from the origin
    arrow->DrawArrow(origin);
    EXPECT_TRUE(arrow->GetNode()->ActiveSelf());
    // The pointer is (3, 4) away from the origin, so the tip sits 5 - 0.4 = 4.6 along (0.6, 0.8):
    // (1 + 2.76, -2 + 3.68).
    ExpectNear(arrow->topArrow->WorldPosition(), {3.76f, 1.68f});
    ExpectNear(arrow->baseArrow->WorldPosition(), {1, -2});
    ExpectNear(arrow->middleArrow->WorldPosition(), {1, -2});
    EXPECT_NEAR(arrow->middleArrow->LocalScale().y, 0.3f * 4.6f, 1e-3);
    EXPECT_NEAR(arrow->topArrow->WorldEulerAngles().z, -36.8699f, 1e-2);
    EXPECT_NEAR(arrow->pointerPos.x, 4, 1e-3);

    PointAt({1.2f, -2});  // closer than 0.4: the tip lies beyond the origin
    arrow->Draw();
    ExpectNear(arrow->topArrow->WorldPosition(), {0.8f, -2});
    EXPECT_TRUE(arrow->GetNode()->ActiveSelf());

    PointAt({1, -2});  // on the origin: hidden
    arrow->Draw();
    EXPECT_FALSE(arrow->GetNode()->ActiveSelf());
}

TEST_F(ArrowControlTest, BetweenTwoObjectsAndHiddenWhenTheTargetGoes) {
    Node* target = scene.Root().AddChild("Target");
    target->SetLocalPosition({1, 2, 0});
    arrow->DrawArrowBetween(origin, target);
    EXPECT_TRUE(arrow->forcedOnMode);
    ExpectNear(arrow->topArrow->WorldPosition(), {1, 1.6f});
    EXPECT_NEAR(arrow->topArrow->WorldEulerAngles().z, 0, 1e-3);
    // The next Draw runs before FlushDestroyed, so a target merely marked as destroyed must
    // already hide the arrow.
    Node::Destroy(target);
    arrow->Draw();
    EXPECT_FALSE(arrow->GetNode()->ActiveSelf());
    Node::FlushDestroyed();
    arrow->HideArrow();
    EXPECT_FALSE(arrow->GetNode()->ActiveSelf());
}

TEST_F(ArrowControlTest, DrawsAShaftFromTheOriginToTheTip) {
    auto renderer = Renderer::CreateHeadless(960, 540);
    ASSERT_NE(renderer, nullptr);
    scene.SetScreenSize({960, 540});
    scene.MainCamera().background = Color::Black();
    Node* target = scene.Root().AddChild("Target");
    target->SetLocalPosition({4, 2, 0});
    arrow->DrawArrowBetween(origin, target);
    renderer->Render(scene);
    auto pixel = [&](Vec2 world) {
        Vec2 s = scene.WorldToScreen({world, 0});
        // World points map to a screen whose y grows upwards, while image rows count from the top,
        // hence the flip.
        return renderer->PixelAt(static_cast<int>(s.x), static_cast<int>(540 - s.y));
    };
    const Vec2 mid{2.5f, 0};  // half way from (1, -2) to (4, 2)
    EXPECT_GT(pixel(mid).r, 0.4f);
    EXPECT_LT(pixel(mid).b, 0.3f);
    EXPECT_GT(pixel({3.6f, 1.47f}).r, 0.4f);  // inside the tip
    EXPECT_LT(pixel({-3, 2}).r, 0.05f);       // away from the arrow: background
    // 6 units from the origin on the arrow's line, one past the aimed point at 5.
    EXPECT_LT(pixel({4.6f, 2.8f}).r, 0.05f);  // beyond the aimed point
}

}  // namespace
