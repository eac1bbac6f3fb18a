// Attacks that change nothing: a creature that untaps after each fight, with power 0, blocked by a
// creature with power 0, must not attack for ever, whoever plays it.
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/blue/blue_creatures.h"
#include "cards/effects/effects.h"
#include "engine/core/log.h"
#include "support/ai_board.h"

namespace fb::aitest {
namespace {

int AttacksBy(const AiBoard& b, const CardPtr& unit) {
    int n = 0;
    for (const auto& e : b.battle->gameEvents)
        if (auto* declared = dynamic_cast<GameEventUnitAttackDeclared*>(e.get()); declared && declared->unitSaveID == unit->saveID)
            ++n;
    return n;
}

// A creature that untaps after every fight it attacks in, with no power left.
std::shared_ptr<BlueCreature23> PowerlessRepeater(AiBoard& b, Player* player, int lane, int slot) {
    auto unit = b.Put(player, std::make_shared<BlueCreature23>(), CardLocation::Board, lane, slot);
    unit->initialPower = 0;
    return unit;
}

// The computer's dice lie on no lane.
void NoShields(AiBoard& b) {
    for (auto& die : b.dice[1]) {
        die->cardLocation = CardLocation::Limbo;
        die->laneIndex = -1;
    }
}

void GiveDrawPiles(AiBoard& b) {
    for (Player* p : {b.human, b.computer})
        for (int i = 0; i < 3; ++i) b.Put(p, std::make_shared<Creature>(), CardLocation::DrawPile);
}

// Player 0's attack step driven as the battle screen is driven: `chooser` names each attack, the
// command is the creature's own target for it. Returns the number of commands given.
int PlayHumanAttackStep(AiBoard& b, RoomBattle& chooser, int maxCommands = 200) {
    const int round = b.battle->roundNumber;
    int commands = 0;
    while (commands < maxCommands && b.battle->currentPlayerIndex == 0 && b.battle->roundNumber == round &&
           b.battle->currentStep == GameStep::Attacking) {
        TargetPtr chosen = chooser.BuildAttackTarget(b.human);
        if (!chosen) {
            b.battle->NextStep();
            break;
        }
        CardPtr attacker = b.run->GetCardBySaveID(chosen->sourceCardSaveID);
        TargetPtr target;
        for (const TargetPtr& t : attacker->GetTargets(false))
            if (t->defenderSaveID == chosen->defenderSaveID) target = t;
        if (!target) break;
        b.battle->PlayerCommand(attacker, target, true);
        ++commands;
    }
    return commands;
}

void HumanAttackStep(AiBoard& b, int round) {
    b.battle->roundNumber = round;
    b.battle->currentPlayerIndex = 0;
    b.battle->currentPhase = GamePhase::Combat;
    b.battle->currentStep = GameStep::Attacking;
}

// Two boards where a seeded battle attacked 396 times with the same creature; the strategy that
// plays player 0 and the computer that blocks differ between them.
TEST(RepeatedAttacks, StrategiesStopRepeatingAnAttackThatChangedNothing) {
    struct Case {
        const char* name;
        std::shared_ptr<RoomBattle> chooser;     // plays player 0
        std::shared_ptr<RoomBattle> blocker;     // the computer
        int round;
        std::function<void(AiBoard&)> arrange;   // the rest of the board
    };
    const std::vector<Case> cases = {
        {"standard against standard: the last living fort, guarded by a creature with no power",
         std::make_shared<AIBattleStandard>(), std::make_shared<AIBattleStandard>(), 6,
         [](AiBoard& b) {
             b.OnBoard(b.human, 0, 1, 4, 2);
             b.FellFort(b.computer, 0);
             b.FellFort(b.computer, 1);
             b.forts[1][2]->missingHP = 1;
             NoShields(b);
             b.OnBoard(b.computer, 2, 0, 0, 5);
             b.OnBoard(b.computer, 2, 1, 4, 3);
                      }},
        {"control against caster: a hurt repeater and a guard whose power was taken",
         std::make_shared<AIBattleControl>(), std::make_shared<AIBattleCaster>(), 5,
         [](AiBoard& b) {
             b.human->GetBoardUnits().front()->missingHP = 2;
             b.OnBoard(b.human, 0, 1, 7, 7);
             b.forts[1][1]->missingHP = 1;
             b.FellFort(b.computer, 2);
             NoShields(b);
             b.OnBoard(b.computer, 0, 1, 0, 3);
             b.OnBoard(b.computer, 1, 0, 2, 2)->tapped = true;
             b.OnBoard(b.computer, 1, 1, 7, 6);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AiBoard b(c.blocker);
        GiveDrawPiles(b);
        auto repeater = PowerlessRepeater(b, b.human, 0, 0);
        c.arrange(b);
        HumanAttackStep(b, c.round);

        const int commands = PlayHumanAttackStep(b, *c.chooser);

        EXPECT_LT(commands, 10);
        // The first repeat shows that nothing changes; the third is never declared.
        EXPECT_EQ(AttacksBy(b, repeater), 2);
        EXPECT_FALSE(b.battle->currentPlayerIndex == 0 && b.battle->roundNumber == c.round &&
                     b.battle->currentStep == GameStep::Attacking);
    }
}

TEST(RepeatedAttacks, TheComputersAssassinGivesTheTurnBack) {
    AiBoard b(std::make_shared<AIBattleStandard>());
    GiveDrawPiles(b);
    auto assassin = PowerlessRepeater(b, b.computer, 0, 0);
    assassin->ApplyEffect(std::make_shared<Assassin>(), nullptr, 0);
    b.OnBoard(b.human, 1, 0, 0, 4);  // the weakest creature: attacked, and hits back with nothing

    b.battle->NextStep();  // the computer's main phase ends; its attacks, then the human's turn
    EXPECT_EQ(AttacksBy(b, assassin), 2);
    EXPECT_EQ(b.battle->currentPlayerIndex, 0);
    EXPECT_EQ(b.battle->currentStep, GameStep::Main);
}

TEST(RepeatedAttacks, TheTurnMachineEndsAStepOfUnchangedAttacks) {
    AiBoard b(std::make_shared<AIBattleStandard>());
    GiveDrawPiles(b);
    auto repeater = PowerlessRepeater(b, b.human, 2, 0);
    NoShields(b);
    b.OnBoard(b.computer, 2, 0, 0, 5);
    HumanAttackStep(b, 3);

    // A player who names the same attack again and again, as no strategy does.
    engine::LogCapture log;
    const auto fort = b.forts[1][2];
    int commands = 0;
    while (commands < 500 && b.battle->currentPlayerIndex == 0 && b.battle->currentStep == GameStep::Attacking) {
        TargetPtr target;
        for (const TargetPtr& t : repeater->GetTargets(false))
            if (t->defenderSaveID == fort->saveID) target = t;
        ASSERT_TRUE(target);
        b.battle->PlayerCommand(repeater, target, true);
        ++commands;
    }
    // The first attack, then the bound's worth of unchanged ones.
    EXPECT_EQ(commands, Battle::kMaxUnchangedAttacks + 1);
    EXPECT_EQ(fort->missingHP, 0);
    EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
        return line.find("attacks that changed nothing") != std::string::npos;
    }));
}

TEST(RepeatedAttacks, AnAttackThatChangesSomethingMayRepeat) {
    // The repeater with its power, against a guard that loses hit points every fight.
    AiBoard b(std::make_shared<AIBattleStandard>());
    GiveDrawPiles(b);
    auto repeater = b.Put(b.human, std::make_shared<BlueCreature23>(), CardLocation::Board, 2, 0);
    repeater->initialPower = 1;
    NoShields(b);
    b.FellFort(b.computer, 0);
    b.FellFort(b.computer, 1);
    auto guard = b.OnBoard(b.computer, 2, 0, 0, 3);
    HumanAttackStep(b, 3);

    AIBattleStandard chooser;
    PlayHumanAttackStep(b, chooser);

    // Three fights destroy the guard; the fourth attack reaches the fort.
    EXPECT_NE(guard->cardLocation, CardLocation::Board);
    EXPECT_GE(AttacksBy(b, repeater), 4);
}

}  // namespace
}  // namespace fb::aitest
