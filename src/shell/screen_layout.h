#pragma once
// Screen layouts: the platform builds a screen's named nodes from its layout file
// (assets/layouts/<name>.json, engine/sdl/layout_file.h); the shell fills the texts that name a
// localization term with the term's text in the current language, and fills them again when the
// language changes. A text's own "text" may hold "{}" where the term's text goes
// ("<b>{}</b>"); an empty one shows the term's text alone.
#include <functional>
#include <string>

#include "engine/core/json.h"
#include "engine/sdl/node.h"

namespace fb {

// The text form of a localized text ("{}" where the term's text goes).
class LocalizedLabel : public engine::ComponentOf<LocalizedLabel> {
public:
    std::string format = "{}";
};

class ScreenLayout {
public:
    using TermResolver = std::function<std::string(const std::string& term)>;

    // Builds assets/layouts/<name>.json under `parent` and fills its texts; null and a log line
    // when the file is missing or unreadable.
    static engine::Node* Load(const std::string& name, engine::Node* parent, const TermResolver& terms);
    // A screen's content: the layout built under the screen's node in the controller's current
    // language and stretched over it; null (logged) like Load.
    static engine::Node* LoadScreen(const std::string& name, engine::Node& screenNode);
    // The controller's lookup (the term itself while there is no controller).
    static TermResolver CurrentTerms();
    // The same from a layout already read.
    static engine::Node* Build(const json::Json& layout, engine::Node* parent, const TermResolver& terms);
    // The layout file's JSON (popup templates are read once and built each time they open).
    static std::optional<json::Json> Read(const std::string& name);
    // Fills every text with a term below `root`, hidden ones included.
    static void RefreshTexts(engine::Node& root, const TermResolver& terms);
};

}  // namespace fb
