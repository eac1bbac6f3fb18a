/*
 * Builds four tutorial battles in which scripts react to game events and lead the human through
 * fixed lessons. A battle's constructor sets its rule flags and both decks, and SetupRestOfBattle
 * hands tutorial::SetUpTutorial the battle's script object and a callback that puts forts, mana or
 * round into the starting state. The script object's Table returns a table in two halves:
 * conditions on a heard event with the actions they set off, and named sequences that those
 * actions queue. Sequences pass the lesson along by exchanging one named restriction for the next.
 * Many conditions count events over the whole battle, creatures summoned by the script included,
 * so setup and conditions must change together.
 */
#include "battles/tutorial_battles.h"

#include "battles/campaign_battles.h"
#include "battles/tutorial_cards.h"
#include "battles/tutorial_restrictions.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/registry.h"
#include "game/run_data.h"
#include "game/unit.h"

namespace fb {

using tutorial::Anchor;
using tutorial::Heard;
using tutorial::kDown;
using tutorial::kLeft;
using tutorial::kOrigin;
using tutorial::kRight;
using tutorial::kUp;
using tutorial::Nth;
using tutorial::ScriptTable;
using Type = TutorialInfoType;
using namespace tutorial::ops;

namespace {

// Makes N separate objects, so two copies of a card in a deck never share state. Cards<T, 3>()
// gives three pointers to three different T.
template <class T, int N>
CardList Cards() {
    CardList out;
    for (int i = 0; i < N; ++i) out.push_back(std::make_shared<T>());
    return out;
}

// Copies the pointers, not the cards: both lists then refer to the same objects. That suits the
// callers, which pass a temporary list that is gone after the call. The two arguments must be
// different lists, since inserting a vector's own range into itself is undefined.
void Append(CardList& to, const CardList& more) { to.insert(to.end(), more.begin(), more.end()); }

// A new card for `player`, added with the creation event and summoned into the slot.
template <class T>
std::shared_ptr<Unit> SummonNew(Player& player, int lane, int slot) {
    // The unit has to belong to the player before it can be summoned from there, hence the order.
    // The result is whatever SummonUnit returns; a caller that goes on to use the creature tests
    // it first, as Battle 2 does before tapping one.
    auto unit = std::make_shared<T>();
    player.AddCard(unit, false);
    return player.SummonUnit(unit, lane, slot);
}

// Accepts null as nothing to do, so the result of Nth can be passed straight in even when the
// player has fewer dice than the index asks for.
void SetDieNumber(const std::shared_ptr<Dice>& die, int number) {
    if (die) die->ChangeNumber(number);
}

// Every die of the player set to 5 and made the shield of its own lane, in list order.
void ShieldsAtFive(Player& player) {
    // The lane comes from the die itself, not from its place in the list: a die whose laneIndex is
    // 2 becomes the shield of lane 2 wherever it stands.
    for (const auto& die : player.GetDice()) {
        die->ChangeNumber(5);
        die->ChangeToShield(die->laneIndex);
    }
}

// Beginnings of the restriction names, one for each battle. They must match the class names of the
// restriction cards: the scripts refer to restrictions by these strings alone, and Battle 2 also
// finds its leftover restrictions by testing class names against kB2.
const std::string kB1 = "Battle01TutorialInstruction";
const std::string kB2 = "Battle02TutorialInstruction";
const std::string kB3 = "Battle03TutorialInstruction";
const std::string kB4 = "Battle04TutorialInstruction";
// Joins the beginning and a two-digit step into a full restriction name: R(kB1, "04") is
// "Battle01TutorialInstruction04". A mistyped step still compiles, because nothing here checks the
// name.
std::string R(const std::string& battle, const char* step) { return battle + step; }

}  // namespace

// ==== Battle 1 ==============================================================================

Battle01::Battle01() {
    // The human's deck is four cards, one TutorialYellowCreature09 followed by three
    // TutorialYellowCreature06. The script waits for the human's third played card before it moves
    // on to combat, so the deck must hold at least three cards the human can play by the second
    // main phase.
    isTutorialBattle = noMulligan = noInitialShuffle = noEtching = true;
    enemyCards = Cards<TutorialYellowCreature04, 5>();
    playerCards = Cards<TutorialYellowCreature09, 1>();
    Append(playerCards, Cards<TutorialYellowCreature06, 3>());
    enemyAvatarID = "GreenCreature03";
}

// The callback writes the forts' missing health directly and deals no damage, so the starting
// wounds are state and not hits that the script would answer. The numbers are matched to forts by
// position in GetForts: the computer's second fort starts 1 short, its first and third 2 short.
void Battle01::SetupRestOfBattle() {
    tutorial::SetUpTutorial(*this, std::make_shared<Battle01Tutorial>(), 1, 0, [](Battle& battle) {
        auto own = battle.GetPlayer(0)->GetForts();
        auto enemy = battle.GetPlayer(1)->GetForts();
        const int ownMissing[3] = {2, 0, 2};
        const int enemyMissing[3] = {2, 1, 2};
        // Forts are looked up one by one and a missing one is skipped, so a player with fewer than
        // three forts just leaves the later numbers unused.
        for (size_t i = 0; i < 3; ++i) {
            if (auto f = Nth(own, i)) f->missingHP = ownMissing[i];
            if (auto f = Nth(enemy, i)) f->missingHP = enemyMissing[i];
        }
    });
}

namespace {

// The human's fort slot of lane 1, where two labels point.
const tutorial::Place kFortSlot = AtHumanSlot(1, CardLocation::Forts, kUp * 0.5f);
// The computer's last fort, in lane 1, where the attacks are asked for.
const tutorial::Place kEnemyFort = AtComputerFort(1, kRight * 2.5f);
// Shared by the scripts of all four battles, so moving it moves the label beside the end-turn
// button in each of them.
const tutorial::Place kBesideEndTurn = AtWidget(Anchor::EndTurnButton, kLeft * 2.5f);

// True only when the heard event is a card played and that card belongs to the human; for another
// kind of event As gives null and the answer is false.
bool HumanCardPlayed(const Heard& h) {
    auto* played = h.As<GameEventAfterCardPlayed>();
    return played && h.OfHuman(played->cardSaveID);
}

// Built once, on the first call, and shared by every later Battle 1, so its conditions keep no
// state of their own and work everything out from the Heard they are given. Restrictions run from
// 00 to 07, each taken away before or as the next is added. The string in a Queue must equal the
// name of a sequence in the second half of the table.
const ScriptTable& Battle01Table() {
    static const ScriptTable table{
        {
            {"the lesson begins: the board is shown, nothing may be done yet",
             [](const Heard& h) { return h.As<GameEventTutorialStarted>() != nullptr; },
             {Queue("TheBoard"), Add(R(kB1, "00")), Save()}},
            {"the first card played, the human's creature",
             [](const Heard& h) {
                 // The count has no filter and takes in cards of both players, the one just heard
                 // included. The entry therefore fires only if the very first card played in the
                 // battle is the human's and is a unit; a computer card played earlier would keep
                 // it from ever firing.
                 auto* played = h.As<GameEventAfterCardPlayed>();
                 return played && h.CardOf<Unit>(played->cardSaveID) && h.OfHuman(played->cardSaveID) &&
                        h.Count<GameEventAfterCardPlayed>() == 1;
             },
             {Queue("FirstCreature")}},
            {"the first end phase", [](const Heard& h) { return h.PhaseBegun(GamePhase::End) && h.PhasesBegun(GamePhase::End) == 1; },
             {Queue("EndOfTheFirstTurn")}},
            {"the computer's first draw: its shield of lane 1 shows 1",
             [](const Heard& h) {
                 // Step, round and player are all tested, because a draw step comes round in every
                 // turn: only the computer's draw of round 1 passes. The number is set on the
                 // second die in the computer's list.
                 return h.As<GameEventTurnStepBegun>() && h.event->currentStep == GameStep::Draw && h.event->roundNumber == 1 &&
                        h.event->currentPlayerIndex == 1;
             },
             {Change([](const Heard& h) { SetDieNumber(Nth(h.computer.GetDice(), 1), 1); })}},
            {"the human's second main phase",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::Main, 0) && h.PhasesBegun(GamePhase::Main, 0) == 2; },
             {Queue("SecondTurn")}},
            {"the human's third card: at once, before the replay shows it, on to combat",
             [](const Heard& h) {
                 // Only the human's cards are counted here, so the computer's plays in between do
                 // not matter. With human, computer, human, human, the total is 4 but this count
                 // is 3, and the entry fires on the last of them. The actions stand in the entry
                 // itself and not in a queued sequence, which is what makes the exchange of 03 for
                 // 04 immediate.
                 return HumanCardPlayed(h) && h.Count<GameEventAfterCardPlayed>([&h](const GameEventAfterCardPlayed& x) {
                            return h.OfHuman(x.cardSaveID);
                        }) == 3;
             },
             {Hide(), Instruction(R(kB1, "04"), kBesideEndTurn, Type::Right), Remove(R(kB1, "03")), Add(R(kB1, "04"))}},
            {"the human's first combat (round 1's counts too, though it has none)",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::Combat, 0) && h.PhasesBegun(GamePhase::Combat, 0) == 2; },
             {Remove(R(kB1, "04")), Queue("Combat")}},
            {"the first hit on a shield die of the computer",
             [](const Heard& h) {
                 // The owner is tested twice, on the heard hit and inside the count. Damage to the
                 // human's own dice thus neither sets this off nor uses up the place of the first
                 // hit.
                 auto* hit = h.As<GameEventDiceTookDamage>();
                 return hit && h.OfComputer(hit->diceSaveID) &&
                        h.Count<GameEventDiceTookDamage>([&h](const GameEventDiceTookDamage& x) { return h.OfComputer(x.diceSaveID); }) == 1;
             },
             {Queue("ShieldDie")}},
            {"the first fight begins",
             [](const Heard& h) { return h.As<GameEventBeforeUnitsFight>() && h.Count<GameEventBeforeUnitsFight>() == 1; },
             {Queue("Blocked")}},
            {"the first fight is over",
             [](const Heard& h) { return h.As<GameEventAfterUnitsFight>() && h.Count<GameEventAfterUnitsFight>() == 1; },
             {Queue("Fight")}},
            {"every fort hit", [](const Heard& h) { return h.As<GameEventFortTookDamage>() != nullptr; }, {Queue("HidePanels")}},
        },
        {
            {"TheBoard",
             {{Prompt("Battle01TutorialInformation01")},
              {Extra("Battle01TutorialLine01", AtHumanSlot(0, CardLocation::Traps, kOrigin), Type::Centre),
               Extra("Battle01TutorialLine02", AtHumanSlot(1, CardLocation::Traps, kOrigin), Type::Centre),
               Extra("Battle01TutorialLine03", AtHumanSlot(2, CardLocation::Traps, kOrigin), Type::Centre),
               Info("Battle01TutorialInformation02", At(kUp), Type::Centre), Remove(R(kB1, "00"))},
              {Extra("Battle01TutorialLine04", kBesideEndTurn, Type::Right), Prompt("Battle01TutorialInformation03")},
              {Extra("Battle01TutorialLine05", AtWidget(Anchor::DrawPileButton, kRight * 2.5f), Type::Left),
               Prompt("Battle01TutorialInformation04")},
              {Extra("Battle01TutorialLine06", AtWidget(Anchor::DiscardPileButton, kLeft * 2.5f), Type::Right),
               Prompt("Battle01TutorialInformation05")},
              {Extra("Battle01TutorialLine07", kFortSlot, Type::Down), Prompt("Battle01TutorialInformation06")},
              {Extra("Battle01TutorialLine08", AtWidget(Anchor::ManaText, kRight * 2.5f), Type::Left),
               Prompt("Battle01TutorialInformation07")},
              {Extra("Battle01TutorialLine09", kFortSlot, Type::Down), Prompt("Battle01TutorialInformation08")},
              {Instruction(R(kB1, "01"), At(kUp), Type::Centre), Add(R(kB1, "01")), Save()}}},
            {"FirstCreature",
             {{Hide(), Info("Battle01TutorialInformation09", AtHumanFirstUnit(kRight * 2.5f + kDown * 0.4f), Type::Left)},
              {Info("Battle01TutorialInformation10", AtHumanFirstUnit(kLeft * 2.5f + kDown * 0.4f), Type::Right)},
              {Instruction(R(kB1, "02"), kBesideEndTurn, Type::Right), Swap(R(kB1, "01"), R(kB1, "02"))}}},
            {"EndOfTheFirstTurn", {{Pause(), Hide(), PromptThenResume("Battle01TutorialInformation11")}}},
            {"SecondTurn",
             {{Hide(), Prompt("Battle01TutorialInformation12")},
              {Instruction(R(kB1, "03"), At(kUp), Type::Right), Swap(R(kB1, "02"), R(kB1, "03"))}}},
            {"Combat",
             {{Hide(), Prompt("Battle01TutorialInformation13")},
              {Instruction(R(kB1, "05"), kEnemyFort, Type::Left), Add(R(kB1, "05")), Save()}}},
            {"ShieldDie",
             {{Pause(), Hide(), Info("Battle01TutorialInformation16", At(kDown * 1.6f), Type::Centre, true)},
              {Resume(), Instruction(R(kB1, "06"), kEnemyFort, Type::Left), Swap(R(kB1, "05"), R(kB1, "06"))}}},
            {"Blocked", {{Pause(), Hide(), InfoThenResume("Battle01TutorialInformation14", At(kRight * 3.8f), Type::Left)}}},
            {"Fight",
             {{Hide(), InfoFacingMiddle("Battle01TutorialInformation15", true)},
              {Instruction(R(kB1, "07"), kEnemyFort, Type::Left), Swap(R(kB1, "06"), R(kB1, "07"))}}},
            {"HidePanels", {{Hide()}}},
        }};
    return table;
}

}  // namespace

