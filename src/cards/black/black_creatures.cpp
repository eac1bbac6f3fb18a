/*
 * Implements the abilities of the Black creatures; those without one only set their stats in the
 * constructor. The rules enter through the interface methods: a target list and then the warcry,
 * queries for power and hit points, fort breaks, and an event handler that returns early on events
 * that do not concern it. The helpers at the top hold what several creatures share, namely the die
 * bonus, the warcry targets and the trap reaction. Destroying or discarding raises events while
 * the call is still running, so a handler can be entered again before it has finished, and the
 * order of its steps matters.
 */
#include "cards/black/black_creatures.h"

#include "cards/effects/effects.h"
#include "cards/mechanisms/mechanisms.h"
#include "game/battle.h"

namespace fb {
namespace {

// SummonUnit needs a shared pointer. It must come from the ownership the unit already has: a
// second shared_ptr built from the raw address would delete the unit twice.
std::shared_ptr<Unit> SelfUnit(Unit& self) {
    return std::static_pointer_cast<Unit>(self.SharedFromThis());
}

// The bonus a die of one colour gives these creatures on top of the die's own +1/+1.
int PowerWithDieBonus(Unit& self, Unit* sourceUnit, const TargetPtr& target, Faction f, int bonus) {
    // The amount is the running value, and a null target counts as 0. Only a query about this very
    // unit gets the bonus: with a Red die and a bonus of 2, an amount of 3 becomes 5, while a
    // query for another unit returns 3 unchanged.
    const int amount = target ? target->amount : 0;
    return sourceUnit == &self && HasDie(self, DieOf(f)) ? amount + bonus : amount;
}
int MaxHPWithDieBonus(Unit& self, Card* sourceCard, int amount, Faction f, int bonus) {
    return sourceCard == &self && HasDie(self, DieOf(f)) ? amount + bonus : amount;
}

// A unit of the target that a targeted warcry acts on (the lists only offer board units).
std::shared_ptr<Unit> WarcryVictim(const Card& self, const TargetPtr& target) {
    return DefenderAs<Unit>(self, target);
}

// Targeted Black warcries: enemy board units, and own ones only for the human.
TargetList BoardUnitTargets(const Card& self, bool forAI, const std::function<bool(Unit&)>& test) {
    return TargetsNaming(self, Sides::EnemyThenOwnForHuman, forAI, [&](Card& c) {
        auto* u = dynamic_cast<Unit*>(&c);
        // The caller's test runs last, so it is handed only units that are on the board.
        return u && u->cardLocation == CardLocation::Board && test(*u);
    });
}

// The trap-unit pattern: set in a trap slot, it rises into the first free slot of its lane when
// an own creature of that lane is destroyed during the opponent's turn.
void TrapUnitReacts(Unit& self, GameEvent& e) {
    if (!OwnUnitDiedInTrapLane(self, e, true) || !self.player) return;
    // When the lane has no empty slot nothing is sprung, and the unit stays where it is.
    if (auto slot = FirstEmptySlotInLane(*self.player, self.laneIndex)) SpringAndSummonSelf(self, *slot);
}

}  // namespace

BlackCreature01::BlackCreature01() { SetCreatureStats(*this, Faction::Black, 5, 6, 6); }

BlackCreature02::BlackCreature02() { SetCreatureStats(*this, Faction::Black, 4, 4, 4); }

void BlackCreature02::PerformWarcry(const TargetPtr&) {
    if (!player) return;
    // The two halves are independent: without an enemy unit the own creature is still destroyed.
    // The own list is built only after the first destruction, so it reflects the board as that
    // left it.
    if (auto enemy = player->GetARandomEnemyUnit()) enemy->DestroyUnit(this);
    auto own = BoardUnitsWhere(*player, [this](Unit& u) { return &u != this; });
    if (auto victim = PickRandom(own)) victim->DestroyUnit(this);
}

BlackCreature03::BlackCreature03() { SetCreatureStats(*this, Faction::Black, 3, 3, 4); }

BlackCreature04::BlackCreature04() { SetCreatureStats(*this, Faction::Black, 3, 4, 3); }

BlackCreature05::BlackCreature05() {
    SetCreatureStats(*this, Faction::Black, 2, 2, 2);
    AddInnate<Assassin>(*this);
}

int BlackCreature05::ModifyPower(Unit* sourceUnit, const TargetPtr& target) {
    return PowerWithDieBonus(*this, sourceUnit, target, Faction::Red, 2);
}

int BlackCreature05::ModifyMaxHitPoints(Card* sourceCard, int amount) {
    return MaxHPWithDieBonus(*this, sourceCard, amount, Faction::Red, 1);
}

BlackCreature06::BlackCreature06() { SetCreatureStats(*this, Faction::Black, 2, 3, 2); }

BlackCreature07::BlackCreature07() { SetCreatureStats(*this, Faction::Black, 1, 1, 1); }

int BlackCreature07::ModifyPower(Unit* sourceUnit, const TargetPtr& target) {
    return PowerWithDieBonus(*this, sourceUnit, target, Faction::Red, 2);
}

int BlackCreature07::ModifyMaxHitPoints(Card* sourceCard, int amount) {
    return MaxHPWithDieBonus(*this, sourceCard, amount, Faction::Red, 1);
}

BlackCreature08::BlackCreature08() { SetCreatureStats(*this, Faction::Black, 4, 5, 4); }

BlackCreature09::BlackCreature09() { SetCreatureStats(*this, Faction::Black, 1, 1, 1); }

void BlackCreature09::GameEventOccured(const GameEventPtr& gameEvent) {
    auto* e = EventAs<GameEventBeforeUnitAttacksShield>(gameEvent);
    // Attacks of other units raise the same event, so the attacker's save id must match.
    if (e && e->attackerSaveID == saveID) BuffUntilTurnEnds(*this, this, 2, 0);
}

BlackCreature10::BlackCreature10() {
    SetCreatureStats(*this, Faction::Black, 6, 5, 3);
    AddInnate<Deadly>(*this);
}

void BlackCreature10::GameEventOccured(const GameEventPtr& gameEvent) { TrapUnitReacts(*this, *gameEvent); }

BlackCreature11::BlackCreature11() { SetCreatureStats(*this, Faction::Black, 5, 4, 3); }

TargetList BlackCreature11::GetValidWarcryTargets(bool forAI) {
    // The limit is inclusive and uses the cost from GetCost: 4 can be chosen, 5 cannot.
    return BoardUnitTargets(*this, forAI, [](Unit& u) { return u.GetCost(nullptr) <= 4; });
}

void BlackCreature11::PerformWarcry(const TargetPtr& target) {
    // Without a unit as target the warcry does nothing.
    if (auto victim = WarcryVictim(*this, target)) victim->DestroyUnit(this);
}

int BlackCreature11::ModifyPower(Unit* sourceUnit, const TargetPtr& target) {
    return PowerWithDieBonus(*this, sourceUnit, target, Faction::Blue, 2);
}

int BlackCreature11::ModifyMaxHitPoints(Card* sourceCard, int amount) {
    return MaxHPWithDieBonus(*this, sourceCard, amount, Faction::Blue, 2);
}

BlackCreature12::BlackCreature12() { SetCreatureStats(*this, Faction::Black, 5, 3, 4); }

void BlackCreature12::PerformWarcry(const TargetPtr&) {
    Player* opponent = Opponent(*this);
    if (!opponent) return;
    // A local copy, so neither the shuffle nor the discards disturb the list being walked.
    // Shuffling and taking the front gives two different random cards; a hand of one card loses
    // just that one.
    CardList hand = opponent->GetCardsAtLocation(CardLocation::Hand);
    Shuffle(hand);
    for (size_t i = 0; i < hand.size() && i < 2; ++i) hand[i]->DiscardCard(this);
}

BlackCreature13::BlackCreature13() {
    SetCreatureStats(*this, Faction::Black, 4, 4, 4);
    AddInnate<Assassin>(*this);
}

void BlackCreature13::GameEventOccured(const GameEventPtr& gameEvent) {
    auto* e = EventAs<GameEventDiceChangeLocation>(gameEvent);
    // The event reports dice moving to other places as well. Only a die that arrives in Augments
    // on this card counts.
    if (!e || e->cardLocation != CardLocation::Augments || e->augmentedCardSaveID != saveID) return;
    if (cardLocation != CardLocation::Board) return;
    Player* opponent = Opponent(*this);
    if (!opponent) return;
    auto untapped = BoardUnitsWhere(*opponent, [](Unit& u) { return !u.tapped; });
    // Checked before TriggerPassive, so the passive is triggered only when there is a creature to
    // tap.
    if (untapped.empty()) return;
    TriggerPassive();
    PickRandom(untapped)->Tap(this, false);
}

BlackCreature14::BlackCreature14() { SetCreatureStats(*this, Faction::Black, 3, 2, 3); }

void BlackCreature14::PerformWarcry(const TargetPtr&) {
    if (!player) return;
    // The discard is the price: with no card to discard, nothing comes back. It stands even when
    // the pile then holds no other creature. The discarded card is remembered because it may be a
    // creature itself and must not be the one returned.
    CardPtr discarded = DiscardRandomHandCard(*this);
    if (!discarded) return;
    std::vector<CardPtr> units;
    for (const CardPtr& c : player->GetCardsAtLocation(CardLocation::DiscardPile))
        if (dynamic_cast<Unit*>(c.get()) && c != discarded) units.push_back(c);
    if (CardPtr back = PickRandom(units)) back->DrawCard(this, false);
}

BlackCreature15::BlackCreature15() { SetCreatureStats(*this, Faction::Black, 2, 2, 2); }

void BlackCreature15::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& gameEvent) {
    if (!gameEvent || !player) return;
    CardPtr fort = CardBySaveID(*this, gameEvent->fortSaveID);
    if (!fort) return;
    TargetList slots;
    for (const TargetPtr& slot : player->GetEmptyUnitSlots())
        if (slot->laneIndex == fort->laneIndex) slots.push_back(slot);
    // With no free slot in the fort's lane the list is empty, the pick is null and the creature is
    // not summoned.
    if (TargetPtr slot = PickRandom(slots)) player->SummonUnit(SelfUnit(*this), slot->laneIndex, slot->slotIndex);
}

