/*
 * Builds a small two-player battle, moves cards into place, drives the battle by commands and
 * steps, and turns its event log into text that tests can compare. A test arranges cards first,
 * then calls Mark, acts, and reads the events from mark_ to the end of the log. Arranging helpers
 * return null when a card cannot be made, so callers check the result before using it. Acting
 * helpers assert the current step first, which fixes the order: StartCombat from the main step,
 * then Attack, then Block once the battle is in its defending step.
 */
#include "support/card_battle.h"

#include <algorithm>
#include <sstream>

#include "cards/register_cards.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "game/game_events.h"
#include "game/registry.h"

namespace fb::test {

// Takes attacks from the front, so they are made in the order the test queued them; an empty queue
// gives null, meaning no attack.
TargetPtr CardTestRoom::BuildAttackTarget(Player*) {
    if (attacks.empty()) return nullptr;
    TargetPtr next = attacks.front();
    attacks.erase(attacks.begin());
    return next;
}

void CardBattle::SetUp() {
    // Set-up can run several times in one test. Aliases are keyed by card address, which a new
    // card might reuse, and the mark is an index into the old battle's log, so both must go.
    aliases_.clear();
    mark_ = 0;
    RegisterGameClasses();
    RegisterAllCards();
    Registry::Cards().Add<FillerCard>();
    Registry::Rooms().Add<CardTestRoom>();
    engine::RulesRandom().Seed(1234);

    run = std::make_shared<RunData>();
    room = std::make_shared<CardTestRoom>();
    run->currentRoom = room;
    run->battle = std::make_shared<Battle>();
    Battle& battle = *run->battle;
    // The battle and its players get the run's bare pointer, so the run has to outlive their use
    // of it.
    battle.runData = run.get();
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_shared<Player>();
        p->runData = run.get();
        p->playerIndex = i;
        p->maxMana = 10;
        p->currentMana = 10;
        battle.players.push_back(p);
    }
    battle.startingPlayerIndex = 0;
    // SetTurn and P reach the battle through run, so run->battle must already be assigned and the
    // players added before the loop below.
    SetTurn(0);
    for (int i = 0; i < 2; ++i) {
        Player& p = P(i);
        for (int lane = 0; lane < 3; ++lane) {
            auto fort = std::make_shared<Fort>();
            fort->cardLocation = CardLocation::Forts;
            fort->laneIndex = lane;
            p.AddCard(fort, false);
        }
        for (int lane = 0; lane < 3; ++lane) {
            auto die = std::make_shared<Dice>();
            die->cardLocation = CardLocation::Limbo;
            die->laneIndex = lane;
            p.AddCard(die, false);
        }
        for (int n = 0; n < 8; ++n) p.AddCard(std::make_shared<FillerCard>(), true);
    }
}

// An unknown id is a non-fatal failure: the test goes on with a null card. MakeAs also gives null
// for a card of another type, but records no failure for that, so the caller has to assert.
CardPtr CardBattle::Make(const std::string& id) {
    CardPtr card = Card::GetCardByUniqueID(id);
    EXPECT_TRUE(card) << "no card class " << id;
    return card;
}

CardPtr CardBattle::InHand(int p, const std::string& id) {
    CardPtr card = Make(id);
    if (!card) return nullptr;
    P(p).AddCard(card, true);
    card->DrawCard(nullptr, false);
    return card;
}

std::shared_ptr<Unit> CardBattle::Summon(int p, const std::string& id, int lane, int slot) {
    auto unit = MakeAs<Unit>(id);
    if (!unit) return nullptr;
    P(p).AddCard(unit, true);
    P(p).SummonUnit(unit, lane, slot);
    return unit;
}

CardPtr CardBattle::SetTrap(int p, const std::string& id, int lane) {
    CardPtr card = Make(id);
    if (!card) return nullptr;
    P(p).AddCard(card, true);
    P(p).PlaceTrap(card, lane);
    return card;
}

