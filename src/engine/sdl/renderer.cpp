/*
 * Draws a scene's node tree with SDL, into an offscreen surface or a window. Render lays the tree
 * out, walks it parent before child and hands each visible graphic a DrawContext, which maps local
 * rectangles to pixels and picks a drawing path. With direct drawing the pictures and fills are
 * recorded in a draw list, and Flush later replays that list over bands of rows on worker threads;
 * otherwise SDL textures are copied. Resampled pictures, text runs and sliced frames are kept in
 * caches aged by the frame counter. Recorded drawing holds bare pointers into the resample cache,
 * so the list has to be flushed before a copy there is freed, and before SDL or a reader touches
 * the target.
 */
#include "engine/sdl/renderer.h"

#include <SDL_image.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <charconv>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdl/band_workers.h"
#include "engine/sdl/blend.h"
#include "engine/sdl/node.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/text.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/widgets.h"

namespace fb::engine {
namespace {
// Counts entries, not bytes: one run more than this makes RunTexture trim its cache.
constexpr size_t kRunCacheLimit = 4096;
}

// ---- DrawContext ------------------------------------------------------------------------------

float DrawContext::PixelsPerUnit() const { return std::sqrt(toPixels.c * toPixels.c + toPixels.d * toPixels.d); }

// Maps the rectangle's centre and its two edge vectors to pixels, then tries the paths in turn: an
// unscaled kept copy, a turned drawing into the list, a resampled copy, and last SDL's own copy of
// `tex`. The first three need `pixels` and a software renderer; each may decline, and the next one
// then takes over.
void DrawContext::DrawTexture(SDL_Texture* tex, const SDL_Rect* src, Rect local, Color tint, const PixelSource* pixels) {
    // A null texture stops the drawing even where the pixels would come from `pixels`, so callers
    // with a surface still have to pass a texture.
    if (!tex || local.width == 0 || local.height == 0) return;
    float a = tint.a * alpha;
    if (a <= 0.0f) return;
    Vec2 centre = toPixels.Apply(local.Center());
    Vec2 ax = toPixels.ApplyVector({local.width, 0});
    Vec2 ay = toPixels.ApplyVector({0, local.height});
    float w = ax.Length(), h = ay.Length();
    if (w < 0.01f || h < 0.01f) return;
    // Negative width or height in local units flips the picture like a negative scale does.
    float det = ax.x * ay.y - ax.y * ay.x;
    bool mirrored = det > 0;  // the pixel grid's y points down, so an unmirrored map has det < 0
    // The allowed slant is relative to the size: a picture 1000 pixels wide may drift 0.1 pixel
    // from one end to the other and still count as upright. The test on ax.x rejects a half turn,
    // which is also free of slant.
    bool upright = !mirrored && std::abs(ax.y) <= 1e-4f * w && std::abs(ay.x) <= 1e-4f * h && ax.x > 0;
    uint8_t alphaByte = Color(0, 0, 0, a).A8();
    // Colour and alpha modulation are state kept on the texture, and cached textures are shared by
    // drawings with different tints, so they are set before every copy.
    auto modulate = [&](SDL_Texture* t) {
        SDL_SetTextureColorMod(t, tint.R8(), tint.G8(), tint.B8());
        SDL_SetTextureAlphaMod(t, alphaByte);
    };
    if (pixels && pixels->surface && renderer.Software()) {
        int sw = src ? src->w : pixels->surface->w, sh = src ? src->h : pixels->surface->h;
        // Half a pixel of difference is ignored: a picture 100 pixels wide mapped to 100.4 is
        // drawn unscaled and stays sharp, while one mapped to 100.6 is resampled.
        bool sameSize = upright && std::abs(w - static_cast<float>(sw)) < 0.5f && std::abs(h - static_cast<float>(sh)) < 0.5f;
        if (sameSize && renderer.Direct()) {
            SDL_Rect r = src ? *src : SDL_Rect{0, 0, sw, sh};
            if (const Renderer::Resample* p = renderer.Prepared(*pixels, r)) {
                // The top-left is rounded to a whole pixel, since a kept copy is blended pixel for
                // pixel: a centre at 50.3 and a width of 21 give 39.8, so column 40.
                renderer.BlendDirect(p->surface, {0, 0, p->w, p->h}, static_cast<int>(std::lround(centre.x - sw * 0.5f)),
                                     static_cast<int>(std::lround(centre.y - sh * 0.5f)), tint, alphaByte, pixels->opaque);
                return;
            }
        }
        // Local y points up, so `ay` runs from the picture's bottom to its top. Negated, it runs
        // the way the surface's rows do, which is what the samplers expect of their second axis.
        if (!sameSize && renderer.Direct() && renderer.DrawTurned(*pixels, src, centre, ax, -ay, upright, tint, alphaByte)) return;
        if (!sameSize) {
            if (const Renderer::Resample* r = renderer.Resampled(*pixels, src, ax, -ay, upright)) {
                int dx = static_cast<int>(std::lround(centre.x - r->w * 0.5f));
                int dy = static_cast<int>(std::lround(centre.y - r->h * 0.5f));
                // A turned copy has smoothed, partly transparent edges and an empty margin, so
                // even an opaque picture has to be blended when it is not upright.
                bool opaque = upright && pixels->opaque;
                // A copy holds either a surface, for the direct blender, or a texture, for SDL.
                if (r->surface) {
                    renderer.BlendDirect(r->surface, {0, 0, r->w, r->h}, dx, dy, tint, alphaByte, opaque);
                    return;
                }
                modulate(r->texture);
                // An opaque copy at full alpha replaces what is below it, so blending can be left
                // out.
                SDL_SetTextureBlendMode(r->texture, opaque && alphaByte == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_Rect dst{dx, dy, r->w, r->h};
                SDL_RenderCopy(sdl, r->texture, nullptr, &dst);
                return;
            }
        }
    }
    modulate(tex);
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    if (renderer.Direct()) {
        // The order matters: the waiting clear is recorded first, then all recorded drawing is
        // carried out, and SDL draws on top of that. Without it the list would later be painted
        // over SDL's picture.
        renderer.FlushClear();
        renderer.Flush();
        // Direct drawing keeps its clip apart from SDL's, so the current one is handed to SDL
        // before it draws here.
        SDL_Rect clip = renderer.DirectClip();
        SDL_RenderSetClipRect(sdl, &clip);
    }
    if (upright) {
        SDL_RenderCopyF(sdl, tex, src, &dst);
    } else {
        // The angle follows the x axis alone, so a mirrored map is made up for by a vertical flip.
        // A negative width gives ax pointing left, an angle of 180 degrees and the flip, which
        // together mirror the picture left to right.
        double angle = std::atan2(ax.y, ax.x) * kRadToDeg;
        SDL_RenderCopyExF(sdl, tex, src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    // Direct drawing writes the surface at once: SDL's queued drawing must land before it.
    if (renderer.Direct()) SDL_RenderFlush(sdl);
}

// Tells whether this drawing would overwrite every target pixel. FindCover relies on it to leave
// out everything drawn earlier, so its tests and rounding have to agree with those in FillRect and
// DrawTexture: a wrong yes would leave stale pixels, a wrong no merely costs time. The clip is not
// looked at here; FindCover does not go below masks.
bool DrawContext::ReplacesTarget(Rect local, Color tint, const Sprite* sprite) const {
    if (!renderer.Direct() || Color(0, 0, 0, tint.a * alpha).A8() != 255 || local.width == 0 || local.height == 0) return false;
    const int W = renderer.Width(), H = renderer.Height();
    const Vec2 ax = toPixels.ApplyVector({local.width, 0});
    const Vec2 ay = toPixels.ApplyVector({0, local.height});
    // A null sprite means a plain fill.
    if (!sprite) {
        // FillRect's upright rectangle.
        if (std::abs(ax.y) >= 1e-3f || std::abs(ay.x) >= 1e-3f) return false;
        Vec2 a = toPixels.Apply(local.Min()), b = toPixels.Apply(local.Max());
        return std::lround(std::min(a.x, b.x)) <= 0 && std::lround(std::min(a.y, b.y)) <= 0 &&
               std::lround(std::max(a.x, b.x)) >= W && std::lround(std::max(a.y, b.y)) >= H;
    }
    // An opaque picture drawn upright with a plain tint is copied over its box.
    const SDL_Surface* s = const_cast<Sprite*>(sprite)->Surface();
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || !sprite->Opaque() || !renderer.Software()) return false;
    if (tint.R8() != 255 || tint.G8() != 255 || tint.B8() != 255) return false;
    const float w = ax.Length(), h = ay.Length();
    if (w < 0.01f || h < 0.01f) return false;
    const float det = ax.x * ay.y - ax.y * ay.x;
    const bool upright = det <= 0 && std::abs(ax.y) <= 1e-4f * w && std::abs(ay.x) <= 1e-4f * h && ax.x > 0;
    if (!upright) return false;
    const bool sameSize = std::abs(w - static_cast<float>(s->w)) < 0.5f && std::abs(h - static_cast<float>(s->h)) < 0.5f;
    // The box gets the size that drawing gives it: the picture's own when it is drawn unscaled,
    // otherwise the rounded lengths PoseOf takes for an upright picture.
    const int bw = sameSize ? s->w : std::max(1, static_cast<int>(std::lround(w)));
    const int bh = sameSize ? s->h : std::max(1, static_cast<int>(std::lround(h)));
    const Vec2 centre = toPixels.Apply(local.Center());
    const long dx = std::lround(centre.x - bw * 0.5f), dy = std::lround(centre.y - bh * 0.5f);
    return dx <= 0 && dy <= 0 && dx + bw >= W && dy + bh >= H;
}

void DrawContext::DrawSprite(Sprite& sprite, Rect local, Color tint) {
    // The caches name pictures by this id and not by the surface's address.
    PixelSource px{sprite.Surface(), sprite.Id(), sprite.Opaque()};
    DrawTexture(sprite.TextureFor(sdl), nullptr, local, tint, &px);
}

// Upright rectangles become whole-pixel fills in the direct list. Turned ones are drawn as a
// single white texel stretched over the rectangle and tinted, which gives them smoothed edges.
void DrawContext::FillRect(Rect local, Color color) {
    if (renderer.Direct()) {
        Vec2 ax = toPixels.ApplyVector({local.width, 0});
        Vec2 ay = toPixels.ApplyVector({0, local.height});
        if (std::abs(ax.y) < 1e-3f && std::abs(ay.x) < 1e-3f) {
            Vec2 a = toPixels.Apply(local.Min()), b = toPixels.Apply(local.Max());
            // The edges are rounded, not the size, so rectangles that share an edge meet without a
            // gap or an overlap. Edges at 10.4 and 20.6 fill columns 10 to 20, and a neighbour
            // that starts at 20.6 begins with column 21.
            int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
            int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
            renderer.FillDirect({x0, y0, x1 - x0, y1 - y0}, color.WithAlpha(color.a * alpha));
            return;
        }
        // The fixed id lets all turned fills share one padded copy of the white texel; no other
        // picture may carry this id.
        PixelSource white{renderer.WhitePixel(), 1, true};
        DrawTexture(renderer.WhiteTexture(), nullptr, local, color, &white);
        return;
    }
    DrawTexture(renderer.WhiteTexture(), nullptr, local, color);
}

// Draws a picture whose corners keep their size while the sides and the middle stretch. The
// borders are ordered left, bottom, right, top. A software renderer gets a frame composed by
// SlicedFrame; if that fails, or with another renderer, the nine parts are drawn one by one.
void DrawContext::DrawSliced(Sprite& sprite, Rect r, Color tint, float borderScale) {
    SDL_Texture* tex = sprite.TextureFor(sdl);
    if (!tex) return;
    if (renderer.Software()) {
        // Composed once at the frame's pixel size, then drawn as one picture.
        float ppx = toPixels.ApplyVector({1, 0}).Length(), ppy = toPixels.ApplyVector({0, 1}).Length();
        // The frame is composed for the absolute size; the sign of the width or height stays in
        // `r`, and DrawTexture mirrors the finished frame from it.
        int w = static_cast<int>(std::lround(std::abs(r.width) * ppx));
        int h = static_cast<int>(std::lround(std::abs(r.height) * ppy));
        // Borders in pixels: 10 texels with a border scale of 1.5 and 2 pixels a unit come to 30.
        float b[4] = {sprite.border[0] * borderScale * ppx, sprite.border[1] * borderScale * ppy,
                      sprite.border[2] * borderScale * ppx, sprite.border[3] * borderScale * ppy};
        if (w > 0 && h > 0) {
            PixelSource frame = renderer.SlicedFrame(sprite, w, h, b);
            if (frame.surface) {
                // Direct drawing reads the frame's surface, so the sprite's own texture is enough
                // to pass DrawTexture's null check. Otherwise SDL needs a texture of the frame,
                // which lives for this one drawing.
                SDL_Texture* ft = renderer.Direct() ? tex : SDL_CreateTextureFromSurface(sdl, frame.surface);
                if (ft && !renderer.Direct()) SDL_SetTextureBlendMode(ft, SDL_BLENDMODE_BLEND);
                DrawTexture(ft, nullptr, r, tint, &frame);
                if (ft && !renderer.Direct()) SDL_DestroyTexture(ft);
                return;
            }
        }
    }
    float W = static_cast<float>(sprite.Width()), H = static_cast<float>(sprite.Height());
    float L = sprite.border[0], B = sprite.border[1], R = sprite.border[2], T = sprite.border[3];
    // Borders in local units, shrunk together when the rectangle is smaller than both borders.
    float lw = L * borderScale, rw = R * borderScale, bh = B * borderScale, th = T * borderScale;
    float aw = std::abs(r.width), ah = std::abs(r.height);
    // Two borders of 30 in a width of 40 are scaled by 40 / 60 to 20 each, so they meet in the
    // middle instead of crossing.
    if (lw + rw > aw && lw + rw > 0) {
        float k = aw / (lw + rw);
        lw *= k;
        rw *= k;
    }
    if (bh + th > ah && bh + th > 0) {
        float k = ah / (bh + th);
        bh *= k;
        th *= k;
    }
    float xs[4] = {r.x, r.x + lw, r.x + aw - rw, r.x + aw};
    float ys[4] = {r.y, r.y + bh, r.y + ah - th, r.y + ah};  // local, bottom to top
    float us[4] = {0, L, W - R, W};
    float vs[4] = {H, H - B, T, 0};  // texture rows for the same edges (top to bottom)
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Local rows count from the bottom and texture rows from the top, so j = 0 pairs the
            // bottom strip of the rectangle with texture rows H - B to H.
            Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            SDL_Rect src{static_cast<int>(us[i]), static_cast<int>(vs[j + 1]), static_cast<int>(us[i + 1] - us[i]),
                         static_cast<int>(vs[j] - vs[j + 1])};
            // A missing border gives empty parts, which are left out.
            if (part.width <= 0 || part.height <= 0 || src.w <= 0 || src.h <= 0) continue;
            PixelSource px{sprite.Surface(), sprite.Id(), sprite.Opaque()};
            DrawTexture(tex, &src, part, tint, &px);
        }
}

// Rasterises the text at the whole pixel size nearest to its size on screen and draws it with its
// upper left corner at `topLeft`. A run of size 12 at 2 pixels a unit is made at 24 pixels; a
// texture 100 wide is then 50 units, which maps back to 100 pixels and is drawn unscaled.
void DrawContext::DrawRun(const GlyphRun& run, Vec2 topLeft, Color tint) {
    float ppu = PixelsPerUnit();
    int px = std::max(1, static_cast<int>(std::lround(run.size * ppu)));
    int w = 0, h = 0;
    PixelSource pixels;
    SDL_Texture* tex = renderer.RunTexture(run, px, &w, &h, &pixels);
    if (!tex) return;
    // The texture keeps its own pixel size: its local size is its pixels over the scale.
    float k = run.size / static_cast<float>(px);
    // A rectangle's y is its lower edge, so the height is taken off the top.
    Rect local{topLeft.x, topLeft.y - h * k, w * k, h * k};
    DrawTexture(tex, nullptr, local, run.color * tint, &pixels);
}

// ---- Renderer ---------------------------------------------------------------------------------

size_t Renderer::CacheKeyHash::operator()(const CacheKey& k) const {
    // Multiplying carries information only towards the high bits; the added shift brings it down
    // again. That matters because SeenLastFrame picks its slot from the low bits alone.
    uint64_t h = k.id * 0x9E3779B97F4A7C15ull;
    for (int32_t x : k.v) h = (h ^ static_cast<uint32_t>(x)) * 0x100000001B3ull + (h >> 29);
    return static_cast<size_t>(h);
}

// Makes a renderer that draws into a surface in memory. On failure the error is logged and null is
// returned, with the destructor releasing whatever was already made.
std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->width_ = std::max(width, 1);
    r->height_ = std::max(height, 1);
    // In this format a pixel read as a 32-bit word is 0xAARRGGBB, the form the draw list writes.
    r->target_ = SDL_CreateRGBSurfaceWithFormat(0, r->width_, r->height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->target_) {
        LogError(std::string("Renderer: cannot make an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    // SDL's renderer draws into the surface but does not own it, so the surface has to outlive it.
    r->renderer_ = SDL_CreateSoftwareRenderer(r->target_);
    if (!r->renderer_) {
        LogError(std::string("Renderer: cannot make the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->software_ = true;
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        LogError(std::string("Renderer: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer SDL's software one is tried; `software_` is then read from
    // the renderer's own flags.
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        LogError(std::string("Renderer: cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // On a high-density display the output can have more pixels than the window size asked for.
    r->SyncSize();
    return r;
}

// Textures go before the renderer that owns them, and the renderer before the surface or window it
// draws to. Recorded drawing that was not flushed is dropped.
Renderer::~Renderer() {
    for (auto& [k, v] : runCache_) {
        SDL_DestroyTexture(v.texture);
        SDL_FreeSurface(v.surface);
    }
    runCache_.clear();
    for (auto& [k, v] : resampleCache_) {
        if (v.texture) SDL_DestroyTexture(v.texture);
        if (v.surface) SDL_FreeSurface(v.surface);
    }
    resampleCache_.clear();
    if (whitePixel_) SDL_FreeSurface(whitePixel_);
    for (auto& [k, v] : frameCache_) SDL_FreeSurface(v.surface);
    frameCache_.clear();
    if (white_) SDL_DestroyTexture(white_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    BumpRendererGeneration();
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
}

void Renderer::SyncSize() {
    if (!window_ || !renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // An output without any area keeps the last size, so the screen size handed to the scene stays
    // positive.
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

// Made on first use and kept. A failure returns null and is tried again at the next call.
SDL_Texture* Renderer::WhiteTexture() {
    if (white_) return white_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    return white_;
}

// Returns a texture of the run's text in white, so that one entry serves every colour through the
// tint. The texture and the surface in `pixels` belong to the cache and last until it is trimmed;
// `w` and `h` are set when a texture is returned.
SDL_Texture* Renderer::RunTexture(const GlyphRun& run, int px, int* w, int* h, PixelSource* pixels) {
    if (!run.font || run.text.empty()) return nullptr;
    // Font file, face, style, pixel size and text; built in a kept buffer (no allocation per run).
    std::string& key = runKey_;
    // Bold text "Hi" of face 0 in a.ttf at 24 pixels gets the key "a.ttf|0|bn|24|Hi". The text
    // comes last because it may itself contain the separator.
    key.assign(run.font->regularFile);
    char num[32];
    auto append = [&](long v) {
        auto res = std::to_chars(num, num + sizeof num, v);
        key.append(num, res.ptr);
    };
    key += '|';
    append(run.font->faceIndex);
    key += run.bold ? "|b" : "|r";
    key += run.italic ? "i|" : "n|";
    append(px);
    key += '|';
    key += run.text;
    if (auto it = runCache_.find(key); it != runCache_.end()) {
        it->second.lastUsed = frame_;
        *w = it->second.w;
        *h = it->second.h;
        if (pixels) *pixels = {it->second.surface, it->second.id, false};
        return it->second.texture;
    }
    TTF_Font* font = TextEngine::Get().Font(*run.font, run.bold, run.italic, px);
    if (!font) return nullptr;
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) return nullptr;
    // The samplers and copiers accept this pixel format alone and decline any other.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    *w = s->w;
    *h = s->h;
    if (!tex) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // A run that was dropped and made again gets a new id, so it does not match resampled copies
    // left from the old surface; those age out by themselves.
    uint64_t id = NextPixelSourceId();
    runCache_[key] = {tex, s, id, *w, *h, frame_};
    if (pixels) *pixels = {s, id, false};
    // Trimming after the insertion spares the new entry, because it carries the current frame
    // number; `tex` therefore stays valid for the caller.
    if (runCache_.size() > kRunCacheLimit) TrimRunCache();
    return tex;
}

void Renderer::TrimRunCache() {
    // Drop what was not drawn in the last few frames; if everything is recent, drop the oldest half.
    std::vector<uint64_t> ages;
    for (auto& [k, v] : runCache_) ages.push_back(v.lastUsed);
    // Partial sorting is enough to find the median of the frame numbers.
    std::nth_element(ages.begin(), ages.begin() + static_cast<long>(ages.size() / 2), ages.end());
    // The cut is the older of the median and two frames back. At frame 100 a median of 60 drops
    // what was last drawn in frame 60 or before; a median of 99 gives a cut of 98, and the entries
    // of frames 99 and 100 stay.
    uint64_t cut = std::min(ages[ages.size() / 2], frame_ > 2 ? frame_ - 2 : 0);
    for (auto it = runCache_.begin(); it != runCache_.end();) {
        // The second test matters before the first frame, when the cut and the current frame are
        // both 0. Surfaces can go without a flush here, since recorded drawing reads copies in the
        // resample cache and not these.
        if (it->second.lastUsed <= cut && it->second.lastUsed != frame_) {
            SDL_DestroyTexture(it->second.texture);
            SDL_FreeSurface(it->second.surface);
            it = runCache_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

constexpr size_t kResampleBudget = 160u << 20;  // bytes of resampled copies kept

// The box a turned or resized picture is drawn in and the rounded pose that names its copies:
// angles to a quarter degree and sizes to a pixel, so that a card that only moves keeps its copy.
// An upright (exact) drawing fills its box; a turned one gets a pixel of margin for its smoothed edges.
struct TurnedPose {
    int w = 0, h = 0;
    int angle = 0, width = 0, height = 0;  // quarter degrees; the x axis's length (twice, + 1 when mirrored); the y axis's
};

// For ax = (30, 40) and dv = (-40, 30), a 50 x 50 picture turned by 53.13 degrees, the box is 70 +
// 2 = 72 pixels each way, the angle is 213 quarter degrees, width is 100 and height 50.
TurnedPose PoseOf(Vec2 ax, Vec2 dv, bool exact) {
    TurnedPose p;
    if (exact) {
        p.w = std::max(1, static_cast<int>(std::lround(ax.Length())));
        p.h = std::max(1, static_cast<int>(std::lround(dv.Length())));
    } else {
        p.w = static_cast<int>(std::ceil(std::abs(ax.x) + std::abs(dv.x))) + 2;
        p.h = static_cast<int>(std::ceil(std::abs(ax.y) + std::abs(dv.y))) + 2;
    }
    p.angle = static_cast<int>(std::lround(std::atan2(ax.y, ax.x) * kRadToDeg * 4));
    // The lowest bit marks a mirrored pose, which can have the same angle and lengths as a plain
    // one and would otherwise share its copy.
    p.width = static_cast<int>(std::lround(ax.Length())) * 2 + (ax.x * dv.y - ax.y * dv.x < 0 ? 1 : 0);
    p.height = static_cast<int>(std::lround(dv.Length()));
    return p;
}

// One copy may take a quarter of the budget, 40 MiB: a box of 4096 x 2560 pixels just passes.
bool WithinBudget(const TurnedPose& p) { return static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4 <= kResampleBudget / 4; }

// A bilinear sample of the premultiplied picture (texels clamped to the part `r`): the weights
// of the columns u0, u0 + 1 are 1 - fu, fu and of the rows v0, v0 + 1 are 1 - fv, fv. Adds the
// sample (premultiplied r, g, b in 0..255, alpha in 0..1) to acc. The SSE2 form does the same
// float operations in the same order on the four channels at once, so the results agree.
#if defined(__SSE2__)
inline __m128 TexelPremultiplied(const SDL_Surface* s, const SDL_Rect& r, int x, int y) {
    // Clamping repeats the part's edge texels, so a sample at the border neither reads outside the
    // part nor picks up colour from beside it.
    x = std::clamp(x, 0, r.w - 1);
    y = std::clamp(y, 0, r.h - 1);
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(r.y + y) * static_cast<size_t>(s->pitch) +
                       static_cast<size_t>(r.x + x) * 4;
    uint32_t raw;
    std::memcpy(&raw, p, 4);
    const __m128i zero = _mm_setzero_si128();
    // The four bytes are widened to 32-bit integers and then to floats. The format stores red
    // first, so alpha ends in the last lane.
    __m128 f = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(raw)), zero), zero));
    __m128 a = _mm_mul_ps(_mm_shuffle_ps(f, f, _MM_SHUFFLE(3, 3, 3, 3)), _mm_set1_ps(1.0f / 255.0f));
    // Premultiplied, so that transparent texels add no colour; the alpha lane holds a itself.
    const __m128 alphaLane = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
    return _mm_or_ps(_mm_and_ps(alphaLane, a), _mm_andnot_ps(alphaLane, _mm_mul_ps(f, a)));
}

// With fu = 0.25 and fv = 0.5 the four texels weigh 0.375 and 0.125 in the upper row and the same
// in the lower one.
inline void AddBilinear(const SDL_Surface* s, const SDL_Rect& r, int u0, int v0, float fu, float fv, float acc[4]) {
    __m128 t00 = TexelPremultiplied(s, r, u0, v0), t10 = TexelPremultiplied(s, r, u0 + 1, v0);
    __m128 t01 = TexelPremultiplied(s, r, u0, v0 + 1), t11 = TexelPremultiplied(s, r, u0 + 1, v0 + 1);
    const __m128 wu = _mm_set1_ps(fu), iu = _mm_set1_ps(1 - fu), wv = _mm_set1_ps(fv), iv = _mm_set1_ps(1 - fv);
    __m128 top = _mm_add_ps(_mm_mul_ps(t00, iu), _mm_mul_ps(t10, wu));
    __m128 bottom = _mm_add_ps(_mm_mul_ps(t01, iu), _mm_mul_ps(t11, wu));
    __m128 sum = _mm_add_ps(_mm_mul_ps(top, iv), _mm_mul_ps(bottom, wv));
    _mm_storeu_ps(acc, _mm_add_ps(_mm_loadu_ps(acc), sum));
}
#else
inline void Texel(const SDL_Surface* s, const SDL_Rect& r, int x, int y, float out[4]) {
    x = std::clamp(x, 0, r.w - 1);
    y = std::clamp(y, 0, r.h - 1);
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(r.y + y) * static_cast<size_t>(s->pitch) +
                       static_cast<size_t>(r.x + x) * 4;
    float a = p[3] * (1.0f / 255.0f);
    out[0] = p[0] * a;  // premultiplied, so that transparent texels add no colour
    out[1] = p[1] * a;
    out[2] = p[2] * a;
    out[3] = a;
}

inline void AddBilinear(const SDL_Surface* s, const SDL_Rect& r, int u0, int v0, float fu, float fv, float acc[4]) {
    float t00[4], t10[4], t01[4], t11[4];
    Texel(s, r, u0, v0, t00);
    Texel(s, r, u0 + 1, v0, t10);
    Texel(s, r, u0, v0 + 1, t01);
    Texel(s, r, u0 + 1, v0 + 1, t11);
    for (int c = 0; c < 4; ++c)
        acc[c] += (t00[c] * (1 - fu) + t10[c] * fu) * (1 - fv) + (t01[c] * (1 - fu) + t11[c] * fu) * fv;
}
#endif

}  // namespace

// Returns a kept copy of the picture already turned and scaled to its pixel box, making it when
// the pose is new. Null means the format is not supported, the part is empty, the box is too large
// or memory ran out, and the caller falls back to SDL. The copy belongs to the cache.
const Renderer::Resample* Renderer::Resampled(const PixelSource& px, const SDL_Rect* srcRect, Vec2 ax, Vec2 dv, bool exact) {
    SDL_Surface* s = px.surface;
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
    SDL_Rect r = srcRect ? *srcRect : SDL_Rect{0, 0, s->w, s->h};
    if (r.w <= 0 || r.h <= 0) return nullptr;
    const TurnedPose pose = PoseOf(ax, dv, exact);
    if (!WithinBudget(pose)) return nullptr;
    const int w = pose.w, h = pose.h;
    // The leading number tells the kinds of copy apart, as all share one cache: 0 for these, 1 for
    // unscaled copies, 4 for padded levels and 5 for turned ones. A new kind needs a number of its
    // own.
    const CacheKey key{px.id, {0, r.x, r.y, r.w, r.h, w, h, pose.angle, pose.width, pose.height}};
    if (auto it = resampleCache_.find(key); it != resampleCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const bool direct = Direct();
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!d) return nullptr;
    ++resampleMade_;
    SDL_LockSurface(s);
    // Destination pixel centre q (relative to the copy's centre) = sx * ax + ty * dv with sx, ty in
    // [-0.5, 0.5]; solve for (sx, ty), sample the source bilinearly (clamped to its edges), and
    // cover the parallelogram's edges by the pixel's distance to them (one pixel of smoothing).
    float det = ax.x * dv.y - ax.y * dv.x;
    // Parallel axes would otherwise lead to a division by zero below.
    if (det == 0) det = 1e-6f;
    // The inverse of the matrix with columns ax and dv. For ax = (100, 0) and dv = (0, 50), det is
    // 5000, i00 is 0.01 and i11 is 0.02: a pixel 25 right of the centre gets 0.25, three quarters
    // of the way across.
    float i00 = dv.y / det, i01 = -dv.x / det, i10 = -ax.y / det, i11 = ax.x / det;
    float lenX = ax.Length(), lenY = dv.Length();
    // Shrinking a lot: average a few samples per pixel so that thin lines do not flicker.
    float shrink = std::max(static_cast<float>(r.w) / std::max(lenX, 1.0f), static_cast<float>(r.h) / std::max(lenY, 1.0f));
    // Samples along each axis: a picture 300 pixels wide drawn at 150 shrinks by 2 and takes 2 x 2
    // samples.
    int ss = shrink > 3.0f ? 3 : shrink > 1.5f ? 2 : 1;
    float sampleAt[3];  // sample offsets within a pixel
    // Spreads the samples evenly over the pixel: at 0.5 for one, at 0.25 and 0.75 for two.
    for (int k = 0; k < ss; ++k) sampleAt[k] = (k + 0.5f) / ss;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(d->pixels) + static_cast<size_t>(y) * static_cast<size_t>(d->pitch);
        for (int x = 0; x < w; ++x) {
            float qx = x + 0.5f - w * 0.5f, qy = y + 0.5f - h * 0.5f;
            float cs = i00 * qx + i01 * qy, ct = i10 * qx + i11 * qy;
            float cover = 1.0f;
            if (!exact) {
                // The distance in pixels to the nearest edge, positive inside. With lenX = 100, cs
                // = 0.5 lies on the edge and is half covered; cs = 0.495 is covered fully and cs =
                // 0.505 not at all.
                float inside = std::min((0.5f - std::abs(cs)) * lenX, (0.5f - std::abs(ct)) * lenY);
                cover = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            }
            uint8_t* o = row + x * 4;
            if (cover <= 0.0f) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    float px2 = qx + sampleAt[sx] - 0.5f, py2 = qy + sampleAt[sy] - 0.5f;
                    // Texel centres lie at half steps, hence the last subtraction: the middle of a
                    // part 4 texels wide gives u = 1.5, halfway between texels 1 and 2.
                    float u = (std::clamp(i00 * px2 + i01 * py2, -0.5f, 0.5f) + 0.5f) * r.w - 0.5f;
                    float v = (std::clamp(i10 * px2 + i11 * py2, -0.5f, 0.5f) + 0.5f) * r.h - 0.5f;
                    int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
                    AddBilinear(s, r, u0, v0, u - u0, v - v0, acc);
                }
            float a = acc[3] / static_cast<float>(ss * ss);
            if (a <= 0.0f) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // The draw list reads a surface's pixels as plain words without looking at its format,
            // so the two layouts can share the same kind of buffer.
            if (direct) {
                // Premultiplied 0xAARRGGBB, the form the direct blender reads.
                float k = cover / static_cast<float>(ss * ss);
                auto q = [&](float v) { return static_cast<uint32_t>(std::clamp(v * k + 0.5f, 0.0f, 255.0f)); };
                uint32_t A = static_cast<uint32_t>(std::clamp(a * cover * 255.0f + 0.5f, 0.0f, 255.0f));
                // A premultiplied channel may not exceed its alpha, or blending could overflow.
                // Rounding can push it one above, so it is capped.
                uint32_t R = std::min(q(acc[0]), A), G = std::min(q(acc[1]), A), B = std::min(q(acc[2]), A);
                *reinterpret_cast<uint32_t*>(o) = (A << 24) | (R << 16) | (G << 8) | B;
                continue;
            }
            // SDL blends straight alpha, so the colour is divided by the alpha again. Both are
            // sums over the same samples, so their number cancels out; cover goes into the alpha
            // alone.
            float inv = 1.0f / acc[3];
            o[0] = static_cast<uint8_t>(std::clamp(acc[0] * inv, 0.0f, 255.0f));
            o[1] = static_cast<uint8_t>(std::clamp(acc[1] * inv, 0.0f, 255.0f));
            o[2] = static_cast<uint8_t>(std::clamp(acc[2] * inv, 0.0f, 255.0f));
            o[3] = static_cast<uint8_t>(std::clamp(a * cover * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
    SDL_UnlockSurface(s);
    Resample entry{nullptr, nullptr, w, h, frame_};
    if (Direct()) {
        entry.surface = d;
    } else {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, d);
        SDL_FreeSurface(d);
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    auto [it, inserted] = resampleCache_.emplace(key, entry);
    resampleBytes_ += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    // The trim spares entries used in this frame, so the lookup after it finds the new copy again.
    if (resampleBytes_ > kResampleBudget) {
        TrimResampleCache();
        it = resampleCache_.find(key);
        if (it == resampleCache_.end()) return nullptr;
    }
    return &it->second;
}

namespace {
// Divides by 255, rounding down, without a division: 200 * 128 = 25600 gives 25701 >> 8 = 100, and
// 255 * 255 gives 255. Rounding down keeps a premultiplied channel at or below its alpha.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }
}  // namespace

// Returns a kept premultiplied copy of part `r` at its own size, for blending pixel for pixel. The
// part is not checked against the surface here, so it has to lie inside.
const Renderer::Resample* Renderer::Prepared(const PixelSource& px, SDL_Rect r) {
    SDL_Surface* s = px.surface;
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || r.w <= 0 || r.h <= 0) return nullptr;
    const CacheKey key{px.id, {1, r.x, r.y, r.w, r.h, 0, 0, 0, 0, 0}};
    if (auto it = resampleCache_.find(key); it != resampleCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d) return nullptr;
    for (int y = 0; y < r.h; ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(r.y + y) * static_cast<size_t>(s->pitch) +
                            static_cast<size_t>(r.x) * 4;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d->pixels) + static_cast<size_t>(y) * static_cast<size_t>(d->pitch));
        for (int x = 0; x < r.w; ++x, in += 4) {
            // The source is read byte by byte in the order red, green, blue, alpha and packed into
            // one 0xAARRGGBB word.
            uint32_t a = in[3];
            out[x] = (a << 24) | (Div255(in[0] * a) << 16) | (Div255(in[1] * a) << 8) | Div255(in[2] * a);
        }
    }
    Resample entry{nullptr, d, r.w, r.h, frame_};
    auto [it, inserted] = resampleCache_.emplace(key, entry);
    resampleBytes_ += static_cast<size_t>(r.w) * static_cast<size_t>(r.h) * 4;
    if (resampleBytes_ > kResampleBudget) {
        TrimResampleCache();
        it = resampleCache_.find(key);
        if (it == resampleCache_.end()) return nullptr;
    }
    return &it->second;
}

// ---- turned and resized pictures, drawn straight from a kept copy -----------------------------

const Renderer::Resample* Renderer::PaddedLevel(const PixelSource& px, SDL_Rect r, int level) {
    SDL_Surface* s = px.surface;
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || r.w <= 0 || r.h <= 0) return nullptr;
    // A level is the part in premultiplied form, halved `level` times, with a border one texel
    // wide. Each level has its own entry, so a later request for a smaller one starts from those
    // already made.
    const CacheKey key{px.id, {4, r.x, r.y, r.w, r.h, level, 0, 0, 0, 0}};
    if (auto it = resampleCache_.find(key); it != resampleCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const Resample* up = nullptr;
    int iw = r.w, ih = r.h;  // inner size
    if (level > 0) {
        // Levels are built one from another, sizes rounded up: a part 100 texels wide gives inner
        // widths of 50, 25 and 13.
        up = PaddedLevel(px, r, level - 1);
        if (!up) return nullptr;
        iw = (up->w - 2 + 1) / 2;
        ih = (up->h - 2 + 1) / 2;
    }
    // The border lets a bilinear sample read its right and lower neighbour at the picture's edge
    // without clamping.
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, iw + 2, ih + 2, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d) return nullptr;
    auto row = [](SDL_Surface* surf, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surf->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surf->pitch));
    };
    for (int y = 0; y < ih; ++y) {
        uint32_t* out = row(d, y + 1) + 1;
        if (!up) {
            const uint8_t* in = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(r.y + y) * static_cast<size_t>(s->pitch) +
                                static_cast<size_t>(r.x) * 4;
            for (int x = 0; x < iw; ++x, in += 4) {
                uint32_t a = in[3];
                out[x] = (a << 24) | (Div255(in[0] * a) << 16) | (Div255(in[1] * a) << 8) | Div255(in[2] * a);
            }
            continue;
        }
        // The rounded mean of the 2 x 2 texels above (an odd last row or column meets its repeat).
        const uint32_t* r0 = row(up->surface, 2 * y + 1) + 1;
        const uint32_t* r1 = row(up->surface, 2 * y + 2) + 1;
        for (int x = 0; x < iw; ++x) {
            const uint32_t a = r0[2 * x], b = r0[2 * x + 1], c = r1[2 * x], e = r1[2 * x + 1];
            // Two channels are added at once in the 16-bit halves of a word; four bytes come to at
            // most 1020, so nothing carries over. Adding 2 rounds the mean: 10, 11, 11, 11 give 45
            // >> 2 = 11.
            const uint32_t rb = ((a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (e & 0x00FF00FFu) + 0x00020002u) >> 2;
            const uint32_t ag = (((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                                 ((e >> 8) & 0x00FF00FFu) + 0x00020002u) >> 2;
            out[x] = (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
        }
    }
    // The border repeats the edge texels.
    for (int y = 1; y <= ih; ++y) {
        uint32_t* o = row(d, y);
        o[0] = o[1];
        o[iw + 1] = o[iw];
    }
    // The rows are copied after the side columns were filled, which also fills the corners.
    std::memcpy(row(d, 0), row(d, 1), static_cast<size_t>(iw + 2) * 4);
    std::memcpy(row(d, ih + 1), row(d, ih), static_cast<size_t>(iw + 2) * 4);
    Resample entry{nullptr, d, iw + 2, ih + 2, frame_};
    auto [it, inserted] = resampleCache_.emplace(key, entry);
    // Nothing is trimmed in this method, because `up` is still being read further down the
    // recursion; DrawTurned checks the budget once the level is there.
    resampleBytes_ += static_cast<size_t>(iw + 2) * static_cast<size_t>(ih + 2) * 4;
    return &it->second;
}

namespace {

// Linear blend of two premultiplied pixels, f / 256 of b (f in 0..255), two channels at a time.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    // With f = 64 a channel goes from 100 towards 200 as (100 * 192 + 200 * 64 + 128) >> 8 = 125.
    // The weights add up to 256, so two equal pixels give themselves back.
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    // Alpha and green were shifted down by 8 before the multiplication, so the products already
    // sit in their final place and need a mask but no shift.
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

// One turned or resized drawing of a picture. Pixel (x, y) of the w x h box centred on the picture
// has the centre q = (x + 0.5 - w / 2, y + 0.5 - h / 2); its place in the picture is
// (i00 qx + i01 qy, i10 qx + i11 qy), each in [-0.5, 0.5] inside it.
struct TurnedSampler {
    const uint8_t* base;  // the padded level: texel (u, v) at base + (v + 1) * pitch + (u + 1) * 4
    size_t pitch;
    // These can be fractional at a halved level: a part 25 texels wide is 12.5 texels at level 1,
    // though that level stores 13 columns.
    float sw, sh;  // the picture's size in the level's texels
    int w, h;
    float i00, i01, i10, i11, lenX, lenY;
    bool exact;
    int ss;               // samples per pixel along each axis (1, 2 or 3)
    // The first ss * ss entries are used.
    float offS[9], offT[9];  // the samples' offsets from the pixel centre, in picture units
    float marginS, marginT;  // how far inside the picture a pixel centre is when all of it is drawn plainly

    // u, v in 16.16 texels of the level, u in [-0.5, sw - 0.5] and v in [-0.5, sh - 0.5].
    uint32_t Sample(int32_t u, int32_t v) const {
        // Half of 1/256 texel, so that cutting the fraction to 8 bits below rounds to the nearest
        // weight.
        u += 128;
        v += 128;
        // The shift rounds towards minus infinity and the 1 skips the border: u = -0.5 gives
        // column 0, the repeated edge texel. At the other end, u = sw - 0.5 reads no further than
        // the right border.
        const int u0 = (u >> 16) + 1, v0 = (v >> 16) + 1;
        const uint32_t fu = (static_cast<uint32_t>(u) >> 8) & 0xFF, fv = (static_cast<uint32_t>(v) >> 8) & 0xFF;
        const uint32_t* r0 = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(v0) * pitch) + u0;
        const uint32_t* r1 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + pitch);
        return Lerp(Lerp(r0[0], r0[1], fu), Lerp(r1[0], r1[1], fu), fv);
    }
#if defined(__SSE2__)
    // Four samples at once, as Sample gives them (the same integer steps, lane by lane), widened
    // to 16 bits a channel: samples 0 and 1 in lo, 2 and 3 in hi.
    void Sample4(const int32_t* u, const int32_t* v, __m128i& lo, __m128i& hi) const {
        // SSE2 cannot gather from scattered addresses, so the sixteen texels are collected one by
        // one and just the blending is done in lanes. The aligned loads below need the 16-byte
        // alignment.
        alignas(16) uint32_t t00[4], t01[4], t10[4], t11[4];
        int16_t fu[4], fv[4];
        for (int k = 0; k < 4; ++k) {
            // These steps have to match Sample exactly: Row finishes a span with Sample after
            // groups of four, and a difference in rounding would show at the seam.
            const int32_t uu = u[k] + 128, vv = v[k] + 128;
            const int u0 = (uu >> 16) + 1, v0 = (vv >> 16) + 1;
            fu[k] = static_cast<int16_t>((static_cast<uint32_t>(uu) >> 8) & 0xFF);
            fv[k] = static_cast<int16_t>((static_cast<uint32_t>(vv) >> 8) & 0xFF);
            const uint32_t* r0 = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(v0) * pitch) + u0;
            const uint32_t* r1 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + pitch);
            t00[k] = r0[0];
            t01[k] = r0[1];
            t10[k] = r1[0];
            t11[k] = r1[1];
        }
        const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256), k128 = _mm_set1_epi16(128);
        // (x (256 - f) + y f + 128) >> 8 stays below 2^16, so 16-bit lanes hold it exactly.
        auto lerp = [&](__m128i x, __m128i y, __m128i f) {
            const __m128i g = _mm_sub_epi16(k256, f);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, g), _mm_mullo_epi16(y, f)), k128), 8);
        };
        const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(t00));
        const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(t01));
        const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(t10));
        const __m128i d = _mm_load_si128(reinterpret_cast<const __m128i*>(t11));
        const __m128i fuLo = _mm_setr_epi16(fu[0], fu[0], fu[0], fu[0], fu[1], fu[1], fu[1], fu[1]);
        const __m128i fuHi = _mm_setr_epi16(fu[2], fu[2], fu[2], fu[2], fu[3], fu[3], fu[3], fu[3]);
        const __m128i fvLo = _mm_setr_epi16(fv[0], fv[0], fv[0], fv[0], fv[1], fv[1], fv[1], fv[1]);
        const __m128i fvHi = _mm_setr_epi16(fv[2], fv[2], fv[2], fv[2], fv[3], fv[3], fv[3], fv[3]);
        lo = lerp(lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), fuLo),
                  lerp(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero), fuLo), fvLo);
        hi = lerp(lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), fuHi),
                  lerp(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero), fuHi), fvHi);
    }
    // The rounded mean of nine samples, as Mean of nine Sample calls: the sums stay below 2^12,
    // where (x + 4) * 7282 >> 16 is x + 4 divided by 9, rounded down.
    uint32_t MeanOf9(const int32_t* u, const int32_t* v) const {
        __m128i lo, hi, lo2, hi2;
        Sample4(u, v, lo, hi);
        Sample4(u + 4, v + 4, lo2, hi2);
        __m128i sum = _mm_add_epi16(_mm_add_epi16(lo, hi), _mm_add_epi16(lo2, hi2));
        // Each half holds a sum of four samples; folding the upper half onto the lower leaves the
        // sum of eight.
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        const __m128i last = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(Sample(u[8], v[8]))), _mm_setzero_si128());
        // The added 4 is half of nine rounded down, the same rounding as in Mean. The largest sum,
        // 9 * 255 + 4 = 2299, gives 255.
        sum = _mm_add_epi16(_mm_add_epi16(sum, last), _mm_set1_epi16(4));
        const __m128i mean = _mm_mulhi_epu16(sum, _mm_set1_epi16(7282));
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mean, _mm_setzero_si128())));
    }
    // The rounded mean of four samples, as Mean4 of four Sample calls.
    uint32_t MeanOf4(const int32_t* u, const int32_t* v) const {
        __m128i lo, hi;
        Sample4(u, v, lo, hi);
        __m128i sum = _mm_add_epi16(lo, hi);
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        const __m128i mean = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(2)), 2);
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mean, _mm_setzero_si128())));
    }
