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
using tutorial::kDown;
using tutorial::kLeft;
using tutorial::kOrigin;
using tutorial::kRight;
using tutorial::kUp;
using tutorial::Nth;
using tutorial::Step;
using Type = TutorialInfoType;

namespace {

template <class T, int N>
CardList Cards() {
    CardList out;
    for (int i = 0; i < N; ++i) out.push_back(std::make_shared<T>());
    return out;
}

void Append(CardList& to, const CardList& more) { to.insert(to.end(), more.begin(), more.end()); }

// A new card for `player`, added with the creation event and summoned into the slot.
template <class T>
std::shared_ptr<Unit> SummonNew(Player& player, int lane, int slot) {
    auto unit = std::make_shared<T>();
    player.AddCard(unit, false);
    return player.SummonUnit(unit, lane, slot);
}

void SetDieNumber(const std::shared_ptr<Dice>& die, int number) {
    if (die) die->ChangeNumber(number);
}

// The fort of player 1 in list order (the lane order), for pointing at it.
std::shared_ptr<Fort> ComputerFort(Step& s, size_t n) { return Nth(s.computer.GetForts(), n); }

template <class E>
E* As(const GameEventPtr& e) {
    return EventCast<E>(e);
}

bool IsPhaseBegun(const GameEvent& e, GamePhase phase) {
    return EventCast<GameEventTurnPhaseBegun>(&e) && e.currentPhase == phase;
}

const std::string kB1 = "Battle01TutorialInstruction";
const std::string kB2 = "Battle02TutorialInstruction";
const std::string kB3 = "Battle03TutorialInstruction";
const std::string kB4 = "Battle04TutorialInstruction";
std::string R(const std::string& battle, const char* step) { return battle + step; }

}  // namespace

// ==== Battle 1 ==============================================================================

Battle01::Battle01() {
    isTutorialBattle = noMulligan = noInitialShuffle = noEtching = true;
    enemyCards = Cards<TutorialYellowCreature04, 5>();
    playerCards = Cards<TutorialYellowCreature09, 1>();
    Append(playerCards, Cards<TutorialYellowCreature06, 3>());
    enemyAvatarID = "GreenCreature03";
}

void Battle01::SetupRestOfBattle() {
    tutorial::SetUpTutorial(*this, std::make_shared<Battle01Tutorial>(), 1, 0, [](Battle& battle) {
        auto own = battle.GetPlayer(0)->GetForts();
        auto enemy = battle.GetPlayer(1)->GetForts();
        const int ownMissing[3] = {2, 0, 2};
        const int enemyMissing[3] = {2, 1, 2};
        for (size_t i = 0; i < 3; ++i) {
            if (auto f = Nth(own, i)) f->missingHP = ownMissing[i];
            if (auto f = Nth(enemy, i)) f->missingHP = enemyMissing[i];
        }
    });
}

