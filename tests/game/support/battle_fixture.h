#pragma once
// Fixture cards and a fixture opponent for whole battles played through calls only, before the
// real catalogue and strategies exist: creatures with chosen stats, a trap creature, a damage
// spell, an ambush trap that stops an attacker, a warcry creature, the Invade keyword, and a
// room battle whose computer plays creatures, attacks forts and blocks like the base.
#include <memory>
#include <string>
#include <vector>

#include "game/battle.h"
#include "game/card.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/spell.h"
#include "game/unit.h"
#include "game/support/simple_decisions.h"

namespace fb::fixture {

class FixtureCreature : public Unit {
    FB_CLASS(FixtureCreature)
public:
    explicit FixtureCreature(int power = 2, int hp = 2, int cost = 1) {
        faction = Faction::Red;
        initialPower = power;
        initialHP = hp;
        initialCost = cost;
    }
};

// A creature that may also be set face down.
class FixtureTrapCreature : public Unit, public ITrap {
    FB_CLASS(FixtureTrapCreature)
public:
    FixtureTrapCreature() {
        faction = Faction::Green;
        initialPower = 1;
        initialHP = 3;
        initialCost = 3;
    }
};

// Deals xValue damage to the unit it targets; its targets are the enemy board units.
class FixtureBoltSpell : public Spell {
    FB_CLASS(FixtureBoltSpell)
public:
    FixtureBoltSpell() {
        faction = Faction::Red;
        initialCost = 1;
        xValue = 1;
    }
    TargetList GetOverridableTargets(bool forAI) override;
    void PerformCastSpell(const TargetPtr& target) override;
};

// A set trap that springs when an enemy unit declares an attack: xValue 0 destroys the attacker,
// 1 taps it. Then it is discarded.
class FixtureAmbushTrap : public Spell, public ITrap, public IGameEventOccurred {
    FB_CLASS(FixtureAmbushTrap)
public:
    FixtureAmbushTrap() { initialCost = 4; }
    void GameEventOccured(const GameEventPtr& gameEvent) override;
};

// Warcry: xValue 0 needs a target (an enemy board unit) and deals it 1 damage; xValue 1 needs
// none and gives its owner 1 mana.
class FixtureWarcryCreature : public Unit, public IWarcry {
    FB_CLASS(FixtureWarcryCreature)
public:
    FixtureWarcryCreature() {
        faction = Faction::Blue;
        initialPower = 1;
        initialHP = 1;
        initialCost = 2;
    }
    bool RequiresWarcryTarget() override { return xValue == 0; }
    TargetList GetValidWarcryTargets(bool forAI) override;
    void PerformWarcry(const TargetPtr& target) override;
};

class Invade : public Effect {
    FB_CLASS(Invade)
};

// An effect with no rule of its own.
class FixtureMark : public Effect {
    FB_CLASS(FixtureMark)
};

// A creature born with Invade (an innate keyword, applied when it joins its player).
class FixtureInvaderCreature : public Unit {
    FB_CLASS(FixtureInvaderCreature)
public:
    FixtureInvaderCreature() {
        faction = Faction::Black;
        initialPower = 2;
        initialHP = 2;
        initialCost = 2;
        innateEffects.push_back(std::make_shared<Invade>());
    }
};

// A creature whose power grows by the damage it has taken (power 1, 5 hit points).
class FixtureEnragedCreature : public Unit, public IPowerModifier {
    FB_CLASS(FixtureEnragedCreature)
public:
    FixtureEnragedCreature() {
        initialPower = 1;
        initialHP = 5;
        initialCost = 2;
    }
    int ModifyPower(Unit* sourceUnit, const TargetPtr& target) override {
        return sourceUnit == this ? target->amount + missingHP : target->amount;
    }
};

// A creature whose unblocked attacks deal 2 to a fort.
class FixtureSiegeCreature : public Unit {
    FB_CLASS(FixtureSiegeCreature)
public:
    FixtureSiegeCreature() {
        faction = Faction::Red;
        initialPower = 1;
        initialHP = 2;
        initialCost = 2;
    }
    int GetFortDamage() override { return 2; }
};

// The fixture computer: plays the first affordable hand card on its first bare target, attacks
// the first enemy target of its first ready unit, blocks like the base, and gives a warcry its
// first valid target.
class FixtureOpponentBattle : public RoomBattle {
    FB_CLASS(FixtureOpponentBattle)
public:
    FixtureOpponentBattle() { noInitialShuffle = false; }
    bool PlayMainPhase(Player* player) override;
    TargetPtr BuildAttackTarget(Player* player) override;
    TargetPtr ChooseWarcryTarget(const CardPtr& warcryCard) override;
    int mainPhaseMoves = 0;  // not saved; counts the moves of the whole battle
};

// Registers the fixture classes (safe to call more than once).
void RegisterFixtureClasses();

// A run in a fixture room battle whose decks are made of the given card ids.
struct Game {
    std::unique_ptr<RunData> run;
    std::shared_ptr<RoomBattle> room;
    Battle& battle() const { return *run->battle; }
    Player& human() const { return *run->battle->players[0]; }
    Player& computer() const { return *run->battle->players[1]; }
};

struct GameOptions {
    std::vector<std::string> humanDeck;  // default: 40 FixtureCreature
    std::vector<std::string> enemyDeck;  // default: 40 FixtureCreature
    bool noMulligan = true;
    bool noInitialShuffle = true;
    int startingPlayerIndex = 0;
    bool setup = true;  // run SetupRestOfBattle
    std::string roomClass = "FixtureOpponentBattle";
};

inline GameOptions WithRoom(const std::string& roomClass) {
    GameOptions options;
    options.roomClass = roomClass;
    return options;
}

Game MakeGame(const GameOptions& options = {});

// A battle that is in the human's main step of round `round` (1 or more), with empty boards.
Game MakeGameInRound(int round, const GameOptions& options = {});

// The class names of the events logged from index `from` on.
std::vector<std::string> EventNames(const Battle& battle, size_t from = 0);
// Count of logged events of that class.
int CountEvents(const Battle& battle, const std::string& className);

// Puts a new fixture creature of `player` on the board (added, then summoned).
std::shared_ptr<Unit> PlaceUnit(Player& player, int lane, int slot, int power = 2, int hp = 2);
std::shared_ptr<Unit> PlaceUnit(Player& player, int lane, int slot, const std::shared_ptr<Unit>& unit);

// A target naming a card (as the target lists make them).
// A bare place of `player`'s side.
TargetPtr PlaceOf(const Player& player, CardLocation location, int lane, int slot);

// Checks the invariants of a battle after a call: every card in exactly one list, unique save
// ids, mana within 0..10. Returns the first problem found, or an empty string.
std::string CheckInvariants(const Battle& battle);

// Plays the human's side of the current decision the simple way: mulligan nothing, discard the
// first surplus cards, give a warcry its first target, play the first affordable card on the
// first free slot, attack with every ready unit, block never. Returns false when the battle has
// ended or nothing could be done.
bool PlayHumanDecision(Game& game);

}  // namespace fb::fixture
