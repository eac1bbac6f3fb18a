// The saved form of a run: save, load and save again, continuing a loaded battle, every event
// class, the links rebuilt on load, the JSON shape, the migration and loads that fail.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/registry.h"
#include "support/battle_fixture.h"

namespace fb {
namespace {

using namespace fixture;
using json::Json;

// Returns the names in the order the object iterates them. The tests compare whole lists, so
// moving a saved field breaks them just as adding or removing one does.
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Writes the damage straight into the forts, without going through an attack or logging an event.
// The battle reaches its End step only when NextStep is called afterwards.
void FellForts(Player& player) {
    for (const auto& fort : player.GetForts()) fort->missingHP = fort->initialHP;
}

// Both decks hold 40 cards and repeat the ten kinds four times, the enemy's starting three places
// later: its first card is kinds[3], and its eighth is kinds[0]. The initial shuffle is left on,
// so a test that needs a repeatable game must seed the rules' random numbers before calling
// MakeGame with these options.
GameOptions Mixed() {
    GameOptions o;
    o.noInitialShuffle = false;
    const char* kinds[] = {"FixtureCreature",       "FixtureCreature",        "FixtureWarcryCreature",
                           "FixtureTrapCreature",   "FixtureBoltSpell",       "FixtureAmbushTrap",
                           "FixtureSiegeCreature",  "FixtureEnragedCreature", "FixtureInvaderCreature",
                           "FixtureCreature"};
    for (int i = 0; i < 40; ++i) {
        o.humanDeck.push_back(kinds[i % 10]);
        o.enemyDeck.push_back(kinds[(i + 3) % 10]);
    }
    return o;
}

// reach is a function and not a finished Game, so that each game is built inside the test, after
// the random numbers are seeded. step is where the battle must stand once reach returns.
struct Pause {
    const char* name;
    std::function<Game()> reach;
    GameStep step;
};

// Each entry brings a battle to a different point where it waits, or has ended, since the state
// worth saving differs between them. The test asserts the step first, so an entry that no longer
// arrives there fails by name and does not quietly test another step.
const Pause kPauses[] = {
    {"mulligan",
     [] {
         GameOptions o = Mixed();
         o.noMulligan = false;
         return MakeGame(o);
     },
     GameStep::Mulligan},
    {"main", [] { return MakeGame(Mixed()); }, GameStep::Main},
    {"warcry target",
     [] {
         Game g = MakeGameInRound(2, Mixed());
         PlaceUnit(g.computer(), 0, 0, 1, 3);
         // The mana is set directly so that the cost of the card does not depend on how far the
         // game has come.
         g.human().currentMana = 10;
         auto card = g.human().CreateCardInHand(std::make_shared<FixtureWarcryCreature>());
         g.battle().PlayerCommand(card, PlaceOf(g.human(), CardLocation::Board, 1, 0), true);
         return g;
     },
     GameStep::WarcryTrigger},
    {"defending",
     [] {
         Game g = MakeGameInRound(2, Mixed());
         for (const auto& die : g.human().GetDice()) die->HideDice(nullptr, false);
         // The units of both sides must be in place before the two NextStep calls, which carry the
         // battle on from its current step to the one where the human defends.
         PlaceUnit(g.computer(), 0, 0, 1, 4);
         auto blocker = PlaceUnit(g.human(), 0, 1, 1, 4);
         blocker->ApplyEffect(std::make_shared<Invade>(), blocker.get(), 2);
         g.battle().NextStep();
         g.battle().NextStep();
         return g;
     },
     GameStep::Defending},
    {"end-of-turn discard",
     [] {
         Game g = MakeGame(Mixed());
         // The extra draws come before NextStep because ending the turn has to find too many cards
         // in the hand; that is what makes it stop at the discard.
         for (int i = 0; i < 3; ++i) g.human().DrawACard(nullptr, false);
         g.battle().NextStep();
         return g;
     },
     GameStep::EndOfTurnDiscard},
    {"after its end",
     [] {
         Game g = MakeGame(Mixed());
         // The forts are felled first, and the NextStep that follows is what moves the battle to
         // its end.
         FellForts(g.computer());
         g.battle().NextStep();
         return g;
     },
     GameStep::End},
};

TEST(RunSave, SaveLoadSaveGivesTheSameTextInEveryPausedStep) {
    for (const Pause& p : kPauses) {
        SCOPED_TRACE(p.name);
        // Seeding has to come before reach, which builds and shuffles the decks; the same seed for
        // each entry makes a failure repeatable.
        engine::RulesRandom().Seed(11);
        Game game = p.reach();
        ASSERT_EQ(game.battle().currentStep, p.step);
        const std::string first = game.run->SaveToText();
        // Two independent ways of writing are held together here: the text made directly and the
        // JSON tree dumped afterwards. A field added to only one of them shows up as a difference.
        EXPECT_EQ(first, json::Dump(game.run->WriteJson())) << "the text written straight equals the tree's";
        std::string error;
        auto loaded = RunData::LoadFromText(first, &error);
        ASSERT_TRUE(loaded) << error;
        EXPECT_EQ(loaded->battle->currentStep, p.step);
        EXPECT_EQ(loaded->battle->gameEvents.size(), game.battle().gameEvents.size());
        // Saving the loaded run again checks every saved field at once: a value lost or altered by
        // the load would change the text. A field that is not saved at all cannot show up here;
        // the continuation test and the links test look for those.
        EXPECT_EQ(loaded->SaveToText(), first);
    }
}

// Plays `calls` human decisions (each with the computer's answers inside) and returns how many ran.
int Play(Game& game, int calls) {
    // The count may end below `calls`: the loop stops as soon as PlayHumanDecision returns false.
    // Callers can therefore pass a generous limit, such as 400, to play on until there is nothing
    // left to decide.
    int n = 0;
    while (n < calls && PlayHumanDecision(game)) ++n;
    return n;
}

// Plays one battle past its save point, then loads the save and plays the same stretch again from
// the same random state. Any state that affects play but is missing from the save makes the two
// event logs part.
TEST(RunSave, ALoadedBattleContinuesExactlyAsTheBattleItWasSavedFrom) {
    engine::RulesRandom().Seed(2024);
    Game direct = MakeGame(Mixed());
    // A few decisions are played first so that the save holds a battle under way, and the next
    // line makes sure it has not ended already.
    Play(direct, 8);
    ASSERT_FALSE(direct.battle().HasGameEnded());
    const std::string saved = direct.run->SaveToText();
    // Both battles draw from one shared generator, and the direct battle moves it on. Its state is
    // therefore taken at the moment of the save and put back just before the resumed battle plays.
    const auto randomState = engine::RulesRandom().GetState();
    const size_t from = direct.battle().gameEvents.size();
    Play(direct, 400);

    Game resumed;
    resumed.run = RunData::LoadFromText(saved);
    ASSERT_TRUE(resumed.run);
    // A Game holds the room beside the run, and loading gives only the run, so the room is looked
    // up in it before play goes on.
    resumed.room = resumed.run->GetCurrentRoomBattle();
    engine::RulesRandom().SetState(randomState);
    Play(resumed, 400);

    const auto& a = direct.battle().gameEvents;
    const auto& b = resumed.battle().gameEvents;
    ASSERT_EQ(a.size(), b.size());
    // Without this check two battles that both stopped at once would count as equal.
    ASSERT_GT(a.size(), from + 100) << "the continuation played a good stretch of battle";
    // Comparison starts at the save point, as the events before it were not played a second time.
    // ASSERT stops at the first difference, which is the useful one: later events merely follow
    // from it.
    for (size_t i = from; i < a.size(); ++i) ASSERT_EQ(*a[i]->DataString(), *b[i]->DataString()) << i;
}

// The own saved fields of each event record, in declared order.
const std::pair<const char*, std::vector<const char*>> kEventFields[] = {
    {"GameEventRoundChanged", {}},
    {"GameEventDiscover", {"sourceCardSaveID"}},
    {"GameEventDiscoverChosen", {}},
    {"GameEventGameStarted", {}},
    {"GameEventGameEnded", {"forced", "winningPlayerIndex"}},
    {"GameEventTurnEnded", {}},
    {"GameEventTurnStarted", {}},
    {"GameEventTurnPhaseBegun", {}},
    {"GameEventTurnStepBegun", {"warcryCardSaveID"}},
    {"GameEventUnitTapped", {"unitSaveID", "attack"}},
    {"GameEventUnitUnTapped", {"unitSaveID"}},
    {"GameEventPlayerReplenishedMana", {"playerIndex", "currentMana"}},
    {"GameEventPlayerChangedMana", {"playerIndex", "currentMana", "amount"}},
    {"GameEventPlayerChangedMaxMana", {"playerIndex", "maxMana", "amount"}},
    {"GameEventPlayerShuffledDrawPile", {"playerIndex"}},
    {"GameEventUnitChangedBoardPosition", {"unitSaveID", "oldLaneIndex", "oldSlotIndex", "laneIndex", "slotIndex"}},
    {"GameEventBeforeTrapPlaced", {"cardSaveID", "laneIndex"}},
    {"GameEventTrapPlaced", {"cardSaveID", "laneIndex"}},
    {"GameEventPlayerCreatesCard", {"cardSaveID"}},
    {"GameEventBeforeUnitSummoned", {"unitSaveID", "laneIndex", "slotIndex"}},
    {"GameEventUnitSummoned", {"unitSaveID", "laneIndex", "slotIndex"}},
    {"GameEventBeforeSpellCast", {"cardSaveID", "target"}},
    {"GameEventAfterSpellCast", {"cardSaveID", "target"}},
    {"GameEventDiceChangedNumber", {"diceSaveID", "currentNumber", "oldNumber"}},
    {"GameEventDiceChangeLocation", {"diceSaveID", "augmentedCardSaveID", "laneIndex", "oldCardLocation", "cardLocation"}},
    {"GameEventCardDiscarded", {"sourceCardSaveID", "cardSaveID"}},
    {"GameEventCardRemoved", {"sourceCardSaveID", "cardSaveID"}},
    {"GameEventBeforeCardPlayed", {"cardSaveID", "cost", "target", "payCost"}},
    {"GameEventAfterCardPlayed", {"fromHand", "cardSaveID", "cost", "target", "payCost"}},
    {"GameEventUnitsSwappedPosition",
     {"unit1SaveID", "unit2SaveID", "unit1LaneIndex", "unit1SlotIndex", "unit2LaneIndex", "unit2SlotIndex"}},
    {"GameEventPlayerDrawsCard", {"cardSaveID", "oldLocation", "sourceCardSaveID", "isTurnAutoDrawn"}},
    {"GameEventUnitTriggeredPassive", {"unitSaveID"}},
    {"GameEventUnitAttackDeclared", {"unitSaveID", "target"}},
    {"GameEventShieldWillBlockAttacker", {"attackerSaveID", "shieldSaveID"}},
    {"GameEventBeforeUnitAttacksShield", {"attackerSaveID", "shieldSaveID"}},
    {"GameEventBeforeUnitAttacksFort", {"attackerSaveID", "fortSaveID"}},
    {"GameEventUnitTookDamage", {"unitSaveID", "sourceCardSaveID", "amount"}},
    {"GameEventFortTookDamage", {"fortSaveID", "sourceCardSaveID", "amount"}},
    {"GameEventDiceTookDamage", {"diceSaveID", "sourceCardSaveID", "amount"}},
    {"GameEventShieldDestroyed", {"diceSaveID", "sourceCardSaveID"}},
    {"GameEventUnitHealed", {"unitSaveID", "sourceCardSaveID", "amount"}},
    {"GameEventFortHealed", {"fortSaveID", "sourceCardSaveID", "amount"}},
    {"GameEventUnitDestroyed",
     {"unitSaveID", "sourceCardSaveID", "oldLocation", "oldLaneIndex", "oldSlotIndex", "oldEtchDiceSaveID", "oldDiceNumber"}},
    {"GameEventBeforeUnitDestroyed", {"unitSaveID", "sourceCardSaveID"}},
    {"GameEventFortDestroyed", {"fortSaveID", "sourceCardSaveID"}},
    {"GameEventBeforeUnitsFight", {"attackerSaveID", "defenderSaveID"}},
    {"GameEventBeforeUnitsFightAnimation", {"attackerSaveID", "defenderSaveID"}},
    {"GameEventUnitBeforeBlocking", {"attackerSaveID", "defenderSaveID"}},
    {"GameEventAfterUnitsFight", {"attackerSaveID", "defenderSaveID"}},
    {"GameEventUnitAfterBlocking", {"attackerSaveID", "defenderSaveID"}},
    {"GameEventCardTrapTriggered", {"cardSaveID"}},
    {"GameEventMulliganStarted", {"playerIndex"}},
    {"GameEventMulliganCardsChosen", {"playerIndex", "saveIDsToKeep", "cardSaveIDsToReplace"}},
    {"GameEventMulliganAfterCompleted", {"playerIndex", "saveIDsToKeep", "cardSaveIDsToReplace", "saveIDsDrawnAfter"}},
    {"GameEventEndOfTurnDiscardStarted", {"numberOfCardsToDiscard"}},
    {"GameEventEndOfTurnDiscardCardsChosen", {"saveIDsToKeep", "cardSaveIDsToDiscard"}},
    {"GameEventEndOfTurnDiscardAfterCompleted", {"cardSaveIDsToDiscard"}},
    {"GameEventCardChangedLocation", {"cardSaveID", "oldLocation", "newLocation", "sourceCardSaveID"}},
    {"GameEventEffectApplied", {"effectSaveID", "sourceCardSaveID", "charges", "existingEffect"}},
    {"GameEventFortBreakCardDrawn", {"cardSaveID", "fortSaveID", "sourceCardSaveID", "damageAmount"}},
    {"GameEventNonFortBreakCardDrawnAfterFortDamage", {"cardSaveID", "fortSaveID", "sourceCardSaveID", "damageAmount"}},
    {"GameEventBeforeCardFortBreaks", {"cardSaveID", "sourceCardSaveID"}},
    {"GameEventUnitBeforeWarcry", {"unitSaveID"}},
    {"GameEventUnitAfterWarcry", {"unitSaveID"}},
    {"GameEventTutorialStarted", {}},
    {"GameEventPerformAction", {}},
};

// Gives every own field of an event a value unlike its default: numbers count up from `seed`,
// flags are true, lists hold two numbers, a target gets numbers in every field.
void FillOwnFields(GameEvent& event, const std::vector<const char*>& own, int seed) {
    // Works through the event's JSON, so one function can fill any event class without knowing its
    // C++ members. The JSON type of the default value decides what kind of value goes in.
    Json j = event.ToJson();
    for (const char* name : own) {
        Json& v = j[name];
        // A number is used up for each field, whatever its type, so neighbouring fields get
        // different values and a swap between them can be noticed. With a seed of 110 the first
        // number field gets 110 % 12 = 2 and the next one 3.
        const int n = seed++;
        if (v.is_boolean())
            v = true;
        else if (v.is_number())
            v = n % 12;  // in range for the zone enumeration too
        else if (v.is_array() || name == std::string("saveIDsToKeep"))
            v = Json::array({n, n + 1});
        else {
            // Reached by fields whose default is neither a boolean, a number nor a list.
            // saveIDsToKeep has to be caught by name above, since its default does not show that
            // it is a list and it would otherwise be given a target.
            Target t;
            t.cardLocation = CardLocation::Traps;
            t.laneIndex = 2;
            t.slotIndex = 1;
            t.playerIndex = 1;
            t.sourceCardSaveID = n;
            t.defenderSaveID = n + 1;
            t.amount = n + 2;
            v = json::ToJson(t);
        }
    }
    // ASSERT_TRUE leaves only this function, not the calling test, and GoogleTest allows it only
    // in functions returning void.
    ASSERT_TRUE(event.ReadFromString(json::Dump(j)));
}

// Creates every event class by name, fills it, logs it, and then checks the stored text before the
// load and the rebuilt event after it.
TEST(RunSave, EveryEventClassKeepsItsOwnFieldsThroughASaveAndALoad) {
    Game game = MakeGame();
    Battle& battle = game.battle();
    // Starting the game has already logged events, so the ones made here begin at this index.
    const size_t from = battle.gameEvents.size();
    int seed = 100;
    for (const auto& [name, own] : kEventFields) {
        GameEventPtr event = GameEvent::Create(name);
        ASSERT_TRUE(event) << name;
        FillOwnFields(*event, own, seed);
        // The helper counts on its own copy of the seed. The step of 10 exceeds the longest list
        // of own fields, which has seven names, so no two events share a starting number.
        seed += 10;
        battle.BroadCastGameEvent(event);
    }
    // Broadcasting must add exactly one record per event, because the loop below pairs entry i of
    // the table with record from + i.
    ASSERT_EQ(battle.gameEvents.size(), from + 66);
    // The registry must hold no more classes than the table, so a newly added event class fails
    // here until it gets a row with its fields.
    EXPECT_EQ(Registry::Events().Names().size(), 66u);

    // Each stored text names the base fields, then exactly the record's own fields in order.
    const std::vector<std::string> base = Keys(battle.gameEvents.front()->ToJson());
    ASSERT_EQ(base.size(), 20u);
    for (size_t i = 0; i < 66; ++i) {
        const auto& [name, own] = kEventFields[i];
        auto stored = json::Parse(*battle.gameEvents[from + i]->DataString());
        ASSERT_TRUE(stored) << name;
        std::vector<std::string> expected = base;
        expected.insert(expected.end(), own.begin(), own.end());
        EXPECT_EQ(Keys(*stored), expected) << name;
    }

    auto loaded = RunData::LoadFromText(game.run->SaveToText());
    ASSERT_TRUE(loaded);
    const auto& events = loaded->battle->gameEvents;
    ASSERT_EQ(events.size(), battle.gameEvents.size());
    for (size_t i = from; i < events.size(); ++i) {
        EXPECT_EQ(events[i]->GetClassName(), battle.gameEvents[i]->GetClassName());
        // An event's stored text was made while its own data string was still null, and that
        // string is itself one of the saved fields. It is taken away for the new save, as
        // otherwise the text would contain the old one, and put back afterwards.
        auto stored = events[i]->gameEventDataString;
        events[i]->gameEventDataString.reset();  // as when its text was made
        EXPECT_EQ(events[i]->SaveToString(), *battle.gameEvents[i]->DataString()) << events[i]->GetClassName();
        events[i]->gameEventDataString = stored;
        EXPECT_EQ(events[i]->runData, loaded.get());
    }
}

// Owners, run pointers and parent cards are not part of the save, so the load has to set them
// again. The tests compare addresses, because a copy with equal contents would still be a wrong
// link.
TEST(RunSave, LinksThatAreNotSavedPointToTheLoadedObjects) {
    Game game = MakeGame();
    auto unit = PlaceUnit(game.human(), 1, 0);
    unit->ApplyEffect(std::make_shared<Invade>(), unit.get(), 1);
    // The second effect is applied and removed again, so the unit carries one active related card
    // and one marked as removed; the save must keep both.
    auto removed = unit->ApplyEffect(std::make_shared<FixtureMark>(), unit.get(), 1);
    std::static_pointer_cast<Effect>(removed)->RemoveThisEffect(nullptr);
    game.human().GetDice()[0]->AugmentUnit(unit.get());

    auto loaded = RunData::LoadFromText(game.run->SaveToText());
    ASSERT_TRUE(loaded);
    Battle& battle = *loaded->battle;
    EXPECT_EQ(battle.runData, loaded.get());
    EXPECT_EQ(loaded->currentRoom->runData, loaded.get());
    EXPECT_EQ(loaded->currentRoom->GetClassName(), "FixtureOpponentBattle");
    for (const auto& player : battle.players) {
        EXPECT_EQ(player->runData, loaded.get());
        for (const CardPtr& card : player->cards) {
            EXPECT_EQ(card->player, player.get());
            EXPECT_EQ(card->runData, loaded.get());
            for (const auto& related : card->relatedCards) {
                // Looking a card up by its ID must give the very object in the list. With a second
                // copy, a change made through one would not be seen through the other.
                EXPECT_EQ(loaded->GetCardBySaveID(related->saveID), related) << "the list entry itself";
                EXPECT_EQ(related->parentCard, card.get());
            }
        }
    }
    // The cast succeeds only if the load built the real class again; a plain Card record with the
    // same ID would give null.
    auto again = std::dynamic_pointer_cast<Unit>(loaded->GetCardBySaveID(unit->saveID));
    ASSERT_TRUE(again);
    // relatedCards is the raw list and still holds the removed effect, while GetRelatedCards
    // leaves it out. Were the removed mark lost in the save, both would count 2.
    ASSERT_EQ(again->relatedCards.size(), 2u) << "removed ones included";
    EXPECT_EQ(again->GetRelatedCards().size(), 1u);
    EXPECT_TRUE(again->HasEffect({"Invade"}));
    EXPECT_EQ(again->GetPower(), 3) << "the die on it counts again";
}

// Pins the names and order of the saved fields at each level. Changing one of these lists means
// that runs already saved have another shape than the code expects, so it needs a thought for the
// format number too.
TEST(RunSave, TheJsonShapeOfARun) {
    Game game = MakeGame();
    game.run->decks.push_back(std::make_shared<Deck>());  // a deck without a name
    // Makes the battle log an end-of-turn discard, whose event is looked for further down.
    game.human().PerformEndOfTurnDiscard({game.human().GetCardsAtLocation(CardLocation::Hand).front()});
    // SaveRun stamps the records with class names and texts, and WriteJson then puts the records
    // into JSON, so the order of the two calls matters.
    game.run->SaveRun();
    const Json run = game.run->WriteJson();

    EXPECT_EQ(Keys(run), (std::vector<std::string>{"currentRoom", "saveFormat", "roomsVisited", "inRun", "battle",
                                                   "nextSaveID", "isCompleted", "bgIndex", "decks", "currentDeckSaveID",
                                                   "battlesCompleted", "isPvE"}));
    EXPECT_EQ(run["saveFormat"], 1);
    EXPECT_TRUE(run["decks"][1]["collectionName"].is_null());
    EXPECT_EQ(Keys(run["decks"][0]), (std::vector<std::string>{"saveID", "className", "cardDataString", "spriteFilename",
                                                               "collectionName", "cardIDs", "deckType"}));

    // The room: a plain record stamped with its class and its own text.
    const Json& room = run["currentRoom"];
    EXPECT_EQ(Keys(room), (std::vector<std::string>{"saveID", "className", "cardDataString", "spriteFilename"}));
    EXPECT_EQ(room["className"], "FixtureOpponentBattle");
    // The object's own data is JSON held as a string inside JSON, so it takes two steps: get the
    // string, which removes one level of escaping, then parse it.
    auto roomText = json::Parse(room["cardDataString"].get<std::string>());
    ASSERT_TRUE(roomText);
    EXPECT_EQ((*roomText)["cardDataString"], "") << "texts do not nest";
    EXPECT_TRUE((*roomText)["enemyCards"].is_array());

    const Json& battle = run["battle"];
    EXPECT_EQ(Keys(battle), (std::vector<std::string>{"maxPlayerHandSize", "gameEvents", "roundNumber",
                                                      "startingPlayerIndex", "currentPlayerIndex", "players",
                                                      "currentPhase", "currentStep", "attackingTarget"}));
    EXPECT_EQ(battle["currentPhase"], static_cast<int>(GamePhase::Main)) << "enumerations as numbers";
    EXPECT_EQ(Keys(battle["attackingTarget"]).size(), 8u);
    const Json& player = battle["players"][0];
    EXPECT_EQ(Keys(player), (std::vector<std::string>{"playerIndex", "maxMana", "cards", "currentMana", "isAIControlled",
                                                      "startingHandSize"}));
    // A card: only the fields of Card, whatever its class, stamped with its class and text.
    const Json& card = player["cards"][0];
    EXPECT_EQ(Keys(card), (std::vector<std::string>{"saveID", "className", "cardDataString", "spriteFilename", "faction",
                                                    "cardLocation", "xValue", "yValue", "charges", "rarity",
                                                    "initialCost", "isPermanent", "relatedCardSaveIDs", "laneIndex",
                                                    "slotIndex"}));
    EXPECT_EQ(card["className"], "FixtureCreature");
    auto cardText = json::Parse(card["cardDataString"].get<std::string>());
    ASSERT_TRUE(cardText);
    // The record around this text has only the fields of Card, so a unit's power can come back
    // only from here. Links to the player and the run are left out, as they are set again on load.
    EXPECT_EQ((*cardText)["initialPower"], 2) << "the text holds the fields of the real class";
    EXPECT_FALSE(cardText->contains("player"));
    EXPECT_FALSE(cardText->contains("runData"));
    EXPECT_FALSE(cardText->contains("relatedCards"));
    EXPECT_FALSE(cardText->contains("innateEffects"));

    // An event: the fields of GameEvent, with its class name and its text, whose own data string is null.
    const Json& event = battle["gameEvents"][0];
    EXPECT_EQ(Keys(event).size(), 20u);
    EXPECT_TRUE(event["gameEventClassName"].is_string());
    auto eventText = json::Parse(event["gameEventDataString"].get<std::string>());
    ASSERT_TRUE(eventText);
    EXPECT_TRUE((*eventText)["gameEventDataString"].is_null());
    EXPECT_FALSE(eventText->contains("runData"));
    // The discard was made without a list of cards to keep, and the text must say null for it. An
    // empty list would be a different value, meaning that a list was given with nothing in it.
    for (const Json& e : battle["gameEvents"])
        if (e["gameEventClassName"] == "GameEventEndOfTurnDiscardCardsChosen") {
            EXPECT_TRUE((*json::Parse(e["gameEventDataString"].get<std::string>()))["saveIDsToKeep"].is_null());
        }

    // Missing objects are written as null and their names stay, so an empty run has the members
    // currentRoom and battle too.
    RunData empty;
    const Json none = empty.WriteJson();
    EXPECT_TRUE(none["currentRoom"].is_null());
    EXPECT_TRUE(none["battle"].is_null());
}

TEST(RunSave, ALoadWithoutABattleRebuildsOnlyTheRoom) {
    // A load builds objects from class names through the registry, so the fixture classes must be
    // known before LoadFromText is called.
    RegisterFixtureClasses();
    RunData run;
    auto room = std::make_shared<FixtureOpponentBattle>();
    room->enemyAvatarID = "Someone";
    run.currentRoom = room;
    run.isPvE = true;
    run.battlesCompleted = 4;
    auto loaded = RunData::LoadFromText(run.SaveToText());
    ASSERT_TRUE(loaded);
    // enemyAvatarID is not among the fields of the plain room record; it survives only if the room
    // is rebuilt as its real class and filled from its own text.
    auto rebuilt = std::dynamic_pointer_cast<FixtureOpponentBattle>(loaded->currentRoom);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->enemyAvatarID, "Someone");
    EXPECT_EQ(loaded->battlesCompleted, 4);
    EXPECT_FALSE(loaded->battle);