namespace {

// The human's fort slot of lane 1 and the computer's fort of lane 1, the usual places here.
std::optional<engine::Vec3> B1FortSlot(Step& s) { return s.AtSlot(1, 0, CardLocation::Forts, kUp * 0.5f); }
std::optional<engine::Vec3> B1EnemyFort(Step& s) { return s.AtCard(ComputerFort(s, 1).get(), kRight * 2.5f); }

void B1A9(Step& s) {
    s.Instruction(R(kB1, "01"), kUp, Type::Centre);
    s.Add(R(kB1, "01"));
    s.Save();
}
void B1A8(Step& s) {
    s.Extra("Battle01TutorialLine09", B1FortSlot(s), Type::Down);
    s.Prompt("Battle01TutorialInformation08", B1A9);
}
void B1A7(Step& s) {
    s.Extra("Battle01TutorialLine08", s.At(Anchor::ManaText, kRight * 2.5f), Type::Left);
    s.Prompt("Battle01TutorialInformation07", B1A8);
}
void B1A6(Step& s) {
    s.Extra("Battle01TutorialLine07", B1FortSlot(s), Type::Down);
    s.Prompt("Battle01TutorialInformation06", B1A7);
}
void B1A5(Step& s) {
    s.Extra("Battle01TutorialLine06", s.At(Anchor::DiscardPileButton, kLeft * 2.5f), Type::Right);
    s.Prompt("Battle01TutorialInformation05", B1A6);
}
void B1A4(Step& s) {
    s.Extra("Battle01TutorialLine05", s.At(Anchor::DrawPileButton, kRight * 2.5f), Type::Left);
    s.Prompt("Battle01TutorialInformation04", B1A5);
}
void B1A3(Step& s) {
    s.Extra("Battle01TutorialLine04", s.At(Anchor::EndTurnButton, kLeft * 2.5f), Type::Right);
    s.Prompt("Battle01TutorialInformation03", B1A4);
}
void B1A2(Step& s) {
    s.Extra("Battle01TutorialLine01", s.AtSlot(0, 0, CardLocation::Traps, kOrigin), Type::Centre);
    s.Extra("Battle01TutorialLine02", s.AtSlot(1, 0, CardLocation::Traps, kOrigin), Type::Centre);
    s.Extra("Battle01TutorialLine03", s.AtSlot(2, 0, CardLocation::Traps, kOrigin), Type::Centre);
    s.Info("Battle01TutorialInformation02", kUp, Type::Centre, B1A3);
    s.Remove(R(kB1, "00"));
}
void B1A1(Step& s) { s.Prompt("Battle01TutorialInformation01", B1A2); }

// The first of the human's board units, where chain B points.
const Unit* FirstHumanUnit(Step& s) { return Nth(s.human.GetBoardUnits(), 0).get(); }

void B1B3(Step& s) {
    s.Instruction(R(kB1, "02"), s.At(Anchor::EndTurnButton, kLeft * 2.5f), Type::Right);
    s.Swap(R(kB1, "01"), R(kB1, "02"));
}
void B1B2(Step& s) {
    s.Info("Battle01TutorialInformation10", s.AtCard(FirstHumanUnit(s), kLeft * 2.5f + kDown * 0.4f), Type::Right, B1B3);
}
void B1B1(Step& s) {
    s.Hide();
    s.Info("Battle01TutorialInformation09", s.AtCard(FirstHumanUnit(s), kRight * 2.5f + kDown * 0.4f), Type::Left, B1B2);
}

void B1C1(Step& s) {
    s.Pause();
    s.Hide();
    s.PromptThenResume("Battle01TutorialInformation11");
}

void B1D2(Step& s) {
    s.Instruction(R(kB1, "03"), kUp, Type::Right);
    s.Swap(R(kB1, "02"), R(kB1, "03"));
}
void B1D1(Step& s) {
    s.Hide();
    s.Prompt("Battle01TutorialInformation12", B1D2);
}

void B1E2(Step& s) {
    s.Instruction(R(kB1, "05"), B1EnemyFort(s), Type::Left);
    s.Add(R(kB1, "05"));
    s.Save();
}
void B1E1(Step& s) {
    s.Hide();
    s.Prompt("Battle01TutorialInformation13", B1E2);
}

void B1F2(Step& s) {
    s.Resume();
    s.Instruction(R(kB1, "06"), B1EnemyFort(s), Type::Left);
    s.Swap(R(kB1, "05"), R(kB1, "06"));
}
void B1F1(Step& s) {
    s.Pause();
    s.Hide();
    s.Info("Battle01TutorialInformation16", kDown * 1.6f, Type::Centre, B1F2, true);
}

void B1G1(Step& s) {
    s.Pause();
    s.Hide();
    s.InfoThenResume("Battle01TutorialInformation14", kRight * 3.8f, Type::Left);
}

void B1H2(Step& s) {
    s.Instruction(R(kB1, "07"), B1EnemyFort(s), Type::Left);
    s.Swap(R(kB1, "06"), R(kB1, "07"));
}

void HideOnly(Step& s) { s.Hide(); }

}  // namespace

