// The tutorial cards: their stats and pictures, the two tutorial traps, the lane spell, the
// warcry that passes the targeting hooks, and the limits that hold only in tutorial battle 2.
#include <gtest/gtest.h>

#include "battles/campaign_battles.h"
#include "battles/tutorial_cards.h"
#include "battles/tutorial_restrictions.h"
#include "cards/effects/effects.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/player.h"
#include "game/run_data.h"

namespace fb {
namespace {

// Two players with forts and shield dice in every lane; the battle's room is a chosen one.
struct Board {
    // The room, the battle and both players store the address of this member, so a Board has to
    // stay where it was built. A copied Board would have players that still point at the first
    // one's run.
    RunData run;
    // The room is only set as the run's current room; EnterRoom is not called, and the battle is a
    // plain one filled in by hand. It starts in the attacking step of player 1's combat in round
    // 4, and a test that needs another moment overwrites those fields itself.
    Board(std::shared_ptr<RoomBattle> room = std::make_shared<Battle05>()) {
        run.currentRoom = room;
        room->runData = &run;
        run.battle = std::make_shared<Battle>();
        run.battle->runData = &run;
        run.battle->roundNumber = 4;
        run.battle->currentPlayerIndex = 1;
        run.battle->currentPhase = GamePhase::Combat;
        run.battle->currentStep = GameStep::Attacking;
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_shared<Player>();
            p->runData = &run;
            p->playerIndex = i;
            p->isAIControlled = i == 1;
            run.battle->players.push_back(p);
            for (int lane = 0; lane < 3; ++lane) {
                auto fort = std::make_shared<Fort>();
                fort->cardLocation = CardLocation::Forts;
                fort->laneIndex = lane;
                p->AddCard(fort, true);
                auto die = std::make_shared<Dice>();
                die->cardLocation = CardLocation::Shield;
                die->laneIndex = lane;
                // Later checks count from this 3: the lane spell must leave the caster's own die
                // at 3, and the warcry must bring an enemy die from 3 down to 1.
                die->currentNumber = 3;
                p->AddCard(die, true);
            }
        }
    }
    Player& P(int i) { return *run.battle->players[static_cast<size_t>(i)]; }
    // Sets the zone directly instead of playing the card, and hands back the shared pointer so a
    // test can follow the card after it changes zone. Nothing here checks that the slot is free;
    // that is up to the test. Cards set as traps are given slot -1.
    template <class T>
    std::shared_ptr<T> Put(int player, CardLocation zone, int lane = 0, int slot = 0) {
        auto card = std::make_shared<T>();
        card->cardLocation = zone;
        card->laneIndex = lane;
        card->slotIndex = slot;
        P(player).AddCard(card, true);
        return card;
    }
    // Uses the lane as an index, which works because the constructor adds one die per lane in the
    // order 0, 1, 2. The lane spell's test reads a die through it after that die went to Limbo, so
    // the index has to hold for dice out of play too.
    std::shared_ptr<Dice> Die(int player, int lane) { return P(player).GetDice().at(static_cast<size_t>(lane)); }
};

TEST(TutorialCards, CopyTheirCatalogueCardsPictureWithTheirOwnStats) {
    struct Row {
        const char* id;
        int cost, power, hp;
        const char* picture;
    };
    for (const Row& r : {Row{"TutorialRedCreature01", 2, 3, 2, "RedCreature01"}, Row{"TutorialRedCreature08", 4, 6, 3, "RedCreature08"},
                         Row{"TutorialRedCreature09", 4, 5, 4, "RedCreature09"}, Row{"TutorialRedCreature12", 4, 1, 9, "RedCreature12"},
                         Row{"TutorialYellowCreature02", 4, 4, 5, "YellowCreature02"},
                         Row{"TutorialYellowCreature04", 1, 1, 2, "YellowCreature04"},
                         Row{"TutorialYellowCreature05", 3, 1, 5, "YellowCreature05"},
                         Row{"TutorialYellowCreature06", 2, 2, 3, "YellowCreature06"},
                         Row{"TutorialYellowCreature07", 2, 3, 1, "YellowCreature07"},
                         Row{"TutorialYellowCreature09", 3, 3, 4, "YellowCreature09"},
                         Row{"TutorialYellowCreature13", 3, 3, 3, "YellowCreature13"}, Row{"TutorialYellowSpell05", 5, 0, 0, "YellowSpell05"},
                         Row{"TutorialYellowSpell06", 2, 0, 0, "YellowSpell06"}}) {
        SCOPED_TRACE(r.id);
        CardPtr card = Card::GetCardByUniqueID(r.id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->initialCost, r.cost);
        EXPECT_EQ(card->GetSpriteFilename(), r.picture);
        EXPECT_EQ(card->rarity, Rarity::Basic);
        // Only units have power and hit points, so the zeroes in the two spell rows are filler and
        // are not compared.
        if (auto* unit = dynamic_cast<Unit*>(card.get())) {
            EXPECT_EQ(unit->initialPower, r.power);
            EXPECT_EQ(unit->initialHP, r.hp);
        }
    }
    // The lookup by ID finds these cards, yet the full card list must leave them out. The check
    // goes by class name, so a new tutorial card is covered as long as its name keeps the prefix.
    for (const CardPtr& c : Card::GetAllCards()) EXPECT_FALSE(c->GetClassName().starts_with("Tutorial"));
}

// Each case gets its own Board, with the trap set in the human's lane 2. The hit is dealt straight
// to the die with a source card, so what varies is the lane of the die, the kind of source and the
// room left in the trap's lane.
TEST(TutorialCards, TheTrapCreatureSpringsWhenAnEnemyCreatureHitsTheShieldOfItsLane) {
    struct Case {
        const char* what;
        int hitLane;
        bool bySpell;
        int ownUnitsInLane;
        bool springs;
    };
    for (const Case& c : {Case{"a creature hits the lane's shield", 2, false, 0, true},
                          Case{"one own creature leaves room", 2, false, 1, true},
                          Case{"two own creatures fill the lane", 2, false, 2, false},
                          Case{"another lane's shield", 1, false, 0, false}, Case{"a spell hits", 2, true, 0, false}}) {
        SCOPED_TRACE(c.what);
        Board b;
        auto trap = b.Put<TutorialYellowCreature05>(0, CardLocation::Traps, 2, -1);
        // Fills slot 1 first and slot 0 second. With one own creature slot 0 therefore stays free,
        // and that is where the sprung trap is expected to land; with two there is no place for
        // it.
        for (int i = 0; i < c.ownUnitsInLane; ++i) b.Put<TutorialYellowCreature04>(0, CardLocation::Board, 2, 1 - i);
        // The attacking creature stands in lane 2 in every creature case, even when lane 1's
        // shield is hit. That case therefore shows that the lane of the shield decides, not the
        // lane of the attacker.
        auto source = c.bySpell ? CardPtr(b.Put<TutorialYellowSpell05>(1, CardLocation::Hand))
                                : CardPtr(b.Put<TutorialYellowCreature04>(1, CardLocation::Board, 2, 0));
        b.Die(0, c.hitLane)->TakeDamage(source.get(), 1);
        EXPECT_EQ(trap->cardLocation == CardLocation::Board, c.springs);
        if (c.springs) {
            EXPECT_EQ(trap->laneIndex, 2);
            EXPECT_EQ(trap->slotIndex, 0);
            EXPECT_FALSE(trap->tapped);
            EXPECT_EQ(trap->missingHP, 0);
        } else {
            EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
        }
    }
}

// The enemies have 2 hit points each, so two damage is just enough to send them to the discard
// pile. One stands in each lane, which shows that the damage reaches beyond the trap's own lane.
TEST(TutorialCards, TheTrapSpellDealsTwoToEveryEnemyCreatureWhenItsLanesShieldIsHit) {
    Board b;
    auto trap = b.Put<TutorialYellowSpell06>(0, CardLocation::Traps, 1, -1);
    std::vector<std::shared_ptr<Unit>> enemies;
    for (int lane = 0; lane < 3; ++lane) enemies.push_back(b.Put<TutorialYellowCreature04>(1, CardLocation::Board, lane, 0));
    // Has the same 2 hit points as the enemies, so it would fall as well if the spell struck both
    // sides.
    auto own = b.Put<TutorialYellowCreature04>(0, CardLocation::Board, 0, 0);
    b.Die(0, 2)->TakeDamage(enemies[2].get(), 1);  // another lane: stays set
    EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
    b.Die(0, 1)->TakeDamage(enemies[1].get(), 1);
    EXPECT_EQ(trap->cardLocation, CardLocation::DiscardPile);
    for (auto& e : enemies) EXPECT_EQ(e->cardLocation, CardLocation::DiscardPile);
    EXPECT_EQ(own->cardLocation, CardLocation::Board);
}

TEST(TutorialCards, TheLaneSpellHitsOnlyTheEnemysCreaturesAndShieldsOfTheFortsLane) {
    Board b;
    // The Board starts in the computer's combat; the spell is cast by the human, so turn, phase
    // and step are all moved to the human's main step before targets are asked for.
    b.run.battle->currentPlayerIndex = 0;
    b.run.battle->currentPhase = GamePhase::Main;
    b.run.battle->currentStep = GameStep::Main;
    auto spell = b.Put<TutorialYellowSpell05>(0, CardLocation::Hand);
    auto enemy1 = b.Put<TutorialRedCreature08>(1, CardLocation::Board, 1, 0);
    auto enemy0 = b.Put<TutorialRedCreature08>(1, CardLocation::Board, 0, 0);
    auto own1 = b.Put<TutorialYellowCreature04>(0, CardLocation::Board, 1, 0);
    // Lowered from 3 to 1 so that the spell can finish this shield and its move to Limbo can be
    // seen.
    b.Die(1, 1)->currentNumber = 1;
    auto targets = spell->GetTargets(false);
    // Stays null unless some target names the fort of lane 1, and the assertion after the loop
    // stops the test before a null target could be cast.
    TargetPtr fort1;
    for (auto& t : targets) {
        CardPtr named = t->GetDefenderCard(&b.run);
        ASSERT_NE(dynamic_cast<Fort*>(named.get()), nullptr);
        EXPECT_EQ(named->player, &b.P(1));
        if (named->laneIndex == 1) fort1 = t;
    }
    ASSERT_NE(fort1, nullptr);
    spell->PerformCastSpell(fort1);
    EXPECT_EQ(enemy1->cardLocation, CardLocation::DiscardPile);  // 3 hit points
    // Same kind of creature as the one that fell, one lane over: with no damage on it, the spell
    // kept to lane 1.
    EXPECT_EQ(enemy0->missingHP, 0);
    EXPECT_EQ(b.Die(1, 1)->cardLocation, CardLocation::Limbo);  // the shield of 1 is gone
    EXPECT_EQ(own1->missingHP, 0);
    EXPECT_EQ(b.Die(0, 1)->currentNumber, 3);
}

// The target count drops step by step: 3 dice at first, 2 once lane 0's die is in Limbo, and 1
// when a restriction that accepts only lane 1 is added.
TEST(TutorialCards, TheWarcryOffersOnlyTheDiceTheTargetingHooksAllow) {
    Board b;
    auto y13 = b.Put<TutorialYellowCreature13>(0, CardLocation::Board, 0, 0);
    EXPECT_TRUE(y13->RequiresWarcryTarget());
    EXPECT_EQ(y13->GetValidWarcryTargets(false).size(), 3u);  // every enemy die in play
    b.Die(1, 0)->cardLocation = CardLocation::Limbo;
    EXPECT_EQ(y13->GetValidWarcryTargets(false).size(), 2u);
    auto restriction = Card::GetCardByUniqueID("Battle03TutorialInstruction02");
    // The restriction goes to the computer's cards although it limits the human's creature, as in
    // the tutorial battles themselves.
    b.P(1).AddCard(restriction, true);
    auto targets = y13->GetValidWarcryTargets(false);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets.front()->defenderSaveID, b.Die(1, 1)->saveID);
    y13->PerformWarcry(targets.front());
    EXPECT_EQ(b.Die(1, 1)->currentNumber, 1);
}

