/*
 * Plays a battle as a loop of frames on a headless application and condenses what happened into a
 * Summary. Start must succeed before Run, since it creates the application that the other calls
 * use. Broker messages leave their news in session fields (the open choice, the picture due, the
 * announced result), and the loop or a driver picks it up later. In each pass Run advances a
 * frame, lets ReplayWatch compare events logged with events shown, and then asks the driver to act
 * once the replay is idle. Clicks and pictures advance frames too, so battle state read before one
 * may be outdated after it.
 */
#include "session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "battle_screen/battle_menu.h"
#include "battle_screen/battle_screens.h"
#include "battle_screen/game_input.h"
#include "battle_screen/hand_control.h"
#include "battle_screen/visuals_control.h"
#include "battles/draft_battles.h"
#include "battles/strategies.h"
#include "battles/strategy_player.h"
#include "tool_arguments.h"
#include "cards/default_decks.h"
#include "engine/core/broker.h"
#include "engine/core/input.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/platform_services.h"
#include "engine/core/random.h"
#include "engine/sdl/app.h"
#include "engine/sdl/controls.h"
#include "game/battle.h"
#include "game/deck.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/registry.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/menu_control.h"
#include "shell/shell_app.h"
#include "shell/ui_events.h"
#include "shell/widgets/discover_menu.h"
#include "shell/widgets/visible_card.h"

