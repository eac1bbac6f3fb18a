// The replay's timing and its one chain, with stand-in presenters over hand-made event logs.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle_screen/visuals_control.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "shell/ui_events.h"
#include "support/battle_harness.h"

namespace fb {
namespace {

// A presenter that records what it was shown and answers with a set duration.
struct StubPresenter : HandPresenter {
    // Raw pointers kept for comparing identity; the battle's log owns the events.
    std::vector<GameEvent*> shown;
    std::vector<GameEvent*> snapshots;
    // Left at its default, it makes an event cost 0 s.
    EventDuration duration;
    std::function<void(GameEvent&)> onEvent;  // may throw
    int renders = 0, resets = 0;

    EventDuration ProcessGameEvent(const GameEventPtr& e) override {
        // Recorded before the handler runs, so an event whose handler throws still counts as
        // shown.
        shown.push_back(e.get());
        if (onEvent) onEvent(*e);
        return duration;
    }
    // The const is cast away so that the list can be compared with the other event lists; the
    // event isn't changed.
    void UpdateCards(const GameEvent& e) override { snapshots.push_back(const_cast<GameEvent*>(&e)); }
    void RenderCards() override { ++renders; }
    void ResetBattle() override { ++resets; }
    engine::Node* HandPanel() const override { return nullptr; }
    bool HoldsTargetingOrigin() const override { return false; }
    VisibleCard* GetVisibleCard(const Card*, bool) const override { return nullptr; }
};

// Runs the real VisualsControl with its three presenters swapped for stubs, over a bare battle
// whose log starts empty, so the first event a test logs has index 0.
struct ReplayFixture : ::testing::Test {
    explicit ReplayFixture(bool testMode = false) : h(testMode) {
        h.BareBattle();
        h.menu().ShowMenu(true);
        VisualsControl& v = h.visuals();
        // Reset before the stubs go in, so whatever it does to the presenters doesn't reach them.
        v.ResetBattle();
        v.handControl = &hand;
        v.enemyHandControl = &enemy;
        v.boardControl = &board;
        // Collects the events announced on the broker apart from those the presenters saw; the two
        // lists differ when a presenter throws.
        engine::MessageBroker::Instance().Subscribe<UIEventRenderingGameEvent>(
            this, [this](const UIEventRenderingGameEvent& m) { rendered.push_back(m.gameEvent.get()); });
    }
    ~ReplayFixture() override {
        // The handler captures this fixture, so it must go before the members do. Handlers that a
        // test subscribed under the same owner go with it.
        engine::MessageBroker::Instance().UnsubscribeOwner(this);
        VisualsControl& v = h.visuals();
        // The harness is declared before the stubs and therefore destroyed after them. Without
        // clearing these pointers, the visuals would hold destroyed presenters while the
        // application shuts down.
        v.handControl = nullptr;
        v.enemyHandControl = nullptr;
        v.boardControl = nullptr;
    }
    // Events of one class that no presenter animates (stub durations decide).
    void LogPlain(int n) {
        for (int i = 0; i < n; ++i) h.Log<GameEventUnitHealed>();
    }
    // Each event goes to all three presenters, so the board's count serves for all.
    int Shown() const { return static_cast<int>(board.shown.size()); }

