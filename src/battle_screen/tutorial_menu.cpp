/*
 * Shows the tutorial's panels over the battle screen and places them so that they stay on screen
 * and off the things the player needs to see. Broker messages subscribed in OnFirstActive drive
 * it: a showing method sets text, size, scale and position, then PointAt lines the arrow up with
 * its widget, then ClearOfAll moves the panel away from what it covers. Scripts first ask for a
 * widget's position, and HandOut remembers which widget that was. When a later message carries the
 * same position, HandedOut turns it back into the widget, so arrows and covered areas depend on
 * that earlier request.
 */
#include "battle_screen/tutorial_menu.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle_screen/battle_menu.h"
#include "battle_screen/visuals_control.h"
#include "engine/core/broker.h"
#include "engine/core/log.h"
#include "engine/sdl/scene.h"
#include "shell/canvas_fit.h"
#include "shell/input_words.h"
#include "game/card.h"
#include "game/game_events.h"
#include "game/player.h"
#include "game/run_data.h"
#include "game/unit.h"
#include "shell/menu_control.h"
#include "shell/popup.h"
#include "shell/screen_layout.h"
#include "shell/screen_nodes.h"
#include "shell/ui_events.h"

namespace fb {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Set in Awake. The destructor clears it only while it still names the object being destroyed, so
// a menu that has taken over stays registered.
TutorialMenu* TutorialMenu::Instance = nullptr;

namespace {

// Null when the panel is null, has no "Text" child, or that child has no rich text; callers test
// for it.
engine::RichText* TextOf(Node* panel) {
    Node* t = panel ? panel->Find("Text") : nullptr;
    return t ? t->GetComponent<engine::RichText>() : nullptr;
}

using WorldBox = TutorialMenu::Box;
// Takes two opposite corners and sorts them by min and max, because a turned node's corner 0 need
// not be its lower left. For the arrow's quarter and half turns the two corners still span the
// whole box.
WorldBox BoxOf(const Node& node) {
    Vec3 c[4];
    node.WorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::max(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y)};
}

// The zone's part of a slot's node name in the battle layout. Null means the zone has no slot to
// look up, and callers then answer with no position.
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

// The layout is loaded before the component is added, since Awake looks its panels up by name
// under this node. Null when the layout cannot be loaded.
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
    const std::string me = ScreenName();
    blockingPanel = FindNode(root, "BlockingPanel");
    instructionPanelLeft = FindNode(root, "InstructionPanelLeft");
    instructionPanelRight = FindNode(root, "InstructionPanelRight");
    // A missing panel is only logged. The menu keeps running, so code that uses these pointers has
    // to test them first.
    if (!blockingPanel || !instructionPanelLeft || !instructionPanelRight)
        engine::LogWarning("Tutorial overlay: the layout lacks its blocking or instruction panels");
    informationPanelCentre = FindWidget<engine::Button>(root, "InformationPanelCentre", me);
    informationPanelLeft = FindWidget<engine::Button>(root, "InformationPanelLeft", me);
    informationPanelRight = FindWidget<engine::Button>(root, "InformationPanelRight", me);
    informationPanelDown = FindWidget<engine::Button>(root, "InformationPanelDown", me);
    informationPanelUp = FindWidget<engine::Button>(root, "InformationPanelUp", me);
}

