// The 9-slice frame: drawn by SDL as nine stretched parts, or, by the software renderer, composed
// once at its pixel size (kept) and drawn as one picture, so that its parts meet without seams.
#include <cmath>

#include "engine/sdl/renderer.h"
#include "engine/sdl/turned_sampler.h"

namespace fb::engine {

// Chooses between two ways of drawing a bordered sprite. Under the software renderer it measures
// the rectangle in pixels and asks SlicedFrame for a composed picture, which comes from
// frameCache_ or is built there and added to it. When no picture comes back, or the renderer is
// not software, the sprite is cut into a 3 x 3 grid and each non-empty part goes to DrawTexture.
// Both ways read the sprite's borders in the order left, bottom, right, top.
void DrawContext::DrawSliced(Sprite& sprite, Rect r, Color tint, float borderScale) {
    SDL_Texture* tex = sprite.TextureFor(sdl);
    if (!tex) return;
    if (renderer.Software()) {
        // Composed once at the frame's pixel size, then drawn as one picture.
        float ppx = toPixels.ApplyVector({1, 0}).Length(), ppy = toPixels.ApplyVector({0, 1}).Length();
        // ppx and ppy are the pixel lengths of the local unit axes, so a rotated rectangle keeps
        // its unrotated size here.
        int w = static_cast<int>(std::lround(std::abs(r.width) * ppx));
        int h = static_cast<int>(std::lround(std::abs(r.height) * ppy));
        float b[4] = {sprite.border[0] * borderScale * ppx, sprite.border[1] * borderScale * ppy,
                      sprite.border[2] * borderScale * ppx, sprite.border[3] * borderScale * ppy};
        if (w > 0 && h > 0) {
            PixelSource frame = renderer.SlicedFrame(sprite, w, h, b);
            if (frame.surface) {
                // In direct mode the pixels are taken from `frame`, and the sprite's own texture
                // is passed along. Otherwise a texture is made for this one draw and destroyed
                // below; the surface stays with the cache.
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
    // Borders of 20 + 20 in a width of 30 give k = 0.75, so 15 each and an empty middle column.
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
    // ys runs upwards and vs downwards, so each part starts at row vs[j + 1]. With H = 64, B = 10,
    // T = 8 the rows are 64, 54, 8, 0, and j = 0 reads the 10 rows from 54.
    float vs[4] = {H, H - B, T, 0};  // texture rows for the same edges (top to bottom)
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            SDL_Rect src{static_cast<int>(us[i]), static_cast<int>(vs[j + 1]), static_cast<int>(us[i + 1] - us[i]),
                         static_cast<int>(vs[j] - vs[j + 1])};
            if (part.width <= 0 || part.height <= 0 || src.w <= 0 || src.h <= 0) continue;
            PixelSource px{sprite.Surface(), sprite.Id(), sprite.Opaque()};
            DrawTexture(tex, &src, part, tint, &px);
        }
}

PixelSource Renderer::SlicedFrame(Sprite& sprite, int w, int h, const float bpx[4]) {
    SDL_Surface* s = sprite.Surface();
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || w <= 0 || h <= 0 || w > 8192 || h > 8192) return {};
    // Tint is not part of the key because it is applied when the frame is drawn. Borders count in
    // whole pixels: 9.8 and 10.2 share an entry.
    const CacheKey key{sprite.Id(),
                       {2, w, h, static_cast<int>(std::lround(bpx[0])), static_cast<int>(std::lround(bpx[1])),
                        static_cast<int>(std::lround(bpx[2])), static_cast<int>(std::lround(bpx[3])), 0, 0, 0}};
    if (auto it = frameCache_.find(key); it != frameCache_.end()) {
        it->second.lastUsed = frame_;
        return {it->second.surface, it->second.id, sprite.Opaque()};
    }
    if (frameCache_.size() > 512) {
        for (auto it = frameCache_.begin(); it != frameCache_.end();) {
            // In frame 10 an entry last used in frame 7 is freed and one from frame 8 stays, so
            // the cache can exceed 512 entries while they are in recent use.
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
    // Surface rows run downwards, so the top border comes first here, unlike in DrawSliced.
    int dy[4] = {0, static_cast<int>(std::lround(t)), h - static_cast<int>(std::lround(bb)), h};
    float sx[4] = {0, L, W - R, W};
    float sy[4] = {0, T, H - B, H};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            int pw = dx[i + 1] - dx[i], ph = dy[j + 1] - dy[j];
            float sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
            if (pw <= 0 || ph <= 0 || sw <= 0 || sh <= 0) continue;
            SDL_Rect part{static_cast<int>(sx[i]), static_cast<int>(sy[j]), std::max(1, static_cast<int>(sw)),
                          std::max(1, static_cast<int>(sh))};
            for (int y = 0; y < ph; ++y) {
                // Samples at pixel centres: 10 rows stretched to 20 give v = -0.25 for y = 0. The
                // floor makes that row -1 with weight 0.75, where a plain cast would give 0.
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
                    // The sums are weighted by alpha, so dividing restores straight colour. Half a
                    // solid texel of 200 and half a clear one give 100 / 0.5 = 200, with alpha
                    // byte 128.
                    float inv = 1.0f / acc[3];
                    o[0] = static_cast<uint8_t>(std::clamp(acc[0] * inv, 0.0f, 255.0f));
                    o[1] = static_cast<uint8_t>(std::clamp(acc[1] * inv, 0.0f, 255.0f));
                    o[2] = static_cast<uint8_t>(std::clamp(acc[2] * inv, 0.0f, 255.0f));
                    o[3] = static_cast<uint8_t>(std::clamp(acc[3] * 255.0f + 0.5f, 0.0f, 255.0f));
                }
            }
        }
    // The frame gets its own id because Resampled keys its copies by source id; the sprite's id
    // would mix the two pictures.
    uint64_t id = NextPixelSourceId();
    // The cache owns the surface from here. Callers only borrow it, and a later call may free it
    // once it has gone unused.
    frameCache_[key] = {d, id, frame_};
    return {d, id, sprite.Opaque()};
}

}  // namespace fb::engine
