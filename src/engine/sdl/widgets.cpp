/*
 * Draws pictures and formatted text into their node's rectangle, and tells the renderer when a
 * picture would cover the target completely. A picture is drawn straight from its public fields
 * each time. Text passes through a chain instead: the setters mark what is out of date, the tags
 * are parsed into spans, the text engine lays these out, and the glyph runs are drawn from the
 * cached layout. The drawn layout and the measurements have separate caches, so measuring a text
 * never discards what is drawn.
 */
#include "engine/sdl/widgets.h"

#include <cmath>
#include <typeinfo>

#include "engine/sdl/renderer.h"

namespace fb::engine {

// ---- Image ------------------------------------------------------------------------------------

void Image::SetNativeSize() {
    if (sprite && GetNode()) GetNode()->SetRectSize(sprite->Size());
}

void Image::Draw(DrawContext& ctx) {
    Node* n = GetNode();
    Rect r = n->LocalRect();
    const Color color = this->color * stateTint;
    // Mirroring starts from the right edge with a negative width: x 10 and width 100 become x 110
    // and width -100. The steps below must keep that sign.
    if (mirrored) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (!sprite) {
        if (fillAmount < 1.0f) r.width *= std::clamp(fillAmount, 0.0f, 1.0f);
        ctx.FillRect(r, color);
        return;
    }
    // A sliced frame returns here, so preserveAspect and fillAmount have no effect on it.
    if (type == Type::Sliced && sprite->HasBorder()) {
        ctx.DrawSliced(*sprite, r, color, borderScale);
        return;
    }
    if (preserveAspect && sprite->Width() > 0 && sprite->Height() > 0 && r.width != 0 && r.height != 0) {
        float sa = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        float ra = std::abs(r.width / r.height);
        Vec2 c = r.Center();
        if (ra > sa) {
            // A 200 x 100 rectangle with a square sprite has ra 2 and sa 1, so w is 100 and the
            // height stays. The sign of r.width carries over, which keeps a mirrored picture
            // mirrored.
            float w = r.width * sa / ra;
            r = {c.x - w * 0.5f, r.y, w, r.height};
        } else {
            float h = r.height * ra / sa;
            r = {r.x, c.y - h * 0.5f, r.width, h};
        }
    }
    if (fillAmount < 1.0f) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        // The source is cut by the same share as the rectangle, so the picture is cropped and not
        // squeezed. Whole pixels are needed: 10 pixels at 0.25 give 2.5, rounded to 3. A share
        // that rounds to 0 pixels draws nothing.
        SDL_Rect src{0, 0, static_cast<int>(std::lround(sprite->Width() * f)), sprite->Height()};
        r.width *= f;
        PixelSource px{sprite->Surface(), sprite->Id(), sprite->Opaque()};
        if (src.w > 0) ctx.DrawTexture(sprite->TextureFor(ctx.sdl), &src, r, color, &px);
        return;
    }
    ctx.DrawSprite(*sprite, r, color);
}

// Answers true only where coverage is certain; every doubtful case gives false. The tests must
// follow Draw: a new way of drawing less than the full rectangle needs its own test here.
bool Image::ReplacesTarget(const DrawContext& ctx) const {
    // Kinds of image that draw otherwise (skeletons) answer for themselves.
    if (typeid(*this) != typeid(Image) || mirrored || fillAmount < 1.0f) return false;
    const Color c = color * stateTint;
    if (!sprite) return ctx.ReplacesTarget(GetNode()->LocalRect(), c, nullptr);
    if ((type == Type::Sliced && sprite->HasBorder()) || preserveAspect) return false;
    // A picture not read yet is not read for this: what it covers is drawn this once.
    if (!sprite->Decoded()) return false;
    return ctx.ReplacesTarget(GetNode()->LocalRect(), c, sprite.get());
}

// ---- RichText ---------------------------------------------------------------------------------

void RichText::SetText(std::string t) {
    // An equal text keeps every cache, so setting the same text each frame costs only the
    // comparison.
    if (t == text_) return;
    text_ = std::move(t);
    layoutValid_ = false;
    // The version drops the measurements and the autoSize result, which compare it with their own;
    // layoutValid_ covers only the drawn layout.
    ++version_;
}

void RichText::SetFontSize(float s) {
    if (s == fontSize_) return;
    fontSize_ = s;
    layoutValid_ = false;
    ++version_;
}

void RichText::SetFont(std::shared_ptr<FontAsset> f) {
    font_ = std::move(f);
    layoutValid_ = false;
    ++version_;
}

namespace {
// A layout only measured, in storage shared by every text.
const TextLayout& MeasureLayout(const std::vector<TextSpan>& spans, const TextLayoutParams& p) {
    // The result is overwritten by the next measurement on this thread, so callers copy the number
    // they need at once.
    thread_local TextLayout scratch;
    TextEngine::Get().Layout(spans, p, scratch);
    return scratch;
}
}  // namespace