#endif
    static uint32_t Mean4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        const uint32_t rb = ((a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu) + 0x00020002u) >> 2;
        const uint32_t ag = (((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                             ((d >> 8) & 0x00FF00FFu) + 0x00020002u) >> 2;
        return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
    }
    // The rounded mean of n premultiplied pixels (n <= 9, so a channel's sum stays below 2^16).
    static uint32_t Mean(const uint32_t* p, int n) {
        if (n == 1) return p[0];
        if (n == 4) return Mean4(p[0], p[1], p[2], p[3]);
        uint32_t rb = 0, ag = 0;
        for (int i = 0; i < n; ++i) {
            rb += p[i] & 0x00FF00FFu;
            ag += (p[i] >> 8) & 0x00FF00FFu;
        }
        const uint32_t half = static_cast<uint32_t>(n / 2), un = static_cast<uint32_t>(n);
        // Adding half of n rounds to nearest: for nine pixels a channel sum of 40 gives 4 and one
        // of 41 gives 5.
        const uint32_t b = ((rb & 0xFFFFu) + half) / un, r = ((rb >> 16) + half) / un;
        const uint32_t g = ((ag & 0xFFFFu) + half) / un, a = ((ag >> 16) + half) / un;
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
    // 1.5 becomes 98304. A signed 32-bit value in this form holds coordinates below 32768 texels.
    static int32_t Fixed(float x) { return Round(x * 65536.0f); }
    static int32_t Round(float x) {
#if defined(__SSE2__)
        // In the default rounding mode an exact half goes to the even neighbour here, while lround
        // goes away from zero.
        return _mm_cvtss_si32(_mm_set_ss(x));  // to nearest
#else
        return static_cast<int32_t>(std::lround(x));
#endif
    }

    // A pixel near the picture's edges: its samples clamped to the picture, scaled by its cover.
    uint32_t EdgePixel(float cs, float ct) const {
        // The cover in 256ths, where 256 means fully covered.
        int k = 256;
        if (!exact) {
            const float inside = std::min((0.5f - std::abs(cs)) * lenX, (0.5f - std::abs(ct)) * lenY);
            const float cover = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            if (cover <= 0.0f) return 0;
            k = Round(cover * 256.0f);
        }
        uint32_t s[9];
        const int n = ss * ss;
        for (int i = 0; i < n; ++i) {
            const float u = (std::clamp(cs + offS[i], -0.5f, 0.5f) + 0.5f) * sw - 0.5f;
            const float v = (std::clamp(ct + offT[i], -0.5f, 0.5f) + 0.5f) * sh - 0.5f;
            // Clamping again after the conversion keeps rounding from carrying a sample past the
            // border texels.
            s[i] = Sample(std::clamp(Fixed(u), -32768, Fixed(sw - 0.5f)), std::clamp(Fixed(v), -32768, Fixed(sh - 0.5f)));
        }
        uint32_t p = Mean(s, n);
        if (k >= 256) return p;
        const uint32_t uk = static_cast<uint32_t>(k);
        // All four channels are scaled alike, as a premultiplied pixel needs to fade: with k = 128
        // a channel of 200 becomes 100.
        return ((((p & 0x00FF00FFu) * uk + 0x00800080u) >> 8) & 0x00FF00FFu) | ((((p >> 8) & 0x00FF00FFu) * uk + 0x00800080u) & 0xFF00FF00u);
    }

    // x0 .. x1 - 1 of the columns where |c0 + d x| <= m, with x the column (clipped to [lo, hi)).
    static void Within(float c0, float d, float m, int& lo, int& hi, bool outer) {
        // The coordinate does not change along the row, so either the whole range passes or none
        // of it.
        if (std::abs(d) < 1e-9f) {
            if (std::abs(c0) > m) hi = lo;
            return;
        }
        // With c0 = -0.6, d = 0.01 and m = 0.5 the crossings are at 10 and 110. An outer span
        // becomes [9, 112), an inner one [11, 110).
        float a = (-m - c0) / d, b = (m - c0) / d;
        if (a > b) std::swap(a, b);
        // A pixel of slack: outer spans grow by it, inner ones shrink by it.
        const float lim = 1e6f;
        // A small d gives huge crossings, which would not fit the conversion to int.
        a = std::clamp(a, -lim, lim);
        b = std::clamp(b, -lim, lim);
        if (outer) {
            lo = std::max(lo, static_cast<int>(std::floor(a)) - 1);
            hi = std::min(hi, static_cast<int>(std::ceil(b)) + 2);
        } else {
            lo = std::max(lo, static_cast<int>(std::ceil(a)) + 1);
            hi = std::min(hi, static_cast<int>(std::floor(b)));
        }
        // An empty result is given as hi == lo, so callers can loop over it or subtract without a
        // special case.
        if (hi < lo) hi = lo;
    }

    // The columns of row y that can have any cover: [x0, x1).
    void Span(int y, int& x0, int& x1) const {
        x0 = 0;
        x1 = w;
        if (exact) return;
        const float qy = y + 0.5f - h * 0.5f, qx0 = 0.5f - w * 0.5f;
        // Cover fades out half a pixel beyond the edge. In picture units that is 0.5 / lenX, so a
        // picture 100 pixels wide is looked for up to 0.505 from its centre.
        Within(i00 * qx0 + i01 * qy, i00, 0.5f + 0.5f / std::max(lenX, 1e-6f), x0, x1, true);
        Within(i10 * qx0 + i11 * qy, i10, 0.5f + 0.5f / std::max(lenY, 1e-6f), x0, x1, true);
    }

    // The columns [ia, ib) of x0 .. x1 - 1 in row y whose every sample lies inside the picture,
    // with the whole pixel covered.
    void Inner(int y, int x0, int x1, int& ia, int& ib) const {
        const float qy = y + 0.5f - h * 0.5f, qx0 = 0.5f - w * 0.5f;
        const float cs0 = i00 * qx0 + i01 * qy, ct0 = i10 * qx0 + i11 * qy;  // at column 0
        ia = x0;
        ib = x1;
        // Both coordinates have to be inside, so the second call narrows what the first one left.
        Within(cs0, i00, 0.5f - marginS, ia, ib, false);
        Within(ct0, i10, 0.5f - marginT, ia, ib, false);
        // Keeps x0 <= ia <= ib <= x1, so the left edge, the middle and the right edge join without
        // overlap.
        ia = std::min(ia, x1);
        ib = std::clamp(ib, ia, x1);
    }

    // Writes the premultiplied pixels x0 .. x1 - 1 of row y to out.
    void Row(int y, int x0, int x1, uint32_t* out) const {
        // Splits the row in three: edge pixels that are clamped and faded one by one, a middle
        // part stepped in fixed point, and edge pixels again. `out` starts at column x0, not at
        // the start of the box.
        const float qy = y + 0.5f - h * 0.5f, qx0 = 0.5f - w * 0.5f;
        const float cs0 = i00 * qx0 + i01 * qy, ct0 = i10 * qx0 + i11 * qy;  // at column 0
        int ia, ib;
        Inner(y, x0, x1, ia, ib);
        for (int x = x0; x < ia; ++x) out[x - x0] = EdgePixel(cs0 + i00 * x, ct0 + i10 * x);
        if (ib > ia) {
            // Texel coordinates step evenly along the row.
            const float cs = cs0 + i00 * ia, ct = ct0 + i10 * ia;
            // Middle samples are not clamped; they rely on Inner's margin and the level's border.
            // Rounding the step costs at most 1/131072 texel a pixel, less than 0.01 texel over
            // 1000 pixels.
            const int32_t du = Fixed(i00 * sw), dv = Fixed(i10 * sh);
            uint32_t* o = out + (ia - x0);
            const int n = ib - ia;
            if (ss == 1) {
                int32_t u = Fixed((cs + 0.5f) * sw - 0.5f), v = Fixed((ct + 0.5f) * sh - 0.5f);
                int i = 0;
#if defined(__SSE2__)
                // Groups of four pixels; the scalar loop below takes the up to three left over, or
                // the whole span without SSE2.
                for (; i + 4 <= n; i += 4, u += 4 * du, v += 4 * dv) {
                    const int32_t us[4] = {u, u + du, u + 2 * du, u + 3 * du}, vs[4] = {v, v + dv, v + 2 * dv, v + 3 * dv};
                    __m128i lo, hi;
                    Sample4(us, vs, lo, hi);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_packus_epi16(lo, hi));
                }
#endif
                for (; i < n; ++i, u += du, v += dv) o[i] = Sample(u, v);
            } else if (ss == 2) {
                // All samples of a pixel move by the same step along the row, so each keeps its
                // own start and needs just an addition per pixel.
                int32_t u[4], v[4];
                for (int k = 0; k < 4; ++k) {
                    u[k] = Fixed((cs + offS[k] + 0.5f) * sw - 0.5f);
                    v[k] = Fixed((ct + offT[k] + 0.5f) * sh - 0.5f);
                }
                for (int i = 0; i < n; ++i) {
#if defined(__SSE2__)
                    o[i] = MeanOf4(u, v);
#else
                    o[i] = Mean4(Sample(u[0], v[0]), Sample(u[1], v[1]), Sample(u[2], v[2]), Sample(u[3], v[3]));
#endif
                    for (int k = 0; k < 4; ++k) {
                        u[k] += du;
                        v[k] += dv;
                    }
                }
            } else {
                // 3 x 3 samples.
                int32_t u[9], v[9];
                for (int k = 0; k < 9; ++k) {
                    u[k] = Fixed((cs + offS[k] + 0.5f) * sw - 0.5f);
                    v[k] = Fixed((ct + offT[k] + 0.5f) * sh - 0.5f);
                }
                for (int i = 0; i < n; ++i) {
#if defined(__SSE2__)
                    o[i] = MeanOf9(u, v);
#else
                    uint32_t px[9];
                    for (int k = 0; k < 9; ++k) px[k] = Sample(u[k], v[k]);
                    o[i] = Mean(px, 9);
#endif
                    for (int k = 0; k < 9; ++k) {
                        u[k] += du;
                        v[k] += dv;
                    }
                }
            }
        }
        for (int x = ib; x < x1; ++x) out[x - x0] = EdgePixel(cs0 + i00 * x, ct0 + i10 * x);
    }
};

}  // namespace

