/*
 * Sets the stats of the Yellow creatures in their constructors and implements their reactions in
 * event handlers, warcries, fort breaks and rule queries. A handler receives game events of many
 * kinds, so it first filters by event type, save ids, location or attached die and returns when
 * the event is not its own. Where a handler calls TriggerPassive, it does so before the effect
 * itself. Events name cards by save id, and these are looked up again and tested for null before
 * use. Some creatures keep no counters and instead recount the battle's events of the current
 * turn.
 */
#include "cards/yellow/yellow_creatures.h"

#include "cards/mechanisms/mechanisms.h"
#include "game/battle.h"

namespace fb {

namespace {
constexpr Faction kYellow = Faction::Yellow;

// The attack declaration of this card, named by unitSaveID or by the target's source card.
GameEventUnitAttackDeclared* AttackDeclaredByEither(const Card& self, GameEvent& e) {
    // A null result means the event is of another type or names another card. The target is tested
    // before its source card is read, because a declaration may come without one.
    auto* declared = EventAs<GameEventUnitAttackDeclared>(e);
    if (!declared) return nullptr;
    if (declared->unitSaveID == self.saveID) return declared;
    if (declared->target && declared->target->sourceCardSaveID == self.saveID) return declared;
    return nullptr;
}

// Events of the current turn (the battle's GetEventsThisTurn), or none without a battle.
std::vector<GameEventPtr> EventsThisTurn(const Card& self) {
    Battle* battle = self.GetBattle();
    return battle ? battle->GetEventsThisTurn() : std::vector<GameEventPtr>{};
}

// Compares the card's present owner with that of self. An id that matches no card gives false.
bool BelongsToOwner(const Card& self, int32_t saveID) {
    CardPtr card = CardBySaveID(self, saveID);
    return card && card->player == self.player;
}
}  // namespace

YellowCreature02::YellowCreature02() { SetCreatureStats(*this, kYellow, 4, 4, 5); }
YellowCreature04::YellowCreature04() { SetCreatureStats(*this, kYellow, 1, 1, 2); }
YellowCreature06::YellowCreature06() { SetCreatureStats(*this, kYellow, 2, 2, 3); }
YellowCreature09::YellowCreature09() { SetCreatureStats(*this, kYellow, 3, 3, 4); }

// ---- YellowCreature01 ----------------------------------------------------------------------

YellowCreature01::YellowCreature01() { SetCreatureStats(*this, kYellow, 6, 5, 3); }

// Draws one card for an attack, and a second one if a Yellow die is on this unit. The first draw
// does not depend on the die.
void YellowCreature01::GameEventOccured(const GameEventPtr& e) {
    if (!AttackDeclaredByEither(*this, *e)) return;
    TriggerPassive();
    DrawFor(*this);
    if (HasDie(*this, DieOf(kYellow))) DrawFor(*this);
}

// ---- YellowCreature03 ----------------------------------------------------------------------

YellowCreature03::YellowCreature03() { SetCreatureStats(*this, kYellow, 3, 4, 2); }

// Only this unit itself is refused as a blocker; who attacks makes no difference.
bool YellowCreature03::CanUnitBlock(Unit* card, Unit*) { return card != this; }

// The query can be about any attack, so the target's source must be this unit before its die
// matters. A missing target forces nothing.
bool YellowCreature03::MustAttackerBeBlocked(Unit*, const TargetPtr& target) {
    if (!target) return false;
    return target->GetSourceCard(runData).get() == this && HasDie(*this, DieOf(kYellow));
}

// ---- YellowCreature05 ----------------------------------------------------------------------

YellowCreature05::YellowCreature05() { SetCreatureStats(*this, kYellow, 3, 1, 5); }

// Springs only when the owner has at most one unit in the trap's lane, so 0 or 1 passes and 2 does
// not. The lane must also have an empty slot to summon into; otherwise the trap is left as it is.
void YellowCreature05::GameEventOccured(const GameEventPtr& e) {
    auto attack = FortAttackedInTrapLane(*this, *e);
    if (!attack || !player) return;
    if (player->GetUnitsInLane(laneIndex).size() > 1) return;
    if (TargetPtr slot = FirstEmptySlotInLane(*player, laneIndex)) SpringAndSummonSelf(*this, *slot);
}

// ---- YellowCreature07 ----------------------------------------------------------------------

YellowCreature07::YellowCreature07() { SetCreatureStats(*this, kYellow, 2, 3, 1); }

// Restricts blockers only while this unit is the attacker. A blocker of power 1 is refused and one
// of power 2 is allowed.
bool YellowCreature07::CanUnitBlock(Unit* card, Unit* attacker) {
    if (attacker != this || !card || card == this) return true;
    return card->GetPower() > 1;
}

// ---- YellowCreature08 ----------------------------------------------------------------------

YellowCreature08::YellowCreature08() { SetCreatureStats(*this, kYellow, 2, 2, 2); }

// Offers enemy board units that are still untapped and cost 5 or more, since a cost of 4 fails the
// test.
TargetList YellowCreature08::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, [](Card& c) {
        auto* unit = dynamic_cast<Unit*>(&c);
        return unit && IsBoardUnit(c) && !unit->tapped && c.GetCost() > 4;
    });
}

