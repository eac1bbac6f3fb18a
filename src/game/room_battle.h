#pragma once
// RoomBattle: one battle of a run, and the computer player's interface. The base gives neutral
// answers; the opponents and the tutorial battles override them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/card.h"
#include "game/room.h"
#include "game/target.h"

namespace fb {

class Player;
class Unit;

class RoomBattle : public Room {
    FB_CLASS(RoomBattle)
public:
    bool battleCompleted = false;
    std::string enemyAvatarID = "DefaultEnemyAvatarCard";
    // The human's cards in a tutorial battle (given to player 0 as they are, not copied).
    CardList playerCards;
    // The computer's cards, in order (given to player 1 as they are).
    CardList enemyCards;
    std::vector<std::string> rewardCardIDs;
    int32_t startingPlayerIndex = 0;
    bool noMulligan = false;
    bool noInitialShuffle = false;
    bool isTutorialBattle = false;
    float battleImageOffset = 0.0f;

    template <class V>
    void Fields(V& v) {
        Room::Fields(v);
        v("battleCompleted", battleCompleted);
        v("enemyAvatarID", enemyAvatarID);
        // Saved with the room as plain card records (the fields of Card); a loaded room's lists
        // hold plain cards, since the battle built from them owns the real ones.
        v("playerCards", static_cast<std::vector<CardPtr>&>(playerCards));
        v("enemyCards", static_cast<std::vector<CardPtr>&>(enemyCards));
        v("rewardCardIDs", rewardCardIDs);
        v("startingPlayerIndex", startingPlayerIndex);
        v("noMulligan", noMulligan);
        v("noInitialShuffle", noInitialShuffle);
        v("isTutorialBattle", isTutorialBattle);
        v("battleImageOffset", battleImageOffset);
    }
    FB_SAVED_FIELDS()

    void EnterRoom() override;
    // Builds the Battle, its players and their cards, and publishes UIEventStartBattle.
    void BeginBattle();

    // ---- virtual operations, in slot order ----
    virtual void SetupRestOfBattle();
    virtual bool PlayMainPhase(Player* player);
    virtual TargetPtr BuildAttackTarget(Player* player);
    virtual std::shared_ptr<Unit> ChooseDefender(Player* player);
    virtual TargetPtr ChooseWarcryTarget(const CardPtr& warcryCard);
    virtual CardList GetRewardedCards();

    // Fifty new battle rooms Battle01..Battle50 (from the room registry).
    static std::vector<std::shared_ptr<RoomBattle>> GetAllBattles();
};

}  // namespace fb
