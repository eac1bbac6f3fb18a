#pragma once
// The test-mode opponent, its three battles and the five test cards: the debug battles that the
// title and collection screens start in test mode. None of this is part of the campaign or the draft.
#include "game/interfaces.h"
#include "game/room_battle.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {

// A simpler computer player: the costliest card first on a random target, each fort attacked
// only by a creature of its own lane, the first creature able to block blocks.
class TestAIBattle : public RoomBattle {
    FB_CLASS(TestAIBattle)
public:
    bool PlayMainPhase(Player* player) override;
    TargetPtr BuildAttackTarget(Player* player) override;
    std::shared_ptr<Unit> ChooseDefender(Player* player) override;
    TargetPtr ChooseWarcryTarget(const CardPtr& warcryCard) override;
};

// Five TestUnitYellow, then five TestUnitRed.
class TestBattle : public TestAIBattle {
    FB_CLASS(TestBattle)
public:
    TestBattle();
};

// Every Yellow card of the catalogue.
class TestYellowBattle : public TestAIBattle {
    FB_CLASS(TestYellowBattle)
public:
    TestYellowBattle();
};

// No cards of its own: whoever starts it fills enemyCards first.
class TestDeckBuilderBattle : public TestAIBattle {
    FB_CLASS(TestDeckBuilderBattle)
};

// ---- test cards ----

// 2/3; its warcry sets one of the opponent's visible dice to 1.
class TestUnitYellow : public Unit, public IWarcry {
    FB_CLASS(TestUnitYellow)
public:
    TestUnitYellow();
    bool RequiresWarcryTarget() override { return true; }
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

// 1/3 Assassin.
class TestUnitRed : public Unit {
    FB_CLASS(TestUnitRed)
public:
    TestUnitRed();
};

// 3/3 Invade.
class TestUnitGreen : public Unit {
    FB_CLASS(TestUnitGreen)
public:
    TestUnitGreen();
};

// Cost 1: +2 power and +2 hit points on an own creature until the end of the turn.
class TestSpellYellow : public Spell {
    FB_CLASS(TestSpellYellow)
public:
    TestSpellYellow();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// A trap that does nothing: no targets of its own, so in hand it can only be set.
class TestSpellTrapYellow : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(TestSpellTrapYellow)
public:
    TestSpellTrapYellow();
    void PerformCastSpell(const TargetPtr&) override {}
    void GameEventOccured(const std::shared_ptr<GameEvent>&) override {}
};

}  // namespace fb
