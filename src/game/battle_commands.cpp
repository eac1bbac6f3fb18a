// Card commands, attacks and combat: PlayerCommand is the one entry for every action of either
// player; the attack operations resolve one attack at a time and chain into the next.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/modifier_order.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {

namespace {

// Builds a target that names only the opposing card, so that GetPower can be asked for the power
// against that card. A null card is named as -1.
TargetPtr TargetNaming(const Card* card) {
    auto t = std::make_shared<Target>();
    t->defenderSaveID = card ? card->saveID : -1;
    return t;
}

bool OnBoard(const Card* card) { return card && card->cardLocation == CardLocation::Board; }

}  // namespace

// The current step decides what the same call means: playing or moving a card, answering a warcry,
// blocking or attacking. payCost matters only in the main step, and the defending step ignores the
// target.
void Battle::PlayerCommand(const CardPtr& card, const TargetPtr& target, bool payCost) {
    if (!card) {
        engine::LogWarning("PlayerCommand without a card; ignored");
        return;
    }
    switch (currentStep) {
        case GameStep::Main:
            CommandInMain(card, target, payCost);
            return;
        case GameStep::WarcryTrigger: {
            // Only the creature whose warcry is awaited answers it; any other card would get a
            // free warcry.
            if (card->saveID != PendingWarcryCardSaveID()) {
                engine::LogWarning("PlayerCommand in the warcry step with a card other than the warcry creature; ignored");
                return;
            }
            if (Player* owner = card->player) owner->PlayWarcryForCard(card, target);
            // The warcry is played while the step is still WarcryTrigger; only then is the main
            // step announced, and the player can act again.
            RaiseStepBegun(GameStep::Main);
            return;
        }
        case GameStep::Defending: {
            auto blocker = std::dynamic_pointer_cast<Unit>(card);
            if (!blocker) {
                engine::LogWarning("PlayerCommand in the defending step with a card that is not a unit; ignored");
                return;
            }
            // The attacker is not passed on: it is read from attackingTarget, which the
            // declaration of the attack set.
            ResolveDefenderChosen(blocker, true);
            return;
        }
        case GameStep::Attacking: {
            if (!target) return;
            // The resolving methods read the attacker from the target, so it must be written
            // before either is called. This changes the caller's own object.
            target->sourceCardSaveID = card->saveID;
            CardPtr defender = target->GetDefenderCard(runData);
            // A defender that is neither a fort nor a unit does nothing, and the attack step stays
            // open for another command.
            if (std::dynamic_pointer_cast<Fort>(defender)) {
                ResolveAttackerDeclared(target);
            } else if (auto unit = std::dynamic_pointer_cast<Unit>(defender)) {
                auto attacker = std::dynamic_pointer_cast<Unit>(card);
                if (attacker) ResolveAttackOnCreature(attacker, unit, target);
            }
            return;
        }
        default:
            return;  // no command is expected in this step
    }
}

