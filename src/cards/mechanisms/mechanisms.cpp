/*
 * Supplies the shared steps that card abilities are put together from: event tests, dice and
 * target searches, random picks, buffs, damage waves and draws. The pieces chain: a test
 * recognises an event, a search builds a list from a player's state, and a buff, damage or draw
 * helper acts on it. Nothing is stored here between calls; state is reached through the card's
 * player and runData. A card without an owner or run gives null, false or an empty list in the
 * lookups, so callers must handle those results.
 */
#include "cards/mechanisms/mechanisms.h"

#include <algorithm>

#include "game/run_data.h"

namespace fb {

// ---- dice ----------------------------------------------------------------------------------

std::shared_ptr<Dice> AugmentingDie(Unit& unit, DieNeed need) {
    // The unit may carry no die, so null is tested before the need. AnyDie() holds no faction and
    // accepts whatever die lies here.
    std::shared_ptr<Dice> die = unit.GetAumentingDice();
    if (die && need.Accepts(*die)) return die;
    return nullptr;
}

std::vector<std::shared_ptr<Dice>> DiceInPlay(const Player& player) {
    std::vector<std::shared_ptr<Dice>> out;
    for (auto& d : player.GetDice())
        if (d->cardLocation != CardLocation::Limbo) out.push_back(d);
    return out;
}

std::vector<std::shared_ptr<Dice>> DiceInPlayOf(const Player& player, Faction faction) {
    std::vector<std::shared_ptr<Dice>> out;
    for (auto& d : DiceInPlay(player))
        if (d->faction == faction) out.push_back(d);
    return out;
}

// Narrower than DiceInPlay: a die lying on a unit is left out, so an effect aimed at shields can't
// pick it.
std::vector<std::shared_ptr<Dice>> ShieldDice(const Player& player) {
    std::vector<std::shared_ptr<Dice>> out;
    for (auto& d : player.GetDice())
        if (d->cardLocation == CardLocation::Shield) out.push_back(d);
    return out;
}

// Both bounds count: with lo 1 and hi 3, a die showing 3 matches and one showing 4 does not.
bool DieInPlayShows(const Player& player, Faction faction, int lo, int hi) {
    for (auto& d : DiceInPlayOf(player, faction))
        if (d->currentNumber >= lo && d->currentNumber <= hi) return true;
    return false;
}

std::shared_ptr<Dice> HighestDieInPlay(const Player& player, Faction faction) {
    std::shared_ptr<Dice> best;
    // The strict comparison keeps the earlier die on a tie: for 3, 5, 5 the result is the second
    // die. It stays null when the player has no die of that faction in play.
    for (auto& d : DiceInPlayOf(player, faction))
        if (!best || d->currentNumber > best->currentNumber) best = d;
    return best;
}

// ---- triggers ------------------------------------------------------------------------------

CardPtr CardBySaveID(const Card& self, int32_t saveID) {
    if (!self.runData) return nullptr;
    return self.runData->GetCardBySaveID(saveID);
}

Player* Opponent(const Card& self) { return self.player ? self.player->GetOpponent() : nullptr; }

// -1 stands for a card without an owner, which lets callers compare indexes without touching a
// null player.
int OwnerIndex(const Card& self) { return self.player ? self.player->playerIndex : -1; }

bool IsCombatStartNoDie(Unit& self, GameEvent& e, bool requireBoard) {
    if (!EventAs<GameEventTurnPhaseBegun>(e)) return false;
    if (e.currentPhase != GamePhase::Combat) return false;
    // The owner is tested first because its index is read in the same condition.
    if (!self.player || e.currentPlayerIndex != self.player->playerIndex) return false;
    return !requireBoard || self.cardLocation == CardLocation::Board;
}

bool IsCombatStart(Unit& self, GameEvent& e, DieNeed need, bool requireBoard) {
    // The die is looked up last, only once the event and zone have matched.
    return IsCombatStartNoDie(self, e, requireBoard) && HasDie(self, need);
}

GameEventUnitAttackDeclared* AttackDeclaredBy(const Card& self, GameEvent& e) {
    auto* declared = EventAs<GameEventUnitAttackDeclared>(e);
    return declared && declared->unitSaveID == self.saveID ? declared : nullptr;
}

GameEventUnitDestroyed* DestroyedSelf(const Card& self, GameEvent& e) {
    auto* destroyed = EventAs<GameEventUnitDestroyed>(e);
    return destroyed && destroyed->unitSaveID == self.saveID ? destroyed : nullptr;
}

bool IsTurnEnd(GameEvent& e) { return EventAs<GameEventTurnEnded>(e) != nullptr; }

bool IsOwnTurnEnd(const Card& self, GameEvent& e, bool requireBoard) {
    if (!IsTurnEnd(e) || e.currentPlayerIndex != OwnerIndex(self)) return false;
    return !requireBoard || self.cardLocation == CardLocation::Board;
}

// Not simply the opposite of the owner's turn: a card with no owner or no opponent gets false
// here.
bool IsOpponentsTurn(const Card& self, const GameEvent& e) {
    Player* enemy = Opponent(self);
    return enemy && e.currentPlayerIndex == enemy->playerIndex;
}

// ---- traps ---------------------------------------------------------------------------------

std::optional<FortAttack> FortAttackedInTrapLane(const Card& trap, GameEvent& e) {
    if (trap.cardLocation != CardLocation::Traps) return std::nullopt;
    auto* declared = EventAs<GameEventUnitAttackDeclared>(e);
    if (!declared || !declared->target) return std::nullopt;
    // The cast gives null when the target names a unit or a bare place, so only an attack on a
    // fort goes on to the owner and lane checks.
    auto fort = std::dynamic_pointer_cast<Fort>(declared->target->GetDefenderCard(trap.runData));
    if (!fort || fort->player != trap.player || fort->laneIndex != trap.laneIndex) return std::nullopt;
    // The attacker can be null even though the attack matched, so callers must check it before
    // use.
    return FortAttack{declared, fort, CardAs<Unit>(trap, declared->unitSaveID)};
}

GameEventUnitDestroyed* OwnUnitDiedInTrapLane(const Card& trap, GameEvent& e, bool enemyTurnOnly) {
    if (trap.cardLocation != CardLocation::Traps) return nullptr;
    auto* destroyed = EventAs<GameEventUnitDestroyed>(e);
    // The lane is taken from the event, since the destroyed unit has already left its place; the
    // card itself is looked up only to learn its owner.
    if (!destroyed || destroyed->oldLaneIndex != trap.laneIndex) return nullptr;
    if (enemyTurnOnly && !IsOpponentsTurn(trap, e)) return nullptr;
    CardPtr unit = CardBySaveID(trap, destroyed->unitSaveID);
    if (!unit || unit->player != trap.player) return nullptr;
    return destroyed;
}

TargetPtr FirstEmptySlotInLane(const Player& player, int lane) {
    for (auto& slot : player.GetEmptyUnitSlots())
        if (slot->laneIndex == lane) return slot;
    return nullptr;
}

TargetPtr RandomEmptySlot(const Player& player) { return PickRandom(player.GetEmptyUnitSlots()); }

// The shared pointer, owner, lane and slot are all read before the trap is discarded, so the
// summon doesn't depend on what discarding changes. A trap with no owner returns early and is not
// fired.
void SpringAndSummonSelf(Unit& trap, const Target& slot) {
    auto self = std::dynamic_pointer_cast<Unit>(trap.SharedFromThis());
    Player* owner = trap.player;
    if (!self || !owner) return;
    const int lane = slot.laneIndex;
    const int slotIndex = slot.slotIndex;
    trap.TriggerThisTrapAndDiscard();
    owner->SummonUnit(self, lane, slotIndex);
}

// ---- target lists --------------------------------------------------------------------------

TargetList TargetsNaming(const Card& self, Sides sides, bool forAI, const CardTest& test) {
    TargetList out;
    Player* own = self.player;
    Player* enemy = Opponent(self);
    // Appends one side's matching entries in grid order. A missing side adds nothing, and a place
    // without a card is dropped before the test, which takes a reference.
    auto add = [&](Player* side) {
        if (!side) return;
        for (auto& t : side->GetAllTargets()) {
            CardPtr card = t->GetDefenderCard(self.runData);
            if (card && test(*card)) out.push_back(t);
        }
    };
    switch (sides) {
        case Sides::Enemy: add(enemy); break;
        case Sides::Own: add(own); break;
        case Sides::EnemyThenOwn: add(enemy); add(own); break;
        case Sides::OwnThenEnemy: add(own); add(enemy); break;
        // With forAI true the list holds enemy targets only; with false, own targets follow them.
        case Sides::EnemyThenOwnForHuman:
            add(enemy);
            if (!forAI) add(own);
            break;
        case Sides::OwnThenEnemyForHuman:
            add(own);
            if (!forAI) add(enemy);
            break;
    }
    return out;
}

TargetList AllOwnTargets(const Card& self) { return self.player ? self.player->GetAllTargets() : TargetList{}; }

CardPtr DefenderOf(const Card& self, const TargetPtr& target) {
    if (!target) return nullptr;
    return target->GetDefenderCard(self.runData);
}

bool IsBoardUnit(Card& card) {
    return card.Kinds().unit && card.cardLocation == CardLocation::Board;
}

CardTest IsBoardUnitOf(Faction faction) {
    // The faction is captured by value, so the returned test stays valid after this call ends.
    return [faction](Card& card) { return IsBoardUnit(card) && card.faction == faction; };
}

bool IsDieInPlay(Card& card) {
    return card.Kinds().dice && card.cardLocation != CardLocation::Limbo;
}

bool IsFort(Card& card) { return card.Kinds().fort != nullptr; }

// ---- picks ---------------------------------------------------------------------------------

UnitList BoardUnitsWhere(const Player& player, const std::function<bool(Unit&)>& test) {
    UnitList out;
    for (auto& u : player.GetBoardUnits())
        if (test(*u)) out.push_back(u);
    return out;
}

CardList HandCards(const Player& player) { return player.GetCardsAtLocation(CardLocation::Hand); }

// ---- buffs ---------------------------------------------------------------------------------

namespace {
// The amounts are set before the effect is applied, so it already carries them at that moment. The
// caller gets what ApplyEffect returns, which need not be the object made here.
template <class E>
std::shared_ptr<Effect> Buff(Card& target, Card* source, int power, int hp) {
    auto effect = std::make_shared<E>();
    effect->xValue = power;
    effect->yValue = hp;
    return target.ApplyEffect(effect, source, 0);
}
}  // namespace

std::shared_ptr<Effect> BuffUntilTurnEnds(Card& target, Card* source, int power, int hp) {
    return Buff<PlusXYPowerHPModifierEOT>(target, source, power, hp);
}

std::shared_ptr<Effect> BuffLasting(Card& target, Card* source, int power, int hp) {
    return Buff<PlusXYPowerHPModifier>(target, source, power, hp);
}

// ---- waves ---------------------------------------------------------------------------------

void DamageEach(const UnitList& victims, Card* source, int amount) {
    // The list is walked directly, not copied, so it must be one that the damage itself cannot
    // change.
    for (auto& u : victims) u->TakeDamage(source, amount);
}

void DestroyEach(const UnitList& victims, Card* source) {
    for (auto& u : victims) u->DestroyUnit(source);
}

void DamageEachDie(const std::vector<std::shared_ptr<Dice>>& dice, Card* source, int amount) {
    for (auto& d : dice) d->TakeDamage(source, amount);
}

// Sorted by playerIndex, not by owner: a card of player 1 gives player 0 first. Without an
// opponent only the owner is listed.
std::vector<Player*> PlayersInOrder(const Card& self) {
    Player* own = self.player;
    Player* enemy = Opponent(self);
    if (!own) return {};
    if (!enemy) return {own};
    if (enemy->playerIndex < own->playerIndex) return {enemy, own};
    return {own, enemy};
}

UnitList AllBoardUnits(const Card& self) {
    UnitList out;
    for (Player* p : PlayersInOrder(self))
        for (auto& u : p->GetBoardUnits()) out.push_back(u);
    return out;
}

void DamageEachEnemyUnit(Card& self, int amount) {
    Player* enemy = Opponent(self);
    if (!enemy) return;
    DamageEach(enemy->GetBoardUnits(), &self, amount);
}

// ---- draws ---------------------------------------------------------------------------------

CardPtr DrawFor(Card& self, int count) {
    CardPtr last;
    if (!self.player) return last;
    // Each draw overwrites the last result, and a null does not stop the loop. A count of 0 draws
    // nothing and returns null.
    for (int i = 0; i < count; ++i) last = self.player->DrawACard(&self, false);
    return last;
}

CardPtr DiscardRandomHandCard(Card& self) {
    if (!self.player) return nullptr;
    // An empty hand makes the pick null, so nothing is discarded. The shuffle works on a separate
    // list and leaves the hand's order alone.
    CardPtr card = PickRandom(HandCards(*self.player));
    if (card) card->DiscardCard(&self);
    return card;
}

}  // namespace fb