// Connects the script object to its table. The reference stays valid for the rest of the program,
// since the table is a static inside the function.
const ScriptTable& Battle01Tutorial::Table() const { return Battle01Table(); }

// ==== Battle 2 ==============================================================================

Battle02::Battle02() {
    // The human's seven cards are two TutorialYellowCreature06, one TutorialYellowCreature09, then
    // four more TutorialYellowCreature06. Besides the flags of Battle 1, replacing is switched
    // off, which goes together with this battle's own PlayMainPhase.
    isTutorialBattle = noMulligan = noInitialShuffle = noEtching = noReplacing = true;
    enemyCards = Cards<TutorialRedCreature01, 5>();
    playerCards = Cards<TutorialYellowCreature06, 2>();
    Append(playerCards, Cards<TutorialYellowCreature09, 1>());
    Append(playerCards, Cards<TutorialYellowCreature06, 4>());
    enemyAvatarID = "RedCreature04";
}

// Begins the battle in a later state than a fresh one: some forts already wounded, the round moved
// on, and mana changed by 1 for both players. The computer's third fort is left whole, unlike in
// Battle 1.
void Battle02::SetupRestOfBattle() {
    tutorial::SetUpTutorial(*this, std::make_shared<Battle02Tutorial>(), 2, 0, [](Battle& battle) {
        Player& human = *battle.GetPlayer(0);
        Player& computer = *battle.GetPlayer(1);
        auto own = human.GetForts();
        auto enemy = computer.GetForts();
        const int ownMissing[3] = {2, 0, 2};
        const int enemyMissing[3] = {2, 1, 0};
        for (size_t i = 0; i < 3; ++i) {
            if (auto f = Nth(own, i)) f->missingHP = ownMissing[i];
            if (auto f = Nth(enemy, i)) f->missingHP = enemyMissing[i];
        }
        // The script relies on this start: its fort-hit lesson tests for round 2, and its last
        // part for round 3. Starting at another round means changing those conditions and the
        // round in B2LessonOver as well.
        battle.roundNumber = 2;
        human.ChangeMaxMana(1);
        computer.ChangeMaxMana(1);
        human.ChangeMana(1);
        computer.ChangeMana(1);
    });
}

