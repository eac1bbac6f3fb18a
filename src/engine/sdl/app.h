#pragma once
// The application: command-line flags, SDL start-up, the window or the offscreen target, the
// scene and the frame loop.
//
// One frame, in this order: components added since the last frame start (Start runs before the
// clock moves, so delays scheduled there count from the moment they were added); the clock advances; input is polled (Input::Main().Update on the
// input source, whose after-update hooks track the held pointer); the after-input hooks run;
// interface pointer dispatch; per-frame work (component Update, the per-frame streams, the
// per-frame hooks); timers and tweens (Timers::Main, Tweens::Main, the time hooks); LateUpdate
// and the late hooks; render; then what was destroyed during the frame is freed.
//
// Time: windowed, a frame's seconds come from SDL's clock; headless, every frame is 1/60 s, so
// `--seconds S` runs S x 60 frames whatever the machine's speed. Tests drive Frame(dt) by hand.
//
// Pacing (windowed): frames are presented at most at the display's rate. A frame is quiet when no
// input or window event came, no delayed call ran, no tween is running and no component asked to
// be kept awake (KeepAwake); after a few quiet frames in a row the screen is still, and the loop
// draws nothing until an event arrives, the next delayed call is due or --seconds ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/input.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/scene.h"

namespace fb::engine {

class UiPointerDispatcher;
class SdlInputSource;
struct UiPointer;

struct AppOptions {
    bool headless = false;
    int width = 1920;
    int height = 1080;
    std::string dataDir;            // empty: the platform's persistent-data folder
    std::optional<double> seconds;  // run this much game time, then quit
    std::string screenshot;         // write the last frame here as PNG
    bool testMode = false;
    std::optional<uint64_t> seed;
    int drawThreads = 0;  // offscreen drawing's threads; 0: the renderer's choice
    bool verbose = false;  // every developer-log line on standard output too
};

// Parses the executable's flags (argv[0] is skipped). On a bad flag returns nullopt with a
// message for the user in `error`.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string* error);
std::string AppUsage();
// The game's developer log: every line to DeveloperLog.txt in the data folder (--data-dir, else
// the platform's), warnings and errors also to standard error, and with --verbose every line to
// standard output.
void StartDeveloperLog(const AppOptions& options);

// What the paced loop waits on: a steady clock and two ways of sleeping. SDL's in the game; tests
// give a fake one whose time moves only when the loop waits.
class FramePacer {
public:
    virtual ~FramePacer() = default;
    // Seconds on a steady clock.
    virtual double Now() = 0;
    // Sleeps until Now() reaches `until` (infinity: no limit) or an input or window event arrives;
    // true when an event arrived.
    virtual bool WaitForEvent(double until) = 0;
    // Sleeps until Now() reaches `until`; events that arrive meanwhile wait for the next frame.
    virtual void SleepUntil(double until) = 0;
};

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Starts SDL (video, or the dummy driver when headless), the renderer and the scene.
    bool Start();
    // Runs frames until Quit or, with --seconds, until that much game time has passed; then
    // writes the screenshot. Returns the process exit code.
    int Run();
    // One frame of `dt` seconds.
    void Frame(double dt);
    // One turn of the paced loop (see the file comment): waits for the display's next frame, or
    // while the screen is still for an event or the next delayed call, then runs a frame with the
    // seconds that passed on the pacer's clock. Returns whether a frame ran (a wait can end with
    // nothing to do).
    bool PacedStep(FramePacer& pacer);
    // Whether the last frames were quiet enough for the paced loop to wait for events.
    bool Still() const { return quietFrames_ >= kQuietFramesBeforeStill; }
    // Frames a second the paced loop presents at most (the display's rate when windowed).
    double FrameRate() const { return frameRate_; }
    void SetFrameRate(double hz);
    // For a component that moves by itself from frame to frame (a spring, a shake, a skeletal
    // animation): called from its Update while it moves, it keeps the paced loop drawing.
    static void KeepAwake();
    void Quit() { quit_ = true; }
    // Frames are drawn unless switched off (a headless driver that draws only the frames it
    // looks at); the frame's other work runs either way.
    void SetRendering(bool on) { rendering_ = on; }
    bool Rendering() const { return rendering_; }
    bool QuitRequested() const { return quit_; }

    const AppOptions& Options() const { return options_; }
    Scene& GetScene() { return *scene_; }
    Renderer* GetRenderer() { return renderer_.get(); }
    UiPointerDispatcher& Pointers() { return *pointers_; }
    // Frames rendered so far.
    uint64_t FrameCount() const { return frameCount_; }
    // Game seconds since start.
    double Time() const { return time_; }
    // Seconds from the App's creation to the end of its first rendered frame.
    double StartupSeconds() const { return startupSeconds_; }

    static App* Current();

    // Frame-loop hooks (see the file comment). Return values identify them for removal.
    using Hook = std::function<void()>;
    using TimeHook = std::function<void(double dt)>;
    using EventHook = std::function<void(const SDL_Event&)>;
    int AddEventHook(EventHook h);
    int AddAfterInputHook(Hook h);
    // The input source polled each frame instead of SDL's event queue (a script in tests; null
    // goes back to SDL's queue).
    void SetInputSource(InputSource* source) { inputSource_ = source; }
    int AddPerFrameHook(Hook h);
    int AddTimeHook(TimeHook h);
    int AddLateHook(Hook h);
    void RemoveHook(int id);

private:
    void UpdateComponents(float dt, bool late);
    // Where the paced loop's wait ends on the pacer's clock: the next delayed call or the end of
    // --seconds (infinity: neither).
    double WakeTime() const;
    void ReadDisplayRate();
    static constexpr int kQuietFramesBeforeStill = 3;
    // Start for every active component that has not started yet (before the clock advances).
    void StartComponents();
    std::vector<Component*> startList_;
    std::vector<Component*> spareUpdateList_;  // UpdateComponents' list, kept to save allocations

    AppOptions options_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiPointerDispatcher> pointers_;
    bool sdlStarted_ = false;
    bool quit_ = false;
    bool rendering_ = true;
    uint64_t frameCount_ = 0;
    double time_ = 0;
    uint64_t createdTicks_ = 0;
    double startupSeconds_ = 0;
    // Pacing.
    double frameRate_ = 60;
    int quietFrames_ = 0;
    bool keepAwake_ = false;  // asked during this frame
    int eventsThisFrame_ = 0;  // SDL and scripted events handed over during this frame
    bool paced_ = false;      // PacedStep has run a frame
    bool running_ = false;    // Run drives the frames (the game, not a test or a driver)
    double lastFrameAt_ = 0;  // the pacer's time of the last paced frame

    struct Hooks {
        std::vector<std::pair<int, EventHook>> events;
        std::vector<std::pair<int, Hook>> afterInput, perFrame, late;
        std::vector<std::pair<int, TimeHook>> time;
    } hooks_;
    int nextHook_ = 1;
    InputSource* inputSource_ = nullptr;
    std::unique_ptr<SdlInputSource> sdlInput_;
};

}  // namespace fb::engine
