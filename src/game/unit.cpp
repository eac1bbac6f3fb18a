// Unit: target lists, lane queries, tapping, damage, healing and destruction.
#include "game/unit.h"

#include <algorithm>

#include "game/battle.h"
#include "game/clamp.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/run_data.h"

namespace fb {

bool Unit::HasAssassin() const { return HasEffect({"Assassin", "AssassinEOT"}); }
bool Unit::HasDeadly() const { return HasEffect({"Deadly", "DeadlyEOT"}); }

// ---- targets --------------------------------------------------------------------------------

TargetList Unit::GetTargets(bool forAI) {
    Battle* battle = GetBattle();
    // During the warcry step a unit with a warcry offers its warcry targets; in other steps, or
    // without one, the base list applies.
    if (auto* warcry = dynamic_cast<IWarcry*>(this); warcry && battle && battle->currentStep == GameStep::WarcryTrigger)
        return warcry->GetValidWarcryTargets(false);
    return Card::GetTargets(forAI);
}

// The current step picks the list. In the main step a unit on the board looks for places to swap
// to, and one elsewhere looks for places to be summoned. Steps not named here give no targets.
TargetList Unit::GetOverridableTargets(bool forAI) {
    Battle* battle = GetBattle();
    if (!battle) return {};
    switch (battle->currentStep) {
        case GameStep::Defending: return GetValidDefendingTargets(false);
        case GameStep::Attacking: return GetValidAttackingTargets(false);
        case GameStep::Main:
            return cardLocation == CardLocation::Board ? GetValidSwappingTargets() : GetValidSummonTargets(forAI);
        default: return {};
    }
}

TargetList Unit::GetValidAttackingTargets(bool forAI) {
    (void)forAI;
    // A tapped unit cannot attack, nor can one that is off the board or has no owner.
    if (tapped || cardLocation != CardLocation::Board || !player) return {};
    Player* opponent = player->GetOpponent();
    if (!opponent) return {};
    const bool assassin = HasAssassin();
    TargetList out;
    for (auto& t : opponent->GetAllTargets()) {
        CardPtr named = t->GetDefenderCard(runData);
        // A target is dropped unless a branch below accepts it, so one that names no card, or a
        // card that is neither fort nor unit, is left out.
        bool keep = false;
        if (auto* fort = dynamic_cast<Fort*>(named.get())) {
            keep = fort->GetHP() > 0;
        } else if (auto* unit = dynamic_cast<Unit*>(named.get())) {
            // Enemy units can be attacked directly only by an assassin, and only while they are on
            // the board.
            keep = assassin && unit->player == opponent && unit->cardLocation == CardLocation::Board;
        }
        // CanAttack has the last word, even on a fort or unit accepted above.
        if (keep && CanAttack(t)) out.push_back(t);
    }
    return out;
}

TargetList Unit::GetValidDefendingTargets(bool forAI) {
    (void)forAI;
    if (tapped || cardLocation != CardLocation::Board || !player) return {};
    Battle* battle = GetBattle();
    if (!battle || !battle->attackingTarget) return {};
    CardPtr attacker = runData->GetCardBySaveID(battle->attackingTarget->sourceCardSaveID);
    CardPtr attacked = runData->GetCardBySaveID(battle->attackingTarget->defenderSaveID);
    // The attack record names the attacker as its source and the attacked card as its defender.
    // Blocking depends on the attacked card's lane: if it stands in lane 2, a unit in lane 1 gets
    // no targets.
    if (!attacker || !attacked || attacked->laneIndex != laneIndex) return {};
    Player* opponent = player->GetOpponent();
    if (!opponent) return {};
    TargetList out;
    for (auto& t : opponent->GetAllTargets()) {
        // The blocker's target is the opponent's own entry naming the attacker, not a new one,
        // because targets are compared by identity. The search ends at that entry, so the result
        // holds at most one target.
        if (t->defenderSaveID != attacker->saveID) continue;
        if (CanBlock(nullptr, dynamic_cast<Unit*>(attacker.get()))) out.push_back(t);
        break;
    }
    return out;
}

TargetList Unit::GetValidSwappingTargets() {
    if (!player) return {};
    const auto units = player->GetBoardUnits();
    auto unitAt = [&](int lane, int slot) {
        return std::any_of(units.begin(), units.end(), [&](const std::shared_ptr<Unit>& u) {
            return u->laneIndex == lane && u->slotIndex == slot;
        });
    };
    TargetList out;
    for (auto& t : player->GetAllTargets()) {
        // Trap and fort places are skipped first. What remains must name a unit or be a place on
        // the board.
        if (t->cardLocation == CardLocation::Traps || t->cardLocation == CardLocation::Forts) continue;
        CardPtr named = t->GetDefenderCard(runData);
        if (!dynamic_cast<Unit*>(named.get()) && t->cardLocation != CardLocation::Board) continue;
        // The unit's own place is no swap, whether the target names the unit or just matches its
        // lane and slot.
        if (named.get() == this || (t->laneIndex == laneIndex && t->slotIndex == slotIndex)) continue;
        // A target naming no card may still point at a place where a unit stands; dropping it
        // keeps that place from passing as empty.
        if (!named && unitAt(t->laneIndex, t->slotIndex)) continue;
        out.push_back(t);
    }
    return out;
}

TargetList Unit::GetValidSummonTargets(bool forAI) {
    if (!player) return {};
    const bool isTrap = dynamic_cast<ITrap*>(this) != nullptr;
    const auto units = player->GetBoardUnits();
    auto unitAt = [&](int lane, int slot) -> Unit* {
        for (const auto& u : units)
            if (u->laneIndex == lane && u->slotIndex == slot) return u.get();
        return nullptr;
    };
    // The cost matters only to the AI filter at the end of the loop, so it is left at 0 otherwise.
    const int ownCost = forAI ? GetCost(nullptr) : 0;
    TargetList out;
    for (auto& t : player->GetAllTargets()) {
        // Board places suit any unit; trap places are open only to units that are also traps.
        const bool zoneOk = t->cardLocation == CardLocation::Board || (isTrap && t->cardLocation == CardLocation::Traps);
        if (!zoneOk) continue;
        CardPtr named = t->GetDefenderCard(runData);
        // For a named unit the other slot of its lane is checked: a unit in slot 0 can be replaced
        // only when slot 1 is taken too.
        if (auto* unit = dynamic_cast<Unit*>(named.get()); unit && unit->player == player &&
                                                            unit->cardLocation == CardLocation::Board) {
            // A replacement only in a full lane.
            if (!unitAt(unit->laneIndex, unit->slotIndex == 0 ? 1 : 0)) continue;
        } else if (!named) {
            if (t->cardLocation == CardLocation::Board && unitAt(t->laneIndex, t->slotIndex)) continue;
        }
        // The AI does not give up a costlier card for this one: at cost 3 it may replace a 3 but
        // not a 4.
        if (forAI && named && named->GetCost(nullptr) > ownCost) continue;
        out.push_back(t);
    }
    return out;
}

// ---- lane queries ---------------------------------------------------------------------------

std::shared_ptr<Dice> Unit::GetAumentingDice() {
    if (!player || saveID <= 0) return nullptr;  // 0 and -1 name no unit
    for (const CardPtr& c : player->cards) {
        if (!c || c->cardLocation == CardLocation::RemovedFromGame) continue;
        // The returned pointer shares ownership with the card entry, so the die stays alive as
        // long as the caller holds it.
        if (Dice* d = c->Kinds().dice; d && d->augmentedUnitSaveID == saveID) return std::shared_ptr<Dice>(c, d);
    }
    return nullptr;
}

std::shared_ptr<Dice> Unit::GetShieldInLane() {
    if (!player) return nullptr;
    // Dice are searched in list order, and the first shield in this lane is returned.
    for (auto& d : player->GetDice())
        if (d->cardLocation == CardLocation::Shield && d->laneIndex == laneIndex) return d;
    return nullptr;
}

std::shared_ptr<Fort> Unit::GetFortInLane() {
    if (!player) return nullptr;
    for (auto& f : player->GetForts())
        if (f->cardLocation == CardLocation::Forts && f->laneIndex == laneIndex) return f;
    return nullptr;
}

CardPtr Unit::GetTrapInLane() {
    if (!player) return nullptr;
    for (auto& c : player->GetPlacedTraps())
        if (c->laneIndex == laneIndex) return c;
    return nullptr;
}

// ---- state changes --------------------------------------------------------------------------

bool Unit::Tap(Card* sourceCard, bool attack) {
    (void)sourceCard;
    // Tapping a tapped unit returns false and raises no event, so listeners hear only of real
    // changes.
    if (tapped) return false;
    tapped = true;
    auto e = std::make_shared<GameEventUnitTapped>();
    e->unitSaveID = saveID;
    e->attack = attack;
    Raise(e);
    return true;
}

bool Unit::UnTap(Card* sourceCard) {
    (void)sourceCard;
    if (!tapped) return false;
    tapped = false;
    auto e = std::make_shared<GameEventUnitUnTapped>();
    e->unitSaveID = saveID;
    Raise(e);
    return true;
}

void Unit::ChangeBoardPosition(int newLaneIndex, int newSlotIndex) {
    auto e = std::make_shared<GameEventUnitChangedBoardPosition>();
    e->unitSaveID = saveID;
    // The old place is copied before it is overwritten. The event goes out after the move, so
    // listeners find the unit at its new place.
    e->oldLaneIndex = laneIndex;
    e->oldSlotIndex = slotIndex;
    laneIndex = newLaneIndex;
    slotIndex = newSlotIndex;
    e->laneIndex = laneIndex;
    e->slotIndex = slotIndex;
    Raise(e);
}

void Unit::TakeDamage(Card* sourceCard, int damageAmount) {
    // This reference keeps the unit alive to the end of the call, even if a listener drops the
    // last other one.
    CardPtr keep = SharedFromThis();
    missingHP = AddSat(missingHP, damageAmount);
    auto e = std::make_shared<GameEventUnitTookDamage>();
    e->unitSaveID = saveID;
    e->sourceCardSaveID = SaveIDOf(sourceCard);
    e->amount = damageAmount;
    Raise(e);
    // HP is read after the event, so whatever listeners changed counts. Returning here keeps a
    // deadly source from destroying the unit a second time below.
    if (GetHP() <= 0) {
        DestroyUnit(sourceCard);
        return;
    }
    auto* sourceUnit = dynamic_cast<Unit*>(sourceCard);
    // Any damage above 0 from a deadly unit destroys this one even with HP left; a hit of 0 does
    // not.
    if (damageAmount > 0 && sourceUnit && sourceUnit->HasDeadly()) DestroyUnit(sourceCard);
}

void Unit::DestroyUnit(Card* sourceCard) {
    CardPtr keep = SharedFromThis();
    auto before = std::make_shared<GameEventBeforeUnitDestroyed>();
    before->unitSaveID = saveID;
    before->sourceCardSaveID = SaveIDOf(sourceCard);
    // Raised first, while the unit still has its location, die and damage for listeners to read.
    Raise(before);
    // These values stay in the final event when no die augments the unit.
    int32_t dieSaveID = -1;
    int32_t dieNumber = 0;
    if (auto die = GetAumentingDice()) {
        // The die's id and number are saved before it is hidden, so the event reports them
        // whatever hiding changes.
        dieSaveID = die->saveID;
        dieNumber = die->currentNumber;
        die->HideDice(this, false);
    }
    // The place is saved before the move to the discard pile, because the final event reports
    // where the unit stood.
    const CardLocation oldLocation = cardLocation;
    const int32_t oldLane = laneIndex;
    const int32_t oldSlot = slotIndex;
    cardLocation = CardLocation::DiscardPile;
    // The reset follows the move, so effects being removed already find the unit in the discard
    // pile.
    ResetUnit();
    auto e = std::make_shared<GameEventUnitDestroyed>();
    e->unitSaveID = saveID;
    e->sourceCardSaveID = SaveIDOf(sourceCard);
    e->oldLocation = oldLocation;
    e->oldLaneIndex = oldLane;
    e->oldSlotIndex = oldSlot;
    e->oldEtchDiceSaveID = dieSaveID;
    e->oldDiceNumber = dieNumber;
    Raise(e);
}

void Unit::HealUnit(Card* sourceCard, int healAmount) {
    // Missing HP stops at 0: healing 5 with 2 missing leaves 0, yet the event still reports 5.
    missingHP = std::max<int32_t>(0, SubSat(missingHP, healAmount));
    auto e = std::make_shared<GameEventUnitHealed>();
    e->unitSaveID = saveID;
    e->sourceCardSaveID = SaveIDOf(sourceCard);
    e->amount = healAmount;
    Raise(e);
}

void Unit::ResetUnit() {
    missingHP = 0;
    // Cleared directly rather than through UnTap, so a reset raises no untap event.
    tapped = false;
    for (const auto& related : GetRelatedCards()) {
        auto effect = std::dynamic_pointer_cast<Effect>(related);
        // Permanent effects stay on the unit through a reset, and so through its destruction.
        if (effect && !effect->isPermanent) effect->RemoveThisEffect(this);
    }
}

// Only announces the passive; the unit's own state is left as it is.
void Unit::TriggerPassive() {
    auto e = std::make_shared<GameEventUnitTriggeredPassive>();
    e->unitSaveID = saveID;
    Raise(e);
}

}  // namespace fb
