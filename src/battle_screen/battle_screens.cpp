#include "battle_screen/battle_screens.h"

#include "battle_screen/battle_menu.h"
#include "battle_screen/hit_effects.h"
#include "shell/screens.h"

namespace fb {

std::vector<ScreenTemplate> BattleScreenTemplates() {
    return {
        {"BattleMenu", [](engine::Node& n) { return BattleMenu::Build(n); }},
        {"VFXMenu", [](engine::Node& n) { return VFXMenu::Build(n); }},
    };
}

std::vector<ScreenTemplate> AllScreenTemplates() {
    std::vector<ScreenTemplate> all = DefaultScreenTemplates();
    for (ScreenTemplate& t : BattleScreenTemplates()) all.push_back(std::move(t));
    return all;
}

}  // namespace fb
