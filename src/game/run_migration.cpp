// Upgrades of runs saved in an older format, one step per format, run after the load.
//
// From format 0: three Black creatures used to carry their die bonus as an until-end-of-turn stat
// effect; today they answer it through their own modifier hooks, so a stale copy of that effect
// would count twice.
#include <string_view>

#include "engine/core/log.h"
#include "game/dice.h"
#include "game/run_data.h"
#include "game/unit.h"

namespace fb {
namespace {

struct OldEtchBonus {
    std::string_view unitClass;
    Faction dieFaction;
    int x;
    int y;
};

constexpr OldEtchBonus kOldEtchBonuses[] = {
    {"BlackCreature05", Faction::Red, 2, 1},
    {"BlackCreature07", Faction::Red, 2, 1},
    {"BlackCreature11", Faction::Blue, 2, 2},
};

const OldEtchBonus* BonusOf(const Unit& unit) {
    const std::string name = unit.GetClassName();
    for (const OldEtchBonus& bonus : kOldEtchBonuses)
        if (bonus.unitClass == name) return &bonus;
    return nullptr;
}

// The step that brings a run saved in format `from` to format from + 1.
struct FormatUpgrade {
    int32_t from;
    void (RunData::*step)();
};

constexpr FormatUpgrade kFormatUpgrades[] = {
    {0, &RunData::RemoveOldEtchBonuses},
};

constexpr bool EveryOlderFormatHasItsStep() {
    int32_t next = 0;
    for (const FormatUpgrade& upgrade : kFormatUpgrades)
        if (upgrade.from != next++) return false;
    return next == RunData::kSaveFormat;
}
static_assert(EveryOlderFormatHasItsStep(), "one upgrade step for each format before RunData::kSaveFormat, in order");

}  // namespace

void RunData::UpgradeSavedFormat() {
    // A run saved before formats were counted reads as format 0 (or less): every step applies.
    for (const FormatUpgrade& upgrade : kFormatUpgrades)
        if (saveFormat <= upgrade.from) (this->*upgrade.step)();
}

void RunData::RemoveOldEtchBonuses() {
    if (!battle || battle->currentPhase != GamePhase::Combat) return;
    Player* current = nullptr;
    for (const auto& p : battle->players)
        if (p && p->playerIndex == battle->currentPlayerIndex) {
            current = p.get();
            break;
        }
    if (!current) return;

    // Raises no event: the run is being rebuilt, nothing is played.
    const CardList cards = current->cards;
    for (const CardPtr& card : cards) {
        auto* unit = dynamic_cast<Unit*>(card.get());
        if (!unit || unit->cardLocation != CardLocation::Board) continue;
        const OldEtchBonus* bonus = BonusOf(*unit);
        if (!bonus) continue;
        auto die = unit->GetAumentingDice();
        if (!die || die->faction != bonus->dieFaction) continue;
        for (const auto& related : unit->GetRelatedCards()) {
            if (related->GetClassName() != "PlusXYPowerHPModifierEOT" || related->xValue != bonus->x ||
                related->yValue != bonus->y)
                continue;
            related->isRemoved = true;
            related->cardLocation = CardLocation::RemovedFromGame;
            engine::LogInfo("Removed an old die bonus from " + unit->GetClassName() + " #" +
                            std::to_string(unit->saveID));
            break;
        }
    }
}

}  // namespace fb