// What direct drawing records: fills, blends of kept premultiplied copies and turned pictures,
// each with the target rectangle it touches (already clipped).
struct Renderer::DrawList {
    static constexpr int kBandRows = 32;  // a band of a 1920-pixel frame is 240 KB, kept in cache
    enum class Kind : uint8_t { Fill, FillBlend, Blend, Turned };
    // One recorded drawing. It does not own `src`, which points into the resample cache, so that
    // copy has to live until the list is flushed.
    struct Op {
        Kind kind;
        bool copy;             // Blend: copied, not blended
        SDL_Rect rect;
        uint32_t colour;       // Fill: opaque 0xAARRGGBB; FillBlend: premultiplied
        const SDL_Surface* src;  // Blend: premultiplied 0xAARRGGBB
        int sx, sy;            // Blend: the source pixel under the rectangle's top-left
        blend::Tint tint;
        uint32_t turned;       // Turned: its place in `turned`
    };
    // The sampler's base points into a padded level in the resample cache, under the same rule of
    // lifetime.
    struct TurnedOp {
        TurnedSampler t;
        int dx, dy;    // the picture's box's top-left
        int cx0, cx1;  // the columns it may touch
        blend::Tint tint;
        bool copy, solid;
        uint32_t fill;  // solid: the texel as blended
    };
    // Kept in the order of drawing, which decides what lies on top.
    std::vector<Op> ops;
    std::vector<TurnedOp> turned;
    int threads = 0;  // 0: from the machine
    // Made on first use by Workers and dropped when the number of threads changes.
    std::unique_ptr<BandWorkers> workers;

