/*
 * Gives rules tests a position they can build card by card and then probe with direct calls.
 * TestBattle holds the run; Put and its shortcuts hand a card to a player and write its place
 * straight into the fields, so no rule for playing a card is applied. The test cards fix their
 * numbers in the constructor or leave their behaviour to a std::function. After a call, a test
 * compares the events logged since a remembered size or asks for the newest event of one type.
 */
#pragma once
// A small battle for the rules tests: a run in a room battle with two players, and test cards
// whose behaviour each test sets.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle.h"
#include "game/card.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb::test {

class TestUnit : public Unit {
    FB_CLASS(TestUnit)
public:
    TestUnit(int power = 2, int hp = 2, int cost = 1) {
        initialPower = power;
        initialHP = hp;
        initialCost = cost;
    }
};

class TestTrapUnit : public Unit, public ITrap {
    FB_CLASS(TestTrapUnit)
public:
    TestTrapUnit() {
        initialPower = 1;
        initialHP = 1;
        initialCost = 5;
    }
};

class TestSpell : public Spell {
    FB_CLASS(TestSpell)
public:
    std::function<void(const TargetPtr&)> onCast;
    void PerformCastSpell(const TargetPtr& target) override {
        // Calling an empty std::function throws, so without onCast the spell simply does nothing.
        if (onCast) onCast(target);
    }
};

class TestWarcryUnit : public Unit, public IWarcry {
    FB_CLASS(TestWarcryUnit)
public:
    // Targets in the order the warcry was performed, so the size is also the number of calls.
    std::vector<TargetPtr> performed;
    bool RequiresWarcryTarget() override { return true; }
    // Makes a new Target on each call, so two calls give different pointers. The list is never
    // empty.
    TargetList GetValidWarcryTargets(bool) override { return {std::make_shared<Target>()}; }
    void PerformWarcry(const TargetPtr& target) override { performed.push_back(target); }
};

class TestTrapSpell : public Spell, public ITrap {
    FB_CLASS(TestTrapSpell)
};

class TestFortBreakSpell : public Spell, public IFortBreak {
    FB_CLASS(TestFortBreakSpell)
public:
    std::function<void(TestFortBreakSpell&)> onBreak;
    int breaks = 0;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>&) override {
        // Counted before onBreak runs, so the callback already sees its own break: breaks is 1
        // during the first call.
        ++breaks;
        if (onBreak) onBreak(*this);
    }
};

// Effects named like the keyword effects of the catalogue.
class Assassin : public Effect {
    FB_CLASS(Assassin)
};
class AssassinEOT : public Effect {
    FB_CLASS(AssassinEOT)
};
class Deadly : public Effect {
    FB_CLASS(Deadly)
};
class StackingEffect : public Effect {
    FB_CLASS(StackingEffect)
public:
    StackingEffect() { multipleInstances = true; }
};