void Battle01Tutorial::GameEventOccured(const GameEventPtr& e) {
    Player* human = Human();
    Player* computer = Computer();
    if (!e || !human || !computer || !TheBattle()) return;

    if (As<GameEventTutorialStarted>(e)) {
        Queue(B1A1);
        tutorial::AddRestriction(*computer, R(kB1, "00"));
        runData->SaveRun();
    }
    if (auto* played = As<GameEventAfterCardPlayed>(e);
        played && CardOf<Unit>(played->cardSaveID) && OfHuman(played->cardSaveID) &&
        Count<GameEventAfterCardPlayed>() == 1)
        Queue(B1B1);
    if (IsPhaseBegun(*e, GamePhase::End) &&
        Count<GameEventTurnPhaseBegun>([](const GameEvent& x) { return x.currentPhase == GamePhase::End; }) == 1)
        Queue(B1C1);
    if (As<GameEventTurnStepBegun>(e) && e->currentStep == GameStep::Draw && e->roundNumber == 1 &&
        e->currentPlayerIndex == 1)
        SetDieNumber(Nth(computer->GetDice(), 1), 1);
    auto humanMainOrCombat = [](GamePhase phase) {
        return [phase](const GameEvent& x) { return x.currentPhase == phase && x.currentPlayerIndex == 0; };
    };
    if (IsPhaseBegun(*e, GamePhase::Main) && e->currentPlayerIndex == 0 &&
        Count<GameEventTurnPhaseBegun>(humanMainOrCombat(GamePhase::Main)) == 2)
        Queue(B1D1);
    if (auto* played = As<GameEventAfterCardPlayed>(e); played && OfHuman(played->cardSaveID) &&
                                                        Count<GameEventAfterCardPlayed>([this](const GameEventAfterCardPlayed& x) {
                                                            return OfHuman(x.cardSaveID);
                                                        }) == 3) {
        // Shown at once, before the replay reaches the card play.
        Now([](Step& s) {
            s.Hide();
            s.Instruction(R(kB1, "04"), s.At(Anchor::EndTurnButton, kLeft * 2.5f), Type::Right);
            s.Remove(R(kB1, "03"));
            s.Add(R(kB1, "04"));
        });
    }
    if (IsPhaseBegun(*e, GamePhase::Combat) && e->currentPlayerIndex == 0 &&
        Count<GameEventTurnPhaseBegun>(humanMainOrCombat(GamePhase::Combat)) == 2) {
        tutorial::RemoveRestriction(*computer, R(kB1, "04"));
        Queue(B1E1);
    }
    if (auto* hit = As<GameEventDiceTookDamage>(e); hit && OfComputer(hit->diceSaveID) &&
                                                    Count<GameEventDiceTookDamage>([this](const GameEventDiceTookDamage& x) {
                                                        return OfComputer(x.diceSaveID);
                                                    }) == 1)
        Queue(B1F1);
    if (As<GameEventBeforeUnitsFight>(e) && Count<GameEventBeforeUnitsFight>() == 1) Queue(B1G1);
    if (auto* fight = As<GameEventAfterUnitsFight>(e); fight && Count<GameEventAfterUnitsFight>() == 1) {
        const int32_t attacker = fight->attackerSaveID;
        Queue([attacker](Step& s) {
            s.Hide();
            // The panel stands on the side of the attacker that faces the middle.
            auto widget = s.AtCard(attacker, kOrigin);
            if (!widget) return;
            if (widget->x < 0)
                s.Info("Battle01TutorialInformation15", *widget + kRight * 2.5f, Type::Left, B1H2, true);
            else
                s.Info("Battle01TutorialInformation15", *widget + kLeft * 2.5f, Type::Right, B1H2, true);
        });
    }
    if (As<GameEventFortTookDamage>(e)) Queue(HideOnly);
}

// ==== Battle 2 ==============================================================================

Battle02::Battle02() {
    isTutorialBattle = noMulligan = noInitialShuffle = noEtching = noReplacing = true;
    enemyCards = Cards<TutorialRedCreature01, 5>();
    playerCards = Cards<TutorialYellowCreature06, 2>();
    Append(playerCards, Cards<TutorialYellowCreature09, 1>());
    Append(playerCards, Cards<TutorialYellowCreature06, 4>());
    enemyAvatarID = "RedCreature04";
}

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
        battle.roundNumber = 2;
        human.ChangeMaxMana(1);
        computer.ChangeMaxMana(1);
        human.ChangeMana(1);
        computer.ChangeMana(1);
    });
}