// The subscribed handlers capture this object, so they are removed here by owner before it goes
// away.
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
                       // Hiding comes first because the action may show the next panel; in the
                       // other order that new panel would be hidden at once.
                       HidePanels();
                       PerformAction();
                   },
                   this);
    auto& broker = engine::MessageBroker::Instance();
    broker.Subscribe<UIEventRenderingGameEvent>(this, [this](const UIEventRenderingGameEvent& m) {
        // Other rendered events are ignored; only the start of a tutorial opens this menu, with
        // every panel hidden until a script asks for one.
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
                // Same order as for a panel's click: hide first, then run the follow-up, which may
                // show something new.
                HidePanels();
                if (then) then();
            },
            m.wideSize);
        // Runs after the notification has been requested, because it works on the menu control's
        // current popup.
        ClearPrompt();
    });
    broker.Subscribe<UIEventSpawnExtraTutorialInfo>(this, [this](const UIEventSpawnExtraTutorialInfo& m) {
        engine::Button* panel = InformationPanel(m.infoType);
        if (!panel) return;
        // SpawnInformation returns nothing, so a longer list is the sign that a copy was made.
        // Without this test, back() would name an older copy or read an empty list.
        const size_t before = spawnedPanels.size();
        SpawnInformation(m.infoText, panel, m.infoPosition);
        if (spawnedPanels.size() == before) return;
        if (m.pointsAt) PointAt(spawnedPanels.back(), m.infoType, *m.pointsAt);
        ClearOfAll(spawnedPanels.back(), m.pointsAt);
    });
    broker.Subscribe<UIEventShowTutorialInstruction>(this, [this](const UIEventShowTutorialInstruction& m) {
        // Any type other than Left uses the right-hand panel.
        Node* panel = m.infoType == TutorialInfoType::Left ? instructionPanelLeft : instructionPanelRight;
        if (!panel) return;
        ShowInstruction(m.promptText, panel, m.infoPosition);
        ClearOfAll(panel, m.pointsAt, m.keepClear);
    });
    broker.Subscribe<UIEventShowTutorialInfo>(this, [this](const UIEventShowTutorialInfo& m) {
        engine::Button* panel = InformationPanel(m.infoType);
        if (!panel) return;
        ShowInformation(m.promptText, panel, m.infoPosition, m.actionToPerform, m.wideSize);
        // The arrow is lined up before the clearing step, which measures the arrow where it stands
        // and prefers moves that keep it on its widget.
        if (m.pointsAt) PointAt(panel->GetNode(), m.infoType, *m.pointsAt);
        ClearOfAll(panel->GetNode(), m.pointsAt);
    });
    broker.Subscribe<UIEventHideTutorialPanels>(this, [this](const UIEventHideTutorialPanels&) { HidePanels(); });
    broker.Subscribe<UIEventMenuClosed>(this, [this](const UIEventMenuClosed& m) {
        // The overlay closes together with the battle screen. Testing for null first keeps a
        // message without a menu from matching a battle menu that does not exist.
        if (m.basicMenu && m.basicMenu == BattleMenu::Instance) CloseMenu();
    });
}

// The result may be null when the layout lacks that panel, so each handler tests it before use.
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

// Input words are put in first, then card ids become names. Without a menu control the ids stay in
// the text as they are.
std::string TutorialMenu::Names(const std::string& text) {
    MenuControl* mc = Mc();
    const std::string worded = WithInputWords(text);
    return mc ? mc->ReplaceCardIDsWithNames(worded) : worded;
}

void TutorialMenu::SetText(Node* panel, const std::string& text) {
    if (engine::RichText* t = TextOf(panel)) {
        t->SetText(Names(text));
        t->SetFontSize(kFontSize);
    }
}

void TutorialMenu::HidePanels() {
    for (Node* copy : spawnedPanels) {
        // The map is keyed by node address, so the entry goes before the node does; a later node
        // at the same address would otherwise inherit the old aim.
        aimedBy_.erase(copy);
        Node::Destroy(copy);
    }
    spawnedPanels.clear();
    for (Node* n : {blockingPanel, instructionPanelLeft, instructionPanelRight})
        if (n) n->SetActive(false);
    for (engine::Button* b : {informationPanelCentre, informationPanelLeft, informationPanelRight, informationPanelDown,
                              informationPanelUp})
        if (b) b->GetNode()->SetActive(false);
}

void TutorialMenu::PerformAction() {
    if (!actionToPerform) return;
    // The action is moved out and the member cleared before the call, because the action may show
    // another panel and store its own follow-up. Clearing afterwards would wipe that one out. The
    // explicit null is needed as well, since a moved-from function need not be empty.
    auto action = std::move(actionToPerform);
    actionToPerform = nullptr;
    action();
}

// The order matters: the style resets the panel's size, the width is set after it, the scale is
// worked out from that width, and the position is corrected last. In the compact form
// PlaceAboveBoard replaces both x and y, so the given position and the sideways shift decide the
// place only in the full form.
void TutorialMenu::ShowInstruction(const std::string& textToShow, Node* panel, Vec3 position) {
    if (!panel) return;
    panel->SetActive(true);
    panel->SetWorldPosition(position);
    SetText(panel, textToShow);
    const bool compact = BattleMenu::Instance && BattleMenu::Instance->IsOpen();
    SetInstructionStyle(panel, compact);
    // Only the width is chosen here. The height is kept for now, and the compact form gets its own
    // from PlaceAboveBoard.
    panel->SetRectSize({compact ? 2700.0f : 1200.0f, panel->RectSize().y});
    ScaleForScreen(panel);
    // In layout units and towards the middle: the right panel moves 200 left, the left panel 200
    // right.
    const float shift = panel == instructionPanelRight ? -200.0f : 200.0f;
    panel->SetAnchoredPosition(panel->AnchoredPosition() + Vec2{shift, 0});
    if (compact) PlaceAboveBoard(panel);
    KeepOnScreen(panel);
}

