// The pointer driver: player 0 played as a person plays it, by gestures on the widgets. The
// strategy still chooses what to do; the driver then finds the widgets of the chosen card and
// target on the screen and drags, clicks or presses there, by mouse or by one finger. The main
// phase's choice comes from the strategy played on a copy of the run (the strategy acts rather
// than answers there), so the real battle changes only through the screen.
#include "pointer_driver.h"

#include <span>
#include <algorithm>
#include <string>
#include <vector>

#include "battle_screen/battle_hud.h"
#include "battle_screen/battle_menu.h"
#include "battle_screen/board_control.h"
#include "battle_screen/hand_control.h"
#include "battle_screen/visuals_control.h"
#include "battles/pve_battle.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/sdl/app.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/ui_pointer.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/menu_control.h"
#include "shell/widgets/discover_menu.h"
#include "shell/widgets/visible_card.h"

namespace fb::bot {

namespace {

constexpr int kDragSteps = 10;
// Frames within which a gesture's command must show in the log.
constexpr int kCommandFrames = 20;
constexpr int kSettleFrames = 12;  // a hovered hand card's lift
constexpr int kActionsPerTurn = 60;

HandControl* Hand() {
    BattleMenu* menu = BattleMenu::Instance;
    return menu && menu->visualsControl ? static_cast<HandControl*>(menu->visualsControl->handControl) : nullptr;
}
BattleHudControl* Hud() {
    BattleMenu* menu = BattleMenu::Instance;
    return menu && menu->visualsControl ? static_cast<BattleHudControl*>(menu->visualsControl->hud) : nullptr;
}

// The main-phase command the strategy makes, found by letting it act on a copy of the run.
struct Command {
    int cardSaveID = 0;
    TargetPtr target;  // from the copy: compared by its fields
};

std::optional<Command> StrategyMainCommand(PvEBattle& strategy, RunData& run) {
    std::string error;
    std::unique_ptr<RunData> copy = RunData::LoadFromText(run.SaveToText(), &error);
    if (!copy || !copy->battle || copy->battle->players.empty()) {
        engine::LogError("screen-bot: the run could not be copied to ask the strategy (" + error + ")");
        return std::nullopt;
    }
    Battle& b = *copy->battle;
    const size_t from = b.gameEvents.size();
    if (!strategy.PlayMainPhase(b.players[0].get())) return std::nullopt;
    for (size_t i = from; i < b.gameEvents.size(); ++i) {
        const GameEventPtr& e = b.gameEvents[i];
        if (auto* played = EventCast<GameEventAfterCardPlayed>(e)) return Command{played->cardSaveID, played->target};
        if (auto* die = EventCast<GameEventDiceChangeLocation>(e); die && die->augmentedCardSaveID > 0) {
            auto t = std::make_shared<Target>();
            t->defenderSaveID = die->augmentedCardSaveID;
            return Command{die->diceSaveID, t};
        }
    }
    for (size_t i = from; i < b.gameEvents.size(); ++i)
        if (auto* before = EventCast<GameEventBeforeCardPlayed>(b.gameEvents[i])) return Command{before->cardSaveID, nullptr};
    return std::nullopt;
}

// The target of the card's own valid targets that names what `wanted` names.
TargetPtr MatchingTarget(Card& card, const Target* wanted) {
    const TargetList valid = card.GetTargets(false);
    if (!wanted) return valid.empty() ? nullptr : valid.front();
    for (const TargetPtr& t : valid)
        if (wanted->defenderSaveID > 0 ? t->defenderSaveID == wanted->defenderSaveID
                                       : t->defenderSaveID <= 0 && t->cardLocation == wanted->cardLocation &&
                                             t->laneIndex == wanted->laneIndex && t->slotIndex == wanted->slotIndex &&
                                             t->playerIndex == wanted->playerIndex)
            return t;
    // A card slot named as a bare place (or the other way round) still counts by its place.
    for (const TargetPtr& t : valid)
        if (t->cardLocation == wanted->cardLocation && t->laneIndex == wanted->laneIndex &&
            t->slotIndex == wanted->slotIndex && t->playerIndex == wanted->playerIndex)
            return t;
    return nullptr;
}

// The topmost widget at a screen point, named for an error line.
std::string WhatIsAt(Session& s, engine::Vec2 p) {
    engine::Node* hit = s.App().Pointers().Raycast(s.App().GetScene(), p);
    if (!hit) return "nothing";
    std::string out = "node " + hit->Name();
    for (engine::Node* n = hit; n; n = n->Parent())
        if (auto* vc = n->GetComponent<VisibleCard>()) {
            out += " of " + (vc->GetCard() ? vc->GetCard()->GetClassName() : std::string("a card widget"));
            break;
        }
    return out;
}

}  // namespace

PointerDriver::PointerDriver(std::shared_ptr<PvEBattle> strategy, bool touch) : strategy_(std::move(strategy)), touch_(touch) {}

bool PointerDriver::Meets(Session& s, VisibleCard& vc, engine::Vec2 screen) const {
    for (engine::Node* hit = s.App().Pointers().Raycast(s.App().GetScene(), screen); hit; hit = hit->Parent())
        if (auto* owner = hit->GetComponent<VisibleCard>()) return owner == &vc;
    return false;
}

engine::Vec2 PointerDriver::PointOnCard(Session& s, VisibleCard& vc) const {
    engine::Node* n = vc.GetNode();
    engine::Vec3 c[4];  // bottom-left, top-left, top-right, bottom-right
    n->WorldCorners(c);
    // The place at (fx across, fy down) on the card's face.
    auto at = [&](float fx, float fy) {
        const engine::Vec3 p{c[1].x + (c[2].x - c[1].x) * fx + (c[0].x - c[1].x) * fy,
                             c[1].y + (c[2].y - c[1].y) * fx + (c[0].y - c[1].y) * fy, 0};
        return s.App().GetScene().WorldToScreen(p);
    };
    auto mine = [&](engine::Vec2 screen) { return Meets(s, vc, screen); };
    // Another widget may lie over part of the card (the next card of a tight fan, a die on a
    // creature): aim at the first of a few points where the pointer meets this card's own widget.
    // A hand card shows mostly its upper part, so those points come first.
    const bool inHand = vc.GetCard() && vc.GetCard()->cardLocation == CardLocation::Hand;
    static constexpr float kHandDown[] = {0.2f, 0.1f, 0.35f}, kBoardDown[] = {0.5f, 0.25f, 0.75f, 0.12f, 0.88f};
    static constexpr float kAcross[] = {0.5f, 0.3f, 0.15f, 0.7f, 0.85f};
    for (float fy : inHand ? std::span<const float>(kHandDown) : std::span<const float>(kBoardDown))
        for (float fx : kAcross)
            if (const engine::Vec2 screen = at(fx, fy); mine(screen)) return screen;
    return inHand ? at(0.5f, 0.2f) : s.App().GetScene().WorldToScreen(n->WorldPosition());
}

std::optional<engine::Vec2> PointerDriver::TargetPoint(Session& s, const Target& t) const {
    HandControl* hand = Hand();
    RunData* run = s.Run();
    if (!hand || !run) return std::nullopt;
    if (CardPtr d = t.GetDefenderCard(run))
        if (VisibleCard* vc = hand->GetVisibleCard(d.get(), false)) return s.ScreenPoint(*vc->GetNode());
    if (hand->boardControl)
        for (BoardPosition* p : hand->boardControl->boardPositions)
            if (p && p->playerIndex == t.playerIndex && p->cardLocation == t.cardLocation && p->laneIndex == t.laneIndex &&
                p->slotIndex == t.slotIndex)
                return s.ScreenPoint(*p->GetNode());
    return std::nullopt;
}

void PointerDriver::Down(Session& s, engine::Vec2 p) {
    if (touch_) {
        s.Script().TouchDown(1, p);
    } else {
        s.Script().MouseMove(p);
        s.Frame();
        s.Script().MouseDown(p);
    }
    s.Frame();
}
void PointerDriver::Move(Session& s, engine::Vec2 p) {
    if (touch_) s.Script().TouchMove(1, p);
    else s.Script().MouseMove(p);
    s.Frame();
}
void PointerDriver::Up(Session& s, engine::Vec2 p) {
    if (touch_) s.Script().TouchUp(1, p);
    else s.Script().MouseUp(p);
    s.Frame();
}
void PointerDriver::Tap(Session& s, engine::Vec2 p) {
    Down(s, p);
    Up(s, p);
}

bool PointerDriver::Gesture(Session& s, engine::Vec2 from, engine::Vec2 to, const std::string& what) {
    Battle* b = s.CurrentBattle();
    const size_t before = b ? b->gameEvents.size() : 0;
    Down(s, from);
    HandControl* hand = Hand();
    const bool pickedUp = hand && hand->originatingArrowVC.Value();
    for (int i = 1; i <= kDragSteps; ++i) Move(s, from + (to - from) * (static_cast<float>(i) / kDragSteps));
    Move(s, to);
    // What the pointer is over at the release, for the error line when no command follows.
    std::string over = "nothing";
    if (hand && hand->hoveredVC.Value() && hand->hoveredVC.Value()->GetCard())
        over = hand->hoveredVC.Value()->GetCard()->GetClassName();
    else if (hand && hand->hoveredBoardPosition.Value())
        over = "a slot";
    else
        over = WhatIsAt(s, to);
    Up(s, to);
    return AwaitCommand(s, before, what + (pickedUp ? " (picked up, released over " + over + ")" : " (not picked up at " + WhatIsAt(s, from) + ")"));
}

bool PointerDriver::AwaitCommand(Session& s, size_t eventsBefore, const std::string& what) {
    for (int i = 0; i < kCommandFrames; ++i) {
        Battle* b = s.CurrentBattle();
        if (!b || b->gameEvents.size() > eventsBefore) return true;
        s.Frame();
    }
    engine::LogError("screen-bot: " + what + " by " + (touch_ ? "touch" : "mouse") + " gave no command within " +
                     std::to_string(kCommandFrames) + " frames");
    return false;
}

bool PointerDriver::PlayCard(Session& s, const CardPtr& card, const TargetPtr& target, const std::string& what) {
    HandControl* hand = Hand();
    if (!hand || !card || !target) return false;
    VisibleCard* vc = hand->GetVisibleCard(card.get(), false);
    auto to = TargetPoint(s, *target);
    if (!vc || !to) {
        engine::LogError("screen-bot: no widget for " + what + " (" + card->GetClassName() + ")");
        return false;
    }
    engine::Vec2 from = PointOnCard(s, *vc);
    if (!touch_) {
        // The mouse hovers before it presses, and the fan moves under a hovered card: let it
        // settle and aim again while the point no longer meets the card.
        for (int tries = 0; tries < 3; ++tries) {
            Move(s, from);
            for (int i = 0; i < kSettleFrames; ++i) s.Frame();
            if (Meets(s, *vc, from)) break;
            from = PointOnCard(s, *vc);
        }
    }
    return Gesture(s, from, *to, what);
}

bool PointerDriver::EndStep(Session& s) {
    BattleHudControl* hud = Hud();
    if (!hud || !hud->endTurnButton) return false;
    if (!hud->endTurnButton->interactable) return false;  // the HUD decides; try again next frame
    Battle* b = s.CurrentBattle();
    const size_t before = b ? b->gameEvents.size() : 0;
    Tap(s, s.ScreenPoint(*hud->endTurnButton->GetNode()));
    return AwaitCommand(s, before, "the end-turn button");
}

bool PointerDriver::Choose(Session& s) {
    MenuControl& mc = s.Controller();
    auto* panel = mc.FindMenu<DiscoverMenu>();
    Session::Choice& choice = s.PendingChoice();
    if (panel && !panel->IsOpen()) return false;  // the panel opens on the request
    Player* human = s.Human();
    const CardList hand = human ? human->GetCardsAtLocation(CardLocation::Hand) : CardList{};
    std::vector<int> chosen;
    if (choice.discard) {
        for (int i = 0; i < choice.minChosen && i < static_cast<int>(hand.size()); ++i) chosen.push_back(i);
    } else {
        // Keep the hand when it holds a card cheaper than 2, as the computer does.
        const bool keep = std::any_of(hand.begin(), hand.end(), [](const CardPtr& c) { return c->GetCost() < 2; });
        if (!keep)
            for (int i = 0; i < static_cast<int>(hand.size()); ++i) chosen.push_back(i);
    }
    if (!panel) {
        // No card-choice panel on this build: the choice is confirmed as the panel would.
        auto confirm = std::move(choice.confirm);
        choice = {};
        if (confirm) confirm(chosen);
        return true;
    }
    choice = {};
    for (int i : chosen)
        if (i < static_cast<int>(panel->visibleCards.size()) && panel->IsOpen())
            Tap(s, s.ScreenPoint(*panel->visibleCards[static_cast<size_t>(i)]->GetNode()));
    if (panel->IsOpen() && panel->confirmButton && panel->confirmButton->GetNode()->ActiveInHierarchy())
        Tap(s, s.ScreenPoint(*panel->confirmButton->GetNode()));
    for (int i = 0; i < 5 && panel->IsOpen(); ++i) s.Frame();
    if (panel->IsOpen()) {
        engine::LogError("screen-bot: the card-choice panel stayed open after the choice");
        return false;
    }
    return true;
}

bool PointerDriver::Act(Session& s) {
    if (s.PendingChoice().open) return Choose(s);
    Battle* b = s.CurrentBattle();
    Player* human = s.Human();
    RunData* run = s.Run();
    HandControl* hand = Hand();
    if (!b || !human || !run || !hand) return false;
    if (b->roundNumber != round_ || b->currentPlayerIndex != player_) {
        round_ = b->roundNumber;
        player_ = b->currentPlayerIndex;
        actions_ = 0;
    }
    BattleMenu* menu = BattleMenu::Instance;
    if (!menu->visualsControl->CanPlayerInterract() && b->currentStep != GameStep::WarcryTrigger) return false;
    const bool humansTurn = b->currentPlayerIndex == human->playerIndex;
    switch (b->currentStep) {
        case GameStep::Main: {
            if (!humansTurn) return false;
            if (++actions_ > kActionsPerTurn) return EndStep(s);
            auto command = StrategyMainCommand(*strategy_, *run);
            if (!command) return EndStep(s);
            CardPtr card = run->GetCardBySaveID(command->cardSaveID);
            TargetPtr target = card ? MatchingTarget(*card, command->target.get()) : nullptr;
            if (!target) return EndStep(s);
            return PlayCard(s, card, target, "playing " + card->GetClassName());
        }
        case GameStep::WarcryTrigger: {
            if (!humansTurn || !hand->HoldsTargetingOrigin()) return false;
            CardPtr card = run->GetCardBySaveID(b->PendingWarcryCardSaveID());
            if (!card) return false;
            TargetPtr chosen = strategy_->ChooseWarcryTarget(card);
            TargetPtr target = MatchingTarget(*card, chosen.get());
            auto to = target ? TargetPoint(s, *target) : std::nullopt;
            if (!to) return false;
            const size_t before = b->gameEvents.size();
            Move(s, *to);
            Tap(s, *to);
            return AwaitCommand(s, before, "a warcry target");
        }
        case GameStep::Attacking: {
            if (!humansTurn) return false;
            TargetPtr chosen = ++actions_ <= kActionsPerTurn ? strategy_->BuildAttackTarget(human) : nullptr;
            CardPtr attacker = chosen ? run->GetCardBySaveID(chosen->sourceCardSaveID) : nullptr;
            TargetPtr target = attacker ? MatchingTarget(*attacker, chosen.get()) : nullptr;
            if (!target) return EndStep(s);
            return PlayCard(s, attacker, target, "an attack by " + attacker->GetClassName());
        }
        case GameStep::Defending: {
            if (humansTurn) return false;
            auto blocker = strategy_->ChooseDefender(human);
            if (!blocker) return EndStep(s);
            TargetPtr target = MatchingTarget(*blocker, nullptr);
            if (!target) return EndStep(s);
            return PlayCard(s, blocker, target, "a block by " + blocker->GetClassName());
        }
        default:
            return false;
    }
}

}  // namespace fb::bot
