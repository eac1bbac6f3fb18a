// Card commands: the event order of each kind of play, and commands in steps that expect none.
#include <gtest/gtest.h>

#include <functional>

#include "game/dice.h"
#include "game/fort.h"
#include "support/battle_fixture.h"

namespace fb {
namespace {

using namespace fixture;
using Names = std::vector<std::string>;

// What a setup hands to the command: the card to play and where or at whom it is aimed.
struct Play {
    CardPtr card;
    TargetPtr target;
};

struct CommandCase {
    const char* name;
    // Places the units, traps and cards a row needs and returns the play. It runs before the log
    // is marked, so its own events stay out of the expected list.
    std::function<Play(Game&)> setUp;
    // The complete list in order, so an extra event fails the row just as a missing one does.
    Names expected;
    // Net change over the whole command, including mana that a warcry gives back.
    int manaSpent;
};

// A card created in the human's hand.
CardPtr InHand(Game& game, const CardPtr& card) { return game.human().CreateCardInHand(card); }

// Sends one command per row through PlayerCommand in a new game. Paid plays start with a mana
// event, then the events of the action itself stand between the before and after card-played
// events, and a warcry follows once the play is complete.
TEST(Commands, EventOrderOfEachKindOfPlay) {
    const CommandCase cases[] = {
        {"creature on a free slot",
         [](Game& g) { return Play{InHand(g, std::make_shared<FixtureCreature>()), PlaceOf(g.human(), CardLocation::Board, 1, 0)}; },
         {"GameEventPlayerChangedMana", "GameEventBeforeCardPlayed", "GameEventBeforeUnitSummoned", "GameEventUnitSummoned",
          "GameEventAfterCardPlayed"},
         1},
        {"creature replacing an own unit",
         [](Game& g) {
             auto old = PlaceUnit(g.human(), 1, 0);
             // A second unit in the same lane, which must stay untouched: the list has one
             // discard, for the unit named as target.
             PlaceUnit(g.human(), 1, 1);
             return Play{InHand(g, std::make_shared<FixtureCreature>()), TargetOf(old)};
         },
         {"GameEventPlayerChangedMana", "GameEventBeforeCardPlayed", "GameEventCardDiscarded", "GameEventBeforeUnitSummoned",
          "GameEventUnitSummoned", "GameEventAfterCardPlayed"},
         1},
        {"creature with an untargeted warcry",
         [](Game& g) {
             auto card = std::make_shared<FixtureWarcryCreature>();
             // With this value the warcry needs no target and runs at once. The next case plays
             // the same creature for 2 mana; here the second mana event, raised inside the warcry,
             // brings the net cost down to 1.
             card->xValue = 1;
             return Play{InHand(g, card), PlaceOf(g.human(), CardLocation::Board, 0, 0)};
         },
         {"GameEventPlayerChangedMana", "GameEventBeforeCardPlayed", "GameEventBeforeUnitSummoned", "GameEventUnitSummoned",
          "GameEventAfterCardPlayed", "GameEventUnitBeforeWarcry", "GameEventPlayerChangedMana", "GameEventUnitAfterWarcry"},
         1},
        {"creature with a targeted warcry and no target",
         [](Game& g) { return Play{InHand(g, std::make_shared<FixtureWarcryCreature>()), PlaceOf(g.human(), CardLocation::Board, 0, 0)}; },
         {"GameEventPlayerChangedMana", "GameEventBeforeCardPlayed", "GameEventBeforeUnitSummoned", "GameEventUnitSummoned",
          "GameEventAfterCardPlayed"},
         2},
        {"trap on a trap slot",
         [](Game& g) { return Play{InHand(g, std::make_shared<FixtureAmbushTrap>()), PlaceOf(g.human(), CardLocation::Traps, 2, -1)}; },
         {"GameEventPlayerChangedMana", "GameEventBeforeCardPlayed", "GameEventBeforeTrapPlaced", "GameEventTrapPlaced",
          "GameEventAfterCardPlayed"},
         2},
        {"trap on a set trap",
         [](Game& g) {
             // Set directly and not through a command, so the slot is taken without spending the
             // human's mana. The play then discards this trap before the new one is placed.
             auto set = g.human().PlaceTrap(std::make_shared<FixtureAmbushTrap>(), 2);
             return Play{InHand(g, std::make_shared<FixtureAmbushTrap>()), TargetOf(set)};
         },
         {"GameEventPlayerChangedMana", "GameEventBeforeCardPlayed", "GameEventCardDiscarded", "GameEventBeforeTrapPlaced",
          "GameEventTrapPlaced", "GameEventAfterCardPlayed"},
         2},
        {"trap creature on a unit slot is summoned",
         [](Game& g) { return Play{InHand(g, std::make_shared<FixtureTrapCreature>()), PlaceOf(g.human(), CardLocation::Board, 2, 1)}; },
         {"GameEventPlayerChangedMana", "GameEventBeforeCardPlayed", "GameEventBeforeUnitSummoned", "GameEventUnitSummoned",
          "GameEventAfterCardPlayed"},
         3},
        {"trap creature on a trap slot is set",
         [](Game& g) { return Play{InHand(g, std::make_shared<FixtureTrapCreature>()), PlaceOf(g.human(), CardLocation::Traps, 2, -1)}; },
         {"GameEventPlayerChangedMana", "GameEventBeforeCardPlayed", "GameEventBeforeTrapPlaced", "GameEventTrapPlaced",
          "GameEventAfterCardPlayed"},
         2},
        {"spell",
         [](Game& g) {
             // Three hit points let the enemy survive the bolt, so no destruction event joins the
             // list.
             auto enemy = PlaceUnit(g.computer(), 0, 0, 1, 3);
             return Play{InHand(g, std::make_shared<FixtureBoltSpell>()), TargetOf(enemy)};
         },
         {"GameEventPlayerChangedMana", "GameEventBeforeCardPlayed", "GameEventBeforeSpellCast", "GameEventUnitTookDamage",
          "GameEventAfterSpellCast", "GameEventAfterCardPlayed"},
         1},
        {"die onto a unit",
         [](Game& g) {
             // Moving a die is free, so no mana event comes first. The same holds for the board
             // moves below.
             auto unit = PlaceUnit(g.human(), 0, 0);
             return Play{g.human().GetDice()[1], TargetOf(unit)};
         },
         {"GameEventBeforeCardPlayed", "GameEventDiceChangeLocation", "GameEventAfterCardPlayed"},
         0},
        {"board move to a free slot",
         [](Game& g) { return Play{PlaceUnit(g.human(), 0, 0), PlaceOf(g.human(), CardLocation::Board, 2, 1)}; },
         {"GameEventBeforeCardPlayed", "GameEventUnitChangedBoardPosition", "GameEventAfterCardPlayed"},
         0},
        {"board move onto an occupied bare place swaps",
         [](Game& g) {
             // The target names the place and not the unit standing there, so the command has to
             // find the occupant itself. The result is a swap, not the discard that a creature
             // played from the hand causes.
             auto mover = PlaceUnit(g.human(), 0, 0);
             PlaceUnit(g.human(), 2, 1);
             return Play{mover, PlaceOf(g.human(), CardLocation::Board, 2, 1)};
         },
         {"GameEventBeforeCardPlayed", "GameEventUnitsSwappedPosition", "GameEventAfterCardPlayed"},
         0},
        {"board move naming another unit swaps",
         [](Game& g) {
             // Same outcome as the previous case, reached through a target that names the other
             // unit directly.
             auto mover = PlaceUnit(g.human(), 0, 0);
             return Play{mover, TargetOf(PlaceUnit(g.human(), 1, 1))};
         },
         {"GameEventBeforeCardPlayed", "GameEventUnitsSwappedPosition", "GameEventAfterCardPlayed"},
         0},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = MakeGameInRound(2, fixture::WithRoom("RoomBattle"));
        // Enough mana for any row, and a fixed start from which the amount spent can be
        // subtracted.
        game.human().currentMana = 10;
        Play play = c.setUp(game);
        Battle& battle = game.battle();
        // Taken after the setup, so indexes from here on belong to the command alone.
        const size_t from = battle.gameEvents.size();
        battle.PlayerCommand(play.card, play.target, true);
        EXPECT_EQ(EventNames(battle, from), c.expected);
        EXPECT_EQ(game.human().currentMana, 10 - c.manaSpent);
        // None of these plays may leave the battle waiting, not even the targeted warcry that
        // found no target.
        EXPECT_EQ(battle.currentStep, GameStep::Main);
        // The card-played events carry the cost for the target, paid or not.
        auto before = std::dynamic_pointer_cast<GameEventBeforeCardPlayed>(battle.gameEvents[from + (c.manaSpent ? 1 : 0)]);
        ASSERT_TRUE(before);
        // The cost depends on the target: the trap creature costs 3 on a unit slot and 2 on a trap
        // slot, so it has to be asked with the same target that was played.
        EXPECT_EQ(before->cost, play.card->GetCost(play.target));
        EXPECT_EQ(before->cardSaveID, play.card->saveID);
        EXPECT_TRUE(before->payCost);
    }
}

// The play is split over two commands. The first summons the creature and leaves the battle in the
// WarcryTrigger step, the second names the target, after which the main step begins again.
TEST(Commands, ATargetedWarcryWaitsForTheHumansNextCommand) {
    auto game = MakeGameInRound(2, fixture::WithRoom("RoomBattle"));
    Battle& battle = game.battle();
    // The lone enemy unit gives the warcry exactly one target. With none on the board the battle
    // would not wait at all.
    auto enemy = PlaceUnit(game.computer(), 0, 0, 1, 3);
    auto card = InHand(game, std::make_shared<FixtureWarcryCreature>());
    battle.PlayerCommand(card, PlaceOf(game.human(), CardLocation::Board, 0, 0), true);

    ASSERT_EQ(battle.currentStep, GameStep::WarcryTrigger);
    // The step event must be the last one and carry the id of the waiting creature, which tells a
    // listener whose target is being asked for.
    auto waiting = std::dynamic_pointer_cast<GameEventTurnStepBegun>(battle.gameEvents.back());
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->warcryCardSaveID, card->saveID);
    // The card counts as fully played before the wait begins, so the after-played event does not
    // depend on the later choice.
    EXPECT_EQ(battle.gameEvents[battle.gameEvents.size() - 2]->GetClassName(), "GameEventAfterCardPlayed");
    // The warcry targets are the unit's targets in this step.
    auto targets = card->GetTargets(false);
    ASSERT_EQ(targets.size(), 1u);

