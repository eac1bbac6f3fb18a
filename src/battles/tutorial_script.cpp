#include "battles/tutorial_script.h"

#include <utility>

#include "battles/campaign_battles.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "game/fort.h"
#include "game/run_data.h"
#include "game/unit.h"

namespace fb::tutorial {

namespace {

ScreenHooks*& Hooks() {
    static ScreenHooks* hooks = nullptr;
    return hooks;
}

template <class M>
void Publish(const M& message) {
    engine::MessageBroker::Instance().Publish(message);
}

}  // namespace

void SetScreenHooks(ScreenHooks* hooks) { Hooks() = hooks; }
ScreenHooks* GetScreenHooks() { return Hooks(); }

// ---- Step ----

Step::Step(Battle& battle_, RunData& run_, Player& human_, Player& computer_, std::weak_ptr<Battle> handle)
    : battle(battle_), run(run_), human(human_), computer(computer_), handle_(std::move(handle)) {}

bool Step::Fail(const std::string& what) {
    if (!failed_) engine::LogError("Tutorial: " + what + " is missing; this tutorial step ends here");
    failed_ = true;
    return false;
}

std::optional<engine::Vec3> Step::At(Anchor anchor, engine::Vec3 offset) {
    if (failed_) return std::nullopt;
    ScreenHooks* hooks = GetScreenHooks();
    if (!hooks) return offset;
    if (auto p = hooks->WidgetPosition(anchor)) {
        target_ = *p;
        return *p + offset;
    }
    static constexpr const char* kNames[] = {"the end-turn button", "the draw-pile button", "the discard-pile button",
                                             "the mana text"};
    Fail(kNames[static_cast<int>(anchor)]);
    return std::nullopt;
}

std::optional<engine::Vec3> Step::AtSlot(int laneIndex, int playerIndex, CardLocation zone, engine::Vec3 offset) {
    if (failed_) return std::nullopt;
    ScreenHooks* hooks = GetScreenHooks();
    if (!hooks) return offset;
    if (auto p = hooks->BoardSlotPosition(laneIndex, playerIndex, zone)) {
        target_ = *p;
        return *p + offset;
    }
    Fail("the board slot of lane " + std::to_string(laneIndex) + " (" + std::string(ToString(zone)) + ")");
    return std::nullopt;
}

std::optional<engine::Vec3> Step::AtCard(const Card* card, engine::Vec3 offset) {
    if (failed_) return std::nullopt;
    if (!card) {
        Fail("the card to point at");
        return std::nullopt;
    }
    return AtCard(card->saveID, offset);
}

std::optional<engine::Vec3> Step::AtCard(int32_t saveID, engine::Vec3 offset) {
    if (failed_) return std::nullopt;
    ScreenHooks* hooks = GetScreenHooks();
    if (!hooks) return run.GetCardBySaveID(saveID) ? std::optional<engine::Vec3>(offset) : std::nullopt;
    if (auto p = hooks->CardWidgetPosition(saveID)) {
        target_ = *p;
        return *p + offset;
    }
    Fail("the widget of card " + std::to_string(saveID));
    return std::nullopt;
}

void Step::Hide() {
    if (!failed_) Publish(UIEventHideTutorialPanels{});
}

void Step::Prompt(const std::string& term, Link next, bool wide) {
    if (failed_) return;
    target_.reset();
    UIEventShowTutorialPrompt m;
    m.promptText = campaign::LookUpText(term);
    if (next) m.actionToPerform = Bind(std::move(next));
    m.wideSize = wide;
    Publish(m);
}

void Step::PromptThenResume(const std::string& term) {
    Prompt(term, [](Step& s) { s.Resume(); });
}

void Step::Info(const std::string& term, std::optional<engine::Vec3> at, TutorialInfoType type, Link next, bool wide) {
    auto target = std::exchange(target_, std::nullopt);
    if (failed_ || !at) return;
    UIEventShowTutorialInfo m;
    m.promptText = campaign::LookUpText(term);
    m.infoPosition = *at;
    m.infoType = type;
    m.pointsAt = target;
    if (next) m.actionToPerform = Bind(std::move(next));
    m.wideSize = wide;
    Publish(m);
}

void Step::InfoThenResume(const std::string& term, std::optional<engine::Vec3> at, TutorialInfoType type, bool wide) {
    Info(term, at, type, [](Step& s) { s.Resume(); }, wide);
}

void Step::Extra(const std::string& term, std::optional<engine::Vec3> at, TutorialInfoType type) {
    auto target = std::exchange(target_, std::nullopt);
    if (failed_ || !at) return;
    UIEventSpawnExtraTutorialInfo m;
    m.infoText = campaign::LookUpText(term);
    m.infoPosition = *at;
    m.infoType = type;
    m.pointsAt = target;
    Publish(m);
}

void Step::Instruction(const std::string& term, std::optional<engine::Vec3> at, TutorialInfoType type) {
    auto target = std::exchange(target_, std::nullopt);
    if (failed_ || !at) return;
    UIEventShowTutorialInstruction m;
    m.promptText = campaign::LookUpText(term);
    m.infoPosition = *at;
    m.infoType = type;
    m.pointsAt = target;
    Publish(m);
}

void Step::Swap(const std::string& from, const std::string& to) {
    if (failed_) return;
    RemoveRestriction(computer, from);
    AddRestriction(computer, to);
    run.SaveRun();
}

void Step::Add(const std::string& restriction) {
    if (!failed_) AddRestriction(computer, restriction);
}

void Step::Remove(const std::string& restriction) {
    if (!failed_) RemoveRestriction(computer, restriction);
}

void Step::Save() {
    if (!failed_) run.SaveRun();
}

void Step::Pause() {
    if (failed_) return;
    if (ScreenHooks* hooks = GetScreenHooks()) hooks->PauseReplay();
}

void Step::Resume() {
    if (failed_) return;
    if (ScreenHooks* hooks = GetScreenHooks()) hooks->ResumeReplay();
}

std::function<void()> Step::Bind(Link next) const {
    return [handle = handle_, next = std::move(next)] {
        std::shared_ptr<Battle> battle = handle.lock();
        const size_t logged = battle ? battle->gameEvents.size() : 0;
        RunLink(handle, next);
        // The restriction swaps of a link log their events outside any command.
        if (battle && battle->gameEvents.size() > logged)
            if (ScreenHooks* hooks = GetScreenHooks()) hooks->ShowNewEvents();
    };
}

void RunLink(const std::weak_ptr<Battle>& handle, const Link& link) {
    if (!link) return;
    std::shared_ptr<Battle> battle = handle.lock();
    if (!battle || !battle->runData || battle->runData->battle != battle || battle->HasGameEnded()) return;
    Player* human = battle->GetPlayer(0);
    Player* computer = battle->GetPlayer(1);
    if (!human || !computer) return;
    Step step(*battle, *battle->runData, *human, *computer, handle);
    link(step);
}

// ---- restrictions ----

bool HasRestriction(const Player& computer, const std::string& restriction) {
    for (const CardPtr& c : computer.cards)
        if (c && c->cardLocation == CardLocation::BattleModifiers && c->GetClassName() == restriction) return true;
    return false;
}

void RemoveRestriction(Player& computer, const std::string& restriction) {
    for (const CardPtr& c : computer.GetCardsAtLocation(CardLocation::BattleModifiers)) {
        if (c->GetClassName() != restriction) continue;
        c->RemoveFromGame(nullptr);
        return;
    }
}

void AddRestriction(Player& computer, const std::string& restriction) {
    CardPtr card = Card::GetCardByUniqueID(restriction);
    if (!card) {
        engine::LogError("Tutorial: no restriction class " + restriction);
        return;
    }
    card->cardLocation = CardLocation::BattleModifiers;
    computer.AddCard(card, true);
}

// ---- Script ----

Battle* Script::TheBattle() const {
    Battle* b = GetBattle();
    return b && b->GetPlayer(0) && b->GetPlayer(1) ? b : nullptr;
}

Player* Script::Human() const { return player; }

Player* Script::Computer() const { return player ? player->GetOpponent() : nullptr; }

void Script::Queue(Link link) {
    Battle* battle = TheBattle();
    if (!battle || !runData || runData->battle.get() != battle) return;
    auto action = std::make_shared<GameEventPerformAction>();
    action->actionToPerform = [handle = std::weak_ptr<Battle>(runData->battle), link = std::move(link)] {
        RunLink(handle, link);
    };
    Raise(action);
}

void Script::Now(const Link& link) {
    if (runData && runData->battle && runData->battle.get() == TheBattle()) RunLink(runData->battle, link);
}

bool Script::OfHuman(int32_t saveID) const {
    CardPtr c = runData ? runData->GetCardBySaveID(saveID) : nullptr;
    return c && c->player && c->player == Human();
}

bool Script::OfComputer(int32_t saveID) const {
    CardPtr c = runData ? runData->GetCardBySaveID(saveID) : nullptr;
    return c && c->player && c->player == Computer();
}

// ---- set-up ----

void SetUpTutorial(RoomBattle& room, const CardPtr& script, int humanHand, int computerHand,
                   const std::function<void(Battle&)>& adjust) {
    RunData* run = room.runData;
    Battle* battle = run && run->battle ? run->battle.get() : nullptr;
    if (!battle || !battle->GetPlayer(0) || !battle->GetPlayer(1)) {
        engine::LogError(room.GetClassName() + ": SetupRestOfBattle without a battle of two players");
        return;
    }
    script->cardLocation = CardLocation::BattleModifiers;
    battle->GetPlayer(0)->AddCard(script, true);
    battle->GetPlayer(0)->startingHandSize = humanHand;
    battle->GetPlayer(1)->startingHandSize = computerHand;
    room.RoomBattle::SetupRestOfBattle();
    if (adjust) adjust(*battle);
    battle->BroadCastGameEvent(std::make_shared<GameEventTutorialStarted>());
}

}  // namespace fb::tutorial
