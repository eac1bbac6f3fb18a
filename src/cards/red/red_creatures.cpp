/*
 * Gives the Red creatures their printed stats and abilities. Constructors only fill in printed
 * values; everything else runs when the game calls an overridden hook for a warcry, a fort break
 * or an event. A handler first tests whether the event is the one it waits for, then gathers
 * candidates from the board or the dice, and only then deals damage, taps or buffs. The helpers at
 * the top turn a missing owner or opponent into an empty list or a zero, so card code needs no
 * extra null check before using them. Nothing is remembered between calls: owner, board and dice
 * are read afresh each time.
 */
#include "cards/red/red_creatures.h"

#include <algorithm>

#include "cards/mechanisms/mechanisms.h"

namespace fb {

namespace {
constexpr Faction kRed = Faction::Red;

// The own units of faction Red on the board, this card included.
int CountRedUnits(const Card& self) {
    // Without an owner the count is 0. With this card and two other Red units on the board it is
    // 3, which callers use directly as a damage amount.
    return self.player ? static_cast<int>(BoardUnitsWhere(*self.player, [](Unit& u) {
                             return u.faction == Faction::Red;
                         }).size())
                       : 0;
}

// No opponent and no matching unit both give an empty list, so callers test only for emptiness.
UnitList EnemyUnitsWhere(const Card& self, const std::function<bool(Unit&)>& test) {
    Player* enemy = Opponent(self);
    return enemy ? BoardUnitsWhere(*enemy, test) : UnitList{};
}

std::vector<std::shared_ptr<Dice>> EnemyDiceInPlay(const Card& self) {
    Player* enemy = Opponent(self);
    return enemy ? DiceInPlay(*enemy) : std::vector<std::shared_ptr<Dice>>{};
}

std::vector<std::shared_ptr<Dice>> EnemyShieldDice(const Card& self) {
    Player* enemy = Opponent(self);
    return enemy ? ShieldDice(*enemy) : std::vector<std::shared_ptr<Dice>>{};
}

// Damage to every enemy board unit, then to each enemy die in play after that.
void BlastEnemyUnitsThenDice(Card& self, int amount) {
    // The units go first, and the dice list is built only after that wave, so it reflects whatever
    // the wave's reactions did to the dice.
    DamageEachEnemyUnit(self, amount);
    DamageEachDie(EnemyDiceInPlay(self), &self, amount);
}

void DamageRandomEnemyUnit(Card& self, int amount) {
    if (!self.player) return;
    // With no enemy unit to pick, the damage is dropped silently; the calling warcry still counts
    // as carried out.
    if (auto unit = self.player->GetARandomEnemyUnit()) unit->TakeDamage(&self, amount);
}
}  // namespace

RedCreature01::RedCreature01() { SetCreatureStats(*this, kRed, 2, 3, 2); }
RedCreature02::RedCreature02() { SetCreatureStats(*this, kRed, 3, 4, 3); }
RedCreature08::RedCreature08() { SetCreatureStats(*this, kRed, 4, 6, 3); }
RedCreature09::RedCreature09() { SetCreatureStats(*this, kRed, 4, 5, 4); }

// ---- RedCreature03 -------------------------------------------------------------------------

RedCreature03::RedCreature03() { SetCreatureStats(*this, kRed, 5, 5, 5); }

void RedCreature03::GameEventOccured(const GameEventPtr& e) {
    // The declared attacker must be this very object, and the die condition is tested last.
    // Attacks by other units fall through to the combat test below.
    if (auto* declared = EventAs<GameEventUnitAttackDeclared>(e);
        declared && CardBySaveID(*this, declared->unitSaveID).get() == this && HasDie(*this, AnyDie())) {
        // PickRandom gives a null pointer for an empty list, so without a Blue enemy the passive
        // is not announced. Tapped units are not filtered out and can be picked.
        if (auto blue = PickRandom(EnemyUnitsWhere(*this, [](Unit& u) { return u.faction == Faction::Blue; }))) {
            TriggerPassive();
            blue->Tap(this, false);
        }
    }
    // Separate from the attack branch: this one needs a Yellow die and waits for the phase event,
    // so a single event runs at most one of the two.
    if (IsCombatStart(*this, *e, DieOf(Faction::Yellow))) {
        TriggerPassive();
        DrawFor(*this);
    }
}

// ---- RedCreature04 -------------------------------------------------------------------------

RedCreature04::RedCreature04() { SetCreatureStats(*this, kRed, 1, 1, 1); }

TargetList RedCreature04::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, IsDieInPlay);
}

