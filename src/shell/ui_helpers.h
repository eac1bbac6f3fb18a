#pragma once
// Small interface components of the shell: the tooltip announcer and the scrollbar-slider link.
#include "engine/sdl/controls.h"

namespace fb {

// Announces pointer hovers over its area: UIEventToolTipHovered / UIEventToolTipUnhovered with
// the area's node, through the platform's tooltip area on the same node (added when missing).
class Tooltip : public engine::ComponentOf<Tooltip> {
public:
    void Awake() override;
};

// Keeps a scrollbar and a slider in step; the tolerance stops the two handlers calling each
// other back and forth.
class ScrollbarSlider : public engine::ComponentOf<ScrollbarSlider> {
public:
    static constexpr float LABDA = 0.0001f;
    engine::Scrollbar* _scrollbar = nullptr;
    engine::Slider* _slider = nullptr;

    ScrollbarSlider() = default;
    ScrollbarSlider(engine::Scrollbar* scrollbar, engine::Slider* slider) : _scrollbar(scrollbar), _slider(slider) {}
    void Awake() override;
    void OnScrollbarChanged(float value);
    void OnSliderChanged(float value);
};

}  // namespace fb
