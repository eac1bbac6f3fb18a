/*
 * Parses the command line, brings up SDL with a renderer, scene and input source, and drives the
 * frame loop. Start must succeed before Run, which works out a time step and calls Frame until
 * quit_ is set or the time limit is reached. Frame runs input, pointers, components, timers,
 * tweens and rendering in a fixed order, with lists of hooks called between the stages. Destroyed
 * nodes are freed only at the end of a frame, so the component pointers gathered during it stay
 * usable.
 */
#include "engine/sdl/app.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <charconv>
#include <cstdlib>

#include "engine/core/audio.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/reactive.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/core/random.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/ui_pointer.h"

namespace fb::engine {
namespace {

// Set by the constructor, so the latest App made is the current one.
App* gApp = nullptr;

// Succeeds only if the whole string is a number: "12px" stops early and fails, as do an empty
// string, a leading space and a value too large for the type.
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// As ParseInt, but for an unsigned type from_chars takes no minus sign, so "-1" fails.
bool ParseU64(const std::string& s, uint64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

std::string AppUsage() {
    return "usage: fortbreak [--headless] [--size WxH] [--data-dir DIR] [--seconds S] [--screenshot FILE]\n"
           "                 [--test-mode] [--seed N]\n"
           "  --headless         draw offscreen (no window, no sound device)\n"
           "  --size WxH         window or offscreen size in pixels (default 1920x1080)\n"
           "  --data-dir DIR     keep the save file and settings in DIR\n"
           "  --seconds S        run S seconds of game time, then quit\n"
           "  --screenshot FILE  write the last frame to FILE as PNG\n"
           "  --test-mode        turn on the test tools\n"
           "  --seed N           seed the random sources with N\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    auto fail = [&](const std::string& msg) -> std::optional<AppOptions> {
        if (error) *error = msg;
        return std::nullopt;
    };
    // Starts at 1 because args[0] is the program name. When an option is repeated, the last one
    // wins.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves the loop index past it, so it is not read as an option
        // itself. False when there is none left.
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
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs a value like 1280x720");
            // Splits at the first x: "1280x720" gives 1280 and 720, while "800x600x2" leaves
            // "600x2", which ParseInt refuses.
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
            // Refuses text with no number or with something after it. Writing !(s >= 0) instead of
            // s < 0 also catches NaN, which strtod accepts.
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
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    return o;
}

App::App(AppOptions options) : options_(std::move(options)), pointers_(std::make_unique<UiPointerDispatcher>()) {
    createdTicks_ = SDL_GetPerformanceCounter();
    gApp = this;
}

App::~App() {
    // Reset by hand so that they go before SDL_Quit; left to the normal destruction of members,
    // they would go after this body, with SDL already shut down.
    scene_.reset();
    sdlInput_.reset();
    renderer_.reset();
    // Another App may have become the current one since; its pointer must stay.
    if (gApp == this) gApp = nullptr;
    if (sdlStarted_) {
        // The sound device closes while SDL is still up.
        Audio::Install(nullptr);
        IMG_Quit();
        SDL_Quit();
    }
}

App* App::Current() { return gApp; }

// On failure scene_ stays null, which makes Frame do nothing and Run return 1.
bool App::Start() {
    if (options_.headless) {
        // Must come before SDL_Init, which picks the video driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // The final 0 keeps a driver already set in the environment. SDL_Init below does not start
        // audio, so this is for whatever opens it later.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        LogError(std::string("App: cannot start SDL: ") + SDL_GetError());
        return false;
    }
    // Set before the steps that can still fail, so the destructor shuts SDL down even when no
    // renderer could be made.
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (options_.seed) {
        RulesRandom().Seed(*options_.seed);
        // The XOR gives the second source a different seed from the same option, and the pair is
        // still the same on every run with that option.
        UiRandom().Seed(*options_.seed ^ 0x9E3779B97F4A7C15ULL);
    }
    if (options_.headless)
        renderer_ = Renderer::CreateHeadless(options_.width, options_.height);
    else
        renderer_ = Renderer::CreateWindowed("Fortbreak", options_.width, options_.height);
    if (!renderer_) return false;
    scene_ = std::make_unique<Scene>();
    Scene::SetCurrent(scene_.get());
    scene_->SetScreenSize({static_cast<float>(renderer_->Width()), static_cast<float>(renderer_->Height())});
    sdlInput_ = std::make_unique<SdlInputSource>();
    sdlInput_->SetEventHandler([this](const SDL_Event& e) {
        // The renderer takes the new size first, so event hooks already see it.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_) renderer_->SyncSize();
        for (size_t i = 0; i < hooks_.events.size(); ++i) hooks_.events[i].second(e);
    });
    if (options_.headless)
        sdlInput_->SetScreenSize(renderer_->Width(), renderer_->Height());
    else
        SDL_StartTextInput();
    return true;
}

int App::AddEventHook(EventHook h) {
    hooks_.events.emplace_back(nextHook_, std::move(h));
    // One counter numbers the hooks of all five lists, so an id is unique among them and
    // RemoveHook needs no list name.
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
// An unknown id matches nothing and is ignored.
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
        // Checked again here because a component earlier in the list may have destroyed or
        // disabled this one since it was gathered.
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (late) {
            c->LateUpdate(dt);
        } else {
            c->EnsureStarted();
            // Starting may itself destroy or disable the component, hence the second check.
            if (!c->IsDestroyed() && c->IsActiveAndEnabled()) c->Update(dt);
        }
    }
    // Emptied but handed back with its capacity, so later frames need not allocate.
    list.clear();
    spareUpdateList_ = std::move(list);
}

// A component added by a start here is not on this list; UpdateComponents gathers anew later in
// the frame and starts it then.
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
    // What was added since the last frame starts at the time it was added: a delay it schedules
    // in Start counts from there, not from the end of this frame's step.
    StartComponents();
    // Adds up the raw step, which is what Run compares with the time limit. Components get the
    // clock's own delta instead, while time hooks get the raw one.
    time_ += dt;
    Clock::Main().Advance(dt);
    float fdt = static_cast<float>(Clock::Main().DeltaTime());
    // 1. Input, and the held-pointer tracking that runs after each input update.
    std::vector<UiPointer> pointers;
    // A source set in inputSource_ replaces the SDL one altogether.
    if (InputSource* source = inputSource_ ? inputSource_ : sdlInput_.get()) {
        Input::Main().Update(*source);
        const InputState& in = Input::Main().State();
        // Only raises the flag: the current frame still runs to its end, and Run stops before the
        // next.
        if (in.quitRequested) quit_ = true;
        pointers = UiPointersFrom(in);
        if (!in.keyboard.text.empty()) pointers_->SendText(in.keyboard.text);
        for (Key k : in.keyboard.pressedThisUpdate) pointers_->SendKey(k);
    }
    // 2. Pointer tracking of the App's own hooks.
    for (size_t i = 0; i < hooks_.afterInput.size(); ++i) hooks_.afterInput[i].second();
    // 3. Interface pointer dispatch.
    scene_->UpdateCanvases();
    // Comes before Process, so pointers are handled against this frame's layout and not the last
    // one's.
    Layout::UpdateAll(scene_->Root());
    pointers_->Process(*scene_, pointers);
    // 4. Per-frame work.
    UpdateComponents(fdt, false);
    FrameStreams::Main().Update();
    for (size_t i = 0; i < hooks_.perFrame.size(); ++i) hooks_.perFrame[i].second();
    // 5. Timers and tweens.
    Timers::Main().Update();
    // Runs after the timers, so a tween made by a timer is already advanced in this frame. A timer
    // set by a tween callback waits for the next frame.
    Tweens::Main().Update();
    for (size_t i = 0; i < hooks_.time.size(); ++i) hooks_.time[i].second(dt);
    // Late updates follow the tweens and time hooks, so they see the values those have just set.
    UpdateComponents(fdt, true);
    for (size_t i = 0; i < hooks_.late.size(); ++i) hooks_.late[i].second();
    // 6. Render.
    if (renderer_ && rendering_) renderer_->Render(*scene_);
    ++frameCount_;
    // The startup time runs from the constructor to the end of the first frame, rendering
    // included.
    if (frameCount_ == 1)
        startupSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - createdTicks_) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
    Node::FlushDestroyed();
}