namespace fb::bot {

namespace fs = std::filesystem;

// ---- the session -----------------------------------------------------------------------------

Session::Session(const Options& options) : options_(options), script_(std::make_unique<engine::ScriptedInput>()) {}

// The order matters: the handlers capture this session, so they are unsubscribed first, and the
// application lets go of the scripted input before either is destroyed. The application goes
// before its data folder is deleted. tempDir_ is set only for a folder made by Start, so one given
// in the options is kept.
Session::~Session() {
    engine::MessageBroker::Instance().UnsubscribeOwner(this);
    GameInput::Shutdown();
    if (app_) app_->SetInputSource(nullptr);
    app_.reset();
    engine::ResetFrameServices();
    if (!tempDir_.empty()) {
        std::error_code ec;
        fs::remove_all(tempDir_, ec);
    }
}

// A false return may leave the application partly set up; the destructor copes with that, as it
// checks app_ and tempDir_ before using them.
bool Session::Start(std::string& error, const std::function<bool(const std::string& dataDir)>& prepareData) {
    std::string dataDir = options_.dataDir;
    if (dataDir.empty()) {
        // Never the player's own save: a folder of this run's own.
        std::string pattern = (fs::temp_directory_path() / "screen-bot-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer that ends in a null.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            error = "cannot make a data folder";
            return false;
        }
        tempDir_ = dataDir = buf.data();
    }
    engine::AppOptions o;
    o.headless = true;
    o.width = options_.width;
    o.drawThreads = options_.drawThreads;
    o.height = options_.height;
    o.dataDir = dataDir;
    app_ = std::make_unique<engine::App>(o);
    if (!app_->Start()) {
        error = "the application did not start";
        return false;
    }
    // Runs before StartShell, so that the shell finds the prepared files when it comes up.
    if (prepareData && !prepareData(dataDir)) {
        error = "cannot prepare the data folder " + dataDir;
        return false;
    }
    ShellOptions shell;
    shell.dataDir = dataDir;
    shell.headless = true;
    shell.screens = AllScreenTemplates();
    StartShell(*app_, shell);
    GameInput::Initialize();
    // The application gets a plain pointer; the session keeps ownership of the script.
    app_->SetInputSource(script_.get());

    auto& broker = engine::MessageBroker::Instance();
    // The confirmation and its bounds are kept for the driver, which reaches them through
    // PendingChoice. The second value tells the two panels apart: false for the mulligan, true for
    // the discard.
    broker.Subscribe<UIEventShowMulligan>(this, [this](const UIEventShowMulligan& m) {
        choice_ = {true, false, m.minChosen, m.maxChosen, m.actionToPerformOnConfirm};
    });
    broker.Subscribe<UIEventShowEndTurnDiscard>(this, [this](const UIEventShowEndTurnDiscard& m) {
        choice_ = {true, true, m.minChosen, m.maxChosen, m.actionToPerformOnConfirm};
    });
    // The end of the battle as the screen announces it: the victory or defeat screens take the
    // ended battle out of the run, so the result is kept here, not read from the run afterwards.
    broker.Subscribe<UIEventShowVictory>(this, [this](const UIEventShowVictory&) { EndShown("victory"); });
    broker.Subscribe<UIEventShowDefeat>(this, [this](const UIEventShowDefeat&) { EndShown("defeat"); });
    broker.Subscribe<UIEventRenderingGameEvent>(this, [this](const UIEventRenderingGameEvent& m) {
        if (!EventCast<GameEventTurnStarted>(m.gameEvent)) return;
        ++turnsShown_;
        // The picture once the turn's prompt has faded in.
        pendingShotTurn_ = turnsShown_;
        pendingShotAt_ = app_->Time() + 0.4;
    });
    // The tour does not play options_.battle, so the room name is checked for a single battle
    // only.
    if (options_.tour) return true;
    if (!Registry::Rooms().Contains(options_.battle)) {
        error = "unknown room " + options_.battle;
        return false;
    }
    return true;
}

// The stall clock starts at construction, so the watch is made once the battle has been entered.
ReplayWatch::ReplayWatch(Session& s) : lastProgress_(s.App().Time()) {}

// lastGameEventIndex is the index of the last event shown, so one more gives a count: with 12
// events logged and index 11, all 12 are shown. An empty log never counts as all shown. Off screen
// the counts keep their last values and the stall clock runs on, which is how a battle that never
// appears gets noticed.
bool ReplayWatch::Update(Session& s) {
    Battle* battle = s.CurrentBattle();
    VisualsControl* v = BattleMenu::Instance ? BattleMenu::Instance->visualsControl : nullptr;
    onScreen_ = battle && v;
    if (!onScreen_) return false;
    logged_ = static_cast<int>(battle->gameEvents.size());
    // The counts start at -1, so the first update on screen always registers as progress.
    if (v->lastGameEventIndex + 1 != shown_ || logged_ != lastLogged_) {
        shown_ = v->lastGameEventIndex + 1;
        lastLogged_ = logged_;
        Progressed(s);
    }
    allShown_ = logged_ > 0 && shown_ == logged_;
    return allShown_ && !v->processingEvents && BattleMenu::Instance->IsOpen();
}

void ReplayWatch::Progressed(Session& s) { lastProgress_ = s.App().Time(); }

bool ReplayWatch::Stalled(Session& s) const { return s.App().Time() - lastProgress_ > s.GetOptions().stallSeconds; }

std::string ReplayWatch::StallReason(const Battle& battle) const {
    return allShown_ ? "the battle waits in step " + std::string(ToString(battle.currentStep)) + " and nothing answers"
                     : "the replay stopped at event " + std::to_string(shown_) + " of " + std::to_string(logged_);
}

// The counts stay at zero when no battle is on screen at that moment, and Run then keeps those
// from its own last pass.
void Session::EndShown(const std::string& result) {
    resultShown_ = result;
    Battle* battle = CurrentBattle();
    VisualsControl* v = BattleMenu::Instance ? BattleMenu::Instance->visualsControl : nullptr;
    if (battle && v) endCounts_ = {static_cast<int>(battle->gameEvents.size()), v->lastGameEventIndex + 1};
}

MenuControl& Session::Controller() const { return *MenuControl::Instance; }
RunData* Session::Run() const {
    MenuControl* mc = MenuControl::Instance;
    return mc && mc->runData ? mc->runData.get() : nullptr;
}
Battle* Session::CurrentBattle() const {
    RunData* run = Run();
    return run && run->battle ? run->battle.get() : nullptr;
}
Player* Session::Human() const {
    Battle* b = CurrentBattle();
    return b && !b->players.empty() ? b->players[0].get() : nullptr;
}

// With renderEvery at 6, frames 6, 12, 18 and so on are drawn; 1 or less draws each one and also
// avoids a division by zero. Only drawn frames are timed, so skipped ones don't pull the
// statistics down.
void Session::Frame() {
    ++frames_;
    const bool draw = options_.renderEvery <= 1 || frames_ % static_cast<uint64_t>(options_.renderEvery) == 0;
    app_->SetRendering(draw);
    const auto t0 = std::chrono::steady_clock::now();
    app_->Frame(options_.frameSeconds);
    if (draw)
        frameMs_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}

engine::Vec2 Session::ScreenPoint(const engine::Node& node) const {
    return app_->GetScene().WorldToScreen(node.WorldPosition());
}

// Corners 0 and 2 are opposite each other, so their average is the middle wherever the pivot sits:
// (100, 40) and (300, 100) give (200, 70).
engine::Vec2 Session::CentrePoint(const engine::Node& node) const {
    engine::Vec3 c[4];
    node.WorldCorners(c);
    const engine::Vec3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
    return app_->GetScene().WorldToScreen(mid);
}

// Each step gets a frame of its own, so the move, the press and the release are processed one
// after another.
void Session::Click(engine::Vec2 p) {
    script_->MouseMove(p);
    Frame();
    script_->MouseDown(p);
    Frame();
    script_->MouseUp(p);
    Frame();
}

void Session::PressKey(int key) {
    script_->KeyDown(static_cast<engine::Key>(key));
    Frame();
}

void Session::SaveAndReplay() {
    if (!Run()) return;
    if (BattleMenu* menu = BattleMenu::Instance; menu && menu->visualsControl)
        menu->visualsControl->CommitPlayerAction(nullptr);
    else
        Controller().dataControl.SaveRunAndData();
}

// Drawing is forced on because the last frame may have been skipped. This goes to the application
// directly, so the extra frame is neither counted nor timed, though game time moves on by a
// sixtieth of a second. The next call of Frame sets drawing again. A path is listed only if its
// file was saved.
void Session::TakeShot(const std::string& name) {
    if (options_.shots.empty()) return;
    std::error_code ec;
    fs::create_directories(options_.shots, ec);
    const std::string path = (fs::path(options_.shots) / (name + ".png")).string();
    app_->SetRendering(true);
    app_->Frame(1.0 / 60);
    if (app_->GetRenderer() && app_->GetRenderer()->SavePng(path)) shots_.push_back(path);
}

void Session::HistoryShot(const std::string& name) {
    if (options_.shots.empty() || !BattleMenu::Instance || !BattleMenu::Instance->visualsControl) return;
    auto* hand = dynamic_cast<HandControl*>(BattleMenu::Instance->visualsControl->handControl);
    engine::Button* button = hand ? hand->history.historyPanelButton : nullptr;
    if (!button || !button->GetNode()->ActiveInHierarchy()) return;
    // Opened and closed by the pointer, as a player does; the battle does not notice.
    ClickNode(*button->GetNode());
    // The pointer leaves the button (its tooltip would cover the panel) for an empty corner.
    script_->MouseMove({4, app_->GetScene().ScreenSize().y - 4});
    Frame();
    if (hand->history.IsShown()) TakeShot(name);
    // The same button opens and closes the panel, so it is clicked again only while the panel is
    // shown; otherwise the click would open it.
    if (hand->history.IsShown()) ClickNode(*button->GetNode());
}

// The seed is set before the room and the deck are created, so any rules randomness they use
// repeats from run to run. If the name is no battle room, no battle starts and Run ends as
// stalled.
void Session::StartBattle() {
    engine::RulesRandom().Seed(options_.seed);
    auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create(options_.battle));
    if (!room) {
        engine::LogError("screen-bot: " + options_.battle + " is not a battle room");
        return;
    }
    auto run = MainRun::RunWithFirstDefaultDeck();
    run->isPvE = dynamic_cast<DraftBattle*>(room.get()) == nullptr;
    // The run is put in place before the room is entered, because entering publishes the start and
    // CurrentBattle looks the battle up through this run.
    Controller().runData = run;
    run->EnterNewRoom(room);  // publishes the start of the battle
}

