#pragma once
// What the tutorial scripts of battles 1 to 4 share. A script is a battle modifier of the human
// that hears every event of its battle and decides from the event, the battle's whole log and
// which restriction the computer holds. It acts at once, or queues a timed action: a
// GameEventPerformAction whose callback the battle screen runs when its replay reaches that
// event. A callback publishes the tutorial messages, points them at widgets of the battle screen,
// may pause the replay, and swaps the step restriction. Messages carry the next callback of a
// chain as their action, run when the player dismisses them.
//
// Callbacks keep only the battle (weakly) and the event their rule heard: once the battle has
// ended or is no longer the run's battle they do nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battles/tutorial_messages.h"
#include "engine/core/vec.h"
#include "game/battle.h"
#include "game/card.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"

namespace fb {

class Dice;
class Fort;
class RunData;
class Unit;

namespace tutorial {

// The human's widgets of the battle screen that messages are placed by.
enum class Anchor { EndTurnButton, DrawPileButton, DiscardPileButton, ManaText };

// What the timed actions ask of the battle screen. The battle screen installs its own while it
// exists; without one every place is taken from the world origin and pausing does nothing.
class ScreenHooks {
public:
    virtual ~ScreenHooks() = default;
    // World position of one of the human's widgets; none when it is missing.
    virtual std::optional<engine::Vec3> WidgetPosition(Anchor anchor) = 0;
    // World position of the first board slot with that lane, player and zone (Traps or Forts).
    virtual std::optional<engine::Vec3> BoardSlotPosition(int laneIndex, int playerIndex, CardLocation zone) = 0;
    // World position of the widget of a card on the board; none when it has no widget.
    virtual std::optional<engine::Vec3> CardWidgetPosition(int32_t saveID) = 0;
    // Holds the replay after the event being shown.
    virtual void PauseReplay() = 0;
    // Goes on with the first event not shown yet.
    virtual void ResumeReplay() = 0;
    // A link run when the player dismissed a message logged events outside any command: the
    // replay shows them unless it is running or held.
    virtual void ShowNewEvents() {}
};
// Installs the hooks (null removes them). The caller keeps them alive while installed.
void SetScreenHooks(ScreenHooks* hooks);
ScreenHooks* GetScreenHooks();

inline constexpr engine::Vec3 kUp{0, 1, 0};
inline constexpr engine::Vec3 kDown{0, -1, 0};
inline constexpr engine::Vec3 kLeft{-1, 0, 0};
inline constexpr engine::Vec3 kRight{1, 0, 0};
inline constexpr engine::Vec3 kOrigin{0, 0, 0};

class Step;
// One callback of a chain.
using Link = std::function<void(Step&)>;

// The context of one callback: the live battle and what a callback may do. A place that cannot
// be found (its widget is gone) writes a line to the developer log and ends the callback: every
// later call of the same Step does nothing.
class Step {
public:
    Step(Battle& battle, RunData& run, Player& human, Player& computer, std::weak_ptr<Battle> handle);

    Battle& battle;
    RunData& run;
    Player& human;
    Player& computer;

    bool Failed() const { return failed_; }

    // ---- places ----
    std::optional<engine::Vec3> At(Anchor anchor, engine::Vec3 offset);
    std::optional<engine::Vec3> AtSlot(int laneIndex, int playerIndex, CardLocation zone, engine::Vec3 offset);
    // The widget of a card (null: none); the first of the human's board units, a fort, ...
    std::optional<engine::Vec3> AtCard(const Card* card, engine::Vec3 offset);
    std::optional<engine::Vec3> AtCard(int32_t saveID, engine::Vec3 offset);

    // ---- messages ----
    void Hide();
    void Prompt(const std::string& term, Link next = {}, bool wide = false);
    // The prompt's button only resumes the replay.
    void PromptThenResume(const std::string& term);
    void Info(const std::string& term, std::optional<engine::Vec3> at, TutorialInfoType type, Link next = {},
              bool wide = false);
    void InfoThenResume(const std::string& term, std::optional<engine::Vec3> at, TutorialInfoType type,
                        bool wide = false);
    void Extra(const std::string& term, std::optional<engine::Vec3> at, TutorialInfoType type);
    void Instruction(const std::string& term, std::optional<engine::Vec3> at, TutorialInfoType type);

    // ---- restrictions and the replay ----
    void Swap(const std::string& from, const std::string& to);
    void Add(const std::string& restriction);
    void Remove(const std::string& restriction);
    void Save();
    void Pause();
    void Resume();

