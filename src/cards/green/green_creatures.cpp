/*
 * Implements the Green creatures as reactions to a few entry points: warcry when played, fort
 * break, game events, and rule queries such as cost, damage and targeting. Many event handlers
 * first ask IsCombatStart whether this creature's combat is starting with a suitable die, then
 * buff, draw or grant an effect. Several cards grow stronger with the mix of factions on the
 * owner's board. The file-local helpers cover an ownerless card, so most callers need no check of
 * their own.
 */
#include "cards/green/green_creatures.h"

#include <set>

#include "cards/mechanisms/mechanisms.h"
#include "game/battle.h"
#include "game/run_data.h"

namespace fb {

namespace {
constexpr Faction kGreen = Faction::Green;

// The number of different factions among the owner's board units, this card included.
int DistinctFactions(const Card& self) {
    // The set drops duplicates: three Green units and one Blue unit count as 2. Without an owner
    // the answer is 0, which fails the thresholds below.
    if (!self.player) return 0;
    std::set<Faction> factions;
    for (auto& unit : self.player->GetBoardUnits()) factions.insert(unit->faction);
    return static_cast<int>(factions.size());
}

// An ownerless card gets an empty list, so callers can loop over or count the result directly.
UnitList OwnUnitsWhere(const Card& self, const std::function<bool(Unit&)>& test) {
    return self.player ? BoardUnitsWhere(*self.player, test) : UnitList{};
}

// The target names this very card.
bool NamesCard(const Card& self, const TargetPtr& target) {
    // Compares the resolved card by address, so another copy of the same card does not match. A
    // null target names nothing.
    return target && DefenderOf(self, target).get() == &self;
}

// SummonUnit takes a shared pointer. This one shares ownership with the existing owners, which a
// new pointer made from this would not do.
std::shared_ptr<Unit> SelfAsUnit(Unit& self) { return std::dynamic_pointer_cast<Unit>(self.SharedFromThis()); }

// A board slot of the player that no board unit of that player holds.
bool SlotIsFree(const Player& player, int lane, int slot) {
    // Valid places are lanes 0 to 2 with slots 0 and 1. A position outside that range is reported
    // as not free, so nobody is summoned there.
    if (lane < 0 || lane > 2 || slot < 0 || slot > 1) return false;
    for (auto& unit : player.GetBoardUnits())
        if (unit->laneIndex == lane && unit->slotIndex == slot) return false;
    return true;
}
}  // namespace

GreenCreature03::GreenCreature03() { SetCreatureStats(*this, kGreen, 4, 5, 4); }
GreenCreature04::GreenCreature04() { SetCreatureStats(*this, kGreen, 2, 2, 3); }
GreenCreature05::GreenCreature05() { SetCreatureStats(*this, kGreen, 5, 4, 8); }
GreenCreature07::GreenCreature07() { SetCreatureStats(*this, kGreen, 2, 1, 4); }

// ---- GreenCreature01: set trap, comes out when an own creature of its lane dies ------------

GreenCreature01::GreenCreature01() { SetCreatureStats(*this, kGreen, 3, 3, 3); }

// The slot is looked up before the trap springs. When the lane has no empty slot, the card stays
// set and can react to a later death.
void GreenCreature01::GameEventOccured(const GameEventPtr& e) {
    if (!OwnUnitDiedInTrapLane(*this, *e, /*enemyTurnOnly=*/true) || !player) return;
    if (TargetPtr slot = FirstEmptySlotInLane(*player, laneIndex)) SpringAndSummonSelf(*this, *slot);
}

// ---- GreenCreature02 -----------------------------------------------------------------------

GreenCreature02::GreenCreature02() { SetCreatureStats(*this, kGreen, 4, 5, 4); }

void GreenCreature02::PerformWarcry(const TargetPtr&) { DrawFor(*this); }

void GreenCreature02::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>&) { DrawFor(*this, 2); }

// ---- GreenCreature06: Red cards can not target it ------------------------------------------

