#pragma once
// VisualsControl: the battle screen's renderer. It replays the battle's event log behind the
// rules: one event at a time, each handed to the three presenters (hand, opponent's hand,
// board) and the sound, then the turn prompts, the mulligan and discard requests and the
// tutorial actions; it waits for the longest time the presenters ask for and goes on until the
// log is exhausted, then hands a finished battle over to the victory or defeat screens.
//
// One replay chain at a time: every start of a replay and every pause takes a new chain token,
// so a continuation scheduled by an earlier chain finds its token stale and stops. A
// continuation also stops when the run's battle is no longer the battle it was scheduled for
// (compared by a serial number the renderer gives each battle it sees).
//
// The HUD around the board (end-turn button, pile counters' texts, highlights, information
// line) hangs on the `hud` hooks; without a HUD those calls do nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle_screen/presenter.h"
#include "engine/core/reactive.h"
#include "engine/sdl/node.h"
#include "engine/sdl/widgets.h"
#include "shell/sound_control.h"

namespace fb {

class BattleMenu;
class Battle;
class Player;
class GameEventMulliganStarted;
class GameEventEndOfTurnDiscardStarted;

// What the HUD adds to the renderer (end-turn button, highlights, information line).
class BattleHud {
public:
    virtual ~BattleHud() = default;
    // After every replayed event: the valid-target highlights.
    virtual void AfterProcessingEvents() {}
    // The test-mode information line for a round.
    virtual void RenderBattleInfo(int round) { (void)round; }
    // A new or loaded battle is about to be drawn.
    virtual void SetupBattle() {}
};

class VisualsControl : public engine::Component {
public:
    // The replay's own wait added at a change of turn phase.
    static constexpr EventDuration kPhaseChange{0.3f, kSpedUpSeconds};

    // ---- scene data ----
    BattleMenu* battleMenu = nullptr;
    HandPresenter* handControl = nullptr;
    BattlePresenter* enemyHandControl = nullptr;
    BattlePresenter* boardControl = nullptr;
    SoundControl soundControl;
    BattleHud* hud = nullptr;
    engine::RichText* endTurnButtonText = nullptr;
    engine::CanvasGroup* promptIndicator = nullptr;
    engine::RichText* promptText = nullptr;
    engine::RichText* battleInfo = nullptr;
    // Backgrounds: one is shown per battle, cycling with the run's completed battles.
    engine::Image* currentBGImage = nullptr;
    engine::Node* battleBGsHolder = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> bgSprites;
    int32_t currentBGindex = 0;

    // ---- replay state (read by the hand, the board, the tutorials and the settings) ----
    int32_t lastGameEventIndex = -1;
    bool processingEvents = false;
    bool processingEnemyEvents = false;
    bool speedUpEvents = false;
    std::string endTurnTerm;

    // The human's and the opponent's pile and mana counters as last shown.
    engine::ReactiveValue<int> drawPileCount{0}, discardPileCount{0}, manaCount{0};
    engine::ReactiveValue<int> drawPileCountAI{0}, discardPileCountAI{0}, manaCountAI{0};

    // ---- the replay ----
    void ProcessGameEvents();
    void ProcessNextGameEvent();
    float RenderGameEvent(const GameEventPtr& gameEvent);
    void ProcessQueue(const GameEventPtr& gameEvent, float timer);
    void RenderAll();
    void ResetBattle();
    // Stops the replay where it is until ProcessGameEvents is called again (tutorial prompts).
    void PauseReplay();
    // Shows events logged outside any command (a tutorial step taken when the player dismissed
    // a message), unless a replay is running or held by PauseReplay.
    void ShowNewEvents();
    // The end of a finished battle: the victory or defeat message, the story music, the effects
    // layer closed (when a replay exhausts a log with a game end, or a finished battle is loaded).
    void HandOverFinishedBattle();

    // Whether a player's action is saved when committed: every command and the end of a step are;
    // the mulligan and the end-of-turn discard are not (the next command saves them).
    enum class Saving { Save, NoSave };
    // A player's action on the battle screen: `command` given to the rules (nothing when it has
    // already been given), then, when saved, the run's save preparation and the save file, then
    // the replay of what followed.
    void CommitPlayerAction(const std::function<void()>& command, Saving saving = Saving::Save);

    void ShowPlayerMulligan(const GameEventMulliganStarted* mulligan);
    void ShowEOTDiscard(const GameEventEndOfTurnDiscardStarted& endTurnDiscard);
    void SetEndTurnText(const std::string& term);
    void RefreshEndTurnText();
    // The label of the battle's live step, as the replay of its last turn-step event leaves it: a
    // battle drawn straight from the rules state (started or loaded) never shows a blank button.
    void ShowEndTurnTextOfLiveStep();
    void ShowPromptIndicator(const std::string& textToShow);

    // ---- what the HUD and the hand share ----
    // The pair's value for the replay's current speed.
    float Seconds(EventDuration d) const { return d.Pick(speedUpEvents); }
    float Seconds(float normal) const { return speedUpEvents ? kSpedUpSeconds : normal; }
    // Whether the human may act now.
    bool CanPlayerInterract() const;
    void AfterProcessingEvents();
    void RenderBattleInfo(int round);
    // Prepares a new or loaded battle: nothing shown, the background, the information line.
    void SetupBattle();
    void SetupBackground();
    void NextBackground();

    // The battle of the current run, and the human (player 0) and the opponent; null when missing.
    static Battle* CurrentBattle();
    static Player* Human();
    static Player* Opponent();

    void Update(float dt) override;
    void OnDestroy() override;

    // The serial number of the current run's battle: a new number for every battle object.
    uint64_t CurrentBattleSerial();
    uint64_t ChainToken() const { return chainToken_; }

private:
    void PresentEventByClass(const GameEventPtr& gameEvent, float& duration);
    void EndOfReplay();
    void CopySnapshot(const GameEvent& gameEvent);

    bool held_ = false;  // paused by PauseReplay until the next ProcessGameEvents
    uint64_t chainToken_ = 0;
    uint64_t battleSerial_ = 0;
    std::weak_ptr<Battle> seenBattle_;
    bool seenNoBattle_ = true;
    uint64_t handedOverSerial_ = 0;
};

}  // namespace fb
