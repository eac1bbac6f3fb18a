/*
 * Runs a battle or a tour of the screens from parsed options and reports the result as text or
 * JSON. ParseArguments fills the options; RunBot starts a Session, gets a Driver from MakeDriver
 * and hands it to the session or the tour, which produce the Summary. The driver defined here asks
 * a StrategyPlayer for moves and shares the session's pending choice, which it must answer before
 * it makes a move. Errors logged on the way are added to the summary once the session is gone.
 */
#include "screen_bot.h"

#include "pointer_driver.h"
#include "tour.h"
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

namespace {

// Both halves must be whole numbers from 64 to 8192: "1920x1080" splits at index 4 into 1920 and
// 1080, while "1920x" and "1920x1080x2" are refused. As `w` is written before `h` is read, the
// outputs count only when it returns true.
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

    // Returns true when something was done and false when there is nothing to do yet. An open
    // choice comes first, before the battle is even looked up.
    bool Act(Session& s) override {
        Session::Choice& choice = s.PendingChoice();
        if (choice.open) return Choose(s, choice);
        Battle* b = s.CurrentBattle();
        if (!b || !s.Human()) return false;
        const StrategyPlayer::Move move = player_.Act(*b);
        // Taking the problems after each move puts them in the log next to the move that caused
        // them, whatever that move was.
        for (const std::string& problem : player_.TakeProblems()) engine::LogError("screen-bot: " + problem);
        switch (move) {
            case StrategyPlayer::Move::Command:
                // The command has already changed the battle inside player_.Act, so the saves and
                // the replay follow it here.
                s.SaveAndReplay();
                return true;
            case StrategyPlayer::Move::EndStep: return EndStep(s);
            default: return false;
        }
    }

private:
    // Works out the chosen hand positions while the request is still intact, since clearing
    // `choice` also drops `discard` and `minChosen`. Without a human player the list stays empty
    // and the choice is confirmed with no cards.
    bool Choose(Session& s, Session::Choice& choice) {
        Player* human = s.Human();
        std::vector<int> chosen;
        if (human)
            chosen = choice.discard ? StrategyPlayer::DiscardChoice(*human, choice.minChosen)
                                    : StrategyPlayer::MulliganChoice(*human);
        // On the card-choice panel, as a player chooses: the cards clicked, then its button.
        DiscoverMenu* panel = s.Controller().FindMenu<DiscoverMenu>();
        if (panel && panel->IsOpen()) {
            // `choice` refers to the session's own pending choice. Clearing it before the clicks
            // means a new request raised by one of them is not wiped afterwards.
            choice = {};
            // The hand positions serve as indexes into the panel's cards, so each is checked
            // against their number. A click can also close the panel, which is why IsOpen is asked
            // again before each one.
            for (int i : chosen)
                if (i < static_cast<int>(panel->visibleCards.size()) && panel->IsOpen())
                    s.ClickNode(*panel->visibleCards[static_cast<size_t>(i)]->GetNode());
            if (panel->IsOpen() && panel->confirmButton && panel->confirmButton->GetNode()->ActiveInHierarchy())
                s.ClickNode(*panel->confirmButton->GetNode());
            if (panel->IsOpen()) engine::LogError("screen-bot: the card-choice panel did not close after the choice");
            return true;
        }
        // Reached when there is no panel or it is not open: the callback gets the choice directly.
        // It is moved out before `choice` is cleared, because clearing would destroy it, and it is
        // called last so that a choice it opens stays pending.
        auto confirm = std::move(choice.confirm);
        choice = {};
        if (confirm) confirm(chosen);
        return true;
    }

