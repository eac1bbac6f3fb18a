#include "battle_screen/tutorial_menu.h"

#include <algorithm>

#include "battle_screen/battle_menu.h"
#include "battle_screen/visuals_control.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/scene.h"
#include "shell/canvas_fit.h"
#include "game/card.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/menu_control.h"
#include "shell/screen_layout.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

TutorialMenu* TutorialMenu::Instance = nullptr;

namespace {

MenuControl* Mc() { return MenuControl::Instance; }

engine::Button* ButtonNamed(Node& root, const char* name) {
    Node* n = root.Find(name);
    auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
    if (!b) engine::LogWarning(std::string("Tutorial overlay: no panel ") + name);
    return b;
}

engine::RichText* TextOf(Node* panel) {
    Node* t = panel ? panel->Find("Text") : nullptr;
    return t ? t->GetComponent<engine::RichText>() : nullptr;
}

// The x extent and the lower edge of a node in world units.
struct WorldBox {
    float left, right, bottom, top;
};
WorldBox BoxOf(const Node& node) {
    Vec3 c[4];
    node.WorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::max(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y)};
}

const char* ZoneName(CardLocation zone) {
    switch (zone) {
        case CardLocation::Traps: return "Traps";
        case CardLocation::Forts: return "Forts";
        case CardLocation::Shield: return "Shield";
        case CardLocation::Board: return "Board";
        default: return nullptr;
    }
}

}  // namespace

BasicMenu* TutorialMenu::Build(Node& screenNode) {
    if (!ScreenLayout::LoadScreen("TutorialMenu", screenNode)) return nullptr;
    return screenNode.AddComponent<TutorialMenu>();
}

TutorialMenu::TutorialMenu() = default;

TutorialMenu::~TutorialMenu() {
    if (Instance == this) Instance = nullptr;
    if (tutorial::GetScreenHooks() == this) tutorial::SetScreenHooks(nullptr);
}

void TutorialMenu::Awake() {
    Instance = this;
    tutorial::SetScreenHooks(this);
    Node& root = *GetNode();
    blockingPanel = root.Find("BlockingPanel");
    instructionPanelLeft = root.Find("InstructionPanelLeft");
    instructionPanelRight = root.Find("InstructionPanelRight");
    if (!blockingPanel || !instructionPanelLeft || !instructionPanelRight)
        engine::LogWarning("Tutorial overlay: the layout lacks its blocking or instruction panels");
    informationPanelCentre = ButtonNamed(root, "InformationPanelCentre");
    informationPanelLeft = ButtonNamed(root, "InformationPanelLeft");
    informationPanelRight = ButtonNamed(root, "InformationPanelRight");
    informationPanelDown = ButtonNamed(root, "InformationPanelDown");
    informationPanelUp = ButtonNamed(root, "InformationPanelUp");
}

void TutorialMenu::OnDestroy() {
    if (tutorial::GetScreenHooks() == this) tutorial::SetScreenHooks(nullptr);
    engine::MessageBroker::Instance().UnsubscribeOwner(this);
    BasicMenu::OnDestroy();
}