CardPtr CardBattle::InDrawPile(int p, const std::string& id, int depth) {
    CardPtr card = Make(id);
    if (!card) return nullptr;
    Player& player = P(p);
    player.AddCard(card, true);
    // Arrangement only: put it before the depth-th draw-pile card of the list.
    auto& cards = player.cards;
    // The card is taken out before any position is looked up, since erasing could invalidate
    // iterators and the card would count itself as a draw-pile card.
    cards.erase(std::find(cards.begin(), cards.end(), card));
    int seen = 0;
    // With depth 3, three draw-pile cards are passed and the card goes in before the fourth; cards
    // in other zones are not counted. If the pile has no more than depth cards, the position stays
    // at the end of the list.
    auto at = cards.end();
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        if ((*it)->cardLocation != CardLocation::DrawPile) continue;
        if (seen++ == depth) {
            at = it;
            break;
        }
    }
    cards.insert(at, card);
    return card;
}

CardPtr CardBattle::InDiscard(int p, const std::string& id) {
    CardPtr card = Make(id);
    if (!card) return nullptr;
    P(p).AddCard(card, true);
    card->DiscardCard(nullptr);
    return card;
}

std::shared_ptr<Dice> CardBattle::DieOf(int p, int index) {
    auto dice = P(p).GetDice();
    // The checked access throws for an index outside the list; a negative one becomes a huge size
    // and throws too.
    return dice.at(static_cast<size_t>(index));
}

std::shared_ptr<Fort> CardBattle::FortOf(int p, int lane) {
    for (auto& f : P(p).GetForts())
        if (f->laneIndex == lane) return f;
    return nullptr;
}

std::shared_ptr<Dice> CardBattle::ShieldDie(int p, int lane, int number, Faction colour) {
    // The die is picked by lane number, wherever it lies now. After a fresh set-up the first
    // EtchDie for a player takes die 0, so a later ShieldDie on lane 0 would take that same die.
    auto die = DieOf(p, lane);
    die->faction = colour;
    die->ChangeNumber(number);
    die->ChangeToShield(lane);
    return die;
}

std::shared_ptr<Dice> CardBattle::EtchDie(const std::shared_ptr<Unit>& unit, int number, Faction colour) {
    for (auto& die : unit->player->GetDice()) {
        if (die->cardLocation != CardLocation::Limbo) continue;
        die->faction = colour;
        die->ChangeNumber(number);
        die->AugmentUnit(unit.get());
        return die;
    }
    ADD_FAILURE() << "no hidden die left to put on " << unit->GetClassName();
    return nullptr;
}

void CardBattle::SetTurn(int p, int round) {
    Battle& battle = B();
    // The fields are written directly, so no step is run and no turn event is raised. The main
    // step set here is what StartCombat requires.
    battle.currentPlayerIndex = p;
    battle.roundNumber = round;
    battle.currentPhase = GamePhase::Main;
    battle.currentStep = GameStep::Main;
}

void CardBattle::EmptyDrawPile(int p) {
    // Only the location changes; the cards keep their places in the player's list.
    for (auto& card : P(p).GetCardsAtLocation(CardLocation::DrawPile)) card->cardLocation = CardLocation::DiscardPile;
}

TargetPtr CardBattle::Naming(const TargetList& list, const CardPtr& defender) {
    for (auto& t : list)
        if (defender && t->defenderSaveID == defender->saveID) return t;
    return nullptr;
}

TargetPtr CardBattle::TargetNaming(const CardPtr& card, const CardPtr& defender, bool forAI) {
    return Naming(card->GetTargets(forAI), defender);
}

TargetPtr CardBattle::Place(int p, CardLocation zone, int lane, int slot) {
    for (auto& t : P(p).GetAllTargets())
        if (t->defenderSaveID == -1 && t->cardLocation == zone && t->laneIndex == lane && t->slotIndex == slot)
            return t;
    ADD_FAILURE() << "no such place";
    return nullptr;
}

