/*
 * Resolves the Blue spells on top of the helpers in mechanisms.h. For an aimed spell,
 * GetOverridableTargets offers the choices and PerformCastSpell turns the chosen target back into
 * a card, fizzling when that does not give the expected kind. Some spells also carry a fort-break
 * effect, which starts from an event instead of a target. The two traps have no cast code here:
 * they listen to game events and act once the fort of their lane is attacked.
 */
#include "cards/blue/blue_spells.h"

#include "cards/mechanisms/mechanisms.h"

namespace fb {

namespace {
constexpr Faction kBlue = Faction::Blue;

// Taps every board creature of `side` in `lane`, in board-unit order.
void TapLane(Player* side, int lane, Card* source) {
    // Callers hand over the result of Opponent unchecked, so a missing opponent ends here and
    // nothing is tapped.
    if (!side) return;
    for (auto& unit : side->GetUnitsInLane(lane)) unit->Tap(source, false);
}
}  // namespace

// ---- BlueSpell01 ---------------------------------------------------------------------------

BlueSpell01::BlueSpell01() { SetSpellStats(*this, kBlue, 6); }

TargetList BlueSpell01::GetOverridableTargets(bool forAI) { return TargetsNaming(*this, Sides::Enemy, forAI, IsFort); }

void BlueSpell01::PerformCastSpell(const TargetPtr& target) {
    auto fort = DefenderAs<Fort>(*this, target);
    if (!fort) return ThisCardFizzles();
    TapLane(Opponent(*this), fort->laneIndex, this);
}

// The lane comes from the fort named by the event's save id, not from a chosen target. A null
// event or an id that finds no card fizzles before the draw.
void BlueSpell01::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) {
    CardPtr fort = e ? CardBySaveID(*this, e->fortSaveID) : nullptr;
    if (!fort) return ThisCardFizzles();
    TapLane(Opponent(*this), fort->laneIndex, this);
    DrawFor(*this);
}

// ---- BlueSpell02 ---------------------------------------------------------------------------

BlueSpell02::BlueSpell02() { SetSpellStats(*this, kBlue, 3); }

TargetList BlueSpell02::GetOverridableTargets(bool forAI) {
    return TargetsNaming(*this, Sides::EnemyThenOwnForHuman, forAI, IsBoardUnit);
}

void BlueSpell02::PerformCastSpell(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit) return ThisCardFizzles();
    unit->Tap(this, false);
    DrawFor(*this);
}

// Needs no fort, so the event is ignored. The spell discards itself first and then draws two
// cards, where a normal cast draws one.
void BlueSpell02::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>&) {
    DiscardCard(this);
    DrawFor(*this, 2);
}

// ---- BlueSpell03 and BlueSpell04: traps that spring when the fort of their lane is attacked -

BlueSpell03::BlueSpell03() { SetSpellStats(*this, kBlue, 2); }

void BlueSpell03::GameEventOccured(const GameEventPtr& e) {
    if (!FortAttackedInTrapLane(*this, *e)) return;
    // Copied before the trap is discarded, so that the units untapped below do not depend on what
    // the discard does to laneIndex.
    const int lane = laneIndex;
    TriggerThisTrapAndDiscard();
    if (player)
        for (auto& unit : player->GetUnitsInLane(lane)) unit->UnTap(this);
    DrawFor(*this);
}

BlueSpell04::BlueSpell04() { SetSpellStats(*this, kBlue, 2); }

// Keeps the order of BlueSpell03, lane first and discard second, but taps the opposing side of the
// lane and draws nothing.
void BlueSpell04::GameEventOccured(const GameEventPtr& e) {
    if (!FortAttackedInTrapLane(*this, *e)) return;
    const int lane = laneIndex;
    TriggerThisTrapAndDiscard();
    TapLane(Opponent(*this), lane, this);
}

// ---- BlueSpell05 ---------------------------------------------------------------------------

BlueSpell05::BlueSpell05() { SetSpellStats(*this, kBlue, 2); }

TargetList BlueSpell05::GetOverridableTargets(bool forAI) { return TargetsNaming(*this, Sides::Own, forAI, IsBoardUnit); }

// The chosen unit is not read: the effect goes to the owner's whole board, and each AssassinEOT
// removes itself at the next turn end.
void BlueSpell05::PerformCastSpell(const TargetPtr&) {
    if (!player) return ThisCardFizzles();
    for (auto& unit : player->GetBoardUnits()) Grant<AssassinEOT>(*unit, this);
}

// ---- BlueSpell06 ---------------------------------------------------------------------------

BlueSpell06::BlueSpell06() { SetSpellStats(*this, kBlue, 2); }

TargetList BlueSpell06::GetOverridableTargets(bool) { return AllOwnTargets(*this); }

void BlueSpell06::PerformCastSpell(const TargetPtr&) {
    if (!player) return ThisCardFizzles();
    // A flag rather than a count: dice showing 1, 1 and 4 still draw a single card.
    bool showsOne = false;
    for (auto& die : DiceInPlay(*player)) showsOne = showsOne || die->currentNumber == 1;
    if (showsOne) DrawFor(*this);
    // Tested apart from the draw, so one cast can do both. The draw comes first, and the search
    // then works on the pile as the draw left it.
    if (DieInPlayShows(*player, Faction::Green, 1, 3)) SummonFirstCreatureOfPile();
}

void BlueSpell06::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>&) {
    SummonFirstCreatureOfPile();
}

void BlueSpell06::SummonFirstCreatureOfPile() {
    if (!player) return;
    std::shared_ptr<Unit> unit;
    // The cast result is stored on every pass, so unit ends as the first creature found, or as
    // null when the pile holds none.
    for (auto& card : player->GetCardsAtLocation(CardLocation::DrawPile))
        if ((unit = std::dynamic_pointer_cast<Unit>(card))) break;
    if (!unit) return ThisCardFizzles();
    if (TargetPtr slot = RandomEmptySlot(*player))
        player->SummonUnit(unit, slot->laneIndex, slot->slotIndex);
    else
        unit->DrawCard(this, false);
}

}  // namespace fb
