#include "screen_bot.h"

#include "pointer_driver.h"
#include "tour_tutorial.h"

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

namespace {

bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        h = std::stoi(rest, &used);
        return used == rest.size() && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
    } catch (...) {
        return false;
    }
}

// ---- the strategy driver ---------------------------------------------------------------------

// Player 0 plays as one of the computer's strategies would, through the same driver as
// battle-sim (StrategyPlayer): its card commands go to the rules as the hand sends them (then
// the two saves and the replay); the end of a step is the HUD's end-turn button when there is
// one, else the command it stands for.
class StrategyDriver : public Driver {
public:
    StrategyDriver(std::shared_ptr<PvEBattle> strategy, uint64_t seed) : player_(std::move(strategy), seed) {}

    bool Act(Session& s) override {
        Session::Choice& choice = s.PendingChoice();
        if (choice.open) return Choose(s, choice);
        Battle* b = s.CurrentBattle();
        if (!b || !s.Human()) return false;
        const StrategyPlayer::Move move = player_.Act(*b);
        for (const std::string& problem : player_.TakeProblems()) engine::LogError("screen-bot: " + problem);
        switch (move) {
            case StrategyPlayer::Move::Command:
                s.SaveAndReplay();
                return true;
            case StrategyPlayer::Move::EndStep: return EndStep(s);
            default: return false;
        }
    }

private:
    bool Choose(Session& s, Session::Choice& choice) {
        Player* human = s.Human();
        std::vector<int> chosen;
        if (human)
            chosen = choice.discard ? StrategyPlayer::DiscardChoice(*human, choice.minChosen)
                                    : StrategyPlayer::MulliganChoice(*human);
        // On the card-choice panel, as a player chooses: the cards clicked, then its button.
        DiscoverMenu* panel = s.Controller().FindMenu<DiscoverMenu>();
        if (panel && panel->IsOpen()) {
            choice = {};
            for (int i : chosen)
                if (i < static_cast<int>(panel->visibleCards.size()) && panel->IsOpen())
                    s.ClickNode(*panel->visibleCards[static_cast<size_t>(i)]->GetNode());
            if (panel->IsOpen() && panel->confirmButton && panel->confirmButton->GetNode()->ActiveInHierarchy())
                s.ClickNode(*panel->confirmButton->GetNode());
            if (panel->IsOpen()) engine::LogError("screen-bot: the card-choice panel did not close after the choice");
            return true;
        }
        auto confirm = std::move(choice.confirm);
        choice = {};
        if (confirm) confirm(chosen);
        return true;
    }

    // The HUD's end-turn button when it is there and pressable, else what it does.
    bool EndStep(Session& s) {
        BattleMenu* menu = BattleMenu::Instance;
        engine::Node* hud = menu ? menu->hudHolder : nullptr;
        engine::Node* button = hud ? hud->Find("EndTurnButton") : nullptr;
        engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr;
        if (b && button->ActiveInHierarchy()) {
            if (!b->interactable) return false;  // the HUD decides; try again next frame
            s.ClickNode(*button);
            return true;
        }
        Battle* battle = s.CurrentBattle();
        if (!battle) return false;
        battle->NextStep();
        s.SaveAndReplay();
        return true;
    }

    StrategyPlayer player_;
};

}  // namespace

std::vector<std::string> DriverNames() { return {"pointer", "rules", "strategy"}; }

std::unique_ptr<Driver> MakeDriver(const std::string& name, const Options& options) {
    auto strategy = StrategyByName(options.p0);
    if (!strategy) return nullptr;
    if (name == "rules" || name == "strategy") return std::make_unique<StrategyDriver>(strategy, options.seed);
    // The pointer driver that also follows the tutorials' instructions where a lesson runs.
    if (name == "pointer") return std::make_unique<TutorialDriver>(strategy, options.input == "touch");
    return nullptr;
}

// ---- the session -----------------------------------------------------------------------------

Session::Session(const Options& options) : options_(options), script_(std::make_unique<engine::ScriptedInput>()) {}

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

