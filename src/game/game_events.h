/*
 * Defines the payloads that travel through the event pipeline. A raiser fills in a record and
 * hands it to Battle::BroadCastGameEvent, which sets runData; the inherited round, phase, step and
 * snapshot fields are then filled from the battle, so raisers need not set them. Listeners share
 * that one object and pick out the types they want with EventCast. Records refer to cards by save
 * id, so a logged event keeps no card alive, and a later lookup may find none. The JSON text is
 * made last, after the listeners have run, from whatever the fields hold by then.
 */
#pragma once
// The event records. Each derives directly from GameEvent; the raiser sets the fields before
// raising it. Save-id fields hold a card's saveID (-1 where the change had no source card).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/game_event.h"
#include "game/target.h"

namespace fb {

// Needs no field for the round: the pipeline copies roundNumber from the battle during the raise.
// The battle's counter therefore has to be moved on before raising if listeners are to read the
// new round.
class GameEventRoundChanged final : public GameEvent {
    // Gives the class its own kEventClassTag, hiding the one inherited from GameEvent. EventCast
    // compares the addresses of these tags, and for a final class without EventRecordClass it
    // would not compile.
    FB_EVENT_CLASS(GameEventRoundChanged)
};

class GameEventDiscover final : public GameEvent {
    FB_EVENT_CLASS(GameEventDiscover)
public:
    // The default 0 is not the marker for "no source"; a raiser without a source card has to write
    // -1 itself. The same holds for the sourceCardSaveID of the other records below.
    int32_t sourceCardSaveID = 0;

    // One list of names and members serves both writing and reading, so the two cannot drift
    // apart. The names are the keys of the saved text: renaming one cuts the link to events saved
    // earlier. This Fields hides the one in GameEvent, and a member left out of it is not saved.
    template <class V>
    void Fields(V& v) {
        // Visits the twenty shared fields first, so sourceCardSaveID comes twenty-first. Without
        // this call the round, the phase and the whole snapshot would be missing from the saved
        // event. Keys added below must not repeat a shared one such as currentPlayerIndex.
        GameEvent::Fields(v);
        v("sourceCardSaveID", sourceCardSaveID);
    }
    // Goes with a record's own Fields. Fields is a template and cannot be virtual, so the
    // WriteFields inherited from GameEvent would call GameEvent::Fields and leave the added
    // members out. Records that add no saved members have neither.
    FB_SAVED_FIELDS()
};

class GameEventDiscoverChosen final : public GameEvent {
    FB_EVENT_CLASS(GameEventDiscoverChosen)
};

class GameEventGameStarted final : public GameEvent {
    FB_EVENT_CLASS(GameEventGameStarted)
};

// Raised at most once with effect: when the battle has already ended, Battle::BroadCastGameEvent
// returns before the event is logged, snapshotted or delivered. A second end with another winner
// therefore changes nothing in the log.
class GameEventGameEnded final : public GameEvent {
    FB_EVENT_CLASS(GameEventGameEnded)
public:
    bool forced = false;
    // The default 0 is also the index of a real player, so a raiser that forgets this field
    // reports a win for player 0.
    int32_t winningPlayerIndex = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("forced", forced);
        v("winningPlayerIndex", winningPlayerIndex);
    }
    FB_SAVED_FIELDS()
};

class GameEventTurnEnded final : public GameEvent {
    FB_EVENT_CLASS(GameEventTurnEnded)
};

// Whose turn it is comes from the inherited currentPlayerIndex, copied from the battle during the
// raise. The battle must already point at the new player when this is raised, or listeners will
// read the old one.
class GameEventTurnStarted final : public GameEvent {
    FB_EVENT_CLASS(GameEventTurnStarted)
};

class GameEventTurnPhaseBegun final : public GameEvent {
    FB_EVENT_CLASS(GameEventTurnPhaseBegun)
};

// The step that begins is not a field here: it is read from the inherited currentStep, which the
// pipeline copies from the battle, so the battle's step has to be set before the raise.
class GameEventTurnStepBegun final : public GameEvent {
    FB_EVENT_CLASS(GameEventTurnStepBegun)
public:
    int32_t warcryCardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("warcryCardSaveID", warcryCardSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventUnitTapped final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitTapped)
public:
    int32_t unitSaveID = 0;
    // Tells listeners whether the tap belongs to an attack; it starts as false, so an attacking
    // raiser has to set it.
    bool attack = false;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
        v("attack", attack);
    }
    FB_SAVED_FIELDS()
};

