#pragma once
// Warcries with or without a target, and the target lists that warcries and spells are built
// from (a side's grid of targets, keeping the entries whose card passes a test).
#include <functional>
#include <memory>

#include "game/card.h"
#include "game/interfaces.h"

namespace fb {

// A warcry that needs no target: it runs at once after the summon, given a null target.
struct UntargetedWarcry : IWarcry {
    bool RequiresWarcryTarget() override { return false; }
    TargetList GetValidWarcryTargets(bool forAI) override {
        (void)forAI;
        return {};
    }
};

// A warcry that needs a target; an empty target list skips it.
struct TargetedWarcry : IWarcry {
    bool RequiresWarcryTarget() override { return true; }
};

// Whose targets a list is built from, in order. The *ForHuman forms add the second side only
// for the human (forAI false).
enum class Sides { Enemy, Own, EnemyThenOwn, OwnThenEnemy, EnemyThenOwnForHuman, OwnThenEnemyForHuman };

using CardTest = std::function<bool(Card&)>;

// Entries of the sides' GetAllTargets whose defender card exists and passes `test`.
TargetList TargetsNaming(const Card& self, Sides sides, bool forAI, const CardTest& test);
// Every entry of the owner's grid (a spell that needs no particular target).
TargetList AllOwnTargets(const Card& self);

// The card a target names, as T; null for a null target, a bare place or a card of another kind.
CardPtr DefenderOf(const Card& self, const TargetPtr& target);
template <class T>
std::shared_ptr<T> DefenderAs(const Card& self, const TargetPtr& target) {
    return std::dynamic_pointer_cast<T>(DefenderOf(self, target));
}

// Common tests.
bool IsBoardUnit(Card& card);
CardTest IsBoardUnitOf(Faction faction);
bool IsDieInPlay(Card& card);
bool IsFort(Card& card);

}  // namespace fb