// Switches an instruction panel between its full look and the compact one used while the battle is
// open. Both directions work from the recorded style, so repeated calls do not add up.
void TutorialMenu::SetInstructionStyle(Node* panel, bool compact) {
    auto* frame = panel->GetComponent<engine::Image>();
    auto* group = panel->GetComponent<engine::VerticalLayoutGroup>();
    auto* fitter = panel->GetComponent<engine::ContentSizeFitter>();
    // The panel's own look is recorded once, before the first change to it. Recording it again
    // later could store the compact look as the panel's own.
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
        // The compact form borrows the centre panel's frame and falls back on its own sprite when
        // that panel or its image is missing.
        frame->sprite = compact && centreFrame ? centreFrame->sprite : own.sprite;
        frame->borderScale = compact ? kFrameBorderUnits / CompactFrameScale : own.borderScale;
    }
    if (group) group->padding = compact ? engine::Padding{60, 60, 30, 30} : own.padding;
    // The fitter is off in the compact form, where PlaceAboveBoard sets the height by hand and a
    // fitter would compete with it.
    if (fitter) fitter->SetEnabled(!compact);
    // Brings back the recorded height too, so that a height set for an earlier compact text does
    // not carry over. The caller sets the width afterwards.
    panel->SetRectSize(own.size);
}

// Sets the height to the padding plus what the text needs at the panel's inner width, so the width
// must already be final. Then it centres the panel on world x 0 and rests its bottom edge on the
// line above the board.
void TutorialMenu::PlaceAboveBoard(Node* panel) {
    auto* group = panel->GetComponent<engine::VerticalLayoutGroup>();
    const engine::Padding pad = group ? group->padding : engine::Padding{};
    float height = pad.top + pad.bottom;
    if (engine::RichText* t = TextOf(panel)) height += t->PreferredHeight(panel->RectSize().x - pad.left - pad.right);
    panel->SetRectHeight(height);
    // The corners are read next, and they would still show the old height without a rebuild.
    engine::Layout::Rebuild(panel);
    const WorldBox box = BoxOf(*panel);
    Vec3 p = panel->WorldPosition();
    // Moves by the box's middle and not by the node's position, so the pivot does not matter: a
    // box from 1 to 5 moves by -3 and then spans -2 to 2.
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
    // Replaces a follow-up that is still waiting, even with an empty one. A missing panel returns
    // before this and leaves the waiting one in place.
    actionToPerform = std::move(action);
    Node* node = panel->GetNode();
    // An earlier showing may have turned this panel's arrow to another side; it goes back to the
    // layout's pose before the panel is placed again.
    RestorePointer(node);
    node->SetActive(true);
    node->SetWorldPosition(position);
    SetText(node, promptText);
    if (Node* hint = node->Find("ContinueHint"))
        if (auto* t = hint->GetComponent<engine::RichText>(); t && Mc())
            t->SetText(WithInputWords(Mc()->GetLocalizedString("TutorialTapToContinue")));
    if (blockingPanel) blockingPanel->SetActive(true);
    node->SetRectSize({wideSize ? 1800.0f : 1200.0f, node->RectSize().y});
    ScaleForScreen(node);
    // Moves the panel away from the side its arrow points to. The wide form moves 300 more, half
    // of the 600 it gains in width.
    const float shift = wideSize ? 500.0f : 200.0f;
    if (panel == informationPanelRight) node->SetAnchoredPosition(node->AnchoredPosition() + Vec2{-shift, 0});
    if (panel == informationPanelLeft) node->SetAnchoredPosition(node->AnchoredPosition() + Vec2{shift, 0});
    KeepOnScreen(node);
}

// Makes a label from one of the information panels, leaving the panel itself as it is, so that
// several can be shown at once. HidePanels destroys the copies.
void TutorialMenu::SpawnInformation(const std::string& promptText, engine::Button* panel, Vec3 position) {
    if (!panel) return;
    // The copy takes over the arrow's present pose, so the template's arrow is put back before
    // copying.
    RestorePointer(panel->GetNode());
    Node* copy = Node::Instantiate(*panel->GetNode(), GetNode());
    if (!copy) return;
    copy->SetName(panel->GetNode()->Name() + "Copy");
    copy->SetActive(true);
    copy->SetWorldPosition(position);
    SetText(copy, promptText);
    if (Node* second = copy->Child(1)) second->SetActive(false);
    if (auto* b = copy->GetComponent<engine::Button>()) b->interactable = false;  // a copy is not clicked
    spawnedPanels.push_back(copy);
    // A copy is a label: at most 950 wide, and no wider than its words, so that it stays off
    // what lies beside the thing it names.
    float width = 950.0f;
    auto* group = copy->GetComponent<engine::VerticalLayoutGroup>();
    // With short words the label shrinks to text, padding and slack; with long ones the limit of
    // 950 holds.
    if (engine::RichText* t = TextOf(copy); t && group)
        width = std::min(width, t->PreferredWidth() + group->padding.left + group->padding.right + kLabelSlack);
    copy->SetRectSize({width, copy->RectSize().y});
    ScaleForScreen(copy, 3);  // copies label things side by side, up to one a lane
    if (panel == informationPanelRight) copy->SetAnchoredPosition(copy->AnchoredPosition() + Vec2{-75, 0});
    if (panel == informationPanelLeft) copy->SetAnchoredPosition(copy->AnchoredPosition() + Vec2{75, 0});
    KeepOnScreen(copy);
}

