// The eight main-phase steps of the computer opponent, one fixture per row.
#include <gtest/gtest.h>

#include "cards/effects/effects.h"
#include "engine/core/random.h"
#include "support/ai_board.h"

namespace fb::aitest {
namespace {

using Opponent = Exposed<PvEBattle>;

// Runs the computer opponent's main-phase steps one at a time on hand-built boards, then together
// through PlayMainPhase. A StepCase pairs a step, held as a member pointer, with a function that
// arranges the board and returns the check to run afterwards; the cards that check needs travel in
// its captures. EachStepActsOnceOrNotAtAll gives every case a new room and board for each seed,
// compares the step's answer with acts, and counts logged events to confirm one action or none.
// The later tests cover random draws, the order of the steps and the room flags.
struct StepCase {
    const char* name;
    bool (Opponent::*step)(Player*);
    // Arranges the board; returns a check of the board after the step.
    std::function<std::function<void(AiBoard&)>(AiBoard&)> arrange;
    // The answer expected from the step; the board check runs only when the step agrees with it.
    bool acts;
};

// The one action a true step performed: a card play or a die move.
int Actions(const AiBoard& b, size_t from) {
    // Die moves count only when no card was played, and then as one at most, so several dice
    // moving still give 1. Two card plays give 2 and fail the test.
    return b.Count<GameEventBeforeCardPlayed>(from) +
           (b.Count<GameEventBeforeCardPlayed>(from) == 0 ? std::min(1, b.Count<GameEventDiceChangeLocation>(from)) : 0);
}

// The checks capture shared pointers by value, so the cards stay readable after arrange has
// returned and after they have left the hand or the board.
std::vector<StepCase> Cases() {
    using B = AiBoard;
    return {
        {"ambush: never a lane with an own trap or a fallen fort", &Opponent::PlayAmbushCards,
         [](B& b) {
             auto trap = b.InHand(b.computer, std::make_shared<TrapSpell>());
             // Lane 0 already holds a trap and lane 1 loses its fort, so lane 2 is the one lane
             // left whatever order the shuffle gives.
             b.Put(b.computer, std::make_shared<TrapSpell>(), CardLocation::Traps, 0);
             b.FellFort(b.computer, 1);
             return std::function<void(B&)>([trap](B&) {
                 EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
                 EXPECT_EQ(trap->laneIndex, 2);
             });
         },
         true},
        {"ambush: no trap slot left", &Opponent::PlayAmbushCards,
         [](B& b) {
             b.InHand(b.computer, std::make_shared<TrapSpell>());
             // Every lane now has an own trap, so the one in hand has nowhere to go.
             for (int lane = 0; lane < 3; ++lane) b.Put(b.computer, std::make_shared<TrapSpell>(), CardLocation::Traps, lane);
             return std::function<void(B&)>([](B&) {});
         },
         false},
        {"ambush: a target naming a missing card holds none; one naming a card is dropped",
         &Opponent::PlayAmbushCards,
         [](B& b) {
             // Full trap lanes rule out the ordinary trap slots, which leaves the two extra
             // targets below.
             for (int lane = 0; lane < 3; ++lane) b.Put(b.computer, std::make_shared<TrapSpell>(), CardLocation::Traps, lane);
             auto enemy = b.OnBoard(b.human, 1, 0);
             auto trap = b.InHand(b.computer, std::make_shared<TrapSpell>());
             auto stale = std::make_shared<Target>();
             stale->cardLocation = CardLocation::Board;
             stale->laneIndex = 2;
             // This ID names no card, so the slot counts as free and the step can act. The other
             // target carries the enemy creature's ID and is dropped.
             stale->defenderSaveID = 9999;
             auto named = std::make_shared<Target>();
             named->cardLocation = CardLocation::Board;
             named->laneIndex = 1;
             named->defenderSaveID = enemy->saveID;
             trap->extraTargets = [stale, named](TrapSpell&) { return TargetList{named, stale}; };
             return std::function<void(B&)>([trap](B&) {
                 // The card must leave the hand without landing in a trap slot; where it ends up
                 // is left open.
                 EXPECT_NE(trap->cardLocation, CardLocation::Hand);
                 EXPECT_NE(trap->cardLocation, CardLocation::Traps);
             });
         },
         true},
        {"ambush: a trap creature may take an ordinary board slot", &Opponent::PlayAmbushCards,
         [](B& b) {
             // The traps fill all three lanes but the board slots are empty, so the step can only
             // succeed by way of the board.
             for (int lane = 0; lane < 3; ++lane) b.Put(b.computer, std::make_shared<TrapSpell>(), CardLocation::Traps, lane);
             auto creature = b.InHand(b.computer, std::make_shared<TrapCreature>());
             return std::function<void(B&)>([creature](B&) { EXPECT_EQ(creature->cardLocation, CardLocation::Board); });
         },
         true},
        {"creatures: lanes with a standing fort first, in target order, never onto an own creature",
         &Opponent::PlayCreaturesWithoutReplacing,
         [](B& b) {
             // Lane 0 has no fort and slot 0 of lane 1 is taken, so the first target that fits is
             // lane 1, slot 1. Lane 2 is free too but comes later in target order.
             b.FellFort(b.computer, 0);
             b.OnBoard(b.computer, 1, 0);
             auto creature = b.InHand(b.computer, std::make_shared<Creature>());
             return std::function<void(B&)>([creature](B&) {
                 EXPECT_EQ(creature->cardLocation, CardLocation::Board);
                 EXPECT_EQ(creature->laneIndex, 1);
                 EXPECT_EQ(creature->slotIndex, 1);
             });
         },
         true},
        {"creatures: the first hand creature that is affordable", &Opponent::PlayCreaturesWithoutReplacing,
         [](B& b) {
             // The third argument of Creature is its cost. The first one in hand costs 3, more
             // than the 2 mana, and is passed over; the next costs 2 and brings the mana to 0.
             b.computer->currentMana = 2;
             auto dear = b.InHand(b.computer, std::make_shared<Creature>(5, 5, 3));
             auto cheap = b.InHand(b.computer, std::make_shared<Creature>(1, 1, 2));
             return std::function<void(B&)>([dear, cheap](B& b) {
                 EXPECT_EQ(dear->cardLocation, CardLocation::Hand);
                 EXPECT_EQ(cheap->cardLocation, CardLocation::Board);
                 EXPECT_EQ(b.computer->currentMana, 0);
             });
         },
         true},
        {"creatures: a trap creature is never set over an own trap", &Opponent::PlayCreaturesWithoutReplacing,
         [](B& b) {
             // All six board slots hold own creatures and this step does not replace, so the
             // creature has to go to a trap slot. Lane 0 is taken below, which leaves lane 1 or 2.
             for (int lane = 0; lane < 3; ++lane)
                 for (int slot = 0; slot < 2; ++slot) b.OnBoard(b.computer, lane, slot, 5, 5, 5);
             auto own = b.Put(b.computer, std::make_shared<TrapSpell>(), CardLocation::Traps, 0);
             auto creature = b.InHand(b.computer, std::make_shared<TrapCreature>());
             return std::function<void(B&)>([own, creature](B&) {
                 EXPECT_EQ(own->cardLocation, CardLocation::Traps);
                 EXPECT_EQ(creature->cardLocation, CardLocation::Traps);
                 EXPECT_NE(creature->laneIndex, 0);
             });
         },
         true},
        {"replace cheaper: only a creature that costs less", &Opponent::ReplaceCheaperCreatures,
         [](B& b) {
             std::shared_ptr<Creature> cheap;
             for (int lane = 0; lane < 3; ++lane)
                 for (int slot = 0; slot < 2; ++slot) {
                     // Five creatures cost 2 and the one in lane 2, slot 1 costs 1. The new
                     // creature costs 2, so only that slot qualifies and the shuffle cannot change
                     // the result.
                     auto u = b.OnBoard(b.computer, lane, slot, 1, 1, lane == 2 && slot == 1 ? 1 : 2);
                     if (lane == 2 && slot == 1) cheap = u;
                 }
             auto creature = b.InHand(b.computer, std::make_shared<Creature>(1, 1, 2));
             return std::function<void(B&)>([cheap, creature](B&) {
                 EXPECT_EQ(cheap->cardLocation, CardLocation::DiscardPile);
                 EXPECT_EQ(creature->laneIndex, 2);
                 EXPECT_EQ(creature->slotIndex, 1);
             });
         },
         true},
        {"replace cheaper: never one that costs as much", &Opponent::ReplaceCheaperCreatures,
         [](B& b) {
             for (int lane = 0; lane < 3; ++lane)
                 for (int slot = 0; slot < 2; ++slot) b.OnBoard(b.computer, lane, slot, 1, 1, 2);
             // Power 9 against 1 does not help: this step compares cost, and 2 is not less than 2.
             b.InHand(b.computer, std::make_shared<Creature>(9, 9, 2));
             return std::function<void(B&)>([](B&) {});
         },
         false},
        {"replace weaker: only a creature with less power", &Opponent::ReplaceWeakerCreatures,
         [](B& b) {
             std::shared_ptr<Creature> weak;
             for (int lane = 0; lane < 3; ++lane)
                 for (int slot = 0; slot < 2; ++slot) {
                     // The power is 3 everywhere but in lane 0, slot 1, where it is 1. The new
                     // creature has power 3, so equal power is not enough and only that slot
                     // qualifies. All costs are 1, so cost cannot be what decides.
                     auto u = b.OnBoard(b.computer, lane, slot, lane == 0 && slot == 1 ? 1 : 3, 1, 1);
                     if (lane == 0 && slot == 1) weak = u;
                 }
             auto creature = b.InHand(b.computer, std::make_shared<Creature>(3, 1, 1));
             return std::function<void(B&)>([weak, creature](B&) {
                 EXPECT_EQ(weak->cardLocation, CardLocation::DiscardPile);
                 EXPECT_EQ(creature->laneIndex, 0);
                 EXPECT_EQ(creature->slotIndex, 1);
             });
         },
         true},
        {"replace weaker: fills a free slot too", &Opponent::ReplaceWeakerCreatures,
         [](B& b) {
             // The board is empty, so there is nothing weaker to replace; a free slot is a valid
             // target by itself.
             auto creature = b.InHand(b.computer, std::make_shared<Creature>(1, 1, 1));
             return std::function<void(B&)>([creature](B&) { EXPECT_EQ(creature->cardLocation, CardLocation::Board); });
         },
         true},
        {"offensive spells: only spells marked offensive", &Opponent::PlayOffensiveSpells,
         [](B& b) {
             // The enemy creature gives the spell something to aim at, so the false answer comes
             // from the missing mark and not from a lack of targets.
             b.OnBoard(b.human, 0, 0);
             b.InHand(b.computer, std::make_shared<TargetSpell>());
             return std::function<void(B&)>([](B&) {});
         },
         false},
        {"offensive spells: a spell marked offensive is cast", &Opponent::PlayOffensiveSpells,
         [](B& b) {
             b.OnBoard(b.human, 0, 0);
             auto spell = b.InHand(b.computer, std::make_shared<TargetSpell>());
             // The board is the same as in the case before; this flag alone turns the answer from
             // false to true.
             spell->isOffensive = true;
             return std::function<void(B&)>([spell](B&) { EXPECT_EQ(spell->casts, 1); });
         },
         true},
        {"defensive spells: every unmarked spell, on an affordable target", &Opponent::PlayDefensiveSpells,
         [](B& b) {
             b.OnBoard(b.human, 0, 0);
             // With 1 mana the spell costing 2 must stay uncast, and the step has to go on to the
             // one costing 1 instead of giving up.
             b.computer->currentMana = 1;
             auto dear = b.InHand(b.computer, std::make_shared<TargetSpell>(2));
             auto spell = b.InHand(b.computer, std::make_shared<TargetSpell>(1));
             return std::function<void(B&)>([dear, spell](B&) {
                 EXPECT_EQ(dear->casts, 0);
                 EXPECT_EQ(spell->casts, 1);
             });
         },
         true},
        {"defensive spells: no target, no cast", &Opponent::PlayDefensiveSpells,
         [](B& b) {
             b.InHand(b.computer, std::make_shared<TargetSpell>());
             return std::function<void(B&)>([](B&) {});
         },
         false},
        {"move: a creature of a fallen lane goes to the first free slot of a standing lane, free",
         &Opponent::MoveUnitsToDefendForts,
         [](B& b) {
             // Both creatures of lane 1 could move. Slot 0 of lane 0 is taken, so the first goes
             // to slot 1; that one move ends the step and the second stays. The mana still being 5
             // shows that the move costs nothing.
             b.FellFort(b.computer, 1);
             b.OnBoard(b.computer, 0, 0);
             auto first = b.OnBoard(b.computer, 1, 0);
             auto second = b.OnBoard(b.computer, 1, 1);
             return std::function<void(B&)>([first, second](B& b) {
                 EXPECT_EQ(first->laneIndex, 0);
                 EXPECT_EQ(first->slotIndex, 1);
                 EXPECT_EQ(second->laneIndex, 1);
                 EXPECT_EQ(b.computer->currentMana, 5);
             });
         },
         true},
        {"move: no free slot in a standing lane", &Opponent::MoveUnitsToDefendForts,
         [](B& b) {
             // Lane 2 is the only lane still standing and both its slots are full. The free slots
             // of lane 1 do not count, because its fort has fallen as well.
             b.FellFort(b.computer, 0);
             b.FellFort(b.computer, 1);
             b.OnBoard(b.computer, 0, 0);
             b.OnBoard(b.computer, 2, 0);
             b.OnBoard(b.computer, 2, 1);
             return std::function<void(B&)>([](B&) {});
         },
         false},
        {"etch: two untapped guards and a shield; the weakest undied creature anywhere gets the die",
         &Opponent::EtchDiceIfSafe,
         [](B& b) {
             // Lanes 1 and 2 both have two untapped guards, but lane 1 comes first, so its die,
             // dice[1][1], is used. The powers are 3, 4, 1 and 1; the lowest is 1 and the tie goes
             // to the earlier slot, lane 2, slot 0. The die may thus leave for another lane.
             b.OnBoard(b.computer, 1, 0, 3);
             b.OnBoard(b.computer, 1, 1, 4);
             auto weakest = b.OnBoard(b.computer, 2, 0, 1);
             b.OnBoard(b.computer, 2, 1, 1);
             return std::function<void(B&)>([weakest](B& b) {
                 EXPECT_EQ(b.dice[1][1]->cardLocation, CardLocation::Augments);
                 EXPECT_EQ(b.dice[1][1]->augmentedUnitSaveID, weakest->saveID);
             });
         },
         true},
        {"etch: a tapped guard does not count", &Opponent::EtchDiceIfSafe,
         [](B& b) {
             b.OnBoard(b.computer, 1, 0, 3);
             // Lane 1 is left with one guard that counts, and two are needed. The other lanes have
             // no creatures and their forts stand, so no die is free.
             b.OnBoard(b.computer, 1, 1, 4)->tapped = true;
             return std::function<void(B&)>([](B&) {});
         },
         false},
        {"etch: a fallen fort's lane with its shield", &Opponent::EtchDiceIfSafe,
         [](B& b) {
             // Lane 2 has no guards at all; its fallen fort is enough to free the die, which goes
             // to a creature in another lane.
             b.FellFort(b.computer, 2);
             auto unit = b.OnBoard(b.computer, 0, 0, 3);
             return std::function<void(B&)>([unit](B& b) {
                 EXPECT_EQ(b.dice[1][2]->augmentedUnitSaveID, unit->saveID);
             });
         },
         true},
        {"etch: the die must accept the creature", &Opponent::EtchDiceIfSafe,
         [](B& b) {
             b.FellFort(b.computer, 2);
             auto unit = b.OnBoard(b.computer, 0, 0, 3);
             // The Refuser turns down only a die aimed at this creature. No other creature is on
             // the board, so the step finds no target although the die of lane 2 is free.
             auto refuser = b.Put(b.human, std::make_shared<Refuser>(), CardLocation::BattleModifiers);
             refuser->refuse = [id = unit->saveID](Card* c, const TargetPtr& t) {
                 return dynamic_cast<Dice*>(c) && t->defenderSaveID == id;
             };
             return std::function<void(B&)>([](B&) {});
         },
         false},
    };
}

TEST(PvESteps, EachStepActsOnceOrNotAtAll) {
    for (const StepCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
            // Seeded before the room and board are built, so draws made while setting up repeat as
            // well.
            engine::RulesRandom().Seed(seed);
            auto room = std::make_shared<Opponent>();
            AiBoard board(room);
            auto check = c.arrange(board);
            // Taken after arrange, so that events logged during the set-up are not counted as the
            // step's own.
            const size_t before = board.LogSize();
            // std::shared_ptr has no ->* operator, so calling through the member pointer needs the
            // raw pointer.
            const bool acted = (room.get()->*c.step)(board.computer);
            EXPECT_EQ(acted, c.acts) << "seed " << seed;
            EXPECT_EQ(Actions(board, before), acted ? 1 : 0) << "seed " << seed;
            // After a wrong answer the card positions would only add follow-on failures, so the
            // check is left out.
            if (acted == c.acts) check(board);
        }
    }
}

// The steps that do not shuffle give the same answer whatever the random source holds, and
// draw nothing from it.
TEST(PvESteps, OnlyTheShufflingStepsDrawRandomNumbers) {
    struct Row {
        const char* name;
        bool (Opponent::*step)(Player*);
        bool draws;
    };
    // PlayOffensiveSpells has no row: the one spell in hand is not marked offensive, so that step
    // could not act on this board.
    for (const Row& r : {Row{"ambush", &Opponent::PlayAmbushCards, true},
                         Row{"creatures", &Opponent::PlayCreaturesWithoutReplacing, false},
                         Row{"cheaper", &Opponent::ReplaceCheaperCreatures, true},
                         Row{"weaker", &Opponent::ReplaceWeakerCreatures, true},
                         Row{"defensive", &Opponent::PlayDefensiveSpells, true},
                         Row{"move", &Opponent::MoveUnitsToDefendForts, false},
                         Row{"etch", &Opponent::EtchDiceIfSafe, false}}) {
        SCOPED_TRACE(r.name);
        engine::RulesRandom().Seed(7);
        auto room = std::make_shared<Opponent>();
        AiBoard b(room);
        // One board on which every listed step can act. The fallen lane 0 frees its die for
        // etching and gives the move step a creature to bring away, the empty slots take the hand
        // creature, and the human's creature is there for the spell.
        b.FellFort(b.computer, 0);
        b.OnBoard(b.computer, 0, 0, 1);
        b.OnBoard(b.human, 1, 0);
        b.InHand(b.computer, std::make_shared<TrapSpell>());
        b.InHand(b.computer, std::make_shared<Creature>(1, 1, 1));
        b.InHand(b.computer, std::make_shared<TargetSpell>());
        // Read after the set-up, so that only draws made by the step itself can change it.
        const auto state = engine::RulesRandom().GetState();
        EXPECT_TRUE((room.get()->*r.step)(b.computer));
        // Works in both directions: a step that starts to draw fails, and so does a shuffling step
        // that no longer does.
        EXPECT_EQ(engine::RulesRandom().GetState() != state, r.draws);
    }
}

TEST(PvEMainPhase, StopsAtTheFirstStepThatActsAndStartsOverOnEachCall) {
    engine::RulesRandom().Seed(3);
    auto room = std::make_shared<Opponent>();
    AiBoard b(room);
    // The creature enters the hand first, yet the trap is played first: the order of the steps
    // decides, not that of the hand. The second call starts again with the ambush step, finds no
    // trap left and goes on to the creature.
    auto creature = b.InHand(b.computer, std::make_shared<Creature>(1, 1, 1));
    auto trap = b.InHand(b.computer, std::make_shared<TrapSpell>());
    EXPECT_TRUE(room->PlayMainPhase(b.computer));
    EXPECT_EQ(trap->cardLocation, CardLocation::Traps);
    EXPECT_EQ(creature->cardLocation, CardLocation::Hand);
    EXPECT_TRUE(room->PlayMainPhase(b.computer));
    EXPECT_EQ(creature->cardLocation, CardLocation::Board);
}

TEST(PvEMainPhase, FalseAtOnceWhenNothingCanBeDone) {
    auto room = std::make_shared<Opponent>();
    AiBoard b(room);
    // Without mana neither hand card, each costing 1, can be played. The creature on the board
    // stands alone in a lane with its fort, so there is nothing to move and no die to spare.
    b.computer->currentMana = 0;
    b.InHand(b.computer, std::make_shared<Creature>(1, 1, 1));
    b.InHand(b.computer, std::make_shared<TargetSpell>(1));
    b.OnBoard(b.computer, 0, 0);
    const size_t before = b.LogSize();
    EXPECT_FALSE(room->PlayMainPhase(b.computer));
    // An unchanged log size is stricter than counting actions: a call that returns false must not
    // log any event.
    EXPECT_EQ(b.LogSize(), before);
}

TEST(PvEMainPhase, FlagsSkipReplacingAndEtching) {
    auto room = std::make_shared<Opponent>();
    room->noReplacing = true;
    room->noEtching = true;
    AiBoard b(room);
    b.FellFort(b.computer, 2);  // etching would be allowed
    // With every slot taken, the new creature can only come in by replacing one. Its power of 5
    // against 1 and cost of 3 against 1 satisfy both replace steps, so the flag is what holds it
    // back. The creatures of fallen lane 2 cannot move either, as the standing lanes are full.
    for (int lane = 0; lane < 3; ++lane)
        for (int slot = 0; slot < 2; ++slot) b.OnBoard(b.computer, lane, slot, 1, 1, 1);
    b.InHand(b.computer, std::make_shared<Creature>(5, 5, 3));  // would replace
    EXPECT_FALSE(room->PlayMainPhase(b.computer));
    // noEtching stays set, so the true answer that follows has to come from replacing.
    room->noReplacing = false;
    EXPECT_TRUE(room->PlayMainPhase(b.computer));
}

}  // namespace
}  // namespace fb::aitest
