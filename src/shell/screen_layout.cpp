/*
 * Turns layout JSON into nodes and fills their localized texts. Load and Build both end in
 * RefreshTexts, which can run again on the same tree after a language change because each text's
 * pattern is kept in a LocalizedLabel beside it. When no node is built, null is passed on and no
 * text is touched.
 */
#include "shell/screen_layout.h"

#include "engine/core/log.h"
#include "engine/sdl/layout_file.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/widgets.h"
#include "shell/canvas_fit.h"
#include "shell/file_io.h"
#include "shell/menu_control.h"

namespace fb {

using engine::Node;

Node* ScreenLayout::Load(const std::string& name, Node* parent, const TermResolver& terms) {
    SafeAreaGroup::RegisterLayoutMember();
    Node* root = engine::LoadLayout("layouts/" + name, parent);
    if (root) RefreshTexts(*root, terms);
    return root;
}

Node* ScreenLayout::LoadScreen(const std::string& name, Node& screenNode) {
    Node* content = Load(name, &screenNode, CurrentTerms());
    if (content) content->StretchToParent();
    return content;
}

ScreenLayout::TermResolver ScreenLayout::CurrentTerms() {
    // The controller is looked up at each call, so a resolver may be made before the controller
    // exists.
    return [](const std::string& term) { return MenuControl::Instance ? MenuControl::Instance->GetLocalizedString(term) : term; };
}

Node* ScreenLayout::Build(const json::Json& layout, Node* parent, const TermResolver& terms) {
    SafeAreaGroup::RegisterLayoutMember();
    Node* root = engine::BuildLayout(layout, parent, "layout");
    if (root) RefreshTexts(*root, terms);
    return root;
}

std::optional<json::Json> ScreenLayout::Read(const std::string& name) {
    std::string file = engine::Resources::FindAssetFile("layouts/" + name, {".json"});
    auto text = file.empty() ? std::nullopt : ReadWholeFile(file);
    auto parsed = text ? json::Parse(*text) : std::nullopt;
    if (!parsed) engine::LogError("Layout missing or unreadable: layouts/" + name);
    return parsed;
}

void ScreenLayout::RefreshTexts(Node& root, const TermResolver& terms) {
    if (!terms) return;
    for (auto* term : root.GetComponentsInChildren<engine::TextTerm>(true)) {
        Node* n = term->GetNode();
        auto* text = n->GetComponent<engine::RichText>();
        if (!text) continue;
        auto* label = n->GetComponent<LocalizedLabel>();
        if (!label) {
            label = n->AddComponent<LocalizedLabel>();
            // Filling overwrites the text together with its {}, so the pattern is saved on the
            // first pass and later passes start from it.
            if (!text->Text().empty()) label->format = text->Text();
        }
        std::string shown = label->format;
        std::string value = terms(term->term);
        // Only the first {} is filled: [{}] with Play gives [Play]. Without one, the term's text
        // replaces the whole pattern.
        size_t at = shown.find("{}");
        if (at == std::string::npos) shown = value;
        else shown.replace(at, 2, value);
        text->SetText(shown);
    }
}

}  // namespace fb
