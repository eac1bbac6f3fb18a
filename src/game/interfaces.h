#pragma once
// The rule interfaces through which cards, effects and battle modifiers change the rules.
// Mix them into card classes; the rules find them with dynamic_cast.
#include <memory>
#include <string>
#include <vector>

#include "game/target.h"

namespace fb {

class Card;
class Unit;
class GameEvent;
class GameEventFortBreakCardDrawn;

struct IWarcry {
    virtual ~IWarcry() = default;
    virtual bool RequiresWarcryTarget() = 0;
    virtual TargetList GetValidWarcryTargets(bool forAI) = 0;
    // `target` is null when the warcry needs none.
    virtual void PerformWarcry(const TargetPtr& target) = 0;
};

struct IFortBreak {
    virtual ~IFortBreak() = default;
    virtual void PerformFortBreak(const std::shared_ptr<GameEventFortBreakCardDrawn>& gameEvent) = 0;
};

// Marker: the card may be set face down in a lane's trap slot.
struct ITrap {
    virtual ~ITrap() = default;
};

struct IGameEventOccurred {
    virtual ~IGameEventOccurred() = default;
    virtual void GameEventOccured(const std::shared_ptr<GameEvent>& gameEvent) = 0;
};

struct ICostModifier {
    virtual ~ICostModifier() = default;
    virtual int ModifyCost(Card* card, int amount) = 0;
};

struct ITrapCostModifier {
    virtual ~ITrapCostModifier() = default;
    virtual int ModifyTrapCost(Card* card, int amount) = 0;
};

struct IDamageModifier {
    virtual ~IDamageModifier() = default;
    virtual int ModifyDamage(Card* defender, Card* sourceCard, int damageAmount) = 0;
};

// The running value is target->amount; the answer becomes the new amount.
struct IPowerModifier {
    virtual ~IPowerModifier() = default;
    virtual int ModifyPower(Unit* sourceUnit, const TargetPtr& target) = 0;
};

struct IMaxHitPointsModifier {
    virtual ~IMaxHitPointsModifier() = default;
    virtual int ModifyMaxHitPoints(Card* sourceCard, int amount) = 0;
};

// Marker: a modifier that sets the value outright; asked after every other modifier.
struct ISetModifierOverride {
    virtual ~ISetModifierOverride() = default;
};

struct IPreventTargeting {
    virtual ~IPreventTargeting() = default;
    virtual bool CanCardTarget(Card* card, const TargetPtr& target) = 0;
};

struct IPreventBlock {
    virtual ~IPreventBlock() = default;
    virtual bool CanUnitBlock(Unit* card, Unit* attacker) = 0;
};

struct IPreventAttack {
    virtual ~IPreventAttack() = default;
    virtual bool CanUnitAttack(Unit* card, const TargetPtr& target) = 0;
};

struct IMustBeBlocked {
    virtual ~IMustBeBlocked() = default;
    virtual bool MustAttackerBeBlocked(Unit* card, const TargetPtr& target) = 0;
};

struct ICanPlayCardModifier {
    virtual ~ICanPlayCardModifier() = default;
    virtual bool CanPlayCard(Card* card) = 0;
};

struct IPreventEndTurn {
    virtual ~IPreventEndTurn() = default;
    virtual bool CanEndTurn() = 0;
};

// A card-choice interface that no card implements.
struct IDiscover {
    virtual ~IDiscover() = default;
    virtual std::string GetDialogueItemID() = 0;
    virtual void PerformDiscover(const std::vector<int>& choiceIndex) = 0;
    virtual std::vector<std::shared_ptr<Card>> GetCardChoices() = 0;
    virtual int GetMinChosen() = 0;
    virtual int GetMaxChosen() = 0;
};

}  // namespace fb
