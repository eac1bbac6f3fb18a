#pragma once
// A headless application with the shell started on it, a save folder of its own and recorded
// audio. Frames advance the shared clock like the game's frame loop.
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "engine/core/broker.h"
#include "engine/core/clock.h"
#include "engine/core/platform_services.h"
#include "engine/core/term_store.h"
#include "engine/sdl/app.h"
#include "engine/sdl/scene.h"
#include "shell/menu_control.h"
#include "shell/shell_app.h"
#include "fake_audio.h"
#include "temp_dir.h"

namespace fb {

struct ShellHarness {
    explicit ShellHarness(bool start = true, bool testMode = false, int width = 480, int height = 270) : testMode(testMode) {
        engine::ResetFrameServices();
        engine::Clock::Main().Reset();
        engine::Scene::SetCurrent(nullptr);
        engine::AppOptions o;
        o.headless = true;
        o.width = width;
        o.height = height;
        app = std::make_unique<engine::App>(o);
        app->Start();
        if (start) Start();
    }
    ~ShellHarness() {
        app.reset();
        engine::ResetFrameServices();
        engine::Clock::Main().Reset();
    }
    void Start() {
        ShellOptions options;
        options.dataDir = dir.path;
        options.testMode = testMode;
        options.audio = &audio;
        // One variant per sound, named "<Bank>/<Name>_1", so tests do not need the sound files.
        std::vector<SoundBite> bites;
        for (const auto& [bank, name] : GameSoundNames()) bites.push_back({bank, name, {{bank + "/" + name + "_1", 1.0f}}});
        options.soundBites = bites;
        options.screens = screens;
        control = StartShellOnScene(app->GetScene(), options, [this] { ++quits; });
    }
    // Runs frames of 1/60 s until `seconds` of time have passed since start.
    void RunUntil(double seconds) {
        while (app->Time() + 1e-9 < seconds) app->Frame(1.0 / 60);
    }
    bool MusicStarted(const std::string& clipPart) const {
        for (const auto& m : audio.music)
            if (m.clip.find(clipPart) != std::string::npos) return true;
        return false;
    }

    bool testMode = false;
    // The screens to build (none: the shell's own); set before Start.
    std::optional<std::vector<ScreenTemplate>> screens;
    TempDir dir;
    FakeAudio audio{8};
    std::unique_ptr<engine::App> app;
    MenuControl* control = nullptr;
    int quits = 0;
};

}  // namespace fb