// Power decides here: the would-be blocker with 1 is refused and the one with 2 is accepted.
TEST(TutorialCards, CreaturesOfOnePowerCannotBlockTheUnblockableOne) {
    Board b;
    auto attacker = b.Put<TutorialYellowCreature07>(1, CardLocation::Board, 1, 0);
    auto weak = b.Put<TutorialYellowCreature04>(0, CardLocation::Board, 1, 0);
    auto strong = b.Put<TutorialYellowCreature06>(0, CardLocation::Board, 1, 1);
    EXPECT_FALSE(weak->CanBlock(nullptr, attacker.get()));
    EXPECT_TRUE(strong->CanBlock(nullptr, attacker.get()));
    // The weak creature may block an ordinary attacker, so the refusal above comes from the
    // attacker and not from the blocker.
    EXPECT_TRUE(weak->CanBlock(nullptr, strong.get()));
}

TEST(TutorialCards, TheSturdyRedCreatureInvadesWithADieAndIgnoresBlueCards) {
    Board b;
    auto red = b.Put<TutorialRedCreature12>(1, CardLocation::Board, 1, 0);
    // The die is attached before the phase event goes out, since the creature is to gain its
    // invade effect in answer to that event while it carries a die.
    b.Die(1, 1)->AugmentUnit(red.get());
    auto begun = std::make_shared<GameEventTurnPhaseBegun>();
    b.run.battle->currentPhase = GamePhase::Combat;
    b.run.battle->BroadCastGameEvent(begun);
    auto invade = red->GetRelatedCards("InvadeEOT");
    ASSERT_EQ(invade.size(), 1u);
    EXPECT_TRUE(std::static_pointer_cast<Effect>(invade.front())->isPositive);
    auto blue = b.Put<TutorialYellowCreature04>(0, CardLocation::Hand);
    auto naming = std::make_shared<Target>();
    naming->defenderSaveID = red->saveID;
    EXPECT_TRUE(red->CanCardTarget(blue.get(), naming));
    // The same card and target are asked about twice with only the faction changed, so nothing
    // else can explain the different answer.
    blue->faction = Faction::Blue;
    EXPECT_FALSE(red->CanCardTarget(blue.get(), naming));
}