    // The message action that runs `next` as the following link of the chain.
    std::function<void()> Bind(Link next) const;

private:
    bool Fail(const std::string& what);
    std::weak_ptr<Battle> handle_;
    bool failed_ = false;
    // The widget the last place was found from (before its offset); the next panel points at it.
    std::optional<engine::Vec3> target_;
};

// Runs `link` on the battle when it is still its run's battle and has not ended.
void RunLink(const std::weak_ptr<Battle>& handle, const Link& link);

// ---- restrictions at rules time (on the computer's battle modifiers) ----
// Whether the player holds an active restriction of that class in zone BattleModifiers.
bool HasRestriction(const Player& computer, const std::string& restriction);
// Removes from the game the first such restriction; nothing when there is none.
void RemoveRestriction(Player& computer, const std::string& restriction);
// Gives the player a new restriction of that class without the creation event.
void AddRestriction(Player& computer, const std::string& restriction);

// Entry n of a list, or null when the list is shorter (the scripts name dice and forts by place).
template <class T>
std::shared_ptr<T> Nth(const std::vector<std::shared_ptr<T>>& list, size_t n) {
    return n < list.size() ? list[n] : nullptr;
}

// The base of the scripts of battles 1 to 4.
class Script : public BattleModifier, public IGameEventOccurred {
protected:
    Script() { cardLocation = CardLocation::BattleModifiers; }

    // The battle, the human (the owner) and the computer; null outside a battle of two players.
    Battle* TheBattle() const;
    Player* Human() const;
    Player* Computer() const;

    // Raises a GameEventPerformAction whose action runs `link` when the replay reaches it.
    void Queue(Link link);
    // Runs `link` now, while the rules are at work.
    void Now(const Link& link);

    // The number of events of class E in the log (the heard one included) that pass `test`.
    template <class E, class Test>
    int Count(Test test) const {
        int n = 0;
        if (Battle* b = TheBattle())
            for (const auto& e : b->gameEvents)
                if (auto* typed = EventCast<E>(e); typed && test(*typed)) ++n;
        return n;
    }
    template <class E>
    int Count() const {
        return Count<E>([](const E&) { return true; });
    }
    // The card of a save id when it is a T, else null.
    template <class T>
    std::shared_ptr<T> CardOf(int32_t saveID) const {
        return runData ? std::dynamic_pointer_cast<T>(runData->GetCardBySaveID(saveID)) : nullptr;
    }
    // Whether the card of a save id belongs to the human / the computer.
    bool OfHuman(int32_t saveID) const;
    bool OfComputer(int32_t saveID) const;
};

// ---- scripts as tables ----
//
// A script is written as two tables, as a lesson is told: its rules ("on the Nth event of class
// X, do this at once and queue that chain") and its chains ("show panel Y, and when it is
// dismissed go on with the next link"). One interpreter runs both.

// What a rule hears: the event, with the battle's log and players to test it against.
struct Heard {
    const GameEventPtr& event;
    Battle& battle;
    Player& human;
    Player& computer;

