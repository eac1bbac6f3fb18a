#include "battle_screen/support/tutorial_panels.h"

#include <algorithm>
#include <cmath>

#include "battle_screen/battle_menu.h"
#include "battle_screen/tutorial_menu.h"
#include "engine/sdl/widgets.h"
#include "shell/menu_control.h"
#include "shell/popup.h"

namespace fb::paneltest {

using engine::Node;
using engine::Vec3;

namespace {

constexpr float kHair = 1e-3f;
// An arrow's tip counts as reaching a widget this close to its edge (world units; a slot that
// glows as a target is drawn a little larger for a moment).
constexpr float kTouch = 0.1f;

// What the HUD shows that no panel may hide.
const char* const kHud[] = {"ManaHolder",   "DrawPileButton",      "DiscardPileButton",      "ManaHolderAI",
                            "EnemyDrawPileButton", "EnemyDiscardPileButton", "EndTurnButton", "SettingsButton"};

std::string TextOf(const Node& panel) {
    const Node* t = panel.Find("Text");
    const auto* rt = t ? t->GetComponent<engine::RichText>() : nullptr;
    return rt ? rt->Text() : std::string();
}

// "left..right x bottom..top", built by appending (GCC 12 warns falsely on some chains of +).
std::string Describe(const Box& b) {
    std::string out = std::to_string(b.left);
    out += "..";
    out += std::to_string(b.right);
    out += " x ";
    out += std::to_string(b.bottom);
    out += "..";
    out += std::to_string(b.top);
    return out;
}

// Whether an arrow beside its panel touches the widget's facing edge with its middle inside
// the widget's span across the arrow.
bool Reaches(const Box& arrow, const Box& panel, const Box& widget) {
    const Box near{widget.left - kTouch, widget.right + kTouch, widget.bottom - kTouch, widget.top + kTouch};
    if (!Covers(arrow, near)) return false;
    const float midX = (arrow.left + arrow.right) / 2, midY = (arrow.bottom + arrow.top) / 2;
    const bool beside = midX < panel.left || midX > panel.right;
    return beside ? midY > widget.bottom && midY < widget.top : midX > widget.left && midX < widget.right;
}

bool Shaking(const Node& widget) {
    for (const Node* n = &widget; n; n = n->Parent())
        if (n->Name() == "BoardShake") {
            const Vec3 p = n->LocalPosition();
            return std::abs(p.x) + std::abs(p.y) > 1e-4f;
        }
    return false;
}

}  // namespace

Box BoxOf(const Node& node) {
    Vec3 c[4];
    node.WorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::max(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y)};
}

bool Covers(const Box& a, const Box& b) {
    return a.left < b.right - kHair && b.left < a.right - kHair && a.bottom < b.top - kHair && b.bottom < a.top - kHair;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left - kHair && inner.right <= outer.right + kHair && inner.bottom >= outer.bottom - kHair &&
           inner.top <= outer.top + kHair;
}

std::vector<std::pair<int, int>> EveryShape() {
    return {{1080, 2340}, {768, 1024}, {1024, 768}, {960, 540}, {1280, 720}, {1920, 1080}, {3840, 2160}, {2340, 1080}};
}

void LookAtPanels(PanelLook& look, const std::string& where) {
    TutorialMenu* overlay = TutorialMenu::Instance;
    if (!overlay || !overlay->GetNode() || !overlay->GetNode()->ActiveInHierarchy()) return;
    const Box screen = BoxOf(*overlay->GetNode());
    struct Shown {
        const Node* node;
        std::string name;
        bool label;
        bool instruction = false;
    };
    std::vector<Shown> panels;
    for (Node* n : {overlay->instructionPanelLeft, overlay->instructionPanelRight})
        if (n && n->ActiveInHierarchy()) panels.push_back({n, "instruction \"" + TextOf(*n) + "\"", false, true});
    for (engine::Button* b : {overlay->informationPanelCentre, overlay->informationPanelLeft, overlay->informationPanelRight,
                              overlay->informationPanelDown, overlay->informationPanelUp})
        if (b && b->GetNode()->ActiveInHierarchy())
            panels.push_back({b->GetNode(), "information \"" + TextOf(*b->GetNode()) + "\"", false});
    for (Node* copy : overlay->spawnedPanels)
        if (copy && copy->ActiveInHierarchy()) panels.push_back({copy, "label \"" + TextOf(*copy) + "\"", true});

    std::vector<std::pair<std::string, Box>> hud;
    if (BattleMenu* battle = BattleMenu::Instance; battle && battle->IsOpen())
        for (const char* name : kHud)
            if (Node* n = battle->GetNode()->Find(name); n && n->ActiveInHierarchy()) hud.emplace_back(name, BoxOf(*n));

    auto fault = [&](const std::string& what) { look.faults.insert(where + ": " + what); };
    for (const Shown& p : panels) {
        look.seen.insert(p.name);
        const Box box = BoxOf(*p.node);
        if (!Inside(box, screen)) fault(p.name + " leaves the screen " + Describe(box) + " of " + Describe(screen));
        for (const auto& [name, h] : hud)
            if (Covers(box, h)) fault(p.name + " covers " + name);
        // What a panel with an arrow points at, and what an instruction asks for, stays in
        // sight; a label without an arrow stands on the place it names. A hit shakes the board
        // for a moment: its widgets are compared at rest.
        const Node* arrow = p.node->Find("Pointer");
        const bool pointing = arrow && arrow->ActiveInHierarchy();
        if (Node* widget = overlay->AimedWidget(p.node); widget && !Shaking(*widget) && (pointing || p.instruction)) {
            const Box aimed = BoxOf(*widget);
            if (Covers(box, aimed)) fault(p.name + " covers " + widget->Name() + ", which it points at");
            if (pointing && !Reaches(BoxOf(*arrow), box, aimed)) fault(p.name + "'s arrow misses " + widget->Name());
        }
        if (p.label)
            for (const Shown& other : panels)
                if (other.label && other.node != p.node && Covers(box, BoxOf(*other.node)))
                    fault(p.name + " covers " + other.name);
    }

    // The prompt, once grown, leaves the HUD and the labels shown with it in sight.
    MenuControl* mc = MenuControl::Instance;
    Popup* prompt = mc ? mc->currentPopup : nullptr;
    Node* frame = prompt && !prompt->isClosing ? prompt->mainFrame : nullptr;
    if (!frame || std::abs(frame->LocalScale().x - Popup::FrameScale()) > 1e-3f) return;
    const Node* body = frame->Find("Body");
    const auto* bodyText = body ? body->GetComponent<engine::RichText>() : nullptr;
    const std::string name = "prompt \"" + (bodyText ? bodyText->Text() : std::string()) + "\"";
    look.seen.insert(name);
    const Box box = BoxOf(*frame);
    if (!Inside(box, screen)) fault(name + " leaves the screen");
    for (const auto& [hudName, h] : hud)
        if (Covers(box, h)) fault(name + " covers " + hudName);
    for (const Shown& p : panels)
        if (p.label && Covers(box, BoxOf(*p.node))) fault(name + " covers " + p.name);
}

}  // namespace fb::paneltest
