/*
 * Decides, for each tutorial step, which cards the human may pick up, what they may aim at and
 * whether the turn may end. Small predicates test a card's class and a target's lane, slot and
 * side; macros turn one set of conditions per step into the hook methods. Picking up and aiming
 * are separate questions, so a step that wants a hand card played must say yes to both. The
 * answers come from the arguments alone and nothing is remembered, so the hooks may be asked in
 * any order and any number of times.
 */
#include "battles/tutorial_restrictions.h"

#include "battles/tutorial_cards.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/player.h"
#include "game/registry.h"
#include "game/unit.h"

namespace fb {

namespace {

// The computer's cards are never limited.
bool ByComputer(const Card* card) { return card && card->player && card->player->playerIndex == 1; }

// Matches derived classes too, so Is<Unit> accepts every creature. A null card gives false, which
// lets the rules skip null tests; the negated form !Is<Unit>(...) is therefore true for a place
// that names no card.
template <class T>
bool Is(const Card* card) {
    return dynamic_cast<const T*>(card) != nullptr;
}
// The same test for the shared pointer that Named returns.
template <class T>
bool Is(const CardPtr& card) {
    return dynamic_cast<const T*>(card.get()) != nullptr;
}

// This and the two helpers below answer false for a null target. Negating one turns that into
// true, so a negated test needs another condition that requires a target.
bool InLane(const TargetPtr& target, int lane) { return target && target->laneIndex == lane; }
// Slots 0 and 1 are the creature places of a lane. Step 02 of battle 4 requires one of them in
// lane 0; step 03 negates the test to send the same card elsewhere in lane 2.
bool InUnitSlot(const TargetPtr& target) { return target && (target->slotIndex == 0 || target->slotIndex == 1); }
// Looks at the side the target lies on, not at the owner of the asking card: 0 is the human's
// side, 1 the computer's.
bool OfPlayer(const TargetPtr& target, int playerIndex) { return target && target->playerIndex == playerIndex; }

// The card the target names in the asking card's run; a bare place names none.
CardPtr Named(const Card* card, const TargetPtr& target) {
    // The asking card supplies the run in which the target is resolved, so without a card nothing
    // can be named.
    if (!card || !target) return nullptr;
    return target->GetDefenderCard(card->runData);
}

}  // namespace

// Defines the three answers of one class: `play` decides for a card of player 0 (`card`),
// `aim` for a card of player 0 and a target (`card`, `target`), `end` whether the turn may end.
#define FB_RULES(Name, play, aim, end)                                                       \
    bool Name::CanPlayCard(Card* card) { return ByComputer(card) || (play); }                \
    bool Name::CanCardTarget(Card* card, const TargetPtr& target) {                          \
        (void)target;                                                                        \
        return ByComputer(card) || (aim);                                                    \
    }                                                                                        \
    bool Name::CanEndTurn() { return end; }
// For classes that do not implement the end-turn hook: FB_RULES would define a CanEndTurn they
// never declare. In both macros the conditions are pasted into the method bodies, so they must use
// the names `card` and `target`, and they are not evaluated for the computer's cards.
#define FB_PLAY_RULES(Name, play, aim)                                                       \
    bool Name::CanPlayCard(Card* card) { return ByComputer(card) || (play); }                \
    bool Name::CanCardTarget(Card* card, const TargetPtr& target) {                          \
        (void)target;                                                                        \
        return ByComputer(card) || (aim);                                                    \
    }

// Refuses every card of the human when given as `play` or `aim`; the computer's cards still pass,
// because the macros test them first.
constexpr bool kNothing = false;

// ---- battle 1 ----
FB_RULES(Battle01TutorialInstruction00, kNothing, kNothing, false)
FB_RULES(Battle01TutorialInstruction01, Is<TutorialYellowCreature09>(card),
         Is<TutorialYellowCreature09>(card) && InLane(target, 1), false)
FB_RULES(Battle01TutorialInstruction02, kNothing, kNothing, true)
FB_RULES(Battle01TutorialInstruction03, Is<TutorialYellowCreature06>(card),
         Is<TutorialYellowCreature06>(card) && !Is<Unit>(Named(card, target)) && OfPlayer(target, 0), false)
FB_RULES(Battle01TutorialInstruction04, kNothing, kNothing, true)
bool Battle01TutorialInstruction05::CanEndTurn() { return false; }
// No hand card may be picked up, but a card may still aim at the computer's fort in lane 1. A
// creature in that lane fails the Fort test and a fort in lane 2 fails the lane test. The asking
// card's class is not checked.
FB_RULES(Battle01TutorialInstruction06, kNothing,
         Is<Fort>(Named(card, target)) && InLane(target, 1) && OfPlayer(target, 1), false)
FB_RULES(Battle01TutorialInstruction07, kNothing,
         Is<Fort>(Named(card, target)) && InLane(target, 1) && OfPlayer(target, 1), false)

// ---- battle 2 ----
FB_RULES(Battle02TutorialInstruction00, kNothing, kNothing, false)
FB_RULES(Battle02TutorialInstruction01, Is<TutorialYellowCreature06>(card),
         Is<TutorialYellowCreature06>(card) && InLane(target, 2), false)
FB_RULES(Battle02TutorialInstruction02, Is<TutorialYellowCreature02>(card),
         Is<TutorialYellowCreature02>(card) && InLane(target, 1), false)
FB_RULES(Battle02TutorialInstruction03, Is<Dice>(card) && card->laneIndex == 0,
         Is<Dice>(card) && card->laneIndex == 0 && Is<TutorialYellowCreature02>(Named(card, target)), false)
FB_RULES(Battle02TutorialInstruction04, kNothing, kNothing, true)
FB_RULES(Battle02TutorialInstruction05, card && card->laneIndex == 2,
         card && card->laneIndex == 2 && [&] {
             // The lambda lets the named card be looked up once and tested twice. Inside a macro
             // argument, braces do not protect commas, only parentheses do: a bare comma here, as
             // in `CardPtr a, b;`, would split the argument. The lane tested is the fort's own,
             // while the attacker must be in lane 2.
             CardPtr named = Named(card, target);
             return Is<Fort>(named) && named->laneIndex == 1;
         }(),
         false)
FB_RULES(Battle02TutorialInstruction06, true, true, true)
FB_RULES(Battle02TutorialInstruction07, Is<Unit>(card), Is<Unit>(card), false)
FB_RULES(Battle02TutorialInstruction08, Is<Unit>(card), Is<Unit>(card), false)
FB_RULES(Battle02TutorialInstruction09, Is<TutorialYellowCreature09>(card) || Is<TutorialYellowCreature06>(card),
         (Is<TutorialYellowCreature09>(card) || Is<TutorialYellowCreature06>(card)) && !Is<Unit>(Named(card, target)),
         false)
FB_RULES(Battle02TutorialInstruction10, kNothing, kNothing, true)
bool Battle02TutorialInstruction11::CanEndTurn() { return false; }

// ---- battle 3 ----
FB_RULES(Battle03TutorialInstruction00, kNothing, kNothing, false)
FB_RULES(Battle03TutorialInstruction01, Is<TutorialYellowCreature13>(card), Is<TutorialYellowCreature13>(card), false)
FB_RULES(Battle03TutorialInstruction02, Is<TutorialYellowCreature13>(card),
         Is<TutorialYellowCreature13>(card) && InLane(target, 1), false)
FB_RULES(Battle03TutorialInstruction03, Is<TutorialYellowCreature07>(card), Is<TutorialYellowCreature07>(card), false)
FB_RULES(Battle03TutorialInstruction04, Is<TutorialYellowSpell05>(card),
         Is<TutorialYellowSpell05>(card) && InLane(target, 1), false)
FB_RULES(Battle03TutorialInstruction05, kNothing, kNothing, true)
FB_RULES(Battle03TutorialInstruction06, Is<TutorialYellowCreature07>(card),
         Is<TutorialYellowCreature07>(card) && InLane(target, 1), false)

// ---- battle 4 ----
FB_RULES(Battle04TutorialInstruction00, kNothing, kNothing, false)
FB_RULES(Battle04TutorialInstruction01, Is<TutorialYellowSpell06>(card),
         Is<TutorialYellowSpell06>(card) && InLane(target, 1), false)
FB_RULES(Battle04TutorialInstruction02, Is<TutorialYellowCreature05>(card),
         Is<TutorialYellowCreature05>(card) && InLane(target, 0) && InUnitSlot(target), false)
FB_RULES(Battle04TutorialInstruction03, Is<TutorialYellowCreature05>(card),
         Is<TutorialYellowCreature05>(card) && InLane(target, 2) && target && !InUnitSlot(target), false)
FB_PLAY_RULES(Battle04TutorialInstruction04, kNothing, kNothing)
FB_PLAY_RULES(Battle04TutorialInstruction05, kNothing, kNothing)

#undef FB_RULES
#undef FB_PLAY_RULES

void RegisterTutorialRestrictions() {
    // A new step needs three things: its declaration in the header, its rules above and a line
    // here.
    auto& cards = Registry::Cards();
    cards.Add<Battle01TutorialInstruction00>();
    cards.Add<Battle01TutorialInstruction01>();
    cards.Add<Battle01TutorialInstruction02>();
    cards.Add<Battle01TutorialInstruction03>();
    cards.Add<Battle01TutorialInstruction04>();
    // Implements only the end-turn hook, so it puts no limit on plays or targets.
    cards.Add<Battle01TutorialInstruction05>();
    cards.Add<Battle01TutorialInstruction06>();
    cards.Add<Battle01TutorialInstruction07>();
    cards.Add<Battle02TutorialInstruction00>();
    cards.Add<Battle02TutorialInstruction01>();
    cards.Add<Battle02TutorialInstruction02>();
    cards.Add<Battle02TutorialInstruction03>();
    cards.Add<Battle02TutorialInstruction04>();
    cards.Add<Battle02TutorialInstruction05>();
    // Answers true to all three questions, so it limits nothing while it is in force.
    cards.Add<Battle02TutorialInstruction06>();
    cards.Add<Battle02TutorialInstruction07>();
    cards.Add<Battle02TutorialInstruction08>();
    cards.Add<Battle02TutorialInstruction09>();
    cards.Add<Battle02TutorialInstruction10>();
    cards.Add<Battle02TutorialInstruction11>();
    cards.Add<Battle03TutorialInstruction00>();
    cards.Add<Battle03TutorialInstruction01>();
    cards.Add<Battle03TutorialInstruction02>();
    cards.Add<Battle03TutorialInstruction03>();
    cards.Add<Battle03TutorialInstruction04>();
    cards.Add<Battle03TutorialInstruction05>();
    cards.Add<Battle03TutorialInstruction06>();
    cards.Add<Battle04TutorialInstruction00>();
    cards.Add<Battle04TutorialInstruction01>();
    cards.Add<Battle04TutorialInstruction02>();
    cards.Add<Battle04TutorialInstruction03>();
    // This class and the next refuse the human's plays and targets but have no say over the end of
    // the turn.
    cards.Add<Battle04TutorialInstruction04>();
    cards.Add<Battle04TutorialInstruction05>();
}

}  // namespace fb