BlackCreature16::BlackCreature16() {
    SetCreatureStats(*this, Faction::Black, 2, 2, 1);
    AddInnate<Deadly>(*this);
}

BlackCreature17::BlackCreature17() { SetCreatureStats(*this, Faction::Black, 6, 1, 1); }

TargetList BlackCreature17::GetValidWarcryTargets(bool forAI) {
    // The creature may not choose itself, though the human may choose another own one.
    return BoardUnitTargets(*this, forAI, [this](Unit& u) { return &u != this; });
}

void BlackCreature17::PerformWarcry(const TargetPtr& target) {
    if (!player) return;
    std::shared_ptr<Unit> victim = WarcryVictim(*this, target);
    // A missing victim does not end the warcry; the summons below still happen.
    if (victim) victim->DestroyUnit(this);
    std::vector<std::shared_ptr<Unit>> cheap;
    for (const CardPtr& c : player->GetCardsAtLocation(CardLocation::DiscardPile)) {
        auto u = std::dynamic_pointer_cast<Unit>(c);
        // A destroyed own creature can already lie in this discard pile. It is left out, so the
        // warcry cannot bring back what it has just destroyed.
        if (u && u != victim && u->GetCost(nullptr) <= 2) cheap.push_back(u);
    }
    Shuffle(cheap);
    // Cutting the shuffled list leaves a random pair: of five cheap creatures two remain, while a
    // list of one or none is kept as it is.
    if (cheap.size() > 2) cheap.resize(2);
    for (const auto& unit : cheap) {
        // The slot is picked anew for each creature, because the summon before it has filled one.
        // With a single free slot the second creature finds none and stays in the pile.
        if (TargetPtr slot = RandomEmptySlot(*player)) player->SummonUnit(unit, slot->laneIndex, slot->slotIndex);
    }
}

