/*
 * Turns game events into tutorial steps by matching them against a table of rules. A rule that
 * matches runs its ops in order: some act at once through a Step, others queue a named chain or
 * change the battle directly. A Step lives for one link or one batch of ops, and after its first
 * failure its remaining calls do nothing. Panels go out as messages whose buttons are bound to the
 * next link, so a chain advances as the player clicks. Screen positions come from optional hooks,
 * and without them the scripts still run. Set-up must put the script on player 0 before the start
 * event is broadcast, because that card's owner is taken as the human.
 */
#include "battles/tutorial_script.h"

#include <utility>

#include "battles/campaign_battles.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/run_data.h"
#include "game/unit.h"

namespace fb::tutorial {

namespace {

// The static sits inside a function so that it exists on first use, whatever the initialisation
// order of other globals. A null pointer means that there is no battle screen.
ScreenHooks*& Hooks() {
    static ScreenHooks* hooks = nullptr;
    return hooks;
}

template <class M>
void Publish(const M& message) {
    engine::MessageBroker::Instance().Publish(message);
}

}  // namespace

// Only the pointer is stored, so the caller keeps ownership and must pass null before the hooks
// object dies.
void SetScreenHooks(ScreenHooks* hooks) { Hooks() = hooks; }
ScreenHooks* GetScreenHooks() { return Hooks(); }

// ---- Step ----

Step::Step(Battle& battle_, RunData& run_, Player& human_, Player& computer_, std::weak_ptr<Battle> handle)
    : battle(battle_), run(run_), human(human_), computer(computer_), handle_(std::move(handle)) {}

// Only the first failure of a step is logged, since what follows is usually a consequence of it.
// The flag is not cleared again; the next link starts with a new Step.
bool Step::Fail(const std::string& what) {
    if (!failed_) engine::LogError("Tutorial: " + what + " is missing; this tutorial step ends here");
    failed_ = true;
    return false;
}

// With a screen, the result is the widget's position plus the offset, and target_ keeps the bare
// widget position for the next panel's pointer. Without one, the offset alone is returned so that
// the message is still published.
std::optional<engine::Vec3> Step::At(Anchor anchor, engine::Vec3 offset) {
    if (failed_) return std::nullopt;
    ScreenHooks* hooks = GetScreenHooks();
    if (!hooks) return offset;
    if (auto p = hooks->WidgetPosition(anchor)) {
        target_ = *p;
        return *p + offset;
    }
    // Indexed by the anchor's numeric value, so the order and number of names must follow the
    // Anchor enum.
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

// A null card is a failure here, so callers can pass the result of a lookup without testing it
// first.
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
    // Without a screen the card must still exist in the run. If it does not, there is no position
    // and the panel is skipped, but the step is not marked as failed and its later ops go on.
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
    // A centre popup points at nothing. Dropping the target keeps a position looked up earlier
    // from being attached to the next panel.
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
    // The target is taken before the early return, so a panel that is not shown still uses it up
    // and cannot leave it to the next one. For example, a widget at (2, 1, 0) with offset (0, 1,
    // 0) gives infoPosition (2, 2, 0) and pointsAt (2, 1, 0). A fixed world position sets no
    // target, so pointsAt stays empty.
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

// Saving after both changes means that a loaded run resumes under the new restriction. Add and
// Remove do not save, so a step that uses them needs its own Save.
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

// The closure holds the weak battle handle and the link, not this Step, which is gone by the time
// the player presses the button.
std::function<void()> Step::Bind(Link next) const {
    return [handle = handle_, next = std::move(next)] {
        // Holding the battle here keeps it alive while the link runs, so its event count can be
        // compared afterwards. If the log grows from 40 to 42 events, the screen is told to show
        // the new ones; if it stays at 40, nothing is sent.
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
    // A button may be pressed long after its panel was made. The link is dropped when the battle
    // is gone, has ended or is no longer the run's current battle.
    if (!battle || !battle->runData || battle->runData->battle != battle || battle->HasGameEnded()) return;
    Player* human = battle->GetPlayer(0);
    Player* computer = battle->GetPlayer(1);
    if (!human || !computer) return;
    // Each link gets its own Step, so a failure in one link does not silence a later one.
    Step step(*battle, *battle->runData, *human, *computer, handle);
    link(step);
}

// ---- restrictions ----

bool HasRestriction(const Player& computer, const std::string& restriction) {
    // The class name alone is not enough: the card must also still lie among the battle modifiers
    // to count as active.
    for (const CardPtr& c : computer.cards)
        if (c && c->cardLocation == CardLocation::BattleModifiers && c->GetClassName() == restriction) return true;
    return false;
}

void RemoveRestriction(Player& computer, const std::string& restriction) {
    // Only the first match is removed, so a restriction added twice needs two calls. If there is
    // no match, nothing happens.
    for (const CardPtr& c : computer.GetCardsAtLocation(CardLocation::BattleModifiers)) {
        if (c->GetClassName() != restriction) continue;
        c->RemoveFromGame(nullptr);
        return;
    }
}

void AddRestriction(Player& computer, const std::string& restriction) {
    CardPtr card = Card::GetCardByUniqueID(restriction);
    // The restriction is created from its class name, so the name must be in the card registry. An
    // unknown name is logged and nothing is added; in a Swap the old restriction has already been
    // removed by then.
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
    // Callers get a battle only when both players exist, so they need not test the players again.
    return b && b->GetPlayer(0) && b->GetPlayer(1) ? b : nullptr;
}

Player* Script::Human() const { return player; }

Player* Script::Computer() const { return player ? player->GetOpponent() : nullptr; }

void Script::Queue(Link link) {
    Battle* battle = TheBattle();
    // A script card whose battle is not the run's own battle queues nothing.
    if (!battle || !runData || runData->battle.get() != battle) return;
    auto action = std::make_shared<GameEventPerformAction>();
    // The link waits inside an event and runs when that event is performed, unlike Now, which runs
    // it before returning. The weak handle keeps the pending event from owning the battle.
    action->actionToPerform = [handle = std::weak_ptr<Battle>(runData->battle), link = std::move(link)] {
        RunLink(handle, link);
    };
    Raise(action);
}

void Script::Now(const Link& link) {
    if (runData && runData->battle && runData->battle.get() == TheBattle()) RunLink(runData->battle, link);
}

bool Script::OfHuman(int32_t saveID) const {
    // An unknown save id or a card without a player gives false, both here and in OfComputer.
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
    // The script joins player 0 before the base set-up runs, so it is in place for events raised
    // during it. The caller must pass a non-null script.
    battle->GetPlayer(0)->AddCard(script, true);
    // Both hand sizes are set before the base set-up so that it works with the tutorial's values.
    battle->GetPlayer(0)->startingHandSize = humanHand;
    battle->GetPlayer(1)->startingHandSize = computerHand;
    // The qualified name calls the base version directly; a virtual call would reach the room's
    // own override instead.
    room.RoomBattle::SetupRestOfBattle();
    // The adjustment comes after the base set-up so that it has the last word on the board, and
    // the start event comes after both so that rules hearing it see the finished battle.
    if (adjust) adjust(*battle);
    battle->BroadCastGameEvent(std::make_shared<GameEventTutorialStarted>());
}

}  // namespace fb::tutorial

// ---- scripts as tables ----

namespace fb::tutorial {

bool Heard::PhaseBegun(GamePhase phase, int player) const {
    // The phase and player are read from the event itself, not from the battle's present state. A
    // negative player matches either side.
    return EventCast<GameEventTurnPhaseBegun>(event) && event->currentPhase == phase &&
           (player < 0 || event->currentPlayerIndex == player);
}

int Heard::PhasesBegun(GamePhase phase, int player) const {
    return Count<GameEventTurnPhaseBegun>([phase, player](const GameEvent& e) {
        return e.currentPhase == phase && (player < 0 || e.currentPlayerIndex == player);
    });
}

bool Heard::OfHuman(int32_t saveID) const {
    CardPtr c = battle.runData ? battle.runData->GetCardBySaveID(saveID) : nullptr;
    return c && c->player == &human;
}

bool Heard::OfComputer(int32_t saveID) const {
    CardPtr c = battle.runData ? battle.runData->GetCardBySaveID(saveID) : nullptr;
    return c && c->player == &computer;
}

namespace ops {

namespace {

// The meaning of index depends on the kind of place: a lane for a human slot, a position in the
// list for a computer fort or die. Other kinds ignore it.
Place From(Place::From from, engine::Vec3 offset, int index = 0) {
    Place p;
    p.from = from;
    p.offset = offset;
    p.index = index;
    return p;
}

}  // namespace

Place At(engine::Vec3 world) { return From(Place::From::World, world); }
Place AtWidget(Anchor anchor, engine::Vec3 offset) {
    Place p = From(Place::From::Widget, offset);
    p.anchor = anchor;
    return p;
}
Place AtHumanSlot(int lane, CardLocation zone, engine::Vec3 offset) {
    Place p = From(Place::From::HumanSlot, offset, lane);
    p.zone = zone;
    return p;
}
Place AtHumanFirstUnit(engine::Vec3 offset) { return From(Place::From::HumanFirstUnit, offset); }
Place AtComputerFort(int n, engine::Vec3 offset) { return From(Place::From::ComputerFort, offset, n); }
Place AtComputerDie(int n, engine::Vec3 offset) { return From(Place::From::ComputerDie, offset, n); }
Place AtDefender(engine::Vec3 offset) { return From(Place::From::Defender, offset); }

namespace {

// The term field serves several kinds: a text key for panels, a class name for restrictions and a
// chain name for Queue. Value-initialising the op leaves the function pointers null unless a
// builder sets them.
Op Made(Op::Kind kind, std::string term = {}) {
    Op op{};
    op.kind = kind;
    op.term = std::move(term);
    return op;
}
Op Shown(Op::Kind kind, std::string term, Place at, TutorialInfoType type) {
    Op op = Made(kind, std::move(term));
    op.at = at;
    op.type = type;
    return op;
}

}  // namespace

Op Hide() { return Made(Op::Kind::Hide); }
Op Pause() { return Made(Op::Kind::Pause); }
Op Resume() { return Made(Op::Kind::Resume); }
Op Prompt(std::string term, bool wide) {
    Op op = Made(Op::Kind::Prompt, std::move(term));
    op.wide = wide;
    return op;
}
Op PromptThenResume(std::string term) {
    Op op = Prompt(std::move(term));
    // The button then resumes the replay instead of leading to the next link, so this op suits the
    // end of a chain.
    op.thenResume = true;
    return op;
}
Op Info(std::string term, Place at, TutorialInfoType type, bool wide) {
    Op op = Shown(Op::Kind::Info, std::move(term), at, type);
    op.wide = wide;
    return op;
}
Op InfoThenResume(std::string term, Place at, TutorialInfoType type, bool wide) {
    Op op = Info(std::move(term), at, type, wide);
    op.thenResume = true;
    return op;
}
Op InfoFacingMiddle(std::string term, bool wide) {
    Op op = Made(Op::Kind::InfoFacingMiddle, std::move(term));
    op.wide = wide;
    return op;
}
Op Extra(std::string term, Place at, TutorialInfoType type) { return Shown(Op::Kind::Extra, std::move(term), at, type); }
Op Instruction(std::string term, Place at, TutorialInfoType type) {
    return Shown(Op::Kind::Instruction, std::move(term), at, type);
}
Op Swap(std::string from, std::string to) {
    // The new restriction goes into term and the old one into from, which is how RunOps passes
    // them to Step::Swap.
    Op op = Made(Op::Kind::Swap, std::move(to));
    op.from = std::move(from);
    return op;
}
Op Add(std::string restriction) { return Made(Op::Kind::Add, std::move(restriction)); }
Op Remove(std::string restriction) { return Made(Op::Kind::Remove, std::move(restriction)); }
Op Save() { return Made(Op::Kind::Save); }
// A plain function pointer is stored, so a lambda given here cannot capture anything. When the
// test is true, the remaining ops of the same list are skipped.
Op StopIf(bool (*test)(const Battle&)) {
    Op op = Made(Op::Kind::StopIf);
    op.test = test;
    return op;
}
// The name is looked up when the rule fires, not when the table is built. Queue and Change work
// only in a rule's ops; inside a chain link they are ignored.
Op Queue(std::string chain) { return Made(Op::Kind::Queue, std::move(chain)); }
Op Change(void (*change)(const Heard&)) {
    Op op = Made(Op::Kind::Change);
    op.change = change;
    return op;
}

}  // namespace ops

namespace {

// The save id of the heard fight's attacker or defender (0 when the event is no fight).
int32_t Fighter(const GameEventPtr& heard, bool attacker) {
    if (auto* fight = EventCast<GameEventAfterUnitsFight>(heard)) return attacker ? fight->attackerSaveID : fight->defenderSaveID;
    return 0;
}

std::optional<engine::Vec3> Locate(Step& s, const Place& p, const GameEventPtr& heard) {
    // A world position needs no lookup and cannot fail. The other places go through the Step,
    // which remembers the target and may fail when the widget or card is missing.
    switch (p.from) {
        case Place::From::World: return p.offset;
        case Place::From::Widget: return s.At(p.anchor, p.offset);
        case Place::From::HumanSlot: return s.AtSlot(p.index, 0, p.zone, p.offset);
        case Place::From::HumanFirstUnit: return s.AtCard(Nth(s.human.GetBoardUnits(), 0).get(), p.offset);
        case Place::From::ComputerFort:
            return s.AtCard(Nth(s.computer.GetForts(), static_cast<size_t>(p.index)).get(), p.offset);
        case Place::From::ComputerDie:
            return s.AtCard(Nth(s.computer.GetDice(), static_cast<size_t>(p.index)).get(), p.offset);
        case Place::From::Attacker: return s.AtCard(Fighter(heard, true), p.offset);
        case Place::From::Defender: return s.AtCard(Fighter(heard, false), p.offset);
    }
    return std::nullopt;
}

void RunChainLink(Step& s, const Chain& chain, size_t link, const GameEventPtr& heard);

// What a prompt's button or a panel's click runs: the chain's next link, a resume, or nothing.
Link Next(const Op& op, const Chain* chain, size_t link, const GameEventPtr& heard) {
    // Resuming is tested first, so it wins even when the chain has further links.
    if (op.thenResume) return [](Step& s) { s.Resume(); };
    // In a chain of three links, link 1 leads to link 2, while link 2 gives an empty action
    // because 2 + 1 is not below 3. Ops run directly by a rule have no chain and also end here.
    if (!chain || link + 1 >= chain->links.size()) return {};
    // The chain is held by pointer, so the script table must outlive any open panel. The heard
    // event is carried along so that later links can still find its attacker and defender.
    return [chain, link, heard](Step& s) { RunChainLink(s, *chain, link + 1, heard); };
}

// Runs ops in order on a step; a prompt or a panel leads to link `link` + 1 of `chain`.
void RunOps(Step& s, const std::vector<Op>& ops, const Chain* chain, size_t link, const GameEventPtr& heard) {
    using Kind = Op::Kind;
    // Showing a panel does not pause this loop: the ops after it in the same list run at once, and
    // only the next link waits for the button.
    for (const Op& op : ops) {
        switch (op.kind) {
            case Kind::Hide: s.Hide(); break;
            case Kind::Pause: s.Pause(); break;
            case Kind::Resume: s.Resume(); break;
            case Kind::Prompt: s.Prompt(op.term, Next(op, chain, link, heard), op.wide); break;
            case Kind::Info: {
                // The lookup must come before the panel call because it sets the target that the
                // panel takes.
                auto at = Locate(s, op.at, heard);
                s.Info(op.term, at, op.type, Next(op, chain, link, heard), op.wide);
                break;
            }
            case Kind::InfoFacingMiddle: {
                // The panel stands on the side of the attacker that faces the middle.
                auto widget = s.AtCard(Fighter(heard, true), kOrigin);
                // Leaving here skips the rest of the list, not just this panel, as the side cannot
                // be chosen without a position.
                if (!widget) return;
                const bool left = widget->x < 0;
                // With kRight as one unit along x, an attacker at x = -3 gets a Left panel at
                // -0.5, and one at x = 4 gets a Right panel at 1.5. An attacker at exactly 0 is
                // treated as being on the right.
                s.Info(op.term, *widget + (left ? kRight : kLeft) * 2.5f, left ? TutorialInfoType::Left : TutorialInfoType::Right,
                       Next(op, chain, link, heard), op.wide);
                break;
            }
            case Kind::Extra: {
                auto at = Locate(s, op.at, heard);
                s.Extra(op.term, at, op.type);
                break;
            }
            case Kind::Instruction: {
                auto at = Locate(s, op.at, heard);
                s.Instruction(op.term, at, op.type);
                break;
            }
            case Kind::Swap: s.Swap(op.from, op.term); break;
            case Kind::Add: s.Add(op.term); break;
            case Kind::Remove: s.Remove(op.term); break;
            case Kind::Save: s.Save(); break;
            case Kind::StopIf:
                // This leaves the whole list, but a panel shown earlier in it stays up and its
                // button still leads to the next link.
                if (op.test && op.test(s.battle)) return;
                break;
            case Kind::Queue:
            case Kind::Change: break;  // rules only
        }
    }
}

void RunChainLink(Step& s, const Chain& chain, size_t link, const GameEventPtr& heard) {
    if (link < chain.links.size()) RunOps(s, chain.links[link], &chain, link, heard);
}

}  // namespace

void TableScript::GameEventOccured(const GameEventPtr& gameEvent) {
    Player* human = Human();
    Player* computer = Computer();
    Battle* battle = TheBattle();
    if (!gameEvent || !human || !computer || !battle) return;
    const ScriptTable& table = Table();
    const Heard heard{gameEvent, *battle, *human, *computer};
    // Rules are tried in table order and more than one may fire for the same event. A later rule's
    // test runs after the earlier rule's immediate ops, so it can see what they changed.
    for (const Rule& rule : table.rules) {
        if (!rule.when(heard)) continue;
        // The ops at rules time: timed chains queued, changes made, and the rest (messages
        // shown at once, restrictions) run through one step for each run of them.
        std::vector<Op> atOnce;
        // Consecutive immediate ops share one Step, so a failure or a StopIf ends only that batch;
        // a Queue or Change after it still takes effect. Capturing by reference works because Now
        // runs the batch before it returns.
        auto flush = [&] {
            if (atOnce.empty()) return;
            Now([&atOnce, &gameEvent](Step& s) { RunOps(s, atOnce, nullptr, 0, gameEvent); });
            atOnce.clear();
        };
        for (const Op& op : rule.ops) {
            if (op.kind == Op::Kind::Queue) {
                // Flushing first keeps the written order. Hide, Swap, Queue, Save runs Hide and
                // Swap in one batch, queues the chain, then runs Save in a second batch.
                flush();
                const Chain* chain = nullptr;
                // The search does not stop at a match, so if two chains share a name the last one
                // is used.
                for (const Chain& c : table.chains)
                    if (c.name == op.term) chain = &c;
                if (!chain) {
                    engine::LogError("Tutorial: " + GetClassName() + " has no chain " + op.term);
                    // Only this op is skipped; the rest of the rule goes on.
                    continue;
                }
                // The event is copied into the closure because the chain starts later. The chain
                // itself is only pointed at, so Table() must return a table that stays in place.
                Script::Queue([chain, gameEvent](Step& s) { RunChainLink(s, *chain, 0, gameEvent); });
            } else if (op.kind == Op::Kind::Change) {
                // Earlier ops must be carried out before the change, so that they act on the
                // battle as it was when the rule reached them.
                flush();
                if (op.change) op.change(heard);
            } else {
                atOnce.push_back(op);
            }
        }
        // Runs the ops left after the last Queue or Change, or the whole rule if it had neither.
        flush();
    }
}

}  // namespace fb::tutorial