void YellowCreature08::PerformWarcry(const TargetPtr& target) {
    // Only the target's type is checked again here; the untapped and cost conditions are applied
    // when the target list is built.
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit) return ThisCardFizzles();
    unit->Tap(this, false);
}

// ---- YellowCreature10 ----------------------------------------------------------------------

YellowCreature10::YellowCreature10() { SetCreatureStats(*this, kYellow, 5, 4, 3); }

// Needs a Red die on this Yellow unit. One random shield die of the owner takes 1 damage, then a
// random enemy unit takes 3. The two halves are independent: with no shield to hurt, the enemy
// unit is still damaged.
void YellowCreature10::GameEventOccured(const GameEventPtr& e) {
    if (!AttackDeclaredByEither(*this, *e) || !HasDie(*this, DieOf(Faction::Red)) || !player) return;
    TriggerPassive();
    if (auto shield = PickRandom(ShieldDice(*player))) shield->TakeDamage(this, 1);
    if (auto unit = player->GetARandomEnemyUnit()) unit->TakeDamage(this, 3);
}

// ---- YellowCreature11 ----------------------------------------------------------------------

YellowCreature11::YellowCreature11() { SetCreatureStats(*this, kYellow, 5, 4, 4); }

void YellowCreature11::GameEventOccured(const GameEventPtr& e) {
    // A kill credited to this unit draws a card with no die needed and no check on where the unit
    // is.
    if (auto* destroyed = EventAs<GameEventUnitDestroyed>(e); destroyed && destroyed->sourceCardSaveID == saveID)
        DrawFor(*this);
    // The location check matters because the handler can run while the card is not on the board.
    // The drawn card must belong to this unit's owner, so an opponent's draw does not untap it.
    if (auto* draw = EventAs<GameEventPlayerDrawsCard>(e);
        draw && cardLocation == CardLocation::Board && BelongsToOwner(*this, draw->cardSaveID) &&
        HasDie(*this, DieOf(kYellow))) {
        TriggerPassive();
        UnTap(this);
    }
}

// ---- YellowCreature12 ----------------------------------------------------------------------

YellowCreature12::YellowCreature12() {
    SetCreatureStats(*this, kYellow, 4, 2, 6);
    AddInnate<Invade>(*this);
}

void YellowCreature12::GameEventOccured(const GameEventPtr& e) {
    // Without a Yellow die nothing happens at all, unlike YellowCreature01, where the die only
    // adds a second draw.
    if (!AttackDeclaredByEither(*this, *e) || !HasDie(*this, DieOf(kYellow))) return;
    TriggerPassive();
    DrawFor(*this);
}

// ---- YellowCreature13 ----------------------------------------------------------------------

YellowCreature13::YellowCreature13() { SetCreatureStats(*this, kYellow, 4, 3, 3); }

TargetList YellowCreature13::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, IsDieInPlay);
}

