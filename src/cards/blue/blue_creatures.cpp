/*
 * Implements the Blue creatures as answers to calls from the battle. Constructors set stats and
 * innate abilities, PerformWarcry acts when the warcry runs, and GameEventOccured receives battle
 * events and narrows them by type, save ID, lane or die before it changes anything. Targeted
 * warcries list their choices in GetValidWarcryTargets and resolve the chosen one again in
 * PerformWarcry, fizzling if it is not the right kind of card. The helpers at the top return empty
 * lists when a player is missing, so callers need only handle an empty result. BlueCreature17
 * hands its lasting discount to a separate effect that removes itself.
 */
#include "cards/blue/blue_creatures.h"

#include <algorithm>

#include "cards/mechanisms/mechanisms.h"
#include "game/battle.h"
#include "game/run_data.h"

namespace fb {

namespace {
constexpr Faction kBlue = Faction::Blue;

// Without an opponent the result is an empty list, which callers treat just like a board with no
// match.
UnitList EnemyUnitsWhere(const Card& self, const std::function<bool(Unit&)>& test) {
    Player* enemy = Opponent(self);
    return enemy ? BoardUnitsWhere(*enemy, test) : UnitList{};
}

bool Untapped(Unit& u) { return !u.tapped; }

// The owner's cards in `zone` that pass `test`, in list order.
CardList OwnCardsWhere(const Card& self, CardLocation zone, const std::function<bool(Card&)>& test) {
    CardList out;
    if (!self.player) return out;
    for (auto& card : self.player->GetCardsAtLocation(zone))
        if (test(*card)) out.push_back(card);
    return out;
}

// Both tests go by class, not by a stored kind. A trap may derive from Spell as well, as
// BlackSpell03 does, and such a card passes both.
bool IsSpellCard(Card& c) { return dynamic_cast<Spell*>(&c) != nullptr; }
bool IsTrapCard(Card& c) { return dynamic_cast<ITrap*>(&c) != nullptr; }

// Every own die in play below 6 gets `raise` more, up to 6, in dice order.
void RaiseOwnDice(Card& self, int raise) {
    if (!self.player) return;
    for (auto& die : DiceInPlay(*self.player))
        if (die->currentNumber < 6) die->ChangeNumber(std::min(6, die->currentNumber + raise));
}
}  // namespace

BlueCreature01::BlueCreature01() { SetCreatureStats(*this, kBlue, 1, 1, 2); }
BlueCreature02::BlueCreature02() { SetCreatureStats(*this, kBlue, 2, 3, 2); }
BlueCreature03::BlueCreature03() { SetCreatureStats(*this, kBlue, 3, 4, 3); }
BlueCreature04::BlueCreature04() { SetCreatureStats(*this, kBlue, 6, 7, 7); }

// ---- BlueCreature05 ------------------------------------------------------------------------

BlueCreature05::BlueCreature05() { SetCreatureStats(*this, kBlue, 2, 2, 2); }

int BlueCreature05::ModifyMaxHitPoints(Card* sourceCard, int amount) {
    // The modifier is asked about a given card and must pass other cards' amounts through
    // untouched. For itself, an amount of 2 becomes 3 on the opponent's turn and is 2 again on its
    // owner's.
    if (sourceCard != this) return amount;
    Battle* battle = GetBattle();
    Player* enemy = Opponent(*this);
    return battle && enemy && battle->currentPlayerIndex == enemy->playerIndex ? amount + 1 : amount;
}

// ---- BlueCreature06 ------------------------------------------------------------------------

BlueCreature06::BlueCreature06() { SetCreatureStats(*this, kBlue, 1, 0, 1); }

void BlueCreature06::GameEventOccured(const GameEventPtr& e) {
    // The event is kept, not just tested, because it records the save ID of the die that the
    // second half looks up.
    auto* died = DestroyedSelf(*this, *e);
    if (!died) return;
    UnitList candidates = EnemyUnitsWhere(*this, Untapped);
    if (!candidates.empty()) {
        TriggerPassive();
        PickRandom(candidates)->Tap(this, false);
    }
    // This part does not depend on the tap above: a Green die still draws a card when there was no
    // untapped enemy.
    CardPtr die = CardBySaveID(*this, died->oldEtchDiceSaveID);
    if (die && die->faction == Faction::Green) DrawCard(this, false);
}

// ---- BlueCreature07 ------------------------------------------------------------------------

BlueCreature07::BlueCreature07() { SetCreatureStats(*this, kBlue, 1, 1, 1); }

void BlueCreature07::GameEventOccured(const GameEventPtr& e) {
    // The trap's owner is not checked, so a trap of either side counts. The location test keeps
    // copies in a hand or pile from growing.
    if (!EventAs<GameEventCardTrapTriggered>(e) || cardLocation != CardLocation::Board) return;
    TriggerPassive();
    BuffLasting(*this, this, 1, 1);
}

// ---- BlueCreature08 ------------------------------------------------------------------------

BlueCreature08::BlueCreature08() { SetCreatureStats(*this, kBlue, 4, 2, 5); }

void BlueCreature08::GameEventOccured(const GameEventPtr& e) {
    auto* blocking = EventAs<GameEventUnitBeforeBlocking>(e);
    // Only the blocker named in the event reacts; other copies see the same event and stop here.
    if (!blocking || blocking->defenderSaveID != saveID) return;
    const int lane = laneIndex;
    // The choice covers this lane only, and already tapped creatures are left out so that the tap
    // is not spent on one of them.
    auto victim = PickRandom(EnemyUnitsWhere(*this, [lane](Unit& u) { return u.laneIndex == lane && !u.tapped; }));
    if (!victim) return;
    TriggerPassive();
    victim->Tap(this, false);
}

// ---- BlueCreature09 ------------------------------------------------------------------------

BlueCreature09::BlueCreature09() { SetCreatureStats(*this, kBlue, 5, 4, 5); }

void BlueCreature09::PerformWarcry(const TargetPtr&) { Tap(this, false); }

void BlueCreature09::GameEventOccured(const GameEventPtr& e) {
    auto* fought = EventAs<GameEventAfterUnitsFight>(e);
    // Reacts only as the attacker; when this creature is the one defending, nothing happens.
    if (!fought || fought->attackerSaveID != saveID) return;
    CardPtr defender = CardBySaveID(*this, fought->defenderSaveID);
    // A defender that the fight removed from the board is left where it is; only one still
    // standing is sent back to a hand.
    if (defender && defender->cardLocation == CardLocation::Board) defender->DrawCard(this, false);
}

// ---- BlueCreature10 ------------------------------------------------------------------------

BlueCreature10::BlueCreature10() { SetCreatureStats(*this, kBlue, 3, 1, 1); }

void BlueCreature10::PerformWarcry(const TargetPtr&) {
    Battle* battle = GetBattle();
    if (!battle || !player) return;
    int spells = 0;
    // The count comes from the battle's event list rather than from a counter on the card, so
    // spells played before this creature arrived are included. The owner is compared through the
    // card found by save ID, and events whose card cannot be found are ignored.
    for (auto& event : battle->gameEvents) {
        auto* played = EventAs<GameEventAfterCardPlayed>(event);
        if (!played) continue;
        CardPtr card = CardBySaveID(*this, played->cardSaveID);
        if (card && card->player == player && dynamic_cast<Spell*>(card.get())) ++spells;
    }
    // Nine spells are not enough; the tenth opens the summon.
    if (spells < 10) return;
    std::vector<std::shared_ptr<Unit>> pile;
    for (auto& card : player->GetCardsAtLocation(CardLocation::DrawPile))
        if (auto unit = std::dynamic_pointer_cast<Unit>(card)) pile.push_back(unit);
    std::vector<std::pair<int, std::shared_ptr<Unit>>> byCost;
    // Each cost is read once and stored beside its unit, so the sort compares fixed numbers.
    for (auto& unit : pile) byCost.emplace_back(unit->GetCost(), unit);
    // Highest cost comes first, and the stable sort keeps draw pile order among equals: costs 4,
    // 7, 7 put the earlier 7 in front.
    std::stable_sort(byCost.begin(), byCost.end(), [](auto& a, auto& b) { return a.first > b.first; });
    // This must come before front(), which is undefined on an empty vector.
    if (byCost.empty()) return;
    TargetPtr slot = RandomEmptySlot(*player);
    if (!slot) return;
    player->SummonUnit(byCost.front().second, slot->laneIndex, slot->slotIndex);
}

// ---- BlueCreature11 ------------------------------------------------------------------------

BlueCreature11::BlueCreature11() { SetCreatureStats(*this, kBlue, 4, 3, 4); }

TargetList BlueCreature11::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Own, forAI, IsDieInPlay);
}

