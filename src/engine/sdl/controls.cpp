/*
 * Implements the interface controls: buttons, toggles, sliders, scrollbars, scroll views,
 * dropdowns, text fields and hover areas. Pointer, key and text events change a control's value,
 * which is brought into range, shown through its nodes and then announced by an event; the
 * WithoutNotify setters leave the event out, which lets a scroll view and its scrollbars update
 * each other without a loop. Sliders and scrollbars place their parts by anchors, as fractions of
 * the parent. Selectable supplies the shared interactability test and state tint. RemapReferences
 * swaps node and component pointers by lookup in the given maps.
 */
#include "engine/sdl/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/scene.h"
#include "engine/core/utf8.h"

namespace fb::engine {
namespace {

// A pointer without an entry in the map keeps its old target. The cast relies on the map pairing
// components of the same type.
template <class T>
void Remap(T*& field, const ComponentMap& comps) {
    if (!field) return;
    if (auto it = comps.find(field); it != comps.end()) field = static_cast<T*>(it->second);
}
void Remap(Node*& field, const NodeMap& nodes) {
    if (!field) return;
    if (auto it = nodes.find(field); it != nodes.end()) field = it->second;
}

// The pointer's position in a node's local plane.
Vec2 LocalPoint(const Node* node, Vec2 screen) {
    Scene* scene = Scene::Current();
    if (!scene || !node) return {};
    return node->WorldMatrix().Inverse().Apply(scene->ScreenToWorld(screen).xy());
}

bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

// 0..1 along a node's rectangle in a direction.
float AlongRect(const Node* node, Vec2 screen, SliderDirection d) {
    Rect r = node->LocalRect();
    Vec2 p = LocalPoint(node, screen);
    // On a rectangle from x = -100 with width 200, a point at x = 50 gives 0.75, or 0.25 when
    // reversed. A rectangle with no extent counts as 0 before reversal.
    float t = Horizontal(d) ? (r.width != 0 ? (p.x - r.x) / r.width : 0) : (r.height != 0 ? (p.y - r.y) / r.height : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    return Reversed(d) ? 1 - t : t;
}

// Sets the anchors on the direction's axis to from..to and leaves the other axis alone. Reversed
// directions mirror the span, so 0..0.3 becomes 0.7..1. The anchored position is read first and
// written back, so that moving the anchors does not change the offset from them.
void PlaceAlong(Node* n, SliderDirection d, float from, float to) {
    if (!n) return;
    if (!n->HasRect()) n->EnableRect();
    if (Reversed(d)) {
        float a = 1 - to, b = 1 - from;
        from = a;
        to = b;
    }
    Vec2 pos = n->AnchoredPosition();
    if (Horizontal(d))
        n->SetAnchors({from, n->AnchorMin().y}, {to, n->AnchorMax().y});
    else
        n->SetAnchors({n->AnchorMin().x, from}, {n->AnchorMax().x, to});
    n->SetAnchoredPosition(pos);
}

}  // namespace

// ---- Selectable -------------------------------------------------------------------------------

bool Selectable::IsInteractable() const { return interactable && IsActiveAndEnabled() && GroupsAllowInteraction(GetNode()); }

void Selectable::Awake() {
    if (!targetGraphic && GetNode()) targetGraphic = GetNode()->GetComponent<Graphic>();
}

void Selectable::RemapReferences(const NodeMap&, const ComponentMap& comps) { Remap(targetGraphic, comps); }

// The pointer state is dropped so that the control does not come back highlighted or pressed when
// it is enabled again.
void Selectable::OnDisable() {
    hovered_ = false;
    pressed_ = false;
    ApplyTint();
}

// Reapplied every frame, so a change to interactable or to what the groups allow shows without any
// notification.
void Selectable::LateUpdate(float) { ApplyTint(); }

void Selectable::ApplyTint() {
    if (!targetGraphic || targetGraphic->IsDestroyed()) return;
    bool on = interactable && GroupsAllowInteraction(GetNode());
    targetGraphic->stateTint = !on ? disabledColor : pressed_ ? pressedColor : hovered_ ? highlightedColor : normalColor;
}

// ---- Button -----------------------------------------------------------------------------------

void Button::Click() {
    if (IsInteractable()) onClick.Emit();
}

void Button::OnPointerClick(const PointerEvent& e) {
    if (!IsInteractable()) return;
    if (e.button == 0)
        onClick.Emit();
    else if (e.button == 1)
        onSecondaryClick.Emit();
}

// ---- Toggle -----------------------------------------------------------------------------------

void Toggle::Awake() {
    Selectable::Awake();
    Show();
}

void Toggle::RemapReferences(const NodeMap& nodes, const ComponentMap& comps) {
    Selectable::RemapReferences(nodes, comps);
    Remap(graphic, nodes);
}

// Emits only on a real change, and after the state and the graphic are updated, so listeners see
// the new value.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Emit(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Show();
}

void Toggle::Show() {
    if (graphic) graphic->SetActive(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent& e) {
    if (e.button == 0 && IsInteractable()) SetIsOn(!isOn_);
}

// ---- Slider -----------------------------------------------------------------------------------

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::RemapReferences(const NodeMap& nodes, const ComponentMap& comps) {
    Selectable::RemapReferences(nodes, comps);
    Remap(fillRect, nodes);
    Remap(handleRect, nodes);
}

float Slider::Clamp(float v) const {
    // std::clamp needs its bounds in order, so a slider whose minValue is above its maxValue has
    // them sorted here.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping and rounding: with whole numbers, drags to 3.2 and then 3.4 both
    // give 3 and emit at most one event.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Emit(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also works when the range runs downwards: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetFromPointer(Vec2 screen) {
    // The pointer is measured over the parent of the handle, or else of the fill, because their
    // anchors are fractions of that parent; the slider's own node is the last resort.
    Node* track = handleRect && handleRect->Parent() ? handleRect->Parent()
                  : fillRect && fillRect->Parent()   ? fillRect->Parent()
                                                     : GetNode();
    SetNormalizedValue(AlongRect(track, screen, direction));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    PlaceAlong(fillRect, direction, 0, t);
    PlaceAlong(handleRect, direction, t, t);
}

// ---- Scrollbar --------------------------------------------------------------------------------

void Scrollbar::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Scrollbar::RemapReferences(const NodeMap& nodes, const ComponentMap& comps) {
    Selectable::RemapReferences(nodes, comps);
    Remap(handleRect, nodes);
}

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Emit(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetFromPointer(Vec2 screen) {
    Node* track = handleRect && handleRect->Parent() ? handleRect->Parent() : GetNode();
    float t = AlongRect(track, screen, direction);
    // The handle can travel 1 - s of the track. With s = 0.2 and t = 0.7 the value is (0.7 - 0.1)
    // / 0.8 = 0.75, and UpdateVisuals puts the handle at 0.6..0.8, centred on 0.7. A full-size
    // handle has no travel, so the value is 0 and nothing is divided by zero.
    float s = std::clamp(size, 0.0f, 1.0f);
    // The handle's centre follows the pointer.
    SetValue(s >= 1 ? 0 : std::clamp((t - s * 0.5f) / (1 - s), 0.0f, 1.0f));
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsInteractable()) SetFromPointer(e.position);
}

void Scrollbar::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Scrollbar::UpdateVisuals() {
    float s = std::clamp(size, 0.0f, 1.0f);
    float from = value_ * (1 - s);
    PlaceAlong(handleRect, direction, from, from + s);
}

// ---- ScrollView -------------------------------------------------------------------------------

void ScrollView::Awake() { WireScrollbars(); }

void ScrollView::WireScrollbars() {
    // Earlier subscriptions of this view are dropped first, so that calling this again does not
    // make one scrollbar change arrive twice.
    if (horizontalScrollbar) horizontalScrollbar->onValueChanged.DropOwner(this);
    if (verticalScrollbar) verticalScrollbar->onValueChanged.DropOwner(this);
    if (horizontalScrollbar)
        horizontalScrollbar->onValueChanged.Subscribe([this](float v) { SetHorizontalNormalizedPosition(v); }, this);
    if (verticalScrollbar)
        verticalScrollbar->onValueChanged.Subscribe([this](float v) { SetVerticalNormalizedPosition(v); }, this);
}

void ScrollView::RemapReferences(const NodeMap& nodes, const ComponentMap& comps) {
    Remap(content, nodes);
    Remap(viewport, nodes);
    Remap(horizontalScrollbar, comps);
    Remap(verticalScrollbar, comps);
}

namespace {
// The content's rectangle in the view's plane.
Rect ContentInView(const Node* view, const Node* content) {
    Rect r = content->LocalRect();
    // Two opposite corners are enough while the content is not rotated relative to the view; min
    // and abs put them in order if an axis is flipped.
    Vec3 a = view->InverseTransformPoint(content->TransformPoint({r.x, r.y, 0}));
    Vec3 b = view->InverseTransformPoint(content->TransformPoint({r.x + r.width, r.y + r.height, 0}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
}  // namespace

Vec2 ScrollView::Range() const {
    if (!content) return {};
    Rect v = View()->LocalRect();
    Rect c = ContentInView(View(), content);
    return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

Vec2 ScrollView::NormalizedPosition() const {
    if (!content) return {0, 1};
    Rect v = View()->LocalRect();
    Rect c = ContentInView(View(), content);
    Vec2 range = Range();
    float x = range.x > 0 ? (v.x - c.x) / range.x : 0;
    // y runs upwards, so 1 is the top: with a view of height 400 at y = 0 and content 1000 high,
    // the range is 600, and content starting at -600 gives 1, at 0 gives 0. An axis that fits
    // reads as left or top.
    float y = range.y > 0 ? (v.y - c.y) / range.y : 1;
    return {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    Rect v = View()->LocalRect();
    Rect c = ContentInView(View(), content);
    Vec2 range = Range();
    p = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
    // Wanted content minimum in the view's plane.
    float wantX = horizontal && range.x > 0 ? v.x - p.x * range.x : v.x;
    // The inverse of NormalizedPosition: with a range of 600, p.y = 0.5 puts the content's minimum
    // 300 below the view's. Content that fits is lined up with the view's top edge.
    float wantY = vertical && range.y > 0 ? v.y - p.y * range.y : v.y + v.height - c.height;
    Vec3 delta{wantX - c.x, wantY - c.y, 0};
    // An axis switched off while its content is too large stays where it is; content that fits is
    // still aligned to the left edge.
    if (!horizontal || range.x <= 0) delta.x = range.x <= 0 ? v.x - c.x : 0;
    if (!vertical && range.y > 0) delta.y = 0;
    // The offset is turned into world space as the difference of two transformed points, which
    // cancels the view's own position and keeps its scale and rotation.
    Vec3 world0 = View()->TransformPoint({0, 0, 0});
    Vec3 world1 = View()->TransformPoint(delta);
    Vec3 cw = content->WorldPosition();
    content->SetWorldPosition(cw + (world1 - world0));
    SyncScrollbars();
}

// NormalizedPosition is already limited to 0..1, so setting it again pulls content that lies
// outside its range back to the nearest edge.
void ScrollView::Clamp() {
    if (!content) return;
    Vec2 n = NormalizedPosition();
    SetNormalizedPosition(n);
}

// The scrollbars are set without notification, as their events would call back into this view. The
// view's own event fires only when the position differs from the last one announced.
void ScrollView::SyncScrollbars() {
    Vec2 n = NormalizedPosition();
    if (horizontalScrollbar) horizontalScrollbar->SetValueWithoutNotify(n.x);
    if (verticalScrollbar) verticalScrollbar->SetValueWithoutNotify(n.y);
    if (!(n == lastNormalized_)) {
        lastNormalized_ = n;
        onValueChanged.Emit(n);
    }
}

void ScrollView::LateUpdate(float) {
    if (!content) return;
    Rect v = View()->LocalRect();
    Rect c = ContentInView(View(), content);
    // The handle's size is the visible share, for example 400 / 1000 = 0.4. It is set before
    // Clamp, whose path through SyncScrollbars places the handles again with the new size.
    if (horizontalScrollbar && c.width > 0) horizontalScrollbar->size = std::min(1.0f, v.width / c.width);
    if (verticalScrollbar && c.height > 0) verticalScrollbar->size = std::min(1.0f, v.height / c.height);
    if (!dragging_) Clamp();
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    if (!content) return;
    dragging_ = true;
    dragStartContent = content->LocalPosition().xy();
    // Measured in the parent's plane, which stays put while the content moves under the pointer.
    dragStartPointer = LocalPoint(content->Parent(), e.position);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!dragging_ || !content) return;
    Vec2 now = LocalPoint(content->Parent(), e.position);
    // Taken from the start of the drag and not from the last event, so what Clamp cuts off does
    // not build up: the content meets the pointer again once it returns into range.
    Vec2 d = now - dragStartPointer;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    Vec3 lp = content->LocalPosition();
    content->SetLocalPosition({dragStartContent.x + d.x, dragStartContent.y + d.y, lp.z});
    Clamp();
}

void ScrollView::OnScroll(const PointerEvent& e) {
    if (!content) return;
    Vec2 range = Range();
    Vec2 n = NormalizedPosition();
    // Wheel distance divided by the range gives a normalized step: 1 x 30 / 600 = 0.05. The wheel
    // moves the horizontal axis only when the vertical one cannot scroll.
    if (vertical && range.y > 0)
        n.y += e.scroll.y * scrollSensitivity / range.y;
    else if (horizontal && range.x > 0)
        n.x -= e.scroll.y * scrollSensitivity / range.x;
    SetNormalizedPosition(n);
}

// ---- Dropdown ---------------------------------------------------------------------------------

void Dropdown::RemapReferences(const NodeMap& nodes, const ComponentMap& comps) {
    Selectable::RemapReferences(nodes, comps);
    Remap(captionText, comps);
}

void Dropdown::SetValue(int v) {
    int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (clamped == value_) {
        // The index is the same but the option's text may have changed, so the caption is
        // refreshed without an event.
        RefreshShownValue();
        return;
    }
    value_ = clamped;
    RefreshShownValue();
    onValueChanged.Emit(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    captionText->SetText(value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[static_cast<size_t>(value_)]
                                                                                  : std::string());
}

void Dropdown::OnPointerClick(const PointerEvent& e) {
    if (e.button != 0 || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the canvas or the root and not under this node, so it has to be closed
    // separately.
    Hide();
}

void Dropdown::Show() {
    Hide();
    Node* self = GetNode();
    Canvas* canvas = self->GetComponentInParent<Canvas>();
    Node* host = canvas ? canvas->GetNode() : self->Root();
    // A full-screen blocker closes the list on a click outside it.
    Node* list = host->AddRectChild("DropdownList");
    list->StretchToParent();
    auto* blocker = list->AddComponent<Image>(nullptr, Color(0, 0, 0, 0.01f));
    (void)blocker;
    auto* close = list->AddComponent<Button>();
    close->onClick.Subscribe([this] { Hide(); }, this);
    Vec2 size = self->RectSize();
    Node* panel = list->AddRectChild("Items");
    panel->SetSizeDelta({size.x, itemHeight * static_cast<float>(options.size())});
    // With its pivot at the top centre, the panel hangs from the middle of the control's lower
    // edge.
    panel->SetPivot({0.5f, 1.0f});
    Vec3 bottom = self->TransformPoint({self->LocalRect().Center().x, self->LocalRect().y, 0});
    panel->SetWorldPosition(bottom);
    panel->AddComponent<Image>(nullptr, Color::Hex(0x20232B));
    for (size_t i = 0; i < options.size(); ++i) {
        Node* item = panel->AddRectChild("Item" + std::to_string(i));
        item->SetAnchors({0, 1}, {1, 1});
        item->SetPivot({0.5f, 1});
        item->SetSizeDelta({0, itemHeight});
        // Rows are anchored to the panel's top: with an itemHeight of 40, row 2 sits at -80.
        item->SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
        item->AddComponent<Image>(nullptr, static_cast<int>(i) == value_ ? Color::Hex(0x3A4050) : Color::Hex(0x2A2E38));
        auto* b = item->AddComponent<Button>();
        int index = static_cast<int>(i);
        b->onClick.Subscribe(
            [this, index] {
                // The list is closed before the value changes, so a listener can open it again
                // without having it closed afterwards. Destroyed nodes are freed at the end of the
                // frame, which keeps this lambda alive through SetValue.
                Hide();
                SetValue(index);
            },
            this);
        Node* label = item->AddRectChild("Label");
        label->StretchToParent();
        label->SetSizeDelta({-40, 0});
        auto* t = label->AddComponent<RichText>(options[i], fontSize);
        t->alignment = TextAlign::Left;
        t->wordWrap = false;
    }
    list_ = NodeRef(list);
}

void Dropdown::Hide() {
    if (Node* l = list_.Get()) Node::Destroy(l);
    list_ = NodeRef();
}

// ---- InputField -------------------------------------------------------------------------------

void InputField::Awake() {
    Selectable::Awake();
    Show();
}

void InputField::RemapReferences(const NodeMap& nodes, const ComponentMap& comps) {
    Selectable::RemapReferences(nodes, comps);
    Remap(textComponent, comps);
    Remap(placeholder, nodes);
}

void InputField::SetText(std::string t) {
    SetTextWithoutNotify(std::move(t));
    onValueChanged.Emit(text_);
}

void InputField::SetTextWithoutNotify(std::string t) {
    text_ = utf8::Sanitize(t);
    if (characterLimit > 0) {
        size_t i = 0, n = 0;
        // i is a byte offset while the limit counts code points: a limit of 3 cuts "héllo" after 4
        // bytes. A limit of 0 or less means no limit.
        while (i < text_.size() && n < static_cast<size_t>(characterLimit)) {
            utf8::Next(text_, i);
            ++n;
        }
        text_.resize(i);
    }
    caret_ = text_.size();
    Show();
}

void InputField::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsInteractable()) focused_ = true;
}

void InputField::OnTextInput(std::string_view in) {
    if (!focused_ || !IsInteractable()) return;
    std::string add = utf8::Sanitize(in);
    // Control characters are not text.
    std::erase_if(add, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (characterLimit > 0) {
        size_t have = utf8::CodePointCount(text_);
        // With a limit of 10 and 8 characters present, room is 2 and the rest of the input is
        // dropped.
        size_t room = have >= static_cast<size_t>(characterLimit) ? 0 : static_cast<size_t>(characterLimit) - have;
        size_t i = 0, n = 0;
        while (i < add.size() && n < room) {
            utf8::Next(add, i);
            ++n;
        }
        add.resize(i);
    }
    if (add.empty()) return;
    text_.insert(caret_, add);
    caret_ += add.size();
    Changed();
}

void InputField::OnKey(Key key) {
    if (!focused_ || !IsInteractable()) return;
    switch (key) {
        case Key::Backspace:
            if (caret_ > 0) {
                // Moves by whole code points, so a character of several bytes is removed in one
                // piece and caret_ does not land inside one.
                size_t from = utf8::PrevBoundary(text_, caret_);
                text_.erase(from, caret_ - from);
                caret_ = from;
                Changed();
            }
            break;
        case Key::Delete:
            if (caret_ < text_.size()) {
                size_t to = utf8::NextBoundary(text_, caret_);
                text_.erase(caret_, to - caret_);
                Changed();
            }
            break;
        case Key::Left: caret_ = utf8::PrevBoundary(text_, caret_); break;
        case Key::Right: caret_ = utf8::NextBoundary(text_, caret_); break;
        case Key::Home: caret_ = 0; break;
        case Key::End: caret_ = text_.size(); break;
        case Key::Return:
            // Cleared before the event, so a later OnFocusLost does not announce the end of the
            // same edit twice.
            focused_ = false;
            onEndEdit.Emit(text_);
            break;
        default: break;
    }
}

void InputField::OnFocusLost() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Emit(text_);
}

void InputField::Changed() {
    Show();
    onValueChanged.Emit(text_);
}

void InputField::Show() {
    if (textComponent) textComponent->SetText(text_);
    if (placeholder) placeholder->SetActive(text_.empty());
}

void InputField::LateUpdate(float dt) {
    Selectable::LateUpdate(dt);
    if (!textComponent || !textComponent->GetNode()) return;
    Node* host = textComponent->GetNode();
    // The caret node is looked up by name and made on first focus; afterwards it is only shown,
    // hidden and moved.
    Node* caret = host->FindPath("Caret");
    if (!focused_) {
        if (caret) caret->SetActive(false);
        return;
    }
    if (!caret) {
        caret = host->AddRectChild("Caret");
        caret->AddComponent<Image>(nullptr, Color::White())->raycastTarget = false;
    }
    caret->SetActive(true);
    // The caret sits after the text before it (first line).
    TextLayoutParams p;
    p.fontSize = textComponent->FontSize();
    p.font = textComponent->Font();
    TextSpan before;
    before.text = text_.substr(0, caret_);
    // Measures the text before the caret in the component's own font and size; that width is where
    // the caret goes.
    float x = TextEngine::Get().Layout({before}, p).width;
    Rect r = host->LocalRect();
    caret->SetAnchors({0, 0.5f}, {0, 0.5f});
    caret->SetSizeDelta({4, p.fontSize * 1.1f});
    caret->SetAnchoredPosition({x + 2, 0});
    (void)r;
}

// ---- TooltipArea ------------------------------------------------------------------------------

void TooltipArea::OnPointerEnter(const PointerEvent&) {
    hovered_ = true;
    onHovered.Emit(GetNode());
}

void TooltipArea::OnPointerExit(const PointerEvent&) {
    if (!hovered_) return;
    hovered_ = false;
    onUnhovered.Emit(GetNode());
}

// Ends the hover here, so that whoever reacted to onHovered is told even if no pointer exit
// follows; a later exit finds hovered_ false and sends nothing.
void TooltipArea::OnDisable() {
    if (!hovered_) return;
    hovered_ = false;
    onUnhovered.Emit(GetNode());
}

}  // namespace fb::engine
