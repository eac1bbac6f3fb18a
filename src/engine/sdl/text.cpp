/*
 * Turns tagged text into styled spans and lays these out as positioned glyph runs. ParseRichText
 * cuts the text wherever the style changes; Layout cuts the spans further into pieces of one font,
 * wraps them into lines, works out each line's height and joins matching neighbours into runs.
 * Fonts come from the engine's cache, which owns them until it is destroyed, and FontForChar picks
 * a fallback for characters the primary font lacks. Parser and layout keep scratch lists per
 * thread and overwrite the caller's old results, so repeated calls reuse storage.
 */
#include "engine/sdl/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace fb::engine {

// ---- parsing ----------------------------------------------------------------------------------

bool ParseColor(std::string_view v, Color& out) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Only double quotes are taken off here, and only as a pair.
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string_view h = v.substr(1);
        // Checked before any digit is used, since the conversions below would otherwise compute
        // with -1. On failure `out` keeps its value.
        for (char c : h)
            if (hex(c) < 0) return false;
        auto byte = [&](size_t i) { return (hex(h[i]) * 16 + hex(h[i + 1])) / 255.0f; };
        if (h.size() == 6 || h.size() == 8) {
            out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
            return true;
        }
        if (h.size() == 3) {
            // Dividing one digit by 15 equals doubling it: 8 gives 8/15, the same as 0x88 / 255.
            out = {hex(h[0]) / 15.0f, hex(h[1]) / 15.0f, hex(h[2]) / 15.0f, 1.0f};
            return true;
        }
        return false;
    }
    static const struct {
        const char* name;
        uint32_t rgb;
    } kNames[] = {{"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xFF0000},    {"green", 0x00FF00},
                  {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFF8000}, {"purple", 0xA020F0},
                  {"grey", 0x808080},  {"gray", 0x808080},   {"lightblue", 0xADD8E6}};
    std::string lower(v);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 0x7F would be where char is signed.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& n : kNames)
        if (lower == n.name) {
            out = Color::Hex(n.rgb);
            return true;
        }
    return false;
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Takes off one matching pair of either quote; a lone or mismatched quote stays part of the value.
std::string Unquote(std::string_view v) {
    v = Trim(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return std::string(v);
}

struct Style {
    Color color;
    bool bold = false, italic = false;
    float sizeScale = 1.0f;
    std::shared_ptr<FontAsset> font;
};

}  // namespace