// A rule object whose hooks each test sets; unset hooks pass the value through or allow.
class HookCard : public BattleModifier,
                 public IGameEventOccurred,
                 public ICostModifier,
                 public ITrapCostModifier,
                 public IDamageModifier,
                 public IPowerModifier,
                 public IMaxHitPointsModifier,
                 public IPreventTargeting,
                 public IPreventAttack,
                 public IPreventBlock {
    FB_CLASS(HookCard)
public:
    std::function<void(const std::shared_ptr<GameEvent>&)> onEvent;
    // Each takes the card and the value so far and returns the new value.
    std::function<int(Card*, int)> cost, trapCost, maxHP;
    std::function<int(Card*, Card*, int)> damage;
    std::function<int(Unit*, const TargetPtr&)> power;
    std::function<bool(Card*, const TargetPtr&)> target;
    std::function<bool(Unit*, const TargetPtr&)> attack;
    std::function<bool(Unit*, Unit*)> block;
    int asked = 0;  // how many hooks were asked

    // Put overwrites this zone, so a caller that uses Put has to pass BattleModifiers again.
    HookCard() { cardLocation = CardLocation::BattleModifiers; }
    void GameEventOccured(const std::shared_ptr<GameEvent>& e) override {
        // Events do not add to asked; the Modify and Can hooks below do.
        if (onEvent) onEvent(e);
    }
    // The comma operator counts the question first and then yields the conditional, so it is
    // counted even when the hook is unset. With a cost hook that adds 1, a value of 3 returns 4.
    int ModifyCost(Card* c, int v) override { return ++asked, cost ? cost(c, v) : v; }
    int ModifyTrapCost(Card* c, int v) override { return ++asked, trapCost ? trapCost(c, v) : v; }
    int ModifyDamage(Card* d, Card* s, int v) override { return ++asked, damage ? damage(d, s, v) : v; }
    // The running value arrives in the target's amount instead of an argument of its own, so the
    // target must not be null when the hook is unset.
    int ModifyPower(Unit* u, const TargetPtr& t) override { return ++asked, power ? power(u, t) : t->amount; }
    int ModifyMaxHitPoints(Card* c, int v) override { return ++asked, maxHP ? maxHP(c, v) : v; }
    bool CanCardTarget(Card* c, const TargetPtr& t) override { return ++asked, target ? target(c, t) : true; }
    bool CanUnitAttack(Unit* u, const TargetPtr& t) override { return ++asked, attack ? attack(u, t) : true; }
    bool CanUnitBlock(Unit* u, Unit* a) override { return ++asked, block ? block(u, a) : true; }
};

// Adds no behaviour: the extra interface alone tells it from HookCard.
class OverrideHookCard : public HookCard, public ISetModifierOverride {
    FB_CLASS(OverrideHookCard)
};

struct TestBattle {
    // Keeps the battle and its players alive; the raw pointers below dangle once the run is gone
    // or gets another battle.
    std::shared_ptr<RunData> run = std::make_shared<RunData>();
    std::shared_ptr<RoomBattle> room = std::make_shared<RoomBattle>();
    Battle* battle = nullptr;
    Player* p0 = nullptr;
    Player* p1 = nullptr;

    TestBattle();
    ~TestBattle();

    // Adds `card` to `player` (no create event) and puts it in `zone` at lane/slot.
    template <class T>
    std::shared_ptr<T> Put(Player* player, std::shared_ptr<T> card, CardLocation zone, int lane = 0, int slot = 0) {
        // The place is written after AddCard, so the caller's values stand whatever AddCard set.
        // Nothing checks that the slot is free.
        player->AddCard(card, true);
        card->cardLocation = zone;
        card->laneIndex = lane;
        card->slotIndex = slot;
        return card;
    }
    std::shared_ptr<TestUnit> MakeUnit(Player* player, int lane, int slot, int power = 2, int hp = 2) {
        return Put(player, std::make_shared<TestUnit>(power, hp), CardLocation::Board, lane, slot);
    }
    std::shared_ptr<TestUnit> InPile(Player* player, CardLocation zone = CardLocation::DrawPile) {
        return Put(player, std::make_shared<TestUnit>(), zone);
    }
    // Three forts and three dice in lanes 0..2 (dice as shields of their lanes).
    void AddFortsAndDice(Player* player);

    // Class names of the events logged from index `from` on.
    std::vector<std::string> EventNames(size_t from = 0) const;
    size_t LogSize() const { return battle->gameEvents.size(); }
    template <class E>
    std::shared_ptr<E> Last() const {
        // Searches backwards, so of several matching events the newest is returned. A class
        // derived from E matches too, and no match gives null.
        for (auto it = battle->gameEvents.rbegin(); it != battle->gameEvents.rend(); ++it)
            if (auto e = std::dynamic_pointer_cast<E>(*it)) return e;
        return nullptr;
    }
};

// Position of `card` in its owner's list.
int IndexIn(const Player& player, const Card& card);

}  // namespace fb::test