// Needs the panel's final width, because the scale is limited by it. On a screen at least as wide
// as it is high, the scale is 1.
void TutorialMenu::ScaleForScreen(Node* panel, int across) {
    // Held upright, the canvas is as wide as a wide screen's but seen much smaller: the panels
    // grow like the other controls, as far as the width allows.
    float scale = 1;
    engine::Scene* scene = engine::Scene::Current();
    const float width = panel->RectSize().x, canvasWidth = GetNode()->RectSize().x;
    if (scene && scene->ScreenSize().y > scene->ScreenSize().x && width > 0 && canvasWidth > 0) {
        const Vec2 screen = scene->ScreenSize();
        // The canvas is shared between `across` panels, less 80 for margins. With a canvas 3000
        // wide and three across, the room is 920: a panel 600 wide may grow to about 1.53 times,
        // while one 950 wide would get 0.97 and is held at 1.
        const float room = canvasWidth / static_cast<float>(std::max(across, 1)) - 80;
        scale = std::max(1.0f, std::min(CanvasAspectFit::InterfaceScale(screen.x / screen.y), room / width));
    }
    panel->SetLocalScale(scale);
}

// Moves the panel by the smallest shift that brings its box inside the canvas. The arrow standing
// outside the panel is not part of that box.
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
        // The upper edge is corrected first and the lower edge second, so the lower one wins when
        // the panel is larger than the canvas. With a canvas from 0 to 10 and a panel from 4 to
        // 16, the first step gives -6, which would put the near edge at -2; the second makes it
        // -4, and the panel spans 0 to 12.
        float s = get(pc[2]) > get(cc[2]) ? get(cc[2]) - get(pc[2]) : 0.0f;
        if (get(cc[0]) > get(pc[0]) + s) s = get(cc[0]) - get(pc[0]);
        (axis == 0 ? shift.x : shift.y) = s;
    }
    if (shift.x != 0 || shift.y != 0) panel->SetWorldPosition(panel->WorldPosition() + shift);
}

