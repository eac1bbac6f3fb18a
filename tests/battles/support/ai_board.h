#pragma once
// A battle arranged card by card for the computer opponent's tests: a run whose current room
// is the opponent under test, two players with forts and shield dice, and small cards with
// chosen stats. The computer is player 1 and it is its main step in round 2 unless a test
// says otherwise.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battles/pve_battle.h"
#include "battles/strategies.h"
#include "game/battle.h"
#include "game/card.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb::aitest {

class Creature : public Unit {
    FB_CLASS(AiTestCreature)
public:
    explicit Creature(int power = 2, int hp = 2, int cost = 1) {
        initialPower = power;
        initialHP = hp;
        initialCost = cost;
    }
};

class TrapCreature : public Unit, public ITrap {
    FB_CLASS(AiTestTrapCreature)
public:
    explicit TrapCreature(int cost = 1) {
        initialPower = 1;
        initialHP = 1;
        initialCost = cost;
    }
};

// A spell on enemy board creatures (or on the targets a test gives it).
class TargetSpell : public Spell {
    FB_CLASS(AiTestTargetSpell)
public:
    std::function<TargetList(TargetSpell&)> targets;
    int casts = 0;
    explicit TargetSpell(int cost = 1) { initialCost = cost; }
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr&) override { ++casts; }
};

// A trap with no targets of its own, or the ones a test gives it.
class TrapSpell : public Spell, public ITrap {
    FB_CLASS(AiTestTrapSpell)
public:
    std::function<TargetList(TrapSpell&)> extraTargets;
    explicit TrapSpell(int cost = 0) { initialCost = cost; }
    TargetList GetOverridableTargets(bool forAI) override {
        (void)forAI;
        return extraTargets ? extraTargets(*this) : TargetList{};
    }
};

// A rule card refusing the targets `refuse` names, and forcing blocks when `mustBlock` is set.
class Refuser : public BattleModifier, public IPreventTargeting, public IMustBeBlocked {
    FB_CLASS(AiTestRefuser)
public:
    std::function<bool(Card*, const TargetPtr&)> refuse;
    bool mustBlock = false;
    Refuser() { cardLocation = CardLocation::BattleModifiers; }
    bool CanCardTarget(Card* card, const TargetPtr& target) override { return !(refuse && refuse(card, target)); }
    bool MustAttackerBeBlocked(Unit*, const TargetPtr&) override { return mustBlock; }
};

// The opponents with their steps reachable from tests.
template <class Base>
class Exposed : public Base {
public:
    using Base::EtchDiceIfSafe;
    using Base::MoveUnitsToDefendForts;
    using Base::PlayAmbushCards;
    using Base::PlayCreaturesWithoutReplacing;
    using Base::PlayDefensiveSpells;
    using Base::PlayOffensiveSpells;
    using Base::ReplaceCheaperCreatures;
    using Base::ReplaceWeakerCreatures;
};

struct AiBoard {
    std::shared_ptr<RunData> run = std::make_shared<RunData>();
    Battle* battle = nullptr;
    Player* human = nullptr;
    Player* computer = nullptr;
    std::vector<std::shared_ptr<Fort>> forts[2];
    std::vector<std::shared_ptr<Dice>> dice[2];

    // `room` becomes the run's current room (may be null).
    explicit AiBoard(std::shared_ptr<RoomBattle> room = nullptr);
    ~AiBoard();

    template <class T>
    std::shared_ptr<T> Put(Player* player, std::shared_ptr<T> card, CardLocation zone, int lane = 0, int slot = 0) {
        player->AddCard(card, true);
        card->cardLocation = zone;
        card->laneIndex = lane;
        card->slotIndex = slot;
        return card;
    }
    std::shared_ptr<Creature> OnBoard(Player* player, int lane, int slot, int power = 2, int hp = 2, int cost = 1) {
        return Put(player, std::make_shared<Creature>(power, hp, cost), CardLocation::Board, lane, slot);
    }
    template <class T>
    std::shared_ptr<T> InHand(Player* player, std::shared_ptr<T> card) {
        return Put(player, std::move(card), CardLocation::Hand);
    }
    void FellFort(Player* player, int lane) { forts[player->playerIndex][static_cast<size_t>(lane)]->missingHP = 2; }
    void SetDie(Player* player, int lane, int number) { dice[player->playerIndex][static_cast<size_t>(lane)]->currentNumber = number; }
    // Gives the current attack: `attacker` attacks the fort of `lane` of the other side.
    void Attack(const std::shared_ptr<Unit>& attacker, int lane);

    // The number of logged events of class E from index `from` on.
    template <class E>
    int Count(size_t from = 0) const {
        int n = 0;
        for (size_t i = from; i < battle->gameEvents.size(); ++i)
            if (dynamic_cast<E*>(battle->gameEvents[i].get())) ++n;
        return n;
    }
    size_t LogSize() const { return battle->gameEvents.size(); }
};

}  // namespace fb::aitest
