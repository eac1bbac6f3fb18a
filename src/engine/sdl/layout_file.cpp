/*
 * Builds a tree of nodes with their components from JSON, either read from an asset file or handed
 * over already parsed. LoadLayout reads and parses the text and passes it to BuildLayout, which
 * adds the root node under the parent and lets BuildNode recurse through the nested objects. The
 * small readers in between turn one value each into an engine type and give a default when it does
 * not fit, so one wrong value does not stop the build. Builders from RegisterLayoutMember sit in
 * one program-wide list that BuildNode reads for each node, so they must be registered before a
 * layout that uses them is built.
 */
#include "engine/sdl/layout_file.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/resources.h"

namespace fb::engine {
namespace {

using json::Json;

// Passed by const reference through the whole build so that a warning from deep in the tree still
// names its layout.
struct Ctx {
    std::string where;
    void Warn(const std::string& what) const { LogWarning("Layout " + where + ": " + what); }
};

// A function-local static is constructed on first use, so a registration made during another
// file's static initialization still finds a live list. A vector keeps registration order, which
// is also the order in which the builders run.
std::vector<std::pair<std::string, LayoutMemberBuilder>>& ExtraMembers() {
    static std::vector<std::pair<std::string, LayoutMemberBuilder>> members;
    return members;
}

// Needs at least two numbers and ignores the rest, which lets "position" reuse it for [x, y, z].
// On failure `out` is left untouched.
bool ReadVec2(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// An array needs three or more elements, all of them numbers; alpha is 1 when there is no fourth,
// so [1, 0.5, 0] is opaque. Array values are not clamped here.
bool ReadColor(const Json& j, Color& out) {
    if (j.is_string()) return ParseColor(j.get<std::string>(), out);
    if (j.is_array() && j.size() >= 3) {
        for (auto& v : j)
            if (!v.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

// An absent or null member gives the fallback silently; only a value that cannot be converted is
// logged. Callers spell out T because a literal fallback such as 0 would otherwise deduce int for
// a float member.
template <class T>
T Get(const Json& obj, const char* key, T fallback, const Ctx& ctx) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const std::exception&) {
        ctx.Warn(std::string("member '") + key + "' has the wrong type");
        return fallback;
    }
}

// Unlike Get, this treats null as a wrong value: "size": null logs a warning before giving the
// fallback.
Vec2 GetVec2(const Json& obj, const char* key, Vec2 fallback, const Ctx& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    Vec2 v;
    if (ReadVec2(*it, v)) return v;
    ctx.Warn(std::string("member '") + key + "' is not [x, y]");
    return fallback;
}

Color GetColor(const Json& obj, const char* key, Color fallback, const Ctx& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    Color c;
    if (ReadColor(*it, c)) return c;
    ctx.Warn(std::string("member '") + key + "' is not a colour");
    return fallback;
}

// Compares in lower case with spaces, hyphens and underscores dropped, so "Top-Left", "top_left"
// and "topLeft" all become "topleft". An empty or unknown name warns and gives TopLeft.
TextAlign ParseAlign(const std::string& a, const Ctx& ctx) {
    static const std::pair<const char*, TextAlign> kNames[] = {
        {"topleft", TextAlign::TopLeft}, {"top", TextAlign::Top},       {"topright", TextAlign::TopRight},
        {"left", TextAlign::Left},       {"center", TextAlign::Center}, {"centre", TextAlign::Center},
        {"right", TextAlign::Right},     {"bottomleft", TextAlign::BottomLeft}, {"bottom", TextAlign::Bottom},
        {"bottomright", TextAlign::BottomRight}};
    std::string l;
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast to unsigned char.
    for (char c : a)
        if (c != ' ' && c != '-' && c != '_') l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& [n, v] : kNames)
        if (l == n) return v;
    ctx.Warn("unknown alignment '" + a + "'");
    return TextAlign::TopLeft;
}

// Matching is exact and case-sensitive, and anything else gives LeftToRight without a warning. The
// slider relies on this by passing an empty default.
SliderDirection ParseDirection(const std::string& d) {
    if (d == "rightToLeft") return SliderDirection::RightToLeft;
    if (d == "bottomToTop") return SliderDirection::BottomToTop;
    if (d == "topToBottom") return SliderDirection::TopToBottom;
    return SliderDirection::LeftToRight;
}

// "none" and every unrecognised word give Unconstrained, with no warning.
ContentSizeFitter::Fit ParseFit(const std::string& f) {
    if (f == "preferred") return ContentSizeFitter::Fit::PreferredSize;
    if (f == "min") return ContentSizeFitter::Fit::MinSize;
    return ContentSizeFitter::Fit::Unconstrained;
}

// A single number applies to all four sides. The array order follows the field order of Padding,
// so [10, 20, 5, 0] means left 10, right 20, top 5, bottom 0.
Padding ParsePadding(const Json& obj, const Ctx& ctx) {
    Padding p;
    auto it = obj.find("padding");
    if (it == obj.end()) return p;
    if (it->is_number()) {
        float v = it->get<float>();
        return {v, v, v, v};
    }
    if (it->is_array() && it->size() == 4 && std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_number(); }))
        return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    ctx.Warn("padding is not [left, right, top, bottom]");
    return p;
}

// Applies one node's members in a fixed order: transform, graphics, layout components, children,
// controls, registered members. Apart from "button", a component member whose value is not an
// object is passed over without a warning. Recursion goes as deep as the JSON nests.
void BuildNode(const Json& j, Node* node, const Ctx& ctx) {
    if (!j.is_object()) {
        ctx.Warn("a node is not an object");
        return;
    }
    // Gives null when the key is absent, is not a string or names no node found, so callers test
    // the result before taking a component from it. It can only find children once they exist, so
    // it must not be used above the "children" step.
    auto find = [node](const Json& obj, const char* key) -> Node* {
        auto it = obj.find(key);
        if (it == obj.end() || !it->is_string()) return nullptr;
        return node->Find(it->get<std::string>());
    };
    // Every member has a default, so "rect": {} already gives a 100 by 100 size with the anchors
    // and pivot at 0.5 and no offset.
    if (auto it = j.find("rect"); it != j.end() && it->is_object()) {
        const Json& r = *it;
        node->EnableRect();
        node->SetAnchors(GetVec2(r, "anchorMin", {0.5f, 0.5f}, ctx), GetVec2(r, "anchorMax", {0.5f, 0.5f}, ctx));
        node->SetPivot(GetVec2(r, "pivot", {0.5f, 0.5f}, ctx));
        node->SetSizeDelta(GetVec2(r, "size", {100, 100}, ctx));
        node->SetAnchoredPosition(GetVec2(r, "pos", {0, 0}, ctx));
    }
    // The third number is optional: z becomes 0 when it is missing or is not a number.
    if (auto it = j.find("position"); it != j.end()) {
        Vec2 p;
        if (ReadVec2(*it, p))
            node->SetLocalPosition({p.x, p.y, it->size() > 2 && (*it)[2].is_number() ? (*it)[2].get<float>() : 0});
        else
            ctx.Warn("position is not [x, y, z]");
    }
    // The test for presence leaves the node's rotation alone when the layout does not mention it.
    if (j.contains("rotation")) node->SetLocalEulerAngles({0, 0, Get<float>(j, "rotation", 0, ctx)});
    // One number goes to the single-value overload; a pair scales x and y and keeps z at 1.
    if (auto it = j.find("scale"); it != j.end()) {
        Vec2 s;
        if (it->is_number())
            node->SetLocalScale(it->get<float>());
        else if (ReadVec2(*it, s))
            node->SetLocalScale({s.x, s.y, 1});
        else
            ctx.Warn("scale is not a number or [x, y]");
    }
    if (auto it = j.find("image"); it != j.end() && it->is_object()) {
        const Json& im = *it;
        auto* img = node->AddComponent<Image>();
        std::string sprite = Get<std::string>(im, "sprite", "", ctx);
        if (!sprite.empty()) img->sprite = Resources::LoadSprite(sprite);
        img->color = GetColor(im, "color", Color::White(), ctx);
        if (Get<bool>(im, "sliced", false, ctx)) img->type = Image::Type::Sliced;
        // The border is written to the sprite, not to the image, so the sprite must be loaded
        // first and any other holder of the same sprite object sees the change. A list that does
        // not have four entries leaves the sprite's border as it was; an entry that is not a
        // number counts as 0.
        if (auto b = im.find("border"); b != im.end() && img->sprite) {
            if (b->is_array() && b->size() == 4)
                for (size_t k = 0; k < 4; ++k) img->sprite->border[k] = (*b)[k].is_number() ? (*b)[k].get<float>() : 0;
        }
        img->borderScale = Get<float>(im, "borderScale", 1.0f, ctx);
        img->preserveAspect = Get<bool>(im, "preserveAspect", false, ctx);
        img->mirrored = Get<bool>(im, "mirrored", false, ctx);
        img->raycastTarget = Get<bool>(im, "raycast", true, ctx);
    }
    if (auto it = j.find("text"); it != j.end() && it->is_object()) {
        const Json& t = *it;
        auto* text = node->AddComponent<RichText>(Get<std::string>(t, "text", "", ctx), Get<float>(t, "size", 36, ctx));
        text->color = GetColor(t, "color", Color::White(), ctx);
        // Without the presence test ParseAlign would get an empty string, log a warning and
        // overwrite the component's default alignment.
        if (t.contains("align")) text->alignment = ParseAlign(Get<std::string>(t, "align", "", ctx), ctx);
        text->wordWrap = Get<bool>(t, "wrap", true, ctx);
        text->autoSize = Get<bool>(t, "autoSize", false, ctx);
        text->lineSpacing = Get<float>(t, "lineSpacing", 1.0f, ctx);
        text->raycastTarget = Get<bool>(t, "raycast", false, ctx);
        std::string font = Get<std::string>(t, "font", "", ctx);
        // Font names in a layout are relative to this folder. With no name the text keeps the font
        // it was created with.
        if (!font.empty()) text->SetFont(Resources::LoadFont("Fonts & Materials/" + font));
        std::string term = Get<std::string>(t, "term", "", ctx);
        if (!term.empty()) node->AddComponent<TextTerm>()->term = term;
    }
    if (auto it = j.find("canvasGroup"); it != j.end() && it->is_object()) {
        auto* g = node->AddComponent<CanvasGroup>();
        g->alpha = Get<float>(*it, "alpha", 1, ctx);
        g->interactable = Get<bool>(*it, "interactable", true, ctx);
        g->blocksRaycasts = Get<bool>(*it, "blocksRaycasts", true, ctx);
    }
    if (Get<bool>(j, "mask", false, ctx)) node->AddComponent<RectMask>();
    if (Get<bool>(j, "tooltip", false, ctx)) node->AddComponent<TooltipArea>();
    if (Get<bool>(j, "pointerEvents", false, ctx)) node->AddComponent<PointerEvents>();
    for (const char* key : {"horizontal", "vertical"}) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_object()) continue;
        // The two group types are unrelated pointers to the conditional operator, so one branch is
        // cast to the shared base and the other converts to it.
        HorizontalOrVerticalLayoutGroup* g = key[0] == 'h' ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                                                                 node->AddComponent<HorizontalLayoutGroup>())
                                                           : node->AddComponent<VerticalLayoutGroup>();
        const Json& o = *it;
        g->spacing = Get<float>(o, "spacing", 0, ctx);
        g->padding = ParsePadding(o, ctx);
        if (o.contains("align")) g->childAlignment = ParseAlign(Get<std::string>(o, "align", "", ctx), ctx);
        g->childControlWidth = Get<bool>(o, "controlWidth", false, ctx);
        g->childControlHeight = Get<bool>(o, "controlHeight", false, ctx);
        g->childForceExpandWidth = Get<bool>(o, "expandWidth", true, ctx);
        g->childForceExpandHeight = Get<bool>(o, "expandHeight", true, ctx);
    }
    if (auto it = j.find("grid"); it != j.end() && it->is_object()) {
        auto* g = node->AddComponent<GridLayoutGroup>();
        const Json& o = *it;
        g->cellSize = GetVec2(o, "cell", {100, 100}, ctx);
        g->spacing = GetVec2(o, "spacing", {0, 0}, ctx);
        g->padding = ParsePadding(o, ctx);
        if (o.contains("align")) g->childAlignment = ParseAlign(Get<std::string>(o, "align", "", ctx), ctx);
        // Columns win over rows: {"columns": 3, "rows": 2} fixes three columns and ignores the
        // rows. With neither, the grid stays Flexible.
        if (o.contains("columns")) {
            g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
            g->constraintCount = Get<int>(o, "columns", 2, ctx);
        } else if (o.contains("rows")) {
            g->constraint = GridLayoutGroup::Constraint::FixedRowCount;
            g->constraintCount = Get<int>(o, "rows", 2, ctx);
        }
    }
    if (auto it = j.find("fitter"); it != j.end() && it->is_object()) {
        auto* f = node->AddComponent<ContentSizeFitter>();
        f->horizontalFit = ParseFit(Get<std::string>(*it, "horizontal", "none", ctx));
        f->verticalFit = ParseFit(Get<std::string>(*it, "vertical", "none", ctx));
    }
    if (auto it = j.find("layoutElement"); it != j.end() && it->is_object()) {
        auto* e = node->AddComponent<LayoutElement>();
        // -1 means "not set": the layout code uses a preferred size only when it is 0 or more, so
        // a default of 0 would force the size to zero.
        e->minWidth = Get<float>(*it, "minWidth", -1, ctx);
        e->minHeight = Get<float>(*it, "minHeight", -1, ctx);
        e->preferredWidth = Get<float>(*it, "preferredWidth", -1, ctx);
        e->preferredHeight = Get<float>(*it, "preferredHeight", -1, ctx);
        e->ignoreLayout = Get<bool>(*it, "ignore", false, ctx);
    }

    // Children before the controls that refer to them.
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Warn("children is not a list");
        } else {
            for (const Json& c : *it) {
                // Tested before AddChild, so a bad entry leaves no empty node behind and its
                // siblings are still built.
                if (!c.is_object()) {
                    ctx.Warn("a child is not an object");
                    continue;
                }
                Node* child = node->AddChild(Get<std::string>(c, "name", "Node", ctx));
                // Set before the child's own members are built, so its components are added to a
                // node already in that state.
                if (c.contains("active")) child->SetActive(Get<bool>(c, "active", true, ctx));
                BuildNode(c, child, ctx);
            }
        }
    }

    // Presence alone adds the Button, so "button": true is enough; an object is needed only to set
    // `interactable`.
    if (auto it = j.find("button"); it != j.end()) {
        auto* b = node->AddComponent<Button>();
        if (it->is_object()) b->interactable = Get<bool>(*it, "interactable", true, ctx);
    }
    if (auto it = j.find("toggle"); it != j.end() && it->is_object()) {
        auto* t = node->AddComponent<Toggle>();
        t->graphic = find(*it, "graphic");
        t->SetIsOnWithoutNotify(Get<bool>(*it, "isOn", false, ctx));
    }
    if (auto it = j.find("slider"); it != j.end() && it->is_object()) {
        auto* s = node->AddComponent<Slider>();
        s->minValue = Get<float>(*it, "min", 0, ctx);
        s->maxValue = Get<float>(*it, "max", 1, ctx);
        s->wholeNumbers = Get<bool>(*it, "whole", false, ctx);
        s->direction = ParseDirection(Get<std::string>(*it, "direction", "", ctx));
        s->fillRect = find(*it, "fill");
        s->handleRect = find(*it, "handle");
        // Comes last so that the range, step mode and rectangles are in place when the value is
        // applied. Without a "value" the slider starts at its minimum: {"min": 2, "max": 8} starts
        // at 2.
        s->SetValueWithoutNotify(Get<float>(*it, "value", s->minValue, ctx));
    }
    if (auto it = j.find("scrollbar"); it != j.end() && it->is_object()) {
        auto* s = node->AddComponent<Scrollbar>();
        // A scrollbar without a direction runs bottom to top, but an unrecognised word still gives
        // LeftToRight through ParseDirection.
        s->direction = ParseDirection(Get<std::string>(*it, "direction", "bottomToTop", ctx));
        s->handleRect = find(*it, "handle");
        s->size = Get<float>(*it, "size", 0.2f, ctx);
        s->SetValueWithoutNotify(Get<float>(*it, "value", 0, ctx));
    }
    if (auto it = j.find("dropdown"); it != j.end() && it->is_object()) {
        auto* d = node->AddComponent<Dropdown>();
        // The named node needs a "text" member of its own, since that is what gives it the
        // RichText looked up here.
        if (Node* cap = find(*it, "caption")) d->captionText = cap->GetComponent<RichText>();
        // Entries that are not strings are dropped and later ones move up: ["a", 5, "b"] gives two
        // options, with "b" at index 1.
        if (auto o = it->find("options"); o != it->end() && o->is_array())
            for (auto& opt : *o)
                if (opt.is_string()) d->options.push_back(opt.get<std::string>());
        // Must follow the caption and the options, because the shown value depends on both.
        d->RefreshShownValue();
    }
    if (auto it = j.find("input"); it != j.end() && it->is_object()) {
        auto* f = node->AddComponent<InputField>();
        if (Node* t = find(*it, "textComponent")) f->textComponent = t->GetComponent<RichText>();
        f->placeholder = find(*it, "placeholder");
        f->characterLimit = Get<int>(*it, "limit", 0, ctx);
        // Applied after the text component, placeholder and limit, so the setter works on a fully
        // configured field.
        f->SetTextWithoutNotify(Get<std::string>(*it, "text", "", ctx));
    }
    if (auto it = j.find("scrollView"); it != j.end() && it->is_object()) {
        const Json& o = *it;
        auto* sv = node->AddComponent<ScrollView>();
        sv->content = find(o, "content");
        sv->viewport = find(o, "viewport");
        sv->horizontal = Get<bool>(o, "horizontal", true, ctx);
        sv->vertical = Get<bool>(o, "vertical", true, ctx);
        if (Node* h = find(o, "horizontalScrollbar")) sv->horizontalScrollbar = h->GetComponent<Scrollbar>();
        if (Node* v = find(o, "verticalScrollbar")) sv->verticalScrollbar = v->GetComponent<Scrollbar>();
        // Only a warning: the scroll view stays on the node with a null content.
        if (!sv->content) ctx.Warn("scroll view '" + node->Name() + "' has no content node");
        // Needs both scrollbar pointers assigned first; a bar set after this call would not be
        // wired by it.
        sv->WireScrollbars();
    }
    // Runs last, so a builder sees the node with its children and controls in place. The `warn`
    // callback refers to the local context and must not be kept after the build. A builder must
    // not register new members, as that could grow the list during this loop.
    for (const auto& [member, build] : ExtraMembers())
        if (auto it = j.find(member); it != j.end()) build(*it, *node, [&ctx](const std::string& what) { ctx.Warn(what); });
}

}  // namespace

