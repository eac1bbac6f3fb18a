// The computer's attack, block and warcry choices, and how the four strategies differ.
#include <gtest/gtest.h>

#include <set>

#include "battles/debug_battles.h"
#include "cards/effects/effects.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "support/ai_board.h"

namespace fb::aitest {
namespace {

// Sets the phase and step fields directly instead of playing up to them, so a test can ask for an
// attack on a hand-made board straight away.
void ToAttackStep(AiBoard& b) {
    b.battle->currentPhase = GamePhase::Combat;
    b.battle->currentStep = GameStep::Attacking;
}

// Hands back the unit it was given, now carrying the effect, so the call can be wrapped around
// OnBoard while a board is being arranged.
std::shared_ptr<Unit> GiveAssassin(const std::shared_ptr<Unit>& unit) {
    unit->ApplyEffect(std::make_shared<Assassin>(), nullptr, 0);
    return unit;
}

// One row of the attack table. `arrange` gets a fresh board already in the attacking step. When it
// returns a null defender, the attacker beside it is not looked at.
struct AttackCase {
    const char* name;
    // Arranges the board and returns {the expected defender, the expected attacker}; null
    // defender: no attack.
    std::function<std::pair<CardPtr, CardPtr>(AiBoard&)> arrange;
};

// The rows pin down one rule each: which lane is weak enough, who may leave home when the computer
// is behind on forts, and where an assassin goes. In the expected values, forts[0] are the
// human's.
TEST(PvEAttack, BuildAttackTargetCases) {
    using B = AiBoard;
    using Pair = std::pair<CardPtr, CardPtr>;
    const std::vector<AttackCase> cases = {
        {"caution off with three own forts: the least defended fort, lane order on ties",
         [](B& b) -> Pair {
             // Defence per lane is 3, then 1 + 1 = 2, then 2. Lanes 1 and 2 tie at the lowest, and
             // the earlier lane is expected. The attacker's 5 is above all three, so strength does
             // not decide here.
             auto a = b.OnBoard(b.computer, 1, 0, 5);
             b.SetDie(b.human, 0, 3);
             b.OnBoard(b.human, 1, 0, 1, 1);  // lane 1: 1 hit point + die 1, as much as lane 2's die
             b.SetDie(b.human, 2, 2);
             return {b.forts[0][1], a};
         }},
        {"a lane whose dice sum equals the attackers' power is not attacked",
         [](B& b) -> Pair {
             // Power 2 against a defence of 2 in all three lanes: the attack has to be strictly
             // stronger, so there is no target.
             auto a = b.OnBoard(b.computer, 0, 0, 2);
             b.SetDie(b.human, 0, 2);
             b.SetDie(b.human, 1, 2);
             b.SetDie(b.human, 2, 2);
             (void)a;
             return {nullptr, nullptr};
         }},
        {"the attack strength is the sum over every able attacker",
         [](B& b) -> Pair {
             // No creature beats a die of 2 alone, but 1 + 1 + 1 = 3 does. The target still names
             // a single attacker, the first of the three equals, and the first of the equal lanes.
             auto a = b.OnBoard(b.computer, 0, 0, 1);
             b.OnBoard(b.computer, 1, 0, 1);
             b.OnBoard(b.computer, 2, 0, 1);
             for (int lane = 0; lane < 3; ++lane) b.SetDie(b.human, lane, 2);
             return {b.forts[0][0], a};
         }},
        {"a tapped creature adds nothing and does not attack",
         [](B& b) -> Pair {
             // Power 9 would be plenty against these lanes, so the missing attack can come only
             // from the creature being tapped.
             b.OnBoard(b.computer, 0, 0, 9)->tapped = true;
             return {nullptr, nullptr};
         }},
        {"caution on (2 own forts against 3): the creature of the fallen lane attacks",
         [](B& b) -> Pair {
             // With this fort gone the computer has 2 against 3, which turns caution on. The
             // creature in lane 1 is placed first and is just as strong, so picking the other one
             // shows that the fallen lane is what frees it: there is no fort left to guard there.
             b.FellFort(b.computer, 0);
             b.OnBoard(b.computer, 1, 0, 3);
             auto home = b.OnBoard(b.computer, 0, 1, 3);
             return {b.forts[0][0], home};
         }},
        {"caution on: a creature beside an own die above 4 attacks",
         [](B& b) -> Pair {
             b.FellFort(b.computer, 0);
             b.OnBoard(b.computer, 1, 0, 3);
             auto guarded = b.OnBoard(b.computer, 2, 0, 3);
             // 5 is the lowest die value above the limit of 4; the next case sets 4 and expects
             // the creature to stay home.
             b.SetDie(b.computer, 2, 5);
             return {b.forts[0][0], guarded};
         }},
        {"caution on: creatures of standing lanes without a high die stay home",
         [](B& b) -> Pair {
             b.FellFort(b.computer, 0);
             b.OnBoard(b.computer, 1, 0, 3);
             // Exactly on the limit: a die of 4 does not free the creature beside it.
             b.SetDie(b.computer, 1, 4);
             return {nullptr, nullptr};
         }},
        {"caution off when the enemy has fewer standing forts",
         [](B& b) -> Pair {
             // Forts end at 2 for the computer against 1 for the human. The computer has lost one
             // too, but it is ahead, so a creature from a standing lane with no high die may
             // attack. Lane 2 holds the last fort to aim at.
             b.FellFort(b.computer, 0);
             b.FellFort(b.human, 0);
             b.FellFort(b.human, 1);
             auto a = b.OnBoard(b.computer, 1, 0, 3);
             return {b.forts[0][2], a};
         }},
        {"the assassin attacks the weakest enemy creature, the first of equals",
         [](B& b) -> Pair {
             // A stronger creature without the effect, in an earlier lane. The expected attacker
             // is still the assassin, since it is the one that goes for creatures.
             b.OnBoard(b.computer, 0, 0, 4);
             auto assassin = GiveAssassin(b.OnBoard(b.computer, 1, 0, 1));
             b.OnBoard(b.human, 0, 0, 3);
             auto weakest = b.OnBoard(b.human, 2, 0, 1);
             b.OnBoard(b.human, 2, 1, 1);
             return {weakest, assassin};
         }},
        {"an assassin refused that creature attacks a fort instead",
         [](B& b) -> Pair {
             auto assassin = GiveAssassin(b.OnBoard(b.computer, 1, 0, 3));
             auto weakest = b.OnBoard(b.human, 2, 0, 1);
             b.OnBoard(b.human, 2, 1, 2);
             auto refuser = b.Put(b.human, std::make_shared<Refuser>(), CardLocation::BattleModifiers);
             // Returning true turns the target down. The id is copied into the lambda, so it holds
             // no reference to the unit. The second human creature is not refused, yet a fort is
             // expected: after a refusal the assassin does not try the next weakest creature.
             refuser->refuse = [id = weakest->saveID](Card*, const TargetPtr& t) { return t->defenderSaveID == id; };
             return {b.forts[0][0], assassin};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto room = std::make_shared<AIBattleStandard>();
        AiBoard b(room);
        ToAttackStep(b);
        auto [defender, attacker] = c.arrange(b);
        TargetPtr target = room->BuildAttackTarget(b.computer);
        if (!defender) {
            EXPECT_EQ(target, nullptr);
            continue;
        }
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->defenderSaveID, defender->saveID);
        EXPECT_EQ(target->sourceCardSaveID, attacker->saveID);
        // -1 stands for a lane that was not filled in.
        EXPECT_EQ(target->laneIndex, -1);  // only the two ids are set
    }
}

// One cautious board: two own forts against three, a single creature in a standing lane.
TEST(Strategies, CautionDiffersByStrategyAndRound) {
    struct Row {
        const char* name;
        std::shared_ptr<RoomBattle> room;
        int round;
        bool attacks;
    };
    // The board is the same for all rows, so the strategy and the round alone decide. Aggro
    // attacks as early as round 2, standard and caster still hold back in round 12, and control
    // changes between rounds 9 and 10.
    for (const Row& r : {Row{"standard", std::make_shared<AIBattleStandard>(), 12, false},
                         Row{"caster", std::make_shared<AIBattleCaster>(), 12, false},
                         Row{"aggro", std::make_shared<AIBattleAggro>(), 2, true},
                         Row{"control round 9", std::make_shared<AIBattleControl>(), 9, false},
                         Row{"control round 10", std::make_shared<AIBattleControl>(), 10, true}}) {
        SCOPED_TRACE(r.name);
        AiBoard b(r.room);
        ToAttackStep(b);
        b.battle->roundNumber = r.round;
        b.FellFort(b.computer, 0);
        auto unit = b.OnBoard(b.computer, 1, 0, 3);
        TargetPtr target = r.room->BuildAttackTarget(b.computer);
        EXPECT_EQ(target != nullptr, r.attacks);
        if (target) {
            EXPECT_EQ(target->sourceCardSaveID, unit->saveID);
        }
    }
}

struct BlockCase {
    const char* name;
    // A factory rather than a room, so that each case plays in a room of its own.
    std::function<std::shared_ptr<RoomBattle>()> make;
    // attacker power / hp
    int power, hp;
    // the two would-be blockers of the attacked lane: power / hp
    int aPower, aHP, bPower, bHP;
    // How many of the computer's forts are felled, counted from lane 0. It must stay at 2 or
    // below, because lane 2 is the one attacked.
    int ownFortsFallen;
    bool mustBlock;
    int expected;  // 0: a, 1: b, -1: no block
};

TEST(Strategies, BlockerChoice) {
    auto standard = [] { return std::shared_ptr<RoomBattle>(std::make_shared<AIBattleStandard>()); };
    auto aggro = [] { return std::shared_ptr<RoomBattle>(std::make_shared<AIBattleAggro>()); };
    auto control = [] { return std::shared_ptr<RoomBattle>(std::make_shared<AIBattleControl>()); };
    // Destroying takes more power than the attacker has hit points. In the first row the attacker
    // is 2/2: a (1/5) falls short and b (3/1) destroys it, so b is chosen although a comes first.
    // Control also weighs survival: against 2/2, a (3/1) and b (3/3) both destroy it, but b
    // outlives its 2 damage.
    const std::vector<BlockCase> cases = {
        {"standard: one that destroys the attacker first", standard, 2, 2, 1, 5, 3, 1, 0, false, 1},
        {"standard: power equal to the attacker's hit points does not count", standard, 2, 2, 2, 1, 3, 1, 0, false, 1},
        {"standard: none destroys it, the first able blocks", standard, 2, 4, 1, 1, 1, 5, 0, false, 0},
        {"aggro: no block while three forts stand", aggro, 2, 2, 1, 5, 3, 1, 0, false, -1},
        {"aggro: no block while two forts stand", aggro, 2, 2, 1, 5, 3, 1, 1, false, -1},
        {"aggro: with one fort left it blocks like the default", aggro, 2, 2, 1, 5, 3, 1, 2, false, 1},
        {"aggro: a forced block", aggro, 2, 2, 1, 5, 3, 1, 0, true, 1},
        {"control: destroys and survives before only destroys", control, 2, 2, 3, 1, 3, 3, 0, false, 1},
        {"control: none destroys it, one that survives", control, 2, 4, 1, 1, 1, 5, 0, false, 1},
        {"control: destroying comes before surviving", control, 2, 2, 1, 9, 3, 1, 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto room = c.make();
        AiBoard b(room);
        // The attacked fort is lane 2, so that fallen forts are lanes 0 and 1.
        for (int i = 0; i < c.ownFortsFallen; ++i) b.FellFort(b.computer, i);
        auto a = b.OnBoard(b.computer, 2, 0, c.aPower, c.aHP);
        auto bb = b.OnBoard(b.computer, 2, 1, c.bPower, c.bHP);
        // Stronger than both candidates, so a choice that ignored the lane would pick it and match
        // neither a nor b.
        b.OnBoard(b.computer, 1, 0, 9, 9);  // not in the attacked lane
        auto attacker = b.OnBoard(b.human, 2, 0, c.power, c.hp);
        // The forced block comes from a card on the attacking side's battle modifiers, not from a
        // setting of the strategy.
        if (c.mustBlock) b.Put(b.human, std::make_shared<Refuser>(), CardLocation::BattleModifiers)->mustBlock = true;
        // Declared after the whole board stands, since ChooseDefender answers for the attack in
        // progress and gives null when there is none.
        b.Attack(attacker, 2);
        auto chosen = room->ChooseDefender(b.computer);
        if (c.expected < 0) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            EXPECT_EQ(chosen, c.expected == 0 ? std::shared_ptr<Unit>(a) : std::shared_ptr<Unit>(bb));
        }
    }
}

TEST(Strategies, UnusableQuestionsGiveNoAnswer) {
    auto room = std::make_shared<AIBattleStandard>();
    AiBoard b(room);
    engine::LogCapture log;
    EXPECT_EQ(room->ChooseDefender(nullptr), nullptr);
    // A possible blocker is on the board, so the null answer below is due to the missing attack
    // and not to a lack of creatures.
    b.OnBoard(b.computer, 0, 0);
    EXPECT_EQ(room->ChooseDefender(b.computer), nullptr);  // no attack in progress
    EXPECT_TRUE(log.Contains("no attacking creature"));
    EXPECT_EQ(room->ChooseWarcryTarget(nullptr), nullptr);
    EXPECT_EQ(room->ChooseWarcryTarget(b.OnBoard(b.computer, 1, 0)), nullptr);
    EXPECT_TRUE(log.Contains("has no warcry"));
    EXPECT_EQ(room->BuildAttackTarget(nullptr), nullptr);
    EXPECT_FALSE(room->PlayMainPhase(nullptr));
}

TEST(Strategies, WarcryTargetIsAUniformPickOfTheComputersTargets) {
    auto room = std::make_shared<AIBattleStandard>();
    AiBoard b(room);
    auto card = b.Put(b.computer, std::make_shared<TestUnitYellow>(), CardLocation::Board, 1, 0);
    const TargetList valid = card->GetValidWarcryTargets(true);
    ASSERT_EQ(valid.size(), 3u);  // the human's three shield dice
    std::set<int> validIDs, seen;
    for (auto& t : valid) validIDs.insert(t->defenderSaveID);
    // Fixed seeds keep the result repeatable. With three targets and an even pick, the chance that
    // a given one is missed 40 times is (2/3)^40, about one in ten million.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::RulesRandom().Seed(seed);
        auto t = room->ChooseWarcryTarget(card);
        ASSERT_NE(t, nullptr);
        seen.insert(t->defenderSaveID);
    }
    // Equality checks both directions: nothing outside the valid list was picked, and no valid
    // target was left out.
    EXPECT_EQ(seen, validIDs);
    // Takes the human's three dice out of play, which leaves the warcry without a valid target;
    // the answer is then null, not a stale pick.
    for (auto& d : b.dice[0]) d->cardLocation = CardLocation::Limbo;
    EXPECT_EQ(room->ChooseWarcryTarget(card), nullptr);
}

// One board, the first two actions of each strategy.
TEST(Strategies, FirstActionsOnOneBoard) {
    struct Row {
        const char* name;
        std::shared_ptr<RoomBattle> room;
        const char* first;
        const char* second;
    };
    for (const Row& r : {Row{"standard", std::make_shared<AIBattleStandard>(), "trap", "cheap"},
                         Row{"aggro", std::make_shared<AIBattleAggro>(), "cheap", "dear"},
                         Row{"caster", std::make_shared<AIBattleCaster>(), "spell", "trap"},
                         Row{"control", std::make_shared<AIBattleControl>(), "trap", "dear"}}) {
        SCOPED_TRACE(r.name);
        // Seeded anew for each row and before the board is made, so that all four strategies start
        // from the same random sequence.
        engine::RulesRandom().Seed(11);
        AiBoard b(r.room);
        b.computer->currentMana = 10;
        b.OnBoard(b.human, 0, 0);
        auto spell = b.InHand(b.computer, std::make_shared<TargetSpell>(1));
        auto cheap = b.InHand(b.computer, std::make_shared<Creature>(1, 1, 1));
        auto dear = b.InHand(b.computer, std::make_shared<Creature>(3, 3, 3));
        auto trap = b.InHand(b.computer, std::make_shared<TrapSpell>());
        std::set<std::string> seen;
        // Names what the latest call did by comparing the cards with what was already reported, so
        // it has to run after each PlayMainPhase. For aggro, the first call finds cheap on the
        // board; at the second, cheap is still there but already in `seen`, so dear is returned.
        auto what = [&]() -> std::string {
            const std::pair<const char*, bool> now[] = {{"spell", spell->casts > 0},
                                                        {"trap", trap->cardLocation == CardLocation::Traps},
                                                        {"cheap", cheap->cardLocation == CardLocation::Board},
                                                        {"dear", dear->cardLocation == CardLocation::Board}};
            for (const auto& [name, done] : now)
                if (done && seen.insert(name).second) return name;
            return "nothing";
        };
        // One call makes one play and returns true, which is why the second action needs a second
        // call.
        ASSERT_TRUE(r.room->PlayMainPhase(b.computer));
        EXPECT_EQ(what(), r.first);
        ASSERT_TRUE(r.room->PlayMainPhase(b.computer));
        EXPECT_EQ(what(), r.second);
    }
}

TEST(Strategies, AggroMovesAShieldOntoTheWeakestCreatureFromRoundTwoBeforeSpells) {
    // Either side of the limit: in round 1 the spell is cast and the shield stays put, in round 2
    // the shield goes first.
    for (int round : {1, 2}) {
        SCOPED_TRACE(round);
        auto room = std::make_shared<AIBattleAggro>();
        AiBoard b(room);
        b.battle->roundNumber = round;
        // The stronger creature is placed first, so taking the first one found would not pass for
        // picking the weakest.
        b.OnBoard(b.computer, 2, 0, 3);
        auto weakest = b.OnBoard(b.computer, 1, 0, 1);
        b.OnBoard(b.human, 0, 0);
        auto spell = b.InHand(b.computer, std::make_shared<TargetSpell>(1));
        ASSERT_TRUE(room->PlayMainPhase(b.computer));
        if (round == 1) {
            EXPECT_EQ(spell->casts, 1);
            EXPECT_EQ(b.dice[1][0]->cardLocation, CardLocation::Shield);
        } else {
            // One call is one action, so moving the shield leaves the spell in hand for a later
            // call.
            EXPECT_EQ(spell->casts, 0);
            EXPECT_EQ(b.dice[1][0]->augmentedUnitSaveID, weakest->saveID);  // lane 0's shield, though lane 0 is bare
        }
    }
}

}  // namespace
}  // namespace fb::aitest
