#pragma once
// PvEBattle: the computer player of every campaign, tutorial and draft battle. It answers the
// rules engine's four questions (main-phase action, next attack, blocker, warcry target) with
// fixed rules. The main phase is made of eight steps; each performs at most one action and
// says whether it did. The strategies reorder the steps and change the attack and block rules.
//
// The opponent keeps no state between calls: every call rebuilds its lists from the battle of
// the player it is given (never from the run's current room), so the same object can also
// drive player 0 in tools and tests.
#include <algorithm>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

#include "game/card.h"
#include "game/room_battle.h"
#include "game/target.h"

namespace fb {

namespace engine {
class RangeSource;
}

class Dice;
class Fort;
class Player;
class Unit;

class PvEBattle : public RoomBattle {
    FB_CLASS(PvEBattle)
public:
    // The default main phase never etches dice.
    bool noEtching = false;
    // The default main phase never replaces creatures.
    bool noReplacing = false;

    template <class V>
    void Fields(V& v) {
        RoomBattle::Fields(v);
        v("noEtching", noEtching);
        v("noReplacing", noReplacing);
    }
    FB_SAVED_FIELDS()

    bool PlayMainPhase(Player* player) override;
    TargetPtr BuildAttackTarget(Player* player) override;
    std::shared_ptr<Unit> ChooseDefender(Player* player) override;
    TargetPtr ChooseWarcryTarget(const CardPtr& warcryCard) override;

protected:
    // ---- main-phase steps, in slot order ----
    virtual bool EtchDiceIfSafe(Player* player);
    virtual bool MoveUnitsToDefendForts(Player* player);
    virtual bool PlayDefensiveSpells(Player* player);
    virtual bool PlayOffensiveSpells(Player* player);
    virtual bool ReplaceWeakerCreatures(Player* player);
    virtual bool ReplaceCheaperCreatures(Player* player);
    virtual bool PlayCreaturesWithoutReplacing(Player* player);
    virtual bool PlayAmbushCards(Player* player);

    // The attack rule with caution decided by `cautionOn(ownLiving, enemyLiving)`.
    TargetPtr BuildAttackTargetWith(Player* player, const std::function<bool(int, int)>& cautionOn);
    // The default caution: on when not all three own forts stand and the enemy has at least as
    // many standing forts as the computer.
    static bool DefaultCaution(int ownLivingForts, int enemyLivingForts);
    // Step 2 with the hand units tried in the given order.
    bool PlayCreaturesWithoutReplacingFrom(Player* player, const std::vector<std::shared_ptr<Unit>>& handUnits);
};

// ---- shared rules of the computer's choices (also used by the test opponent) ----
namespace ai {

// One search for the computer's move. Nothing in the battle changes while the computer looks
// for its move, so what the search asks again and again is found once: the rules' cost, power
// and hit-point modifier lists, each card's targets (TargetsOf) and the cards by save id
// (HeldCard). A Search opened while one is open for the same battle joins it. The helpers
// below that make a move (PlayOnFirstAffordable, GiveCommand, PlaceDieOn) end the open search
// first, since the move changes the battle; a search is never left open across a move.
class Search {
public:
    explicit Search(const Player& player) : Search(&player) {}
    // No search without a player or a battle.
    explicit Search(const Player* player);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    // Ends the open search, joined or not: later questions go to the rules again.
    static void EndOpen();