Summary Session::Run(Driver& driver) {
    Summary summary;
    summary.battle = options_.battle;
    summary.seed = options_.seed;
    summary.endWanted = options_.turns == 0;
    const auto wallStart = std::chrono::steady_clock::now();
    // The title's opening, then the room entered as the game does.
    while (app_->Time() < 0.5) Frame();
    StartBattle();

    ReplayWatch watch(*this);
    const double start = app_->Time();
    bool done = false;
    while (!done) {
        Frame();
        const double now = app_->Time();
        if (pendingShotAt_ >= 0 && now >= pendingShotAt_) {
            char name[32];
            std::snprintf(name, sizeof name, "turn-%02d", pendingShotTurn_);
            // Cleared before the picture is taken: the frames run for it may start another turn,
            // whose request would be lost if the reset came afterwards.
            pendingShotAt_ = -1;
            TakeShot(name);
            if (pendingShotTurn_ == kHistoryShotTurn) HistoryShot(std::string(name) + "-history");
        }
        if (!resultShown_.empty()) {
            // Let the hand-over and its effects run a moment, then stop.
            for (int i = 0; i < 30; ++i) Frame();
            break;
        }
        const bool idle = watch.Update(*this);
        // Attend is asked even when the replay is busy or no battle is on screen, and what it does
        // restarts the stall clock.
        if (driver.Attend(*this)) watch.Progressed(*this);
        // Looked up again after Attend, which may have advanced frames and ended the battle.
        Battle* battle = CurrentBattle();
        if (!battle || !watch.OnScreen()) {
            if (watch.Stalled(*this)) {
                summary.stalled = true;
                summary.stallReason = "no battle on the battle screen";
                break;
            }
            continue;
        }
        summary.events = watch.Logged();
        summary.replayedEvents = watch.Shown();
        // The limit is passed when the following turn starts, so the last wanted turn is played in
        // full. With turns at 3 the loop stops at the start of turn 4, once that turn's picture is
        // taken.
        if (options_.turns > 0 && turnsShown_ > options_.turns && pendingShotAt_ < 0) break;
        if (idle && battle->HasGameEnded()) {
            // The end shown and no end screen announced (a battle with no hand-over): stop too.
            for (int i = 0; i < 30 && resultShown_.empty(); ++i) Frame();
            break;
        }
        if (idle && driver.Act(*this)) watch.Progressed(*this);
        if (watch.Stalled(*this)) {
            summary.stalled = true;
            summary.stallReason = watch.StallReason(*battle);
            break;
        }
        if (now - start > options_.maxSeconds) break;
    }
    TakeShot("end");

    // The announced result comes first, as the battle may have left the run by now. Otherwise the
    // log of a battle still present decides, with player 0 as the human; with neither, the result
    // stays "unfinished".
    if (!resultShown_.empty()) {
        summary.result = resultShown_;
        if (endCounts_.first > 0) std::tie(summary.events, summary.replayedEvents) = endCounts_;
    } else if (Battle* battle = CurrentBattle()) {
        if (auto ended = battle->FindGameEnded()) summary.result = ended->winningPlayerIndex == 0 ? "victory" : "defeat";
    }
    // The turn that ended a limited run is not counted: 4 turns shown with a limit of 3 are
    // reported as 3.
    summary.turns = std::min(turnsShown_, options_.turns > 0 ? options_.turns : turnsShown_);
    // The figures are picked from the sorted times by position: of 200 times, index 100 is the
    // median and index 198 the 99th percentile. With no drawn frame they stay zero.
    if (!frameMs_.empty()) {
        std::vector<double> sorted = frameMs_;
        std::sort(sorted.begin(), sorted.end());
        summary.frameMsMedian = sorted[sorted.size() / 2];
        summary.frameMsMax = sorted.back();
        summary.frameMsP99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        summary.framesOver16ms =
            static_cast<int>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), 1000.0 / 60.0));
    }
    summary.shots = shots_;
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return summary;
}

}  // namespace fb::bot
