// The four tutorial battles followed on the real battle screen by a player who reads every
// panel and does what it asks, by pointer, at every screen shape: on every frame, no tutorial
// panel covers the HUD, the widget it points at or the labels beside it, none leaves the
// screen, and every arrow reaches its widget.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle_screen/support/tutorial_panels.h"
#include "screen_bot.h"

namespace fb::bot {
namespace {

// The tutorial follower, looking at the panels before each frame's attention.
class LookingFollower : public Driver {
public:
    LookingFollower(std::unique_ptr<Driver> follower, std::string where) : follower_(std::move(follower)), where_(std::move(where)) {}
    bool Act(Session& s) override { return follower_->Act(s); }
    bool Attend(Session& s) override {
        paneltest::LookAtPanels(look, where_);
        return follower_->Attend(s);
    }
    paneltest::PanelLook look;

private:
    std::unique_ptr<Driver> follower_;
    std::string where_;
};

class TutorialPanels : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TutorialPanels, LeaveTheHudAndWhatTheyPointAtInSight) {
    const auto [width, height] = GetParam();
    const std::string shape = std::to_string(width) + "x" + std::to_string(height);
    struct Lesson {
        const char* room;
        int turns;  // where its guidance ends (0: the whole battle)
        size_t panels;  // distinct panels it shows at the least
    };
    for (const Lesson& lesson : {Lesson{"Battle01", 0, 30}, Lesson{"Battle02", 4, 15}, Lesson{"Battle03", 0, 12},
                                 Lesson{"Battle04", 4, 9}}) {
        SCOPED_TRACE(lesson.room);
        Options o;
        o.battle = lesson.room;
        o.seed = 1;
        o.width = width;
        o.height = height;
        o.turns = lesson.turns;
        o.renderEvery = 1000;  // nothing here is read from pictures
        Session session(o);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        LookingFollower follower(MakeDriver("pointer", o), shape + " " + lesson.room);
        const Summary summary = session.Run(follower);
        EXPECT_FALSE(summary.stalled) << summary.stallReason;
        if (lesson.turns == 0) {
            EXPECT_EQ(summary.result, "victory");
        }
        EXPECT_GE(follower.look.seen.size(), lesson.panels);
        for (const std::string& fault : follower.look.faults) ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, TutorialPanels, ::testing::ValuesIn(paneltest::EveryShape()),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace fb::bot
