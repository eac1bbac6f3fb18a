#pragma once
// Rich text: tag parsing, font fallback and line layout on SDL_ttf.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=white> (and the other plain colour names),
// </color> (back to the colour before), <b> </b>, <i> </i>, <font="Name"> </font> (a font asset
// under "Fonts & Materials/"), <size=N> </size>, <br>. Anything else that looks like a tag is
// shown as it is.
//
// Fonts: each character is drawn with the first font of its chain that has a glyph for it: the
// text's own font (or its <font> tag's), the global fallback list (set by the language; a font of
// it may be looked up only when a character first needs it), then DejaVu Sans.
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/math.h"
#include "engine/sdl/resources.h"

namespace fb::engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct TextSpan {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    float sizeScale = 1.0f;                   // from <size=N>: N / the text's size
    std::shared_ptr<FontAsset> font;          // null: the text's own font
    bool operator==(const TextSpan& o) const {
        return text == o.text && color == o.color && bold == o.bold && italic == o.italic && sizeScale == o.sizeScale &&
               font == o.font;
    }
};

// Splits rich text into spans of one style. `base` is the text's own colour.
std::vector<TextSpan> ParseRichText(std::string_view text, Color base, float baseSize = 0);
// The same into `out`, whose spans and their texts are reused.
void ParseRichText(std::string_view text, Color base, float baseSize, std::vector<TextSpan>& out);
// The text without its tags.
std::string StripRichText(std::string_view text);
// A colour by tag value: "#RRGGBB", "#RRGGBBAA", "#RGB" or a plain name; false when unknown.
bool ParseColor(std::string_view value, Color& out);

// One piece of a laid-out line drawn with a single font and style.
struct GlyphRun {
    std::string text;
    const FontAsset* font = nullptr;
    bool bold = false;
    bool italic = false;
    float size = 0;     // font size in local units
    Color color;
    float x = 0;        // from the left of its line, local units
    float width = 0;
    float ascent = 0;   // of its font at its size
    int line = 0;
};

struct TextLayout {
    std::vector<GlyphRun> runs;
    std::vector<float> lineWidths;
    std::vector<float> lineTops;    // from the top of the text, local units (y down)
    std::vector<float> lineAscents;
    float width = 0;   // widest line
    float height = 0;  // all lines
};

struct TextLayoutParams {
    float fontSize = 36;
    float maxWidth = 0;  // 0 or less: no wrapping
    float lineSpacing = 1.0f;
    std::shared_ptr<FontAsset> font;  // null: the default font
};

class TextEngine {
public:
    static TextEngine& Get();
    ~TextEngine();

    TextLayout Layout(const std::vector<TextSpan>& spans, const TextLayoutParams& params);
    // The same into `out`, reusing its storage (a text whose content changes but keeps its shape
    // lays out again without allocating).
    void Layout(const std::vector<TextSpan>& spans, const TextLayoutParams& params, TextLayout& out);
    // An opened font at a pixel size (1..512), null when the file cannot be opened.
    TTF_Font* Font(const FontAsset& asset, bool bold, bool italic, int pixelSize);
    // One font of the fallback list: a font, or a font asset path that is looked up the first
    // time a character needs it (no font before it has the character). A path that names no
    // font is skipped, silently.
    struct Fallback {
        std::shared_ptr<FontAsset> font;
        std::string path;
        bool lookedUp = false;
    };
    // The fonts tried after a text's own font, in order. Changing it re-lays out every text.
    void SetFallbackFonts(std::vector<std::shared_ptr<FontAsset>> fonts);
    void SetFallbackChain(std::vector<Fallback> chain);
    // The fallback fonts found so far (paths not yet looked up, or not found, are left out).
    std::vector<std::shared_ptr<FontAsset>> FallbackFonts() const;
    // Whether the fallback at `index` was looked up (tests).
    bool FallbackLookedUp(size_t index) const { return index < fallbacks_.size() && fallbacks_[index].lookedUp; }
    // Counts every change that can change a layout (fallback fonts).
    uint64_t Generation() const { return generation_; }
    bool Available() const { return ready_; }

private:
    TextEngine();
    struct OpenFont;
    const FontAsset* FontForChar(char32_t cp, const FontAsset* primary, bool bold, int px);
    std::vector<std::unique_ptr<OpenFont>> open_;
    std::vector<Fallback> fallbacks_;
    uint64_t generation_ = 1;
    bool ready_ = false;
};

}  // namespace fb::engine
