/*
 * Runs tables of card abilities through situations where they should and should not fire, and
 * compares a loaded run with the run it was saved from. A table case rebuilds the battle with
 * Fresh, arranges the card, calls Mark, causes the trigger and then searches the lines of Trace
 * for the expected event. The mark must follow the arranging, or events of the set-up would count
 * as the ability's. A fatal assertion in a runner leaves that whole runner, so the rows after a
 * missing card are not tried.
 */
#include "support/ability_tables.h"

#include <sstream>

namespace fb::test {

bool HasLine(const std::vector<std::string>& trace, const std::string& event, const std::string& fragment) {
    for (const std::string& line : trace) {
        if (line.compare(0, event.size(), event) != 0) continue;
        // The event name must end here or be followed by a space, so "CardTrap" does not match a
        // "CardTrapTriggered" line. The fragment is a plain substring search: "amount=1" is also
        // found in "amount=12", and an empty fragment accepts any line of the event.
        if (line.size() > event.size() && line[event.size()] != ' ') continue;
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& trace) {
    std::ostringstream out;
    for (const std::string& line : trace) out << "\n  " << line;
    return out.str();
}

void AbilityTables::RunCombatStartTable(const std::vector<CombatStartRow>& rows) {
    enum Case { RightDie, OtherDie, NoDie, OffBoard, OpponentsCombat, RoundOne };
    const char* names[] = {"right die", "die of another colour", "no die", "in the hand", "opponent's combat",
                           "round 1"};
    for (const CombatStartRow& row : rows) {
        for (int c = RightDie; c <= RoundOne; ++c) {
            // A row without a required colour has no wrong colour to test; its right die falls
            // back to Red.
            if (c == OtherDie && !row.die) continue;
            SCOPED_TRACE(std::string(row.id) + ", " + names[c]);
            Fresh();
            std::shared_ptr<Unit> unit;
            if (c == OffBoard) {
                unit = std::dynamic_pointer_cast<Unit>(InHand(0, row.id));
            } else {
                unit = Summon(0, row.id, 1, 0);
                const Faction right = row.die.value_or(Faction::Red);
                const Faction other = right == Faction::Red ? Faction::Black : Faction::Red;
                if (c != NoDie) EtchDie(unit, 2, c == OtherDie ? other : right);
            }
            ASSERT_TRUE(unit);
            if (row.arrange) row.arrange(*this, unit);
            // The turn is set after row.arrange, so an arrangement cannot leave the wrong player
            // or round for the case.
            if (c == OpponentsCombat) SetTurn(1);
            if (c == RoundOne) SetTurn(0, 1);
            Mark();
            StartCombat();
            const bool fires = c == RightDie || c == RoundOne;
            // Only what happens before the turn ends: the next turn's dice rolls and draws are
            // not the ability's.
            auto trace = Trace();
            // Cutting at the first match also ends the loop, as i is then past the new size.
            for (size_t i = 0; i < trace.size(); ++i)
                if (trace[i].rfind("TurnEnded", 0) == 0) trace.resize(i);
            EXPECT_EQ(HasLine(trace, row.event, row.fragment), fires) << Joined(trace);
        }
    }
}

void AbilityTables::Spring(TrapTrigger trigger, bool miss) {
    switch (trigger) {
        case TrapTrigger::EnemyAttacksFort: {
            SetTurn(1);
            auto attacker = Summon(1, "BlueCreature02", miss ? 1 : 0);
            StartCombat();
            Attack(attacker, FortOf(0, miss ? 1 : 0));
            break;
        }
        case TrapTrigger::OwnUnitDiesEnemyTurn:
        case TrapTrigger::OwnUnitDies: {
            const bool enemyTurn = trigger == TrapTrigger::OwnUnitDiesEnemyTurn;
            auto killer = Summon(1, "BlueCreature02", 2);
            auto victim = Summon(0, "BlueCreature01", 0);
            // A miss: the wrong turn for the first kind, another lane for the second.
            if (miss && !enemyTurn) victim->ChangeBoardPosition(1, 0);
            // The inequality acts as an exclusive or: the enemy-turn kind gets player 1 for the
            // hit and player 0 for the miss, the other kind player 0 and then player 1.
            SetTurn(enemyTurn != miss ? 1 : 0);
            victim->DestroyUnit(killer.get());
            break;
        }
    }
}

void AbilityTables::RunTrapTable(const std::vector<TrapRow>& rows) {
    enum Case { Set, SetMiss, InTheHand, InThePile, InTheDiscard };
    const char* names[] = {"set", "set, near miss", "in the hand", "in the draw pile", "in the discard pile"};
    for (const TrapRow& row : rows) {
        for (int c = Set; c <= InTheDiscard; ++c) {
            SCOPED_TRACE(std::string(row.id) + ", " + names[c]);
            Fresh();
            // The choice depends on the enum's order, with both set cases first. The other three
            // zones get the true trigger below, because only SetMiss asks Spring for a miss.
            CardPtr trap = c <= SetMiss ? SetTrap(0, row.id, 0)
                           : c == InTheHand ? InHand(0, row.id)
                           : c == InThePile ? InDrawPile(0, row.id, 0)
                                           : InDiscard(0, row.id);
            ASSERT_TRUE(trap);
            Mark();
            Spring(row.trigger, c == SetMiss);
            auto trace = Trace();
            EXPECT_EQ(HasLine(trace, "CardTrapTriggered", std::string("cardSaveID=") + row.id), c == Set)
                << Joined(trace);
            if (c == Set) { EXPECT_NE(trap->cardLocation, CardLocation::Traps); }
            if (c == SetMiss) { EXPECT_EQ(trap->cardLocation, CardLocation::Traps); }
        }
    }
}

void AbilityTables::RunFortBreakTable(const std::vector<FortBreakRow>& rows) {
    for (const FortBreakRow& row : rows) {
        SCOPED_TRACE(row.id);
        Fresh();
        auto enemy = Summon(1, "BlueCreature02", 0);
        CardPtr card = InDrawPile(0, row.id, 3);
        ASSERT_TRUE(card);
        if (row.arrange) row.arrange(*this);
        Mark();
        FortOf(0, 0)->TakeDamage(enemy.get(), 1);
        auto trace = Trace();
        EXPECT_TRUE(HasLine(trace, "FortBreakCardDrawn", std::string("cardSaveID=") + row.id)) << Joined(trace);
        EXPECT_EQ(card->cardLocation, row.endsIn) << Joined(trace);
    }
}

void AbilityTables::ExpectSaveLoadSaveAndPlayOn(const std::function<void()>& playOn) {
    const std::string first = run->SaveToText();
    std::string error;
    std::shared_ptr<RunData> loaded(RunData::LoadFromText(first, &error));
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->SaveToText(), first);

    // Keeps the first run alive until the function ends, as run is pointed at the loaded one
    // below.
    std::shared_ptr<RunData> original = run;
    const engine::Random::State state = engine::RulesRandom().GetState();
    playOn();
    const std::string playedOriginal = run->SaveToText();

    run = loaded;
    room = std::dynamic_pointer_cast<CardTestRoom>(run->currentRoom);
    ASSERT_TRUE(room);
    // The first play may have moved the shared random source on; without this reset the second
    // could make different picks and the texts would differ.
    engine::RulesRandom().SetState(state);
    playOn();
    EXPECT_EQ(run->SaveToText(), playedOriginal);
}

}  // namespace fb::test
