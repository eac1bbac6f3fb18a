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
};

// Parses the executable's flags (argv[0] is skipped). On a bad flag returns nullopt with a
// message for the user in `error`.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string* error);
std::string AppUsage();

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
