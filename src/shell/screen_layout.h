#pragma once
// Screen layouts: the named nodes of a screen, read from a JSON file under assets/layouts/.
//
// A layout is one node object:
//   { "name": "MainMenu",
//     "rect": { "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//               "size": [0,0], "pos": [0,0] },          every member optional
//     "active": true, "scale": 1,
//     "image": { "sprite": "Images/UI/Title", "color": "#RRGGBB" or "#RRGGBBAA",
//                "sliced": false, "border": [l,b,r,t], "borderScale": 1, "raycast": true,
//                "preserveAspect": false },
//     "text": { "term": "TitleContinue", "text": "literal", "size": 72, "align": "Center",
//               "color": "#FFFFFF", "bold": false, "wrap": true },
//     "button": {}, "canvasGroup": { "alpha": 1, "blocksRaycasts": true },
//     "children": [ ... ] }
// A text with a "term" gets a LocalizedLabel, so that a change of language re-reads it.
// Code finds the nodes by name (Node::Find).
#include <functional>
#include <string>

#include "engine/core/json.h"
#include "engine/sdl/node.h"

namespace fb {

// The term of a text that a layout set up; re-read when the language changes.
class LocalizedLabel : public engine::ComponentOf<LocalizedLabel> {
public:
    std::string term;
};

class ScreenLayout {
public:
    // Resolves a term to its text (the controller's localized text).
    using TermResolver = std::function<std::string(const std::string& term)>;

    // Builds the layout's root node under `parent` (its children under it). Bad members are
    // logged and skipped; null when the value is not a node object.
    static engine::Node* Build(const json::Json& node, engine::Node* parent, const TermResolver& terms);
    // Reads assets/layouts/<name>.json; null and a log line when it is missing or unreadable.
    static engine::Node* Load(const std::string& name, engine::Node* parent, const TermResolver& terms);
    // The folder searched for layout files.
    static std::string Folder();
    static void SetFolder(std::string folder);

    // Re-reads every LocalizedLabel below `root` (hidden ones included).
    static void RefreshTexts(engine::Node& root, const TermResolver& terms);
};

}  // namespace fb