// Does nothing when the panel has no active arrow, or when the position was not handed out as a
// widget's or has since been dropped from the list.
void TutorialMenu::PointAt(Node* panel, TutorialInfoType type, Vec3 widgetCentre) {
    Node* pointer = panel ? panel->Find("Pointer") : nullptr;
    Node* target = HandedOut(widgetCentre);
    if (!pointer || !pointer->ActiveSelf() || !target) return;
    engine::Layout::Rebuild(panel);
    // The arrow's tip is the far edge of its box, toward the side it points to; it goes to the
    // edge of the widget that faces the panel, wherever the screen's shape put the two.
    const WorldBox tip = BoxOf(*pointer), aim = BoxOf(*target);
    Vec3 shift{0, 0, 0};
    // Only the axis the arrow points along is changed; the other keeps the position the script
    // gave. For Left, a widget whose right edge is at 3 and a tip at 5 give a shift of -2.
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

namespace {

// The area's two corners may come in either order, as AreaOfNode passes them on unsorted, so they
// are sorted here.
WorldBox BoxOfArea(const WorldArea& a) {
    return {std::min(a.min.x, a.max.x), std::max(a.min.x, a.max.x), std::min(a.min.y, a.max.y),
            std::max(a.min.y, a.max.y)};
}
WorldArea AreaOfNode(const Node& n) {
    Vec3 c[4];
    n.WorldCorners(c);
    return {c[0], c[2]};
}
WorldBox Shifted(WorldBox b, float dx, float dy) { return {b.left + dx, b.right + dx, b.bottom + dy, b.top + dy}; }
// Overlapping by more than a hair (boxes that touch do not cover each other).
bool Overlap(const WorldBox& a, const WorldBox& b) {
    constexpr float kHair = 1e-3f;
    return a.left < b.right - kHair && b.left < a.right - kHair && a.bottom < b.top - kHair && b.bottom < a.top - kHair;
}
// The nearest node with a canvas, starting from the node itself, or the topmost ancestor when
// there is none.
Node* CanvasOf(Node* n) {
    while (n->Parent() && !n->GetComponent<engine::Canvas>()) n = n->Parent();
    return n;
}
// Whether an arrow beside its panel still touches the aimed box, with its middle inside the
// aimed box's span across the arrow's direction.
bool ArrowReaches(const WorldBox& arrow, const WorldBox& panel, const WorldBox& aimed) {
    // A tip lined up exactly with the widget's edge overlaps it by nothing, so the aimed box is
    // widened a little to let touching count.
    constexpr float kTouch = 0.02f;
    const WorldBox near{aimed.left - kTouch, aimed.right + kTouch, aimed.bottom - kTouch, aimed.top + kTouch};
    if (!Overlap(arrow, near)) return false;
    const float midX = (arrow.left + arrow.right) / 2, midY = (arrow.bottom + arrow.top) / 2;
    // An arrow whose middle lies left or right of the panel points sideways, so its height is
    // compared with the widget; otherwise its horizontal middle is.
    const bool beside = midX < panel.left || midX > panel.right;
    return beside ? midY > aimed.bottom && midY < aimed.top : midX > aimed.left && midX < aimed.right;
}

}  // namespace

// Moves the panel to the nearest place where its box covers none of the areas, turning its arrow
// if needed. `aimed` is the box the arrow should keep touching; null means the arrow plays no part
// in the choice.
void TutorialMenu::KeepClear(Node* panel, const std::vector<WorldArea>& areas, const WorldArea* aimed) {
    if (!panel) return;
    engine::Layout::Rebuild(panel);
    const WorldBox box = BoxOf(*panel);
    std::vector<WorldBox> boxes;
    for (const WorldArea& a : areas) boxes.push_back(BoxOfArea(a));
    auto covers = [&](const WorldBox& b) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const WorldBox& a) { return Overlap(a, b); });
    };
    // A panel that covers nothing stays where it is, whether or not its arrow reaches the widget.
    if (!covers(box)) return;
    Node* pointer = panel->Find("Pointer");
    const bool pointing = aimed && pointer && pointer->ActiveSelf();
    const WorldBox arrow = pointing ? BoxOf(*pointer) : WorldBox{};
    const WorldBox aim = aimed ? BoxOfArea(*aimed) : WorldBox{};
    // How far the arrow's tip stands out of the panel.
    const float reach = pointing ? std::max({box.left - arrow.left, arrow.right - box.right, box.bottom - arrow.bottom,
                                             arrow.top - box.top, 0.0f})
                                 : 0.0f;
    // Candidate moves along each axis: none, beside each area on either side, against the
    // screen's edges, and an arrow's length off the aimed widget; every pair is tried and the
    // shortest clear one on screen is taken.
    const WorldBox screen = BoxOf(*CanvasOf(panel));
    // Zero is a candidate on both axes, so a move along one axis alone is among the pairs tried.
    std::vector<float> xs{0, screen.left - box.left, screen.right - box.right};
    std::vector<float> ys{0, screen.bottom - box.bottom, screen.top - box.top};
    for (const WorldBox& a : boxes) {
        // For an area from 4 to 6, a panel from 5 to 9 and a gap of 0.1, the two moves are -5.1,
        // which puts the panel's right edge at 3.9, and 1.1, which puts its left edge at 6.1.
        xs.push_back(a.left - kClearGap - box.right);
        xs.push_back(a.right + kClearGap - box.left);
        ys.push_back(a.bottom - kClearGap - box.top);
        ys.push_back(a.top + kClearGap - box.bottom);
    }
    if (pointing) {
        // These places leave just the arrow's length between panel and widget, which is what
        // FacingSide looks for. With a reach of 1 and a widget starting at 4, the panel's right
        // edge goes to 3.
        xs.push_back(aim.left - reach - box.right);
        xs.push_back(aim.right + reach - box.left);
        ys.push_back(aim.bottom - reach - box.top);
        ys.push_back(aim.top + reach - box.bottom);
    }
    // Lets a panel lying flush with the screen's edge pass despite rounding.
    constexpr float kEdge = 1e-3f;
    constexpr float kTurned = 2.0f;     // an arrow moved to another side of its panel costs this much more
    constexpr float kArrowLost = 1e4f;  // a place where no arrow can reach comes last
    float bestCost = std::numeric_limits<float>::infinity(), bestX = 0, bestY = 0;
    std::optional<PointerSide> bestTurn;
    for (float dx : xs)
        for (float dy : ys) {
            const WorldBox moved = Shifted(box, dx, dy);
            if (moved.left < screen.left - kEdge || moved.right > screen.right + kEdge ||
                moved.bottom < screen.bottom - kEdge || moved.top > screen.top + kEdge || covers(moved))
                continue;
            float cost = std::hypot(dx, dy);
            std::optional<PointerSide> turn;
            if (pointing && !ArrowReaches(Shifted(arrow, dx, dy), moved, aim)) {
                turn = FacingSide(moved, aim, reach, arrow);
                // With the penalty, a move of 1.5 that needs a turn costs 3.5 and loses to a move
                // of 3 that keeps the arrow as it is. A place without a reachable side is still
                // taken when nothing better is clear.
                cost += turn ? kTurned : kArrowLost;
            }
            // A tie keeps the pair found first.
            if (cost < bestCost) {
                bestCost = cost;
                bestX = dx;
                bestY = dy;
                bestTurn = turn;
            }
        }
    // No clear place on the screen exists among the candidates, so the panel stays where it was,
    // still covering something.
    if (bestCost == std::numeric_limits<float>::infinity()) return;
    panel->SetWorldPosition(panel->WorldPosition() + Vec3{bestX, bestY, 0});
    // The turn comes after the move, because TurnPointer measures the panel where it now stands.
    if (bestTurn) TurnPointer(panel, pointer, *bestTurn, aim);
}

