/*
 * Builds tweens on the shared Tweens::Main() from a getter, a setter, an end value and a duration.
 * The scene builders key the tween by the object they animate and hold a raw pointer to it in both
 * lambdas, so such a tween must not run on after its object is gone. Angle and offset variants
 * differ only in what they set on the returned handle.
 */
#include "engine/sdl/tween_scene.h"

namespace fb::engine {

namespace {
Tweens& T() { return Tweens::Main(); }
}  // namespace

Tween MoveLocal(Node* node, Vec3 to, float seconds) {
    if (!node) return {};
    return T().To<Vec3>(node, [node] { return node->LocalPosition(); },
                        [node](const Vec3& v) { node->SetLocalPosition(v); }, to, seconds);
}

// The offset goes in as the end value and SetRelative makes it count from the start: from {2, 3,
// 0}, an offset of {0, 1, 0} ends at {2, 4, 0}.
Tween MoveLocalBy(Node* node, Vec3 by, float seconds) { return MoveLocal(node, by, seconds).SetRelative(); }

Tween MoveWorld(Node* node, Vec3 to, float seconds) {
    if (!node) return {};
    return T().To<Vec3>(node, [node] { return node->WorldPosition(); },
                        [node](const Vec3& v) { node->SetWorldPosition(v); }, to, seconds);
}

Tween MoveAnchored(Node* node, Vec2 to, float seconds) {
    if (!node) return {};
    return T().To<Vec2>(node, [node] { return node->AnchoredPosition(); },
                        [node](const Vec2& v) { node->SetAnchoredPosition(v); }, to, seconds);
}

Tween RotateLocal(Node* node, Vec3 to, float seconds) {
    if (!node) return {};
    // Without SetShortestAngles a turn from 350 to 10 degrees would run 340 back instead of 20
    // forward.
    return T()
        .To<Vec3>(node, [node] { return node->LocalEulerAngles(); },
                  [node](const Vec3& v) { node->SetLocalEulerAngles(v); }, to, seconds)
        .SetShortestAngles();
}

Tween RotateWorld(Node* node, Vec3 to, float seconds) {
    if (!node) return {};
    return T()
        .To<Vec3>(node, [node] { return node->WorldEulerAngles(); },
                  [node](const Vec3& v) { node->SetWorldEulerAngles(v); }, to, seconds)
        .SetShortestAngles();
}

Tween RotateLocalBy(Node* node, Vec3 by, float seconds) {
    if (!node) return {};
    // No SetShortestAngles here, since it would reduce a full turn of 360 to no movement.
    return T()
        .To<Vec3>(node, [node] { return node->LocalEulerAngles(); },
                  [node](const Vec3& v) { node->SetLocalEulerAngles(v); }, by, seconds)
        .SetRelative();
}

Tween ScaleTo(Node* node, Vec3 to, float seconds) {
    if (!node) return {};
    return T().To<Vec3>(node, [node] { return node->LocalScale(); },
                        [node](const Vec3& v) { node->SetLocalScale(v); }, to, seconds);
}

Tween FadeTo(CanvasGroup* group, float alpha, float seconds) {
    if (!group) return {};
    return T().To<float>(group, [group] { return group->alpha; }, [group](const float& a) { group->alpha = a; },
                         alpha, seconds);
}

Tween FadeTo(Graphic* graphic, float alpha, float seconds) {
    if (!graphic) return {};
    // Writes alpha alone, so the red, green and blue set by other code during the fade are kept.
    return T().To<float>(graphic, [graphic] { return graphic->color.a; },
                         [graphic](const float& a) { graphic->color.a = a; }, alpha, seconds);
}

Tween ColorTo(Graphic* graphic, Color to, float seconds) {
    if (!graphic) return {};
    // The getter, the setter and the end value must list the channels in the same order. Alpha is
    // among them, so a FadeTo running on the same graphic writes the same value.
    return T().To(
        graphic, 4,
        [graphic] {
            const Color& c = graphic->color;
            return TweenValues{c.r, c.g, c.b, c.a};
        },
        [graphic](const TweenValues& v) { graphic->color = Color{v[0], v[1], v[2], v[3]}; },
        TweenValues{to.r, to.g, to.b, to.a}, seconds);
}

Tween MusicVolumeTo(Audio& audio, float volume, float seconds) {
    // Has to come before the new tween is made: it ends an earlier fade that would also write the
    // volume, and called afterwards it would stop this one.
    audio.CancelMusicFade();
    return T()
        .To<float>(audio.MusicVolumeKey(), [&audio] { return audio.MusicVolume(); },
                   [&audio](const float& v) { audio.SetMusicVolume(v); }, volume, seconds)
        .SetIgnoreTimeScale();
}

}  // namespace fb::engine