    struct State;  // what the search found (pve_battle.cpp)

private:
    std::unique_ptr<State> own_;  // null when this search joined an open one
};

// card.GetTargets(forAI), asked once per open search for each card (a new list on every call,
// so the caller may reorder it; the targets in it are shared between the calls).
TargetList TargetsOf(Card& card, bool forAI);

// The card the target names in the player's run (found by its save id), or null.
CardPtr HeldCard(const Player& player, const TargetPtr& target);
// The player's fort of that lane, or null.
std::shared_ptr<Fort> FortOfLane(const Player& player, int laneIndex);
// The lane's own fort exists and has hit points left / has none left.
bool LaneFortLiving(const Player& player, int laneIndex);
bool LaneFortFallen(const Player& player, int laneIndex);
int LivingFortCount(const Player& player);
// The total number shown by the player's dice of that lane.
int LaneDiceSum(const Player& player, int laneIndex);
// A creature of the player (any lane) carries one of the player's dice.
bool CarriesDie(Unit& unit);
// Whether the list holds a target naming the card (by save id).
bool NamesCard(const TargetList& targets, int saveID);
// The first of the targets the card can afford, or null.
TargetPtr FirstAffordable(Card& card, const TargetList& targets);
// The battle's command for the card and target, given after ending the open search; false
// without a battle, card or target, or when the command check in place refuses it.
bool GiveCommand(Player& player, const CardPtr& card, const TargetPtr& target, bool isPlay);
// A check every command passes before GiveCommand gives it, in place while the object lives:
// how a tool that plays a side by a strategy stands in for the battle screen's own checks (a hand
// card the screen would not let the player pick up). Checks nest; the innermost one decides.
class ScopedCommandCheck {
public:
    using Check = std::function<bool(Player& player, const CardPtr& card, const TargetPtr& target)>;
    // `rules`, when given, is the random source the moves are made under (the choosing may draw
    // from another: a tool's own).
    explicit ScopedCommandCheck(Check check, engine::RangeSource* rules = nullptr);
    ~ScopedCommandCheck();
    ScopedCommandCheck(const ScopedCommandCheck&) = delete;
    ScopedCommandCheck& operator=(const ScopedCommandCheck&) = delete;
    // Whether the innermost check in place lets the command through (true when none is).
    static bool Passes(Player& player, const CardPtr& card, const TargetPtr& target);
    // Runs a move (a command, a die put on a creature) under the rules' source of the innermost
    // check, or as it stands when there is none.
    static void Move(const std::function<void()>& move);

private:
    Check check_;
    engine::RangeSource* rules_;
    ScopedCommandCheck* previous_;
};
// Plays the card on the first target it can afford; true when it did.
bool PlayOnFirstAffordable(Player& player, const CardPtr& card, const TargetList& targets);
// Removes, for a trap creature, every trap-slot target of a lane that already holds one of the
// player's set traps: the computer never sets a trap creature over its own trap.
void DropOccupiedTrapSlotsForTrapUnit(const Player& player, const CardPtr& card, TargetList& targets);
// The weakest of `units` (lowest power, list order among equals) that `accept` takes, or null.
std::shared_ptr<Unit> Weakest(const std::vector<std::shared_ptr<Unit>>& units,
                              const std::function<bool(Unit&)>& accept = {});
// Whether that attack would only repeat, from the same state, one that changed nothing this
// turn (Battle::IsFutileAttack); the computer never declares it.
bool FutileAttack(const Player& player, int attackerSaveID, int defenderSaveID);
// The assassin attack: the weakest enemy creature attacked by the first own creature that
// carries an Assassin effect and has that creature among its attack targets, leaving out
// futile attacks; null when none.
TargetPtr AssassinAttack(Player& player);
// Moves the die onto the creature with Dice::AugmentUnit when the creature is among the die's
// valid targets; true when it moved.
bool PlaceDieOn(const std::shared_ptr<Dice>& die, const std::shared_ptr<Unit>& unit);
// The weakest own creature without a die that the die may be put on, or null.
std::shared_ptr<Unit> WeakestUndiedTargetOf(Player& player, const std::shared_ptr<Dice>& die);
// `items` in stable ascending order of `key`, each key computed once.
template <class T, class Key>
void StableOrderBy(std::vector<T>& items, Key key) {
    using K = decltype(key(items.front()));
    std::vector<std::pair<K, T>> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) keyed.emplace_back(key(item), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].second);
}
// A new attack target naming only the defender and the attacker.
TargetPtr AttackTarget(int defenderSaveID, int attackerSaveID);
// The creature attacking now (the source of the battle's attack in progress), or null.
std::shared_ptr<Unit> CurrentAttacker(const Player& defendingPlayer);
// The first of the defending player's board units able to block, the units in stable ascending
// order of `key(unit, attacker)`; null, with a log line, when no creature is attacking.
std::shared_ptr<Unit> FirstBlockerBy(Player* player, const std::function<std::pair<int, int>(Unit& unit, Unit& attacker)>& key);
// A uniformly random entry of the card's warcry targets for the computer; null when the card
// has no warcry or no such target.
TargetPtr RandomWarcryTarget(const CardPtr& warcryCard);

}  // namespace ai

}  // namespace fb
