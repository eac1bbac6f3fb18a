/*
 * Gives each tutorial card its stats and picture in its constructor, then overrides targeting,
 * blocking and event hooks where a card departs from a plain creature or spell. The targeting
 * limits take the base class's answer and either thin it out or replace it with an empty list.
 * Limits of battle 2 are worked out afresh from the run's room and the battle's round, phase and
 * current player, so the cards hold no state of their own. Event handlers return early unless the
 * event concerns their own card, die or lane.
 */
#include "battles/tutorial_cards.h"

#include <algorithm>

#include "battles/campaign_battles.h"
#include "cards/effects/effects.h"
#include "cards/mechanisms/mechanisms.h"
#include "game/battle.h"
#include "game/modifier_order.h"
#include "game/registry.h"
#include "game/run_data.h"

namespace fb {

namespace {

// The three ints are cost, power and hp in that order: 4, 1, 9 makes a 4-mana 1/9. Swapped values
// would still compile.
void TutorialUnit(Unit& unit, Faction faction, int cost, int power, int hp, const char* picture) {
    SetCreatureStats(unit, faction, cost, power, hp);
    unit.spriteFilename = picture;
}

// Tutorial spells are all yellow, so the faction is fixed here and callers pass only cost and
// picture.
void TutorialSpell(Spell& spell, int cost, const char* picture) {
    SetSpellStats(spell, Faction::Yellow, cost);
    spell.spriteFilename = picture;
}

// The battle of the card's run, when the run's current room is tutorial battle 2.
Battle* InTutorialBattle2(const Card& card) {
    // The cast yields null both when there is no room battle and when the room is another battle,
    // so one test covers both. Callers must treat null as "no limit applies".
    if (!card.runData || !std::dynamic_pointer_cast<Battle02>(card.runData->GetCurrentRoomBattle())) return nullptr;
    return card.GetBattle();
}

// A die of the trap's owner in the trap's lane was hit by an enemy creature (the trigger of the
// two tutorial traps); only while the trap is set.
bool OwnShieldHitByEnemyUnit(const Card& trap, GameEvent& e) {
    // The owner is tested first because an ownerless trap and an ownerless die would otherwise
    // compare as equal below.
    if (trap.cardLocation != CardLocation::Traps || !trap.player) return false;
    auto* hit = EventAs<GameEventDiceTookDamage>(e);
    if (!hit) return false;
    auto die = CardAs<Dice>(trap, hit->diceSaveID);
    // Owner and lane must both match: a trap in lane 2 ignores a hit on its owner's die in lane 0.
    if (!die || die->player != trap.player || die->laneIndex != trap.laneIndex) return false;
    // Damage whose source is not a creature ends here as null. The source's player is tested
    // before the comparison so that a missing owner cannot equal a missing opponent.
    auto source = CardAs<Unit>(trap, hit->sourceCardSaveID);
    return source && source->player && source->player == Opponent(trap);
}

}  // namespace

// ---- TutorialRedCreature01 -----------------------------------------------------------------

TutorialRedCreature01::TutorialRedCreature01() { TutorialUnit(*this, Faction::Red, 2, 3, 2, "RedCreature01"); }

// Works on the base class's list, so it can only remove places. Outside battle 2 the list passes
// through unchanged.
TargetList TutorialRedCreature01::GetTargets(bool forAI) {
    TargetList targets = Unit::GetTargets(forAI);
    if (!InTutorialBattle2(*this)) return targets;
    std::erase_if(targets, [](const TargetPtr& t) {
        // Lanes count from 0, so index 2 is the third lane; player 1 is the computer. The same
        // lane on the human's side stays available.
        return t && t->cardLocation == CardLocation::Board && t->laneIndex == 2 && t->playerIndex == 1;
    });
    return targets;
}

// ---- TutorialRedCreature08, 09 -------------------------------------------------------------

TutorialRedCreature08::TutorialRedCreature08() { TutorialUnit(*this, Faction::Red, 4, 6, 3, "RedCreature08"); }
TutorialRedCreature09::TutorialRedCreature09() { TutorialUnit(*this, Faction::Red, 4, 5, 4, "RedCreature09"); }

// ---- TutorialRedCreature12 -----------------------------------------------------------------

TutorialRedCreature12::TutorialRedCreature12() { TutorialUnit(*this, Faction::Red, 4, 1, 9, "RedCreature12"); }

void TutorialRedCreature12::GameEventOccured(const GameEventPtr& gameEvent) {
    if (!gameEvent || !IsCombatStart(*this, *gameEvent, AnyDie())) return;
    // Every combat start that passes the test builds a new effect object, so none is shared
    // between turns.
    auto invade = std::make_shared<InvadeEOT>();
    invade->isPositive = true;
    ApplyEffect(invade, this, 0);
}

// True means the target is allowed. A blue card is refused only when the target resolves to this
// very creature; it may still aim at another card in the same lane.
bool TutorialRedCreature12::CanCardTarget(Card* card, const TargetPtr& target) {
    if (!card || card->faction != Faction::Blue) return true;
    return DefenderOf(*this, target).get() != this;
}

// ---- TutorialYellowCreature02 --------------------------------------------------------------

TutorialYellowCreature02::TutorialYellowCreature02() {
    TutorialUnit(*this, Faction::Yellow, 4, 4, 5, "YellowCreature02");
}

TargetList TutorialYellowCreature02::GetOverridableTargets(bool forAI) {
    // All conditions must hold together: in the main phase of round 2, or in the combat of round
    // 3, the base answer stands.
    if (Battle* b = InTutorialBattle2(*this);
        b && b->currentPhase == GamePhase::Combat && b->roundNumber == 2 && b->currentPlayerIndex == 0)
        return {};
    return Unit::GetOverridableTargets(forAI);
}

// ---- TutorialYellowCreature04 --------------------------------------------------------------

TutorialYellowCreature04::TutorialYellowCreature04() {
    TutorialUnit(*this, Faction::Yellow, 1, 1, 2, "YellowCreature04");
}

// ---- TutorialYellowCreature05 --------------------------------------------------------------

TutorialYellowCreature05::TutorialYellowCreature05() {
    TutorialUnit(*this, Faction::Yellow, 3, 1, 5, "YellowCreature05");
}

void TutorialYellowCreature05::GameEventOccured(const GameEventPtr& gameEvent) {
    if (!gameEvent || !OwnShieldHitByEnemyUnit(*this, *gameEvent)) return;
    // With no creature or one in the lane the trap may spring; with two it stays set and can
    // answer a later hit. The owner is known to exist here, since the trigger test requires one.
    if (player->GetUnitsInLane(laneIndex).size() > 1) return;
    if (TargetPtr slot = FirstEmptySlotInLane(*player, laneIndex)) SpringAndSummonSelf(*this, *slot);
}

// ---- TutorialYellowCreature06 --------------------------------------------------------------

TutorialYellowCreature06::TutorialYellowCreature06() {
    TutorialUnit(*this, Faction::Yellow, 2, 2, 3, "YellowCreature06");
}

TargetList TutorialYellowCreature06::GetValidSummonTargets(bool forAI) {
    if (Battle* b = InTutorialBattle2(*this); b && player && b->currentPlayerIndex == 0 && b->roundNumber == 3) {
        const auto units = player->GetBoardUnits();
        // Counts only board creatures of this same class, so other creatures do not use up the
        // limit.
        const auto same = std::count_if(units.begin(), units.end(),
                                        [&](const std::shared_ptr<Unit>& u) { return u->GetClassName() == GetClassName(); });
        // Two on the board still allow a third; with three the list is empty and the card has no
        // place to be summoned.
        if (same > 2) return {};
    }
    return Unit::GetValidSummonTargets(forAI);
}

// ---- TutorialYellowCreature07 --------------------------------------------------------------

TutorialYellowCreature07::TutorialYellowCreature07() {
    TutorialUnit(*this, Faction::Yellow, 2, 3, 1, "YellowCreature07");
}

// The hook is asked about pairs of creatures, so pairs in which this card is not the attacker must
// get true, or it would stop blocks elsewhere.
bool TutorialYellowCreature07::CanUnitBlock(Unit* card, Unit* attacker) {
    if (attacker != this || !card || card == this) return true;
    // Power is read when the block is asked about: a creature with 1 is refused, one with 2 may
    // block.
    return card->GetPower() > 1;
}

// ---- TutorialYellowCreature09 --------------------------------------------------------------

TutorialYellowCreature09::TutorialYellowCreature09() {
    TutorialUnit(*this, Faction::Yellow, 3, 3, 4, "YellowCreature09");
}

TargetList TutorialYellowCreature09::GetOverridableTargets(bool forAI) {
    // The location test keeps the limit to copies on the board; a copy in hand keeps its summon
    // targets in the same step.
    if (Battle* b = InTutorialBattle2(*this); b && b->roundNumber == 3 && b->currentPlayerIndex == 0 &&
                                              b->currentStep == GameStep::Main && cardLocation == CardLocation::Board)
        return {};
    return Unit::GetOverridableTargets(forAI);
}

// ---- TutorialYellowCreature13 --------------------------------------------------------------

TutorialYellowCreature13::TutorialYellowCreature13() {
    TutorialUnit(*this, Faction::Yellow, 3, 3, 3, "YellowCreature13");
}

TargetList TutorialYellowCreature13::GetValidWarcryTargets(bool forAI) {
    TargetList targets = TargetsNaming(*this, Sides::Enemy, forAI, IsDieInPlay);
    Battle* battle = GetBattle();
    if (!battle) return targets;
    // Unlike other warcries, these targets also pass the targeting hooks (so a tutorial step can
    // name the one die it teaches about).
    const auto refusers = ActiveModifiers<IPreventTargeting>(*battle);
    // One refusal is enough to drop a die. With Battle03TutorialInstruction02 in force, a human's
    // card keeps only the dice of lane 1.
    std::erase_if(targets, [&](const TargetPtr& t) {
        bool refused = false;
        for (const auto& m : refusers)
            if (!m.hook->CanCardTarget(this, t)) refused = true;
        return refused;
    });
    return targets;
}

void TutorialYellowCreature13::PerformWarcry(const TargetPtr& target) {
    auto die = DefenderAs<Dice>(*this, target);
    if (!die) return ThisCardFizzles();
    die->ChangeNumber(1);
}

void TutorialYellowCreature13::GameEventOccured(const GameEventPtr& gameEvent) {
    auto* block = EventAs<GameEventShieldWillBlockAttacker>(gameEvent);
    if (!block || block->attackerSaveID != saveID) return;
    // The passive is triggered before the die is looked up, so it is triggered even if the lookup
    // finds no die.
    TriggerPassive();
    if (auto die = CardAs<Dice>(*this, block->shieldSaveID)) die->ChangeNumber(1);
}

// ---- TutorialYellowSpell05 -----------------------------------------------------------------

TutorialYellowSpell05::TutorialYellowSpell05() { TutorialSpell(*this, 5, "YellowSpell05"); }

// The fort serves only to name a lane: the spell damages what stands in that lane, not the fort.
TargetList TutorialYellowSpell05::GetOverridableTargets(bool forAI) {
    return TargetsNaming(*this, Sides::Enemy, forAI, IsFort);
}

void TutorialYellowSpell05::PerformCastSpell(const TargetPtr& target) {
    auto fort = DefenderAs<Fort>(*this, target);
    Player* enemy = Opponent(*this);
    if (!fort || !enemy) return ThisCardFizzles();
    const int lane = fort->laneIndex;
    DamageEach(enemy->GetUnitsInLane(lane), this, 3);
    // The shields are gathered after the creatures have taken their damage and before any die
    // takes its own, so the list reflects the first step and stays fixed during the second.
    std::vector<std::shared_ptr<Dice>> shields;
    for (auto& die : ShieldDice(*enemy))
        if (die->laneIndex == lane) shields.push_back(die);
    DamageEachDie(shields, this, 3);
}

void TutorialYellowSpell05::PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& gameEvent) {
    // A null event is handled like a missing fort: the card fizzles. The lane comes from the
    // broken fort, as the player chooses no target here.
    auto fort = gameEvent ? CardAs<Fort>(*this, gameEvent->fortSaveID) : nullptr;
    Player* enemy = Opponent(*this);
    if (!fort || !enemy) return ThisCardFizzles();
    DamageEach(enemy->GetUnitsInLane(fort->laneIndex), this, 3);
}