// The computer's main phase here goes through PlayCreaturesWithoutReplacing, whereas Battle 4 ends
// up in PvEBattle::PlayMainPhase after its own checks.
bool Battle02::PlayMainPhase(Player* player) { return PlayCreaturesWithoutReplacing(player); }

TargetPtr Battle02::BuildAttackTarget(Player* player) { return BuildAttackTargetWith(player, {}); }

namespace {

// The lesson ends with the human's turn of round 3, whether or not that turn broke the fort.
bool B2LessonOver(const Battle& battle) {
    // Searches the whole event log, so the answer stays true once such a turn has ended. The end
    // of the human's round 2 turn does not count; after the end of the round 3 turn it is true,
    // and the computer's main phase of round 3 then no longer queues FillTheBoard. The player and
    // round are read only after the cast has succeeded.
    for (const auto& e : battle.gameEvents)
        if (EventCast<GameEventTurnEnded>(e) && e->currentPlayerIndex == 0 && e->roundNumber >= 3) return true;
    // Also the answer for an empty log, so the lesson counts as still going on.
    return false;
}

// Restrictions run from 00 to 11, mostly exchanged one for the next. Where a phase comes between,
// the old one is removed in the entry and the new one added by the queued sequence: 04 goes as
// combat begins and BreakTheShield adds 05. OnToTheLastCombat removes 06 and 07 as well as 09, so
// an earlier restriction whose follow-up never ran does not stay beside 10.
const ScriptTable& Battle02Table() {
    static const ScriptTable table{
        {
            {"the lesson begins: shields up, creatures on the board, nothing may be done yet",
             [](const Heard& h) { return h.As<GameEventTutorialStarted>() != nullptr; },
             {Change([](const Heard& h) {
                  // All the computer's dice become shields of their own lanes, keeping their
                  // numbers, unlike ShieldsAtFive, which also sets them to 5.
                  for (const auto& die : h.computer.GetDice()) die->ChangeToShield(die->laneIndex);
                  // This and the two summons below are the first three of the battle. The next
                  // entry waits for the fifth, so it fires on the second creature summoned after
                  // the setup: 3 + 2 = 5. Adding or removing a summon here means changing that 5.
                  SummonNew<TutorialYellowCreature02>(h.human, 0, 0);
                  // Only the creature in lane 1 starts tapped; the same kind of creature in lane 2
                  // is left untapped. The test skips the tap if the summon gave no unit.
                  if (auto tapped = SummonNew<TutorialRedCreature09>(h.computer, 1, 0)) tapped->Tap(tapped.get(), false);
                  SummonNew<TutorialRedCreature09>(h.computer, 2, 0);
              }),
              Queue("PlayIntoALane"), Add(R(kB2, "00")), Save()}},
            {"the fifth summon of the battle: the human's second creature",
             [](const Heard& h) { return h.As<GameEventUnitSummoned>() && h.Count<GameEventUnitSummoned>() == 5; },
             {Queue("MoveACreature")}},
            {"the human's creature moved into lane 1 while that is the step",
             [](const Heard& h) {
                 // Each step guards the next: another kind of event gives a null move, and that
                 // gives a null unit. The test for restriction 02, which is looked up on the
                 // computer's side, ties the entry to its step. Once PutADieOnIt has exchanged 02
                 // for 03, moving a creature into lane 1 again queues nothing.
                 auto* moved = h.As<GameEventUnitChangedBoardPosition>();
                 auto unit = moved ? h.CardOf<Unit>(moved->unitSaveID) : nullptr;
                 return unit && unit->player == &h.human && unit->laneIndex == 1 && tutorial::HasRestriction(h.computer, R(kB2, "02"));
             },
             {Queue("PutADieOnIt")}},
            {"a die of the human put on a creature of lane 1 (every time)",
             [](const Heard& h) {
                 // The event only names the die, so whether it now lies on a creature is asked of
                 // the die itself. A die that was moved somewhere other than onto a unit has no
                 // carrier and fails the test, as does a die of the computer.
                 auto* placed = h.As<GameEventDiceChangeLocation>();
                 auto die = placed ? h.CardOf<Dice>(placed->diceSaveID) : nullptr;
                 auto carrier = die && die->player == &h.human ? die->GetAugmentedUnit() : nullptr;
                 return carrier && carrier->laneIndex == 1;
             },
             {Queue("OnToCombat")}},
            {"the first combat phase",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::Combat) && h.PhasesBegun(GamePhase::Combat) == 1; },
             {Remove(R(kB2, "04")), Queue("BreakTheShield")}},
            {"an attack of the human reaches a fort (every time)",
             [](const Heard& h) { return h.As<GameEventBeforeUnitAttacksFort>() && h.event->currentPlayerIndex == 0; },
             {Remove(R(kB2, "05"))}},
            {"the first fort destroyed",
             [](const Heard& h) { return h.As<GameEventFortDestroyed>() && h.Count<GameEventFortDestroyed>() == 1; },
             {Queue("FortFallen")}},
            {"the second start phase, the computer's first: the human's lane-1 shield shows 1",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::Start) && h.PhasesBegun(GamePhase::Start) == 2; },
             {Queue("HidePanels"), Change([](const Heard& h) {
                  // Two dice change, not just the human's: the second die of the human and the
                  // third of the computer. The computer's is set to 1 again at each main phase of
                  // round 3, so a number changed in between does not last into that lesson.
                  SetDieNumber(Nth(h.human.GetDice(), 1), 1);
                  SetDieNumber(Nth(h.computer.GetDice(), 2), 1);
              })}},
            {"the human's first defence",
             [](const Heard& h) {
                 // The predicate counts only the turn steps that are Defending, so the other steps
                 // logged before do not matter, and a second defence brings the count to 2 and
                 // queues nothing.
                 return h.As<GameEventTurnStepBegun>() && h.event->currentStep == GameStep::Defending &&
                        h.Count<GameEventTurnStepBegun>([](const GameEvent& x) { return x.currentStep == GameStep::Defending; }) == 1;
             },
             {Queue("Block")}},
            {"the first fight", [](const Heard& h) { return h.As<GameEventAfterUnitsFight>() && h.Count<GameEventAfterUnitsFight>() == 1; },
             {Queue("BlockedAndFought")}},
            {"the second fight", [](const Heard& h) { return h.As<GameEventAfterUnitsFight>() && h.Count<GameEventAfterUnitsFight>() == 2; },
             {Queue("HidePanels")}},
            {"a fort hit of the computer's turn drew a card (every time)",
             [](const Heard& h) {
                 // Limited to the computer's turn of round 2. There is no count, so two such draws
                 // in that turn queue the explanation twice, while those in later rounds do not.
                 return h.As<GameEventNonFortBreakCardDrawnAfterFortDamage>() && h.event->roundNumber == 2 &&
                        h.event->currentPlayerIndex == 1;
             },
             {Queue("FortHitDraws")}},
            {"a main phase of round 3: the computer's lane-2 shield shows 1",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::Main) && h.event->roundNumber == 3; },
             {Change([](const Heard& h) { SetDieNumber(Nth(h.computer.GetDice(), 2), 1); })}},
            // Not taught again in the computer's turn once it is over: its restriction would keep
            // the human from ever ending a turn again.
            {"a main phase of round 3 while the lesson goes on",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::Main) && h.event->roundNumber == 3 && !B2LessonOver(h.battle); },
             {Queue("FillTheBoard")}},
            {"the human's fourth board unit in round 3",
             [](const Heard& h) {
                 // Looks at how many units the human has on the board at that moment, not at how
                 // many were summoned. With three survivors a single summon is enough; with two it
                 // takes two. Round and player keep summons in other turns from ending this step.
                 return h.As<GameEventUnitSummoned>() && h.event->roundNumber == 3 && h.event->currentPlayerIndex == 0 &&
                        h.human.GetBoardUnits().size() == 4;
             },
             {Queue("OnToTheLastCombat")}},
            {"the human's combat of round 3",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::Combat, 0) && h.event->roundNumber == 3; },
             {Remove(R(kB2, "10")), Queue("BreakTheLastFort")}},
            {"the second fort destroyed",
             [](const Heard& h) { return h.As<GameEventFortDestroyed>() && h.Count<GameEventFortDestroyed>() == 2; },
             {Queue("HidePanels")}},
            // After that turn no restriction stays: the one of its combat forbids ending the turn
            // until the fort falls, and the fort may still stand. A battle that has ended stays
            // as it ended.
            {"the human's turn of round 3 or later ends",
             [](const Heard& h) {
                 // Later rounds are accepted too, so the clearing is repeated at the end of each
                 // later turn of the human and finds nothing if the first one did its work.
                 return h.As<GameEventTurnEnded>() && h.event->currentPlayerIndex == 0 && h.event->roundNumber >= 3 &&
                        !h.battle.HasGameEnded();
             },
             {Change([](const Heard& h) {
                 // Restrictions are kept as cards among the computer's battle modifiers. Comparing
                 // the beginning of the class name catches whichever of 00 to 11 is still there
                 // without knowing how far the lesson got. Modifiers with other names stay;
                 // "Battle02Tutorial", for one, is shorter than kB2 and does not match.
                 for (const CardPtr& c : h.computer.GetCardsAtLocation(CardLocation::BattleModifiers))
                     if (c->GetClassName().starts_with(kB2)) c->RemoveFromGame(nullptr);
             })}},
        },
        {
            {"PlayIntoALane",
             {{Prompt("Battle02TutorialInformation01")},
              {Instruction(R(kB2, "01"), At(kOrigin), Type::Right), Swap(R(kB2, "00"), R(kB2, "01"))}}},
            {"MoveACreature", {{Hide(), Instruction(R(kB2, "02"), At(kLeft * 4.0f), Type::Left), Swap(R(kB2, "01"), R(kB2, "02"))}}},
            {"PutADieOnIt",
             {{Hide(), Prompt("Battle02TutorialInformation02")},
              {Instruction(R(kB2, "03"), At(kLeft * 4.0f + kUp), Type::Left), Swap(R(kB2, "02"), R(kB2, "03"))}}},
            {"OnToCombat", {{Hide(), Instruction(R(kB2, "04"), kBesideEndTurn, Type::Right), Swap(R(kB2, "03"), R(kB2, "04"))}}},
            {"BreakTheShield",
             {{Hide(), Prompt("Battle02TutorialInformation03", true), Add(R(kB2, "05")), Save()},
              {Instruction(R(kB2, "05"), AtComputerFort(1, kLeft * 2.5f), Type::Right)}}},
            {"FortFallen", {{Instruction(R(kB2, "06"), kBesideEndTurn, Type::Right), Swap(R(kB2, "05"), R(kB2, "06"))}}},
            {"Block",
             {{Remove(R(kB2, "06")), Prompt("Battle02TutorialInformation04")},
              {Instruction(R(kB2, "07"), At(kRight * 2.5f + kDown), Type::Left), Add(R(kB2, "07")), Save()}}},
            {"BlockedAndFought",
             {{Hide(), Info("Battle02TutorialInformation05", AtDefender(kRight * 2.5f + kDown * 0.4f), Type::Left)},
              {Instruction(R(kB2, "08"), At(kRight * 5.0f), Type::Left), Swap(R(kB2, "07"), R(kB2, "08"))}}},
            {"FortHitDraws", {{Pause(), PromptThenResume("Battle02TutorialInformation06")}}},
            {"FillTheBoard",
             {{Prompt("Battle02TutorialInformation07")},
              {Instruction(R(kB2, "09"), At(kOrigin), Type::Right), Swap(R(kB2, "08"), R(kB2, "09"))}}},
            {"OnToTheLastCombat",
             {{Instruction(R(kB2, "10"), kBesideEndTurn, Type::Right), Remove(R(kB2, "06")), Remove(R(kB2, "07")),
               Remove(R(kB2, "09")), Add(R(kB2, "10")), Save()}}},
            // A turn that ended at once (no creature could attack) is over before this runs.
            {"BreakTheLastFort",
             {{StopIf(B2LessonOver), Instruction(R(kB2, "11"), AtComputerFort(2, kLeft * 2.5f), Type::Right), Add(R(kB2, "11")),
               Save()}}},
            {"HidePanels", {{Hide()}}},
        }};
    return table;
}

}  // namespace

