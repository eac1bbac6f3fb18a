#include "engine/core/tween.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/clock.h"

using namespace fb::engine;

namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    float at25, at50, at75;
};

// Values worked out from the curves' formulas, not from the code under test.
const EaseCase kEaseCases[] = {
    {Ease::Linear, "linear", 0.25f, 0.5f, 0.75f},
    {Ease::InBack, "in-back", -0.064137f, -0.087698f, 0.182590f},
    {Ease::OutQuad, "out-quad", 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, "in-out-quad", 0.125f, 0.5f, 0.875f},
    {Ease::OutCubic, "out-cubic", 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutSine, "in-out-sine", 0.1464466f, 0.5f, 0.8535534f},
    {Ease::InOutBack, "in-out-back", -0.099682f, 0.5f, 1.099682f},
};

TEST(Ease, EachCurveMatchesItsFormulaAtThreeTimes) {
    for (const auto& c : kEaseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 1e-5);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 1e-5);
        EXPECT_NEAR(EaseValue(c.ease, 0.75f), c.at75, 1e-5);
        EXPECT_EQ(EaseValue(c.ease, 0), 0);
        EXPECT_EQ(EaseValue(c.ease, 1), 1);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1);  // clamped
    }
}

class TweenTest : public ::testing::Test {
protected:
    Clock clock;
    Tweens tweens{clock};
    float value = 0;
    int key = 0;  // the target key

    Tween FloatTo(float end, float duration) {
        return tweens.To<float>(&key, [this] { return value; }, [this](const float& v) { value = v; }, end, duration);
    }
    void Step(double seconds) {
        clock.Advance(seconds);
        tweens.Update();
    }
};

