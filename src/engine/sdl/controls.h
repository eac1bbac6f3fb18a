#pragma once
// Interactive widgets: buttons, toggles, sliders, scrollbars, dropdowns, scroll views, input
// fields, pointer-event areas and tooltip areas.
//
// Every control is a Selectable: it reacts only while it is interactable, active and enabled and
// every canvas group above it allows interaction. Its target graphic (when set) is tinted by the
// state: normal, highlighted (pointer over), pressed or disabled.
#include <string>
#include <vector>

#include "engine/sdl/node.h"
#include "engine/sdl/signal.h"
#include "engine/sdl/ui_pointer.h"
#include "engine/sdl/widgets.h"

namespace fb::engine {

class Selectable : public Component {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

    // Interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;
    void SetInteractable(bool v) { interactable = v; }
    bool IsHovered() const { return hovered_; }
    bool IsPressed() const { return pressed_; }

    void Awake() override;
    void RemapReferences(const NodeMap& nodes, const ComponentMap& comps) override;
    void LateUpdate(float dt) override;  // state tint
    void OnDisable() override;
    bool TakesPointerEnterExit() const override { return true; }
    bool TakesPointerPress() const override { return true; }
    void OnPointerEnter(const PointerEvent&) override { hovered_ = true; }
    void OnPointerExit(const PointerEvent&) override { hovered_ = false; }
    void OnPointerDown(const PointerEvent& e) override {
        if (e.button == 0 && IsInteractable()) pressed_ = true;
    }
    void OnPointerUp(const PointerEvent& e) override {
        if (e.button == 0) pressed_ = false;
    }

protected:
    void ApplyTint();
    bool hovered_ = false;
    bool pressed_ = false;
};

class Button : public ComponentOf<Button, Selectable> {
public:
    // Primary-button clicks while interactable. Several subscribers; SubscribeOnce for one-shot.
    Signal<> onClick;
    // Secondary-button clicks while interactable.
    Signal<> onSecondaryClick;
    // A primary click as if by the pointer (tests, keyboard shortcuts); nothing when not interactable.
    void Click();
    void OnPointerClick(const PointerEvent& e) override;
};

class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    // Shown while on (a check mark).
    Node* graphic = nullptr;
    Signal<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEvent& e) override;
    void Awake() override;
    void RemapReferences(const NodeMap& nodes, const ComponentMap& comps) override;

private:
    void Show();
    bool isOn_ = false;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, set by dragging along the node's rectangle.
class Slider : public ComponentOf<Slider, Selectable> {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Node* fillRect = nullptr;    // stretched from the start to the value
    Node* handleRect = nullptr;  // placed at the value
    Signal<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, t)); }

    void Awake() override;
    void RemapReferences(const NodeMap& nodes, const ComponentMap& comps) override;
    bool TakesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    float Clamp(float v) const;
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    float value_ = 0;
};

class Scrollbar : public ComponentOf<Scrollbar, Selectable> {
public:
    SliderDirection direction = SliderDirection::BottomToTop;
    Node* handleRect = nullptr;
    float size = 0.2f;  // share of the track the handle covers
    Signal<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void Awake() override;
    void RemapReferences(const NodeMap& nodes, const ComponentMap& comps) override;
    bool TakesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    float value_ = 0;
};

// Clips its subtree to its rectangle, for drawing and for the pointer.
class RectMask : public ComponentOf<RectMask> {};

// A scrolling view of a content node inside a viewport (its own node unless set).
class ScrollView : public ComponentOf<ScrollView> {
public:
    Node* content = nullptr;
    Node* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 60.0f;  // canvas units per wheel step
    Scrollbar* horizontalScrollbar = nullptr;
    Scrollbar* verticalScrollbar = nullptr;
    Signal<Vec2> onValueChanged;

    // 0..1 on each axis: x 0 = left edge shown, y 1 = top edge shown.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
    // There is no inertia: nothing keeps moving, so this only ends a drag in progress.
    void StopMovement() { dragging_ = false; }
    // Follows the scrollbars' values (call after setting them; Awake does it too).
    void WireScrollbars();

    void Awake() override;
    void RemapReferences(const NodeMap& nodes, const ComponentMap& comps) override;
    void LateUpdate(float dt) override;
    bool TakesDrag() const override { return true; }
    bool TakesScroll() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override { dragging_ = false; }
    void OnScroll(const PointerEvent& e) override;

private:
    Node* View() const { return viewport ? viewport : GetNode(); }
    // How far the content can move on each axis (content size minus view size, at least 0).
    Vec2 Range() const;
    void Clamp();
    void SyncScrollbars();
    bool dragging_ = false;
    Vec2 dragStartContent;
    Vec2 dragStartPointer;
    Vec2 lastNormalized_{-1, -1};
};

// A button that opens a list of options; choosing one sets the value.
class Dropdown : public ComponentOf<Dropdown, Selectable> {
public:
    RichText* captionText = nullptr;
    std::vector<std::string> options;
    Signal<int> onValueChanged;
    float itemHeight = 90;
    float fontSize = 48;

    int Value() const { return value_; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    void RefreshShownValue();
    bool IsExpanded() const { return list_.Get() != nullptr; }
    void Show();
    void Hide();

    void RemapReferences(const NodeMap& nodes, const ComponentMap& comps) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnDisable() override;

private:
    int value_ = 0;
    NodeRef list_;
};

// Single-line text entry (UTF-8): typing inserts at the caret; Backspace and Delete remove whole
// characters; Left, Right, Home and End move the caret; Return ends the edit.
class InputField : public ComponentOf<InputField, Selectable> {
public:
    RichText* textComponent = nullptr;
    Node* placeholder = nullptr;  // shown while the text is empty
    int characterLimit = 0;       // 0: no limit (counted in characters)
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& Text() const { return text_; }
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    size_t Caret() const { return caret_; }
    bool IsFocused() const { return focused_; }

    void Awake() override;
    void RemapReferences(const NodeMap& nodes, const ComponentMap& comps) override;
    bool TakesFocus() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEvent& e) override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(Key key) override;
    void OnFocusLost() override;
    void LateUpdate(float dt) override;

private:
    void Changed();
    void Show();
    std::string text_;
    size_t caret_ = 0;  // byte index, always on a character boundary
    bool focused_ = false;
};

// Pointer events of an area as signals (for widgets that do not subclass Component).
class PointerEvents : public ComponentOf<PointerEvents> {
public:
    Signal<const PointerEvent&> onEnter, onExit, onDown, onUp, onClick;
    bool TakesPointerEnterExit() const override { return true; }
    bool TakesPointerPress() const override { return true; }
    void OnPointerEnter(const PointerEvent& e) override { onEnter.Emit(e); }
    void OnPointerExit(const PointerEvent& e) override { onExit.Emit(e); }
    void OnPointerDown(const PointerEvent& e) override { onDown.Emit(e); }
    void OnPointerUp(const PointerEvent& e) override { onUp.Emit(e); }
    void OnPointerClick(const PointerEvent& e) override { onClick.Emit(e); }
};

// An area with a tooltip: tells when the pointer comes over it and leaves it. It takes only
// enter and exit, so presses still reach the widget it sits on.
class TooltipArea : public ComponentOf<TooltipArea> {
public:
    Signal<Node*> onHovered, onUnhovered;
    bool IsHovered() const { return hovered_; }
    bool TakesPointerEnterExit() const override { return true; }
    void OnPointerEnter(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;
    void OnDisable() override;

private:
    bool hovered_ = false;
};

}  // namespace fb::engine
