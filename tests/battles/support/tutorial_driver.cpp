/*
 * Plays a tutorial battle without a screen by standing in for both the panels and the player.
 * Broker subscriptions record each message and store the action behind a panel; Replay walks the
 * event log and runs its timed actions; Settle alternates replaying with dismissing panels; Act
 * then makes one decision for player 0. PlayToEnd repeats Settle and Act, in that order, because
 * dismissing a panel can change the instruction or restrictions that Act reads. The flags paused,
 * promptOpen_ and infoOpen_ carry the state between them.
 */
#include "support/tutorial_driver.h"

#include "battles/tutorial_messages.h"
#include "engine/core/broker.h"
#include "game/dice.h"
#include "game/game_events.h"
#include "game/modifier_order.h"
#include "game/unit.h"

namespace fb::tutorialtest {

std::vector<std::string> ActiveRestrictions(const Battle& battle) {
    std::vector<std::string> out;
    if (Player* computer = battle.GetPlayer(1))
        for (const CardPtr& c : computer->GetCardsAtLocation(CardLocation::BattleModifiers)) out.push_back(c->GetClassName());
    return out;
}

// The loop has no early exit, so every hook is asked even after one has refused.
bool MayPlay(const Battle& battle, Card& card) {
    bool ok = true;
    for (const auto& m : ActiveModifiers<ICanPlayCardModifier>(battle))
        if (!m.hook->CanPlayCard(&card)) ok = false;
    return ok;
}

bool MayEndTurn(const Battle& battle) {
    bool ok = true;
    for (const auto& m : ActiveModifiers<IPreventEndTurn>(battle))
        if (!m.hook->CanEndTurn()) ok = false;
    return ok;
}

// Subscriptions, text lookup and screen hooks are in place before the room is entered, so that
// messages sent during entry or setup are recorded too.
Driver::Driver(std::shared_ptr<RoomBattle> room) : run_(std::make_unique<RunData>()) {
    run_->inRun = true;
    run_->isPvE = true;
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventShowTutorialPrompt>(this, [this](const UIEventShowTutorialPrompt& m) {
        messages.push_back("Prompt:" + m.promptText);
        // The action is only stored here; Settle runs it when it dismisses the prompt.
        promptAction_ = m.actionToPerform;
        promptOpen_ = true;
    });
    broker.Subscribe<UIEventShowTutorialInfo>(this, [this](const UIEventShowTutorialInfo& m) {
        messages.push_back("Info:" + m.promptText);
        infoAction_ = m.actionToPerform;
        infoOpen_ = true;
    });
    broker.Subscribe<UIEventSpawnExtraTutorialInfo>(
        this, [this](const UIEventSpawnExtraTutorialInfo& m) { messages.push_back("Extra:" + m.infoText); });
    broker.Subscribe<UIEventShowTutorialInstruction>(this, [this](const UIEventShowTutorialInstruction& m) {
        messages.push_back("Instruction:" + m.promptText);
        instruction = m.promptText;
    });
    // Closes the information panel and the instruction but leaves promptOpen_ alone, which Settle
    // clears itself.
    broker.Subscribe<UIEventHideTutorialPanels>(this, [this](const UIEventHideTutorialPanels&) {
        messages.push_back("Hide");
        infoOpen_ = false;
        instruction.clear();
    });
    campaign::SetTextLookup([](const std::string& term) { return term; });
    tutorial::SetScreenHooks(this);
    run_->EnterNewRoom(room);
    room->SetupRestOfBattle();
}

// Undoes the global registrations made in the constructor; the hooks and the subscribed lambdas
// hold `this` and must not outlive the driver.
Driver::~Driver() {
    tutorial::SetScreenHooks(nullptr);
    campaign::SetTextLookup({});
    engine::MessageBroker::Instance().UnsubscribeOwner(this);
}

// Made-up fixed places, enough for code that needs a position; nullopt plays the part of a widget
// that is not on screen.
std::optional<engine::Vec3> Driver::WidgetPosition(tutorial::Anchor anchor) {
    if (widgetsMissing) return std::nullopt;
    switch (anchor) {
        case tutorial::Anchor::EndTurnButton: return engine::Vec3{7, -1, 0};
        case tutorial::Anchor::DrawPileButton: return engine::Vec3{-7, -3, 0};
        case tutorial::Anchor::DiscardPileButton: return engine::Vec3{7, -3, 0};
        case tutorial::Anchor::ManaText: return engine::Vec3{-7, -1, 0};
    }
    return std::nullopt;
}

std::optional<engine::Vec3> Driver::BoardSlotPosition(int laneIndex, int playerIndex, CardLocation zone) {
    if (widgetsMissing) return std::nullopt;
    const float side = playerIndex == 0 ? -1.0f : 1.0f;
    // Lanes are 3 apart around the middle one, and player 0 is on the negative side: its fort in
    // lane 0 is at (-3, -3), while a board slot of player 1 in lane 2 is at (3, 2).
    return engine::Vec3{(laneIndex - 1) * 3.0f, side * (zone == CardLocation::Forts ? 3.0f : 2.0f), 0};
}

std::optional<engine::Vec3> Driver::CardWidgetPosition(int32_t saveID) {
    CardPtr card = run_->GetCardBySaveID(saveID);
    if (widgetsMissing || !card || !card->player) return std::nullopt;
    const float side = card->player->playerIndex == 0 ? -1.0f : 1.0f;
    // The slot shifts a card by half a unit: lane 2, slot 1 of player 1 gives x = 3 + 0.5 = 3.5
    // and y = 1.
    return engine::Vec3{(card->laneIndex - 1) * 3.0f + card->slotIndex * 0.5f, side, 0};
}

// When a timed action calls this from inside Replay, the nested Replay returns at once and the
// outer loop goes on, since paused is false again.
void Driver::ResumeReplay() {
    paused = false;
    Replay();
}

void Driver::Replay() {
    if (replaying_) return;  // the running replay goes on by itself
    replaying_ = true;
    // The log size is read anew each round because an action may append events, and those are
    // replayed in the same pass.
    while (!paused && run_->battle && shown < battle().gameEvents.size()) {
        // The index moves on before the action runs, so an event is not run twice when its action
        // pauses the replay.
        GameEventPtr e = battle().gameEvents[shown++];
        if (auto* action = EventCast<GameEventPerformAction>(e); action && action->actionToPerform) {
            const bool before = paused;
            action->actionToPerform();
            // Only an action that leaves the replay paused counts; one that pauses and resumes
            // within itself does not.
            if (paused && !before) ++pauses;
        }
    }
    replaying_ = false;
}

void Driver::Settle() {
    // The bound ends the loop even if panels keep opening new ones.
    for (int guard = 0; guard < 200; ++guard) {
        Replay();
        if (promptOpen_) {
            // The overlay hides every panel, then runs the prompt's action.
            promptOpen_ = false;
            // The action is taken out and the flag cleared before it runs, because it may open the
            // next prompt; clearing afterwards would lose that one.
            auto action = std::move(promptAction_);
            promptAction_ = nullptr;
            engine::MessageBroker::Instance().Publish(UIEventHideTutorialPanels{});
            if (action) action();
        } else if (infoOpen_) {
            auto action = std::move(infoAction_);
            infoAction_ = nullptr;
            // infoOpen_ is not reset in this branch directly: the driver's own subscription to
            // this message does it.
            engine::MessageBroker::Instance().Publish(UIEventHideTutorialPanels{});
            if (action) action();
        } else if (paused || shown < battle().gameEvents.size()) {
            if (paused) return;  // held with nothing to dismiss: the test decides
        } else {
            return;
        }
    }
}

std::optional<int> Driver::Winner() const {
    auto ended = run_->battle ? run_->battle->FindGameEnded() : nullptr;
    if (!ended) return std::nullopt;
    return ended->winningPlayerIndex;
}

namespace {

// Searches from the newest event back, so the latest step that names a warcry card wins; steps
// with an ID of 0 or less are passed over.
CardPtr WarcryCard(Battle& battle) {
    for (auto it = battle.gameEvents.rbegin(); it != battle.gameEvents.rend(); ++it)
        if (auto* step = EventCast<GameEventTurnStepBegun>(*it); step && step->warcryCardSaveID > 0)
            return battle.runData->GetCardBySaveID(step->warcryCardSaveID);
    return nullptr;
}

// The first target of the card; for a hand card the first it can pay for.
TargetPtr FirstAffordable(Card& card) {
    for (const TargetPtr& t : card.GetTargets(false))
        if (card.cardLocation != CardLocation::Hand || card.CanAffordCost(t)) return t;
    return nullptr;
}

}  // namespace

bool Driver::Act() {
    if (!run_->battle || battle().HasGameEnded()) return false;
    Lesson now{instruction, ActiveRestrictions(battle())};
    // A lesson is added only on a change, so three decisions under the same instruction and
    // restrictions leave one entry.
    if (lessons.empty() || !(lessons.back() == now)) lessons.push_back(now);
    Battle& b = battle();
    if (b.currentStep == GameStep::EndOfTurnDiscard) {
        CardList hand = human().GetCardsAtLocation(CardLocation::Hand);
        // Keeps the first cards as the ones to discard: a hand of 9 with a limit of 7 discards its
        // first 2. The hand must not be below the limit, as the subtraction is unsigned.
        hand.resize(hand.size() - static_cast<size_t>(b.maxPlayerHandSize));
        human().PerformEndOfTurnDiscard(hand);
        b.NextTurn();
        return true;
    }
    if (b.currentStep == GameStep::WarcryTrigger) {
        CardPtr card = WarcryCard(b);
        if (!card) return false;
        auto targets = card->GetTargets(false);
        // The comma expression sets stuck and then returns false.
        if (targets.empty()) return stuck = true, false;
        b.PlayerCommand(card, targets.front(), true);
        return true;
    }
    const bool done = now.restrictions.empty() ? ActFreely() : ActGuided();
    if (!done) stuck = true;
    return done;
}

// Tries the choices in a fixed order and sends the first command that has a target, so the same
// battle state leads to the same choice.
bool Driver::ActGuided() {
    Battle& b = battle();
    auto commandFirst = [&](const auto& cards) {
        for (const auto& card : cards) {
            if (!card) continue;
            if (auto t = FirstAffordable(*card)) {
                b.PlayerCommand(card, t, true);
                return true;
            }
        }
        return false;
    };
    switch (b.currentStep) {
        case GameStep::Main: {
            CardList playable;
            for (const CardPtr& c : human().GetCardsAtLocation(CardLocation::Hand))
                if (MayPlay(b, *c)) playable.push_back(c);
            if (commandFirst(playable)) return true;
            if (MayEndTurn(b)) {
                b.NextStep();
                return true;
            }
            // Reached only when ending the turn is refused, which is how a lesson demands a move
            // of a creature or die.
            if (commandFirst(human().GetBoardUnits())) return true;
            return commandFirst(human().GetDice());
        }
        case GameStep::Attacking:
        case GameStep::Defending:
            if (commandFirst(human().GetBoardUnits())) return true;
            if (MayEndTurn(b)) {
                b.NextStep();
                return true;
            }
            // No creature can act and the step may not be ended; Act turns this false into stuck.
            return false;
        default: return false;
    }
}

bool Driver::ActFreely() {
    Battle& b = battle();
    Player* p = &human();
    // This opponent is never entered as the run's room, so it is handed the run here before it is
    // asked anything.
    freePlayer_->runData = run_.get();
    switch (b.currentStep) {
        case GameStep::Main: {
            const size_t before = b.gameEvents.size();
            // A true result that logged nothing counts as no move; the step then ends, so
            // PlayToEnd cannot repeat an idle decision.
            if (freePlayer_->PlayMainPhase(p) && b.gameEvents.size() != before) return true;
            b.NextStep();
            return true;
        }
        case GameStep::Attacking: {
            TargetPtr t = freePlayer_->BuildAttackTarget(p);
            CardPtr attacker = t ? t->GetSourceCard(run_.get()) : nullptr;
            if (attacker) {
                // The opponent's target serves only as a wish: the command uses the attacker's own
                // target with the same defender, so an attack that its target list lacks is not
                // sent and the step ends instead.
                for (const TargetPtr& candidate : attacker->GetTargets(false))
                    if (candidate->defenderSaveID == t->defenderSaveID) {
                        b.PlayerCommand(attacker, candidate, true);
                        return true;
                    }
            }
            b.NextStep();
            return true;
        }
        case GameStep::Defending: {
            if (auto blocker = freePlayer_->ChooseDefender(p)) {
                auto targets = blocker->GetTargets(false);
                // A chosen blocker without a target falls through to ending the step, like no
                // blocker at all.
                if (!targets.empty()) {
                    b.PlayerCommand(blocker, targets.front(), true);
                    return true;
                }
            }
            b.NextStep();
            return true;
        }
        default: return false;
    }
}

// The first Settle clears panels left by the setup, the last one whatever the final decision
// logged. A failed Act is not counted, and at the limit Act is not called again, so stuck stays as
// it was.
int Driver::PlayToEnd(int maxDecisions) {
    int decisions = 0;
    Settle();
    while (decisions < maxDecisions && Act()) {
        ++decisions;
        Settle();
    }
    Settle();
    return decisions;
}

}  // namespace fb::tutorialtest