// The first call for an arrow records its pose and later calls put it back. It therefore has to
// run before TurnPointer first changes that arrow, which is why both methods that show information
// panels call it early.
void TutorialMenu::RestorePointer(Node* panel) {
    Node* pointer = panel ? panel->Find("Pointer") : nullptr;
    if (!pointer) return;
    auto it = pointerPoses_.find(pointer);
    if (it == pointerPoses_.end()) {
        pointerPoses_.emplace(pointer, PointerPose{pointer->AnchorMin(), pointer->AnchorMax(), pointer->AnchoredPosition(),
                                                   pointer->LocalRotationZ()});
        return;
    }
    const PointerPose& pose = it->second;
    pointer->SetAnchors(pose.anchorMin, pose.anchorMax);
    pointer->SetAnchoredPosition(pose.position);
    pointer->SetLocalRotationZ(pose.rotation);
}

// Finds the side of the panel that stands one arrow length from the widget and shares enough of
// its edge with it. No value when there is no such side.
std::optional<TutorialMenu::PointerSide> TutorialMenu::FacingSide(const WorldBox& panel, const WorldBox& aim, float reach,
                                                                 const WorldBox& arrow) {
    constexpr float kSlack = 0.02f;
    // The arrow's half width along the side it would stand on.
    const float half = std::min(arrow.right - arrow.left, arrow.top - arrow.bottom) / 2;
    // The arrow's middle must stay half its width inside the panel's ends and also lie within the
    // widget. With a panel from 0 to 10 and a half width of 1, a widget starting at 8 leaves 8 to
    // 9 and passes; one starting at 9.5 leaves nothing.
    auto spans = [half](float lo, float hi, float aimLo, float aimHi) {
        return std::max(lo + half, aimLo) < std::min(hi - half, aimHi);
    };
    if (std::abs(aim.bottom - panel.top - reach) < kSlack && spans(panel.left, panel.right, aim.left, aim.right))
        return PointerSide::Up;
    if (std::abs(panel.bottom - aim.top - reach) < kSlack && spans(panel.left, panel.right, aim.left, aim.right))
        return PointerSide::Down;
    if (std::abs(aim.left - panel.right - reach) < kSlack && spans(panel.bottom, panel.top, aim.bottom, aim.top))
        return PointerSide::Right;
    if (std::abs(panel.left - aim.right - reach) < kSlack && spans(panel.bottom, panel.top, aim.bottom, aim.top))
        return PointerSide::Left;
    return std::nullopt;
}