    // Another warcry creature (here one still in the hand) gets no free warcry in this step.
    EXPECT_EQ(battle.PendingWarcryCardSaveID(), card->saveID);
    auto other = InHand(game, std::make_shared<FixtureWarcryCreature>());
    const size_t before = battle.gameEvents.size();
    // Uses a target that is valid for the waiting creature, so the command can fail for no other
    // reason than the wrong card. The step stays open for the right one.
    battle.PlayerCommand(other, targets.front(), true);
    EXPECT_EQ(battle.gameEvents.size(), before);
    EXPECT_EQ(battle.currentStep, GameStep::WarcryTrigger);

    const size_t from = battle.gameEvents.size();
    const int mana = game.human().currentMana;
    // The same card is sent again, now with a unit as its target. In this step the command does
    // not play the card but runs its warcry, then clears the pending id and returns to the main
    // step.
    battle.PlayerCommand(card, targets.front(), true);
    EXPECT_EQ(battle.PendingWarcryCardSaveID(), 0);
    EXPECT_EQ(EventNames(battle, from), (Names{"GameEventUnitBeforeWarcry", "GameEventUnitTookDamage",
                                               "GameEventUnitAfterWarcry", "GameEventTurnStepBegun"}));
    EXPECT_EQ(battle.currentStep, GameStep::Main);
    EXPECT_EQ(game.human().currentMana, mana) << "nothing is paid for the warcry target";
    EXPECT_EQ(enemy->missingHP, 1);
}

// For the computer the target is asked for within the same command, so there is no waiting step.
// The first room class supplies a target and the warcry runs; the second supplies none and the
// warcry is dropped without events.
TEST(Commands, TheComputersWarcryTargetComesFromItsRoomAndNullSkipsIt) {
    for (const char* roomClass : {"FixtureOpponentBattle", "RoomBattle"}) {
        SCOPED_TRACE(roomClass);
        auto game = MakeGameInRound(2, fixture::WithRoom(roomClass));
        Battle& battle = game.battle();
        // Present for both rooms, so a skipped warcry is due to the room's answer and not to a
        // lack of targets.
        auto target = PlaceUnit(game.human(), 0, 0, 1, 3);
        battle.currentPlayerIndex = 1;  // as in the computer's main phase
        auto card = game.computer().CreateCardInHand(std::make_shared<FixtureWarcryCreature>());
        const size_t from = battle.gameEvents.size();
        battle.PlayerCommand(card, PlaceOf(game.computer(), CardLocation::Board, 0, 0), true);
        const Names names = EventNames(battle, from);
        const bool chosen = std::string(roomClass) == "FixtureOpponentBattle";
        EXPECT_EQ(std::count(names.begin(), names.end(), "GameEventUnitBeforeWarcry"), chosen ? 1 : 0);
        EXPECT_EQ(target->missingHP, chosen ? 1 : 0);
        EXPECT_EQ(names.back(), chosen ? "GameEventUnitAfterWarcry" : "GameEventAfterCardPlayed");
        EXPECT_EQ(battle.currentStep, GameStep::Main);
    }
}

TEST(Commands, DiceMovesFollowTheirTarget) {
    auto game = MakeGameInRound(2, fixture::WithRoom("RoomBattle"));
    Battle& battle = game.battle();
    Player& human = game.human();
    auto dice = human.GetDice();  // shields of lanes 0, 1, 2
    auto unit = PlaceUnit(human, 1, 0);

    battle.PlayerCommand(dice[0], TargetOf(unit), true);  // onto a unit
    EXPECT_EQ(dice[0]->cardLocation, CardLocation::Augments);
    EXPECT_EQ(dice[0]->augmentedUnitSaveID, unit->saveID);

    // The dragged die comes from lane 2, so the die it displaces goes there as the new shield and
    // the unit never carries two.
    battle.PlayerCommand(dice[2], TargetOf(dice[0]), true);  // onto the die on that unit: they exchange
    EXPECT_EQ(dice[2]->cardLocation, CardLocation::Augments);
    EXPECT_EQ(dice[2]->augmentedUnitSaveID, unit->saveID);
    EXPECT_EQ(dice[0]->cardLocation, CardLocation::Shield);
    EXPECT_EQ(dice[0]->laneIndex, 2);

    // Here the place is occupied although the target names no card, so this too is an exchange:
    // lanes 1 and 2 trade their dice.
    battle.PlayerCommand(dice[1], PlaceOf(human, CardLocation::Shield, 2, -1), true);  // onto a bare shield place
    EXPECT_EQ(dice[1]->cardLocation, CardLocation::Shield);
    EXPECT_EQ(dice[1]->laneIndex, 2);
    EXPECT_EQ(dice[0]->laneIndex, 1) << "the former shield of lane 2 takes the moved die's place";
}

TEST(Commands, ACommandInAStepThatExpectsNoneChangesNothing) {
    for (GameStep step : {GameStep::Mulligan, GameStep::Stand, GameStep::Draw, GameStep::ResolvingDamage, GameStep::End,
                          GameStep::EndOfTurnDiscard}) {
        SCOPED_TRACE(ToString(step));
        auto game = MakeGameInRound(2, fixture::WithRoom("RoomBattle"));
        Battle& battle = game.battle();
        auto card = game.human().GetCardsAtLocation(CardLocation::Hand).front();
        const int mana = game.human().currentMana;
        // Written directly, so the step's own actions do not run and the battle differs from the
        // main step in this field alone.
        battle.currentStep = step;
        const size_t before = battle.gameEvents.size();
        battle.PlayerCommand(card, PlaceOf(game.human(), CardLocation::Board, 0, 0), true);
        // A refused command leaves no trace at all: no event, no payment, no card moved and no
        // change of step.
        EXPECT_EQ(battle.gameEvents.size(), before);
        EXPECT_EQ(card->cardLocation, CardLocation::Hand);
        EXPECT_EQ(game.human().currentMana, mana);
        EXPECT_EQ(battle.currentStep, step);
    }
}

TEST(Commands, AnAttackOnSomethingThatIsNeitherFortNorUnitIsIgnored) {
    auto game = MakeGameInRound(2, fixture::WithRoom("RoomBattle"));
    Battle& battle = game.battle();
    auto unit = PlaceUnit(game.human(), 0, 0);
    battle.currentStep = GameStep::Attacking;
    const size_t before = battle.gameEvents.size();
    // Two ways to miss: a target that names a die, then a bare board place that names no card.
    battle.PlayerCommand(unit, TargetOf(game.computer().GetDice()[0]), true);
    battle.PlayerCommand(unit, PlaceOf(game.computer(), CardLocation::Board, 0, 0), true);
    EXPECT_EQ(battle.gameEvents.size(), before);
    // The attacker must not be used up by a refused command, so it can still attack afterwards.
    EXPECT_FALSE(unit->tapped);
}

}  // namespace
}  // namespace fb