void RedCreature04::PerformWarcry(const TargetPtr& target) {
    auto die = DefenderAs<Dice>(*this, target);
    // The target can be null or no longer name a die, so it is resolved again here and the card
    // fizzles instead of dereferencing null.
    if (!die) return ThisCardFizzles();
    die->TakeDamage(this, 1);
}

void RedCreature04::GameEventOccured(const GameEventPtr& e) {
    if (IsCombatStart(*this, *e, DieOf(Faction::Black))) {
        TriggerPassive();
        BuffUntilTurnEnds(*this, this, 1, 1);
    }
}

// ---- RedCreature05 -------------------------------------------------------------------------

RedCreature05::RedCreature05() { SetCreatureStats(*this, kRed, 2, 2, 2); }

// Needs no die, unlike the combat buff below. Both last until the turn ends, so a warcry and a
// combat start in the same turn each apply their own buff.
void RedCreature05::PerformWarcry(const TargetPtr&) { BuffUntilTurnEnds(*this, this, 1, 0); }

void RedCreature05::GameEventOccured(const GameEventPtr& e) {
    if (IsCombatStart(*this, *e, AnyDie())) {
        TriggerPassive();
        BuffUntilTurnEnds(*this, this, 1, 1);
    }
}

// ---- RedCreature06 -------------------------------------------------------------------------

RedCreature06::RedCreature06() { SetCreatureStats(*this, kRed, 3, 1, 4); }

void RedCreature06::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) {
    if (!e || !player) return;
    auto fort = CardBySaveID(*this, e->fortSaveID);
    // The lane of the broken fort is preferred. If that fort cannot be found or its lane is full,
    // the search widens to the first empty slot anywhere.
    TargetPtr slot = fort ? FirstEmptySlotInLane(*player, fort->laneIndex) : nullptr;
    if (!slot) {
        auto slots = player->GetEmptyUnitSlots();
        if (!slots.empty()) slot = slots.front();
    }
    // A full board ends the fort break here, with no summon and no discard by this method.
    if (!slot) return;
    // SummonUnit is handed a shared pointer, so the card passes its existing shared ownership
    // rather than a new pointer built from this, which would create a second owner count.
    auto self = std::dynamic_pointer_cast<Unit>(SharedFromThis());
    player->SummonUnit(self, slot->laneIndex, slot->slotIndex);
}

// ---- RedCreature07 -------------------------------------------------------------------------

RedCreature07::RedCreature07() { SetCreatureStats(*this, kRed, 2, 2, 2); }

void RedCreature07::PerformWarcry(const TargetPtr&) {
    Player* enemy = Opponent(*this);
    if (!enemy) return;
    auto forts = enemy->GetForts();
    // One weak fort is enough, and the buff does not grow with more of them: forts at 6, 1 and 1
    // HP still give a single 2/2 buff. With no forts any_of is false.
    if (std::any_of(forts.begin(), forts.end(), [](auto& f) { return f->GetHP() < 2; }))
        BuffLasting(*this, this, 2, 2);
}

// ---- RedCreature10 -------------------------------------------------------------------------

RedCreature10::RedCreature10() { SetCreatureStats(*this, kRed, 1, 1, 1); }

void RedCreature10::GameEventOccured(const GameEventPtr& e) {
    // The card is already in the discard pile when this arrives, so no board test may be added
    // here; it would silence the ability.
    if (!DestroyedSelf(*this, *e)) return;
    auto dice = EnemyDiceInPlay(*this);
    // Checked before the passive is announced, so a death with no enemy die in play shows nothing.
    if (dice.empty()) return;
    TriggerPassive();
    if (auto die = PickRandom(dice)) die->TakeDamage(this, 3);
}