void YellowCreature13::PerformWarcry(const TargetPtr& target) {
    auto die = DefenderAs<Dice>(*this, target);
    if (!die) return ThisCardFizzles();
    die->ChangeNumber(1);
}

// Reacts when a shield die is about to block this unit and turns that die to 1. This needs no
// warcry target and no die on the unit, and it is repeated for each such block.
void YellowCreature13::GameEventOccured(const GameEventPtr& e) {
    auto* block = EventAs<GameEventShieldWillBlockAttacker>(e);
    if (!block || block->attackerSaveID != saveID) return;
    TriggerPassive();
    if (auto die = CardAs<Dice>(*this, block->shieldSaveID)) die->ChangeNumber(1);
}

// ---- YellowCreature14 ----------------------------------------------------------------------

YellowCreature14::YellowCreature14() { SetCreatureStats(*this, kYellow, 5, 4, 4); }

void YellowCreature14::PerformWarcry(const TargetPtr&) {
    if (!player) return;
    // Copied to a local so that the filter can capture a plain number. The filter takes the
    // owner's tapped units in this lane and would include this unit too if it were tapped.
    const int lane = laneIndex;
    for (auto& unit : BoardUnitsWhere(*player, [lane](Unit& u) { return u.laneIndex == lane && u.tapped; }))
        unit->UnTap(this);
}

void YellowCreature14::GameEventOccured(const GameEventPtr& e) {
    auto* destroyed = EventAs<GameEventShieldDestroyed>(e);
    // Any shield die of the owner counts, whatever its lane and whoever destroyed it.
    if (!destroyed || !BelongsToOwner(*this, destroyed->diceSaveID)) return;
    // The tapped check keeps the passive from being triggered when there is nothing to untap.
    if (!HasDie(*this, DieOf(kYellow)) || !tapped) return;
    TriggerPassive();
    UnTap(this);
}

// ---- YellowCreature15 ----------------------------------------------------------------------

YellowCreature15::YellowCreature15() { SetCreatureStats(*this, kYellow, 3, 3, 3); }

void YellowCreature15::GameEventOccured(const GameEventPtr& e) {
    if (!IsOwnTurnEnd(*this, *e, true)) return;
    int attacks = 0;
    // Counts every attack declaration of the turn without looking at who attacked. Two attacks
    // give nothing and three or more give a single draw. Without a battle the list is empty and
    // the count stays 0.
    for (auto& event : EventsThisTurn(*this))
        if (EventAs<GameEventUnitAttackDeclared>(event)) ++attacks;
    if (attacks <= 2) return;
    TriggerPassive();
    DrawFor(*this);
}

// ---- YellowCreature16 ----------------------------------------------------------------------

YellowCreature16::YellowCreature16() { SetCreatureStats(*this, kYellow, 1, 1, 1); }

// The shield must have been destroyed by this very unit; whose shield it was is not checked.
void YellowCreature16::GameEventOccured(const GameEventPtr& e) {
    auto* destroyed = EventAs<GameEventShieldDestroyed>(e);
    if (!destroyed || destroyed->sourceCardSaveID != saveID) return;
    TriggerPassive();
    DrawFor(*this);
}

// ---- YellowCreature17 ----------------------------------------------------------------------

YellowCreature17::YellowCreature17() { SetCreatureStats(*this, kYellow, 4, 4, 4); }

void YellowCreature17::PerformWarcry(const TargetPtr&) {
    if (!player) return;
    const int yellow = static_cast<int>(BoardUnitsWhere(*player, [](Unit& u) { return u.faction == Faction::Yellow; }).size());
    // Integer division pays one card per full pair: five yellow units draw 2, three draw 1. With
    // fewer than two the result is 0 and the draw is skipped.
    if (yellow / 2 > 0) DrawFor(*this, yellow / 2);
}

// ---- YellowCreature18 ----------------------------------------------------------------------

YellowCreature18::YellowCreature18() { SetCreatureStats(*this, kYellow, 3, 1, 3); }