// Plays or moves one card in a fixed order: read the cost, pay, announce, carry out, announce
// again. The kind of card, its location and what the target names choose the branch, and the first
// match wins.
void Battle::CommandInMain(const CardPtr& card, const TargetPtr& target, bool payCost) {
    Player* owner = card->player;
    if (!owner) {
        engine::LogWarning("PlayerCommand with a card that belongs to no player; ignored");
        return;
    }
    // Taken before anything happens, because playing the card moves it and the later event must
    // still tell where it came from.
    const bool fromHand = card->cardLocation == CardLocation::Hand;
    const int cost = card->GetCost(target);
    const bool isDice = dynamic_cast<Dice*>(card.get()) != nullptr;
    // Moving a card already on the board is free, and so is playing a die. A card of cost 3 from
    // the hand changes the mana by -3; without payCost nothing is taken, yet both events still
    // report 3.
    if (payCost && card->cardLocation != CardLocation::Board && !isDice) owner->ChangeMana(-cost);

    auto before = std::make_shared<GameEventBeforeCardPlayed>();
    before->cardSaveID = card->saveID;
    before->cost = cost;
    before->target = target;
    before->payCost = payCost;
    BroadCastGameEvent(before);

    auto raiseAfterPlayed = [&] {
        auto after = std::make_shared<GameEventAfterCardPlayed>();
        after->fromHand = fromHand;
        after->cardSaveID = card->saveID;
        after->cost = cost;
        after->target = target;
        after->payCost = payCost;
        BroadCastGameEvent(after);
    };

    // Looked up after the first event, so that it reflects whatever the listeners changed.
    const CardPtr aimed = target ? target->GetDefenderCard(runData) : nullptr;
    const int lane = target ? target->laneIndex : -1;
    const int slot = target ? target->slotIndex : -1;

    // A trap is placed only when the target points at the trap area, either directly or through a
    // card lying there. Otherwise it goes on to the branches below like any other card.
    if (dynamic_cast<ITrap*>(card.get()) && target &&
        (target->cardLocation == CardLocation::Traps || (aimed && aimed->cardLocation == CardLocation::Traps))) {
        owner->PlaceTrap(card, lane);
    } else if (auto spell = std::dynamic_pointer_cast<Spell>(card)) {
        owner->ResolveSpell(spell, target);
    } else if (auto die = std::dynamic_pointer_cast<Dice>(card)) {
        if (auto other = std::dynamic_pointer_cast<Dice>(aimed)) {
            // A die aimed at a die that augments a unit joins it on that unit. Without such a
            // unit, or aimed at a die elsewhere, it becomes a shield in the target's lane.
            if (other->cardLocation == CardLocation::Augments) {
                auto unit = other->GetAugmentedUnit();
                if (unit)
                    die->AugmentUnit(unit.get());
                else
                    die->ChangeToShield(lane);
            } else {
                die->ChangeToShield(lane);
            }
        } else if (auto unit = std::dynamic_pointer_cast<Unit>(aimed)) {
            die->AugmentUnit(unit.get());
        } else {
            die->ChangeToShield(lane);
        }
    } else if (card->cardLocation == CardLocation::Board) {
        auto mover = std::dynamic_pointer_cast<Unit>(card);
        if (mover) {
            auto other = std::dynamic_pointer_cast<Unit>(aimed);
            if (other && other != mover) {
                owner->SwapUnitsOnBoard(mover, other);
            } else if (aimed) {
                // Reached when the target names the mover itself or a card that is not a unit.
                mover->ChangeBoardPosition(lane, slot);
            } else {
                // The target names a place and no card, so the unit standing there has to be
                // searched for. If lane 1, slot 2 is taken, the two units swap; if it is free, the
                // mover goes there.
                std::shared_ptr<Unit> standing;
                if (Player* side = target ? GetPlayer(target->playerIndex) : nullptr) {
                    for (const auto& u : side->GetBoardUnits())
                        if (u->laneIndex == lane && u->slotIndex == slot) {
                            standing = u;
                            break;
                        }
                }
                if (standing)
                    owner->SwapUnitsOnBoard(mover, standing);
                else
                    mover->ChangeBoardPosition(lane, slot);
            }
        }
    } else if (auto unit = std::dynamic_pointer_cast<Unit>(card)) {
        owner->SummonUnit(unit, lane, slot);
        if (auto* warcry = dynamic_cast<IWarcry*>(card.get())) {
            // Raised before the warcry, so listeners hear of the creature being played before its
            // warcry acts. The return at the end of this block keeps the event from being raised
            // twice.
            raiseAfterPlayed();
            if (!warcry->RequiresWarcryTarget()) {
                owner->PlayWarcryForCard(card, nullptr);
            } else if (warcry->GetValidWarcryTargets(false).empty()) {
                // no valid target: the warcry does not happen
            } else if (owner->isAIControlled) {
                // The computer answers at once, so the step stays Main and no further command is
                // awaited.
                PlayAIWarcryTrigger(card);
            } else {
                // Set directly and not through RaiseStepBegun, because this event must carry the
                // creature's save id: PendingWarcryCardSaveID finds it in the log, and
                // PlayerCommand accepts only that creature.
                currentStep = GameStep::WarcryTrigger;
                auto step = std::make_shared<GameEventTurnStepBegun>();
                step->warcryCardSaveID = card->saveID;
                BroadCastGameEvent(step);
            }
            return;
        }
    }
    // Also reached when no branch above matched, so the event tells that the command ended, not
    // that something moved.
    raiseAfterPlayed();
}