class GameEventUnitUnTapped final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitUnTapped)
public:
    int32_t unitSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventPlayerReplenishedMana final : public GameEvent {
    FB_EVENT_CLASS(GameEventPlayerReplenishedMana)
public:
    int32_t playerIndex = 0;
    int32_t currentMana = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("playerIndex", playerIndex);
        v("currentMana", currentMana);
    }
    FB_SAVED_FIELDS()
};

// Carries the change as well as the result, which the snapshot alone cannot give:
// currentManaValues shows only the mana at the time of the raise.
class GameEventPlayerChangedMana final : public GameEvent {
    FB_EVENT_CLASS(GameEventPlayerChangedMana)
public:
    // Matches a position in the snapshot's currentManaValues only while no earlier player slot is
    // null, because TakeSnapshot skips null players without adding a placeholder.
    int32_t playerIndex = 0;
    int32_t currentMana = 0;
    int32_t amount = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("playerIndex", playerIndex);
        v("currentMana", currentMana);
        v("amount", amount);
    }
    FB_SAVED_FIELDS()
};

class GameEventPlayerChangedMaxMana final : public GameEvent {
    FB_EVENT_CLASS(GameEventPlayerChangedMaxMana)
public:
    int32_t playerIndex = 0;
    int32_t maxMana = 0;
    int32_t amount = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("playerIndex", playerIndex);
        v("maxMana", maxMana);
        v("amount", amount);
    }
    FB_SAVED_FIELDS()
};

// The new order is not listed here. The snapshot keeps only the pile sizes and player 0's first
// card: with save ids 12, 7 and 30 in that pile, drawPileValues[0] is 3 and firstDrawPileSaveID is
// 12. An empty pile gives 0 and -1.
class GameEventPlayerShuffledDrawPile final : public GameEvent {
    FB_EVENT_CLASS(GameEventPlayerShuffledDrawPile)
public:
    int32_t playerIndex = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("playerIndex", playerIndex);
    }
    FB_SAVED_FIELDS()
};

// The snapshot records each card's CardLocation but neither lane nor slot, so a move within the
// board can be followed only through these fields. The old pair has to be read from the unit
// before it is moved.
class GameEventUnitChangedBoardPosition final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitChangedBoardPosition)
public:
    int32_t unitSaveID = 0;
    int32_t oldLaneIndex = 0;
    int32_t oldSlotIndex = 0;
    int32_t laneIndex = 0;
    int32_t slotIndex = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
        v("oldLaneIndex", oldLaneIndex);
        v("oldSlotIndex", oldSlotIndex);
        v("laneIndex", laneIndex);
        v("slotIndex", slotIndex);
    }
    FB_SAVED_FIELDS()
};

// Has the same fields as GameEventTrapPlaced, yet the two are unrelated types to EventCast: a
// listener asking for one gets null for the other. The type alone tells which moment is meant.
class GameEventBeforeTrapPlaced final : public GameEvent {
    FB_EVENT_CLASS(GameEventBeforeTrapPlaced)
public:
    int32_t cardSaveID = 0;
    int32_t laneIndex = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
        v("laneIndex", laneIndex);
    }
    FB_SAVED_FIELDS()
};

class GameEventTrapPlaced final : public GameEvent {
    FB_EVENT_CLASS(GameEventTrapPlaced)
public:
    int32_t cardSaveID = 0;
    int32_t laneIndex = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
        v("laneIndex", laneIndex);
    }
    FB_SAVED_FIELDS()
};

class GameEventPlayerCreatesCard final : public GameEvent {
    FB_EVENT_CLASS(GameEventPlayerCreatesCard)
public:
    int32_t cardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
    }
    FB_SAVED_FIELDS()
};

// Listeners are collected once, before the first of them runs. A card that becomes active in
// reaction to this event does not hear it, but can hear the ones raised afterwards.
class GameEventBeforeUnitSummoned final : public GameEvent {
    FB_EVENT_CLASS(GameEventBeforeUnitSummoned)
public:
    int32_t unitSaveID = 0;
    int32_t laneIndex = 0;
    int32_t slotIndex = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
        v("laneIndex", laneIndex);
        v("slotIndex", slotIndex);
    }
    FB_SAVED_FIELDS()
};

