#pragma once
// The three draft opponents: standard computer players whose forty-card decks are drawn at
// random, in three random colours, each time the room is entered.
#include "battles/strategies.h"

namespace fb {

// The class by which a draft battle is recognised.
class DraftBattle : public AIBattleStandard {
    FB_CLASS(DraftBattle)
};

// Fills `room.enemyCards` with `basicPicks` Basic and `legendPicks` Legend catalogue cards of three
// random colours; while the deck holds nine cards or fewer, Basic picks cost less than 4.
void BuildDraftDeck(RoomBattle& room, int basicPicks, int legendPicks);

class DraftBattle0 : public DraftBattle {
    FB_CLASS(DraftBattle0)
public:
    DraftBattle0() { enemyAvatarID = "DraftBattle0"; }
    void EnterRoom() override;
};

class DraftBattle1 : public DraftBattle {
    FB_CLASS(DraftBattle1)
public:
    DraftBattle1() { enemyAvatarID = "DraftBattle1"; }
    void EnterRoom() override;
};

class DraftBattle2 : public DraftBattle {
    FB_CLASS(DraftBattle2)
public:
    DraftBattle2() { enemyAvatarID = "DraftBattle2"; }
    void EnterRoom() override;
};

}  // namespace fb
