#include "shell/screen_layout.h"

#include "engine/core/log.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"
#include "shell/file_io.h"

namespace fb {

using engine::Node;
using engine::Vec2;

namespace {

std::string& FolderRef() {
    static std::string folder = std::string(FB_ASSET_DIR) + "/layouts";
    return folder;
}

bool ReadVec2(const json::Json& j, const char* key, Vec2& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        engine::LogWarning(std::string("Layout: \"") + key + "\" is not a pair of numbers");
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

engine::Color ReadColor(const json::Json& j, engine::Color fallback) {
    auto it = j.find("color");
    if (it == j.end()) return fallback;
    if (!it->is_string()) return fallback;
    std::string s = it->get<std::string>();
    if (s.size() != 7 && s.size() != 9) return fallback;
    if (s[0] != '#') return fallback;
    uint32_t v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) {
            engine::LogWarning("Layout: bad colour " + s);
            return fallback;
        }
        v = v * 16 + static_cast<uint32_t>(d);
    }
    if (s.size() == 7) return engine::Color::Hex(v);
    return engine::Color::Hex(v >> 8, static_cast<float>(v & 0xFF) / 255.0f);
}

template <class T>
T Get(const json::Json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return it->is_number() ? it->get<T>() : fallback;
    } else {
        return it->is_string() ? it->get<std::string>() : fallback;
    }
}

engine::TextAlign ReadAlign(const std::string& s) {
    using A = engine::TextAlign;
    static const std::pair<const char*, A> table[] = {
        {"TopLeft", A::TopLeft}, {"Top", A::Top}, {"TopRight", A::TopRight}, {"Left", A::Left}, {"Center", A::Center},
        {"Right", A::Right}, {"BottomLeft", A::BottomLeft}, {"Bottom", A::Bottom}, {"BottomRight", A::BottomRight}};
    for (auto& [name, a] : table)
        if (s == name) return a;
    return A::Center;
}

}  // namespace

std::string ScreenLayout::Folder() { return FolderRef(); }
void ScreenLayout::SetFolder(std::string folder) { FolderRef() = std::move(folder); }

Node* ScreenLayout::Build(const json::Json& j, Node* parent, const TermResolver& terms) {
    if (!j.is_object() || !parent) {
        engine::LogWarning("Layout: a node is not an object; skipped");
        return nullptr;
    }
    Node* n = parent->AddRectChild(Get<std::string>(j, "name", "Node"));
    if (auto r = j.find("rect"); r != j.end() && r->is_object()) {
        Vec2 amin{0.5f, 0.5f}, amax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, size{100, 100}, pos{0, 0};
        ReadVec2(*r, "anchorMin", amin);
        ReadVec2(*r, "anchorMax", amax);
        ReadVec2(*r, "pivot", pivot);
        ReadVec2(*r, "size", size);
        ReadVec2(*r, "pos", pos);
        n->SetAnchors(amin, amax);
        n->SetPivot(pivot);
        n->SetSizeDelta(size);
        n->SetAnchoredPosition(pos);
    }
    if (auto s = j.find("scale"); s != j.end() && s->is_number()) n->SetLocalScale(s->get<float>());
    if (auto im = j.find("image"); im != j.end() && im->is_object()) {
        auto* image = n->AddComponent<engine::Image>();
        std::string sprite = Get<std::string>(*im, "sprite", "");
        if (!sprite.empty()) image->sprite = engine::Resources::LoadSprite(sprite);
        image->color = ReadColor(*im, engine::Color::White());
        image->type = Get<bool>(*im, "sliced", false) ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
        if (auto b = im->find("border"); b != im->end() && b->is_array() && b->size() == 4 && image->sprite && !image->sprite->HasBorder())
            for (size_t i = 0; i < 4; ++i)
                if ((*b)[i].is_number()) image->sprite->border[i] = (*b)[i].get<float>();
        image->borderScale = Get<float>(*im, "borderScale", 1.0f);
        image->raycastTarget = Get<bool>(*im, "raycast", true);
        image->preserveAspect = Get<bool>(*im, "preserveAspect", false);
    }
    if (auto t = j.find("text"); t != j.end() && t->is_object()) {
        auto* text = n->AddComponent<engine::RichText>();
        std::string term = Get<std::string>(*t, "term", "");
        std::string literal = Get<std::string>(*t, "text", "");
        if (!term.empty()) {
            n->AddComponent<LocalizedLabel>()->term = term;
            literal = terms ? terms(term) : term;
        }
        if (Get<bool>(*t, "bold", false)) literal = "<b>" + literal + "</b>";
        text->SetText(literal);
        text->SetFontSize(Get<float>(*t, "size", 48));
        text->alignment = ReadAlign(Get<std::string>(*t, "align", "Center"));
        text->color = ReadColor(*t, engine::Color::White());
        text->wordWrap = Get<bool>(*t, "wrap", true);
    }
    if (auto b = j.find("button"); b != j.end() && b->is_object()) n->AddComponent<engine::Button>();
    if (auto g = j.find("canvasGroup"); g != j.end() && g->is_object()) {
        auto* group = n->AddComponent<engine::CanvasGroup>();
        group->alpha = Get<float>(*g, "alpha", 1.0f);
        group->blocksRaycasts = Get<bool>(*g, "blocksRaycasts", true);
        group->interactable = Get<bool>(*g, "interactable", true);
    }
    if (auto c = j.find("children"); c != j.end()) {
        if (!c->is_array()) {
            engine::LogWarning("Layout: \"children\" of " + n->Name() + " is not a list");
        } else {
            for (const auto& child : *c) Build(child, n, terms);
        }
    }
    if (!Get<bool>(j, "active", true)) n->SetActive(false);
    return n;
}

Node* ScreenLayout::Load(const std::string& name, Node* parent, const TermResolver& terms) {
    std::string path = Folder() + "/" + name + ".json";
    auto text = ReadWholeFile(path);
    if (!text) {
        engine::LogWarning("Layout missing: " + path);
        return nullptr;
    }
    std::string error;
    auto j = json::Parse(*text, &error);
    if (!j) {
        engine::LogWarning("Layout " + path + " is not JSON: " + error);
        return nullptr;
    }
    return Build(*j, parent, terms);
}

void ScreenLayout::RefreshTexts(Node& root, const TermResolver& terms) {
    for (auto* label : root.GetComponentsInChildren<LocalizedLabel>(true)) {
        auto* text = label->GetNode()->GetComponent<engine::RichText>();
        if (text && terms) {
            bool bold = text->Text().rfind("<b>", 0) == 0;
            std::string t = terms(label->term);
            text->SetText(bold ? "<b>" + t + "</b>" : t);
        }
    }
}

}  // namespace fb
