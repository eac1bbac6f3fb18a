/*
 * Keeps the widgets on the board in step with the battle, creating, moving, animating and removing
 * those of creatures, dice, traps and forts. ProcessGameEvent turns one event of the log into
 * widget changes and reports how long they take; RenderBoardCards instead matches the widgets to
 * the battle's present state, and ReplaceOnSlots puts them back after the slots have moved. Events
 * name cards by save ID, which leads through the current run to the card and through visibleCards
 * to its widget. Awake has to read the slots from the layout before anything can be placed.
 * Animations can outlast a widget, so their callbacks hold references and test them first.
 */
#include "battle_screen/board_control.h"

#include <algorithm>

#include "battle_screen/arrow_control.h"
#include "battle_screen/battle_menu.h"
#include "battle_screen/game_input.h"
#include "battle_screen/visuals_control.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/sdl/tween_scene.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/fort.h"
#include "game/game_events.h"
#include "game/interfaces.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/target.h"
#include "game/unit.h"
#include "shell/menu_control.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;
using engine::Vec3;

namespace {

// Null without a controller or a run. The pointer is borrowed from the controller and is not meant
// to be stored.
RunData* CurrentRun() {
    MenuControl* mc = MenuControl::Instance;
    return mc && mc->runData ? mc->runData.get() : nullptr;
}

// Null when there is no run to ask; the users of this treat that like a card without a widget.
CardPtr CardByID(int saveID) {
    RunData* run = CurrentRun();
    return run ? run->GetCardBySaveID(saveID) : nullptr;
}

// A missing card, or one without a player, counts as player 0, so lookups and discards go to that
// side.
int OwnerIndex(const Card* card) { return card && card->player ? card->player->playerIndex : 0; }

}  // namespace

// ---- BoardPosition -----------------------------------------------------------------------------

void BoardPosition::ShowHighlighted(engine::Color color) {
    if (backgroundImage) backgroundImage->color = color;
}

void BoardPosition::StopHighlight() {
    // Made fully transparent rather than switched off, so ShowHighlighted only has to set a
    // colour.
    if (backgroundImage) backgroundImage->color = engine::Color(0, 0, 0, 0);
}

// The slot index counts in every zone. Slots whose names have no slot part hold -1, so a target
// for a trap, fort or shield slot has to carry -1 as well.
bool BoardPosition::Matches(const Target& t) const {
    return t.playerIndex == playerIndex && t.cardLocation == cardLocation && t.laneIndex == laneIndex &&
           t.slotIndex == slotIndex;
}

void BoardPosition::OnPointerEnter(const engine::PointerEvent& e) {
    // Slots report hovering for the pointer that holds something; a free pointer passing over them
    // publishes nothing.
    if (!GameInput::IsFromHeldPointer(e)) return;
    UIEventBoardPositionHovered m;
    m.boardPosition = this;
    Publish(m);
}

void BoardPosition::OnPointerExit(const engine::PointerEvent& e) {
    if (!GameInput::IsFromHeldPointer(e)) return;
    UIEventBoardPositionUnhovered m;
    m.boardPosition = this;
    Publish(m);
}

// ---- BoardControl: life cycle ------------------------------------------------------------------

