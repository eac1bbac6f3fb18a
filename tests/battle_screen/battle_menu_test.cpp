// The battle screen's start of a new battle, the load of a saved one and the end of a battle.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/broker.h"
#include "shell/file_io.h"
#include "shell/ui_events.h"
#include "support/battle_harness.h"

namespace fb {
namespace {

struct BattleScreenFixture : ::testing::Test {
    BattleScreenFixture() {
        auto& broker = engine::MessageBroker::Instance();
        broker.Subscribe<UIEventShowMulligan>(this, [this](const UIEventShowMulligan& m) {
            received.push_back("mulligan");
            mulligan = m;
        });
        broker.Subscribe<UIEventShowEndTurnDiscard>(this, [this](const UIEventShowEndTurnDiscard& m) {
            received.push_back("discard " + std::to_string(m.minChosen) + "-" + std::to_string(m.maxChosen));
        });
        broker.Subscribe<UIEventStartVFX>(this, [this](const UIEventStartVFX&) { received.push_back("start effects"); });
        broker.Subscribe<UIEventPlayDefeatAnimation>(this, [this](const UIEventPlayDefeatAnimation&) { received.push_back("defeat"); });
        broker.Subscribe<UIEventCloseVFX>(this, [this](const UIEventCloseVFX&) { received.push_back("close effects"); });
        broker.Subscribe<UIEventRenderingGameEvent>(this, [this](const UIEventRenderingGameEvent& m) { shown.push_back(m.gameEvent.get()); });
    }
    ~BattleScreenFixture() override { engine::MessageBroker::Instance().UnsubscribeOwner(this); }

    const std::vector<GameEventPtr>& Log() { return h.mc().runData->battle->gameEvents; }
    // Loads a run as the title's Continue does.
    void Load(std::shared_ptr<RunData> run) {
        h.mc().runData = std::move(run);
        received.clear();
        shown.clear();
        engine::MessageBroker::Instance().Publish(UIEventLoadBattle{});
        h.Run(0.8);
    }

    BattleHarness h;
    std::vector<std::string> received;
    std::vector<GameEvent*> shown;
    UIEventShowMulligan mulligan;
};

TEST_F(BattleScreenFixture, ANewBattleIsShownSetUpSavedAndReplayedOnItsTimeline) {
    auto run = h.EnterRoom("Battle06", 1);
    ASSERT_TRUE(run && run->battle);
    BattleMenu& menu = h.menu();
    EXPECT_EQ(received, std::vector<std::string>{"start effects"});
    h.Run(0.2);
    EXPECT_FALSE(menu.IsOpen()) << "black first";
    h.Run(0.1);
    EXPECT_TRUE(menu.IsOpen()) << "shown after 0.25 s";
    // Entering the room logged a few events (the room's modifiers); they count as shown.
    const size_t beforeSetUp = Log().size();
    EXPECT_FALSE(FileExists(h.mc().dataControl.SavePath()));
    h.Run(0.23);  // the last frame before 0.55 s
    EXPECT_EQ(Log().size(), beforeSetUp) << "set up at 0.55 s, not before";
    h.Run(0.05);
    ASSERT_GT(Log().size(), beforeSetUp);
    EXPECT_TRUE(EventCast<GameEventGameStarted>(Log()[beforeSetUp]));
    EXPECT_TRUE(FileExists(h.mc().dataControl.SavePath())) << "saved right after the set-up";
    EXPECT_TRUE(h.visuals().processingEvents);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), Log()[beforeSetUp].get()) << "the replay starts with the set-up's first event";

    ASSERT_TRUE(h.RunUntilIdle());
    EXPECT_EQ(shown.size(), Log().size() - beforeSetUp) << "every event of the set-up shown once";
    EXPECT_EQ(received.back(), "mulligan");
    EXPECT_EQ(mulligan.minChosen, 0);
    EXPECT_EQ(mulligan.maxChosen, static_cast<int>(mulligan.cardsToShow.size()));
    EXPECT_EQ(mulligan.cardsToShow, h.mc().runData->battle->players[0]->GetCardsAtLocation(CardLocation::Hand));

    // Keeping the whole hand: the first turn begins and is replayed without a save.
    const size_t before = Log().size();
    mulligan.actionToPerformOnConfirm({});
    EXPECT_GT(Log().size(), before);
    EXPECT_EQ(shown.back(), Log()[before].get()) << "the replay goes on with the first new event";
}

TEST_F(BattleScreenFixture, ALoadReopensAPendingMulliganOnceAndReplaysNothing) {
    h.EnterRoom("Battle06", 2);
    ASSERT_TRUE(h.RunUntilIdle());
    const size_t logged = Log().size();

    Load(h.SavedAndLoaded());
    EXPECT_TRUE(h.menu().IsOpen());
    EXPECT_TRUE(shown.empty()) << "nothing of the past is replayed";
    EXPECT_EQ(h.visuals().lastGameEventIndex, static_cast<int>(logged) - 1);
    EXPECT_EQ(received, (std::vector<std::string>{"start effects", "mulligan"}));

    // Confirmed: the replay shows only what the confirmation raised, and a later load of the
    // same battle opens nothing.
    mulligan.actionToPerformOnConfirm({0});
    ASSERT_TRUE(h.RunUntilIdle());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), Log()[logged].get());
    EXPECT_EQ(shown.size(), Log().size() - logged);
    Load(h.SavedAndLoaded());
    EXPECT_EQ(received, std::vector<std::string>{"start effects"});
}

