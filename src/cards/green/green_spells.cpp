/*
 * Implements the six Green spells. Target functions decide what may be chosen; a spell that acts
 * on a chosen creature resolves it again in PerformCastSpell and fizzles when it no longer fits.
 * GreenSpell04 and GreenSpell05 also live on through GameEventOccured, the first as a set trap,
 * the second through two flags that last until its owner's turn ends. Searches, buffs and draws
 * come from the mechanisms helpers, and creatures enter the board through Player::SummonUnit.
 */
#include "cards/green/green_spells.h"

#include <algorithm>

#include "cards/mechanisms/mechanisms.h"

namespace fb {

namespace {
constexpr Faction kGreen = Faction::Green;

// The owner's hand creatures that pass `test`, in hand order.
std::vector<std::shared_ptr<Unit>> HandUnitsWhere(const Card& self, const std::function<bool(Unit&)>& test) {
    std::vector<std::shared_ptr<Unit>> out;
    if (!self.player) return out;
    for (auto& card : HandCards(*self.player))
        if (auto unit = std::dynamic_pointer_cast<Unit>(card); unit && test(*unit)) out.push_back(unit);
    return out;
}

// The limit is exclusive: a Green creature costing 4 passes, one costing 5 does not.
bool CheapGreenUnit(Unit& u) { return u.faction == kGreen && u.GetCost() < 5; }

// Shuffles the creatures, then the slots, and summons the first creature into the first slot.
void SummonRandomInto(Player& owner, std::vector<std::shared_ptr<Unit>> units, TargetList slots) {
    // Calling front() on an empty vector is undefined, so both lists are checked first. They are
    // taken by value, which lets the shuffles reorder them without touching the caller's lists.
    if (units.empty() || slots.empty()) return;
    Shuffle(units);
    Shuffle(slots);
    owner.SummonUnit(units.front(), slots.front()->laneIndex, slots.front()->slotIndex);
}
}  // namespace

// ---- GreenSpell01 --------------------------------------------------------------------------

GreenSpell01::GreenSpell01() { SetSpellStats(*this, kGreen, 2); }

TargetList GreenSpell01::GetOverridableTargets(bool) {
    // Offers targets only while a cast could summon something: a fitting hand creature and a free
    // slot must both exist. The target itself is ignored by PerformCastSpell, so all own targets
    // serve equally.
    if (!player || HandUnitsWhere(*this, CheapGreenUnit).empty() || player->GetEmptyUnitSlots().empty())
        return {};
    return AllOwnTargets(*this);
}

void GreenSpell01::PerformCastSpell(const TargetPtr&) {
    if (!player) return ThisCardFizzles();
    SummonRandomInto(*player, HandUnitsWhere(*this, CheapGreenUnit), player->GetEmptyUnitSlots());
}

// Wider in cost and narrower in place than the cast: a hand creature of any faction costing 7 or
// less, but only into the lane of the broken fort.
void GreenSpell01::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) {
    CardPtr fort = e ? CardBySaveID(*this, e->fortSaveID) : nullptr;
    if (!fort || !player) return ThisCardFizzles();
    TargetList slots;
    for (auto& slot : player->GetEmptyUnitSlots())
        if (slot->laneIndex == fort->laneIndex) slots.push_back(slot);
    SummonRandomInto(*player, HandUnitsWhere(*this, [](Unit& u) { return u.GetCost() < 8; }), slots);
}

// ---- GreenSpell02 --------------------------------------------------------------------------

GreenSpell02::GreenSpell02() { SetSpellStats(*this, kGreen, 2); }

TargetList GreenSpell02::GetOverridableTargets(bool) { return AllOwnTargets(*this); }

void GreenSpell02::PerformCastSpell(const TargetPtr&) {
    CardPtr drawn = DrawFor(*this);
    // The draw stands whatever follows; only the cost change depends on the drawn card being a
    // creature and on a Yellow die in play showing 5 or 6.
    if (!drawn || !dynamic_cast<Unit*>(drawn.get()) || !player) return;
    if (!DieInPlayShows(*player, Faction::Yellow, 5, 6)) return;
    auto free = std::make_shared<SetManaCost>();
    // The value is set before ApplyEffect so that the effect already carries its 0 when it is
    // applied.
    free->xValue = 0;
    drawn->ApplyEffect(free, this, 0);
}

// ---- GreenSpell03 --------------------------------------------------------------------------

GreenSpell03::GreenSpell03() { SetSpellStats(*this, kGreen, 2); }