void BoardControl::Awake() {
    Node& root = *GetNode();
    diceHolder = root.Find("DiceHolder");
    visibleUnitsHolder = root.Find("VisibleUnitsHolder");
    discardPileVC = root.Find("DiscardPileVC");
    enemyDiscardPile = root.Find("EnemyDiscardPileVC");
    if (!visibleUnitsHolder) {
        engine::LogError("Board: the layout has no VisibleUnitsHolder");
        // New widgets are parented here, so a missing holder is made on the spot instead of being
        // left null.
        visibleUnitsHolder = root.AddRectChild("VisibleUnitsHolder");
    }
    if (Node* slots = root.Find("Slots")) {
        for (int i = 0; i < slots->ChildCount(); ++i) {
            Node* n = slots->Child(i);
            // Slot_<player>_<zone>_<lane>[_<slot>]
            const std::string& name = n->Name();
            // The name is cut at its underscores, and the last piece is added after the loop
            // because no underscore follows it. "Slot_1_Traps_2" gives four parts: player 1, trap
            // zone, lane 2, and slot index -1.
            std::vector<std::string> parts;
            size_t from = 0;
            for (size_t at; (at = name.find('_', from)) != std::string::npos; from = at + 1) parts.push_back(name.substr(from, at - from));
            parts.push_back(name.substr(from));
            // Children named in another way are passed over, so they can stand among the slots.
            if (parts.size() < 4 || parts[0] != "Slot") continue;
            auto* bp = n->AddComponent<BoardPosition>();
            // std::stoi throws on text that does not start with a number, so the player, lane and
            // slot parts of a name must be digits.
            bp->playerIndex = std::stoi(parts[1]);
            const std::string& zone = parts[2];
            // A zone name other than these three counts as a creature slot on the board.
            bp->cardLocation = zone == "Traps"    ? CardLocation::Traps
                               : zone == "Forts"  ? CardLocation::Forts
                               : zone == "Shield" ? CardLocation::Shield
                                                  : CardLocation::Board;
            bp->laneIndex = std::stoi(parts[3]);
            bp->slotIndex = parts.size() > 4 ? std::stoi(parts[4]) : -1;
            if (Node* hl = n->Find("Highlight")) bp->backgroundImage = hl->GetComponent<engine::Image>();
            bp->StopHighlight();
            // The list keeps the layout's order, and FindSlot returns the first match, so of two
            // slots with the same indexes the later one is never found.
            boardPositions.push_back(bp);
        }
    }
    // Two players, three lanes and five slots in each (two creatures, a trap, a fort, a shield)
    // make 30. Another count is logged and the board carries on with what it has.
    if (boardPositions.size() != 30)
        engine::LogError("Board: the layout has " + std::to_string(boardPositions.size()) + " slots, not 30");
    Node* arrowHolder = root.Find("AttackArrowHolder");
    attackerArrowControl = ArrowControl::Create(arrowHolder ? arrowHolder : &root);
    // This lookup is shared by all targets and captures the board, so OnDestroy replaces it with
    // an empty one.
    Target::SetBoardPositionLookup([this](const Target& t) { return FindSlot(t); });

    auto& broker = engine::MessageBroker::Instance();
    auto isPanel = [](BasicMenu* m) { return m && (m->ScreenName() == "DiscoverMenu" || m->ScreenName() == "SettingsMenu"); };
    broker.Subscribe<UIEventMenuOpened>(this, [this, isPanel](const UIEventMenuOpened& m) {
        if (!GetNode()->ActiveInHierarchy() || !isPanel(m.basicMenu)) return;
        // The arrow's parent is switched off and the arrow itself left as it is, so an arrow that
        // was drawn comes back when the panel closes.
        if (Node* holder = attackerArrowControl ? attackerArrowControl->GetNode()->Parent() : nullptr) holder->SetActive(false);
    });
    broker.Subscribe<UIEventMenuClosed>(this, [this, isPanel](const UIEventMenuClosed& m) {
        // No test for an active board here, unlike on opening: if the board was hidden in between,
        // the holder still has to be switched on again.
        if (!isPanel(m.basicMenu)) return;
        if (Node* holder = attackerArrowControl ? attackerArrowControl->GetNode()->Parent() : nullptr) holder->SetActive(true);
    });
}

void BoardControl::OnDestroy() {
    // Both the subscriptions and the lookup hold a pointer to this board and must not outlive it.
    engine::MessageBroker::Instance().UnsubscribeOwner(this);
    Target::SetBoardPositionLookup({});
}

// The renderer decides how long a step of this normal length takes at present; without a screen
// the normal length stands.
float BoardControl::Seconds(float normal) const {
    BattleMenu* menu = BattleMenu::Instance;
    return menu && menu->visualsControl ? menu->visualsControl->Seconds(normal) : normal;
}

// The slot index is compared for creature slots alone, so callers can leave it out for traps,
// forts and shields.
BoardPosition* BoardControl::FindSlot(int playerIndex, CardLocation zone, int laneIndex, int slotIndex) const {
    for (BoardPosition* bp : boardPositions)
        if (bp->playerIndex == playerIndex && bp->cardLocation == zone && bp->laneIndex == laneIndex &&
            (zone != CardLocation::Board || bp->slotIndex == slotIndex))
            return bp;
    return nullptr;
}

// Unlike the overload above, this one needs the slot index to match in every zone.
BoardPosition* BoardControl::FindSlot(const Target& target) const {
    for (BoardPosition* bp : boardPositions)
        if (bp->Matches(target)) return bp;
    return nullptr;
}

// ---- widgets -------------------------------------------------------------------------------------

VisibleCard* BoardControl::GetVisibleCard(const Card* card) const {
    if (!card) return nullptr;
    for (const auto& ref : visibleCards) {
        VisibleCard* vc = ref.Get();
        // Compares the card object itself, not its ID, and passes over widgets that are already
        // destroyed but still listed.
        if (vc && !vc->IsDestroyed() && vc->GetCard().get() == card) return vc;
    }
    return nullptr;
}

// Null both for an ID the run can't resolve and for a card that has no widget on the board, such
// as one in hand.
VisibleCard* BoardControl::GetVisibleCardBySaveID(int saveID) const {
    CardPtr card = CardByID(saveID);
    return card ? GetVisibleCard(card.get()) : nullptr;
}

