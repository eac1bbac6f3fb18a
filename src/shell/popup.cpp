/*
 * Drives a popup from its named layout nodes through opening, fitting and fading out. Awake must
 * find the parts before ShowPopup, which fills the texts, fits the frame and then starts the
 * opening tweens. Fitting goes through RebuildLayout, which is run again after each change of
 * width or font size because the frame's height follows from the body text. A button reports its
 * choice to MenuControl. ClosePopup replaces the opening tweens with a fade that destroys the node
 * at its end.
 */
#include "shell/popup.h"

#include <algorithm>

#include "engine/core/tween.h"
#include "engine/sdl/scene.h"
#include "shell/canvas_fit.h"
#include "shell/menu_control.h"
#include "shell/screen_nodes.h"

namespace fb {

using engine::Node;

namespace {
constexpr float kPadding = 90;
constexpr float kButtonGap = 60;
constexpr float kButtonHeight = 170;

// Falls back to 3840 x 2160 when there is no node, no parent canvas, or a canvas with a zero side,
// so the fitting never works from an empty size.
float CanvasSize(const Node* n, bool height) {
    if (!n) return height ? 2160.0f : 3840.0f;
    if (auto* canvas = n->GetComponentInParent<engine::Canvas>()) {
        engine::Vec2 s = canvas->Size();
        if (s.x > 0 && s.y > 0) return height ? s.y : s.x;
    }
    return height ? 2160.0f : 3840.0f;
}
}  // namespace

void Popup::Awake() {
    Node* n = GetNode();
    canvasGroup = n->GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = n->AddComponent<engine::CanvasGroup>();
    mainFrame = FindNode(*n, "Frame");
    labelTexts.clear();
    // The order matters: ShowPopup matches labels by position and index 0 is measured as the body.
    // Texts not found are skipped, so without FalseLabel the true label moves to index 1.
    for (const char* name : {"Body", "FalseLabel", "TrueLabel"})
        if (auto* rt = FindWidget<engine::RichText>(*n, name)) labelTexts.push_back(rt);
    buttonFalse = FindWidget<engine::Button>(*n, "FalseButton");
    buttonTrue = FindWidget<engine::Button>(*n, "TrueButton");
}

void Popup::OnEnable() {
    // A second enabling must not subscribe again, or one press would report its choice twice.
    if (wired_) return;
    wired_ = true;
    auto wire = [this](engine::Button* button, bool choice) {
        if (!button) return;
        button->onClick.Subscribe(
            [this, choice] {
                if (isClosing) return;
                if (MenuControl* mc = MenuControl::Instance) {
                    mc->PlaySound("SFX", "PressButton");
                    mc->BlockingPopupDismissed(choice);
                }
            },
            this);
    };
    wire(buttonFalse, false);
    wire(buttonTrue, true);
}

float Popup::CanvasHeight() const { return CanvasSize(GetNode(), true); }
float Popup::CanvasWidth() const { return CanvasSize(GetNode(), false); }

float Popup::FrameScale() {
    // Held upright, the canvas is as wide as a wide screen's but seen much smaller: the frame
    // grows like the other controls, so its buttons are as large as on the phone held sideways.
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return 1;
    const engine::Vec2 screen = scene->ScreenSize();
    // Returns before the division unless the height is positive and greater than the width. A 1080
    // x 2160 screen passes the ratio 0.5 on.
    if (!(screen.y > screen.x) || !(screen.y > 0)) return 1;
    return CanvasAspectFit::InterfaceScale(screen.x / screen.y);
}

float Popup::BodyFontSize() const { return labelTexts.empty() ? 0 : labelTexts[0]->FontSize(); }

void Popup::RebuildLayout() {
    if (!mainFrame || labelTexts.empty()) return;
    float width = mainFrame->RectSize().x;
    engine::RichText* body = labelTexts[0];
    Node* bodyNode = body->GetNode();
    float bodyWidth = std::max(1.0f, width - 2 * kPadding);
    float bodyHeight = body->PreferredHeight(bodyWidth);
    bool hasButtons = buttonTrue || buttonFalse;
    // With a body 300 high and buttons: 90 + 300 + 60 + 170 + 90 = 710; without buttons, 480.
    float height = kPadding + bodyHeight + (hasButtons ? kButtonGap + kButtonHeight : 0) + kPadding;
    mainFrame->SetRectSize({width, height});
    // Body at the top of the frame, buttons along the bottom.
    bodyNode->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    bodyNode->SetPivot({0.5f, 1.0f});
    bodyNode->SetSizeDelta({bodyWidth, bodyHeight});
    bodyNode->SetAnchoredPosition({0, -kPadding});
    std::vector<Node*> buttons;
    if (buttonFalse) buttons.push_back(buttonFalse->GetNode());
    if (buttonTrue) buttons.push_back(buttonTrue->GetNode());
    // Each button is centred in an equal share of the width. At 1800, two buttons sit at 450 and
    // 1350, and a single one at 900.
    float slot = width / static_cast<float>(std::max<size_t>(1, buttons.size()));
    for (size_t i = 0; i < buttons.size(); ++i) {
        Node* b = buttons[i];
        b->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        b->SetPivot({0.5f, 0.0f});
        b->SetAnchoredPosition({slot * (static_cast<float>(i) + 0.5f), kPadding});
    }
}

void Popup::ShowPopup(const std::vector<std::string>& labels, bool wideSize) {
    for (size_t i = 0; i < labelTexts.size(); ++i) {
        if (i < labels.size()) labelTexts[i]->SetText(labels[i]);
        labelTexts[i]->SetFontSize(PopupFontSize);
    }
    // Only the width counts here; RebuildLayout replaces the zero height.
    if (wideSize && mainFrame) mainFrame->SetRectSize({WideWidth, 0});
    frameScale_ = FrameScale();
    FitOnScreen();
    auto& tweens = engine::Tweens::Main();
    canvasGroup->alpha = 0;
    GetNode()->SetLocalScale(1.0f);
    if (mainFrame) {
        mainFrame->SetLocalScale(0.0f);
        Node* frame = mainFrame;
        tweens
            .To<float>(
                frame, [frame] { return frame->LocalScale().x; }, [frame](const float& s) { frame->SetLocalScale(s); }, frameScale_,
                0.2f)
            .SetEase(engine::Ease::OutQuad)
            .SetIgnoreTimeScale();
    }
    engine::CanvasGroup* group = canvasGroup;
    tweens.To<float>(
              group, [group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 1.0f, 0.3f)
        .SetIgnoreTimeScale();
}

void Popup::FitOnScreen() {
    if (!mainFrame || labelTexts.empty()) return;
    RebuildLayout();
    // The frame is drawn at frameScale_: the room on screen is that much smaller in its units.
    const float scale = std::max(frameScale_, 1.0f);
    // On a canvas 2160 high the limit is 1960 at scale 1 and 980 at scale 2.
    float limit = (CanvasHeight() - PopupScreenMargin) / scale;
    if (mainFrame->RectSize().y <= limit) return;
    mainFrame->SetRectWidth(std::min((CanvasWidth() - PopupScreenMargin) / scale, PopupMaxWidth));
    RebuildLayout();
    engine::RichText* body = labelTexts[0];
    // Widening comes first, since it keeps the text size. Only the body then shrinks, from 72 in
    // steps of 2, and the loop ends at 24 even if the frame is still too tall.
    while (mainFrame->RectSize().y > limit && body->FontSize() > PopupMinFontSize) {
        body->SetFontSize(body->FontSize() - 2);
        RebuildLayout();
    }
}

void Popup::ClosePopup() {
    isClosing = true;
    // While it fades out it takes no pointer: a press there is meant for the screen beneath.
    if (canvasGroup) {
        canvasGroup->blocksRaycasts = false;
        canvasGroup->interactable = false;
    }
    if (MenuControl* mc = MenuControl::Instance)
        if (mc->currentPopup == this) mc->currentPopup = nullptr;
    auto& tweens = engine::Tweens::Main();
    // The opening tweens use these same targets; left running, they would go on raising alpha
    // against the fade.
    tweens.KillTarget(canvasGroup);
    if (mainFrame) tweens.KillTarget(mainFrame);
    engine::CanvasGroup* group = canvasGroup;
    Node* node = GetNode();
    tweens.To<float>(
              group, [group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 0.0f, 0.2f)
        .SetIgnoreTimeScale()
        .OnComplete([node] { Node::Destroy(node); });
}

}  // namespace fb
