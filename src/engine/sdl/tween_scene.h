#pragma once
// Tweens of scene objects: moves, rotations, scales, fades and tints, and the music volume.
//
// Transform tweens are keyed by their node and fades and tints by their component, so that
// Tweens::Main().KillTarget(node) (or the node's destruction) stops them without running their
// completion callbacks. A null node or component gives an inert tween. Set-up calls chain on
// the returned handle: MoveLocal(n, {0, 1, 0}, 0.35f).SetEase(Ease::InOutSine).OnComplete(...).
#include "engine/core/audio.h"
#include "engine/core/tween.h"
#include "engine/sdl/node.h"
#include "engine/sdl/widgets.h"

namespace fb::engine {

Tween MoveLocal(Node* node, Vec3 to, float seconds);
// Moves by an offset from wherever the node is when the tween starts.
Tween MoveLocalBy(Node* node, Vec3 by, float seconds);
Tween MoveWorld(Node* node, Vec3 to, float seconds);
Tween MoveAnchored(Node* node, Vec2 to, float seconds);

// Turns the local Euler angles to `to` the short way round each axis.
Tween RotateLocal(Node* node, Vec3 to, float seconds);
// Turns the world angles (z drawn, x and y tilts) to `to`, the short way round.
Tween RotateWorld(Node* node, Vec3 to, float seconds);
// Turns by an amount: (0, 0, 360) is one full turn.
Tween RotateLocalBy(Node* node, Vec3 by, float seconds);

Tween ScaleTo(Node* node, Vec3 to, float seconds);
inline Tween ScaleTo(Node* node, float to, float seconds) { return ScaleTo(node, Vec3{to, to, to}, seconds); }

Tween FadeTo(CanvasGroup* group, float alpha, float seconds);
Tween FadeTo(Graphic* graphic, float alpha, float seconds);
Tween ColorTo(Graphic* graphic, Color to, float seconds);

// The music source's volume (real time). Audio::CancelMusicFade stops it.
Tween MusicVolumeTo(Audio& audio, float volume, float seconds);

}  // namespace fb::engine
