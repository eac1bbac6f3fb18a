/*
 * Turns command-line arguments into options, starts SDL with a renderer, a scene and an input
 * source, and drives the frames that tie them together. Start has to succeed before Run: without a
 * scene Frame does nothing, PacedStep returns false and Run returns 1. Run either steps Frame by a
 * fixed 1/60 s or lets PacedStep sleep, measure the time that passed and hand it on. Frame notes
 * events, delayed calls, tweens and keep-awake requests, and its count of quiet frames decides
 * whether the next PacedStep waits for the display's rate or for an event.
 */
#include "engine/sdl/app.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/audio.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/platform_services.h"
#include "engine/core/reactive.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/core/random.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/ui_pointer.h"

namespace fb::engine {
namespace {

// The App made last. The destructor clears this only while it still points to the App going away,
// so an older App does not unset a newer one.
App* gApp = nullptr;

// The whole string has to be a number that fits. from_chars stops at the first other character, so
// "12a" leaves ptr short of the end and fails, as do an empty string and an overflow. A minus sign
// is accepted, so callers check the range.
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The unsigned target makes from_chars refuse a minus sign, so "-1" fails and does not wrap round
// to a huge seed.
bool ParseU64(const std::string& s, uint64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Greater than any real deadline, so std::min in WakeTime lets the deadline win.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Counts what an input source hands over, so that the frame knows whether input came.
class CountingSource : public InputSource {
public:
    CountingSource(InputSource& inner, int& count) : inner_(inner), count_(count) {}
    void Poll(std::vector<InputEvent>& out) override {
        const size_t before = out.size();
        inner_.Poll(out);
        // Counts the growth and not the size, since out may already hold events on entry.
        count_ += static_cast<int>(out.size() - before);
    }

private:
    InputSource& inner_;
    int& count_;
};

// The game's pacer: SDL's performance counter, its event wait and its delay.
class SdlPacer : public FramePacer {
public:
    explicit SdlPacer(SdlInputSource& input) : input_(input), freq_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
    double Now() override { return static_cast<double>(SDL_GetPerformanceCounter()) / freq_; }
    bool WaitForEvent(double until) override {
        SDL_Event e;
        int got = 0;
        if (until == kNever) {
            got = SDL_WaitEvent(&e);
        } else {
            // Rounded up, so that the wait ends at or after the deadline.
            const double ms = std::ceil((until - Now()) * 1000.0);
            if (ms <= 0) return false;
            // Capped at 3.6e6 ms, which is an hour and keeps the cast to int in range. A wait cut
            // short by the cap returns false, and PacedStep waits again on its next call.
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min(ms, 3.6e6)));
        }
        if (!got) return false;
        // SDL's wait takes the event off the queue, so it is handed to the input source; otherwise
        // the event that woke the loop would be lost to the next frame.
        input_.Hold(e);
        return true;
    }
    void SleepUntil(double until) override {
        const double ms = (until - Now()) * 1000.0;
        // The fraction is cut off: 16.7 ms left sleeps for 16, and less than 1 ms does not sleep.
        // PacedStep reads the clock again afterwards and uses the time it finds.
        if (ms >= 1) SDL_Delay(static_cast<Uint32>(ms));
    }

private:
    SdlInputSource& input_;
    double freq_;
};

}  // namespace

std::string AppUsage() {
    return "usage: fortbreak [--headless] [--size WxH] [--data-dir DIR] [--seconds S] [--screenshot FILE]\n"
           "                 [--test-mode] [--seed N] [--draw-threads N] [--verbose]\n"
           "  --headless         draw offscreen (no window, no sound device)\n"
           "  --size WxH         window or offscreen size in pixels (default 1920x1080)\n"
           "  --data-dir DIR     keep the save file and settings in DIR\n"
           "  --seconds S        run S seconds of game time, then quit\n"
           "  --screenshot FILE  write the last frame to FILE as PNG\n"
           "  --test-mode        turn on the test tools\n"
           "  --seed N           seed the random sources with N\n"
           "  --draw-threads N   draw offscreen frames on N threads (default: the cores this process may use, up to 4)\n"
           "  --verbose          print every developer-log line (kept in DeveloperLog.txt in the data folder)\n";
}

