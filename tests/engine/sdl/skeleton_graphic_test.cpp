/*
 * Plays a one-shot animation with a looping one queued behind it, and checks both the recorded
 * calls and the animation that is current as time passes.
 */
#include <gtest/gtest.h>

#include "engine/sdl/skeleton_graphic.h"

namespace fb::engine {
namespace {

TEST(SkeletonGraphic, IntroThenIdleLoopingIsRecordedAndFollowed) {
    Node root("root");
    auto* sk = root.AddRectChild("victory")->AddComponent<SkeletonGraphic>();
    sk->durations["intro"] = 1.5f;
    sk->SetAnimation(0, "intro", false);
    sk->AddAnimation(0, "idle", true, 0);
    using K = SkeletonGraphic::TrackCall::Kind;
    EXPECT_EQ(sk->Calls(), (std::vector<SkeletonGraphic::TrackCall>{{K::Set, 0, "intro", false, 0},
                                                                      {K::Add, 0, "idle", true, 0}}));
    sk->Update(1.0f);
    EXPECT_EQ(sk->CurrentAnimation(0), "intro");
    // The total is now 1.6 s, past the 1.5 s set for the intro, so the queued animation takes
    // over.
    sk->Update(0.6f);
    EXPECT_EQ(sk->CurrentAnimation(0), "idle");
    EXPECT_TRUE(sk->CurrentLoops(0));
    sk->Update(100.0f);
    EXPECT_EQ(sk->CurrentAnimation(0), "idle");
    // Setting again restarts the track and drops the queue.
    sk->SetAnimation(0, "intro", false);
    sk->Update(5.0f);
    EXPECT_EQ(sk->CurrentAnimation(0), "intro");
    // Track 1 was never given an animation, so its name is empty.
    EXPECT_EQ(sk->CurrentAnimation(1), "");
}

}  // namespace
}  // namespace fb::engine
