#pragma once
// The application as the executable builds it, headless at 1920 x 1080 with every screen, over a
// save folder of its own that goes with it. `app` is null (and the benchmark skipped) when no
// headless renderer starts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "battle_screen/battle_screens.h"
#include "engine/core/clock.h"
#include "engine/core/platform_services.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/app.h"
#include "engine/sdl/scene.h"
#include "shell/shell_app.h"

namespace fb::bench {

struct HeadlessShell {
    HeadlessShell(benchmark::State& state, const std::string& name) {
        dir = std::filesystem::temp_directory_path() / ("fb_" + name + "_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::ResetFrameServices();
        engine::Clock::Main().Reset();
        engine::Scene::SetCurrent(nullptr);
        engine::AppOptions o;
        o.headless = true;
        o.width = 1920;
        o.height = 1080;
        app = std::make_unique<engine::App>(o);
        if (!app->Start()) {
            state.SkipWithError("no headless renderer");
            app.reset();
            return;
        }
        ShellOptions shell;
        shell.headless = true;
        shell.dataDir = dir.string();
        shell.screens = AllScreenTemplates();
        mc = StartShell(*app, shell);
    }
    ~HeadlessShell() {
        app.reset();
        engine::ResetFrameServices();
        engine::Clock::Main().Reset();
        engine::Tweens::Main().KillAll();
        engine::Timers::Main().Clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    HeadlessShell(const HeadlessShell&) = delete;
    HeadlessShell& operator=(const HeadlessShell&) = delete;

    // Frames of 1/60 s for `seconds` of the application's time.
    void Settle(double seconds) {
        const double end = app->Time() + seconds;
        while (app->Time() + 1e-9 < end) app->Frame(1.0 / 60);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::App> app;
    MenuControl* mc = nullptr;
};

}  // namespace fb::bench