// Stops at the first bad flag. A flag given twice keeps its last value. The error pointer may be
// null and is written only on failure.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    auto fail = [&](const std::string& msg) -> std::optional<AppOptions> {
        if (error) *error = msg;
        return std::nullopt;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this flag's value and moves i past it, so that the loop does
        // not read the value as a flag.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--test-mode") {
            o.testMode = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs a value like 1280x720");
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
            // "720x2" as the height, which ParseInt refuses. The range is checked on the long long
            // values, before they are narrowed to int.
            auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 16384 || h > 16384)
                return fail("--size: expected WxH between 16x16 and 16384x16384, got '" + v + "'");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--seconds") {
            if (!value(v)) return fail("--seconds needs a number");
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // The parse has to consume something and reach the terminator, so "" and "5s" fail.
            // Written as !(s >= 0), the test also refuses NaN, which strtod can return; infinity
            // fails against 86400.
            if (end == v.c_str() || *end != '\0' || !(s >= 0) || s > 86400)
                return fail("--seconds: expected a number of seconds from 0 to 86400, got '" + v + "'");
            o.seconds = s;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--seed") {
            uint64_t seed = 0;
            if (!value(v) || !ParseU64(v, seed)) return fail("--seed: expected a whole number, got '" + v + "'");
            o.seed = seed;
        } else if (a == "--draw-threads") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 1 || n > 64)
                return fail("--draw-threads: expected a number of threads from 1 to 64, got '" + v + "'");
            o.drawThreads = static_cast<int>(n);
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    return o;
}

void StartDeveloperLog(const AppOptions& options) {
    SetLogVerbose(options.verbose);
    // Comes before OpenLogFile, whose path is built from the data path set here.
    if (!options.dataDir.empty()) PlatformServices::Main().SetPersistentDataPath(options.dataDir);
    OpenLogFile(PlatformServices::Main().PersistentDataPath() + "/DeveloperLog.txt");
}

App::App(AppOptions options) : options_(std::move(options)), pointers_(std::make_unique<UiPointerDispatcher>()) {
    // Read at construction, so that the start-up time also covers whatever happens before Start.
    createdTicks_ = SDL_GetPerformanceCounter();
    gApp = this;
}

// The members are reset by hand because they would otherwise be destroyed after this body, when
// SDL_Quit has already run. SDL is shut down only if SDL_Init succeeded.
App::~App() {
    scene_.reset();
    sdlInput_.reset();
    renderer_.reset();
    if (gApp == this) gApp = nullptr;
    if (sdlStarted_) {
        Resources::StopBackgroundDecoding();
        // The sound device closes while SDL is still up.
        Audio::Install(nullptr);
        IMG_Quit();
        SDL_Quit();
    }
}

App* App::Current() { return gApp; }