bool Battle02::PlayMainPhase(Player* player) { return PlayCreaturesWithoutReplacing(player); }

TargetPtr Battle02::BuildAttackTarget(Player* player) { return BuildAttackTargetWith(player, {}); }

namespace {

void B2A2(Step& s) {
    s.Instruction(R(kB2, "01"), kOrigin, Type::Right);
    s.Swap(R(kB2, "00"), R(kB2, "01"));
}
void B2A1(Step& s) { s.Prompt("Battle02TutorialInformation01", B2A2); }

void B2B1(Step& s) {
    s.Hide();
    s.Instruction(R(kB2, "02"), kLeft * 4.0f, Type::Left);
    s.Swap(R(kB2, "01"), R(kB2, "02"));
}

void B2C2(Step& s) {
    s.Instruction(R(kB2, "03"), kLeft * 4.0f + kUp, Type::Left);
    s.Swap(R(kB2, "02"), R(kB2, "03"));
}
void B2C1(Step& s) {
    s.Hide();
    s.Prompt("Battle02TutorialInformation02", B2C2);
}

void B2D1(Step& s) {
    s.Hide();
    s.Instruction(R(kB2, "04"), s.At(Anchor::EndTurnButton, kLeft * 2.5f), Type::Right);
    s.Swap(R(kB2, "03"), R(kB2, "04"));
}

void B2E2(Step& s) {
    s.Instruction(R(kB2, "05"), s.AtCard(ComputerFort(s, 1).get(), kLeft * 2.5f), Type::Right);
}
void B2E1(Step& s) {
    s.Hide();
    s.Prompt("Battle02TutorialInformation03", B2E2, true);
    s.Add(R(kB2, "05"));
    s.Save();
}

void B2F1(Step& s) {
    s.Instruction(R(kB2, "06"), s.At(Anchor::EndTurnButton, kLeft * 2.5f), Type::Right);
    s.Swap(R(kB2, "05"), R(kB2, "06"));
}

void B2G2(Step& s) {
    s.Instruction(R(kB2, "07"), kRight * 2.5f + kDown, Type::Left);
    s.Add(R(kB2, "07"));
    s.Save();
}
void B2G1(Step& s) {
    s.Remove(R(kB2, "06"));
    s.Prompt("Battle02TutorialInformation04", B2G2);
}

void B2H2(Step& s) {
    s.Instruction(R(kB2, "08"), kRight * 5.0f, Type::Left);
    s.Swap(R(kB2, "07"), R(kB2, "08"));
}

void B2I1(Step& s) {
    s.Pause();
    s.PromptThenResume("Battle02TutorialInformation06");
}

void B2J2(Step& s) {
    s.Instruction(R(kB2, "09"), kOrigin, Type::Right);
    s.Swap(R(kB2, "08"), R(kB2, "09"));
}
void B2J1(Step& s) { s.Prompt("Battle02TutorialInformation07", B2J2); }

void B2K1(Step& s) {
    s.Instruction(R(kB2, "10"), s.At(Anchor::EndTurnButton, kLeft * 2.5f), Type::Right);
    s.Remove(R(kB2, "06"));
    s.Remove(R(kB2, "07"));
    s.Remove(R(kB2, "09"));
    s.Add(R(kB2, "10"));
    s.Save();
}

// The lesson ends with the human's turn of round 3, whether or not that turn broke the fort.
bool B2LessonOver(const Battle& battle) {
    for (const auto& e : battle.gameEvents)
        if (EventCast<GameEventTurnEnded>(e) && e->currentPlayerIndex == 0 && e->roundNumber >= 3) return true;
    return false;
}

void B2L1(Step& s) {
    // A turn that ended at once (no creature could attack) is over before this runs.
    if (B2LessonOver(s.battle)) return;
    s.Instruction(R(kB2, "11"), s.AtCard(ComputerFort(s, 2).get(), kLeft * 2.5f), Type::Right);
    s.Add(R(kB2, "11"));
    s.Save();
}

}  // namespace

