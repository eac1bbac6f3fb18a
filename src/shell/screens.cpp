#include "shell/screens.h"

#include "shell/main_menu.h"
#include "shell/widgets/discover_menu.h"
#include "shell/widgets/info_menu.h"

namespace fb {

std::vector<ScreenTemplate> DefaultScreenTemplates() {
    return {
        {"MainMenu", [](engine::Node& n) { return MainMenu::Build(n); }},
    };
}

std::vector<ScreenTemplate> OverlayScreenTemplates() {
    return {
        {"DiscoverMenu", [](engine::Node& n) { return DiscoverMenu::Build(n); }},
        {"InfoMenu", [](engine::Node& n) { return InfoMenu::Build(n); }},
    };
}

}  // namespace fb
