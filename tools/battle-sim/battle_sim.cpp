#include "battle_sim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string_view>

#include "battles/campaign_battles.h"
#include "battles/draft_battles.h"
#include "battles/strategies.h"
#include "battles/strategy_player.h"
#include "battles/tutorial_messages.h"
#include "tool_arguments.h"
#include "cards/card_list.h"
#include "cards/default_decks.h"
#include "engine/core/broker.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/battle.h"
#include "game/deck.h"
#include "game/dice.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/registry.h"
#include "game/run_data.h"
#include "game/ui_messages.h"
#include "game/unit.h"

namespace fb::sim {

namespace {

// Pads to two digits, so 7 gives "07" and 50 gives "50". Text longer than the buffer is cut, not
// overrun.
std::string Two(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The guided tutorials: rooms whose script shows its lessons through timed actions.
bool IsScriptedTutorial(const std::string& room) {
    return room == "Battle01" || room == "Battle02" || room == "Battle03" || room == "Battle04";
}

// Splits at commas and drops empty pieces, so "Battle01,,Battle05," gives two names and an empty
// text gives an empty list. Spaces are kept as part of a name.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

// The first built-in deck (built once: the table is fixed while the program runs).
const Deck* FirstDefaultDeck() {
    // The static shared pointer keeps the deck alive after the local list is gone, so the returned
    // raw pointer stays valid between battles. It is null when there are no built-in decks, which
    // callers must check.
    static const std::shared_ptr<Deck> first = [] {
        auto decks = MainRun::GetDefaultDecks();
        return decks.empty() ? nullptr : decks.front();
    }();
    return first.get();
}

// Forty random catalogue ids.
std::vector<std::string> RandomDeckIDs(engine::Random& random) {
    // Each draw is independent, so one id can come up several times. An empty catalogue returns an
    // empty deck before anything is drawn, because there would be no index to pick.
    const auto& ids = CatalogueIDs();
    std::vector<std::string> out;
    if (ids.empty()) return out;
    for (int i = 0; i < 40; ++i) out.push_back(ids[static_cast<size_t>(random.Range(0, static_cast<int>(ids.size())))]);
    return out;
}

// Folds the text into the running digest byte by byte, so the result depends on the order of the
// calls as well as on their texts. It uses only fixed arithmetic, unlike std::hash, whose values
// may differ from one program run to the next.
void AddToDigest(uint64_t& digest, std::string_view text) {
    // The bytes are read as unsigned so that one above 127 is not sign-extended into the high bits
    // of the digest.
    for (const unsigned char c : text) {
        digest ^= c;
        digest *= 1099511628211ull;
    }
    digest ^= 0xff;  // ends the text, so that "ab"+"c" and "a"+"bc" differ
    digest *= 1099511628211ull;
}

// The seed of a battle's random decks: its room and its seed together, so that rooms of one
// strategy class do not all play the same decks for a seed.
uint64_t RandomDeckSeed(const std::string& roomName, int seed) {
    uint64_t digest = 14695981039346656037ull;
    AddToDigest(digest, roomName);
    AddToDigest(digest, std::to_string(seed));
    return digest;
}

// A fingerprint of a battle as played: its events' class names and what each saw (not their
// texts, which are written only when a save or the digest asks). Two battles with the same
// fingerprint played the same game, whatever room or seed they came from.
uint64_t BattleFingerprint(const Battle& battle) {
    // Starting from the event count separates logs of different lengths early. The hashes below
    // come from std::hash, so fingerprints are for comparison within one program run and not for
    // storing.
    uint64_t out = battle.gameEvents.size();
    auto mix = [&out](uint64_t h) { out = (out ^ h) * 0x9E3779B97F4A7C15ull + (out >> 29); };
    const std::hash<std::string_view> hash;
    const GameEvent* previous = nullptr;
    for (const GameEventPtr& e : battle.gameEvents) {
        if (!e) {
            mix(0);
            continue;
        }
        mix(hash(e->gameEventClassName ? std::string_view(*e->gameEventClassName) : std::string_view()));
        // With player indexes 0 and 1 the factor 31 keeps step and player apart: step 2 with
        // player 1 gives 63, step 3 with player 0 gives 93.
        mix(static_cast<uint64_t>(e->currentStep) * 31 + static_cast<uint64_t>(e->currentPlayerIndex));
        // An event that shares its snapshot with the one before it adds a single marker instead of
        // all its lists, so long stretches without a change cost little. A null event leaves the
        // previous pointer alone, so the comparison is with the last real event.
        if (previous && e->SharesSnapshotWith(*previous)) {
            mix(1);  // saw what the event before it saw
        } else {
            for (const auto* list : {&e->saveIDs, &e->powerStats, &e->hpStats, &e->currentManaValues, &e->drawPileValues})
                for (int32_t v : *list) mix(static_cast<uint32_t>(v));
            for (CardLocation location : e->cardLocationValues) mix(static_cast<uint64_t>(location));
        }
        previous = e.get();
    }
    return out;
}

// What the battle screen does for a tutorial's script, without the screen: the timed actions
// run in log order as the replay reaches them, and every prompt and panel is dismissed as a
// player dismisses it (the overlay hides the panels, then runs the message's action).
class TutorialStandIn {
public:
    // The handlers only queue the actions; Settle runs them later, outside the publishing call.
    // They capture this object's address, which is why the destructor unsubscribes and copying is
    // forbidden.
    TutorialStandIn() {
        auto& broker = engine::MessageBroker::Instance();
        broker.Subscribe<UIEventShowTutorialPrompt>(this, [this](const UIEventShowTutorialPrompt& m) {
            waiting_.push_back(m.actionToPerform);
        });
        broker.Subscribe<UIEventShowTutorialInfo>(this, [this](const UIEventShowTutorialInfo& m) {
            waiting_.push_back(m.actionToPerform);
        });
    }
    ~TutorialStandIn() { engine::MessageBroker::Instance().UnsubscribeOwner(this); }
    TutorialStandIn(const TutorialStandIn&) = delete;
    TutorialStandIn& operator=(const TutorialStandIn&) = delete;

    // Shows every event logged since the last call and dismisses what that opened.
    void Settle(Battle& battle) {
        // Each pass shows all new events and then dismisses just one panel, since a dismissal may
        // log further events or open further panels that must be handled first. The limit ends the
        // loop for a script that keeps opening panels.
        for (int guard = 0; guard < 1000; ++guard) {
            while (shown_ < battle.gameEvents.size()) {
                // The event is copied out and the position advanced before its action runs,
                // because the action may append to the log and move its storage. An index, unlike
                // an iterator, survives that, and it also carries on in the log of a reloaded run.
                GameEventPtr e = battle.gameEvents[shown_++];
                if (auto* action = EventCast<GameEventPerformAction>(e); action && action->actionToPerform)
                    action->actionToPerform();
            }
            if (waiting_.empty()) return;
            // The action leaves the queue before it is called, since it may publish a new prompt
            // that pushes onto this same vector.
            std::function<void()> dismiss = std::move(waiting_.front());
            waiting_.erase(waiting_.begin());
            engine::MessageBroker::Instance().Publish(UIEventHideTutorialPanels{});
            // A panel may come without an action, and calling an empty std::function would throw.
            if (dismiss) dismiss();
        }
    }

private:
    size_t shown_ = 0;
    std::vector<std::function<void()>> waiting_;
};

// Searches from the end of the log, so the latest discard announcement counts and not one from an
// earlier turn. Without an announcement the answer is 0.
int CardsToDiscard(const Battle& battle) {
    for (auto it = battle.gameEvents.rbegin(); it != battle.gameEvents.rend(); ++it)
        if (auto* e = EventCast<GameEventEndOfTurnDiscardStarted>(*it)) return e->numberOfCardsToDiscard;
    return 0;
}

}  // namespace

// Gives "Battle01" to "Battle50" and then "DraftBattle0" to "DraftBattle2"; only the first group
// is zero-padded. The names must match the registry, since ParseArguments checks this list like
// one typed by hand.
std::vector<std::string> AllRooms() {
    std::vector<std::string> out;
    for (int n = 1; n <= 50; ++n) out.push_back("Battle" + Two(n));
    for (int n = 0; n < 3; ++n) out.push_back("DraftBattle" + std::to_string(n));
    return out;
}

// Writes into the options as it reads, so after a false return some of them may already have
// changed. On failure the error holds the reason; options that were not given keep the values the
// caller passed in.
bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
    tools::Arguments args(argc, argv);
    auto failed = [&] {
        error = args.Error();
        return false;
    };
    bool haveRooms = false;
    while (args.Next()) {
        std::string v;
        long long n = 0;
        if (args.Is("--rooms")) {
            if (!args.Value(v)) return failed();
            options.rooms = v == "all" ? AllRooms() : Split(v);
            haveRooms = true;
        } else if (args.Is("--p0")) {
            if (!args.Strategy(options.p0)) return failed();
        } else if (args.Is("--seeds")) {
            if (!args.Seeds(options.firstSeed, options.lastSeed)) return failed();
        } else if (args.Is("--random-decks")) {
            options.randomDecks = true;
        } else if (args.Is("--check-save")) {
            // The upper limit of 2^30 makes the narrowing to int below lossless. Zero is accepted
            // and turns the save check off.
            if (!args.Number(0, 1 << 30, n)) return failed();
            options.checkSave = static_cast<int>(n);
        } else if (args.Is("--json")) {
            options.json = true;
        } else if (args.Is("--digest")) {
            options.digest = true;
        } else {
            args.Unknown();
            return failed();
        }
    }
    if (!haveRooms) {
        error = "--rooms is required";
        return false;
    }
    // Room names are checked only after all arguments have been read, and the first unknown one
    // ends the check. PlayBattle still tests whether a known room is a battle room.
    for (const std::string& room : options.rooms)
        if (!Registry::Rooms().Contains(room)) {
            error = "unknown room " + room;
            return false;
        }
    return true;
}

// Counts the game ends logged so far, reading only events added since the last call, so asking
// after each call stays cheap in a long battle. The winner comes from the first end and later ends
// only raise the count. The winner pointer may be null.
int GameEndCounter::Count(const Battle& battle, int* winner) {
    const auto& log = battle.gameEvents;
    const void* first = log.empty() ? nullptr : log.front().get();
    // The stored position is valid only for the same growing log. A different battle, a shorter
    // log or a different first event starts the count again; the first event also tells apart a
    // new battle that happens to sit at the old one's address.
    if (&battle != battle_ || log.size() < scanned_ || first != firstEvent_) {
        Reset();
        battle_ = &battle;
        firstEvent_ = first;
    }
    for (; scanned_ < log.size(); ++scanned_)
        if (auto* end = EventCast<GameEventGameEnded>(log[scanned_])) {
            if (ends_++ == 0) winner_ = end->winningPlayerIndex;
        }
    if (winner) *winner = winner_;
    return ends_;
}

// Returns one text for each broken rule, or an empty list if all hold. With a counter passed in,
// the search for game ends continues where it stopped; with null, a temporary counter reads the
// whole log.
std::vector<std::string> CheckInvariants(const RunData& run, GameEndCounter* ends) {
    std::vector<std::string> out;
    const Battle* battle = run.battle.get();
    if (!battle) return {"the run has no battle"};
    // These two cases return at once, because the checks below dereference the battle and both
    // players.
    if (battle->players.size() != 2 || !battle->players[0] || !battle->players[1]) return {"the battle has not two players"};

    // Save ids seen so far, by id (ids are small: the run counts them up from 1); the few cards
    // without a usable id are compared one by one.
    std::vector<const Card*> byID;
    // The id tables lie outside the player loop, so an id must be unique across both players. The
    // lane tables inside it start afresh for each player, as each side has its own slots, traps
    // and shields.
    std::vector<const Card*> withoutID;
    constexpr int32_t kMaxIndexedID = 1 << 20;
    std::set<int32_t> largeIDs;
    for (const auto& player : battle->players) {
        const std::string who = "player " + std::to_string(player->playerIndex) + ": ";
        if (player->currentMana < 0 || player->currentMana > 10)
            out.push_back(who + "mana " + std::to_string(player->currentMana));
        if (player->maxMana < 0 || player->maxMana > 10)
            out.push_back(who + "maximum mana " + std::to_string(player->maxMana));
        bool slotTaken[3][2] = {};
        bool trapTaken[3] = {};
        bool shieldTaken[3] = {};
        std::vector<int32_t> carriers;
        for (const CardPtr& card : player->cards) {
            if (!card) {
                out.push_back(who + "a null card in the list");
                continue;
            }
            // The name is a lambda so that its text is built only for a problem; this loop visits
            // each card after each call.
            auto name = [&] { return card->GetClassName() + " " + std::to_string(card->saveID); };
            const int32_t id = card->saveID;
            bool twice = false;
            bool idTaken = false;
            // Ids outside 1 to 2^20 would need a huge or impossible index, so these cards go into
            // a list and a set instead. An id of zero or less is reported as not unique even when
            // a single card has it.
            if (id <= 0 || id > kMaxIndexedID) {
                twice = std::find(withoutID.begin(), withoutID.end(), card.get()) != withoutID.end();
                if (!twice) withoutID.push_back(card.get());
                idTaken = id <= 0 || !largeIDs.insert(id).second;
            } else {
                // The table grows before the reference below is taken, since a resize would leave
                // that reference dangling. The 64 spare places save a resize for each of the next
                // ids: id 100 makes the size 164, enough up to id 163.
                if (byID.size() <= static_cast<size_t>(id)) byID.resize(static_cast<size_t>(id) + 64, nullptr);
                const Card*& holder = byID[static_cast<size_t>(id)];
                // A card listed twice finds itself as the holder, so it is reported both as a
                // duplicate entry and as an id that is not unique.
                idTaken = holder != nullptr;
                if (holder == card.get()) {
                    twice = true;
                } else if (holder) {
                    // Another card has this id; the same card may still be listed twice.
                    twice = std::find(withoutID.begin(), withoutID.end(), card.get()) != withoutID.end();
                    if (!twice) withoutID.push_back(card.get());
                } else {
                    holder = card.get();
                }
            }
            if (twice) out.push_back(who + name() + " is in a card list twice");
            if (idTaken) out.push_back(who + name() + ": save id not unique");
            if (card->player != player.get()) out.push_back(who + name() + ": owner link is wrong");
            const CardKinds& kinds = card->Kinds();
            const int lane = card->laneIndex;
            const bool inLanes = lane >= 0 && lane <= 2;
            switch (card->cardLocation) {
                case CardLocation::Board: {
                    if (!kinds.unit) out.push_back(who + name() + " on the board is not a creature");
                    // The range test must come before the slot table is indexed. std::exchange
                    // marks the place and returns its old state, so the first creature passes and
                    // the second on the same lane and slot is reported.
                    const bool onBoard = inLanes && card->slotIndex >= 0 && card->slotIndex <= 1;
                    if (!onBoard) {
                        out.push_back(who + name() + " stands outside the board");
                    } else if (std::exchange(slotTaken[lane][card->slotIndex], true)) {
                        out.push_back(who + "two creatures on lane " + std::to_string(lane) + " slot " +
                                      std::to_string(card->slotIndex));
                    }
                    break;
                }
                case CardLocation::Traps:
                    if (!inLanes) out.push_back(who + name() + ": trap outside the lanes");
                    else if (std::exchange(trapTaken[lane], true))
                        out.push_back(who + "two traps in lane " + std::to_string(lane));
                    break;
                case CardLocation::Shield:
                    if (!kinds.dice) out.push_back(who + name() + " is a shield but no die");
                    if (!inLanes) out.push_back(who + name() + ": shield outside the lanes");
                    else if (std::exchange(shieldTaken[lane], true))
                        out.push_back(who + "two shields in lane " + std::to_string(lane));
                    break;
                case CardLocation::Augments: {
                    Dice* die = kinds.dice;
                    if (!die) break;  // effects and other attached cards
                    // The die stores its creature as a save id, so the creature is looked up in
                    // the run. It must exist, be a unit, stand on the board and belong to the
                    // die's owner.
                    CardPtr unit = run.GetCardBySaveID(die->augmentedUnitSaveID);
                    if (!unit || !unit->Kinds().unit || unit->cardLocation != CardLocation::Board ||
                        unit->player != player.get())
                        out.push_back(who + name() + " lies on no creature of its owner on the board");
                    if (std::find(carriers.begin(), carriers.end(), die->augmentedUnitSaveID) != carriers.end())
                        out.push_back(who + "two dice on creature " + std::to_string(die->augmentedUnitSaveID));
                    else
                        carriers.push_back(die->augmentedUnitSaveID);
                    break;
                }
                default:
                    break;
            }
        }
    }
    GameEndCounter once;
    const int endCount = (ends ? *ends : once).Count(*battle);
    if (endCount > 1) out.push_back(std::to_string(endCount) + " game ends");
    return out;
}

// Plays one room with one seed and adds the outcome to the summary. If the room is no battle room
// or builds no battle, it records a violation and returns early, so that attempt does not count as
// a battle.
void PlayBattle(const Options& options, const std::string& roomName, int seed, Summary& summary) {
    auto violation = [&](const std::string& what) { summary.violations.push_back({roomName, seed, what}); };
    // The shared generator is seeded anew for each battle, before the room is created, so its
    // draws do not depend on the battles played earlier.
    engine::RulesRandom().Seed(static_cast<uint64_t>(seed));
    engine::LogCapture log;

    auto run = std::make_unique<RunData>();
    auto room = std::dynamic_pointer_cast<RoomBattle>(Room::Create(roomName));
    if (!room) return violation("not a battle room");
    run->inRun = true;
    run->isPvE = dynamic_cast<DraftBattle*>(room.get()) == nullptr;
    auto deck = std::make_shared<Deck>();
    engine::Random deckRandom(RandomDeckSeed(roomName, seed));
    // A scripted tutorial's lessons name its own cards: it keeps them with random decks too.
    const bool randomDecks = options.randomDecks && !IsScriptedTutorial(roomName);
    if (randomDecks) {
        deck->cardIDs = RandomDeckIDs(deckRandom);
    } else if (const Deck* first = FirstDefaultDeck()) {
        // The built-in deck is shared by all battles, so its contents are copied into this run's
        // own deck, which then gets a save id from this run. With no built-in deck the new one
        // stays empty.
        deck->collectionName = first->collectionName;
        deck->cardIDs = first->cardIDs;
        deck->deckType = first->deckType;
    }
    deck->saveID = run->GetNextSaveID();
    run->decks.push_back(deck);
    run->currentDeckSaveID = deck->saveID;

    // Both random decks come from one generator, the player's first and the opponent's second, so
    // swapping the draws would change the battles of every seed. This path sets the links between
    // run and room itself before the battle begins.
    if (randomDecks) {
        room->enemyCards = campaign::MakeCards(RandomDeckIDs(deckRandom), roomName);
        if (room->isTutorialBattle) room->playerCards = deck->GetCardsInDeck();
        run->currentRoom = room;
        room->runData = run.get();
        room->BeginBattle();  // not EnterRoom: a draft opponent would draw its own deck
    } else {
        run->EnterNewRoom(room);
    }
    if (!run->battle) return violation("entering the room built no battle");

    // Catalogue cards played from a hand, seen while each event is raised.
    engine::MessageBroker::Instance().Subscribe<UIEventGameEventCreated>(&summary, [&summary](const UIEventGameEventCreated& m) {
        // Plays by either player count, but only those from a hand; a card brought in another way
        // does not count as played.
        auto* played = EventCast<GameEventAfterCardPlayed>(m.gameEvent);
        if (!played || !played->fromHand || !m.gameEvent->runData) return;
        if (CardPtr card = m.gameEvent->runData->GetCardBySaveID(played->cardSaveID)) summary.played.insert(card->GetClassName());
    });
    // The handler refers to the summary, which outlives this battle, so it has to be removed on
    // leaving the function; otherwise the next battle would add a second one. The destructor does
    // this on each way out.
    struct Unsubscribe {
        const void* owner;
        ~Unsubscribe() { engine::MessageBroker::Instance().UnsubscribeOwner(owner); }
    } unsubscribe{&summary};

    StrategyPlayer player0(StrategyByName(options.p0), static_cast<uint64_t>(seed));
    // Created before the rest of the set-up, so that prompts published during it are already
    // caught.
    TutorialStandIn tutorial;
    int calls = 0, callsThisTurn = 0;
    int lastRound = -1, lastPlayer = -1;
    size_t eventsBefore = 0;
    bool broken = false;
    GameEndCounter ends;

    // One call as the battle screen makes it, then the checks.
    auto afterCall = [&](const char* what) {
        ++calls;
        Battle& b = *run->battle;
        tutorial.Settle(b);
        // Problems are taken from the player after each call, so each is reported once and with
        // the battle that caused it.
        for (const std::string& problem : player0.TakeProblems()) violation(problem);
        const size_t events = b.gameEvents.size();
        // Measured from the log size after the previous call. For the set-up that size is 0, so
        // events logged while the room was entered count towards it too.
        if (events - eventsBefore > static_cast<size_t>(options.maxEventsPerCall)) {
            violation(std::string(what) + " raised " + std::to_string(events - eventsBefore) + " events");
            broken = true;
        }
        for (const std::string& v : CheckInvariants(*run, &ends)) {
            violation(std::string("after ") + what + ", round " + std::to_string(b.roundNumber) + ": " + v);
            broken = true;
        }
        // With a value of 5 the check runs after calls 5, 10, 15 and so on. The test for zero
        // comes first, which also avoids a division by zero.
        if (options.checkSave > 0 && calls % options.checkSave == 0) {
            const std::string first = run->SaveToText();
            std::string error;
            auto loaded = RunData::LoadFromText(first, &error);
            if (!loaded) {
                violation("the saved run does not load: " + error);
                broken = true;
            } else if (const std::string second = loaded->SaveToText(); second != first) {
                violation("save, load and save give different texts after " + std::to_string(calls) + " calls");
                broken = true;
            } else {
                // This destroys the old run and with it the battle that b refers to, so nothing
                // after this point may use b. The counter is reset because the loaded battle has a
                // log of its own.
                run = std::move(loaded);  // play on from the loaded run, as a resumed game does
                ends.Reset();
            }
        }
        // Read through the run again and not through b, which may be gone after a reload.
        eventsBefore = run->battle ? run->battle->gameEvents.size() : 0;
    };

    room->SetupRestOfBattle();
    afterCall("the set-up");

    while (!broken && run->battle && ends.Count(*run->battle) == 0) {
        // This reference and the pointer below hold for one pass only, since afterCall can replace
        // the run. That is why each branch goes straight back to the top of the loop after calling
        // it.
        Battle& b = *run->battle;
        Player* human = b.players[0].get();
        if (b.roundNumber > options.maxRounds) {
            violation("no end after " + std::to_string(options.maxRounds) + " rounds");
            break;
        }
        if (b.roundNumber != lastRound || b.currentPlayerIndex != lastPlayer) {
            lastRound = b.roundNumber;
            lastPlayer = b.currentPlayerIndex;
            callsThisTurn = 0;
        }
        // The count restarts when the round or the current player changes. With a limit of 200,
        // the 201st pass within one turn is reported as stuck, which ends a strategy that acts
        // without getting the turn finished.
        if (++callsThisTurn > options.maxCallsPerTurn) {
            violation("stuck in step " + std::string(ToString(b.currentStep)) + " of player " +
                      std::to_string(b.currentPlayerIndex));
            break;
        }
        if (b.currentStep == GameStep::Mulligan) {
            CardList putBack;
            const CardList hand = human->GetCardsAtLocation(CardLocation::Hand);
            // The strategy answers with positions in the hand, so the list is fetched once and the
            // chosen cards are collected before the mulligan changes the hand.
            for (int i : StrategyPlayer::MulliganChoice(*human)) putBack.push_back(hand[static_cast<size_t>(i)]);
            human->PerformMulligan(putBack);
            b.NextTurn();
            afterCall("the mulligan");
            continue;
        }
        // Only player 0's discard is answered here; in this step with another current player,
        // control falls through to Act below.
        if (b.currentStep == GameStep::EndOfTurnDiscard && b.currentPlayerIndex == 0) {
            CardList discard;
            const CardList hand = human->GetCardsAtLocation(CardLocation::Hand);
            for (int i : StrategyPlayer::DiscardChoice(*human, std::max(0, CardsToDiscard(b))))
                discard.push_back(hand[static_cast<size_t>(i)]);
            human->PerformEndOfTurnDiscard(discard);
            b.NextTurn();
            afterCall("the end-of-turn discard");
            continue;
        }
        // The step is noted before Act, because the command may move the battle on and the label
        // should name the step in which it was given.
        const GameStep step = b.currentStep;
        const StrategyPlayer::Move move = player0.Act(b);
        if (move == StrategyPlayer::Move::Command) {
            afterCall(step == GameStep::Main             ? "a main-phase command"
                      : step == GameStep::WarcryTrigger ? "a warcry target"
                      : step == GameStep::Attacking     ? "an attack"
                                                        : "a block");
            continue;
        }
        if (move == StrategyPlayer::Move::EndStep) {
            b.NextStep();
            afterCall(step == GameStep::Main        ? "the end of the main phase"
                      : step == GameStep::Attacking ? "the end of the attacks"
                                                    : "no block");
            continue;
        }
        if (move == StrategyPlayer::Move::Stuck) {
            // This way out skips afterCall, which normally collects the player's problems, so they
            // are taken here or the reason would be lost.
            for (const std::string& problem : player0.TakeProblems()) violation(problem);
            break;
        }
        violation("the battle waits in step " + std::string(ToString(b.currentStep)) + " of player " +
                  std::to_string(b.currentPlayerIndex) + ", which no call answers");
        break;
    }
    summary.refusedCommands += player0.RefusedCommands();

    // Battles that were stopped by a violation count too, and a win needs a logged end with winner
    // 0 or 1. The two win counts can therefore add up to less than the number of battles.
    ++summary.battles;
    if (run->battle) {
        int winner = -1;
        if (ends.Count(*run->battle, &winner) > 0 && (winner == 0 || winner == 1)) ++summary.wins[winner];
        summary.rounds += run->battle->roundNumber;
        summary.events += static_cast<long long>(run->battle->gameEvents.size());
        summary.fingerprints.insert(BattleFingerprint(*run->battle));
        // The digest covers room, seed, class names and event texts in the order played, so the
        // same battles in another room order give another digest. The texts are asked for only
        // here, as writing them for a whole log costs time.
        if (options.digest) {
            AddToDigest(summary.eventDigest, roomName);
            AddToDigest(summary.eventDigest, std::to_string(seed));
            for (const GameEventPtr& e : run->battle->gameEvents) {
                AddToDigest(summary.eventDigest, e ? e->GetClassName() : "null");
                AddToDigest(summary.eventDigest, e && e->DataString() ? *e->DataString() : "null");
            }
        }
    }
    for (const std::string& line : log.Lines()) {
        // rfind with position 0 looks only at the start of the line, so the word further inside a
        // message does not count. Errors become violations, while equal warnings are counted
        // together under their full text.
        if (line.rfind("error: ", 0) == 0) violation("developer log: " + line);
        else if (line.rfind("warning: ", 0) == 0) ++summary.warnings[line];
    }
}

// Plays each room with each seed, both ends included: 3 rooms with seeds 1 to 10 make 30 battles.
Summary Run(const Options& options) {
    Summary summary;
    // The tutorials' texts are shown as their terms: no term table is read here.
    campaign::SetTextLookup([](const std::string& term) { return term; });
    // The lookup is global, so the destructor clears it even if a battle throws.
    struct ResetLookup {
        ~ResetLookup() { campaign::SetTextLookup({}); }
    } resetLookup;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& room : options.rooms) {
        for (int seed = options.firstSeed; seed <= options.lastSeed; ++seed) PlayBattle(options, room, seed, summary);
    }
    // The time covers the whole loop, including invariant checks, save checks and digests, so the
    // speed in the report drops when those options are on.
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    summary.digestShown = options.digest;
    return summary;
}

