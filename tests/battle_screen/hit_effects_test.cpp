/*
 * Tests the feedback for hits: the shaking of a view node, and the effects and damage numbers of
 * the VFX menu. The shake is stepped directly through Update on a bare node, whereas the menu runs
 * inside the full battle harness and is driven by broker events. Spawned effects become children
 * of VFXHolder, so counting its children tells how many exist.
 */
#include "battle_screen/hit_effects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/battle_harness.h"

namespace fb {
namespace {

using engine::Node;
using engine::Vec3;

// The expected numbers fit 0.35 s and a radius of 5.5, both growing by 5% per damage point, with
// damage limited to 0 to 12. The radius gets a further factor of 1.5 at 3 damage and 2.25 from 5
// on: for 3 damage, 5.5 * 1.05³ * 1.5 = 9.55.
TEST(CameraShake, StrengthGrowsWithTheDamageUpToTwelve) {
    struct Case {
        int damage;
        float seconds, radius;
    } cases[] = {{-3, 0.35f, 5.5f},     {0, 0.35f, 5.5f},      {1, 0.3675f, 5.775f},  {3, 0.4052f, 9.55f},
                 {5, 0.4467f, 15.794f}, {6, 0.469f, 16.584f}, {12, 0.6285f, 22.224f}, {20, 0.6285f, 22.224f}};
    Node view("View");
    auto* shake = view.AddComponent<CameraShake>();
    for (const Case& c : cases) {
        shake->ShakeFromHit(c.damage);
        EXPECT_NEAR(shake->shakeDuration, c.seconds, 5e-4) << c.damage;
        EXPECT_NEAR(shake->shakeAmount, c.radius, 5e-3) << c.damage;
    }
}

TEST(CameraShake, AHitReplacesTheRunningShakeAndTheViewComesBackToItsOrigin) {
    Node view("View");
    auto* shake = CameraShake::On(&view);
    EXPECT_EQ(CameraShake::On(&view), shake);
    shake->ShakeFromHit(12);
    shake->Update(0.1f);
    shake->ShakeFromHit(1);  // a second, weaker hit takes over at once
    EXPECT_NEAR(shake->shakeDuration, 0.3675f, 5e-4);
    EXPECT_NEAR(shake->shakeAmount, 5.775f, 5e-3);
    bool moved = false;
    // Twenty updates make 0.333 s, just inside the 0.3675 s of the second hit; the twenty after
    // them pass its end. The distance limit is that of the weaker hit, so a leftover from the
    // first would show.
    for (int i = 0; i < 20; ++i) {
        shake->Update(1.0f / 60);
        Vec3 p = view.LocalPosition();
        float r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        EXPECT_LE(r, 5.775f + 1e-3);
        moved = moved || r > 0;
    }
    EXPECT_TRUE(moved);
    for (int i = 0; i < 20; ++i) shake->Update(1.0f / 60);
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(view.LocalPosition(), (Vec3{0, 0, 0}));
}

class VFXMenuTest : public ::testing::Test {
protected:
    BattleHarness h;
    VFXMenu* vfx = nullptr;
    void SetUp() override {
        // The harness runs for four seconds before the menu is looked up, and the start event must
        // then open it before effects are requested.
        h.Run(4);
        vfx = h.mc().FindMenu<VFXMenu>();
        ASSERT_NE(vfx, nullptr);
        engine::MessageBroker::Instance().Publish(UIEventStartVFX{});
        ASSERT_TRUE(vfx->IsOpen());
    }
    int Effects() const { return vfx->VFXHolder->ChildCount(); }
};

TEST_F(VFXMenuTest, HitsSpawnWhereTheTargetIsAndCloseRemovesThem) {
    Node* target = h.mc().Root()->AddRectChild("Target");
    target->SetLocalPosition({400, -300, 0});
    for (VFXType type : {VFXType::FortHit, VFXType::UnitHit, VFXType::DiceHit})
        engine::MessageBroker::Instance().Publish(UIEventPlayVFX{type, target});
    // Counted without a frame in between, so the effects must be created while the events are
    // being published.
    ASSERT_EQ(Effects(), 3);
    for (int i = 0; i < 3; ++i) {
        // Compared in world space, because the effect and the target have different parents.
        Vec3 at = vfx->VFXHolder->Child(i)->WorldPosition();
        EXPECT_NEAR(at.x, target->WorldPosition().x, 1e-3);
        EXPECT_NEAR(at.y, target->WorldPosition().y, 1e-3);
    }
    engine::MessageBroker::Instance().Publish(UIEventPlayVFX{VFXType::UnitHit, nullptr});
    EXPECT_EQ(Effects(), 3);  // no target, nothing
    h.Run(1);
    EXPECT_EQ(Effects(), 3);  // they last 5 s unless closed
    engine::MessageBroker::Instance().Publish(UIEventCloseVFX{});
    EXPECT_FALSE(vfx->IsOpen());
    // The menu is closed at once, but the effects are counted after one more frame.
    h.Frame();
    EXPECT_EQ(Effects(), 0);
}

TEST_F(VFXMenuTest, ADamageNumberRisesFadesAndGoes) {
    // The event takes a world position, so the point is converted from the root's local space.
    Vec3 from = h.mc().Root()->TransformPoint({0, 100, 0});
    engine::MessageBroker::Instance().Publish(UIEventPlayDamageIndicator{3, from});
    ASSERT_EQ(Effects(), 1);
    Node* number = vfx->VFXHolder->Child(0);
    auto* indicator = number->GetComponent<DamageIndicator>();
    ASSERT_TRUE(indicator && indicator->text);
    EXPECT_EQ(indicator->text->Text(), "3");
    float startY = number->LocalPosition().y;
    // Halfway through the second the number must have risen by about 150 units and be almost
    // transparent; 0.15 s later its node must be gone.
    h.Run(0.5);
    EXPECT_NEAR(number->LocalPosition().y - startY, 150, 1);
    EXPECT_LT(number->GetComponent<engine::CanvasGroup>()->alpha, 0.05f);
    h.Run(0.15);
    EXPECT_EQ(Effects(), 0);
}

}  // namespace
}  // namespace fb