// The same arrangement as in Battle 1: one table serves all Battle 2 scripts, so the conditions
// take everything about the current battle from Heard.
const ScriptTable& Battle02Tutorial::Table() const { return Battle02Table(); }

// ==== Battle 3 ==============================================================================

Battle03::Battle03() {
    // The human's seven cards are what the puzzle is solved with: one TutorialYellowCreature13,
    // one TutorialYellowCreature07 and five copies of TutorialYellowSpell05. The script expects
    // two creature summons, a warcry and a spell from them.
    isTutorialBattle = noMulligan = noInitialShuffle = noEtching = true;
    enemyCards = Cards<TutorialRedCreature01, 10>();
    playerCards = Cards<TutorialYellowCreature13, 1>();
    Append(playerCards, Cards<TutorialYellowCreature07, 1>());
    Append(playerCards, Cards<TutorialYellowSpell05, 5>());
    enemyAvatarID = "RedCreature03";
}

// Only the computer's forts start wounded, the middle one by 1 and the outer two by 2; the human's
// are left as they are.
void Battle03::SetupRestOfBattle() {
    tutorial::SetUpTutorial(*this, std::make_shared<Battle03Tutorial>(), 2, 5, [](Battle& battle) {
        auto enemy = battle.GetPlayer(1)->GetForts();
        const int enemyMissing[3] = {2, 1, 2};
        for (size_t i = 0; i < 3; ++i)
            if (auto f = Nth(enemy, i)) f->missingHP = enemyMissing[i];
        // Unlike in Battle 2, no condition of this battle's script tests the round, so this number
        // is not tied to the table.
        battle.roundNumber = 10;
        battle.GetPlayer(0)->ChangeMaxMana(10);
        battle.GetPlayer(1)->ChangeMaxMana(10);
        battle.GetPlayer(0)->ChangeMana(10);
        battle.GetPlayer(1)->ChangeMana(10);
    });
}