BlackCreature18::BlackCreature18() { SetCreatureStats(*this, Faction::Black, 3, 3, 3); }

TargetList BlackCreature18::GetValidWarcryTargets(bool forAI) {
    return BoardUnitTargets(*this, forAI, [this](Unit& u) { return &u != this; });
}

void BlackCreature18::PerformWarcry(const TargetPtr& target) {
    std::shared_ptr<Unit> victim = WarcryVictim(*this, target);
    Battle* battle = GetBattle();
    if (!victim || !battle) return;
    // Both sides count, and so does the victim when it is Black: three Black units on the board
    // make 3 damage.
    int blackUnits = 0;
    for (const auto& u : battle->GetAllBoardUnits())
        if (u->faction == Faction::Black) ++blackUnits;
    victim->TakeDamage(this, blackUnits);
}

BlackCreature19::BlackCreature19() { SetCreatureStats(*this, Faction::Black, 3, 4, 2); }

void BlackCreature19::GameEventOccured(const GameEventPtr& gameEvent) {
    if (!DestroyedSelf(*this, *gameEvent)) return;
    TriggerPassive();
    // Draws this very card, which puts it back in the hand, whereas BlackCreature21 draws for its
    // owner through DrawFor.
    DrawCard(this, false);
}

BlackCreature20::BlackCreature20() { SetCreatureStats(*this, Faction::Black, 8, 5, 5); }