TEST_F(BattleScreenFixture, ABattleSavedAfterItsEndIsHandedOverOnLoad) {
    h.EnterRoom("Battle06", 3);
    ASSERT_TRUE(h.RunUntilIdle());
    auto end = std::make_shared<GameEventGameEnded>();
    end->winningPlayerIndex = 1;
    h.mc().runData->battle->BroadCastGameEvent(end);
    auto saved = h.SavedAndLoaded();
    Load(saved);
    EXPECT_EQ(received, (std::vector<std::string>{"start effects", "defeat", "close effects"}))
        << "no mulligan for a finished battle, the hand-over instead";
}

TEST_F(BattleScreenFixture, SurrenderShowsTheDefeatOnceThenTheStoryMusicThenClosesTheEffects) {
    h.EnterRoom("Battle06", 4);
    ASSERT_TRUE(h.RunUntilIdle());
    size_t musicAtDefeat = 0;
    std::vector<std::string> order;
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventPlayDefeatAnimation>(&order, [&](const UIEventPlayDefeatAnimation&) {
        order.push_back("defeat");
        musicAtDefeat = h.shell.audio.music.size();
    });
    broker.Subscribe<UIEventCloseVFX>(&order, [&](const UIEventCloseVFX&) {
        const bool music = h.shell.audio.music.size() > musicAtDefeat &&
                           h.shell.audio.music.back().clip.find(h.mc().runData->GetStoryMusicString()) != std::string::npos;
        order.push_back(music ? "story music, close effects" : "close effects");
    });
    // What the settings screen's surrender does: the computer wins, the replay shows it.
    auto end = std::make_shared<GameEventGameEnded>();
    end->winningPlayerIndex = 1;
    h.mc().runData->battle->BroadCastGameEvent(end);
    h.visuals().ProcessGameEvents();
    h.visuals().ProcessGameEvents();  // a second call while the first replay runs
    // The defeat screen takes the ended battle out of the run, so the replay is followed until
    // the hand-over rather than until it is idle.
    for (int frames = 0; frames < 60 * 60 && order.size() < 2; ++frames) h.Frame();
    h.Run(0.5);
    broker.UnsubscribeOwner(&order);
    EXPECT_EQ(order, (std::vector<std::string>{"defeat", "story music, close effects"}));
}

TEST_F(BattleScreenFixture, TheEndTurnLabelIsNeverBlankOnceTheBattleIsDrawn) {
    auto label = [this] { return h.visuals().endTurnButtonText ? h.visuals().endTurnButtonText->Text() : std::string(); };
    auto term = [this](const char* t) { return h.mc().GetLocalizedString(t); };
    // A fresh start: the label from the first frame the screen shows, through the set-up's replay.
    h.EnterRoom("Battle06", 5);
    int framesShown = 0;
    for (int i = 0; i < 60 * 30 && received.back() != "mulligan"; ++i) {
        h.Frame();
        if (!h.menu().IsOpen()) continue;
        if (framesShown++ == 0) {
            EXPECT_EQ(label(), term("Wait")) << "the first frame";
        }
        ASSERT_FALSE(label().empty()) << "frame " << framesShown;
    }
    ASSERT_EQ(received.back(), "mulligan");
    mulligan.actionToPerformOnConfirm({});
    ASSERT_TRUE(h.RunUntilIdle());
    ASSERT_EQ(h.mc().runData->battle->currentStep, GameStep::Main);
    ASSERT_EQ(h.mc().runData->battle->currentPlayerIndex, 0);

    // Continue into the human's main step, on a screen whose label nothing has set yet.
    auto saved = h.SavedAndLoaded();
    h.visuals().endTurnTerm.clear();
    h.visuals().endTurnButtonText->SetText("");
    Load(saved);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(label(), term("End Main Phase"));
}

TEST_F(BattleScreenFixture, TheMulliganIsCommittedWithoutASaveAndACommandWithOne) {
    h.EnterRoom("Battle06", 6);
    ASSERT_TRUE(h.RunUntilIdle());
    ASSERT_EQ(received.back(), "mulligan");
    const std::string path = h.mc().dataControl.SavePath();
    std::remove(path.c_str());
    const size_t before = Log().size();
    mulligan.actionToPerformOnConfirm({0});
    EXPECT_GT(Log().size(), before);
    EXPECT_TRUE(h.visuals().processingEvents) << "the replay of the first turn started";
    EXPECT_FALSE(FileExists(path)) << "the mulligan saves nothing";
    ASSERT_TRUE(h.RunUntilIdle());
    // A player's command through the same path: given, saved, replayed.
    bool given = false;
    h.visuals().CommitPlayerAction([&] {
        given = true;
        h.mc().runData->battle->NextStep();
    });
    EXPECT_TRUE(given);
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(h.visuals().processingEvents);
}

}  // namespace
}  // namespace fb
