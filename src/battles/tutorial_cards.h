#pragma once
// The cards of tutorial battles 1 to 4: copies and variants of catalogue cards, tuned so that
// each lesson plays out as scripted. They never enter a collection or a deck. Each shows the
// picture of the catalogue card it copies; its name and text are looked up under its own id.
// A few carry limits that hold only in tutorial battle 2 (the run's current room is a Battle02).
#include "cards/mechanisms/warcry.h"
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {

// 2 mana 3/2. In tutorial battle 2 it is never summoned or moved into the computer's lane 2.
class TutorialRedCreature01 final : public Unit {
    FB_CLASS(TutorialRedCreature01)
public:
    TutorialRedCreature01();
    TargetList GetTargets(bool forAI) override;
};

// 4 mana 6/3.
class TutorialRedCreature08 final : public Unit {
    FB_CLASS(TutorialRedCreature08)
public:
    TutorialRedCreature08();
};

// 4 mana 5/4.
class TutorialRedCreature09 final : public Unit {
    FB_CLASS(TutorialRedCreature09)
public:
    TutorialRedCreature09();
};

// 4 mana 1/9. With a die on it, it gains Invade when its owner's combat begins. Blue cards
// cannot target it.
class TutorialRedCreature12 final : public Unit, public IGameEventOccurred, public IPreventTargeting {
    FB_CLASS(TutorialRedCreature12)
public:
    TutorialRedCreature12();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
    bool CanCardTarget(Card* card, const TargetPtr& target) override;
};

// 4 mana 4/5. It cannot attack in the human's combat of round 2 of tutorial battle 2.
class TutorialYellowCreature02 final : public Unit {
    FB_CLASS(TutorialYellowCreature02)
public:
    TutorialYellowCreature02();
    TargetList GetOverridableTargets(bool forAI) override;
};

// 1 mana 1/2.
class TutorialYellowCreature04 final : public Unit {
    FB_CLASS(TutorialYellowCreature04)
public:
    TutorialYellowCreature04();
};

// 3 mana 1/5, may be set as a trap. Set, it springs when an enemy creature hits its owner's
// shield die of its lane and the lane has room: it lands on the board in the lane's first free
// unit slot.
class TutorialYellowCreature05 final : public Unit, public ITrap, public IGameEventOccurred {
    FB_CLASS(TutorialYellowCreature05)
public:
    TutorialYellowCreature05();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// 2 mana 2/3. In the human's round 3 of tutorial battle 2 no fourth one joins three on the board.
class TutorialYellowCreature06 final : public Unit {
    FB_CLASS(TutorialYellowCreature06)
public:
    TutorialYellowCreature06();
    TargetList GetValidSummonTargets(bool forAI) override;
};

// 2 mana 3/1. Creatures with 1 power or less cannot block it.
class TutorialYellowCreature07 final : public Unit, public IPreventBlock {
    FB_CLASS(TutorialYellowCreature07)
public:
    TutorialYellowCreature07();
    bool CanUnitBlock(Unit* card, Unit* attacker) override;
};

// 3 mana 3/4. On the board it cannot be moved in the human's round-3 main step of tutorial
// battle 2.
class TutorialYellowCreature09 final : public Unit {
    FB_CLASS(TutorialYellowCreature09)
public:
    TutorialYellowCreature09();
    TargetList GetOverridableTargets(bool forAI) override;
};

// 3 mana 3/3. Warcry: an enemy die becomes 1 (only the dice the targeting hooks allow). When a
// shield blocks it, that die becomes 1.
class TutorialYellowCreature13 final : public Unit, public TargetedWarcry, public IGameEventOccurred {
    FB_CLASS(TutorialYellowCreature13)
public:
    TutorialYellowCreature13();
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// 5 mana spell on an enemy fort: 3 damage to each enemy creature of that lane, then to each
// enemy shield of that lane. Fort break: 3 damage to each enemy creature of the broken fort's lane.
class TutorialYellowSpell05 final : public Spell, public IFortBreak {
    FB_CLASS(TutorialYellowSpell05)
public:
    TutorialYellowSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& gameEvent) override;
};

// 2 mana trap: when an enemy creature hits its owner's shield die of its lane, every enemy
// creature takes 2 damage.
class TutorialYellowSpell06 final : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(TutorialYellowSpell06)
public:
    TutorialYellowSpell06();
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Adds the thirteen classes to the card registry.
void RegisterTutorialCards();

}  // namespace fb
