#pragma once
// Drawn widgets: images, rich text and canvas groups.
#include <memory>
#include <string>

#include "engine/sdl/node.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/text.h"

namespace fb::engine {

// Base of everything drawn: a colour and whether the pointer can hit it.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by controls for their hover, press and disabled states; multiplies the colour.
    Color stateTint = Color::White();

    bool IsGraphic() const override { return true; }
    bool IsRaycastTarget() const override { return raycastTarget; }
    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    // Whether drawing it in this context replaces every pixel of the target with opaque colour
    // (so that nothing drawn before it can show).
    virtual bool ReplacesTarget(const DrawContext&) const { return false; }
};

// A picture stretched over the node's rectangle (a plain colour without a sprite).
class Image : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Sliced };
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    // Keeps the sprite's aspect inside the rectangle (centred).
    bool preserveAspect = false;
    // Draws the picture mirrored left-right (the node's own scale stays as it is).
    bool mirrored = false;
    // Local units per sprite pixel of a sliced frame's borders.
    float borderScale = 1.0f;
    // Share of the picture drawn from the left (0..1), for bars.
    float fillAmount = 1.0f;

    Image() = default;
    explicit Image(std::shared_ptr<Sprite> s, Color c = Color::White()) : sprite(std::move(s)) { color = c; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    // Resizes the rectangle to the sprite's pixel size.
    void SetNativeSize();
    void Draw(DrawContext& ctx) override;
    bool ReplacesTarget(const DrawContext& ctx) const override;
};

// Rich text inside the node's rectangle (see text.h for the tags).
class RichText : public ComponentOf<RichText, Graphic> {
public:
    RichText() { raycastTarget = false; }
    explicit RichText(std::string t, float size = 36) : text_(std::move(t)), fontSize_(size) { raycastTarget = false; }

    const std::string& Text() const { return text_; }
    void SetText(std::string t);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float s);
    const std::shared_ptr<FontAsset>& Font() const { return font_; }
    void SetFont(std::shared_ptr<FontAsset> f);
    TextAlign alignment = TextAlign::TopLeft;
    bool wordWrap = true;
    float lineSpacing = 1.0f;
    // Shrinks the font (down to autoSizeMin) until the text fits the rectangle.
    bool autoSize = false;
    float autoSizeMin = 18;

    // The height the text needs at this width (wrapping), and its width on one line per line.
    float PreferredHeight(float width);
    float PreferredWidth();
    // The layout as drawn at the current rectangle.
    const TextLayout& CurrentLayout();
    void Draw(DrawContext& ctx) override;

private:
    const TextLayout& LayoutAt(float width, float size);
    std::string text_;
    float fontSize_ = 36;
    std::shared_ptr<FontAsset> font_;
    // Cache of the last layout, and the parsed spans it was made from (kept for their storage).
    TextLayout layout_;
    std::vector<TextSpan> spans_;
    bool layoutValid_ = false;
    float layoutWidth_ = -1, layoutSize_ = -1;
    bool layoutWrap_ = true;
    float layoutSpacing_ = 1;
    Color layoutColor_;
    uint64_t layoutGeneration_ = 0;
    // Measurements for layouts, kept apart from the drawn layout.
    uint64_t version_ = 1;  // counts changes of text, size and font
    struct Measure {
        uint64_t version = 0, generation = 0;
        float width = -1, size = -1, value = 0;
        bool wrap = true;
    } prefW_, prefH_;
    // The size autoSize chose for the last rectangle, so that a steady text does not search again.
    struct AutoFit {
        uint64_t version = 0, generation = 0;
        float width = -1, height = -1, spacing = 0, minimum = 0, size = 0;
        bool wrap = true;
    } autoFit_;
};

// Opacity and interactivity of a subtree.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    // False: the pointer passes through the subtree to what lies below.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace fb::engine