void CardBattle::Play(const CardPtr& card, const TargetPtr& target) {
    ASSERT_TRUE(card);
    ASSERT_TRUE(target) << "no target for " << card->GetClassName();
    B().PlayerCommand(card, target, true);
}

void CardBattle::StartCombat() {
    // Guards against advancing from another step. A fatal assertion leaves only this helper, so
    // the calling test continues after it.
    ASSERT_EQ(B().currentStep, GameStep::Main);
    B().NextStep();
}

void CardBattle::Attack(const std::shared_ptr<Unit>& attacker, const CardPtr& defender) {
    ASSERT_EQ(B().currentStep, GameStep::Attacking);
    TargetPtr target = Naming(attacker->GetValidAttackingTargets(false), defender);
    if (!target) {
        // An attack the rules would not offer (to show that a listener still hears it):
        // build the declaration by hand.
        target = std::make_shared<Target>();
        target->defenderSaveID = defender->saveID;
        target->cardLocation = defender->cardLocation;
        target->laneIndex = defender->laneIndex;
        target->playerIndex = defender->player ? defender->player->playerIndex : -1;
    }
    B().PlayerCommand(attacker, target, true);
}

void CardBattle::Block(const std::shared_ptr<Unit>& blocker) {
    ASSERT_EQ(B().currentStep, GameStep::Defending);
    TargetList targets = blocker->GetTargets(false);
    ASSERT_FALSE(targets.empty()) << blocker->GetClassName() << " cannot block";
    B().PlayerCommand(blocker, targets.front(), true);
}

void CardBattle::EndTurn() {
    const int before = B().currentPlayerIndex;
    const int round = B().roundNumber;
    for (int guard = 0; guard < 20; ++guard) {
        // Either change shows that the turn has passed. The checks come before each step, so the
        // turn must pass within 19 steps: the twentieth is followed by the failure, not by another
        // check.
        if (B().currentPlayerIndex != before || B().roundNumber != round) return;
        // The battle waits here for a discard, which the test has to make itself.
        if (B().currentStep == GameStep::EndOfTurnDiscard) return;
        for (auto& e : B().gameEvents)
            if (dynamic_cast<GameEventGameEnded*>(e.get())) return;
        B().NextStep();
    }
    ADD_FAILURE() << "the turn did not end";
}

void CardBattle::Mark() { mark_ = B().gameEvents.size(); }

// An alias wins over the built-in names. Without one, two cards of the same class get the same
// label, so a test that must tell them apart needs Alias. A die not found among its owner's dice
// falls back to its class name.
std::string CardBattle::Label(const Card* card) const {
    if (!card) return "-";
    if (auto it = aliases_.find(card); it != aliases_.end()) return it->second;
    const int p = card->player ? card->player->playerIndex : -1;
    if (dynamic_cast<const Fort*>(card)) return std::string("P").append(std::to_string(p)).append(".Fort").append(std::to_string(card->laneIndex));
    if (dynamic_cast<const Dice*>(card) && card->player) {
        auto dice = card->player->GetDice();
        for (size_t i = 0; i < dice.size(); ++i)
            if (dice[i].get() == card) return "P" + std::to_string(p) + ".Die" + std::to_string(i);
    }
    return card->GetClassName();
}

std::string CardBattle::Label(int32_t saveID) const {
    if (saveID == -1) return "-";
    CardPtr card = run->GetCardBySaveID(saveID);
    // An id that the run cannot resolve is still shown, for example as "#17".
    return card ? Label(card.get()) : std::string("#").append(std::to_string(saveID));
}

namespace {
std::string ShortName(const GameEvent& e) {
    std::string name = e.GetClassName();
    // The prefix has nine letters: "GameEventUnitDestroyed" becomes "UnitDestroyed".
    if (name.rfind("GameEvent", 0) == 0) name = name.substr(9);
    return name;
}

bool IsLocationField(const std::string& key) {
    // Integer fields listed here are printed as location names; a location field with another key
    // would appear as a bare number.
    return key == "oldLocation" || key == "newLocation" || key == "cardLocation" || key == "oldCardLocation";
}
}  // namespace

