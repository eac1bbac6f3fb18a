/*
 * Decides the computer player's moves: main-phase plays, attacks, blocks and warcry targets. The
 * decision methods gather candidate targets from the rules, strike out unwanted ones, order or
 * shuffle the rest and hand the first workable choice to the battle. While they look, a Search
 * keeps the rules' answers for one battle, and nested calls share it. A command changes the
 * battle, so the helpers close the search before giving it, and the main phase returns right after
 * one move. ScopedCommandCheck lets a caller veto commands and choose the random source used while
 * a move is carried out.
 */
#include "battles/pve_battle.h"

#include <algorithm>
#include <map>
#include <optional>

#include "cards/effects/effects.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/interfaces.h"
#include "game/modifier_order.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/shuffle.h"
#include "game/spell.h"
#include "game/unit.h"

namespace fb {

namespace ai {

// ---- the search ----

struct Search::State {
    const Battle* battle = nullptr;
    // The cost, power and hit-point lists the rules keep while an event snapshot is taken:
    // the same holds here, nothing changes until the search ends.
    std::optional<SnapshotModifierScope> modifiers;
    // (save id, card) of every card of the battle, sorted by id; of equal ids the first in
    // player and list order, the one the run's own lookup finds. Made on the first lookup;
    // the entries point into the players' lists, which nothing changes during the search.
    std::vector<std::pair<int32_t, const CardPtr*>> cardsBySaveID;
    // A flag of its own, because an empty index may also mean that no lookup has been made yet.
    bool cardsIndexed = false;
    // Answers of GetTargets by card and forAI value, since the same card can give different lists
    // for the two.
    std::map<std::pair<const Card*, bool>, TargetList> targets;
    // The search that was open for another battle when this one began; it becomes current again
    // when this one ends.
    State* previous = nullptr;
};

namespace {

// Head of the chain of open searches, shared by the whole program. The states belong to their
// Search objects; this pointer owns nothing.
Search::State*& OpenSearch() {
    static Search::State* open = nullptr;
    return open;
}

// The open search when it is one for `battle`.
Search::State* OpenSearchFor(const Battle* battle) {
    Search::State* open = OpenSearch();
    return open && battle && open->battle == battle ? open : nullptr;
}

}  // namespace

Search::Search(const Player* player) {
    const Battle* battle = player ? player->GetBattle() : nullptr;
    // A search nested in one for the same battle keeps own_ empty and does nothing, so the outer
    // one goes on serving both and is not closed early by the inner destructor.
    if (!battle || OpenSearchFor(battle)) return;
    own_ = std::make_unique<State>();
    State& s = *own_;
    s.battle = battle;
    s.modifiers.emplace(*battle);
    s.previous = OpenSearch();
    OpenSearch() = own_.get();
}

Search::~Search() {
    // A command may already have closed this search through EndOpen. The comparison then fails and
    // a search of another battle further down the chain is left alone.
    if (own_ && OpenSearch() == own_.get()) EndOpen();
}

// Closes the current search ahead of its owner's destructor. The cached lists and card pointers
// must go before a move, because the move can change costs, powers and the players' card lists.
// The State object itself lives on until its Search is destroyed.
void Search::EndOpen() {
    State* open = OpenSearch();
    if (!open) return;
    open->modifiers.reset();
    open->cardsBySaveID.clear();
    open->targets.clear();
    OpenSearch() = open->previous;
}

// Returns a copy, so callers can erase from it, sort it or shuffle it without spoiling the stored
// list. The Target objects inside are still shared and must not be altered. Without an open search
// for the card's battle the rules are asked directly.
TargetList TargetsOf(Card& card, bool forAI) {
    Search::State* open = OpenSearchFor(card.GetBattle());
    if (!open) return card.GetTargets(forAI);
    auto [it, added] = open->targets.try_emplace({&card, forAI});
    if (added) it->second = card.GetTargets(forAI);
    return it->second;
}

// Finds the card standing at a target, or null for a free place. Within a search the first call
// indexes all cards and later ones use a binary search.
CardPtr HeldCard(const Player& player, const TargetPtr& target) {
    if (!target || !player.runData) return nullptr;
    Search::State* open = OpenSearchFor(player.runData->battle.get());
    if (!open) return target->GetDefenderCard(player.runData);
    // -1 marks a target that names no card.
    if (target->defenderSaveID == -1) return nullptr;
    auto& cards = open->cardsBySaveID;
    if (!open->cardsIndexed) {
        for (const auto& p : open->battle->players) {
            if (!p) continue;
            for (const CardPtr& c : p->cards)
                if (c) cards.emplace_back(c->saveID, &c);
        }
        std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        open->cardsIndexed = true;
    }
    // lower_bound lands on the first entry of equal ids: with ids 7, 3, 7 sorted to 3, 7, 7, a
    // lookup of 7 returns the card that came first in the lists.
    auto it = std::lower_bound(cards.begin(), cards.end(), target->defenderSaveID,
                               [](const auto& entry, int32_t id) { return entry.first < id; });
    return it != cards.end() && it->first == target->defenderSaveID ? *it->second : nullptr;
}

std::shared_ptr<Fort> FortOfLane(const Player& player, int laneIndex) {
    for (auto& fort : player.GetForts())
        if (fort->laneIndex == laneIndex) return fort;
    return nullptr;
}

// Not the opposite of LaneFortFallen: for a lane without a fort both return false.
bool LaneFortLiving(const Player& player, int laneIndex) {
    auto fort = FortOfLane(player, laneIndex);
    return fort && fort->GetHP() > 0;
}

bool LaneFortFallen(const Player& player, int laneIndex) {
    auto fort = FortOfLane(player, laneIndex);
    return fort && fort->GetHP() <= 0;
}

int LivingFortCount(const Player& player) {
    int count = 0;
    for (auto& fort : player.GetForts())
        if (fort->GetHP() > 0) ++count;
    return count;
}

// Adds up the dice by lane alone, wherever they lie: a 3 and a 5 in the lane give 8, no dice give
// 0.
int LaneDiceSum(const Player& player, int laneIndex) {
    int sum = 0;
    for (auto& die : player.GetDice())
        if (die->laneIndex == laneIndex) sum += die->currentNumber;
    return sum;
}

bool CarriesDie(Unit& unit) { return unit.GetAumentingDice() != nullptr; }

bool NamesCard(const TargetList& targets, int saveID) {
    return std::any_of(targets.begin(), targets.end(),
                       [saveID](const TargetPtr& t) { return t && t->defenderSaveID == saveID; });
}

// The order of the list is the order of preference, so callers sort or shuffle before calling.
TargetPtr FirstAffordable(Card& card, const TargetList& targets) {
    for (const TargetPtr& target : targets)
        if (target && card.CanAffordCost(target)) return target;
    return nullptr;
}

namespace {
ScopedCommandCheck*& InnermostCheck() {
    static ScopedCommandCheck* innermost = nullptr;
    return innermost;
}
}  // namespace

// Checks form a chain through previous_, read before this object is made the innermost. They must
// therefore be destroyed in the reverse order of their creation, as local variables are.
ScopedCommandCheck::ScopedCommandCheck(Check check, engine::RangeSource* rules)
    : check_(std::move(check)), rules_(rules), previous_(InnermostCheck()) {
    InnermostCheck() = this;
}

ScopedCommandCheck::~ScopedCommandCheck() { InnermostCheck() = previous_; }

// Asks the innermost check alone; outer ones are not consulted. With no check, or an empty
// function, every command passes.
bool ScopedCommandCheck::Passes(Player& player, const CardPtr& card, const TargetPtr& target) {
    const ScopedCommandCheck* check = InnermostCheck();
    return !check || !check->check_ || check->check_(player, card, target);
}

void ScopedCommandCheck::Move(const std::function<void()>& move) {
    const ScopedCommandCheck* check = InnermostCheck();
    if (!check || !check->rules_) return move();
    // Installed just around the move, so draws made earlier while choosing, such as shuffling the
    // targets, do not come from this source.
    engine::ScopedRulesSource rules(*check->rules_);
    move();
}

// Hands a command to the battle. True means that it was given, not that it had the intended
// effect.
bool GiveCommand(Player& player, const CardPtr& card, const TargetPtr& target, bool isPlay) {
    Battle* battle = player.GetBattle();
    if (!battle || !card || !target) return false;
    // Asked before the search is closed: after a refusal nothing has changed, so the caller can go
    // on to its next card with the cached answers.
    if (!ScopedCommandCheck::Passes(player, card, target)) return false;
    Search::EndOpen();
    ScopedCommandCheck::Move([&] { battle->PlayerCommand(card, target, isPlay); });
    return true;
}

// Tries a single target. If the command check refuses the first affordable one, the card is given
// up without trying the others.
bool PlayOnFirstAffordable(Player& player, const CardPtr& card, const TargetList& targets) {
    if (!player.GetBattle() || !card) return false;
    return GiveCommand(player, card, FirstAffordable(*card, targets), true);
}

// Affects cards that are both creature and trap; others return at once. Such a card may lie in a
// trap slot or on the board, and this removes the trap slots of lanes that already have a placed
// trap while board places stay.
void DropOccupiedTrapSlotsForTrapUnit(const Player& player, const CardPtr& card, TargetList& targets) {
    if (!card || !card->Kinds().unit || !card->Kinds().trap) return;
    const CardList traps = player.GetPlacedTraps();
    auto laneHasTrap = [&](int lane) {
        return std::any_of(traps.begin(), traps.end(), [lane](const CardPtr& t) { return t->laneIndex == lane; });
    };
    std::erase_if(targets, [&](const TargetPtr& t) {
        if (!t) return true;
        CardPtr held = HeldCard(player, t);
        const bool trapSlot = t->cardLocation == CardLocation::Traps || (held && held->cardLocation == CardLocation::Traps);
        return trapSlot && laneHasTrap(t->laneIndex);
    });
}

// An empty accept lets every creature through. Returns null when none qualifies; powers 3, 1, 1
// give the second creature.
std::shared_ptr<Unit> Weakest(const std::vector<std::shared_ptr<Unit>>& units, const std::function<bool(Unit&)>& accept) {
    std::shared_ptr<Unit> best;
    int bestPower = 0;
    for (const auto& unit : units) {
        if (!unit || (accept && !accept(*unit))) continue;
        const int power = unit->GetPower();
        if (!best || power < bestPower) {  // strict: the first of equal powers stays
            best = unit;
            bestPower = power;
        }
    }
    return best;
}

TargetPtr AttackTarget(int defenderSaveID, int attackerSaveID) {
    auto target = std::make_shared<Target>();
    target->defenderSaveID = defenderSaveID;
    target->sourceCardSaveID = attackerSaveID;
    return target;
}

namespace {

bool CarriesAssassin(const Unit& unit) {
    for (const auto& related : unit.GetRelatedCards())
        if (dynamic_cast<const Assassin*>(related.get())) return true;
    return false;
}

}  // namespace

// Without a battle the answer is false, so no attack is ruled out on this ground.
bool FutileAttack(const Player& player, int attackerSaveID, int defenderSaveID) {
    const Battle* battle = player.GetBattle();
    return battle && battle->IsFutileAttack(attackerSaveID, defenderSaveID);
}

// Looks for an assassin to attack the opponent's weakest creature. If none can reach that one, the
// answer is null; the next weakest is not tried.
TargetPtr AssassinAttack(Player& player) {
    Search search(player);
    Player* enemy = player.GetOpponent();
    if (!enemy) return nullptr;
    auto weakest = Weakest(enemy->GetBoardUnits());
    if (!weakest) return nullptr;
    // The attacker is left at -1 while candidates are tested, and filled in once one of them
    // qualifies.
    auto target = AttackTarget(weakest->saveID, -1);
    for (const auto& unit : player.GetBoardUnits()) {
        if (!CarriesAssassin(*unit) || FutileAttack(player, unit->saveID, weakest->saveID) || !unit->CanAttack(target))
            continue;
        // Cards that refuse this attack take it out of the attacker's targets.
        if (!NamesCard(TargetsOf(*unit, false), weakest->saveID)) continue;
        target->sourceCardSaveID = unit->saveID;
        return target;
    }
    return nullptr;
}

// Checks the die's own targets while the search is still open, then closes it because placing the
// die changes the battle. A null creature, as from a failed choice, gives false.
bool PlaceDieOn(const std::shared_ptr<Dice>& die, const std::shared_ptr<Unit>& unit) {
    if (!die || !unit) return false;
    if (!NamesCard(TargetsOf(*die, true), unit->saveID)) return false;
    Search::EndOpen();
    ScopedCommandCheck::Move([&] { die->AugmentUnit(unit.get()); });
    return true;
}

std::shared_ptr<Unit> WeakestUndiedTargetOf(Player& player, const std::shared_ptr<Dice>& die) {
    if (!die) return nullptr;
    Search search(player);
    const TargetList dieTargets = TargetsOf(*die, true);
    return Weakest(player.GetBoardUnits(),
                   [&](Unit& u) { return !CarriesDie(u) && NamesCard(dieTargets, u.saveID); });
}

// Null when no attack is under way or when its source is not a creature.
std::shared_ptr<Unit> CurrentAttacker(const Player& defendingPlayer) {
    Battle* battle = defendingPlayer.GetBattle();
    if (!battle || !battle->attackingTarget || !defendingPlayer.runData) return nullptr;
    return std::dynamic_pointer_cast<Unit>(battle->attackingTarget->GetSourceCard(defendingPlayer.runData));
}

TargetPtr RandomWarcryTarget(const CardPtr& warcryCard) {
    auto* warcry = dynamic_cast<IWarcry*>(warcryCard.get());
    // The cast of a null card is null too, so a missing card also ends here with a warning.
    if (!warcry) {
        engine::LogWarning("ChooseWarcryTarget: " + (warcryCard ? warcryCard->GetClassName() : std::string("no card")) +
                           " has no warcry; no target");
        return nullptr;
    }
    TargetList targets;
    {
        // The inner block ends the search once the targets are listed, before the random draw.
        Search search(warcryCard->player);
        targets = warcry->GetValidWarcryTargets(true);
    }
    if (targets.empty()) return nullptr;
    // The upper bound is exclusive, as the result is used as an index: three targets give 0, 1 or
    // 2. An empty list must have returned before this.
    const int index = engine::RulesSource().Range(0, static_cast<int>(targets.size()));
    return targets[static_cast<size_t>(index)];
}

// Orders the player's creatures by key, lowest first, and returns the first that has anything to
// block. Pairs compare by their first number and then the second, so (0, 5) comes before (1, 0);
// equal keys keep board order.
std::shared_ptr<Unit> FirstBlockerBy(Player* player,
                                     const std::function<std::pair<int, int>(Unit& unit, Unit& attacker)>& key) {
    if (!player) return nullptr;
    Search search(*player);
    auto attacker = CurrentAttacker(*player);
    if (!attacker) {
        engine::LogWarning("ChooseDefender: no attacking creature; no block");
        return nullptr;
    }
    auto units = player->GetBoardUnits();
    StableOrderBy(units, [&](const std::shared_ptr<Unit>& u) { return key(*u, *attacker); });
    for (const auto& unit : units)
        if (!TargetsOf(*unit, false).empty()) return unit;
    return nullptr;
}

}  // namespace ai

using namespace ai;

namespace {

// The hand cards of the player that are T, in list order.
template <class T>
std::vector<std::shared_ptr<T>> HandOf(const Player& player) {
    std::vector<std::shared_ptr<T>> out;
    for (const CardPtr& card : player.cards) {
        if (!card || card->cardLocation != CardLocation::Hand) continue;
        T* t = nullptr;
        if constexpr (std::is_same_v<T, Unit>) t = card->Kinds().unit;
        else if constexpr (std::is_same_v<T, Spell>) t = card->Kinds().spell;
        else t = dynamic_cast<T*>(card.get());
        // Builds a pointer that shares ownership with the card but points at its T part, so the
        // card stays alive as long as the entry does.
        if (t) out.emplace_back(card, t);
    }
    return out;
}

}  // namespace

// Makes at most one move: the steps run in order of priority and the first that succeeds ends the
// call. False means no step found a move. The search opened here is shared by the steps, which
// would otherwise each start their own.
bool PvEBattle::PlayMainPhase(Player* player) {
    if (!player) return false;
    Search search(*player);
    if (PlayAmbushCards(player)) return true;
    if (PlayCreaturesWithoutReplacing(player)) return true;
    if (!noReplacing && (ReplaceCheaperCreatures(player) || ReplaceWeakerCreatures(player))) return true;
    if (PlayOffensiveSpells(player)) return true;
    if (PlayDefensiveSpells(player)) return true;
    if (MoveUnitsToDefendForts(player)) return true;
    return !noEtching && EtchDiceIfSafe(player);
}

// ---- main-phase steps ----

bool PvEBattle::PlayAmbushCards(Player* player) {
    if (!player) return false;
    Search search(*player);
    const CardList traps = player->GetPlacedTraps();
    auto laneHasTrap = [&](int lane) {
        return std::any_of(traps.begin(), traps.end(), [lane](const CardPtr& t) { return t->laneIndex == lane; });
    };
    for (const CardPtr& card : player->GetCardsAtLocation(CardLocation::Hand)) {
        if (!card->Kinds().trap) continue;
        TargetList targets = TargetsOf(*card, true);
        // Leaves free places, without trap slots in lanes that already have a trap and without
        // lanes whose own fort has fallen. A lane that has no fort at all is not struck out.
        std::erase_if(targets, [&](const TargetPtr& t) {
            return !t || HeldCard(*player, t) || (t->cardLocation == CardLocation::Traps && laneHasTrap(t->laneIndex)) ||
                   LaneFortFallen(*player, t->laneIndex);
        });
        Shuffle(targets);
        if (PlayOnFirstAffordable(*player, card, targets)) return true;
    }
    return false;
}

// Expects a player that is not null; PlayCreaturesWithoutReplacing checks this first. The order of
// handUnits decides which creature is tried first.
bool PvEBattle::PlayCreaturesWithoutReplacingFrom(Player* player, const std::vector<std::shared_ptr<Unit>>& handUnits) {
    Search search(*player);
    const auto board = player->GetBoardUnits();
    auto ownUnitAt = [&](int lane, int slot) {
        return std::any_of(board.begin(), board.end(),
                           [&](const std::shared_ptr<Unit>& u) { return u->laneIndex == lane && u->slotIndex == slot; });
    };
    for (const auto& unit : handUnits) {
        TargetList targets = TargetsOf(*unit, true);
        std::erase_if(targets, [&](const TargetPtr& t) {
            if (!t) return true;
            // Board places are compared by lane and slot with the player's own creatures, other
            // places by the card they hold.
            if (t->cardLocation != CardLocation::Board) return HeldCard(*player, t) != nullptr;
            return ownUnitAt(t->laneIndex, t->slotIndex);
        });
        DropOccupiedTrapSlotsForTrapUnit(*player, unit, targets);
        // Lanes with a living own fort come first, the rest stay as a fallback. If the fort of
        // lane 0 has fallen and those of 1 and 2 stand, the lanes are tried as 1, 2, 0.
        StableOrderBy(targets, [&](const TargetPtr& t) { return LaneFortLiving(*player, t->laneIndex) ? 0 : 1; });
        if (PlayOnFirstAffordable(*player, unit, targets)) return true;
    }
    return false;
}

bool PvEBattle::PlayCreaturesWithoutReplacing(Player* player) {
    if (!player) return false;
    Search search(*player);
    return PlayCreaturesWithoutReplacingFrom(player, HandOf<Unit>(*player));
}

namespace {

// Replaces an own creature that is worse by `key` than the hand creature, or fills a free place.
bool ReplaceCreatures(Player& player, const std::function<int(Unit&)>& key) {
    Search search(player);
    for (const auto& unit : HandOf<Unit>(player)) {
        const int own = key(*unit);
        TargetList targets = TargetsOf(*unit, true);
        std::erase_if(targets, [&](const TargetPtr& t) {
            if (!t) return true;
            if (t->cardLocation != CardLocation::Board) return false;
            auto standing = std::dynamic_pointer_cast<Unit>(HeldCard(player, t));
            // Equal keys are struck out too, so a replacement must be a real gain: a hand creature
            // with key 4 may replace a 3 but not a 4. An empty place has no standing creature and
            // stays in the list.
            return standing && key(*standing) >= own;
        });
        DropOccupiedTrapSlotsForTrapUnit(player, unit, targets);
        Shuffle(targets);
        if (PlayOnFirstAffordable(player, unit, targets)) return true;
    }
    return false;
}

// Tries the hand spells of one kind in hand order, each on a random affordable target.
bool PlaySpells(Player& player, bool offensive) {
    Search search(player);
    for (const auto& spell : HandOf<Spell>(player)) {
        if (spell->isOffensive != offensive) continue;
        TargetList targets = TargetsOf(*spell, true);
        Shuffle(targets);
        if (PlayOnFirstAffordable(player, spell, targets)) return true;
    }
    return false;
}

}  // namespace

bool PvEBattle::ReplaceCheaperCreatures(Player* player) {
    if (!player) return false;
    return ReplaceCreatures(*player, [](Unit& u) { return u.GetCost(nullptr); });
}

bool PvEBattle::ReplaceWeakerCreatures(Player* player) {
    if (!player) return false;
    return ReplaceCreatures(*player, [](Unit& u) { return u.GetPower(); });
}

bool PvEBattle::PlayOffensiveSpells(Player* player) { return player && PlaySpells(*player, true); }

bool PvEBattle::PlayDefensiveSpells(Player* player) { return player && PlaySpells(*player, false); }

// Moves the first creature found in a lane whose own fort has fallen to the first empty slot in a
// lane whose fort still stands. Other creatures in fallen lanes are left for a later call.
bool PvEBattle::MoveUnitsToDefendForts(Player* player) {
    if (!player) return false;
    Battle* battle = player->GetBattle();
    if (!battle) return false;
    Search search(*player);
    std::shared_ptr<Unit> mover;
    for (const auto& unit : player->GetBoardUnits())
        if (LaneFortFallen(*player, unit->laneIndex)) {
            mover = unit;
            break;
        }
    if (!mover) return false;
    for (const TargetPtr& slot : player->GetEmptyUnitSlots()) {
        if (!LaneFortLiving(*player, slot->laneIndex)) continue;
        // The last argument marks the command as a move of a card already on the board rather than
        // a play from the hand.
        return GiveCommand(*player, mover, slot, false);
    }
    return false;
}

// Puts a die onto a creature when its lane can spare it: the lane's fort has fallen, or at least
// two untapped creatures guard it.
bool PvEBattle::EtchDiceIfSafe(Player* player) {
    if (!player) return false;
    Search search(*player);
    const auto board = player->GetBoardUnits();
    const auto dice = player->GetDice();
    for (const auto& fort : player->GetForts()) {
        const int lane = fort->laneIndex;
        const auto guards = std::count_if(board.begin(), board.end(), [lane](const std::shared_ptr<Unit>& u) {
            return u->laneIndex == lane && !u->tapped;
        });
        // A fort with 5 hit points and one untapped guard is passed over; with two guards, or with
        // the fort at 0, the lane goes on to the die lookup.
        if (fort->GetHP() > 0 && guards < 2) continue;
        auto die = std::find_if(dice.begin(), dice.end(), [lane](const std::shared_ptr<Dice>& d) { return d->laneIndex == lane; });
        if (die == dice.end()) continue;
        // The first fort that qualifies decides: its lane's first die goes to the weakest creature.
        return PlaceDieOn(*die, WeakestUndiedTargetOf(*player, *die));
    }
    return false;
}

// ---- attacks, blocks, warcries ----

bool PvEBattle::DefaultCaution(int ownLivingForts, int enemyLivingForts) {
    // Attack freely with all three forts standing or with more forts than the enemy. With 2 own
    // against 2 enemy forts caution is on, with 2 against 1 it is off.
    return ownLivingForts != 3 && enemyLivingForts >= ownLivingForts;
}

TargetPtr PvEBattle::BuildAttackTarget(Player* player) { return BuildAttackTargetWith(player, DefaultCaution); }

// Picks one enemy fort and then one attacker for it, after giving an assassin's attack precedence.
// cautionOn receives the own and the enemy's living fort counts, in that order; an empty function
// means no caution.
TargetPtr PvEBattle::BuildAttackTargetWith(Player* player, const std::function<bool(int, int)>& cautionOn) {
    if (!player) return nullptr;
    Player* enemy = player->GetOpponent();
    if (!enemy) return nullptr;
    Search search(*player);
    if (auto assassin = AssassinAttack(*player)) return assassin;

    const bool caution = cautionOn && cautionOn(LivingFortCount(*player), LivingFortCount(*enemy));

    // Each own creature with its attack targets, asked once.
    struct Attacker {
        std::shared_ptr<Unit> unit;
        TargetList targets;
    };
    std::vector<Attacker> attackers;
    int maxPower = 0;
    for (const auto& unit : player->GetBoardUnits()) {
        Attacker a{unit, TargetsOf(*unit, false)};
        const bool hitsFort = std::any_of(a.targets.begin(), a.targets.end(), [&](const TargetPtr& t) {
            CardPtr held = HeldCard(*player, t);
            return held && held->Kinds().fort;
        });
        // Sums the power of creatures that can target some fort, not necessarily the one chosen
        // later. If none can, the sum stays 0 and no fort passes the filter below unless its dice
        // sum is negative.
        if (hitsFort) maxPower += unit->GetPower();
        attackers.push_back(std::move(a));
    }

    std::vector<std::shared_ptr<Fort>> forts;
    // A fort is worth attacking when its lane's dice sum is below the combined power. With powers
    // 2 and 3, a lane with dice worth 4 stays and one worth 5 is dropped.
    for (const auto& fort : enemy->GetForts())
        if (fort->GetHP() > 0 && LaneDiceSum(*enemy, fort->laneIndex) < maxPower) forts.push_back(fort);
    if (forts.empty()) return nullptr;
    // Hit points of the lane's creatures plus its dice: creatures with 2 and 3 hit points and a
    // die of 4 make 9. The fort's own hit points do not count.
    auto defence = [&](const std::shared_ptr<Fort>& fort) {
        int hp = 0;
        for (const auto& unit : enemy->GetUnitsInLane(fort->laneIndex)) hp += unit->GetHP();
        return hp + LaneDiceSum(*enemy, fort->laneIndex);
    };
    StableOrderBy(forts, defence);
    // A reference into forts, used by the lambda below, so the vector must not change from here
    // on. If no creature may attack this fort, no other fort is tried.
    const auto& fort = forts.front();

    // First creature in board order that may attack the chosen fort without futility and meets the
    // extra condition; an empty function sets none.
    auto first = [&](const std::function<bool(const Unit&)>& extra) -> std::shared_ptr<Unit> {
        for (const auto& a : attackers)
            if (NamesCard(a.targets, fort->saveID) && !FutileAttack(*player, a.unit->saveID, fort->saveID) &&
                (!extra || extra(*a.unit)))
                return a.unit;
        return nullptr;
    };
    std::shared_ptr<Unit> attacker;
    if (!caution) {
        attacker = first({});
    } else {
        // Under caution, creatures from lanes whose own fort has already fallen go first, as they
        // leave no standing fort behind.
        attacker = first([&](const Unit& u) { return LaneFortFallen(*player, u.laneIndex); });
        if (!attacker) {
            const auto dice = player->GetDice();
            attacker = first([&](const Unit& u) {
                return std::any_of(dice.begin(), dice.end(), [&](const std::shared_ptr<Dice>& d) {
                    // Otherwise the attacker's lane must hold a die of 5 or more. If no lane
                    // qualifies, there is no attack.
                    return d->laneIndex == u.laneIndex && d->currentNumber > 4;
                });
            });
        }
    }
    if (!attacker) return nullptr;
    return AttackTarget(fort->saveID, attacker->saveID);
}

std::shared_ptr<Unit> PvEBattle::ChooseDefender(Player* player) {
    // Blockers that would kill the attacker first.
    return FirstBlockerBy(player, [](Unit& u, Unit& attacker) { return std::pair(u.GetPower() > attacker.GetHP() ? 0 : 1, 0); });
}

TargetPtr PvEBattle::ChooseWarcryTarget(const CardPtr& warcryCard) { return RandomWarcryTarget(warcryCard); }

}  // namespace fb