GreenCreature06::GreenCreature06() { SetCreatureStats(*this, kGreen, 4, 4, 3); }

// Refuses only when both conditions hold: the card is Red and the target is this creature. Red
// cards may still target its neighbours.
bool GreenCreature06::CanCardTarget(Card* card, const TargetPtr& target) {
    return !(card && card->faction == Faction::Red && NamesCard(*this, target));
}

// ---- GreenCreature08 -----------------------------------------------------------------------

GreenCreature08::GreenCreature08() { SetCreatureStats(*this, kGreen, 4, 5, 4); }

void GreenCreature08::PerformWarcry(const TargetPtr&) {
    // Counts the owner's units of other factions. Two Yellow and one Blue give a lasting buff of 3
    // and 3; with none, no buff is applied.
    const int n = static_cast<int>(OwnUnitsWhere(*this, [](Unit& u) { return u.faction != kGreen; }).size());
    if (n > 0) BuffLasting(*this, this, n, n);
}

// ---- GreenCreature09 -----------------------------------------------------------------------

GreenCreature09::GreenCreature09() { SetCreatureStats(*this, kGreen, 3, 0, 5); }

// Adds to the base result instead of replacing it, so whatever Unit::GetFortDamage works out still
// counts.
int GreenCreature09::GetFortDamage() { return Unit::GetFortDamage() + 1; }

void GreenCreature09::GameEventOccured(const GameEventPtr& e) {
    auto* blocking = EventAs<GameEventUnitBeforeBlocking>(e);
    // The blocker is the defender in this event. The draw needs a Yellow die, although the
    // creature itself is Green.
    if (blocking && blocking->defenderSaveID == saveID && HasDie(*this, DieOf(Faction::Yellow))) {
        TriggerPassive();
        DrawFor(*this);
    }
}

// ---- GreenCreature10: set trap that guards the fort of its lane ----------------------------

GreenCreature10::GreenCreature10() { SetCreatureStats(*this, kGreen, 3, 3, 2); }

// True only while this card lies set as a trap, and only for its owner's fort in the same lane. On
// the board or in the hand it protects nothing.
bool GreenCreature10::GuardsFort(const Card* card) const {
    return cardLocation == CardLocation::Traps && card && dynamic_cast<const Fort*>(card) &&
           card->player == player && card->laneIndex == laneIndex;
}

// First of two ways to spring: the declared attack. Without a known attacker the trap stays set,
// and ModifyDamage can still answer the damage.
void GreenCreature10::GameEventOccured(const GameEventPtr& e) {
    auto attack = FortAttackedInTrapLane(*this, *e);
    if (!attack || !attack->attacker) return;
    TriggerThisTrapAndDiscard();
    attack->attacker->DestroyUnit(this);
}

// Second way to spring: damage reaching the guarded fort while the trap is still set. The damage
// becomes 0 whatever its source, but only a living unit on the board springs the trap and is
// destroyed. Damage from a spell, for example, is cancelled and the trap remains.
int GreenCreature10::ModifyDamage(Card* defender, Card* sourceCard, int damageAmount) {
    if (!GuardsFort(defender)) return damageAmount;
    auto* unit = dynamic_cast<Unit*>(sourceCard);
    if (unit && unit->cardLocation == CardLocation::Board && unit->GetHP() > 0) {
        // Sprung before the unit is destroyed, so that anything the destruction sets off finds the
        // trap already triggered.
        TriggerThisTrapAndDiscard();
        unit->DestroyUnit(this);
    }
    return 0;
}

// ---- GreenCreature11 -----------------------------------------------------------------------

GreenCreature11::GreenCreature11() { SetCreatureStats(*this, kGreen, 5, 3, 3); }

void GreenCreature11::PerformWarcry(const TargetPtr&) {
    Player* enemy = Opponent(*this);
    // Only the first buff value grows with the enemy board: three enemy units give 3 and 0.
    const int n = enemy ? static_cast<int>(enemy->GetBoardUnits().size()) : 0;
    BuffLasting(*this, this, n, 0);
}

