#pragma once
// Finding a screen's widgets by node name, for the screens and widgets built over a layout file:
// the one way they look up their parts. A part that the layout lacks is left null (the screen then
// goes without it) and logged once with the screen's name; without a screen name the part is one
// that some layouts leave out, and nothing is logged.
#include <string>

#include "engine/core/log.h"
#include "engine/sdl/node.h"
#include "engine/sdl/widgets.h"

namespace fb {

template <class T>
T* FindWidget(const engine::Node& root, const std::string& name, const std::string& screen = {}) {
    engine::Node* n = root.Find(name);
    T* w = n ? n->GetComponent<T>() : nullptr;
    if (!w && !screen.empty()) engine::LogWarning(screen + ": the layout has no " + name);
    return w;
}

// A node by name (with the same log line when missing).
inline engine::Node* FindNode(const engine::Node& root, const std::string& name, const std::string& screen = {}) {
    engine::Node* n = root.Find(name);
    if (!n && !screen.empty()) engine::LogWarning(screen + ": the layout has no " + name);
    return n;
}

// Shows or hides a node (a node already so is left alone).
inline void SetShown(engine::Node* n, bool shown) {
    if (n && n->ActiveSelf() != shown) n->SetActive(shown);
}

// Shows a picture, or nothing when there is none (an image without a sprite would draw a plain
// rectangle).
inline void SetPicture(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
    if (!image) return;
    image->SetEnabled(sprite != nullptr);
    image->SetSprite(std::move(sprite));
}

}  // namespace fb