void BlueCreature11::PerformWarcry(const TargetPtr& target) {
    auto chosen = DefenderAs<Dice>(*this, target);
    if (!chosen || !player) return ThisCardFizzles();
    // The number is copied before the loop, so each die gets the same value. Dice can go down as
    // well as up: choosing the 3 among 3, 5 and 1 leaves three dice at 3.
    const int number = chosen->currentNumber;
    for (auto& die : DiceInPlay(*player))
        if (die != chosen) die->ChangeNumber(number);
}

void BlueCreature11::GameEventOccured(const GameEventPtr& e) {
    if (IsCombatStart(*this, *e, DieOf(kBlue))) RaiseOwnDice(*this, 1);
}

// ---- BlueCreature12 ------------------------------------------------------------------------

BlueCreature12::BlueCreature12() { SetCreatureStats(*this, kBlue, 6, 6, 6); }

void BlueCreature12::PerformWarcry(const TargetPtr&) {
    // Drawing comes first, so the three new cards are among those that may be discarded.
    DrawFor(*this, 3);
    if (!player) return;
    CardList hand = HandCards(*player);
    // Shuffling the local list and cutting it to two makes a random choice without repeats. A hand
    // of two or fewer cards is discarded whole.
    Shuffle(hand);
    if (hand.size() > 2) hand.resize(2);
    for (auto& card : hand) card->DiscardCard(this);
}

