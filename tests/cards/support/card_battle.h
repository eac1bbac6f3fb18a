#pragma once
// The card test fixture: a run with a battle between two players, arranged through the rules'
// own operations (cards added, drawn, summoned, set as traps, dice rolled onto shields or
// creatures, forts hit), then a mark in the event log, an action, and a readable trace of the
// events raised after the mark.
//
// Both players are driven by the test (neither is computer-controlled), so the test plays
// either side's commands. The battle starts in round 2, player 0's main step, both players with
// 10 mana, three forts and three dice (hidden until a test rolls them), and a draw pile of
// plain filler creatures. Random picks are reproducible: the rules' random source is seeded.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb::test {

// A creature without abilities that fills the draw piles.
class FillerCard : public Unit {
    FB_CLASS(FillerCard)
public:
    FillerCard() {
        initialCost = 1;
        initialPower = 1;
        initialHP = 1;
    }
};

// The room of the fixture's battle. The computer's choices are the test's: a queue of attacks,
// one defender, one warcry target (null by default: no attack, no block, the warcry skipped).
class CardTestRoom : public RoomBattle {
    FB_CLASS(CardTestRoom)
public:
    TargetPtr nextWarcryTarget;
    std::shared_ptr<Unit> nextDefender;
    TargetList attacks;

    bool PlayMainPhase(Player*) override { return false; }
    TargetPtr BuildAttackTarget(Player*) override;
    std::shared_ptr<Unit> ChooseDefender(Player*) override { return std::exchange(nextDefender, nullptr); }
    TargetPtr ChooseWarcryTarget(const CardPtr&) override { return std::exchange(nextWarcryTarget, nullptr); }
    void SetupRestOfBattle() override {}
};

class CardBattle : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override {}

    Battle& B() { return *run->battle; }
    Player& P(int index) { return *run->battle->players.at(static_cast<size_t>(index)); }

    // ---- arranging ----
    // A new card of a registered class (fails the test for an unknown id).
    CardPtr Make(const std::string& id);
    template <class T>
    std::shared_ptr<T> MakeAs(const std::string& id) {
        return std::dynamic_pointer_cast<T>(Make(id));
    }
    // Added to player p and drawn into its hand.
    CardPtr InHand(int p, const std::string& id);
    // Added to player p and summoned (untapped, unhurt) at lane/slot.
    std::shared_ptr<Unit> Summon(int p, const std::string& id, int lane, int slot = 0);
    // Added to player p and set face down in the lane's trap slot.
    CardPtr SetTrap(int p, const std::string& id, int lane);
    // Added to player p's draw pile with `depth` draw-pile cards above it (0: the top).
    CardPtr InDrawPile(int p, const std::string& id, int depth = 0);
    // Added to player p's discard pile.
    CardPtr InDiscard(int p, const std::string& id);
    // Player p's die number `index` (GetDice order) given a colour, a number and the lane's shield.
    std::shared_ptr<Dice> ShieldDie(int p, int lane, int number, Faction colour = Faction::Neutral);
    // The owner's first hidden die (GetDice order) given a colour and a number, moved onto the unit.
    // Arrange shields (ShieldDie takes die number `lane`) so they do not take that die back.
    std::shared_ptr<Dice> EtchDie(const std::shared_ptr<Unit>& unit, int number, Faction colour);
    std::shared_ptr<Fort> FortOf(int p, int lane);
    std::shared_ptr<Dice> DieOf(int p, int index);
    // Makes player p the current player in its main step (no turn events).
    void SetTurn(int p, int round = 2);
    // Empties player p's draw pile (the cards go to the discard pile, without events).
    void EmptyDrawPile(int p);

    // ---- acting ----
    // The first target of `card`'s current target list naming `defender` (or null).
    TargetPtr TargetNaming(const CardPtr& card, const CardPtr& defender, bool forAI = false);
    // The first entry of `list` naming `defender`, or null.
    static TargetPtr Naming(const TargetList& list, const CardPtr& defender);
    // A bare board place of player p.
    TargetPtr Place(int p, CardLocation zone, int lane, int slot = -1);
    // Plays a card from the hand (or moves it on the board) with the cost paid.
    void Play(const CardPtr& card, const TargetPtr& target);
    // Ends the main step and enters the combat of the current player.
    void StartCombat();
    // In combat: `attacker` attacks `defender` (a fort or, with Assassin, a unit).
    void Attack(const std::shared_ptr<Unit>& attacker, const CardPtr& defender);
    // In the defending step: `blocker` blocks the attack in progress.
    void Block(const std::shared_ptr<Unit>& blocker);
    // The current player ends its turn: NextStep until the turn has passed or the battle waits.
    void EndTurn();

    // ---- reading ----
    void Mark();
    // The events raised after the mark, one readable line each:
    //   "UnitTookDamage unitSaveID=RedCreature01 sourceCardSaveID=RedSpell01 amount=4"
    // Cards are named by their class name, or the alias a test gave them; forts and dice as
    // "P1.Fort0" (player, lane) and "P0.Die2" (player, index). Only events whose short name is
    // in `only` when it is given.
    std::vector<std::string> Trace(const std::vector<std::string>& only = {}) const;
    // Trace without the turn machine's own events (turn, round, phase and step changes, the
    // end-of-turn heal), so a row shows what the cards did.
    std::vector<std::string> CardTrace() const;
    // The short names of the events after the mark.
    std::vector<std::string> EventNames() const;
    std::string Label(int32_t saveID) const;
    std::string Label(const Card* card) const;
    void Alias(const CardPtr& card, const std::string& name) { aliases_[card.get()] = name; }
    int CountEvents(const std::string& shortName) const;

    std::shared_ptr<RunData> run;
    std::shared_ptr<CardTestRoom> room;

private:
    size_t mark_ = 0;
    std::map<const Card*, std::string> aliases_;
};

}  // namespace fb::test
