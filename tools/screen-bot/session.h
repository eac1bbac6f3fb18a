#pragma once
// screen-bot: starts the real application headless in one process and plays a battle on the
// battle screen the way a person does: it enters the room as the game does (a run, the room
// entered, the battle screen opened by its own message), lets the replay run on game time, and
// whenever the human is to decide, a driver acts. Everything the bot does to the screens goes
// through the input layer (pointer presses, moves and releases at screen points of widgets;
// keys); the strategy driver gives player 0's card commands through the rules, as the hand
// would send them. It saves a picture at each turn start and at the end, and sums up the run.
//
// Drivers are small classes (Driver below) picked by name, so that other ways of playing
// (cards dragged by pointer, a tour of the screens) join as one class and one name each.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/vec.h"

namespace fb {

class RunData;
class Battle;
class Player;
class MenuControl;

namespace engine {
class App;
class Node;
class ScriptedInput;
}  // namespace engine

namespace bot {

struct Options {
    std::string battle;  // room class name
    uint64_t seed = 1;
    std::string p0 = "standard";  // player 0's strategy
    // "pointer": player 0's commands as gestures on the widgets; "rules": given through the rules
    // as the hand would send them ("strategy" is the same).
    std::string drive = "pointer";
    // How the pointer driver points: "mouse" or "touch" (one finger).
    std::string input = "mouse";
    std::string dataDir;  // empty: a fresh folder of its own, removed afterwards
    int width = 1920;
    int height = 1080;
    std::string shots;  // folder for the pictures; empty: none
    int turns = 0;      // stop after this many turns have been shown; 0: play to the end
    bool json = false;
    // Game seconds without progress of the replay after which the run counts as stalled.
    double stallSeconds = 60;
    // Game seconds after which the run stops in any case.
    double maxSeconds = 3600;
    // Game seconds of one frame, and every how many frames one is drawn (pictures are always
    // drawn): the replay runs on game time, so a run takes what its frames cost, not its seconds.
    double frameSeconds = 1.0 / 30;
    int renderEvery = 6;
    int drawThreads = 0;  // threads drawing a frame; 0: the renderer's choice
    // The tour of the game's screens (RunTour) instead of one battle; with fromBattle >= 0 it
    // continues a campaign run with that many battles completed and the tutorials done.
    bool tour = false;
    int fromBattle = -1;
    int tourBattles = 2;  // campaign battles the tour plays
    // The tour's second part: the collection, the gallery and a draft with its first battle.
    bool tourDraft = true;
    // --help: the usage is printed and nothing is run.
    bool help = false;
};

struct Summary {
    std::string battle;
    uint64_t seed = 0;
    int turns = 0;
    int events = 0;
    int replayedEvents = 0;
    std::string result = "unfinished";  // "victory", "defeat" or "unfinished"
    std::vector<std::string> errors;    // developer-log errors, each in full
    double frameMsMedian = 0;
    double frameMsMax = 0;
    double frameMsP99 = 0;   // the 99th percentile of the drawn frames' times
    int framesOver16ms = 0;  // drawn frames slower than a 60 Hz display's 16.7 ms
    double seconds = 0;  // wall-clock seconds of the whole run
    bool stalled = false;
    std::string stallReason;
    std::vector<std::string> shots;  // files written
    // The tour: the class names of the screens shown, in order, and each battle played.
    bool tour = false;
    std::vector<std::string> screens;
    struct BattlePlayed {
        std::string battle, result;
    };
    std::vector<BattlePlayed> battles;
    int battlesWanted = 0;
    // Played to the end (no turn limit): a battle left unfinished fails the run.
    bool endWanted = false;
    // A tutorial battle played to the end: its instructions lead to victory, anything else fails.
    bool victoryWanted = false;