void BlueCreature12::GameEventOccured(const GameEventPtr& e) {
    // AttackDeclaredBy says nothing about dice, so the Blue die needs its own test. An empty pick
    // below ends the handler before the passive is triggered.
    if (!AttackDeclaredBy(*this, *e) || !HasDie(*this, DieOf(kBlue))) return;
    CardPtr spell = PickRandom(OwnCardsWhere(*this, CardLocation::DiscardPile, IsSpellCard));
    if (!spell) return;
    TriggerPassive();
    spell->DrawCard(this, false);
}

// ---- BlueCreature13 ------------------------------------------------------------------------

BlueCreature13::BlueCreature13() { SetCreatureStats(*this, kBlue, 4, 3, 5); }

void BlueCreature13::GameEventOccured(const GameEventPtr& e) {
    // The two abilities are independent blocks. This one needs no Blue die and does nothing when
    // the opponent has no die in play.
    if (auto* hit = EventAs<GameEventFortTookDamage>(e); hit && hit->sourceCardSaveID == saveID) {
        Player* enemy = Opponent(*this);
        if (auto die = enemy ? PickRandom(DiceInPlay(*enemy)) : nullptr) {
            TriggerPassive();
            die->HideDice(this, true);
        }
    }
    if (HasDie(*this, DieOf(kBlue)) && IsOwnTurnEnd(*this, *e, /*requireBoard=*/false)) {
        TriggerPassive();
        UnTap(this);
    }
}

// ---- BlueCreature14 ------------------------------------------------------------------------

BlueCreature14::BlueCreature14() { SetCreatureStats(*this, kBlue, 4, 2, 3); }

TargetList BlueCreature14::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, IsBoardUnit);
}

void BlueCreature14::PerformWarcry(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit) return ThisCardFizzles();
    unit->DrawCard(this, false);
}

// ---- BlueCreature15 ------------------------------------------------------------------------

BlueCreature15::BlueCreature15() { SetCreatureStats(*this, kBlue, 4, 2, 3); }

void BlueCreature15::PerformWarcry(const TargetPtr&) {
    if (CardPtr spell = PickRandom(OwnCardsWhere(*this, CardLocation::DiscardPile, IsSpellCard)))
        spell->DrawCard(this, false);
}

void BlueCreature15::GameEventOccured(const GameEventPtr& e) {
    // The Blue die is part of this test, so the trap return depends on it while the spell return
    // in the warcry does not.
    if (!IsCombatStart(*this, *e, DieOf(kBlue))) return;
    CardPtr trap = PickRandom(OwnCardsWhere(*this, CardLocation::DiscardPile, IsTrapCard));
    if (!trap) return;
    TriggerPassive();
    trap->DrawCard(this, false);
}