bool Session::Start(std::string& error) {
    std::string dataDir = options_.dataDir;
    if (dataDir.empty()) {
        // Never the player's own save: a folder of this run's own.
        std::string pattern = (fs::temp_directory_path() / "screen-bot-XXXXXX").string();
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
    if (options_.tour && options_.fromBattle >= 0 && !WriteTourSave(dataDir, options_.fromBattle)) {
        error = "cannot write the tour's save in " + dataDir;
        return false;
    }
    ShellOptions shell;
    shell.dataDir = dataDir;
    shell.headless = true;
    shell.screens = AllScreenTemplates();
    StartShell(*app_, shell);
    GameInput::Initialize();
    app_->SetInputSource(script_.get());

    auto& broker = engine::MessageBroker::Instance();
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
    if (options_.tour) return true;
    if (!Registry::Rooms().Contains(options_.battle)) {
        error = "unknown room " + options_.battle;
        return false;
    }
    return true;
}

ReplayWatch::ReplayWatch(Session& s) : lastProgress_(s.App().Time()) {}

bool ReplayWatch::Update(Session& s) {
    Battle* battle = s.CurrentBattle();
    VisualsControl* v = BattleMenu::Instance ? BattleMenu::Instance->visualsControl : nullptr;
    onScreen_ = battle && v;
    if (!onScreen_) return false;
    logged_ = static_cast<int>(battle->gameEvents.size());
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

engine::Vec2 Session::CentrePoint(const engine::Node& node) const {
    engine::Vec3 c[4];
    node.WorldCorners(c);
    const engine::Vec3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
    return app_->GetScene().WorldToScreen(mid);
}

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
    if (hand->history.IsShown()) ClickNode(*button->GetNode());
}

void Session::StartBattle() {
    engine::RulesRandom().Seed(options_.seed);
    auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create(options_.battle));
    if (!room) {
        engine::LogError("screen-bot: " + options_.battle + " is not a battle room");
        return;
    }
    auto run = MainRun::RunWithFirstDefaultDeck();
    run->isPvE = dynamic_cast<DraftBattle*>(room.get()) == nullptr;
    Controller().runData = run;
    run->EnterNewRoom(room);  // publishes the start of the battle
}

