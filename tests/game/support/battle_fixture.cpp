/*
 * Builds complete battles for tests and gives their cards and computer opponent simple,
 * predictable behaviour. MakeGame registers the classes, assembles a run with both decks, copies
 * the options into the room and enters it, after which the battle can be set up. From then on the
 * cards act through their overridden hooks, with targets carrying save ids that are resolved back
 * to units through the run. The remaining helpers place units, read the battle's event log and
 * check that its card lists are consistent.
 */
#include "support/battle_fixture.h"

#include <set>

#include "game/deck.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/registry.h"

namespace fb::fixture {

namespace {

// Keeps only board places that have a defender, since a defenderSaveID of -1 marks a bare place. A
// card without an owner or an opponent gets an empty list.
TargetList EnemyBoardUnitTargets(const Card& card) {
    TargetList out;
    Player* owner = card.player;
    Player* enemy = owner ? owner->GetOpponent() : nullptr;
    if (!enemy) return out;
    for (const auto& t : enemy->GetAllTargets())
        if (t->cardLocation == CardLocation::Board && t->defenderSaveID != -1) out.push_back(t);
    return out;
}

// Gives null for a null target and also when the defender found is not a Unit, so callers need
// only one check.
std::shared_ptr<Unit> UnitNamedBy(const Card& card, const TargetPtr& target) {
    if (!target) return nullptr;
    return std::dynamic_pointer_cast<Unit>(target->GetDefenderCard(card.runData));
}

}  // namespace

TargetList FixtureBoltSpell::GetOverridableTargets(bool) { return EnemyBoardUnitTargets(*this); }

// The target is resolved at cast time; if it yields no unit, the spell fizzles instead of dealing
// damage.
void FixtureBoltSpell::PerformCastSpell(const TargetPtr& target) {
    if (auto unit = UnitNamedBy(*this, target))
        unit->TakeDamage(this, xValue);
    else
        ThisCardFizzles();
}

void FixtureAmbushTrap::GameEventOccured(const GameEventPtr& gameEvent) {
    // Events matter only while the card lies among the traps; a copy in the hand or draw pile must
    // not spring.
    if (cardLocation != CardLocation::Traps || !runData) return;
    auto declared = std::dynamic_pointer_cast<GameEventUnitAttackDeclared>(gameEvent);
    if (!declared) return;
    auto attacker = std::dynamic_pointer_cast<Unit>(runData->GetCardBySaveID(declared->unitSaveID));
    // The event carries just a save id, so the side is known only after the lookup. Attacks by the
    // trap's own side are ignored.
    if (!attacker || attacker->player == player) return;
    if (xValue == 0)
        attacker->DestroyUnit(this);
    else
        attacker->Tap(this, false);
    TriggerThisTrapAndDiscard();
}

TargetList FixtureWarcryCreature::GetValidWarcryTargets(bool) { return EnemyBoardUnitTargets(*this); }

// With xValue 0 a target that yields no unit simply has no effect. Any other xValue ignores the
// target and needs an owner to receive the mana.
void FixtureWarcryCreature::PerformWarcry(const TargetPtr& target) {
    if (xValue == 0) {
        if (auto unit = UnitNamedBy(*this, target)) unit->TakeDamage(this, 1);
    } else if (player) {
        player->ChangeMana(1);
    }
}

// Makes at most one move per call: true means a card was played, false that nothing could be.
// Returning right after the command also avoids walking on through a hand list fetched before the
// play.
bool FixtureOpponentBattle::PlayMainPhase(Player* player) {
    if (!player || !runData || !runData->battle) return false;
    Battle& battle = *runData->battle;
    for (const CardPtr& card : player->GetCardsAtLocation(CardLocation::Hand)) {
        const bool isUnit = dynamic_cast<Unit*>(card.get()) != nullptr;
        for (const TargetPtr& t : card->GetTargets(true)) {
            // Units go only to bare board places, so a creature that could also be set face down
            // is played face up here.
            if (isUnit && (t->cardLocation != CardLocation::Board || t->defenderSaveID != -1)) continue;
            // Affordability is asked per target, so one card may be refused for one target and
            // played on the next.
            if (!card->CanAffordCost(t)) continue;
            ++mainPhaseMoves;
            battle.PlayerCommand(card, t, true);
            return true;
        }
    }
    return false;
}

TargetPtr FixtureOpponentBattle::BuildAttackTarget(Player* player) {
    if (!player) return nullptr;
    for (const auto& unit : player->GetBoardUnits()) {
        for (const TargetPtr& t : unit->GetTargets(false)) {
            // The source is stamped on the target so that the returned object alone tells which
            // unit attacks. Units without targets are passed over, and null means no attack.
            t->sourceCardSaveID = unit->saveID;
            return t;
        }
    }
    return nullptr;
}

// Null covers both a card that has no warcry and a warcry with no valid target.
TargetPtr FixtureOpponentBattle::ChooseWarcryTarget(const CardPtr& warcryCard) {
    auto* warcry = dynamic_cast<IWarcry*>(warcryCard.get());
    if (!warcry) return nullptr;
    auto targets = warcry->GetValidWarcryTargets(true);
    return targets.empty() ? nullptr : targets.front();
}

void RegisterFixtureClasses() {
    auto& cards = Registry::Cards();
    cards.Add<FixtureCreature>();
    cards.Add<FixtureTrapCreature>();
    cards.Add<FixtureBoltSpell>();
    cards.Add<FixtureAmbushTrap>();
    cards.Add<FixtureWarcryCreature>();
    cards.Add<Invade>();
    cards.Add<FixtureMark>();
    cards.Add<FixtureInvaderCreature>();
    cards.Add<FixtureSiegeCreature>();
    cards.Add<FixtureEnragedCreature>();
    Registry::Rooms().Add<FixtureOpponentBattle>();
}

Game MakeGame(const GameOptions& options) {
    // Registration comes first because the decks and the room are given by class name below.
    RegisterFixtureClasses();
    Game game;
    game.run = std::make_unique<RunData>();
    RunData& run = *game.run;

    auto deck = std::make_shared<Deck>();
    deck->collectionName = "Fixture deck";
    // An empty list means the default 40 creatures, so a test cannot ask for an empty deck this
    // way.
    deck->cardIDs = options.humanDeck.empty() ? std::vector<std::string>(40, "FixtureCreature") : options.humanDeck;
    deck->saveID = run.GetNextSaveID();
    run.decks.push_back(deck);
    run.currentDeckSaveID = deck->saveID;

    // roomClass must name a kind of RoomBattle: for another room the cast gives null, and the next
    // line dereferences it.
    game.room = std::dynamic_pointer_cast<RoomBattle>(Room::Create(options.roomClass));
    game.room->noMulligan = options.noMulligan;
    // The option replaces the room's own setting. FixtureOpponentBattle turns shuffling on in its
    // constructor, yet the default options turn it off again.
    game.room->noInitialShuffle = options.noInitialShuffle;
    game.room->startingPlayerIndex = options.startingPlayerIndex;
    Deck enemy;
    enemy.cardIDs = options.enemyDeck.empty() ? std::vector<std::string>(40, "FixtureCreature") : options.enemyDeck;
    game.room->enemyCards = enemy.GetCardsInDeck();

    run.EnterNewRoom(game.room);
    if (options.setup && run.battle) game.room->SetupRestOfBattle();
    return game;
}

// Only the round number is overwritten. No rounds are played, so mana, hands and boards stay as
// MakeGame left them.
Game MakeGameInRound(int round, const GameOptions& options) {
    Game game = MakeGame(options);
    game.battle().roundNumber = round;
    return game;
}

// To see what one action logged, note gameEvents.size() before it and pass that as `from`. A start
// at or past the end gives an empty list.
std::vector<std::string> EventNames(const Battle& battle, size_t from) {
    std::vector<std::string> names;
    for (size_t i = from; i < battle.gameEvents.size(); ++i) names.push_back(battle.gameEvents[i]->GetClassName());
    return names;
}

int CountEvents(const Battle& battle, const std::string& className) {
    int n = 0;
    for (const auto& e : battle.gameEvents)
        if (e->GetClassName() == className) ++n;
    return n;
}

// The unit joins the player's cards before it is summoned, and the result is whatever SummonUnit
// returns.
std::shared_ptr<Unit> PlaceUnit(Player& player, int lane, int slot, const std::shared_ptr<Unit>& unit) {
    player.AddCard(unit, true);
    return player.SummonUnit(unit, lane, slot);
}

std::shared_ptr<Unit> PlaceUnit(Player& player, int lane, int slot, int power, int hp) {
    return PlaceUnit(player, lane, slot, std::make_shared<FixtureCreature>(power, hp));
}

// Fills in the place only; the other fields of the target keep their defaults.
TargetPtr PlaceOf(const Player& player, CardLocation location, int lane, int slot) {
    auto t = std::make_shared<Target>();
    t->cardLocation = location;
    t->laneIndex = lane;
    t->slotIndex = slot;
    t->playerIndex = player.playerIndex;
    return t;
}

std::string CheckInvariants(const Battle& battle) {
    // Both sets span the two players, so a card held by both, or an id shared between them, is
    // caught too.
    std::set<const Card*> seen;
    std::set<int> ids;
    for (const auto& player : battle.players) {
        if (player->currentMana < 0 || player->currentMana > 10)
            return "player " + std::to_string(player->playerIndex) + " has mana " + std::to_string(player->currentMana);
        if (player->maxMana < 0 || player->maxMana > 10)
            return "player " + std::to_string(player->playerIndex) + " has maximum mana " + std::to_string(player->maxMana);
        for (const CardPtr& card : player->cards) {
            // Checked before the ids, because a card listed twice would also repeat its id and be
            // reported less clearly.
            if (!seen.insert(card.get()).second) return card->GetClassName() + " sits in two places of the lists";
            if (card->player != player.get()) return card->GetClassName() + " points to the wrong owner";
            if (!ids.insert(card->saveID).second) return "save id " + std::to_string(card->saveID) + " is not unique";
        }
    }
    // A related card must have the same owner as the card that refers to it and be in that owner's
    // list.
    for (const auto& player : battle.players)
        for (const CardPtr& card : player->cards)
            for (const auto& related : card->relatedCards)
                if (related->player != player.get() || player->IndexOf(related.get()) < 0)
                    return "a related card of " + card->GetClassName() + " is not in its owner's list";
    return {};
}

bool PlayHumanDecision(Game& game) { return PlaySimpleDecision(*game.run); }

}  // namespace fb::fixture
