// The modifier pipelines: cost, trap cost, targets, power, maximum hit points, attack and block.
#include <algorithm>
#include <memory>
#include <vector>

#include "game/battle.h"
#include "game/card.h"
#include "game/clamp.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/interfaces.h"
#include "game/modifier_order.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/unit.h"

namespace fb {

namespace detail {
// One pointer for the whole process, not one per thread. It is handed out by reference so that
// SnapshotModifierScope can both install its lists and put the former pointer back; while it is
// null, each pipeline gathers its modifiers from the cards.
SnapshotModifiers*& CurrentSnapshotModifiers() {
    static SnapshotModifiers* current = nullptr;
    return current;
}
}  // namespace detail

namespace {

// The snapshot lists not in use, and the lists a snapshot sorts its entries in. A snapshot
// raises no event, so no two are ever built at once; scopes may still nest, each with its own lists.
std::vector<std::unique_ptr<detail::SnapshotModifiers>>& SnapshotListPool() {
    static std::vector<std::unique_ptr<detail::SnapshotModifiers>> pool;
    return pool;
}

template <class I>
std::vector<detail::OrderEntry<I>>& ScratchEntries() {
    static std::vector<detail::OrderEntry<I>> entries;
    entries.clear();
    return entries;
}

}  // namespace

SnapshotModifierScope::SnapshotModifierScope(const Battle& battle) : previous_(detail::CurrentSnapshotModifiers()) {
    auto& pool = SnapshotListPool();
    if (pool.empty()) pool.push_back(std::make_unique<detail::SnapshotModifiers>());
    lists_ = pool.back().release();
    pool.pop_back();
    lists_->battle = &battle;
    lists_->dieCarriers.clear();
    // One pass over the cards for the three lists and the dice.
    auto& cost = ScratchEntries<ICostModifier>();
    auto& power = ScratchEntries<IPowerModifier>();
    auto& maxHitPoints = ScratchEntries<IMaxHitPointsModifier>();
    for (const auto& p : battle.players) {
        if (!p) continue;
        for (const CardPtr& c : p->cards) {
            if (!c) continue;
            const CardKinds& k = c->Kinds();
            if (k.dice && c->cardLocation != CardLocation::RemovedFromGame)
                lists_->dieCarriers.emplace_back(k.dice->player, k.dice->augmentedUnitSaveID);
            if (!k.cost && !k.power && !k.maxHitPoints) continue;
            if (!IsActiveCard(*c)) continue;
            const bool isOverride = k.setOverride != nullptr;
            const int lastUpdate = c->LastUpdateIndex();
            if (k.cost) cost.push_back({{c, k.cost}, isOverride, lastUpdate});
            if (k.power) power.push_back({{c, k.power}, isOverride, lastUpdate});
            if (k.maxHitPoints) maxHitPoints.push_back({{c, k.maxHitPoints}, isOverride, lastUpdate});
        }
    }
    detail::SortModifiersInto<ICostModifier>(cost, lists_->cost);
    detail::SortModifiersInto<IPowerModifier>(power, lists_->power);
    detail::SortModifiersInto<IMaxHitPointsModifier>(maxHitPoints, lists_->maxHitPoints);
    cost.clear();  // the scratch lists hold no card alive
    power.clear();
    maxHitPoints.clear();
    lists_->inBattle = battle.runData && battle.runData->IsInBattle();
    detail::CurrentSnapshotModifiers() = lists_;
}

SnapshotModifierScope::~SnapshotModifierScope() {
    detail::CurrentSnapshotModifiers() = previous_;
    // Emptied before it goes back: the pool holds no card alive.
    lists_->battle = nullptr;
    lists_->cost.clear();
    lists_->power.clear();
    lists_->maxHitPoints.clear();
    lists_->dieCarriers.clear();
    SnapshotListPool().emplace_back(lists_);
}

// The snapshot answers only for the battle it was built from; a unit without a run, or of another
// battle, is asked directly.
bool HasAugmentingDie(Unit& unit) {
    const auto* s = detail::CurrentSnapshotModifiers();
    if (!s || !unit.runData || s->battle != unit.runData->battle.get()) return unit.GetAumentingDice() != nullptr;
    // Without this check, a die with an augmentedUnitSaveID of 0 would match a unit whose saveID
    // is also 0.
    if (!unit.player || unit.saveID <= 0) return false;
    for (const auto& [owner, carried] : s->dieCarriers)
        if (owner == unit.player && carried == unit.saveID) return true;
    return false;
}

namespace {

// A target with every field at its default. The last one handed out is kept and handed out
// again once no one else holds it, so that asking powers (every snapshot asks many) does not
// allocate a target each time.
TargetPtr FreshRunningTarget() {
    static TargetPtr kept;
    if (!kept || kept.use_count() != 1) {
        kept = std::make_shared<Target>();
        return kept;
    }
    *kept = Target();
    return kept;
}

bool InBattle(const RunData* runData) {
    if (!runData) return false;
    if (const auto* s = detail::CurrentSnapshotModifiers(); s && s->battle == runData->battle.get()) return s->inBattle;
    return runData->IsInBattle();
}

}  // namespace

// ---- cost -----------------------------------------------------------------------------------

int Card::GetCost(const TargetPtr& target) {
    // A trap card has a second price when its target, or the defender card that target names, lies
    // in Traps: it starts from 2 and passes through the trap cost modifiers, while GetInitialCost
    // and the ordinary cost modifiers are left out.
    bool settingTrap = false;
    if (target && Kinds().trap) {
        if (target->cardLocation == CardLocation::Traps) {
            settingTrap = true;
        } else if (auto named = target->GetDefenderCard(runData); named && named->cardLocation == CardLocation::Traps) {
            settingTrap = true;
        }
    }
    if (settingTrap) {
        int value = 2;
        if (Battle* battle = GetBattle())
            for (const auto& m : ActiveModifiers<ITrapCostModifier>(*battle)) value = m.hook->ModifyTrapCost(this, value);
        return value;
    }
    int value = GetInitialCost();
    if (!runData) return std::max(value, 0);
    if (InBattle(runData)) {
        // Each modifier gets the value the one before it returned, so set-overrides, sorted last,
        // have the final word. The floor applies only at the end: a cost of 3 under hooks of -5
        // and +1 runs 3, -2, -1 and is returned as 0.
        ForEachActiveModifier<ICostModifier>(*GetBattle(), [&](ICostModifier& m) { value = m.ModifyCost(this, value); });
    } else {
        for (const auto& m : OwnModifiers<ICostModifier>(*this)) value = m.hook->ModifyCost(this, value);
    }
    return std::max(value, 0);
}

// ---- targets --------------------------------------------------------------------------------

TargetList Card::GetOverridableTargets(bool forAI) {
    (void)forAI;
    return {};
}

TargetList Card::GetTargets(bool forAI) {
    TargetList candidates = GetOverridableTargets(forAI);
    Battle* battle = GetBattle();
    if (!battle) return candidates;
    // In the main step a trap already in Traps has no targets, and one that is neither there nor
    // on the board may also aim at targets lying in Traps. These additions still pass the refusal
    // filter below.
    if (Kinds().trap && battle->currentStep == GameStep::Main) {
        if (cardLocation == CardLocation::Traps) return {};
        if (cardLocation != CardLocation::Board && player) {
            for (auto& t : player->GetAllTargets())
                if (t->cardLocation == CardLocation::Traps) candidates.push_back(t);
        }
    }
    TargetList out;
    out.reserve(candidates.size());
    // Gathered once for all candidates; the list also keeps the refusing cards alive while they
    // are asked.
    const auto refusers = ActiveModifiers<IPreventTargeting>(*battle);
    for (const auto& candidate : candidates) {
        bool allowed = true;
        // Every refusing card is asked about every candidate, also after a refusal.
        for (const auto& m : refusers)
            if (!m.hook->CanCardTarget(this, candidate)) allowed = false;
        if (allowed) out.push_back(candidate);
    }
    return out;
}

// ---- power and hit points -------------------------------------------------------------------

int Unit::GetPower(const TargetPtr& target) {
    if (!target) {
        // The running value travels in a target of its own, taken only when a modifier asks: a
        // fresh target, or the one kept from an earlier call that nobody holds any more.
        int amount = GetInitialPower();
        if (!runData) return std::max(amount, 0);
        TargetPtr t;
        auto ask = [&](IPowerModifier& m) {
            if (!t) t = FreshRunningTarget();
            t->amount = amount;
            amount = m.ModifyPower(this, t);
        };
        if (InBattle(runData)) {
            if (HasAugmentingDie(*this)) amount = AddSat(amount, 1);
            ForEachActiveModifier<IPowerModifier>(*GetBattle(), ask);
        } else {
            for (const auto& m : OwnModifiers<IPowerModifier>(*this)) ask(*m.hook);
        }
        return std::max(amount, 0);
    }
    const TargetPtr& t = target;
    t->amount = GetInitialPower();
    if (!runData) return std::max(t->amount, 0);
    if (InBattle(runData)) {
        if (HasAugmentingDie(*this)) t->amount = AddSat(t->amount, 1);
        ForEachActiveModifier<IPowerModifier>(*GetBattle(), [&](IPowerModifier& m) { t->amount = m.ModifyPower(this, t); });
    } else {
        for (const auto& m : OwnModifiers<IPowerModifier>(*this)) t->amount = m.hook->ModifyPower(this, t);
    }
    return std::max(t->amount, 0);
}

// The maximum is worked out anew on each call and the initialHP field is never changed, so a
// modifier's effect ends as soon as its card stops being active.
int Unit::GetInitialHP() {
    int value = initialHP;
    if (!runData) return std::max(value, 0);
    if (InBattle(runData)) {
        if (HasAugmentingDie(*this)) value = AddSat(value, 1);
        ForEachActiveModifier<IMaxHitPointsModifier>(
            *GetBattle(), [&](IMaxHitPointsModifier& m) { value = m.ModifyMaxHitPoints(this, value); });
    } else {
        for (const auto& m : OwnModifiers<IMaxHitPointsModifier>(*this)) value = m.hook->ModifyMaxHitPoints(this, value);
    }
    return std::max(value, 0);
}

int Unit::GetHP(bool noAura) {
    (void)noAura;
    // Damage is stored as missingHP, apart from the maximum. With 2 missing, a maximum of 5 gives
    // 3, and a +2 modifier lifts that to 5 without touching the damage.
    return SubSat(GetInitialHP(), missingHP);
}

// Unlike a unit's, this maximum gets no die bonus and no floor at zero, and modifiers are asked
// whenever there is a battle object, without the InBattle test.
int Fort::GetInitialHP() {
    int value = initialHP;
    if (Battle* battle = GetBattle())
        ForEachActiveModifier<IMaxHitPointsModifier>(
            *battle, [&](IMaxHitPointsModifier& m) { value = m.ModifyMaxHitPoints(this, value); });
    return value;
}

int Fort::GetHP() { return SubSat(GetInitialHP(), missingHP); }

// ---- attack and block -----------------------------------------------------------------------

bool Unit::CanAttack(const TargetPtr& target) {
    // The first refusal ends the search, so later hooks are not asked. Tapped is tested last,
    // which means hooks are asked about tapped units too; without a battle it alone decides.
    if (Battle* battle = GetBattle())
        for (const auto& m : ActiveModifiers<IPreventAttack>(*battle))
            if (!m.hook->CanUnitAttack(this, target)) return false;
    return !tapped;
}

// The blocker is this object; the `unit` argument plays no part. Refusals work as in CanAttack.
bool Unit::CanBlock(Unit* unit, Unit* attacker) {
    (void)unit;
    if (Battle* battle = GetBattle())
        for (const auto& m : ActiveModifiers<IPreventBlock>(*battle))
            if (!m.hook->CanUnitBlock(this, attacker)) return false;
    return !tapped;
}

}  // namespace fb
