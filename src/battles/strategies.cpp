/*
 * Gives each strategy its character by chaining the inherited steps with ||. A step that acts
 * returns true and ends the chain, so one call makes at most one move, and false means that no
 * step found anything to do. Each main phase opens a Search that the steps join, and the move
 * itself ends it, so no later step reads lists from before the move.
 */
#include "battles/strategies.h"

#include "engine/core/log.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/player.h"
#include "game/unit.h"

namespace fb {

using namespace ai;

// ---- Aggro ----

bool AIBattleAggro::PlayMainPhase(Player* player) {
    if (!player) return false;
    Search search(*player);
    // This chain neither replaces creatures nor etches dice.
    return PlayCreaturesWithoutReplacing(player) || PlayAmbushCards(player) || PlayOffensiveSpells(player) ||
           PlaceShieldDieOnCreature(player) || PlayDefensiveSpells(player) || MoveUnitsToDefendForts(player);
}

bool AIBattleAggro::PlaceShieldDieOnCreature(Player* player) {
    // The player must not be null here; PlayMainPhase has already checked it.
    Battle* battle = player->GetBattle();
    if (!battle || battle->roundNumber < 2) return false;
    Search search(*player);
    for (const auto& die : player->GetDice()) {
        if (die->cardLocation != CardLocation::Shield) continue;
        // The first shield die decides the result: if it cannot be placed, later shield dice are
        // not tried.
        return PlaceDieOn(die, WeakestUndiedTargetOf(*player, die));
    }
    return false;
}

// The empty function means no caution rule. It has to be tested before use, since calling an empty
// std::function throws.
TargetPtr AIBattleAggro::BuildAttackTarget(Player* player) { return BuildAttackTargetWith(player, {}); }

std::shared_ptr<Unit> AIBattleAggro::ChooseDefender(Player* player) {
    if (!player) return nullptr;
    Battle* battle = player->GetBattle();
    if (!battle) return nullptr;
    Search search(*player);
    // With two standing forts and a free choice this declines to block; with one, the default rule
    // picks the blocker.
    if (!battle->MustChooseBlocker() && LivingFortCount(*player) != 1) return nullptr;
    return PvEBattle::ChooseDefender(player);
}

// ---- Caster ----

bool AIBattleCaster::PlayMainPhase(Player* player) {
    if (!player) return false;
    Search search(*player);
    return PlayOffensiveSpells(player) || PlayDefensiveSpells(player) || PlayAmbushCards(player) ||
           PlayCreaturesWithoutReplacing(player) || MoveUnitsToDefendForts(player) ||
           ReplaceCheaperCreatures(player) || ReplaceWeakerCreatures(player) || EtchDiceIfSafe(player);
}

// ---- Control ----

bool AIBattleControl::PlayMainPhase(Player* player) {
    if (!player) return false;
    Search search(*player);
    return PlayAmbushCards(player) || PlayCreaturesWithoutReplacing(player) || PlayDefensiveSpells(player) ||
           MoveUnitsToDefendForts(player) || PlayOffensiveSpells(player) || ReplaceCheaperCreatures(player) ||
           ReplaceWeakerCreatures(player) || EtchDiceIfSafe(player);
}

bool AIBattleControl::PlayCreaturesWithoutReplacing(Player* player) {
    if (!player) return false;
    Search search(*player);
    // Each entry shares ownership with its card but points at the Unit part, so the card stays
    // alive while listed.
    std::vector<std::shared_ptr<Unit>> hand;
    for (const CardPtr& card : player->GetCardsAtLocation(CardLocation::Hand))
        if (Unit* unit = card->Kinds().unit) hand.emplace_back(card, unit);
    // Negated costs turn the ascending sort around: 2, 5, 3 become -2, -5, -3 and come out as 5,
    // 3, 2. Equal costs keep their hand order.
    StableOrderBy(hand, [](const std::shared_ptr<Unit>& u) { return -u->GetCost(nullptr); });
    return PlayCreaturesWithoutReplacingFrom(player, hand);
}

TargetPtr AIBattleControl::BuildAttackTarget(Player* player) {
    if (!player) return nullptr;
    Battle* battle = player->GetBattle();
    const int round = battle ? battle->roundNumber : 0;
    // Round 9 is still cautious and round 10 is not. Without a battle the round counts as 0, so
    // the default caution applies.
    return BuildAttackTargetWith(player, [round](int own, int enemy) { return round <= 9 && DefaultCaution(own, enemy); });
}

std::shared_ptr<Unit> AIBattleControl::ChooseDefender(Player* player) {
    // Blockers that would kill the attacker first, then those that would survive it.
    return FirstBlockerBy(player, [](Unit& u, Unit& attacker) {
        // Pairs compare their first part before the second, so (0, 1) goes ahead of (1, 0). This
        // is only a preference: a (1, 1) creature still blocks when no better one can.
        return std::pair(u.GetPower() > attacker.GetHP() ? 0 : 1, u.GetHP() > attacker.GetPower() ? 0 : 1);
    });
}

// Names match exactly, case included, and each call makes a new object.
std::shared_ptr<PvEBattle> StrategyByName(const std::string& name) {
    if (name == "standard") return std::make_shared<AIBattleStandard>();
    if (name == "aggro") return std::make_shared<AIBattleAggro>();
    if (name == "caster") return std::make_shared<AIBattleCaster>();
    if (name == "control") return std::make_shared<AIBattleControl>();
    return nullptr;
}

}  // namespace fb