// Sets the arrow to a fixed pose for the side, then slides it along that edge towards the widget.
// RestorePointer undoes this at the next showing.
void TutorialMenu::TurnPointer(Node* panel, Node* pointer, PointerSide side, const WorldBox& aim) {
    // The arrow of each side as the layout has it: its anchor on the panel's edge, standing 60
    // out, turned from pointing up.
    constexpr float kOut = 60;
    switch (side) {
        case PointerSide::Left:
            pointer->SetAnchors({0, 0.5f}, {0, 0.5f});
            pointer->SetAnchoredPosition({-kOut, 0});
            pointer->SetLocalRotationZ(90);
            break;
        case PointerSide::Right:
            pointer->SetAnchors({1, 0.5f}, {1, 0.5f});
            pointer->SetAnchoredPosition({kOut, 0});
            pointer->SetLocalRotationZ(-90);
            break;
        case PointerSide::Down:
            pointer->SetAnchors({0.5f, 0}, {0.5f, 0});
            pointer->SetAnchoredPosition({0, -kOut});
            pointer->SetLocalRotationZ(180);
            break;
        case PointerSide::Up:
            pointer->SetAnchors({0.5f, 1}, {0.5f, 1});
            pointer->SetAnchoredPosition({0, kOut});
            pointer->SetLocalRotationZ(0);
            break;
    }
    // Anchors and rotation have changed, so the layout is rebuilt before the arrow's new box is
    // read.
    engine::Layout::Rebuild(panel);
    // Along its edge, the arrow goes to the middle of what the panel and the widget share.
    const WorldBox box = BoxOf(*panel), arrow = BoxOf(*pointer);
    Vec3 shift{0, 0, 0};
    if (side == PointerSide::Up || side == PointerSide::Down) {
        const float half = (arrow.right - arrow.left) / 2;
        // With a panel from 0 to 10, a half width of 1 and a widget from 6 to 14, the shared
        // stretch is 6 to 9 and the arrow's middle goes to 7.5.
        const float mid = (std::max(box.left + half, aim.left) + std::min(box.right - half, aim.right)) / 2;
        shift.x = mid - (arrow.left + arrow.right) / 2;
    } else {
        const float half = (arrow.top - arrow.bottom) / 2;
        const float mid = (std::max(box.bottom + half, aim.bottom) + std::min(box.top - half, aim.top)) / 2;
        shift.y = mid - (arrow.bottom + arrow.top) / 2;
    }
    pointer->SetWorldPosition(pointer->WorldPosition() + shift);
}

// Node names looked up in the battle's layout. A name that is not found there is passed over
// without a message, so a renamed control would no longer be kept clear.
const std::vector<std::string>& TutorialMenu::HudControlNames() {
    static const std::vector<std::string> names = {"ManaHolder",   "DrawPileButton",      "DiscardPileButton",
                                                   "ManaHolderAI", "EnemyDrawPileButton", "EnemyDiscardPileButton",
                                                   "EndTurnButton", "SettingsButton"};
    return names;
}

// Gathers the visible battle controls while the battle is open, and the active labels. `except` is
// the panel about to be moved: counted as an area, it would cover itself and be moved without
// need.
std::vector<WorldArea> TutorialMenu::AreasToKeepClear(const Node* except) const {
    std::vector<WorldArea> out;
    if (BattleMenu* battle = BattleMenu::Instance; battle && battle->IsOpen() && battle->GetNode())
        for (const std::string& name : HudControlNames())
            if (Node* n = battle->GetNode()->Find(name); n && n->ActiveInHierarchy() && n->HasRect())
                out.push_back(AreaOfNode(*n));
    for (Node* copy : spawnedPanels)
        if (copy && copy != except && copy->ActiveSelf()) out.push_back(AreaOfNode(*copy));
    return out;
}

// No value when there is no position, when no widget was handed out for it, or when the widget has
// no rectangle.
std::optional<WorldArea> TutorialMenu::AimedArea(const std::optional<Vec3>& widgetCentre) const {
    Node* widget = widgetCentre ? HandedOut(*widgetCentre) : nullptr;
    if (!widget || !widget->HasRect()) return std::nullopt;
    return AreaOfNode(*widget);
}

Node* TutorialMenu::AimedWidget(const Node* panel) const {
    auto it = aimedBy_.find(panel);
    return it == aimedBy_.end() ? nullptr : it->second.Get();
}

// The panel must not be null. It collects the areas to avoid, notes which widget the panel is
// about, and leaves the move to KeepClear.
void TutorialMenu::ClearOfAll(Node* panel, const std::optional<Vec3>& widgetCentre, const std::optional<WorldArea>& alsoClear) {
    std::vector<WorldArea> areas = AreasToKeepClear(panel);
    if (alsoClear) areas.push_back(*alsoClear);
    // A panel with an arrow leaves what it points at in sight, and an instruction what it asks
    // for; a label without an arrow (a lane's name) stands on the place it names.
    Node* pointer = panel->Find("Pointer");
    const bool instruction = panel == instructionPanelLeft || panel == instructionPanelRight;
    const std::optional<WorldArea> aimed =
        instruction || (pointer && pointer->ActiveSelf()) ? AimedArea(widgetCentre) : std::nullopt;
    // The aimed widget is also an area to avoid, so the panel's body stays off it while the arrow
    // touches it.
    if (aimed) areas.push_back(*aimed);
    // The aim is noted even for a label without an arrow. A showing without a widget erases the
    // entry, since the fixed panels are reused and would keep the aim of their last text.
    if (Node* widget = widgetCentre ? HandedOut(*widgetCentre) : nullptr)
        aimedBy_[panel] = widget->Ref();
    else
        aimedBy_.erase(panel);
    KeepClear(panel, areas, aimed ? &*aimed : nullptr);
}

