/*
 * Runs the test-mode opponent and fills the small decks and cards it is tried with. The opponent
 * asks the cards for their targets, filters them with the helpers of the ai namespace and gives at
 * most one move per call of its main phase, falling back to a die when no card can be played. The
 * battle constructors fill enemyCards, and the cards set their stats and innate effects on
 * construction. A warcry or spell first lists valid targets and later looks its chosen target up
 * again, fizzling when the wanted card is not there.
 */
#include "battles/debug_battles.h"

#include "battles/pve_battle.h"
#include "cards/effects/effects.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/shuffle.h"

namespace fb {

using namespace ai;

// ---- TestAIBattle ----

bool TestAIBattle::PlayMainPhase(Player* player) {
    if (!player) return false;
    CardList hand = player->GetCardsAtLocation(CardLocation::Hand);
    // The negated cost turns the ascending sort into costliest first: costs 1, 4, 2 give keys -1,
    // -4, -2 and the order 4, 2, 1. Equal costs keep their hand order.
    StableOrderBy(hand, [](const CardPtr& c) { return -c->GetCost(nullptr); });
    const size_t boardUnits = player->GetBoardUnits().size();
    const size_t placedTraps = player->GetPlacedTraps().size();
    for (const CardPtr& card : hand) {
        TargetList targets = card->GetTargets(true);
        const bool isTrap = dynamic_cast<ITrap*>(card.get()) != nullptr;
        const bool isUnit = dynamic_cast<Unit*>(card.get()) != nullptr;
        // While there is room (up to five creatures, up to two traps), places that already hold a
        // card are dropped. From six creatures or three traps on they stay in the list, so a new
        // card may then go onto an occupied place.
        if ((isUnit && !isTrap && boardUnits <= 5) || (isTrap && placedTraps <= 2))
            std::erase_if(targets, [&](const TargetPtr& t) { return !t || HeldCard(*player, t); });
        DropOccupiedTrapSlotsForTrapUnit(*player, card, targets);
        Shuffle(targets);
        if (PlayOnFirstAffordable(*player, card, targets)) return true;
    }
    // Nothing to play: one die at most goes onto a creature.
    const auto board = player->GetBoardUnits();
    // One creature with a die is enough to end the phase, which keeps this fallback from loading
    // the board with dice over repeated calls.
    for (const auto& unit : board)
        if (CarriesDie(*unit)) return false;
    std::shared_ptr<Dice> die;
    for (const auto& d : player->GetDice())
        if (d->cardLocation == CardLocation::Shield) {
            die = d;
            break;
        }
    if (!die) return false;
    const TargetList dieTargets = die->GetTargets(true);
    // The first creature in board order that the die may target gets it; power plays no part.
    for (const auto& unit : board)
        if (NamesCard(dieTargets, unit->saveID)) return PlaceDieOn(die, unit);
    return false;
}

TargetPtr TestAIBattle::BuildAttackTarget(Player* player) {
    if (!player) return nullptr;
    if (auto assassin = AssassinAttack(*player)) return assassin;
    Player* enemy = player->GetOpponent();
    if (!enemy) return nullptr;
    const auto board = player->GetBoardUnits();
    // Forts are tried in the opponent's order and creatures in board order, so the first legal
    // pair in a shared lane wins. An assassin's attack has already taken precedence.
    for (const auto& fort : enemy->GetForts())
        for (const auto& unit : board)
            if (unit->laneIndex == fort->laneIndex && !FutileAttack(*player, unit->saveID, fort->saveID) &&
                NamesCard(unit->GetTargets(true), fort->saveID))
                return AttackTarget(fort->saveID, unit->saveID);
    return nullptr;
}

std::shared_ptr<Unit> TestAIBattle::ChooseDefender(Player* player) {
    if (!player) return nullptr;
    for (const auto& unit : player->GetBoardUnits())
        if (!unit->GetTargets(false).empty()) return unit;
    return nullptr;
}

TargetPtr TestAIBattle::ChooseWarcryTarget(const CardPtr& warcryCard) { return RandomWarcryTarget(warcryCard); }

// ---- test battles ----

TestBattle::TestBattle() {
    for (int i = 0; i < 5; ++i) enemyCards.push_back(std::make_shared<TestUnitYellow>());
    for (int i = 0; i < 5; ++i) enemyCards.push_back(std::make_shared<TestUnitRed>());
}

TestYellowBattle::TestYellowBattle() {
    for (CardPtr& card : Card::GetAllCards())
        if (card && card->faction == Faction::Yellow) enemyCards.push_back(std::move(card));
}

// ---- test cards ----

TestUnitYellow::TestUnitYellow() {
    faction = Faction::Yellow;
    initialPower = 2;
    initialHP = 3;
}

TargetList TestUnitYellow::GetValidWarcryTargets(bool forAI) {
    (void)forAI;
    TargetList out;
    Player* opponent = player ? player->GetOpponent() : nullptr;
    if (!opponent) return out;
    for (auto& t : opponent->GetAllTargets()) {
        // A target without a card yields null from the cast and is skipped, as is one holding
        // something other than a die.
        auto* die = dynamic_cast<Dice*>(t->GetDefenderCard(runData).get());
        if (die && die->cardLocation != CardLocation::Limbo) out.push_back(t);
    }
    return out;
}

void TestUnitYellow::PerformWarcry(const TargetPtr& target) {
    // The target is resolved again here, since the die may no longer be what the target names once
    // the warcry is performed.
    if (auto die = TargetedCard<Dice>(target))
        die->ChangeNumber(1);
    else
        ThisCardFizzles();
}

TestUnitRed::TestUnitRed() {
    faction = Faction::Red;
    initialPower = 1;
    initialHP = 3;
    auto assassin = std::make_shared<Assassin>();
    assassin->isPositive = true;
    innateEffects.push_back(assassin);
}

TestUnitGreen::TestUnitGreen() {
    faction = Faction::Green;
    initialPower = 3;
    initialHP = 3;
    auto invade = std::make_shared<Invade>();
    invade->isPositive = true;
    innateEffects.push_back(invade);
}

TestSpellYellow::TestSpellYellow() {
    faction = Faction::Yellow;
    initialCost = 1;
}

TargetList TestSpellYellow::GetOverridableTargets(bool forAI) {
    (void)forAI;
    TargetList out;
    if (!player) return out;
    for (auto& t : player->GetAllTargets()) {
        // Restricts the spell to the player's own creatures on the board, although GetAllTargets
        // may also offer places and other cards.
        auto* unit = dynamic_cast<Unit*>(t->GetDefenderCard(runData).get());
        if (unit && unit->cardLocation == CardLocation::Board) out.push_back(t);
    }
    return out;
}

void TestSpellYellow::PerformCastSpell(const TargetPtr& target) {
    auto unit = TargetedCard<Unit>(target);
    // Without a creature at the target no bonus is created and the spell fizzles.
    if (!unit) return ThisCardFizzles();
    auto bonus = std::make_shared<PlusXYPowerHPModifierEOT>();
    bonus->xValue = 2;
    bonus->yValue = 2;
    bonus->isPositive = true;
    bonus->isInvisible = true;
    bonus->multipleInstances = true;
    unit->ApplyEffect(bonus, this, 0);
}

TestSpellTrapYellow::TestSpellTrapYellow() { faction = Faction::Yellow; }

}  // namespace fb