Vec3 BoardControl::GetScaleForCard(Card* card) {
    if (!card) return {1, 1, 1};
    const CardKinds& kinds = card->Kinds();
    if (kinds.unit) return {unitsScale, unitsScale, unitsScale};
    if (kinds.fort) return {fortsScale, fortsScale, fortsScale};
    // A die is sized by where it is: one size while it rides a creature, another as a shield or
    // waiting.
    if (kinds.dice) return kinds.dice->GetAugmentedUnit() ? GetAugmentedDiceScale() : GetDiceShieldScale();
    // A trap takes the board's size only once it is placed; in any other zone it falls through to
    // full size.
    if (kinds.trap && card->cardLocation == CardLocation::Traps) return {unitsScale, unitsScale, unitsScale};
    return {1, 1, 1};
}

// Takes the widget off the list without destroying its node. References whose widget has gone are
// swept out in the same pass, so Forget(nullptr) does the sweep alone.
void BoardControl::Forget(VisibleCard* vc) {
    visibleCards.erase(std::remove_if(visibleCards.begin(), visibleCards.end(),
                                      [vc](const engine::ComponentRef<VisibleCard>& r) { return !r.Get() || r.Get() == vc; }),
                       visibleCards.end());
}

void BoardControl::CreateFort(Fort* fort) {
    if (!fort) return;
    VisibleFort* vf = VisibleFort::Create(visibleUnitsHolder);
    if (!vf) return;
    vf->RenderFort(fort);
    BoardPosition* slot = FindSlot(OwnerIndex(fort), CardLocation::Forts, fort->laneIndex);
    // Placed by world position because the slot and the widget have different parents. Without a
    // slot the fort is still listed, at the place where it was created.
    if (slot) vf->GetNode()->SetWorldPosition(slot->GetNode()->WorldPosition());
    else engine::LogWarning("Board: no fort slot for lane " + std::to_string(fort->laneIndex));
    vf->GetNode()->SetLocalScale(fortsScale);
    // Recorded after placing and scaling, so that what is kept is the fort's place on its slot and
    // not the one it was created with.
    vf->originalLocalPos = vf->GetNode()->LocalPosition();
    vf->originalScale = vf->GetNode()->LocalScale();
    visibleCards.emplace_back(vf);
}

void BoardControl::CreateDice(Dice* dice) {
    if (!dice) return;
    VisibleDice* vd = VisibleDice::Create(visibleUnitsHolder);
    if (!vd) return;
    vd->RenderDice(dice);
    // Each die starts at the dice holder; MoveDie later takes it to its shield or creature and
    // sets the scale that goes with it.
    if (diceHolder) vd->GetNode()->SetWorldPosition(diceHolder->WorldPosition());
    vd->originalLocalPos = vd->GetNode()->LocalPosition();
    visibleCards.emplace_back(vd);
}

// `summon` is the event being replayed, or null when RenderBoardCards draws the battle as it
// stands. The difference decides where the stats and the tapped state come from.
void BoardControl::PlayerSummonsCard(Unit* unit, int laneIndex, int slotIndex, const GameEventUnitSummoned* summon) {
    if (!unit) return;
    BoardPosition* slot = FindSlot(OwnerIndex(unit), CardLocation::Board, laneIndex, slotIndex);
    // Tested before the widget is made, so a bad lane or slot leaves no widget without a place.
    if (!slot) {
        engine::LogWarning("Board: no slot at lane " + std::to_string(laneIndex) + ", slot " + std::to_string(slotIndex));
        return;
    }
    VisibleCard* vc = VisibleCard::Create(visibleUnitsHolder);
    if (!vc) return;
    visibleCards.emplace_back(vc);
    vc->GetNode()->SetLocalScale(unitsScale);
    vc->RenderCard(unit);
    if (summon) {
        // In a replay the live card may already be further on than the picture. A creature
        // summoned with 3 health and since damaged to 1 must show 3 here, so the event's snapshot
        // overwrites what RenderCard drew.
        if (auto stats = SnapshotStatsOf(*summon, unit->saveID))
            vc->UpdateStats(stats->power, stats->initialPower, stats->hp, stats->baseHP, stats->cost, stats->initialCost);
        else
            engine::LogWarning("Board: the summon of " + unit->GetClassName() + " has no snapshot entry; its live stats stay");
    } else if (unit->tapped) {
        // The live tapped state is used for a rebuild alone. During a replay a later tap event
        // turns the card, and reading the state now would show it too early.
        vc->Tap(0);
    } else {
        vc->UnTap(0);
    }
    // Zero seconds, so the creature appears on its slot instead of flying there.
    vc->ResetToWorldPosition(slot->GetNode()->WorldPosition(), 0);
}