// The summoned unit hears its own arrival only if it already counts as an active card when this is
// raised, since the list of listeners is fixed at that point.
class GameEventUnitSummoned final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitSummoned)
public:
    int32_t unitSaveID = 0;
    int32_t laneIndex = 0;
    int32_t slotIndex = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
        v("laneIndex", laneIndex);
        v("slotIndex", slotIndex);
    }
    FB_SAVED_FIELDS()
};

class GameEventBeforeSpellCast final : public GameEvent {
    FB_EVENT_CLASS(GameEventBeforeSpellCast)
public:
    int32_t cardSaveID = 0;
    // Passes through the same Fields visitor as the plain numbers, so every reader and writer used
    // with this record must accept a TargetPtr.
    TargetPtr target;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
        v("target", target);
    }
    FB_SAVED_FIELDS()
};

class GameEventAfterSpellCast final : public GameEvent {
    FB_EVENT_CLASS(GameEventAfterSpellCast)
public:
    int32_t cardSaveID = 0;
    TargetPtr target;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
        v("target", target);
    }
    FB_SAVED_FIELDS()
};

// The old number has to be carried here, because the snapshot holds only the present one: for a
// live die showing 4 that is neither a unit nor a fort, hpStats gets 4, while powerStats and
// baseHPStats get 0.
class GameEventDiceChangedNumber final : public GameEvent {
    FB_EVENT_CLASS(GameEventDiceChangedNumber)
public:
    int32_t diceSaveID = 0;
    int32_t currentNumber = 0;
    int32_t oldNumber = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("diceSaveID", diceSaveID);
        v("currentNumber", currentNumber);
        v("oldNumber", oldNumber);
    }
    FB_SAVED_FIELDS()
};

class GameEventDiceChangeLocation final : public GameEvent {
    FB_EVENT_CLASS(GameEventDiceChangeLocation)
public:
    int32_t diceSaveID = 0;
    // Here -1 is the default, as it is for laneIndex, so a raiser sets only the one that applies
    // to the die's place and leaves the other alone.
    int32_t augmentedCardSaveID = -1;
    int32_t laneIndex = -1;
    // Both locations start as Limbo, so a raiser that fills in just one of them reports a move
    // from or to Limbo.
    CardLocation oldCardLocation = CardLocation::Limbo;
    CardLocation cardLocation = CardLocation::Limbo;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("diceSaveID", diceSaveID);
        v("augmentedCardSaveID", augmentedCardSaveID);
        v("laneIndex", laneIndex);
        v("oldCardLocation", oldCardLocation);
        v("cardLocation", cardLocation);
    }
    FB_SAVED_FIELDS()
};

// Player 0's discard pile can be read from the snapshot beside these ids: with save ids 5 and 9
// there in list order, lastDiscardPileSaveID is 9 and discardPileValues[0] is 2. Whether the
// discarded card is already counted depends on its location at the time of the raise.
class GameEventCardDiscarded final : public GameEvent {
    FB_EVENT_CLASS(GameEventCardDiscarded)
public:
    int32_t sourceCardSaveID = 0;
    int32_t cardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("sourceCardSaveID", sourceCardSaveID);
        v("cardSaveID", cardSaveID);
    }
    FB_SAVED_FIELDS()
};

// Has the same fields as GameEventCardDiscarded, so a listener that reacts to both must test for
// both types. Code that later looks up cardSaveID must be ready for no card, as
// GetHandCardsAtThisTime is.
class GameEventCardRemoved final : public GameEvent {
    FB_EVENT_CLASS(GameEventCardRemoved)
public:
    int32_t sourceCardSaveID = 0;
    int32_t cardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("sourceCardSaveID", sourceCardSaveID);
        v("cardSaveID", cardSaveID);
    }
    FB_SAVED_FIELDS()
};

