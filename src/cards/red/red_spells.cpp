/*
 * Resolves the Red spells, some cast on a chosen target and some set as traps. For a cast,
 * GetOverridableTargets offers the choices and PerformCastSpell looks the card up again, fizzling
 * when it is gone. Trap spells listen to events, and fire and discard themselves before applying
 * their effect. Several amounts come from the owner's dice, read at the moment the spell resolves.
 */
#include "cards/red/red_spells.h"

#include "cards/mechanisms/mechanisms.h"

namespace fb {

namespace {
constexpr Faction kRed = Faction::Red;

// The number of the owner's highest Red die in play, or 0 when it has none.
int HighestRedDie(const Card& self) {
    // Zero doubles as the signal for no die, which is why callers test for amount <= 0.
    if (!self.player) return 0;
    auto die = HighestDieInPlay(*self.player, kRed);
    return die ? die->currentNumber : 0;
}

UnitList EnemyUnitsInLane(const Card& self, int lane) {
    Player* enemy = Opponent(self);
    return enemy ? enemy->GetUnitsInLane(lane) : UnitList{};
}
}  // namespace

// ---- RedSpell01 ----------------------------------------------------------------------------

RedSpell01::RedSpell01() { SetSpellStats(*this, kRed, 3); }

TargetList RedSpell01::GetOverridableTargets(bool forAI) {
    // A human may also aim at an own unit; the AI is offered enemy units only.
    return TargetsNaming(*this, Sides::EnemyThenOwnForHuman, forAI, IsBoardUnit);
}

void RedSpell01::PerformCastSpell(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit || !player) return ThisCardFizzles();
    int damage = 2;
    // The high range is tested first, so it wins when several Red dice are in play: a 2 and a 5
    // give 5 damage, a 2 alone gives 4, and no Red die gives 2.
    if (DieInPlayShows(*player, kRed, 4, 6))
        damage = 5;
    else if (DieInPlayShows(*player, kRed, 1, 3))
        damage = 4;
    unit->TakeDamage(this, damage);
}

// ---- RedSpell02 ----------------------------------------------------------------------------

RedSpell02::RedSpell02() { SetSpellStats(*this, kRed, 2); }

void RedSpell02::GameEventOccured(const GameEventPtr& e) {
    if (!FortAttackedInTrapLane(*this, *e)) return;
    TriggerThisTrapAndDiscard();
    if (!player) return;
    // Buffs the owner's whole board, not just the units in the attacked lane.
    for (auto& unit : player->GetBoardUnits()) BuffUntilTurnEnds(*unit, this, 5, 0);
}

// ---- RedSpell03 ----------------------------------------------------------------------------

RedSpell03::RedSpell03() { SetSpellStats(*this, kRed, 2); }

void RedSpell03::GameEventOccured(const GameEventPtr& e) {
    auto attack = FortAttackedInTrapLane(*this, *e);
    if (!attack) return;
    // Read from the attack first, as the lane whose enemy units will be hit.
    const int lane = attack->fort->laneIndex;
    TriggerThisTrapAndDiscard();
    // Read after the trap has fired, so a Red die of 4 at that moment means 4 damage to each enemy
    // unit in the lane.
    const int amount = HighestRedDie(*this);
    if (amount <= 0) return;  // fired and spent
    DamageEach(EnemyUnitsInLane(*this, lane), this, amount);
}

// ---- RedSpell04 ----------------------------------------------------------------------------

RedSpell04::RedSpell04() { SetSpellStats(*this, kRed, 3); }

TargetList RedSpell04::GetOverridableTargets(bool forAI) {
    return TargetsNaming(*this, Sides::EnemyThenOwnForHuman, forAI, IsBoardUnit);
}

void RedSpell04::PerformCastSpell(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    const int amount = HighestRedDie(*this);
    // Without a Red die there is nothing to deal, so the cast fizzles even with a valid target.
    if (!unit || amount <= 0) return ThisCardFizzles();
    unit->TakeDamage(this, amount);
}

void RedSpell04::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>&) {
    const int amount = HighestRedDie(*this);
    Player* enemy = Opponent(*this);
    if (amount <= 0 || !enemy) return ThisCardFizzles();
    UnitList victims = enemy->GetBoardUnits();
    // Shuffling and then cutting the list to two picks distinct random victims. With one enemy
    // unit only that one is hit, and with none the wave does nothing.
    Shuffle(victims);
    if (victims.size() > 2) victims.resize(2);
    DamageEach(victims, this, amount);
}

// ---- RedSpell05 ----------------------------------------------------------------------------

RedSpell05::RedSpell05() { SetSpellStats(*this, kRed, 3); }

TargetList RedSpell05::GetOverridableTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, IsFort);
}

void RedSpell05::PerformCastSpell(const TargetPtr& target) {
    auto fort = DefenderAs<Fort>(*this, target);
    if (!fort || !player) return ThisCardFizzles();
    // The fort only names the lane: the units there take 3, the fort itself takes nothing from
    // this spell.
    DamageEach(EnemyUnitsInLane(*this, fort->laneIndex), this, 3);
    // Checked after the damage, and independent of whether the lane held any units.
    if (DieInPlayShows(*player, Faction::Yellow, 1, 2)) DrawFor(*this);
}

// ---- RedSpell06 ----------------------------------------------------------------------------

RedSpell06::RedSpell06() { SetSpellStats(*this, kRed, 5); }

TargetList RedSpell06::GetOverridableTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Own, forAI, IsBoardUnit);
}

void RedSpell06::PerformCastSpell(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit) return ThisCardFizzles();
    // Must be read before the unit is destroyed. A sacrificed unit of power 5 makes every
    // remaining unit on both sides, the owner's included, take 5.
    const int amount = unit->GetPower();
    unit->DestroyUnit(this);
    // The wave takes the board as it stands after the destruction and its reactions.
    DamageEach(AllBoardUnits(*this), this, amount);
}

}  // namespace fb
