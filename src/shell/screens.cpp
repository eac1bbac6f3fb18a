#include "shell/screens.h"

#include "shell/main_menu.h"

namespace fb {

std::vector<ScreenTemplate> DefaultScreenTemplates() {
    return {
        {"MainMenu", [](engine::Node& n) { return MainMenu::Build(n); }},
    };
}

}  // namespace fb
