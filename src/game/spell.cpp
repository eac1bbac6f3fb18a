// Spell: targets only in the owner's main step, and its value tokens.
#include "game/spell.h"

#include <algorithm>

#include "game/battle.h"
#include "game/player.h"
#include "game/text_tokens.h"

namespace fb {

// The tag is ignored here, so every tag gives the same number.
int Spell::GetSpellPower(DamageTag damageTag) {
    (void)damageTag;
    // A negative initial power counts as 0: -2 gives 0, while 3 stays 3.
    return std::max(0, GetInitialSpellPower());
}

TargetList Spell::GetTargets(bool forAI) {
    Battle* battle = GetBattle();
    // Without a battle or an owner there is no turn to compare, so the list is empty.
    if (!battle || !player || battle->currentStep != GameStep::Main || battle->currentPlayerIndex != player->playerIndex)
        return {};
    return Card::GetTargets(forAI);
}

std::string Spell::ReplaceTextWithStats(std::string textToShow) {
    return ReplaceValueTokens(std::move(textToShow), [this](std::string_view key) -> std::optional<std::string> {
        const int initial = GetInitialSpellPower();
        const int power = GetSpellPower();
        // Equal values show white; an initial -1 against a power of 0 shows green.
        const char* open = initial == power ? "<color=white>" : (power < initial ? "<color=red>" : "<color=green>");
        if (key == "X") return open + ReplaceXText() + "</color>";
        if (key == "Y") return open + ReplaceYText() + "</color>";
        if (key == "SP" || key == "SpellPower") return open + std::to_string(power) + "</color>";
        // An unknown key ends the replacement, leaving this token and later ones as written.
        return std::nullopt;
    });
}

}  // namespace fb
