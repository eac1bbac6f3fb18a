#pragma once
// battle-sim: plays seeded battles headless. Player 1 is the room's own computer opponent;
// player 0 is driven from outside by a strategy (StrategyPlayer) through the calls the battle
// screen makes (commands, the next step, the mulligan and the end-of-turn discard); in a guided
// tutorial the script's timed actions run and its prompts are dismissed as on the screen. After
// every call the state is checked; every `checkSave` calls the run is saved, loaded and saved
// again.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fb {

class RunData;
class Battle;

namespace sim {

struct Options {
    std::vector<std::string> rooms;  // room class names
    std::string p0 = "standard";
    int firstSeed = 1;
    int lastSeed = 1;
    bool randomDecks = false;
    int checkSave = 0;  // 0: never
    bool json = false;
    // Adds a fingerprint of every event text of every battle to the summary (to show that a
    // change to the rules' speed changed no result).
    bool digest = false;
    // Bounds of one battle.
    int maxRounds = 100;
    int maxEventsPerCall = 50000;
    int maxCallsPerTurn = 400;
};

struct Violation {
    std::string room;
    int seed = 0;
    std::string what;
};

struct Summary {
    int battles = 0;
    int wins[2] = {0, 0};
    long long rounds = 0;
    long long events = 0;
    double seconds = 0;
    uint64_t eventDigest = 14695981039346656037ull;  // FNV-1a over room, seed and event texts
    bool digestShown = false;
    long long refusedCommands = 0;  // player 0's commands the screen's checks refused (tutorials)
    std::set<std::string> played;  // catalogue ids played from a hand
    std::set<uint64_t> fingerprints;  // one per distinct battle (the same events, the same game)
    std::vector<Violation> violations;
    std::map<std::string, int> warnings;  // distinct developer-log warnings and their counts
};

// "all": the fifty campaign battles and the three draft opponents.
std::vector<std::string> AllRooms();
// Parses the command line; false with a message in `error`.
bool ParseArguments(int argc, char** argv, Options& options, std::string& error);

// Counts the game ends in a battle's log, reading only the events raised since the last call:
// the whole log again when it is asked about another battle or the log got shorter (a run
// replaced by its saved and loaded copy).
class GameEndCounter {
public:
    // The number of GameEventGameEnded in the log; `winner` gets the first one's winner (-1: none).
    int Count(const Battle& battle, int* winner = nullptr);
    void Reset() { *this = GameEndCounter(); }

private:
    const Battle* battle_ = nullptr;
    const void* firstEvent_ = nullptr;
    size_t scanned_ = 0;
    int ends_ = 0;
    int winner_ = -1;
};

// The invariants of a run's battle; one text per broken rule. `ends`, when given, counts the
// game ends (a caller checking after every call passes the same counter each time).
std::vector<std::string> CheckInvariants(const RunData& run, GameEndCounter* ends = nullptr);

// Plays one battle and adds it to the summary.
void PlayBattle(const Options& options, const std::string& roomName, int seed, Summary& summary);
Summary Run(const Options& options);

std::vector<std::string> NeverPlayed(const Summary& summary);
std::string SummaryText(const Summary& summary);
std::string SummaryJson(const Summary& summary);

}  // namespace sim
}  // namespace fb