TargetList BlackCreature20::GetValidWarcryTargets(bool forAI) {
    // Needs no test against choosing itself, since the creature is Black.
    return BoardUnitTargets(*this, forAI,
                            [](Unit& u) { return u.faction == Faction::Green || u.faction == Faction::Yellow; });
}

void BlackCreature20::PerformWarcry(const TargetPtr& target) {
    if (auto victim = WarcryVictim(*this, target)) victim->DestroyUnit(this);
}

void BlackCreature20::GameEventOccured(const GameEventPtr& gameEvent) { TrapUnitReacts(*this, *gameEvent); }

BlackCreature21::BlackCreature21() { SetCreatureStats(*this, Faction::Black, 1, 1, 1); }

void BlackCreature21::GameEventOccured(const GameEventPtr& gameEvent) {
    if (!DestroyedSelf(*this, *gameEvent)) return;
    TriggerPassive();
    DrawFor(*this);
}

BlackCreature22::BlackCreature22() { SetCreatureStats(*this, Faction::Black, 8, 5, 5, Rarity::Legend); }

void BlackCreature22::GameEventOccured(const GameEventPtr& gameEvent) {
    // Only this part needs the Black die; the chain kill below works without one. There is no
    // early return, as the event then fails the cast below.
    if (IsCombatStart(*this, *gameEvent, DieOf(Faction::Black))) {
        TriggerPassive();
        Grant<AssassinEOT>(*this, this);
    }

    // Chain kill: at most one extra destruction per kill, none while the extra one runs.
    if (xValue != 0) return;
    auto* e = EventAs<GameEventUnitDestroyed>(gameEvent);
    // Kills by other cards do not start the chain, nor do own creatures that this one destroys.
    if (!e || e->sourceCardSaveID != saveID) return;
    Player* opponent = Opponent(*this);
    auto killed = CardAs<Unit>(*this, e->unitSaveID);
    if (!opponent || !killed || killed->player != opponent) return;
    const Faction faction = killed->faction;
    auto sameFaction = BoardUnitsWhere(*opponent, [faction](Unit& u) { return u.faction == faction; });
    if (sameFaction.empty()) return;
    Shuffle(sameFaction);
    TriggerPassive();
    // Set before the call because DestroyUnit raises a destruction event with this unit as its
    // source, which arrives here again. With four Red enemies, killing one takes one more and
    // leaves two; without the flag all four would fall. It is cleared afterwards so that the next
    // kill can chain again.
    xValue = 1;
    sameFaction.front()->DestroyUnit(this);
    xValue = 0;
}