// Events nest: whatever a listener raises in answer runs to its end before this one goes on. If
// this event A leads to B, the log reads A, B, but the UI messages go out as B, A, because a
// message is published only after the listeners have returned.
class GameEventBeforeCardPlayed final : public GameEvent {
    FB_EVENT_CLASS(GameEventBeforeCardPlayed)
public:
    int32_t cardSaveID = 0;
    // Listeners hold a pointer to this very object, and the JSON text is written after they
    // return, so a cost changed by a listener is the one that gets saved.
    int32_t cost = 0;
    TargetPtr target;
    bool payCost = false;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
        v("cost", cost);
        v("target", target);
        v("payCost", payCost);
    }
    FB_SAVED_FIELDS()
};

class GameEventAfterCardPlayed final : public GameEvent {
    FB_EVENT_CLASS(GameEventAfterCardPlayed)
public:
    // Has to be stated here because the snapshot is taken at the raise: if the card has left the
    // hand by then, cardLocationValues no longer shows where it came from.
    bool fromHand = false;
    int32_t cardSaveID = 0;
    int32_t cost = 0;
    TargetPtr target;
    bool payCost = false;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("fromHand", fromHand);
        v("cardSaveID", cardSaveID);
        v("cost", cost);
        v("target", target);
        v("payCost", payCost);
    }
    FB_SAVED_FIELDS()
};

// One record covers both units. The lane and slot fields starting with unit1 belong to unit1SaveID
// and those with unit2 to unit2SaveID; nothing checks the pairing, so a raiser that crosses them
// logs a wrong swap.
class GameEventUnitsSwappedPosition final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitsSwappedPosition)
public:
    int32_t unit1SaveID = 0;
    int32_t unit2SaveID = 0;
    int32_t unit1LaneIndex = 0;
    int32_t unit1SlotIndex = 0;
    int32_t unit2LaneIndex = 0;
    int32_t unit2SlotIndex = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unit1SaveID", unit1SaveID);
        v("unit2SaveID", unit2SaveID);
        v("unit1LaneIndex", unit1LaneIndex);
        v("unit1SlotIndex", unit1SlotIndex);
        v("unit2LaneIndex", unit2LaneIndex);
        v("unit2SlotIndex", unit2SlotIndex);
    }
    FB_SAVED_FIELDS()
};

class GameEventPlayerDrawsCard final : public GameEvent {
    FB_EVENT_CLASS(GameEventPlayerDrawsCard)
public:
    int32_t cardSaveID = 0;
    // Keeps the place the card came from, which the snapshot cannot supply once the card has
    // moved; left unset, it reads as Limbo.
    CardLocation oldLocation = CardLocation::Limbo;
    int32_t sourceCardSaveID = 0;
    // Separates the turn's automatic draw from other draws, so a listener need not guess it from
    // sourceCardSaveID.
    bool isTurnAutoDrawn = false;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
        v("oldLocation", oldLocation);
        v("sourceCardSaveID", sourceCardSaveID);
        v("isTurnAutoDrawn", isTurnAutoDrawn);
    }
    FB_SAVED_FIELDS()
};

class GameEventUnitTriggeredPassive final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitTriggeredPassive)
public:
    int32_t unitSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventUnitAttackDeclared final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitAttackDeclared)
public:
    int32_t unitSaveID = 0;
    TargetPtr target;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
        v("target", target);
    }
    FB_SAVED_FIELDS()
};

// Same two ids as GameEventBeforeUnitAttacksShield; only the class separates the two moments, so
// neither can stand in for the other in EventCast.
class GameEventShieldWillBlockAttacker final : public GameEvent {
    FB_EVENT_CLASS(GameEventShieldWillBlockAttacker)
public:
    int32_t attackerSaveID = 0;
    int32_t shieldSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("attackerSaveID", attackerSaveID);
        v("shieldSaveID", shieldSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventBeforeUnitAttacksShield final : public GameEvent {
    FB_EVENT_CLASS(GameEventBeforeUnitAttacksShield)
public:
    int32_t attackerSaveID = 0;
    int32_t shieldSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("attackerSaveID", attackerSaveID);
        v("shieldSaveID", shieldSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventBeforeUnitAttacksFort final : public GameEvent {
    FB_EVENT_CLASS(GameEventBeforeUnitAttacksFort)
public:
    int32_t attackerSaveID = 0;
    int32_t fortSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("attackerSaveID", attackerSaveID);
        v("fortSaveID", fortSaveID);
    }
    FB_SAVED_FIELDS()
};

// The hpStats in the snapshot are read when this is raised. Whether they already include the
// damage depends on the raiser lowering the HP before or after raising, so listeners should take
// the size of the hit from amount.
class GameEventUnitTookDamage final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitTookDamage)
public:
    int32_t unitSaveID = 0;
    int32_t sourceCardSaveID = 0;
    int32_t amount = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
        v("amount", amount);
    }
    FB_SAVED_FIELDS()
};