bool App::Start() {
    if (options_.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // The last argument, 0, keeps a driver that the environment already names.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        LogError(std::string("App: cannot start SDL: ") + SDL_GetError());
        return false;
    }
    // Set as soon as SDL is up, so that a later failure, such as no renderer, still has the
    // destructor shut SDL down.
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (options_.seed) {
        RulesRandom().Seed(*options_.seed);
        // The xor gives the interface's source a different seed from the rules' source, while one
        // --seed still fixes both.
        UiRandom().Seed(*options_.seed ^ 0x9E3779B97F4A7C15ULL);
    }
    if (options_.headless)
        renderer_ = Renderer::CreateHeadless(options_.width, options_.height);
    else
        renderer_ = Renderer::CreateWindowed("Fortbreak", options_.width, options_.height);
    if (!renderer_) return false;
    if (options_.drawThreads > 0) renderer_->SetDrawThreads(options_.drawThreads);
    scene_ = std::make_unique<Scene>();
    Scene::SetCurrent(scene_.get());
    // The size comes from the renderer that was made, not from the size asked for.
    scene_->SetScreenSize({static_cast<float>(renderer_->Width()), static_cast<float>(renderer_->Height())});
    sdlInput_ = std::make_unique<SdlInputSource>();
    // Raw SDL events are counted here as well as in CountingSource, so window events that become
    // no InputEvent still wake a still screen. An event may be counted twice; Frame only asks
    // whether the count is zero.
    sdlInput_->SetEventHandler([this](const SDL_Event& e) {
        ++eventsThisFrame_;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_) renderer_->SyncSize();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) ReadDisplayRate();
        for (size_t i = 0; i < hooks_.events.size(); ++i) hooks_.events[i].second(e);
    });
    if (options_.headless) {
        sdlInput_->SetScreenSize(renderer_->Width(), renderer_->Height());
    } else {
        SDL_StartTextInput();
        ReadDisplayRate();
    }
    return true;
}

// Keeps the rate finite and above zero, because PacedStep divides by it: 0 becomes 10, 1000
// becomes 500. NaN and infinity are replaced before the clamp, which would let NaN through.
void App::SetFrameRate(double hz) { frameRate_ = std::clamp(std::isfinite(hz) ? hz : 60.0, 10.0, 500.0); }

void App::ReadDisplayRate() {
    SDL_Window* w = renderer_ ? renderer_->Window() : nullptr;
    SDL_DisplayMode mode{};
    // Without a window, display 0 is asked. SDL returns a negative index on failure, which the
    // test below turns into the 60 Hz fallback.
    const int display = w ? SDL_GetWindowDisplayIndex(w) : 0;
    // A display that does not say (virtual ones) is taken for 60 Hz.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        SetFrameRate(mode.refresh_rate);
    else
        SetFrameRate(60);
}

// Frame clears the flag when it begins, so a component has to ask again in each frame in which it
// moves. Without an App the call does nothing.
void App::KeepAwake() {
    if (gApp) gApp->keepAwake_ = true;
}

int App::AddEventHook(EventHook h) {
    // Ids come from one counter shared by all five lists, so an id names a single hook and
    // RemoveHook needs no hint of its kind.
    hooks_.events.emplace_back(nextHook_, std::move(h));
    return nextHook_++;
}
int App::AddAfterInputHook(Hook h) {
    hooks_.afterInput.emplace_back(nextHook_, std::move(h));
    return nextHook_++;
}
int App::AddPerFrameHook(Hook h) {
    hooks_.perFrame.emplace_back(nextHook_, std::move(h));
    return nextHook_++;
}
int App::AddTimeHook(TimeHook h) {
    hooks_.time.emplace_back(nextHook_, std::move(h));
    return nextHook_++;
}
int App::AddLateHook(Hook h) {
    hooks_.late.emplace_back(nextHook_, std::move(h));
    return nextHook_++;
}
// Searches each list for the id; an unknown id removes nothing.
void App::RemoveHook(int id) {
    auto drop = [id](auto& v) { std::erase_if(v, [id](auto& e) { return e.first == id; }); };
    drop(hooks_.events);
    drop(hooks_.afterInput);
    drop(hooks_.perFrame);
    drop(hooks_.time);
    drop(hooks_.late);
}

void App::UpdateComponents(float dt, bool late) {
    // Gather first: updates may add or destroy nodes (destroyed ones are freed at frame end).
    // (A nested call gets a new list.)
    std::vector<Component*> list = std::move(spareUpdateList_);
    list.clear();
    scene_->Root().Visit([&](Node& n) {
        if (!n.ActiveSelf()) return;  // children of inactive nodes are skipped below
        for (auto& c : n.Components()) list.push_back(c.get());
    });
    for (Component* c : list) {
        // Tested again for each component, because one updated earlier in the list may have
        // destroyed or disabled this one. This also leaves out components below an inactive
        // parent.
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (late) {
            c->LateUpdate(dt);
        } else {
            // Catches components added or enabled since StartComponents ran. Start itself may
            // destroy or disable the component, hence the second test before Update.
            c->EnsureStarted();
            if (!c->IsDestroyed() && c->IsActiveAndEnabled()) c->Update(dt);
        }
    }
    // Emptied before it is kept, so no pointers stay behind to nodes freed at the end of the
    // frame; the capacity remains for the next call.
    list.clear();
    spareUpdateList_ = std::move(list);
}