// ---- BlueCreature16 ------------------------------------------------------------------------

BlueCreature16::BlueCreature16() { SetCreatureStats(*this, kBlue, 3, 3, 3); }

void BlueCreature16::GameEventOccured(const GameEventPtr& e) {
    auto* destroyed = EventAs<GameEventUnitDestroyed>(e);
    if (!destroyed) return;
    // The event's source is compared with this creature, and the destroyed card must still resolve
    // to a Unit before the untap.
    if (destroyed->sourceCardSaveID == saveID && CardAs<Unit>(*this, destroyed->unitSaveID)) {
        TriggerPassive();
        UnTap(this);
    }
    if (destroyed->unitSaveID == saveID) {
        // The source must itself be a Unit. When a spell or trap did the destroying, the cast
        // gives null and nothing is returned to a hand.
        auto killer = CardAs<Unit>(*this, destroyed->sourceCardSaveID);
        CardPtr die = CardBySaveID(*this, destroyed->oldEtchDiceSaveID);
        if (killer && die && die->faction == kBlue) {
            TriggerPassive();
            killer->DrawCard(this, false);
        }
    }
}

// ---- BlueCreature17 and its effect ---------------------------------------------------------

BlueCreature17::BlueCreature17() { SetCreatureStats(*this, kBlue, 3, 2, 4); }

void BlueCreature17::PerformWarcry(const TargetPtr&) {
    // The discount lives in a new effect object, not in this class, and the effect also watches
    // for the moment it is used up.
    ApplyEffect(std::make_shared<BlueCreature17Effect>(), this, 0);
}

int BlueCreature17Effect::ModifyTrapCost(Card* card, int amount) {
    // Zero is returned only for a trap of the effect's own player; other cards, and a null card,
    // keep their amount.
    return card && card->player == player && dynamic_cast<ITrap*>(card) ? 0 : amount;
}

void BlueCreature17Effect::GameEventOccured(const GameEventPtr& e) {
    auto* played = EventAs<GameEventBeforeCardPlayed>(e);
    if (!played || !played->target || isRemoved) return;
    CardPtr card = CardBySaveID(*this, played->cardSaveID);
    if (!card || card->player != player || !dynamic_cast<ITrap*>(card.get())) return;
    CardPtr aimedAt = DefenderOf(*this, played->target);
    // Two forms of target count as setting a trap: a target that lies in the trap zone itself, or
    // one that names a card already there. A trap played at something else leaves the effect in
    // place.
    const bool setAsTrap = played->target->cardLocation == CardLocation::Traps ||
                           (aimedAt && aimedAt->cardLocation == CardLocation::Traps);
    if (setAsTrap) RemoveThisEffect(this);
}

// ---- BlueCreature18 ------------------------------------------------------------------------

BlueCreature18::BlueCreature18() { SetCreatureStats(*this, kBlue, 1, 1, 1); }

void BlueCreature18::PerformWarcry(const TargetPtr&) {
    if (!player) return;
    for (auto& fort : player->GetForts()) {
        if (fort->laneIndex != laneIndex) continue;
        if (fort->GetHP() > 1) BuffLasting(*this, this, 0, 2);
        // The search ends at the first own fort in this lane, whether or not it gave the buff. A
        // fort at exactly 1 hit point gives none, one at 2 does.
        return;
    }
}

// ---- BlueCreature19 ------------------------------------------------------------------------

BlueCreature19::BlueCreature19() { SetCreatureStats(*this, kBlue, 3, 2, 2); }

void BlueCreature19::PerformWarcry(const TargetPtr&) {
    if (!player) return;
    auto greenOrYellow = [](Unit& u) { return u.faction == Faction::Green || u.faction == Faction::Yellow; };
    // This creature is Blue, so it does not satisfy its own condition; another creature must be
    // Green or Yellow. Several matches still give a single draw.
    if (!BoardUnitsWhere(*player, greenOrYellow).empty()) DrawFor(*this);
}

// ---- BlueCreature20 ------------------------------------------------------------------------

BlueCreature20::BlueCreature20() { SetCreatureStats(*this, kBlue, 4, 2, 5); }

