#pragma once
// Easing curves: each maps the fraction of a tween's time t in [0, 1] to the fraction of its
// way, with Ease(0) = 0 and Ease(1) = 1 (the back curves overshoot in between).

namespace fb::engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
};

// The curve of a tween that sets none: out-quad, a quick start that settles gently.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

}  // namespace fb::engine
