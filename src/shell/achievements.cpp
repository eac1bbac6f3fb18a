/*
 * Turns raised game events into completed achievements. When the menu first becomes active it
 * builds its checkers and subscribes to the broker; from then on each event goes to the checkers
 * whose id is not yet recorded. A checker whose condition holds calls Complete, which records the
 * id in the menu controller. That record is what retires a checker: the checkers hold no progress
 * of their own and work everything out again from the event and its run data.
 */
#include "shell/achievements.h"

#include <algorithm>

#include "battles/draft_battles.h"
#include "engine/core/broker.h"
#include "game/battle.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/menu_control.h"
#include "shell/ui_events.h"

namespace fb {

namespace {

// Reads the controller without a null check, so callers test MenuControl::Instance first, as
// Complete and AchievementsMenu::CheckGameEvent do.
bool IsCompleted(const std::string& id) {
    const auto& ids = MenuControl::Instance->completedAchievementIDs;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The event is the end of a battle won by the player.
bool Won(GameEvent& e) {
    auto* ended = EventCast<GameEventGameEnded>(&e);
    // Testing runData here lets the checkers dereference e.runData freely once Won has returned
    // true.
    return ended && ended->winningPlayerIndex == 0 && e.runData;
}

std::shared_ptr<RoomBattle> CurrentBattle(GameEvent& e) { return e.runData ? e.runData->GetCurrentRoomBattle() : nullptr; }

// Won a campaign battle of the given class.
class WinBattle : public Achievement {
public:
    WinBattle(std::string id, std::string battle) : id_(std::move(id)), battle_(std::move(battle)) {}
    std::string GetUniqueID() const override { return id_; }
    void CheckGameEvent(GameEvent& e) override {
        if (!Won(e)) return;
        auto room = CurrentBattle(e);
        // Compares the exact class name, so a battle of a derived class with its own name does not
        // count.
        if (room && room->GetClassName() == battle_) Complete();
    }

private:
    std::string id_, battle_;
};

class Achievement07 : public Achievement {
public:
    std::string GetUniqueID() const override { return "Achievement07"; }
    void CheckGameEvent(GameEvent& e) override {
        if (!Won(e)) return;
        auto room = CurrentBattle(e);
        // The cast accepts every class derived from DraftBattle.
        if (room && dynamic_cast<DraftBattle*>(room.get()) && e.runData->battlesCompleted >= 2) Complete();
    }
};

class Achievement08 : public Achievement {
public:
    std::string GetUniqueID() const override { return "Achievement08"; }
    void CheckGameEvent(GameEvent& e) override {
        if (!Won(e)) return;
        auto deck = e.runData->GetCurrentDeck();
        if (deck && deck->cardIDs.size() >= 60) Complete();
    }
};

class Achievement09 : public Achievement {
public:
    std::string GetUniqueID() const override { return "Achievement09"; }
    void CheckGameEvent(GameEvent& e) override {
        if (!Won(e) || !e.runData->battle) return;
        Player* human = e.runData->battle->GetPlayer(0);
        if (!human) return;
        // Destroyed forts and empty entries are left out: hit points of 12, 0 and 0 give 1 and
        // complete the achievement.
        int standing = 0;
        for (const auto& fort : human->GetForts())
            if (fort && fort->GetHP() > 0) ++standing;
        if (standing == 1) Complete();
    }
};

class Achievement10 : public Achievement {
public:
    static constexpr int Traps = 6;
    std::string GetUniqueID() const override { return "Achievement10"; }
    void CheckGameEvent(GameEvent& e) override {
        auto* trap = EventCast<GameEventCardTrapTriggered>(&e);
        if (!trap || !e.runData || !e.runData->battle) return;
        Player* human = e.runData->battle->GetPlayer(0);
        // An id that finds no card, or a battle without player 0, counts as not the player's.
        auto humans = [&](int saveID) {
            CardPtr card = e.runData->GetCardBySaveID(saveID);
            return card && human && card->player == human;
        };
        if (!humans(trap->cardSaveID)) return;
        // Counted from the battle's own log, so there is no counter to reset between battles.
        int count = 0;
        for (const GameEventPtr& logged : e.runData->battle->gameEvents)
            if (auto* t = EventCast<GameEventCardTrapTriggered>(logged.get()); t && humans(t->cardSaveID)) ++count;
        if (count == Traps) Complete();
    }
};

}  // namespace

SteamLogic& SteamLogic::Main() {
    static SteamLogic hook;
    return hook;
}

void Achievement::Complete() {
    MenuControl* mc = MenuControl::Instance;
    if (!mc) return;
    const std::string id = GetUniqueID();
    // The id is stored at most once, while the hook below is told on every call.
    if (!IsCompleted(id)) mc->completedAchievementIDs.push_back(id);
    SteamLogic::Main().SetAchievementComplete(id);
}

BasicMenu* AchievementsMenu::Build(engine::Node& screenNode) { return screenNode.AddComponent<AchievementsMenu>(); }

void AchievementsMenu::OnFirstActive() {
    achievements.clear();
    const char* battles[] = {"Battle06", "Battle16", "Battle25", "Battle35", "Battle45", "Battle50"};
    // The prefix already ends in 0, so i + 1 must stay a single digit: i = 0 pairs Achievement01
    // with Battle06, i = 5 pairs Achievement06 with Battle50.
    for (int i = 0; i < 6; ++i) achievements.push_back(std::make_unique<WinBattle>("Achievement0" + std::to_string(i + 1), battles[i]));
    achievements.push_back(std::make_unique<Achievement07>());
    achievements.push_back(std::make_unique<Achievement08>());
    achievements.push_back(std::make_unique<Achievement09>());
    achievements.push_back(std::make_unique<Achievement10>());
    engine::MessageBroker::Instance().Subscribe<UIEventGameEventCreated>(this, [this](const UIEventGameEventCreated& m) {
        if (m.gameEvent) CheckGameEvent(*m.gameEvent);
    });
}

void AchievementsMenu::CheckGameEvent(GameEvent& gameEvent) {
    if (!MenuControl::Instance) return;
    // The open checkers are picked before any of them runs, because Complete changes the very list
    // IsCompleted searches.
    std::vector<Achievement*> open;
    for (auto& a : achievements)
        if (!IsCompleted(a->GetUniqueID())) open.push_back(a.get());
    for (Achievement* a : open) a->CheckGameEvent(gameEvent);
}

}  // namespace fb