// ---- RedCreature11 -------------------------------------------------------------------------

RedCreature11::RedCreature11() {
    SetCreatureStats(*this, kRed, 5, 6, 5);
    // Stored as a printed keyword only; it takes effect once the player applies it as the card
    // joins.
    AddInnate<Assassin>(*this);
}

void RedCreature11::GameEventOccured(const GameEventPtr& e) {
    if (!IsCombatStart(*this, *e, DieOf(Faction::Black))) return;
    auto green = EnemyUnitsWhere(*this, [](Unit& u) { return u.faction == Faction::Green; });
    // Must stay ahead of the pick: PickRandom on an empty list returns null, and the result is
    // dereferenced below without a check.
    if (green.empty()) return;
    TriggerPassive();
    PickRandom(green)->Tap(this, false);
}

// ---- RedCreature12 -------------------------------------------------------------------------

RedCreature12::RedCreature12() { SetCreatureStats(*this, kRed, 4, 4, 3); }

void RedCreature12::GameEventOccured(const GameEventPtr& e) {
    // The grant is repeated at each qualifying combat start, since the keyword is given for the
    // turn only.
    if (IsCombatStart(*this, *e, AnyDie())) Grant<InvadeEOT>(*this, this);
}

// Returns false only when a Blue card's target names this creature. A null card, a card of another
// faction, or a Blue card aimed at a neighbour is let through.
bool RedCreature12::CanCardTarget(Card* card, const TargetPtr& target) {
    if (!card || card->faction != Faction::Blue) return true;
    return DefenderOf(*this, target).get() != this;
}

// ---- RedCreature13 -------------------------------------------------------------------------

RedCreature13::RedCreature13() { SetCreatureStats(*this, kRed, 4, 4, 3); }

void RedCreature13::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>&) {
    Player* enemy = Opponent(*this);
    if (!enemy) return;
    std::shared_ptr<Unit> weakest;
    // The strict comparison keeps the first unit on a tie: with HP 3, 2, 2 the second unit is
    // chosen. Current HP is compared, not the printed value.
    for (auto& u : enemy->GetBoardUnits())
        if (!weakest || u->GetHP() < weakest->GetHP()) weakest = u;
    // With no enemy unit the method leaves before the discard, so the card is discarded only after
    // it has dealt its damage.
    if (!weakest) return;
    weakest->TakeDamage(this, 4);
    DiscardCard(this);
}

// ---- RedCreature14 -------------------------------------------------------------------------

RedCreature14::RedCreature14() { SetCreatureStats(*this, kRed, 3, 3, 2); }

void RedCreature14::GameEventOccured(const GameEventPtr& e) {
    // The true argument limits this to deaths in the opponent's turn; own units lost in the
    // owner's turn leave the trap set.
    if (!OwnUnitDiedInTrapLane(*this, *e, true) || !player) return;
    if (player->GetEmptyUnitSlots().empty()) return;  // stays set
    // Triggering comes before the summon, because it moves the card to the discard pile; the other
    // way round it would discard the freshly summoned unit.
    TriggerThisTrapAndDiscard();
    if (TargetPtr slot = RandomEmptySlot(*player))
        player->SummonUnit(std::dynamic_pointer_cast<Unit>(SharedFromThis()), slot->laneIndex, slot->slotIndex);
    // Runs whether or not a slot was found after triggering, and after the summon, so the creature
    // is already in place when the 2 damage lands.
    DamageEachEnemyUnit(*this, 2);
}

// ---- RedCreature15 -------------------------------------------------------------------------

RedCreature15::RedCreature15() { SetCreatureStats(*this, kRed, 6, 5, 5); }

// Builds on the base result, so whatever Unit computes is kept and raised by one: 1 becomes 2.
int RedCreature15::GetFortDamage() { return Unit::GetFortDamage() + 1; }