void BoardControl::PlayerPlacesTrap(Card* card, int laneIndex, float timer) {
    if (!card) return;
    BoardPosition* slot = FindSlot(OwnerIndex(card), CardLocation::Traps, laneIndex);
    if (!slot) {
        engine::LogWarning("Board: no trap slot in lane " + std::to_string(laneIndex));
        return;
    }
    VisibleCard* vc = VisibleCard::Create(visibleUnitsHolder);
    if (!vc) return;
    visibleCards.emplace_back(vc);
    vc->GetNode()->SetLocalScale(unitsScale);
    // Draws the trap's own face; ProcessGameEvent draws the real card over it when the trap is
    // triggered.
    vc->RenderCardAsTrap(card);
    vc->ResetToWorldPosition(slot->GetNode()->WorldPosition(), timer);
    // Puts the trap before the widgets already in the holder in sibling order.
    vc->GetNode()->SetAsFirstSibling();
}

void BoardControl::PlayerDiscardsCard(Card* card) {
    VisibleCard* vc = GetVisibleCard(card);
    // A card without a widget is no error: one card can be both destroyed and discarded, and the
    // second event finds nothing left to do.
    if (!vc) return;
    // Forgotten at once, not at the end of the flight, so that lookups made in the meantime don't
    // find a widget that is leaving.
    Forget(vc);
    const float d = Seconds(0.35f);
    // Without a pile node the target is the widget's own position, and it fades where it stands.
    Node* destination = OwnerIndex(card) == 1 ? enemyDiscardPile : discardPileVC;
    const Vec3 to = destination ? destination->WorldPosition() : vc->GetNode()->WorldPosition();
    // The list holds the widget itself and any dice riding under it. All are moved to the common
    // holder and fly along, but the riders are neither faded nor destroyed: they stay listed until
    // an event of their own moves them.
    for (VisibleCard* rider : vc->GetNode()->GetComponentsInChildren<VisibleCard>(true)) {
        Node* n = rider->GetNode();
        // An older tween would go on pulling the node towards its former target.
        engine::Tweens::Main().KillTarget(n);
        n->SetParent(visibleUnitsHolder, true);
        auto move = engine::MoveWorld(n, to, d);
        if (rider != vc) continue;
        // On its way out it takes no pointer: a press there is meant for what it passes over.
        if (vc->canvasGroup) vc->canvasGroup->blocksRaycasts = false;
        if (vc->canvasGroup) engine::FadeTo(vc->canvasGroup, 0, d);
        engine::NodeRef ref = n->Ref();
        // The node is destroyed one more `d` after landing: at normal speed 0.35 s of flight and
        // 0.35 s of waiting, 0.7 s in all. The reference covers a node that a reset has destroyed
        // before then.
        move.OnComplete([ref, d] {
            engine::Tweens::Main().DelayedCall(d, [ref] {
                if (Node* gone = ref.Get()) Node::Destroy(gone);
            });
        });
    }
}

void BoardControl::ShakeCamera(int damageAmount) {
    // BattleMenu fills this hook when it adds the board; while it is empty, hits don't shake.
    if (shakeFromHit) shakeFromHit(damageAmount);
}

void BoardControl::DamageNumber(int saveID, int amount) {
    VisibleCard* vc = GetVisibleCardBySaveID(saveID);
    if (!vc) return;
    UIEventPlayDamageIndicator m;
    m.amount = amount;
    // The number is shown where the widget stands at this moment, which may be partway through a
    // move.
    m.position = vc->GetNode()->WorldPosition();
    Publish(m);
}

// ---- per-event animation -------------------------------------------------------------------------

void BoardControl::MoveDie(VisibleCard* die, CardLocation zone, int augmentedSaveID, int laneIndex, int ownerIndex, float d) {
    Node* n = die->GetNode();
    // Stopped for every zone, so a die whose zone is not handled below stays where its last tween
    // had brought it.
    engine::Tweens::Main().KillTarget(n);
    switch (zone) {
        case CardLocation::Augments: {
            VisibleCard* carrier = GetVisibleCardBySaveID(augmentedSaveID);
            Node* holder = carrier ? carrier->GetAugmentHolder() : nullptr;
            // The creature must already have its widget; otherwise the die keeps its parent and
            // place.
            if (!holder) {
                engine::LogWarning("Board: the creature a die moves onto has no widget");
                return;
            }
            // As a child of the creature the die follows its moves without any of its own. `true`
            // keeps its world position, so the flight starts from where it is seen.
            n->SetParent(holder, true);
            // The size depends on the place, so originalScale is set before each reset below.
            die->originalScale = GetAugmentedDiceScale();
            die->ResetToWorldPosition(holder->WorldPosition(), d, true);
            n->SetAsLastSibling();
            return;
        }
        case CardLocation::Shield: {
            BoardPosition* slot = FindSlot(ownerIndex, CardLocation::Shield, laneIndex);
            // Takes the die off a creature it may have been riding, so that it no longer moves
            // with it.
            n->SetParent(visibleUnitsHolder, true);
            die->originalScale = GetDiceShieldScale();
            if (slot) die->ResetToWorldPosition(slot->GetNode()->WorldPosition(), d, true);
            else engine::LogWarning("Board: no shield slot in lane " + std::to_string(laneIndex));
            return;
        }
        case CardLocation::Limbo:
            n->SetParent(visibleUnitsHolder, true);
            die->originalScale = GetDiceShieldScale();
            // Back to where new dice start, or in place when the layout has no dice holder.
            die->ResetToWorldPosition(diceHolder ? diceHolder->WorldPosition() : n->WorldPosition(), d, true);
            return;
        default:
            return;
    }
}