    // The HUD's end-turn button when it is there and pressable, else what it does.
    bool EndStep(Session& s) {
        // Each link may be missing, so the lookup passes null along and ends in the fallback below
        // instead of failing.
        BattleMenu* menu = BattleMenu::Instance;
        engine::Node* hud = menu ? menu->hudHolder : nullptr;
        engine::Node* button = hud ? hud->Find("EndTurnButton") : nullptr;
        engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr;
        if (b && button->ActiveInHierarchy()) {
            // A visible button that is not pressable must not fall through to NextStep, which
            // would end the step although the HUD does not allow it yet.
            if (!b->interactable) return false;  // the HUD decides; try again next frame
            s.ClickNode(*button);
            return true;
        }
        Battle* battle = s.CurrentBattle();
        if (!battle) return false;
        // Without an active button the rules are told directly, and the saves and the replay have
        // to be asked for here as after a card command.
        battle->NextStep();
        s.SaveAndReplay();
        return true;
    }

    StrategyPlayer player_;
};

}  // namespace

// The names --drive accepts. Keep them in step with MakeDriver: a name listed only here passes the
// command line and then fails in RunBot after the session has started.
std::vector<std::string> DriverNames() { return {"pointer", "rules", "strategy"}; }

// Returns null for an unknown strategy as well as for an unknown driver; RunBot reports both as a
// missing driver.
std::unique_ptr<Driver> MakeDriver(const std::string& name, const Options& options) {
    auto strategy = StrategyByName(options.p0);
    if (!strategy) return nullptr;
    // Two names for the same driver.
    if (name == "rules" || name == "strategy") return std::make_unique<StrategyDriver>(strategy, options.seed);
    // The pointer driver that also follows the tutorials' instructions where a lesson runs.
    if (name == "pointer") return std::make_unique<TutorialDriver>(strategy, options.input == "touch");
    return nullptr;
}

// ---- command line ------------------------------------------------------------------------------

std::string Usage() {
    return "usage: screen-bot --battle ROOM --seed N [--p0 standard|aggro|caster|control] [--drive pointer|rules]\n"
           "                  [--input mouse|touch] [--data-dir DIR] [--size WxH] [--shots DIR] [--turns N] [--render-every N]\n"
           "                  [--draw-threads N] [--json]\n"
           "       screen-bot --tour [--from-battle N] [--tour-part all|campaign|draft] [--seed N] [--input mouse|touch] [--size WxH]\n"
           "                  [--data-dir DIR] [--shots DIR] [--render-every N] [--draw-threads N] [--json]\n"
           "       screen-bot --help\n";
}

// Reads the options in order, then checks the rules that span several of them, so the order on the
// command line does not matter for those. On false `error` holds the message, but options read
// before the failure keep their new values.
bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
    tools::Arguments args(argc, argv);
    // The reader keeps its own error text; `failed` copies it out and supplies the false to
    // return. In the lines with a comma, Fail first sets the text and `failed` then passes it on.
    auto failed = [&] {
        error = args.Error();
        return false;
    };
    bool haveBattle = false;
    while (args.Next()) {
        std::string v;
        long long n = 0;
        // Help ends the reading at once, so it works without --battle and later arguments are not
        // checked.
        if (args.IsHelp()) {
            options.help = true;
            return true;
        } else if (args.Is("--battle")) {
            if (!args.Value(options.battle)) return failed();
            haveBattle = true;
        } else if (args.Is("--seed")) {
            unsigned long long seed = 0;
            if (!args.Seed(seed)) return failed();
            options.seed = seed;
        } else if (args.Is("--p0")) {
            if (!args.Strategy(options.p0)) return failed();
        } else if (args.Is("--drive")) {
            if (!args.Value(v)) return failed();
            const auto names = DriverNames();
            if (std::find(names.begin(), names.end(), v) == names.end()) return args.Fail("unknown driver " + v), failed();
            options.drive = v;
        } else if (args.Is("--input")) {
            if (!args.Value(v)) return failed();
            if (v != "mouse" && v != "touch") return args.Fail("--input must be mouse or touch"), failed();
            options.input = v;
        } else if (args.Is("--data-dir")) {
            if (!args.Value(options.dataDir)) return failed();
        } else if (args.Is("--size")) {
            if (!args.Value(v)) return failed();
            if (!ParseSize(v, options.width, options.height))
                return args.Fail("--size takes WxH, for example 1920x1080"), failed();
        } else if (args.Is("--shots")) {
            if (!args.Value(options.shots)) return failed();
        } else if (args.Is("--turns")) {
            // The bounds given to Number here and below also keep the casts to int exact.
            if (!args.Number(0, 100000, n)) return failed();
            options.turns = static_cast<int>(n);
        } else if (args.Is("--render-every")) {
            if (!args.Number(1, 1000, n)) return failed();
            options.renderEvery = static_cast<int>(n);
        } else if (args.Is("--draw-threads")) {
            if (!args.Number(1, 64, n)) return failed();
            options.drawThreads = static_cast<int>(n);
        } else if (args.Is("--json")) {
            options.json = true;
        } else if (args.Is("--tour")) {
            options.tour = true;
        } else if (args.Is("--from-battle")) {
            if (!args.Number(0, 49, n)) return failed();
            options.fromBattle = static_cast<int>(n);
        } else if (args.Is("--tour-part")) {
            if (!args.Value(v)) return failed();
            // Each part is chosen by switching the other one off: "campaign" drops the draft,
            // "draft" sets the number of campaign battles to 0, and "all" changes nothing.
            if (v == "campaign") {
                options.tourDraft = false;
            } else if (v == "draft") {
                options.tourBattles = 0;
            } else if (v != "all") {
                return args.Fail("--tour-part takes all, campaign or draft"), failed();
            }
        } else {
            args.Unknown();
            return failed();
        }
    }
    // There is no flag for having seen a tour option; it shows in the values it changed. So
    // "--from-battle 3" without --tour is refused, while "--tour-part all" goes unnoticed because
    // it changes nothing.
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

