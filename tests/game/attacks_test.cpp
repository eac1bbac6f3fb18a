// Attacks and combat: shields, blocks, fort damage and attacks dropped on their declaration.
#include <gtest/gtest.h>

#include <functional>

#include "game/dice.h"
#include "game/fort.h"
#include "support/battle_fixture.h"

namespace fb {
namespace {

using namespace fixture;
using Names = std::vector<std::string>;

// The events from `from` up to and including the next GameEventTurnStepBegun of step Attacking
// (the start of the next attack).
Names UpToNextAttack(const Battle& battle, size_t from) {
    Names names;
    for (size_t i = from; i < battle.gameEvents.size(); ++i) {
        names.push_back(battle.gameEvents[i]->GetClassName());
        // The name is pushed before this test, so the closing step event is part of the result. If
        // no such event follows, the result runs to the end of the log.
        if (names.back() == "GameEventTurnStepBegun" && battle.gameEvents[i]->currentStep == GameStep::Attacking) break;
    }
    return names;
}

// The lane doubles as the index into the player's forts, so it must be one of the lanes that
// exist.
std::shared_ptr<Fort> FortOf(Player& player, int lane) { return player.GetForts()[static_cast<size_t>(lane)]; }

void Shield(Player& player, int lane, int number) {
    auto die = player.GetDice()[static_cast<size_t>(lane)];
    die->ChangeToShield(lane);
    // The number is written after the change to a shield, so the shield ends up with exactly the
    // strength the test asked for.
    die->currentNumber = number;
}

// Owns the game, so the battle stays alive while a test inspects it. `from` is the index in the
// event log where the attack's own events start, which lets tests skip everything raised during
// set-up.
struct Attack {
    Game game;
    std::shared_ptr<Unit> attacker;
    size_t from = 0;
};

// The human's attack step of round 2 with `attacker` in lane 0 (a second ready unit in lane 2
// keeps the step open after the attack), attacking the computer's fort of lane 0.
Attack AttackFortZero(const std::function<std::shared_ptr<Unit>(Game&)>& makeAttacker,
                      const std::function<void(Game&)>& prepare = {}) {
    Attack a{MakeGameInRound(2), nullptr};
    Game& game = a.game;
    // The attacker is placed first and `prepare` runs last, so `prepare` can add shields, blockers
    // or traps to a board that already holds both human units.
    a.attacker = makeAttacker(game);
    PlaceUnit(game.human(), 2, 0, 1, 1);
    // The default is an empty function, and calling one would throw.
    if (prepare) prepare(game);
    Battle& battle = game.battle();
    battle.NextStep();  // combat: the attack step opens
    EXPECT_EQ(battle.currentStep, GameStep::Attacking);
    // Taken after the step has opened and before the command, so index `from` is the attack's
    // declaration and not the step's own event.
    a.from = battle.gameEvents.size();
    // The attack, with any block by the computer, is resolved inside this call, so callers can
    // check the outcome as soon as they get the result.
    battle.PlayerCommand(a.attacker, TargetOf(FortOf(game.computer(), 0)), true);
    return a;
}

// Returns a recipe instead of a unit, because the game it belongs to is only created inside
// AttackFortZero. Power and hit points are captured by value, so the recipe outlives this call.
std::function<std::shared_ptr<Unit>(Game&)> Creature(int power, int hp) {
    return [=](Game& g) { return PlaceUnit(g.human(), 0, 0, power, hp); };
}

// The three events that open an attack once it gets past its declaration. The step begun by the
// third one depends on the case: ResolvingDamage when nobody can block, Defending when somebody
// can.
const Names kDeclared = {"GameEventUnitAttackDeclared", "GameEventUnitTapped", "GameEventTurnStepBegun"};

// `head` is a copy, so kDeclared stays unchanged when a test extends it.
Names With(Names head, const Names& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(Attacks, NoPossibleBlockerGoesStraightToTheFort) {
    auto a = AttackFortZero(Creature(2, 2));
    Battle& battle = a.game.battle();
    const Names names = UpToNextAttack(battle, a.from);
    // Stops the test here if the list is too short, since the next check takes an iterator five
    // places in.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(Names(names.begin(), names.begin() + 5),
              With(kDeclared, {"GameEventBeforeUnitAttacksFort", "GameEventFortTookDamage"}));
    EXPECT_EQ(battle.gameEvents[a.from + 2]->currentStep, GameStep::ResolvingDamage);
    // Goes through the whole rest of the log, because the defending step must not appear later
    // either.
    for (size_t i = a.from; i < battle.gameEvents.size(); ++i)
        EXPECT_NE(battle.gameEvents[i]->currentStep, GameStep::Defending);
    // The attacker has power 2, yet the fort loses 1: fort damage is not the unit's power.
    EXPECT_EQ(FortOf(a.game.computer(), 0)->missingHP, 1);
    EXPECT_TRUE(a.attacker->tapped);
    // The second unit in lane 2 can still attack, so the step stays open instead of the turn
    // ending.
    EXPECT_EQ(battle.currentStep, GameStep::Attacking);
    EXPECT_EQ(battle.attackingTarget->sourceCardSaveID, -1) << "a fresh attack";
}

TEST(Attacks, AShieldDieAbsorbsTheBlowAndIsHiddenAndReset) {
    // Power 4 against a shield of 3 destroys the shield.
    auto a = AttackFortZero(Creature(4, 2), [](Game& g) {
        Shield(g.computer(), 0, 3);
        PlaceUnit(g.computer(), 0, 0, 1, 5);  // a blocker that is never asked
    });
    Battle& battle = a.game.battle();
    EXPECT_EQ(UpToNextAttack(battle, a.from),
              With(kDeclared, {"GameEventShieldWillBlockAttacker", "GameEventBeforeUnitAttacksShield",
                               "GameEventDiceTookDamage", "GameEventDiceChangeLocation", "GameEventShieldDestroyed",
                               "GameEventTurnStepBegun"}));
    auto die = a.game.computer().GetDice()[0];
    EXPECT_EQ(die->cardLocation, CardLocation::Limbo);
    EXPECT_EQ(die->currentNumber, 1);
    // The 1 point of power beyond the shield's 3 does not carry over to the fort.
    EXPECT_EQ(FortOf(a.game.computer(), 0)->missingHP, 0);
}

TEST(Attacks, InvadeIgnoresTheShield) {
    auto a = AttackFortZero(
        [](Game& g) {
            auto unit = PlaceUnit(g.human(), 0, 0, 2, 2);
            unit->ApplyEffect(std::make_shared<Invade>(), nullptr, 1);
            return unit;
        },
        [](Game& g) { Shield(g.computer(), 0, 6); });
    const Names names = UpToNextAttack(a.game.battle(), a.from);
    EXPECT_EQ(Names(names.begin(), names.begin() + 5),
              With(kDeclared, {"GameEventBeforeUnitAttacksFort", "GameEventFortTookDamage"}));
    // The die keeps its 6, which shows that the shield was passed by and not hit.
    EXPECT_EQ(a.game.computer().GetDice()[0]->currentNumber, 6);
}

TEST(Attacks, APossibleBlockerOpensTheDefendingStepAndTheComputerBlocks) {
    std::shared_ptr<Unit> blocker;
    // `blocker` is captured by reference and filled while AttackFortZero runs, so it is set by the
    // time the checks below read it.
    auto a = AttackFortZero(Creature(1, 5), [&](Game& g) { blocker = PlaceUnit(g.computer(), 0, 1, 2, 5); });
    Battle& battle = a.game.battle();
    EXPECT_EQ(UpToNextAttack(battle, a.from),
              (Names{"GameEventUnitAttackDeclared", "GameEventUnitTapped", "GameEventTurnStepBegun",
                     "GameEventTurnStepBegun", "GameEventUnitBeforeBlocking", "GameEventBeforeUnitsFight",
                     "GameEventBeforeUnitsFightAnimation", "GameEventUnitTookDamage", "GameEventUnitTookDamage",
                     "GameEventAfterUnitsFight", "GameEventUnitAfterBlocking", "GameEventTurnStepBegun"}));
    // With a possible blocker there are two step events in a row: Defending first, then
    // ResolvingDamage once the computer has chosen.
    EXPECT_EQ(battle.gameEvents[a.from + 2]->currentStep, GameStep::Defending);
    EXPECT_EQ(battle.gameEvents[a.from + 3]->currentStep, GameStep::ResolvingDamage);
    // Offsets 7 and 8 are the two GameEventUnitTookDamage entries in the list above, counting from
    // 0. The blocker is hurt first, by the attacker's power of 1, and then the attacker by the
    // blocker's power of 2.
    auto first = std::dynamic_pointer_cast<GameEventUnitTookDamage>(battle.gameEvents[a.from + 7]);
    auto second = std::dynamic_pointer_cast<GameEventUnitTookDamage>(battle.gameEvents[a.from + 8]);
    EXPECT_EQ(first->unitSaveID, blocker->saveID);
    EXPECT_EQ(first->amount, 1);
    EXPECT_EQ(second->unitSaveID, a.attacker->saveID);
    EXPECT_EQ(second->amount, 2);
    EXPECT_FALSE(blocker->tapped) << "a blocker does not tap";
    // The blocker took the blow in the fort's place.
    EXPECT_EQ(FortOf(a.game.computer(), 0)->missingHP, 0);
}

TEST(Attacks, BothPowersAreTakenBeforeAnyDamage) {
    // The enraged blocker would hit harder once hurt, but its power was taken before the blow.
    std::shared_ptr<Unit> blocker;
    auto a = AttackFortZero(Creature(2, 5), [&](Game& g) {
        blocker = PlaceUnit(g.computer(), 0, 1, std::make_shared<FixtureEnragedCreature>());
    });
    EXPECT_EQ(blocker->missingHP, 2);
    // The 1 is the blocker's power while unhurt; taking the power after its 2 damage would give
    // more.
    EXPECT_EQ(a.attacker->missingHP, 1);
}

TEST(Attacks, AnAttackerDestroyedByItsBlockerStillDealsItsDamage) {
    std::shared_ptr<Unit> blocker;
    auto a = AttackFortZero(Creature(1, 1), [&](Game& g) { blocker = PlaceUnit(g.computer(), 0, 1, 5, 5); });
    // The blocker's 5 damage kills the 1/1 attacker, yet the blocker still loses 1, because
    // neither blow waits on the survival of the unit that deals it.
    EXPECT_EQ(a.attacker->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(blocker->missingHP, 1);
}

TEST(Attacks, FortDamageIsTheAttackersFortDamageAndNothingAtPowerZero) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Unit>(Game&)> attacker;
        int fortDamage;
    };
    const Case cases[] = {
        {"power 5 deals 1", Creature(5, 2), 1},
        {"power 0 deals nothing", Creature(0, 2), 0},
        {"a siege creature deals 2",
         [](Game& g) { return PlaceUnit(g.human(), 0, 0, std::make_shared<FixtureSiegeCreature>()); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a game of its own, so damage from one cannot add to the next.
        auto a = AttackFortZero(c.attacker);
        EXPECT_EQ(FortOf(a.game.computer(), 0)->missingHP, c.fortDamage);
        const Names names = UpToNextAttack(a.game.battle(), a.from);
        // At power 0 the damage event is left out altogether, not raised with an amount of 0.
        EXPECT_EQ(std::count(names.begin(), names.end(), "GameEventFortTookDamage"), c.fortDamage > 0 ? 1 : 0);
        // Index 3 comes right after the three opening events. The attack on the fort is announced
        // even when it deals nothing.
        EXPECT_EQ(names[3], "GameEventBeforeUnitAttacksFort");
        EXPECT_EQ(a.game.battle().attackingTarget->sourceCardSaveID, -1);
    }
}

TEST(Attacks, ATrapThatStopsTheAttackerOnItsDeclarationDropsTheAttackUntapped) {
    for (int mode : {0, 1}) {  // 0 destroys the attacker, 1 taps it
        SCOPED_TRACE(mode == 0 ? "destroyed" : "tapped");
        auto a = AttackFortZero(Creature(2, 2), [&](Game& g) {
            auto trap = std::make_shared<FixtureAmbushTrap>();
            // The mode is set before the trap is placed, so it is in force when the attack springs
            // it.
            trap->xValue = mode;
            g.computer().PlaceTrap(trap, 0);
        });
        Battle& battle = a.game.battle();
        const Names names = UpToNextAttack(battle, a.from);
        EXPECT_EQ(names.front(), "GameEventUnitAttackDeclared");
        // The attack is dropped, but the lane 2 unit is still ready, so a new attack begins.
        EXPECT_EQ(names.back(), "GameEventTurnStepBegun");
        EXPECT_EQ(std::count(names.begin(), names.end(), "GameEventCardTrapTriggered"), 1);
        EXPECT_EQ(std::count(names.begin(), names.end(), "GameEventBeforeUnitAttacksFort"), 0);
        EXPECT_EQ(FortOf(a.game.computer(), 0)->missingHP, 0);
        // In mode 1 the trap itself taps the attacker, so a tap event alone proves nothing. Only
        // taps flagged as made by an attack are added up, each counting 1.
        int attackTaps = 0;
        for (size_t i = a.from; i < battle.gameEvents.size(); ++i)
            if (auto tap = std::dynamic_pointer_cast<GameEventUnitTapped>(battle.gameEvents[i])) attackTaps += tap->attack;
        EXPECT_EQ(attackTaps, 0) << "the attack itself never tapped the attacker";
        // A tapped attacker stays on the board; only the destroyed one goes to the discard pile.
        EXPECT_EQ(a.attacker->cardLocation, mode == 0 ? CardLocation::DiscardPile : CardLocation::Board);
    }
}

TEST(Attacks, TheHumanWithNothingLeftToAttackWithEndsTheTurnWithoutACommand) {
    auto game = MakeGameInRound(2, fixture::WithRoom("RoomBattle"));
    // Unlike in AttackFortZero there is no second unit, so this one attack uses up everything the
    // human has.
    auto unit = PlaceUnit(game.human(), 0, 0);
    Battle& battle = game.battle();
    battle.NextStep();
    ASSERT_EQ(battle.currentStep, GameStep::Attacking);
    battle.PlayerCommand(unit, TargetOf(FortOf(game.computer(), 1)), true);
    // The only unit is tapped: the turn ended and the computer's turn ran.
    EXPECT_EQ(battle.roundNumber, 3);
    EXPECT_EQ(battle.currentPlayerIndex, 0);
    EXPECT_EQ(battle.currentStep, GameStep::Main);
}

TEST(Attacks, TheComputerAttacksUntilItNamesNoTargetAndTheHumanMayBlock) {
    auto game = MakeGameInRound(2);
    Battle& battle = game.battle();
    // A shield would take the blow before any block is offered, so the human's dice are put away
    // first.
    for (const auto& die : game.human().GetDice()) die->HideDice(nullptr, false);  // no shields
    auto attacker = PlaceUnit(game.computer(), 0, 0, 1, 4);
    auto blocker = PlaceUnit(game.human(), 0, 1, 1, 4);
    battle.NextStep();  // combat
    battle.NextStep();  // no attack: the computer's turn begins inside this call
    ASSERT_EQ(battle.currentPlayerIndex, 1);
    ASSERT_EQ(battle.currentStep, GameStep::Defending) << "the human may block the attack on its lane-0 fort";
    EXPECT_EQ(battle.attackingTarget->sourceCardSaveID, attacker->saveID);
    // Blocking is possible here but not forced.
    EXPECT_FALSE(battle.MustChooseBlocker());
    // The defender answers with the same command as an attacker, naming the attacking unit as the
    // target.
    battle.PlayerCommand(blocker, TargetOf(attacker), true);
    EXPECT_EQ(blocker->missingHP, 1);
    EXPECT_EQ(attacker->missingHP, 1);
    // Each later attack the human may block comes back to it; it declines them all.
    int declined = 0;
    // The limit of 50 keeps the test from hanging if the battle never leaves the defending step;
    // the checks after the loop would then fail.
    while (battle.currentStep == GameStep::Defending && declined < 50) {
        battle.NextStep();
        ++declined;
    }
    EXPECT_EQ(battle.currentPlayerIndex, 0) << "the computer's turn went on inside the human's calls";
    EXPECT_EQ(battle.currentStep, GameStep::Main);
    EXPECT_EQ(battle.roundNumber, 3);
}

TEST(Attacks, MustChooseBlockerIsFalseWithoutAnAttack) {
    auto game = MakeGameInRound(2);
    // A unit that could block is on the board, so the answer rests on there being no attack.
    PlaceUnit(game.human(), 0, 0);
    EXPECT_FALSE(game.battle().MustChooseBlocker());
}

}  // namespace
}  // namespace fb
