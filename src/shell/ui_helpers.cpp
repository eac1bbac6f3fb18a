/*
 * Wires engine controls to the rest of the shell: one component turns a node's hover signals into
 * broker messages, the other carries value changes between a scrollbar and a slider. Both do their
 * subscribing in Awake.
 */
#include "shell/ui_helpers.h"

#include <cmath>

#include "engine/core/broker.h"
#include "shell/ui_events.h"

namespace fb {

void Tooltip::Awake() {
    engine::Node* n = GetNode();
    auto* area = n->GetComponent<engine::TooltipArea>();
    if (!area) area = n->AddComponent<engine::TooltipArea>();
    area->onHovered.Subscribe(
        [](engine::Node* node) {
            UIEventToolTipHovered m;
            m.rectTrans = node;
            engine::MessageBroker::Instance().Publish(m);
        },
        this);
    area->onUnhovered.Subscribe(
        [](engine::Node* node) {
            UIEventToolTipUnhovered m;
            m.rectTrans = node;
            engine::MessageBroker::Instance().Publish(m);
        },
        this);
}

void ScrollbarSlider::Awake() {
    // The controls must be assigned before Awake; with either missing, nothing is linked.
    if (!_scrollbar || !_slider) return;
    _scrollbar->onValueChanged.Subscribe([this](float v) { OnScrollbarChanged(v); }, this);
    _slider->onValueChanged.Subscribe([this](float v) { OnSliderChanged(v); }, this);
    // The scrollbar decides the starting position of both.
    OnScrollbarChanged(_scrollbar->Value());
}

void ScrollbarSlider::OnScrollbarChanged(float value) {
    if (!_slider) return;
    // Maps 0..1 onto the slider's range: 0.25 over 10..20 gives 12.5.
    float target = _slider->minValue + (_slider->maxValue - _slider->minValue) * value;
    if (std::fabs(target - _slider->Value()) > LABDA) _slider->SetValue(target);
}

void ScrollbarSlider::OnSliderChanged(float value) {
    if (!_scrollbar) return;
    float range = _slider->maxValue - _slider->minValue;
    // An empty range has no position to convert and would divide by zero.
    if (range == 0) return;
    float target = (value - _slider->minValue) / range;
    if (std::fabs(target - _scrollbar->Value()) > LABDA) _scrollbar->SetValue(target);
}

}  // namespace fb
