#pragma once
// Popup: the panel of a centre notification (one button) or a choice popup (a true and a false
// button). It sizes its text to fit the screen and fades in and out; the controller shows at
// most one at a time (MenuControl::ShowCentreNotification / ShowChoicePopup).
//
// Node names inside a popup layout: "Frame" (the frame holding the texts), "Body" (the body
// text), "FalseButton" / "TrueButton" with their labels "FalseLabel" / "TrueLabel" (a template
// may lack the false button).
#include <string>
#include <vector>

#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"
#include "shell/basic_menu.h"

namespace fb {

class Popup : public engine::ComponentOf<Popup> {
public:
    static constexpr float PopupScreenMargin = 200;
    static constexpr float PopupMaxWidth = 3000;
    static constexpr float PopupMinFontSize = 24;
    static constexpr float PopupFontSize = 72;
    static constexpr float WideWidth = 1800;

    engine::CanvasGroup* canvasGroup = nullptr;
    std::vector<engine::RichText*> labelTexts;  // body, false label, true label
    engine::Button* buttonFalse = nullptr;
    engine::Button* buttonTrue = nullptr;
    bool isClosing = false;
    engine::Node* mainFrame = nullptr;

    // Finds its parts by name (after the layout is built).
    void Awake() override;
    void OnEnable() override;

    void ShowPopup(const std::vector<std::string>& labels, bool wideSize);
    void FitOnScreen();
    void ClosePopup();

    // Lays the frame out: the body's height at the frame's width, the buttons below it.
    void RebuildLayout();
    float BodyFontSize() const;
    // The frame's scale on this screen: 1 on a landscape one, the interface scale held upright.
    static float FrameScale();

private:
    float CanvasHeight() const;
    float CanvasWidth() const;
    bool wired_ = false;
    float frameScale_ = 1;
};

}  // namespace fb