void RedCreature15::GameEventOccured(const GameEventPtr& e) {
    if (IsCombatStart(*this, *e, DieOf(Faction::Green))) {
        TriggerPassive();
        BuffUntilTurnEnds(*this, this, 1, 1);
    }
}

// ---- RedCreature16 -------------------------------------------------------------------------

RedCreature16::RedCreature16() { SetCreatureStats(*this, kRed, 2, 2, 1); }

void RedCreature16::GameEventOccured(const GameEventPtr& e) {
    if (!AttackDeclaredBy(*this, *e) || !player) return;
    // The victim is random and independent of the attack's own target, so the 2 damage may hit a
    // unit other than the one being attacked.
    if (auto unit = player->GetARandomEnemyUnit()) {
        TriggerPassive();
        unit->TakeDamage(this, 2);
    }
}

// ---- RedCreature17 -------------------------------------------------------------------------

RedCreature17::RedCreature17() { SetCreatureStats(*this, kRed, 7, 6, 6); }

TargetList RedCreature17::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, IsBoardUnitOf(Faction::Blue));
}

void RedCreature17::PerformWarcry(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit) return ThisCardFizzles();
    unit->Tap(this, false);
}

void RedCreature17::GameEventOccured(const GameEventPtr& e) {
    if (!IsCombatStart(*this, *e, AnyDie())) return;
    // Already tapped units are left out, so the passive is spent only on a unit that can still be
    // tapped.
    auto yellow = EnemyUnitsWhere(*this, [](Unit& u) { return u.faction == Faction::Yellow && !u.tapped; });
    if (yellow.empty()) return;
    TriggerPassive();
    // Safe to dereference only because the empty list has returned above.
    PickRandom(yellow)->Tap(this, false);
}

// ---- RedCreature18 -------------------------------------------------------------------------

RedCreature18::RedCreature18() { SetCreatureStats(*this, kRed, 4, 3, 2); }

TargetList RedCreature18::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, [](Card& c) { return IsBoardUnit(c) || IsDieInPlay(c); });
}

void RedCreature18::PerformWarcry(const TargetPtr& target) {
    // The target list mixes units and dice, so each kind is tried in turn; a target that is
    // neither falls through to the fizzle.
    if (auto die = DefenderAs<Dice>(*this, target)) return die->TakeDamage(this, 3);
    if (auto unit = DefenderAs<Unit>(*this, target)) return unit->TakeDamage(this, 3);
    ThisCardFizzles();
}

// ---- RedCreature19 -------------------------------------------------------------------------

RedCreature19::RedCreature19() { SetCreatureStats(*this, kRed, 3, 3, 3); }

void RedCreature19::PerformWarcry(const TargetPtr&) {
    if (!player) return;
    // Uses the current cost, and the strict test admits 3 but not 4. This card is not excluded, so
    // on the board at its printed cost of 3 it buffs itself too.
    for (auto& unit : BoardUnitsWhere(*player, [](Unit& u) { return u.GetCost() < 4; }))
        BuffLasting(*unit, this, 1, 0);
}

// ---- RedCreature20 -------------------------------------------------------------------------

RedCreature20::RedCreature20() { SetCreatureStats(*this, kRed, 3, 2, 3); }

void RedCreature20::PerformWarcry(const TargetPtr&) {
    // Counted before any damage is dealt, so reactions during the wave cannot change the amount.
    // This card counts as well: with one other Red unit each victim takes 2.
    const int n = CountRedUnits(*this);
    // Copied to a local so the filter captures a plain number; only enemies in the lane this card
    // occupies are hit.
    const int lane = laneIndex;
    DamageEach(EnemyUnitsWhere(*this, [lane](Unit& u) { return u.laneIndex == lane; }), this, n);
}

void RedCreature20::GameEventOccured(const GameEventPtr& e) {
    // This combat start does not look at the card's own zone.
    if (!IsCombatStart(*this, *e, DieOf(kRed), false)) return;
    auto dice = EnemyDiceInPlay(*this);
    if (dice.empty()) return;
    TriggerPassive();
    PickRandom(dice)->TakeDamage(this, 2);
}