    // A room record that names no class is refused with its path: saved again as a plain Room,
    // no load would read it. A live room not yet stamped with its class stays as it is.
    Json j = run.WriteJson();
    j["currentRoom"]["className"] = "";
    RunData plain;
    // Reading succeeds because an empty string is still a string. The refusal comes from LoadRun,
    // the stage that has to turn the name into a class.
    ASSERT_TRUE(plain.ReadJson(j).ok);
    std::string error;
    EXPECT_FALSE(plain.LoadRun(&error));
    EXPECT_EQ(error, "currentRoom: a room record without a class name");
    RunData live;
    live.currentRoom = std::make_shared<FixtureOpponentBattle>();
    ASSERT_TRUE(live.LoadRun());
    EXPECT_EQ(live.currentRoom->GetClassName(), "FixtureOpponentBattle");
}

// Failures are checked at each stage: rebuilding classes, reading types from a JSON tree, reading
// straight from text, and broken syntax. Each must give a reason and leave no partly changed run
// behind.
TEST(RunSave, ARunThatCannotBeRebuiltFailsCleanly) {
    // damage alters the JSON of a good run in one place, and reason is a piece of the message that
    // must come back.
    struct Case {
        const char* name;
        std::function<void(Json&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown card class", [](Json& j) { j["battle"]["players"][1]["cards"][3]["className"] = "NoSuchCard"; },
         "unknown card class"},
        {"unknown event class", [](Json& j) { j["battle"]["gameEvents"][2]["gameEventClassName"] = "GameEventNoSuch"; },
         "unknown event class"},
        {"unknown room class", [](Json& j) { j["currentRoom"]["className"] = "NoSuchRoom"; }, "unknown room class"},
        {"card text of the wrong type",
         [](Json& j) {
             // The card's text has to be unpacked, changed and packed again. From outside it
             // remains a valid string, so the fault is found only when the card itself is rebuilt.
             auto text = *json::Parse(j["battle"]["players"][0]["cards"][0]["cardDataString"].get<std::string>());
             text["missingHP"] = "many";
             j["battle"]["players"][0]["cards"][0]["cardDataString"] = json::Dump(text);
         },
         "unreadable data of card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game = MakeGame();
        game.run->SaveRun();
        Json j = game.run->WriteJson();
        c.damage(j);
        RunData run;
        // Each damage so far keeps the JSON types right, so this first stage must succeed;
        // otherwise LoadRun would not be what is tested.
        ASSERT_TRUE(run.ReadJson(j).ok);
        // The state before the failing load is kept as text, to be compared afterwards: LoadRun
        // must put nothing into the run unless it can rebuild all of it.
        const std::string before = json::Dump(run.WriteJson());
        engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(run.LoadRun(&error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(log.Contains("LoadRun"));
        EXPECT_EQ(json::Dump(run.WriteJson()), before) << "nothing half-built";
        EXPECT_EQ(RunData::LoadFromText(json::Dump(j)), nullptr);
    }

    // A member of the wrong type in the run's own JSON: the reader refuses and changes nothing.
    Game game = MakeGame();
    game.run->SaveRun();
    Json j = game.run->WriteJson();
    j["battle"]["roundNumber"] = "seven";
    RunData run;
    // A marker value unlike the one in the JSON. It is still 9 after the failed read only if the
    // reader fills the run after the whole input has proved good.
    run.battlesCompleted = 9;
    auto status = run.ReadJson(j);
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.error.find("battle.roundNumber"), std::string::npos) << status.error;
    EXPECT_EQ(run.battlesCompleted, 9);
    EXPECT_FALSE(run.battle);
    EXPECT_EQ(RunData::LoadFromText("{not json"), nullptr);

    // Read straight from the text: a wrong type anywhere fails the load with its path, even in
    // the lists of a plain event record, which the rebuilt event takes from its own text.
    struct TextCase {
        // Each damaged run goes through the text reader, and the same reason must appear both in
        // the returned error and in the log.
        const char* name;
        std::function<void(Json&)> damage;
        const char* reason;
        const char* logged = nullptr;  // a further line the log must hold
    };
    const TextCase textCases[] = {
        {"a run member", [](Json& t) { t["battle"]["roundNumber"] = "seven"; }, "battle.roundNumber"},
        {"a list of a plain event", [](Json& t) { t["battle"]["gameEvents"][1]["saveIDs"] = Json::array({1, "x"}); },
         "battle.gameEvents[1].saveIDs[1]: expected a number"},
        {"a card record", [](Json& t) { t["battle"]["players"][1]["cards"][0]["cardLocation"] = 1.5; },
         "battle.players[1].cards[0].cardLocation: expected a whole number"},
        {"a deck", [](Json& t) { t["decks"][0]["cardIDs"] = 3; }, "decks[0].cardIDs: expected an array"},
        {"an event's own text",
         [](Json& t) {
             // The wrong type sits inside the event's packed text while the record around it stays
             // well formed, so the message names the event's data and not a path in the run.
             Json& record = t["battle"]["gameEvents"][2];
             auto text = *json::Parse(record["gameEventDataString"].get<std::string>());
             text["roundNumber"] = "x";
             record["gameEventDataString"] = json::Dump(text);
         },
         "unreadable data of event"},
        // Both would be saved as a run that no load accepts, or as other numbers.
        {"a room without a class name", [](Json& t) { t["currentRoom"].erase("className"); },
         "currentRoom: a room record without a class name"},
        {"a float past its range in the room's own text",
         [](Json& t) {
             // 1e39 is a valid JSON number and fits a double, but it is past the largest float,
             // about 3.4e38. The returned error tells only that the room's data is unreadable; the
             // log must also name the member.
             auto text = *json::Parse(t["currentRoom"]["cardDataString"].get<std::string>());
             text["battleImageOffset"] = 1e39;
             t["currentRoom"]["cardDataString"] = json::Dump(text);
         },
         "unreadable data of room", "battleImageOffset: number out of range"},
    };
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.name);
        Game damaged = MakeGame();
        damaged.run->SaveRun();
        Json t = damaged.run->WriteJson();
        c.damage(t);
        // The damaged tree is dumped to text because LoadFromText reads text, and building it this
        // way keeps the syntax valid: what fails is the value.
        const std::string text = json::Dump(t);
        engine::LogCapture log;
        std::string error;
        EXPECT_EQ(RunData::LoadFromText(text, &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(log.Contains(c.reason));
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
    EXPECT_EQ(RunData::LoadFromText(R"({"currentRoom":{}})"), nullptr);

    // One bad escape deep inside an event's text makes the whole text unreadable.
    Game whole = MakeGame();
    std::string text = whole.run->SaveToText();
    // Within the run's text an event's own text is a string, so its quotes are escaped and the
    // name appears as \"saveIDs\" with the backslashes. The raw literal searches for exactly those
    // characters.
    const size_t at = text.find(R"(\"saveIDs\")");
    ASSERT_NE(at, std::string::npos);
    // `at` is the backslash and at + 1 the quote after it, so \" becomes \q, which is no JSON
    // escape. The length of the text does not change.
    text[at + 1] = 'q';
    engine::LogCapture log;
    EXPECT_EQ(RunData::LoadFromText(text), nullptr);
    EXPECT_TRUE(log.Contains("not JSON"));
}

// The class name of an event is stored twice, in the record and inside its data, and the load must
// refuse a pair that disagrees. The swap is tried both ways round, so the result cannot depend on
// which of the two classes is the outer one.
TEST(RunSave, AnEventWhoseDataNamesAnotherClassIsRefusedWithItsPath) {
    // Two logged events of different classes, each given the other's class name outside its
    // data (both orders), and one whose data names no class: loaded as they stood, the next
    // save would write a class name that the next load refuses.
    Game game = MakeGame();
    game.run->SaveRun();
    const Json saved = game.run->WriteJson();
    const Json& log = saved["battle"]["gameEvents"];
    // a stays at the first event, and the loop moves b to the first one of another class. If all
    // logged events were of one class, b would reach the end, and the assertion stops the test
    // before log[b] is used.
    size_t a = 0, b = 0;
    while (b < log.size() && log[b]["gameEventClassName"] == log[a]["gameEventClassName"]) ++b;
    ASSERT_LT(b, log.size());
    const std::string nameA = log[a]["gameEventClassName"], nameB = log[b]["gameEventClassName"];
    struct Case {
        size_t index;
        std::string outer;
        std::string inner;  // empty: the data names no class
    };
    // In the first two cases only the outer name is changed, and inner is what the untouched data
    // already says. In the third the outer name is right and the name is removed from the data.
    const Case cases[] = {{a, nameB, nameA}, {b, nameA, nameB}, {b, nameB, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outer + " outside, " + (c.inner.empty() ? "none" : c.inner) + " inside");
        // Each case begins from a fresh copy of the good save, so the damage of one does not carry
        // over to the next.
        Json j = saved;
        Json& record = j["battle"]["gameEvents"][c.index];
        record["gameEventClassName"] = c.outer;
        if (c.inner.empty()) {
            Json data = *json::Parse(record["gameEventDataString"].get<std::string>());
            data.erase("gameEventClassName");
            record["gameEventDataString"] = json::Dump(data);
        }
        engine::LogCapture capture;
        std::string error;
        EXPECT_EQ(RunData::LoadFromText(json::Dump(j), &error), nullptr);
        const std::string path = "battle.gameEvents[" + std::to_string(c.index) + "]";
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // A mismatch must quote the name found in the data, and a missing name must be reported as
        // no class, so the two faults can be told apart.
        EXPECT_NE(error.find(c.inner.empty() ? std::string("no class") : "\"" + c.inner + "\""), std::string::npos) << error;
        EXPECT_TRUE(capture.Contains(path));
    }
    // The record as written loads, and saves the same text again.
    auto loaded = RunData::LoadFromText(json::Dump(saved));
    ASSERT_TRUE(loaded);
    // Shows that the refusals above come from the changed names and not from the save itself,
    // which makes the full round trip unchanged.
    EXPECT_EQ(loaded->SaveToText(), json::Dump(saved));
}

// Stand-ins named like the catalogue classes the migration of an older format looks for.
class BlackCreature05 : public Unit {
    // The class name is what counts here: the registry gives it to the saved card, and the
    // migration looks for it in the loaded run.
    FB_CLASS(BlackCreature05)
};
class PlusXYPowerHPModifierEOT : public Effect {
    FB_CLASS(PlusXYPowerHPModifierEOT)
public:
    PlusXYPowerHPModifierEOT() { multipleInstances = true; }
};

// The same battle is saved under three format numbers. In formats -1 and 0 the load must mark the
// bonus effect as removed, and in format 1 it must leave it alone, so the border lies between 0
// and 1.
TEST(RunSave, AnOlderFormatLosesTheOldDieBonusInCombat) {
    Registry::Cards().Add<BlackCreature05>();
    Registry::Cards().Add<PlusXYPowerHPModifierEOT>();
    for (int format : {-1, 0, 1}) {
        SCOPED_TRACE(format);
        Game game = MakeGameInRound(2);
        auto unit = PlaceUnit(game.human(), 0, 0, std::make_shared<BlackCreature05>());
        auto die = game.human().GetDice()[0];
        // The die's colour, the die on the unit, the bonus on that unit and the combat phase
        // together form the situation the migration is tested in. They are set directly, without
        // playing up to them.
        die->faction = Faction::Red;
        die->AugmentUnit(unit.get());
        auto bonus = std::make_shared<PlusXYPowerHPModifierEOT>();
        bonus->xValue = 2;
        bonus->yValue = 1;
        auto applied = unit->ApplyEffect(bonus, unit.get(), 1);
        game.battle().currentPhase = GamePhase::Combat;
        game.run->SaveRun();
        Json j = game.run->WriteJson();
        // SaveRun writes the current format, so an older one is made by changing the number in the
        // JSON. The rest of the save stays the same, and a different outcome can come only from
        // this number.
        j["saveFormat"] = format;
        auto loaded = RunData::LoadFromText(json::Dump(j));
        ASSERT_TRUE(loaded);
        // The effect is found by the ID of the object that ApplyEffect returned, and it must still
        // exist in each format: the migration marks it as removed and does not delete it from the
        // run.
        auto again = std::dynamic_pointer_cast<RelatedCard>(loaded->GetCardBySaveID(applied->saveID));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->isRemoved, format <= 0);
        EXPECT_EQ(loaded->saveFormat, format) << "the load keeps the format; the next save writes 1";
    }
}

}  // namespace
}  // namespace fb
