#pragma once
// The application's start-up on the platform layer: the term tables, the sounds, the fonts, the
// interface canvas and the controller with every screen. The executable calls StartShell once
// the App has started; the controller then runs its own start-up on the first frame.
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/app.h"
#include "shell/menu_control.h"

namespace fb {

struct ShellOptions {
    bool testMode = false;
    std::string dataDir;       // empty: the platform's persistent-data folder
    std::string assetDir;      // empty: the built-in asset folder
    bool installAudio = true;  // open the sound device (the null backend when headless)
    bool headless = false;
    IAudioOutput* audio = nullptr;  // none: the platform's audio
    std::optional<std::vector<SoundBite>> soundBites;  // none: the sound files found in the assets
    // The screens to build, in drawing order; none: the shell's own (DefaultScreenTemplates).
    std::optional<std::vector<ScreenTemplate>> screens;
};

// Builds everything on the app's scene; returns the controller (owned by its scene node).
MenuControl* StartShell(engine::App& app, const ShellOptions& options);
// The same on any scene (tests): `quit` runs on the title's Quit.
MenuControl* StartShellOnScene(engine::Scene& scene, const ShellOptions& options, std::function<void()> quit);

// The faction colours and icons of the interface, by Faction value (Neutral to Yellow).
std::vector<engine::Color> DefaultFactionColors();
std::vector<std::string> DefaultFactionIcons();

}  // namespace fb