// ---- RedCreature21 -------------------------------------------------------------------------

RedCreature21::RedCreature21() { SetCreatureStats(*this, kRed, 1, 2, 1); }

TargetList RedCreature21::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Own, forAI, IsDieInPlay);
}

void RedCreature21::PerformWarcry(const TargetPtr& target) {
    auto die = DefenderAs<Dice>(*this, target);
    if (!die) return ThisCardFizzles();
    // Lowers the own die by one but never below 1: a 4 becomes 3, and a 1 stays 1.
    die->ChangeNumber(std::max(die->currentNumber - 1, 1));
}

void RedCreature21::GameEventOccured(const GameEventPtr& e) {
    if (!DestroyedSelf(*this, *e)) return;
    TriggerPassive();
    BlastEnemyUnitsThenDice(*this, 1);
}

// ---- RedCreature22 -------------------------------------------------------------------------

RedCreature22::RedCreature22() { SetCreatureStats(*this, kRed, 7, 6, 6, Rarity::Legend); }

TargetList RedCreature22::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Own, forAI, IsDieInPlay);
}

void RedCreature22::PerformWarcry(const TargetPtr& target) {
    auto die = DefenderAs<Dice>(*this, target);
    // Without a die the whole warcry is lost, including the random damage that follows.
    if (!die) return ThisCardFizzles();
    die->ChangeNumber(6);
    DamageRandomEnemyUnit(*this, 6);
}

void RedCreature22::GameEventOccured(const GameEventPtr& e) {
    auto* destroyed = DestroyedSelf(*this, *e);
    if (!destroyed) return;
    // The die is looked up through the ID carried by the event, because the unit has already left
    // the board. A null result or a die of another faction ends the ability.
    auto die = CardAs<Dice>(*this, destroyed->oldEtchDiceSaveID);
    if (!die || die->faction != kRed) return;
    TriggerPassive();
    BlastEnemyUnitsThenDice(*this, 7);
}

// ---- RedCreature23 -------------------------------------------------------------------------

RedCreature23::RedCreature23() { SetCreatureStats(*this, kRed, 6, 5, 5, Rarity::Legend); }

TargetList RedCreature23::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, IsDieInPlay);
}

void RedCreature23::PerformWarcry(const TargetPtr& target) {
    auto die = DefenderAs<Dice>(*this, target);
    if (!die) return ThisCardFizzles();
    // The die is hidden first, then a random enemy unit takes 5; a missing die skips both.
    die->HideDice(this, true);
    DamageRandomEnemyUnit(*this, 5);
}

void RedCreature23::GameEventOccured(const GameEventPtr& e) {
    if (IsCombatStart(*this, *e, AnyDie())) {
        TriggerPassive();
        BuffUntilTurnEnds(*this, this, 2, 0);
    }
}

// ---- RedCreature24 -------------------------------------------------------------------------

RedCreature24::RedCreature24() { SetCreatureStats(*this, kRed, 4, 2, 2, Rarity::Legend); }

void RedCreature24::GameEventOccured(const GameEventPtr& e) {
    if (IsCombatStart(*this, *e, DieOf(kRed))) {
        TriggerPassive();
        // Taken once, before the hit, and includes this card: with two other Red units a single
        // random shield die takes 3.
        const int n = CountRedUnits(*this);
        if (auto die = PickRandom(EnemyShieldDice(*this))) die->TakeDamage(this, n);
    }
    // Combat start checks the zone itself, but a summon event does not, so the board test is
    // written out here.
    if (auto* summoned = EventAs<GameEventUnitSummoned>(e); summoned && cardLocation == CardLocation::Board) {
        auto unit = CardAs<Unit>(*this, summoned->unitSaveID);
        // Owner and faction must both match. Nothing excludes this card, so its own summon counts
        // if the event reaches it while it is on the board.
        if (unit && unit->player == player && unit->faction == kRed)
            if (auto die = PickRandom(EnemyShieldDice(*this))) die->TakeDamage(this, 2);
    }
}

}  // namespace fb
