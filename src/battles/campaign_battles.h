#pragma once
// The fifty campaign battles. Each battle is a class of its own, derived from the strategy the
// computer plays it with; its constructor takes the enemy's cards from a built-in deck, and
// GetRewardedCards hands out new cards of the battle's fixed reward list. Battle01 to
// Battle04 are the scripted tutorials; Battle05 is a tutorial with a single prompt.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battles/strategies.h"
#include "battles/tutorial_battles.h"
#include "game/card.h"
#include "game/interfaces.h"

namespace fb {

namespace campaign {

// Card ids of the built-in decks by deck name (the first deck of each name), read once.
using DeckTable = std::map<std::string, std::vector<std::string>, std::less<>>;
const DeckTable& BuiltInDecks();
// The name of the first built-in deck ("Yellow Mono").
const std::string& FirstBuiltInDeckName();

// New cards of the ids, in order; ids that name no card class are skipped, each logged once
// with `owner`'s name.
CardList MakeCards(const std::vector<std::string>& ids, const std::string& owner);
// room.enemyCards := new cards of the named deck of `decks`; without such a deck the log gets
// "<battle id>: Enemy Deck missing" and the list stays as it was.
void FillEnemyCards(RoomBattle& room, const std::string& deckName, const DeckTable& decks);

// The ids of the catalogue's Yellow cards, in catalogue order.
std::vector<std::string> YellowCardIDs();

// How the tutorial scripts look up the texts they show (a term to its text in the current
// language). Reads the platform's term store unless the shell installs its own lookup.
void SetTextLookup(std::function<std::string(const std::string&)> lookup);
std::string LookUpText(const std::string& term);

}  // namespace campaign

// Battles 1 to 4: battles/tutorial_battles.h.

// Battle 5: the human plays the first built-in deck against "EnemyDeck01", without a mulligan,
// and is shown one prompt when the battle starts. Rewards every Yellow card.
class Battle05 : public AIBattleStandard {
    FB_CLASS(Battle05)
public:
    Battle05();
    void SetupRestOfBattle() override;
    CardList GetRewardedCards() override;
};

// Battle05's script: on GameEventTutorialStarted it queues the prompt
// "Battle05TutorialInformation01" for the replay.
class Battle05Tutorial : public BattleModifier, public IGameEventOccurred {
    FB_CLASS(Battle05Tutorial)
public:
    void GameEventOccured(const std::shared_ptr<GameEvent>& gameEvent) override;
};

// Battles 6 to 50: one class per row of the campaign table.
#define FB_CAMPAIGN_BATTLE(Name, Strategy)     \
    class Name : public Strategy {             \
        FB_CLASS(Name)                         \
    public:                                    \
        Name();                                \
        CardList GetRewardedCards() override;  \
    };
FB_CAMPAIGN_BATTLE(Battle06, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle07, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle08, AIBattleCaster)
FB_CAMPAIGN_BATTLE(Battle09, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle10, AIBattleAggro)
FB_CAMPAIGN_BATTLE(Battle11, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle12, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle13, AIBattleAggro)
FB_CAMPAIGN_BATTLE(Battle14, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle15, AIBattleControl)
FB_CAMPAIGN_BATTLE(Battle16, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle17, AIBattleCaster)
FB_CAMPAIGN_BATTLE(Battle18, AIBattleAggro)
FB_CAMPAIGN_BATTLE(Battle19, AIBattleControl)
FB_CAMPAIGN_BATTLE(Battle20, AIBattleAggro)
FB_CAMPAIGN_BATTLE(Battle21, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle22, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle23, AIBattleAggro)
FB_CAMPAIGN_BATTLE(Battle24, AIBattleCaster)
FB_CAMPAIGN_BATTLE(Battle25, AIBattleControl)
FB_CAMPAIGN_BATTLE(Battle26, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle27, AIBattleAggro)
FB_CAMPAIGN_BATTLE(Battle28, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle29, AIBattleCaster)
FB_CAMPAIGN_BATTLE(Battle30, AIBattleControl)
FB_CAMPAIGN_BATTLE(Battle31, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle32, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle33, AIBattleCaster)
FB_CAMPAIGN_BATTLE(Battle34, AIBattleControl)
FB_CAMPAIGN_BATTLE(Battle35, AIBattleAggro)
FB_CAMPAIGN_BATTLE(Battle36, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle37, AIBattleAggro)
FB_CAMPAIGN_BATTLE(Battle38, AIBattleCaster)
FB_CAMPAIGN_BATTLE(Battle39, AIBattleControl)
FB_CAMPAIGN_BATTLE(Battle40, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle41, AIBattleAggro)
FB_CAMPAIGN_BATTLE(Battle42, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle43, AIBattleControl)
FB_CAMPAIGN_BATTLE(Battle44, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle45, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle46, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle47, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle48, AIBattleAggro)
FB_CAMPAIGN_BATTLE(Battle49, AIBattleStandard)
FB_CAMPAIGN_BATTLE(Battle50, AIBattleControl)
#undef FB_CAMPAIGN_BATTLE

}  // namespace fb
