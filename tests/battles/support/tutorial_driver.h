#pragma once
// A tutorial battle played through the rules as the battle screen and a new player would: the
// timed actions run in log order as a replay would reach them (a pause holds the rest of the
// log), prompts are dismissed and information panels clicked, and player 0 does what the
// restriction in force allows, preferring hand cards, then the end of the turn, then moves of
// its creatures and dice. With no restriction in force it plays as the standard computer would.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battles/campaign_battles.h"
#include "battles/tutorial_script.h"
#include "game/run_data.h"

namespace fb::tutorialtest {

// The restriction classes player 1 holds in zone BattleModifiers, in list order.
std::vector<std::string> ActiveRestrictions(const Battle& battle);
// What the battle screen asks of the hooks: any refusal wins.
bool MayPlay(const Battle& battle, Card& card);
bool MayEndTurn(const Battle& battle);

class Driver : public tutorial::ScreenHooks {
public:
    // Enters the room in a new campaign run and sets the battle up.
    explicit Driver(std::shared_ptr<RoomBattle> room);
    ~Driver() override;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    RunData& run() { return *run_; }
    Battle& battle() { return *run_->battle; }
    Player& human() { return *battle().players[0]; }
    Player& computer() { return *battle().players[1]; }

    // Replays the log up to its end or a pause (no dismissing).
    void Replay();
    // Replays and dismisses every prompt and information panel until none is left.
    void Settle();
    // One decision of player 0; false when the battle has ended or nothing is allowed.
    bool Act();
    // Settles and acts until the battle ends or nothing can be done; the number of decisions.
    int PlayToEnd(int maxDecisions = 400);
    std::optional<int> Winner() const;

    // Every message, in order: "Prompt:<term>", "Info:<term>", "Extra:<term>",
    // "Instruction:<term>", "Hide" (texts are their terms here).
    std::vector<std::string> messages;
    // The instruction shown and the restrictions in force at each decision of player 0, when
    // either changed since the previous decision.
    struct Lesson {
        std::string instruction;
        std::vector<std::string> restrictions;
        bool operator==(const Lesson&) const = default;
    };
    std::vector<Lesson> lessons;
    // Decisions that found nothing allowed (the player stuck).
    bool stuck = false;

    // ---- hooks ----
    std::optional<engine::Vec3> WidgetPosition(tutorial::Anchor anchor) override;
    std::optional<engine::Vec3> BoardSlotPosition(int laneIndex, int playerIndex, CardLocation zone) override;
    std::optional<engine::Vec3> CardWidgetPosition(int32_t saveID) override;
    void PauseReplay() override { paused = true; }
    void ResumeReplay() override;

    bool paused = false;
    int pauses = 0;
    size_t shown = 0;  // events replayed so far
    bool widgetsMissing = false;
    std::string instruction;  // the instruction on screen

private:
    bool ActGuided();
    bool ActFreely();
    std::unique_ptr<RunData> run_;
    std::shared_ptr<AIBattleStandard> freePlayer_ = std::make_shared<AIBattleStandard>();
    bool replaying_ = false;
    std::function<void()> promptAction_;
    bool promptOpen_ = false;
    std::function<void()> infoAction_;
    bool infoOpen_ = false;
};

}  // namespace fb::tutorialtest