namespace {

// The computer's shield of lane 1 and its last fort, in lane 1.
tutorial::Place BesideEnemyDie1(engine::Vec3 offset) { return AtComputerDie(1, offset); }

// Entries are not in the order of play: the fourth summon is listed before the first warcry, but
// the warcry comes first. The restrictions show the real order. The third summon exchanges 01 for
// 02, the end of the warcry 02 for 03, the fourth summon 03 for 04 and the spell 04 for 05. Combat
// then removes 05 and Strike adds 06.
const ScriptTable& Battle03Table() {
    static const ScriptTable table{
        {
            {"the puzzle begins: shields at 5, two creatures guard lane 1, nothing may be done yet",
             [](const Heard& h) { return h.As<GameEventTutorialStarted>() != nullptr; },
             {Change([](const Heard& h) {
                  // The two summons after this are numbers 1 and 2 of the battle, both in lane 1.
                  // That is why the human's first creature is awaited as the third summon and the
                  // second as the fourth.
                  ShieldsAtFive(h.computer);
                  SummonNew<TutorialRedCreature08>(h.computer, 1, 0);
                  SummonNew<TutorialRedCreature12>(h.computer, 1, 1);
              }),
              Queue("Puzzle"), Add(R(kB3, "00")), Save()}},
            {"the third summon: the human's warcry creature",
             [](const Heard& h) { return h.As<GameEventUnitSummoned>() && h.Count<GameEventUnitSummoned>() == 3; },
             {Queue("ChooseTheDie")}},
            {"the fourth summon: the creature small ones cannot block",
             [](const Heard& h) { return h.As<GameEventUnitSummoned>() && h.Count<GameEventUnitSummoned>() == 4; },
             {Queue("ClearTheLane")}},
            {"the first warcry is over",
             [](const Heard& h) { return h.As<GameEventUnitAfterWarcry>() && h.Count<GameEventUnitAfterWarcry>() == 1; },
             {Queue("UnblockableNext")}},
            {"the first spell is cast",
             [](const Heard& h) { return h.As<GameEventAfterSpellCast>() && h.Count<GameEventAfterSpellCast>() == 1; },
             {Queue("OnToCombat")}},
            {"the battle's first combat phase, the human's",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::Combat, 0) && h.PhasesBegun(GamePhase::Combat) == 1; },
             {Remove(R(kB3, "05")), Queue("Strike")}},
            {"every attack on a fort", [](const Heard& h) { return h.As<GameEventBeforeUnitAttacksFort>() != nullptr; },
             {Queue("HidePanels")}},
        },
        {
            {"Puzzle",
             {{Prompt("Battle03TutorialInformation01")},
              {Instruction(R(kB3, "01"), At(kOrigin), Type::Right), Swap(R(kB3, "00"), R(kB3, "01"))}}},
            {"ChooseTheDie",
             {{Hide(), Instruction(R(kB3, "02"), BesideEnemyDie1(kLeft * 2.5f), Type::Right), Swap(R(kB3, "01"), R(kB3, "02"))}}},
            {"UnblockableNext",
             {{Hide(), Info("Battle03TutorialInformation02", BesideEnemyDie1(kRight * 2.5f), Type::Left)},
              {Prompt("Battle03TutorialInformation03")},
              {Instruction(R(kB3, "03"), At(kOrigin), Type::Right), Swap(R(kB3, "02"), R(kB3, "03"))}}},
            {"ClearTheLane",
             {{Hide(), Prompt("Battle03TutorialInformation04")},
              {Prompt("Battle03TutorialInformation05")},
              {Instruction(R(kB3, "04"), AtComputerFort(1, kRight * 2.5f), Type::Left), Swap(R(kB3, "03"), R(kB3, "04"))}}},
            {"OnToCombat",
             {{Hide(), Prompt("Battle03TutorialInformation06")},
              {Instruction(R(kB3, "05"), kBesideEndTurn, Type::Right), Swap(R(kB3, "04"), R(kB3, "05"))}}},
            {"Strike",
             {{Hide(), Prompt("Battle03TutorialInformation07")},
              {Instruction(R(kB3, "06"), AtComputerFort(1, kRight * 2.5f), Type::Left), Add(R(kB3, "06")), Save()}}},
            {"HidePanels", {{Hide()}}},
        }};
    return table;
}

}  // namespace

