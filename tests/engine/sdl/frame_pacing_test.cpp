// The paced frame loop of a windowed game: frames at most at the display's rate, and none at all
// while nothing moves, until input, a delayed call or --seconds wakes it.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/platform_services.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/app.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/tween_scene.h"
#include "engine/sdl/widgets.h"
#include "support/fake_pacer.h"

namespace fb::engine {
namespace {

// Moves by itself for `seconds`, asking to be kept awake meanwhile.
class SelfMover : public ComponentOf<SelfMover> {
public:
    explicit SelfMover(float seconds) : left(seconds) {}
    void Update(float dt) override {
        if (left <= 0) return;
        left -= dt;
        GetNode()->SetLocalRotationZ(GetNode()->LocalRotationZ() + dt * 90);
        App::KeepAwake();
    }
    float left;
};

class PacingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFrameServices();
        Clock::Main().Reset();
        Input::Main().Reset();
        Scene::SetCurrent(nullptr);
        AppOptions o;
        o.headless = true;
        o.width = 160;
        o.height = 90;
        o.seconds = seconds;
        app.emplace(o);
        ASSERT_TRUE(app->Start());
        app->SetInputSource(&script);
        Node* canvas = app->GetScene().CreateCanvas("Canvas");
        box = canvas->AddRectChild("Box");
        box->AddComponent<Image>(nullptr, Color::White());
    }
    void TearDown() override {
        app.reset();
        ResetFrameServices();
        Clock::Main().Reset();
        Input::Main().Reset();
    }
    std::optional<double> seconds;
    ScriptedInput script;
    FakePacer pacer{script};
    std::optional<App> app;
    Node* box = nullptr;
};

TEST_F(PacingFixture, AStillScreenDrawsNothingUntilADelayedCallMovesIt) {
    // A delayed call 2 s away; then a half-second tween.
    uint64_t framesBeforeCall = 0;
    double calledAt = 0;
    Timers::Main().After(2.0, [&] {
        framesBeforeCall = app->FrameCount();
        calledAt = Clock::Main().RealTime();
        MoveLocal(box, {100, 0, 0}, 0.5f);
    });
    EXPECT_LE(pacer.Run(*app, 1), 4) << "a scene with nothing moving settles within a few frames";
    EXPECT_TRUE(app->Still());
    const uint64_t stillFrames = app->FrameCount();

    // The call wakes the loop exactly when it is due, the tween is drawn at the display's rate,
    // and then the loop waits for events alone.
    const int frames = pacer.Run(*app, 30);
    EXPECT_NEAR(calledAt, 2.0, 1e-3);
    EXPECT_EQ(framesBeforeCall, stillFrames) << "no frame while still";
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 30 + 6);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 100);
    EXPECT_TRUE(app->Still());
    EXPECT_GT(pacer.waitsForever, 0) << "with nothing scheduled the loop waits for events alone";
}

TEST_F(PacingFixture, InputWakesAStillScreenAndMotionIsDrawnAtTheDisplayRate) {
    pacer.Run(*app, 1);
    ASSERT_TRUE(app->Still());
    pacer.MoveAt(6, {10, 10});
    EXPECT_LE(pacer.Run(*app, 10), 4) << "one frame for the input and a few to settle";
    EXPECT_NEAR(app->Time(), 6, 0.1) << "the frame for the input counts the whole wait";
    EXPECT_TRUE(Input::Main().State().mouse.seen);

    // A component that moves by itself for 1 s, woken by the pointer, keeps the loop drawing,
    // at most at the display's rate.
    for (double hz : {60.0, 30.0}) {
        app->SetFrameRate(hz);
        box->AddComponent<SelfMover>(1.0f);
        pacer.MoveAt(pacer.now + 1, {20, 20});
        const int frames = pacer.Run(*app, 3);
        EXPECT_GE(frames, hz - 1) << hz;
        EXPECT_LE(frames, hz + 6) << hz;
        EXPECT_TRUE(app->Still());
    }
}

class PacingWithSeconds : public PacingFixture {
protected:
    PacingWithSeconds() { seconds = 20; }
};

TEST_F(PacingWithSeconds, TheEndOfSecondsWakesAStillScreenToQuit) {
    pacer.Run(*app, 1);
    ASSERT_TRUE(app->Still());
    const uint64_t frames = app->FrameCount();
    pacer.Run(*app, 60);
    EXPECT_TRUE(app->QuitRequested());
    EXPECT_NEAR(pacer.now, 20, 0.05);
    EXPECT_LE(app->FrameCount(), frames + 1);
    EXPECT_EQ(pacer.waitsForever, 0);
}

}  // namespace
}  // namespace fb::engine