// The list is complete before the first Start runs, so a component added by another's Start is not
// in it. UpdateComponents starts that one later.
void App::StartComponents() {
    std::vector<Component*>& list = startList_;
    list.clear();
    scene_->Root().Visit([&](Node& n) {
        if (!n.ActiveSelf()) return;
        for (auto& c : n.Components()) list.push_back(c.get());
    });
    for (Component* c : list)
        if (!c->IsDestroyed() && c->IsActiveAndEnabled()) c->EnsureStarted();
}

void App::Frame(double dt) {
    if (!scene_) return;
    // Both are reset before anything can run that sets them, so they describe this frame alone.
    keepAwake_ = false;
    eventsThisFrame_ = 0;
    // What was added since the last frame starts at the time it was added: a delay it schedules
    // in Start counts from there, not from the end of this frame's step.
    StartComponents();
    time_ += dt;
    Clock::Main().Advance(dt);
    // Components get the clock's own delta, while the time hooks below get dt itself.
    float fdt = static_cast<float>(Clock::Main().DeltaTime());
    // 1. Input, and the held-pointer tracking that runs after each input update.
    std::vector<UiPointer> pointers;
    if (InputSource* source = inputSource_ ? inputSource_ : sdlInput_.get()) {
        CountingSource counting(*source, eventsThisFrame_);
        Input::Main().Update(counting);
        const InputState& in = Input::Main().State();
        // The frame still runs to its end; the loops look at quit_ afterwards.
        if (in.quitRequested) quit_ = true;
        pointers = UiPointersFrom(in);
        if (!in.keyboard.text.empty()) pointers_->SendText(in.keyboard.text);
        for (Key k : in.keyboard.pressedThisUpdate) pointers_->SendKey(k);
    }
    // 2. Pointer tracking of the App's own hooks.
    for (size_t i = 0; i < hooks_.afterInput.size(); ++i) hooks_.afterInput[i].second();
    // 3. Interface pointer dispatch.
    scene_->UpdateCanvases();
    Layout::UpdateAll(scene_->Root());
    pointers_->Process(*scene_, pointers);
    // 4. Per-frame work.
    UpdateComponents(fdt, false);
    FrameStreams::Main().Update();
    for (size_t i = 0; i < hooks_.perFrame.size(); ++i) hooks_.perFrame[i].second();
    // 5. Timers and tweens.
    const int delayedCalls = Timers::Main().Update();
    Tweens::Main().Update();
    for (size_t i = 0; i < hooks_.time.size(); ++i) hooks_.time[i].second(dt);
    UpdateComponents(fdt, true);
    for (size_t i = 0; i < hooks_.late.size(); ++i) hooks_.late[i].second();
    // 6. Render.
    if (renderer_ && rendering_) renderer_->Render(*scene_);
    // Counts frames with drawing switched off too.
    ++frameCount_;
    if (frameCount_ == 1) {
        startupSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - createdTicks_) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
        // The first frame shows only what it needs; the game's other pictures are read from here on.
        if (running_) Resources::StartBackgroundDecoding();
    }
    Resources::EndFrame();
    // Runs after the last use of the gathered component pointers, which may belong to destroyed
    // nodes.
    Node::FlushDestroyed();
    // One busy sign sets the count back to 0, so the screen needs three quiet frames in a row to
    // be still again. The count stops at that threshold and cannot overflow.
    const bool quiet = eventsThisFrame_ == 0 && delayedCalls == 0 && Tweens::Main().ActiveCount() == 0 && !keepAwake_ && !quit_;
    quietFrames_ = quiet ? std::min(quietFrames_ + 1, kQuietFramesBeforeStill) : 0;
}

