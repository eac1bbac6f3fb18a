/*
 * Gives campaign battles 5 to 50 their enemy deck, avatar, picture offset and card rewards. A
 * constructor finds its deck by name among the built-in decks and turns the ids into cards;
 * rewards are made later, when GetRewardedCards is called, from the same kind of id list. The
 * decks and the campaign table are built on first use and then shared, so the default decks have
 * to be ready before the first battle is constructed. Battle 5 also puts a script among the first
 * player's cards, which answers the tutorial's start event by queueing a prompt for the replay.
 */
#include "battles/campaign_battles.h"

#include "battles/tutorial_messages.h"

#include <cstdio>
#include <set>

#include "cards/default_decks.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/term_store.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"

namespace fb {

namespace {

// One row of the campaign table (battles 6 to 50); the strategy is the battle's base class.
struct CampaignRow {
    const char* avatar;
    // Copied to the room's battleImageOffset; 0 except in rows 7 and 9, which use -178.
    float offset;
    // Card class ids. The list may be empty, as in rows 34 and 46 to 50, and the battle then
    // rewards no cards.
    std::vector<std::string> rewards;
};

// The table is a function-local static, so it is built at the first call and is ready whenever the
// first battle is constructed. The key is the battle number.
const std::map<int, CampaignRow>& CampaignTable() {
    static const std::map<int, CampaignRow> table = {
        {6, {"RedCreature07", 0, {"RedCreature01", "RedCreature02", "RedCreature04", "RedCreature03", "RedCreature08", "RedCreature19"}}},
        {7, {"RedCreature09", -178, {"RedSpell01", "RedSpell02", "RedSpell04"}}},
        {8, {"Morvëk", 0, {"RedCreature07", "RedCreature12", "RedCreature14"}}},
        {9, {"RedCreature09", -178, {"RedCreature22"}}},
        {10, {"RedCreature21", 0, {"RedCreature05", "RedCreature06", "RedCreature10", "RedCreature09", "RedCreature11", "RedCreature15"}}},
        {11, {"RedCreature16", 0, {"RedCreature23"}}},
        {12, {"RedCreature24", 0, {"RedCreature13", "RedCreature16", "RedCreature17"}}},
        {13, {"Tissane", 0, {"RedSpell03", "RedSpell05", "RedSpell06"}}},
        {14, {"RedCreature22", 0, {"RedCreature18", "RedCreature20", "RedCreature21"}}},
        {15, {"BlackCreature02", 0, {"RedCreature24"}}},
        {16, {"BlueCreature18", 0, {"BlueCreature01", "BlueCreature05", "BlueCreature03", "BlueCreature11", "BlueCreature09", "BlueCreature12"}}},
        {17, {"Kaldo", 0, {"BlueSpell02", "BlueSpell03", "BlueSpell04"}}},
        {18, {"Kaldo", 0, {"BlueCreature06", "BlueCreature08", "BlueCreature16"}}},
        {19, {"Kaldo", 0, {"BlueCreature22"}}},
        {20, {"BlueCreature17", 0, {"BlueCreature07", "BlueCreature02", "BlueCreature17", "BlueCreature13", "BlueCreature20", "BlueCreature21"}}},
        {21, {"BlueCreature05", 0, {"BlueCreature23"}}},
        {22, {"BlueCreature22", 0, {"BlueCreature18", "BlueCreature14", "BlueCreature23"}}},
        {23, {"BlueCreature13", 0, {"BlueSpell01", "BlueSpell05", "BlueSpell06"}}},
        {24, {"BlueCreature20", 0, {"BlueCreature10", "BlueCreature19", "BlueCreature15"}}},
        {25, {"BlueCreature23", 0, {"BlueCreature24"}}},
        {26, {"GreenCreature10", 0, {"GreenCreature18", "GreenCreature02", "GreenCreature09", "GreenCreature17", "GreenCreature20", "GreenCreature19"}}},
        {27, {"GreenCreature15", 0, {"GreenSpell01", "GreenSpell02", "GreenSpell05"}}},
        {28, {"GreenCreature09", 0, {"GreenCreature01", "GreenCreature04", "GreenCreature11"}}},
        {29, {"GreenCreature19", 0, {"GreenCreature22"}}},
        {30, {"GreenCreature22", 0, {"GreenCreature13", "GreenCreature07", "GreenCreature16", "GreenCreature21", "GreenCreature03", "GreenCreature15"}}},
        {31, {"GreenCreature01", 0, {"GreenCreature23"}}},
        {32, {"GreenCreature23", 0, {"GreenCreature05", "GreenCreature06", "GreenCreature10"}}},
        {33, {"Doskä", 0, {"GreenSpell03", "GreenSpell04", "GreenSpell06"}}},
        {34, {"Doskä", 0, {}}},
        {35, {"Doskä", 0, {"GreenCreature24"}}},
        {36, {"BlackSpell02", 0, {"BlackCreature21", "BlackCreature05", "BlackCreature06", "BlackCreature03", "BlackCreature11", "BlackCreature08"}}},
        {37, {"BlackCreature14", 0, {"BlackSpell01", "BlackSpell06", "BlackSpell05"}}},
        {38, {"HárbeinDimmed", 0, {"BlackCreature04", "BlackCreature19", "BlackCreature13"}}},
        {39, {"BlackCreature17", 0, {"BlackCreature22"}}},
        {40, {"BlackCreature23", 0, {"BlackCreature09", "BlackCreature15", "BlackCreature14", "BlackCreature17", "BlackCreature12", "BlackCreature02"}}},
        {41, {"YellowCreature24", 0, {"BlackCreature23"}}},
        {42, {"BlackCreature05", 0, {"BlackCreature01", "BlackCreature07", "BlackCreature18"}}},
        {43, {"BlackCreature22", 0, {"BlackSpell02", "BlackSpell03", "BlackSpell04"}}},
        {44, {"BlackCreature23", 0, {"BlackCreature16", "BlackCreature19", "BlackCreature20"}}},
        {45, {"BlackCreature24", 0, {"BlackCreature24"}}},
        {46, {"RedCreature06", 0, {}}},
        {47, {"GreenCreature07", 0, {}}},
        {48, {"Doskä", 0, {}}},
        {49, {"Doskä", 0, {}}},
        {50, {"Doskä", 0, {}}},
    };
    return table;
}

// Pads with a zero so that the number fits the deck names: 6 gives "06" and so "EnemyDeck06",
// while 12 stays "12".
std::string TwoDigits(int number) {
    // Room for seven characters and the terminator; snprintf cuts off a longer number instead of
    // writing past the end.
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// Battles 6 to 50: the enemy deck "EnemyDeckNN", the avatar and the picture offset.
void SetUpCampaignBattle(RoomBattle& room, int number) {
    // A missing deck is logged and leaves the enemy's cards as they were; the avatar and the
    // offset below are set all the same.
    campaign::FillEnemyCards(room, "EnemyDeck" + TwoDigits(number), campaign::BuiltInDecks());
    // at() throws std::out_of_range for a number without a row, so a new battle needs its row
    // before its class can be constructed.
    const auto& row = CampaignTable().at(number);
    room.enemyAvatarID = row.avatar;
    room.battleImageOffset = row.offset;
}

// Makes new cards at each call, so two calls do not share card objects. The class name goes along
// for the log, where it tells which battle lists an id that does not exist.
CardList CampaignRewards(const RoomBattle& room, int number) {
    return campaign::MakeCards(CampaignTable().at(number).rewards, room.GetClassName());
}

// Holds the installed lookup and returns it by reference, so that SetTextLookup and LookUpText
// work on the same object. It starts as an empty function, which LookUpText takes as a sign to use
// the term store.
std::function<std::string(const std::string&)>& TextLookup() {
    static std::function<std::string(const std::string&)> lookup;
    return lookup;
}

}  // namespace

namespace campaign {

// The table keeps what the default decks held at the first call; decks added to them later do not
// appear here.
const DeckTable& BuiltInDecks() {
    static const DeckTable table = [] {
        DeckTable t;
        // Null decks and decks without a name are left out, since the name is the key by which
        // battles find their deck.
        for (const auto& deck : MainRun::GetDefaultDecks())
            if (deck && deck->collectionName) t.emplace(*deck->collectionName, deck->cardIDs);  // first of a name wins
        return t;
    }();
    return table;
}

const std::string& FirstBuiltInDeckName() {
    static const std::string name = [] {
        const auto decks = MainRun::GetDefaultDecks();
        // The tests run from left to right: no decks, a null first deck, a first deck without a
        // name. Each yields an empty string and keeps the dereferences after it from being
        // reached.
        return decks.empty() || !decks.front() || !decks.front()->collectionName ? std::string()
                                                                                 : *decks.front()->collectionName;
    }();
    return name;
}

CardList MakeCards(const std::vector<std::string>& ids, const std::string& owner) {
    // Outlives the call, so that a battle constructed again does not repeat its warnings. The key
    // joins owner and id: the same missing id in Battle07 and Battle08 is logged once for each.
    static std::set<std::string> reported;
    CardList out;
    out.reserve(ids.size());
    for (const std::string& id : ids) {
        if (CardPtr card = Card::GetCardByUniqueID(id)) {
            out.push_back(std::move(card));
        } else if (reported.insert(owner + "/" + id).second) {
            engine::LogWarning(owner + ": the card " + id + " does not exist; it is left out");
        }
    }
    // Can be shorter than `ids`, so a position in the result need not match the position in the id
    // list.
    return out;
}

void FillEnemyCards(RoomBattle& room, const std::string& deckName, const DeckTable& decks) {
    auto it = decks.find(deckName);
    if (it == decks.end()) {
        engine::LogWarning(room.GetClassName() + ": Enemy Deck missing");
        // Leaves before the assignment, so cards the room already had survive a wrong deck name.
        return;
    }
    room.enemyCards = MakeCards(it->second, room.GetClassName());
}

std::vector<std::string> YellowCardIDs() {
    // Read once from the catalogue; an empty catalogue (cards not registered yet) is not kept.
    static std::vector<std::string> ids;
    // The catalogue is scanned again at each call until a Yellow card has been found; from then on
    // the kept list is used.
    if (ids.empty())
        for (const CardPtr& card : Card::GetAllCards())
            if (card && card->faction == Faction::Yellow) ids.push_back(card->GetClassName());
    // Returns a copy, so a caller may change its list without touching the kept one.
    return ids;
}

// Installing an empty function brings back the term store.
void SetTextLookup(std::function<std::string(const std::string&)> lookup) { TextLookup() = std::move(lookup); }

std::string LookUpText(const std::string& term) {
    if (auto& lookup = TextLookup()) return lookup(term);
    return engine::TermStore::Main().Get(term);
}

}  // namespace campaign

// ---- battle 5 ----

Battle05::Battle05() {
    // Both flags are set during construction, so they are in place before SetupRestOfBattle runs.
    isTutorialBattle = true;
    noMulligan = true;
    battleImageOffset = -440;
    campaign::FillEnemyCards(*this, "EnemyDeck01", campaign::BuiltInDecks());
    const auto& decks = campaign::BuiltInDecks();
    // Looks the deck up with find, so without such a deck playerCards keeps its earlier content.
    if (auto it = decks.find(campaign::FirstBuiltInDeckName()); it != decks.end())
        playerCards = campaign::MakeCards(it->second, GetClassName());
    enemyAvatarID = "YellowCreature24";
}

// The order matters: the script joins the first player's cards before the start event is
// broadcast, because it can answer only an event raised after it is there.
void Battle05::SetupRestOfBattle() {
    // Null when there is no run or the run has no battle; then just the base setup runs.
    Battle* battle = runData && runData->battle ? runData->battle.get() : nullptr;
    if (battle && battle->players.size() == 2 && battle->players[0]) {
        auto script = std::make_shared<Battle05Tutorial>();
        // The location is set before AddCard, so the card is already marked as a battle modifier
        // when the player receives it.
        script->cardLocation = CardLocation::BattleModifiers;
        battle->players[0]->AddCard(script, true);
    }
    RoomBattle::SetupRestOfBattle();
    if (battle) battle->BroadCastGameEvent(std::make_shared<GameEventTutorialStarted>());
}

CardList Battle05::GetRewardedCards() { return campaign::MakeCards(campaign::YellowCardIDs(), GetClassName()); }

// Reacts to the tutorial's start event and ignores the rest. A null event also ends here, since
// the cast of a null pointer gives null.
void Battle05Tutorial::GameEventOccured(const std::shared_ptr<GameEvent>& gameEvent) {
    if (!dynamic_cast<GameEventTutorialStarted*>(gameEvent.get())) return;
    auto action = std::make_shared<GameEventPerformAction>();
    // The prompt is built when the action is performed, not now, so its text comes from the lookup
    // in force at that moment. The lambda captures nothing and does not depend on the script still
    // existing.
    action->actionToPerform = [] {
        UIEventShowTutorialPrompt prompt;
        prompt.promptText = campaign::LookUpText("Battle05TutorialInformation01");
        engine::MessageBroker::Instance().Publish(prompt);
    };
    Raise(action);
}

// ---- battles 6 to 50 ----

#define FB_CAMPAIGN_BATTLE_BODY(Name, Number)                                     \
    Name::Name() { SetUpCampaignBattle(*this, Number); }                          \
    CardList Name::GetRewardedCards() { return CampaignRewards(*this, Number); }
// Defines the constructor and the rewards of one class: (Battle06, 6) takes deck "EnemyDeck06" and
// row 6. The strategy's own constructor has already run by then, so the values set from the row
// replace its defaults. The number ties class, deck and row together and must agree in all three.
FB_CAMPAIGN_BATTLE_BODY(Battle06, 6)
FB_CAMPAIGN_BATTLE_BODY(Battle07, 7)
FB_CAMPAIGN_BATTLE_BODY(Battle08, 8)
FB_CAMPAIGN_BATTLE_BODY(Battle09, 9)
FB_CAMPAIGN_BATTLE_BODY(Battle10, 10)
FB_CAMPAIGN_BATTLE_BODY(Battle11, 11)
FB_CAMPAIGN_BATTLE_BODY(Battle12, 12)
FB_CAMPAIGN_BATTLE_BODY(Battle13, 13)
FB_CAMPAIGN_BATTLE_BODY(Battle14, 14)
FB_CAMPAIGN_BATTLE_BODY(Battle15, 15)
FB_CAMPAIGN_BATTLE_BODY(Battle16, 16)
FB_CAMPAIGN_BATTLE_BODY(Battle17, 17)
FB_CAMPAIGN_BATTLE_BODY(Battle18, 18)
FB_CAMPAIGN_BATTLE_BODY(Battle19, 19)
FB_CAMPAIGN_BATTLE_BODY(Battle20, 20)
FB_CAMPAIGN_BATTLE_BODY(Battle21, 21)
FB_CAMPAIGN_BATTLE_BODY(Battle22, 22)
FB_CAMPAIGN_BATTLE_BODY(Battle23, 23)
FB_CAMPAIGN_BATTLE_BODY(Battle24, 24)
FB_CAMPAIGN_BATTLE_BODY(Battle25, 25)
FB_CAMPAIGN_BATTLE_BODY(Battle26, 26)
FB_CAMPAIGN_BATTLE_BODY(Battle27, 27)
FB_CAMPAIGN_BATTLE_BODY(Battle28, 28)
FB_CAMPAIGN_BATTLE_BODY(Battle29, 29)
FB_CAMPAIGN_BATTLE_BODY(Battle30, 30)
FB_CAMPAIGN_BATTLE_BODY(Battle31, 31)
FB_CAMPAIGN_BATTLE_BODY(Battle32, 32)
FB_CAMPAIGN_BATTLE_BODY(Battle33, 33)
FB_CAMPAIGN_BATTLE_BODY(Battle34, 34)
FB_CAMPAIGN_BATTLE_BODY(Battle35, 35)
FB_CAMPAIGN_BATTLE_BODY(Battle36, 36)
FB_CAMPAIGN_BATTLE_BODY(Battle37, 37)
FB_CAMPAIGN_BATTLE_BODY(Battle38, 38)
FB_CAMPAIGN_BATTLE_BODY(Battle39, 39)
FB_CAMPAIGN_BATTLE_BODY(Battle40, 40)
FB_CAMPAIGN_BATTLE_BODY(Battle41, 41)
FB_CAMPAIGN_BATTLE_BODY(Battle42, 42)
FB_CAMPAIGN_BATTLE_BODY(Battle43, 43)
FB_CAMPAIGN_BATTLE_BODY(Battle44, 44)
FB_CAMPAIGN_BATTLE_BODY(Battle45, 45)
FB_CAMPAIGN_BATTLE_BODY(Battle46, 46)
FB_CAMPAIGN_BATTLE_BODY(Battle47, 47)
FB_CAMPAIGN_BATTLE_BODY(Battle48, 48)
FB_CAMPAIGN_BATTLE_BODY(Battle49, 49)
FB_CAMPAIGN_BATTLE_BODY(Battle50, 50)
#undef FB_CAMPAIGN_BATTLE_BODY

}  // namespace fb