    template <class E>
    const E* As() const {
        return EventCast<E>(event);
    }
    // The number of events of class E in the log (the heard one included) that pass `test`.
    template <class E, class Test>
    int Count(Test test) const {
        int n = 0;
        for (const auto& e : battle.gameEvents)
            if (auto* typed = EventCast<E>(e); typed && test(*typed)) ++n;
        return n;
    }
    template <class E>
    int Count() const {
        return Count<E>([](const E&) { return true; });
    }
    // Whether the heard event begins that phase (and, unless -1, is of that player's turn).
    bool PhaseBegun(GamePhase phase, int player = -1) const;
    // The number of phase beginnings of that phase (and player, unless -1) in the log.
    int PhasesBegun(GamePhase phase, int player = -1) const;
    // The card of a save id when it is a T, else null; whether it belongs to the human / computer.
    template <class T>
    std::shared_ptr<T> CardOf(int32_t saveID) const {
        return battle.runData ? std::dynamic_pointer_cast<T>(battle.runData->GetCardBySaveID(saveID)) : nullptr;
    }
    bool OfHuman(int32_t saveID) const;
    bool OfComputer(int32_t saveID) const;
};

// Where a message stands: a world position, or the place of a widget plus an offset.
struct Place {
    enum class From {
        World,           // the offset itself
        Widget,          // one of the human's HUD widgets (`anchor`)
        HumanSlot,       // the human's board slot of lane `index` in `zone` (Traps or Forts)
        HumanFirstUnit,  // the widget of the human's first board unit
        ComputerFort,    // the widget of the computer's fort number `index` (lane order)
        ComputerDie,     // the widget of the computer's die number `index`
        Attacker,        // the widget of the heard fight's attacker
        Defender,        // the widget of the heard fight's defender
    };
    From from = From::World;
    engine::Vec3 offset{0, 0, 0};
    Anchor anchor = Anchor::EndTurnButton;
    int index = 0;
    CardLocation zone = CardLocation::Traps;
};
// The builders of the tables' places and ops.
namespace ops {
Place At(engine::Vec3 world);
Place AtWidget(Anchor anchor, engine::Vec3 offset);
Place AtHumanSlot(int lane, CardLocation zone, engine::Vec3 offset);
Place AtHumanFirstUnit(engine::Vec3 offset);
Place AtComputerFort(int n, engine::Vec3 offset);
Place AtComputerDie(int n, engine::Vec3 offset);
Place AtDefender(engine::Vec3 offset);
}  // namespace ops

// One thing a rule or a link does, in order.
struct Op {
    enum class Kind {
        Hide,         // hides every tutorial panel
        Pause,        // holds the replay after the event being shown
        Resume,       // goes on with the replay
        Prompt,       // a centre prompt; its button runs the chain's next link (or resumes)
        Info,         // an information panel; a click runs the chain's next link (or resumes)
        Extra,        // one more information panel, with no action
        Instruction,  // the instruction of a step
        InfoFacingMiddle,  // an information panel beside the heard fight's attacker, on its side toward the middle
        Swap,         // the step's restriction swapped: `from` out, `term` in, and the run's saved form refreshed
        Add,          // a restriction given to the computer
        Remove,       // the first such restriction of the computer taken out of the game
        Save,         // the run's saved form refreshed
        StopIf,       // ends the link when `test` holds for the battle
        Queue,        // (rules) queues the chain named `term` as a timed action
        Change,       // (rules) changes the battle at once: `change`
    };
    Kind kind;
    std::string term;  // the message's term, the restriction's class, or the chain's name
    Place at{};
    TutorialInfoType type = TutorialInfoType::Centre;
    bool wide = false;
    bool thenResume = false;  // a prompt or panel whose button only resumes the replay
    std::string from;         // the restriction a swap replaces
    bool (*test)(const Battle&) = nullptr;
    void (*change)(const Heard&) = nullptr;
};
namespace ops {
Op Hide();
Op Pause();
Op Resume();
Op Prompt(std::string term, bool wide = false);
Op PromptThenResume(std::string term);
Op Info(std::string term, Place at, TutorialInfoType type, bool wide = false);
Op InfoThenResume(std::string term, Place at, TutorialInfoType type, bool wide = false);
Op InfoFacingMiddle(std::string term, bool wide);
Op Extra(std::string term, Place at, TutorialInfoType type);
Op Instruction(std::string term, Place at, TutorialInfoType type);
Op Swap(std::string from, std::string to);
Op Add(std::string restriction);
Op Remove(std::string restriction);
Op Save();
Op StopIf(bool (*test)(const Battle&));
Op Queue(std::string chain);
Op Change(void (*change)(const Heard&));
}  // namespace ops

// A chain of callbacks: each link runs its ops; its last prompt or panel leads to the next link.
struct Chain {
    std::string name;
    std::vector<std::vector<Op>> links;
};
// A rule: when `when` holds for the heard event, its ops run in order.
struct Rule {
    const char* what;  // what the rule answers, for a reader
    bool (*when)(const Heard&);
    std::vector<Op> ops;
};
struct ScriptTable {
    std::vector<Rule> rules;
    std::vector<Chain> chains;
};

// The base of the scripts of battles 1 to 4 written as tables: it hears every event and runs
// its table's rules.
class TableScript : public Script {
public:
    void GameEventOccured(const GameEventPtr& gameEvent) override;

protected:
    virtual const ScriptTable& Table() const = 0;
};

// The set-up that every tutorial room of battles 1 to 4 shares, around the base set-up: the
// script given to the human without a create event, the opening hand sizes, then the base
// set-up, then the room's own adjustments, then GameEventTutorialStarted.
void SetUpTutorial(RoomBattle& room, const CardPtr& script, int humanHand, int computerHand,
                   const std::function<void(Battle&)>& adjust);

}  // namespace tutorial
}  // namespace fb
