/*
 * Declares six spells that reach play in different ways. 01, 05 and 06 are cast: one method lists
 * the targets that may be chosen and another carries out the spell on the one picked. 04 works the
 * same way and also has a fort break effect. 02 and 03 are traps with no cast method here, so
 * whatever they do starts from a game event passed to their handler.
 */
#pragma once
// The six Red spells.
#include "game/game_event.h"
#include "game/interfaces.h"
#include "game/spell.h"

namespace fb {

class RedSpell01 : public Spell {
    FB_CLASS(RedSpell01)
public:
    RedSpell01();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

class RedSpell02 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(RedSpell02)
public:
    RedSpell02();
    void GameEventOccured(const GameEventPtr& e) override;
};

class RedSpell03 : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(RedSpell03)
public:
    RedSpell03();
    void GameEventOccured(const GameEventPtr& e) override;
};

class RedSpell04 : public Spell, public IFortBreak {
    FB_CLASS(RedSpell04)
public:
    RedSpell04();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
    void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& e) override;
};

class RedSpell05 : public Spell {
    FB_CLASS(RedSpell05)
public:
    RedSpell05();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

class RedSpell06 : public Spell {
    FB_CLASS(RedSpell06)
public:
    RedSpell06();
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

}  // namespace fb