    // Does every op's part in rows [y0, y1) in order; `row` holds a row of the target's width.
    void Draw(SDL_Surface* target, int y0, int y1, uint32_t* row) const {
        // A band runs through the whole list for its own rows. No two bands write the same row and
        // the order within a row is kept, so the picture does not depend on the number of threads.
        for (const Op& op : ops) {
            const int a = std::max(y0, op.rect.y), b = std::min(y1, op.rect.y + op.rect.h);
            if (a >= b) continue;
            for (int y = a; y < b; ++y) {
                uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                          static_cast<size_t>(y) * static_cast<size_t>(target->pitch));
                switch (op.kind) {
                    case Kind::Fill: std::fill(d + op.rect.x, d + op.rect.x + op.rect.w, op.colour); break;
                    case Kind::FillBlend: blend::FillRow(d + op.rect.x, op.rect.w, op.colour); break;
                    case Kind::Blend: {
                        const uint32_t* s = reinterpret_cast<const uint32_t*>(
                                                static_cast<const uint8_t*>(op.src->pixels) +
                                                static_cast<size_t>(op.sy + y - op.rect.y) * static_cast<size_t>(op.src->pitch)) +
                                            op.sx;
                        Put(d + op.rect.x, s, op.rect.w, op.copy, op.tint);
                        break;
                    }
                    case Kind::Turned: TurnedRow(turned[op.turned], d, y, row); break;
                }
            }
        }
    }

    static void Put(uint32_t* d, const uint32_t* s, int n, bool copy, const blend::Tint& t) {
        // TurnedRow may pass an empty edge span.
        if (n <= 0) return;
        if (copy)
            std::memcpy(d, s, static_cast<size_t>(n) * 4);
        else if (t.Plain())
            blend::OverRow(d, s, n);
        else
            blend::OverRowTinted(d, s, n, t);
    }

    // Target row `ty` (its pixels at `target`) of a turned picture.
    static void TurnedRow(const TurnedOp& o, uint32_t* target, int ty, uint32_t* row) {
        const TurnedSampler& t = o.t;
        int x0, x1;
        t.Span(ty - o.dy, x0, x1);
        // Columns count from the box's left edge: with the box at 100 and the clip starting at
        // 130, drawing starts at column 30 or later.
        x0 = std::max(x0, o.cx0 - o.dx);
        x1 = std::min(x1, o.cx1 - o.dx);
        if (x1 <= x0) return;
        uint32_t* d = target + o.dx;
        if (!o.solid) {
            t.Row(ty - o.dy, x0, x1, row);
            Put(d + x0, row, x1 - x0, o.copy, o.tint);
            return;
        }
        // The edges of a single-texel picture still need cover and go through the sampler; the
        // inside is one colour, filled without sampling.
        int ia, ib;
        t.Inner(ty - o.dy, x0, x1, ia, ib);
        t.Row(ty - o.dy, x0, ia, row);
        Put(d + x0, row, ia - x0, o.copy, o.tint);
        if (ib > ia) {
            // The fill colour is tinted already. A premultiplied zero would change nothing, so it
            // is left out.
            if (o.copy || (o.fill >> 24) == 255)
                std::fill(d + ia, d + ib, o.fill | 0xFF000000u);
            else if (o.fill != 0)
                blend::FillRow(d + ia, ib - ia, o.fill);
        }
        t.Row(ty - o.dy, ib, x1, row);
        Put(d + ib, row, x1 - ib, o.copy, o.tint);
    }
};