void YellowCreature18::GameEventOccured(const GameEventPtr& e) {
    if (!DestroyedSelf(*this, *e)) return;
    TriggerPassive();
    // The fort in this unit's lane holds the effect, so the protection outlasts the dead creature.
    // With no fort there, only the passive is triggered.
    if (auto fort = GetFortInLane()) fort->ApplyEffect(std::make_shared<YellowCreature18Effect>(), this, 0);
}

// Stops each enemy unit on the board from attacking this turn. The card discards itself
// afterwards, even if there was no opponent to act on.
void YellowCreature18::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>&) {
    if (Player* enemy = Opponent(*this))
        for (auto& unit : enemy->GetBoardUnits()) Grant<PreventAttackEOT>(*unit, this);
    DiscardCard(this);
}

void YellowCreature18Effect::GameEventOccured(const GameEventPtr& e) {
    // The end of either player's turn removes the effect. The isRemoved test prevents a second
    // removal if another such event arrives.
    if (IsTurnEnd(*e) && !isRemoved) RemoveThisEffect(this);
}

bool YellowCreature18Effect::CanUnitAttack(Unit*, const TargetPtr& target) {
    if (!target || !parentCard) return true;
    // Compares identity, so only attacks whose defender is the card holding this effect are
    // refused. Other attacks, and queries without a target or a holder, are allowed.
    return target->GetDefenderCard(runData).get() != parentCard;
}

// ---- YellowCreature19 ----------------------------------------------------------------------

YellowCreature19::YellowCreature19() { SetCreatureStats(*this, kYellow, 2, 1, 2); }

void YellowCreature19::GameEventOccured(const GameEventPtr& e) {
    auto* destroyed = DestroyedSelf(*this, *e);
    if (!destroyed) return;
    auto killer = CardAs<Unit>(*this, destroyed->sourceCardSaveID);
    // The source of the destruction may be a spell or a unit that has itself left the board; both
    // end here.
    if (!killer || killer->cardLocation != CardLocation::Board) return;
    TriggerPassive();
    BuffLasting(*killer, this, -999, 0);
}

void YellowCreature19::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) {
    auto fort = e ? CardAs<Fort>(*this, e->fortSaveID) : nullptr;
    // A fort already at 0 or less is not raised again by the lasting bonus; the card fizzles.
    if (!fort || fort->GetHP() <= 0) return ThisCardFizzles();
    BuffLasting(*fort, this, 0, 1);
}

// ---- YellowCreature20 ----------------------------------------------------------------------

YellowCreature20::YellowCreature20() { SetCreatureStats(*this, kYellow, 2, 1, 2); }

void YellowCreature20::PerformWarcry(const TargetPtr&) { DiscardRandomHandCard(*this); }

void YellowCreature20::GameEventOccured(const GameEventPtr& e) {
    // The hand is tested first so that the passive is not triggered with nothing to discard.
    if (DestroyedSelf(*this, *e) && player && !HandCards(*player).empty()) {
        TriggerPassive();
        DiscardRandomHandCard(*this);
    }
    // Separate from the death reaction above, so both conditions are tested for every event.
    if (IsOwnTurnEnd(*this, *e, true)) {
        TriggerPassive();
        DrawFor(*this);
    }
}

// ---- YellowCreature21 ----------------------------------------------------------------------

YellowCreature21::YellowCreature21() { SetCreatureStats(*this, kYellow, 1, 1, 1); }

void YellowCreature21::GameEventOccured(const GameEventPtr& e) {
    if (auto* discarded = EventAs<GameEventCardDiscarded>(e);
        discarded && cardLocation == CardLocation::Board && BelongsToOwner(*this, discarded->cardSaveID)) {
        TriggerPassive();
        BuffUntilTurnEnds(*this, this, 1, 1);
    }
    if (AttackDeclaredBy(*this, *e) && player && !HandCards(*player).empty()) {
        TriggerPassive();
        // The returned card is still needed after the discard, because its faction decides on the
        // replacement draw. Discarding a Green card draws nothing, while a Yellow one does.
        CardPtr card = DiscardRandomHandCard(*this);
        if (card && card->faction == kYellow) DrawFor(*this);
    }
}

// ---- YellowCreature22 ----------------------------------------------------------------------