// Returns 1 when there is no scene or the screenshot cannot be written, otherwise 0.
int App::Run() {
    if (!scene_) return 1;
    const double kStep = 1.0 / 60.0;
    uint64_t last = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool first = true;
    while (!quit_) {
        // Headless runs keep this fixed step whatever the real time, so the same options give the
        // same sequence of steps.
        double dt = kStep;
        if (!options_.headless) {
            uint64_t now = SDL_GetPerformanceCounter();
            // The first frame has no earlier one to measure from and takes the fixed step. The cap
            // turns a stall of 2 s into a step of 0.25 s.
            dt = first ? kStep : std::min(0.25, static_cast<double>(now - last) / freq);
            last = now;
        }
        first = false;
        // Stops before a step that would pass the limit: headless, --seconds 1 gives 60 frames.
        // The 1e-9 absorbs rounding in the sum of steps, which could otherwise cost the last
        // frame. The frame count test lets one frame run even with --seconds 0.
        if (options_.seconds && time_ + dt > *options_.seconds + 1e-9 && frameCount_ > 0) break;
        Frame(dt);
        // Headless without --seconds: one frame is the whole run.
        if (options_.headless && !options_.seconds) break;
    }
    int code = 0;
    // Saved after the loop, so the file shows the last frame drawn.
    if (!options_.screenshot.empty() && renderer_ && !renderer_->SavePng(options_.screenshot)) code = 1;
    return code;
}

}  // namespace fb::engine
