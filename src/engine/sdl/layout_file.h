#pragma once
// Screen layouts from JSON files under the asset folders ("layouts/Title.json").
//
// A layout is one node object; every member is optional:
//   name, active, position [x, y, z] (plain nodes), rotation (degrees, z), scale [x, y] or s,
//   rect {anchorMin, anchorMax, pivot, size, pos}          -> a rectangle transform
//   image {sprite, color, sliced, border [l, b, r, t], borderScale, preserveAspect, mirrored, raycast}
//   text {text, term, size, color, align, wrap, font, autoSize, lineSpacing}
//   button {interactable}, toggle {isOn, graphic}, slider {min, max, value, whole, fill, handle, direction}
//   scrollbar {handle, size, value, direction}, dropdown {caption, options}, input {text, placeholder, limit}
//   canvasGroup {alpha, interactable, blocksRaycasts}, mask, tooltip, pointerEvents
//   horizontal / vertical {spacing, padding [l, r, t, b], align, controlWidth, controlHeight,
//                          expandWidth, expandHeight}
//   grid {cell [w, h], spacing [x, y], columns, rows, padding, align}
//   fitter {horizontal, vertical: "preferred" | "min" | "none"}
//   layoutElement {minWidth, minHeight, preferredWidth, preferredHeight, ignore}
//   scrollView {content, viewport, horizontal, vertical, horizontalScrollbar, verticalScrollbar}
//   children [ ... ]
//   and the members registered by RegisterLayoutMember
// Colours are "#RRGGBB", "#RRGGBBAA", a colour name or [r, g, b, a] (0..1). References to other
// nodes (a toggle's graphic, a scroll view's content) are names found below the node.
// A text's "term" is kept in a TextTerm component for the localizer; "text" is shown as it is.
// Bad members are skipped with a developer-log line; a missing or unreadable file gives null.
#include <functional>
#include <string>

#include "engine/core/json.h"
#include "engine/sdl/node.h"

namespace fb::engine {

// The localization term of a text loaded from a layout.
class TextTerm : public ComponentOf<TextTerm> {
public:
    std::string term;
};

// Members that a higher layer adds to the layout language (the shell's "safeArea"): after a
// node's own members are built, the builder of each registered member the node has is called
// with the member's value; `warn` writes a line naming the layout.
using LayoutMemberBuilder = std::function<void(const json::Json& value, Node& node, const std::function<void(const std::string&)>& warn)>;
void RegisterLayoutMember(const std::string& member, LayoutMemberBuilder build);

Node* LoadLayout(const std::string& path, Node* parent);
Node* BuildLayout(const json::Json& layout, Node* parent, const std::string& where = "layout");

}  // namespace fb::engine