// Returns the shared table; nothing in it changes while a battle runs, as progress lives in the
// event log and the restrictions.
const ScriptTable& Battle03Tutorial::Table() const { return Battle03Table(); }

// ==== Battle 4 ==============================================================================

Battle04::Battle04() {
    // Full decks this time, 19 cards for the computer and 24 for the human, because the battle
    // goes on as free play after the lesson. Cards of one kind are appended in several groups, so
    // the order is deliberate up to the point where the setup callback shuffles the draw piles.
    isTutorialBattle = noMulligan = noInitialShuffle = noEtching = noReplacing = true;
    battleImageOffset = 400;
    enemyCards = Cards<TutorialYellowCreature02, 1>();
    Append(enemyCards, Cards<TutorialYellowCreature09, 1>());
    Append(enemyCards, Cards<TutorialYellowCreature04, 1>());
    Append(enemyCards, Cards<TutorialYellowCreature06, 4>());
    Append(enemyCards, Cards<TutorialYellowCreature04, 3>());
    Append(enemyCards, Cards<TutorialYellowCreature09, 3>());
    Append(enemyCards, Cards<TutorialYellowCreature02, 3>());
    Append(enemyCards, Cards<TutorialYellowCreature05, 3>());
    playerCards = Cards<TutorialYellowSpell06, 1>();
    Append(playerCards, Cards<TutorialYellowCreature05, 2>());
    Append(playerCards, Cards<TutorialYellowCreature09, 2>());
    Append(playerCards, Cards<TutorialYellowCreature06, 1>());
    Append(playerCards, Cards<TutorialYellowCreature02, 1>());
    Append(playerCards, Cards<TutorialYellowSpell06, 2>());
    Append(playerCards, Cards<TutorialYellowCreature05, 1>());
    Append(playerCards, Cards<TutorialYellowCreature13, 3>());
    Append(playerCards, Cards<TutorialYellowCreature07, 3>());
    Append(playerCards, Cards<TutorialYellowSpell05, 3>());
    Append(playerCards, Cards<TutorialYellowCreature02, 2>());
    Append(playerCards, Cards<TutorialYellowCreature06, 2>());
    Append(playerCards, Cards<TutorialYellowCreature09, 1>());
    enemyAvatarID = "YellowCreature09";
}