void GreenCreature11::GameEventOccured(const GameEventPtr& e) {
    if (IsCombatStart(*this, *e, DieOf(kGreen))) Grant<AssassinEOT>(*this, this);
}

// ---- GreenCreature12 -----------------------------------------------------------------------

GreenCreature12::GreenCreature12() { SetCreatureStats(*this, kGreen, 3, 1, 1); }

// The location test matters as much as the type test: a trap card that is not currently set is no
// valid choice.
TargetList GreenCreature12::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, [](Card& c) {
        return dynamic_cast<ITrap*>(&c) && c.cardLocation == CardLocation::Traps;
    });
}

void GreenCreature12::PerformWarcry(const TargetPtr& target) {
    CardPtr trap = DefenderOf(*this, target);
    // Checked again on resolving, because the target may by now name a card that has left the trap
    // zone.
    if (!trap || trap->cardLocation != CardLocation::Traps) return ThisCardFizzles();
    trap->DiscardCard(this);
}

void GreenCreature12::GameEventOccured(const GameEventPtr& e) {
    if (!IsCombatStart(*this, *e, DieOf(kGreen))) return;
    // Leaves out this creature and allies of other factions, so it never buffs itself.
    for (auto& ally : OwnUnitsWhere(*this, [this](Unit& u) { return &u != this && u.faction == kGreen; }))
        BuffUntilTurnEnds(*ally, this, 1, 1);
}

// ---- GreenCreature13 -----------------------------------------------------------------------

GreenCreature13::GreenCreature13() { SetCreatureStats(*this, kGreen, 1, 1, 1); }

// Looks back through this turn's events for a card of another faction that the owner played from
// hand. The first match ends the search, so two such cards still give a single buff of 2 and 2.
// This creature's own play does not count, as it is Green.
void GreenCreature13::PerformWarcry(const TargetPtr&) {
    Battle* battle = GetBattle();
    if (!battle) return;
    for (auto& event : battle->GetEventsThisTurn()) {
        auto* played = EventAs<GameEventAfterCardPlayed>(event);
        if (!played || !played->fromHand) continue;
        CardPtr card = CardBySaveID(*this, played->cardSaveID);
        if (card && card->player == player && card->faction != kGreen) {
            BuffLasting(*this, this, 2, 2);
            return;
        }
    }
}

// ---- GreenCreature14 -----------------------------------------------------------------------

GreenCreature14::GreenCreature14() { SetCreatureStats(*this, kGreen, 5, 4, 4); }

// The event supplies the broken fort, and the creature enters a random empty slot of that fort's
// lane. If that lane is full it fizzles, even with room in other lanes.
void GreenCreature14::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) {
    CardPtr fort = e ? CardBySaveID(*this, e->fortSaveID) : nullptr;
    if (!fort || !player) return ThisCardFizzles();
    TargetList slots;
    for (auto& slot : player->GetEmptyUnitSlots())
        if (slot->laneIndex == fort->laneIndex) slots.push_back(slot);
    TargetPtr slot = PickRandom(slots);
    if (!slot) return ThisCardFizzles();
    player->SummonUnit(SelfAsUnit(*this), slot->laneIndex, slot->slotIndex);
}

// ---- GreenCreature15 -----------------------------------------------------------------------

GreenCreature15::GreenCreature15() { SetCreatureStats(*this, kGreen, 3, 1, 1); }

void GreenCreature15::GameEventOccured(const GameEventPtr& e) {
    // More than 2 means at least three factions: Green, Blue and Red pass, while five units of two
    // factions do not. The warcry uses the same limit.
    if (IsCombatStart(*this, *e, DieOf(kGreen)) && DistinctFactions(*this) > 2) {
        TriggerPassive();
        DrawFor(*this);
    }
}

void GreenCreature15::PerformWarcry(const TargetPtr&) {
    if (DistinctFactions(*this) > 2) BuffLasting(*this, this, 3, 3);
}