void TutorialMenu::OnFirstActive() {
    HidePanels();
    for (engine::Button* b : {informationPanelCentre, informationPanelLeft, informationPanelRight, informationPanelDown,
                              informationPanelUp})
        if (b) b->onClick.Subscribe(
                   [this] {
                       HidePanels();
                       PerformAction();
                   },
                   this);
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventRenderingGameEvent>(this, [this](const UIEventRenderingGameEvent& m) {
        if (!EventCast<GameEventTutorialStarted>(m.gameEvent)) return;
        ShowMenu(false);
        HidePanels();
    });
    broker.Subscribe<UIEventShowTutorialPrompt>(this, [this](const UIEventShowTutorialPrompt& m) {
        MenuControl* mc = Mc();
        if (!mc) return;
        auto then = m.actionToPerform;
        mc->ShowCentreNotification(
            Names(m.promptText),
            [this, then] {
                HidePanels();
                if (then) then();
            },
            m.wideSize);
    });
    broker.Subscribe<UIEventSpawnExtraTutorialInfo>(this, [this](const UIEventSpawnExtraTutorialInfo& m) {
        engine::Button* panel = InformationPanel(m.infoType);
        if (!panel) return;
        const size_t before = spawnedPanels.size();
        SpawnInformation(m.infoText, panel, m.infoPosition);
        if (m.pointsAt && spawnedPanels.size() > before) PointAt(spawnedPanels.back(), m.infoType, *m.pointsAt);
    });
    broker.Subscribe<UIEventShowTutorialInstruction>(this, [this](const UIEventShowTutorialInstruction& m) {
        Node* panel = m.infoType == TutorialInfoType::Left ? instructionPanelLeft : instructionPanelRight;
        ShowInstruction(m.promptText, panel, m.infoPosition);
        if (m.keepClear && panel) KeepClear(panel, *m.keepClear);
    });
    broker.Subscribe<UIEventShowTutorialInfo>(this, [this](const UIEventShowTutorialInfo& m) {
        engine::Button* panel = InformationPanel(m.infoType);
        if (!panel) return;
        ShowInformation(m.promptText, panel, m.infoPosition, m.actionToPerform, m.wideSize);
        if (m.pointsAt) PointAt(panel->GetNode(), m.infoType, *m.pointsAt);
    });
    broker.Subscribe<UIEventHideTutorialPanels>(this, [this](const UIEventHideTutorialPanels&) { HidePanels(); });
    broker.Subscribe<UIEventMenuClosed>(this, [this](const UIEventMenuClosed& m) {
        if (m.basicMenu && m.basicMenu == BattleMenu::Instance) CloseMenu();
    });
}

engine::Button* TutorialMenu::InformationPanel(TutorialInfoType type) const {
    switch (type) {
        case TutorialInfoType::Centre: return informationPanelCentre;
        case TutorialInfoType::Left: return informationPanelLeft;
        case TutorialInfoType::Right: return informationPanelRight;
        case TutorialInfoType::Down: return informationPanelDown;
        case TutorialInfoType::Up: return informationPanelUp;
    }
    return nullptr;
}

std::string TutorialMenu::Names(const std::string& text) {
    MenuControl* mc = Mc();
    return mc ? mc->ReplaceCardIDsWithNames(text) : text;
}

void TutorialMenu::SetText(Node* panel, const std::string& text) {
    if (engine::RichText* t = TextOf(panel)) {
        t->SetText(Names(text));
        t->SetFontSize(kFontSize);
    }
}

void TutorialMenu::HidePanels() {
    for (Node* copy : spawnedPanels) Node::Destroy(copy);
    spawnedPanels.clear();
    for (Node* n : {blockingPanel, instructionPanelLeft, instructionPanelRight})
        if (n) n->SetActive(false);
    for (engine::Button* b : {informationPanelCentre, informationPanelLeft, informationPanelRight, informationPanelDown,
                              informationPanelUp})
        if (b) b->GetNode()->SetActive(false);
}

void TutorialMenu::PerformAction() {
    if (!actionToPerform) return;
    auto action = std::move(actionToPerform);
    actionToPerform = nullptr;
    action();
}

void TutorialMenu::ShowInstruction(const std::string& textToShow, Node* panel, Vec3 position) {
    if (!panel) return;
    panel->SetActive(true);
    panel->SetWorldPosition(position);
    SetText(panel, textToShow);
    const bool compact = BattleMenu::Instance && BattleMenu::Instance->IsOpen();
    SetInstructionStyle(panel, compact);
    panel->SetRectSize({compact ? 2700.0f : 1200.0f, panel->RectSize().y});
    ScaleForScreen(panel);
    const float shift = panel == instructionPanelRight ? -200.0f : 200.0f;
    panel->SetAnchoredPosition(panel->AnchoredPosition() + Vec2{shift, 0});
    if (compact) PlaceAboveBoard(panel);
    KeepOnScreen(panel);
}

