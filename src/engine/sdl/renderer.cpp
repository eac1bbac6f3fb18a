#include "engine/sdl/renderer.h"

#include <SDL_image.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdl/node.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/text.h"
#include "engine/sdl/controls.h"
#include "engine/sdl/layout.h"
#include "engine/sdl/widgets.h"

namespace fb::engine {
namespace {
constexpr size_t kRunCacheLimit = 4096;
}

// ---- DrawContext ------------------------------------------------------------------------------

float DrawContext::PixelsPerUnit() const { return std::sqrt(toPixels.c * toPixels.c + toPixels.d * toPixels.d); }

void DrawContext::DrawTexture(SDL_Texture* tex, const SDL_Rect* src, Rect local, Color tint) {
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
    SDL_SetTextureColorMod(tex, tint.R8(), tint.G8(), tint.B8());
    SDL_SetTextureAlphaMod(tex, Color(0, 0, 0, a).A8());
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    bool mirrored = det > 0;  // the pixel grid's y points down, so an unmirrored map has det < 0
    if (!mirrored && std::abs(ax.y) <= 1e-4f * w && ax.x > 0) {
        SDL_RenderCopyF(sdl, tex, src, &dst);
        return;
    }
    double angle = std::atan2(ax.y, ax.x) * kRadToDeg;
    SDL_RenderCopyExF(sdl, tex, src, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void DrawContext::DrawSprite(Sprite& sprite, Rect local, Color tint) {
    DrawTexture(sprite.TextureFor(sdl), nullptr, local, tint);
}

void DrawContext::FillRect(Rect local, Color color) { DrawTexture(renderer.WhiteTexture(), nullptr, local, color); }

void DrawContext::DrawSliced(Sprite& sprite, Rect r, Color tint, float borderScale) {
    SDL_Texture* tex = sprite.TextureFor(sdl);
    if (!tex) return;
    float W = static_cast<float>(sprite.Width()), H = static_cast<float>(sprite.Height());
    float L = sprite.border[0], B = sprite.border[1], R = sprite.border[2], T = sprite.border[3];
    // Borders in local units, shrunk together when the rectangle is smaller than both borders.
    float lw = L * borderScale, rw = R * borderScale, bh = B * borderScale, th = T * borderScale;
    float aw = std::abs(r.width), ah = std::abs(r.height);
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
            Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            SDL_Rect src{static_cast<int>(us[i]), static_cast<int>(vs[j + 1]), static_cast<int>(us[i + 1] - us[i]),
                         static_cast<int>(vs[j] - vs[j + 1])};
            if (part.width <= 0 || part.height <= 0 || src.w <= 0 || src.h <= 0) continue;
            DrawTexture(tex, &src, part, tint);
        }
}

void DrawContext::DrawRun(const GlyphRun& run, Vec2 topLeft, Color tint) {
    float ppu = PixelsPerUnit();
    int px = std::max(1, static_cast<int>(std::lround(run.size * ppu)));
    int w = 0, h = 0;
    SDL_Texture* tex = renderer.RunTexture(run, px, &w, &h);
    if (!tex) return;
    // The texture keeps its own pixel size: its local size is its pixels over the scale.
    float k = run.size / static_cast<float>(px);
    Rect local{topLeft.x, topLeft.y - h * k, w * k, h * k};
    DrawTexture(tex, nullptr, local, run.color * tint);
}

// ---- Renderer ---------------------------------------------------------------------------------

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->width_ = std::max(width, 1);
    r->height_ = std::max(height, 1);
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
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        LogError(std::string("Renderer: cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->SyncSize();
    return r;
}

Renderer::~Renderer() {
    for (auto& [k, v] : runCache_) SDL_DestroyTexture(v.texture);
    runCache_.clear();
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
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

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

SDL_Texture* Renderer::RunTexture(const GlyphRun& run, int px, int* w, int* h) {
    if (!run.font || run.text.empty()) return nullptr;
    std::string key = run.font->regularFile;
    key += '|';
    key += std::to_string(run.font->faceIndex);
    key += run.bold ? "|b" : "|r";
    key += run.italic ? "i|" : "n|";
    key += std::to_string(px);
    key += '|';
    key += run.text;
    if (auto it = runCache_.find(key); it != runCache_.end()) {
        it->second.lastUsed = frame_;
        *w = it->second.w;
        *h = it->second.h;
        return it->second.texture;
    }
    TTF_Font* font = TextEngine::Get().Font(*run.font, run.bold, run.italic, px);
    if (!font) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    runCache_[key] = {tex, *w, *h, frame_};
    if (runCache_.size() > kRunCacheLimit) TrimRunCache();
    return tex;
}

void Renderer::TrimRunCache() {
    // Drop what was not drawn in the last few frames; if everything is recent, drop the oldest half.
    std::vector<uint64_t> ages;
    for (auto& [k, v] : runCache_) ages.push_back(v.lastUsed);
    std::nth_element(ages.begin(), ages.begin() + static_cast<long>(ages.size() / 2), ages.end());
    uint64_t cut = std::min(ages[ages.size() / 2], frame_ > 2 ? frame_ - 2 : 0);
    for (auto it = runCache_.begin(); it != runCache_.end();) {
        if (it->second.lastUsed <= cut && it->second.lastUsed != frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = runCache_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::Render(Scene& scene) {
    ++frame_;
    SyncSize();
    scene.SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
    Layout::UpdateAll(scene.Root());
    const Color bg = scene.MainCamera().background;
    SDL_SetRenderDrawColor(renderer_, bg.R8(), bg.G8(), bg.B8(), 255);
    SDL_RenderClear(renderer_);
    drawnNodes_ = 0;
    DrawNode(scene.Root(), scene.WorldToPixelGrid(), 1.0f);
    if (window_) SDL_RenderPresent(renderer_);
}

void Renderer::DrawNode(Node& node, const Affine2& parentToPixels, float alpha) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    Affine2 m = parentToPixels * node.LocalMatrix();
    for (auto& c : node.Components()) {
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->Enabled() && !group->IsDestroyed()) {
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        }
    }
    if (alpha <= 0.0f) return;
    ++drawnNodes_;
    DrawContext ctx{*this, renderer_, m, alpha, &node};
    for (size_t i = 0; i < node.Components().size(); ++i) {
        Component* c = node.Components()[i].get();
        if (c->IsGraphic() && c->Enabled() && !c->IsDestroyed()) c->Draw(ctx);
    }
    // A mask clips the children to the node's rectangle (its screen bounds).
    bool clipped = false;
    SDL_Rect oldClip{};
    bool hadClip = SDL_RenderIsClipEnabled(renderer_);
    if (node.GetComponent<RectMask>() && node.HasRect()) {
        Rect r = node.LocalRect();
        Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                       m.Apply({r.x + r.width, r.y + r.height})};
        float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
        for (auto& p : pts) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        SDL_Rect clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                      static_cast<int>(std::ceil(x1) - std::floor(x0)), static_cast<int>(std::ceil(y1) - std::floor(y0))};
        if (hadClip) {
            SDL_RenderGetClipRect(renderer_, &oldClip);
            SDL_Rect both{};
            if (!SDL_IntersectRect(&clip, &oldClip, &both)) both = {0, 0, 0, 0};
            clip = both;
        }
        if (clip.w <= 0 || clip.h <= 0) return;  // nothing of the children can show
        SDL_RenderSetClipRect(renderer_, &clip);
        clipped = true;
    }
    const auto& children = node.Children();
    for (size_t i = 0; i < children.size(); ++i) DrawNode(*children[i], m, alpha);
    if (clipped) SDL_RenderSetClipRect(renderer_, hadClip ? &oldClip : nullptr);
}

SDL_Surface* Renderer::ReadFrame() {
    if (target_) {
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
    bool ok = rgb && IMG_SavePNG(rgb, path.c_str()) == 0;
    if (!ok) LogWarning("Renderer: cannot write " + path + ": " + IMG_GetError());
    if (rgb) SDL_FreeSurface(rgb);
    return ok;
}

Color Renderer::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    uint32_t px = 0;
    if (target_) {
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