// Two shapes: a tour lists its screens and battles, a single battle gives its counts and frame
// times. In both, `stalled` appears only for a stalled run and holds the reason, not true or
// false. A reader must allow for the missing key.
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

// Splits like SummaryJson but also names the pictures taken. Errors are printed without a label,
// since those added by RunBot already begin with "error: ".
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
    // The first number of events is how many were shown on the screen, the second how many there
    // were.
    out << s.battle << " seed " << s.seed << ": " << s.result << " after " << s.turns << " turns, " << s.replayedEvents
        << " of " << s.events << " events shown, frames " << s.frameMsMedian << " ms median, " << s.frameMsMax
        << " ms at most, " << s.seconds << " s\n";
    for (const auto& shot : s.shots) out << "picture: " << shot << "\n";
    if (s.stalled) out << "stalled: " << s.stallReason << "\n";
    for (const auto& e : s.errors) out << e << "\n";
    return out.str();
}

// When the session cannot start or no driver fits, `error` is set or left as Start set it, and the
// summary returned is an empty one.
Summary RunBot(const Options& options, std::string& error) {
    // Declared outside the block below so that it outlives the session: lines logged while the
    // driver and the session are torn down are still captured.
    engine::LogCapture log;
    Summary summary;
    {
        Session session(options);
        std::function<bool(const std::string&)> prepare;
        // Stays an empty function unless a tour starts from a given battle; then it writes the
        // save for that battle into the data directory that Start passes to it.
        if (options.tour && options.fromBattle >= 0)
            prepare = [&](const std::string& dataDir) { return WriteTourSave(dataDir, options.fromBattle); };
        if (!session.Start(error, prepare)) return summary;
        auto driver = MakeDriver(options.drive, options);
        if (!driver) {
            error = "no driver " + options.drive;
            return summary;
        }
        // This replaces the whole summary, so anything to be added to it has to come afterwards,
        // as the logged errors do.
        summary = options.tour ? RunTour(session, *driver) : session.Run(*driver);
        // A tutorial battle played to the end: its instructions lead to victory.
        if (!options.tour) summary.victoryWanted = summary.endWanted && IsGuidedTutorial(options.battle);
    }
    // Only lines that begin with "error: " count; rfind with position 0 tests the start of the
    // line alone, so the word further along does not match. They are added behind errors the run
    // itself put in the summary.
    for (const std::string& line : log.Lines())
        if (line.rfind("error: ", 0) == 0) summary.errors.push_back(line);
    return summary;
}

}  // namespace fb::bot