void Battle02Tutorial::GameEventOccured(const GameEventPtr& e) {
    Player* human = Human();
    Player* computer = Computer();
    if (!e || !human || !computer || !TheBattle()) return;

    if (As<GameEventTutorialStarted>(e)) {
        for (const auto& die : computer->GetDice()) die->ChangeToShield(die->laneIndex);
        SummonNew<TutorialYellowCreature02>(*human, 0, 0);
        if (auto tapped = SummonNew<TutorialRedCreature09>(*computer, 1, 0)) tapped->Tap(tapped.get(), false);
        SummonNew<TutorialRedCreature09>(*computer, 2, 0);
        Queue(B2A1);
        tutorial::AddRestriction(*computer, R(kB2, "00"));
        runData->SaveRun();
    }
    if (As<GameEventUnitSummoned>(e) && Count<GameEventUnitSummoned>() == 5) Queue(B2B1);
    if (auto* moved = As<GameEventUnitChangedBoardPosition>(e)) {
        auto unit = CardOf<Unit>(moved->unitSaveID);
        if (unit && unit->player == human && unit->laneIndex == 1 && tutorial::HasRestriction(*computer, R(kB2, "02")))
            Queue(B2C1);
    }
    if (auto* placed = As<GameEventDiceChangeLocation>(e)) {
        auto die = CardOf<Dice>(placed->diceSaveID);
        auto carrier = die && die->player == human ? die->GetAugmentedUnit() : nullptr;
        if (carrier && carrier->laneIndex == 1) Queue(B2D1);
    }
    auto phaseIs = [](GamePhase phase) { return [phase](const GameEvent& x) { return x.currentPhase == phase; }; };
    if (IsPhaseBegun(*e, GamePhase::Combat) && Count<GameEventTurnPhaseBegun>(phaseIs(GamePhase::Combat)) == 1) {
        tutorial::RemoveRestriction(*computer, R(kB2, "04"));
        Queue(B2E1);
    }
    if (As<GameEventBeforeUnitAttacksFort>(e) && e->currentPlayerIndex == 0)
        tutorial::RemoveRestriction(*computer, R(kB2, "05"));
    if (As<GameEventFortDestroyed>(e) && Count<GameEventFortDestroyed>() == 1) Queue(B2F1);
    if (IsPhaseBegun(*e, GamePhase::Start) && Count<GameEventTurnPhaseBegun>(phaseIs(GamePhase::Start)) == 2) {
        Queue(HideOnly);
        SetDieNumber(Nth(human->GetDice(), 1), 1);
        SetDieNumber(Nth(computer->GetDice(), 2), 1);
    }
    if (As<GameEventTurnStepBegun>(e) && e->currentStep == GameStep::Defending &&
        Count<GameEventTurnStepBegun>([](const GameEvent& x) { return x.currentStep == GameStep::Defending; }) == 1)
        Queue(B2G1);
    if (auto* fight = As<GameEventAfterUnitsFight>(e)) {
        const int fights = Count<GameEventAfterUnitsFight>();
        if (fights == 1) {
            const int32_t defender = fight->defenderSaveID;
            Queue([defender](Step& s) {
                s.Hide();
                s.Info("Battle02TutorialInformation05", s.AtCard(defender, kRight * 2.5f + kDown * 0.4f), Type::Left,
                       B2H2);
            });
        }
        if (fights == 2) Queue(HideOnly);
    }
    if (As<GameEventNonFortBreakCardDrawnAfterFortDamage>(e) && e->roundNumber == 2 && e->currentPlayerIndex == 1)
        Queue(B2I1);
    if (IsPhaseBegun(*e, GamePhase::Main) && e->roundNumber == 3) {
        SetDieNumber(Nth(computer->GetDice(), 2), 1);
        // Not taught again in the computer's turn once it is over: its restriction would keep the
        // human from ever ending a turn again.
        if (!B2LessonOver(*TheBattle())) Queue(B2J1);
    }
    if (As<GameEventUnitSummoned>(e) && e->roundNumber == 3 && e->currentPlayerIndex == 0 &&
        human->GetBoardUnits().size() == 4)
        Queue(B2K1);
    if (IsPhaseBegun(*e, GamePhase::Combat) && e->roundNumber == 3 && e->currentPlayerIndex == 0) {
        tutorial::RemoveRestriction(*computer, R(kB2, "10"));
        Queue(B2L1);
    }
    if (As<GameEventFortDestroyed>(e) && Count<GameEventFortDestroyed>() == 2) Queue(HideOnly);
    // After that turn no restriction stays: the one of its combat forbids ending the turn until
    // the fort falls, and the fort may still stand. A battle that has ended stays as it ended.
    if (As<GameEventTurnEnded>(e) && e->currentPlayerIndex == 0 && e->roundNumber >= 3 && !TheBattle()->HasGameEnded())
        for (const CardPtr& c : computer->GetCardsAtLocation(CardLocation::BattleModifiers))
            if (c->GetClassName().starts_with(kB2)) c->RemoveFromGame(nullptr);
}