TEST_F(TweenTest, DelayThenDurationLandsOnTheEasedPathAndCompletesOnce) {
    int completions = 0;
    FloatTo(10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Step(0.25);
    EXPECT_EQ(value, 0);  // still waiting
    value = 2;            // the start is read when the delay ends, not when the tween is made
    Step(0.25);           // t = 0.5: starts here
    EXPECT_FLOAT_EQ(value, 2);
    Step(0.5);            // half way
    EXPECT_FLOAT_EQ(value, 6);
    EXPECT_TRUE(tweens.IsTweening(&key));
    Step(0.6);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsTweening(&key));
    Step(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsDocumentedOne) {
    FloatTo(1, 1);
    Step(0);
    Step(0.5);
    EXPECT_FLOAT_EQ(value, EaseValue(kDefaultEase, 0.5f));
}

TEST_F(TweenTest, KillingByTargetOrIdStopsInPlaceWithoutCallback) {
    for (bool byId : {false, true}) {
        SCOPED_TRACE(byId ? "by id" : "by target");
        value = 0;
        bool called = false;
        FloatTo(10, 1).SetEase(Ease::Linear).SetId(7).OnComplete([&] { called = true; });
        Step(0);
        Step(0.5);
        EXPECT_EQ(byId ? tweens.KillId(7) : tweens.KillTarget(&key), 1);
        Step(1);
        EXPECT_FLOAT_EQ(value, 5);
        EXPECT_FALSE(called);
        EXPECT_FALSE(tweens.IsTweening(&key));
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheCallback) {
    int called = 0;
    FloatTo(10, 1).OnComplete([&] { ++called; });
    tweens.KillTarget(&key, true);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, TargetDestroyedFromItsOwnCallbackStopsItsOtherTweens) {
    // A completion callback that destroys the target (as a node's destruction does) kills the
    // target's remaining tweens; none of their callbacks run.
    float other = 0;
    bool otherCalled = false;
    FloatTo(1, 0.1f).OnComplete([&] { tweens.KillTarget(&key); });
    tweens.To<float>(&key, [&] { return other; }, [&](const float& v) { other = v; }, 5, 1).OnComplete([&] {
        otherCalled = true;
    });
    Step(0);
    Step(0.2);
    Step(2);
    EXPECT_FALSE(otherCalled);
    EXPECT_LT(other, 5);
}

TEST_F(TweenTest, RelativeRotationByAFullTurnAndShortestRotateTo) {
    float angle = 30;
    auto get = [&] { return angle; };
    auto set = [&](const float& v) { angle = v; };
    std::vector<float> seen;
    tweens.To<float>(&key, get, [&](const float& v) { angle = v; seen.push_back(v); }, 360, 1).SetRelative()
        .SetEase(Ease::Linear);
    Step(0);
    Step(0.5);
    EXPECT_FLOAT_EQ(angle, 210);  // half a turn on the way, not a standstill
    Step(0.5);
    EXPECT_FLOAT_EQ(angle, 390);

    angle = 350;
    tweens.To<float>(&key, get, set, 10, 1).SetShortestAngles().SetEase(Ease::Linear);
    Step(0);
    Step(0.5);
    EXPECT_FLOAT_EQ(angle, 360);  // through 0, not back through 180
}

TEST_F(TweenTest, YoyoLoopsAlternateAndAnEvenCountEndsAtTheStart) {
    value = 1;
    FloatTo(0, 0.2f).SetLoops(4, LoopType::Yoyo).SetEase(Ease::Linear);
    Step(0);
    Step(0.1);
    EXPECT_NEAR(value, 0.5f, 1e-5);
    Step(0.2);  // 0.3: half way back up
    EXPECT_NEAR(value, 0.5f, 1e-5);
    Step(0.15);  // 0.45: a quarter of the way down again
    EXPECT_NEAR(value, 0.75f, 1e-5);
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_FALSE(tweens.IsTweening(&key));
}

TEST_F(TweenTest, GameTimeScalesButRealTimeTweensAndDelayedCallsDoNot) {
    float real = 0;
    FloatTo(1, 1).SetEase(Ease::Linear);
    tweens.To<float>(&real, [&] { return real; }, [&](const float& v) { real = v; }, 1, 1).SetEase(Ease::Linear)
        .SetIgnoreTimeScale();
    bool called = false;
    tweens.DelayedCall(0.5f, [&] { called = true; });
    clock.SetTimeScale(0);
    Step(0.6);
    EXPECT_EQ(value, 0);
    EXPECT_FLOAT_EQ(real, 0.6f);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, DelayedCallOfZeroRunsOnNextUpdateNeverInsideTheCallThatMadeIt) {
    std::vector<std::string> order;
    tweens.DelayedCall(0, [&] {
        order.push_back("first");
        tweens.DelayedCall(0, [&] { order.push_back("second"); });
        order.push_back("first done");
    });
    EXPECT_TRUE(order.empty());
    Step(0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first done"}));
    Step(0);
    EXPECT_EQ(order.back(), "second");
}

TEST_F(TweenTest, DelayedCallWithIdIsCancelledByKillId) {
    bool called = false;
    tweens.DelayedCall(0.2f, [&] { called = true; }).SetId(1234);
    EXPECT_TRUE(tweens.IsTweeningId(1234));
    tweens.KillId(1234);
    Step(1);
    EXPECT_FALSE(called);
}

// Ended tweens give their place to new ones: a handle kept from the old tween must not reach the
// new one.
TEST_F(TweenTest, AKeptHandleOfAnEndedTweenDoesNotReachItsSuccessor) {
    Tween old = FloatTo(1, 0.1f);
    Step(0.2);
    ASSERT_FALSE(old.IsActive());
    Tween fresh = FloatTo(5, 1.0f).SetEase(Ease::Linear);
    old.SetDelay(10);
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_NE(old.Handle(), fresh.Handle());
    Step(0.5);
    EXPECT_NEAR(value, 3.0f, 1e-4);  // from 1 towards 5, halfway
}

// A setter may end every tween and start new ones while it runs; the new ones wait for the next
// update and the ended one never completes.
TEST_F(TweenTest, ASetterThatKillsAllAndStartsAnewIsSafe) {
    int other = 0, completions = 0, restarts = 0;
    tweens
        .To<float>(&key, [] { return 0.0f; },
                   [&](const float&) {
                       if (restarts++ > 0) return;
                       tweens.KillAll();
                       tweens.To<float>(&other, [] { return 0.0f; }, [&](const float& v) { other = static_cast<int>(v); }, 8,
                                        0.1f);
                   },
                   1, 1.0f)
        .OnComplete([&] { ++completions; });
    Step(0.05);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    EXPECT_EQ(other, 0);
    Step(0.2);
    EXPECT_EQ(other, 8);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// A completion with more captured data than a tween keeps in place still runs, once.
TEST_F(TweenTest, ALargeCompletionStillRunsOnce) {
    std::array<int, 64> big{};
    big[63] = 7;
    int seen = 0;
    FloatTo(1, 0.1f).OnComplete([big, &seen] { seen += big[63]; });
    Step(0.2);
    Step(0.2);
    EXPECT_EQ(seen, 7);
}

}  // namespace