class GameEventFortTookDamage final : public GameEvent {
    FB_EVENT_CLASS(GameEventFortTookDamage)
public:
    int32_t fortSaveID = 0;
    int32_t sourceCardSaveID = 0;
    int32_t amount = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("fortSaveID", fortSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
        v("amount", amount);
    }
    FB_SAVED_FIELDS()
};

// Dice have a damage event of their own, with diceSaveID in place of unitSaveID, so a listener for
// GameEventUnitTookDamage does not hear of damage to dice through this record.
class GameEventDiceTookDamage final : public GameEvent {
    FB_EVENT_CLASS(GameEventDiceTookDamage)
public:
    int32_t diceSaveID = 0;
    int32_t sourceCardSaveID = 0;
    int32_t amount = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("diceSaveID", diceSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
        v("amount", amount);
    }
    FB_SAVED_FIELDS()
};

class GameEventShieldDestroyed final : public GameEvent {
    FB_EVENT_CLASS(GameEventShieldDestroyed)
public:
    // The destroyed shield is named by diceSaveID, whereas the blocking and attacking events above
    // use shieldSaveID. The member name is also the saved key, so code reading the JSON has to
    // look for diceSaveID here.
    int32_t diceSaveID = 0;
    int32_t sourceCardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("diceSaveID", diceSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventUnitHealed final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitHealed)
public:
    int32_t unitSaveID = 0;
    int32_t sourceCardSaveID = 0;
    int32_t amount = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
        v("amount", amount);
    }
    FB_SAVED_FIELDS()
};

class GameEventFortHealed final : public GameEvent {
    FB_EVENT_CLASS(GameEventFortHealed)
public:
    int32_t fortSaveID = 0;
    int32_t sourceCardSaveID = 0;
    int32_t amount = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("fortSaveID", fortSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
        v("amount", amount);
    }
    FB_SAVED_FIELDS()
};

// Keeps the unit's former place and die, since a unit that has left the board is no longer in the
// board group of the snapshot. The raiser must copy these values before it clears them on the
// unit.
class GameEventUnitDestroyed final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitDestroyed)
public:
    int32_t unitSaveID = 0;
    int32_t sourceCardSaveID = 0;
    CardLocation oldLocation = CardLocation::Limbo;
    // Lane and slot start at -1, as 0 may be a real index, while the die's id and number below
    // start at 0; a test for "not set" has to differ between the two pairs.
    int32_t oldLaneIndex = -1;
    int32_t oldSlotIndex = -1;
    int32_t oldEtchDiceSaveID = 0;
    int32_t oldDiceNumber = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
        v("oldLocation", oldLocation);
        v("oldLaneIndex", oldLaneIndex);
        v("oldSlotIndex", oldSlotIndex);
        v("oldEtchDiceSaveID", oldEtchDiceSaveID);
        v("oldDiceNumber", oldDiceNumber);
    }
    FB_SAVED_FIELDS()
};