// ==== Battle 3 ==============================================================================

Battle03::Battle03() {
    isTutorialBattle = noMulligan = noInitialShuffle = noEtching = true;
    enemyCards = Cards<TutorialRedCreature01, 10>();
    playerCards = Cards<TutorialYellowCreature13, 1>();
    Append(playerCards, Cards<TutorialYellowCreature07, 1>());
    Append(playerCards, Cards<TutorialYellowSpell05, 5>());
    enemyAvatarID = "RedCreature03";
}

void Battle03::SetupRestOfBattle() {
    tutorial::SetUpTutorial(*this, std::make_shared<Battle03Tutorial>(), 2, 5, [](Battle& battle) {
        auto enemy = battle.GetPlayer(1)->GetForts();
        const int enemyMissing[3] = {2, 1, 2};
        for (size_t i = 0; i < 3; ++i)
            if (auto f = Nth(enemy, i)) f->missingHP = enemyMissing[i];
        battle.roundNumber = 10;
        battle.GetPlayer(0)->ChangeMaxMana(10);
        battle.GetPlayer(1)->ChangeMaxMana(10);
        battle.GetPlayer(0)->ChangeMana(10);
        battle.GetPlayer(1)->ChangeMana(10);
    });
}

namespace {

std::optional<engine::Vec3> EnemyDie1(Step& s, engine::Vec3 offset) {
    return s.AtCard(Nth(s.computer.GetDice(), 1).get(), offset);
}

void B3T1b(Step& s) {
    s.Instruction(R(kB3, "01"), kOrigin, Type::Right);
    s.Swap(R(kB3, "00"), R(kB3, "01"));
}
void B3T1(Step& s) { s.Prompt("Battle03TutorialInformation01", B3T1b); }

void B3T2(Step& s) {
    s.Hide();
    s.Instruction(R(kB3, "02"), EnemyDie1(s, kLeft * 2.5f), Type::Right);
    s.Swap(R(kB3, "01"), R(kB3, "02"));
}

void B3T3c(Step& s) {
    s.Instruction(R(kB3, "03"), kOrigin, Type::Right);
    s.Swap(R(kB3, "02"), R(kB3, "03"));
}
void B3T3b(Step& s) { s.Prompt("Battle03TutorialInformation03", B3T3c); }
void B3T3(Step& s) {
    s.Hide();
    s.Info("Battle03TutorialInformation02", EnemyDie1(s, kRight * 2.5f), Type::Left, B3T3b);
}

void B3T4c(Step& s) {
    s.Instruction(R(kB3, "04"), s.AtCard(ComputerFort(s, 1).get(), kRight * 2.5f), Type::Left);
    s.Swap(R(kB3, "03"), R(kB3, "04"));
}
void B3T4b(Step& s) { s.Prompt("Battle03TutorialInformation05", B3T4c); }
void B3T4(Step& s) {
    s.Hide();
    s.Prompt("Battle03TutorialInformation04", B3T4b);
}

void B3T5b(Step& s) {
    s.Instruction(R(kB3, "05"), s.At(Anchor::EndTurnButton, kLeft * 2.5f), Type::Right);
    s.Swap(R(kB3, "04"), R(kB3, "05"));
}
void B3T5(Step& s) {
    s.Hide();
    s.Prompt("Battle03TutorialInformation06", B3T5b);
}

void B3T6b(Step& s) {
    s.Instruction(R(kB3, "06"), s.AtCard(ComputerFort(s, 1).get(), kRight * 2.5f), Type::Left);
    s.Add(R(kB3, "06"));
    s.Save();
}
void B3T6(Step& s) {
    s.Hide();
    s.Prompt("Battle03TutorialInformation07", B3T6b);
}

}  // namespace

