// Fortbreak: the game executable. Parses the flags, starts the platform layer and hands over to
// the application shell, which builds the controller and its screens and opens the title.
#include <cstdio>
#include <string>
#include <vector>

#include "battle_screen/battle_screens.h"
#include "battle_screen/game_input.h"
#include "engine/sdl/app.h"
#include "shell/shell_app.h"

using namespace fb::engine;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    auto options = ParseAppOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "fortbreak: %s\n%s", error.c_str(), AppUsage().c_str());
        return 2;
    }
    StartDeveloperLog(*options);
    App app(*options);
    if (!app.Start()) return 1;
    fb::ShellOptions shell;
    shell.testMode = options->testMode;
    shell.dataDir = options->dataDir;
    shell.headless = options->headless;
    shell.screens = fb::AllScreenTemplates();
    fb::StartShell(app, shell);
    fb::GameInput::Initialize();  // the held-pointer tracker hooks onto every input update
    return app.Run();
}
