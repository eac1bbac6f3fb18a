/*
 * Carries out the Black spells, which destroy creatures, force discards and hide or lower dice. A
 * constructor sets faction and cost, GetOverridableTargets lists what a cast may aim at, and an
 * empty list there rules the cast out. PerformCastSpell then does the work, while PerformFortBreak
 * and GameEventOccured are separate entry points for fort breaks and battle events. Owner and
 * opponent may be null, so they are tested before use. Only BlackSpell04 keeps state here, in
 * xValue, which joins its cast, its cost modifier and its turn-end reset.
 */
#include "cards/black/black_spells.h"

#include "cards/mechanisms/mechanisms.h"
#include <limits>

#include "game/battle.h"

namespace fb {
namespace {

// The opponent discards a random hand card, the spell as source.
void OpponentDiscardsRandom(Card& spell) {
    Player* opponent = Opponent(spell);
    if (!opponent) return;
    if (CardPtr card = PickRandom(opponent->GetCardsAtLocation(CardLocation::Hand))) card->DiscardCard(&spell);
}

// The comparison is strict: with number 1, a die showing 2 is listed and a die showing 1 is not.
std::vector<std::shared_ptr<Dice>> DiceInPlayAbove(const Player& player, int number) {
    std::vector<std::shared_ptr<Dice>> out;
    for (const auto& die : DiceInPlay(player))
        if (die->currentNumber > number) out.push_back(die);
    return out;
}

}  // namespace

BlackSpell01::BlackSpell01() { SetSpellStats(*this, Faction::Black, 2); }

TargetList BlackSpell01::GetOverridableTargets(bool) {
    Player* opponent = Opponent(*this);
    if (!player || !opponent) return {};
    // Not castable when it would only bring an own die down to 1.
    if (!DiceInPlayAbove(*player, 1).empty() && opponent->GetCardsAtLocation(CardLocation::Hand).empty()) return {};
    return AllOwnTargets(*this);
}

void BlackSpell01::PerformCastSpell(const TargetPtr&) {
    if (!player) return;
    // An empty list gives a null pick, so without a die above 1 the spell goes straight on to the
    // discard.
    if (auto die = PickRandom(DiceInPlayAbove(*player, 1))) die->ChangeNumber(1);
    OpponentDiscardsRandom(*this);
}

void BlackSpell01::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>&) {
    OpponentDiscardsRandom(*this);
}

BlackSpell02::BlackSpell02() { SetSpellStats(*this, Faction::Black, 2); }

TargetList BlackSpell02::GetOverridableTargets(bool forAI) {
    return TargetsNaming(*this, Sides::EnemyThenOwnForHuman, forAI, [](Card& c) {
        auto* u = dynamic_cast<Unit*>(&c);
        return u && u->GetAumentingDice() != nullptr;
    });
}

void BlackSpell02::PerformCastSpell(const TargetPtr& target) {
    // The target may fail to resolve to a Unit; the destruction is then skipped, but the die check
    // below still runs.
    if (auto victim = DefenderAs<Unit>(*this, target)) victim->DestroyUnit(this);
    Player* opponent = Opponent(*this);
    if (!player || !opponent) return;
    // Tested after the destruction: a die that left play with its creature no longer counts.
    if (!DieInPlayShows(*player, Faction::Black, 4, std::numeric_limits<int>::max())) return;
    if (auto die = PickRandom(DiceInPlay(*opponent))) die->HideDice(this, true);
}

BlackSpell03::BlackSpell03() { SetSpellStats(*this, Faction::Black, 2); }

void BlackSpell03::GameEventOccured(const GameEventPtr& gameEvent) {
    auto attack = FortAttackedInTrapLane(*this, *gameEvent);
    if (!attack || !attack->attacker) return;
    // The event's pointer is copied first, so the attacker stays alive while the trap triggers and
    // is discarded ahead of the kill.
    std::shared_ptr<Unit> attacker = attack->attacker;
    TriggerThisTrapAndDiscard();
    attacker->DestroyUnit(this);
}

BlackSpell04::BlackSpell04() { SetSpellStats(*this, Faction::Black, 10); }

TargetList BlackSpell04::GetOverridableTargets(bool) { return AllOwnTargets(*this); }

void BlackSpell04::PerformCastSpell(const TargetPtr&) {
    if (!player) return;
    // Each step works through a list taken when the step begins.
    for (const CardPtr& card : player->GetCardsAtLocation(CardLocation::Hand)) card->DiscardCard(this);
    for (const auto& unit : player->GetBoardUnits()) unit->DestroyUnit(this);
    for (const CardPtr& trap : player->GetPlacedTraps()) trap->DiscardCard(this);
    for (const auto& die : DiceInPlay(*player)) die->HideDice(this, true);
    for (int i = 0; i < 5; ++i) player->DrawACard(this, false);
    xValue = 1;
}

int BlackSpell04::ModifyCost(Card* card, int amount) {
    // The whole && chain is the condition: 0 for the owner's cards while xValue is 1, otherwise
    // the amount unchanged. The card is tested for null before its owner is read.
    return card && player && xValue == 1 && card->player == player ? 0 : amount;
}

void BlackSpell04::GameEventOccured(const GameEventPtr& gameEvent) {
    if (IsTurnEnd(*gameEvent)) xValue = 0;
}

BlackSpell05::BlackSpell05() { SetSpellStats(*this, Faction::Black, 6); }

TargetList BlackSpell05::GetOverridableTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, IsFort);
}

void BlackSpell05::PerformCastSpell(const TargetPtr& target) {
    CardPtr fort = DefenderOf(*this, target);
    Player* opponent = Opponent(*this);
    if (!fort || !opponent) return;
    // The chosen fort only supplies the lane index; the creatures come from the opponent's side of
    // that lane.
    DestroyEach(opponent->GetUnitsInLane(fort->laneIndex), this);
}

void BlackSpell05::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>&) {
    if (!player) return;
    if (auto enemy = player->GetARandomEnemyUnit()) enemy->DestroyUnit(this);
}

BlackSpell06::BlackSpell06() { SetSpellStats(*this, Faction::Black, 3); }

TargetList BlackSpell06::GetOverridableTargets(bool) { return AllOwnTargets(*this); }

void BlackSpell06::PerformCastSpell(const TargetPtr&) {
    Battle* battle = GetBattle();
    if (!battle || !player) return;
    // A creature costing 3 falls when the threshold is 3 and is spared when it is 2.
    const int threshold = DieInPlayShows(*player, Faction::Black, 6, 6) ? 3 : 2;
    UnitList victims;
    // Victims are gathered from the whole board, the caster's side included, before the first one
    // is destroyed, so no destruction can alter which costs are compared.
    for (const auto& unit : battle->GetAllBoardUnits())
        if (unit->GetCost(nullptr) <= threshold) victims.push_back(unit);
    DestroyEach(victims, this);
}

}  // namespace fb
