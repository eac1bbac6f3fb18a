/*
 * Plays a battle's event log back to the player one event at a time, while the live battle may
 * already stand further on. ProcessGameEvents starts a chain: ProcessNextGameEvent advances
 * lastGameEventIndex, RenderGameEvent shows the event, and ProcessQueue copies its snapshot and
 * sets a timer for the next one, until EndOfReplay hands over a finished battle. Player choices
 * enter through CommitPlayerAction, which changes the battle first and then replays what was
 * logged. chainToken_ and the battle serial tell a timer that its chain has been replaced.
 * RenderAll skips the replay and shows the live state.
 */
#include "battle_screen/visuals_control.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "battle_screen/battle_menu.h"
#include "battle_screen/game_input.h"
#include "battle_screen/play_rules.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "engine/core/tween.h"
#include "engine/sdl/tween_scene.h"
#include "game/battle.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "shell/menu_control.h"
#include "shell/ui_events.h"

namespace fb {

namespace {

RunData* CurrentRun() {
    MenuControl* mc = Mc();
    return mc && mc->runData ? mc->runData.get() : nullptr;
}

// Without a menu control the term itself is returned, so labels still show something readable.
std::string Localized(const std::string& term) {
    MenuControl* mc = Mc();
    return mc ? mc->GetLocalizedString(term) : term;
}

// An index outside the snapshot's list counts as 0, so an event with short or empty lists still
// gives a usable counter.
int ValueAt(const SnapshotList<int32_t>& values, int index) {
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : 0;
}

// The human's hand cards chosen by the panel's indices (indices outside the list are dropped
// with a log line).
CardList CardsAt(const CardList& shown, const std::vector<int>& indices, const char* what) {
    // The result follows the order of the indices, and an index given twice yields its card twice.
    CardList out;
    for (int i : indices) {
        if (i < 0 || static_cast<size_t>(i) >= shown.size()) {
            engine::LogError(std::string(what) + ": chosen index " + std::to_string(i) + " is not among the cards shown");
            continue;
        }
        out.push_back(shown[static_cast<size_t>(i)]);
    }
    return out;
}

}  // namespace

// The pointer is borrowed from the run, which owns the battle. Code that runs later, such as a
// timer or a panel's answer, has to ask again instead of keeping it.
Battle* VisualsControl::CurrentBattle() {
    RunData* run = CurrentRun();
    return run && run->battle ? run->battle.get() : nullptr;
}

// The human is the first entry of players; callers still read playerIndex from it to index the
// snapshot lists.
Player* VisualsControl::Human() {
    Battle* b = CurrentBattle();
    return b && !b->players.empty() ? b->players[0].get() : nullptr;
}

Player* VisualsControl::Opponent() {
    Player* human = Human();
    return human ? human->GetOpponent() : nullptr;
}

// Returns a number that changes when this call finds another battle than the last call did, or
// finds that there is none. Going from battle A to no battle and back to A raises it twice if each
// state was seen by a call, so work tied to the first A no longer matches.
uint64_t VisualsControl::CurrentBattleSerial() {
    RunData* run = CurrentRun();
    const std::shared_ptr<Battle> battle = run ? run->battle : nullptr;
    if (!battle) {
        // The step to "no battle" is counted once; repeated calls without a battle return the same
        // number.
        if (!seenNoBattle_) {
            seenNoBattle_ = true;
            seenBattle_.reset();
            ++battleSerial_;
        }
        return battleSerial_;
    }
    // The same object only when it shares the remembered one's control block (an expired
    // one never matches a new battle, even at the same address).
    const bool same = !seenNoBattle_ && !seenBattle_.owner_before(battle) && !battle.owner_before(seenBattle_) &&
                      !seenBattle_.expired();
    if (!same) {
        seenNoBattle_ = false;
        seenBattle_ = battle;
        ++battleSerial_;
    }
    return battleSerial_;
}

// ---- the replay ----------------------------------------------------------------------------

void VisualsControl::ProcessGameEvents() {
    // Starting the replay lifts a pause even when nothing new is logged; otherwise ShowNewEvents
    // would stay blocked by held_.
    held_ = false;
    Battle* battle = CurrentBattle();
    // lastGameEventIndex is the last event shown, so with 5 events and index 4 there is nothing
    // left, while index -1 starts at the first.
    if (!battle || static_cast<size_t>(lastGameEventIndex + 1) >= battle->gameEvents.size()) return;
    speedUpEvents = false;
    processingEvents = true;
    ++chainToken_;  // a continuation still pending belongs to an earlier chain
    ProcessNextGameEvent();
}

// Both steps matter. The new token disowns a timer already waiting, and clearing processingEvents
// stops one that ProcessQueue sets afterwards, as happens when a scripted action pauses the replay
// from within its own event.
void VisualsControl::PauseReplay() {
    held_ = true;
    processingEvents = false;
    ++chainToken_;
}

void VisualsControl::ShowNewEvents() {
    // A running chain picks up new events by itself, because it compares with the log's current
    // size at each step.
    if (!processingEvents && !held_) ProcessGameEvents();
}

void VisualsControl::ProcessNextGameEvent() {
    Battle* battle = CurrentBattle();
    if (!battle || lastGameEventIndex + 1 < 0 || static_cast<size_t>(lastGameEventIndex + 1) >= battle->gameEvents.size()) {
        processingEvents = false;
        return;
    }
    // The index moves on before the event is shown, so an event that fails is not tried again and
    // code run by the event already sees it as consumed.
    ++lastGameEventIndex;
    GameEventPtr gameEvent = battle->gameEvents[static_cast<size_t>(lastGameEventIndex)];
    float timer = 0;
    try {
        timer = RenderGameEvent(gameEvent);
    } catch (const std::exception& e) {
        engine::LogError("Replay: showing " + (gameEvent ? gameEvent->GetClassName() : std::string("a missing event")) +
                         " failed: " + e.what());
        // A failed event takes no time but still goes through ProcessQueue: its snapshot is copied
        // and the replay continues.
        timer = 0;
    }
    ProcessQueue(gameEvent, timer);
}

float VisualsControl::RenderGameEvent(const GameEventPtr& gameEvent) {
    if (!gameEvent) throw std::runtime_error("the log holds no event at this index");
    auto timed = [&](BattlePresenter* p) { return p ? Seconds(p->ProcessGameEvent(gameEvent)) : 0.0f; };
    const float a = timed(handControl);
    const float b = timed(enemyHandControl);
    const float c = timed(boardControl);
    soundControl.ProcessGameEvent(gameEvent);
    // The presenters' animations overlap, so the longest one counts: 0.4, 0.9 and 0.6 seconds give
    // 0.9. The first term is at least 0, which keeps the whole result from being negative.
    float duration = std::max({std::max(a, 0.0f), b, c});
    // May lengthen the duration. If it throws, the HUD update and the published message below are
    // skipped for this event.
    PresentEventByClass(gameEvent, duration);
    AfterProcessingEvents();
    UIEventRenderingGameEvent rendering;
    rendering.gameEvent = gameEvent;
    Publish(rendering);
    return duration;
}

void VisualsControl::PresentEventByClass(const GameEventPtr& gameEvent, float& duration) {
    Player* human = Human();
    const int humanIndex = human ? human->playerIndex : 0;
    // Whose turn it is comes from the event, since the live battle may have moved on to a later
    // turn.
    const bool humansTurn = gameEvent->currentPlayerIndex == humanIndex;
    auto prompt = [this](const char* term) { ShowPromptIndicator(Localized(term)); };

    if (EventCast<GameEventTurnStarted>(gameEvent)) {
        prompt(humansTurn ? "Your Turn" : "Enemy's Turn");
        SetEndTurnText(humansTurn ? "Wait" : "Enemy's Turn");
        // Keeps its value between turn starts and is one of the inputs of CanPlayerInterract.
        processingEnemyEvents = !humansTurn;
        RenderBattleInfo(gameEvent->roundNumber);
    } else if (EventCast<GameEventTurnPhaseBegun>(gameEvent)) {
        // Added on top of the presenters' time, so the phase change gets its own pause after their
        // animations.
        duration += Seconds(kPhaseChange);
        if (gameEvent->currentPhase == GamePhase::Main && humansTurn) prompt("Main Phase");
    } else if (EventCast<GameEventTurnStepBegun>(gameEvent)) {
        const GameStep step = gameEvent->currentStep;
        if (humansTurn) {
            switch (step) {
                case GameStep::WarcryTrigger: prompt("Choose Warcry Target"); break;
                case GameStep::Attacking: prompt("Declare Attackers"); break;
                case GameStep::EndOfTurnDiscard: prompt("Discard Cards"); break;
                default: break;
            }
        } else if (step == GameStep::Defending) {
            // Defending is the human's step during the opponent's turn, hence the prompt in this
            // branch.
            prompt("Assign a Defender");
        }
        // A null term means the step has no text of its own, and the button keeps what it showed.
        if (const char* term = play_rules::EndTurnTermOfStep(humansTurn, step)) SetEndTurnText(term);
    } else if (auto* action = EventCast<GameEventPerformAction>(gameEvent)) {
        // The exception is caught in ProcessNextGameEvent, so a loaded log without its actions
        // costs a log line and not the replay.
        if (!action->actionToPerform) throw std::runtime_error("the scripted action is missing (actions are not saved)");
        action->actionToPerform();
    } else if (auto* mulligan = EventCast<GameEventMulliganStarted>(gameEvent)) {
        if (mulligan->playerIndex == humanIndex) ShowPlayerMulligan(mulligan);
    } else if (auto* discard = EventCast<GameEventEndOfTurnDiscardStarted>(gameEvent)) {
        if (humansTurn) ShowEOTDiscard(*discard);
    }
}

void VisualsControl::ProcessQueue(const GameEventPtr& gameEvent, float timer) {
    try {
        // The snapshot is copied as soon as the event's showing has started, before the wait, so
        // cards and counters change while its time runs.
        if (gameEvent) CopySnapshot(*gameEvent);
    } catch (const std::exception& e) {
        engine::LogError(std::string("Replay: copying the snapshot failed: ") + e.what());
    }
    Battle* battle = CurrentBattle();
    if (battle && lastGameEventIndex + 1 >= 0 && static_cast<size_t>(lastGameEventIndex + 1) < battle->gameEvents.size()) {
        // Token and serial are read after the event was shown, so they include changes a scripted
        // action made to them.
        const uint64_t token = chainToken_;
        const uint64_t serial = CurrentBattleSerial();
        engine::Timers::Main().After(
            std::max(0.0f, timer),
            [this, token, serial] {
                // The chain may have been paused, restarted or reset while the timer ran, or the
                // battle exchanged; a late timer must then not advance the index.
                if (!processingEvents || token != chainToken_ || serial != CurrentBattleSerial()) return;
                ProcessNextGameEvent();
            },
            this);
        return;
    }
    // After the last logged event the replay ends at once, without waiting for that event's
    // duration.
    EndOfReplay();
}

void VisualsControl::CopySnapshot(const GameEvent& gameEvent) {
    if (handControl) handControl->UpdateCards(gameEvent);
    if (boardControl) boardControl->UpdateCards(gameEvent);
    Player* human = Human();
    Player* opponent = Opponent();
    // With a player missing, indices 0 and 1 stand in, so the counters can still be read from the
    // snapshot.
    const int h = human ? human->playerIndex : 0;
    const int o = opponent ? opponent->playerIndex : 1;
    drawPileCount = ValueAt(gameEvent.drawPileValues, h);
    discardPileCount = ValueAt(gameEvent.discardPileValues, h);
    manaCount = ValueAt(gameEvent.currentManaValues, h);
    drawPileCountAI = ValueAt(gameEvent.drawPileValues, o);
    discardPileCountAI = ValueAt(gameEvent.discardPileValues, o);
    manaCountAI = ValueAt(gameEvent.currentManaValues, o);
}

void VisualsControl::EndOfReplay() {
    processingEvents = false;
    speedUpEvents = false;
    HandOverFinishedBattle();
}

void VisualsControl::HandOverFinishedBattle() {
    Battle* battle = CurrentBattle();
    auto ended = battle ? battle->FindGameEnded() : nullptr;
    if (!ended) return;
    // Once per battle: a later replay of the same finished battle hands nothing over again.
    const uint64_t serial = CurrentBattleSerial();
    if (serial == handedOverSerial_) return;
    // Recorded before anything is published, so a listener that leads back here finds the battle
    // already handed over.
    handedOverSerial_ = serial;
    Player* human = Human();
    const int humanIndex = human ? human->playerIndex : 0;
    // Any other winning index, including one that names no player, takes the defeat path.
    if (ended->winningPlayerIndex == humanIndex) {
        UIEventPlayVictoryAnimation m;
        // The result screen is requested from the action the message carries, so it waits until
        // the receiver of the animation message runs it.
        m.action = [] { Publish(UIEventShowVictory{}); };
        Publish(m);
    } else {
        UIEventPlayDefeatAnimation m;
        m.action = [] { Publish(UIEventShowDefeat{}); };
        Publish(m);
    }
    if (MenuControl* mc = Mc(); mc && mc->runData) mc->PlayMusic("Music", mc->runData->GetStoryMusicString());
    Publish(UIEventCloseVFX{});
}

// Shows the live battle directly and marks the log as seen. Unlike CopySnapshot, it counts the
// cards and mana of the players themselves.
void VisualsControl::RenderAll() {
    if (boardControl) boardControl->RenderCards();
    if (enemyHandControl) enemyHandControl->RenderCards();
    if (handControl) handControl->RenderCards();
    Player* human = Human();
    Player* opponent = Opponent();
    auto count = [](Player* p, CardLocation zone) { return p ? static_cast<int>(p->GetCardsAtLocation(zone).size()) : 0; };
    drawPileCount = count(human, CardLocation::DrawPile);
    discardPileCount = count(human, CardLocation::DiscardPile);
    manaCount = human ? human->currentMana : 0;
    drawPileCountAI = count(opponent, CardLocation::DrawPile);
    discardPileCountAI = count(opponent, CardLocation::DiscardPile);
    manaCountAI = opponent ? opponent->currentMana : 0;
    Battle* battle = CurrentBattle();
    // With 12 events the index becomes 11, so ProcessGameEvents does nothing until a 13th is
    // logged. An empty log gives -1.
    lastGameEventIndex = battle ? static_cast<int32_t>(battle->gameEvents.size()) - 1 : -1;
    ShowEndTurnTextOfLiveStep();
}

void VisualsControl::ShowEndTurnTextOfLiveStep() {
    if (Battle* battle = CurrentBattle()) SetEndTurnText(play_rules::EndTurnTermOfLiveStep(*battle));
}

void VisualsControl::ResetBattle() {
    held_ = false;
    processingEvents = false;
    processingEnemyEvents = false;
    speedUpEvents = false;
    // Timers of the old chain are not cancelled here; they find a different token and return.
    ++chainToken_;
    if (enemyHandControl) enemyHandControl->ResetBattle();
    if (handControl) handControl->ResetBattle();
    if (boardControl) boardControl->ResetBattle();
    if (battleInfo) battleInfo->SetText("");
    for (auto* counter : {&drawPileCount, &discardPileCount, &manaCount, &drawPileCountAI, &discardPileCountAI, &manaCountAI})
        *counter = 0;
    lastGameEventIndex = -1;
    if (promptIndicator) {
        // The fades must go first, or a running one would overwrite the alpha set below.
        engine::Tweens::Main().KillTarget(promptIndicator);
        promptIndicator->alpha = 0;
    }
}

// ---- requests and prompts --------------------------------------------------------------------

void VisualsControl::CommitPlayerAction(const std::function<void()>& command, Saving saving) {
    // The order counts: the command changes the battle, the save then holds its result, and the
    // replay shows the events it logged.
    if (command) command();
    if (saving == Saving::Save)
        if (MenuControl* mc = Mc()) mc->dataControl.SaveRunAndData();
    ProcessGameEvents();
}

void VisualsControl::ShowPlayerMulligan(const GameEventMulliganStarted*) {
    Player* human = Human();
    if (!human) return;
    CardList shown = human->GetCardsAtLocation(CardLocation::Hand);
    const int count = static_cast<int>(shown.size());
    // The panel answers with indices into the list it was given. The callback keeps its own copy
    // of that list, so they still mean the same cards if the hand changes meanwhile.
    Publish(UIEventShowMulligan(shown, 0, count, [this, shown](const std::vector<int>& chosen) {
        // Looked up again because the answer comes later, when the run or battle may be gone; the
        // choice is then dropped.
        Player* player = Human();
        Battle* battle = CurrentBattle();
        if (!player || !battle) return;
        CommitPlayerAction(
            [&] {
                player->PerformMulligan(CardsAt(shown, chosen, "Mulligan"));
                battle->NextTurn();
            },
            Saving::NoSave);
    }));
}

void VisualsControl::ShowEOTDiscard(const GameEventEndOfTurnDiscardStarted& endTurnDiscard) {
    Player* human = Human();
    if (!human) return;
    CardList shown = human->GetCardsAtLocation(CardLocation::Hand);
    const int n = endTurnDiscard.numberOfCardsToDiscard;
    // The event's number is passed twice, where the mulligan passes 0 and the hand's size.
    Publish(UIEventShowEndTurnDiscard(shown, n, n, [this, shown](const std::vector<int>& chosen) {
        Player* player = Human();
        Battle* battle = CurrentBattle();
        if (!player || !battle) return;
        // Discarding and passing the turn form one command, so the replay starts after both have
        // logged their events.
        CommitPlayerAction(
            [&] {
                player->PerformEndOfTurnDiscard(CardsAt(shown, chosen, "End-of-turn discard"));
                battle->NextTurn();
            },
            Saving::NoSave);
    }));
}

void VisualsControl::SetEndTurnText(const std::string& term) {
    // The untranslated term is kept so that RefreshEndTurnText can translate it anew, for example
    // after a change of language.
    endTurnTerm = term;
    if (endTurnButtonText) endTurnButtonText->SetText(Localized(term));
}

void VisualsControl::RefreshEndTurnText() {
    if (!endTurnTerm.empty()) SetEndTurnText(endTurnTerm);
}

void VisualsControl::ShowPromptIndicator(const std::string& textToShow) {
    if (promptText) promptText->SetText(textToShow);
    engine::CanvasGroup* g = promptIndicator;
    if (!g) return;
    auto& tweens = engine::Tweens::Main();
    // A prompt may arrive while the last one is still fading; its delayed fade-out would otherwise
    // hide the new text early.
    tweens.KillTarget(g);
    g->alpha = 0;
    engine::FadeTo(g, 1.0f, 0.2f).SetIgnoreTimeScale();
    // The delay runs from now, not from the end of the fade-in: visible at 0.2 s, fading from 0.6
    // s, gone at 0.8 s. Both fades ignore the time scale.
    engine::FadeTo(g, 0.0f, 0.2f).SetDelay(0.6f).SetIgnoreTimeScale();
}

// ---- HUD hooks and shared rules ----------------------------------------------------------------

bool VisualsControl::CanPlayerInterract() const {
    bool panelOpen = false;
    // An open DiscoverMenu is passed on as an open panel; the decision itself is left to
    // play_rules.
    if (MenuControl* mc = Mc())
        for (BasicMenu* m : mc->menues)
            if (m && m->ScreenName() == "DiscoverMenu" && m->IsOpen()) panelOpen = true;
    return play_rules::CanPlayerInteract(CurrentRun(), {processingEvents, processingEnemyEvents, lastGameEventIndex},
                                         handControl && handControl->HoldsTargetingOrigin(), panelOpen);
}

void VisualsControl::AfterProcessingEvents() {
    if (hud) hud->AfterProcessingEvents();
}

void VisualsControl::RenderBattleInfo(int round) {
    if (hud) {
        hud->RenderBattleInfo(round);
        return;
    }
    if (battleInfo) battleInfo->SetText("");
}

void VisualsControl::SetupBattle() {
    // Before the first event, so the next ProcessGameEvents replays the log from its beginning;
    // RenderAll, in contrast, sets the index to the end.
    lastGameEventIndex = -1;
    ShowEndTurnTextOfLiveStep();
    SetupBackground();
    if (hud) hud->SetupBattle();
    RenderBattleInfo(0);
}

void VisualsControl::SetupBackground() {
    // Counts down so that removing a child does not shift the ones still to be visited.
    if (battleBGsHolder)
        for (int i = battleBGsHolder->ChildCount() - 1; i >= 0; --i) engine::Node::Destroy(battleBGsHolder->Child(i));
    RunData* run = CurrentRun();
    if (run) run->bgIndex = currentBGindex;
    if (!currentBGImage) return;
    if (bgSprites.empty()) {
        engine::LogWarning("Battle screen: no background pictures; the board keeps its plain colour");
        return;
    }
    const int n = static_cast<int>(bgSprites.size());
    const int completed = run ? run->battlesCompleted : 0;
    // The double remainder keeps the index in range for a negative count too: with 4 pictures, 5
    // gives 1 and -1 gives 3.
    currentBGImage->SetSprite(bgSprites[static_cast<size_t>(((completed % n) + n) % n)]);
}

void VisualsControl::NextBackground() {
    const int32_t before = currentBGindex;
    SetupBackground();
    if (currentBGImage && !bgSprites.empty()) {
        RunData* run = CurrentRun();
        const long long completed = run ? run->battlesCompleted : 0;
        const long long n = static_cast<long long>(bgSprites.size());
        // Replaces the picture SetupBackground has just set. With before 2, 3 battles completed
        // and 4 pictures this is 6 % 4 = 2; the next call, with before 3, gives 3. The sum is made
        // in 64 bits, so it cannot overflow.
        currentBGImage->SetSprite(bgSprites[static_cast<size_t>(std::llabs(before + completed + 1) % n)]);
    }
    ++currentBGindex;
}

void VisualsControl::Update(float) {
    MenuControl* mc = Mc();
    // Works in test mode while a replay runs, and holds until the replay ends, starts again or is
    // reset.
    if (mc && mc->testMode && processingEvents && GameInput::SpacePressed()) speedUpEvents = true;
}

void VisualsControl::OnDestroy() {
    // The replay timers capture this object by raw pointer and carry it as their owner, so they
    // must be cancelled before it is gone.
    engine::Timers::Main().CancelOwner(this);
    if (promptIndicator) engine::Tweens::Main().KillTarget(promptIndicator);
}

}  // namespace fb