// Sends the attacker part of the way to the defender and back, each way taking half of `t`. `fa`
// is the attacker's share of the distance; `fd` is where the defender ends on the line from
// attacker to defender, 1 being its own place. With defenderMoves false the defender is left alone
// and `fd` goes unused.
void BoardControl::Lunge(int attackerID, int defenderID, float t, float fa, float fd, bool defenderMoves, int vfxType) {
    VisibleCard* attacker = GetVisibleCardBySaveID(attackerID);
    VisibleCard* defender = GetVisibleCardBySaveID(defenderID);
    if (!attacker || !defender) return;
    Node* an = attacker->GetNode();
    Node* dn = defender->GetNode();
    auto& tweens = engine::Tweens::Main();
    // Both points in each widget's own parent's plane (a die may ride under another parent).
    const Vec3 attackerWorld = an->WorldPosition();
    // Both world positions are read before anything starts to move, so each side aims at where the
    // other stood.
    const Vec3 defenderWorld = dn->WorldPosition();
    auto inParentOf = [](Node* n, Vec3 world) { return n->Parent() ? n->Parent()->InverseTransformPoint(world) : world; };
    const Vec3 aLocal = an->LocalPosition();
    const Vec3 dInA = inParentOf(an, defenderWorld);
    tweens.KillTarget(an);
    if (defenderMoves) {
        tweens.KillTarget(dn);
        dn->SetAsLastSibling();
    }
    an->SetAsLastSibling();
    // A tapped card stands turned, so it is straightened during the first quarter of the time; the
    // callback below turns it back.
    engine::RotateLocal(an, {0, 0, 0}, t * 0.25f).SetEase(engine::Ease::InBack);
    if (defenderMoves) engine::RotateLocal(dn, {0, 0, 0}, t * 0.25f).SetEase(engine::Ease::InBack);
    // Hidden for the lunge. A creature that is still tapped goes through Tap again once it is
    // home.
    if (attacker->tappedIndicator) attacker->tappedIndicator->SetActive(false);

    engine::ComponentRef<VisibleCard> aRef(attacker), dRef(defender);
    const VFXType type = static_cast<VFXType>(vfxType);
    // With the attacker at 0, the defender at 100 and a share of 0.8, the attacker turns at 80. A
    // `t` of 0.6 s means 0.3 s out and 0.3 s back.
    engine::MoveLocal(an, aLocal + (dInA - aLocal) * fa, t * 0.5f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([this, aRef, dRef, t, type, defenderMoves] {
            VisibleCard* a = aRef.Get();
            if (!a) return;
            a->ResetToOriginalPosition(t * 0.5f);
            // Waits out the way back before tapping again, so the turn doesn't mix with the move.
            // `tapped` is read then, not when the lunge began.
            engine::Tweens::Main().DelayedCall(
                t * 0.5f,
                [this, aRef] {
                    VisibleCard* again = aRef.Get();
                    if (again && again->tapped) again->Tap(Seconds(0.15f));
                },
                a->GetNode());
            // A defender that moves plays the effect from its own callback below; playing it here
            // in that case would show it twice.
            if (!defenderMoves) {
                UIEventPlayVFX m;
                m.type = type;
                m.transform = dRef.Get() ? dRef.Get()->GetNode() : nullptr;
                Publish(m);
            }
        });
    if (!defenderMoves) return;
    const Vec3 dLocal = dn->LocalPosition();
    // The attacker's starting point in the defender's parent. With the attacker at 0, the defender
    // at 100 and `fd` 0.7, the defender moves to 70, which is 30 towards the attacker.
    const Vec3 aInD = inParentOf(dn, attackerWorld);
    // The defender goes a little way towards the attacker: A + (D - A) x fd.
    engine::MoveLocal(dn, aInD + (dLocal - aInD) * fd, t * 0.5f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([dRef, t, type] {
            VisibleCard* d = dRef.Get();
            if (!d) return;
            d->ResetToOriginalPosition(t * 0.5f);
            UIEventPlayVFX m;
            m.type = type;
            m.transform = d->GetNode();
            Publish(m);
        });
}

void BoardControl::MoveToBoardSlot(int unitSaveID, int laneIndex, int slotIndex, float d) {
    CardPtr unit = CardByID(unitSaveID);
    VisibleCard* vc = GetVisibleCard(unit.get());
    // Also covers an ID that could not be resolved, since a null card has no widget; below this
    // line `unit` is set.
    if (!vc) return;
    BoardPosition* slot = FindSlot(OwnerIndex(unit.get()), CardLocation::Board, laneIndex, slotIndex);
    if (!slot) return;
    vc->ResetToWorldPosition(slot->GetNode()->WorldPosition(), d);
}

// Takes the first branch that fits the event. The animations get their length through Seconds
// while the returned durations are plain numbers, so the two must be changed together, like the
// 0.6 of the attacks. A missing widget skips the animation, but most branches still return their
// usual time.
EventDuration BoardControl::ProcessGameEvent(const GameEventPtr& gameEvent) {
    GameEvent* e = gameEvent.get();
    if (!e) return {};
    const float d = Seconds(0.35f);
    if (EventCast<GameEventGameStarted>(e)) return EventDuration::Both(0.7f);
    if (EventCast<GameEventPlayerReplenishedMana>(e)) return EventDuration::Of(0.35f);
    if (EventCast<GameEventTurnStepBegun>(e)) {
        Player* human = VisualsControl::Human();
        Player* opponent = human ? human->GetOpponent() : nullptr;
        Battle* battle = VisualsControl::CurrentBattle();
        // The arrow belongs to the step in which the opponent attacks and the human defends. Any
        // other step that begins hides it.
        const bool shown = e->currentStep == GameStep::Defending && opponent && e->currentPlayerIndex == opponent->playerIndex;
        if (!attackerArrowControl) return {};
        if (!shown || !battle || !battle->attackingTarget) {
            attackerArrowControl->HideArrow();
            return {};
        }
        // The two ends come from the live battle; the event itself supplies only the step and the
        // player.
        VisibleCard* from = GetVisibleCardBySaveID(battle->attackingTarget->sourceCardSaveID);
        VisibleCard* to = GetVisibleCardBySaveID(battle->attackingTarget->defenderSaveID);
        if (from && to) {
            attackerArrowControl->DrawArrowBetween(from->GetNode(), to->GetNode());
        } else {
            engine::LogWarning("Board: the attack to show has no widget at one end; no arrow");
            // Hidden here too, or an arrow from an earlier attack would stay up.
            attackerArrowControl->HideArrow();
        }
        return {};
    }
    if (auto* created = EventCast<GameEventPlayerCreatesCard>(e)) {
        CardPtr card = CardByID(created->cardSaveID);
        if (!card) return {};
        // Forts and dice get their widget on creation. Creatures and traps wait for their own
        // events, which know the slot.
        if (Fort* fort = card->Kinds().fort) CreateFort(fort);
        else if (Dice* dice = card->Kinds().dice) CreateDice(dice);
        return {};
    }
    if (auto* roll = EventCast<GameEventDiceChangedNumber>(e)) {
        // The cast also turns a missing widget, or one that is no die, into null, and the roll
        // then goes unshown.
        if (auto* die = dynamic_cast<VisibleDice*>(GetVisibleCardBySaveID(roll->diceSaveID))) die->ChangeNumber(roll->currentNumber);
        return EventDuration::Of(0.35f);
    }
    if (auto* move = EventCast<GameEventDiceChangeLocation>(e)) {
        CardPtr dice = CardByID(move->diceSaveID);
        if (VisibleCard* die = GetVisibleCard(dice.get()))
            MoveDie(die, move->cardLocation, move->augmentedCardSaveID, move->laneIndex, OwnerIndex(dice.get()), d);
        // Dice flying to their shields overlap: the next event starts at once.
        return move->cardLocation == CardLocation::Shield ? EventDuration::Both(kSpedUpSeconds) : EventDuration::Of(0.35f);
    }
    if (auto* summon = EventCast<GameEventUnitSummoned>(e)) {
        CardPtr card = CardByID(summon->unitSaveID);
        if (Unit* unit = card ? card->Kinds().unit : nullptr) PlayerSummonsCard(unit, summon->laneIndex, summon->slotIndex, summon);
        return EventDuration::Of(0.35f);
    }
    if (auto* trap = EventCast<GameEventTrapPlaced>(e)) {
        PlayerPlacesTrap(CardByID(trap->cardSaveID).get(), trap->laneIndex, 0);
        return {};
    }
    if (auto* triggered = EventCast<GameEventCardTrapTriggered>(e)) {
        CardPtr card = CardByID(triggered->cardSaveID);
        VisibleCard* vc = GetVisibleCard(card.get());
        if (!vc) return {};
        // Swaps the trap's face for the card's own. The widget stays listed, so the later removal
        // of the card still finds it and sends it to the discard pile.
        vc->RenderCard(card.get());
        BattleMenu* menu = BattleMenu::Instance;
        HandPresenter* hand = menu && menu->visualsControl ? menu->visualsControl->handControl : nullptr;
        // Moved under the hand's panel before it goes to the hovering position; without a hand it
        // keeps its present parent.
        if (Node* panel = hand ? hand->HandPanel() : nullptr) vc->GetNode()->SetParent(panel, true);
        vc->MoveAndRotateToHoveringPosition();
        return EventDuration::Of(0.7f);
    }
    if (auto* swap = EventCast<GameEventUnitsSwappedPosition>(e)) {
        // Each creature's new place comes from the event, so the order of the two calls doesn't
        // matter.
        MoveToBoardSlot(swap->unit1SaveID, swap->unit1LaneIndex, swap->unit1SlotIndex, d);
        MoveToBoardSlot(swap->unit2SaveID, swap->unit2LaneIndex, swap->unit2SlotIndex, d);
        return EventDuration::Of(0.35f);
    }
    if (auto* moved = EventCast<GameEventUnitChangedBoardPosition>(e)) {
        MoveToBoardSlot(moved->unitSaveID, moved->laneIndex, moved->slotIndex, d);
        return EventDuration::Of(0.35f);
    }
    // Removals: the card's board widget flies to its discard pile (nothing for a hand card).
    int removed = 0;
    // Drawing a card is a removal only if it came from the board, back into a hand. That branch
    // sets both variables with a comma: old location Board leaves `removal` true, any other makes
    // it false.
    bool removal = true;
    if (auto* x = EventCast<GameEventCardDiscarded>(e)) removed = x->cardSaveID;
    else if (auto* x2 = EventCast<GameEventPlayerDrawsCard>(e)) removal = x2->oldLocation == CardLocation::Board, removed = x2->cardSaveID;
    else if (auto* x3 = EventCast<GameEventCardRemoved>(e)) removed = x3->cardSaveID;
    else if (auto* x4 = EventCast<GameEventUnitDestroyed>(e)) removed = x4->unitSaveID;
    else removal = false;
    // A draw from elsewhere concerns the hand, so the board has nothing to show.
    if (EventCast<GameEventPlayerDrawsCard>(e) && !removal) return {};
    if (removal) {
        PlayerDiscardsCard(CardByID(removed).get());
        return {};
    }
    if (auto* tap = EventCast<GameEventUnitTapped>(e)) {
        if (VisibleCard* vc = GetVisibleCardBySaveID(tap->unitSaveID)) vc->Tap(Seconds(0.15f));
        return EventDuration::Of(0.15f);
    }
    if (auto* untap = EventCast<GameEventUnitUnTapped>(e)) {
        if (VisibleCard* vc = GetVisibleCardBySaveID(untap->unitSaveID)) vc->UnTap(Seconds(0.15f));
        return EventDuration::Of(0.15f);
    }
    if (auto* shield = EventCast<GameEventBeforeUnitAttacksShield>(e)) {
        // With 100 between the two, the attacker goes to 80 and the shield die comes to 90.
        Lunge(shield->attackerSaveID, shield->shieldSaveID, Seconds(0.6f), 0.8f, 0.9f, true, static_cast<int>(VFXType::DiceHit));
        return EventDuration::Of(0.6f);
    }
    if (auto* fight = EventCast<GameEventBeforeUnitsFightAnimation>(e)) {
        // Both sides move more evenly here: from 0 and 100 they come to 60 and 70.
        Lunge(fight->attackerSaveID, fight->defenderSaveID, Seconds(0.6f), 0.6f, 0.7f, true, static_cast<int>(VFXType::UnitHit));
        return EventDuration::Of(0.6f);
    }
    if (auto* fort = EventCast<GameEventBeforeUnitAttacksFort>(e)) {
        // The fort stands still, so the attacker goes nine tenths of the way and the 0.0 for the
        // defender is unused.
        Lunge(fort->attackerSaveID, fort->fortSaveID, Seconds(0.6f), 0.9f, 0.0f, false, static_cast<int>(VFXType::FortHit));
        return EventDuration::Of(0.6f);
    }
    if (auto* hit = EventCast<GameEventFortTookDamage>(e)) {
        DamageNumber(hit->fortSaveID, hit->amount);
        // A fort shakes the camera by a fixed 6 whatever the damage; dice and creatures shake it
        // by the amount they took.
        ShakeCamera(6);
        return {};
    }
    if (auto* hit = EventCast<GameEventDiceTookDamage>(e)) {
        DamageNumber(hit->diceSaveID, hit->amount);
        ShakeCamera(hit->amount);
        return {};
    }
    if (auto* hit = EventCast<GameEventUnitTookDamage>(e)) {
        DamageNumber(hit->unitSaveID, hit->amount);
        ShakeCamera(hit->amount);
        return {};
    }
    return {};
}

// ---- snapshot, rebuild, reset --------------------------------------------------------------------

void BoardControl::UpdateBoardCards(const GameEvent& gameEvent) {
    for (const auto& ref : visibleCards) {
        VisibleCard* vc = ref.Get();
        if (!vc || vc->IsDestroyed()) continue;
        CardPtr card = vc->GetCard();
        if (!card) continue;
        // The stats come from the event's snapshot, not the live card, so a replay shows the
        // numbers of that moment. Cards without an entry keep what they show.
        if (auto stats = SnapshotStatsOf(gameEvent, card->saveID))
            vc->UpdateStats(stats->power, stats->initialPower, stats->hp, stats->baseHP, stats->cost, stats->initialCost);
    }
}

void BoardControl::RenderBoardCards() {
    Battle* battle = VisualsControl::CurrentBattle();
    if (!battle) return;
    CardList wanted;
    // The order matters: missing widgets are created in this order, and a die riding a creature
    // needs the creature's widget to be there already.
    for (const auto& u : battle->GetAllBoardUnits()) wanted.push_back(u);
    for (const auto& d : battle->GetAllDice()) wanted.push_back(d);
    for (const auto& t : battle->GetAllPlacedTraps()) wanted.push_back(t);
    for (const auto& f : battle->GetAllForts()) wanted.push_back(f);

    // Loops over a copy because Forget erases from visibleCards on the way.
    for (const auto& ref : std::vector<engine::ComponentRef<VisibleCard>>(visibleCards)) {
        VisibleCard* vc = ref.Get();
        CardPtr card = vc ? vc->GetCard() : nullptr;
        auto it = card ? std::find(wanted.begin(), wanted.end(), card) : wanted.end();
        // The card already has its widget, which is kept as it is. With A, B and C wanted and
        // widgets for A and D, A stays, D is destroyed, and B and C are created below. A second
        // widget for A would go too, as A is off the list by then.
        if (it != wanted.end()) {
            wanted.erase(it);
            continue;
        }
        Forget(vc);
        if (vc) Node::Destroy(vc->GetNode());
    }
    // Drops the references whose widget went away together with a parent.
    Forget(nullptr);
    for (const CardPtr& card : wanted) {
        const CardKinds& kinds = card->Kinds();
        // The zone is tested before the kind, so whatever lies in the trap zone is drawn as a
        // trap.
        if (card->cardLocation == CardLocation::Traps) {
            PlayerPlacesTrap(card.get(), card->laneIndex, 0);
        } else if (kinds.unit) {
            PlayerSummonsCard(kinds.unit, card->laneIndex, card->slotIndex, nullptr);
        } else if (kinds.fort) {
            CreateFort(kinds.fort);
        } else if (kinds.dice) {
            CreateDice(kinds.dice);
            VisibleCard* die = GetVisibleCard(card.get());
            // CreateDice leaves the die at the dice holder; zero seconds puts it straight onto its
            // creature or shield.
            if (die) MoveDie(die, card->cardLocation, kinds.dice->augmentedUnitSaveID, card->laneIndex, OwnerIndex(card.get()), 0);
        }
    }
}

// Puts existing widgets onto the slots' present places without creating or removing any. It goes
// by the live cards' locations, so BattleScreenFit holds it back while a replay is running.
void BoardControl::ReplaceOnSlots() {
    for (const auto& ref : std::vector<engine::ComponentRef<VisibleCard>>(visibleCards)) {
        VisibleCard* vc = ref.Get();
        CardPtr card = vc ? vc->GetCard() : nullptr;
        if (!card) continue;
        const int owner = OwnerIndex(card.get());
        if (card->Kinds().dice) {
            // A die's place may be a creature instead of a slot, which MoveDie works out. If that
            // creature is moved later in this loop, the die goes along as its child.
            MoveDie(vc, card->cardLocation, card->Kinds().dice->augmentedUnitSaveID, card->laneIndex, owner, 0);
            continue;
        }
        BoardPosition* slot = nullptr;
        switch (card->cardLocation) {
            case CardLocation::Board: slot = FindSlot(owner, CardLocation::Board, card->laneIndex, card->slotIndex); break;
            case CardLocation::Traps: slot = FindSlot(owner, CardLocation::Traps, card->laneIndex); break;
            case CardLocation::Forts: slot = FindSlot(owner, CardLocation::Forts, card->laneIndex); break;
            // Cards in other zones have no slot here and keep their place.
            default: break;
        }
        if (slot) vc->ResetToWorldPosition(slot->GetNode()->WorldPosition(), 0, true);
    }
}

void BoardControl::ResetBattle() {
    // Counts down, so that a child taken out at once doesn't shift those still to be visited.
    if (visibleUnitsHolder)
        for (int i = visibleUnitsHolder->ChildCount() - 1; i >= 0; --i) Node::Destroy(visibleUnitsHolder->Child(i));
    // Only the widgets and the arrow are cleared; the slots and subscriptions stay for the next
    // battle.
    visibleCards.clear();
    if (attackerArrowControl) attackerArrowControl->HideArrow();
}

}  // namespace fb