const TextLayout& RichText::LayoutAt(float width, float size) {
    uint64_t gen = TextEngine::Get().Generation();
    // Alpha is left out of the layout and applied in Draw, so fading a text does not lay it out
    // again.
    Color base = color.WithAlpha(1.0f);
    // Spacing, wrapping and colour are public fields without setters, so a change to them is only
    // noticed by comparing values here.
    if (layoutValid_ && layoutWidth_ == width && layoutSize_ == size && layoutWrap_ == wordWrap &&
        layoutSpacing_ == lineSpacing && layoutColor_ == base && layoutGeneration_ == gen)
        return layout_;
    TextLayoutParams p;
    p.fontSize = size;
    p.maxWidth = wordWrap ? width : 0;
    p.lineSpacing = lineSpacing;
    p.font = font_;
    ParseRichText(text_, base, size, spans_);
    TextEngine::Get().Layout(spans_, p, layout_);
    layoutValid_ = true;
    layoutWidth_ = width;
    layoutSize_ = size;
    layoutWrap_ = wordWrap;
    layoutSpacing_ = lineSpacing;
    layoutColor_ = base;
    layoutGeneration_ = gen;
    return layout_;
}

float RichText::PreferredHeight(float width) {
    uint64_t gen = TextEngine::Get().Generation();
    // The size field of this cache holds the line spacing. The font size needs no entry, because
    // changing it raises version_.
    if (prefH_.version == version_ && prefH_.generation == gen && prefH_.width == width && prefH_.wrap == wordWrap &&
        prefH_.size == lineSpacing)
        return prefH_.value;
    TextLayoutParams p;
    p.fontSize = fontSize_;
    p.maxWidth = wordWrap ? width : 0;
    p.lineSpacing = lineSpacing;
    p.font = font_;
    ParseRichText(text_, color, fontSize_, spans_);
    float h = MeasureLayout(spans_, p).height;
    prefH_ = {version_, gen, width, lineSpacing, h, wordWrap};
    return h;
}

float RichText::PreferredWidth() {
    uint64_t gen = TextEngine::Get().Generation();
    if (prefW_.version == version_ && prefW_.generation == gen) return prefW_.value;
    TextLayoutParams p;
    p.fontSize = fontSize_;
    p.font = font_;
    ParseRichText(text_, color, fontSize_, spans_);
    float w = MeasureLayout(spans_, p).width;
    prefW_ = {version_, gen, 0, 0, w, false};
    return w;
}

const TextLayout& RichText::CurrentLayout() {
    Rect r = GetNode() ? GetNode()->LocalRect() : Rect{};
    float size = fontSize_;
    if (autoSize && GetNode()) {
        const float w = std::abs(r.width), h = std::abs(r.height);
        const uint64_t gen = TextEngine::Get().Generation();
        AutoFit& f = autoFit_;
        if (f.version == version_ && f.generation == gen && f.width == w && f.height == h && f.spacing == lineSpacing &&
            f.minimum == autoSizeMin && f.wrap == wordWrap) {
            size = f.size;
        } else {
            // Largest size (in steps of 2) that fits the rectangle, not below autoSizeMin.
            while (size > autoSizeMin) {
                const TextLayout& l = LayoutAt(w, size);
                if (l.height <= h + 0.5f && (wordWrap || l.width <= w + 0.5f)) break;
                size = std::max(autoSizeMin, size - 2);
            }
            f = {version_, gen, w, h, lineSpacing, autoSizeMin, size, wordWrap};
        }
    }
    // After a search that found a fit, this returns the layout just made for that size.
    return LayoutAt(std::abs(r.width), size);
}

void RichText::Draw(DrawContext& ctx) {
    if (text_.empty()) return;
    const TextLayout& l = CurrentLayout();
    Rect r = GetNode()->LocalRect();
    float top;
    switch (alignment) {
        case TextAlign::TopLeft:
        case TextAlign::Top:
        case TextAlign::TopRight: top = r.y + r.height; break;
        case TextAlign::Left:
        case TextAlign::Center:
        // Y grows upwards: in a rectangle 100 high at y 0, a text 40 high gets top 70 and reaches
        // down to 30.
        case TextAlign::Right: top = r.y + (r.height + l.height) * 0.5f; break;
        default: top = r.y + l.height; break;
    }
    int h = 0;  // 0 left, 1 centre, 2 right
    switch (alignment) {
        case TextAlign::Top:
        case TextAlign::Center:
        case TextAlign::Bottom: h = 1; break;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight: h = 2; break;
        default: h = 0;
    }
    // The colour's red, green and blue are already in the spans, so only its alpha is applied
    // here.
    Color tint = stateTint * Color(1, 1, 1, color.a);
    for (const GlyphRun& run : l.runs) {
        size_t li = static_cast<size_t>(run.line);
        float lineW = l.lineWidths[li];
        float x0 = h == 0 ? r.x : h == 1 ? r.x + (r.width - lineW) * 0.5f : r.x + r.width - lineW;
        float lineTop = top - l.lineTops[li];
        // Runs of another font sit on the line's baseline.
        float runTop = lineTop - (l.lineAscents[li] - run.ascent);
        ctx.DrawRun(run, {x0 + run.x, runTop}, tint);
    }
}

}  // namespace fb::engine