// Opens the attack step and is the point to which every resolved or dropped attack returns. For
// the computer this starts the next attack inside the same call chain; the chain ends when a human
// has to decide or the turn moves on.
void Battle::CommenceAttackStep() {
    // The attack just resolved is read here because the next lines replace attackingTarget.
    const int32_t lastAttacker = attackingTarget ? attackingTarget->sourceCardSaveID : -1;
    const int32_t lastDefender = attackingTarget ? attackingTarget->defenderSaveID : -1;
    attackingTarget = std::make_shared<Target>();
    RaiseStepBegun(GameStep::Attacking);

    // Must run once in every attack step, since each comparison is with the step before. It comes
    // after the step event, so changes made by its listeners count as well.
    if (const int unchanged = NoteAttackOutcome(lastAttacker, lastDefender); unchanged >= kMaxUnchangedAttacks) {
        engine::LogWarning("The attack step repeated " + std::to_string(unchanged) +
                           " attacks that changed nothing; the turn ends");
        EndTurnPhase();
        return;
    }

    Player* player = GetCurrentPlayer();
    if (!player) return;
    if (player->isAIControlled) {
        PlayAIAttackerStep(player);
        return;
    }
    // One unit with a target is enough to wait for the human. With none left, the turn ends
    // without a command.
    for (const auto& unit : player->GetBoardUnits())
        if (!unit->GetTargets(false).empty()) return;  // the human attacks or ends the turn
    if (Player* computer = GetPlayer(1)) {
        for (const CardPtr& c : computer->cards)
            if (c && c->GetClassName() == "Battle04TutorialInstruction04") return;  // the tutorial keeps the step open
    }
    EndTurnPhase();
}

// Resolves an attack on a fort. A shield in the fort's lane is met first, then possible blockers,
// and only an attack that passes both reaches the fort.
void Battle::ResolveAttackerDeclared(const TargetPtr& target) {
    if (!target) {
        CommenceAttackStep();
        return;
    }
    attackingTarget = target;
    // Noted before the listeners run, so an attack that is stopped still counts as declared this
    // turn.
    attackersThisTurn_.push_back(target->sourceCardSaveID);
    auto attacker = std::dynamic_pointer_cast<Unit>(target->GetSourceCard(runData));
    auto fort = std::dynamic_pointer_cast<Fort>(target->GetDefenderCard(runData));

    auto declared = std::make_shared<GameEventUnitAttackDeclared>();
    declared->unitSaveID = target->sourceCardSaveID;
    declared->target = target;
    BroadCastGameEvent(declared);

    // The listeners of the declaration have run: a trap may have destroyed, tapped or stopped the attacker.
    if (!attacker || !fort || !OnBoard(attacker.get()) || !attacker->CanAttack(target)) {
        CommenceAttackStep();
        return;
    }
    // Tapped before the outcome is known: blocked, shielded or unblocked, the attack is spent.
    // ResolveDefenderChosen relies on this and does not tap the attacker for a block.
    attacker->Tap(attacker.get(), true);

    Player* owner = attacker->player;
    Player* defender = owner ? owner->GetOpponent() : nullptr;
    std::shared_ptr<Dice> shield;
    if (defender) {
        // Only the first shield found in the fort's lane takes part.
        for (const auto& die : defender->GetDice())
            if (die->cardLocation == CardLocation::Shield && die->laneIndex == fort->laneIndex) {
                shield = die;
                break;
            }
    }
    // The shield takes the whole blow: blockers are not asked and the fort is not hit, however
    // high the power. An attacker that passes the Invade check skips the shield but can still be
    // blocked.
    if (shield && !attacker->HasEffect({"Invade", "InvadeEOT"})) {
        RaiseStepBegun(GameStep::ResolvingDamage);
        auto willBlock = std::make_shared<GameEventShieldWillBlockAttacker>();
        willBlock->attackerSaveID = attacker->saveID;
        willBlock->shieldSaveID = shield->saveID;
        BroadCastGameEvent(willBlock);
        auto attacksShield = std::make_shared<GameEventBeforeUnitAttacksShield>();
        attacksShield->attackerSaveID = attacker->saveID;
        attacksShield->shieldSaveID = shield->saveID;
        BroadCastGameEvent(attacksShield);
        // The power is asked for against this shield, as it may depend on the opposing card.
        shield->TakeDamage(attacker.get(), attacker->GetPower(TargetNaming(shield.get())));
        CommenceAttackStep();
        return;
    }

    // The blocking targets of a unit depend on the step, so it is set before asking.
    currentStep = GameStep::Defending;
    bool canBlock = false;
    if (defender) {
        for (const auto& unit : defender->GetBoardUnits())
            if (!unit->GetTargets(false).empty()) {
                canBlock = true;
                break;
            }
    }
    if (!canBlock) {
        ResolveNoBlockers();
        return;
    }
    // The defending step is announced only now that a block is possible. Without a blocker,
    // listeners go straight from the declaration to ResolvingDamage.
    BroadCastGameEvent(std::make_shared<GameEventTurnStepBegun>());
    Player* current = GetCurrentPlayer();
    Player* blocking = current ? current->GetOpponent() : nullptr;
    // For a human defender the method simply returns, and the attack stays in attackingTarget
    // until a command answers it.
    if (blocking && blocking->isAIControlled) PlayAIDefenderStep(blocking);
}

