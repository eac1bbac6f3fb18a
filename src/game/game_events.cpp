// Registration of every event record.
#include "game/game_events.h"
#include "game/registry.h"

namespace fb {

// Fills the event registry with one entry for each record class in game_events.h, in the order the
// header declares them, which makes a gap easy to spot when the two lists are compared. A new
// record needs a line here as well as its class; nothing ties the two together at compile time, so
// a forgotten line still builds. Raising an event does not look here, since the raiser has already
// made the object. GameEvent itself is not added.
void RegisterGameEventClasses() {
    // Bound by reference so that the entries land in the shared registry; a plain auto would at
    // best fill a local copy that is gone on return.
    auto& t = Registry::Events();
    t.Add<GameEventRoundChanged>();
    t.Add<GameEventDiscover>();
    t.Add<GameEventDiscoverChosen>();
    t.Add<GameEventGameStarted>();
    t.Add<GameEventGameEnded>();
    t.Add<GameEventTurnEnded>();
    t.Add<GameEventTurnStarted>();
    t.Add<GameEventTurnPhaseBegun>();
    t.Add<GameEventTurnStepBegun>();
    t.Add<GameEventUnitTapped>();
    t.Add<GameEventUnitUnTapped>();
    t.Add<GameEventPlayerReplenishedMana>();
    t.Add<GameEventPlayerChangedMana>();
    t.Add<GameEventPlayerChangedMaxMana>();
    t.Add<GameEventPlayerShuffledDrawPile>();
    t.Add<GameEventUnitChangedBoardPosition>();
    t.Add<GameEventBeforeTrapPlaced>();
    t.Add<GameEventTrapPlaced>();
    t.Add<GameEventPlayerCreatesCard>();
    t.Add<GameEventBeforeUnitSummoned>();
    t.Add<GameEventUnitSummoned>();
    t.Add<GameEventBeforeSpellCast>();
    t.Add<GameEventAfterSpellCast>();
    t.Add<GameEventDiceChangedNumber>();
    t.Add<GameEventDiceChangeLocation>();
    t.Add<GameEventCardDiscarded>();
    t.Add<GameEventCardRemoved>();
    t.Add<GameEventBeforeCardPlayed>();
    t.Add<GameEventAfterCardPlayed>();
    t.Add<GameEventUnitsSwappedPosition>();
    t.Add<GameEventPlayerDrawsCard>();
    t.Add<GameEventUnitTriggeredPassive>();
    t.Add<GameEventUnitAttackDeclared>();
    t.Add<GameEventShieldWillBlockAttacker>();
    t.Add<GameEventBeforeUnitAttacksShield>();
    t.Add<GameEventBeforeUnitAttacksFort>();
    t.Add<GameEventUnitTookDamage>();
    t.Add<GameEventFortTookDamage>();
    t.Add<GameEventDiceTookDamage>();
    t.Add<GameEventShieldDestroyed>();
    t.Add<GameEventUnitHealed>();
    t.Add<GameEventFortHealed>();
    t.Add<GameEventUnitDestroyed>();
    t.Add<GameEventBeforeUnitDestroyed>();
    t.Add<GameEventFortDestroyed>();
    t.Add<GameEventBeforeUnitsFight>();
    t.Add<GameEventBeforeUnitsFightAnimation>();
    t.Add<GameEventUnitBeforeBlocking>();
    t.Add<GameEventAfterUnitsFight>();
    t.Add<GameEventUnitAfterBlocking>();
    t.Add<GameEventCardTrapTriggered>();
    t.Add<GameEventMulliganStarted>();
    t.Add<GameEventMulliganCardsChosen>();
    t.Add<GameEventMulliganAfterCompleted>();
    t.Add<GameEventEndOfTurnDiscardStarted>();
    t.Add<GameEventEndOfTurnDiscardCardsChosen>();
    t.Add<GameEventEndOfTurnDiscardAfterCompleted>();
    t.Add<GameEventCardChangedLocation>();
    t.Add<GameEventEffectApplied>();
    t.Add<GameEventFortBreakCardDrawn>();
    t.Add<GameEventNonFortBreakCardDrawnAfterFortDamage>();
    t.Add<GameEventBeforeCardFortBreaks>();
    t.Add<GameEventUnitBeforeWarcry>();
    t.Add<GameEventUnitAfterWarcry>();
    t.Add<GameEventTutorialStarted>();
    // Add is given the type alone, with no field values, so nothing here supplies an
    // actionToPerform: that has to come from the code that raises the event.
    t.Add<GameEventPerformAction>();
}

}  // namespace fb
