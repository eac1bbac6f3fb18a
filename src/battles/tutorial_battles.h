#pragma once
// Tutorial battles 1 to 4: rooms with fixed cards whose set-up places a tutorial script on the
// human. The script guides the player through the battle with messages and step restrictions
// (battles/tutorial_script.h, battles/tutorial_restrictions.h); each is written as a table of
// rules and chains that one interpreter runs. The cards are the tutorial cards
// (battles/tutorial_cards.h).
#include "battles/strategies.h"
#include "battles/tutorial_script.h"

namespace fb {

// One fort each left, four creatures against five weak ones: play a creature, end the turn,
// play two more, attack.
class Battle01 : public AIBattleStandard {
    FB_CLASS(Battle01)
public:
    Battle01();
    void SetupRestOfBattle() override;
};

// From round 2 with creatures on the board: play into a lane, move a creature, put a die on it,
// attack through a shield, defend, break the last fort. The computer only plays creatures and
// attacks by the aggressive rule.
class Battle02 : public AIBattleStandard {
    FB_CLASS(Battle02)
public:
    Battle02();
    void SetupRestOfBattle() override;
    bool PlayMainPhase(Player* player) override;
    TargetPtr BuildAttackTarget(Player* player) override;
};

// A one-turn puzzle: a warcry, an unblockable creature, a lane-clearing spell, one attack.
class Battle03 : public AIBattleStandard {
    FB_CLASS(Battle03)
public:
    Battle03();
    void SetupRestOfBattle() override;
};

// Traps: set a trap spell and a trap creature, end the turn, watch both spring; then free play
// against a computer that summons at most two creatures a turn and aims at one fort.
class Battle04 : public AIBattleStandard {
    FB_CLASS(Battle04)
public:
    Battle04();
    void SetupRestOfBattle() override;
    bool PlayMainPhase(Player* player) override;
    TargetPtr BuildAttackTarget(Player* player) override;
};

class Battle01Tutorial final : public tutorial::TableScript {
    FB_CLASS(Battle01Tutorial)
protected:
    const tutorial::ScriptTable& Table() const override;
};
class Battle02Tutorial final : public tutorial::TableScript {
    FB_CLASS(Battle02Tutorial)
protected:
    const tutorial::ScriptTable& Table() const override;
};
class Battle03Tutorial final : public tutorial::TableScript {
    FB_CLASS(Battle03Tutorial)
protected:
    const tutorial::ScriptTable& Table() const override;
};
class Battle04Tutorial final : public tutorial::TableScript {
    FB_CLASS(Battle04Tutorial)
protected:
    const tutorial::ScriptTable& Table() const override;
};

// Adds the tutorial cards, the step restrictions and the four scripts to the card registry.
void RegisterTutorialBattles();

}  // namespace fb