// Resolves an attack aimed directly at a unit, with neither shields nor a choice of blocker.
// Listeners of the declaration may remove either side, so both are checked again before the fight.
void Battle::ResolveAttackOnCreature(const std::shared_ptr<Unit>& attacker, const std::shared_ptr<Unit>& defender,
                                     const TargetPtr& target) {
    attackingTarget = target ? target : std::make_shared<Target>();
    if (attacker) attackersThisTurn_.push_back(attacker->saveID);
    auto declared = std::make_shared<GameEventUnitAttackDeclared>();
    declared->unitSaveID = attacker ? attacker->saveID : -1;
    declared->target = target;
    BroadCastGameEvent(declared);

    if (OnBoard(attacker.get()) && OnBoard(defender.get())) {
        ResolveDefenderChosen(defender, false);
    } else if (OnBoard(attacker.get())) {
        // The defender is gone but the attacker is still tapped, so the declaration uses up its
        // attack.
        attacker->Tap(attacker.get(), true);
        CommenceAttackStep();
    } else {
        CommenceAttackStep();
    }
}

// Carries out a fight for both a block and a direct attack; the two blocking events are raised in
// either case. The attacker comes from attackingTarget, which must stay untouched until
// CommenceAttackStep replaces it.
void Battle::ResolveDefenderChosen(const std::shared_ptr<Unit>& defender, bool isBlocking) {
    auto attacker = std::dynamic_pointer_cast<Unit>(attackingTarget ? attackingTarget->GetSourceCard(runData) : nullptr);
    if (!attacker || !defender) {
        engine::LogWarning("ResolveDefenderChosen without an attacker or a defender; the attack is dropped");
        CommenceAttackStep();
        return;
    }
    // A blocked attacker was tapped when it declared its attack on the fort; a direct attacker is
    // tapped here.
    if (!isBlocking) attacker->Tap(attacker.get(), true);
    RaiseStepBegun(GameStep::ResolvingDamage);

    auto beforeBlocking = std::make_shared<GameEventUnitBeforeBlocking>();
    beforeBlocking->attackerSaveID = attacker->saveID;
    beforeBlocking->defenderSaveID = defender->saveID;
    BroadCastGameEvent(beforeBlocking);

    UnitsFight(attacker, defender);

    auto afterBlocking = std::make_shared<GameEventUnitAfterBlocking>();
    // The ids can still be read if a unit died in the fight, because the shared pointers keep both
    // objects alive.
    afterBlocking->attackerSaveID = attacker->saveID;
    afterBlocking->defenderSaveID = defender->saveID;
    BroadCastGameEvent(afterBlocking);

    CommenceAttackStep();
}

void Battle::UnitsFight(const std::shared_ptr<Unit>& attacker, const std::shared_ptr<Unit>& defender) {
    if (!attacker || !defender) return;
    auto fightEvent = [&](auto made) {
        made->attackerSaveID = attacker->saveID;
        made->defenderSaveID = defender->saveID;
        BroadCastGameEvent(made);
    };
    fightEvent(std::make_shared<GameEventBeforeUnitsFight>());
    fightEvent(std::make_shared<GameEventBeforeUnitsFightAnimation>());

    // Both powers are taken before any damage is dealt.
    const int attackerPower = attacker->GetPower(TargetNaming(defender.get()));
    const int defenderPower = defender->GetPower(TargetNaming(attacker.get()));
    defender->TakeDamage(attacker.get(), attackerPower);
    // The defender strikes back even if the first blow destroyed it. Only an attacker that has
    // left the board in the meantime is spared.
    if (OnBoard(attacker.get())) attacker->TakeDamage(defender.get(), defenderPower);

    fightEvent(std::make_shared<GameEventAfterUnitsFight>());
}