void ParseRichText(std::string_view text, Color base, float baseSize, std::vector<TextSpan>& spans) {
    // The style stacks and the pending text keep their storage from call to call; the spans
    // already in `spans` are overwritten in place, so that their texts keep theirs.
    thread_local std::vector<Color> colors;
    thread_local std::vector<std::shared_ptr<FontAsset>> fonts;
    thread_local std::vector<float> sizes;
    thread_local std::string current;
    // The bottom entry of each stack is the base style. The closing tags never pop it, so back()
    // is valid even when a text closes more than it opened.
    colors.assign(1, base);
    fonts.assign(1, nullptr);
    sizes.assign(1, 1.0f);
    current.clear();
    size_t count = 0;
    // Counters rather than flags, so that in "<b><b>x</b>y</b>" the y is still bold.
    int bold = 0, italic = 0;
    // Ends the pending text under the style now in force, so it has to run before a tag changes
    // that style. Text that looks like the last span is appended to it: "a<b></b>b" ends up as the
    // single span "ab".
    auto flush = [&] {
        if (current.empty()) return;
        const Color color = colors.back();
        const float sizeScale = sizes.back();
        const std::shared_ptr<FontAsset>& font = fonts.back();
        if (count > 0) {
            TextSpan& last = spans[count - 1];
            if (last.color == color && last.bold == (bold > 0) && last.italic == (italic > 0) &&
                last.sizeScale == sizeScale && last.font == font) {
                last.text += current;
                current.clear();
                return;
            }
        }
        if (count == spans.size()) spans.emplace_back();
        TextSpan& s = spans[count++];
        s.text.assign(current);
        current.clear();
        s.color = color;
        s.bold = bold > 0;
        s.italic = italic > 0;
        s.sizeScale = sizeScale;
        s.font = font;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // Without a closing bracket the '<' is plain text.
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                // A name is trimmed only when the tag has an '=', so "<b >" is not recognised and
                // stays in the text.
                std::string_view name = tag, value;
                if (auto eq = tag.find('='); eq != std::string_view::npos) {
                    name = Trim(tag.substr(0, eq));
                    value = Trim(tag.substr(eq + 1));
                }
                std::string lname(name);
                for (auto& c : lname) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                bool handled = true;
                Color col;
                // A colour that cannot be read makes the condition fail, and the whole tag is then
                // kept as text.
                if (lname == "color" && ParseColor(value, col)) {
                    flush();
                    colors.push_back(col);
                } else if (lname == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (lname == "b" && value.empty()) {
                    flush();
                    ++bold;
                } else if (lname == "/b") {
                    flush();
                    bold = std::max(0, bold - 1);
                } else if (lname == "i" && value.empty()) {
                    flush();
                    ++italic;
                } else if (lname == "/i") {
                    flush();
                    italic = std::max(0, italic - 1);
                } else if (lname == "font" && !value.empty()) {
                    flush();
                    fonts.push_back(Resources::LoadFont("Fonts & Materials/" + Unquote(value)));
                    // The entry stays on the stack as a copy of the enclosing font, so that the
                    // matching closing tag has something of its own to pop.
                    if (!fonts.back()) fonts.back() = fonts[fonts.size() - 2];  // a missing font is skipped
                } else if (lname == "/font") {
                    flush();
                    if (fonts.size() > 1) fonts.pop_back();
                } else if (lname == "size" && !value.empty()) {
                    flush();
                    std::string v = Unquote(value);
                    float n = std::strtof(v.c_str(), nullptr);
                    float scale = 1.0f;
                    // Both forms become a factor of the base size: "150%" gives 1.5, and so does
                    // "36" with a base of 24. Factors do not multiply when nested; 50% inside 50%
                    // is still 0.5. An unusable value pushes 1, which keeps the closing tag
                    // balanced.
                    if (!v.empty() && v.back() == '%')
                        scale = n / 100.0f;
                    else if (baseSize > 0 && n > 0)
                        scale = n / baseSize;
                    sizes.push_back(scale > 0 ? scale : 1.0f);
                } else if (lname == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (lname == "br" || lname == "br/") {
                    // The break joins the pending text without a flush, as the style does not
                    // change.
                    current += '\n';
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one byte is taken, even after an unknown tag, so a real tag further on is still
        // found: in "a < b <b>c" the first '<' is text and "<b>" works. Going by bytes is sound
        // for UTF-8, where '<' is never part of a longer character.
        current += text[i++];
    }
    flush();
    // Cuts off spans left over from the caller's previous, longer text; an empty text leaves none.
    spans.resize(count);
    fonts.assign(1, nullptr);  // holds no font past the call
}

std::vector<TextSpan> ParseRichText(std::string_view text, Color base, float baseSize) {
    std::vector<TextSpan> spans;
    ParseRichText(text, base, baseSize, spans);
    return spans;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // Running the full parser means the same tags are removed as for drawing: unknown ones stay
    // and a "br" becomes a line break. The colour passed in has no effect on the text.
    for (auto& s : ParseRichText(text, Color::White())) out += s.text;
    return out;
}

// ---- fonts ------------------------------------------------------------------------------------

struct TextEngine::OpenFont {
    std::string file;
    int face;
    bool bold, italic;
    int px;
    // Null records a failed open, so the same request is not tried again.
    TTF_Font* font;
    bool syntheticBold;
};

TextEngine& TextEngine::Get() {
    static TextEngine engine;
    return engine;
}

TextEngine::TextEngine() {
    // If this fails, Font returns null for every request and Layout gives one empty line.
    if (TTF_WasInit() || TTF_Init() == 0)
        ready_ = true;
    else
        LogError(std::string("Text: cannot start the font library: ") + TTF_GetError());
}

TextEngine::~TextEngine() {
    for (auto& f : open_)
        if (f->font) TTF_CloseFont(f->font);
    open_.clear();
}

// Finds an open font by file, face, style and size, or opens and caches it. The engine keeps
// ownership, so callers must not close the result, and must expect null.
TTF_Font* TextEngine::Font(const FontAsset& asset, bool bold, bool italic, int px) {
    if (!ready_) return nullptr;
    px = std::clamp(px, 1, 512);
    bool useBoldFile = bold && !asset.boldFile.empty();
    const std::string& file = useBoldFile ? asset.boldFile : asset.regularFile;
    // Bold and italic are part of the key even when the file is the same, because the style is set
    // on the open font itself; sharing one would slant or thicken the other text.
    for (auto& f : open_)
        if (f->px == px && f->bold == bold && f->italic == italic && f->face == asset.faceIndex && f->file == file)
            return f->font;
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), px, asset.faceIndex);
    if (!font) {
        // Failures are cached per size and style, but the warning is given once per file: a
        // missing file asked for at 20 and at 30 pixels logs one line.
        static std::vector<std::string> logged;
        if (std::find(logged.begin(), logged.end(), file) == logged.end()) {
            logged.push_back(file);
            LogWarning("Text: cannot open font " + file + ": " + TTF_GetError());
        }
    } else {
        // Bold is synthesized only when the asset has no bold file; otherwise an already bold face
        // would be thickened again.
        int style = (bold && !useBoldFile ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        TTF_SetFontStyle(font, style);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    open_.push_back(std::make_unique<OpenFont>(OpenFont{file, asset.faceIndex, bold, italic, px, font, false}));
    return font;
}

void TextEngine::SetFallbackFonts(std::vector<std::shared_ptr<FontAsset>> fonts) {
    std::vector<Fallback> chain;
    for (auto& f : fonts)
        if (f) chain.push_back({std::move(f), {}, true});
    SetFallbackChain(std::move(chain));
}

void TextEngine::SetFallbackChain(std::vector<Fallback> chain) {
    std::erase_if(chain, [](const Fallback& f) { return !f.font && f.path.empty(); });
    // An entry that comes with its font must not be looked up by path, which would replace that
    // font in FontForChar.
    for (auto& f : chain)
        if (f.font) f.lookedUp = true;
    fallbacks_ = std::move(chain);
    // FontForChar may now choose differently for the same text, so each new chain gets a new
    // number.
    ++generation_;
}

std::vector<std::shared_ptr<FontAsset>> TextEngine::FallbackFonts() const {
    std::vector<std::shared_ptr<FontAsset>> out;
    // Entries whose path has not been looked up yet, or whose lookup found nothing, are left out,
    // so the list can grow as text is laid out.
    for (auto& f : fallbacks_)
        if (f.font) out.push_back(f.font);
    return out;
}

const FontAsset* TextEngine::FontForChar(char32_t cp, const FontAsset* primary, bool bold, int px) {
    // ASCII stays with the primary font without a glyph check, which spares most Latin text the
    // search.
    if (cp < 0x80 || cp == '\n') return primary;
    auto has = [&](const FontAsset* a) {
        // The bold flag matters because a bold file can hold other glyphs than the regular one;
        // slant is ignored, as it changes no file.
        TTF_Font* f = a ? Font(*a, bold, false, px) : nullptr;
        return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp));
    };
    if (has(primary)) return primary;
    for (auto& fb : fallbacks_) {
        if (!fb.lookedUp) {
            // Set before the load, so a path that yields no font is tried once and not again for
            // each character. Fonts late in the chain are loaded only when the earlier ones lack a
            // character.
            fb.lookedUp = true;
            fb.font = Resources::TryLoadFont(fb.path);
        }
        if (has(fb.font.get())) return fb.font.get();
    }
    const FontAsset* last = Resources::LastResortFont().get();
    if (has(last)) return last;
    return primary;  // drawn as the primary font's missing-glyph box
}

// ---- layout -----------------------------------------------------------------------------------

namespace {

bool IsBreakableAlone(char32_t cp) {
    // CJK and similar scripts wrap between any two characters.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

// A piece of text that is never split across lines (a word, a space, one CJK character),
// already split by font.
struct Piece {
    std::string text;
    const FontAsset* font;
    // Points into the caller's spans, which therefore must not move or change during a layout.
    const TextSpan* span;
    float width;
    bool space;
    bool newline;
    bool joinPrev;  // continues the previous piece's word (a font change inside a word)
};

}  // namespace

TextLayout TextEngine::Layout(const std::vector<TextSpan>& spans, const TextLayoutParams& params) {
    TextLayout out;
    Layout(spans, params, out);
    return out;
}

void TextEngine::Layout(const std::vector<TextSpan>& spans, const TextLayoutParams& params, TextLayout& out) {
    out.lineWidths.clear();
    out.lineTops.clear();
    out.lineAscents.clear();
    out.width = out.height = 0;
    const std::shared_ptr<FontAsset>& baseFont = params.font ? params.font : Resources::DefaultFont();
    float size = std::max(params.fontSize, 1.0f);
    // Even without a font there is one line of zero size, so the line lists are never empty.
    if (!baseFont || !ready_) {
        out.runs.clear();
        out.lineWidths.push_back(0);
        out.lineTops.push_back(0);
        out.lineAscents.push_back(0);
        return;
    }
    auto sizeOf = [&](const TextSpan* s) { return size * (s ? s->sizeScale : 1.0f); };
    auto pxOf = [&](const TextSpan* s) { return std::max(1, static_cast<int>(std::lround(sizeOf(s)))); };
    // Fonts open at whole pixel sizes, so the measured width is scaled to the exact size: at 20.4
    // the font opens at 20, and 100 measured pixels become 102. A font that cannot open measures
    // 0.
    auto measure = [&](const std::string& t, const FontAsset* f, const TextSpan* s) -> float {
        TTF_Font* font = Font(*f, s->bold, s->italic, pxOf(s));
        int w = 0, h = 0;
        if (font && !t.empty()) TTF_SizeUTF8(font, t.c_str(), &w, &h);
        return static_cast<float>(w) * sizeOf(s) / static_cast<float>(pxOf(s));
    };

    // 1. Pieces. The working lists keep their storage from one layout to the next.
    thread_local std::vector<Piece> pieces;
    pieces.clear();
    for (const TextSpan& span : spans) {
        const FontAsset* primary = span.font ? span.font.get() : baseFont.get();
        std::string_view t = span.text;
        size_t i = 0;
        // A word can run on across a span boundary: "foo<b>bar</b>" gives two pieces, the second
        // marked joinPrev, and the two wrap as one word.
        bool inWord = !pieces.empty() && !pieces.back().space && !pieces.back().newline &&
                      !pieces.back().text.empty();
        while (i < t.size()) {
            size_t start = i;
            char32_t cp = utf8::Next(t, i);
            std::string ch(t.substr(start, i - start));
            if (cp == '\n') {
                pieces.push_back({"", primary, &span, 0, false, true, false});
                inWord = false;
                continue;
            }
            bool space = cp == ' ' || cp == '\t' || cp == 0x3000;
            // Spaces keep the primary font, so they cause no fallback lookup.
            const FontAsset* f = space ? primary : FontForChar(cp, primary, span.bold, pxOf(&span));
            bool alone = IsBreakableAlone(cp);
            Piece* last = pieces.empty() ? nullptr : &pieces.back();
            bool lastAlone = false;
            if (last && !last->text.empty()) {
                // Tests the last character of the previous piece, so that a letter after a CJK
                // character starts a piece of its own.
                size_t k = utf8::PrevBoundary(last->text, last->text.size());
                lastAlone = IsBreakableAlone(utf8::Next(last->text, k));
            }
            bool extend = last && !last->newline && last->space == space && !alone && !lastAlone &&
                          last->span == &span && last->font == f;
            if (extend && (space || inWord)) {
                last->text += ch;
            } else {
                pieces.push_back({ch, f, &span, 0, space, false, !space && inWord && !alone});
            }
            inWord = !space && !alone;
        }
    }
    // Measured only once the pieces are complete, since the width of a whole word can differ from
    // the sum of its letters through kerning.
    for (auto& p : pieces)
        if (!p.newline) p.width = measure(p.text, p.font, p.span);

    // 2. Lines (greedy). A word is the pieces joined by joinPrev.
    float maxW = params.maxWidth;
    struct Placed {
        // An index rather than a pointer, because breaking a long word inserts into `pieces` and
        // can move its storage. Insertions happen at the current word, so the indices already
        // placed stay right.
        size_t piece;
        int line;
        float x;
    };
    thread_local std::vector<Placed> placed;
    thread_local std::vector<float> widths;
    placed.clear();
    widths.assign(1, 0.0f);
    int line = 0;
    float x = 0;
    for (size_t k = 0; k < pieces.size();) {
        Piece& p = pieces[k];
        if (p.newline) {
            widths[static_cast<size_t>(line)] = x;
            ++line;
            widths.push_back(0);
            x = 0;
            ++k;
            continue;
        }
        if (p.space) {
            // With wrapping on, spaces at the start of a line are dropped; without a maximum width
            // they are kept as indentation.
            if (x > 0 || maxW <= 0) placed.push_back({k, line, x}), x += p.width;
            ++k;
            continue;
        }
        size_t end = k + 1;
        float wordW = p.width;
        while (end < pieces.size() && pieces[end].joinPrev) wordW += pieces[end++].width;
        // Trailing spaces do not count against the width.
        float lineEnd = x;
        // The test for x > 0 keeps an overlong word from leaving an empty line above it. With a
        // maximum of 100, a line at 80 and a word of 30, the word moves down; if the last 5 of the
        // 80 were a space, the line ends at 75. The 0.01 absorbs rounding.
        if (maxW > 0 && x > 0 && lineEnd + wordW > maxW + 0.01f) {
            // Drop the spaces at the end of the line.
            while (!placed.empty() && placed.back().line == line && pieces[placed.back().piece].space) {
                x = placed.back().x;
                placed.pop_back();
            }
            widths[static_cast<size_t>(line)] = x;
            ++line;
            widths.push_back(0);
            x = 0;
        }
        // Here x is 0, as a word this wide has just been wrapped if anything stood before it. Only
        // a word made of one piece is broken; one joined from several fonts or spans runs over the
        // edge whole.
        if (maxW > 0 && wordW > maxW + 0.01f && end - k == 1 && utf8::CodePointCount(p.text) > 1) {
            // A word wider than the box is broken between characters.
            std::string rest = p.text;
            // Copied out along with the text, because erasing the piece below invalidates p.
            const FontAsset* f = p.font;
            const TextSpan* s = p.span;
            std::vector<Piece> parts;
            std::string cur;
            size_t i = 0;
            while (i < rest.size()) {
                size_t st = i;
                utf8::Next(rest, i);
                std::string ch = rest.substr(st, i - st);
                // A part takes at least one character even if that is too wide, so the loop gets
                // through the word in the narrowest box.
                if (!cur.empty() && measure(cur + ch, f, s) > maxW) {
                    parts.push_back({cur, f, s, 0, false, false, false});
                    cur.clear();
                }
                cur += ch;
            }
            if (!cur.empty()) parts.push_back({cur, f, s, 0, false, false, false});
            for (auto& part : parts) part.width = measure(part.text, f, s);
            pieces.erase(pieces.begin() + static_cast<long>(k));
            // Re-insert with forced breaks between parts.
            std::vector<Piece> withBreaks;
            for (size_t q = 0; q < parts.size(); ++q) {
                // Three parts become five pieces, with a line break between neighbours. None
                // follows the last part, so the next word can continue on its line.
                if (q > 0) withBreaks.push_back({"", f, s, 0, false, true, false});
                withBreaks.push_back(parts[q]);
            }
            pieces.insert(pieces.begin() + static_cast<long>(k), withBreaks.begin(), withBreaks.end());
            // Goes round again at the same k, now on the first part. It cannot be split twice:
            // each part either fits or is a single character.
            continue;
        }
        for (size_t q = k; q < end; ++q) {
            placed.push_back({q, line, x});
            x += pieces[q].width;
        }
        k = end;
    }
    // The last line loses its trailing spaces too, so that its width ends with the last visible
    // piece.
    while (!placed.empty() && placed.back().line == line && pieces[placed.back().piece].space) {
        x = placed.back().x;
        placed.pop_back();
    }
    widths[static_cast<size_t>(line)] = x;

    // 3. Line metrics and runs (neighbouring pieces of one font and span merge into one run).
    int lineCount = line + 1;
    thread_local std::vector<float> ascents, descents;
    ascents.assign(static_cast<size_t>(lineCount), 0.0f);
    descents.assign(static_cast<size_t>(lineCount), 0.0f);
    TTF_Font* baseTtf = Font(*baseFont, false, false, pxOf(nullptr));
    float baseAscent = baseTtf ? static_cast<float>(TTF_FontAscent(baseTtf)) * size / pxOf(nullptr) : size * 0.8f;
    // SDL_ttf gives the descent as a negative number, hence the sign. If the font cannot open,
    // fixed shares of the size stand in: at size 20 an ascent of 16, a descent of 4 and a skip of
    // 24.
    float baseDescent = baseTtf ? static_cast<float>(-TTF_FontDescent(baseTtf)) * size / pxOf(nullptr) : size * 0.2f;
    float baseSkip = baseTtf ? static_cast<float>(TTF_FontLineSkip(baseTtf)) * size / pxOf(nullptr) : size * 1.2f;
    // Starting from the base font keeps empty lines at full height and stops small text from
    // shrinking a line; the loop below can only raise these values.
    for (auto& a : ascents) a = baseAscent;
    for (auto& d : descents) d = baseDescent;
    for (auto& pl : placed) {
        Piece& p = pieces[pl.piece];
        TTF_Font* f = Font(*p.font, p.span->bold, p.span->italic, pxOf(p.span));
        if (!f) continue;
        float k = sizeOf(p.span) / pxOf(p.span);
        ascents[static_cast<size_t>(pl.line)] = std::max(ascents[static_cast<size_t>(pl.line)], TTF_FontAscent(f) * k);
        descents[static_cast<size_t>(pl.line)] =
            std::max(descents[static_cast<size_t>(pl.line)], -TTF_FontDescent(f) * k);
    }
    // The font's own gap between lines, never negative; with the numbers 16, 4 and 24 it is 4.
    float extra = std::max(0.0f, baseSkip - baseAscent - baseDescent);
    float top = 0;
    for (int l = 0; l < lineCount; ++l) {
        out.lineTops.push_back(top);
        out.lineAscents.push_back(ascents[static_cast<size_t>(l)]);
        float h = ascents[static_cast<size_t>(l)] + descents[static_cast<size_t>(l)] + extra;
        // Spacing applies between lines and not after the last: two lines of 24 with a spacing of
        // 1.5 have tops 0 and 36 and a total height of 60.
        top += h * (l + 1 < lineCount ? params.lineSpacing : 1.0f);
    }
    out.height = top;
    out.lineWidths = widths;
    for (float w : widths) out.width = std::max(out.width, w);
    // The runs of the previous layout are overwritten in place, keeping their texts' storage.
    size_t runCount = 0;
    for (auto& pl : placed) {
        Piece& p = pieces[pl.piece];
        GlyphRun* last = runCount == 0 ? nullptr : &out.runs[runCount - 1];
        // Looks are compared, not span addresses, so equal neighbours from different spans merge
        // as well. The position check keeps runs apart when they do not touch. Spaces merge like
        // words, so a line in one style usually becomes a single run.
        if (last && last->line == pl.line && last->font == p.font && last->bold == p.span->bold &&
            last->italic == p.span->italic && last->color == p.span->color && last->size == sizeOf(p.span) &&
            std::abs(last->x + last->width - pl.x) < 0.01f) {
            last->text += p.text;
            last->width += p.width;
            continue;
        }
        TTF_Font* f = Font(*p.font, p.span->bold, p.span->italic, pxOf(p.span));
        // The run's own ascent, which may be smaller than the line's. The difference is how far
        // below the line's top the run starts when the baselines meet.
        float asc = f ? TTF_FontAscent(f) * sizeOf(p.span) / pxOf(p.span) : baseAscent;
        if (runCount == out.runs.size()) out.runs.emplace_back();
        GlyphRun& run = out.runs[runCount++];
        run.text.assign(p.text);
        run.font = p.font;
        run.bold = p.span->bold;
        run.italic = p.span->italic;
        run.size = sizeOf(p.span);
        run.color = p.span->color;
        run.x = pl.x;
        run.width = p.width;
        run.ascent = asc;
        run.line = pl.line;
    }
    // Runs that are only spaces draw nothing.
    auto blank = [](const GlyphRun& r) {
        return std::all_of(r.text.begin(), r.text.end(), [](char c) { return c == ' ' || c == '\t'; });
    };
    // Only the first runCount entries belong to this layout; the resize then drops both the blank
    // ones and those left from before. Spaces already merged into a run with words are kept.
    auto kept = std::remove_if(out.runs.begin(), out.runs.begin() + static_cast<long>(runCount), blank);
    out.runs.resize(static_cast<size_t>(kept - out.runs.begin()));
    // The pieces point into the caller's spans, which may be gone by the next call.
    pieces.clear();
}

}  // namespace fb::engine
