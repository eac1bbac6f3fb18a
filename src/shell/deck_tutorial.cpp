/*
 * Leads the player through building a deck, as a numbered series of panels laid over the adventure
 * and collection screens. A message that a certain adventure battle is shown starts it; from then
 * on NextStep shows one panel and arms one wait, and the end of that wait calls NextStep again.
 * Information panels wait for their own dismissal, instructions for the action they ask for.
 * Panels go to the tutorial overlay when something subscribes to its messages, otherwise to a
 * notification or a banner made here. Closing the collection during the lesson ends it and records
 * it as completed.
 */
#include "shell/deck_tutorial.h"

#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/widgets.h"
#include "shell/collection_menu.h"
#include "shell/input_words.h"
#include "shell/menu_control.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"
#include "shell/widgets/deck_widgets.h"
#include "shell/widgets/visible_card.h"

namespace fb {

using engine::Node;
using engine::Vec3;

namespace {

// A registered screen by its class name: the tutorial overlay lives in the battle screen's
// library, above the shell, so the lesson reaches it (and the adventure screen) by name.
BasicMenu* ScreenNamed(const std::string& name) {
    if (!Mc()) return nullptr;
    for (BasicMenu* m : Mc()->menues)
        if (m && m->ScreenName() == name) return m;
    return nullptr;
}
BasicMenu* Overlay() { return ScreenNamed("TutorialMenu"); }
engine::Button* AdventureButton(const char* name) {
    BasicMenu* adventure = ScreenNamed("AdventureMenu");
    return adventure ? FindWidget<engine::Button>(*adventure->GetNode(), name) : nullptr;
}

// The button of the deck list's create-deck widget, when the collection shows it.
engine::Button* CreateDeckButton() {
    auto* collection = Mc() ? Mc()->FindMenu<CollectionMenu>() : nullptr;
    if (!collection) return nullptr;
    // The grid holds card widgets or deck widgets, so the cast passes over the cards. A deck
    // widget counts when its create button exists and is active at this moment, hence the fresh
    // search on each call.
    for (VisibleCard* widget : collection->ActiveGridWidgets())
        if (auto* deck = dynamic_cast<VisibleDeck*>(widget);
            deck && deck->createButton && deck->createButton->GetNode()->ActiveInHierarchy())
            return deck->createButton;
    return nullptr;
}

// A missing button gives the origin, so a panel placed relative to it still appears, at its offset
// from the centre of the world.
Vec3 WorldOf(const engine::Button* b) { return b && b->GetNode() ? b->GetNode()->WorldPosition() : Vec3{0, 0, 0}; }

// Two opposite corners are enough to describe the rectangle. Without a button or a rect the result
// is empty, and the instruction is shown with no area to keep clear.
std::optional<WorldArea> AreaOf(const engine::Button* b) {
    if (!b || !b->GetNode() || !b->GetNode()->HasRect()) return std::nullopt;
    Vec3 c[4];
    b->GetNode()->WorldCorners(c);
    return WorldArea{c[0], c[2]};
}

}  // namespace

DeckTutorial* DeckTutorial::Install(Node& parent) {
    Node* n = parent.AddChild("DeckTutorial");
    return n->AddComponent<DeckTutorial>();
}

void DeckTutorial::Start() {
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventShowingAdventureBattle>(this, [this](const UIEventShowingAdventureBattle& m) { OnShowingAdventureBattle(m.battleIndexShown); });
    // The filter lets the closing of other menus pass without ending the lesson.
    broker.SubscribeWhere<UIEventMenuClosed>(
        this, [](const UIEventMenuClosed& m) { return m.basicMenu && dynamic_cast<CollectionMenu*>(m.basicMenu) != nullptr; },
        [this](const UIEventMenuClosed&) {
            if (inTutorial) EndTutorial();
        });
}

// The waits that NextStep places on the broker have this same owner, so they go together with the
// two subscriptions from Start.
void DeckTutorial::OnDestroy() { engine::MessageBroker::Instance().UnsubscribeOwner(this); }

// Starts the lesson when the shown battle has the tutorial's index, the settings do not mark it
// completed, and a PvE run is under way with exactly 5 battles completed. The message may come
// again in mid-lesson, and the lesson then begins anew from its first panel.
void DeckTutorial::OnShowingAdventureBattle(int battleIndexShown) {
    if (battleIndexShown != TutorialBattleIndex) return;
    MenuControl* mc = Mc();
    if (!mc || mc->settings.completedDeckTutorial) return;
    auto run = mc->runData;
    if (!run || !run->inRun || run->battlesCompleted != 5 || !run->isPvE) return;
    if (BasicMenu* overlay = Overlay()) overlay->ShowMenu(false);
    inTutorial = true;
    // Waits from an earlier pass may still be armed. They captured the old number, so after a
    // restart a wait from pass 1 finds pass 2 and does nothing.
    ++pass_;
    step = -1;
    NextStep();
}

bool DeckTutorial::OverlayListens() const {
    // One message type stands for the whole overlay: ShowInstruction relies on this test too,
    // although it publishes another type.
    return engine::MessageBroker::Instance().SubscriberCount<UIEventShowTutorialInfo>() > 0;
}

void DeckTutorial::ShowBanner(const std::string& text, Vec3 position) {
    HideBanner();
    MenuControl* mc = Mc();
    if (!mc || !mc->Root()) return;
    Node* n = mc->Root()->AddRectChild("DeckTutorialBanner");
    n->SetSizeDelta({1300, 300});
    n->SetWorldPosition(position);
    auto* panel = n->AddComponent<engine::Image>(engine::Resources::TryLoadSprite("Images/UI/PanelGold"));
    panel->type = engine::Image::Type::Sliced;
    // The panel lies over live controls, so its image must not catch the clicks the player is
    // being asked to make.
    panel->raycastTarget = false;
    Node* label = n->AddRectChild("Text");
    label->StretchToParent();
    // On a stretched rect the size is relative to the parent: 1300 by 300 less 80 and 60 leaves
    // 1220 by 240 for the text.
    label->SetSizeDelta({-80, -60});
    auto* t = label->AddComponent<engine::RichText>(text, 64);
    t->alignment = engine::TextAlign::Center;
    t->autoSize = true;
    t->color = engine::Color::Hex(0xFFF4D6);
    banner_ = n->Ref();
}

void DeckTutorial::HideBanner() {
    if (Node* n = banner_.Get()) Node::Destroy(n);
    banner_ = {};
}

// The step moves on when the player dismisses the panel, so the action travels with the message or
// the notification. The notification is centred and makes no use of `position`.
void DeckTutorial::ShowInfo(const char* term, Vec3 position) {
    if (!OverlayListens()) {
        Mc()->ShowCentreNotification(WithInputWords(Mc()->GetLocalizedString(term)), [this] { NextStep(); });
        return;
    }
    UIEventShowTutorialInfo m;
    m.promptText = Mc()->GetLocalizedString(term);
    m.infoPosition = position;
    m.infoType = TutorialInfoType::Centre;
    m.actionToPerform = [this] { NextStep(); };
    Publish(m);
}

// Carries no action, unlike ShowInfo: the caller has to arm a wait for the player's move, or the
// lesson stays at this step. The banner uses the text and position but not the panel type or the
// area to keep clear.
void DeckTutorial::ShowInstruction(const char* term, Vec3 position, int infoType, std::optional<WorldArea> keepClear) {
    if (!OverlayListens()) {
        ShowBanner(WithInputWords(Mc()->GetLocalizedString(term)), position);
        return;
    }
    UIEventShowTutorialInstruction m;
    m.promptText = Mc()->GetLocalizedString(term);
    m.infoPosition = position;
    m.infoType = static_cast<TutorialInfoType>(infoType);
    m.keepClear = keepClear;
    Publish(m);
}

void DeckTutorial::NextStep() {
    // Both forms of panel are cleared, whichever of them the last step used.
    Publish(UIEventHideTutorialPanels{});
    HideBanner();
    MenuControl* mc = Mc();
    if (!mc) return;
    auto& broker = engine::MessageBroker::Instance();
    // Each wait takes the first matching message after its panel appears.
    auto advanceIfRunning = [this, pass = pass_] {
        // `pass` is the number at the time the wait was armed. A wait that fires after the lesson
        // has ended or restarted is ignored.
        if (inTutorial && pass == pass_) NextStep();
    };
    // `step` already names the following panel before this one is shown, so a callback goes on
    // from the right place. On the first call `value` is -1 and `step` becomes 0.
    const int value = step++;
    switch (value) {
        case -1: ShowInfo("DeckBuildingTutorialInformation01", {0, 0, 0}); break;
        case 0: {
            // Every instruction leaves the control it asks for uncovered.
            engine::Button* deckBuilder = AdventureButton("DeckBuilderButton");
            // The panel stands 2.5 units to the left of the button: with the button at x = 4 it is
            // placed at x = 1.5.
            Vec3 at = WorldOf(deckBuilder) + Vec3{-2.5f, 0, 0};
            ShowInstruction("DeckBuildingTutorialInstruction01", at, static_cast<int>(TutorialInfoType::Right), AreaOf(deckBuilder));
            // Waits for the request to open the collection and not for the button itself, so
            // another way of opening it also moves the lesson on.
            broker.SubscribeOnce<UIEventShowCollection>(this, [advanceIfRunning](const UIEventShowCollection&) { advanceIfRunning(); });
            break;
        }
        case 1: ShowInfo("DeckBuildingTutorialInformation02", {0, 0, 0}); break;
        case 2:
            // The button can be looked up now because the collection was asked for at step 0; at
            // the start of the lesson it might not be on show.
            ShowInstruction("DeckBuildingTutorialInstruction02", {0, 1, 0}, static_cast<int>(TutorialInfoType::Left),
                            AreaOf(CreateDeckButton()));
            broker.SubscribeFirstWhere<VisibleCardInteraction>(
                this, [](const VisibleCardInteraction& m) { return m.interactionType == UIInteractionType::CreateDeck; },
                [advanceIfRunning](const VisibleCardInteraction&) { advanceIfRunning(); });
            break;
        case 3: ShowInfo("DeckBuildingTutorialInformation03", {0, 0, 0}); break;
        case 4: ShowInfo("DeckBuildingTutorialInformation04", {0, 0, 0}); break;
        case 5:
            ShowInstruction("DeckBuildingTutorialInstruction03", {0, 0, 0}, static_cast<int>(TutorialInfoType::Left));
            // The filter checks the kind of interaction and not which widget was clicked, so a
            // click on any card that sends this message will do.
            broker.SubscribeFirstWhere<VisibleCardInteraction>(
                this, [](const VisibleCardInteraction& m) { return m.interactionType == UIInteractionType::PointerClick; },
                [advanceIfRunning](const VisibleCardInteraction&) { advanceIfRunning(); });
            break;
        case 6: ShowInfo("DeckBuildingTutorialInformation05", {-3.5f, 0, 0}); break;
        case 7: ShowInfo("DeckBuildingTutorialInformation06", {-3.5f, 0, 0}); break;
        case 8: {
            auto* collection = mc->FindMenu<CollectionMenu>();
            engine::Button* back = collection ? collection->backButton : nullptr;
            ShowInstruction("DeckBuildingTutorialInstruction04", WorldOf(back) + Vec3{2.5f, -0.5f, 0},
                            static_cast<int>(TutorialInfoType::Left), AreaOf(back));
            // This wait sits on the button itself and not on the broker. Without a button nothing
            // is armed, and the lesson then ends when the collection closes.
            if (back) back->onClick.SubscribeOnce([advanceIfRunning] { advanceIfRunning(); }, this);
            break;
        }
        // After the last instruction `value` is 9 and lands here: the panels are gone, nothing new
        // is armed, and the closing of the collection calls EndTutorial.
        default: break;
    }
}

// Leaving the collection halfway counts as completed too, since the close handler calls this at
// whatever step the lesson has reached.
void DeckTutorial::EndTutorial() {
    MenuControl* mc = Mc();
    if (BasicMenu* overlay = Overlay()) overlay->HideMenu(false);
    HideBanner();
    inTutorial = false;
    if (!mc) return;
    // OnShowingAdventureBattle tests this flag, so it is written to the save file at once; the
    // lesson then stays finished after a restart.
    mc->settings.completedDeckTutorial = true;
    mc->dataControl.SaveData();
    if (engine::Button* start = AdventureButton("StartBattleButton")) start->interactable = true;
}

}  // namespace fb