void Battle03Tutorial::GameEventOccured(const GameEventPtr& e) {
    Player* computer = Computer();
    if (!e || !Human() || !computer || !TheBattle()) return;

    if (As<GameEventTutorialStarted>(e)) {
        for (const auto& die : computer->GetDice()) {
            die->ChangeNumber(5);
            die->ChangeToShield(die->laneIndex);
        }
        SummonNew<TutorialRedCreature08>(*computer, 1, 0);
        SummonNew<TutorialRedCreature12>(*computer, 1, 1);
        Queue(B3T1);
        tutorial::AddRestriction(*computer, R(kB3, "00"));
        runData->SaveRun();
    }
    if (As<GameEventUnitSummoned>(e)) {
        const int summons = Count<GameEventUnitSummoned>();
        if (summons == 3) Queue(B3T2);
        if (summons == 4) Queue(B3T4);
    }
    if (As<GameEventUnitAfterWarcry>(e) && Count<GameEventUnitAfterWarcry>() == 1) Queue(B3T3);
    if (As<GameEventAfterSpellCast>(e) && Count<GameEventAfterSpellCast>() == 1) Queue(B3T5);
    if (IsPhaseBegun(*e, GamePhase::Combat) && e->currentPlayerIndex == 0 &&
        Count<GameEventTurnPhaseBegun>([](const GameEvent& x) { return x.currentPhase == GamePhase::Combat; }) == 1) {
        tutorial::RemoveRestriction(*computer, R(kB3, "05"));
        Queue(B3T6);
    }
    if (As<GameEventBeforeUnitAttacksFort>(e)) Queue(HideOnly);
}

// ==== Battle 4 ==============================================================================