BlackCreature23::BlackCreature23() { SetCreatureStats(*this, Faction::Black, 7, 7, 7, Rarity::Legend); }

void BlackCreature23::GameEventOccured(const GameEventPtr& gameEvent) {
    auto* hit = EventAs<GameEventFortTookDamage>(gameEvent);
    if (hit && hit->sourceCardSaveID == saveID && HasDie(*this, DieOf(Faction::Black)) && player) {
        TriggerPassive();
        // The pick may be this creature. Its death then runs the second half of this handler,
        // nested, and its lane is cleared before the enemy below is chosen.
        if (auto own = PickRandom(player->GetBoardUnits())) own->DestroyUnit(this);
        // Chosen only after the first destruction and every reaction to it.
        if (auto enemy = player->GetARandomEnemyUnit()) enemy->DestroyUnit(this);
        return;
    }

    // This half needs no Black die, unlike the one above. The lane comes from the event, which
    // recorded where the unit stood.
    auto* death = DestroyedSelf(*this, *gameEvent);
    if (!death) return;
    TriggerPassive();
    Battle* battle = GetBattle();
    if (!battle) return;
    // The walk tests each unit's lane when it gets there; a unit that a nested reaction already
    // destroyed keeps its lane and is destroyed again, one summoned meanwhile is not in the list.
    const int lane = death->oldLaneIndex;
    for (const auto& unit : battle->GetAllBoardUnits())
        if (unit->laneIndex == lane) unit->DestroyUnit(this);
}

BlackCreature24::BlackCreature24() {
    SetCreatureStats(*this, Faction::Black, 5, 5, 5, Rarity::Legend);
    AddInnate<Deadly>(*this);
}

void BlackCreature24::GameEventOccured(const GameEventPtr& gameEvent) {
    if (auto* discard = EventAs<GameEventCardDiscarded>(gameEvent)) {
        CardPtr discarded = CardBySaveID(*this, discard->cardSaveID);
        // Only discards of the owner's cards count, whichever card caused them, and only while
        // this creature is on the board.
        if (!discarded || discarded->player != player || cardLocation != CardLocation::Board) return;
        if (!HasDie(*this, DieOf(Faction::Black))) return;
        Battle* battle = GetBattle();
        if (!battle) return;
        std::vector<std::shared_ptr<Unit>> others;
        // Both sides are gathered, so the destroyed creature can be an own one. If this is the
        // only unit on the board, nothing happens.
        for (const auto& u : battle->GetAllBoardUnits())
            if (u.get() != this) others.push_back(u);
        if (others.empty()) return;
        Shuffle(others);
        TriggerPassive();
        others.front()->DestroyUnit(this);
        return;
    }

    // The attack half needs no die. With a Black die and two cards in hand, one attack discards
    // one card, and the nested call destroys one other creature before DiscardCard returns.
    if (AttackDeclaredBy(*this, *gameEvent) && player) {
        CardList hand = player->GetCardsAtLocation(CardLocation::Hand);
        if (hand.empty()) return;
        Shuffle(hand);
        TriggerPassive();
        // Its own discard: with a Black die the first trigger (nested) destroys another unit.
        hand.front()->DiscardCard(this);
    }
}

}  // namespace fb