Summary Session::Run(Driver& driver) {
    Summary summary;
    summary.battle = options_.battle;
    summary.seed = options_.seed;
    summary.endWanted = options_.turns == 0;
    summary.victoryWanted = summary.endWanted && IsGuidedTutorial(options_.battle);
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
        if (driver.Attend(*this)) watch.Progressed(*this);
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

    if (!resultShown_.empty()) {
        summary.result = resultShown_;
        if (endCounts_.first > 0) std::tie(summary.events, summary.replayedEvents) = endCounts_;
    } else if (Battle* battle = CurrentBattle()) {
        if (auto ended = battle->FindGameEnded()) summary.result = ended->winningPlayerIndex == 0 ? "victory" : "defeat";
    }
    summary.turns = std::min(turnsShown_, options_.turns > 0 ? options_.turns : turnsShown_);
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

// ---- command line ------------------------------------------------------------------------------

std::string Usage() {
    return "usage: screen-bot --battle ROOM --seed N [--p0 standard|aggro|caster|control] [--drive pointer|rules]\n"
           "                  [--input mouse|touch] [--data-dir DIR] [--size WxH] [--shots DIR] [--turns N] [--render-every N]\n"
           "                  [--draw-threads N] [--json]\n"
           "       screen-bot --tour [--from-battle N] [--tour-part all|campaign|draft] [--seed N] [--input mouse|touch] [--size WxH]\n"
           "                  [--shots DIR] [--render-every N] [--draw-threads N] [--json]\n";
}

bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
    bool haveBattle = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string v;
        auto value = [&] {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        auto number = [&](long long lo, long long hi, long long& out) {
            try {
                size_t used = 0;
                out = std::stoll(v, &used);
                if (used == v.size() && out >= lo && out <= hi) return true;
            } catch (...) {
            }
            error = arg + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi);
            return false;
        };
        long long n = 0;
        if (arg == "--battle") {
            if (!value()) return false;
            options.battle = v;
            haveBattle = true;
        } else if (arg == "--seed") {
            if (!value() || !number(0, 1LL << 62, n)) return false;
            options.seed = static_cast<uint64_t>(n);
        } else if (arg == "--p0") {
            if (!value()) return false;
            if (!StrategyByName(v)) {
                error = "--p0 must be standard, aggro, caster or control";
                return false;
            }
            options.p0 = v;
        } else if (arg == "--drive") {
            if (!value()) return false;
            const auto names = DriverNames();
            if (std::find(names.begin(), names.end(), v) == names.end()) {
                error = "unknown driver " + v;
                return false;
            }
            options.drive = v;
        } else if (arg == "--input") {
            if (!value()) return false;
            if (v != "mouse" && v != "touch") {
                error = "--input must be mouse or touch";
                return false;
            }
            options.input = v;
        } else if (arg == "--data-dir") {
            if (!value()) return false;
            options.dataDir = v;
        } else if (arg == "--size") {
            if (!value()) return false;
            if (!ParseSize(v, options.width, options.height)) {
                error = "--size takes WxH, for example 1920x1080";
                return false;
            }
        } else if (arg == "--shots") {
            if (!value()) return false;
            options.shots = v;
        } else if (arg == "--turns") {
            if (!value() || !number(0, 100000, n)) return false;
            options.turns = static_cast<int>(n);
        } else if (arg == "--render-every") {
            if (!value() || !number(1, 1000, n)) return false;
            options.renderEvery = static_cast<int>(n);
        } else if (arg == "--draw-threads") {
            if (!value() || !number(1, 64, n)) return false;
            options.drawThreads = static_cast<int>(n);
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--tour") {
            options.tour = true;
        } else if (arg == "--from-battle") {
            if (!value() || !number(0, 49, n)) return false;
            options.fromBattle = static_cast<int>(n);
        } else if (arg == "--tour-part") {
            if (!value()) return false;
            if (v == "campaign") {
                options.tourDraft = false;
            } else if (v == "draft") {
                options.tourBattles = 0;
            } else if (v != "all") {
                error = "--tour-part takes all, campaign or draft";
                return false;
            }
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    if ((options.fromBattle >= 0 || !options.tourDraft || options.tourBattles == 0) && !options.tour) {
        error = "--from-battle and --tour-part need --tour";
        return false;
    }
    if (!haveBattle && !options.tour) {
        error = "--battle is required";
        return false;
    }
    return true;
}

std::string SummaryJson(const Summary& s) {
    json::Json j = json::Json::object();
    if (s.tour) {
        j["screens"] = s.screens;
        json::Json battles = json::Json::array();
        for (const auto& b : s.battles) battles.push_back({{"battle", b.battle}, {"result", b.result}});
        j["battles"] = battles;
        j["errors"] = s.errors;
        j["seconds"] = s.seconds;
        if (s.stalled) j["stalled"] = s.stallReason;
        return j.dump();
    }
    j["battle"] = s.battle;
    j["seed"] = s.seed;
    j["turns"] = s.turns;
    j["events"] = s.events;
    j["replayedEvents"] = s.replayedEvents;
    j["result"] = s.result;
    j["errors"] = s.errors;
    j["frameMsMedian"] = s.frameMsMedian;
    j["frameMsMax"] = s.frameMsMax;
    j["frameMsP99"] = s.frameMsP99;
    j["framesOver16ms"] = s.framesOver16ms;
    j["seconds"] = s.seconds;
    if (s.stalled) j["stalled"] = s.stallReason;
    return j.dump();
}

std::string SummaryText(const Summary& s) {
    std::ostringstream out;
    if (s.tour) {
        out << "tour: " << s.screens.size() << " screens shown, " << s.battles.size() << " battles, " << s.seconds << " s\n";
        for (const auto& name : s.screens) out << "screen: " << name << "\n";
        for (const auto& b : s.battles) out << "battle: " << b.battle << " " << b.result << "\n";
        for (const auto& shot : s.shots) out << "picture: " << shot << "\n";
        if (s.stalled) out << "stalled: " << s.stallReason << "\n";
        for (const auto& e : s.errors) out << e << "\n";
        return out.str();
    }
    out << s.battle << " seed " << s.seed << ": " << s.result << " after " << s.turns << " turns, " << s.replayedEvents
        << " of " << s.events << " events shown, frames " << s.frameMsMedian << " ms median, " << s.frameMsMax
        << " ms at most, " << s.seconds << " s\n";
    for (const auto& shot : s.shots) out << "picture: " << shot << "\n";
    if (s.stalled) out << "stalled: " << s.stallReason << "\n";
    for (const auto& e : s.errors) out << e << "\n";
    return out.str();
}

Summary RunBot(const Options& options, std::string& error) {
    engine::LogCapture log;
    Summary summary;
    {
        Session session(options);
        if (!session.Start(error)) return summary;
        auto driver = MakeDriver(options.drive, options);
        if (!driver) {
            error = "no driver " + options.drive;
            return summary;
        }
        summary = options.tour ? RunTour(session, *driver) : session.Run(*driver);
    }
    for (const std::string& line : log.Lines())
        if (line.rfind("error: ", 0) == 0) summary.errors.push_back(line);
    return summary;
}

}  // namespace fb::bot