Renderer::Renderer() = default;

namespace {
constexpr float kHalveAbove = 9.0f;  // shrunk further, a picture is sampled from a halved copy
}  // namespace

// Looks the pose up in a small table and marks it as drawn in this frame. The hash picks a set of
// kSeenWays slots, and a new pose takes the set's oldest slot. A pose pushed out this way is
// merely sampled again, so the table can stay small.
bool Renderer::SeenLastFrame(const CacheKey& key) {
    const size_t sets = seenPoses_.size() / kSeenWays;
    // The mask stands for a remainder, which holds if the number of sets is a power of two.
    SeenPose* set = &seenPoses_[(CacheKeyHash{}(key) & (sets - 1)) * kSeenWays];
    SeenPose* oldest = set;
    for (size_t i = 0; i < kSeenWays; ++i) {
        SeenPose& p = set[i];
        // Frame 0 marks an empty slot.
        if (p.frame != 0 && p.key == key) {
            // Seen in frames 7 and 8 gives true, in 7 and 9 false. A second drawing in the same
            // frame also gives false, as the slot then holds the current frame.
            const bool last = p.frame + 1 == frame_;
            p.frame = frame_;
            return last;
        }
        if (p.frame < oldest->frame) oldest = &p;
    }
    *oldest = {key, frame_};
    return false;
}

