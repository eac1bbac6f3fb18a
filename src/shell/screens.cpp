/*
 * Lists the application's screens as pairs of a name and a function that builds the screen on a
 * given node. Making a list builds nothing; the work starts when a function is called with its
 * node. The functions capture nothing, so they depend on no state from the time the list was made.
 */
#include "shell/screens.h"

#include "shell/achievements.h"
#include "shell/adventure_menu.h"
#include "shell/all_cards_menu.h"
#include "shell/collection_menu.h"
#include "shell/dialogue_menu.h"
#include "shell/draft_menu.h"
#include "shell/end_game.h"
#include "shell/main_menu.h"
#include "shell/widgets/discover_menu.h"
#include "shell/widgets/info_menu.h"
#include "shell/settings_menu.h"

namespace fb {

std::vector<ScreenTemplate> DefaultScreenTemplates() {
    // Position decides what covers what: SettingsMenu is in front of VictoryMenu and DefeatMenu,
    // while CollectionMenu is in front of SettingsMenu.
    return {
        {"MainMenu", [](engine::Node& n) { return MainMenu::Build(n); }},
        {"AdventureMenu", [](engine::Node& n) { return AdventureMenu::Build(n); }},
        {"RealmsMenu", [](engine::Node& n) { return RealmsMenu::Build(n); }},
        {"DialogueMenu", [](engine::Node& n) { return DialogueMenu::Build(n); }},
        {"VictoryMenu", [](engine::Node& n) { return VictoryMenu::Build(n); }},
        {"DefeatMenu", [](engine::Node& n) { return DefeatMenu::Build(n); }},
        {"SettingsMenu", [](engine::Node& n) { return SettingsMenu::Build(n); }},
        {"AchievementsMenu", [](engine::Node& n) { return AchievementsMenu::Build(n); }},
        {"CollectionMenu", [](engine::Node& n) { return CollectionMenu::Build(n); }},
        {"AllCardsMenu", [](engine::Node& n) { return AllCardsMenu::Build(n); }},
        {"DraftMenu", [](engine::Node& n) { return DraftMenu::Build(n); }},
    };
}

std::vector<ScreenTemplate> OverlayScreenTemplates() {
    return {
        {"DiscoverMenu", [](engine::Node& n) { return DiscoverMenu::Build(n); }},
        {"InfoMenu", [](engine::Node& n) { return InfoMenu::Build(n); }},
    };
}

}  // namespace fb