// Lets an unblocked attack through to the fort. An attacker of power 5 and fort damage 1 deals 1,
// one of power 0 deals nothing, and in either case the next attack step follows.
void Battle::ResolveNoBlockers() {
    RaiseStepBegun(GameStep::ResolvingDamage);
    auto attacker = std::dynamic_pointer_cast<Unit>(attackingTarget ? attackingTarget->GetSourceCard(runData) : nullptr);
    auto fort = std::dynamic_pointer_cast<Fort>(attackingTarget ? attackingTarget->GetDefenderCard(runData) : nullptr);
    if (attacker && fort) {
        auto attacksFort = std::make_shared<GameEventBeforeUnitAttacksFort>();
        attacksFort->attackerSaveID = attacker->saveID;
        attacksFort->fortSaveID = fort->saveID;
        BroadCastGameEvent(attacksFort);
        // The power only decides whether the blow lands; the fort takes the fort damage.
        if (attacker->GetPower(attackingTarget) > 0) fort->TakeDamage(attacker.get(), attacker->GetFortDamage());
    } else {
        engine::LogWarning("ResolveNoBlockers without an attacker and a fort; nothing is dealt");
    }
    CommenceAttackStep();
}

void Battle::PlayAIAttackerStep(Player* aIPlayer) {
    auto room = runData ? runData->GetCurrentRoomBattle() : nullptr;
    TargetPtr target;
    // Each request for an attack uses up one of the computer's actions for the turn. Once the
    // bound is reached the target stays null, which ends its attacks just as having no attack to
    // make does.
    if (room && CountComputerAction("attack step")) target = room->BuildAttackTarget(aIPlayer);
    CardPtr defender = target ? target->GetDefenderCard(runData) : nullptr;
    if (std::dynamic_pointer_cast<Fort>(defender)) {
        ResolveAttackerDeclared(target);
    } else if (auto unit = std::dynamic_pointer_cast<Unit>(defender)) {
        auto attacker = std::dynamic_pointer_cast<Unit>(target->GetSourceCard(runData));
        if (attacker) {
            ResolveAttackOnCreature(attacker, unit, target);
        } else {
            engine::LogWarning("The computer named an attack without an attacker; its attacks end");
            // Moves on instead of reopening the attack step, which would put the same question to
            // the strategy again.
            NextStep();
        }
    } else {
        NextStep();
    }
}

// Without a room or a chosen blocker the step advances, so the attack never waits for an answer
// from the computer.
void Battle::PlayAIDefenderStep(Player* aIPlayer) {
    auto room = runData ? runData->GetCurrentRoomBattle() : nullptr;
    std::shared_ptr<Unit> blocker = room ? room->ChooseDefender(aIPlayer) : nullptr;
    if (blocker)
        ResolveDefenderChosen(blocker, true);
    else
        NextStep();
}

void Battle::PlayAIWarcryTrigger(const CardPtr& warcryCard) {
    auto room = runData ? runData->GetCurrentRoomBattle() : nullptr;
    if (!room || !warcryCard) return;
    TargetPtr target = room->ChooseWarcryTarget(warcryCard);
    // Without a target from the strategy the warcry is skipped; the creature stays summoned.
    if (target && warcryCard->player) warcryCard->player->PlayWarcryForCard(warcryCard, target);
}

// ---- attacks that change nothing ----
//
// A creature that untaps after its fight may attack again and again. When an attack leaves every
// number of the battle as it found it, the same attack from the same state would do so for ever:
// the strategies leave such attacks out (IsFutileAttack), and the attack step ends once
// kMaxUnchangedAttacks of them have come in a row.

bool Battle::IsFutileAttack(int32_t attackerSaveID, int32_t defenderSaveID) const {
    return std::find(futileAttacks_.begin(), futileAttacks_.end(), std::pair(attackerSaveID, defenderSaveID)) !=
           futileAttacks_.end();
}

// Clears the list of attackers together with the rest. NoteAttackOutcome resets only the other
// three, so without this a unit that attacked in an earlier turn would still pass for one that can
// repeat its attack.
void Battle::ForgetAttacksThisTurn() {
    attackersThisTurn_.clear();
    lastAttackStepState_.clear();
    futileAttacks_.clear();
    unchangedAttacks_ = 0;
}