// Draws a turned or resized picture into the list. A pose seen for the first time is sampled
// straight into the target; when it comes again in the next frame it is made into a copy, which
// later frames blend. True means nothing is left to do, including when the picture is clipped
// away; false sends the caller on to Resampled.
bool Renderer::DrawTurned(const PixelSource& px, const SDL_Rect* srcRect, Vec2 centre, Vec2 ax, Vec2 dv, bool exact, Color tint,
                          uint8_t alpha) {
    SDL_Surface* s = px.surface;
    if (!target_ || !s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    const SDL_Rect r = srcRect ? *srcRect : SDL_Rect{0, 0, s->w, s->h};
    // PaddedLevel reads this part without clamping, so it has to lie within the surface.
    if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > s->w || r.y + r.h > s->h) return false;
    const TurnedPose pose = PoseOf(ax, dv, exact);
    if (!WithinBudget(pose)) return false;
    if (alpha == 0) return true;
    const int w = pose.w, h = pose.h;
    const int dx = static_cast<int>(std::lround(centre.x - w * 0.5f));
    const int dy = static_cast<int>(std::lround(centre.y - h * 0.5f));
    const bool opaque = exact && px.opaque;
    // The position is not part of the key, so a picture that merely moves keeps its copy. The
    // added bit keeps upright copies, which have hard edges, apart from smoothed ones.
    const CacheKey key{px.id, {5, r.x, r.y, r.w, r.h, w * 2 + (exact ? 1 : 0), h, pose.angle, pose.width, pose.height}};
    if (auto it = resampleCache_.find(key); it != resampleCache_.end()) {
        it->second.lastUsed = frame_;
        BlendDirect(it->second.surface, {0, 0, w, h}, dx, dy, tint, alpha, opaque);
        return true;
    }

    TurnedSampler t{};
    float det = ax.x * dv.y - ax.y * dv.x;
    if (det == 0) det = 1e-6f;
    t.i00 = dv.y / det;
    t.i01 = -dv.x / det;
    t.i10 = -ax.y / det;
    t.i11 = ax.x / det;
    t.lenX = ax.Length();
    t.lenY = dv.Length();
    t.w = w;
    t.h = h;
    t.exact = exact;
    // Shrunk pictures average several samples a pixel (2 x 2 below two thirds of the size, 3 x 3
    // below a third) so that thin lines do not flicker; below a sixth they are sampled from a
    // halved copy (or a smaller one), so that the samples still cover every texel.
    float shrink = std::max(static_cast<float>(r.w) / std::max(t.lenX, 1.0f), static_cast<float>(r.h) / std::max(t.lenY, 1.0f));
    int level = 0;
    // A part 6000 pixels wide drawn at 300 shrinks by 20, then 10, then 5: it uses level 2 with 3
    // x 3 samples. The size tests stop the halving while both sides still have a texel.
    while (shrink > kHalveAbove && (r.w >> (level + 1)) >= 1 && (r.h >> (level + 1)) >= 1) {
        shrink *= 0.5f;
        ++level;
    }
    const Resample* lv = PaddedLevel(px, r, level);
    if (!lv) return false;
    t.base = static_cast<const uint8_t*>(lv->surface->pixels);
    t.pitch = static_cast<size_t>(lv->surface->pitch);
    const float div = static_cast<float>(1 << level);
    // Uses the true scaled size instead of the stored one, which is rounded up, so odd sizes do
    // not shift the picture.
    t.sw = std::min(static_cast<float>(r.w) / div, static_cast<float>(lv->w - 2));
    t.sh = std::min(static_cast<float>(r.h) / div, static_cast<float>(lv->h - 2));
    t.ss = shrink > 3.0f ? 3 : shrink > 1.5f ? 2 : 1;
    for (int sy = 0; sy < t.ss; ++sy)
        for (int sx = 0; sx < t.ss; ++sx) {
            // Offsets in pixels, turned into picture units by the inverse matrix: for three
            // samples they are -1/3, 0 and 1/3.
            const float ox = (sx + 0.5f) / t.ss - 0.5f, oy = (sy + 0.5f) / t.ss - 0.5f;
            t.offS[sy * t.ss + sx] = t.i00 * ox + t.i01 * oy;
            t.offT[sy * t.ss + sx] = t.i10 * ox + t.i11 * oy;
        }
    // How far the outermost samples lie from the pixel centre, in picture units.
    const float reach = 0.5f - 0.5f / static_cast<float>(t.ss);
    // The sum of the absolute values is the farthest a corner sample can reach along this axis,
    // whatever the turn.
    const float sampleS = reach * (std::abs(t.i00) + std::abs(t.i01));
    const float sampleT = reach * (std::abs(t.i10) + std::abs(t.i11));
    // An upright picture has no fading edge, so its samples alone set the margin. Otherwise the
    // pixel also has to be half a pixel inside to be fully covered.
    t.marginS = std::max(exact ? 0.0f : 0.5f / std::max(t.lenX, 1e-6f), sampleS);
    t.marginT = std::max(exact ? 0.0f : 0.5f / std::max(t.lenY, 1e-6f), sampleT);
    // PaddedLevel has just stamped the level with this frame, so the trim leaves it and t.base
    // stays valid.
    if (resampleBytes_ > kResampleBudget) TrimResampleCache();

    if (SeenLastFrame(key)) {
        // The same pose as in the last frame: kept as a copy and blended from now on.
        SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!d) return false;
        ++resampleMade_;
        // Its rows are sampled in bands on the drawing threads, like the frame's.
        struct Job {
            const TurnedSampler* t;
            SDL_Surface* d;
        } job{&t, d};
        // The job lives on this stack frame, so the code relies on Run coming back after the last
        // band. The number of bands is rounded up: 70 rows make 3, the last with 6. No scratch row
        // is asked for, since the rows are written straight into the copy.
        Workers().Run((h + DrawList::kBandRows - 1) / DrawList::kBandRows, 0,
                      [](void* context, int band, uint32_t*) {
                          const Job& j = *static_cast<const Job*>(context);
                          const int y0 = band * DrawList::kBandRows, y1 = std::min(y0 + DrawList::kBandRows, j.t->h);
                          for (int y = y0; y < y1; ++y) {
                              auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(j.d->pixels) +
                                                                      static_cast<size_t>(y) * static_cast<size_t>(j.d->pitch));
                              int x0, x1;
                              j.t->Span(y, x0, x1);
                              // Row writes nothing outside its span, so the rest of the row has to
                              // be transparent.
                              std::fill(row, row + j.t->w, 0u);
                              if (x1 > x0) j.t->Row(y, x0, x1, row + x0);
                          }
                      },
                      &job);
        resampleCache_.emplace(key, Resample{nullptr, d, w, h, frame_});
        resampleBytes_ += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        BlendDirect(d, {0, 0, w, h}, dx, dy, tint, alpha, opaque);
        return true;
    }
    ++turnedDraws_;
    // Straight into the target, row by row, through the same blend as a kept copy.
    const blend::Tint bt{tint.R8(), tint.G8(), tint.B8(), alpha};
    const bool copy = opaque && bt.Plain();
    const int ty0 = std::max(dy, clip_.y), ty1 = std::min(dy + h, clip_.y + clip_.h);
    const int cx0 = std::max(dx, clip_.x), cx1 = std::min(dx + w, clip_.x + clip_.w);
    if (ty0 >= ty1 || cx0 >= cx1) return true;
    // When every pixel of the target is replaced, the waiting clear would be wasted. Otherwise it
    // has to be recorded before this drawing, or it would wipe it out.
    if (copy && CoversTarget({cx0, ty0, cx1 - cx0, ty1 - ty0}))
        clearPending_ = false;
    else
        FlushClear();
    // A single texel (a turned fill): inside its edges every pixel is that texel, so the rows are
    // filled with it instead of sampled.
    const bool solid = r.w == 1 && r.h == 1;
    // The first texel inside the border, one row down and one texel in. It is the whole picture
    // when `solid` holds.
    const uint32_t texel = *reinterpret_cast<const uint32_t*>(t.base + t.pitch + 4);
    DrawList& list = Recording();
    list.turned.push_back({t, dx, dy, cx0, cx1, bt, copy, solid, bt.Plain() ? texel : blend::TintPixel(texel, bt)});
    DrawList::Op op{};
    op.kind = DrawList::Kind::Turned;
    op.rect = {cx0, ty0, cx1 - cx0, ty1 - ty0};
    // An index and not a pointer, because the vector moves its elements as it grows.
    op.turned = static_cast<uint32_t>(list.turned.size() - 1);
    list.ops.push_back(op);
    return true;
}