void TutorialMenu::SetInstructionStyle(Node* panel, bool compact) {
    auto* frame = panel->GetComponent<engine::Image>();
    auto* group = panel->GetComponent<engine::VerticalLayoutGroup>();
    auto* fitter = panel->GetComponent<engine::ContentSizeFitter>();
    auto it = instructionStyles.find(panel);
    if (it == instructionStyles.end()) {
        InstructionStyle s;
        if (frame) {
            s.sprite = frame->sprite;
            s.borderScale = frame->borderScale;
        }
        if (group) s.padding = group->padding;
        s.size = panel->RectSize();
        it = instructionStyles.emplace(panel, s).first;
    }
    const InstructionStyle& own = it->second;
    if (frame) {
        engine::Image* centreFrame = informationPanelCentre ? informationPanelCentre->GetNode()->GetComponent<engine::Image>() : nullptr;
        frame->sprite = compact && centreFrame ? centreFrame->sprite : own.sprite;
        frame->borderScale = compact ? kFrameBorderUnits / CompactFrameScale : own.borderScale;
    }
    if (group) group->padding = compact ? engine::Padding{60, 60, 30, 30} : own.padding;
    if (fitter) fitter->SetEnabled(!compact);
    panel->SetRectSize(own.size);
}

void TutorialMenu::PlaceAboveBoard(Node* panel) {
    auto* group = panel->GetComponent<engine::VerticalLayoutGroup>();
    const engine::Padding pad = group ? group->padding : engine::Padding{};
    float height = pad.top + pad.bottom;
    if (engine::RichText* t = TextOf(panel)) height += t->PreferredHeight(panel->RectSize().x - pad.left - pad.right);
    panel->SetRectHeight(height);
    engine::Layout::Rebuild(panel);
    const WorldBox box = BoxOf(*panel);
    Vec3 p = panel->WorldPosition();
    p.x += 0.0f - (box.left + box.right) / 2;
    // Held upright, the board is taller than the space above it: the panel stands above the
    // opponent's back row instead.
    std::optional<float> above;
    if (BattleMenu* battle = BattleMenu::Instance) above = battle->UprightAboveBoardY();
    p.y += above.value_or(AboveBoardHeight) - box.bottom;
    panel->SetWorldPosition(p);
}

void TutorialMenu::ShowInformation(const std::string& promptText, engine::Button* panel, Vec3 position,
                                   std::function<void()> action, bool wideSize) {
    if (!panel) return;
    actionToPerform = std::move(action);
    Node* node = panel->GetNode();
    node->SetActive(true);
    node->SetWorldPosition(position);
    SetText(node, promptText);
    if (blockingPanel) blockingPanel->SetActive(true);
    node->SetRectSize({wideSize ? 1800.0f : 1200.0f, node->RectSize().y});
    ScaleForScreen(node);
    const float shift = wideSize ? 500.0f : 200.0f;
    if (panel == informationPanelRight) node->SetAnchoredPosition(node->AnchoredPosition() + Vec2{-shift, 0});
    if (panel == informationPanelLeft) node->SetAnchoredPosition(node->AnchoredPosition() + Vec2{shift, 0});
    KeepOnScreen(node);
}