// With the last frame at 10.0 on the pacer's clock, real time 4.0 and a call due at 4.5, the
// result is 10.5. An overdue call gives 10.0, which has already passed, so PacedStep does not
// wait.
double App::WakeTime() const {
    double wake = kNever;
    double deadline = 0;
    // Delayed calls count real time from the clock's last frame, which the pacer saw at
    // lastFrameAt_.
    if (Timers::Main().NextDeadline(&deadline)) wake = lastFrameAt_ + std::max(0.0, deadline - Clock::Main().RealTime());
    if (options_.seconds) wake = std::min(wake, lastFrameAt_ + std::max(0.0, *options_.seconds - time_));
    return wake;
}

bool App::PacedStep(FramePacer& pacer) {
    if (!scene_ || quit_) return false;
    // The 1e-9 absorbs rounding in the summed frame times, which could otherwise let one frame too
    // many run.
    if (options_.seconds && frameCount_ > 0 && time_ >= *options_.seconds - 1e-9) {
        quit_ = true;
        return false;
    }
    const double period = 1.0 / frameRate_;
    double now = pacer.Now();
    // Places an imagined frame one period back, so that the first step has a dt of one period.
    if (!paced_) lastFrameAt_ = now - period;
    bool slept = false;
    if (paced_ && Still()) {
        const double wake = WakeTime();
        if (now < wake) {
            const bool event = pacer.WaitForEvent(wake);
            slept = true;
            now = pacer.Now();
            // The wait ended early with nothing to do. No state has changed, so the caller can
            // simply call again.
            if (!event && now < wake) return false;
        }
    } else if (now < lastFrameAt_ + period) {
        pacer.SleepUntil(lastFrameAt_ + period);
        now = pacer.Now();
    }
    double dt = std::max(0.0, now - lastFrameAt_);
    double skipped = 0;
    if (slept) {
        // The wait of a still screen moves the clock on between frames, so that the delayed call
        // it waited for is due; the frame itself is one display frame long, so that what starts
        // moving in it does not leap.
        skipped = std::max(0.0, dt - period);
        dt -= skipped;
    } else {
        dt = std::min(dt, 0.25);  // a stall counts as a quarter of a second
    }
    // A step that would pass the end of --seconds is dropped, not shortened. At least one frame
    // runs, even with --seconds 0.
    if (options_.seconds && time_ + skipped + dt > *options_.seconds + 1e-9 && frameCount_ > 0) {
        quit_ = true;
        return false;
    }
    // The clock and time_ move on by the skipped part here, since Frame adds only dt to each.
    Clock::Main().Skip(skipped);
    time_ += skipped;
    paced_ = true;
    lastFrameAt_ = now;
    Frame(dt);
    return true;
}

int App::Run() {
    if (!scene_) return 1;
    running_ = true;
    if (options_.headless) {
        const double kStep = 1.0 / 60.0;
        while (!quit_) {
            // With --seconds 1, sixty frames run: the next would end at 61/60 s. The frameCount_
            // test lets --seconds 0 draw one frame.
            if (options_.seconds && time_ + kStep > *options_.seconds + 1e-9 && frameCount_ > 0) break;
            Frame(kStep);
            // Without --seconds: one frame is the whole run.
            if (!options_.seconds) break;
        }
    } else {
        // The result of PacedStep is not needed below: false may only mean that a wait ended with
        // nothing to draw, and quit_ alone ends the loop.
        SdlPacer pacer(*sdlInput_);
        while (!quit_) PacedStep(pacer);
    }
    int code = 0;
    // A screenshot that cannot be written turns the exit code into 1.
    if (!options_.screenshot.empty() && renderer_ && !renderer_->SavePng(options_.screenshot)) code = 1;
    return code;
}

}  // namespace fb::engine