// ---- TutorialYellowSpell06 -----------------------------------------------------------------

TutorialYellowSpell06::TutorialYellowSpell06() { TutorialSpell(*this, 2, "YellowSpell06"); }

void TutorialYellowSpell06::GameEventOccured(const GameEventPtr& gameEvent) {
    if (!gameEvent || !OwnShieldHitByEnemyUnit(*this, *gameEvent)) return;
    // The trap is triggered and discarded before the damage goes out. The trigger is bound to one
    // lane, but the damage is not.
    TriggerThisTrapAndDiscard();
    DamageEachEnemyUnit(*this, 2);
}

void RegisterTutorialCards() {
    // Classes are registered by type, so a new tutorial card needs its own line here.
    auto& cards = Registry::Cards();
    cards.Add<TutorialRedCreature01>();
    cards.Add<TutorialRedCreature08>();
    cards.Add<TutorialRedCreature09>();
    cards.Add<TutorialRedCreature12>();
    cards.Add<TutorialYellowCreature02>();
    cards.Add<TutorialYellowCreature04>();
    cards.Add<TutorialYellowCreature05>();
    cards.Add<TutorialYellowCreature06>();
    cards.Add<TutorialYellowCreature07>();
    cards.Add<TutorialYellowCreature09>();
    cards.Add<TutorialYellowCreature13>();
    cards.Add<TutorialYellowSpell05>();
    cards.Add<TutorialYellowSpell06>();
}

}  // namespace fb