// The round, phase and step limits hold only while the run's room is tutorial battle 2.
TEST(TutorialCards, LimitsOfTutorialBattle2HoldThereOnly) {
    for (bool inBattle2 : {true, false}) {
        SCOPED_TRACE(inBattle2 ? "Battle02" : "Battle05");
        // Naming the base pointer type in one branch gives the conditional a common type; shared
        // pointers to two different rooms would not convert to each other.
        Board b(inBattle2 ? std::shared_ptr<RoomBattle>(std::make_shared<Battle02>()) : std::make_shared<Battle05>());
        Battle& battle = *b.run.battle;

        // The computer's creature is never summoned into its lane 2.
        battle.currentPlayerIndex = 1;
        battle.currentPhase = GamePhase::Main;
        battle.currentStep = GameStep::Main;
        auto red = b.Put<TutorialRedCreature01>(1, CardLocation::Hand);
        // Collects whether any offered target is a board place in lane 2. Battle05 must offer one,
        // which proves that the place is otherwise open to this creature.
        bool lane2 = false;
        for (auto& t : red->GetTargets(false)) lane2 |= t->laneIndex == 2 && t->cardLocation == CardLocation::Board;
        EXPECT_EQ(lane2, !inBattle2);

        // The human's round-2 combat: TutorialYellowCreature02 cannot attack.
        battle.currentPlayerIndex = 0;
        battle.roundNumber = 2;
        battle.currentPhase = GamePhase::Combat;
        battle.currentStep = GameStep::Attacking;
        auto y02 = b.Put<TutorialYellowCreature02>(0, CardLocation::Board, 0, 0);
        EXPECT_EQ(y02->GetTargets(false).empty(), inBattle2);

        // The human's round-3 main step: TutorialYellowCreature09 stays where it stands, and no
        // TutorialYellowCreature06 joins three.
        battle.roundNumber = 3;
        battle.currentPhase = GamePhase::Main;
        battle.currentStep = GameStep::Main;
        // For a creature already on the board in the main step, the targets are the places it
        // could move to, so an empty list means it must stay.
        auto y09 = b.Put<TutorialYellowCreature09>(0, CardLocation::Board, 1, 0);
        EXPECT_EQ(y09->GetTargets(false).empty(), inBattle2);
        auto y06 = b.Put<TutorialYellowCreature06>(0, CardLocation::Hand);
        // Asked before the three others arrive, and true in both rooms, so the empty list below
        // can only come from their number.
        EXPECT_FALSE(y06->GetTargets(false).empty());
        // Puts two in lane 2, in slots 0 and 1, and then moves the third to lane 1. Lane 0 still
        // has slot 1 free, so the board is not full and Battle05 can still offer a place.
        for (int i = 0; i < 3; ++i) b.Put<TutorialYellowCreature06>(0, CardLocation::Board, 2, i % 2)->laneIndex = i == 2 ? 1 : 2;
        EXPECT_EQ(y06->GetTargets(false).empty(), inBattle2);
    }
}

}  // namespace
}  // namespace fb