// Each of the computer's forts starts 1 short of full health, however many there are; the human's
// are untouched.
void Battle04::SetupRestOfBattle() {
    tutorial::SetUpTutorial(*this, std::make_shared<Battle04Tutorial>(), 6, 5, [](Battle& battle) {
        for (const auto& fort : battle.GetPlayer(1)->GetForts()) fort->missingHP = 1;
        // PlayMainPhase compares the round with this same 5 to keep the computer from playing
        // cards in the opening round. Change both together, or the computer starts playing during
        // the lesson.
        battle.roundNumber = 5;
        battle.GetPlayer(0)->ChangeMaxMana(7);
        battle.GetPlayer(1)->ChangeMaxMana(7);
        battle.GetPlayer(0)->ChangeMana(7);
        battle.GetPlayer(1)->ChangeMana(7);
        // Although noInitialShuffle is set, both draw piles are shuffled here. The deck order
        // written in the constructor therefore matters only for cards that have left the pile
        // before this point.
        battle.GetPlayer(0)->ShuffleDrawPile();
        battle.GetPlayer(1)->ShuffleDrawPile();
    });
}

// Returns false, with nothing played, when there is no player or battle, all through round 5, and
// once two creatures have been summoned in the turn. In any other case the ordinary PvEBattle
// choice is made.
bool Battle04::PlayMainPhase(Player* player) {
    Battle* battle = player ? player->GetBattle() : nullptr;
    if (!battle || battle->roundNumber == 5) return false;
    // Counted afresh from this turn's events at each call, so no counter has to be reset between
    // turns. With 0 or 1 summons the computer goes on; with 2 the test summons > 1 stops it, and
    // that also ends any other play in this main phase.
    int summons = 0;
    for (const auto& e : battle->GetEventsThisTurn()) summons += EventCast<GameEventUnitSummoned>(e) != nullptr;
    if (summons > 1) return false;
    return PvEBattle::PlayMainPhase(player);
}

