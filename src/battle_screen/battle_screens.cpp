#include "battle_screen/battle_screens.h"

#include <algorithm>

#include "battle_screen/battle_menu.h"
#include "battle_screen/hit_effects.h"
#include "battle_screen/tutorial_menu.h"
#include "shell/screens.h"

namespace fb {

std::vector<ScreenTemplate> BattleScreenTemplates() {
    return {
        {"BattleMenu", [](engine::Node& n) { return BattleMenu::Build(n); }},
        {"VFXMenu", [](engine::Node& n) { return VFXMenu::Build(n); }},
        {"TutorialMenu", [](engine::Node& n) { return TutorialMenu::Build(n); }},
    };
}

std::vector<ScreenTemplate> AllScreenTemplates() {
    // The battle screen is drawn behind the screens shown over a battle (the settings) and
    // after the end of one (victory, defeat, the conversation), in front of the others. The
    // tutorial overlay lies over every screen (the shell keeps it in front of the card inspector
    // and the card-choice panel too): the deck-building lesson shows its panels over the deck
    // builder.
    std::vector<ScreenTemplate> all = DefaultScreenTemplates();
    auto at = std::find_if(all.begin(), all.end(), [](const ScreenTemplate& t) { return t.name == "DialogueMenu"; });
    std::vector<ScreenTemplate> overlay;
    for (ScreenTemplate& t : BattleScreenTemplates()) {
        if (t.name == "TutorialMenu") overlay.push_back(std::move(t));
        else at = std::next(all.insert(at, std::move(t)));
    }
    for (ScreenTemplate& t : overlay) all.push_back(std::move(t));
    return all;
}

}  // namespace fb