    BattleHarness h;
    StubPresenter hand, enemy, board;
    std::vector<GameEvent*> rendered;
};

// Test mode is fixed when the application is built, and googletest creates fixtures without
// arguments, so the mode needs a fixture of its own.
struct TestModeReplayFixture : ReplayFixture {
    TestModeReplayFixture() : ReplayFixture(true) {}
};

// The wait is the largest of 0 and the three durations, plus 0.3 s for a phase change or 0.05 s
// when sped up. A 0.35 s board animation with a phase change thus gives 0.65 s.
TEST_F(ReplayFixture, TheWaitIsTheLongestDurationPlusAPhaseChange) {
    struct Case {
        const char* what;
        EventDuration hand, enemy, board;
        bool phase, spedUp;
        float wait;
    };
    // Of gives a normal length and a shorter one for the sped-up mode, Both the same length for
    // the two. Sped up, a hand of Of(1.35) no longer outlasts a board of Both(0.7), so the wait is
    // 0.7 s.
    const Case cases[] = {
        {"largest of three", EventDuration::Of(0.35f), EventDuration::Of(0.3f), EventDuration::Of(0.6f), false, false, 0.6f},
        {"hand largest", EventDuration::Of(3.0f), {}, EventDuration::Of(0.6f), false, false, 3.0f},
        {"negative hand counts as 0", {-2, -2}, {}, {}, false, false, 0.0f},
        {"sped up takes the short values", EventDuration::Of(1.35f), {}, EventDuration::Both(0.7f), false, true, 0.7f},
        {"a shield move waits 0.05 s in both modes", {}, {}, EventDuration::Both(0.05f), false, false, 0.05f},
        {"phase change alone", {}, {}, {}, true, false, 0.3f},
        {"phase change sped up", {}, {}, {}, true, true, 0.05f},
        {"phase change after an animation", {}, {}, EventDuration::Of(0.35f), true, false, 0.65f},
    };
    VisualsControl& v = h.visuals();
    for (const Case& c : cases) {
        hand.duration = c.hand;
        enemy.duration = c.enemy;
        board.duration = c.board;
        v.speedUpEvents = c.spedUp;
        // The two log calls return pointers to different event types, so both are converted to
        // give the conditional one type.
        GameEventPtr e = c.phase ? GameEventPtr(h.Log<GameEventTurnPhaseBegun>(1, GameStep::Stand, GamePhase::Start))
                                 : GameEventPtr(h.Log<GameEventUnitHealed>());
        // Called directly, so the wait comes back as a number and no frame has to run.
        EXPECT_NEAR(v.RenderGameEvent(e), c.wait, 1e-5) << c.what;
    }
}

TEST_F(ReplayFixture, FirstEventShownAtOnceTheNextOnlyOnALaterTick) {
    LogPlain(3);
    VisualsControl& v = h.visuals();
    v.ProcessGameEvents();
    EXPECT_EQ(Shown(), 1) << "the first new event is shown inside the call";
    EXPECT_EQ(v.lastGameEventIndex, 0);
    EXPECT_TRUE(v.processingEvents);
    EXPECT_EQ(hand.shown, board.shown) << "every presenter sees every event";
    EXPECT_EQ(board.snapshots.size(), 1u) << "the snapshot is copied right after the event";
    h.Frame();
    EXPECT_EQ(Shown(), 2) << "a wait of 0 s still costs one tick";
    h.Frame();
    EXPECT_EQ(Shown(), 3);
    // With a wait of 0 s the replay ends in the tick that shows the last event; no further frame
    // is needed.
    EXPECT_FALSE(v.processingEvents);
    EXPECT_EQ(rendered.size(), 3u);

    // Nothing new: nothing changes, not even the flags.
    v.speedUpEvents = true;
    v.ProcessGameEvents();
    EXPECT_EQ(Shown(), 3);
    EXPECT_TRUE(v.speedUpEvents);
    EXPECT_FALSE(v.processingEvents);
}

TEST_F(ReplayFixture, TheNextEventWaitsForTheDuration) {
    LogPlain(2);
    // The checks fall at 0.4 s and 0.6 s, leaving several frames of 1/60 s on either side of the
    // wait.
    board.duration = EventDuration::Of(0.5f);
    h.visuals().ProcessGameEvents();
    h.Run(0.4);
    EXPECT_EQ(Shown(), 1);
    h.Run(0.2);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(ReplayFixture, AFailingPresenterCostsNothingAndPublishesNothingForItsEvent) {
    LogPlain(3);
    auto& log = h.mc().runData->battle->gameEvents;
    GameEvent* failing = log[1].get();
    board.onEvent = [failing](GameEvent& e) {
        if (&e == failing) throw std::runtime_error("no widget");
    };
    hand.duration = EventDuration::Of(2.0f);  // would wait, but the event fails
    // The exception isn't passed on to the caller of ProcessGameEvents, so its text is looked for
    // in the log.
    engine::LogCapture capture;
    VisualsControl& v = h.visuals();
    v.ProcessGameEvents();  // event 0 waits 2 s
    // In all 2.05 s pass: event 1 is due at 2.0 s and event 2 one tick of about 0.017 s later, so
    // both fall into the second run.
    h.Run(1.9);
    EXPECT_EQ(Shown(), 1);
    h.Run(0.15);  // event 1 fails and costs 0 s: event 2 follows on the next tick
    EXPECT_EQ(Shown(), 3);
    EXPECT_TRUE(capture.Contains("no widget"));
    EXPECT_EQ(board.snapshots, (std::vector<GameEvent*>{log[0].get(), log[1].get(), log[2].get()}))
        << "the failed event's snapshot is still copied";
    // The announcement is missing for the failed event, while the snapshot list above has it.
    EXPECT_EQ(rendered, (std::vector<GameEvent*>{log[0].get(), log[2].get()}));
}

TEST_F(ReplayFixture, ANewCallReplacesThePendingChainAndAPauseStopsIt) {
    LogPlain(4);
    board.duration = EventDuration::Of(1.0f);
    VisualsControl& v = h.visuals();
    v.ProcessGameEvents();  // event 0; the old chain would go on at t + 1
    h.Run(0.2);
    v.ProcessGameEvents();  // event 1 at once; its chain goes on at t + 1.2
    EXPECT_EQ(Shown(), 2);
    h.Run(0.9);             // the first chain's continuation is due: stale, nothing
    EXPECT_EQ(Shown(), 2);
    // The clock goes from 1.1 s to 1.3 s, past the second chain's due time of 1.2 s.
    h.Run(0.2);
    EXPECT_EQ(Shown(), 3);

    v.PauseReplay();
    // Longer than the 1 s wait that was pending, so a chain that survived the pause would show an
    // event here.
    h.Run(1.5);
    EXPECT_EQ(Shown(), 3) << "paused";
    v.ProcessGameEvents();  // resumes with the next event
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(v.lastGameEventIndex, 3);
}

TEST_F(ReplayFixture, AContinuationStopsWhenTheBattleIsReplaced) {
    LogPlain(2);
    board.duration = EventDuration::Of(0.5f);
    h.visuals().ProcessGameEvents();
    // Keeps the old run and its battle alive, so the continuation meets a replaced battle, not a
    // destroyed one, and the new battle can't take the old one's address.
    auto old = h.mc().runData;
    h.BareBattle();  // another run with another battle, its log as long as the old one's
    // With logs of equal length, the next index is valid in the new log too; the chain has to
    // notice the battle itself has changed.
    LogPlain(2);
    h.Run(1.0);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(ReplayFixture, PromptsAndEndTurnTextsFollowTheEventsOwnTurnAndStep) {
    struct Case {
        const char* what;
        // A maker instead of a finished event, so each event enters the log just before it is
        // shown and not while the table is built.
        std::function<GameEventPtr()> make;
        std::string term;  // end-turn key ("" unchanged)
        bool enemyEvents;
    };
    // The inner function copies its arguments, since they are gone by the time a row calls it.
    auto turn = [this](int p) { return [this, p] { return GameEventPtr(h.Log<GameEventTurnStarted>(p)); }; };
    auto step = [this](int p, GameStep s) { return [this, p, s] { return GameEventPtr(h.Log<GameEventTurnStepBegun>(p, s)); }; };
    // The order of the rows matters: nothing is reset between them, and the last one expects Wait
    // because the row before it left that text.
    const Case cases[] = {
        {"human's turn", turn(0), "Wait", false},
        {"main step", step(0, GameStep::Main), "End Main Phase", false},
        {"attacking", step(0, GameStep::Attacking), "No Attackers", false},
        {"warcry", step(0, GameStep::WarcryTrigger), "Choose Warcry Target", false},
        {"discard", step(0, GameStep::EndOfTurnDiscard), "Discard Cards", false},
        {"opponent's turn", turn(1), "Enemy's Turn", true},
        {"defending", step(1, GameStep::Defending), "No Blocker", true},
        {"opponent's end", step(1, GameStep::End), "Wait", true},
        {"opponent's main sets nothing", step(1, GameStep::Main), "Wait", true},
    };
    VisualsControl& v = h.visuals();
    for (const Case& c : cases) {
        // The live battle's step says otherwise: only the event's counts.
        h.mc().runData->battle->currentStep = GameStep::Resource;
        v.RenderGameEvent(c.make());
        EXPECT_EQ(v.endTurnTerm, c.term) << c.what;
        EXPECT_EQ(v.processingEnemyEvents, c.enemyEvents) << c.what;
    }
    // The prompt follows a phase event and holds translated text, whereas endTurnTerm above holds
    // the untranslated key.
    v.RenderGameEvent(h.Log<GameEventTurnPhaseBegun>(0, GameStep::Main, GamePhase::Main));
    EXPECT_EQ(v.promptText->Text(), h.mc().GetLocalizedString("Main Phase"));
}

TEST_F(ReplayFixture, SpaceDoesNotSpeedUpOutsideTestMode) {
    LogPlain(3);
    // The 1 s wait keeps a replay running when the key arrives, so the flag stays down because of
    // the mode and not for lack of a replay.
    board.duration = EventDuration::Of(1.0f);
    h.visuals().ProcessGameEvents();
    h.script.KeyDown(engine::Key::Space);
    h.Frame();
    EXPECT_FALSE(h.visuals().speedUpEvents);
}

TEST_F(TestModeReplayFixture, SpaceSpeedsUpTheRunningReplayUntilItEnds) {
    LogPlain(3);
    board.duration = EventDuration::Of(1.0f);
    VisualsControl& v = h.visuals();
    h.script.KeyDown(engine::Key::Space);
    h.Frame();
    EXPECT_FALSE(v.speedUpEvents) << "no replay running";
    v.ProcessGameEvents();
    h.script.KeyDown(engine::Key::Space);
    h.Frame();
    EXPECT_TRUE(v.speedUpEvents);
    // Speeding up doesn't shorten the wait already under way: event 1 comes at about 1.0 s and
    // event 2 about 0.05 s later, both within 1.1 s. The last short wait ends in the run after
    // that.
    h.Run(1.1);  // the first wait was 1 s; the next one 0.05 s
    EXPECT_EQ(Shown(), 3);
    h.Run(0.1);
    EXPECT_FALSE(v.processingEvents);
    EXPECT_FALSE(v.speedUpEvents) << "cleared when the replay ends";
}

TEST_F(ReplayFixture, AnEndedBattleIsHandedOverOnceWhenTheLogIsExhausted) {
    std::vector<std::string> order;
    auto& broker = engine::MessageBroker::Instance();
    size_t music = 0;
    broker.Subscribe<UIEventPlayDefeatAnimation>(this, [&](const UIEventPlayDefeatAnimation&) {
        order.push_back("defeat");
        // Remembers how many tracks had been started by the time of the defeat; the close handler
        // compares against it to tell whether music began in between.
        music = h.shell.audio.music.size();
    });
    broker.Subscribe<UIEventPlayVictoryAnimation>(this, [&](const UIEventPlayVictoryAnimation&) { order.push_back("victory"); });
    broker.Subscribe<UIEventCloseVFX>(this, [&](const UIEventCloseVFX&) {
        order.push_back(h.shell.audio.music.size() > music ? "music, close effects" : "close effects");
    });
    LogPlain(1);
    // Player 1 is the computer, so its win must give the defeat animation.
    h.Log<GameEventGameEnded>(1)->winningPlayerIndex = 1;
    LogPlain(1);  // the end need not be the last event
    VisualsControl& v = h.visuals();
    v.ProcessGameEvents();
    h.Run(0.1);
    v.ProcessGameEvents();  // nothing new
    EXPECT_EQ(order, (std::vector<std::string>{"defeat", "music, close effects"}));
}

TEST_F(ReplayFixture, BackgroundsCycleWithTheBattlesAndAnEmptyListIsLogged) {
    VisualsControl& v = h.visuals();
    ASSERT_TRUE(v.currentBGImage);
    auto plain = [](const char* name) { return engine::Sprite::Generate(2, 2, name, [](int, int) { return engine::Color::White(); }); };
    auto a = plain("a"), b = plain("b");
    v.bgSprites = {a, b};
    // With two backgrounds, 3 completed battles give index 3 mod 2 = 1, the second one.
    h.mc().runData->battlesCompleted = 3;
    v.SetupBackground();
    EXPECT_EQ(v.currentBGImage->sprite, b);
    // An empty list has no length to wrap around by, so both calls below must get by without
    // picking a sprite.
    v.bgSprites.clear();
    engine::LogCapture capture;
    v.SetupBackground();
    v.NextBackground();
    EXPECT_TRUE(capture.Contains("no background"));
}

}  // namespace
}  // namespace fb