void BlueCreature20::GameEventOccured(const GameEventPtr& e) {
    if (!DestroyedSelf(*this, *e)) return;
    TriggerPassive();
    // The limit is strict: power 5 can be chosen, power 6 cannot.
    auto victim = PickRandom(EnemyUnitsWhere(*this, [](Unit& u) { return u.GetPower() < 6 && !u.tapped; }));
    if (!victim) return;
    TriggerPassive();
    victim->Tap(this, false);
}

// ---- BlueCreature21 ------------------------------------------------------------------------

BlueCreature21::BlueCreature21() { SetCreatureStats(*this, kBlue, 5, 4, 4); }

TargetList BlueCreature21::GetValidWarcryTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, [](Card& c) {
        auto* unit = dynamic_cast<Unit*>(&c);
        // The type is checked before tapped and power are read. Here the limit is inclusive, so
        // power 4 is still offered.
        return unit && IsBoardUnit(c) && !unit->tapped && unit->GetPower() <= 4;
    });
}

void BlueCreature21::PerformWarcry(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit) return ThisCardFizzles();
    unit->Tap(this, false);
}

// ---- BlueCreature22 ------------------------------------------------------------------------

BlueCreature22::BlueCreature22() {
    SetCreatureStats(*this, kBlue, 6, 3, 7, Rarity::Legend);
    AddInnate<Assassin>(*this);
}

bool BlueCreature22::CanCardTarget(Card* card, const TargetPtr& target) {
    // Only a Red card aimed at this very creature is refused. A null card or a null target falls
    // through to allowed.
    return !(card && card->faction == Faction::Red && target && DefenderOf(*this, target).get() == this);
}

void BlueCreature22::GameEventOccured(const GameEventPtr& e) {
    if (IsCombatStart(*this, *e, DieOf(kBlue))) Grant<ImmuneBlackEOT>(*this, this);
}

// ---- BlueCreature23 ------------------------------------------------------------------------

BlueCreature23::BlueCreature23() { SetCreatureStats(*this, kBlue, 5, 5, 5, Rarity::Legend); }

void BlueCreature23::GameEventOccured(const GameEventPtr& e) {
    // Only the attacker's role untaps it; a fight in which it defends leaves it as it was.
    if (auto* fought = EventAs<GameEventAfterUnitsFight>(e); fought && fought->attackerSaveID == saveID) {
        TriggerPassive();
        UnTap(this);
    }
    // A die of any colour is enough here, and the raise is 2, capped at 6 by the helper.
    if (IsCombatStart(*this, *e, AnyDie())) RaiseOwnDice(*this, 2);
}

// ---- BlueCreature24 ------------------------------------------------------------------------

BlueCreature24::BlueCreature24() {
    SetCreatureStats(*this, kBlue, 10, 10, 10, Rarity::Legend);
    AddInnate<Invade>(*this);
}

void BlueCreature24::GameEventOccured(const GameEventPtr& e) {
    if (AttackDeclaredBy(*this, *e) && player) {
        TriggerPassive();
        for (int i = 0; i < 3; ++i) {
            // The pile is read afresh on each pass because the previous discard changed it. With
            // two cards left, the third pass finds it empty and stops.
            CardList pile = player->GetCardsAtLocation(CardLocation::DrawPile);
            if (pile.empty()) break;
            pile.front()->DiscardCard(this);
        }
    }
    if (auto* hit = EventAs<GameEventFortTookDamage>(e); hit && hit->sourceCardSaveID == saveID) {
        TriggerPassive();
        // Each fort passes its blow on as its own source, so the chain never comes back here.
        if (Player* enemy = Opponent(*this)) {
            for (auto& fort : enemy->GetForts()) {
                // The fort that took the original hit is left out, and so are forts with no hit
                // points left.
                if (fort->saveID == hit->fortSaveID || fort->GetHP() <= 0) continue;
                fort->TakeDamage(fort.get(), 1);
            }
        }
    }
    if (IsCombatStart(*this, *e, DieOf(kBlue))) {
        UnitList candidates = EnemyUnitsWhere(*this, Untapped);
        // This return leaves the whole handler, so a block added after this one would be skipped
        // whenever no enemy is untapped.
        if (candidates.empty()) return;
        Shuffle(candidates);
        TriggerPassive();
        // After the shuffle, the first three are a random choice; with three or fewer candidates
        // all of them are tapped.
        if (candidates.size() > 3) candidates.resize(3);
        for (auto& unit : candidates) unit->Tap(this, false);
    }
}

}  // namespace fb