std::vector<std::string> CardBattle::CardTrace() const {
    // Names are compared whole. UnitHealed lines are dropped whatever caused the heal, while
    // TurnEnded is not listed and stays in the trace.
    static const std::vector<std::string> kMachine = {"TurnPhaseBegun", "TurnStepBegun", "TurnStarted",
                                                      "RoundChanged", "UnitHealed"};
    std::vector<std::string> out;
    for (auto& line : Trace()) {
        const std::string name = line.substr(0, line.find(' '));
        if (std::find(kMachine.begin(), kMachine.end(), name) == kMachine.end()) out.push_back(line);
    }
    return out;
}

std::vector<std::string> CardBattle::EventNames() const {
    std::vector<std::string> out;
    const auto& log = run->battle->gameEvents;
    // One name per event, unfiltered: BlackBattle subtracts this count from the log size to find
    // the mark again, so skipping events here would shift its range.
    for (size_t i = mark_; i < log.size(); ++i) out.push_back(ShortName(*log[i]));
    return out;
}

int CardBattle::CountEvents(const std::string& shortName) const {
    auto names = EventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), shortName));
}

std::vector<std::string> CardBattle::Trace(const std::vector<std::string>& only) const {
    // The base event's members are the snapshot; only the record's own fields are shown.
    json::Json base = json::Json::object();
    {
        // A plain event writes just the shared fields; their keys are used below to leave those
        // fields out of each line.
        GameEvent plain;
        json::JsonWriter w(base);
        plain.WriteFields(w);
    }
    std::vector<std::string> out;
    const auto& log = run->battle->gameEvents;
    for (size_t i = mark_; i < log.size(); ++i) {
        GameEvent& e = *log[i];
        const std::string name = ShortName(e);
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        std::ostringstream line;
        line << name;
        // Phase and step belong to the base event, whose fields are left out below, so these two
        // events print them by hand.
        if (name == "TurnPhaseBegun") line << " " << ToString(e.currentPhase);
        if (name == "TurnStepBegun") line << " " << ToString(e.currentStep);
        json::Json own = json::Json::object();
        json::JsonWriter w(own);
        e.WriteFields(w);
        for (auto& [key, value] : own.items()) {
            if (base.contains(key)) continue;
            // The key must have something before the suffix: "unitSaveID" is resolved to a label,
            // a bare "SaveID" is not.
            const bool isSaveID = key.size() > 6 && key.compare(key.size() - 6, 6, "SaveID") == 0;
            line << " " << key << "=";
            if (isSaveID && value.is_number_integer()) {
                line << Label(value.get<int32_t>());
            } else if (IsLocationField(key) && value.is_number_integer()) {
                line << ToString(static_cast<CardLocation>(value.get<int32_t>()));
            } else if (key == "target" && value.is_object()) {
                // A target that names a card prints its label; a bare place prints as
                // location@lane/slot, so lane 1, slot 0 ends in "@1/0".
                const int32_t def = value.value("defenderSaveID", -1);
                if (def != -1)
                    line << Label(def);
                else
                    line << ToString(static_cast<CardLocation>(value.value("cardLocation", 0))) << "@"
                         << value.value("laneIndex", -1) << "/" << value.value("slotIndex", -1);
            } else if (value.is_array()) {
                // Integers in an array are taken as save ids whatever the key, so -1 prints as
                // "-"; a list of plain numbers would be labelled the same way.
                line << "[";
                for (size_t k = 0; k < value.size(); ++k)
                    line << (k ? "," : "") << (value[k].is_number_integer() ? Label(value[k].get<int32_t>()) : value[k].dump());
                line << "]";
            } else {
                line << value.dump();
            }
        }
        out.push_back(line.str());
    }
    return out;
}

}  // namespace fb::test
