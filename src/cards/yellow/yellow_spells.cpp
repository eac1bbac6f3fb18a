/*
 * Implements the Yellow spells. Cast spells offer targets and then resolve against the chosen one,
 * fizzling if it is not of the expected type; traps wait for a matching event and discard
 * themselves as they fire. Several spells add a bonus that depends on the number shown by a Yellow
 * die in play.
 */
#include "cards/yellow/yellow_spells.h"

#include "cards/mechanisms/mechanisms.h"

namespace fb {

namespace {
constexpr Faction kYellow = Faction::Yellow;

// Both bounds count, so 1 to 3 is the low half of a die and 6 to 6 means exactly a six. Without an
// owner the answer is false.
bool YellowDieShows(const Card& self, int lo, int hi) {
    return self.player && DieInPlayShows(*self.player, kYellow, lo, hi);
}
}  // namespace

// ---- YellowSpell01 -------------------------------------------------------------------------

YellowSpell01::YellowSpell01() { SetSpellStats(*this, kYellow, 1); }

TargetList YellowSpell01::GetOverridableTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Own, forAI, IsBoardUnit);
}

void YellowSpell01::PerformCastSpell(const TargetPtr& target) {
    auto unit = DefenderAs<Unit>(*this, target);
    if (!unit) return ThisCardFizzles();
    BuffUntilTurnEnds(*unit, this, 2, 2);
    // The second unit is drawn from the chosen unit's own side and never is the chosen one again.
    // If that was the only unit, no other bonus is given.
    if (YellowDieShows(*this, 1, 3) && unit->player) {
        Unit* chosen = unit.get();
        auto other = PickRandom(BoardUnitsWhere(*unit->player, [chosen](Unit& u) { return &u != chosen; }));
        if (other) BuffUntilTurnEnds(*other, this, 2, 2);
    }
    if (YellowDieShows(*this, 4, 6)) DrawFor(*this);
}

// ---- YellowSpell02 -------------------------------------------------------------------------

YellowSpell02::YellowSpell02() { SetSpellStats(*this, kYellow, 4); }

TargetList YellowSpell02::GetOverridableTargets(bool) { return AllOwnTargets(*this); }

void YellowSpell02::PerformCastSpell(const TargetPtr&) {
    if (!player) return;
    // Read once before any discard, so the answer cannot change while the hands are being emptied.
    const bool keep = DieInPlayShows(*player, Faction::Green, 1, 3);
    for (Player* side : PlayersInOrder(*this)) {
        // Works on a list taken beforehand, so the indexes stay steady while cards leave the hand.
        CardList hand = HandCards(*side);
        int discarded = 0;
        for (size_t i = 0; i < hand.size(); ++i) {
            // Only the caster keeps a card, the first in hand. With four cards and a low Green
            // die, three are discarded and three drawn; the opponent replaces the whole hand.
            if (keep && side == player && i == 0) continue;
            hand[i]->DiscardCard(this);
            ++discarded;
        }
        for (int i = 0; i < discarded; ++i) side->DrawACard(this, false);
    }
    if (YellowDieShows(*this, 1, 3)) DrawFor(*this);
}

// ---- YellowSpell03 -------------------------------------------------------------------------

YellowSpell03::YellowSpell03() { SetSpellStats(*this, kYellow, 2); }

void YellowSpell03::GameEventOccured(const GameEventPtr& e) {
    auto attack = FortAttackedInTrapLane(*this, *e);
    if (!attack) return;
    // Saved before the trap is discarded, so the later search for units does not depend on where
    // the card ends up.
    const int lane = laneIndex;
    TriggerThisTrapAndDiscard();
    auto attacker = std::dynamic_pointer_cast<Unit>(attack->event->target->GetSourceCard(runData));
    if (!attacker) return;
    Grant<PreventAttackEOT>(*attacker, this);
    if (!attacker->player) return;
    // The attacker was handled above, so it is skipped here to avoid granting the effect twice.
    for (auto& unit : attacker->player->GetUnitsInLane(lane))
        if (unit != attacker) Grant<PreventAttackEOT>(*unit, this);
}

// ---- YellowSpell04 -------------------------------------------------------------------------

YellowSpell04::YellowSpell04() { SetSpellStats(*this, kYellow, 4); }

TargetList YellowSpell04::GetOverridableTargets(bool) { return AllOwnTargets(*this); }

void YellowSpell04::PerformCastSpell(const TargetPtr&) {
    DrawFor(*this);
    DrawFor(*this);
    if (YellowDieShows(*this, 1, 1)) DrawFor(*this);
}

int YellowSpell04::ModifyCost(Card* card, int amount) {
    if (card != this) return amount;
    // A Yellow six makes this card free, whatever the amount was before; with any other number the
    // amount passes through unchanged.
    return YellowDieShows(*this, 6, 6) ? 0 : amount;
}

// ---- YellowSpell05 -------------------------------------------------------------------------

YellowSpell05::YellowSpell05() { SetSpellStats(*this, kYellow, 5); }

TargetList YellowSpell05::GetOverridableTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, IsFort);
}

void YellowSpell05::PerformCastSpell(const TargetPtr& target) {
    auto fort = DefenderAs<Fort>(*this, target);
    if (!fort) return ThisCardFizzles();
    const int lane = fort->laneIndex;
    // Both sides are hit, the caster's own included. On each side the units are damaged first and
    // the shield dice of the lane are gathered only after that.
    for (Player* side : PlayersInOrder(*this)) {
        DamageEach(side->GetUnitsInLane(lane), this, 3);
        std::vector<std::shared_ptr<Dice>> shields;
        for (auto& die : ShieldDice(*side))
            if (die->laneIndex == lane) shields.push_back(die);
        DamageEachDie(shields, this, 3);
    }
}

// Narrower than the cast: only enemy units in the broken fort's lane take damage, with no dice and
// no own units.
void YellowSpell05::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) {
    auto fort = e ? CardAs<Fort>(*this, e->fortSaveID) : nullptr;
    Player* enemy = Opponent(*this);
    if (!fort || !enemy) return ThisCardFizzles();
    DamageEach(enemy->GetUnitsInLane(fort->laneIndex), this, 3);
}

// ---- YellowSpell06 -------------------------------------------------------------------------

YellowSpell06::YellowSpell06() { SetSpellStats(*this, kYellow, 2); }

void YellowSpell06::GameEventOccured(const GameEventPtr& e) {
    if (!OwnUnitDiedInTrapLane(*this, *e, false) || !player) return;
    Player* enemy = Opponent(*this);
    // The owner must have strictly fewer units: 2 against 3 fires, 3 against 3 does not. This also
    // means that the enemy has at least one unit when the trap goes off.
    if (!enemy || player->GetBoardUnits().size() >= enemy->GetBoardUnits().size()) return;  // stays set
    TriggerThisTrapAndDiscard();
    if (auto unit = player->GetARandomEnemyUnit()) unit->DestroyUnit(this);
}

}  // namespace fb