// ---- GreenCreature16 -----------------------------------------------------------------------

GreenCreature16::GreenCreature16() { SetCreatureStats(*this, kGreen, 3, 4, 2); }

void GreenCreature16::GameEventOccured(const GameEventPtr& e) {
    // Reacts only to shields this creature broke itself, since the event's source must carry its
    // save id.
    auto* broken = EventAs<GameEventShieldDestroyed>(e);
    if (broken && broken->sourceCardSaveID == saveID) DrawFor(*this);
}

// ---- GreenCreature17 -----------------------------------------------------------------------

GreenCreature17::GreenCreature17() { SetCreatureStats(*this, kGreen, 3, 3, 3); }

void GreenCreature17::GameEventOccured(const GameEventPtr& e) {
    // Any die will do, but three factions are needed, the same limit as in GreenCreature15 written
    // the other way round.
    if (!IsCombatStart(*this, *e, AnyDie()) || DistinctFactions(*this) < 3) return;
    TriggerPassive();
    for (auto& ally : OwnUnitsWhere(*this, [this](Unit& u) { return &u != this; }))
        BuffUntilTurnEnds(*ally, this, 1, 1);
}

void GreenCreature17::PerformWarcry(const TargetPtr&) {
    if (!player || DistinctFactions(*this) < 3) return;
    // A die showing 5 becomes 6, and one already at 6 is left alone, so values do not pass 6 or
    // wrap round.
    for (auto& die : DiceInPlay(*player))
        if (die->currentNumber < 6) die->ChangeNumber(die->currentNumber + 1);
}

// ---- GreenCreature18 -----------------------------------------------------------------------

GreenCreature18::GreenCreature18() {
    SetCreatureStats(*this, kGreen, 3, 3, 3);
    // Innate, so the creature has Invade from the moment it is made, not through a later grant.
    AddInnate<Invade>(*this);
}

void GreenCreature18::GameEventOccured(const GameEventPtr& e) {
    if (IsCombatStart(*this, *e, AnyDie())) BuffUntilTurnEnds(*this, this, 3, 0);
}

// ---- GreenCreature19: Blue and Yellow cards can not target it ------------------------------

GreenCreature19::GreenCreature19() { SetCreatureStats(*this, kGreen, 5, 4, 4); }

// Same test as GreenCreature06 with two refused factions. A null card is never refused.
bool GreenCreature19::CanCardTarget(Card* card, const TargetPtr& target) {
    const bool refusedColour = card && (card->faction == Faction::Blue || card->faction == Faction::Yellow);
    return !(refusedColour && NamesCard(*this, target));
}

// ---- GreenCreature20 -----------------------------------------------------------------------

GreenCreature20::GreenCreature20() { SetCreatureStats(*this, kGreen, 4, 4, 3); }

void GreenCreature20::PerformWarcry(const TargetPtr&) {
    // The cast gives null for a failed draw as well as for a card that is no creature. A creature
    // of another faction, or one with no empty slot to go to, stays where the draw put it.
    auto drawn = std::dynamic_pointer_cast<Unit>(DrawFor(*this));
    if (!drawn || drawn->faction != kGreen || !player) return;
    if (TargetPtr slot = RandomEmptySlot(*player)) player->SummonUnit(drawn, slot->laneIndex, slot->slotIndex);
}

// A death while etched to a Green die gives a chance to return. The position and die are read from
// the event's old values, since the creature has already left its place. The front card of the
// pile is discarded in any case, and its faction then decides: a Green creature brings this one
// back to its former slot, anything else does not.
void GreenCreature20::GameEventOccured(const GameEventPtr& e) {
    auto* died = DestroyedSelf(*this, *e);
    if (!died || !player) return;
    auto die = CardAs<Dice>(*this, died->oldEtchDiceSaveID);
    if (!die || die->faction != kGreen) return;
    CardList pile = player->GetCardsAtLocation(CardLocation::DrawPile);
    if (pile.empty()) return ThisCardFizzles();
    CardPtr top = pile.front();
    top->DiscardCard(this);
    auto* unit = dynamic_cast<Unit*>(top.get());
    // Checked after the discard, because by then another unit may have taken the slot.
    if (unit && unit->faction == kGreen && SlotIsFree(*player, died->oldLaneIndex, died->oldSlotIndex))
        player->SummonUnit(SelfAsUnit(*this), died->oldLaneIndex, died->oldSlotIndex);
}