// Compares catalogue ids with the class names gathered during play, so it relies on the two being
// the same text. The result keeps the catalogue's order.
std::vector<std::string> NeverPlayed(const Summary& summary) {
    std::vector<std::string> out;
    for (const std::string& id : CatalogueIDs())
        if (!summary.played.count(id)) out.push_back(id);
    return out;
}

namespace {

// With no battles the average is 0 and not a division by zero. The cast keeps the fraction: 7
// rounds in 2 battles give 3.5.
double Average(long long total, int count) { return count > 0 ? static_cast<double>(total) / count : 0.0; }
double PerSecond(const Summary& s) { return s.seconds > 0 ? s.battles / s.seconds : 0.0; }

}  // namespace

// Always 16 hexadecimal digits with leading zeros, so digests can be compared as plain text.
std::string DigestText(const Summary& s) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(s.eventDigest));
    return text;
}

std::string SummaryText(const Summary& s) {
    std::ostringstream out;
    out << "battles: " << s.battles << " (" << s.fingerprints.size() << " distinct)\n";
    out << "wins: player 0 " << s.wins[0] << ", player 1 " << s.wins[1] << "\n";
    out << "average rounds: " << Average(s.rounds, s.battles) << ", average events: " << Average(s.events, s.battles)
        << "\n";
    out << "battles per second: " << PerSecond(s) << "\n";
    out << "player 0's commands refused by the screen's checks: " << s.refusedCommands << "\n";
    if (s.digestShown) out << "event digest: " << DigestText(s) << "\n";
    const auto never = NeverPlayed(s);
    out << "catalogue cards never played (" << never.size() << "):";
    for (const auto& id : never) out << " " << id;
    out << "\n";
    if (!s.warnings.empty()) {
        out << "developer-log warnings (" << s.warnings.size() << " distinct):\n";
        // At most ten warnings are printed, while the heading above gives the full number of
        // distinct ones.
        int shown = 0;
        for (const auto& [line, count] : s.warnings) {
            if (++shown > 10) break;
            out << "  " << count << "x " << line << "\n";
        }
    }
    out << "violations (" << s.violations.size() << "):\n";
    for (const auto& v : s.violations) out << "  " << v.room << " seed " << v.seed << ": " << v.what << "\n";
    return out.str();
}

// Carries the same figures as the text report except the warnings, which are left out here.
std::string SummaryJson(const Summary& s) {
    json::Json j = json::Json::object();
    j["battles"] = s.battles;
    j["distinctBattles"] = s.fingerprints.size();
    j["wins"] = json::Json::array({s.wins[0], s.wins[1]});
    j["avgRounds"] = Average(s.rounds, s.battles);
    j["avgEvents"] = Average(s.events, s.battles);
    j["battlesPerSecond"] = PerSecond(s);
    j["refusedCommands"] = s.refusedCommands;
    // Written as text, because many JSON readers keep numbers as doubles and would round a 64-bit
    // value above 2^53.
    if (s.digestShown) j["eventDigest"] = DigestText(s);
    j["neverPlayed"] = NeverPlayed(s);
    // Starts as an explicit array, so a run without violations gives an empty list and not null.
    json::Json violations = json::Json::array();
    for (const auto& v : s.violations) violations.push_back({{"room", v.room}, {"seed", v.seed}, {"what", v.what}});
    j["violations"] = violations;
    return j.dump();
}

}  // namespace fb::sim