void TutorialMenu::SpawnInformation(const std::string& promptText, engine::Button* panel, Vec3 position) {
    if (!panel) return;
    Node* copy = Node::Instantiate(*panel->GetNode(), GetNode());
    if (!copy) return;
    copy->SetName(panel->GetNode()->Name() + "Copy");
    copy->SetActive(true);
    copy->SetWorldPosition(position);
    SetText(copy, promptText);
    if (Node* second = copy->Child(1)) second->SetActive(false);
    if (auto* b = copy->GetComponent<engine::Button>()) b->interactable = false;  // a copy is not clicked
    spawnedPanels.push_back(copy);
    copy->SetRectSize({950.0f, copy->RectSize().y});
    ScaleForScreen(copy, 3);  // copies label things side by side, up to one a lane
    if (panel == informationPanelRight) copy->SetAnchoredPosition(copy->AnchoredPosition() + Vec2{-75, 0});
    if (panel == informationPanelLeft) copy->SetAnchoredPosition(copy->AnchoredPosition() + Vec2{75, 0});
    KeepOnScreen(copy);
}

void TutorialMenu::ScaleForScreen(Node* panel, int across) {
    // Held upright, the canvas is as wide as a wide screen's but seen much smaller: the panels
    // grow like the other controls, as far as the width allows.
    float scale = 1;
    engine::Scene* scene = engine::Scene::Current();
    const float width = panel->RectSize().x, canvasWidth = GetNode()->RectSize().x;
    if (scene && scene->ScreenSize().y > scene->ScreenSize().x && width > 0 && canvasWidth > 0) {
        const Vec2 screen = scene->ScreenSize();
        const float room = canvasWidth / static_cast<float>(std::max(across, 1)) - 80;
        scale = std::max(1.0f, std::min(CanvasAspectFit::InterfaceScale(screen.x / screen.y), room / width));
    }
    panel->SetLocalScale(scale);
}

void TutorialMenu::KeepOnScreen(Node* panel) {
    engine::Layout::Rebuild(panel);
    Node* canvasNode = panel;
    while (canvasNode->Parent() && !canvasNode->GetComponent<engine::Canvas>()) canvasNode = canvasNode->Parent();
    Vec3 pc[4], cc[4];
    panel->WorldCorners(pc);
    canvasNode->WorldCorners(cc);
    // Corners: 0 lower-left, 2 upper-right.
    Vec3 shift{0, 0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        auto get = [axis](const Vec3& v) { return axis == 0 ? v.x : v.y; };
        float s = get(pc[2]) > get(cc[2]) ? get(cc[2]) - get(pc[2]) : 0.0f;
        if (get(cc[0]) > get(pc[0]) + s) s = get(cc[0]) - get(pc[0]);
        (axis == 0 ? shift.x : shift.y) = s;
    }
    if (shift.x != 0 || shift.y != 0) panel->SetWorldPosition(panel->WorldPosition() + shift);
}

void TutorialMenu::PointAt(Node* panel, TutorialInfoType type, Vec3 widgetCentre) {
    Node* pointer = panel ? panel->Find("Pointer") : nullptr;
    Node* target = nullptr;
    for (auto it = handedOut_.rbegin(); it != handedOut_.rend() && !target; ++it)
        if (it->first == widgetCentre) target = it->second.Get();
    if (!pointer || !pointer->ActiveSelf() || !target) return;
    engine::Layout::Rebuild(panel);
    // The arrow's tip is the far edge of its box, toward the side it points to; it goes to the
    // edge of the widget that faces the panel, wherever the screen's shape put the two.
    const WorldBox tip = BoxOf(*pointer), aim = BoxOf(*target);
    Vec3 shift{0, 0, 0};
    switch (type) {
        case TutorialInfoType::Left: shift.x = aim.right - tip.left; break;
        case TutorialInfoType::Right: shift.x = aim.left - tip.right; break;
        case TutorialInfoType::Down: shift.y = aim.top - tip.bottom; break;
        case TutorialInfoType::Up: shift.y = aim.bottom - tip.top; break;
        case TutorialInfoType::Centre: return;
    }
    panel->SetWorldPosition(panel->WorldPosition() + shift);
    KeepOnScreen(panel);
}