// ---- GreenCreature21 -----------------------------------------------------------------------

GreenCreature21::GreenCreature21() { SetCreatureStats(*this, kGreen, 3, 3, 3); }

TargetList GreenCreature21::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Own, forAI, IsBoardUnitOf(Faction::Yellow));
}

// The target is resolved again, and a choice that is no longer a unit fizzles. Otherwise the unit
// gets a lasting buff of 1 and 2.
void GreenCreature21::PerformWarcry(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit) return ThisCardFizzles();
    BuffLasting(*unit, this, 1, 2);
}

// ---- GreenCreature22 -----------------------------------------------------------------------

GreenCreature22::GreenCreature22() { SetCreatureStats(*this, kGreen, 8, 8, 8, Rarity::Legend); }

int GreenCreature22::GetFortDamage() { return Unit::GetFortDamage() + 1; }

// Changes only its own cost, by 2 for each of the owner's forts at 0 hit points or less. A running
// cost of 8 with two fallen forts becomes 4.
int GreenCreature22::ModifyCost(Card* card, int amount) {
    if (card != this || !player) return amount;
    int fallen = 0;
    for (auto& fort : player->GetForts())
        if (fort->GetHP() <= 0) ++fallen;
    return amount - 2 * fallen;
}

void GreenCreature22::GameEventOccured(const GameEventPtr& e) {
    if (!IsCombatStart(*this, *e, AnyDie())) return;
    TriggerPassive();
    // Lasts until the turn ends, so it has to be granted anew at each combat.
    Grant<InvadeEOT>(*this, this);
}

// ---- GreenCreature23 -----------------------------------------------------------------------

GreenCreature23::GreenCreature23() { SetCreatureStats(*this, kGreen, 4, 3, 5, Rarity::Legend); }

// The warcry discards every placed enemy trap, while the combat effect below removes one at
// random.
void GreenCreature23::PerformWarcry(const TargetPtr&) {
    Player* enemy = Opponent(*this);
    if (!enemy) return;
    for (auto& trap : enemy->GetPlacedTraps()) trap->DiscardCard(this);
}

void GreenCreature23::GameEventOccured(const GameEventPtr& e) {
    if (!IsCombatStart(*this, *e, DieOf(kGreen))) return;
    Player* enemy = Opponent(*this);
    CardList traps = enemy ? enemy->GetPlacedTraps() : CardList{};
    // Has to come before PickRandom, whose result is used without a null check. It also keeps the
    // passive from being announced when there is nothing to discard.
    if (traps.empty()) return;
    TriggerPassive();
    PickRandom(traps)->DiscardCard(this);
}

// ---- GreenCreature24 -----------------------------------------------------------------------

GreenCreature24::GreenCreature24() {
    SetCreatureStats(*this, kGreen, 6, 6, 6, Rarity::Legend);
    AddInnate<Deadly>(*this);
}

void GreenCreature24::GameEventOccured(const GameEventPtr& e) {
    auto* hit = EventAs<GameEventFortTookDamage>(e);
    // Needs damage dealt by this creature and a Yellow die. The heal goes to a random fort of its
    // own side, not to the one that was hit.
    if (hit && hit->sourceCardSaveID == saveID && player && HasDie(*this, DieOf(Faction::Yellow))) {
        TriggerPassive();
        if (auto fort = PickRandom(player->GetForts())) fort->HealFort(this, 1);
    }
    // Independent of the heal above: declaring an attack draws a card whatever die the creature
    // has.
    if (AttackDeclaredBy(*this, *e)) DrawFor(*this);
}

}  // namespace fb