YellowCreature22::YellowCreature22() { SetCreatureStats(*this, kYellow, 6, 4, 7, Rarity::Legend); }

void YellowCreature22::GameEventOccured(const GameEventPtr& e) {
    auto* destroyed = EventAs<GameEventShieldDestroyed>(e);
    if (!destroyed || destroyed->sourceCardSaveID != saveID) return;
    int count = 0;
    for (auto& event : EventsThisTurn(*this))
        if (auto* shield = EventAs<GameEventShieldDestroyed>(event); shield && shield->sourceCardSaveID == saveID)
            ++count;
    // The turn's event list is expected to contain the current event already, so a count of 1
    // means the first shield this unit destroyed this turn. A second one gives 2 and is ignored,
    // which limits the draw and untap to once per turn.
    if (count != 1) return;
    TriggerPassive();
    DrawFor(*this);
    UnTap(this);
}

bool YellowCreature22::CanUnitBlock(Unit* card, Unit* attacker) {
    if (attacker != this || !card || !HasDie(*this, DieOf(kYellow))) return true;
    // The blocker's power is asked for as if it were fighting this unit, so that bonuses depending
    // on the opponent are counted. A power of 3 is refused and 4 may block. Without a Yellow die
    // on this unit there is no limit.
    auto asFought = std::make_shared<Target>();
    asFought->defenderSaveID = saveID;
    return card->GetPower(asFought) >= 4;
}

// ---- YellowCreature23 ----------------------------------------------------------------------

YellowCreature23::YellowCreature23() { SetCreatureStats(*this, kYellow, 5, 4, 5, Rarity::Legend); }

void YellowCreature23::GameEventOccured(const GameEventPtr& e) {
    if (IsCombatStart(*this, *e, AnyDie()) && player) {
        TriggerPassive();
        // Only the owner's other units without a die of their own receive the bonus.
        auto others = BoardUnitsWhere(*player, [this](Unit& u) { return &u != this && !u.GetAumentingDice(); });
        for (auto& unit : others) BuffUntilTurnEnds(*unit, this, 1, 1);
    }
    if (auto* destroyed = DestroyedSelf(*this, *e)) {
        // The die is taken from the destruction event, which recorded it, and not from the unit,
        // as the unit is already destroyed when this runs.
        auto die = CardAs<Dice>(*this, destroyed->oldEtchDiceSaveID);
        if (!die || die->faction != kYellow || !player) return;
        TriggerPassive();
        for (auto& unit : BoardUnitsWhere(*player, [](Unit& u) { return !u.GetAumentingDice() && u.tapped; }))
            unit->UnTap(this);
    }
}

// ---- YellowCreature24 ----------------------------------------------------------------------

YellowCreature24::YellowCreature24() { SetCreatureStats(*this, kYellow, 8, 6, 6, Rarity::Legend); }

void YellowCreature24::GameEventOccured(const GameEventPtr& e) {
    if (!AttackDeclaredBy(*this, *e) || !HasDie(*this, DieOf(kYellow))) return;
    TriggerPassive();
    DamageEachEnemyUnit(*this, 1);
}

int YellowCreature24::ModifyCost(Card* card, int amount) {
    // Changes only this card's own cost, and only until it is on the board.
    if (card != this || cardLocation == CardLocation::Board || !player) return amount;
    int units = 0;
    for (auto& c : HandCards(*player))
        if (dynamic_cast<Unit*>(c.get())) ++units;
    // Each unit card in the owner's hand takes off 1, this card included while it is there: an
    // amount of 8 with three units gives 5. The subtraction is done in 64 bits and cut at the
    // lowest int, so it cannot overflow; the cut is not a floor at zero.
    return static_cast<int>(std::max<int64_t>(static_cast<int64_t>(amount) - units, INT32_MIN));
}

void YellowCreature24::PerformWarcry(const TargetPtr&) {
    Player* enemy = Opponent(*this);
    if (!enemy) return;
    // Picks among the opponent's shield dice at random, and with none left the warcry does
    // nothing.
    if (auto die = PickRandom(ShieldDice(*enemy))) die->HideDice(this, true);
}

}  // namespace fb