// Composes a sliced sprite at its final pixel size and keeps it by sprite, size and rounded
// borders. The surface belongs to the cache. An empty result makes DrawSliced draw the nine parts
// itself.
PixelSource Renderer::SlicedFrame(Sprite& sprite, int w, int h, const float bpx[4]) {
    SDL_Surface* s = sprite.Surface();
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || w <= 0 || h <= 0 || w > 8192 || h > 8192) return {};
    const CacheKey key{sprite.Id(),
                       {2, w, h, static_cast<int>(std::lround(bpx[0])), static_cast<int>(std::lround(bpx[1])),
                        static_cast<int>(std::lround(bpx[2])), static_cast<int>(std::lround(bpx[3])), 0, 0, 0}};
    if (auto it = frameCache_.find(key); it != frameCache_.end()) {
        it->second.lastUsed = frame_;
        return {it->second.surface, it->second.id, sprite.Opaque()};
    }
    // The cache is looked through once it holds more than 512 frames, and only those not drawn
    // lately go, so it can grow beyond that. No flush is needed: recorded drawing reads copies
    // made from these surfaces, not the surfaces.
    if (frameCache_.size() > 512) {
        for (auto it = frameCache_.begin(); it != frameCache_.end();) {
            if (it->second.lastUsed + 2 < frame_) {
                SDL_FreeSurface(it->second.surface);
                it = frameCache_.erase(it);
            } else {
                ++it;
            }
        }
    }
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!d) return {};
    const float W = static_cast<float>(s->w), H = static_cast<float>(s->h);
    const float L = sprite.border[0], B = sprite.border[1], R = sprite.border[2], T = sprite.border[3];
    // Pixel borders, shrunk together when the frame is smaller than both.
    float l = bpx[0], rr = bpx[2], t = bpx[3], bb = bpx[1];
    if (l + rr > w && l + rr > 0) {
        float k = static_cast<float>(w) / (l + rr);
        l *= k;
        rr *= k;
    }
    if (t + bb > h && t + bb > 0) {
        float k = static_cast<float>(h) / (t + bb);
        t *= k;
        bb *= k;
    }
    // Destination edges (whole pixels, shared by neighbouring parts) and the matching source edges.
    int dx[4] = {0, static_cast<int>(std::lround(l)), w - static_cast<int>(std::lround(rr)), w};
    // Surface rows run down, so the top border comes first here. In a frame 100 high with borders
    // of 20.4 and 30.6 the edges are 0, 20, 69 and 100.
    int dy[4] = {0, static_cast<int>(std::lround(t)), h - static_cast<int>(std::lround(bb)), h};
    float sx[4] = {0, L, W - R, W};
    float sy[4] = {0, T, H - B, H};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            int pw = dx[i + 1] - dx[i], ph = dy[j + 1] - dy[j];
            float sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
            if (pw <= 0 || ph <= 0 || sw <= 0 || sh <= 0) continue;
            // Samples are clamped to their own part, so a stretched middle does not take in colour
            // from the corners.
            SDL_Rect part{static_cast<int>(sx[i]), static_cast<int>(sy[j]), std::max(1, static_cast<int>(sw)),
                          std::max(1, static_cast<int>(sh))};
            for (int y = 0; y < ph; ++y) {
                // Maps pixel centres to texel centres: 2 texels stretched over 4 rows put row 0 at
                // -0.25, which the clamping turns into texel 0.
                float v = (y + 0.5f) * sh / ph - 0.5f;
                int v0 = static_cast<int>(std::floor(v));
                float fv = v - v0;
                uint8_t* row = static_cast<uint8_t*>(d->pixels) + static_cast<size_t>(dy[j] + y) * static_cast<size_t>(d->pitch);
                for (int x = 0; x < pw; ++x) {
                    float u = (x + 0.5f) * sw / pw - 0.5f;
                    int u0 = static_cast<int>(std::floor(u));
                    float acc[4] = {0, 0, 0, 0};
                    AddBilinear(s, part, u0, v0, u - u0, fv, acc);
                    uint8_t* o = row + (dx[i] + x) * 4;
                    if (acc[3] <= 0) {
                        o[0] = o[1] = o[2] = o[3] = 0;
                        continue;
                    }
                    // Back to straight alpha, the form a picture has in this format; the samplers
                    // and Prepared premultiply it again.
                    float inv = 1.0f / acc[3];
                    o[0] = static_cast<uint8_t>(std::clamp(acc[0] * inv, 0.0f, 255.0f));
                    o[1] = static_cast<uint8_t>(std::clamp(acc[1] * inv, 0.0f, 255.0f));
                    o[2] = static_cast<uint8_t>(std::clamp(acc[2] * inv, 0.0f, 255.0f));
                    o[3] = static_cast<uint8_t>(std::clamp(acc[3] * 255.0f + 0.5f, 0.0f, 255.0f));
                }
            }
        }
    // The frame is a picture of its own to the resample cache, so it needs an id apart from the
    // sprite's.
    uint64_t id = NextPixelSourceId();
    frameCache_[key] = {d, id, frame_};
    return {d, id, sprite.Opaque()};
}

// Made on first use; it can be null, which callers pass on and DrawTexture checks for.
SDL_Surface* Renderer::WhitePixel() {
    if (!whitePixel_) {
        whitePixel_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (whitePixel_) SDL_FillRect(whitePixel_, nullptr, SDL_MapRGBA(whitePixel_->format, 255, 255, 255, 255));
    }
    return whitePixel_;
}

// Clips the picture and records it; no pixel is written until Flush. `src` therefore has to stay
// alive and unchanged until then.
void Renderer::BlendDirect(const SDL_Surface* src, SDL_Rect sr, int dx, int dy, Color tint, uint8_t alpha, bool opaque) {
    // `src` holds premultiplied 0xAARRGGBB pixels (Prepared and Resampled copies).
    if (!target_ || !src || alpha == 0) return;
    int x0 = std::max(dx, clip_.x), y0 = std::max(dy, clip_.y);
    int x1 = std::min(dx + sr.w, clip_.x + clip_.w), y1 = std::min(dy + sr.h, clip_.y + clip_.h);
    if (x0 >= x1 || y0 >= y1) return;
    const blend::Tint t{tint.R8(), tint.G8(), tint.B8(), alpha};
    const bool copy = opaque && t.Plain();
    if (copy && CoversTarget({x0, y0, x1 - x0, y1 - y0}))
        clearPending_ = false;  // every pixel of the target is replaced
    else
        FlushClear();
    DrawList::Op op{};
    op.kind = DrawList::Kind::Blend;
    op.rect = {x0, y0, x1 - x0, y1 - y0};
    op.src = src;
    // What the clip cuts off on the left and at the top is skipped in the source as well: with dx
    // = -10 and a clip from 0, reading starts 10 pixels in.
    op.sx = sr.x + x0 - dx;
    op.sy = sr.y + y0 - dy;
    op.tint = t;
    op.copy = copy;
    Recording().ops.push_back(op);
}

void Renderer::FillDirect(SDL_Rect rect, Color c) {
    SDL_Rect r{};
    // An empty intersection with the clip records nothing, so the waiting clear also keeps
    // waiting.
    if (!target_ || c.a <= 0 || !SDL_IntersectRect(&rect, &clip_, &r)) return;
    uint32_t a = c.A8(), cr = c.R8(), cg = c.G8(), cb = c.B8();
    if (a == 255 && CoversTarget(r))
        clearPending_ = false;
    else
        FlushClear();
    DrawList::Op op{};
    op.rect = r;
    // An opaque fill overwrites its pixels; any other alpha is premultiplied once here and blended
    // row by row.
    if (a == 255) {
        op.kind = DrawList::Kind::Fill;
        op.colour = 0xFF000000u | (cr << 16) | (cg << 8) | cb;
    } else {
        op.kind = DrawList::Kind::FillBlend;
        op.colour = (a << 24) | (Div255(cr * a) << 16) | (Div255(cg * a) << 8) | Div255(cb * a);
    }
    Recording().ops.push_back(op);
}

