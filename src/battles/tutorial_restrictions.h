#pragma once
// The tutorial step restrictions: rule cards that hold the human to what the current tutorial
// instruction asks. Each sits in the computer's battle modifiers (player 1 owns it) and answers
// up to three questions through the rule hooks: may the human pick up this hand card
// (ICanPlayCardModifier), may this card use this target (IPreventTargeting), may the human end
// the turn (IPreventEndTurn). Cards of player 1 always pass. The class name of a restriction is
// also the term of the instruction shown with it ("Battle01TutorialInstruction03"); the 00 classes
// hold the player still while the opening messages are read and have no text.
//
// Lanes and slots are the target's own fields, so the answers are the same with or without a
// battle screen and after a load.
#include "game/card.h"
#include "game/interfaces.h"

namespace fb {

// The three hooks.
#define FB_TUTORIAL_RESTRICTION(Name)                                                      \
    class Name final : public BattleModifier,                                             \
                       public ICanPlayCardModifier,                                       \
                       public IPreventTargeting,                                          \
                       public IPreventEndTurn {                                           \
        FB_CLASS(Name)                                                                    \
    public:                                                                               \
        Name() { cardLocation = CardLocation::BattleModifiers; }                          \
        bool CanPlayCard(Card* card) override;                                            \
        bool CanCardTarget(Card* card, const TargetPtr& target) override;                 \
        bool CanEndTurn() override;                                                       \
    };
// Only the end of the turn.
#define FB_TUTORIAL_END_TURN_RESTRICTION(Name)                                             \
    class Name final : public BattleModifier, public IPreventEndTurn {                    \
        FB_CLASS(Name)                                                                    \
    public:                                                                               \
        Name() { cardLocation = CardLocation::BattleModifiers; }                          \
        bool CanEndTurn() override;                                                       \
    };
// Plays and targets only; the turn may always end.
#define FB_TUTORIAL_PLAY_RESTRICTION(Name)                                                 \
    class Name final : public BattleModifier, public ICanPlayCardModifier, public IPreventTargeting { \
        FB_CLASS(Name)                                                                    \
    public:                                                                               \
        Name() { cardLocation = CardLocation::BattleModifiers; }                          \
        bool CanPlayCard(Card* card) override;                                            \
        bool CanCardTarget(Card* card, const TargetPtr& target) override;                 \
    };

FB_TUTORIAL_RESTRICTION(Battle01TutorialInstruction00)
FB_TUTORIAL_RESTRICTION(Battle01TutorialInstruction01)
FB_TUTORIAL_RESTRICTION(Battle01TutorialInstruction02)
FB_TUTORIAL_RESTRICTION(Battle01TutorialInstruction03)
FB_TUTORIAL_RESTRICTION(Battle01TutorialInstruction04)
FB_TUTORIAL_END_TURN_RESTRICTION(Battle01TutorialInstruction05)
FB_TUTORIAL_RESTRICTION(Battle01TutorialInstruction06)
FB_TUTORIAL_RESTRICTION(Battle01TutorialInstruction07)

FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction00)
FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction01)
FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction02)
FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction03)
FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction04)
FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction05)
FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction06)
FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction07)
FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction08)
FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction09)
FB_TUTORIAL_RESTRICTION(Battle02TutorialInstruction10)
FB_TUTORIAL_END_TURN_RESTRICTION(Battle02TutorialInstruction11)

FB_TUTORIAL_RESTRICTION(Battle03TutorialInstruction00)
FB_TUTORIAL_RESTRICTION(Battle03TutorialInstruction01)
FB_TUTORIAL_RESTRICTION(Battle03TutorialInstruction02)
FB_TUTORIAL_RESTRICTION(Battle03TutorialInstruction03)
FB_TUTORIAL_RESTRICTION(Battle03TutorialInstruction04)
FB_TUTORIAL_RESTRICTION(Battle03TutorialInstruction05)
FB_TUTORIAL_RESTRICTION(Battle03TutorialInstruction06)

FB_TUTORIAL_RESTRICTION(Battle04TutorialInstruction00)
FB_TUTORIAL_RESTRICTION(Battle04TutorialInstruction01)
FB_TUTORIAL_RESTRICTION(Battle04TutorialInstruction02)
FB_TUTORIAL_RESTRICTION(Battle04TutorialInstruction03)
FB_TUTORIAL_PLAY_RESTRICTION(Battle04TutorialInstruction04)
FB_TUTORIAL_PLAY_RESTRICTION(Battle04TutorialInstruction05)

#undef FB_TUTORIAL_RESTRICTION
#undef FB_TUTORIAL_END_TURN_RESTRICTION
#undef FB_TUTORIAL_PLAY_RESTRICTION

// Adds the 33 classes to the card registry.
void RegisterTutorialRestrictions();

}  // namespace fb