// A popup that is already closing counts as none, so it is not moved any more.
Node* TutorialMenu::PromptFrame() const {
    MenuControl* mc = Mc();
    Popup* popup = mc ? mc->currentPopup : nullptr;
    return popup && !popup->isClosing ? popup->mainFrame : nullptr;
}

void TutorialMenu::ClearPrompt() {
    Node* frame = PromptFrame();
    if (!frame) return;
    // Measured at the size it grows to.
    const float growing = frame->LocalScale().x;
    frame->SetLocalScale(Popup::FrameScale());
    KeepClear(frame, AreasToKeepClear(nullptr));
    frame->SetLocalScale(growing);
}

// ---- what the scripts ask of the battle screen ----

Node* TutorialMenu::BattleNode(const std::string& name) const {
    BattleMenu* battle = BattleMenu::Instance;
    return battle && battle->GetNode() ? battle->GetNode()->Find(name) : nullptr;
}

std::optional<Vec3> TutorialMenu::WidgetPosition(tutorial::Anchor anchor) {
    // Indexed by the anchor's numeric value without a range check, so the order here must follow
    // the enum, and a new anchor needs its name added.
    static constexpr const char* kNames[] = {"EndTurnButton", "DrawPileButton", "DiscardPileButton", "ManaText"};
    Node* n = BattleNode(kNames[static_cast<int>(anchor)]);
    if (!n) return std::nullopt;
    return HandOut(n);
}

std::optional<Vec3> TutorialMenu::BoardSlotPosition(int laneIndex, int playerIndex, CardLocation zone) {
    const char* zoneName = ZoneName(zone);
    if (!zoneName) return std::nullopt;
    // Player 0, lane 2 gives "Slot_0_Traps_2" for a trap and "Slot_0_Board_2_0" on the board,
    // where the name also carries a slot number and the first slot is meant.
    std::string name = "Slot_" + std::to_string(playerIndex) + "_" + zoneName + "_" + std::to_string(laneIndex);
    if (zone == CardLocation::Board) name += "_0";
    Node* n = BattleNode(name);
    if (!n) return std::nullopt;
    return HandOut(n);
}

std::optional<Vec3> TutorialMenu::CardWidgetPosition(int32_t saveID) {
    // A board card's widget stands on its slot; the slot is found from the card's own place.
    MenuControl* mc = Mc();
    // Without a menu control, a run or a card of that id there is no position, and the same holds
    // for a card without a player.
    CardPtr card = mc && mc->runData ? mc->runData->GetCardBySaveID(saveID) : nullptr;
    if (!card || !card->player) return std::nullopt;
    const char* zoneName = ZoneName(card->cardLocation);
    if (!zoneName) return std::nullopt;
    std::string name = "Slot_" + std::to_string(card->player->playerIndex) + "_" + zoneName + "_" + std::to_string(card->laneIndex);
    if (card->cardLocation == CardLocation::Board) {
        name += '_';
        // The slot number is held to 0 or 1, so a card with slot -1 is looked up at slot 0.
        name += std::to_string(std::clamp(card->slotIndex, 0, 1));
    }
    Node* n = BattleNode(name);
    if (!n) return std::nullopt;
    return HandOut(n);
}

// Searches from the newest entry, so when two widgets were handed out at the same position the
// later request wins. The position has to come back unchanged, as it is the only key.
Node* TutorialMenu::HandedOut(const Vec3& widgetCentre) const {
    for (auto it = handedOut_.rbegin(); it != handedOut_.rend(); ++it)
        if (it->first == widgetCentre) return it->second.Get();
    return nullptr;
}

// Remembers the widget under the position it returns. Beyond kHandedOutKept entries the oldest is
// dropped, and a script using that old position then gets neither an arrow nor a cleared widget.
Vec3 TutorialMenu::HandOut(Node* widget) {
    const Vec3 at = widget->WorldPosition();
    handedOut_.emplace_back(at, widget->Ref());
    if (handedOut_.size() > kHandedOutKept) handedOut_.erase(handedOut_.begin());
    return at;
}

// Like the two methods below, it does nothing when there is no battle menu or it has no visuals
// control.
void TutorialMenu::PauseReplay() {
    if (BattleMenu::Instance && BattleMenu::Instance->visualsControl) BattleMenu::Instance->visualsControl->PauseReplay();
}

// Resuming means asking the visuals control to process its events again; there is no separate
// paused state kept here.
void TutorialMenu::ResumeReplay() {
    if (BattleMenu::Instance && BattleMenu::Instance->visualsControl) BattleMenu::Instance->visualsControl->ProcessGameEvents();
}

void TutorialMenu::ShowNewEvents() {
    if (BattleMenu::Instance && BattleMenu::Instance->visualsControl) BattleMenu::Instance->visualsControl->ShowNewEvents();
}

}  // namespace fb
