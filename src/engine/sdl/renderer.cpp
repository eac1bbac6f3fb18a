/*
 * Draws a tree of nodes through SDL, either into an offscreen surface or into a window. Render
 * lays the tree out and walks it parent first, and graphic components draw through a DrawContext,
 * which maps their local rectangles to pixels. In direct drawing, fills and pictures normally
 * become ops in a list, and Flush replays that list in horizontal bands on worker threads. The ops
 * borrow premultiplied pictures from a shared cache, so the list has to be flushed before such a
 * picture is freed, before SDL paints on the same surface and before pixels are read back.
 * Otherwise the same calls end in SDL texture copies.
 */
#include "engine/sdl/renderer.h"

#include <SDL_image.h>

#include <charconv>
#if defined(__linux__)
#include <sched.h>
#endif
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
#include "engine/sdl/turned_sampler.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/widgets.h"

namespace fb::engine {
namespace {
// A soft limit: passing it starts a trim, but runs drawn in this frame or the one before stay, so
// the cache can remain larger for a while.
constexpr size_t kRunCacheLimit = 4096;
constexpr float kHalveAbove = 9.0f;        // shrunk further, a picture is sampled from a halved copy
constexpr float kMovingHalveAbove = 2.0f;  // the same for a moving picture's single samples
}  // namespace

// ---- DrawContext ------------------------------------------------------------------------------

float DrawContext::PixelsPerUnit() const { return std::sqrt(toPixels.c * toPixels.c + toPixels.d * toPixels.d); }

// Maps the rectangle's centre and two edge vectors to pixels, then takes the first way that works:
// a one-to-one premultiplied copy, DrawTurned, a resampled copy, and last SDL's own scaling and
// turning of `tex`. The first three need the source pixels and a software renderer.
void DrawContext::DrawTexture(SDL_Texture* tex, const SDL_Rect* src, Rect local, Color tint, const PixelSource* pixels) {
    if (!tex || local.width == 0 || local.height == 0) return;
    float a = tint.a * alpha;
    if (a <= 0.0f) return;
    Vec2 centre = toPixels.Apply(local.Center());
    Vec2 ax = toPixels.ApplyVector({local.width, 0});
    Vec2 ay = toPixels.ApplyVector({0, local.height});
    float w = ax.Length(), h = ay.Length();
    // An edge under a hundredth of a pixel shows nothing, and its direction would be too weak for
    // the tests below, which compare against the lengths.
    if (w < 0.01f || h < 0.01f) return;
    // Negative width or height in local units flips the picture like a negative scale does.
    float det = ax.x * ay.y - ax.y * ay.x;
    bool mirrored = det > 0;  // the pixel grid's y points down, so an unmirrored map has det < 0
    // The tolerance grows with the picture: an edge 1000 pixels long may lean by 0.1 pixel. The
    // test on ax.x rules out a half turn, which has no slant and also det < 0.
    bool upright = !mirrored && std::abs(ax.y) <= 1e-4f * w && std::abs(ay.x) <= 1e-4f * h && ax.x > 0;
    uint8_t alphaByte = Color(0, 0, 0, a).A8();
    // The texture is shared by all draws of the same picture, so both modulations have to be set
    // before every copy; otherwise the last draw's tint would stay on it.
    auto modulate = [&](SDL_Texture* t) {
        SDL_SetTextureColorMod(t, tint.R8(), tint.G8(), tint.B8());
        SDL_SetTextureAlphaMod(t, alphaByte);
    };
    if (pixels && pixels->surface && renderer.Software()) {
        int sw = src ? src->w : pixels->surface->w, sh = src ? src->h : pixels->surface->h;
        // Within half a pixel of the source size the picture counts as unscaled, so its texels are
        // used as they are and no resampling softens them.
        bool sameSize = upright && std::abs(w - static_cast<float>(sw)) < 0.5f && std::abs(h - static_cast<float>(sh)) < 0.5f;
        if (sameSize && renderer.Direct()) {
            SDL_Rect r = src ? *src : SDL_Rect{0, 0, sw, sh};
            // The copy is placed by rounding its top-left corner to whole pixels. If no copy can
            // be had, control falls through to the SDL path, since the two branches below are for
            // other sizes.
            if (const Renderer::Resample* p = renderer.Prepared(*pixels, r)) {
                renderer.BlendDirect(p->surface, {0, 0, p->w, p->h}, static_cast<int>(std::lround(centre.x - sw * 0.5f)),
                                     static_cast<int>(std::lround(centre.y - sh * 0.5f)), tint, alphaByte, pixels->opaque);
                return;
            }
        }
        // -ay points down the picture, from its top row to its bottom row, because local y grows
        // upwards. A false result means nothing was drawn and the next way has to be tried.
        if (!sameSize && renderer.Direct() && renderer.DrawTurned(*pixels, src, centre, ax, -ay, upright, tint, alphaByte)) return;
        if (!sameSize) {
            if (const Renderer::Resample* r = renderer.Resampled(*pixels, src, ax, -ay, upright)) {
                int dx = static_cast<int>(std::lround(centre.x - r->w * 0.5f));
                int dy = static_cast<int>(std::lround(centre.y - r->h * 0.5f));
                // A turned picture leaves transparent corners in its box, so even an opaque source
                // must be blended there.
                bool opaque = upright && pixels->opaque;
                if (r->surface) {
                    renderer.BlendDirect(r->surface, {0, 0, r->w, r->h}, dx, dy, tint, alphaByte, opaque);
                    return;
                }
                modulate(r->texture);
                // The mode is set on each draw because the kept texture may have been used before
                // with another alpha. Without blending, the copy simply replaces what is below.
                SDL_SetTextureBlendMode(r->texture, opaque && alphaByte == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_Rect dst{dx, dy, r->w, r->h};
                SDL_RenderCopy(sdl, r->texture, nullptr, &dst);
                return;
            }
        }
    }
    modulate(tex);
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // SDL paints on the same surface as the recorded ops. The waiting clear and all earlier ops
    // must land first, or they would later paint over this picture. SDL also has to be given the
    // clip that direct drawing keeps for itself.
    if (renderer.Direct()) {
        renderer.FlushClear();
        renderer.Flush();
        SDL_Rect clip = renderer.DirectClip();
        SDL_RenderSetClipRect(sdl, &clip);
    }
    if (upright) {
        SDL_RenderCopyF(sdl, tex, src, &dst);
    } else {
        // With y pointing down, atan2 gives a clockwise angle, which is what SDL expects, and the
        // null centre turns the picture about the middle of `dst`. One flip serves both
        // mirrorings: a negative width gives an angle of 180 degrees, and with the vertical flip
        // that equals a horizontal flip.
        double angle = std::atan2(ax.y, ax.x) * kRadToDeg;
        SDL_RenderCopyExF(sdl, tex, src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    // Direct drawing writes the surface at once: SDL's queued drawing must land before it.
    if (renderer.Direct()) SDL_RenderFlush(sdl);
}

// Tells beforehand whether a draw would overwrite every pixel of the target, without drawing. It
// repeats the tests and rounding of FillRect and DrawTexture, so a change there must be made here
// too. A false answer merely loses a shortcut, while a wrong true would hide what lies below. The
// clip is not looked at; FindCover takes care of that.
bool DrawContext::ReplacesTarget(Rect local, Color tint, const Sprite* sprite) const {
    if (!renderer.Direct() || Color(0, 0, 0, tint.a * alpha).A8() != 255 || local.width == 0 || local.height == 0) return false;
    const int W = renderer.Width(), H = renderer.Height();
    const Vec2 ax = toPixels.ApplyVector({local.width, 0});
    const Vec2 ay = toPixels.ApplyVector({0, local.height});
    if (!sprite) {
        // FillRect's upright rectangle.
        if (std::abs(ax.y) >= 1e-3f || std::abs(ay.x) >= 1e-3f) return false;
        Vec2 a = toPixels.Apply(local.Min()), b = toPixels.Apply(local.Max());
        // The edges are rounded as FillRect rounds them: a left edge at 0.4 becomes 0 and still
        // covers, one at 0.5 becomes 1 and leaves a column open.
        return std::lround(std::min(a.x, b.x)) <= 0 && std::lround(std::min(a.y, b.y)) <= 0 &&
               std::lround(std::max(a.x, b.x)) >= W && std::lround(std::max(a.y, b.y)) >= H;
    }
    // An opaque picture drawn upright with a plain tint is copied over its box.
    const SDL_Surface* s = const_cast<Sprite*>(sprite)->Surface();
    // Prepared and DrawTurned take just this pixel format; other surfaces go another way, for
    // which no promise is made here.
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || !sprite->Opaque() || !renderer.Software()) return false;
    if (tint.R8() != 255 || tint.G8() != 255 || tint.B8() != 255) return false;
    const float w = ax.Length(), h = ay.Length();
    if (w < 0.01f || h < 0.01f) return false;
    const float det = ax.x * ay.y - ax.y * ay.x;
    // det <= 0 is the same as "not mirrored" in DrawTexture.
    const bool upright = det <= 0 && std::abs(ax.y) <= 1e-4f * w && std::abs(ay.x) <= 1e-4f * h && ax.x > 0;
    if (!upright) return false;
    const bool sameSize = std::abs(w - static_cast<float>(s->w)) < 0.5f && std::abs(h - static_cast<float>(s->h)) < 0.5f;
    // An unscaled picture keeps its own size, as in DrawTexture; a scaled one takes the rounded
    // size, at least one pixel.
    const int bw = sameSize ? s->w : std::max(1, static_cast<int>(std::lround(w)));
    const int bh = sameSize ? s->h : std::max(1, static_cast<int>(std::lround(h)));
    const Vec2 centre = toPixels.Apply(local.Center());
    const long dx = std::lround(centre.x - bw * 0.5f), dy = std::lround(centre.y - bh * 0.5f);
    // For a target 100 wide and a picture 100 wide, a centre at 50.4 gives dx = 0 and covers; a
    // centre at 50.6 gives dx = 1 and leaves column 0 open.
    return dx <= 0 && dy <= 0 && dx + bw >= W && dy + bh >= H;
}

void DrawContext::DrawSprite(Sprite& sprite, Rect local, Color tint) {
    // The id, not the surface pointer, keys the kept copies. Pixels that change under the same id
    // would go on being drawn from the old copy.
    PixelSource px{sprite.Surface(), sprite.Id(), sprite.Opaque()};
    DrawTexture(sprite.TextureFor(sdl), nullptr, local, tint, &px);
}

void DrawContext::FillRect(Rect local, Color color) {
    if (renderer.Direct()) {
        Vec2 ax = toPixels.ApplyVector({local.width, 0});
        Vec2 ay = toPixels.ApplyVector({0, local.height});
        // Without slant the rectangle becomes whole pixels, with no soft edges. A tilted one goes
        // on as a stretched white pixel.
        if (std::abs(ax.y) < 1e-3f && std::abs(ay.x) < 1e-3f) {
            Vec2 a = toPixels.Apply(local.Min()), b = toPixels.Apply(local.Max());
            // Each edge is rounded by itself, not the width. Two rectangles that meet at 10.4 both
            // round that edge to 10, so no gap or overlap shows between them. min and max take
            // care of negative sizes and flips.
            int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
            int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
            renderer.FillDirect({x0, y0, x1 - x0, y1 - y0}, color.WithAlpha(color.a * alpha));
            return;
        }
        // The caches know the white pixel by id 1, so no other picture may carry that id.
        PixelSource white{renderer.WhitePixel(), 1, true};
        DrawTexture(renderer.WhiteTexture(), nullptr, local, color, &white);
        return;
    }
    DrawTexture(renderer.WhiteTexture(), nullptr, local, color);
}

// Rasterises the text at the pixel size it will have on the target and draws that picture scaled
// back to local units.
void DrawContext::DrawRun(const GlyphRun& run, Vec2 topLeft, Color tint) {
    float ppu = PixelsPerUnit();
    // Rounding to whole sizes lets nearby scales share a cached texture, and the minimum of 1
    // keeps the division below valid for tiny text.
    int px = std::max(1, static_cast<int>(std::lround(run.size * ppu)));
    int w = 0, h = 0;
    PixelSource pixels;
    SDL_Texture* tex = renderer.RunTexture(run, px, &w, &h, &pixels);
    if (!tex) return;
    // The texture keeps its own pixel size: its local size is its pixels over the scale.
    float k = run.size / static_cast<float>(px);
    // At size 10 and 2 pixels per unit, px is 20 and k is 0.5: a 60 x 24 texture becomes 30 x 12
    // units, which map back to 60 x 24 pixels and are drawn one to one. The height is subtracted
    // because the rectangle starts at its bottom edge.
    Rect local{topLeft.x, topLeft.y - h * k, w * k, h * k};
    // Glyphs are rasterised in white, so the colour comes in here as a tint and runs that differ
    // just in colour share a texture.
    DrawTexture(tex, nullptr, local, run.color * tint, &pixels);
}

// ---- Renderer ---------------------------------------------------------------------------------

size_t Renderer::CacheKeyHash::operator()(const CacheKey& k) const {
    uint64_t h = k.id * 0x9E3779B97F4A7C15ull;
    // The shift folds high bits back into the low ones, which matter because SeenLastFrame masks
    // the hash to choose its set.
    for (int32_t x : k.v) h = (h ^ static_cast<uint32_t>(x)) * 0x100000001B3ull + (h >> 29);
    return static_cast<size_t>(h);
}

// Makes a renderer without a window, drawing into a surface it owns. On failure it logs and
// returns null, and the destructor frees what was already made.
std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->width_ = std::max(width, 1);
    r->height_ = std::max(height, 1);
    // The drawing code writes 32-bit 0xAARRGGBB values straight into the rows, which this format
    // matches.
    r->target_ = SDL_CreateRGBSurfaceWithFormat(0, r->width_, r->height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->target_) {
        LogError(std::string("Renderer: cannot make an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->target_);
    if (!r->renderer_) {
        LogError(std::string("Renderer: cannot make the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->software_ = true;
    return r;
}

// Opens a window and a renderer for it, falling back to software when no accelerated renderer can
// be made. `target_` stays null here.
std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        LogError(std::string("Renderer: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        LogError(std::string("Renderer: cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // SDL is asked what it really made, since the first request can fail and the second be used.
    // DrawTexture's paths for source pixels depend on this flag.
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // On a high-density display the output has more pixels than the window size asked for, so the
    // size is read back from the renderer.
    r->SyncSize();
    return r;
}

// Frees in order of dependence: textures before the renderer that made them, and the offscreen
// surface and the window after the renderer that draws on them. Drawing still recorded is dropped,
// not flushed.
Renderer::~Renderer() {
    for (auto& [k, v] : runCache_) {
        // No null checks are needed: RunTexture stores an entry once both its texture and its
        // surface exist.
        SDL_DestroyTexture(v.texture);
        SDL_FreeSurface(v.surface);
    }
    runCache_.clear();
    for (auto& [k, v] : resampleCache_) {
        // An entry usually has one of the two: direct drawing keeps surfaces, SDL drawing keeps
        // textures.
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
    // A zero size leaves the last good one in place, so width and height never drop to zero here.
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

// Made on first use and then kept. After a failure nothing is stored, so the next call tries
// again.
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

// Returns the texture of a run at one pixel size, rasterising it on a miss. The cache keeps
// ownership. The size and `pixels` are written on success; null means an empty run, no font or a
// failure of SDL or SDL_ttf.
SDL_Texture* Renderer::RunTexture(const GlyphRun& run, int px, int* w, int* h, PixelSource* pixels) {
    if (!run.font || run.text.empty()) return nullptr;
    // Font file, face, style, pixel size and text; built in a kept buffer (no allocation per run).
    std::string& key = runKey_;
    // A bold upright run "Hi" at 24 pixels gives "a.ttf|0|bn|24|Hi". The text comes last, so a '|'
    // inside it cannot be taken for a separator. Colour is left out because it is applied as a
    // tint.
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
        // The stamp is what keeps a run in use from being trimmed.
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
    // The source pixels are needed in the one format that Prepared and DrawTurned accept.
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
    // A run that was trimmed and rasterised again gets a new id, so it does not match copies made
    // from its former pixels.
    uint64_t id = NextPixelSourceId();
    runCache_[key] = {tex, s, id, *w, *h, frame_};
    if (pixels) *pixels = {s, id, false};
    // The new entry carries this frame's number, which the trim spares, so `tex` is still valid
    // when returned.
    if (runCache_.size() > kRunCacheLimit) TrimRunCache();
    return tex;
}

void Renderer::TrimRunCache() {
    // Drop what was not drawn in the last few frames; if everything is recent, drop the oldest half.
    std::vector<uint64_t> ages;
    for (auto& [k, v] : runCache_) ages.push_back(v.lastUsed);
    // Only the median is needed, so a partial ordering is enough and a full sort is saved.
    std::nth_element(ages.begin(), ages.begin() + static_cast<long>(ages.size() / 2), ages.end());
    // The smaller of the two is used: in frame 10 with a median of 9 the cut is 8, with a median
    // of 4 it is 4.
    uint64_t cut = std::min(ages[ages.size() / 2], frame_ > 2 ? frame_ - 2 : 0);
    for (auto it = runCache_.begin(); it != runCache_.end();) {
        if (it->second.lastUsed <= cut && it->second.lastUsed != frame_) {
            SDL_DestroyTexture(it->second.texture);
            SDL_FreeSurface(it->second.surface);
            it = runCache_.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives a premultiplied ARGB copy of the rectangle `r` of a picture, at its own size, made once
// and then kept. `r` must lie inside the surface, since the rows are read without clamping. The
// result belongs to the cache and is good until a trim drops it.
const Renderer::Resample* Renderer::Prepared(const PixelSource& px, SDL_Rect r) {
    SDL_Surface* s = px.surface;
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || r.w <= 0 || r.h <= 0) return nullptr;
    // The first number is the kind of entry: 1 for these copies, 5 for turned poses, 6 for the
    // pictures that SampledLastFrame tracks. It keeps equal rectangles of one picture apart.
    const CacheKey key{px.id, {1, r.x, r.y, r.w, r.h, 0, 0, 0, 0, 0}};
    if (auto it = resampleCache_.find(key); it != resampleCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d) return nullptr;
    for (int y = 0; y < r.h; ++y) {
        // Rows are reached through the pitch because a surface may pad them beyond width times 4.
        const uint8_t* in = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(r.y + y) * static_cast<size_t>(s->pitch) +
                            static_cast<size_t>(r.x) * 4;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d->pixels) + static_cast<size_t>(y) * static_cast<size_t>(d->pitch));
        blend::PremultiplyRow(in, out, r.w);
    }
    return Keep(key, {nullptr, d, r.w, r.h, frame_}, true);
}

// Puts a copy in the cache, which then owns its surface, and counts its size: 200 x 100 pixels add
// 80,000 bytes. The key must not be present yet, as the bytes are added either way; callers look
// it up first.
const Renderer::Resample* Renderer::Keep(const CacheKey& key, const Resample& entry, bool trim) {
    auto [it, inserted] = resampleCache_.emplace(key, entry);
    resampleBytes_ += static_cast<size_t>(entry.w) * static_cast<size_t>(entry.h) * 4;
    if (trim && resampleBytes_ > ResampleBudget()) {
        TrimResampleCache();
        // The trim may erase entries, so the iterator is looked up again. An entry stamped with
        // this frame survives.
        it = resampleCache_.find(key);
        if (it == resampleCache_.end()) return nullptr;
    }
    return &it->second;
}

// What direct drawing records: fills, blends of kept premultiplied copies and turned pictures,
// each with the target rectangle it touches (already clipped).
struct Renderer::DrawList {
    static constexpr int kBandRows = 32;  // a band of a 1920-pixel frame is 240 KB, kept in cache
    enum class Kind : uint8_t { Fill, FillBlend, Blend, Turned };
    // One recorded drawing step; the kind decides which fields mean something. `src` is borrowed
    // and has to stay alive until the next Flush.
    struct Op {
        Kind kind;
        bool copy;             // Blend: copied, not blended
        SDL_Rect rect;
        uint32_t colour;       // Fill: opaque 0xAARRGGBB; FillBlend: premultiplied
        const SDL_Surface* src;  // Blend: premultiplied 0xAARRGGBB
        int sx, sy;            // Blend: the source pixel under the rectangle's top-left
        blend::Tint tint;
        // An index and not a pointer, because `turned` may move its elements as it grows.
        uint32_t turned;       // Turned: its place in `turned`
    };
    // Kept in a list of its own, so that the far more compact Op does not have to carry a sampler.
    struct TurnedOp {
        TurnedSampler t;
        int dx, dy;    // the picture's box's top-left
        int cx0, cx1;  // the columns it may touch
        blend::Tint tint;
        bool copy, solid;
        uint32_t fill;  // solid: the texel as blended
    };
    std::vector<Op> ops;
    std::vector<TurnedOp> turned;
    int threads = 0;  // 0: from the machine
    std::unique_ptr<BandWorkers> workers;

    // Does every op's part in rows [y0, y1) in order; `row` holds a row of the target's width.
    void Draw(SDL_Surface* target, int y0, int y1, uint32_t* row) const {
        // Ops are replayed in the order recorded, so later drawing lies on top within a band.
        // Bands share no rows, so threads can run this at once on the same list without writing
        // the same pixel.
        for (const Op& op : ops) {
            // An op on rows 20 to 69 in the band of rows 32 to 63 gives a = 32 and b = 64; an op
            // that misses the band gives a >= b.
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

    // Writes `n` premultiplied pixels by the cheapest way that is right: a plain copy, a blend, or
    // a blend with tint. An empty or negative count is accepted, as TurnedRow passes edge pieces
    // that may be empty.
    static void Put(uint32_t* d, const uint32_t* s, int n, bool copy, const blend::Tint& t) {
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
        // Columns here count from the left of the picture's box, so the clip, which is in target
        // columns, is shifted by dx. With dx = 30 and cx0 = 50, drawing starts at box column 20.
        t.Span(ty - o.dy, x0, x1);
        x0 = std::max(x0, o.cx0 - o.dx);
        x1 = std::min(x1, o.cx1 - o.dx);
        if (x1 <= x0) return;
        // This is where box column 0 would lie. dx can be negative, but x0 was clipped above, so
        // `d + x0` falls inside the target row.
        uint32_t* d = target + o.dx;
        if (!o.solid) {
            // The samples are written from the start of `row`, so row[0] belongs to column x0.
            t.Row(ty - o.dy, x0, x1, row);
            Put(d + x0, row, x1 - x0, o.copy, o.tint);
            return;
        }
        int ia, ib;
        // Splits the span into a left edge, an inside and a right edge. Just the edges are
        // sampled, as their pixels may be partly covered.
        t.Inner(ty - o.dy, x0, x1, ia, ib);
        t.Row(ty - o.dy, x0, ia, row);
        Put(d + x0, row, ia - x0, o.copy, o.tint);
        if (ib > ia) {
            // An opaque inside is overwritten without reading the target. A fill of 0 is fully
            // transparent and leaves the pixels alone.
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

// Answers whether this pose was already drawn in the last frame or earlier in this one, and notes
// it as drawn now. The table has a fixed size and is split into small sets picked by hash; the
// number of sets must be a power of two for the mask to work.
bool Renderer::SeenLastFrame(const CacheKey& key) {
    const size_t sets = seenPoses_.size() / kSeenWays;
    SeenPose* set = &seenPoses_[(CacheKeyHash{}(key) & (sets - 1)) * kSeenWays];
    SeenPose* oldest = set;
    for (size_t i = 0; i < kSeenWays; ++i) {
        SeenPose& p = set[i];
        // Frame 0 marks an empty slot, which is why Render raises the frame number before drawing.
        if (p.frame != 0 && p.key == key) {
            // In frame 12 a pose stamped 11 or 12 counts as seen; one stamped 10 does not, but is
            // stamped anew and counts in the next frame.
            const bool again = p.frame + 1 == frame_ || p.frame == frame_;
            p.frame = frame_;
            return again;
        }
        // The slot with the oldest stamp is reused. A crowded set can thus forget a pose, which
        // merely delays keeping a copy of it.
        if (p.frame < oldest->frame) oldest = &p;
    }
    *oldest = {key, frame_};
    return false;
}

// Answers whether this picture, in whatever pose, was also sampled afresh in the frame before.
// DrawTurned calls it just for poses it is not about to keep.
bool Renderer::SampledLastFrame(const CacheKey& picture) {
    if (sampled_.size() > 4096) {
        for (auto it = sampled_.begin(); it != sampled_.end();) {
            // In frame 10 an entry from frame 7 goes and one from frame 8 stays.
            if (it->second.frame + 2 < frame_)
                it = sampled_.erase(it);
            else
                ++it;
        }
    }
    Sampled& s = sampled_[picture];
    // The frames shift on the first call in a frame, so several draws of one picture in the same
    // frame get the same answer.
    if (s.frame != frame_) {
        s.before = s.frame;
        s.frame = frame_;
    }
    // Sampled in frames 7 and 8, the answer in frame 8 is true. Sampled next in frame 10, `before`
    // is 8 and the answer is false.
    return s.before != 0 && s.before + 1 == frame_;
}

// Draws a scaled or turned picture from its source pixels: from a kept copy of the pose if there
// is one, by making that copy when the pose repeats, or else by recording a sampler that writes
// into the target. `dv` runs down the picture and `exact` means upright. False means the caller
// must draw it another way; true also covers the cases where nothing is visible.
bool Renderer::DrawTurned(const PixelSource& px, const SDL_Rect* srcRect, Vec2 centre, Vec2 ax, Vec2 dv, bool exact, Color tint,
                          uint8_t alpha) {
    SDL_Surface* s = px.surface;
    if (!target_ || !s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    const SDL_Rect r = srcRect ? *srcRect : SDL_Rect{0, 0, s->w, s->h};
    // The samples are read without further checks, so a rectangle reaching outside the surface is
    // refused here.
    if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > s->w || r.y + r.h > s->h) return false;
    const TurnedPose pose = PoseOf(ax, dv, exact);
    // A very large pose is left to the caller's other ways instead of being sampled whole.
    if (pose.Bytes() > kMaxPoseBytes) return false;
    if (alpha == 0) return true;
    const int w = pose.w, h = pose.h;
    const int dx = static_cast<int>(std::lround(centre.x - w * 0.5f));
    const int dy = static_cast<int>(std::lround(centre.y - h * 0.5f));
    const bool opaque = exact && px.opaque;
    // The upright flag sits in the low bit of the width: 40 pixels and upright gives 81. The
    // position is not part of the key, so a picture that just slides keeps using its copy.
    const CacheKey key{px.id, {5, r.x, r.y, r.w, r.h, w * 2 + (exact ? 1 : 0), h, pose.angle, pose.width, pose.height}};
    if (auto it = resampleCache_.find(key); it != resampleCache_.end()) {
        it->second.lastUsed = frame_;
        BlendDirect(it->second.surface, {0, 0, w, h}, dx, dy, tint, alpha, opaque);
        return true;
    }

    // A picture sampled afresh in the last frame too is moving (turning, growing): each of its poses
    // shows for a frame, so it is drawn with one sample a pixel from a copy halved to about its
    // drawn size, a fraction of the cost of averaged samples. A pose kept as a copy, and every pose
    // of a still picture, gets the averaged samples.
    const bool keep = SeenLastFrame(key);
    const bool moving = !keep && SampledLastFrame(CacheKey{px.id, {6, r.x, r.y, r.w, r.h, 0, 0, 0, 0, 0}});
    // Shrunk further than kHalveAbove, a picture is sampled from a halved copy (or a smaller one),
    // so that the samples still cover every texel.
    const TurnedMapping mapping = MapTurned(ax, dv, r.w, r.h);
    const float halveAbove = moving ? kMovingHalveAbove : kHalveAbove;
    float shrink = mapping.shrink;
    int level = 0;
    // A shrink of 20 is halved to 10 and 5 for a still picture, so level 2; a moving one goes on
    // to 2.5 and 1.25, level 4. Halving stops before a side would fall below one texel.
    while (shrink > halveAbove && (r.w >> (level + 1)) >= 1 && (r.h >> (level + 1)) >= 1) {
        shrink *= 0.5f;
        ++level;
    }
    const Resample* lv = PaddedLevel(px, r, level);
    if (!lv) return false;
    const float div = static_cast<float>(1 << level);
    // The copy has a border of one texel on each side, hence the 2. A width of 5 at level 1 is 2.5
    // texels, and the minimum keeps the samples within what the copy holds.
    const float sw = std::min(static_cast<float>(r.w) / div, static_cast<float>(lv->w - 2));
    const float sh = std::min(static_cast<float>(r.h) / div, static_cast<float>(lv->h - 2));
    // Passing a shrink of 1 asks for single samples, which is what a moving picture gets.
    const TurnedSampler t = TurnedSampler::For(mapping, w, h, exact, lv->surface, sw, sh, moving ? 1.0f : shrink);
    if (resampleBytes_ > ResampleBudget()) TrimResampleCache();

    if (keep) {
        // The same pose as in the last frame: kept as a copy and blended from now on.
        SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!d) return false;
        ++resampleMade_;
        // Its rows are sampled in bands on the drawing threads, like the frame's.
        struct Job {
            const TurnedSampler* t;
            SDL_Surface* d;
        } job{&t, d};
        // The band count is rounded up: 70 rows make 3 bands. No scratch row is asked for, since
        // the samples go straight into the copy. `job` and `t` live on this stack, so Run may not
        // return before the last band is finished.
        Workers().Run((h + DrawList::kBandRows - 1) / DrawList::kBandRows, 0,
                      [](void* context, int band, uint32_t*) {
                          const Job& j = *static_cast<const Job*>(context);
                          const int y0 = band * DrawList::kBandRows, y1 = std::min(y0 + DrawList::kBandRows, j.t->h);
                          for (int y = y0; y < y1; ++y) {
                              auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(j.d->pixels) +
                                                                      static_cast<size_t>(y) * static_cast<size_t>(j.d->pitch));
                              int x0, x1;
                              j.t->Span(y, x0, x1);
                              // Pixels outside the span must be transparent, so the whole row is
                              // cleared before its covered part is sampled.
                              std::fill(row, row + j.t->w, 0u);
                              if (x1 > x0) j.t->Row(y, x0, x1, row + x0);
                          }
                      },
                      &job);
        // Keep is told not to trim, so `d` is sure to be there for the blend that follows.
        Keep(key, {nullptr, d, w, h, frame_}, false);
        BlendDirect(d, {0, 0, w, h}, dx, dy, tint, alpha, opaque);
        return true;
    }
    ++turnedDraws_;
    // Straight into the target, row by row, through the same blend as a kept copy.
    const blend::Tint bt{tint.R8(), tint.G8(), tint.B8(), alpha};
    const bool copy = opaque && bt.Plain();
    const int ty0 = std::max(dy, clip_.y), ty1 = std::min(dy + h, clip_.y + clip_.h);
    const int cx0 = std::max(dx, clip_.x), cx1 = std::min(dx + w, clip_.x + clip_.w);
    // Clipped away completely: nothing to record, but the picture counts as drawn.
    if (ty0 >= ty1 || cx0 >= cx1) return true;
    // When every target pixel is replaced the clear would be wasted. In all other cases it has to
    // be recorded before this op, or it would wipe the picture out.
    if (copy && CoversTarget({cx0, ty0, cx1 - cx0, ty1 - ty0}))
        clearPending_ = false;
    else
        FlushClear();
    // A single texel (a turned fill): inside its edges every pixel is that texel, so the rows are
    // filled with it instead of sampled.
    const bool solid = r.w == 1 && r.h == 1;
    // One row and one texel (4 bytes) in from the border lies the first texel of the picture
    // itself.
    const uint32_t texel = *reinterpret_cast<const uint32_t*>(t.base + t.pitch + 4);
    DrawList& list = Recording();
    // A solid texel is tinted once here instead of once for each pixel.
    list.turned.push_back({t, dx, dy, cx0, cx1, bt, copy, solid, bt.Plain() ? texel : blend::TintPixel(texel, bt)});
    DrawList::Op op{};
    op.kind = DrawList::Kind::Turned;
    op.rect = {cx0, ty0, cx1 - cx0, ty1 - ty0};
    op.turned = static_cast<uint32_t>(list.turned.size() - 1);
    list.ops.push_back(op);
    return true;
}

// Made on first use and owned by the renderer. It may be null, in which case DrawTexture falls
// through to the white texture.
SDL_Surface* Renderer::WhitePixel() {
    if (!whitePixel_) {
        whitePixel_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (whitePixel_) SDL_FillRect(whitePixel_, nullptr, SDL_MapRGBA(whitePixel_->format, 255, 255, 255, 255));
    }
    return whitePixel_;
}

// Records a blend of the part `sr` of a premultiplied picture with its top-left at (dx, dy), cut
// to the current clip. Nothing is read from `src` until Flush, so it has to stay alive and
// unchanged until then.
void Renderer::BlendDirect(const SDL_Surface* src, SDL_Rect sr, int dx, int dy, Color tint, uint8_t alpha, bool opaque) {
    // `src` holds premultiplied 0xAARRGGBB pixels (Prepared and Resampled copies).
    if (!target_ || !src || alpha == 0) return;
    int x0 = std::max(dx, clip_.x), y0 = std::max(dy, clip_.y);
    int x1 = std::min(dx + sr.w, clip_.x + clip_.w), y1 = std::min(dy + sr.h, clip_.y + clip_.h);
    if (x0 >= x1 || y0 >= y1) return;
    const blend::Tint t{tint.R8(), tint.G8(), tint.B8(), alpha};
    // Overwriting is right just for an opaque picture with neither colour nor alpha tint.
    const bool copy = opaque && t.Plain();
    if (copy && CoversTarget({x0, y0, x1 - x0, y1 - y0}))
        clearPending_ = false;  // every pixel of the target is replaced
    else
        FlushClear();
    DrawList::Op op{};
    op.kind = DrawList::Kind::Blend;
    op.rect = {x0, y0, x1 - x0, y1 - y0};
    op.src = src;
    // What the clip cuts off is skipped in the source as well: with dx = -10 and the clip starting
    // at 0, x0 is 0 and reading begins 10 pixels into `sr`.
    op.sx = sr.x + x0 - dx;
    op.sy = sr.y + y0 - dy;
    op.tint = t;
    op.copy = copy;
    Recording().ops.push_back(op);
}

// Records a fill cut to the current clip. An opaque colour overwrites; a translucent one is
// premultiplied once here, as FillRow takes it.
void Renderer::FillDirect(SDL_Rect rect, Color c) {
    SDL_Rect r{};
    if (!target_ || c.a <= 0 || !SDL_IntersectRect(&rect, &clip_, &r)) return;
    uint32_t a = c.A8(), cr = c.R8(), cg = c.G8(), cb = c.B8();
    if (a == 255 && CoversTarget(r))
        clearPending_ = false;
    else
        FlushClear();
    DrawList::Op op{};
    op.rect = r;
    if (a == 255) {
        op.kind = DrawList::Kind::Fill;
        op.colour = 0xFF000000u | (cr << 16) | (cg << 8) | cb;
    } else {
        op.kind = DrawList::Kind::FillBlend;
        op.colour = (a << 24) | (blend::DivFloor(cr * a) << 16) | (blend::DivFloor(cg * a) << 8) | blend::DivFloor(cb * a);
    }
    Recording().ops.push_back(op);
}

bool Renderer::CoversTarget(SDL_Rect r) const {
    return target_ && r.x <= 0 && r.y <= 0 && r.x + r.w >= target_->w && r.y + r.h >= target_->h;
}

// Turns the waiting clear into an op. It has to be called before recording anything that leaves
// part of the target visible. The flag is dropped first, so the clear is recorded once a frame at
// most.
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

// Sets a fixed number of drawing threads, from 1 to 64. The recorded drawing is finished first,
// then the old workers are dropped; Workers makes new ones when next needed.
void Renderer::SetDrawThreads(int threads) {
    DrawList& list = Recording();
    Flush();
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
    // Without a fixed number, 2 usable cores give 2 threads and 16 give 4.
    return std::clamp(UsableCores(), 1, 4);
}

int Renderer::UsableCores() {
#if defined(__linux__)
    // The cores this process may run on (taskset and container limits narrow them), not the machine's.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // The standard library may answer 0 when it cannot tell, so at least 1 is returned.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Carries out all recorded drawing and empties the list. Each band replays the whole list for its
// own rows, so the result does not depend on which thread takes which band.
void Renderer::Flush() {
    if (!target_ || !drawList_ || drawList_->ops.empty()) return;
    DrawList& list = *drawList_;
    BandWorkers& workers = Workers();
    struct Job {
        const DrawList* list;
        SDL_Surface* target;
    } job{&list, target_};
    const int bands = (target_->h + DrawList::kBandRows - 1) / DrawList::kBandRows;
    // The scratch row is as wide as the target, which suffices because turned rows are clipped to
    // the target before they are sampled.
    workers.Run(bands, target_->w,
                      [](void* context, int band, uint32_t* scratch) {
                          const Job& j = *static_cast<const Job*>(context);
                          const int y0 = band * DrawList::kBandRows;
                          j.list->Draw(j.target, y0, std::min(y0 + DrawList::kBandRows, j.target->h), scratch);
                      },
                      &job);
    // Emptied after Run: from here on no op refers to a cached picture, so pictures may be freed.
    list.ops.clear();
    list.turned.clear();
}

void Renderer::TrimResampleCache() {
    Flush();  // the recorded drawing may read the copies dropped here
    // Drop what was not drawn in the last two frames, then (if still over) everything but this frame's.
    for (uint64_t keep : {uint64_t{2}, uint64_t{0}}) {
        for (auto it = resampleCache_.begin(); it != resampleCache_.end();) {
            // In frame 10 the first pass drops entries last used in frame 7 or before, the second
            // those before frame 10. Copies used in this frame stay even if the cache is still
            // over its budget.
            if (it->second.lastUsed + keep < frame_) {
                resampleBytes_ -= static_cast<size_t>(it->second.w) * static_cast<size_t>(it->second.h) * 4;
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                if (it->second.surface) SDL_FreeSurface(it->second.surface);
                it = resampleCache_.erase(it);
            } else {
                ++it;
            }
        }
        if (resampleBytes_ <= ResampleBudget()) return;
    }
}

// Draws one frame. The frame number is raised first because the caches stamp and compare it, and
// the size and layout are settled before anything is mapped to pixels.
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
    // Looks for the last picture or fill that hides everything drawn before it, so that DrawNode
    // can leave the hidden part out. This needs the target's size and so is done just for direct
    // drawing.
    if (Direct()) FindCover(scene.Root(), scene.WorldToPixelGrid(), 1.0f);
    skipping_ = coverNode_ != nullptr;
    DrawNode(scene.Root(), scene.WorldToPixelGrid(), 1.0f);
    skipping_ = false;
    if (Direct()) {
        // If nothing was drawn, or everything was clipped away, the clear is still waiting and is
        // recorded now.
        FlushClear();
        Flush();
    }
    if (window_) SDL_RenderPresent(renderer_);
}

namespace {

// The opacity a node is drawn with: its parent's, as its canvas groups change it.
float GroupAlpha(Node& node, float alpha) {
    for (auto& c : node.Components()) {
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->Enabled() && !group->IsDestroyed()) {
            // With a parent's opacity of 0.8, a group of 0.5 gives 0.4, or 0.5 if it ignores its
            // parents. Several groups on one node apply in component order.
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        }
    }
    return alpha;
}

}  // namespace

// Draws a node's own graphics, then its children in order, so children lie over their parent and
// later siblings over earlier ones.
void Renderer::DrawNode(Node& node, const Affine2& parentToPixels, float alpha) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    Affine2 m = parentToPixels * node.LocalMatrix();
    alpha = GroupAlpha(node, alpha);
    // This ends the walk for the whole subtree, including children whose group would ignore its
    // parents.
    if (alpha <= 0.0f) return;
    ++drawnNodes_;
    DrawContext ctx{*this, renderer_, m, alpha, &node};
    size_t first = 0;
    // Nodes reached before the cover draw nothing themselves, but their children are still walked,
    // as the cover may be among them. At the cover, drawing starts with the covering component.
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
    // Direct drawing has a clip at all times, at first the whole target; SDL may have none, and
    // then none must be restored.
    bool hadClip = Direct() || SDL_RenderIsClipEnabled(renderer_);
    if (node.GetComponent<RectMask>() && node.HasRect()) {
        Rect r = node.LocalRect();
        // All four corners are mapped because the node may be turned. The clip is an upright box
        // around them, so a turned mask clips more loosely than its outline.
        Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                       m.Apply({r.x + r.width, r.y + r.height})};
        float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
        for (auto& p : pts) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // Rounded outwards so that partly covered pixels stay: edges at 1.2 and 5.7 give x = 1 and
        // a width of 5.
        SDL_Rect clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                      static_cast<int>(std::ceil(x1) - std::floor(x0)), static_cast<int>(std::ceil(y1) - std::floor(y0))};
        if (hadClip) {
            if (Direct())
                oldClip = clip_;
            else
                SDL_RenderGetClipRect(renderer_, &oldClip);
            SDL_Rect both{};
            // Nested masks clip to their common part. SDL reports no overlap through its return
            // value, so the empty rectangle is set here.
            if (!SDL_IntersectRect(&clip, &oldClip, &both)) both = {0, 0, 0, 0};
            clip = both;
        }
        // The clip has not been changed yet, so leaving here needs no restoring. The node's own
        // graphics are already drawn, as the mask applies to children.
        if (clip.w <= 0 || clip.h <= 0) return;  // nothing of the children can show
        if (Direct())
            clip_ = clip;
        else
            SDL_RenderSetClipRect(renderer_, &clip);
        clipped = true;
    }
    const auto& children = node.Children();
    for (size_t i = 0; i < children.size(); ++i) DrawNode(*children[i], m, alpha);
    // The former clip has to come back before the next sibling is drawn.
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
        // Later finds replace earlier ones, so the walk ends with the last cover in drawing order,
        // the one that hides the most.
        if (static_cast<Graphic*>(c)->ReplacesTarget(ctx)) {
            coverNode_ = &node;
            coverComponent_ = i;
        }
    }
    // ReplacesTarget does not know the clip. Staying out of masked children means that a cover
    // found here is drawn with the whole target as its clip. The masked node's own graphics were
    // tested above, since its mask does not clip them.
    if (node.GetComponent<RectMask>() && node.HasRect()) return;  // clipped children cover less
    const auto& children = node.Children();
    for (size_t i = 0; i < children.size(); ++i) FindCover(*children[i], m, alpha);
}

// Returns a new ARGB surface with the current pixels, which the caller must free, or null on
// failure. Offscreen, the recorded drawing is finished first so that the copy is complete.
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
    // If the conversion failed, `rgb` is null and saving is skipped, which counts as a failure
    // too.
    bool ok = rgb && IMG_SavePNG(rgb, path.c_str()) == 0;
    if (!ok) LogWarning("Renderer: cannot write " + path + ": " + IMG_GetError());
    if (rgb) SDL_FreeSurface(rgb);
    return ok;
}

// Reads one pixel as an opaque colour; a place outside the frame gives Color::Clear(). Each call
// offscreen flushes the recorded drawing, and each call on a window reads back from the renderer.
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
        // If the read fails, `px` keeps its 0 and the result is black.
        SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    }
    // 0xFF804020 gives about 0.50, 0.25 and 0.13; the stored alpha is ignored.
    return {((px >> 16) & 0xFF) / 255.0f, ((px >> 8) & 0xFF) / 255.0f, (px & 0xFF) / 255.0f, 1.0f};
}

}  // namespace fb::engine