void TutorialMenu::KeepClear(Node* panel, const WorldArea& area) {
    engine::Layout::Rebuild(panel);
    const WorldBox box = BoxOf(*panel);
    const float left = std::min(area.min.x, area.max.x), right = std::max(area.min.x, area.max.x);
    const float bottom = std::min(area.min.y, area.max.y), top = std::max(area.min.y, area.max.y);
    if (box.right <= left || box.left >= right || box.top <= bottom || box.bottom >= top) return;
    // Below what it must leave uncovered, or above it when there is no room below.
    Node* canvasNode = panel;
    while (canvasNode->Parent() && !canvasNode->GetComponent<engine::Canvas>()) canvasNode = canvasNode->Parent();
    const WorldBox screen = BoxOf(*canvasNode);
    const float height = box.top - box.bottom;
    Vec3 p = panel->WorldPosition();
    if (bottom - kClearGap - height >= screen.bottom)
        p.y += bottom - kClearGap - box.top;
    else
        p.y += top + kClearGap - box.bottom;
    panel->SetWorldPosition(p);
    KeepOnScreen(panel);
}

// ---- what the scripts ask of the battle screen ----

Node* TutorialMenu::BattleNode(const std::string& name) const {
    BattleMenu* battle = BattleMenu::Instance;
    return battle && battle->GetNode() ? battle->GetNode()->Find(name) : nullptr;
}

std::optional<Vec3> TutorialMenu::WidgetPosition(tutorial::Anchor anchor) {
    static constexpr const char* kNames[] = {"EndTurnButton", "DrawPileButton", "DiscardPileButton", "ManaText"};
    Node* n = BattleNode(kNames[static_cast<int>(anchor)]);
    if (!n) return std::nullopt;
    return HandOut(n);
}

std::optional<Vec3> TutorialMenu::BoardSlotPosition(int laneIndex, int playerIndex, CardLocation zone) {
    const char* zoneName = ZoneName(zone);
    if (!zoneName) return std::nullopt;
    std::string name = "Slot_" + std::to_string(playerIndex) + "_" + zoneName + "_" + std::to_string(laneIndex);
    if (zone == CardLocation::Board) name += "_0";
    Node* n = BattleNode(name);
    if (!n) return std::nullopt;
    return HandOut(n);
}

std::optional<Vec3> TutorialMenu::CardWidgetPosition(int32_t saveID) {
    // A board card's widget stands on its slot; the slot is found from the card's own place.
    MenuControl* mc = Mc();
    CardPtr card = mc && mc->runData ? mc->runData->GetCardBySaveID(saveID) : nullptr;
    if (!card || !card->player) return std::nullopt;
    const char* zoneName = ZoneName(card->cardLocation);
    if (!zoneName) return std::nullopt;
    std::string name = "Slot_" + std::to_string(card->player->playerIndex) + "_" + zoneName + "_" + std::to_string(card->laneIndex);
    if (card->cardLocation == CardLocation::Board) {
        name += '_';
        name += std::to_string(std::clamp(card->slotIndex, 0, 1));
    }
    Node* n = BattleNode(name);
    if (!n) return std::nullopt;
    return HandOut(n);
}

Vec3 TutorialMenu::HandOut(Node* widget) {
    const Vec3 at = widget->WorldPosition();
    handedOut_.emplace_back(at, widget->Ref());
    if (handedOut_.size() > kHandedOutKept) handedOut_.erase(handedOut_.begin());
    return at;
}

void TutorialMenu::PauseReplay() {
    if (BattleMenu::Instance && BattleMenu::Instance->visualsControl) BattleMenu::Instance->visualsControl->PauseReplay();
}

void TutorialMenu::ResumeReplay() {
    if (BattleMenu::Instance && BattleMenu::Instance->visualsControl) BattleMenu::Instance->visualsControl->ProcessGameEvents();
}

void TutorialMenu::ShowNewEvents() {
    if (BattleMenu::Instance && BattleMenu::Instance->visualsControl) BattleMenu::Instance->visualsControl->ShowNewEvents();
}

}  // namespace fb