// Picks one particular fort and the first creature able to attack it. The first attack of the
// computer in the battle goes for the human's third fort (index 2), all later ones for the second
// (index 1). Null means no attack: a creature that could only reach some other fort is not used.
TargetPtr Battle04::BuildAttackTarget(Player* player) {
    Battle* battle = player ? player->GetBattle() : nullptr;
    Player* opponent = player ? player->GetOpponent() : nullptr;
    if (!battle || !opponent) return nullptr;
    bool attackedBefore = false;
    // Goes through the whole battle's log and not just this turn's, so the change of fort is
    // permanent. Attacks declared in the human's turn do not count, since the current player is
    // then 0.
    for (const auto& e : battle->gameEvents)
        if (EventCast<GameEventUnitAttackDeclared>(e) && e->currentPlayerIndex == 1) attackedBefore = true;
    auto fort = Nth(opponent->GetForts(), attackedBefore ? 1 : 2);
    if (!fort) return nullptr;
    // The creatures' own target lists decide who can attack, so one with no such target is passed
    // over. Board order settles ties: if two creatures can reach the fort, the earlier one is
    // sent.
    for (const auto& unit : player->GetBoardUnits())
        for (const auto& t : unit->GetTargets(false))
            if (t && t->defenderSaveID == fort->saveID) return ai::AttackTarget(fort->saveID, unit->saveID);
    return nullptr;
}

namespace {

// Play goes trap, creature, trap: the first trap exchanges 01 for 02, the seventh summon 02 for 03
// and the second trap 03 for 04. Combat removes 04 and DoNotAttack adds 05, which stays through
// the computer's turn until OnYourOwn removes it at the human's second main phase. No restriction
// follows it, and from then on the human plays freely.
const ScriptTable& Battle04Table() {
    static const ScriptTable table{
        {
            {"the lesson begins: shields at 5, six small creatures, nothing may be done yet",
             [](const Heard& h) { return h.As<GameEventTutorialStarted>() != nullptr; },
             {Change([](const Heard& h) {
                  // Three lanes with two slots each make six summons, so the human's first
                  // creature is the seventh, the number the script waits for. Another lane or slot
                  // count here would need a new number there.
                  ShieldsAtFive(h.computer);
                  for (int lane = 0; lane < 3; ++lane)
                      for (int slot = 0; slot < 2; ++slot) SummonNew<TutorialYellowCreature04>(h.computer, lane, slot);
              }),
              Queue("Traps"), Add(R(kB4, "00")), Save()}},
            {"the first trap set", [](const Heard& h) { return h.As<GameEventTrapPlaced>() && h.Count<GameEventTrapPlaced>() == 1; },
             {Queue("CreatureInTheLeftLane")}},
            {"the second trap set", [](const Heard& h) { return h.As<GameEventTrapPlaced>() && h.Count<GameEventTrapPlaced>() == 2; },
             {Queue("TrapsSet")}},
            {"the seventh summon: the human's creature",
             [](const Heard& h) { return h.As<GameEventUnitSummoned>() && h.Count<GameEventUnitSummoned>() == 7; },
             {Queue("CreatureAsATrap")}},
            {"the battle's first combat phase, the human's",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::Combat, 0) && h.PhasesBegun(GamePhase::Combat) == 1; },
             {Remove(R(kB4, "04")), Queue("DoNotAttack")}},
            {"the human's first end phase",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::End, 0) && h.PhasesBegun(GamePhase::End, 0) == 1; },
             {Queue("HidePanels")}},
            {"the human's second main phase: free play",
             [](const Heard& h) { return h.PhaseBegun(GamePhase::Main, 0) && h.PhasesBegun(GamePhase::Main, 0) == 2; },
             {Queue("OnYourOwn")}},
        },
        {
            {"Traps",
             {{Prompt("Battle04TutorialInformation01")},
              {Prompt("Battle04TutorialInformation02")},
              {Instruction(R(kB4, "01"), At(kOrigin), Type::Right), Swap(R(kB4, "00"), R(kB4, "01"))}}},
            {"CreatureInTheLeftLane",
             {{Hide(), Instruction(R(kB4, "02"), At(kUp + kLeft * 4.0f), Type::Left), Swap(R(kB4, "01"), R(kB4, "02"))}}},
            {"CreatureAsATrap",
             {{Hide(), Instruction(R(kB4, "03"), At(kRight * 4.0f + kUp), Type::Right), Swap(R(kB4, "02"), R(kB4, "03"))}}},
            {"TrapsSet",
             {{Hide(), Prompt("Battle04TutorialInformation03")},
              {Instruction(R(kB4, "04"), kBesideEndTurn, Type::Right), Swap(R(kB4, "03"), R(kB4, "04"))}}},
            {"DoNotAttack", {{Hide(), Instruction(R(kB4, "05"), kBesideEndTurn, Type::Right), Add(R(kB4, "05")), Save()}}},
            {"OnYourOwn", {{Hide(), Prompt("Battle04TutorialInformation04"), Remove(R(kB4, "05"))}}},
            {"HidePanels", {{Hide()}}},
        }};
    return table;
}

}  // namespace

// Serves the static table, as the other three battles do.
const ScriptTable& Battle04Tutorial::Table() const { return Battle04Table(); }

// Registers the script classes, not the battle classes themselves. The cards and restrictions
// these scripts depend on are registered along with them, so a caller needs only this one call;
// the restrictions matter because the tables know them by name alone.
void RegisterTutorialBattles() {
    RegisterTutorialCards();
    RegisterTutorialRestrictions();
    auto& cards = Registry::Cards();
    cards.Add<Battle01Tutorial>();
    cards.Add<Battle02Tutorial>();
    cards.Add<Battle03Tutorial>();
    cards.Add<Battle04Tutorial>();
}

}  // namespace fb
