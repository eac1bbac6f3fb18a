#pragma once
// Table runners shared by the faction tests: the combat-start abilities (right die, a die of
// another colour, no die, off the board, the opponent's combat, round 1), the traps (their
// trigger, a near miss, and the same trigger while the card lies in the hand, the draw pile or
// the discard pile) and the fort-break cards revealed deep in the draw pile.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "support/card_battle.h"

namespace fb::test {

// True when a line of `trace` starts with `event` and holds `fragment`.
bool HasLine(const std::vector<std::string>& trace, const std::string& event, const std::string& fragment = "");
std::string Joined(const std::vector<std::string>& trace);

struct CombatStartRow {
    const char* id;
    std::optional<Faction> die;  // the colour the ability needs; none: any die
    // Extra arrangement (allies, enemy cards) before the mark; may be empty.
    std::function<void(CardBattle&, const std::shared_ptr<Unit>&)> arrange;
    // The trace line that shows the ability fired: its event and a fragment of it.
    const char* event;
    const char* fragment;
};

enum class TrapTrigger {
    EnemyAttacksFort,      // an enemy creature attacks the owner's fort of the trap's lane
    OwnUnitDiesEnemyTurn,  // an own creature of the trap's lane is destroyed in the opponent's turn
    OwnUnitDies,           // the same, in the owner's own turn
};

struct TrapRow {
    const char* id;
    TrapTrigger trigger;
};

struct FortBreakRow {
    const char* id;
    std::function<void(CardBattle&)> arrange;  // may be empty
    CardLocation endsIn;
};

// The fixture with the table runners. Each case starts from a fresh battle.
class AbilityTables : public CardBattle {
protected:
    void RunCombatStartTable(const std::vector<CombatStartRow>& rows);
    void RunTrapTable(const std::vector<TrapRow>& rows);
    void RunFortBreakTable(const std::vector<FortBreakRow>& rows);

    // A fresh battle (the fixture's own set-up again).
    void Fresh() { SetUp(); }
    // Saves the run, loads the text into a new run and saves that again: the two texts must be
    // equal. Then `playOn` runs on the loaded run and on the original, from the same random
    // state, and the two runs must save to the same text again. `playOn` finds its cards by
    // save id (run->GetCardBySaveID). The fixture is left on the loaded run.
    void ExpectSaveLoadSaveAndPlayOn(const std::function<void()>& playOn);
    // The trigger (or, with miss, the nearest event that must not spring the trap) on lane 0 of
    // player 0's side.
    void Spring(TrapTrigger trigger, bool miss);
};

}  // namespace fb::test