// A second registration under the same name replaces the first and keeps its place in the order. A
// name that BuildNode handles itself is not overridden: both would run.
void RegisterLayoutMember(const std::string& member, LayoutMemberBuilder build) {
    for (auto& [name, b] : ExtraMembers())
        if (name == member) {
            b = std::move(build);
            return;
        }
    ExtraMembers().emplace_back(member, std::move(build));
}

// Both checks come before AddChild, so a null result means the parent was not changed. Otherwise
// the returned root is already attached to the parent.
Node* BuildLayout(const Json& layout, Node* parent, const std::string& where) {
    if (!parent) return nullptr;
    Ctx ctx{where};
    if (!layout.is_object()) {
        ctx.Warn("the layout is not an object");
        return nullptr;
    }
    Node* root = parent->AddChild(Get<std::string>(layout, "name", "Layout", ctx));
    if (layout.contains("active")) root->SetActive(Get<bool>(layout, "active", true, ctx));
    BuildNode(layout, root, ctx);
    return root;
}

// Each failure returns before BuildLayout, leaving the parent as it was. Warnings from the build
// name `path` as the caller gave it, not the file it resolved to.
Node* LoadLayout(const std::string& path, Node* parent) {
    std::string file = Resources::FindAssetFile(path, {".json"});
    if (file.empty()) {
        LogWarning("Layout: no layout file at " + path);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto parsed = json::Parse(ss.str(), &error);
    if (!parsed) {
        LogWarning("Layout: cannot read " + file + ": " + error);
        return nullptr;
    }
    return BuildLayout(*parsed, parent, path);
}

}  // namespace fb::engine