    bool Failed() const {
        return stalled || !errors.empty() || (tour && static_cast<int>(battles.size()) < battlesWanted) ||
               (!tour && endWanted && result == "unfinished") || (!tour && victoryWanted && result != "victory");
    }
};

class Session;

// One way of playing the human's side. Act is called on frames where the replay is idle and
// the battle waits for the human; it does one thing and returns false when it cannot act.
// Attend is called on every frame of a battle, idle or not, for what shows over the battle
// screen and holds the replay (the tutorial's panels and prompts); true when it did something.
class Driver {
public:
    virtual ~Driver() = default;
    virtual bool Act(Session& session) = 0;
    virtual bool Attend(Session&) { return false; }
};

// The running application and what drivers may use of it.
class Session {
public:
    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Builds the application; false (with the reason in `error`) when it cannot start.
    // `prepareData`, when given, writes what the game is to find in its data folder before it
    // starts (the tour's save).
    bool Start(std::string& error, const std::function<bool(const std::string& dataDir)>& prepareData = {});
    Summary Run(Driver& driver);

    // ---- for drivers ----
    MenuControl& Controller() const;
    RunData* Run() const;
    Battle* CurrentBattle() const;
    Player* Human() const;
    engine::App& App() const { return *app_; }
    // Advances one frame of game time.
    void Frame();
    // The screen point of a node's world position (pixels, y up).
    engine::Vec2 ScreenPoint(const engine::Node& node) const;
    // A press and release at a screen point, over two frames, with the pointer moved there first.
    void Click(engine::Vec2 screenPoint);
    // The screen point of the middle of a node's rectangle (a button's pivot may sit on its edge).
    engine::Vec2 CentrePoint(const engine::Node& node) const;
    // A click where a person clicks a widget: the middle of what is drawn.
    void ClickNode(const engine::Node& node) { Click(CentrePoint(node)); }
    void PressKey(int key);
    // The scripted input that every gesture goes through.
    engine::ScriptedInput& Script() { return *script_; }
    // Writes a picture of the current frame to the shots folder (when one is given).
    void Shot(const std::string& name) { TakeShot(name); }
    const Options& GetOptions() const { return options_; }
    const std::vector<std::string>& Shots() const { return shots_; }
    // What the hand does after a command of the human: the run and the save file written, the
    // replay started.
    void SaveAndReplay();
    // The pending choice of the card-choice panel (mulligan or end-of-turn discard) as its
    // message asked for it: the cards shown, the bounds and the confirmation.
    struct Choice {
        bool open = false;
        bool discard = false;
        int minChosen = 0, maxChosen = 0;
        std::function<void(const std::vector<int>&)> confirm;
    };
    Choice& PendingChoice() { return choice_; }

private:
    void StartBattle();
    void TakeShot(const std::string& name);
    // At the start of this turn the play history is opened for a picture of its own, then closed.
    static constexpr int kHistoryShotTurn = 4;
    void HistoryShot(const std::string& name);

    Options options_;
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<engine::ScriptedInput> script_;
    std::string tempDir_;
    Choice choice_;
    std::vector<double> frameMs_;
    std::vector<std::string> shots_;
    int turnsShown_ = 0;
    int pendingShotTurn_ = 0;
    double pendingShotAt_ = -1;
    uint64_t frames_ = 0;
    void EndShown(const std::string& result);
    std::string resultShown_;  // "victory" or "defeat" once the screen announced it
    std::pair<int, int> endCounts_{0, 0};  // events in the log and events shown, at that moment
};

// Watches the replay of the battle on screen from frame to frame: what is logged and shown,
// whether it waits for the human, and whether it made no progress for too long.
class ReplayWatch {
public:
    explicit ReplayWatch(Session& session);
    // Reads the screen; true when every logged event is shown and the replay is idle.
    bool Update(Session& session);
    // Something happened (an event shown, logged, or a driver's action).
    void Progressed(Session& session);
    bool Stalled(Session& session) const;
    std::string StallReason(const Battle& battle) const;
    bool OnScreen() const { return onScreen_; }
    int Logged() const { return logged_; }
    int Shown() const { return shown_; }

private:
    double lastProgress_ = 0;
    int logged_ = 0, lastLogged_ = -1, shown_ = -1;
    bool onScreen_ = false, allShown_ = false;
};

}  // namespace bot
}  // namespace fb