// Suppose A attacks D and nothing changes: the count becomes 1 and (A, D) is listed. A then
// attacks E, again without change: the count is 2 and both pairs are listed. An attack that deals
// damage sets the count to 0 and empties the list, since the pairs held only for the old state.
int Battle::NoteAttackOutcome(int32_t attackerSaveID, int32_t defenderSaveID) {
    // Only a creature that has attacked this turn and stands untapped can repeat an attack; while
    // there is none, nothing can repeat and the state is not taken.
    bool canRepeat = false;
    if (Player* player = GetCurrentPlayer()) {
        for (const CardPtr& card : player->cards) {
            const Unit* unit = card ? AsBoardUnit(*card) : nullptr;
            if (unit && !unit->tapped &&
                std::find(attackersThisTurn_.begin(), attackersThisTurn_.end(), unit->saveID) != attackersThisTurn_.end()) {
                canRepeat = true;
                break;
            }
        }
    }
    if (!canRepeat) {
        // The old state goes too, so that a later attack is not compared with a state from before
        // this gap.
        lastAttackStepState_.clear();
        futileAttacks_.clear();
        unchangedAttacks_ = 0;
        return 0;
    }
    std::vector<int32_t> state = AttackStepState();
    // Both guards are needed: the step may follow no attack at all, and at the first one there is
    // no earlier state to compare with.
    if (attackerSaveID > 0 && !lastAttackStepState_.empty() && state == lastAttackStepState_) {
        ++unchangedAttacks_;
        futileAttacks_.emplace_back(attackerSaveID, defenderSaveID);
    } else {
        unchangedAttacks_ = 0;
        futileAttacks_.clear();
    }
    lastAttackStepState_ = std::move(state);
    return unchangedAttacks_;
}

// Flattens the battle into one row of numbers, so that comparing two moments is a plain vector
// comparison. A number that an attack can change but that is not listed here would make a useful
// attack look futile.
std::vector<int32_t> Battle::AttackStepState() {
    std::vector<int32_t> state;
    for (const auto& player : players) {
        if (!player) continue;
        state.insert(state.end(), {player->currentMana, player->maxMana, static_cast<int32_t>(player->cards.size())});
        for (const CardPtr& card : player->cards) {
            if (!card) {
                // An empty entry keeps its place in the row.
                state.push_back(0);
                continue;
            }
            const Card& c = *card;
            // Of the related cards only the count is taken, so exchanging one id for another does
            // not show.
            state.insert(state.end(), {c.saveID, static_cast<int32_t>(c.cardLocation), c.laneIndex, c.slotIndex, c.charges,
                                       c.xValue, c.yValue, c.initialCost, static_cast<int32_t>(c.relatedCardSaveIDs.size())});
            const CardKinds& kinds = c.Kinds();
            if (Unit* unit = kinds.unit) {
                // Two points of damage raise missingHP by 2 and make the states differ, and so
                // does an attacker left tapped that was untapped before.
                state.insert(state.end(), {unit->missingHP, unit->initialPower, unit->initialHP, unit->tapped ? 1 : 0});
                // Powers and hit points may also follow from the log (what happened this turn).
                if (c.cardLocation == CardLocation::Board) state.insert(state.end(), {unit->GetPower(), unit->GetHP()});
            }
            if (const Dice* die = kinds.dice) state.insert(state.end(), {die->currentNumber, die->augmentedUnitSaveID});
            if (const Fort* fort = kinds.fort) state.insert(state.end(), {fort->initialHP, fort->missingHP});
            if (const RelatedCard* related = kinds.related) state.push_back(related->isRemoved ? 1 : 0);
        }
    }
    return state;
}

// True when at least one unit that is able to block is also forced to by an active modifier. What
// a unit can target depends on the step, so the answer is meant for the defending step.
bool Battle::MustChooseBlocker() {
    CardPtr attacker = attackingTarget ? attackingTarget->GetSourceCard(runData) : nullptr;
    if (!attacker || !attacker->player) return false;
    Player* defender = attacker->player->GetOpponent();
    if (!defender) return false;
    for (const auto& unit : defender->GetBoardUnits()) {
        // A unit that cannot block is passed over before the modifiers are asked, so it can never
        // force a choice.
        if (unit->GetTargets(false).empty()) continue;
        for (const auto& forcing : ActiveModifiers<IMustBeBlocked>(*this))
            if (forcing.hook->MustAttackerBeBlocked(unit.get(), attackingTarget)) return true;
    }
    return false;
}

}  // namespace fb
