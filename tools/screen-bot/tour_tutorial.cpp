// The tutorial follower (see tour_tutorial.h). It reads the lesson from the battle's own state:
// the restriction cards the computer holds, and what their hooks let the human do; then it
// finds the widgets of that card and target and gestures there. The rules are only asked, never
// told: every command reaches the battle through the screen.
#include "tour_tutorial.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "battle_screen/battle_menu.h"
#include "battle_screen/hand_control.h"
#include "battle_screen/tutorial_menu.h"
#include "battle_screen/visuals_control.h"
#include "battles/tutorial_messages.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/app.h"
#include "game/battle.h"
#include "game/dice.h"
#include "game/interfaces.h"
#include "game/modifier_order.h"
#include "game/player.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/adventure_menu.h"
#include "shell/collection_menu.h"
#include "shell/menu_control.h"
#include "shell/popup.h"
#include "shell/ui_events.h"
#include "shell/widgets/deck_widgets.h"
#include "shell/widgets/visible_card.h"

namespace fb::bot {

namespace {

// Game seconds a panel is read before its button is pressed, and before an instruction's
// picture is taken (it fades in).
constexpr double kReadSeconds = 0.6;
constexpr double kShotDelay = 0.5;

// The tutorial restriction in force: the computer's battle-modifier cards of a lesson's step.
std::string RestrictionInForce(const Battle& battle) {
    Player* computer = battle.GetPlayer(1);
    if (!computer) return {};
    for (const CardPtr& c : computer->GetCardsAtLocation(CardLocation::BattleModifiers))
        if (c->GetClassName().find("TutorialInstruction") != std::string::npos) return c->GetClassName();
    return {};
}

// What the hooks the battle screen asks let the human do; any refusal wins.
bool MayPickUp(const Battle& battle, Card& card) {
    for (const auto& m : ActiveModifiers<ICanPlayCardModifier>(battle))
        if (!m.hook->CanPlayCard(&card)) return false;
    return true;
}
bool MayEndTurn(const Battle& battle) {
    for (const auto& m : ActiveModifiers<IPreventEndTurn>(battle))
        if (!m.hook->CanEndTurn()) return false;
    return true;
}

// The first target the card may use (the targeting hooks already filter the list); for a hand
// card the first it can pay for.
TargetPtr FirstAllowedTarget(Card& card) {
    for (const TargetPtr& t : card.GetTargets(false))
        if (card.cardLocation != CardLocation::Hand || card.CanAffordCost(t)) return t;
    return nullptr;
}

TutorialMenu* Overlay() {
    TutorialMenu* t = TutorialMenu::Instance;
    return t && t->GetNode() && t->GetNode()->ActiveInHierarchy() ? t : nullptr;
}

// The prompt on screen (the controller's centre notification) when its button can be pressed.
engine::Button* OpenPrompt(Session& s) {
    Popup* p = s.Controller().currentPopup;
    if (!p || p->isClosing || !p->buttonTrue) return nullptr;
    engine::Button* b = p->buttonTrue;
    return b->GetNode()->ActiveInHierarchy() && b->IsInteractable() ? b : nullptr;
}

// The information panel of the overlay on screen, when there is one.
engine::Button* OpenInformation() {
    TutorialMenu* t = Overlay();
    if (!t) return nullptr;
    for (engine::Button* b : {t->informationPanelCentre, t->informationPanelLeft, t->informationPanelRight,
                              t->informationPanelDown, t->informationPanelUp})
        if (b && b->GetNode()->ActiveInHierarchy() && b->IsInteractable()) return b;
    return nullptr;
}

// Anything of the tutorial over the battle that a person waits for before touching the board:
// a prompt (also while it fades in or out) or an information panel with its blocking panel.
bool PanelOnScreen(Session& s) {
    if (s.Controller().currentPopup) return true;
    // A closed popup still fades out over the screen: a person waits until it is gone.
    if (engine::Node* root = s.Controller().GetNode())
        for (const auto& child : root->Children())
            if (child && child->ActiveInHierarchy() && child->GetComponent<Popup>()) return true;
    TutorialMenu* t = Overlay();
    if (!t) return false;
    if (t->blockingPanel && t->blockingPanel->ActiveInHierarchy()) return true;
    for (engine::Button* b : {t->informationPanelCentre, t->informationPanelLeft, t->informationPanelRight,
                              t->informationPanelDown, t->informationPanelUp})
        if (b && b->GetNode()->ActiveInHierarchy()) return true;
    return false;
}

bool InstructionShown() {
    TutorialMenu* t = Overlay();
    if (!t) return false;
    for (engine::Node* n : {t->instructionPanelLeft, t->instructionPanelRight})
        if (n && n->ActiveInHierarchy()) return true;
    return false;
}

}  // namespace

bool IsGuidedTutorial(const std::string& room) {
    return room == "Battle01" || room == "Battle02" || room == "Battle03" || room == "Battle04";
}

TutorialDriver::TutorialDriver(std::shared_ptr<PvEBattle> strategy, bool touch) : PointerDriver(std::move(strategy), touch) {
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventShowTutorialInstruction>(this, [this](const UIEventShowTutorialInstruction&) {
        ++instructions_;
        shotAt_ = -2;  // timed from the next frame that attends to it
        shotKind_ = "instruction";
    });
}

TutorialDriver::~TutorialDriver() { engine::MessageBroker::Instance().UnsubscribeOwner(this); }

void TutorialDriver::Picture(Session& s, const std::string& kind) {
    if (s.GetOptions().shots.empty()) return;
    char name[96];
    std::snprintf(name, sizeof name, "t%03d-%s-%s", ++shotIndex_, battle_.empty() ? "screen" : battle_.c_str(), kind.c_str());
    s.Shot(name);
}

void TutorialDriver::TakePendingShot(Session& s) {
    const double now = s.App().Time();
    if (shotAt_ == -2) shotAt_ = now + kShotDelay;
    if (shotAt_ >= 0 && now >= shotAt_) {
        shotAt_ = -1;
        Picture(s, shotKind_);
    }
}

bool TutorialDriver::DismissPanels(Session& s) {
    const double now = s.App().Time();
    engine::Button* button = OpenPrompt(s);
    const char* kind = "prompt";
    if (!button) {
        button = OpenInformation();
        kind = "information";
    }
    if (!button) {
        panelSeen_ = nullptr;
        return false;
    }
    if (button != panelSeen_) {
        panelSeen_ = button;
        panelSeenAt_ = now;
        return false;
    }
    if (now - panelSeenAt_ < kReadSeconds) return false;
    Picture(s, kind);
    panelSeen_ = nullptr;
    s.ClickNode(*button->GetNode());
    return true;
}

bool TutorialDriver::Attend(Session& s) {
    if (Battle* b = s.CurrentBattle(); b && b->runData && b->runData->currentRoom)
        battle_ = b->runData->currentRoom->GetUniqueID();
    TakePendingShot(s);
    return DismissPanels(s);
}

bool TutorialDriver::Act(Session& s) {
    // A panel being read first: the tutorial waits for it.
    if (PanelOnScreen(s)) return false;
    Battle* b = s.CurrentBattle();
    if (!b) return false;
    const std::string restriction = RestrictionInForce(*b);
    if (restriction.empty() || s.PendingChoice().open) return PointerDriver::Act(s);
    return ActUnderRestriction(s, restriction);
}

bool TutorialDriver::ActUnderRestriction(Session& s, const std::string& restriction) {
    Battle& b = *s.CurrentBattle();
    Player* human = s.Human();
    RunData* run = s.Run();
    BattleMenu* menu = BattleMenu::Instance;
    if (!human || !run || !menu || !menu->visualsControl) return false;
    if (!menu->visualsControl->CanPlayerInterract() && b.currentStep != GameStep::WarcryTrigger) return false;
    const bool humansTurn = b.currentPlayerIndex == human->playerIndex;
    const std::string under = " under " + restriction;

    // The first of the cards that has a target it may use, played there by pointer.
    auto playFirst = [&](const auto& cards, const char* what) -> std::optional<bool> {
        for (const auto& card : cards) {
            // The hand refuses to pick up a card the hooks refuse; board cards only have their targets limited.
            if (!card || (card->cardLocation == CardLocation::Hand && !MayPickUp(b, *card))) continue;
            if (TargetPtr t = FirstAllowedTarget(*card)) return PlayCard(s, card, t, what + card->GetClassName() + under);
        }
        return std::nullopt;
    };
    auto endStep = [&]() -> bool {
        if (!MayEndTurn(b)) {
            const std::string line = "screen-bot: nothing is allowed" + under + " in step " + std::string(ToString(b.currentStep));
            if (line != stuckLine_) engine::LogError(line);  // once; the stall ends the run
            stuckLine_ = line;
            return false;
        }
        return EndStep(s);
    };
    switch (b.currentStep) {
        case GameStep::Main: {
            if (!humansTurn) return false;
            if (auto r = playFirst(human->GetCardsAtLocation(CardLocation::Hand), "playing ")) return *r;
            if (MayEndTurn(b)) return EndStep(s);
            if (auto r = playFirst(human->GetBoardUnits(), "moving ")) return *r;
            if (auto r = playFirst(human->GetDice(), "placing ")) return *r;
            return endStep();
        }
        case GameStep::Attacking: {
            if (!humansTurn) return false;
            if (auto r = playFirst(human->GetBoardUnits(), "an attack by ")) return *r;
            return endStep();
        }
        case GameStep::Defending: {
            if (humansTurn) return false;
            if (auto r = playFirst(human->GetBoardUnits(), "a block by ")) return *r;
            return endStep();
        }
        case GameStep::WarcryTrigger: {
            HandControl* hand = menu->visualsControl->handControl ? static_cast<HandControl*>(menu->visualsControl->handControl) : nullptr;
            if (!humansTurn || !hand || !hand->HoldsTargetingOrigin()) return false;
            CardPtr card = run->GetCardBySaveID(b.PendingWarcryCardSaveID());
            TargetPtr target = card ? FirstAllowedTarget(*card) : nullptr;
            auto to = target ? TargetPoint(s, *target) : std::nullopt;
            if (!to) return false;
            const size_t before = b.gameEvents.size();
            Move(s, *to);
            Tap(s, *to);
            return AwaitCommand(s, before, "a warcry target of " + card->GetClassName() + under);
        }
        default:
            return PointerDriver::Act(s);
    }
}

bool TutorialDriver::WaitFor(Session& s, const std::function<bool()>& done, double seconds) {
    const double until = s.App().Time() + seconds;
    while (!done()) {
        if (s.App().Time() >= until) return false;
        s.Frame();
        TakePendingShot(s);
    }
    return true;
}

bool TutorialDriver::FollowDeckTutorial(Session& s, AdventureMenu& adventure, std::string& failure) {
    MenuControl& mc = s.Controller();
    battle_ = "DeckBuilding";
    auto* collection = mc.FindMenu<CollectionMenu>();
    auto lessonOver = [&] {
        return mc.settings.completedDeckTutorial && adventure.IsOpen() && (!collection || !collection->IsOpen());
    };
    // The lesson opens with an information panel over the adventure.
    if (!WaitFor(s, [&] { return OpenInformation() || OpenPrompt(s) || InstructionShown() || lessonOver(); }, 5)) {
        failure = "the deck-building lesson did not start over the adventure's sixth battle";
        return false;
    }
    const int first = instructions_;
    int done = 0;  // instructions of the lesson acted on
    const double until = s.App().Time() + 120;
    while (!lessonOver()) {
        if (s.App().Time() > until) {
            failure = "the deck-building lesson did not end (" + std::to_string(done) + " of its instructions followed)";
            return false;
        }
        s.Frame();
        TakePendingShot(s);
        if (DismissPanels(s) || panelSeen_) continue;
        const int shown = instructions_ - first;
        if (shown <= done || !InstructionShown() || shotAt_ != -1) {
            // After the last instruction the deck editor is left for the deck list, then the
            // collection closed, as a player leaves it.
            if (done >= 4 && collection && collection->IsOpen() && collection->backButton && OpenInformation() == nullptr &&
                !InstructionShown()) {
                WaitFor(s, [] { return false; }, 0.5);
                if (collection->IsOpen()) s.ClickNode(*collection->backButton->GetNode());
            }
            continue;
        }
        // A new instruction: the four of the lesson ask, in order, to open the deck builder, to
        // create a deck, to click a card into it and to leave.
        WaitFor(s, [] { return false; }, kReadSeconds);
        switch (done) {
            case 0:
                if (!adventure.deckBuilderButton) break;
                s.ClickNode(*adventure.deckBuilderButton->GetNode());
                break;
            case 1: {
                VisibleDeck* create = nullptr;
                if (collection)
                    for (VisibleCard* vc : collection->ActiveGridWidgets())
                        if (auto* vd = dynamic_cast<VisibleDeck*>(vc); vd && vd->createButton &&
                                                                      vd->createButton->GetNode()->ActiveInHierarchy())
                            create = vd;
                if (!create) {
                    failure = "no create-deck button in the deck builder";
                    return false;
                }
                s.ClickNode(*create->createButton->GetNode());
                break;
            }
            case 2: {
                VisibleCard* card = nullptr;
                if (collection)
                    for (VisibleCard* vc : collection->ActiveGridWidgets())
                        if (!dynamic_cast<VisibleDeck*>(vc) && vc->GetCard()) {
                            card = vc;
                            break;
                        }
                if (!card) {
                    failure = "no card widget to add to the new deck";
                    return false;
                }
                s.ClickNode(*card->GetNode());
                break;
            }
            default:
                if (collection && collection->backButton) s.ClickNode(*collection->backButton->GetNode());
                break;
        }
        ++done;
    }
    WaitFor(s, [] { return false; }, 0.8);
    Picture(s, "done");
    if (!adventure.startBattleButton || !adventure.startBattleButton->IsInteractable()) {
        failure = "the adventure's start button stays disabled after the deck-building lesson";
        return false;
    }
    return true;
}

}  // namespace fb::bot