Battle04::Battle04() {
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

void Battle04::SetupRestOfBattle() {
    tutorial::SetUpTutorial(*this, std::make_shared<Battle04Tutorial>(), 6, 5, [](Battle& battle) {
        for (const auto& fort : battle.GetPlayer(1)->GetForts()) fort->missingHP = 1;
        battle.roundNumber = 5;
        battle.GetPlayer(0)->ChangeMaxMana(7);
        battle.GetPlayer(1)->ChangeMaxMana(7);
        battle.GetPlayer(0)->ChangeMana(7);
        battle.GetPlayer(1)->ChangeMana(7);
        battle.GetPlayer(0)->ShuffleDrawPile();
        battle.GetPlayer(1)->ShuffleDrawPile();
    });
}

bool Battle04::PlayMainPhase(Player* player) {
    Battle* battle = player ? player->GetBattle() : nullptr;
    if (!battle || battle->roundNumber == 5) return false;
    int summons = 0;
    for (const auto& e : battle->GetEventsThisTurn()) summons += EventCast<GameEventUnitSummoned>(e) != nullptr;
    if (summons > 1) return false;
    return PvEBattle::PlayMainPhase(player);
}

TargetPtr Battle04::BuildAttackTarget(Player* player) {
    Battle* battle = player ? player->GetBattle() : nullptr;
    Player* opponent = player ? player->GetOpponent() : nullptr;
    if (!battle || !opponent) return nullptr;
    bool attackedBefore = false;
    for (const auto& e : battle->gameEvents)
        if (EventCast<GameEventUnitAttackDeclared>(e) && e->currentPlayerIndex == 1) attackedBefore = true;
    auto fort = Nth(opponent->GetForts(), attackedBefore ? 1 : 2);
    if (!fort) return nullptr;
    for (const auto& unit : player->GetBoardUnits())
        for (const auto& t : unit->GetTargets(false))
            if (t && t->defenderSaveID == fort->saveID) return ai::AttackTarget(fort->saveID, unit->saveID);
    return nullptr;
}

namespace {

void B4T1c(Step& s) {
    s.Instruction(R(kB4, "01"), kOrigin, Type::Right);
    s.Swap(R(kB4, "00"), R(kB4, "01"));
}
void B4T1b(Step& s) { s.Prompt("Battle04TutorialInformation02", B4T1c); }
void B4T1(Step& s) { s.Prompt("Battle04TutorialInformation01", B4T1b); }

void B4T2(Step& s) {
    s.Hide();
    s.Instruction(R(kB4, "02"), kUp + kLeft * 4.0f, Type::Left);
    s.Swap(R(kB4, "01"), R(kB4, "02"));
}

void B4T3(Step& s) {
    s.Hide();
    s.Instruction(R(kB4, "03"), kRight * 4.0f + kUp, Type::Right);
    s.Swap(R(kB4, "02"), R(kB4, "03"));
}

void B4T4b(Step& s) {
    s.Instruction(R(kB4, "04"), s.At(Anchor::EndTurnButton, kLeft * 2.5f), Type::Right);
    s.Swap(R(kB4, "03"), R(kB4, "04"));
}
void B4T4(Step& s) {
    s.Hide();
    s.Prompt("Battle04TutorialInformation03", B4T4b);
}

void B4T5(Step& s) {
    s.Hide();
    s.Instruction(R(kB4, "05"), s.At(Anchor::EndTurnButton, kLeft * 2.5f), Type::Right);
    s.Add(R(kB4, "05"));
    s.Save();
}

void B4T7(Step& s) {
    s.Hide();
    s.Prompt("Battle04TutorialInformation04");
    s.Remove(R(kB4, "05"));
}

}  // namespace

void Battle04Tutorial::GameEventOccured(const GameEventPtr& e) {
    Player* computer = Computer();
    if (!e || !Human() || !computer || !TheBattle()) return;

    if (As<GameEventTutorialStarted>(e)) {
        for (const auto& die : computer->GetDice()) {
            die->ChangeNumber(5);
            die->ChangeToShield(die->laneIndex);
        }
        for (int lane = 0; lane < 3; ++lane)
            for (int slot = 0; slot < 2; ++slot) SummonNew<TutorialYellowCreature04>(*computer, lane, slot);
        Queue(B4T1);
        tutorial::AddRestriction(*computer, R(kB4, "00"));
        runData->SaveRun();
    }
    if (As<GameEventTrapPlaced>(e)) {
        const int traps = Count<GameEventTrapPlaced>();
        if (traps == 1) Queue(B4T2);
        if (traps == 2) Queue(B4T4);
    }
    if (As<GameEventUnitSummoned>(e) && Count<GameEventUnitSummoned>() == 7) Queue(B4T3);
    auto humanPhase = [](GamePhase phase) {
        return [phase](const GameEvent& x) { return x.currentPhase == phase && x.currentPlayerIndex == 0; };
    };
    if (IsPhaseBegun(*e, GamePhase::Combat) && e->currentPlayerIndex == 0 &&
        Count<GameEventTurnPhaseBegun>([](const GameEvent& x) { return x.currentPhase == GamePhase::Combat; }) == 1) {
        tutorial::RemoveRestriction(*computer, R(kB4, "04"));
        Queue(B4T5);
    }
    if (IsPhaseBegun(*e, GamePhase::End) && e->currentPlayerIndex == 0 &&
        Count<GameEventTurnPhaseBegun>(humanPhase(GamePhase::End)) == 1)
        Queue(HideOnly);
    if (IsPhaseBegun(*e, GamePhase::Main) && e->currentPlayerIndex == 0 &&
        Count<GameEventTurnPhaseBegun>(humanPhase(GamePhase::Main)) == 2)
        Queue(B4T7);
}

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