bool Renderer::CoversTarget(SDL_Rect r) const {
    return target_ && r.x <= 0 && r.y <= 0 && r.x + r.w >= target_->w && r.y + r.h >= target_->h;
}

// Records the waiting clear, at most once a frame. It covers the whole target and ignores the
// clip, so a first drawing inside a mask still clears everything around it.
void Renderer::FlushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    DrawList::Op op{};
    op.kind = DrawList::Kind::Fill;
    op.rect = {0, 0, target_->w, target_->h};
    op.colour = clearColour_ | 0xFF000000u;
    Recording().ops.push_back(op);
}

Renderer::DrawList& Renderer::Recording() {
    if (!drawList_) drawList_ = std::make_unique<DrawList>();
    return *drawList_;
}

void Renderer::SetDrawThreads(int threads) {
    DrawList& list = Recording();
    // Recorded drawing is finished first; the workers are then dropped, and the next drawing makes
    // new ones with the new count.
    Flush();
    // A request for 0 gives one thread; it does not bring back the choice by machine.
    list.threads = std::clamp(threads, 1, 64);
    list.workers.reset();
}

BandWorkers& Renderer::Workers() {
    DrawList& list = Recording();
    if (!list.workers) list.workers = std::make_unique<BandWorkers>(DrawThreads());
    return *list.workers;
}

int Renderer::DrawThreads() const {
    if (drawList_ && drawList_->threads > 0) return drawList_->threads;
    // The library may report 0 when it cannot tell, which becomes one thread; four is the most
    // taken without being asked.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

// Carries out the recorded drawing over the target in bands of rows. A waiting clear is not part
// of the list until FlushClear records it, so callers that need it call that first.
void Renderer::Flush() {
    if (!target_ || !drawList_ || drawList_->ops.empty()) return;
    DrawList& list = *drawList_;
    BandWorkers& workers = Workers();
    struct Job {
        const DrawList* list;
        SDL_Surface* target;
    } job{&list, target_};
    // Rounded up so that the last rows are not lost: 1080 rows make 34 bands, the last with 24
    // rows.
    const int bands = (target_->h + DrawList::kBandRows - 1) / DrawList::kBandRows;
    workers.Run(bands, target_->w,
                      [](void* context, int band, uint32_t* scratch) {
                          const Job& j = *static_cast<const Job*>(context);
                          const int y0 = band * DrawList::kBandRows;
                          j.list->Draw(j.target, y0, std::min(y0 + DrawList::kBandRows, j.target->h), scratch);
                      },
                      &job);
    // Emptied after the run; from here on the copies the list pointed to may be freed.
    list.ops.clear();
    list.turned.clear();
}

void Renderer::TrimResampleCache() {
    Flush();  // the recorded drawing may read the copies dropped here
    // Drop what was not drawn in the last two frames, then (if still over) everything but this frame's.
    for (uint64_t keep : {uint64_t{2}, uint64_t{0}}) {
        for (auto it = resampleCache_.begin(); it != resampleCache_.end();) {
            // At frame 10 the first pass drops what was last used in frame 7 or before, the second
            // everything up to frame 9. Copies of this frame stay even over the budget, because
            // callers still hold them.
            if (it->second.lastUsed + keep < frame_) {
                resampleBytes_ -= static_cast<size_t>(it->second.w) * static_cast<size_t>(it->second.h) * 4;
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                if (it->second.surface) SDL_FreeSurface(it->second.surface);
                it = resampleCache_.erase(it);
            } else {
                ++it;
            }
        }
        if (resampleBytes_ <= kResampleBudget) return;
    }
}

// Draws one frame. Sizes come first, then layout, because both tree walks read the laid-out
// rectangles; then the clear, the search for a cover, the drawing itself and last the flush or the
// present.
void Renderer::Render(Scene& scene) {
    Flush();  // drawing recorded outside a frame lands before it
    ++frame_;
    SyncSize();
    scene.SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
    Layout::UpdateAll(scene.Root());
    const Color bg = scene.MainCamera().background;
    if (Direct()) {
        // The offscreen surface needs no locking (not run-length encoded); SDL's own blits
        // refuse locked surfaces, and a picture without its pixels still goes through SDL.
        // The clear waits for the first drawing: a picture that covers the whole target replaces it.
        clip_ = {0, 0, target_->w, target_->h};
        clearColour_ = SDL_MapRGB(target_->format, bg.R8(), bg.G8(), bg.B8());
        clearPending_ = true;
    } else {
        SDL_SetRenderDrawColor(renderer_, bg.R8(), bg.G8(), bg.B8(), 255);
        SDL_RenderClear(renderer_);
    }
    drawnNodes_ = 0;
    coverNode_ = nullptr;
    // Takes the same arguments as DrawNode below, so both see the same matrices and opacities.
    if (Direct()) FindCover(scene.Root(), scene.WorldToPixelGrid(), 1.0f);
    skipping_ = coverNode_ != nullptr;
    DrawNode(scene.Root(), scene.WorldToPixelGrid(), 1.0f);
    skipping_ = false;
    if (Direct()) {
        // If nothing was drawn the clear is still waiting, and recording it here gives a plain
        // background.
        FlushClear();
        Flush();
    }
    if (window_) SDL_RenderPresent(renderer_);
}

namespace {

// The opacity a node is drawn with: its parent's, as its canvas groups change it.
float GroupAlpha(Node& node, float alpha) {
    for (auto& c : node.Components()) {
        // Several groups on one node apply in turn. With a parent opacity of 0.5, a group of 0.5
        // gives 0.25, or 0.5 if it ignores its parents.
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->Enabled() && !group->IsDestroyed()) {
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        }
    }
    return alpha;
}

}  // namespace

// Draws the node's own graphics in component order and then its children, so children lie on top.
// An opacity of zero ends the walk here, so a child whose group ignores its parents is hidden too.
void Renderer::DrawNode(Node& node, const Affine2& parentToPixels, float alpha) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    Affine2 m = parentToPixels * node.LocalMatrix();
    alpha = GroupAlpha(node, alpha);
    if (alpha <= 0.0f) return;
    ++drawnNodes_;
    DrawContext ctx{*this, renderer_, m, alpha, &node};
    size_t first = 0;
    if (skipping_) {
        // What is drawn before the cover is hidden by it.
        if (&node != coverNode_) first = node.Components().size();
        else {
            first = coverComponent_;
            skipping_ = false;
        }
    }
    for (size_t i = first; i < node.Components().size(); ++i) {
        Component* c = node.Components()[i].get();
        if (c->IsGraphic() && c->Enabled() && !c->IsDestroyed()) c->Draw(ctx);
    }
    // A mask clips the children to the node's rectangle (its screen bounds).
    bool clipped = false;
    SDL_Rect oldClip{};
    // Direct drawing has a clip at all times, starting with the whole target; SDL may have none,
    // and that state has to be restored too.
    bool hadClip = Direct() || SDL_RenderIsClipEnabled(renderer_);
    if (node.GetComponent<RectMask>() && node.HasRect()) {
        Rect r = node.LocalRect();
        // All four corners are needed, because a turned node's bounds can be set by any of them.
        Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                       m.Apply({r.x + r.width, r.y + r.height})};
        float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
        for (auto& p : pts) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // Rounded outwards so that pixels touched in part still show: 10.3 to 20.2 becomes columns
        // 10 to 20.
        SDL_Rect clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                      static_cast<int>(std::ceil(x1) - std::floor(x0)), static_cast<int>(std::ceil(y1) - std::floor(y0))};
        if (hadClip) {
            if (Direct())
                oldClip = clip_;
            else
                SDL_RenderGetClipRect(renderer_, &oldClip);
            SDL_Rect both{};
            // Nested masks narrow each other; without an overlap the clip is empty.
            if (!SDL_IntersectRect(&clip, &oldClip, &both)) both = {0, 0, 0, 0};
            clip = both;
        }
        // The clip has not been changed yet at this point, so there is nothing to put back.
        if (clip.w <= 0 || clip.h <= 0) return;  // nothing of the children can show
        if (Direct())
            clip_ = clip;
        else
            SDL_RenderSetClipRect(renderer_, &clip);
        clipped = true;
    }
    const auto& children = node.Children();
    for (size_t i = 0; i < children.size(); ++i) DrawNode(*children[i], m, alpha);
    // Siblings drawn after this node must not be held to its mask.
    if (clipped) {
        if (Direct())
            clip_ = oldClip;
        else
            SDL_RenderSetClipRect(renderer_, hadClip ? &oldClip : nullptr);
    }
}

void Renderer::FindCover(Node& node, const Affine2& parentToPixels, float alpha) {
    // The same walk as DrawNode's, so that the cover found is one that DrawNode reaches.
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    Affine2 m = parentToPixels * node.LocalMatrix();
    alpha = GroupAlpha(node, alpha);
    if (alpha <= 0.0f) return;
    DrawContext ctx{*this, renderer_, m, alpha, &node};
    for (size_t i = 0; i < node.Components().size(); ++i) {
        Component* c = node.Components()[i].get();
        if (!c->IsGraphic() || !c->Enabled() || c->IsDestroyed()) continue;
        // The walk goes on after a hit, so the last cover in drawing order wins and the most is
        // skipped. The cast relies on IsGraphic, checked just above.
        if (static_cast<Graphic*>(c)->ReplacesTarget(ctx)) {
            coverNode_ = &node;
            coverComponent_ = i;
        }
    }
    if (node.GetComponent<RectMask>() && node.HasRect()) return;  // clipped children cover less
    const auto& children = node.Children();
    for (size_t i = 0; i < children.size(); ++i) FindCover(*children[i], m, alpha);
}

// Returns a new surface with the frame, which the caller has to free, or null on failure. Recorded
// drawing is carried out first so that the copy holds it.
SDL_Surface* Renderer::ReadFrame() {
    if (target_) {
        Flush();
        return SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Renderer::SavePng(const std::string& path) {
    SDL_Surface* s = ReadFrame();
    if (!s) {
        LogWarning(std::string("Renderer: cannot read the frame: ") + SDL_GetError());
        return false;
    }
    // Opaque output: the frame has no meaningful alpha.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    // IMG_SavePNG gives 0 on success. `rgb` may be null here, in which case saving is not tried.
    bool ok = rgb && IMG_SavePNG(rgb, path.c_str()) == 0;
    if (!ok) LogWarning("Renderer: cannot write " + path + ": " + IMG_GetError());
    if (rgb) SDL_FreeSurface(rgb);
    return ok;
}

// Gives the colour of one target pixel with the alpha set to 1; a position outside the frame gives
// the clear colour. Recorded drawing is carried out first, so reading in the middle of drawing
// splits the list.
Color Renderer::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    uint32_t px = 0;
    if (target_) {
        Flush();
        SDL_LockSurface(target_);
        px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                         static_cast<size_t>(y) * static_cast<size_t>(target_->pitch))[x];
        SDL_UnlockSurface(target_);
    } else {
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    }
    return {((px >> 16) & 0xFF) / 255.0f, ((px >> 8) & 0xFF) / 255.0f, (px & 0xFF) / 255.0f, 1.0f};
}

}  // namespace fb::engine
