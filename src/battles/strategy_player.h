#pragma once
// Player 0 played from outside the rules by one of the computer's strategies, through the calls
// the battle screen makes (commands, the end of a step, the mulligan and the end-of-turn
// discard). battle-sim and screen-bot's rules driver both play through it, so that one room, seed
// and strategy is one battle in either.
//
// A command passes the checks the battle screen makes before it sends one: a hand card the
// tutorial's restriction does not let the player pick up is refused (counted) and the strategy
// goes on to its next choice; the end of a step waits until the restrictions let the turn end.
// When the strategy has nothing more to do and the turn may not end, player 0 does the first
// thing the restrictions allow, as a player following the instruction does. The strategy's
// choosing (its searches, a warcry target) draws from a random source of the driver's own; only
// the commands it gives draw from the rules'.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battles/pve_battle.h"
#include "engine/core/random.h"

namespace fb {

class Battle;
class Player;

class StrategyPlayer {
public:
    // The most commands player 0 gives in one step of one turn; a strategy that would give more
    // is cut off there (and the problem noted).
    static constexpr int kMaxCommandsPerStep = 100;

    // `seed` seeds the driver's own random source (the battle's seed: one battle, one game).
    StrategyPlayer(std::shared_ptr<PvEBattle> strategy, uint64_t seed);

    enum class Move {
        Command,  // a command was given
        EndStep,  // player 0 is done with the step: the caller ends it as the screen does
        Wait,     // the battle waits for nothing player 0 answers here
        Stuck,    // the step waits for player 0 and nothing can be done (see TakeProblems)
    };
    // Player 0's next answer in the battle's current step (the main phase, a warcry target, an
    // attack, a block). The mulligan and the end-of-turn discard go through the choices below.
    Move Act(Battle& battle);

    // The indexes of the hand cards to put back at the mulligan: the whole hand unless it holds
    // a card cheaper than 2, as the computer decides.
    static std::vector<int> MulliganChoice(const Player& human);
    // The indexes of the hand cards to discard at the end of the turn: the first `count`.
    static std::vector<int> DiscardChoice(const Player& human, int count);

    // The screen's checks: whether player 0 may pick up this card (a hand card can be refused),
    // and whether the turn (any step of it) may be ended now.
    static bool MayPickUp(const Battle& battle, Card& card);
    static bool MayEndTurn(const Battle& battle);

    // Commands of the strategy that the checks refused.
    int RefusedCommands() const { return refused_; }
    // What went wrong since the last call (a step cut off, a warcry with no target, an attack the
    // strategy chose that its creature cannot make), each in a sentence.
    std::vector<std::string> TakeProblems();

private:
    Move Main(Battle& battle, Player& human);
    Move Warcry(Battle& battle);
    Move Attack(Battle& battle, Player& human);
    Move Block(Battle& battle, Player& human);
    // The end of the step when the turn may end, else the first command the restrictions allow.
    Move EndOrFollow(Battle& battle, Player& human);
    // Starts the counts over when the battle is in another step than at the last call.
    void NoteStep(const Battle& battle);
    // Counts a command of this step; false (with the problem noted) past the cap.
    bool CountCommand(const Battle& battle, const char* step);
    Move Stuck(std::string problem);

    std::shared_ptr<PvEBattle> strategy_;
    engine::Random random_;
    int refused_ = 0;
    int round_ = -1, player_ = -1, step_ = -1, commands_ = 0;
    bool stepDone_ = false;  // player 0 is done with the step noted, when the log had doneAt_ events
    size_t doneAt_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace fb