// Carries no former place, unlike GameEventUnitDestroyed: as long as the unit has not been moved
// when this is raised, listeners can look it up by unitSaveID and read its place directly.
class GameEventBeforeUnitDestroyed final : public GameEvent {
    FB_EVENT_CLASS(GameEventBeforeUnitDestroyed)
public:
    int32_t unitSaveID = 0;
    int32_t sourceCardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventFortDestroyed final : public GameEvent {
    FB_EVENT_CLASS(GameEventFortDestroyed)
public:
    int32_t fortSaveID = 0;
    int32_t sourceCardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("fortSaveID", fortSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
    }
    FB_SAVED_FIELDS()
};

// The first of five records that hold just an attacker and a defender. They mark separate moments
// of combat and differ only in their class tag, so a listener must name the exact one it wants.
class GameEventBeforeUnitsFight final : public GameEvent {
    FB_EVENT_CLASS(GameEventBeforeUnitsFight)
public:
    int32_t attackerSaveID = 0;
    int32_t defenderSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("attackerSaveID", attackerSaveID);
        v("defenderSaveID", defenderSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventBeforeUnitsFightAnimation final : public GameEvent {
    FB_EVENT_CLASS(GameEventBeforeUnitsFightAnimation)
public:
    int32_t attackerSaveID = 0;
    int32_t defenderSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("attackerSaveID", attackerSaveID);
        v("defenderSaveID", defenderSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventUnitBeforeBlocking final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitBeforeBlocking)
public:
    int32_t attackerSaveID = 0;
    int32_t defenderSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("attackerSaveID", attackerSaveID);
        v("defenderSaveID", defenderSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventAfterUnitsFight final : public GameEvent {
    FB_EVENT_CLASS(GameEventAfterUnitsFight)
public:
    int32_t attackerSaveID = 0;
    int32_t defenderSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("attackerSaveID", attackerSaveID);
        v("defenderSaveID", defenderSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventUnitAfterBlocking final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitAfterBlocking)
public:
    int32_t attackerSaveID = 0;
    int32_t defenderSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("attackerSaveID", attackerSaveID);
        v("defenderSaveID", defenderSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventCardTrapTriggered final : public GameEvent {
    FB_EVENT_CLASS(GameEventCardTrapTriggered)
public:
    int32_t cardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventMulliganStarted final : public GameEvent {
    FB_EVENT_CLASS(GameEventMulliganStarted)
public:
    int32_t playerIndex = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("playerIndex", playerIndex);
    }
    FB_SAVED_FIELDS()
};

class GameEventMulliganCardsChosen final : public GameEvent {
    FB_EVENT_CLASS(GameEventMulliganCardsChosen)
public:
    int32_t playerIndex = 0;
    // Ids kept and ids to be replaced are stored as two lists. For a hand of 3, 8 and 11 where 8
    // goes back, this one holds 3 and 11 and the next holds 8. Nothing here checks that the two
    // lists are disjoint or cover the hand.
    std::vector<int32_t> saveIDsToKeep;
    std::vector<int32_t> cardSaveIDsToReplace;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("playerIndex", playerIndex);
        v("saveIDsToKeep", saveIDsToKeep);
        v("cardSaveIDsToReplace", cardSaveIDsToReplace);
    }
    FB_SAVED_FIELDS()
};

class GameEventMulliganAfterCompleted final : public GameEvent {
    FB_EVENT_CLASS(GameEventMulliganAfterCompleted)
public:
    int32_t playerIndex = 0;
    std::vector<int32_t> saveIDsToKeep;
    std::vector<int32_t> cardSaveIDsToReplace;
    // The ids of the cards that came in for the replaced ones, which exist only after the draw;
    // that is why GameEventMulliganCardsChosen has no such list.
    std::vector<int32_t> saveIDsDrawnAfter;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("playerIndex", playerIndex);
        v("saveIDsToKeep", saveIDsToKeep);
        v("cardSaveIDsToReplace", cardSaveIDsToReplace);
        v("saveIDsDrawnAfter", saveIDsDrawnAfter);
    }
    FB_SAVED_FIELDS()
};

class GameEventEndOfTurnDiscardStarted final : public GameEvent {
    FB_EVENT_CLASS(GameEventEndOfTurnDiscardStarted)
public:
    int32_t numberOfCardsToDiscard = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("numberOfCardsToDiscard", numberOfCardsToDiscard);
    }
    FB_SAVED_FIELDS()
};

class GameEventEndOfTurnDiscardCardsChosen final : public GameEvent {
    FB_EVENT_CLASS(GameEventEndOfTurnDiscardCardsChosen)
public:
    // Optional, unlike the mulligan lists, so that "no list given" and "an empty list, keep
    // nothing" stay apart. Test has_value before reading it.
    std::optional<std::vector<int32_t>> saveIDsToKeep;
    std::vector<int32_t> cardSaveIDsToDiscard;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("saveIDsToKeep", saveIDsToKeep);
        v("cardSaveIDsToDiscard", cardSaveIDsToDiscard);
    }
    FB_SAVED_FIELDS()
};

class GameEventEndOfTurnDiscardAfterCompleted final : public GameEvent {
    FB_EVENT_CLASS(GameEventEndOfTurnDiscardAfterCompleted)
public:
    std::vector<int32_t> cardSaveIDsToDiscard;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveIDsToDiscard", cardSaveIDsToDiscard);
    }
    FB_SAVED_FIELDS()
};

// Both ends of the move are stored because the snapshot, taken at the raise, can show a card in
// only one place.
class GameEventCardChangedLocation final : public GameEvent {
    FB_EVENT_CLASS(GameEventCardChangedLocation)
public:
    int32_t cardSaveID = 0;
    CardLocation oldLocation = CardLocation::Limbo;
    CardLocation newLocation = CardLocation::Limbo;
    int32_t sourceCardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
        v("oldLocation", oldLocation);
        v("newLocation", newLocation);
        v("sourceCardSaveID", sourceCardSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventEffectApplied final : public GameEvent {
    FB_EVENT_CLASS(GameEventEffectApplied)
public:
    int32_t effectSaveID = 0;
    int32_t sourceCardSaveID = 0;
    int32_t charges = 0;
    // Set when the effect was already there and is being applied again; it starts as false, so by
    // default the event reports a new effect.
    bool existingEffect = false;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("effectSaveID", effectSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
        v("charges", charges);
        v("existingEffect", existingEffect);
    }
    FB_SAVED_FIELDS()
};

class GameEventFortBreakCardDrawn final : public GameEvent {
    FB_EVENT_CLASS(GameEventFortBreakCardDrawn)
public:
    int32_t cardSaveID = 0;
    int32_t fortSaveID = 0;
    int32_t sourceCardSaveID = 0;
    int32_t damageAmount = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
        v("fortSaveID", fortSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
        v("damageAmount", damageAmount);
    }
    FB_SAVED_FIELDS()
};

// Field for field the same as GameEventFortBreakCardDrawn. The class name carries the whole
// difference in outcome, both for EventCast and in the saved gameEventClassName.
class GameEventNonFortBreakCardDrawnAfterFortDamage final : public GameEvent {
    FB_EVENT_CLASS(GameEventNonFortBreakCardDrawnAfterFortDamage)
public:
    int32_t cardSaveID = 0;
    int32_t fortSaveID = 0;
    int32_t sourceCardSaveID = 0;
    int32_t damageAmount = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
        v("fortSaveID", fortSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
        v("damageAmount", damageAmount);
    }
    FB_SAVED_FIELDS()
};

class GameEventBeforeCardFortBreaks final : public GameEvent {
    FB_EVENT_CLASS(GameEventBeforeCardFortBreaks)
public:
    int32_t cardSaveID = 0;
    int32_t sourceCardSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("cardSaveID", cardSaveID);
        v("sourceCardSaveID", sourceCardSaveID);
    }
    FB_SAVED_FIELDS()
};

// Paired with GameEventUnitAfterWarcry. Events raised by listeners of this one finish before its
// raise returns, so they are in the log ahead of the after-event if the raiser sends the two in
// turn.
class GameEventUnitBeforeWarcry final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitBeforeWarcry)
public:
    int32_t unitSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventUnitAfterWarcry final : public GameEvent {
    FB_EVENT_CLASS(GameEventUnitAfterWarcry)
public:
    int32_t unitSaveID = 0;

    template <class V>
    void Fields(V& v) {
        GameEvent::Fields(v);
        v("unitSaveID", unitSaveID);
    }
    FB_SAVED_FIELDS()
};

class GameEventTutorialStarted final : public GameEvent {
    FB_EVENT_CLASS(GameEventTutorialStarted)
};

// Has no Fields of its own, so its saved text holds just the shared fields. An event read back
// from text has an empty actionToPerform, and calling an empty std::function throws, so test it
// before the call.
class GameEventPerformAction final : public GameEvent {
    FB_EVENT_CLASS(GameEventPerformAction)
public:
    // (not saved) run by the battle screen when it replays this event
    std::function<void()> actionToPerform;
};

// Adds every event record to the registry (called by RegisterGameClasses).
void RegisterGameEventClasses();

}  // namespace fb