TargetList GreenSpell03::GetOverridableTargets(bool forAI) {
    return TargetsNaming(*this, Sides::OwnThenEnemyForHuman, forAI, IsBoardUnit);
}

void GreenSpell03::PerformCastSpell(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit) return ThisCardFizzles();
    BuffLasting(*unit, this, 2, 2);
}

// ---- GreenSpell04: set trap, brings back an own creature of its lane -----------------------

GreenSpell04::GreenSpell04() { SetSpellStats(*this, kGreen, 2); }

void GreenSpell04::GameEventOccured(const GameEventPtr& e) {
    auto* died = OwnUnitDiedInTrapLane(*this, *e, /*enemyTurnOnly=*/false);
    if (!died || !player) return;
    // A creature that has left the discard pile by the time the event is handled is not brought
    // back.
    auto unit = CardAs<Unit>(*this, died->unitSaveID);
    if (!unit || unit->cardLocation != CardLocation::DiscardPile || player->GetEmptyUnitSlots().empty()) return;
    // Owner and lane are copied before the trap is discarded, so the summon does not depend on
    // what the discard does to this card's own fields.
    Player* owner = player;
    const int lane = died->oldLaneIndex;
    TriggerThisTrapAndDiscard();
    if (TargetPtr slot = FirstEmptySlotInLane(*owner, lane)) owner->SummonUnit(unit, slot->laneIndex, slot->slotIndex);
}

// ---- GreenSpell05 --------------------------------------------------------------------------

GreenSpell05::GreenSpell05() { SetSpellStats(*this, kGreen, 1); }

TargetList GreenSpell05::GetOverridableTargets(bool) { return AllOwnTargets(*this); }

void GreenSpell05::PerformCastSpell(const TargetPtr&) {
    xValue = 1;
    // The second flag needs a Green die in play showing 1, 2 or 3.
    if (player && DieInPlayShows(*player, kGreen, 1, 3)) yValue = 1;
}

void GreenSpell05::GameEventOccured(const GameEventPtr& e) {
    if (auto* played = EventAs<GameEventAfterCardPlayed>(e); played && played->fromHand && player) {
        CardPtr card = CardBySaveID(*this, played->cardSaveID);
        // Skipping this card keeps the spell from paying mana for its own play. With both flags
        // set, a Green card and then a Yellow one give 1 mana each; with xValue alone, the Yellow
        // one gives nothing.
        if (card && card.get() != this && card->player == player) {
            const bool green = card->faction == kGreen;
            if (xValue == 1 && green) player->ChangeMana(1);
            if (yValue == 1 && !green) player->ChangeMana(1);
        }
    }
    // The board is not required because this is a spell, not a unit. An opponent's turn end leaves
    // the flags alone.
    if (IsOwnTurnEnd(*this, *e, /*requireBoard=*/false)) {
        xValue = 0;
        yValue = 0;
    }
}

// ---- GreenSpell06: takes control of an enemy creature --------------------------------------

GreenSpell06::GreenSpell06() { SetSpellStats(*this, kGreen, 8); }

TargetList GreenSpell06::GetOverridableTargets(bool forAI) {
    // The limit is inclusive here: cost 4 can be taken, cost 5 cannot.
    return TargetsNaming(*this, Sides::Enemy, forAI, [](Card& c) { return IsBoardUnit(c) && c.GetCost() <= 4; });
}

void GreenSpell06::PerformCastSpell(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit || !player || !unit->player || unit->player == player) return ThisCardFizzles();
    TargetList slots = player->GetEmptyUnitSlots();
    // A missing slot is found before anything is removed, so a fizzled cast leaves the creature
    // with its owner.
    if (slots.empty()) return ThisCardFizzles();
    Shuffle(slots);
    // Remembered now because the lists edited below belong to the former owner, whatever
    // unit->player says after the removal.
    Player* former = unit->player;
    unit->RemoveFromGame(this);
    // The creature and everything attached to it leave the former owner's list; the summon adds
    // them to the caster's list with new save ids.
    for (auto& related : unit->relatedCards) {
        CardPtr card = related;
        std::erase(former->cards, card);
    }
    // The local shared pointer keeps the creature alive once the former owner's list lets go of
    // it.
    std::erase(former->cards, std::static_pointer_cast<Card>(unit));
    player->SummonUnit(unit, slots.front()->laneIndex, slots.front()->slotIndex);
}

}  // namespace fb
